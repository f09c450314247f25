#pragma once
// ZT_Game: the level-play state machine that runs inside the in-game core
// state (ZT_Core). Initialise enters the loading state; Update swaps a
// pending state in at its top (old state's Exit, new state's Enter), then
// runs the current state once.
//
//   loading -> (server) waiting for clients / (client) waiting for the
//   dedicated server -> joining -> finishing initialisation -> intro movie
//   -> starting playing -> playing 10 -> finishing playing 13 -> end game 14
//   restart:  Restart()               -> resetting -> starting playing
//   reload:   ReloadCurrentGame()     -> terminated, rotate -> (core) rotating -> loading
//   checkpoint: RequestStartCheckpointGame(keep, toCheckpoint)
//             -> terminated, rotate to checkpoint / mid-level -> rotating -> loading
//   leave:    Terminate()             -> terminated -> (core) front end
//
// A level started to continue from its checkpoint asks the game core for a
// checkpoint load once its archive has loaded; a reload clears the
// checkpoint block.
//
// The loading state loads the level file (SetLevelFileName; while the menus
// are not built the front end gives the command-line "level") through the
// asynchronous loader and waits for it by its state: frame by frame while a
// loading screen shows, else at once (BlockUntilLoadIsComplete), so that
// without a loading screen a level always starts playing at the same frame. An archive that does
// not open or load gives a console line and the level plays an empty world.
// While playing, the state executes the engine's frame sequence
// (Tolva_MainLoop::s_xSequence) with the game's own steps in it
// (CustomiseMainLoop, at late initialisation).
//
// Level play (ZT_Game_LevelPlay.cpp). When the level's archive has loaded
// (or an empty world is played) and again when a level is reset, its
// players are initialised: the shared modules learn the level (its base
// mission), the statistics start, the collision descriptors and the AI
// dialogue are set up, and one local player is made (the stand-in of
// ZT_Player_Manager) and becomes the game core's, whose player
// initialisation then ends. When playing starts the level's filter becomes
// the mode's active one. When the level ends (left, reloaded, restarted or
// reset) the modules and statistics end it (completed when play finished
// with success; its play time and leaderboards
// recorded, the session reset when it is reset), the actors' tree is reset
// and the local player goes; a level ends once for each initialisation.
// The save-game system's update runs in the loading and waiting states too;
// the intro movie state checks the controller type, the end game state
// tells the input handler the game ended.
//
// State identifiers (each state publishes its own when it is entered, for
// the lobby's game data): 0 invalid, 1 loading, 2 waiting for the dedicated
// server, 3 waiting for clients, 4 joining, 5 finishing initialisation,
// 6 intro movie, 7 starting playing, 8 resetting, 9 restarting, 10 playing,
// 11 terminated, 12 terminated rotate, 13 finishing playing, 14 end game,
// 15 terminated rotate to checkpoint, 16 terminated rotate mid-level.
// Playing 10, finishing playing 13 and end game 14 are fixed by the lobby
// data other machines read; the others are this machine's own.
//
// Times are game time: the states count the frame times Update is given
// (no clock is read), so a wait for the other machines (a server's for its
// clients, a client's for the server) gives up after 190 s of frames with
// disconnect reason 11.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/Core/ZT_GameState_Base.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_String;

class ZT_Game_GameState : public ZT_GameState_Base
{
public:
    using ZT_GameState_Base::ZT_GameState_Base;
    virtual ~ZT_Game_GameState() = default;

    virtual void Enter() {}
    // fFrameTime: the frame's game time in seconds.
    virtual void Execute(float /*fFrameTime*/) {}
    virtual void Exit() {}
    virtual void OnLobbyTerminating() {}
};

class ZT_Game_GameState_Loading : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Loading() : ZT_Game_GameState(1, "Loading") {}
    void Enter() override;
    void Execute(float fFrameTime) override;
    void Exit() override;
    // Whether the last load left a level (false: an empty world).
    bool DidLevelLoad() const { return m_bLevelLoaded; }

private:
    bool m_bLoading = false;
    bool m_bLevelLoaded = false;
};

