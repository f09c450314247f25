#pragma once
// ZT_ClientActor_Neighbours: what the client actor asks of systems that are
// not built yet, behind one installable object. The defaults answer as the
// absence of those systems would: the owned handlers other than the animation
// handler (ZT_Vertebrate_AnimationHandler, with its body rig), the flinch handler
// (ZT_Actor_FlinchHandler) and the move-tests handler
// (ZT_Actor_MoveTestsHandler) are empty records of
// their kind (ZT_ClientActor_Handler), no HUD, no
// equipment slots, no mixer presets queued. Each system
// replaces its part here when it is built (see docs/ARCHITECTURE.md,
// placeholders; on the right, the system that will answer):
//
//   animation flags                             the animation handler
//   physics proxy, body rigs, the
//   full-body layer's stop                      the animation layer
//   the bullet camera's template stop, vehicle
//   and single animation update                 the animation layer, the
//                                               vehicles
//   equipment (slots, off-hand items, aiming)   the actor frame, the
//                                               equipment sync
//   HUD handler                                 the HUD
//   weapon-upgrade information                  the radial menu
//   ghost image                                 the ghost images
//   defusing, carrying, flags                   the interactions
//   camera handler                              the local player
//   mixer presets and occlusion                 the sound core
//   gamescene turrets and templates             the gamescene templates
//   focus history                               the tagging system
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_ClientEntity_Actor;
class ZT_Inventory_Interface;
struct ZT_Camera_HandlerState;

// The kinds of handler object an actor owns, created and deleted as it
// changes role.
enum class ZT_ClientActor_HandlerKind : unsigned char
{
    Animation,
    Flinch,
    HUD,
    WeaponUpgradeInfo,
    MoveTests,
    HeartRate,
    GhostImage,
    Defuse,
    AIDirection,
    Count
};

// The record a handler kind is until its class is built.
struct ZT_ClientActor_Handler
{
    ZT_ClientActor_HandlerKind eKind = ZT_ClientActor_HandlerKind::Count;
    unsigned int uOwnerGuid = 999;
    virtual ~ZT_ClientActor_Handler() = default;
};

