#pragma once
// ZT_Actor_FlinchHandler: plays hit reactions on a client actor and decides,
// for fatal hits, how the body goes limp. Every client actor owns one (its
// flinch handler slot); the handler keeps a reference to its actor.
//
//   ZT_Actor_FlinchHandler::Initialise(false);           // once, blueprints loaded
//   ZT_Actor_FlinchHandler* pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
//   if (pxFlinch) pxFlinch->HandleFlinch(xResult, bFatal, false, false);
//   pxFlinch->ThreadedUpdate();                          // the actor's threaded update
//
// A hit picks a reaction (blueprint type 0xAA552ABC) by the actor's
// situation (GetHitReaction), weighs it by the damage type and what the
// actor is doing, plays it on one of two layers of the actor's full-body
// layer set, stores the ragdoll impulse and impact bone, and for deaths or
// unplayable reactions makes the actor a ragdoll.
//
// What the handler asks of the actor and its unbuilt neighbours (its
// situation, the layer set, the ragdoll) goes through the installable
// ZT_Actor_FlinchNeighbours.
//
// Threads: Initialise and Shutdown before and after play (Shutdown under the
// table's writer lock); HandleFlinch and the layer operations on the main
// thread; ThreadedUpdate on the actor's worker thread. The reaction table is
// only read during play.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation_Layer_Handler;
class ZT_ClientEntity_Actor;
class ZT_EntityDamage_ApplyToEntity;

// The parts of an actor's situation a flinch reads, gathered once a hit.
struct ZT_Actor_FlinchFacts
{
    bool bPlayer = false;
    bool bAI = false;
    bool bLocal = false;               // an AI on the server, the local player
    bool bNoFlinch = false;            // state flags bit 28
    unsigned int uStance = 2;          // ZT_ActorStance
    unsigned int uMovementSpeed = 0;   // ZT_MovementSpeed
    bool bOnLadder = false;
    bool bOnTurret = false;            // on a turret or mounting one
    bool bSeated = false;              // vehicle type and passenger type both set
    unsigned int uVehicleType = 63;
    bool bFallingToDeath = false;      // role flags bit 11
    bool bMoveOrSequence = false;      // a move or an animation sequence in progress
    float fHealth = 100.0f;
    bool bFiring = false;
    bool bAimingDownSights = false;
    unsigned int uVisibleAimingState = 0;
    bool abCreateFlags[3] = {false, false, false};
    bool bLinkedActorAlive = true;     // linked guid 999, or that actor missing or alive
    bool bBlockingSequence = false;    // the AI sequence 0x1DA0153B runs on the actor
    bool bBulletCameraRunning = false; // the local player's bullet camera is running
    float fFallSpeed = 0.0f;           // the body's fall velocity, y down (0 without a body)
    unsigned int uSeatOverrideAnimation = 0; // the actor blueprint's 0x90A704AB
    bool bRagdoll = false;
    Tolva_Vector_3 xRight{1.0f, 0.0f, 0.0f};   // orientation column 0
    Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};  // orientation column 2
};