// A wait for the other machines that gives up after kfMaxWaitSeconds of
// game time: disconnect reason 11, and the level ends (terminated).
class ZT_Game_GameState_Wait : public ZT_Game_GameState
{
public:
    static constexpr float kfMaxWaitSeconds = 190.0f;
    static constexpr int kiTimedOutDisconnectReason = 11;
    using ZT_Game_GameState::ZT_Game_GameState;
    void Enter() override { m_fWaited = 0.0f; }
    void Execute(float fFrameTime) override;
    float GetSecondsWaited() const { return m_fWaited; }

protected:
    // Whether the wait is over; then the next state.
    virtual bool IsDone() const = 0;
    virtual ZT_Game_GameState* GetNextState() const = 0;

private:
    float m_fWaited = 0.0f;
};

// Server: every client has reported ready (always so without a lobby) and
// no client is still being brought into the game (ZT_Server's client
// initialisation, which it runs each frame).
class ZT_Game_GameState_WaitForClients : public ZT_Game_GameState_Wait
{
public:
    ZT_Game_GameState_WaitForClients() : ZT_Game_GameState_Wait(3, "WaitForClients") {}
    void Execute(float fFrameTime) override;

protected:
    bool IsDone() const override;
    ZT_Game_GameState* GetNextState() const override;
};

// Client: waits for the server to confirm the join (JoinRequestConfirmed).
class ZT_Game_GameState_WaitForDedicatedServer : public ZT_Game_GameState_Wait
{
public:
    ZT_Game_GameState_WaitForDedicatedServer() : ZT_Game_GameState_Wait(2, "WaitForDedicatedServer") {}

protected:
    bool IsDone() const override;
    ZT_Game_GameState* GetNextState() const override;
};

class ZT_Game_GameState_Joining : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Joining() : ZT_Game_GameState(4, "Joining") {}
    void Execute(float fFrameTime) override;
};

class ZT_Game_GameState_FinishingInitialisation : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_FinishingInitialisation() : ZT_Game_GameState(5, "FinishingInitialisation") {}
    void Execute(float fFrameTime) override;
};

// Waits while a movie plays (the level's intro movie when one is started).
class ZT_Game_GameState_Intro_FMV : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Intro_FMV() : ZT_Game_GameState(6, "IntroFMV") {}
    // Whether the next enter plays a movie, and the level's outro instead
    // of its intro; by default the intro plays.
    void SetMovie(bool bPlay, bool bOutro)
    {
        m_bPlayMovie = bPlay;
        m_bOutro = bOutro;
    }
    void Enter() override;
    void Execute(float fFrameTime) override;
    void Exit() override;

private:
    bool m_bPlayMovie = true;
    bool m_bOutro = false;
};

class ZT_Game_GameState_StartingPlaying : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_StartingPlaying() : ZT_Game_GameState(7, "StartingPlaying") {}
    void Execute(float fFrameTime) override;
};

class ZT_Game_GameState_Resetting : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Resetting() : ZT_Game_GameState(8, "Resetting") {}
    void Enter() override;
    void Execute(float fFrameTime) override;
};

// The whole level again from its archive; the network stays.
class ZT_Game_GameState_Restarting : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Restarting() : ZT_Game_GameState(9, "Restarting") {}
    void Execute(float fFrameTime) override;
};

class ZT_Game_GameState_Playing : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Playing() : ZT_Game_GameState(10, "Playing") {}
    void Enter() override;
    void Execute(float fFrameTime) override;
    // Leaving play settles the statistics of the play (completed when the
    // play was finished with success) and the leaderboards.
    void Exit() override;
    // Frames the state has executed the frame sequence since it was entered.
    unsigned GetFramesPlayed() const { return m_uFrames; }
    // Set by ZT_Game::FinishPlaying: the play ends completed (kept until
    // play is entered again).
    void SetCompleted(bool bCompleted) { m_bCompleted = bCompleted; }
    bool IsCompleted() const { return m_bCompleted; }

private:
    unsigned m_uFrames = 0;
    bool m_bCompleted = false;
};

