#pragma once
// The actor move family's members: one class per scripted action, each on
// ZT_Move_Member<base> with its entry of ZT_Move_Members::GetTable() (name,
// move id, kind, record form). The constructors register the member under
// its move id with the movement system and set its defaults; a member that
// continues with another names it at construction (the resuscitation start
// continues with the loop and the end, so those are constructed first).
//
// Member records (ZT_Move_MemberRecord): the member's own u32 version before
// or after its base's record, then its fields in order (u32, f32, bool or
// byte). A known older version's layout is read and its dropped fields are
// passed over; a version the member does not know is not read further (a
// console line; the member keeps its state), and a record cut short leaves
// the member's fields as they were.
//
// ZT_Move_Vehicle is an engine move with a name of its own.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Bases.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Msg_MoveWithTargetPosAndOri.h"

#include <cstdint>
#include <vector>

// The layout of a member's own part of its record.
struct ZT_Move_RecordForm
{
    enum Placement : uint8_t
    {
        PLACEMENT_NONE = 0,     // the base's record alone
        PLACEMENT_BEFORE = 1,   // u32 version, the base's record, the fields
        PLACEMENT_AFTER = 2,    // the base's record, u32 version, the fields
    };
    static constexpr unsigned int kuNoOldVersion = 0xFFFFFFFFu;

    Placement ePlacement = PLACEMENT_NONE;
    unsigned int uVersion = 0;
    // Field codes: u (u32), f (f32), b (bool), c (byte).
    char const* szFields = "";
    unsigned int uOldVersion = kuNoOldVersion;
    // The older version's fields; upper-case codes are read and dropped, the
    // others become the current fields in order.
    char const* szOldFields = "";
};

struct ZT_Move_MemberInfo
{
    char const* szName = "";
    unsigned int uMoveID = 0;
    unsigned int uKind = 0;   // ZT_Actor_MoveTestsHandler::ZT_ACTOR_MOVE
    ZT_Move_RecordForm xRecord;
};

// A member's own record fields, kept as their 32-bit patterns.
class ZT_Move_MemberRecord
{
public:
    explicit ZT_Move_MemberRecord(ZT_Move_RecordForm const& rxForm);

    void WriteBefore(Tolva_Chunk_Stream& rxStream) const;
    void WriteAfter(Tolva_Chunk_Stream& rxStream) const;
    // False (a console line) for a record cut short or an unknown version.
    bool ReadBefore(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int& ruVersion) const;
    bool ReadAfter(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int uVersion);

    unsigned int GetNumFields() const { return static_cast<unsigned int>(m_auFields.size()); }
    uint32_t GetU32(unsigned int uIndex) const { return uIndex < m_auFields.size() ? m_auFields[uIndex] : 0u; }
    float GetF32(unsigned int uIndex) const;
    bool GetBool(unsigned int uIndex) const { return GetU32(uIndex) != 0; }
    void SetU32(unsigned int uIndex, uint32_t uValue);
    void SetF32(unsigned int uIndex, float fValue);
    void SetBool(unsigned int uIndex, bool bValue) { SetU32(uIndex, bValue ? 1u : 0u); }

private:
    bool IsKnownVersion(unsigned int uVersion) const { return uVersion == m_rxForm.uVersion || uVersion == m_rxForm.uOldVersion; }

    ZT_Move_RecordForm const& m_rxForm;
    std::vector<uint32_t> m_auFields;
};

class ZT_Move_Members
{
public:
    static constexpr unsigned int kuNumMembers = 49;
    // Every member of the family but the engine's vehicle move, in table order.
    static ZT_Move_MemberInfo const* GetTable();
    static ZT_Move_MemberInfo const* FindInfo(unsigned int uMoveID);
    // Constructs every member on the system (the vehicle move too); answers
    // how many it made.
    static unsigned int CreateEveryMember(ZT_Actor_Movement_System& rxSystem);
};

template <class TBase>
class ZT_Move_Member : public TBase
{
public:
    ZT_Move_Member(ZT_Actor_Movement_System& rxSystem, ZT_Move_MemberInfo const& rxInfo, unsigned int uMoveID)
        : TBase(rxSystem, uMoveID), m_rxInfo(rxInfo), m_xRecord(rxInfo.xRecord)
    {
        this->SetMoveKind(rxInfo.uKind);
    }
    ZT_Move_Member(ZT_Actor_Movement_System& rxSystem, ZT_Move_MemberInfo const& rxInfo) : ZT_Move_Member(rxSystem, rxInfo, rxInfo.uMoveID) {}

    char const* GetName() const override { return m_rxInfo.szName; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        m_xRecord.WriteBefore(rxStream);
        TBase::WriteToChunkStream(rxStream);
        m_xRecord.WriteAfter(rxStream);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = m_rxInfo.xRecord.uVersion;
        if (!m_xRecord.ReadBefore(rxStream, m_rxInfo.szName, uVersion))
            return false;
        return TBase::ReadFromChunkStream(rxStream) && m_xRecord.ReadAfter(rxStream, m_rxInfo.szName, uVersion);
    }

