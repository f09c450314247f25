#pragma once
// ZT_ServerVehicle_ArmouredCar: the armoured-car kind's server half. One
// class serves two models: vehicle type 2 (driver, commander, main gunner)
// and type 11 (with a machine-gunner besides). Only the commander (seat 0)
// is an entity; the crew's states are bits of one flag word. Unlike the
// tank it does not stop for threats until told to.
//
// Save record, version 6 (1 to 6 read; others change nothing more): u32
// version, the vehicle's record, u32 seat count (1), that many u32 guids
// (read and dropped: the commander keeps his guid), u32 flag word.
// Versions 2 to 5 carry a byte before the seats and four bytes after them
// in place of the flag word; versions 1 to 3 have no count (version 1 no
// guid, 2 and 3 one).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_EntityDamage_RequestVictim;

class ZT_ServerVehicle_ArmouredCar final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_ArmouredCar>
{
public:
    static constexpr unsigned int kuArmouredCarRecordVersion = 6;
    static constexpr int kiTypeWithMGGunner = 11;
    static constexpr unsigned int kuWeakSpotMGViewport = 0x5FE9201Eu;
    // The flag word's bits.
    static constexpr unsigned int kuFlagStopForThreat = 1u << 0;
    static constexpr unsigned int kuFlagCommanderKilled = 1u << 1;
    static constexpr unsigned int kuFlagMainGunnerKilled = 1u << 2;
    static constexpr unsigned int kuFlagMGGunnerKilled = 1u << 3;
    static constexpr unsigned int kuFlagEmergeCommander = 1u << 4;
    static constexpr unsigned int kuFlagHatchOpen = 1u << 5;
    static constexpr unsigned int kuFlagViewSlotOpen = 1u << 6;
    static constexpr unsigned int kuFlagSearchingForThreat = 1u << 7;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    explicit ZT_ServerVehicle_ArmouredCar(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassArmouredCar, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_ArmouredCar>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;
    void UpdateNumViewCones() override;
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;

    unsigned int GetPassengerGuid(unsigned int uSlot) const override { return uSlot == 0 ? m_uCommander : kuNoGuid; }
    void SetPassengerGuid(unsigned int uSlot, unsigned int uGuid) override
    {
        if (uSlot == 0)
            m_uCommander = uGuid;
    }
    bool HasMGGunner() const override { return GetVehicleType() == kiTypeWithMGGunner; }
    bool IsMGGunnerActive() const override { return !Bit(kuFlagMGGunnerKilled); }
    // The crew without the commander: driver, main gunner (and machine-gunner
    // on type 11); living only: those the flags do not mark killed.
    unsigned int CountPassengers(bool bLivingOnly) const override;
    bool IsDriverDead() const override { return GetSaved().bDriverKilled; }
    bool IsCommanderDead() const override;
    bool HasCoreHandlingOfStoppingForThreatAndMovingAgain() const override { return true; }
    // The machine-gunner's viewport: he is killed (and counted among the
    // player's kills); any other part is the vehicle's. True when it was his.
    bool HandleViewportDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uHitPart);
    // The damage side's call: the machine-gunner's viewport above, any other
    // the vehicle's.
    void HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest) override;

    unsigned int GetFlags() const { return m_uFlags; }
    bool GetStopForThreat() const override { return Bit(kuFlagStopForThreat); }
    void SetStopForThreat(bool b) override { SetBit(kuFlagStopForThreat, b); }
    void SetCommanderKilled(bool b) override { SetBit(kuFlagCommanderKilled, b); }
    bool IsCommanderKilled() const override { return Bit(kuFlagCommanderKilled); }
    void SetMainGunnerKilled(bool b) { SetBit(kuFlagMainGunnerKilled, b); }
    // The damage side's call when the main gunner's spot is destroyed.
    void SetMainGunnerKilled() override { SetMainGunnerKilled(true); }
    bool IsMainGunnerKilled() const override { return Bit(kuFlagMainGunnerKilled); }
    void SetEmergeCommander(bool b) { SetBit(kuFlagEmergeCommander, b); }
    bool GetEmergeCommander() const { return Bit(kuFlagEmergeCommander); }
    void SetIsHatchOpen(bool b) override { SetBit(kuFlagHatchOpen, b); }
    bool IsHatchOpen() const override { return Bit(kuFlagHatchOpen); }
    void SetIsMainGunnerViewSlotOpen(bool b) override { SetBit(kuFlagViewSlotOpen, b); }
    bool IsMainGunnerViewSlotOpen() const override { return Bit(kuFlagViewSlotOpen); }
    void SetIsSearchingForThreat(bool b) { SetBit(kuFlagSearchingForThreat, b); }
    bool IsSearchingForThreat() const { return Bit(kuFlagSearchingForThreat); }

    void SetMovementAngle(float f) override { m_fMovementAngle = f; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    Tolva_Vector_3 GetMGAimDirection() const { return m_xMGAim; }
    void SetMGAimDirection(Tolva_Vector_3 const& x) override { m_xMGAim = x; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xMainGunAim = x; }
    void SetTimeToPlayTurretAnimUntil(float f) override { m_fTurretAnimEndTime = f; }
    void SetTurretAnimDirectionIsLeft(bool b) override { m_bTurretAnimLeft = b; }

private:
    bool Bit(unsigned int uBit) const { return (m_uFlags & uBit) != 0; }
    void SetBit(unsigned int uBit, bool b) { m_uFlags = b ? m_uFlags | uBit : m_uFlags & ~uBit; }

    unsigned int m_uCommander = kuNoGuid;
    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xMGAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMainGunAim{0.0f, 0.0f, 0.0f};
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
    unsigned int m_uFlags = 0;
};