class ZT_ClientActor_Neighbours
{
public:
    virtual ~ZT_ClientActor_Neighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_Neighbours* pxNeighbours);
    static ZT_ClientActor_Neighbours& Get();

    // -- Owned handlers: made and deleted through here (null: none made).
    virtual ZT_ClientActor_Handler* CreateHandler(ZT_ClientEntity_Actor& rxActor, ZT_ClientActor_HandlerKind eKind);
    virtual void DeleteHandler(ZT_ClientEntity_Actor& rxActor, ZT_ClientActor_Handler* pxHandler);
    // The handler's completion after creation (HUD, ghost image, the
    // animation handler's set-up) and its shutdown before destruction.
    virtual void CompleteHandler(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler& rxHandler);
    virtual void ShutdownHandler(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler&) {}

    // -- Perks: the perk blueprint of a skill level's skill (null: none); by
    // default the profile's perk table's (ZT_ClientEntity_Actor_Blueprint.cpp).
    virtual Tolva_Blueprint const* GetPerkBlueprint(unsigned int uLevel, unsigned int uSkill);
    // The player info's target focus skill = the focus handler's skill for
    // the perk value; the default sets the actor's client player info's
    // (ZT_Tagging_ActorAnswers.cpp).
    virtual void SetTargetFocusSkillFromPerk(ZT_ClientEntity_Actor& rxActor, float fValue);
    // The lobby's chosen character of a player whose mode lets players pick
    // a skin (false: no choice; ZT_ClientEntity_Actor_Blueprint.cpp).
    virtual bool GetChosenCharacter(unsigned int uPlayerInfoGuid, unsigned int& ruCharacter);
    virtual void SetUnlockedMaximumHeartRate(ZT_ClientEntity_Actor&) {}
    // The actor's defuse system takes its new defuse time.
    virtual void DefuseMultiplierChanged(ZT_ClientEntity_Actor& rxActor);
    // The heart-rate handler reads its tuning again.
    virtual void InitialiseHeartRate(ZT_ClientEntity_Actor& rxActor);

    // -- Animation handler and ragdolls.
    // By default the actor's animation handler's ragdoll
    // (ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor);
    // The bullet camera's control (the animation layer, the vehicles): a
    // move in progress stops its template's playing (when bFirst), a parent
    // client vehicle is taken along by the offset or released, the animation
    // updates once if it has not this frame, the camera's attachment goes
    // and, released, the ragdoll wakes. By default the taking does nothing
    // (a template move keeps playing), the single update has the frame's
    // animation update pose the actor's bones (or poses them at once when
    // that update has run), and the release wakes the vertebrate handler's
    // ragdoll (no
    // camera attachment is held; ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual void TakeBulletCamControl(ZT_ClientEntity_Actor&, bool, Tolva_Vector_3 const&) {}
    virtual void UpdateAnimationOnceForBulletCam(ZT_ClientEntity_Actor& rxActor);
    virtual void ReleaseBulletCamControl(ZT_ClientEntity_Actor& rxActor);
    // The full-body layer (0x6018E200) has stopped: its layer animation has
    // finished, or, playing none, its flags 0x20100 are not both set. False
    // without a layer handler or that layer (by default the actor's own
    // layers, ZT_ClientEntity_Actor_Setters.cpp).
    virtual bool GetFullBodyLayerStopped(ZT_ClientEntity_Actor const& rxActor, bool& rbStopped);
    // Builds the ragdoll the actor's GetRagdollRequest asks for: by default
    // the vertebrate handler's MakeRagdoll, then the body's collision
    // groups and its lift out of the environment (1 unit up when carried).
    virtual void MakeRagdoll(ZT_ClientEntity_Actor& rxActor);
    virtual void SleepRagdoll(ZT_ClientEntity_Actor& rxActor);
    virtual void InitialiseAnimations(ZT_ClientEntity_Actor&) {}
    // By default the actor's own death animation, for a blow of 200 with no
    // attacker at its position.
    virtual void PlayDeathAnimationInSeat(ZT_ClientEntity_Actor& rxActor);
    // The layer handler's current sequence is a ladder one (0x88467263,
    // 0x42CE9ED9, 0x8EC95699; by default the frame neighbours' active
    // sequence); the ladder fall is the ladder sequence 0x8EC95699 running
    // as the active one.
    virtual bool IsPlayingLadderSequence(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsPlayingLadderFall(ZT_ClientEntity_Actor const& rxActor);
    // The head-look direction the update carries goes to the vertebrate
    // handler's body rig (nothing without one;
    // ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual void SetHeadLookDirection(ZT_ClientEntity_Actor& rxActor, float fX, float fY, float fZ);

    // -- Equipment: by default the actor's hands (equipment copy 0; without
    // them slot 7, aiming state 0 and nothing done) and its inventory. The
    // off-hand item of an inventory slot is in use while its state is past
    // stowing.
    virtual unsigned int GetLastOnHandSlot(ZT_ClientEntity_Actor const& rxActor);
    virtual bool SlotHoldsUniqueItem(ZT_ClientEntity_Actor const& rxActor, unsigned int uSlot);
    virtual void SelectSlot(ZT_ClientEntity_Actor& rxActor, unsigned int uSlot);
    virtual bool IsOffHandItemInUse(ZT_ClientEntity_Actor const& rxActor, int iSlot);
    virtual unsigned int GetAimingState(ZT_ClientEntity_Actor const& rxActor);
    virtual void StowCurrentItem(ZT_ClientEntity_Actor& rxActor);

    // -- Player systems.
    // The local player's input handler, when there is one, is reset.
    virtual void ResetInputHandler(ZT_ClientEntity_Actor& rxActor);
    // The local player's camera handler takes the actor as its owner and
    // is reset.
    virtual void ResetCameraHandler(unsigned int uActorGuid);
    // The local player's camera handler looks in the direction from now on
    // (a saved game's look, once the handler is reset).
    virtual void TurnCameraHandlerTo(Tolva_Vector_3 const& rxDirection);
    // The local player's camera handler's state while it follows the actor
    // (false otherwise), and a saved game's handler, reset for the actor,
    // going on from the saved state (the engine camera shows it at once).
    virtual bool GetCameraHandlerState(unsigned int uActorGuid, ZT_Camera_HandlerState& rxOut) const;
    virtual void RestoreCameraHandler(unsigned int uActorGuid, ZT_Camera_HandlerState const& rxState);
    // Occlusion rays from listener 0 ignore this entity (the local player's
    // character) by default.
    virtual void IgnoreOcclusion(unsigned int uGuid);
    // The sound mixer's preset queue by default (-1: the preset's own times).
    virtual bool IsMixerPresetQueued(unsigned int uPreset);
    virtual void UnqueueMixerPreset(unsigned int uPreset);
    virtual void QueueMixerPreset(unsigned int uPreset, float fFade, float fMinimumTime);
    virtual void RegisterEquipmentActionCallback(ZT_ClientEntity_Actor&) {}
    // The drop-safety test of the traversal attractor (by default the
    // actor's own, UpdateObstacleTraversalDropSafety).
    virtual void RunDropSafetyCheck(ZT_ClientEntity_Actor& rxActor);
    // The create stream's turret exists as a client turret that names this
    // actor as its user, with no move in progress and no sequence playing
    // (false: no turret), so the actor mounts it. By default the client
    // turret's occupier (ZT_Turret_ActorAnswers.cpp).
    virtual bool CanMountTurret(ZT_ClientEntity_Actor const& rxActor, unsigned int uTurretGuid);
    virtual void ReportFlagStatus(ZT_ClientEntity_Actor&, bool, float) {}
    // The local player's focus history: count, capacity and duration (s).
    // The default builds the actor's own history: count slots (at least
    // one) holding the capacity, at most duration values a second.
    virtual void InitialiseFocusHistory(ZT_ClientEntity_Actor& rxActor, int iCount, unsigned int uCapacity, float fDuration);
    // The accessory attached for the base mission: the blueprint (type,
    // hash) added to the actor's attachment manager; its identifier, or -1
    // without a manager or blueprint, or when the manager refuses it.
    virtual int AttachAccessory(ZT_ClientEntity_Actor& rxActor, unsigned int uBlueprint, unsigned int uType);
    // The carried flag's attachment and effect: made when the create stream
    // says the actor carries one, destroyed when an update says it stopped
    // (by default the actor's own, ZT_ClientEntity_Actor_Carrying.cpp).
    virtual void AttachFlag(ZT_ClientEntity_Actor& rxActor);
    virtual void DestroyFlagAttachment(ZT_ClientEntity_Actor& rxActor);
    // The local player's noise meter follows its sound masking (by default
    // the HUD handler's, ZT_HUD_ClientAnnouncements.cpp).
    virtual void EnableNoiseMeterSoundMasking(ZT_ClientEntity_Actor& rxActor, bool bEnable);
    // A fall starts (grabbing late when asked), and its landing after
    // falling that far (by default the actor's own BeginFalling and
    // BeginLanding).
    virtual void BeginFalling(ZT_ClientEntity_Actor& rxActor, bool bDelayedGrab);
    virtual void BeginLanding(ZT_ClientEntity_Actor& rxActor, float fFallHeight);
    // The local player's weapon-upgrade information is built from its
    // inventory (ZT_ClientActor_WeaponUpgradeInfo.cpp).
    virtual void BuildWeaponUpgradeInfo(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler& rxHandler, ZT_Inventory_Interface const& rxInventory);
};
