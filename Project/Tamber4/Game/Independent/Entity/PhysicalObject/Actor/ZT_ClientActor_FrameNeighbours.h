#pragma once
// ZT_ClientActor_FrameNeighbours: what the client actor's per-frame work
// (ZT_ClientEntity_Actor_ThreadedUpdate.cpp) asks of systems that are not
// built yet, behind one installable object. The defaults answer as the
// absence of those systems would: no animation velocity, no sequence
// manager (the local player's camera and input handlers answer theirs,
// the ragdoll pose is the physics ragdoll's); the steps that belong to them
// do nothing. Each system replaces its part when it is built
// (docs/ARCHITECTURE.md, placeholders; on the right, the system that will
// answer):
//
//   animation velocity, bones, layer sequences,
//   sequence manager, physics proxy, body rig      the animation layer
//   melee hits and drops, move tests               the animation handler
//   light value, scope glint, focus distances      the actor presentation
//   (firing and the item aiming rules are the hands')
//   ghost image                                    the ghost images
//   serial steps: vocal and unit sounds (the actor presentation); flag
//   effects, carrying, pickups, crates, corpses,
//   snuff boxes, defusing (the interactions);
//   spectating (the gameplay cameras); affectors, move tests, legs (the
//   move tests); resuscitation sounds (revival); the equipment's input
//   (the equipment system)
//   water and splash probes, effects               the line of sight (rays),
//                                                  the particle effects
//   placement query of collision groups            the physics placement query
//
// A step owned by another system is asked through RunStep with its name;
// the ones this class decides are built here.
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: called from the actor's threaded update (workers); an installed
// object must answer from any thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class ZT_ClientEntity_Actor;
class Tolva_Physics_Object;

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
        bool bPositionUsed = false;     // places the position (directly or by a velocity)
        bool bOrientationSet = false;   // sets the orientation directly
        bool bVelocityMode = false;     // mode 1: hands a velocity
        bool bNoGravity = false;        // first flag word, bit 0
        bool bSecondFlagBit1 = false;   // second flag word, bit 1
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVelocity;
    };

    // -- Animation (actor space, metres per second; false: none). The
    // actor's animation's root motion (ZT_ClientEntity_Actor_BodyRig.cpp):
    // the velocity turned back by the movement offset's rotation unless the
    // layer system tweens in compass space.
    virtual bool GetAnimationVelocity(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut);
    virtual bool GetAnimationAngularVelocity(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxAxis, float& rfSpeed);
    // The frame of the animation's last bone update: its last rendered
    // frame stamp, which a forced update sets too (false: no animation).
    virtual bool GetLastBoneUpdateFrame(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruFrame);
    virtual void ForceBoneUpdateThisFrame(ZT_ClientEntity_Actor& rxActor);
    // The layer's active sequence hash and whether it runs with a valid index
    // (false: no layer handler or no sequence; ZT_ClientEntity_Actor_Sequences.cpp).
    virtual bool GetActiveSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence, bool& rbValid);
    // False: no active sequence manager (ZT_ClientEntity_Actor_Sequences.cpp).
    virtual bool GetSequenceControl(ZT_ClientEntity_Actor const& rxActor, SequenceControl& rxControl);
    // The renderable pose of the actor's ragdoll (false: none or gone).
    // By default the physics ragdoll's rendering pose (ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual bool GetRagdollPose(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);

    // -- Physics proxy: by default the actor's own physics-object handler
    // (ZT_Actor_PhysicsObjectHandler.cpp); nothing without one.
    virtual void MoveByVelocity(ZT_ClientEntity_Actor& rxActor, float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                bool bGravity);
    virtual void MoveToPosition(ZT_ClientEntity_Actor& rxActor, float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                                bool bGravity);
    virtual void FollowInterpolator(ZT_ClientEntity_Actor& rxActor);
    // The body rig: turning (remote actors) and the per-frame update. By
    // default the vertebrate handler's rig (ZT_ClientEntity_Actor_BodyRig.cpp).
    virtual void UpdateRigTurning(ZT_ClientEntity_Actor& rxActor);
    virtual void UpdateRig(ZT_ClientEntity_Actor& rxActor, float fTimeStep);

    // -- Input handler: the movement input's length (false: no handler; by
    // default the local player's input handler, ZT_ClientEntity_Actor_Camera.cpp).
    virtual bool GetMovementInputLength(ZT_ClientEntity_Actor const& rxActor, float& rfLength);

    // -- Per-actor handlers stepped by the threaded update.
    // By default the actor's own chest, eyes and tag marker steps
    // (ZT_ClientEntity_Actor_Markers.cpp).
    virtual void UpdateMarkers(ZT_ClientEntity_Actor& rxActor);
    // By default the actor's own glint, focus and light steps.
    virtual void UpdateScopeGlint(ZT_ClientEntity_Actor& rxActor);
    // By default the actor's melee phase (ZT_ClientEntity_Actor_AnimFlags.cpp).
    virtual void UpdateMeleeThreaded(ZT_ClientEntity_Actor& rxActor);
    // The layers play the melee sequence or a melee request waits for its
    // answer (by default the actor's layer handler and request flag; the
    // answer's handling runs on the main thread, never beside this one).
    virtual bool IsMeleeRequestedOrActive(ZT_ClientEntity_Actor const& rxActor);
    virtual void UpdateMoveTests(ZT_ClientEntity_Actor&) {}
    virtual void UpdateFlinch(ZT_ClientEntity_Actor& rxActor);
    virtual void UpdateFocusDistances(ZT_ClientEntity_Actor& rxActor);
    // After the animation handler's own update: the vertebrate handler's
    // share (the skin made on the first update; by default
    // ZT_ClientEntity_Actor_BodyRig.cpp).
    virtual void UpdateAnimationHandler(ZT_ClientEntity_Actor& rxActor, bool bLinked);
    virtual void UpdateLightValue(ZT_ClientEntity_Actor& rxActor);
    // The local player's HUD handler's threaded update.
    virtual void UpdateHUDThreaded(ZT_ClientEntity_Actor& rxActor);
    virtual void UpdateGhostImageThreaded(ZT_ClientEntity_Actor& rxActor);

    // -- Aim and orientation.
    // The local player's camera direction (false: no camera handler; by
    // default the local player's camera handler's).
    virtual bool GetCameraDirection(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut);
    virtual void ResetRigAimDirection(ZT_ClientEntity_Actor&) {}
    // Prone guard: the move tests refuse the prone orientation after the
    // turn and allow standing up (then the actor crouches).
    virtual bool ShouldLeaveProne(ZT_ClientEntity_Actor const&, Tolva_Matrix_3x3 const&, float) { return false; }
    // The turn added past the rig's aim clamps while the player looks
    // beyond them (radians; 0 inside): by default, while the input handler's
    // look yaw delta exceeds pi/2 per second of game time, the aim's yaw
    // relative to the orientation, less the turn's vertical share, beyond
    // the body rig's yaw clamp, times the axis's vertical component
    // (ZT_ClientEntity_Actor_BodyRig.cpp; 0 without a rig or input handler).
    virtual float GetAimTwistOvershoot(ZT_ClientEntity_Actor const& rxActor, Tolva_Matrix_3x3 const& rxOrientation, float fTurn,
                                       Tolva_Vector_3 const& rxAxis);
    // The rule itself: the aim's yaw past a symmetric yaw limit (radians).
    static float AimTwistOvershoot(Tolva_Vector_3 const& rxAim, Tolva_Matrix_3x3 const& rxOrientation, float fTurn, Tolva_Vector_3 const& rxAxis,
                                   float fYawLimit);
    // The current item firing, its fire exit (state 7) aside (the actor's
    // fired marker is not kept yet).
    virtual bool HasJustFired(ZT_ClientEntity_Actor const& rxActor);
    // The item rules that make the body face its look rather than its
    // movement (GetOrientToLookDirection); by default the hands' (equipment
    // copy 0). While it moves: aiming through an optic (aiming state 3), or
    // the current item's visible aiming state 1. At any speed: a throwable
    // dynamite asked to hold or throw or being thrown; a firearm firing (its
    // fire exit aside) unless a move in progress forbids weapon use or an
    // automatic's magazine has run dry; otherwise with a firearm current,
    // an off-hand launcher held or in adjusted fire.
    virtual bool IsAimingItemWhileMoving(ZT_ClientEntity_Actor const& rxActor);
    virtual bool ItemWantsLookDirection(ZT_ClientEntity_Actor const& rxActor);
    // A stance move (to prone, stand or crouch, on or off a ladder) in
    // progress; without a move, layers short of their desired state, outside
    // a sequence, whose current state does not yet hold the target stance
    // (the equipment's forced stance, else the actor's) in its stance
    // property. By default from the actor's movement system and layer
    // handler (ZT_ClientEntity_Actor_Stance.cpp; false without layers).
    virtual bool IsStanceTransitioning(ZT_ClientEntity_Actor const& rxActor);
    virtual void SetStanceCrouching(ZT_ClientEntity_Actor&) {}

    // -- Camera requests (players' serial update).
    // The equipment's aiming state and the current item's facts (false: no
    // equipment). By default the hands' (equipment copy 0) and the actor's
    // downed-weapon flag and defusing byte.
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
    virtual bool GetItemCameraFacts(ZT_ClientEntity_Actor const& rxActor, ItemCameraFacts& rxFacts);
    // The game settings' death-camera switch (by default the current game
    // settings', ZT_ClientEntity_Actor_Spectating.cpp); the local player's
    // camera handler keeps its second stored value (its focused guid) as
    // its first (its owner guid) at death.
    virtual bool IsDeathCameraOn();
    virtual void KeepDeathCameraValue(ZT_ClientEntity_Actor& rxActor);

    // -- Traversal watchdogs: the context sequence (0x659E590B for AI,
    // 0x58B19E3C for players) on the layer handler, its cancel request, and
    // the physics handler's external control given up by a requester.
    virtual bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const& rxActor);
    virtual void RequestCancelSequence(ZT_ClientEntity_Actor& rxActor);
    // The actor's physics-object handler lets the requester's bit go (bForce:
    // the body is set down where it is, without the carried velocity).
    virtual void DisableExternalControlPhysics(ZT_ClientEntity_Actor& rxActor, unsigned int uRequester, bool bForce);

    // -- Serial update (main thread).
    // The steps other systems own, in the order Update runs them.
    enum class Step : unsigned char
    {
        HeavyUnitSound,
        FlagPFX,
        DeathState,
        SpectateOnJoinHUD,
        Affector,
        RadioOperatorSound,
        MoveTests,
        AnimFlags,
        PlayerCarryBody,
        CollectLevelItems,
        GhostImage,
        VocalEffectState,
        CrateUse,
        FakeFireEffect,
        LegsDangling,
        IncapacitatedWeaponSwap,
        FlagZoneNotice,
        FlagAnims,
        // The local player's share.
        Pickups,
        HUD,
        GroundCheck,
        Defuse,
        CorpseSearch,
        CorpseBoobyTrap,
        SnuffboxUse,
        ProcessInput,
        SoundPresets,
        SoundInteractions,
        AuralMode,
        LowHealthSound,
        CheckPlayersDown,
        ForceBones,
    };
    // By default the sound steps go to the actor (ZT_ClientEntity_Actor_Sounds.cpp),
    // and so do the fake-fire effect's move to its marker and the animation
    // flags (ZT_ClientEntity_Actor_AnimFlags.cpp).
    virtual void RunStep(ZT_ClientEntity_Actor& rxActor, Step eStep);
    // Vocal events (13 recover, 12 exertion) and their conditions; the
    // flinch's layer stopped when the speed changes.
    virtual bool CanUseEmptyLung(ZT_ClientEntity_Actor const&) { return false; }
    virtual bool IsAimingThroughScope(ZT_ClientEntity_Actor const&) { return false; }
    virtual void TriggerVocalEvent(ZT_ClientEntity_Actor& rxActor, unsigned int uEvent);
    // The actor's flinch handler answers (ZT_ClientEntity_Actor_Flinch.cpp).
    virtual bool IsFlinchPlaying(ZT_ClientEntity_Actor const& rxActor);
    virtual void StopFlinchLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayerHash);
    // The pending traversal continuation applied to the layer handler's
    // current sequence through its manager, then let go (false: none kept,
    // no manager, or not a traversal record).
    virtual bool ApplyTraversalContinuation(ZT_ClientEntity_Actor& rxActor);
    // Melee: the move tests' last melee test (false: no handler); the
    // animation's release flag (anim flag bit 27; by default the actor's
    // animation flags); the hit, attachment and drop; the melee-kill camera
    // ended for the local player.
    virtual bool GetLastMeleeTest(ZT_ClientEntity_Actor const&, float&, Tolva_Vector_3&) { return false; }
    virtual bool IsReleaseFlagRaised(ZT_ClientEntity_Actor const& rxActor);
    // By default the actor's own hit and attachment (ZT_ClientEntity_Actor_AnimFlags.cpp).
    virtual void HandleMeleeHit(ZT_ClientEntity_Actor& rxActor, ZT_ClientEntity_Actor& rxVictim);
    virtual void AddMeleeAttachment(ZT_ClientEntity_Actor& rxActor);
    virtual void RemoveMeleeAttachment(ZT_ClientEntity_Actor& rxActor);
    // By default the hands (equipment copy 0) drop the current item straight
    // down at speed 1.
    virtual void DropCurrentItem(ZT_ClientEntity_Actor& rxActor);
    // The local player's melee kill camera ends when it runs its script
    // only for a set-up melee.
    virtual void EndMeleeKillCamera(ZT_ClientEntity_Actor&);
    // Resuscitation: the incapacitated loop (a handle, -1 none) and its stop.
    virtual int PlayIncapacitatedLoop(ZT_ClientEntity_Actor&) { return -1; }
    virtual void StopSound(int /*iHandle*/) {}
    // A move of the engine movement system in progress (its current move);
    // any dialogue line of the actor playing.
    virtual bool IsMoveInProgress(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsPlayingDialogue(ZT_ClientEntity_Actor const& rxActor);
    // Water: the camera's position (false: none), the animation's bounding
    // box height (false: no animation), the ragdoll awake (its sleep value
    // 0) and its rendering position (false: no physics ragdoll), a downward
    // ray against the environment with water surfaces (false: no hit), the
    // continuous water effect, the first splash and the statistics event.
    // The camera's position is the engine's current camera's; the height is
    // the actor's animation's model-space box's; the ray is the engine's
    // environment line of sight, no surface skipped, the actor ignored
    // (ZT_ClientActor_FrameNeighbours_Probes.cpp).
    virtual bool GetCameraPosition(Tolva_Vector_3& rxOut);
    virtual bool GetBoundingBoxHeight(ZT_ClientEntity_Actor const& rxActor, float& rfHeight);
    virtual bool GetAwakeRagdollPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition);
    struct RayHit
    {
        Tolva_Vector_3 xPoint;
        Tolva_Vector_3 xNormal;
        unsigned int uMaterial = 0;
    };
    virtual bool CastWaterRay(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, RayHit& rxHit);
    // The surfaces the water ray skips: none, so water counts.
    static constexpr unsigned int kuWaterRayExcludeMask = 0u;
    // The surface type of a material (the default surface type without one).
    virtual unsigned int GetMaterialSurfaceType(unsigned int uMaterialHash);
    // By default the game's collision effects (ZT_CollisionFX_Callers.cpp):
    // a continuous wading effect and an animation-event splash.
    virtual void RegisterWaterEffect(ZT_ClientEntity_Actor& rxActor, RayHit const& rxHit);
    virtual void RegisterSplash(ZT_ClientEntity_Actor& rxActor, RayHit const& rxHit);
    // By default the statistics' own event (value 1).
    virtual void SendStatisticsEvent(ZT_ClientEntity_Actor& rxActor, unsigned int uEvent);
    // The placement query of the object's box in group 4 against
    // 0xFFFFF643 (no environment, actors): free (true) or not. By default
    // the physics placement query of the shape's box, unrotated, at the
    // object's position, every polygon flag ignored and the object's own
    // body left out; an object without a shape is free.
    virtual bool IsPlaceFreeForGroup4(ZT_ClientEntity_Actor const& rxActor, Tolva_Physics_Object const& rxObject);
    // The local player's camera handler targets the actor (its focused
    // guid); its aim-state reactions (by default the HUD's optic overlays,
    // the optic vocals and sounds, the heart rate's empty lung and the flag
    // attachment's visibility; ZT_ClientEntity_Actor_Camera.cpp).
    virtual bool IsCameraTargeting(ZT_ClientEntity_Actor const& rxActor);
    virtual void OnExitAimWithOptical(ZT_ClientEntity_Actor& rxActor);
    virtual void OnEnterAimWithOptical(ZT_ClientEntity_Actor& rxActor);
    // The HUD overlay of the optic in the actor's hands (the binoculars' or
    // the scope's), as entering the aim opens it.
    virtual void OpenOpticOverlay(ZT_ClientEntity_Actor& rxActor);
    virtual void OnEnterAimWithoutOptical(ZT_ClientEntity_Actor& rxActor);
    virtual void UpdateFlagAttachmentVisibility(ZT_ClientEntity_Actor&) {}
    // The HUD's tutorial triggers.
    virtual void RequestTutorial(unsigned int uPrompt, bool bSecondShowing, bool bInstant);
    // Whether the actor's physics shape box, at its pose, still meets the
    // rigid body behind the handle (false: apart, the body is gone, or the
    // actor has no shaped body).
    virtual bool IsOverlappingPhysicsHandle(ZT_ClientEntity_Actor const& rxActor, int iHandle);
    // The move-sequence hash of move 15 ("Mount") in progress or queued on
    // the layer handler (the move tests' table).
    virtual bool IsMountSequenceInProgressOrQueued(ZT_ClientEntity_Actor const&) { return false; }
};
