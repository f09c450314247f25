#pragma once
// ZT_Core: the game's top level. The engine reaches it through its Project_
// hooks (ZT_Core_Hooks.cpp): early and late initialisation, one MainLoop per
// frame, shut-down and entering the background.
//
// Core states: start-up, front end, in game, rotating (between multiplayer
// maps) and shutting down. A state asked for with SetPendingGameState takes
// over at the top of the next MainLoop: the old state's Exit, then the new
// state's Enter, then the frame. After that swap a frame runs, in this order:
// the platform layer (the pointer shown as the front end asks), the network link, the network session, the current
// core state, the primary timer, the multiplayer game messages (only while a
// lobby is connected), the controller check and the is-server flag (the
// lobby's host, or always true without a lobby). MainLoop answers false once
// the shutting-down state has finished: the engine then shuts down.
//
// Start-up: the start-up state reads the logo movie "FMV\vantor.mp4" on the
// "Load Vnt FMV" thread (a file larger than kuMaxLogoMovieBytes is not read;
// a missing one is skipped), loads the legal screen on "Load legal screen"
// and, once the shared archive has loaded (the asynchronous loader stands
// idle), builds the game's data on "Common init thread". The front end takes
// over when the movie has ended and both threads have signalled, in either
// order; before it does, the main thread runs the engine's post-common
// initialisation (pose templates, menu cutscenes) once. Threads are waited on by their state, never by time.
//
// The game's systems (ZT_Core_Startup.cpp), each call in this order:
//   early initialisation   the shared modules
//   common initialisation  (the "Common init thread", Startup_CommonFileDependentInitialise)
//                          the message compression, the level list, the
//                          profile's defaults, the save system (its platform
//                          slots wait for the main thread), the modes' rules,
//                          the scoreboard, the difficulty, the
//                          flinches, the actors' fall data, the item types,
//                          the loadouts, the surface table, the item
//                          instance pool, the body rig's stance records,
//                          the x-ray's light rigs
//   late initialisation    the dialogue hooks, the scope pre-pass, the dynamic-extents handler,
//                          the rewards, dialogue management, sound, the
//                          platform achievements, the mesh render effects'
//                          and the skin effects' pipelines, then the console
//   console                the core's own, area damage, the shared modules,
//                          the profile's, the settings', the difficulty's,
//                          the moves', the vault's, the match's (then the
//                          modes'), the game core's
//   shut-down              the console out, the modules, the prime-search
//                          moves, the stores, the pool, the descriptors, the
//                          level list, the compression, the save system,
//                          sound, the skin and mesh render effects, the
//                          rewards
// The front end starts the statistics for its profile loading and stops
// them after it; the save system's update also runs in the front-end and
// shutting-down states. Every call goes through TOLVA_TRACED_CALL, so a test
// can record the order.
//
// Starting a level without menus: while the menus are not built, the front
// end state starts the level that the command-line argument "level" names
// ("level=Samples\level.tlx"; the host hands everything after "--" on its
// command line to the engine), through the console command "Core.StartGame"
// and ZT_Game's loading state, which loads the archive through the
// asynchronous loader. Without the argument the front end idles.
//
//   ZT_Core::SetPendingGameState(ZT_Core::GetInGameState());   // starts the level at the next frame
//
// Threads: main thread only; the three start-up threads touch only their
// own state object's atomics.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameState_Base.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>

class Tolva_Platform_Thread;
class Tolva_Blueprint;
class Tolva_Shake;
class Tolva_VideoToTexture;
class Tolva_Dialogue_Line;
class Tolva_FSFX_Handler;

// One core state. Enter and Exit run at the top of MainLoop when the state
// comes and goes; Execute once per frame while it is current.
class ZT_Core_GameState : public ZT_GameState_Base
{
public:
    using ZT_GameState_Base::ZT_GameState_Base;
    virtual ~ZT_Core_GameState() = default;

    virtual void Enter() {}
    virtual void Execute() {}
    virtual void Exit() {}
    // The lobby is going away; nothing in most states.
    virtual void OnLobbyTerminating() {}
};

// The first state: logo movie, legal screen and the game's data, then the
// front end. Each start-up thread signals its semaphore as its very last
// action. While the movie plays the state polls; once nothing plays (no
// movie, or it has ended) there is nothing left to show, so the state waits
// on the semaphores of the threads still running: with nothing to play the
// front end always comes at the first frame's end, whatever the threads'
// timing.
class ZT_Core_GameState_Startup_Game : public ZT_Core_GameState
{
public:
    // A logo movie above this size is not read (it would size the buffer).
    static constexpr unsigned kuMaxLogoMovieBytes = 64u << 20;
    static constexpr char const* kszLogoMovie = "FMV\\vantor.mp4";

