#pragma once
// ZT_Bullet_Camera_Neighbours: what the first-generation bullet camera and
// its phases ask of systems that are not built yet, beyond what they share
// with the second-generation camera (ZT_BulletCam2_Neighbours: sweeps, line
// tests, markers, impact sounds, deferred messages, cutscene entities).
// Installable: tests install a recording fake, the program runs on the
// neutral default.
//
// Real by default: the physical objects and actors are the client entity
// tables' (an actor's stance, an object's pose) and sound events play
// through the sound event system; the full-screen effect is raised and
// faded in the game core's effect handler; a victim's x-ray view is its
// x-ray mesh render effect on its project data (ZT_KillCamera_XRayView).
// The game's kind is the settings' (server, multiplayer, adversarial mode),
// the skip control the local player's input handler's and a firer's player
// info its client actor's, a co-operative game on one machine the settings'
// and the player's permission its forced activation rule; a victim actor's
// hit reactions and death at the end are its own animations', and an
// explosion container rides the victim's animation. Neutral answers:
// a victim has no body parts,
// blueprint or preferred direction of its own; no wound effect without a
// bone or organ container plays, and the player's bullet-camera
// threshold goes nowhere. The animation steps and an actor's own animation
// updates are the animations' (ZT_KillCamera_AnimationAnswers.cpp).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;

class ZT_Bullet_Camera_Neighbours
{
public:
    virtual ~ZT_Bullet_Camera_Neighbours() = default;

    // -- The game ---------------------------------------------------------
    // By default the settings' server and single-player switches and the
    // current mode's rules.
    virtual bool IsServer();
    virtual bool IsMultiplayer();
    virtual bool IsAdversarial();
    // A co-operative mode played on one machine (the settings' single-player
    // switch and co-operative game).
    virtual bool IsCooperativeSinglePlayer();
    // The local player's skip control (control-map value 20) is pressed
    // (by default its input handler's; false without one).
    virtual bool IsSkipPressed();
    // The player may still have the bullet camera for that victim (by
    // default the local player's forced activation rule; false without one).
    virtual bool CanActivateBulletCam(unsigned int uVictimGuid);
    virtual void SetBulletCamThreshold(float) {}

    // -- Firer and victims --------------------------------------------------
    // An actor's stance (ZT_ActorStance); false when no actor has the guid.
    virtual bool GetActorStance(unsigned int uGuid, int& riStance);
    // An entity's position and orientation; false when not found.
    virtual bool GetEntityPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    virtual bool IsPhysicalObject(unsigned int uGuid);
    virtual bool IsActor(unsigned int uGuid);
    // The root of the victim's "BulletCamVictim" hierarchy; 0 none.
    virtual unsigned int GetBodyPartRoot(unsigned int) { return 0; }
    // The victim's own "BulletCam" blueprint; 0 none.
    virtual unsigned int GetVictimBulletCamBlueprint(unsigned int) { return 0; }
    // The victim's preferred camera direction at the hit; false: keep the given one.
    virtual bool GetPreferredInitialDirection(unsigned int, Tolva_Vector_3&) { return false; }
    // Animations advanced by the camera (firer, victims): by default as the
    // second-generation camera advances them; an actor's own animation
    // updates while the camera holds it switched on or off (its role flag).
    virtual void AdvanceAnimation(unsigned int uGuid, float fStep);
    virtual void SetBulletCamAnimUpdates(unsigned int uGuid, bool bActive);
    virtual void RegisterControlledByBulletCam(unsigned int, bool) {}
    // The player-info guid of an actor's player (its client actor's); 999
    // none.
    virtual unsigned int GetPlayerInfoGuid(unsigned int uActorGuid);
    // The damage record a victim's reactions are built from: the shot's
    // firer and ticket, the node's place and normal, the way on to the next
    // node, the node's damage and its bone (-1 none).
    struct HitRecord
    {
        unsigned int uFirerGuid = 999;
        unsigned int uShotTicket = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        Tolva_Vector_3 xNormal;
        float fDamage = 0.0f;
        int iBone = -1;
    };
    // A victim's hit reactions: by default a client actor that is not a
    // ragdoll plays its death animation at no health, else its flinch and
    // takes the bullet-camera flinch mark (the reactions are
    // ZT_BulletCam2_Neighbours::PlayActorHitReaction's); nothing for
    // anything else.
    virtual void ActivateActorHitEffects(unsigned int uVictim, HitRecord const& rxHit);
    // A victim at the end of a run: by default a client actor that is dead
    // (or any, when restoring), not a ragdoll, not playing a death animation
    // and not yet marked as dying under the camera plays its death
    // animation from the record.
    virtual void ReleaseVictim(unsigned int uGuid, bool bRestore, HitRecord const& rxHit);
    virtual void StartCameraShake(unsigned int, Tolva_Vector_3 const&) {}
    virtual void RestoreGravityScale() {}

