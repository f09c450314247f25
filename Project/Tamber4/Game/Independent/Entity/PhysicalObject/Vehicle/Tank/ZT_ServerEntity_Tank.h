#pragma once
// ZT_ServerVehicle_Tank: the tank kind's server half. A tracked vehicle with
// a turning turret, a hull machine gun and a hatch; of its crew of three only
// the commander (seat 0) is an entity, the driver and the main gunner are
// flags. A hit that destroys a track from its own side asks the clients'
// tank handler for the side's track animation (game message 0x80D6).
//
// Save record, version 19 (1 to 19 read; others change nothing more):
// u32 version, the vehicle's record, bool stop for threat, bool kind flag,
// the movement block (3-vector, u32, u32, float, u32, u32), u32 seat count
// (1), that many u32 guids (read and dropped: the commander keeps his
// guid), then bools hatch open, flag A, searching for threat, emerge
// commander, flag C, main gunner killed, view slot open, turn to threat.
// Older versions lay out their fields as ReadFromChunkStream reads them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_Tank final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_Tank>
{
public:
    static constexpr unsigned int kuTankRecordVersion = 19;
    static constexpr unsigned int kuLeftTrack = 0x4639548Fu;
    static constexpr unsigned int kuRightTrack = 0x81479E94u;
    static constexpr unsigned int kuParamThreatReactionDelay = 0xD1600344u;
    static constexpr unsigned int kuParamSideHitAngle = 0xBBC7FB5Cu; // degrees
    static constexpr unsigned int kuParamRightTrackAnim = 0xADD64A1Du;
    static constexpr unsigned int kuParamLeftTrackAnim = 0xDA6D94A8u;
    static constexpr unsigned short kusMsgTrackHitAnim = 0x80D6;
    static constexpr unsigned short kusMsgTurnToThreat = 0x8087;
    static constexpr unsigned short kusMsgDontTurnToThreat = 0x8088;
    static constexpr unsigned short kusMsgConsumedA = 0x80A1;
    static constexpr unsigned short kusMsgConsumedB = 0x80A2;
    // Item categories GetAimDirection tells apart.
    static constexpr unsigned int kuCategoryNone = 0;
    static constexpr unsigned int kuCategoryMainGun = 6;
    static constexpr unsigned int kuCategorySecondaryGun = 7;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    // The fields the record keeps (a read fills a copy and puts it back whole).
    struct TankSaved
    {
        bool bStopForThreat = true;
        bool bFlagA = false;
        bool bFlagB = false;
        Tolva_Vector_3 xMoveVector{0.0f, 0.0f, 0.0f};
        unsigned int auMoveGuids[2] = {kuNoGuid, kuNoGuid};
        float fMoveValue = 0.0f;
        unsigned int auMoveWords[2] = {0, 0};
        bool bHatchOpen = false;
        bool bSearchingForThreat = false;
        bool bEmergeCommander = false;
        bool bFlagC = false;
        bool bMainGunnerKilled = false;
        bool bViewSlotOpen = false;
        bool bTurnToThreat = true;
    };

    explicit ZT_ServerVehicle_Tank(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassTank, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_Tank>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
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
    // Living crew only: the commander always, the driver and main gunner
    // while their flags say so; otherwise the crew of three.
    unsigned int CountPassengers(bool bLivingOnly) const override;
    bool IsDriverDead() const override { return GetSaved().bDriverKilled; }
    bool IsCommanderDead() const override;
    bool HasMGGunner() const override { return true; }
    bool IsMGGunnerActive() const override { return !m_xTank.bEmergeCommander; }
    bool IsMainGunnerKilled() const override { return m_xTank.bMainGunnerKilled; }
    void SetMainGunnerKilled(bool b) { m_xTank.bMainGunnerKilled = b; }
    // The damage side's call when the main gunner's spot is destroyed.
    void SetMainGunnerKilled() override { SetMainGunnerKilled(true); }
    bool IsHatchOpen() const override { return m_xTank.bHatchOpen; }
    void SetIsHatchOpen(bool b) override { m_xTank.bHatchOpen = b; }
    bool IsMainGunnerViewSlotOpen() const override { return m_xTank.bViewSlotOpen; }
    void SetIsMainGunnerViewSlotOpen(bool b) override { m_xTank.bViewSlotOpen = b; }
    bool GetStopForThreat() const override { return m_xTank.bStopForThreat; }
    void SetStopForThreat(bool b) override { m_xTank.bStopForThreat = b; }
    bool IsSearchingForThreat() const { return m_xTank.bSearchingForThreat; }
    void SetIsSearchingForThreat(bool b) { m_xTank.bSearchingForThreat = b; }
    bool GetEmergeCommander() const { return m_xTank.bEmergeCommander; }
    void SetEmergeCommander(bool b) { m_xTank.bEmergeCommander = b; }
    bool GetTurnToThreat() const { return m_xTank.bTurnToThreat; }
    // The tank movement clears it on leaving one of its traversal states.
    void ClearFlagC() { m_xTank.bFlagC = false; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xMainGunAim = x; }
    Tolva_Vector_3 GetMGAimDirection() const { return m_xMGAim; }
    void SetMGAimDirection(Tolva_Vector_3 const& x) override { m_xMGAim = x; }
    void SetTimeToPlayTurretAnimUntil(float f) override { m_fTurretAnimEndTime = f; }
    void SetTurretAnimDirectionIsLeft(bool b) override { m_bTurretAnimLeft = b; }
    float GetThreatReactionDelay() const { return m_fThreatReactionDelay; }
    float GetSideHitCosine() const { return m_fSideHitCosine; }
    TankSaved const& GetTankSaved() const { return m_xTank; }
    TankSaved& GetTankSavedForChange() { return m_xTank; }

    // A destroyed attachment: a track hit from its own side (beyond the
    // side-hit cosine off the hull's front-back line) asks the clients for
    // that track's animation named by the blueprint. True when sent.
    bool HandleSpecificAttachmentDestroyedResponse(unsigned int uAttachment, Tolva_Vector_3 const& xHitPosition);
    // The damage side's call: the track animation above at the hit's
    // position, then the base's response in every case.
    void HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest) override;

private:
    TankSaved m_xTank;
    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretAnimLeft = false;
    Tolva_Vector_3 m_xMainGunAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMGAim{0.0f, 0.0f, 0.0f};
    unsigned int m_uCommander = kuNoGuid;
    float m_fThreatReactionDelay = 1.0f;
    float m_fSideHitCosine = 0.34f;
};
