#pragma once
// ZT_BulletCam2_Neighbours: what the bullet camera and its sections ask of
// systems that are not built yet, and the world sweep they use (the
// physics movement query by default; tests install a fixture).
// Installable: tests install a recording fake, the program runs on the
// neutral default.
//
// Neutral answers: a body the
// rescue manager has being carried ends the sections (every actor counts
// as male, so no groin shot does); a hit attachment has no facing. What is
// real by default: the camera box's placement test (the physics one), the particle effects (the effect host's: trails,
// explosions, ricochets; ZT_BulletCam2_EffectAnswers.cpp), the cameras and impact sounds that game client traps,
// generic projectiles and game client containers name (a hit container is
// a game client container, a hit vehicle a client vehicle), a trap's
// explosion, a hit object's or container's preferred camera direction,
// whether the firer's shot is quiet, its percept markers, muzzle,
// suppressor and muzzle flash (its hands'), the x-ray view of a
// victim (its x-ray mesh render effect), its skin elements and organ
// containers, the x-ray textures'
// streaming priority, the overlay
// page and the in-game menu pages it hides (ZT_KillCamera_MenuAnswers.cpp), the entities' static messages and markers, the line-of-sight and
// AI-vision tests, the impact sounds, the shot's deferred messages, the
// cutscenes' entities and the kill-camera report (the analytics front);
// the animations the camera steps, the skins' marker bones, the fragments
// stuck in a victim, an actor's or a vehicle's x-ray skins and the hit
// attachment's state change (ZT_KillCamera_AnimationAnswers.cpp).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_HeldContainers.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_MeshRenderEffect_XRay;
class ZT_BulletCam2;
class ZT_ClientEntity_Actor;
class Tolva_AnimationAttachment_ClientContainerInstance;
class Tolva_VolumeGroup;

class Tolva_Animation;

// The body-instance handle (the one the camera's queries leave out) of a hit
// entity: its client actor's body, else its server object's; -1 none.
int ZT_BulletCam_PhysicsHandleOf(unsigned int uGuid);

class ZT_BulletCam2_Neighbours
{
public:
    // Blueprint types of the camera's data.
    static constexpr unsigned int kuBulletCamType = Tolva_GetHashID("BulletCam");
    static constexpr unsigned int kuPhaseType = Tolva_GetHashID("BulletCamPhase");
    // The engine's up.
    static constexpr Tolva_Vector_3 kxUp{0.0f, -1.0f, 0.0f};

    // A box of half-size fHalfSize (identity orientation) moved from rxStart
    // by rxMove, skipping two physics handles (-1 none); answers the
    // displacement reached.
    struct Sweep
    {
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xMove;
        float fHalfSize = 0.0f;
        int aiIgnoredHandles[2] = {-1, -1};
    };

    ZT_BulletCam2_Neighbours() = default;
    // The organ containers it holds are its own: no copies.
    ZT_BulletCam2_Neighbours(ZT_BulletCam2_Neighbours const&) = delete;
    ZT_BulletCam2_Neighbours& operator=(ZT_BulletCam2_Neighbours const&) = delete;
    // Detaches the organ containers it still holds.
    virtual ~ZT_BulletCam2_Neighbours();

    // The "BulletCam" blueprint a trap, projectile or container names (a
    // container's for the part with that id; -1 the container); 0 none.
    virtual unsigned int GetOtherEntityBulletCamHash(unsigned int uGuid, int iAttachment);
    // By default whether a client vehicle has the guid.
    virtual bool IsVehicle(unsigned int uGuid);
    // By default whether the guid names a game client trap or generic projectile.
    virtual bool IsTrapOrProjectile(unsigned int uGuid);
    // By default whether a game client container has the guid.
    virtual bool IsContainer(unsigned int uGuid);
    // A hit actor ends the section list (a groin shot on a female, a body
    // being carried). By default a body the rescue manager reports carried.
    virtual bool EndsSectionsAtActor(unsigned int uGuid, signed char cShotLocation);
    // Whether the firer's weapon is silenced: by default, for a client actor
    // of that guid, its hands' current shot is quiet (its ammunition
    // silenced or its gun without loudness); false (not known) without one.
    virtual bool FindQuietShot(unsigned int uFirerGuid, bool& rbQuiet);
    // The analytics kill-camera event (score, phases, skipped, trap,
    // synchronised, validated; the firer's actor data when it is found, and
    // the x-ray victim's, an actor's or a vehicle's, when there is one).
    virtual void PostKillCamReport(int iScore, unsigned int uNumPhases, bool bSkipped, bool bTrap, bool bSynchronised,
                                   bool bValidated, unsigned int uFirerGuid, unsigned int uXRayVictimGuid);

