#pragma once
// ZT_Move: the shared base of the actor moves, one scripted, animation-driven
// action of a human character on the engine's move (Tolva_Move). A move plays
// an animation from its move blueprint (type 0x0E61CBCF, named by the move
// id), may blend the actor's position and orientation towards a target, takes
// over or hands back the physics body, limits aiming and ends on its own, on
// request or when the player pushes the stick. The moves of one actor belong
// to its ZT_Actor_Movement_System (ZT_Actor_Movement_System.h).
//
// Flags (u16, kuFlag* below): 0x1000 at construction; Start clears bits 1,
// 2, 3 and 15. Engine type word: bit 1 no gravity (set at construction),
// bit 2 hand over, bits 8-11 orientation kind, bits 12-15 velocity kind
// (2: the physics body is under the move's control).
//
// Record (chunk stream): u32 version 1; the engine move's record; byte aim
// direction usage; 3 f32 target aim direction; f32 aim limit angle; byte move
// kind; byte cover state override; byte forced movement speed; u32 flags
// (upper half 0). Another version reads nothing more (false, a console line).
// After reading, flag bit 14 (post-load initialisation) is set and the parts
// the engine record restored replace the move's own.
//
// ZT_MoveData_Animation: the animation part of a move (the engine's layer
// animation part with the actor and two flags). Record: u32 version 1, the
// engine part's record, the two flags as bools; another version reads
// nothing more.
//
// Threads: main thread (the owning actor's serial update).
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include <cstdint>
#include <memory>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_Message;
class ZT_Actor_Movement_System;
class ZT_ClientEntity_Actor;
struct ZT_Msg_MoveStart;

class ZT_MoveData_Animation : public Tolva_MoveData_AnimLayerAnimation
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    ZT_MoveData_Animation(ZT_ClientEntity_Actor* pxActor, unsigned int uAnimationHash);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    // A looping animation is let run on for its blend's tween-out time (none
    // without the tween-out bit) and then stops; with no tween-out time in
    // its blend it stops at once.
    void StopLoopedAnims() override;

    ZT_ClientEntity_Actor* GetActor() const { return m_pxActor; }
    bool UsesMovementOffset() const { return m_bUseMovementOffset; }
    bool StopsBeforeTweenOut() const { return m_bStopBeforeTweenOut; }
    // Tween-out bit of the engine part (bit 0 of its flag byte).
    bool HasTweenOutBit() const { return (GetFlags() & kuFlagCycling) != 0; }
    // The tween mode a layer's move start asked for (its word and byte).
    void SetTweenMode(unsigned int uWord, uint8_t uByte)
    {
        m_uTweenWord = uWord;
        m_uTweenByte = uByte;
        SetTweenBits(uWord);
    }
    void SetControllerFlags(unsigned int uFlags) { m_uControllerFlags = uFlags; }
    void SetPriority(unsigned int uPriority) { m_uPriority = uPriority; }
    void SetPlayInMovementGroup(bool bOn) { m_bPlayInMovementGroup = bOn; }
    bool PlaysInMovementGroup() const { return m_bPlayInMovementGroup; }
    unsigned int GetTweenWord() const { return m_uTweenWord; }
    uint8_t GetTweenByte() const { return m_uTweenByte; }

private:
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
    bool m_bUseMovementOffset = false;
    bool m_bStopBeforeTweenOut = false;
    unsigned int m_uTweenWord = 0;
    uint8_t m_uTweenByte = 0;
    bool m_bPlayInMovementGroup = false;
};

class ZT_Move : public Tolva_Move
{
public:
    static constexpr unsigned int kuMoveBlueprintType = 0x0E61CBCFu;
    static constexpr unsigned int kuParametersBlueprintType = 0x43563E73u;
    static constexpr unsigned int kuRecordVersion = 1;

    static constexpr uint16_t kuFlagMayEndEarly = 0x0001;
    static constexpr uint16_t kuFlagEndPointReached = 0x0002;
    static constexpr uint16_t kuFlagEnding = 0x0004;
    static constexpr uint16_t kuFlagFinishRequested = 0x0008;
    static constexpr uint16_t kuFlagAllowsWeapon = 0x0010;
    static constexpr uint16_t kuFlagAllowsStanceChange = 0x0020;
    static constexpr uint16_t kuFlagAllowsContextMoves = 0x0040;
    static constexpr uint16_t kuFlagResetBlendedMovementTimer = 0x0080;
    static constexpr uint16_t kuFlagCommanderEmerged = 0x0100;
    static constexpr uint16_t kuFlagHandBackArgument = 0x0200;
    static constexpr uint16_t kuFlagDeriveMovementAtFinish = 0x0800;
    static constexpr uint16_t kuFlagConstructed = 0x1000;
    static constexpr uint16_t kuFlagSolverOff = 0x2000;
    static constexpr uint16_t kuFlagPostLoadPending = 0x4000;
    static constexpr uint16_t kuFlagLadderStarted = 0x8000;

