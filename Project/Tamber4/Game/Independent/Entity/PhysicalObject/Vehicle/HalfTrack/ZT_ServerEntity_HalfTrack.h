#pragma once
// ZT_ServerVehicle_HalfTrack: the half-track kind's server half, a troop
// carrier with a turret gun and a machine-gunner. Six seats: 0 the driver,
// 1 the machine-gunner, 2 to 5 troops who leave by the rear doors. It stops
// for threats only with its crew of two aboard (never in survival), stops
// and unloads its troops when hit, and kills its driver through the damage
// system.
//
// Save record, version 10 (1 to 10 read; others change nothing more): u32
// version, the vehicle's record, u32 seat count (6), that many u32 guids
// (the first six are the seats; beyond are dropped), bools should dismount
// on player acquired and stop for threat, float reserved timer, bools
// dismount only via message, reserved flag, main gunner killed, view slot
// open. Versions 1 to 6 hold six guids without a count; older versions lack
// later fields as ReadFromChunkStream reads them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_EntityDamage_RequestVictim;

class ZT_ServerVehicle_HalfTrack final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_HalfTrack>
{
public:
    static constexpr unsigned int kuHalfTrackRecordVersion = 10;
    static constexpr unsigned int kuNumSeats = 6;
    static constexpr float kfKillDriverDamage = 1000.0f;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    struct HalfTrackSaved
    {
        bool bDismountOnPlayerAcquired = true;
        bool bStopForThreat = true;
        float fReservedTimer = 0.0f;
        bool bDismountOnlyViaMessage = false;
        bool bReservedFlag = false;
        bool bMainGunnerKilled = false;
        bool bViewSlotOpen = false;
    };

    explicit ZT_ServerVehicle_HalfTrack(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassHalfTrack, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_HalfTrack>(uGuid)
    {
    }

    void Update() override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;
    void UpdateNumViewCones() override;
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;

    // Seats whose guid is not 999; living only: those of a live actor with health.
    unsigned int CountPassengers(bool bLivingOnly) const override;
    bool IsMGGunnerDead() const;
    // Only with exactly two aboard, outside survival, while the flag is set.
    bool GetStopForThreat() const override;
    void SetStopForThreat(bool b) override { m_xHalfTrack.bStopForThreat = b; }
    bool GetShouldDismountPassengersOnPlayerAcquired() const override;
    void SetShouldDismountPassengersOnPlayerAcquired(bool b) { m_xHalfTrack.bDismountOnPlayerAcquired = b; }
    bool GetDismountOnlyViaMessage() const override { return m_xHalfTrack.bDismountOnlyViaMessage; }
    virtual void SetDismountOnlyViaMessage(bool b) { m_xHalfTrack.bDismountOnlyViaMessage = b; }
    bool ShouldStopAndDismountPassengersOnTakingDamage() const override;
    bool HasCoreHandlingOfStoppingForThreatAndMovingAgain() const override { return true; }
    // Every seat but the driver's.
    void DismountAllPassengers() override;
    // Troops (seats 2 and up) leave by both doors; the crew by neither.
    bool GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const override;
    // Kills the driver through a victim damage request of 1000 carrying the
    // incoming request's attack, then flags him killed; nothing once he is dead.
    void KillDriver(ZT_EntityDamage_RequestVictim const& rxRequest) override;

    void SetMovementAngle(float f) override { m_fMovementAngle = f; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xMainGunAim = x; }
    void SetTimeToPlayTurretAnimUntil(float f) override { m_fTurretAnimEndTime = f; }
    void SetTurretAnimDirectionIsLeft(bool b) override { m_bTurretAnimLeft = b; }
    bool IsMainGunnerKilled() const override { return m_xHalfTrack.bMainGunnerKilled; }
    void SetMainGunnerKilled(bool b) { m_xHalfTrack.bMainGunnerKilled = b; }
    // The damage side's call when the main gunner's spot is destroyed.
    void SetMainGunnerKilled() override { SetMainGunnerKilled(true); }
    bool IsMainGunnerViewSlotOpen() const override { return m_xHalfTrack.bViewSlotOpen; }
    void SetIsMainGunnerViewSlotOpen(bool b) override { m_xHalfTrack.bViewSlotOpen = b; }
    HalfTrackSaved const& GetHalfTrackSaved() const { return m_xHalfTrack; }
    HalfTrackSaved& GetHalfTrackSavedForChange() { return m_xHalfTrack; }

private:
    HalfTrackSaved m_xHalfTrack;
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xMainGunAim{0.0f, 0.0f, 0.0f};
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
};