    // -- What the camera holds while it plays ---------------------------------
    // The streaming priority of a material's textures (the streaming system).
    virtual void SetMaterialTexturePriority(unsigned int uMaterialHash, unsigned int uPriority);
    // The overlay page (the GUI menu system's page state).
    virtual void SetMenuPageOpen(unsigned int uPageHash, bool bOpen);
    virtual bool IsMenuPageOpen(unsigned int uPageHash);
    // The in-game menu page of an identifier (0-33) and its
    // rendering-disabled flag; false: no such page.
    // By default the in-game front end's pages (ZT_KillCamera_MenuAnswers.cpp).
    virtual bool GetMenuPageRenderingDisabled(unsigned int uID, bool& rbDisabled);
    virtual void SetMenuPageRenderingDisabled(unsigned int uID, bool bDisabled);
    // At the end the HUD overlay comes back unless an open menu page pauses
    // the game: the menus' pause and the HUD handler's overlay request
    // (ZT_KillCamera_MenuAnswers.cpp).
    virtual bool IsMenuPausingGame();
    virtual void OpenHUDOverlay();
    // At the end the player's material response overrides are refreshed,
    // and its input handler chooses and updates its control map again
    // (ZT_BulletCam2_PlayerAnswers.cpp).
    virtual void RefreshMaterialResponseOverrides();
    virtual void RefreshPlayerControlMap();
    // A validated end gives the local player's server actor its
    // blueprint's post-camera invulnerability again (on the server only).
    virtual void ResetPlayerPostBulletCamInvulnerability();
    // The sound mixer's queue (fade and minimum time; below 0 the preset's).
    virtual void QueueMixerPreset(unsigned int uPreset, float fFade, float fMinimumTime);
    virtual void UnqueueMixerPreset(unsigned int uPreset);
    // A kept particle effect (flags 15, owner 999) at a point facing a
    // direction: its handle, 0 when none started; its gentle stop; one
    // carried by an animation (none: no marker is named to carry it).
    virtual unsigned int CreateParticleEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection);
    virtual void StopParticleEffect(unsigned int uHandle);
    virtual void AttachParticleEffect(Tolva_Animation&, unsigned int) {}
    // The entity's server half sends its static messages for the event.
    virtual void SendEntityEvent(unsigned int uGuid, int iEvent);
    // The x-ray effect the kill cameras' x-ray view gave the object of that
    // guid (null: none).
    virtual ZT_MeshRenderEffect_XRay* FindXRayEffect(unsigned int uGuid);
    // The shot's messages held back for the camera are sent.
    virtual void ReleaseDeferredMessages(unsigned int uShotTicket);

    // The hit entity's preferred direction for the camera at that point: by
    // default the client physical object's of that guid, else the game
    // client container's; NaN for anything else.
    virtual Tolva_Vector_3 GetPreferredBulletCamDirection(unsigned int uEntityGuid, Tolva_Vector_3 const& rxPosition);
    // A particle effect at a point along a normal (flags 15, owner 999),
    // its time scale overridden.
    virtual void StartParticleEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                                     float fTimeScale);
    // The physics movement query (render meshes included).
    virtual Tolva_Vector_3 SweepBox(Sweep const& rxSweep);

    // -- What the sections ask of the world and the firer ---------------------
    // Nothing is hit on the line from rxFrom to rxTo (everything is tested,
    // the entity uIgnoreGuid skipped; the engine's line-of-sight test).
    virtual bool IsLineClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, unsigned int uIgnoreGuid);
    // The share of that line before its first hit (1 when clear).
    virtual float GetLineClearFraction(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, unsigned int uIgnoreGuid);
    // A live client actor in a vehicle seat: neither six-bit half of its
    // vehicle/passenger word is all ones.
    virtual bool IsSeatedInVehicle(unsigned int uGuid);
    // The segment crosses an instance that restricts AI vision.
    virtual bool CrossesAIVisionRestriction(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);
    // A sweep's box can be placed where it starts: the physics placement
    // test of its cube, the first ignored body left out.
    virtual bool CanPlaceBox(Sweep const& rxSweep);
    // A marker of the firer's equipment percept (its current item's model,
    // else the firer's); false when not found. By default the hands
    // (equipment 0) of the firer's client actor.
    virtual bool GetPerceptMarker(unsigned int uFirerGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                  Tolva_Matrix_3x3* pxOrientation);
    // The muzzle marker of the firer's current firearm; false when not found.
    virtual bool GetMuzzlePosition(unsigned int uFirerGuid, Tolva_Vector_3& rxPosition);
    // The firer's equipment: whether its current item shows a suppressor, and
    // the muzzle flash it plays (nothing without a firer or a percept).
    virtual bool CurrentHasSuppressorAttached(unsigned int uFirerGuid);
    virtual void PlayMuzzleFlashEffect(unsigned int uFirerGuid, unsigned int uEffect);
    // An entity's animation stepped by fStep seconds while the camera holds it.
    // By default the client physical object's animation: its timers
    // advanced (a step that is not above 0 advances nothing) and its bones
    // posed at once; nothing without the object or its animation.
    virtual void AdvanceAnimation(unsigned int uGuid, float fStep);
    static void AdvanceEntityAnimation(unsigned int uGuid, float fStep);
    // The firer still firing when the camera lets it go: the animations its
    // hands' item layers play are run to their end (each playing layer's
    // current controller set to the end of its timer); true when any moved.
    // By default the client actor's hands (equipment 0) in their fire entry
    // or fire state, their layers those of the actor's full-body layer
    // handler; nothing without the actor, its hands or a layer handler.
    virtual bool RunFiringAnimationToEnd(unsigned int uFirerGuid);
    // The guid of the entity that plays a cutscene (999 none).
    virtual unsigned int GetCutsceneEntityGuid(unsigned int uCutsceneHash);

    // -- What the hit sections ask of the victim -------------------------------
    // A marker of the entity's model in the world (the client physical
    // object's marker query); false when it has none.
    virtual bool GetEntityMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                 Tolva_Matrix_3x3* pxOrientation);
    // The facing axis of the hit attachment's animation; false without one.
    virtual bool GetAttachmentFacing(unsigned int, int, Tolva_Vector_3&) { return false; }
    // Organ containers on the victim's animation: attached at a marker
    // under an identifier with a state (false when none was made), changed
    // to a state, detached. By default a client container attachment on the
    // victim's animation, held here until it is detached.
    virtual bool AttachBodyPartContainer(unsigned int uGuid, unsigned int uContainer, unsigned int uMarker, unsigned int uState,
                                         unsigned int uIdentifier);
    virtual void SetBodyPartContainerState(unsigned int uGuid, unsigned int uIdentifier, unsigned int uState);
    virtual void DetachBodyPartContainer(unsigned int uGuid, unsigned int uIdentifier);
    // The victim actor's whole-body-part damage maps applied at its bone
    // nearest the held container's place; nothing for another entity, a
    // container not held or a model without bones.
    virtual void ApplyDamageMapsNearContainer(unsigned int uGuid, unsigned int uIdentifier);
    unsigned int GetHeldBodyPartContainerCount() const { return m_xContainers.GetCount(); }
    // A wound at a bone of the victim's model (0 to 134): the wound model
    // (a skin; 0 none) and a container (state on; 0 none) riding the bone
    // at the point with that orientation. By default bone-relative
    // attachments of the victim's animation, which takes them with it;
    // false when neither was attached.
    virtual bool AttachWound(unsigned int uVictim, unsigned int uWoundModel, unsigned int uContainer, int iBone,
                             Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The default's attachments (the first-generation camera's wounds too).
    static bool AttachWoundToBone(unsigned int uVictim, unsigned int uWoundModel, unsigned int uContainer, int iBone,
                                  Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // A skin element of the entity's model shown or hidden (the client
    // physical object's animation).
    virtual void SetSkinElementVisible(unsigned int uGuid, int iElement, bool bVisible);
    // The impact sound a container's, trap's or projectile's data name; 0 none.
    virtual unsigned int GetOtherEntityImpactSound(unsigned int uGuid);
    // The struck attachment is removed from the entity (by default its
    // client physical object's attachment manager destroys it).
    virtual void DestroyAttachment(unsigned int uGuid, int iAttachment);
    // The hit attachment changes state ("Destroyed"): by default its client
    // physical object's attachment manager changes the attachment's first
    // state word.
    virtual void SetAttachmentState(unsigned int uGuid, int iAttachment, unsigned int uState);
    // An impact sound at the bullet: the main one (its handle kept when
    // asked) or another.
    virtual void PlayImpactSound(unsigned int uSound, Tolva_Vector_3 const& rxPosition, bool bMain, bool bKeepHandle);
    // A main impact sound whose handle the camera keeps (-1: none played),
    // and the stop of a kept one (its fade-out, no outro).
    virtual int PlayKeptImpactSound(unsigned int uSound, Tolva_Vector_3 const& rxPosition);
    virtual void StopImpactSound(int iHandle);
    // An actor's reaction to a shown hit: its death animation, or its flinch.
    virtual void PlayActorHitReaction(ZT_ClientEntity_Actor& rxActor, ZT_ClientPhysicalObject_Neighbours::DamageResult const& rxRecord,
                                      bool bDeath);
    // The shot's held messages up to a path position (-1 all).
    virtual void ReleaseDeferredMessagesUpTo(int iPosition, unsigned int uShotTicket);

    // -- The x-ray view of a hit section's victim ------------------------------
    // What a section's body parts give the x-ray (0 unless a part gave them).
    struct XRayValues
    {
        float fRadius = 0.0f; // the sphere scale
        float fInnerRadius = 0.0f;
        float fMuscleRadius = 0.0f;
        float fSkeletonRadius = 0.0f;
        float fInnerCapsuleFactor = 0.0f;
        float fInnerSphereFadeOffset = 0.0f;
        float fInnerSphereFadePower = 0.0f;
        float fInnerSphereFadeWidth = 0.0f;
        float fSHCameraMultiplier = 0.0f;
        float fSHMultiplier = 0.0f;
        float fSHOffset = 0.0f;
        float fStoredValue = 0.0f; // 0x0E312EB9, kept only
        float fSphereFadeOffset = 0.0f;
        float fSphereFadePower = 0.0f;
        float fSphereFadeWidth = 0.0f;
        float fRadialSpread = 0.0f;
        bool bRead = false; // some part's values were taken
    };
    // The victim drawn through the x-ray mesh render effect on its project
    // data (ZT_KillCamera_XRayView): the light set for its kind, the sphere
    // centred at rxCentre, the bullet model (null none) drawn with it, and,
    // when bRead, the values (the SH multiplier and offset combined with the
    // level's actor or vehicle values). False, nothing changed, without such
    // an object, without an animation or when it takes no x-ray.
    virtual bool BeginXRay(unsigned int uVictim, XRayValues const& rxValues, Tolva_Vector_3 const& rxCentre,
                           Tolva_Animation* pxBulletModel);
    // The victim's animation back to its normal state, the effect removed.
    virtual void EndXRay(unsigned int uVictim);
    // A victim's skin slots 2 and 3 set to its two x-ray skins (false:
    // cleared). By default an actor takes the skins its server half read
    // from its blueprint (appearance hashes 2 and 3; nothing when its server
    // half is not in this process); a client vehicle the skins its blueprint
    // names, continued by "." and the attachment suffix the camera (null:
    // none) gives it; nothing for another entity.
    virtual void SetXRaySkins(unsigned int uVictim, bool bSet, ZT_BulletCam2 const* pxCamera);
    static void SetActorXRaySkins(unsigned int uGuid, bool bSet);
    // A client vehicle's slots 2 and 3 from its blueprint's parameters
    // kuVehicleXRaySkinParams (each continued by "." and szSuffix when that
    // is neither null nor empty); a parameter it lacks leaves its slot empty.
    static void SetVehicleXRaySkins(unsigned int uGuid, bool bSet, char const* szSuffix);
    static constexpr unsigned int kuVehicleXRaySkinParams[2] = {0x4CB25225u, 0xB246CB02u};
    // The section's x-ray positions for one frame (the camera's Render).
    struct XRayFeed
    {
        bool bStretchPlaying = false; // every position the victim's, inner view and fade 0
        Tolva_Vector_3 xVictimPosition;
        Tolva_Vector_3 xCentre;
        Tolva_Vector_3 xSecond;
        Tolva_Matrix_3x3 xOrientation;
        float fRadius = 1.0f;
        float fFade = 1.0f;
        bool bInnerView = false; // the inner values below are given
        Tolva_Vector_3 xInnerPosition;
        Tolva_Matrix_3x3 xInnerOrientation;
        float fInnerRadius = 0.0f;
        Tolva_Animation* pxBulletModel = nullptr;
    };
    // Nothing unless the victim's effect is in use.
    virtual void FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed);

    // -- What the shrapnel kill asks of the explosive and its bystanders -------
    // A container's damage containers (type, blueprint, position); false
    // when the entity is not a container with an attachment composite. By
    // default the force parts of a game client container's tree.
    struct DamageContainer
    {
        unsigned int uType = 0;
        unsigned int uBlueprint = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_VolumeGroup const* pxShape = nullptr; // a shaped force's volumes, in its frame
    };
    virtual bool GetDamageContainers(unsigned int uGuid, DamageContainer* pxOut, unsigned int uMax, unsigned int& ruCount);
    // A trap's or a generic projectile's explosion (damage, inner radius,
    // radius), where it is, its velocity and parent (999 none); false when
    // the entity is neither. By default a game client trap's blueprint
    // values, or a generic projectile's explosive part (its item type's;
    // all 0 without one) with its parent link.
    struct Explosive
    {
        float fDamage = 0.0f;
        float fInnerRadius = 0.0f;
        float fRadius = 0.0f;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        unsigned int uParentGuid = 999;
        bool bProjectile = false;
    };
    virtual bool GetTrapOrProjectileExplosion(unsigned int uGuid, Explosive& rxOut);
    // The actors found in the box (guids, in the query's order), at most
    // uMax; how many were written. By default the live client actors whose
    // place lies in the box, in the actor table's order.
    virtual unsigned int FindActorsInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, unsigned int* puOut,
                                         unsigned int uMax);
    // The bone of a marker on the entity's skin (-1 when the skin has no
    // such marker): by default the marker point of the main skin of the
    // client physical object's animation.
    virtual int GetMarkerBone(unsigned int uGuid, unsigned int uMarker);
    // A shrapnel fragment's model stuck in the victim at a marker of its
    // skin: a bone-relative attachment on the marker's bone at the marker's
    // offset and turn. Stuck: the victim's animation owns the model from
    // now on. Failed: the model went with the attachment that could not
    // link. By default on the client actor's animation; a marker on no
    // bone of the skin counts as missing.
    enum class FragmentStick
    {
        NoVictim,   // no such actor or no animation: the model flies on
        NoMarker,   // the skin lacks the marker: the model is held where it is
        Stuck,
        Failed,
    };
    virtual FragmentStick StickFragment(unsigned int uVictim, Tolva_Animation& rxModel, unsigned int uMarker);
    // A shrapnel fragment's model drawn with the victim's x-ray view (added
    // once), and let go of again before the model is destroyed. By default
    // the x-ray effect of the client actor of that guid, when it has one;
    // nothing for anything else.
    virtual void AddFragmentToXRay(unsigned int uVictim, Tolva_Animation* pxModel);
    virtual void RemoveFragmentFromXRay(unsigned int uVictim, Tolva_Animation const* pxModel);
    // A live actor an explosion may kill: neither destroyed, a ragdoll, the
    // player nor incapacitated, and in no vehicle seat (a six-bit half of
    // its vehicle/passenger word all ones).
    virtual bool IsKillableByExplosion(unsigned int uGuid);

    static ZT_BulletCam2_Neighbours& Get();
    static void Install(ZT_BulletCam2_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    ZT_KillCamera_HeldContainers m_xContainers;
    static inline ZT_BulletCam2_Neighbours* s_pxInstalled = nullptr;
};
