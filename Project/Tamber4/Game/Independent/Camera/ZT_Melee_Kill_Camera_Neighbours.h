#pragma once
// ZT_Melee_Kill_Camera_Neighbours: what the melee kill camera asks of systems
// that are not built yet. Installable: tests install a recording fake, the
// program runs on the neutral default.
//
// Real by default: the kill-camera report (Tolva_Recon), the actors' chest
// positions and skin markers, the mission's base hash, the victim's bone
// damage, bone poses, skin elements and bone-relative markers and the
// attacker's melee attachment removal (the client actors').
// The body-part containers are client container attachments on the victim.
// The victim's x-ray view is the victim's x-ray mesh render effect on its
// project data (ZT_KillCamera_XRayView), the attacker's weapon attachment's
// model in its list and its markers; the scope test and the return of a
// firing held item to idle are the actor's hands'.
// The body-rig bones and the attacker's melee sequence are the client
// actors' (ZT_KillCamera_AnimationAnswers.cpp).
// The victim's two x-ray skins are its server half's (ZT_BulletCam2_Neighbours).
// Neutral answers: the placement sweeps are free. The pause menu, the system
// pause, the cutscenes holding the camera and the in-game menu pages'
// rendering flags are the front end's, timers' and renderer's
// (ZT_KillCamera_MenuAnswers.cpp). The sound events and the mixer
// preset are the sound systems'.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_HeldContainers.h"
#include <vector>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;
class Tolva_AnimationAttachment_ClientContainerInstance;

class ZT_Melee_Kill_Camera_Neighbours
{
public:
    ZT_Melee_Kill_Camera_Neighbours() = default;
    ZT_Melee_Kill_Camera_Neighbours(ZT_Melee_Kill_Camera_Neighbours const&) = delete;
    ZT_Melee_Kill_Camera_Neighbours& operator=(ZT_Melee_Kill_Camera_Neighbours const&) = delete;
    virtual ~ZT_Melee_Kill_Camera_Neighbours();