    ZT_Core_GameState_Startup_Game() : ZT_Core_GameState(0, "Startup") {}
    void Enter() override;
    void Execute() override;
    void Exit() override;

    // Where the start-up stands (tests and diagnostics).
    bool IsMovieLoaded() const { return m_xMovie.IsDone(); }
    bool IsMovieFinished() const { return m_bMovieFinished; }
    bool IsLegalScreenLoaded() const { return m_xLegalScreen.IsDone(); }
    bool IsCommonInitialiseStarted() const { return m_xCommonInit.IsStarted(); }
    bool IsCommonInitialiseDone() const { return m_xCommonInit.IsDone(); }
    // The logo movie's bytes in memory (0: none, or no longer).
    unsigned GetMovieBytes() const { return m_uMovieBytes; }
    // The frames this state has run since it was entered.
    unsigned GetFrames() const { return m_uFrames; }

private:
    // One start-up thread: started, then done (set by the thread, then its
    // semaphore signalled), then waited for (once) by the main thread.
    class Loader
    {
    public:
        explicit Loader(char const* szName) : m_szName(szName), m_xFinished(szName, 0, 1) {}
        bool Start(void (*pfnThread)(void const*), void const* pArgument);
        void MarkDone() { m_bDone.store(true); }
        void Signal() { m_xFinished.Platform_Signal(); }
        void Wait();
        void Clear()
        {
            m_bStarted = false;
            m_bWaited = false;
            m_bDone.store(false);
        }
        bool IsStarted() const { return m_bStarted; }
        bool IsDone() const { return m_bDone.load(); }

    private:
        char const* m_szName;
        Tolva_Semaphore m_xFinished;
        bool m_bStarted = false;
        bool m_bWaited = false;
        std::atomic<bool> m_bDone{false};
    };

    static void ThreadFunc_LoadFMV(void const* pThis);
    static void ThreadFunc_LoadLegalScreen(void const* pThis);
    static void ThreadFunc_CommonInitialise(void const* pThis);
    void WaitForThreads();
    void FreeMovie();

    unsigned char* m_pucMovie = nullptr;
    unsigned m_uMovieBytes = 0;
    int m_iMovieFile = -1;
    bool m_bMovieFinished = false;
    bool m_bCloudConnected = false;
    unsigned m_uFrames = 0;
    Loader m_xMovie{"Load Vnt FMV"};
    Loader m_xLegalScreen{"Load legal screen"};
    Loader m_xCommonInit{"Common init thread"};
};

class ZT_Core_GameState_FrontEnd : public ZT_Core_GameState
{
public:
    ZT_Core_GameState_FrontEnd() : ZT_Core_GameState(1, "FrontEnd") {}
    void Enter() override;
    void Execute() override;
    void Exit() override;
    void Test_Reset() { m_bCommandLineLevelTried = false; }

private:
    // The command-line level is started once per run.
    bool m_bCommandLineLevelTried = false;
};

class ZT_Core_GameState_InGame : public ZT_Core_GameState
{
public:
    ZT_Core_GameState_InGame() : ZT_Core_GameState(2, "InGame") {}
    void Enter() override;
    void Execute() override;
    void Exit() override;
    void OnLobbyTerminating() override;
};

// Between two multiplayer maps (and a reload of the current level): leaves
// the level-play machine and enters it again at the next frame.
class ZT_Core_GameState_Rotating : public ZT_Core_GameState
{
public:
    ZT_Core_GameState_Rotating() : ZT_Core_GameState(3, "Rotating") {}
    void Enter() override { m_bEndedByLobby = false; }
    void Execute() override;
    void OnLobbyTerminating() override { m_bEndedByLobby = true; }
    bool WasEndedByLobby() const { return m_bEndedByLobby; }

private:
    bool m_bEndedByLobby = false;
};

class ZT_Core_GameState_ShuttingDown : public ZT_Core_GameState
{
public:
    ZT_Core_GameState_ShuttingDown() : ZT_Core_GameState(4, "ShuttingDown") {}
    void Enter() override { m_bFinished = false; }
    void Execute() override;
    bool IsFinished() const { return m_bFinished; }

private:
    bool m_bFinished = false;
};

class ZT_Core
{
public:
    static constexpr unsigned short kusEntityClassificationPlayer = 0x8002;