    ZT_Move_MemberInfo const& GetInfo() const { return m_rxInfo; }
    ZT_Move_MemberRecord& GetRecord() { return m_xRecord; }
    ZT_Move_MemberRecord const& GetRecord() const { return m_xRecord; }

private:
    ZT_Move_MemberInfo const& m_rxInfo;
    ZT_Move_MemberRecord m_xRecord;
};

class ZT_Move_GrabBody final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x05FCBD8Au;
    static constexpr unsigned int kuTableIndex = 0;

    explicit ZT_Move_GrabBody(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuAnimationParam = 0x50942464u;
    static constexpr unsigned int kuTurnParam = 0x46445523u;
    static constexpr unsigned int kuOffsetParams[3] = {0x4488FEC4u, 0x4488FEC5u, 0x4488FEC6u};
    // Needs start data and its parameters blueprint (the animation, the
    // turn in degrees and the offset in the start's frame, reached over 0.3
    // of the animation). The other guid becomes the carried body, which is
    // handed its grabbed move; the pick-up gets the blueprint.
    bool Start(Tolva_Message const* pxMessage) override;
    // Past half of the animation the actor carries the body; while it
    // carries, a lost body or one no longer carried aborts the move.
    Tolva_Move* Update() override;
    // Force-drops the body.
    void Abort() override;
    unsigned int GetBodyGuid() const { return GetRecord().GetU32(1); }
};

class ZT_Move_Grabbed final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x852891E3u;
    static constexpr unsigned int kuTableIndex = 1;

    explicit ZT_Move_Grabbed(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuAnimationParam = 0x1BA0DD29u;
    static constexpr unsigned int kuCarrierLostSequence = 0x3FBAC51Cu;
    // The body: taken from a previous carrier, grabbed by the other guid,
    // put at the start position and turned to the start direction over
    // 0.1 s; a ragdoll goes back to animation there. The lift gets the
    // blueprint.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_PickupBody final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xF9385C30u;
    static constexpr unsigned int kuTableIndex = 2;

    explicit ZT_Move_PickupBody(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuAnimationParam = 0xA89D4714u;
    // The animation the passed blueprint names; the actor stands and stays
    // put. A body nobody searched and not yet searched counts as searched.
    bool Start(Tolva_Message const* pxMessage) override;
    // Ends (force-dropping) when the carrying ends or the body is lost;
    // once the move is ending the body's move is asked to finish.
    Tolva_Move* Update() override;
    // The physics body goes back.
    void Finish() override;
    void SetPassedBlueprint(unsigned int uHash) { GetRecord().SetU32(0, uHash); }
    unsigned int GetPassedBlueprint() const { return GetRecord().GetU32(0); }

private:
    bool m_bAskedBodyToFinish = false;
};

class ZT_Move_Pickedup final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xD4B8F6B7u;
    static constexpr unsigned int kuTableIndex = 3;

    explicit ZT_Move_Pickedup(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuAnimationParam = 0x27372727u;
    // The animation the passed blueprint names; the body is lifting, and
    // carried once the move finishes. It stays where it is.
    bool Start(Tolva_Message const* pxMessage) override;
    void Finish() override;
    // The parameters blueprint the grab hands on.
    void SetPassedBlueprint(unsigned int uHash) { GetRecord().SetU32(0, uHash); }
    unsigned int GetPassedBlueprint() const { return GetRecord().GetU32(0); }
};

class ZT_Move_Carried final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x95843218u;
    static constexpr unsigned int kuTableIndex = 4;

    explicit ZT_Move_Carried(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuFullBodyLayer = 0xD17B938Cu;
    // On a layer handler of its own that the carrier owns; without one (the
    // body's own layer handler active, or no carrier or layer) the
    // animation is the move blueprint's parameter named by the current
    // animation hash. Tweens 0/0 when a message starts it.
    bool Start(Tolva_Message const* pxMessage) override;
    // The body goes where the actor is.
    Tolva_Move* Update() override;
    // With its own handler, done on the engine's finished bit.
    bool HasFinished() const override;
    // Both destroy the handler of its own.
    void Finish() override;
    void Abort() override;
    bool HasOwnLayerHandler() const { return m_bOwnHandler; }

private:
    void DestroyOwnHandler();
    bool m_bOwnHandler = false;
};

class ZT_Move_DropBody final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x00EF6BA3u;
    static constexpr unsigned int kuTableIndex = 5;

    explicit ZT_Move_DropBody(ZT_Actor_Movement_System& rxSystem);
    // Needs start data and its animation; the body starts falling from the
    // carrier.
    bool Start(Tolva_Message const* pxMessage) override;
    // Past half of the animation the carrying ends and the physics body
    // goes back.
    Tolva_Move* Update() override;
    // Both clear the carried body and the move tests' accessible body.
    void Finish() override;
    void Abort() override;

private:
    void ClearBody();
    bool m_bReleased = false;
};