class ZT_Game_GameState_FinishingPlaying : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_FinishingPlaying() : ZT_Game_GameState(13, "FinishingPlaying") {}
    void Enter() override;
    void Execute(float fFrameTime) override;
    // Set by ZT_Game::FinishPlaying before the state is entered; read by
    // the game-over and mission-complete pages and by analytics.
    bool IsSuccess() const { return m_bSuccess; }
    unsigned GetEndReason() const { return m_uEndReason; }
    void SetResult(bool bSuccess, unsigned uEndReason)
    {
        m_bSuccess = bSuccess;
        m_uEndReason = uEndReason;
    }

private:
    bool m_bSuccess = false;
    unsigned m_uEndReason = 0;
};

// The level is over; stays until the player (or the match flow) leaves.
class ZT_Game_GameState_EndGame : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_EndGame() : ZT_Game_GameState(14, "EndGame") {}
    void Enter() override;
    // The frame sequence no longer runs, but the menus do (the end page is
    // updated, takes input and is drawn); a co-operative campaign or
    // overwatch server goes on bringing clients in.
    void Execute(float fFrameTime) override;
};

// The level ends for good: back to the front end.
class ZT_Game_GameState_Terminated : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_Terminated() : ZT_Game_GameState(11, "Terminated") {}
    void Execute(float fFrameTime) override;
};

// The level ends to be loaded again (a reload, the next map, a checkpoint):
// the core passes through its rotating state back into the level-play machine.
class ZT_Game_GameState_TerminatedRotate : public ZT_Game_GameState
{
public:
    ZT_Game_GameState_TerminatedRotate(unsigned uStateIndex, char const* szName)
        : ZT_Game_GameState(uStateIndex, szName)
    {
    }
    void Enter() override;
    void Execute(float fFrameTime) override;
};

class ZT_Game
{
public:
    static constexpr unsigned kuLevelBankID = Tolva_GetHashID("Level");
    static constexpr unsigned kuLevelTextureResetGroup = 2;
    static constexpr unsigned kuMaxLevelFileName = 256;

    // Life cycle: Initialise when the in-game core state is entered (the
    // loading state becomes pending), Shutdown when it is left.
    static void Initialise();
    static void Update(float fFrameTime);
    static void Shutdown();
    static bool IsInitialised() { return s_bInitialised; }
    // Adds the game's steps to the frame sequence (late initialisation).
    static void CustomiseMainLoop();
    static void RemoveFromMainLoop();

    // The states (s_xZT_GAMESTATE_...), compared by address.
    static ZT_Game_GameState* GetInvalidState() { return &s_xZT_GAMESTATE_INVALID; }
    static ZT_Game_GameState_Loading* GetLoadingState() { return &s_xZT_GAMESTATE_LOADING; }
    static ZT_Game_GameState_WaitForDedicatedServer* GetWaitForDedicatedServerState() { return &s_xZT_GAMESTATE_WAIT_FOR_DEDICATED_SERVER; }
    static ZT_Game_GameState_WaitForClients* GetWaitForClientsState() { return &s_xZT_GAMESTATE_WAIT_FOR_CLIENTS; }
    static ZT_Game_GameState_Joining* GetJoiningState() { return &s_xZT_GAMESTATE_JOINING; }
    static ZT_Game_GameState_FinishingInitialisation* GetFinishingInitialisationState() { return &s_xZT_GAMESTATE_FINISHING_INITIALISATION; }
    static ZT_Game_GameState_Intro_FMV* GetIntroFMVState() { return &s_xZT_GAMESTATE_INTRO_FMV; }
    static ZT_Game_GameState_StartingPlaying* GetStartingPlayingState() { return &s_xZT_GAMESTATE_STARTING_PLAYING; }
    static ZT_Game_GameState_Resetting* GetResettingState() { return &s_xZT_GAMESTATE_RESETTING; }
    static ZT_Game_GameState_Restarting* GetRestartingState() { return &s_xZT_GAMESTATE_RESTARTING; }
    static ZT_Game_GameState_Playing* GetPlayingState() { return &s_xZT_GAMESTATE_PLAYING; }
    static ZT_Game_GameState_Terminated* GetTerminatedState() { return &s_xZT_GAMESTATE_TERMINATED; }
    static ZT_Game_GameState_TerminatedRotate* GetTerminatedRotateState() { return &s_xZT_GAMESTATE_TERMINATED_ROTATE; }
    static ZT_Game_GameState_FinishingPlaying* GetFinishingPlayingState() { return &s_xZT_GAMESTATE_FINISHING_PLAYING; }
    static ZT_Game_GameState_EndGame* GetEndGameState() { return &s_xZT_GAMESTATE_END_GAME; }
    static ZT_Game_GameState_TerminatedRotate* GetTerminatedRotateToCheckpointState() { return &s_xZT_GAMESTATE_TERMINATED_ROTATE_TO_CHECKPOINT; }
    static ZT_Game_GameState_TerminatedRotate* GetTerminatedRotateMidLevelState() { return &s_xZT_GAMESTATE_TERMINATED_ROTATE_MID_LEVEL; }

