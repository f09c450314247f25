#pragma once
// ZT_ServerVehicle_Truck: the truck kind's server half (vehicle types 0, 10
// and 13). A driver (seat 0), a front passenger (1) and six troops in the
// back (2 to 7); the back passengers live through the truck's destruction,
// its driver is the only one of any kind who can dismount. The three flags
// decide when it stops to unload: on acquiring the player (never in
// survival), on taking damage (unless bullets only), and whether losses
// among its passengers matter.
//
// Save record, version 8 (1 to 8 read; others leave the truck as it is):
// u32 version, the vehicle's record, u32 seat count (8), that many u32
// guids (the first eight are the seats; versions 1 to 4 have eight guids
// and no count), bool dismount on player acquired (from version 7;
// versions 2 to 6 have a spare byte there instead), a spare byte (versions
// 3 to 7), bool don't stop for bullet damage (from 4), bool ignore
// passenger casualties (from 6). A count past the bytes left is refused
// with a console line; guids past the eighth are read and dropped.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_Truck final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_Truck>
{
public:
    static constexpr unsigned int kuTruckRecordVersion = 8;
    static constexpr unsigned int kuSeats = 8;
    // Destroying it stops the truck and unloads everyone.
    static constexpr unsigned int kuWeakSpotUnload = 0x503B63B3u;
    // An actor's designer flag that empties its seat after loading outside co-op.
    static constexpr unsigned char kucDesignerFlagLeaveAfterLoad = 1u << 3;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;
    explicit ZT_ServerVehicle_Truck(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassTruck, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_Truck>(uGuid)
    {
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void PostLoadInitialise() override;
    bool GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const override;
    bool ShouldKillThisPassengerOnVehicleDestruction(unsigned int uSeat) const override { return uSeat <= 1; }
    bool GetShouldDismountPassengersOnPlayerAcquired() const override;
    void SetShouldDismountPassengersOnPlayerAcquired(bool b) { m_bDismountOnPlayerAcquired = b; }
    bool ShouldStopAndDismountPassengersOnTakingDamage() const override;
    bool GetDontStopForBulletDamage() const override { return m_bDontStopForBulletDamage; }
    void SetDontStopForBulletDamage(bool b) { m_bDontStopForBulletDamage = b; }
    bool GetIgnorePassengerCasualties() const override { return m_bIgnorePassengerCasualties; }
    virtual void SetIgnorePassengerCasualties(bool b) { m_bIgnorePassengerCasualties = b; }
    bool ShouldSlowToHalfSpeedOnAlerts(bool bHeardGunfire) const override;
    bool ShouldSpeedUp(bool bHeardGunfire) const override;
    void UpdateNumViewCones() override;
    void HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest) override;
    void SetMovementAngle(float f) override { m_fMovementAngle = f; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    void SetTargetTurnDirection(Tolva_Vector_3 const& x) override { m_xTargetTurnDirection = x; }
    Tolva_Vector_3 const& GetTargetTurnDirection() const { return m_xTargetTurnDirection; }
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;
    // Whether any of seats 2 to 9 holds a living actor.
    bool HasBackPassengers() const;

private:
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    bool m_bDismountOnPlayerAcquired = true;
    bool m_bDontStopForBulletDamage = false;
    bool m_bIgnorePassengerCasualties = false;
};
