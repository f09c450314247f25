#pragma once
// ZT_Move_Neighbours: what the actor moves ask of the actor's animation and
// physics layers. Installable; by default the physics hand-over sets the
// external control of the client actor's own physics handler, the
// inverse-kinematics solver, the flinch layers and the layer handler are
// the actor's own, the animation events of a move's flags the animation
// event system's, the weapon interrupt and the aiming the hands', the trap
// pick-up the actor's own and the ground probe the move tests' distance
// probe. A carried body's moves, markers, ragdoll return, layer handlers,
// update list and move finish are the body's own client actor's
// (ZT_Move_BodyAnswers.cpp). The timed actions are the live HUD
// handler's action indicator's, and the turret prompt the HUD's action
// prompts. The accessible body is cleared on the
// actor's own move tests, and the corpse search's end goes to the corpse's
// server half and the searcher's own corpse search.
// Tests install a recording fake.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
struct ZT_Msg_MoveStart;

class ZT_Move_Neighbours
{
public:
    virtual ~ZT_Move_Neighbours() = default;

    static void Set(ZT_Move_Neighbours* pxNeighbours);
    static ZT_Move_Neighbours& Get();

    // The physics body under the move's control (EnableExternalControlPhysics(1))
    // or handed back (DisableExternalControlPhysics(1, bFlag)): the server
    // half's handler while it has a body, else the client half's.
    virtual void EnableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor);
    virtual void DisableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor, bool bFlag);
    // The animation handler's inverse-kinematics solver on (not under
    // reduced animation) or off (by default the actor's own handler).
    virtual void SetIKSolverEnabled(ZT_ClientEntity_Actor& rxActor, bool bEnabled);
    // The flinch handler stops one of its layers (by default the actor's own).
    virtual void StopFlinchLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayerHash);
    // The layer handler clears its pending sequence and aborts its sequence
    // (by default the actor's own; nothing without one).
    virtual void AbortLayerSequence(ZT_ClientEntity_Actor& rxActor);
    // The physics object handler derives the actor's movement from the
    // movement system's final orientation and position (by default the
    // handler the moves take over, over the frame's game time).
    virtual void CalculateMovementUsingOrientationAndPosition(ZT_ClientEntity_Actor& rxActor, Tolva_Quat const& rxOrientation,
                                                              Tolva_Vector_3 const& rxPosition, bool bGravity);
    // The equipment interrupts its current item when it can (stowing it, or
    // sending the weapon to idle). By default the actor's hands.
    virtual void InterruptStateIfAbortable(ZT_ClientEntity_Actor& rxActor);
    // The local player's HUD shows a timed action of the type from now to
    // now + fDuration on the local scaled clock, or ends it.
    virtual void StartIndicatedAction(ZT_ClientEntity_Actor& rxActor, unsigned int uType, float fDuration, unsigned int uBlueprintHash);
    virtual void EndIndicatedAction(ZT_ClientEntity_Actor& rxActor, unsigned int uType);
    // The animation events of an animation's flags (the low four bits; by
    // default the animation event system's).
    virtual void TriggerEventsFromFlags(ZT_ClientEntity_Actor& rxActor, unsigned int uFlags);
    // The body's client actor starts the move the record names (a
    // move-start message 199 handed to it directly).
    virtual void StartMoveOnActor(ZT_ClientEntity_Actor& rxBody, ZT_Msg_MoveStart const& rxStart);
    // A marker of the actor's skeleton in the world; false without one.
    virtual bool GetMarker(ZT_ClientEntity_Actor& rxActor, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation);
    // A ragdoll goes back to animation where it lies.
    virtual void ReturnRagdollToAnimation(ZT_ClientEntity_Actor& rxActor, float fTweenIn, float fTweenOut);
    // Whether the actor is aiming or swapping its item this frame (the
    // emerged actor stays out while it does). By default the actor's hands;
    // an actor without them counts as aiming (it returns when told).
    virtual bool IsAimingOrSwapping(ZT_ClientEntity_Actor& rxActor);
    // Whether the actor's own animation layer handler is active.
    virtual bool IsLayerHandlerActive(ZT_ClientEntity_Actor& rxActor);
    // A layer handler of the body's own on the full-body layer while the
    // carrier has it (handler flag 0x40000, phase-locked); false when it
    // cannot be made (no carrier, no animation, no such full-body graph).
    // Destroying it gives the body a handler on its own animation set again.
    virtual bool CreateCarriedLayerHandler(ZT_ClientEntity_Actor& rxBody, ZT_ClientEntity_Actor& rxCarrier, unsigned int uLayer);
    virtual void DestroyCarriedLayerHandler(ZT_ClientEntity_Actor& rxBody);
    // The actor's animation layer handler shuts down (inactive, kept).
    virtual void ShutdownLayerHandler(ZT_ClientEntity_Actor& rxActor);
    // The actor's client half goes on the client update list.
    virtual void AddToUpdateList(ZT_ClientEntity_Actor& rxActor);
    // The actor's move in progress is asked to finish.
    virtual void RequestMoveFinish(ZT_ClientEntity_Actor& rxActor);
    // The actor's move tests forget the body it could reach.
    virtual void ClearAccessibleBody(ZT_ClientEntity_Actor& rxActor);
    // The animation layer handler starts afresh.
    virtual void ReinitialiseLayerHandler(ZT_ClientEntity_Actor& rxActor);
    // The corpse tells its server half the search has ended (0x80CC from
    // its own search record).
    virtual void SendCorpseSearchedMsg(ZT_ClientEntity_Actor& rxCorpse, ZT_ClientEntity_Actor& rxSearcher);
    // The searcher's own corpse search is complete.
    virtual void OnCorpseSearched(ZT_ClientEntity_Actor& rxSearcher);
    // The actor's layer handler cancels the sequence it plays (its pending
    // one dropped too).
    virtual void CancelSequence(ZT_ClientEntity_Actor& rxActor);
    // The actor has picked up the trap it was at: by default the actor's
    // own OnTrapPickedUp (its defuse system's trap).
    virtual void OnTrapPickedUp(ZT_ClientEntity_Actor& rxActor);
    // The local player's turret prompt (38) shown or removed. By default
    // the HUD's action prompts.
    virtual void ShowTurretPrompt(ZT_ClientEntity_Actor& rxActor, bool bShow);
    // The animation layer handler brings its sequence up to date, not
    // aborting it (by default the actor's own; nothing without one).
    virtual void UpdateLayerSequence(ZT_ClientEntity_Actor& rxActor);
    // The animation handler sets its inverse-kinematics solver up afresh at
    // its next state update (by default the actor's own handler).
    virtual void ReinitialiseIKSolver(ZT_ClientEntity_Actor& rxActor);
    // A downward probe from the point; true with the ground's point. By
    // default the move tests' distance probe (dynamic hits ignored, the
    // actor's own body ignored) down to their longest ledge drop.
    virtual bool FindGroundBelow(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxGround);
    // The vehicle a crew member sits in, as its seat idle follows it: the
    // steering (the vehicle's movement angle), the machine gun's horizontal
    // parametric time (0.5 without a machine gun) and the vehicle
    // blueprint's steering and gunner aim clips (0: none); false without
    // the client vehicle. By default the client vehicles'.
    struct SeatVehicle
    {
        float fSteering = 0.0f;
        float fMGHorizontalTime = 0.5f;
        unsigned int uSteeringAnimation = 0;
        unsigned int uGunnerAimAnimation = 0;
    };
    virtual bool GetSeatVehicle(unsigned int uVehicleGuid, SeatVehicle& rxOut);
};