    // Life cycle, through the engine's Project_ hooks.
    static void EarlyInitialise();
    static void LateInitialise();
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    static void Reset();
    static void Shutdown();
    // One frame; false once the game has shut down.
    static bool MainLoop();
    static void Platform_Update();

    // The game's data that needs the shared archive (the common-
    // initialisation thread; see the header's order).
    static void Startup_CommonFileDependentInitialise();
    // The front end's profile loading, with the statistics running around it.
    static void FrontEnd_LoadProfile();
    // Whether the front-end core state is the current one.
    static bool IsFrontEndStateCurrent() { return s_pxGameState == &s_xZT_GAMESTATE_FRONT_END; }

    // The engine's camera shakes, movies, cutscene time scale, entity
    // properties and look-at triggers ask the game through hooks that
    // LateInitialise installs and Shutdown takes out again.
    // A shake's camera: 0 for a source that is the local player (its guid
    // or its actor's), -1 for any other.
    static int GetCameraIndex(unsigned int uGuid);
    // True (the shake is left out) while the fixed debug camera is on.
    static bool CullCameraShakeCallback(Tolva_Shake const& rxShake, int iCameraIndex);
    // Whether look-at triggers may count the player of a camera: not while
    // the local player's bullet camera runs or the fixed debug camera is on.
    static bool GetCanLookAtTriggerTrigger(int iCameraIndex);
    // A movie holds the camera shakes while it plays.
    static void OnStartFMV(Tolva_VideoToTexture* pxVideo);
    static void OnEndFMV();
    // The dialogue's speakers and templates (ZT_Core_DialogueHooks.cpp): a
    // player-info speaker speaks through its actor; in the asymmetric co-op
    // mode the stand-in speakers 504 and 505 are the players of slots 0 and
    // 1. A line's template stays the line's own while a cutscene holds the
    // camera (and, until the co-op roles' line templates exist, otherwise too).
    static void GetDialogueGuid(unsigned int uCharacterHash, unsigned int& ruGuid);
    static void ProjectPlayLineGetTemplate(Tolva_Dialogue_Line const* pxLine, unsigned int uSpeakerGuid,
                                           unsigned int& ruTemplateHash);

    // Entering the background while in game pauses the game, as the pause
    // menu would. No menu exists yet to resume it, so becoming active again
    // resumes a pause that the background made (and only that one).
    static void HandleEnterBackground();
    static void HandleBecomeActive();
    static bool IsPausedByBackground() { return s_bPausedByBackground; }

    // Core states (s_xZT_GAMESTATE_...). The state objects are compared by address.
    static ZT_Core_GameState_Startup_Game* GetStartupState() { return &s_xZT_GAMESTATE_STARTUP; }
    static ZT_Core_GameState_FrontEnd* GetFrontEndState() { return &s_xZT_GAMESTATE_FRONT_END; }
    static ZT_Core_GameState_InGame* GetInGameState() { return &s_xZT_GAMESTATE_IN_GAME; }
    static ZT_Core_GameState_Rotating* GetRotatingState() { return &s_xZT_GAMESTATE_ROTATING; }
    static ZT_Core_GameState_ShuttingDown* GetShuttingDownState() { return &s_xZT_GAMESTATE_SHUTTING_DOWN; }
    static ZT_Core_GameState* GetGameState() { return s_pxGameState; }
    static ZT_Core_GameState* GetPendingGameState() { return s_pxPendingGameState; }
    // Takes over at the top of the next MainLoop; a later request before
    // then replaces an earlier one. Null cancels.
    static void SetPendingGameState(ZT_Core_GameState* pxState) { s_pxPendingGameState = pxState; }
    static void OnLobbyTerminating();

    // Flags of the match flow.
    static bool IsManualExitGame() { return s_bManualExitGame; }
    static bool IsToFrontEndFromInGame() { return s_bIsToFrontEndFromInGame; }
    static void SetManualExitGame(bool bManual) { s_bManualExitGame = bManual; }
    static void SetToFrontEndFromInGame(bool bFromInGame) { s_bIsToFrontEndFromInGame = bFromInGame; }
    static bool IsReturnedToLobbyByPartner() { return s_bReturnedToLobbyByPartner; }
    static void SetReturnedToLobbyByPartner(bool bReturned) { s_bReturnedToLobbyByPartner = bReturned; }
    // Whether this process serves the game (the settings' flag); refreshed
    // every frame.
    static bool IsServer();
    static void SetIsServer(bool bServer);
    // Whether the last controller check found the player's controller gone.
    static bool IsControllerDisconnected() { return s_bControllerDisconnected; }

