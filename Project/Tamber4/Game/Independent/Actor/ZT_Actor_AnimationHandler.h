#pragma once
// ZT_Actor_AnimationHandler: an actor's animation handler. It chooses the
// movement and aiming states of the actor's animation layers from the actor's
// situation, runs the inverse-kinematics blend and its re-initialisation
// around prone and incapacitated, blinks a non-player's eyes and keeps the
// actor's facial animation handler and ragdoll wrapper.
//
//   ZT_Actor_AnimationHandler xHandler(uGuid, bPlayer);
//   ZT_Actor_AnimationFacts xFacts = ...;            // the actor's situation
//   xHandler.Update(false, xFacts, fGameTimeStep);   // each threaded update
//
// The skin, the movement parametrics and the animation-state update belong to
// the vertebrate handler that derives from this one; the base's state update
// applies the two selections.
//
// Threads: Update, UpdateEyes and the IK steps run on the actor's worker
// thread. Facial handlers are registered, removed and looked up under one
// mutex, as the facial animation system is shared by all actors.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"

#include <memory>

class Tolva_Animation;
class Tolva_Animation_IK_Solver;
class Tolva_FacialAnimation_AnimationHandler;
class Tolva_Vector_3;
class ZT_ClientEntity_Actor;

// The parts of an actor's situation the state selections read.
struct ZT_Actor_AnimationFacts
{
    bool bPlayer = false;
    bool bDead = false;
    unsigned int uStance = 2;              // ZT_ActorStance (GetStance(true))
    bool bCarryingBody = false;
    unsigned int uCarryState = 4;          // ZT_CarryState
    unsigned int uCoverState = 0;          // ZT_CoverState
    bool bAimingDownSights = false;
    unsigned int uMovementSpeed = 0;       // ZT_MovementSpeed
    bool bMounted = false;                 // on a turret
    unsigned int uAlertState = 0;
    unsigned int uStateFlags = 0;          // bit 6 weapon stowed while down, 17 emerged, 26, 28 reduced animation
    unsigned int uRoleFlags = 0;           // bits 0-1 last-known-position state
    unsigned int uInteractionFlags = 0;
    bool bAimingOverLedgeWithEmerge = false;
    bool bThrowingItem = false;
    bool bInCombat = false;
    bool bItemStowed = false;
    bool bMoveInProgress = false;
    bool bMoveAnimationHasFlags = false;
    bool bVaultingMantlingOrClimbing = false;
    bool bNoCurrentItemChanged = false;
    bool bSeatedInVehicle = false;         // vehicle type and passenger seat both set
    bool bFalling = false;
    bool bGrappleKill = false;             // being grapple-killed or grapple-killing
    bool bMounting = false;
    bool bDismounting = false;
    // The animation the arm chains reach into while on a turret (null: keep
    // their previous targets).
    Tolva_Animation const* pxArmTargetAnimation = nullptr;
};

class ZT_Actor_AnimationHandler : public ZT_ClientActor_Handler
{
public:
    // The client actor's state flag that asks for reduced-detail animation.
    static constexpr unsigned int kuStateReducedAnimation = 1u << 28;

    // Flag byte.
    static constexpr unsigned char kucFlagUpdated = 0x02;
    static constexpr unsigned char kucFlagIKReinitPending = 0x08;
    static constexpr unsigned char kucFlagSuspended = 0x10;
    static constexpr unsigned char kucFlagAimingRefreshed = 0x20;

    enum IKBlendState : unsigned char
    {
        IK_BLENDED_IN = 0,
        IK_BLENDED_OUT = 1,
        IK_BLENDING_IN = 2,
        IK_BLENDING_OUT = 3,
    };
    enum BlinkState : int
    {
        BLINK_OPEN = 0,
        BLINK_CLOSING = 1,
        BLINK_OPENING = 2,
    };