    // -- Presentation ------------------------------------------------------
    // The x-ray view of a victim (begun false when it refuses: not a
    // physical object with an animation that supports the x-ray; begun, the
    // x-ray's light set is chosen for the victim's class and an actor shows
    // its two x-ray skins, ZT_BulletCam2_Neighbours::SetActorXRaySkins);
    // its end (the skins cleared, the material overrides restored, the
    // effect removed, the custom renderer cleared).
    virtual bool BeginXRay(unsigned int uVictim);
    virtual void EndXRay(unsigned int uVictim);
    // The victim's x-ray render effect fed for the frame: the outer and inner
    // centres, orientation and radius; the inner view (attach-immediate
    // parts) with its own position and radius, on while that radius is above 0.
    // By default the outer centre is the bullet position (the capsule's
    // start) with the orientation, the inner centre the capsule's end and
    // the radius the sphere scale; the inner view sets the inner frame and
    // inner sphere scale and draws the inner capsule (else neither). A
    // bullet model given is drawn by the effect (added once).
    struct XRayFeed
    {
        Tolva_Animation* pxBulletModel = nullptr;
        Tolva_Vector_3 xOuter;
        Tolva_Vector_3 xInner;
        Tolva_Matrix_3x3 xOrientation;
        float fRadius = 0.0f;
        bool bInnerView = false;
        Tolva_Vector_3 xInnerPosition;
        Tolva_Matrix_3x3 xInnerOrientation;
        float fInnerRadius = 0.0f;
    };
    virtual void FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed);
    virtual void PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition);
    // A wound at a bone of the victim: the victim actor's entry or exit
    // wound model for the bone and the phase's wound container, riding the
    // bone (ZT_BulletCam2_Neighbours::AttachWoundToBone); bone -1 asks for
    // an entity effect from a line test (none is registered: the record
    // carries no surface or normal).
    virtual void PlayWoundEffect(unsigned int uVictim, unsigned int uContainer, int iBone, Tolva_Vector_3 const& rxPosition,
                                 bool bExit);
    // An organ container in its damaged state (attached first when needed).
    virtual void DamageBodyPartContainer(unsigned int, unsigned int) {}
    // An explosion container on the victim at a bone (identifier
    // ZT_BulletCam_HitPhase_ExplosiveXRay::kuContainerAttachment).
    // By default a client container instance in its "on" state linked to
    // the victim's animation at that marker, the animation owning it;
    // nothing without an animation, at a marker it lacks, or while one
    // under that identifier still rides it.
    virtual void AttachExplosionContainer(unsigned int uVictim, unsigned int uContainer, unsigned int uBone);
    // The name hash of the skin bone an attachment of the victim hangs at
    // (the attachment manager's marker of it); 0 for no such attachment.
    virtual unsigned int GetAttachmentBone(unsigned int uVictim, int iAttachment);
    // A full-screen effect's value in the game's handler, faded over the
    // time (the game core's effect values).
    virtual void SetFullScreenEffect(unsigned int uTemplate, float fValue, float fFadeTime);
    // The shot's buffered game messages of that identifier due at the node
    // dropped (the message buffer's; node 0: at any node).
    virtual void RemoveBufferedMessage(unsigned short usMessageID, unsigned int uTicket, unsigned int uNodeIndex);
    // An attached explosion container moved to its end state (no such
    // state is named for it, so by default it stays on).
    virtual void EndExplosionContainer(unsigned int) {}

    static ZT_Bullet_Camera_Neighbours& Get();
    static void Install(ZT_Bullet_Camera_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    static inline ZT_Bullet_Camera_Neighbours* s_pxInstalled = nullptr;
};
