#pragma once
// ZT_ClientActor_PresentationNeighbours: what the client actor's sounds,
// light, focus, scope glint and small queries ask of systems that are not
// built yet, behind one installable object. The current item, its optic
// aiming and forced stance are the hands' (the actor's equipment copy 0),
// and so is the scope glint (its current item's percept); a cutscene's
// active camera hides the players and the bodies they carry, and the
// local player's first-person camera its target; the glint faces the
// engine's current camera; the other
// defaults answer as their absence would: no spectating and cutscene
// cameras (the bullet camera's control is the actor's own mark; whether it
// or the melee kill camera runs is the game core's answer), no focus
// history (the HUD's AI alert is the event
// displays', heavy units go to the live HUD handler's tracker),
// no sound automation, no dialogue events, no lobby, no analytics; the
// respawn command asks the spawn system. Each system replaces its part
// when it is built (docs/ARCHITECTURE.md, placeholders). Tests install a
// recording fake (Set) for its lifetime.
//
// Threads: the glint and focus questions come from the actor's threaded
// update (workers); the rest from the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class Tolva_Bounding_Box;

class ZT_ClientActor_PresentationNeighbours
{
public:
    virtual ~ZT_ClientActor_PresentationNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_PresentationNeighbours* pxNeighbours);
    static ZT_ClientActor_PresentationNeighbours& Get();

    // -- Equipment. By default the hands'.
    // The current item's facts (false: no current item); component u is the
    // item's component mask u.
    struct ItemFacts
    {
        unsigned int uCategory = 0;
        bool abComponents[5] = {};   // components 0-4
        int iState = 0;
    };
    virtual bool GetCurrentItem(ZT_ClientEntity_Actor const& rxActor, ItemFacts& rxFacts);
    // Aiming through an optic (aiming state 3): through binoculars (category
    // 1) or, with bBinoculars false, through any other item's scope.
    virtual bool IsAimingThroughOptic(ZT_ClientEntity_Actor const& rxActor, bool bBinoculars);
    // The equipment's forced stance (-1: none).
    virtual int GetForcedStance(ZT_ClientEntity_Actor const& rxActor);
    // The glint: being updated, the marker (position and the direction it
    // points: its third axis), a start (true when it started), the update
    // of a running one and its stop. By default the hands' current item's
    // glint (its percept's).
    virtual bool IsGlintValidForUpdate(ZT_ClientEntity_Actor const& rxActor);
    virtual bool GetGlintMarker(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxAxis);
    virtual bool PlayGlintEffect(ZT_ClientEntity_Actor& rxActor, float fIntensity, float fSize, float fDuration);
    virtual void UpdateGlintEffect(ZT_ClientEntity_Actor& rxActor, float fIntensity, float fSize, bool bStop);
    virtual void StopGlint(ZT_ClientEntity_Actor& rxActor);
    // In a melee action: by default a melee request of the actor's is
    // pending or its melee response set it a target (ZT_ClientEntity_Actor_Light.cpp).
    virtual bool IsUsingMeleeAction(ZT_ClientEntity_Actor const& rxActor);
    // Without a current move: the active layer sequence manager's rule of
    // that move flag's meaning (ZT_Move::kuFlagAllowsWeapon, _StanceChange,
    // _ContextMoves; true: no sequence manager); the grapple flag (the
    // animation flags).
    virtual bool DoesSequenceAllow(ZT_ClientEntity_Actor const&, unsigned int /*uMoveFlag*/) { return true; }
    virtual bool IsGrappling(ZT_ClientEntity_Actor const&) { return false; }

    // -- Cameras (the bullet camera, the cutscenes, the local player's).
    // The game's local player camera spectating (false: not spectating).
    virtual bool IsLocalCameraSpectating(ZT_ClientEntity_Actor const&) { return false; }
    // The local player's bullet camera or melee kill camera runs (the game
    // core's answers).
    virtual bool IsBulletOrMeleeCameraActive();
    // The current camera: position, field of view over the default one and
    // whether a player's camera (false: no camera).
    // By default the engine's current camera, seen by the local player's
    // camera handler (its field of view over its default) unless a bullet
    // camera gives the view (ZT_ClientEntity_Actor_Render.cpp).
    virtual bool GetCurrentCamera(Tolva_Vector_3& rxPosition, float& rfFieldOfViewRatio, bool& rbPlayerCamera);
    // Drawing: the camera hides the actor (the local camera's target in
    // camera type 3 without a bullet camera, or the local player behind its
    // scope or binocular menu); a cutscene's active camera hides it (players
    // and the bodies they carry); the bullet camera controls it.
    virtual bool IsHiddenByCamera(ZT_ClientEntity_Actor const& rxActor);
    // While a cutscene holds the camera (the renderer's count) and one of its
    // cameras is the active camera: a player's actor, or an actor a player
    // carries (both hold the carried state), is hidden
    // (ZT_Cutscene_CameraHoldAnswers.cpp).
    virtual bool IsHiddenByCutscene(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsControlledByBulletCamera(ZT_ClientEntity_Actor const& rxActor);
    // The held items' boxes added to the render box (the percepts' models
    // have no boxes yet).
    virtual void ExpandRenderAABB(ZT_ClientEntity_Actor const&, Tolva_Bounding_Box&) {}
    // A clear line of sight from the glint to the camera: by default the
    // world's line of sight (surfaces of the exclude mask 0x8008 passed
    // through, the actor itself too) meets nothing short of the camera but
    // the local player's actor.
    static constexpr unsigned int kuGlintLineOfSightExcludeMask = 0x8008u;
    virtual bool IsGlintLineOfSightClear(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxSource,
                                         Tolva_Vector_3 const& rxCamera);

    // -- Sounds: the sound automation of that hash (by default the dynamic
    // music's automation: begun, and stopped whatever runs).
    virtual bool DoGameModeRulesAskForSpectateAutomation() { return false; }
    virtual void StartSoundAutomation(unsigned int uHash);
    virtual void StopSoundAutomation(unsigned int uHash);
    // Foliage: the animation's coarse bounding box (false: no animation; by
    // default the box about its coarse bounding sphere), and the sound event
    // of the closest interactive instance overlapping the actor's narrowed
    // box (by default the instance system's answer for it; 0: none).
    virtual bool GetCoarseBoundingBox(ZT_ClientEntity_Actor const& rxActor, Tolva_Bounding_Box& rxBox);
    virtual unsigned int GetFoliageSoundEvent(ZT_ClientEntity_Actor const& rxActor);

    // -- The game settings' visibility multipliers of walking, running and
    // sprinting (speeds 1-3; by default the current game's settings).
    virtual float GetMovementVisibilityMultiplier(unsigned int uSpeed);
    // The level lighting's luminance at a point (the built lighting).
    virtual float GetLuminanceAtPoint(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPoint);

    // -- Focus history (the tagging system): its minimum and maximum focus
    // values; the default reads the actor's own history (false while it
    // holds nothing).
    virtual bool GetFocusHistoryRange(ZT_ClientEntity_Actor const& rxActor, float& rfMin, float& rfMax);

    // -- HUD: the AI alert flag (the event displays') and the heavy-unit
    // tracker (the live HUD handler's), ZT_HUD_ClientAnnouncements.cpp.
    virtual bool IsAIAlert();
    virtual bool HasHUDHandler();
    virtual void AddHeavyUnitMarker(unsigned int uGuid);

    // -- AI: whether the actor sees the local player (by default its last
    // client update's could-see bit of the local player's index).
    virtual bool CanSeePlayer(ZT_ClientEntity_Actor const& rxActor);

    // -- Dialogue: the category and type hashes of the dialogue event the
    // actor takes part in (false: none). By default the dialogue system's
    // active event the actor's guid speaks in or is mapped to; the dialogue
    // data carries no category or type, so both are 0.
    virtual bool GetDialogueEvent(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruCategory, unsigned int& ruType);
    // -- Lobby and player info (the match flow, the local player). The
    // lobby byte is the local project data's first (its role).
    virtual unsigned char GetLobbyProjectClientByte();
    virtual bool GetPlayerInfoSpeakerHash(unsigned int /*uPlayerInfoGuid*/, unsigned int&) { return false; }
    // -- Animation layer: that sequence active on the actor (by default
    // its layer handler plays it or waits for it).
    virtual bool IsSequenceActive(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence);
    // The animation's line-of-sight skin (skin slot 5) set to a skin, or
    // cleared with 0 (ZT_ClientEntity_Actor_Queries.cpp).
    virtual void SetLineOfSightSkin(ZT_ClientEntity_Actor& rxActor, unsigned int uSkin);
    // -- Analytics: the spawn event of the local player, reported
    // (ZT_Recon_GameReports.cpp).
    virtual void ReportSpawnPlayer(ZT_ClientEntity_Actor const& rxActor);
    // -- Spawn system: the local player's server actor's nearest
    // spawn location (false: none) and the spawn there, facing as that
    // actor does (by default the spawn system's respawn of the local player
    // info, ZT_ClientActor_SpawnAnswers.cpp).
    virtual bool GetNearestSpawnLocation(Tolva_Vector_3& rxOut);
    virtual void SpawnLocalPlayer(Tolva_Vector_3 const& xPosition);
};