    static constexpr unsigned int kuIKTemplateHash = 0x53E0C50Cu;
    static constexpr unsigned int kuLeftLegChain = 0x034E30A7u;
    static constexpr unsigned int kuRightLegChain = 0xAA675A72u;
    static constexpr unsigned int kuLeftArmChain = 0xAA6732C0u;
    static constexpr unsigned int kuRightArmChain = 0x034E08F5u;
    static constexpr unsigned short kusMountedArmOption = 0x2000;
    static constexpr unsigned long long kuNoLegIKAnimFlag = 1ull << 30;
    static constexpr float kfRootBoneBlendTime = 0.2f;
    static constexpr unsigned int kuRagdollParameterHash = 0x39E70F63u;   // "Ragdoll"
    static constexpr unsigned int kuEyelidPropertyHash = 0x17A2FCFCu;
    static constexpr float kfIKBlendOutRate = 10.0f;   // weight per second
    static constexpr float kfIKBlendInRate = 5.0f;
    static constexpr float kfRagdollMinFallSpeed = -4.0f;

    ZT_Actor_AnimationHandler(unsigned int uGuid, bool bPlayer);
    ~ZT_Actor_AnimationHandler() override;
    ZT_Actor_AnimationHandler(ZT_Actor_AnimationHandler const&) = delete;
    ZT_Actor_AnimationHandler& operator=(ZT_Actor_AnimationHandler const&) = delete;

    // The actor's situation as the client actor knows it; what its
    // neighbours own (equipment, moves, vehicles) stays at the defaults.
    static ZT_Actor_AnimationFacts GatherFacts(ZT_ClientEntity_Actor const& rxActor);

    // -- State selections (first match wins).
    static int GetNewMovementState(ZT_Actor_AnimationFacts const& rxFacts);
    static int GetNewAimingState(ZT_Actor_AnimationFacts const& rxFacts);
    static bool CanUpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts);
    // Whether going to the new movement state re-initialises the IK solver.
    static bool NeedsIKReinitialisation(bool bPending, int iNewState, int iCurrentState);

    // The state update: re-initialises IK on a state change (not while
    // vaulting, mantling or climbing), then stores the new movement state
    // and, when allowed, the new aiming state.
    virtual void UpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts);
    virtual void UpdateMovementParametrics(ZT_Actor_AnimationFacts const&) {}

    // One update; nothing for a step of 0 (paused, time scale 0).
    void Update(bool bLinked, ZT_Actor_AnimationFacts const& rxFacts, float fGameTimeStep);
    void Reset();

    // The actor's animation (null before it exists); the solver is run by
    // it while attached.
    virtual Tolva_Animation* GetAnimation() const { return nullptr; }
    // The client actor's handler of this kind (null: none).
    static ZT_Actor_AnimationHandler* Find(ZT_ClientEntity_Actor const& rxActor);

    // -- IK.
    // Answers whether the solver was re-initialised.
    bool InitialiseIKSolver(ZT_Actor_AnimationFacts const& rxFacts);
    // Root-bone movement by the actor's situation, then the weight blend.
    void UpdateIKSolver(ZT_Actor_AnimationFacts const& rxFacts, float fGameTimeStep);
    void UpdateIKSolver(float fGameTimeStep);
    // The template's chains for the animation, the legs probing the ground
    // past the actor itself and living actors, the arms on the turret.
    void SetIKSolverDefault(ZT_Actor_AnimationFacts const& rxFacts);
    void UpdateIKChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising);
    void ShutdownIKSolver();
    void ShiftRootBoneInIKSolver(float fOffset);
    Tolva_Animation_IK_Solver& GetIKSolver() const { return *m_pxIKSolver; }
    float GetFootPlantWeight(int iIndex) const { return m_afFootPlantWeights[iIndex]; }
    float GetRootBoneOffset() const { return m_fRootBoneOffset; }
    void RequestIKBlendIn(bool bImmediate);
    void RequestIKBlendOut(bool bImmediate);
    void EnableIKSolver(bool bReducedAnimation);
    void DisableIKSolver();
    void RequestIKSolverReinitialisation();
    float GetIKWeight() const { return m_fIKWeight; }
    IKBlendState GetIKBlendState() const { return m_eIKBlendState; }
    unsigned int GetIKReinitialisationCount() const { return m_uIKReinitialisations; }

    // -- Eyes and face. The facial handler is created once, for an actor
    // with a facial animation hash, and registered under the actor's guid.
    void EnableFacialAnimation(unsigned int uFacialAnimationHash, Tolva_Animation* pxAnimation, bool bReducedAnimation);
    void DisableFacialAnimation();
    bool HasFacialAnimation() const { return m_pxFacialHandler != nullptr; }
    // bEyelidForcedOpen: the actor's eyelid property is set (kind 2).
    void UpdateEyes(float fGameTimeStep, bool bEyelidForcedOpen = false);
    void Blink();
    int GetBlinkState() const { return m_eBlinkState; }
    float GetBlinkTimer() const { return m_fBlinkTimer; }
    float GetEyelid() const { return m_fEyelid; }
    void StartBlinkTimer();

    // -- Ragdoll.
    // The ragdoll's starting velocity: vertical speed not below -4, times 0.3.
    static Tolva_Vector_3 GetRagdollVelocity(Tolva_Vector_3 const& rxActorVelocity);
    // 10000 with role flags bit 22, else 1000 for a dead body, else 10.
    static int GetRagdollPriority(unsigned int uRoleFlags, bool bDeadBody);
    // A ragdoll whose wrapper the ragdoll budget retired no longer counts.
    bool IsRagdoll() const;
    int GetRagdollID() const { return m_iRagdollID; }
    // Takes a made ragdoll: clears the reset value and detaches the solver.
    void OnRagdollMade(int iRagdollID);
    // Answers whether there was a ragdoll.
    bool DestroyRagdoll(bool bKeep);

    // -- State.
    int GetMovementState() const { return m_iMovementState; }
    int GetAimingState() const { return m_iAimingState; }
    unsigned char GetFlags() const { return m_ucFlags; }
    void SetSuspended(bool bSuspended);
    void SetTimedValue(unsigned int uValue, float fSeconds);
    unsigned int GetTimedValue() const { return m_uTimedValue; }
    bool IsPlayerHandler() const { return m_bPlayer; }