    // Engine type word bits the family uses beyond Tolva_Move's.
    static constexpr uint16_t kuTypeNoGravity = 0x0002;
    static constexpr uint16_t kuTypeHandOver = Tolva_Move::kuFlagChainable;

    static constexpr unsigned int kuFlinchLayerA = 0x6018E200u;
    static constexpr unsigned int kuFlinchLayerB = 0x1A33F0C9u;
    static constexpr unsigned int kuLastFrameSequenceContinue = 0x8000u;

    ZT_Move(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID);
    ~ZT_Move() override;

    // ---- engine operations ----------------------------------------------
    bool HasFinished() const override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    Tolva_MoveData_Animation* CreateAnimData() override;
    void Reset() override;
    bool ShouldStart() const override { return true; }
    bool Start(Tolva_Message const* pxMessage) override;
    Tolva_Move* Update() override;
    void Abort() override;
    void Finish() override;
    void UpdateStates(float fTimeStep) override;
    bool StartAnimation() override;
    bool UpdateAnimation(float fTimeStep) override;

    // ---- the family's operations ----------------------------------------
    // The horizontal direction and speed (ZT_MovementSpeed) the actor is
    // made to move with; answers true.
    virtual bool GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const;
    virtual unsigned int GetCoverStateOverride() const { return m_uCoverStateOverride; }
    virtual void HandleAnimFlags(uint64_t uFlags);
    virtual void TeleportTo(Tolva_Vector_3 const&, Tolva_Quat const&) {}
    virtual void OnTeleportByStaticMessage();
    // The start record the message carries (see Start); false for none.
    virtual bool GetTamberMoveStartData(Tolva_Message const* pxMessage, ZT_Msg_MoveStart& rxOut) const;
    virtual void PostLoadInitialise() {}
    virtual void SetTweenDataFromStartMessage(Tolva_Message const* pxMessage);
    virtual bool SetMoveParamsFromBlueprint(ZT_Msg_MoveStart const* pxStart);
    virtual bool ShouldEndMoveEarly(ZT_ClientEntity_Actor const* pxActor) const;

    static void AddConsoleVars() {}

    // The movement speed of a horizontal speed: Idle below 1.25, Walk below
    // 2, Run below 6, else Sprint (squared speeds are compared).
    static unsigned int MovementSpeedForHorizontalVelocity(Tolva_Vector_3 const& xVelocity);

    // ---- animation setters (each makes the animation part first) --------
    void SetAnimHash(unsigned int uHash);
    // The move blueprint's hash parameter of that name becomes the
    // animation; false without the blueprint or the parameter.
    bool SetAnimHashIDFromBlueprint(unsigned int uParameterHash);
    // With two-digit enumerated variants of the parameter, the variant
    // index modulo their count (written to ruParameter); without variants
    // the plain parameter (ruParameter untouched); without the blueprint
    // ruParameter becomes 0 and the answer is false.
    bool SetAnimHashIDFromBlueprintEnumeration(unsigned int uParameterHash, unsigned int uIndex, unsigned int& ruParameter);
    void SetAnimFlags(unsigned int uMask);
    void ClearAnimFlags(unsigned int uMask);
    void SetAnimPriority(unsigned int uPriority);
    void SetGroupControllerHash(unsigned int uHash);
    void SetBodyGroupControllerHash() {}
    void SetLeaveAnimAtEnd(bool bOn) { SetAnimationBit(kuFlagKeepControllerBit, bOn); }
    void SetWaitForCompletion(bool bOn) { SetAnimationBit(kuFlagWaitForEndBit, bOn); }
    void SetDontCalculateVelocity(bool bOn) { SetAnimationBit(kuFlagNoVelocityBit, bOn); }
    void SetDontCalculateAngularVelocity(bool bOn) { SetAnimationBit(kuFlagNoAngularVelocityBit, bOn); }
    void SetTweenData(float fTweenIn, float fTweenOut, bool bTweenOutBit);
    void SetPlayInMovementGroup(bool bOn);
    void SetParametricTimes(float fStart, float fEnd);

    // ---- physics and weapon ---------------------------------------------
    void ActivateExternalControlPhysics();
    void DeactivateExternalControlPhysics();
    void TweenOutAnimation();
    void EnsureAnimationFinishes(bool bTween);
    void HolsterWeaponToMarkerPoint(bool) {}
    void DrawWeaponFromMarkerPoint(bool) {}

