#pragma once
// ZT_ClientActor_FrameNeighbours: what the client actor's per-frame work
// (ZT_ClientEntity_Actor_ThreadedUpdate.cpp) asks of systems that are not
// built yet, behind one installable object. The defaults answer as the
// absence of those systems would: no animation velocity, no sequence
// manager, no ragdoll pose, no input handler; the steps that belong to them
// do nothing. Each builder replaces its part (docs/ARCHITECTURE.md,
// placeholders):
//
//   animation velocity, bones, layer sequences,
//   sequence manager, physics proxy, body rig     issue 124
//   ragdoll pose, flinches                         issue 114
//   animation handler update, melee, move tests,
//   ladder and ledge movement                      issue 115
//   light value, scope glint, focus distances      issue 118
//   chest, eyes and tag markers                    issue 111
//   input handler, aim twist                       issue 113
//   camera direction                               issue 129
//   firing and item aiming rules                   issue 121
//   HUD handler                                    issue 162
//   ghost image                                    issue 167
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: called from the actor's threaded update (workers); an installed
// object must answer from any thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class ZT_ClientEntity_Actor;

class ZT_ClientActor_FrameNeighbours
{
public:
    virtual ~ZT_ClientActor_FrameNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_FrameNeighbours* pxNeighbours);
    static ZT_ClientActor_FrameNeighbours& Get();

    // What a sequence manager of the animation layer asks this frame.
    struct SequenceControl
    {
        bool bPositionSet = false;      // sets the position directly
        bool bOrientationSet = false;   // sets the orientation directly
        bool bVelocityMode = false;     // mode 1: hands a velocity
        bool bNoGravity = false;        // first flag word, bit 0
        bool bSecondFlagBit1 = false;   // second flag word, bit 1
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVelocity;
    };

    // -- Animation (actor space, metres per second; false: none).
    virtual bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3&) { return false; }
    virtual bool GetAnimationAngularVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3&, float&) { return false; }
    // The frame of the animation's last bone update (false: no animation).
    virtual bool GetLastBoneUpdateFrame(ZT_ClientEntity_Actor const&, unsigned int&) { return false; }
    virtual void ForceBoneUpdateThisFrame(ZT_ClientEntity_Actor&) {}
    // The layer's active sequence hash and whether it runs with a valid index.
    virtual bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int&, bool&) { return false; }
    // False: no active sequence manager.
    virtual bool GetSequenceControl(ZT_ClientEntity_Actor const&, SequenceControl&) { return false; }
    // The renderable pose of the actor's ragdoll (false: none or gone).
    virtual bool GetRagdollPose(ZT_ClientEntity_Actor const&, Tolva_Vector_3&, Tolva_Matrix_3x3&) { return false; }

    // -- Physics proxy (the physics-object handler).
    virtual void MoveByVelocity(ZT_ClientEntity_Actor&, float, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, bool) {}
    virtual void MoveToPosition(ZT_ClientEntity_Actor&, float, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, bool) {}
    virtual void FollowInterpolator(ZT_ClientEntity_Actor&) {}
    // The body rig: turning (remote actors) and the per-frame update.
    virtual void UpdateRigTurning(ZT_ClientEntity_Actor&) {}
    virtual void UpdateRig(ZT_ClientEntity_Actor&, float) {}

    // -- Input handler: the movement input's length (false: no handler).
    virtual bool GetMovementInputLength(ZT_ClientEntity_Actor const&, float&) { return false; }

    // -- Per-actor handlers stepped by the threaded update.
    virtual void UpdateMarkers(ZT_ClientEntity_Actor&) {}
    virtual void UpdateScopeGlint(ZT_ClientEntity_Actor&) {}
    virtual void UpdateMeleeThreaded(ZT_ClientEntity_Actor&) {}
    virtual bool IsMeleeRequestedOrActive(ZT_ClientEntity_Actor const&) { return false; }
    virtual void UpdateMoveTests(ZT_ClientEntity_Actor&) {}
    virtual void UpdateFlinch(ZT_ClientEntity_Actor&) {}
    virtual void UpdateFocusDistances(ZT_ClientEntity_Actor&) {}
    virtual void UpdateAnimationHandler(ZT_ClientEntity_Actor&, bool) {}
    virtual void UpdateLightValue(ZT_ClientEntity_Actor&) {}
    virtual void UpdateHUDThreaded(ZT_ClientEntity_Actor&) {}
    virtual void UpdateGhostImageThreaded(ZT_ClientEntity_Actor&) {}
    virtual void UpdateLadderMovement(ZT_ClientEntity_Actor&, float) {}
    virtual void UpdateLedgeMovement(ZT_ClientEntity_Actor&, float) {}

    // -- Aim and orientation.
    // The local player's camera direction (false: no camera handler).
    virtual bool GetCameraDirection(ZT_ClientEntity_Actor const&, Tolva_Vector_3&) { return false; }
    virtual void ResetRigAimDirection(ZT_ClientEntity_Actor&) {}
    // Prone guard: the move tests refuse the prone orientation after the
    // turn and allow standing up (then the actor crouches).
    virtual bool ShouldLeaveProne(ZT_ClientEntity_Actor const&, Tolva_Matrix_3x3 const&, float) { return false; }
    // The turn added past the rig's aim clamps while the player looks
    // beyond them (radians; 0 inside).
    virtual float GetAimTwistOvershoot(ZT_ClientEntity_Actor const&, Tolva_Matrix_3x3 const&, float, Tolva_Vector_3 const&) { return 0.0f; }
    // The fired marker or the current item firing (state not 7).
    virtual bool HasJustFired(ZT_ClientEntity_Actor const&) { return false; }
    // The aiming and item rules that make a moving body face its look.
    virtual bool ItemWantsLookDirection(ZT_ClientEntity_Actor const&, bool) { return false; }
    virtual bool IsStanceTransitioning(ZT_ClientEntity_Actor const&) { return false; }
    virtual void SetStanceCrouching(ZT_ClientEntity_Actor&) {}

    // -- Camera requests (players' serial update).
    // The equipment's aiming state and the current item's facts (false: no
    // equipment).
    struct ItemCameraFacts
    {
        int iAimingState = 0;
        unsigned int uItemCategory = 0;
        unsigned int uItemTypeID = 0;
        bool bHeldForThrow = false;
        bool bBeingPlaced = false;
        bool bDefusing = false;
        bool bIncapacitatedWeapon = false;
    };
    virtual bool GetItemCameraFacts(ZT_ClientEntity_Actor const&, ItemCameraFacts&) { return false; }
    // The game settings' death-camera switch; the local player's camera
    // handler keeps its second stored value as its first at death.
    virtual bool IsDeathCameraOn() { return false; }
    virtual void KeepDeathCameraValue(ZT_ClientEntity_Actor&) {}

    // -- Traversal watchdogs: the context sequence (0x659E590B for AI,
    // 0x58B19E3C for players) on the layer handler, its cancel request, and
    // the physics handler's external control given up by a requester.
    virtual bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) { return false; }
    virtual void RequestCancelSequence(ZT_ClientEntity_Actor&) {}
    virtual void DisableExternalControlPhysics(ZT_ClientEntity_Actor&, unsigned int /*uRequester*/, bool /*bForce*/) {}
};