    static ZT_Game_GameState* GetGameState() { return s_pxGameState; }
    static ZT_Game_GameState* GetPendingGameState() { return s_pxPendingGameState; }
    static void SetPendingGameState(ZT_Game_GameState* pxState) { s_pxPendingGameState = pxState; }
    // The identifier this machine last published for the lobby's game data.
    static unsigned GetPublishedGameStateID() { return s_uPublishedGameStateID; }

    // The level file the loading state loads.
    static void SetLevelFileName(char const* szFileName);
    static char const* GetLevelFileName() { return s_acLevelFileName; }

    // Requests (each takes effect at the next Update).
    static void Restart();
    static void ReloadCurrentGame(bool bKeepFilters);
    static void RequestStartCheckpointGame(bool bKeepNetwork, bool bToCheckpoint);
    static void FinishPlaying(bool bSuccess, unsigned uEndReason);
    // Once the game is ending (the settings' flag): FinishPlaying with the
    // match's end message (its completed flag, its end state), unless that
    // is already the next state. The playing state's step.
    static void FinishPlayingWhenGameEnding();
    static void Terminate();
    // The server confirmed this machine's join: its local player answers
    // that it is connected (0x00AF), which starts the match for it.
    static void JoinRequestConfirmed();
    static bool IsJoinConfirmed() { return s_bJoinConfirmed; }
    static void StartNextGame();

    static void SetContinueFromCheckPoint(bool bContinue) { s_bContinueFromCheckPoint = bContinue; }
    static bool IsContinueFromCheckPoint() { return s_bContinueFromCheckPoint; }
    static bool IsKeepNetwork() { return s_bKeepNetwork; }
    static void SetEntityDataExtension(Tolva_String const& xExtension);
    static char const* GetEntityDataExtension() { return s_acEntityDataExtension; }
    static bool HasError() { return s_iNetworkDisconnectReason != 0; }
    static int GetNetworkDisconnectReason() { return s_iNetworkDisconnectReason; }
    static void SetNetworkDisconnectReason(int iReason) { s_iNetworkDisconnectReason = iReason; }
    // The entity data file the level loaded (the level file while levels
    // carry their entities; empty for an empty world), and the one a start
    // asked for (a checkpoint's or a mid-level start's; empty for none).
    static char const* GetLoadedEntityDataFileName() { return s_acLoadedEntityDataFileName; }
    static void SetLoadedEntityDataFileName(char const* szFileName);
    static char const* GetRequestedEntityDataFileName() { return s_acRequestedEntityDataFileName; }
    static void SetRequestedEntityDataFileName(char const* szFileName);

    // Level play (see above).
    static void InitialisePlayers();
    static void OnStartPlaying();
    static void EndLevel(bool bResetting);
    // The analytics level report of a playing frame (once play has started).
    static void UpdateAnalyticsLevel();
    static bool ArePlayersInitialised() { return s_bPlayersInitialised; }
    // Whether the level's end counts it as completed (play finished with success).
    static bool IsLevelCompleted() { return s_bLevelCompleted; }