class ZT_Actor_FlinchNeighbours
{
public:
    virtual ~ZT_Actor_FlinchNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_Actor_FlinchNeighbours* pxNeighbours);
    static ZT_Actor_FlinchNeighbours& Get();

    // The actor's own answers (its roles, flags, stance, speed, ladder,
    // turret, seat, health, aiming, orientation, blueprint, the three
    // gamescene-template flags of its create stream); the linked actor stays
    // alive (no actor of the game is linked to another); the local player's
    // bullet camera runs as the game core says; a sequence in progress and
    // the blocking AI sequence are the layer's active sequence (the client
    // frame neighbours' answer; no move runs on this platform); the fall
    // speed is the body's fall velocity; firing as IsFiring.
    virtual void GatherFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Actor_FlinchFacts& rxFacts);

    // -- The actor's full-body layer set (the engine's layer handlers).
    virtual Tolva_Animation_Layer_Handler* FindLayer(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayer);
    virtual bool IsLayerPlaying(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayer);
    // Whether the layer took the trigger.
    virtual bool TriggerLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, float fWeight);
    virtual void AbortLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, float fTweenTime);
    virtual void StopLayerSecondaryAnimations(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer);
    // The current controller's parametric timer set to its end.
    virtual bool JumpLayerToEnd(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer);
    virtual bool PlayOverrideAnimation(ZT_ClientEntity_Actor& rxActor, unsigned int uLayer, unsigned int uAnimation, float fBlend);

    // -- Ragdolls: the client actor's own death and ragdoll state (its
    // impulse, impact bone and pending mark; the ragdoll made from its impact
    // bone and the shove off a ladder).
    virtual bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor);
    virtual void MakeRagdoll(ZT_ClientEntity_Actor& rxActor, int iImpactBone, float fScale);
    virtual void ShoveOffLadder(ZT_ClientEntity_Actor& rxActor);
    virtual void SetRagdollImpulse(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxImpulse);
    virtual void SetRagdollImpactBone(ZT_ClientEntity_Actor& rxActor, int iBone);
    virtual void SetRagdollPending(ZT_ClientEntity_Actor& rxActor);

    // -- Equipment: the weapon in the hands of the actor's server half in
    // this process (its master copy) has a firearm part and is firing; a
    // firing one asked to go idle.
    virtual bool IsFiring(ZT_ClientEntity_Actor const& rxActor);
    virtual void StopAIFromFiring(ZT_ClientEntity_Actor& rxActor);
};

class ZT_Actor_FlinchHandler final : public ZT_ClientActor_Handler
{
public:
    static constexpr unsigned int kuHitReactionType = 0xAA552ABCu;
    static constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
    static constexpr unsigned int kuDefaultDamageType = 0xB75D8AB1u;
    static constexpr unsigned int kuDefaultReaction = 0x5C13D641u;   // "Default"
    static constexpr unsigned int kuPrimaryLayer = 0x6018E200u;
    static constexpr unsigned int kuSecondaryLayer = 0x1A33F0C9u;
    static constexpr unsigned int kuAbortedByPrimaryLayer = 0x080DB171u;
    static constexpr unsigned int kuBlockingSequence = 0x1DA0153Bu;
    static constexpr unsigned int kuSeatOverrideParameter = 0x90A704ABu;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr int kiMaxImpactBone = 134;
    static constexpr int kiLadderImpactBone = 8;
    static constexpr unsigned int kuNoFlinchStateFlag = 1u << 28;

    // Flinch types.
    enum : unsigned int
    {
        TYPE_REACTION = 0,
        TYPE_RAGDOLL = 1,
        TYPE_FATAL_NO_FLINCH = 2,
        TYPE_HEAVY = 3,
        TYPE_HEAVY_NO_FLINCH = 4,
        TYPE_PASSENGER = 5,
        TYPE_ACCEPTED = 7,
        TYPE_IDLE = 8,
    };

    struct HitReaction
    {
        unsigned int uNameHash = 0;
        float fWeight = 1.0f;
        float fWeightUpperLayer = 1.0f;
        float fAlreadyFlinchingMultiplier = 1.0f;
        float fFiringMultiplier = 1.0f;
        float fAimingMultiplier = 1.0f;
        float fImpulseScale = 1.0f;
        float fImpulseScaleHeavy = 1.0f;
        bool bSecondaryLayer = false;
        bool bPrimaryLayer = false;
        bool bHitDirectionWhenFresh = true;
        bool bHitDirectionWhenFlinching = false;
    };

    explicit ZT_Actor_FlinchHandler(ZT_ClientEntity_Actor& rxActor);

    // The handler in an actor's flinch slot (null: none, or not a flinch
    // handler).
    static ZT_Actor_FlinchHandler* Find(ZT_ClientEntity_Actor const& rxActor);

    // Unless reloading: clears the table and makes one reaction per
    // blueprint of the hit-reaction type.
    static void Initialise(bool bReloading);
    static void Shutdown();
    static HitReaction const* FindHitReaction(unsigned int uNameHash);
    static unsigned int GetNumHitReactions();

    // The reaction's name for the actor's situation (0: none matches the
    // table), and the reaction (null when no blueprint has that name).
    static unsigned int ChooseHitReaction(ZT_Actor_FlinchFacts const& rxFacts, bool bFatal);
    HitReaction const* GetHitReaction(bool bFatal) const;

