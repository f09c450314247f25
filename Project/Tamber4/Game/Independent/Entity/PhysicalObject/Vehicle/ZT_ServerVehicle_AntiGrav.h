#pragma once
// ZT_ServerVehicle_AntiGrav: the kind of the two vehicles gravity does not
// hold on the ground, the boat (type 7) and the aeroplane (type 8). Three
// seats; seat 1 is the main gunner. A boat keeps to its plane of motion
// (upright axis constraint), stops for threats only with a living main
// gunner, and its passengers die two seconds after it is destroyed. An
// aeroplane can fly; designer messages move its wings, wheels, bomb-bay
// doors and rocket (0x806C to 0x806F, passed on to its clients), and hits
// on its engine and other parts fire designer events 10073 to 10081.
//
// Flag word: bit 0 main gunner killed, 1 hatch open, 2 wings down, 3 wheels
// up, 4 bomb-bay doors open and rocket down.
//
// Save record, version 1 (0 and 1 read; others leave it as it is): u32
// version, the vehicle's record, u32 seat count (3), that many u32 guids
// (the first three are the seats, the rest read and dropped), u32 flag
// word, f32 passenger death timer (version 1). A count past the bytes left
// is refused with a console line.
//
// Client create stream addition: f32 turret animation end time, bool turns
// left, bool wings down, bool wheels up, bool rocket down.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_AntiGrav final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_AntiGrav>
{
public:
    static constexpr unsigned int kuAntiGravRecordVersion = 1;
    static constexpr unsigned int kuSeats = 3;
    static constexpr unsigned int kuMainGunnerSeat = 1;
    static constexpr int kiTypeBoat = 7;
    static constexpr int kiTypePlane = 8;
    static constexpr float kfPassengerDeathDelay = 2.0f;
    static constexpr unsigned int kuPassengerDeathDamageType = 0x41B0F569u;
    static constexpr float kfPassengerDeathDamage = 1000.0f;
    // Flag word bits.
    static constexpr unsigned int kuFlagMainGunnerKilled = 1u << 0;
    static constexpr unsigned int kuFlagHatchOpen = 1u << 1;
    static constexpr unsigned int kuFlagWingsDown = 1u << 2;
    static constexpr unsigned int kuFlagWheelsUp = 1u << 3;
    static constexpr unsigned int kuFlagBombBayAndRocket = 1u << 4;
    // Messages.
    static constexpr unsigned short kusMsgWingsDown = 0x806C;
    static constexpr unsigned short kusMsgWingsUp = 0x806D;
    static constexpr unsigned short kusMsgWheelsUp = 0x806E;
    static constexpr unsigned short kusMsgBombBayAndRocket = 0x806F;
    static constexpr unsigned short kusMsgIgnoredA = 0x80A1;
    static constexpr unsigned short kusMsgIgnoredB = 0x80A2;
    // The aeroplane's weak spots with designer events (damaged, destroyed).
    static constexpr unsigned int kuWeakSpotEngineA = 0x4D155E0Au;
    static constexpr unsigned int kuWeakSpotEngineB = 0x55ECC479u;
    static constexpr unsigned int kuWeakSpotPartA = 0x6E0B40ABu;
    static constexpr unsigned int kuWeakSpotPartB = 0xC4FF6AECu;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    explicit ZT_ServerVehicle_AntiGrav(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassAntiGrav, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_AntiGrav>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;
    float GetGravityScale() const override { return 0.0f; }
    bool CanUseCompoundPhysics() const override { return false; }
    bool HasMainGunner() const override { return GetPassengerGuid(kuMainGunnerSeat) != kuNoGuid; }
    bool IsMainGunnerKilled() const override;
    void SetIsHatchOpen(bool b) override { SetFlag(kuFlagHatchOpen, b); }
    bool IsHatchOpen() const override { return (m_uFlags & kuFlagHatchOpen) != 0; }
    bool ShouldSlowToHalfSpeedOnAlerts(bool bHeardGunfire) const override;
    bool HasCoreHandlingOfStoppingForThreatAndMovingAgain() const override { return GetVehicleType() == kiTypeBoat; }
    bool ShouldStopToEngageThreat() const override;
    bool IsMainWeaponFiringDisabledInCurrentAimingAngle() const override;
    void CheckForAnyOnEventMessagesForWeakSpotDestroyed(unsigned int uWeakSpot) override;
    void CheckForAnyOnEventMessagesForWeakSpotDamaged(unsigned int uWeakSpot) override;
    void UnlinkAndKillOrWeakenRemainingPassengers(unsigned int uAttacker, unsigned int uItem, unsigned int uAttack) override;
    bool ShouldKillThisPassengerOnVehicleDestruction(unsigned int) const override { return false; }
    void UpdateNumViewCones() override;
    void SetMovementAngle(float f) override { m_fMovementAngle = f; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;

    bool CanFly() const { return m_bCanFly; }
    void SetIsOffTheGround(bool b) { m_bOffTheGround = b; }
    bool GetIsOffTheGround() const { return m_bCanFly && m_bOffTheGround; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xMainGunAim = x; }
    void SetTargetTurnDirection(Tolva_Vector_3 const& x) override { m_xTargetTurnDirection = x; }
    void SetTimeToPlayTurretAnimUntil(float f) override { m_fTurretAnimEndTime = f; }
    void SetTurretAnimDirectionIsLeft(bool b) override { m_bTurretTurnsLeft = b; }
    unsigned int GetFlagWord() const { return m_uFlags; }
    float GetPassengerDeathTimer() const { return m_fPassengerDeathTimer; }
    unsigned int GetDyingPassengerGuid(unsigned int u) const { return u < kuSeats ? m_auDying[u] : kuNoGuid; }

protected:
    // A boat is held upright.
    void SetUpKindBodyAfterLoad() override;

private:
    void SetFlag(unsigned int uFlag, bool b) { m_uFlags = b ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
    // A destroyed boat: two seconds on, its living passengers die.
    void UpdatePassengerDeaths();
    // The aeroplane's designer event of a listed weak spot (0: not listed).
    int PlaneEvent(unsigned int uWeakSpot, bool bDestroyed) const;

    unsigned int m_auDying[kuSeats] = {kuNoGuid, kuNoGuid, kuNoGuid};
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMainGunAim{0.0f, 0.0f, 0.0f};
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretTurnsLeft = false;
    float m_fPassengerDeathTimer = 0.0f;
    bool m_bOffTheGround = false;
    bool m_bCanFly = false;
    unsigned int m_uFlags = 0;
};