class ZT_Move_TeleportDropBody final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x5A7AEF0Fu;
    static constexpr unsigned int kuTableIndex = 6;

    explicit ZT_Move_TeleportDropBody(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuDroppedAnimationParam = 0x002F2EEFu;
    // No animation: the body starts falling, the carrying ends and the body
    // is dropped at once.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_Dropped final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xE741BAEEu;
    static constexpr unsigned int kuTableIndex = 7;

    explicit ZT_Move_Dropped(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuThrownAnimationParam = 0x05A42118u;
    static constexpr unsigned int kuCarrierMarker = 0x888689A5u;
    // The animation the animation parameter names; the body is dropped, and
    // thrown when the parameter is the thrown one. Blends over 0.1 s to the
    // carrier's marker (its own pose without a carrier); a ragdoll goes
    // back to animation there and the move is done at once.
    bool Start(Tolva_Message const* pxMessage) override;
    bool HasFinished() const override;
    // Both leave the body with no carrier and no carry state.
    void Finish() override;
    void Abort() override;
    // Hands the body the start of this move: the start position, the
    // start's second direction, the carrier as the other guid and the
    // animation parameter.
    static void StartMoveOnCarriedBody(ZT_Msg_MoveStart const& rxStart, ZT_ClientEntity_Actor& rxCarrier, unsigned int uBodyGuid,
                                       unsigned int uAnimationParameter);

private:
    void Release();
    bool m_bWasRagdoll = false;
};

class ZT_Move_ResuscitationStart final : public ZT_Move_Member<ZT_Move_ResuscitationBase>
{
public:
    static constexpr unsigned int kuMoveID = 0xD57A5870u;
    static constexpr unsigned int kuTableIndex = 8;

    explicit ZT_Move_ResuscitationStart(ZT_Actor_Movement_System& rxSystem);
    // Animation "Animation"; done once the actor no longer shows the
    // resuscitating state (state bit 18 set with bit 19 clear). Starts the
    // indication and marks an actor other than the local player as
    // resuscitating.
    bool Start(Tolva_Message const* pxMessage) override;
    bool HasFinished() const override;
    void Finish() override { FinishInChain(); }
};

class ZT_Move_ResuscitationLoop final : public ZT_Move_Member<ZT_Move_ResuscitationBase>
{
public:
    static constexpr unsigned int kuMoveID = 0xEE1978D6u;
    static constexpr unsigned int kuTableIndex = 9;

    explicit ZT_Move_ResuscitationLoop(ZT_Actor_Movement_System& rxSystem);
    // Only in the resuscitating state.
    bool ShouldStart() const override;
    bool Start(Tolva_Message const* pxMessage) override;
    bool HasFinished() const override;
    void Finish() override { FinishInChain(); }
};

class ZT_Move_ResuscitationEnd final : public ZT_Move_Member<ZT_Move_ResuscitationBase>
{
public:
    static constexpr unsigned int kuMoveID = 0x5A42C869u;
    static constexpr unsigned int kuTableIndex = 10;

    explicit ZT_Move_ResuscitationEnd(ZT_Actor_Movement_System& rxSystem);
    // Starts on state bit 19 (set when the actor is revived) and clears it.
    bool ShouldStart() const override;
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_SearchCorpse final : public ZT_Move_Member<ZT_Indicated_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x82147CB6u;
    static constexpr unsigned int kuTableIndex = 11;

    explicit ZT_Move_SearchCorpse(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuSearchControl = 88;
    // Needs start data and the animation its animation parameter names.
    bool Start(Tolva_Message const* pxMessage) override;
    // A finish is requested once the search control is let go or the
    // actor is incapacitated.
    void UpdateStates(float fTimeStep) override;
    // A search ended before it was done (once; the record's searched flag):
    // with an external network the corpse is told the search ended, the
    // corpse and searcher links are cleared and the local player cancels
    // its sequence; otherwise the searcher's search completes.
    void Finish() override;
    void Abort() override;
    bool HasSearched() const { return GetRecord().GetBool(0); }
    unsigned int GetIndicatedActionType() const override { return 9; }
    unsigned int GetBlueprintHash() const override;

private:
    void EndSearch();
};

class ZT_Move_PickUpTrap final : public ZT_Move_Member<ZT_Indicated_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x49EA73BCu;
    static constexpr unsigned int kuTableIndex = 12;

    explicit ZT_Move_PickUpTrap(ZT_Actor_Movement_System& rxSystem);
    // Needs start data and the animation its animation parameter names.
    bool Start(Tolva_Message const* pxMessage) override;
    // The trap is picked up once: on the animation's busy flag, or at finish.
    Tolva_Move* Update() override;
    void Finish() override;
    bool HasPickedUp() const { return GetRecord().GetBool(0); }

private:
    void PickUp();
    unsigned int GetIndicatedActionType() const override { return 10; }
    unsigned int GetBlueprintHash() const override { return 0xC689DFA9u; }
};

class ZT_Move_UseCrate final : public ZT_Move_Member<ZT_Indicated_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x0A090D2Eu;
    static constexpr unsigned int kuTableIndex = 13;

    explicit ZT_Move_UseCrate(ZT_Actor_Movement_System& rxSystem);
    // Turns to the start direction over 0.75 s.
    bool Start(Tolva_Message const* pxMessage) override;
    unsigned int GetIndicatedActionType() const override { return 11; }
    unsigned int GetBlueprintHash() const override;
};

