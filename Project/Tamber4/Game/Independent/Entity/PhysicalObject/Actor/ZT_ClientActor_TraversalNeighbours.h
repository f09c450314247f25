#pragma once
// ZT_ClientActor_TraversalNeighbours: what the client actor's ledge and
// ladder movement, drops, falls and AI traversal
// (ZT_ClientEntity_Actor_Traversal.cpp) ask of systems that are not built
// yet, behind one installable object. The defaults answer as the absence of
// those systems would: no animation flags, no body
// contact (so no drop ever starts), no floor below, and the requests go
// nowhere. Each system replaces its part when it is built
// (docs/ARCHITECTURE.md, placeholders; on the right, the system that will
// answer):
//
//   layer handler and its sequence abort            the actor's own layers
//   animation flags, body contact, the floor
//   probe, the drop-safety box sweep                the animation layer
//   the move tests' last started move, move starts  the move tests
//   bird-and-animal reactions                       the AI reactions
//   AI context-move requests                        the interactions
//   animation-event collisions (water landings)     the actor presentation
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: the movement hooks (sequence abort, heart rate, flags) are asked
// from the actor's threaded update and must answer from any thread; the
// rest from the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;

class ZT_ClientActor_TraversalNeighbours
{
public:
    virtual ~ZT_ClientActor_TraversalNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_TraversalNeighbours* pxNeighbours);
    static ZT_ClientActor_TraversalNeighbours& Get();

    // -- Animation layer (by default the actor's own layer handler,
    // ZT_ClientEntity_Actor_Sequences.cpp).
    virtual bool HasLayerHandler(ZT_ClientEntity_Actor const& rxActor);
    // Clears the layer's pending sequence and aborts the active one
    // (nothing without a layer handler).
    virtual void AbortTraversalSequence(ZT_ClientEntity_Actor& rxActor);
    // The animation's flags raised this frame (ZT_ANIMFLAG bits; 0: none; by
    // default the actor's own, ZT_ClientEntity_Actor_AnimFlags.cpp).
    virtual unsigned long long GetAnimationFlags(ZT_ClientEntity_Actor const& rxActor);

    // -- Physics proxy. False without a body or while it is externally
    // controlled; else whether it rests on something or touches the floor
    // (by default the actor's body's own contact flags).
    virtual bool GetBodySupport(ZT_ClientEntity_Actor const& rxActor, bool& rbGrounded);
    // A line-of-sight test from the point fLength straight down (polygon
    // mask 0x904, not the actor): the distance to the first hit, false for
    // none (by default against everything).
    virtual bool ProbeFloor(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance);

    // The drop-safety probes: the standing box swept fLength straight down
    // from the point (static objects, environment, externally controlled
    // bodies; polygon flags 0x904 ignored, not the actor): the distance to
    // the hit, false for none (by default the box of the standing
    // descriptor 0x86294217, none without it or a body); and whether the
    // body's box, grown fLength downward, meets a client multi-damage volume.
    virtual bool SweepDropBox(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance);
    static constexpr unsigned int kuDropBoxDescriptor = 0x86294217u;
    // By default the client multi-damage volumes answer (IntersectsOBB).
    virtual bool DropMeetsDamageVolume(ZT_ClientEntity_Actor const& rxActor, float fLength);

    // -- State-change reactions of other handlers.
    // By default the local player's heart-rate handler takes the state's boost.
    virtual void BoostHeartRateForTraversal(ZT_ClientEntity_Actor& rxActor, unsigned int uState);
    // By default the hands (equipment copy 0) cancel their current use.
    virtual void CancelEquipmentUse(ZT_ClientEntity_Actor& rxActor);
    // By default the actor's move-tests handler forgets its last started move.
    virtual void ResetLastStartedMove(ZT_ClientEntity_Actor& rxActor);
    // By default the move tests' probe (ZT_Actor_MoveTestsHandler).
    virtual void UpdateLegsDangling(ZT_ClientEntity_Actor& rxActor);

    // -- Requests.
    // The move tests start that move at the position along the forward
    // axis (a fall: move 12; by default ZT_Actor_MoveTestsHandler::StartMove).
    virtual void StartMove(ZT_ClientEntity_Actor& rxActor, int iMove, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxForward);
    // A bird-and-animal reaction of that kind at the position (main thread;
    // by default the AI system's, Kovo_Project_System::RegisterBirdsAndAnimalReaction).
    virtual void RegisterBirdAndAnimalReaction(ZT_ClientEntity_Actor& rxActor, unsigned int uKind, Tolva_Vector_3 const& rxAt,
                                               bool bIsPlayer, float fStrength);
    // The AI context move (a ZT_Actor_MoveTestsHandler move) at the
    // position and forward, with the actor's traversal attractor (by
    // default ZT_Actor_MoveTestsHandler::AIContextMoveRequest).
    virtual void RequestAIContextMove(ZT_ClientEntity_Actor& rxActor, int iMove, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxForward);
    // An animation-event collision at the point with the effect hash; by
    // default the game's collision effects, the actor's, along the landing's
    // downward ray (ZT_CollisionFX_Callers.cpp).
    virtual void RegisterAnimationEventCollision(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxNormal,
                                                 unsigned int uMaterial, unsigned int uEffectHash);
};