    static void ClearReasonForDisconnection() { s_iNetworkDisconnectReason = 0; }
    static bool IsHostRequestedFMVSkip() { return s_bHostRequestedFMVSkip; }
    static void SetHostRequestedFMVSkip(bool bSkip) { s_bHostRequestedFMVSkip = bSkip; }


    // Seconds the level has been played (kept in saves): counted while the
    // playing state runs, not while a movie plays.
    static float GetTimeInSave() { return s_fTimeInSave; }
    static void SetTimeInSave(float fSeconds) { s_fTimeInSave = fSeconds; }

    static void OnLobbyTerminating();
    static void Test_Reset();

private:
    friend class ZT_Game_GameState_Loading;
    friend class ZT_Game_GameState_Restarting;
    friend class ZT_Game_GameState_FinishingPlaying;
    static void SwapPendingState();
    // The state's index, kept here and in byte 12 of the local lobby data (ZT_Game_LobbyPublish.cpp).
    static void Publish(unsigned uStateID);

    static ZT_Game_GameState s_xZT_GAMESTATE_INVALID;
    static ZT_Game_GameState_Loading s_xZT_GAMESTATE_LOADING;
    static ZT_Game_GameState_WaitForDedicatedServer s_xZT_GAMESTATE_WAIT_FOR_DEDICATED_SERVER;
    static ZT_Game_GameState_WaitForClients s_xZT_GAMESTATE_WAIT_FOR_CLIENTS;
    static ZT_Game_GameState_Joining s_xZT_GAMESTATE_JOINING;
    static ZT_Game_GameState_FinishingInitialisation s_xZT_GAMESTATE_FINISHING_INITIALISATION;
    static ZT_Game_GameState_Intro_FMV s_xZT_GAMESTATE_INTRO_FMV;
    static ZT_Game_GameState_StartingPlaying s_xZT_GAMESTATE_STARTING_PLAYING;
    static ZT_Game_GameState_Resetting s_xZT_GAMESTATE_RESETTING;
    static ZT_Game_GameState_Restarting s_xZT_GAMESTATE_RESTARTING;
    static ZT_Game_GameState_Playing s_xZT_GAMESTATE_PLAYING;
    static ZT_Game_GameState_Terminated s_xZT_GAMESTATE_TERMINATED;
    static ZT_Game_GameState_TerminatedRotate s_xZT_GAMESTATE_TERMINATED_ROTATE;
    static ZT_Game_GameState_FinishingPlaying s_xZT_GAMESTATE_FINISHING_PLAYING;
    static ZT_Game_GameState_EndGame s_xZT_GAMESTATE_END_GAME;
    static ZT_Game_GameState_TerminatedRotate s_xZT_GAMESTATE_TERMINATED_ROTATE_TO_CHECKPOINT;
    static ZT_Game_GameState_TerminatedRotate s_xZT_GAMESTATE_TERMINATED_ROTATE_MID_LEVEL;
    static ZT_Game_GameState* s_pxGameState;
    static ZT_Game_GameState* s_pxPendingGameState;
    static unsigned s_uPublishedGameStateID;
    static bool s_bInitialised;
    static bool s_bContinueFromCheckPoint;
    static bool s_bKeepNetwork;
    static bool s_bJoinConfirmed;
    static bool s_bHostRequestedFMVSkip;
    static int s_iNetworkDisconnectReason;
    static float s_fTimeInSave;
    static char s_acLevelFileName[kuMaxLevelFileName];
    static char s_acEntityDataExtension[32];
    static inline char s_acLoadedEntityDataFileName[kuMaxLevelFileName] = {};
    static inline char s_acRequestedEntityDataFileName[kuMaxLevelFileName] = {};
    static inline bool s_bPlayersInitialised = false;
    // Play finished with success since the players were initialised.
    static inline bool s_bLevelCompleted = false;
    // The analytics level is open (from the start of play to the level's end).
    static inline bool s_bAnalyticsLevelOpen = false;
};