class ZT_Move_Leap final : public ZT_Move_Member<ZT_Generic_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xEC4C7DBBu;
    static constexpr unsigned int kuTableIndex = 14;

    explicit ZT_Move_Leap(ZT_Actor_Movement_System& rxSystem);
    // The generic start without keeping cover.
    bool Start(Tolva_Message const* pxMessage) override { return ZT_Generic_Move::Start(pxMessage, false); }
};

class ZT_Move_ClimbUp final : public ZT_Move_Member<ZT_Generic_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xA7C84F3Eu;
    static constexpr unsigned int kuTableIndex = 15;

    explicit ZT_Move_ClimbUp(ZT_Actor_Movement_System& rxSystem);
    // The generic start without keeping cover.
    bool Start(Tolva_Message const* pxMessage) override { return ZT_Generic_Move::Start(pxMessage, false); }
    static unsigned int GetMoveParamHash(bool bA, bool bB);
};

class ZT_Move_MantleOn final : public ZT_Move_Member<ZT_Generic_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x2317FD04u;
    static constexpr unsigned int kuTableIndex = 16;

    explicit ZT_Move_MantleOn(ZT_Actor_Movement_System& rxSystem);
    // The generic start without keeping cover.
    bool Start(Tolva_Message const* pxMessage) override { return ZT_Generic_Move::Start(pxMessage, false); }
    static unsigned int GetMoveParamHash(bool bA, bool bB);
};

class ZT_Move_DropDown final : public ZT_Move_Member<ZT_Generic_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x5ACBC0E4u;
    static constexpr unsigned int kuTableIndex = 17;

    explicit ZT_Move_DropDown(ZT_Actor_Movement_System& rxSystem);
    // As the leap; then ground found above the blend's target raises it.
    bool Start(Tolva_Message const* pxMessage) override;
    static unsigned int GetMoveParamHash(bool bA, bool bB);
    static unsigned int GetAnimParamHash(bool bA, bool bB, bool bC);
};

class ZT_Move_Vault final : public ZT_Move_Member<ZT_Generic_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x961CF8E0u;
    static constexpr unsigned int kuTableIndex = 18;

    explicit ZT_Move_Vault(ZT_Actor_Movement_System& rxSystem);
    static constexpr float kfGravityBackTime = 0.5f;
    static constexpr float kfSlowHandBackTime = 0.6f;
    static constexpr float kfFastHandBackTime = 0.8f;
    // The hand-back time follows the actor's movement speed (Idle or Walk:
    // 0.6, faster: 0.8).
    bool Start(Tolva_Message const* pxMessage) override;
    Tolva_Move* Update() override;
    float GetHandBackTime() const { return GetRecord().GetF32(0); }
    static void AddConsoleVars() {}

private:
    bool m_bHandedBack = false;
};

class ZT_Move_Prone_EdgeTurn final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x06C39587u;
    static constexpr unsigned int kuTableIndex = 19;

    explicit ZT_Move_Prone_EdgeTurn(ZT_Actor_Movement_System& rxSystem);
    // Needs the actor's animation handler: back to the start position over
    // the animation's length, turning to the actor's orientation over a fifth.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_Ladder_TeleportOff final : public ZT_Move_Member<ZT_Move_Ladder_Base>
{
public:
    static constexpr unsigned int kuMoveID = 0xE0F032DAu;
    static constexpr unsigned int kuTableIndex = 20;

    explicit ZT_Move_Ladder_TeleportOff(ZT_Actor_Movement_System& rxSystem);
    bool Start(Tolva_Message const* pxMessage) override;
    void PostLoadInitialise() override { DoCleanUp(); }
};

class ZT_Move_Ladder_GetOn final : public ZT_Move_Member<ZT_Move_Ladder_Generic_Base>
{
public:
    static constexpr unsigned int kuMoveID = 0x60E580ABu;
    static constexpr unsigned int kuTableIndex = 21;

    explicit ZT_Move_Ladder_GetOn(ZT_Actor_Movement_System& rxSystem);
    static constexpr float kfRemoteMinimumTime = 1.4f;
    bool Start(Tolva_Message const* pxMessage) override;
    void Finish() override;
    // A remote player's get-on lasts at least kfRemoteMinimumTime seconds of
    // server time from its start.
    bool HasFinished() const override;
    // Ends early on the stick as read this frame (the raw movement input).
    bool ShouldEndMoveEarly(ZT_ClientEntity_Actor const* pxActor) const override;
    // The move-parameter hash of getting on: bUpperEnd is whether the actor is
    // nearer the upper end of the ladder; type 1 is tilted, any other a cylinder.
    static unsigned int GetMoveParamHash(bool bUpperEnd, ZT_LADDER_TYPE eType);
    static unsigned int GetAnimParamHash(bool bFirst, ZT_LADDER_TYPE eType);

private:
    float m_fStartServerTime = 0.0f;
};