    // ---- state ----------------------------------------------------------
    ZT_Actor_Movement_System& GetActorSystem() const;
    ZT_ClientEntity_Actor* GetActor() const;
    // The actor's state flags have any of the bits (false without an actor).
    bool ActorHasStateFlags(unsigned int uMask) const;
    // The move blueprint (type 0x0E61CBCF named by the move id), or null.
    Tolva_Blueprint const* GetMoveBlueprint() const;
    uint16_t GetMoveFlags() const { return m_uMoveFlags; }
    void SetMoveFlags(uint16_t uFlags) { m_uMoveFlags = uFlags; }
    void AddMoveFlags(uint16_t uMask) { m_uMoveFlags = static_cast<uint16_t>(m_uMoveFlags | uMask); }
    void ClearMoveFlags(uint16_t uMask) { m_uMoveFlags = static_cast<uint16_t>(m_uMoveFlags & ~uMask); }
    bool HasMoveFlag(uint16_t uMask) const { return (m_uMoveFlags & uMask) != 0; }
    unsigned int GetParametersBlueprintHash() const { return m_uParametersBlueprintHash; }
    ZT_MoveData_Animation* GetMoveAnimation() const { return m_pxAnimation.get(); }
    unsigned int GetAimDirectionUsage() const { return m_uAimDirectionUsage; }
    void SetAimDirectionUsage(unsigned int uUsage) { m_uAimDirectionUsage = uUsage; }
    Tolva_Vector_3 const& GetTargetAimDirection() const { return m_xTargetAimDirection; }
    void SetTargetAimDirection(Tolva_Vector_3 const& xDirection) { m_xTargetAimDirection = xDirection; }
    float GetAimLimitAngle() const { return m_fAimLimitAngle; }
    void SetAimLimitAngle(float fRadians) { m_fAimLimitAngle = fRadians; }
    unsigned int GetMoveKind() const { return m_uMoveKind; }
    void SetMoveKind(unsigned int uKind) { m_uMoveKind = uKind; }
    void SetCoverStateOverride(unsigned int uState) { m_uCoverStateOverride = uState; }
    unsigned int GetForcedMovementSpeed() const { return m_uForcedMovementSpeed; }
    Tolva_MoveData_PositionInterpolation* GetOwnPositionInterpolation() const { return m_pxPosition.get(); }
    Tolva_MoveData_OrientationInterpolation* GetOwnOrientationInterpolation() const { return m_pxOrientation.get(); }
    // Makes new blends of kind uKind ending at the targets (see
    // SetMoveParamsFromBlueprint); both last fDuration seconds.
    void SetPositionBlend(Tolva_Vector_3 const& xTarget, unsigned int uKind, float fDuration);
    void SetOrientationBlend(Tolva_Quat const& xTarget, unsigned int uKind, float fDuration);

    // The length of the animation part's clip among the loaded clips; 0
    // when it is not loaded or there is no animation part.
    float GetLoadedAnimationDuration() const;

protected:
    // The parameters blueprint's placement floats and the start record's
    // horizontal direction d (zero for a vertical one) with d turned a
    // quarter turn about the vertical (p).
    struct Placement
    {
        float fA = 0.0f;
        float fB = 0.0f;
        float fC = 0.0f;
        float fE = 0.0f;
        float fF = 1.0f;
        Tolva_Vector_3 xAlong{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xAcross{0.0f, 0.0f, 0.0f};
    };
    // The data the start message carries (Tolva_Move::GetMoveStartMessageData
    // for the owner's layer sequence); null data without a message.
    StartData GetMessageData(Tolva_Message const* pxMessage) const;
    void ClearActorStateFlags(unsigned int uMask);
    // False without start data or its parameters blueprint.
    static bool ReadPlacement(ZT_Msg_MoveStart const* pxStart, Placement& rxOut);
    // The orientation facing a direction (its heading only).
    static Tolva_Quat FacingQuat(Tolva_Vector_3 const& xFacing);

    static constexpr uint8_t kuFlagKeepControllerBit = Tolva_MoveData_Animation::kuFlagKeepController;
    static constexpr uint8_t kuFlagWaitForEndBit = Tolva_MoveData_Animation::kuFlagWaitForEnd;
    static constexpr uint8_t kuFlagNoVelocityBit = Tolva_MoveData_Animation::kuFlagOmitDefault1400000;
    static constexpr uint8_t kuFlagNoAngularVelocityBit = Tolva_MoveData_Animation::kuFlagOmitDefault1800000;
    static constexpr uint8_t kuFlagTweenOutBit = Tolva_MoveData_Animation::kuFlagCycling;

    ZT_MoveData_Animation& EnsureAnimation();
    void SetAnimationBit(uint8_t uBit, bool bOn);
    float GetActorHealth() const;
    // Aim usage 0 for requester 0, the solver back on (bit 13); the shared
    // first steps of Finish and Abort.
    void ReleaseActorControls();

private:
    unsigned int m_uParametersBlueprintHash = 0;
    std::unique_ptr<ZT_MoveData_Animation> m_pxAnimation;
    unsigned int m_uAimDirectionUsage = 1;
    Tolva_Vector_3 m_xTargetAimDirection{0.0f, 0.0f, 0.0f};
    float m_fAimLimitAngle = 1.0471976f;
    std::unique_ptr<Tolva_MoveData_PositionInterpolation> m_pxPosition;
    std::unique_ptr<Tolva_MoveData_OrientationInterpolation> m_pxOrientation;
    unsigned int m_uMoveKind = 0;
    unsigned int m_uCoverStateOverride = 0;
    unsigned int m_uForcedMovementSpeed = 0;
    uint16_t m_uMoveFlags = kuFlagConstructed;
};
