#pragma once
// ZT_ServerActor_FrameNeighbours: what the server actor's per-frame work
// (ZT_ServerEntity_Actor_Update.cpp) asks of systems that are not built yet,
// behind one installable object. The defaults answer as their absence
// would: no items to drop; a body's focus watchers are the live tagging
// system's, a dropped weapon's velocity the client half's ragdoll's or
// animation's.
// Each system replaces its part when it is built (docs/ARCHITECTURE.md,
// placeholders; on the right, the system that will answer):
//
//   dropping items from the inventory          the equipment sync
//   (no player info waits to spawn; the spawn request is the spawn
//   system's)
//   the brain's squad; the inventory's
//   categories, stow and unstow                the squads, the equipment
//                                              sync
//   the rescue manager's killed wounded        the rescue manager
//   markup volumes' visibility                 the AI location markup
//   (the chest and its marker are the client
//   half's)
//   the vision knowledge's targets             the AI system
//   anchor points                              the anchor points
//   (the on-ground check, moves, body position,
//   orientation reset, body contact, crowding
//   box query are the actor's own handler's;
//   the ground probe is the game's line of
//   sight; the root attachment, movement
//   drivers, rig turning, sequence abort and
//   animation velocities the client half's)
//   body locks (lock space), waypoint weights  the game navigation
//   (the resuscitation, health restore and
//   regeneration, a dropped body's dismount
//   finish, the collision groups, the
//   movement sounds for hearing and the melee
//   answer the actor's own steps)
//   (the client animation's bones and world
//   matrix for the luminance samples are its
//   animation's, by its frame stamp)
//   animation flags                            the animation handler
//   the brain's pitch look-ahead               the brain's aim
//   (a cutscene holding the camera is the
//   renderer's count of such cutscenes)
//   (the client half's vehicle, sequence and
//   stance facts are the ones it set aside)
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread; IsBodySettling, the movement answers (down to
// MoveByAngularAndLinearVelocity) and the weapon carriage from the actor's
// worker.
#include <cstdint>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_ClientFacts.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class ZT_ServerEntity_Actor;
class Tolva_Matrix_3x3;
struct Tolva_Animation_Matrix4;

class ZT_ServerActor_FrameNeighbours
{
public:
    virtual ~ZT_ServerActor_FrameNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ServerActor_FrameNeighbours* pxNeighbours);
    static ZT_ServerActor_FrameNeighbours& Get();

    // The dead body's velocity (the ragdoll's motion, else the client
    // animation's); false when neither can be read.
    // By default the client half's physics ragdoll's first body's last step
    // over the physics step, else its animation's velocity
    // (ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual bool GetDropVelocity(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxVelocity);
    // The on-hand item's inventory slot (false: no on-hand item) and
    // whether a unique slot holds an item. By default the server half's
    // hands (equipment copy 0) and inventory.
    virtual bool GetOnHandSlot(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruSlot);
    virtual bool SlotHoldsItem(ZT_ServerEntity_Actor const& rxActor, unsigned int uSlot);
    // Drops the current item, or the weapon of an inventory slot, along the
    // direction (unit length) at the speed. By default the server half's
    // hands: DropCurrent (master copy only) and DropWeaponInSlot.
    virtual void DropCurrentItem(ZT_ServerEntity_Actor& rxActor, Tolva_Vector_3 const& rxDirection, float fSpeed);
    virtual void DropSlot(ZT_ServerEntity_Actor& rxActor, unsigned int uSlot, Tolva_Vector_3 const& rxDirection, float fSpeed);

    // The sound mask the actor stands in: the guid of the active masker
    // holding its position when that one masks every sound (the search
    // starts from uStartGuid, the actor's current one), else
    // ZT_ServerEntity_Actor::kuTransientSoundMask within a transient mask,
    // else kuNoGuid. By default the built maskers (ZT_ServerEntity_SoundMasker),
    // the position not read while there are none.
    virtual unsigned int FindSoundMask(ZT_ServerEntity_Actor const& rxActor, unsigned int uStartGuid);
    // Whether the local player's focus handler watches the actor (by
    // default the live tagging system's focus handler counts its watchers).
    virtual bool HasFocusWatchers(ZT_ServerEntity_Actor const& rxActor);
    // For an actor a player handed to AI: the game is a multiplayer or
    // co-operative one that is not ending and the last controlling player
    // waits to spawn (ruPlayerGuid: that player). No one waits: the player
    // infos keep no waiting-to-spawn flag.
    virtual bool IsPlayerWaitingToSpawn(ZT_ServerEntity_Actor const&, unsigned int& /*ruPlayerGuid*/) { return false; }
    // By default the spawn system's spawn-player message for the player
    // (ZT_SpawnSystem_ActorAnswers.cpp).
    virtual void SendSpawnPlayerRequest(unsigned int uPlayerGuid);
    // A dead body still coming to rest on its client half: a ragdoll not
    // asleep, a flinch playing, a melee attacker set, a dead client body
    // still moving. False: at rest. By default the answer the actor's
    // main-thread update set aside (ZT_ServerEntity_Actor::SnapshotSettling).
    virtual bool IsBodySettling(ZT_ServerEntity_Actor const& rxActor);

    // Movement. The client half's root attachment in world space (false:
    // none; by default the parent animation's attachment that carries the
    // client's animation as the client half set it aside,
    // ZT_ClientEntity_Actor_Markers.cpp);
    // its animation's object-space velocity and yaw speed about an axis
    // (false: no animation; by default the client frame's own answers as the
    // client half set them aside, zero while a bullet camera holds the
    // client's animation still, ZT_ClientEntity_Actor_ServerFacts.cpp).
    virtual bool GetClientRootAttachment(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    virtual bool GetClientAnimVelocity(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxOut);
    virtual bool GetClientAnimAngularVelocity(ZT_ClientEntity_Actor const& rxClient, float& rfYawSpeed, Tolva_Vector_3& rxAxis);
    // The handler's on-ground check (4 bits). The handler's moves, its body
    // position and orientation reset are by default the actor's own handler
    // (ZT_ServerEntity_Actor_PhysicsHandler.cpp; nothing without one).
    virtual unsigned int CheckOnGround(ZT_ServerEntity_Actor& rxActor);
    // Moves the body by a yaw speed about the axis and a world velocity,
    // with or without gravity, over the frame's game time.
    virtual void MoveByAngularAndLinearVelocity(ZT_ServerEntity_Actor& rxActor, float fYawSpeed, Tolva_Vector_3 const& rxAxis,
                                                Tolva_Vector_3 const& rxVelocity, bool bGravity);
    // What drives the client half's motion this frame (false: no
    // animation handler, no engine move, no layer sequence manager). By
    // default the drivers the client half set aside before the workers'
    // entity step (ZT_ServerEntity_Actor_MovementDrivers.cpp); the
    // rig's turning and the sequence abort go to the client half itself.
    using MovementDrivers = ZT_ServerActor_MovementDrivers;
    virtual bool GetMovementDrivers(ZT_ClientEntity_Actor const& rxClient, MovementDrivers& rxOut);
    // The client's body rig turning (remote actors only) on the facts the
    // client half published in its serial update, with the server half's
    // movement speed: the client's own threaded update may run meanwhile.
    virtual void UpdateRigTurning(ZT_ServerEntity_Actor const& rxServer, ZT_ClientEntity_Actor& rxClient);
    // Main thread: the sequence manager's data marked changed (0x40), its
    // pending sequence cleared and the sequence aborted.
    virtual void AbortClientSequence(ZT_ClientEntity_Actor& rxClient);
    // The handler's other two moves: to an orientation with a velocity, or
    // to an orientation and position.
    virtual void MoveByOrientationAndLinearVelocity(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation,
                                                    Tolva_Vector_3 const& rxVelocity, bool bGravity);
    virtual void MoveByOrientationAndPosition(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                                              bool bGravity);
    // The physics body's position (false: no body).
    virtual bool GetBodyPosition(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxOut);
    // The ladder the client stands on: its attractor, the ladder type of
    // its environment hook, the two rail points and that type's tuning
    // (target offset, bottom, single-step and top-exit distances, the
    // metric allowance), the client's rung, rung count and direction
    // (false: no ladder attractor).
    using LadderFacts = ZT_ServerActor_LadderFacts;
    // By default the client's traversal attractor (a ladder kind) and the
    // ladder type of its environment hook, the client's rungs and direction
    // flag, and the move tests' tuning, as the client half set them aside.
    virtual bool GetLadderFacts(ZT_ClientEntity_Actor const& rxClient, LadderFacts& rxOut);
    // The drivers and the ladder read from the live client half (main
    // thread: what the client half sets aside).
    static bool GatherMovementDrivers(ZT_ClientEntity_Actor const& rxClient, MovementDrivers& rxOut);
    static bool GatherLadderFacts(ZT_ClientEntity_Actor const& rxClient, LadderFacts& rxOut);
    static bool GatherRootAttachment(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // After a teleport or a new orientation: the handler takes the world
    // orientation; a teleport also resets the brain's movement direction
    // and orientation to the actor's.
    virtual void ResetHandlerOrientation(ZT_ServerEntity_Actor& rxActor, Tolva_Quat const& rxOrientation);
    virtual void ResetBrainMovement(ZT_ServerEntity_Actor& rxActor);
    // A revived player's normal collision group again.
    // By default the actor's own (tests record the call instead).
    virtual void RestoreNormalCollisionGroup(ZT_ServerEntity_Actor& rxActor);
    // A ray from one point to another, against the environment only or
    // against everything, not the actor (false: nothing hit; rxHit the
    // nearest hit otherwise). By default the engine's line of sight
    // (ZT_ServerActor_FrameNeighbours_Rays.cpp).
    virtual bool CastRay(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, bool bEnvironmentOnly,
                         Tolva_Vector_3& rxHit);
    // The placement query of the body's box grown by fGrowth on each side
    // in x and y, unrotated at the actor's place, against other actors'
    // bodies only: the position of the server actor whose body blocks it
    // (false: none, or no body). By default the actor's own handler's body
    // (ZT_ServerEntity_Actor_PhysicsHandler.cpp).
    virtual bool FindBlockingActor(ZT_ServerEntity_Actor const& rxActor, float fGrowth, Tolva_Vector_3& rxOther);

    // Falling. False when the actor has no body or it is under external
    // control; else whether the body rests on something, touches the floor
    // and has touched down this step.
    struct BodyContact
    {
        bool bSupported = false;
        bool bFloorContact = false;
        bool bTouchedDown = false;
    };
    // By default the actor's own handler's body; touching down is being in
    // floor contact or supported again.
    virtual bool GetBodyContact(ZT_ServerEntity_Actor const& rxActor, BodyContact& rxContact);
    // A ray from the position fLength down (environment, physics objects,
    // lifts; not the actor): the distance to what it meets, false for none.
    // By default the game's line of sight (ZT_ServerActor_FrameNeighbours_Rays.cpp).
    virtual bool ProbeGround(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance);
    virtual bool IsClientFlinching(ZT_ClientEntity_Actor const& rxClient);

    // Weapon carriage of an AI with an actor brain (false: no brain, or the
    // inventory's half unknown). The default takes the brain's half from the
    // actor brain: its animation alert state, no unstow locks (the brain's
    // unstow events take none), whether its owner plays an animation
    // sequence, its squad (the built squad of its squad guid, with the
    // squad's bit 0x400) and whether its cover peek helper is at its game
    // cover point; the inventory's half is GetItemCarriageFacts'.
    struct CarriageFacts
    {
        int iAlertState = 0;                 // the brain's animation alert state
        unsigned int uHeldCategories = 0;    // bit c: the inventory holds an item of category c
        unsigned int uOnHandCategory = 0;    // 0: nothing in hand
        bool bItemOut = false;               // the current item is out (not stowed)
        unsigned int uUnstowLocks = 0;       // the brain's unstow lock count
        bool bPlaysSequence = false;         // the brain plays an animation sequence
        bool bHasSquad = false;
        bool bSquadKeepsWeaponsOut = false;  // the squad's bit 0x400
        bool bAtCoverNode = false;           // cover peek at a cover point with a node
    };
    virtual bool GetCarriageFacts(ZT_ServerEntity_Actor const& rxActor, CarriageFacts& rxFacts);
    // The held categories, the on-hand category and whether the current item
    // is out (false: not known). By default the server half's inventory and
    // hands (equipment copy 0; false without an inventory); the switch, the
    // stow (not at once) and the unstow are those hands'.
    virtual bool GetItemCarriageFacts(ZT_ServerEntity_Actor const& rxActor, CarriageFacts& rxFacts);
    virtual void SwitchOnHandToCategory(ZT_ServerEntity_Actor& rxActor, unsigned int uCategory);
    virtual void StowItem(ZT_ServerEntity_Actor& rxActor);
    virtual void UnstowItem(ZT_ServerEntity_Actor& rxActor);

    // A downed player who bled out, reported to the rescue manager
    // (ZT_Rescue_Manager_Callers.cpp).
    virtual void KillWounded(ZT_ServerEntity_Actor& rxActor);

    // Environment queries of the threaded update. The chest (by default
    // the chest its client half set aside before the step, as its chest
    // marker step last stored it; before any setting aside, or without a
    // client half, the actor's own chest position); the markup volume whose visibility cost
    // applies at a point (false: none; by default the game's markup volumes:
    // flag A is the volume's blueprint flag, B its affects-visibility flag);
    // a player's vision target record. The chest's pxClient is the actor's
    // client half as the actor's update found it (null: none); without it,
    // the client half is found by the actor's guid.
    virtual Tolva_Vector_3 GetChestPosition(ZT_ServerEntity_Actor const& rxActor, ZT_ClientEntity_Actor const* pxClient);
    Tolva_Vector_3 GetChestPosition(ZT_ServerEntity_Actor const& rxActor);
    struct MarkupVolume
    {
        unsigned int uGuid = 999;
        bool bFlagA = false;
        bool bFlagB = false;
        float fVisibility = 1.0f;
    };
    virtual bool FindMarkupVolume(Tolva_Vector_3 const& rxPoint, MarkupVolume& rxVolume);
    virtual bool FindVisionTarget(unsigned int /*uGuid*/, unsigned int& /*ruScore*/, Tolva_Vector_3& /*rxLastSeen*/) { return false; }
    // Whether the anchor point of that guid holds the position (false:
    // there is no such anchor point; ZT_AnchorPoint_ActorAnswers.cpp).
    virtual bool AnchorPointContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside);

    // -- Update (main thread).
    // The lock space's lock of a dead body (registered through
    // ZT_Actor_Neighbours, kind 2), moved and removed (by default in
    // ZT_LockSpace).
    virtual void MoveBodyLock(unsigned int uLock, Tolva_Vector_3 const& rxPosition);
    virtual void RemoveBodyLock(unsigned int uLock);
    // The navigation's waypoint weights of a body lying there, applied or
    // removed (by default the game's navigation system's; false: it does
    // not run).
    virtual bool IsNavigationRunning();
    virtual void SetBodyWaypointWeights(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool bApply);
    // A carried body's dismount left half done (carry state 3 with a
    // parent still set), and its finish.
    // The client half's ragdoll asleep (by default the client half's own
    // answer; the ragdoll's sleep itself is the ragdoll build's).
    virtual bool IsClientRagdollAsleep(ZT_ClientEntity_Actor const& rxClient);
    // By default: the client's carry state is dropped (3) while the client
    // still has a parent; the finish is the server half's
    // HandleDismountFinished(false).
    virtual bool IsClientDismountUnfinished(ZT_ClientEntity_Actor const& rxClient);
    virtual void FinishClientDismount(ZT_ClientEntity_Actor& rxClient);
    // The environment ray straight down from the point (false: no hit) and
    // the client's chest marker 0x888689A5 of its animation's skins (false:
    // no animation or no such marker; ZT_ClientEntity_Actor_Markers.cpp).
    virtual bool CastEnvironmentRayDown(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, Tolva_Vector_3& /*rxHit*/, Tolva_Vector_3& /*rxNormal*/)
    {
        return false;
    }
    virtual bool GetClientChestMarker(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // The client's animation flags of the last frame or-ed with its
    // equipment's item flags (false: no animation), by default through the
    // client's flag answers (ZT_ClientEntity_Actor_AnimFlags.cpp), handed
    // whole to the server equipment (by default the actor's equipment copy
    // 0, ZT_ServerActor_FrameNeighbours_Hands.cpp).
    virtual bool GetClientAnimFlags(ZT_ClientEntity_Actor const& rxClient, uint64_t& ruFlags);
    virtual void HandleAnimFlags(ZT_ServerEntity_Actor& rxActor, uint64_t uFlags);
    // By default the actor's own melee step (tests record the call instead).
    virtual void UpdateMelee(ZT_ServerEntity_Actor& rxActor, unsigned int uAnimFlags);
    // The client animation handler's melee-synchronised bit: the paired
    // animation reached its strike (by default the strike flag of its
    // animation's last frame, ZT_ClientEntity_Actor_AnimFlags.cpp).
    virtual bool IsClientMeleeSynchronised(ZT_ClientEntity_Actor const& rxClient);
    // By default the actor's own step (tests record the call instead).
    virtual void UpdateResuscitation(ZT_ServerEntity_Actor& rxActor);
    // The renderer's count of the cutscenes controlling the camera is not 0
    // (ZT_Cutscene_CameraHoldAnswers.cpp).
    virtual bool IsCutsceneControllingCamera();
    // Whether a dead actor's body is kept on clients (the actor's death).
    virtual bool ShouldKeepDeadBody(ZT_ServerEntity_Actor const&) { return true; }

    // -- ThreadedUpdate (the actor's worker).
    // The actor's own capture (ZT_ServerEntity_Actor_Light.cpp).
    virtual void GetPositionsForLuminanceCalculations(ZT_ServerEntity_Actor& rxActor);
    // By default the actor brain's own (ZT_ServerEntity_Actor_AIHooks.cpp).
    virtual void BrainLookAheadForPitch(ZT_ServerEntity_Actor& rxActor);
    // The brain's best threat (false: no brain or no threat); whether its
    // aim wants updating, and that update.
    // By default the actor brain's own (ZT_ServerEntity_Actor_AIHooks.cpp).
    virtual bool GetBrainBestThreat(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruGuid);
    virtual bool IsBrainAimUpdateWanted(ZT_ServerEntity_Actor const& rxActor);
    virtual void UpdateBrainAim(ZT_ServerEntity_Actor& rxActor, float fStep);
    // What the client half shows this frame (false: unknown, nothing is
    // copied). Answered from state the client set aside on the main thread
    // before the workers' entity step (ZT_ClientEntity_Actor::SetAsideServerFacts).
    struct ClientFacts
    {
        unsigned int uVehicleGuid = 999;
        bool bMountingOrDismounting = false;
        bool bSequenceActive = false;
        bool bBetweenStances = false;
        bool bSequencePositionsActor = false;   // its sequence manager places it directly
        int iStance = 2;
    };
    virtual bool GetClientFacts(ZT_ClientEntity_Actor const& rxClient, ClientFacts& rxFacts);
    virtual void MovePlayerLock(ZT_ServerEntity_Actor&, Tolva_Vector_3 const&) {}
    // Captures the luminance bones of that stance (false: not captured); by
    // default the actor's own capture into that stance's list.
    virtual bool CalculateBonePositions(ZT_ServerEntity_Actor& rxActor, int iStance);
    // The client animation's first 27 model-space bone matrices when it was
    // last updated on the previous frame and its skin has more than 26
    // bones (false: not so), and its world matrix when updated this frame
    // (false: not). "Updated" is the animation's last rendered frame stamp,
    // which a forced bone update sets too (ZT_ServerEntity_Actor_Light.cpp).
    virtual bool GetClientAnimationBones(ZT_ClientEntity_Actor const& rxClient, Tolva_Animation_Matrix4 const*& rpxBones);
    virtual bool GetClientAnimationWorldMatrix(ZT_ClientEntity_Actor const& rxClient, Tolva_Animation_Matrix4& rxWorld);
    // The level lighting's luminance at a point for the actor.
    virtual float GetLuminanceAtPoint(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPoint);
    // By default the actor's own rule.
    virtual void UpdateCollisionGroups(ZT_ServerEntity_Actor& rxActor);
    // By default the current difficulty's switch and the actor's own steps
    // (tests record the calls instead).
    virtual bool IsHealthRegenerationOn();
    virtual void RestoreHealth(ZT_ServerEntity_Actor& rxActor);
    virtual void RegenerateHealth(ZT_ServerEntity_Actor& rxActor);
};