class ZT_Move_Ladder_GetOff final : public ZT_Move_Member<ZT_Move_Ladder_Generic_Base>
{
public:
    static constexpr unsigned int kuMoveID = 0xBBCA9423u;
    static constexpr unsigned int kuTableIndex = 22;

    explicit ZT_Move_Ladder_GetOff(ZT_Actor_Movement_System& rxSystem);
    bool Start(Tolva_Message const* pxMessage) override;
    bool SetMoveParamsFromBlueprint(ZT_Msg_MoveStart const* pxStart) override;
    static unsigned int GetMoveParamHash(bool bUpperEnd, ZT_LADDER_TYPE eType);
    static unsigned int GetAnimParamHash(bool bA, bool bB, ZT_LADDER_TYPE eType);
};

class ZT_Move_Ladder_Climb final : public ZT_Move_Member<ZT_Move_Ladder_Base>
{
public:
    static constexpr unsigned int kuMoveID = 0x60B027ABu;
    static constexpr unsigned int kuTableIndex = 23;

    explicit ZT_Move_Ladder_Climb(ZT_Actor_Movement_System& rxSystem);
    static constexpr float kfRungStep = 0.75f;
    static constexpr float kfTiltedOffset = 0.065f;
    // Needs start data and the animation of its step's direction.
    bool Start(Tolva_Message const* pxMessage) override;
    void Finish() override;
    float GetStep() const { return GetRecord().GetF32(0); }
    static unsigned int GetAnimParamHash(bool bUp, ZT_LADDER_TYPE eType);
};

class ZT_Move_Fall final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x5765030Du;
    static constexpr unsigned int kuTableIndex = 24;

    explicit ZT_Move_Fall(ZT_Actor_Movement_System& rxSystem);
    bool Start(Tolva_Message const*) override { return false; }
};

class ZT_Move_Impact final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x17F9CC58u;
    static constexpr unsigned int kuTableIndex = 25;

    explicit ZT_Move_Impact(ZT_Actor_Movement_System& rxSystem);
    static unsigned int GetAnimParamHash(float fHeight, bool bFlag);
    bool Start(Tolva_Message const*) override { return false; }
};

class ZT_MoveCover_EmergeParam final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xAAA04C66u;
    static constexpr unsigned int kuTableIndex = 26;

    explicit ZT_MoveCover_EmergeParam(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStateEmergedFromCover = 1u << 17;
    // The right side when the actor has emerged from cover at its right end,
    // else the left: the move blueprint's "right" or "left" animation and the
    // cover state override of that end.
    bool Start(Tolva_Message const* pxMessage) override;
    // The blend of the parametric time following the camera lasts this many
    // seconds times the value (the move tests' tuning sets it).
    static void SetFakeTweenDuration(float fSeconds) { s_fFakeTweenDuration = fSeconds; }
    static float GetFakeTweenDuration() { return s_fFakeTweenDuration; }
    // The first update gives the local player the emerged camera (4, unless
    // it has camera 3); a frame without aiming or swapping starts the return
    // to cover (tween 0.2/0.2 without the bit, the local player's camera
    // back to 0). The local player's stick pointing away from the cover
    // ends the move (it leaves cover).
    // Each update, while out, the animation's parametric time follows the
    // camera (back to 0 while returning), and the actor follows the
    // animation's root where ground lies within 0.5 below or above it.
    Tolva_Move* Update() override;
    // Done once returning with the animation at most 0.02 through, or once
    // ending.
    bool HasFinished() const override;
    // Unless ending: back to the start's place and facing. The local player
    // then leaves cover when ending, else takes its side again; after a
    // return its camera goes back to 0 (unless it is 0 or 2).
    void Finish() override;
    bool IsReturning() const { return m_bReturning; }
    bool IsRightSide() const { return m_bRight; }
    // The parametric time for the camera's signed angle (radians, positive
    // turning from the emerge direction toward its right): 0.5 - clamp(angle
    // / pi, -0.5, 0.5) on the right side, mirrored on the left.
    static float ParametricTimeForCameraAngle(float fAngle, bool bRight);
    // The blend toward the target: the whole range takes fTweenDuration
    // seconds, so a step of d takes d times that; 0 or less jumps.
    static float StepParametricTime(float fFrom, float fTo, float fTimeStep, float fTweenDuration);
    // The signed angle about the vertical from one horizontal direction to
    // another; 0 when either has no horizontal length.
    static float SignedHorizontalAngle(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo);
    // Whether a world movement direction points away from a cover wall of
    // that normal (out of the wall): a horizontal share along the normal.
    // No direction or no normal: no.
    static bool PointsAwayFromCover(Tolva_Vector_3 const& xDirection, Tolva_Vector_3 const& xCoverNormal);

private:
    void FollowCameraAndGround(ZT_ClientEntity_Actor& rxActor);

    static constexpr float kfEmergeGroundReach = 0.5f;
    static inline float s_fFakeTweenDuration = 0.0f;
    Tolva_Vector_3 m_xEmergeDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xStartPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xStartFacing;
    bool m_bRight = false;
    bool m_bFirstUpdate = true;
    bool m_bReturning = false;
};