protected:
    unsigned int m_uGuid;
    bool m_bPlayer;
    int m_iRagdollID = -1;
    unsigned int m_uResetValue = 0;
    float m_afUnit[2] = {1.0f, 1.0f};
    int m_iMovementState = 0;
    int m_iAimingState = 2;
    unsigned char m_ucFlags = 0;
    float m_fTimeStep = 0.0f;   // the step of the update in progress
    unsigned int m_uTimedValue = 0;
    float m_fTimedValueTimer = 0.0f;
    float m_fBlueprintValue = 0.0f;   // 0x15BDDBFA

    std::unique_ptr<Tolva_Animation_IK_Solver> m_pxIKSolver;
    float m_fIKWeight = 1.0f;
    IKBlendState m_eIKBlendState = IK_BLENDED_IN;
    float m_afFootPlantWeights[3] = {0.0f, 0.0f, 0.0f};
    float m_fRootBoneOffset = 1e30f;   // none
    unsigned int m_uIKReinitialisations = 0;

private:
    void AttachIKSolver(bool bAttach);
    void ShiftRootBone(float fOffset);
    void SetLegChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising);
    void SetArmChainsStatus(ZT_Actor_AnimationFacts const& rxFacts, bool bReinitialising);

protected:

    Tolva_FacialAnimation_AnimationHandler* m_pxFacialHandler = nullptr;

    float m_fBlinkTimer = 10.0f;
    float m_fEyelid = 0.0f;
    float m_fBlinkDuration = 0.05f;
    float m_fOpenEyelid = 0.0f;
    float m_fBlinkIntervalMin = 3.0f;
    float m_fBlinkIntervalMax = 7.0f;
    int m_eBlinkState = BLINK_OPEN;
};