    // A box of half-size fHalf swept from rxFrom to rxTo against static
    // bodies and the environment: whether it hit, and whether it was
    // blocked (rxReached: where it stopped). By default the physics
    // movement query with the sphere proxy, bodies of collision group 0x40
    // and faces of flags 0x404 left out: it hit when it met a surface on
    // the way, and was blocked when it stopped short of rxTo (sliding along
    // what it met to another place counts as blocked too).
    virtual void SweepBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fHalf, bool& rbHit, bool& rbBlocked,
                          Tolva_Vector_3& rxReached);
    // An actor's body-rig bone in the world; false when not known. By
    // default the client actor's bone query.
    virtual bool GetBonePosition(unsigned int uGuid, int iBone, Tolva_Vector_3& rxPosition);
    // The attacker still plays its melee sequence (or a positioned one in
    // its melee layer state). By default its layer handler's: the melee
    // sequence in progress, or its context sequence in progress with the
    // sequence manager placing it.
    virtual bool IsPlayingMeleeSequence(unsigned int uGuid);
    // By default the in-game pause menu's open state, the timers' system
    // pause (ZT_KillCamera_MenuAnswers.cpp) and the renderer's count of
    // cutscenes holding the camera (ZT_Cutscene_CameraHoldAnswers.cpp).
    virtual bool IsPauseMenuOpen();
    virtual bool IsSystemPaused();
    virtual bool IsCutsceneControllingCamera();
    // The actor aims through a scope (its input handler's answer for its
    // hands); a firing held item goes back to idle (the hands' weapon idle).
    virtual bool IsAimingThroughScope(unsigned int uGuid);
    virtual void ReturnHeldItemToIdle(unsigned int uGuid);
    // The current mission's base hash (0 none): the game settings'.
    virtual unsigned int GetMissionBaseHash();
    virtual bool IsGamePlaying() { return true; }

    // Sound events at a point: a handle (-1 none), whether it still plays,
    // its new place, and its stop.
    // The stop fades the sound out by its event and gives the handle back.
    virtual int PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition);
    virtual bool IsSoundPlaying(int iHandle);
    virtual void MoveSound(int iHandle, Tolva_Vector_3 const& rxPosition);
    virtual void StopSound(int iHandle);
    virtual void QueueMixerPreset(unsigned int uPreset);
    virtual void UnqueueMixerPreset(unsigned int uPreset);

    // In-game menu page 0..33's rendering-disabled flag (the in-game front
    // end's page; a page not loaded reads clear and takes nothing).
    virtual bool IsMenuPageRenderingDisabled(unsigned int uID);
    virtual void SetMenuPageRenderingDisabled(unsigned int uID, bool bDisabled);

    // The x-ray values a body part gives the victim's x-ray render effect
    // (the heaviest part's: its weight the largest). The SH multiplier and
    // offset already hold the level's actor multiplier and offset.
    struct XRayValues
    {
        float fWeight = 0.0f;
        float fRadiusInner = 0.0f;
        float fRadiusMuscle = 0.0f;
        float fInnerCapsuleFactor = 0.0f;
        float fInnerSphereFadeOffset = 0.0f, fInnerSphereFadePower = 0.0f, fInnerSphereFadeWidth = 0.0f;
        float fSHCameraMultiplier = 0.0f;
        float fSHMultiplier = 1.0f;
        float fSHOffset = 0.0f;
        float fSphereFadeOffset = 0.0f, fSphereFadePower = 0.0f, fSphereFadeWidth = 0.0f;
        bool operator==(XRayValues const&) const = default;
    };
    // What the effect is fed: its centre, the camera's position, the values
    // and whether it draws (the phase's x-ray switch).
    struct XRayFeed
    {
        Tolva_Vector_3 xCentre;
        Tolva_Vector_3 xCamera;
        XRayValues xValues;
        bool bEnabled = false;
    };

    // The victim's x-ray view: the victim drawn by its animation's custom
    // renderer through its x-ray mesh render effect (got or made), first fed
    // with rxFeed (false: refused, nothing to end); its end (the material
    // overrides restored, the effect removed, the custom renderer cleared);
    // the feed of each frame.
    // The feed: the centre is the bullet position and a capsule of no
    // length, facing from the camera; the weight is the sphere scale, the
    // muscle radius the shared muscle sphere scale, the inner radius the
    // inner sphere scale (the inner capsule drawn while above 0); the
    // capsule factor, fades and lighting go to the x-ray tuning; the effect
    // is in use while the feed is enabled. A weapon whose attachment has
    // gone leaves the list at the next feed.
    virtual bool BeginXRay(unsigned int uVictim, XRayFeed const& rxFeed);
    virtual void EndXRay(unsigned int uVictim);
    virtual void FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed);
    // The attacker's weapon attachment drawn with the victim's x-ray (false:
    // not added: no x-ray, no such attachment or no model on it; true when
    // it is in the list already) and its removal from the effect's list.
    virtual bool AddXRayAttachment(unsigned int uVictim, unsigned int uAttacker, unsigned int uId);
    virtual void RemoveXRayAttachment(unsigned int uVictim, unsigned int uAttacker, unsigned int uId);
    unsigned int GetHeldXRayWeaponCount() const { return static_cast<unsigned int>(m_axWeapons.size()); }
    // The victim's skin slots 2 and 3 set to its two x-ray skins (false:
    // cleared): by default as the bullet camera sets them.
    virtual void SetXRaySkins(unsigned int uGuid, bool bSet);
    // An element of the victim's skins shown or hidden.
    // By default the element of the victim animation's element array.
    virtual void SetSkinElementVisible(unsigned int uGuid, int iElement, bool bVisible);
    // A marker of the victim's skin (by default the skin in slot 2 when one
    // is set, else the main skin): its bone, offset and orientation from the
    // bone. False: none, or a marker on no bone.
    virtual bool FindSkinMarker(unsigned int uGuid, unsigned int uMarker, int& riBone, Tolva_Vector_3& rxOffset,
                                Tolva_Matrix_3x3& rxOrientation);
    // An actor's bone pose in the world (by default the client actor's own
    // bone query); false when not known.
    virtual bool GetBonePose(unsigned int uGuid, int iBone, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // A marker's world location on the attacker's attachment uId (the model
    // the attachment carries); false without the attachment or the marker.
    virtual bool GetAttachmentMarkerPosition(unsigned int uAttacker, unsigned int uId, unsigned int uMarker,
                                             Tolva_Vector_3& rxPosition);
    // A particle effect attached to an actor at a body-rig bone, placed at
    // a world position facing a direction (a zero direction: the bone's).
    // By default a bone-relative effect attachment on the client actor's
    // animation, its offset and turn taken in the bone's frame from the
    // bone's pose now; nothing for no effect, no actor, no animation or a
    // bone the actor does not know.
    virtual void PlayBoneEffect(unsigned int uGuid, unsigned int uEffect, int iBone, Tolva_Vector_3 const& rxPosition,
                                Tolva_Vector_3 const& rxDirection);
    // Bone damage on the victim: by default the client actor's own.
    virtual void ApplyBoneDamage(unsigned int uGuid, int iBone, float fValue);

    // A marker of the victim's skin in the world: by default the client
    // actor's world-space marker point.
    virtual bool GetMarkerPosition(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition);
    // A body-part container attached to the victim at a marker under an id
    // in a state (false: not made), its state change, its place (false: not
    // known) and its removal. By default a client container attachment on
    // the victim's animation, held here until its removal.
    virtual bool AttachContainer(unsigned int uGuid, unsigned int uContainer, unsigned int uMarker, unsigned int uState,
                                 unsigned int uId);
    virtual void SetContainerState(unsigned int uGuid, unsigned int uId, unsigned int uState);
    virtual bool GetContainerPosition(unsigned int uGuid, unsigned int uId, Tolva_Vector_3& rxPosition);
    virtual void DetachContainer(unsigned int uGuid, unsigned int uId);
    unsigned int GetHeldContainerCount() const { return m_xContainers.GetCount(); }

    // The attacker's melee attachment removed (forced): by default the
    // client actor's own removal.
    virtual void RemoveMeleeAttachment(unsigned int uGuid);

    // The analytics report of a filmed (or script-only) melee kill.
    virtual void ReportKillCam(unsigned int uAttacker, unsigned int uVictim, unsigned int uTypeHash, unsigned int uPhases);

    static ZT_Melee_Kill_Camera_Neighbours& Get();
    static void Install(ZT_Melee_Kill_Camera_Neighbours* pxNeighbours);

private:
    ZT_KillCamera_HeldContainers m_xContainers;
    // A weapon model in a victim's x-ray list, by the attachment it came from.
    struct XRayWeapon
    {
        unsigned int uVictim;
        unsigned int uAttacker;
        unsigned int uId;
        Tolva_Animation* pxModel;
    };
    void DropGoneWeapons(unsigned int uVictim);
    std::vector<XRayWeapon> m_axWeapons;
};