// Links the actor to the turret the start record names (the actor's turret
// to mount) and, where the actor is controlled, asks the client turret to
// mount it; finishes once the turret reports the actor as its occupier.
// Refused for a missing turret or one another actor occupies. Behaviours:
// ZT_Move_TurretMoves.cpp.
class ZT_Move_PreMount final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x28243429u;
    static constexpr unsigned int kuTableIndex = 27;

    explicit ZT_Move_PreMount(ZT_Actor_Movement_System& rxSystem);
    bool Start(Tolva_Message const* pxMessage) override;
    Tolva_Move* Update() override;
    bool HasFinished() const override;
    void Abort() override;
    unsigned int GetTurretGuid() const { return GetRecord().GetU32(0); }

private:
    bool m_bSequenceCancelled = false;
};

class ZT_Move_Mount final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x95A482C7u;
    static constexpr unsigned int kuTableIndex = 28;

    explicit ZT_Move_Mount(ZT_Actor_Movement_System& rxSystem);
    // False only for a message starting this same move.
    bool CanBeAborted(Tolva_Message const* pxMessage) const override;
    // The turret the start record names (refused when missing or another
    // actor's) plays its mount animation, which the actor plays too (the
    // turret's first animation); the actor blends to the start record's
    // place and facing over 0.3 x the animation length, is linked to the
    // turret and, where controlled, asks to mount it.
    bool Start(Tolva_Message const* pxMessage) override;
    // Past half of the animation the turret becomes the actor's mounted
    // turret (the local player's HUD shows the turret prompt).
    Tolva_Move* Update() override;
    // The switch at the animation's parametric time (once, past 0.5).
    void FollowAnimation(float fParametricTime);
    // An AI actor's aim (requester 3) keeps to half the turret's arcs about
    // its forward axis; the layer handler brings its sequence up to date.
    void Finish() override;
    // The actor is forced off the turret, the local player's camera goes
    // back to 0, the controlling side asks for the dismount; finished.
    void Abort() override;
    void OnTeleportByStaticMessage() override;
    // The turret plays its mount animation again once it exists.
    void PostLoadInitialise() override;
    unsigned int GetTurretGuid() const { return GetRecord().GetU32(0); }
    bool IsInUse() const { return m_bInUse; }

private:
    bool m_bInUse = false;
};

class ZT_Move_TurretParam final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xF9C2ABEAu;
    static constexpr unsigned int kuTableIndex = 29;

    explicit ZT_Move_TurretParam(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuContextControl = 37;
    static constexpr float kfAimBlendTime = 0.2f;
    // Operating the turret the start record names (refused when missing or
    // another actor's): the turret's turn animation (its second), the aim
    // kept to half the turret's arcs.
    bool Start(Tolva_Message const* pxMessage) override;
    // The parametric times follow the actor's aim about the turret's
    // facing at the start, at most one full turn a second, and drive the
    // animation and the turret; the move ends on the context control, an
    // AI brain naming another turret, or the turret letting the actor go.
    Tolva_Move* Update() override;
    bool HasFinished() const override;
    void OnTeleportByStaticMessage() override;
    void PostLoadInitialise() override;
    unsigned int GetTurretGuid() const { return GetRecord().GetU32(0); }
    float GetHorizontalTime() const { return GetRecord().GetF32(1); }
    float GetVerticalTime() const { return GetRecord().GetF32(2); }
    // The parametric time of an aim angle over the arc the animation
    // shows: 0.5 + clamp(angle, +-half the arc) / the animated angle
    // (fHalfArc is half the turret's range; 0.5 without an animated angle).
    static float ParametricTimeForAngle(float fAngle, float fHalfArc, float fAnimatedAngle);
    // One step toward the target: no more than a full turn (2 pi) a second
    // of the animated angle.
    static float StepTowards(float fFrom, float fTo, float fTimeStep, float fAnimatedAngle);

private:
    bool m_bEnded = false;
};

class ZT_Move_Dismount final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x8561DD1Eu;
    static constexpr unsigned int kuTableIndex = 30;

    explicit ZT_Move_Dismount(ZT_Actor_Movement_System& rxSystem);
    // The turret the start record names must have a dismount animation (its
    // third); the turret plays its own, the local player's camera goes back
    // to 0 and the controlling side asks for the dismount.
    bool Start(Tolva_Message const* pxMessage) override;
    // Past half of the animation the actor's mounted turret is cleared (the
    // local player's turret prompt removed), its requester-3 aim is let go
    // and its solver re-initialised.
    Tolva_Move* Update() override;
    // The switch at the animation's parametric time (once, past 0.5).
    void FollowAnimation(float fParametricTime);
    unsigned int GetTurretGuid() const { return GetRecord().GetU32(0); }
    bool HasLeft() const { return m_bLeft; }

private:
    bool m_bLeft = false;
};

