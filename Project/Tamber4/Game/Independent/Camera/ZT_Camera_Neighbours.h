#pragma once
// ZT_Camera_Neighbours: what the player's cameras ask of systems that are
// not built yet. Installable: tests install a recording fake, the program
// runs on the neutral default below.
//
// Neutral answers: an actor requests camera type 0 (the third-person
// camera) and keeps no previous stance (2, standing), has been in its stance
// for ever, has no emerge or cover-movement state (no move-tests handler,
// so no emerged position), is not aiming over a ledge, posture code 0, can crouch from
// its stance, is not grapple-killing, speaks from its own position and has
// no melee victim; viewpoints are the placed ZT_ClientEntity_ViewPoint ones; the pause menu is closed;
// the aim limits are a quarter turn each way; camera type requests go
// nowhere; the melee kill camera never holds the camera. The first-person
// camera sees the held item's zoom (its optical part's field of view, 45
// degrees without one), no cutscene holding the camera, and the local
// player's scope as its input handler tells it; ragdolls ahead are the
// game's ragdoll line of sight. A turret is the client turret of its guid
// (G/Entity/PhysicalObject/Turret/ZT_Turret_ActorAnswers.cpp).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class ZT_ClientEntity_ViewPoint;

class ZT_Camera_Neighbours
{
public:
    // The actor state the third-person camera reads.
    struct ActorState
    {
        unsigned int uPreviousStance = 2;
        float fTimeInStance = 1e30f;
        bool bEmergedFromCover = false;
        bool bEmergePossible = false;
        bool bSecondEmerge = false;
        bool bEmergeMoveAllowed = false;
        bool bCanCrouchFromStance = true;
        unsigned int uPostureCode = 0;
        // The aiming cameras' reads: the cover-movement flags (bit 1 left
        // emerge, 2 right emerge, 17 emerged), emerging now, aiming over a
        // ledge.
        unsigned int uCoverMovementFlags = 0;
        bool bEmergingFromCover = false;
        bool bAimingOverLedge = false;
    };

    virtual ~ZT_Camera_Neighbours() = default;

    // The actor's requested camera type and its requests (by default the
    // client actor's own field).
    virtual unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor const& rxActor);
    virtual void RequestCameraType(ZT_ClientEntity_Actor& rxActor, unsigned int uType);
    // By default the client actor's own (ZT_Camera_ActorAnswers.cpp): its
    // previous stance and stance timer, cover and emerge flags, the emerge
    // in progress, the posture code (its role flags' low two bits) and, when
    // prone, its move tests' prone-to-crouch test; emerge moves are allowed
    // and nobody aims over a ledge.
    virtual ActorState GetActorState(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsGrappleKilling(ZT_ClientEntity_Actor const&) { return false; }
    // The move-tests handler's emerged position; false without a handler
    // or a position.
    virtual bool GetEmergedPosition(ZT_ClientEntity_Actor const&, Tolva_Vector_3&) { return false; }
    // The actor's dialogue position (its current position by default).
    virtual Tolva_Vector_3 GetPositionForDialogue(ZT_ClientEntity_Actor const& rxActor);
    // The viewpoint with the guid (ZT_ClientEntity_ViewPoint::Find).
    virtual ZT_ClientEntity_ViewPoint const* FindViewPoint(unsigned int uGuid);
    // The in-game pause menu (ZT_FrontEnd_InGame; ZT_KillCamera_MenuAnswers.cpp):
    // the cameras keep their offsets while it is open.
    virtual bool IsPauseMenuOpen();
    // The first-person camera's reads: the held item's current zoom
    // (degrees: the field of view of its optical part, 45 without one; the
    // actor's hands answer, ZT_Camera_OpticalAnswers.cpp), a cutscene
    // holding the camera, the local player aiming through a scope (the
    // input handler's answer for the local player's actor), a ragdoll (not
    // uIgnore) within fLength along the unit direction.
    virtual float GetHeldItemZoom(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsCutsceneControllingCamera() { return false; }
    virtual bool IsLocalPlayerAimingThroughScope();
    virtual bool IsRagdollAhead(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                unsigned int uIgnore);
    // The game mode's rules (the current mode's; none without a mode), a
    // co-operative game, and the full-screen effect setter (ZT_Core's).
    virtual bool ShowsPlayersKiller();
    virtual bool AllowsSpectatorCamera();
    virtual bool IsCoopGame();
    virtual void SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime);
    // Spectating's reads: the score board's player count of a team (the
    // match's scoreboard, ZT_Camera_ScoreboardAnswers.cpp),
    // the Survival wave preparation, the spectator overlays
    // for a focused actor (null: close both; the HUD's), the lobby name of
    // the player owning an actor (false without a lobby or when the lobby
    // lists no such player; UTF-8, cut at a whole character and terminated,
    // ZT_Camera_ActorAnswers.cpp) and the viewpoint caption (the localised
    // text 0xA32AFA0B of page "Menu", null while the page lacks it;
    // ZT_KillCamera_MenuAnswers.cpp).
    virtual unsigned int GetScoreBoardTeamCount(unsigned int uTeam);
    virtual bool IsWavePreparation();
    // By default the HUD's overlays: a focused actor aiming in state 3 opens
    // the binoculars' overlay when its current item is binoculars, else the
    // scope's; any other actor, or none, closes both
    // (ZT_Camera_OpticalAnswers.cpp).
    virtual void UpdateSpectatorOverlays(ZT_ClientEntity_Actor const* pxActor);
    virtual bool GetLobbyName(ZT_ClientEntity_Actor const& rxActor, char* pcOut, unsigned int uBytes);
    virtual wchar_t const* GetViewPointCaption();
    // Shakes: the blueprint exists, start one on a source (999: none; a
    // handle, -1 when none started), stop one: the shake system's
    // (ZT_Camera_ShakeAnswers.cpp); the actor's server-reported shake flag;
    // a sequence on the actor's layer handler, queued or playing (by default
    // the client actor's own, ZT_Camera_ActorAnswers.cpp).
    virtual bool HasShakeBlueprint(unsigned int uShake);
    virtual int StartShake(unsigned int uShake, unsigned int uSourceGuid);
    virtual void StopShake(int iShake);
    virtual bool IsShakeStateFlagSet(ZT_ClientEntity_Actor const&) { return false; }
    virtual bool IsSequenceActive(ZT_ClientEntity_Actor const& rxActor);
    // The client turret's pose; false when no turret has the guid.
    virtual bool FindTurret(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // The input handler's pitch limits (radians; by default its tuning,
    // ZT_Camera_OpticalAnswers.cpp).
    virtual float GetAimLimitUp();
    virtual float GetAimLimitDown();

    // The installed neighbours; null restores the neutral default.
    static ZT_Camera_Neighbours& Get();
    static void Install(ZT_Camera_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    static inline ZT_Camera_Neighbours* s_pxInstalled = nullptr;
};
