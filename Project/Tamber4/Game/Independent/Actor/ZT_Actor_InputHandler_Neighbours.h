#pragma once
// ZT_Actor_InputHandler_Neighbours: what the player's input handler asks of
// systems that are not its own, and what it tells them. Installable; the
// default answers from the built systems where they exist (the game core,
// timers, movies, the profile, the client actor, the renderer's count of
// cutscenes holding the camera, the menu system and the front ends' pages)
// and neutrally otherwise; the equipment is the actor's hands (its
// equipment copy 0). Tests install a recording fake.
//
//   ZT_Actor_InputHandler_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_ControlMap;
class ZT_Actor_InputHandler;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_InteractionTrigger;

class ZT_Actor_InputHandler_Neighbours
{
public:
    virtual ~ZT_Actor_InputHandler_Neighbours() = default;

    static ZT_Actor_InputHandler_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_InputHandler_Neighbours* pxNeighbours);

    // ---- time and platform ---------------------------------------------
    virtual float GetFrameTime();
    virtual float GetLocalUnscaledTime();
    virtual bool IsInputIntercepted();
    virtual bool IsSendThisFrame();
    virtual bool ArePlayerCommandsCompressed();
    virtual bool IsGamepadLastUsed() { return false; }

    // ---- the game's state ----------------------------------------------
    // Game time scale 0 or the system pause.
    virtual bool IsHalted();
    virtual bool IsPauseMenuOpen();
    virtual bool IsCutsceneControllingCamera();
    virtual bool IsMoviePlaying();
    virtual bool IsBulletCamActive();
    virtual bool IsBulletCamShared();
    virtual bool IsRemoteMeleeCamActive() { return false; }
    virtual bool IsCutawayCamActive();
    // The local player's state (1 in play, 3 spectating; 0 without one).
    virtual unsigned int GetPlayerState();
    virtual bool IsAdversarialMultiplayer() { return false; }
    virtual bool IsCooperative() { return false; }
    virtual bool CanCoopPause() { return true; }
    virtual bool IsWarmup();
    virtual bool CanSkipCutscenes();
    virtual bool HasRemoteClientsAndNotHost() { return false; }
    // Any key was pressed this frame (debounced).
    virtual bool WasAnyKeyPressed() { return false; }
    virtual bool IsLobbyFrontEndRequested() { return false; }
    // The message-box system has an active box or its page open
    // (ZT_Actor_InputHandler_MenuAnswers.cpp, as the menu answers below).
    virtual bool IsMessageBoxOpen();
    virtual bool GameAllowsSprint() { return true; }
    virtual bool IsAutoContextMoveOn();
    virtual bool IsLookInverted();
    virtual void GetLookSensitivity(bool bZoomed, float& rfX, float& rfY);
    virtual bool IsAutoCentreOn();

    // ---- menus, HUD and prompts ----------------------------------------
    // The radial menu (ZT_Actor_RadialMenu_InputAnswers.cpp).
    virtual bool IsRadialMenuOpen();
    // The HUD handler's overlay requests (0 scope, 1 binoculars, 2 radial menu, 3 HUD).
    virtual bool IsHUDOverlayOpen(unsigned int uOverlay);
    // The skip prompt's menu page (kuSkipPromptPage).
    virtual bool IsSkipPageOpen();
    virtual void OpenSkipPage();
    virtual void CloseSkipPage();
    // The local player's bullet camera forgets its held skip input.
    virtual void ClearBulletCamSkipRequest();
    virtual void RequestCutsceneSkip();
    virtual void EndMeleeCam() {}
    virtual void SendMovieSkipToLobby() {}
    // The in-game front end's pause page request, and its page requests
    // opened once a frame (the non-game input's last step).
    virtual void RequestPauseMenu();
    virtual void ProcessMenuPageRequests();
    // The current mode shows a full-screen scoreboard; the multiplayer
    // front end's scoreboard page (a paging action other than 151 pages it).
    virtual bool HasScoreboard();
    // The game is ending (the settings' flag): the scoreboard stays as it is.
    virtual bool IsGameEnding();
    virtual bool IsScoreboardOpen();
    virtual void CloseScoreboard();
    virtual void RequestScoreboard(unsigned int uPagingAction, float fValue);
    // The menu system's control map in use backs out (menu control 8).
    virtual bool IsMenuBackRequested();
    virtual bool ModeAllowsMap() { return true; }
    // The map button: the map request time recorded and the front end's map
    // and objectives page requested.
    virtual void RequestMap();
    virtual void RequestChat(bool /*bTeam*/) {}
    // The HUD's tutorial prompt is showing; showing the tutorial opens the
    // tutorial viewer at the prompt's page (the tutorial policy's).
    virtual bool IsTutorialShowing();
    virtual void ShowTutorial();
    // The HUD's collectible pick-up is showing; its pop-up data is handed
    // to the front end's collectible details (the collectible policy's).
    virtual bool IsCollectibleShowing();
    virtual void SetPopupCollectibleData();
    // The in-game front end's collectible viewer: open, and requested.
    virtual bool IsCollectibleViewerOpen();
    virtual void RequestCollectibleViewer();
    // A contextual action control whose prompt is not on screen (the action prompts' answer).
    virtual bool IsActionPromptUnavailable(unsigned int uAction);
    // The level's action triggers of that key.
    virtual void FireActionTrigger(unsigned int uHash);

    // ---- the actor -----------------------------------------------------
    // A live client actor of that guid; null for none.
    virtual ZT_ClientEntity_Actor* FindActor(unsigned int uGuid);
    virtual float GetHealth(ZT_ClientEntity_Actor* pxActor);
    virtual unsigned int GetStance(ZT_ClientEntity_Actor* pxActor);
    virtual void SetStance(ZT_ClientEntity_Actor* pxActor, unsigned int uStance);
    // By default the actor's stance permissions (a refused toggle tells the
    // HUD); every change allowed without an actor.
    virtual bool CanChangeStance(ZT_ClientEntity_Actor* pxActor);
    virtual bool CanChangeCrouch(ZT_ClientEntity_Actor* pxActor);
    virtual bool CanChangeProne(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsInCover(ZT_ClientEntity_Actor*) { return false; }
    virtual void LeaveCover(ZT_ClientEntity_Actor*) {}
    virtual unsigned int GetMovementSpeed(ZT_ClientEntity_Actor* pxActor);
    virtual void SetMovementSpeed(ZT_ClientEntity_Actor* pxActor, unsigned int uSpeed);
    virtual void SetMovementDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection);
    virtual Tolva_Vector_3 GetCameraDirection(ZT_ClientEntity_Actor* pxActor);
    virtual void SetCameraDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection);
    virtual Tolva_Vector_3 GetPosition(ZT_ClientEntity_Actor* pxActor);
    virtual void SetIdle(ZT_ClientEntity_Actor*, bool) {}
    virtual bool IsInTraversal(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsIncapacitated(ZT_ClientEntity_Actor*) { return false; }
    virtual bool UsesTurret(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsCarryingBody(ZT_ClientEntity_Actor* pxActor);
    // The actor owns move tests (the local player's actor does).
    virtual bool HasMoveTests(ZT_ClientEntity_Actor* pxActor);
    virtual bool HasHUD(ZT_ClientEntity_Actor*) { return true; }

    // ---- the equipment (aiming state: 0 none, 1 cover, 2 down sights, 3
    // through an optic). By default the actor's hands; without an actor or
    // hands, idle: no aiming, firing or reloading, no current item, speed
    // limit 3, requested state 16.
    virtual unsigned int GetAimingState(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsAimingDownSights(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsAimingThroughScope(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsAimingThroughBinoculars(ZT_ClientEntity_Actor* pxActor);
    virtual unsigned int GetEquipmentRequestedState(ZT_ClientEntity_Actor* pxActor);
    virtual unsigned int GetCurrentItemCategory(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsFiring(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsReloading(ZT_ClientEntity_Actor* pxActor);
    virtual float GetMovementSpeedLimit(ZT_ClientEntity_Actor* pxActor);
    // The hands' off-hand item is out of its stowed state (none: not in use).
    virtual bool IsOffHandInUse(ZT_ClientEntity_Actor* pxActor);
    virtual void CancelEquipmentUse(ZT_ClientEntity_Actor* pxActor);

    // ---- interactions ----------------------------------------------------
    // The revive target for this actor (999 none). By default: unless the
    // actor is busy (a body on the shoulder, a traversal) and not already
    // reviving, the first other player's actor, in the player-info list's
    // order, that lies incapacitated with health left, is no dead body,
    // has no reviver but this actor, and passes the actor's move tests'
    // revive test; a target found queues the HUD's revive prompt (action
    // prompt 7). The busy facts of unbuilt systems (the current move's
    // rule, the radial menu, free hands) are taken as idle.
    static constexpr unsigned int kuRevivePrompt = 7;
    virtual unsigned int FindReviveTarget(ZT_ClientEntity_Actor* pxActor);
    // Kept on the actor (by default its revive target guid).
    virtual void SetReviveTarget(ZT_ClientEntity_Actor* pxActor, unsigned int uTarget);
    // By default the actor's own resuscitating state.
    virtual bool IsResuscitating(ZT_ClientEntity_Actor* pxActor);
    virtual void SetResuscitating(ZT_ClientEntity_Actor* pxActor, bool bStart);
    // The search triggers asked with the interaction control's state
    // (ZT_ClientEntity_SearchTrigger::ProcessSearchInput); true when one
    // took the input.
    virtual bool ProcessSearchTriggers(bool bPressed);
    // The client interaction triggers other than search triggers, in table
    // order, and what the handler asks of each.
    virtual void GetInteractionTriggers(std::vector<ZT_ClientEntity_InteractionTrigger*>& rapxOut);
    virtual bool CanBeTriggered(ZT_ClientEntity_InteractionTrigger* pxTrigger);
    // The control action of interaction 0 or 1, and whether it is done.
    virtual int GetInteractionControlAction(ZT_ClientEntity_InteractionTrigger* pxTrigger, unsigned int uIndex);
    virtual bool IsInteractionDone(ZT_ClientEntity_InteractionTrigger* pxTrigger, unsigned int uIndex);
    virtual void SetTriggered(ZT_ClientEntity_InteractionTrigger* pxTrigger, bool bSecond);
    // The move tests hear of a press (they keep its server time).
    virtual void OnInteractionTrigger(ZT_ClientEntity_Actor* pxActor);
    // The hands' use cancellation is asked for (none without hands).
    virtual bool IsEquipmentCancellationRequested(ZT_ClientEntity_Actor* pxActor);
    // The current item's use may be interrupted (free hands; true without hands).
    virtual bool CanInterruptItemUse(ZT_ClientEntity_Actor* pxActor);
    // A message to the actor's server half (payload may be null).
    virtual void SendToServerHalf(ZT_ClientEntity_Actor* pxActor, unsigned short usMsgID, void const* pData,
                                  unsigned int uSize);

    // ---- look ------------------------------------------------------------
    virtual unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor*) { return 0; }
    // The actor's heart-rate handler's empty lung (none: off).
    virtual bool IsEmptyLungActive(ZT_ClientEntity_Actor* pxActor);
    virtual void ToggleEmptyLung(ZT_ClientEntity_Actor* pxActor);
    // The hands' wobble and recoil step on the look angles (radians), which
    // it may move (nothing without hands).
    virtual void UpdateWobbleAndRecoil(ZT_ClientEntity_Actor* pxActor, float& rfPitch, float& rfYaw);
    // The look-assist ray: true with the hit distance and rim offset when
    // a target sphere is met and the line of sight to it is clear. By
    // default the ray runs from the current camera along the actor's camera
    // direction against the actors' targeting spheres (the offset is their
    // inner factor), and the environment must be clear from the camera to
    // the hit actor's chest over the hit distance; none without an actor.
    virtual bool TestLookAssist(ZT_ClientEntity_Actor* pxActor, float fRange, float& rfDistance, float& rfRimOffset);
    // The actor's heading (radians about the vertical axis).
    virtual float GetHeading(ZT_ClientEntity_Actor*) { return 0.0f; }

    // ---- movement --------------------------------------------------------
    // An airlock about the probe point: 0 none, 1 pushing out (direction
    // given), 2 approaching (the world direction to slide along the wall,
    // zero for none), 3 near (walk cap), 4 only stops sprinting. By default
    // the first active client airlock holding the probe (one that exempts
    // the second player is skipped for the player in slot 1): a point is
    // near it within 0.75 inside its pass-direction side; the probe near it
    // pushes out against the wall's horizontal normal where a ray back
    // through the volume meets it (else against the pass direction), the
    // probe 0.75 along the direction approaches, sliding when it meets that
    // wall at a slant (the cosine below 0.8), 2.75 along walks. Locked while
    // neither disabled nor fired.
    virtual unsigned int TestAirlocks(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxProbe, Tolva_Vector_3 const& rxDirection,
                                      Tolva_Vector_3& rxOut, bool& rbLocked);
    // By default the actor's traversal state (ladders, hanging and their
    // moves; ZT_Actor_MoveTestsHandler::TraversalStateLocksInputDirection).
    virtual bool LocksInputDirection(ZT_ClientEntity_Actor* pxActor);
    // The cover the actor is at: its cover state (1 and 2 at the cover's
    // ends), the wall's normal and the move tests' distance from the actor
    // to the emerge point along the wall (999 without one). By default the
    // actor's and its move tests'; out of cover without an actor.
    struct CoverEnd
    {
        unsigned int uCoverState = 0;
        Tolva_Vector_3 xCoverNormal{0.0f, 0.0f, 0.0f};
        float fDistanceToEmerge = 999.0f;
    };
    virtual CoverEnd GetCoverEnd(ZT_ClientEntity_Actor* pxActor);
    // The highest speed, up to the one given, that a move along the world
    // direction keeps, and the direction to slide along what it meets
    // (left as it is when none). By default the actor's move tests, their
    // actor facts refreshed first; the speed given without them.
    virtual unsigned int CanMoveInDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxDirection, unsigned int uSpeed,
                                            Tolva_Vector_3& rxSlide);

    // ---- touch -----------------------------------------------------------
    // In-game page uPage (GUIMENU_ID) is open (the in-game front end's).
    virtual bool IsMenuPageOpen(unsigned int uPage);
    // The touch prompt icons' item types and the off-hand item's usage
    // mode: by default the hands' (CurrentTypeID, OffHandTypeID,
    // IsOffHandUsageMode); without hands no type (0) and no usage mode.
    virtual unsigned int GetCurrentTypeID(ZT_ClientEntity_Actor* pxActor);
    virtual unsigned int GetOffHandTypeID(ZT_ClientEntity_Actor* pxActor);
    virtual bool IsOffHandUsageMode(ZT_ClientEntity_Actor* pxActor, unsigned int uMode);
    // The hands' answer (ZT_Equipment_Interface::IsOffHandBeingUsed); false
    // without hands.
    virtual bool IsOffHandBeingUsed(ZT_ClientEntity_Actor* pxActor, unsigned int uMode);
    virtual bool IsFatalFall(ZT_ClientEntity_Actor* pxActor);
    // Whether the top-down map's control map is asked to be active (the
    // front end's ZT_FrontEnd_TopDownMapControlMap, in the priority control
    // manager); that map, null before it has its table.
    virtual bool IsTopDownMapActive();
    virtual Tolva_ControlMap* GetTopDownMapControlMap();
    virtual void CloseRadialMenu();
    // The item update's HUD input: the live HUD handler's radial menu.
    virtual void HandleItemInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput);
    // The on-screen screen of this frame (ZT_Actor_InputHandler::OnScreenScreen);
    // by default kept, and requested of the in-game front end unless open,
    // the other screens released when open.
    virtual void ShowOnScreenControls(unsigned int uScreen);
    unsigned int GetLastScreen() const { return m_uLastScreen; }

private:
    unsigned int m_uLastScreen = 0;
};