class ZT_Move_MoveWithTargetPosAndOri final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x12FDFE6Du;
    static constexpr unsigned int kuTableIndex = 31;

    explicit ZT_Move_MoveWithTargetPosAndOri(ZT_Actor_Movement_System& rxSystem);
    static constexpr float kfStandingSpeed = 2.3f;
    static constexpr float kfOtherSpeed = 1.5f;
    // Registered under another move id.
    ZT_Move_MoveWithTargetPosAndOri(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID);
    bool ShouldEndMoveEarly(ZT_ClientEntity_Actor const*) const override { return true; }
    // Its data is the AI move registry's 112-byte message
    // (ZT_Msg_MoveWithTargetPosAndOri); shorter data is refused.
    bool Start(Tolva_Message const* pxMessage) override;
    // A player actor walks along the position blend; others as the base.
    bool GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const override;
};

class ZT_Move_VehiclePassengerIdle final : public ZT_Move_Member<ZT_Move_InventoryFlagsHandler>
{
public:
    static constexpr unsigned int kuMoveID = 0xF12BF754u;
    static constexpr unsigned int kuTableIndex = 32;

    explicit ZT_Move_VehiclePassengerIdle(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuDataBytes = 20;
    static constexpr unsigned int kuParamSteeringAnimation = 0xC0590194u;
    static constexpr unsigned int kuParamGunnerAimAnimation = 0x95BD0BE8u;
    static constexpr float kfSteeringStep = 0.01f;
    static constexpr float kfSteeringDeadBand = 0.1f;
    static constexpr unsigned int kuNoVehicle = 999;
    // The half-track's machine-gunner's seat (vehicle type, passenger seat).
    static constexpr unsigned int kuHalfTrackType = 3;
    static constexpr unsigned int kuHalfTrackGunnerSeat = 1;

    // The driver's steering controller's next parametric time: a step of
    // 0.01 x the time scale towards 0 while the vehicle steers above 0.1,
    // towards 1 below -0.1, otherwise back towards 0.5; never past its goal.
    static float StepSteeringTime(float fTime, float fSteering, float fTimeScale);

    // The 20-byte start data: animation hash at 8, the vehicle's guid at 12
    // (it becomes the actor's vehicle); shorter data is refused.
    bool Start(Tolva_Message const* pxMessage) override;
    Tolva_Move* Update() override;
    // Both end the controllers.
    void Finish() override;
    void Abort() override;
    // The controllers of a loaded record are not the animation's: made
    // afresh by the next update.
    void PostLoadInitialise() override;

    unsigned int GetVehicleGuid() const { return m_uVehicleGuid; }
    // The controllers' ids on the actor's animation (record fields 0 and
    // 1; 0: none).
    unsigned int GetSteeringControllerID() const { return GetRecord().GetU32(0); }
    unsigned int GetAimControllerID() const { return GetRecord().GetU32(1); }

private:
    void UpdateControllers();
    void DestroyControllers();

    unsigned int m_uVehicleGuid = kuNoVehicle;
};

class ZT_Move_VehiclePassengerDismount final : public ZT_Move_Member<ZT_Move_InventoryFlagsHandler>
{
public:
    static constexpr unsigned int kuMoveID = 0x0EA857CBu;
    static constexpr unsigned int kuTableIndex = 33;

    explicit ZT_Move_VehiclePassengerDismount(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStartStateFlag = 1u << 7;
    // Starts on the actor's state flag.
    bool ShouldStart() const override { return ActorHasStateFlags(kuStartStateFlag); }
    // The base's finish; the actor is in no vehicle any more.
    void Finish() override;
};

class ZT_Move_VehiclePassengerDismountStand final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xB0E892EBu;
    static constexpr unsigned int kuTableIndex = 34;

    explicit ZT_Move_VehiclePassengerDismountStand(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStartStateFlag = 1u << 8;
    // Starts on the actor's state flag.
    bool ShouldStart() const override { return ActorHasStateFlags(kuStartStateFlag); }
    // Holds the actor's orientation over the hold time.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_VehiclePassengerDismountLand final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x50040C36u;
    static constexpr unsigned int kuTableIndex = 35;

    explicit ZT_Move_VehiclePassengerDismountLand(ZT_Actor_Movement_System& rxSystem);
    // Needs the actor's vehicle; blends to the exit marker (the start
    // record's position and direction) over the blend time.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_VehiclePassengerDismountLandSide final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x5A4CDE8Du;
    static constexpr unsigned int kuTableIndex = 36;

    explicit ZT_Move_VehiclePassengerDismountLandSide(ZT_Actor_Movement_System& rxSystem);
};

class ZT_Move_VehiclePassengerDismountWalk final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x50090C14u;
    static constexpr unsigned int kuTableIndex = 37;