    // Network set-up: a running network is shut down first.
    static void InitialiseNetwork(bool bServer);
    static void ShutdownNetwork();
    static bool IsNetworkInitialised() { return s_bNetworkInitialised; }

    // Leaving and restarting.
    static void QuitToFrontEnd();
    static void ManualGameExit();
    static void RestartLevel();
    static void RequestQuit();

    // Whether the data blocks of a level file (or of a pack tag such as
    // "_multiplayer") are on the device; the platform half answers.
    static bool AreBlocksDownloaded(char const* szName);
    static bool Platform_AreBlocksDownloaded(char const* szName);
    static void SpeculativeLevelPrefetchHint(char const* szLevelName);
    // A file the game expects to read soon (bUrgent: next); the platform
    // may start fetching it. Nothing on this platform: every file is local.
    static void Platform_PrefetchHint(char const* szFileName, bool bUrgent, bool bFlag);
    // Whether list boxes take clicks (taps) on this platform.
    static bool Platform_ShouldAcceptListboxClickInput();
    // A loading state (the level-play machine's, the front end's) begins and
    // ends: the platform half may change what it does while data loads.
    static void Platform_OnEnterStateLoading();
    static void Platform_OnExitStateLoading();

    // Full-screen effect values in the game's handler: an effect by hash, or
    // the effect a blueprint's hash parameter names, raised or faded to the
    // value over the time; value 0 fades the effect out and away. Only a
    // stored template can be raised; effect 0 and values that are not
    // finite are refused.
    static void SetFSFXValue(unsigned uEffect, float fValue, float fFadeTime);
    static void SetFSFXValue(Tolva_Blueprint const& xBlueprint, unsigned uParamHash, float fValue, float fFadeTime);
    static void ResetFSFXValue(Tolva_Blueprint const& xBlueprint, unsigned uParamHash);
    static bool GetFSFXValue(unsigned uEffect, float& rfValue);
    // The depth-of-field effect's four focus distances (near blur end, near
    // focus, far focus, far blur start, in metres), kept for the effect's
    // handler. Distances that are not finite are refused, as is effect 0.
    static void SetDoFFSFXFocusDistances(unsigned uEffect, float fNearBlur, float fNearFocus, float fFarFocus,
                                         float fFarBlur);
    // False when no distances were set for that effect.
    static bool GetDoFFSFXFocusDistances(unsigned uEffect, float (&rafDistances)[4]);
    // The game's own full-screen effect handler (beside the engine's default
    // one, drawn with it): made at the late initialisation, its values reset
    // with the core and the handler removed at shut-down.
    static constexpr unsigned kuFSFXHandlerID = 2;
    static void CreateFSFXHandler();
    static void DestroyFSFXHandler();
    static void ResetFSFXValues();
    static Tolva_FSFX_Handler* GetFSFXHandler();

    // "Core.StartGame": only in the front end; the level is ZT_Game's level
    // file (the command-line level while the menus are not built).
    static bool ConsoleCmd_StartGame(bool bHelp);

    static void Test_Reset();

private:
    static void SwapPendingState();
    static void RemoveEngineHooks();
    static void CheckControllerConnection();
    // The game systems' parts of the life cycle (ZT_Core_Startup.cpp).
    static void EarlyInitialiseGameSystems();
    static void LateInitialiseGameSystems();
    static void UpdateGameSystems();
    static void ShutdownGameSystems();
    static void AddGameConsoleCmdsAndVars();
    static void RemoveGameConsoleCmdsAndVars();

    static ZT_Core_GameState_Startup_Game s_xZT_GAMESTATE_STARTUP;
    static ZT_Core_GameState_FrontEnd s_xZT_GAMESTATE_FRONT_END;
    static ZT_Core_GameState_InGame s_xZT_GAMESTATE_IN_GAME;
    static ZT_Core_GameState_Rotating s_xZT_GAMESTATE_ROTATING;
    static ZT_Core_GameState_ShuttingDown s_xZT_GAMESTATE_SHUTTING_DOWN;
    static ZT_Core_GameState* s_pxGameState;
    static ZT_Core_GameState* s_pxPendingGameState;
    static bool s_bManualExitGame;
    static bool s_bIsToFrontEndFromInGame;
    static bool s_bReturnedToLobbyByPartner;
    static bool s_bControllerDisconnected;
    static bool s_bNetworkInitialised;
    static bool s_bConsoleRegistered;
    static bool s_bPausedByBackground;
};