    // A flinch started.
    bool HandleFlinch(ZT_EntityDamage_ApplyToEntity const& rxDamage, bool bFatal, bool bNoAnimation, bool bForceFullResponse);

    void ThreadedUpdate();
    void Update();
    bool IsPlayingFlinch() const;
    bool IsPlayingSpecificLayer(unsigned int uLayer) const;
    bool StartPlayingSpecificLayer(unsigned int uLayer, float fWeight);
    void StopPlayingSpecificLayer(unsigned int uLayer);
    Tolva_Animation_Layer_Handler* GetLayerHandler(unsigned int uLayer);
    Tolva_Animation_Layer_Handler const* GetLayerHandler(unsigned int uLayer) const;
    void ConfigureRagdoll(Tolva_Vector_3 const& xImpulse, int iBone);
    void StopAIFromFiring();
    bool JumpToEnd();
    void AddCmdsAndVars() {}

    // The weight and the direction steps, given the situation.
    static float ProcessFlinchWeight(HitReaction const& rxReaction, float fDamageTypeWeight, bool bHeavy, bool bFiring, bool bAiming,
                                     bool bAlreadyFlinching);
    // The impulse direction (normalised, vertical part not positive) and
    // the flinch angle relative to the facing.
    static Tolva_Vector_3 ProcessDirection(HitReaction const* pxReaction, Tolva_Vector_3 const& xHitDirection, bool bAlreadyFlinching);
    static float FlinchAngle(Tolva_Vector_3 const& xDirection, Tolva_Vector_3 const& xRight, Tolva_Vector_3 const& xFacing);

    float GetLastFlinchAngle() const { return m_fLastFlinchAngle; }
    unsigned int GetFlinchType() const { return m_uFlinchType; }
    void SetFlinchType(unsigned int uType) { m_uFlinchType = uType; }
    bool IsBlocked() const { return m_bBlocked; }
    void SetBlocked(bool bBlocked) { m_bBlocked = bBlocked; }
    bool IsPrimaryLayerPlaying() const { return m_bPrimaryPlaying; }
    bool IsSecondaryLayerPlaying() const { return m_bSecondaryPlaying; }
    bool HasStartedThisFrame() const { return m_bStartedThisFrame; }
    float GetFlinchEndTime() const { return m_fFlinchEndTime; }

private:
    // What a hit ends in: the ragdoll's push and bone, whether it goes limp
    // (due, or at once) and whether a layer may play.
    struct Outcome
    {
        Tolva_Vector_3 xImpulse;
        int iBone = -1;
        bool bRagdollDue = false;
        bool bForcedRagdoll = false;
        bool bAnimate = true;
    };
    // The steps of HandleFlinch: who may flinch, a death's or a passenger's
    // push and type, the reaction's layer, and the ragdoll.
    bool PassesGates(ZT_Actor_FlinchFacts const& rxFacts, bool bFatal) const;
    void ResolveDeathOrSeat(ZT_Actor_FlinchFacts const& rxFacts, HitReaction const& rxReaction, Tolva_Vector_3 const& xDirection, float fScale,
                            bool bHeavy, bool bForceFullResponse, Outcome& rxOutcome);
    bool StartReactionLayer(ZT_Actor_FlinchFacts const& rxFacts, HitReaction const& rxReaction, bool bHeavy, float fWeight);
    void ApplyRagdoll(ZT_Actor_FlinchFacts const& rxFacts, Outcome const& rxOutcome, bool bStarted);
    bool IsAcceptedType() const { return m_uFlinchType == TYPE_REACTION || m_uFlinchType == TYPE_ACCEPTED || m_uFlinchType == TYPE_IDLE; }

    ZT_ClientEntity_Actor& m_rxActor;
    float m_fLastFlinchAngle = 0.0f;
    unsigned int m_uFlinchType = TYPE_IDLE;
    bool m_bBlocked = false;
    bool m_bPrimaryPlaying = false;
    bool m_bSecondaryPlaying = false;
    bool m_bStartedThisFrame = false;
    float m_fFlinchEndTime = 0.0f;
};