    explicit ZT_Move_VehiclePassengerDismountWalk(ZT_Actor_Movement_System& rxSystem);
    static constexpr float kfWalkSpeed = 1.66f;
    static constexpr float kfTurnTime = 0.25f;
    // Walks to the exit marker (the start record's position, kept as the
    // record's exit position) turning to its direction.
    bool Start(Tolva_Message const* pxMessage) override;
    // Done when both blends are (or when told to finish).
    bool HasFinished() const override;
    Tolva_Vector_3 GetExitPosition() const;
};

class ZT_Move_VehiclePassengerDismountJump final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x50036E79u;
    static constexpr unsigned int kuTableIndex = 38;

    explicit ZT_Move_VehiclePassengerDismountJump(ZT_Actor_Movement_System& rxSystem);
    // Needs the actor's vehicle; turns to the exit marker's direction.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_VehiclePassengerDismountJumpSide final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xAB7B6750u;
    static constexpr unsigned int kuTableIndex = 39;

    explicit ZT_Move_VehiclePassengerDismountJumpSide(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStartStateFlag = 1u << 9;
    // Starts on the actor's state flag.
    bool ShouldStart() const override { return ActorHasStateFlags(kuStartStateFlag); }
    // Needs the actor's vehicle; holds the actor's orientation.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_TankCommanderIdle final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x0A457210u;
    static constexpr unsigned int kuTableIndex = 40;

    explicit ZT_Move_TankCommanderIdle(ZT_Actor_Movement_System& rxSystem);
};

class ZT_Move_TankCommanderEmerge final : public ZT_Move_Member<ZT_Move_InventoryFlagsHandler>
{
public:
    static constexpr unsigned int kuMoveID = 0x8859AE2Fu;
    static constexpr unsigned int kuTableIndex = 41;

    explicit ZT_Move_TankCommanderEmerge(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStartStateFlag = 1u << 11;
    // Starts on the actor's state flag and clears it.
    bool ShouldStart() const override { return ActorHasStateFlags(kuStartStateFlag); }
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_TankCommanderEmergedIdle final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x08694569u;
    static constexpr unsigned int kuTableIndex = 42;

    explicit ZT_Move_TankCommanderEmergedIdle(ZT_Actor_Movement_System& rxSystem);
};

class ZT_Move_TankCommanderUnemerge final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x8B58C708u;
    static constexpr unsigned int kuTableIndex = 43;

    explicit ZT_Move_TankCommanderUnemerge(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuStartStateFlag = 1u << 12;
    // Starts on the actor's state flag and clears it.
    bool ShouldStart() const override { return ActorHasStateFlags(kuStartStateFlag); }
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_VehicleDeath final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xE725185Au;
    static constexpr unsigned int kuTableIndex = 44;

    explicit ZT_Move_VehicleDeath(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuDataBytes = 68;
    // The 68-byte start data: animation hash at 60, the idle's animation at
    // 64 (handed to the idle move); shorter data is refused.
    bool Start(Tolva_Message const* pxMessage) override;
    // The body stays as the death left it (its idle follows): nothing.
    void Finish() override {}
};

class ZT_Move_VehicleDeathIdle final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x23FE9B2Eu;
    static constexpr unsigned int kuTableIndex = 45;

    explicit ZT_Move_VehicleDeathIdle(ZT_Actor_Movement_System& rxSystem);
    // Plays the animation handed to it (record field 0), looped.
    bool Start(Tolva_Message const* pxMessage) override;
    void SetIdleAnimation(unsigned int uHash) { GetRecord().SetU32(0, uHash); }
    unsigned int GetIdleAnimation() const { return GetRecord().GetU32(0); }
};

class ZT_Move_VehicleDeathIdleFromCheckPoint final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x2066D360u;
    static constexpr unsigned int kuTableIndex = 46;

    explicit ZT_Move_VehicleDeathIdleFromCheckPoint(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuDataBytes = 64;
    // The 64-byte start data: animation hash at 60; shorter data is refused.
    bool Start(Tolva_Message const* pxMessage) override;
};

class ZT_Move_VehicleDeathSpecial final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0xDEE2EF1Fu;
    static constexpr unsigned int kuTableIndex = 47;

    explicit ZT_Move_VehicleDeathSpecial(ZT_Actor_Movement_System& rxSystem);
    static constexpr unsigned int kuDataBytes = 64;
    // The 64-byte start data: animation hash at 60; shorter data is refused.
    bool Start(Tolva_Message const* pxMessage) override;
    // The base's finish, then the actor goes limp (a ragdoll without a push).
    void Finish() override;
};

class ZT_Move_AIOperateSearchLight final : public ZT_Move_Member<ZT_Move>
{
public:
    static constexpr unsigned int kuMoveID = 0x48C5DEE5u;
    static constexpr unsigned int kuTableIndex = 48;

    explicit ZT_Move_AIOperateSearchLight(ZT_Actor_Movement_System& rxSystem);
};

class ZT_Move_Vehicle final : public Tolva_Move
{
public:
    static constexpr unsigned int kuMoveID = 0x88DCE25Au;

    explicit ZT_Move_Vehicle(Tolva_Movement_System& rxSystem) : Tolva_Move(rxSystem, kuMoveID) {}
    char const* GetName() const override { return "ZT_Move_Vehicle"; }
};
