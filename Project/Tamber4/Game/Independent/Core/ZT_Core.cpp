#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_FMV.h"

#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_CompoundAnimation_Kinds.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_DialogueHooks.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_Movies.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityProperties.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event_TimeScale.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cmath>
#include <new>

namespace ZT_Core_Local
{
namespace
{
// The gamepad's controller slot: the one controller that can go away.
constexpr unsigned kuPadSlot = 4;
bool g_bPadWasConnected = false;

// The level the command line names ("level=..."), or false. A name that
// fills the buffer may have been cut: it is refused rather than loaded as
// another file.
bool GetCommandLineLevel(char* szBuffer, unsigned uSize)
{
    unsigned const uCopied = Tolva_CommandLine::GetStringArgument("level", szBuffer, uSize);
    if (uCopied >= uSize)
    {
        Tolva_CommandConsole::Printf("Core: the command-line level name is longer than %u characters: not started",
                                     uSize - 2);
        return false;
    }
    return uCopied > 1;
}
}  // namespace
}  // namespace ZT_Core_Local

ZT_Core_GameState_Startup_Game ZT_Core::s_xZT_GAMESTATE_STARTUP;
ZT_Core_GameState_FrontEnd ZT_Core::s_xZT_GAMESTATE_FRONT_END;
ZT_Core_GameState_InGame ZT_Core::s_xZT_GAMESTATE_IN_GAME;
ZT_Core_GameState_Rotating ZT_Core::s_xZT_GAMESTATE_ROTATING;
ZT_Core_GameState_ShuttingDown ZT_Core::s_xZT_GAMESTATE_SHUTTING_DOWN;
ZT_Core_GameState* ZT_Core::s_pxGameState = nullptr;
ZT_Core_GameState* ZT_Core::s_pxPendingGameState = nullptr;
bool ZT_Core::s_bManualExitGame = false;
bool ZT_Core::s_bIsToFrontEndFromInGame = false;
bool ZT_Core::s_bReturnedToLobbyByPartner = false;
bool ZT_Core::s_bControllerDisconnected = false;
bool ZT_Core::s_bNetworkInitialised = false;
bool ZT_Core::s_bConsoleRegistered = false;
bool ZT_Core::s_bPausedByBackground = false;

// ---- Start-up ------------------------------------------------------------

bool ZT_Core_GameState_Startup_Game::Loader::Start(void (*pfnThread)(void const*), void const* pArgument)
{
    Clear();
    Tolva_Platform_Thread xThread;
    m_bStarted = Tolva_Thread_System::Platform_CreateThread(xThread, m_szName, pfnThread, pArgument,
                                                            TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                            Tolva_Thread_System::THREAD_PRIORITY_LOW);
    if (!m_bStarted)
        Tolva_CommandConsole::Printf("Core: the \"%s\" thread could not start", m_szName);
    return m_bStarted;
}

void ZT_Core_GameState_Startup_Game::Loader::Wait()
{
    if (!m_bStarted || m_bWaited)
        return;
    m_xFinished.Platform_Wait();
    m_bWaited = true;
}

void ZT_Core_GameState_Startup_Game::WaitForThreads()
{
    m_xMovie.Wait();
    m_xLegalScreen.Wait();
    m_xCommonInit.Wait();
}

void ZT_Core_GameState_Startup_Game::Enter()
{
    WaitForThreads();
    m_xMovie.Clear();
    m_xLegalScreen.Clear();
    m_xCommonInit.Clear();
    m_bMovieFinished = false;
    m_bCloudConnected = false;
    m_uFrames = 0;
    FreeMovie();

    // The logo movie is optional: without it (or with one too large to
    // hold, or unreadable) start-up goes on as if it had played.
    if (Tolva_FileAccess::Platform_FileExists(kszLogoMovie))
    {
        m_iMovieFile = Tolva_FileAccess::OpenRaw(kszLogoMovie);
        unsigned const uSize = m_iMovieFile != -1 ? Tolva_FileAccess::Platform_GetFileSize(m_iMovieFile) : 0;
        if (uSize > kuMaxLogoMovieBytes)
            Tolva_CommandConsole::Printf("Core: the logo movie \"%s\" is %u bytes, above %u: not played", kszLogoMovie,
                                         uSize, kuMaxLogoMovieBytes);
        else if (uSize > 0)
        {
            m_pucMovie = new (std::nothrow) unsigned char[uSize];
            m_uMovieBytes = m_pucMovie ? uSize : 0;
        }
        if (m_pucMovie && !m_xMovie.Start(&ThreadFunc_LoadFMV, this))
            FreeMovie();
        if (!m_pucMovie && m_iMovieFile != -1)
        {
            Tolva_FileAccess::Close(m_iMovieFile);
            m_iMovieFile = -1;
        }
    }
    if (!m_xMovie.IsStarted())
        m_xMovie.MarkDone();
    ZT_Core_Movies::OnStartupEnter();
    // A thread that cannot start does its work here.
    if (!m_xLegalScreen.Start(&ThreadFunc_LoadLegalScreen, this))
    {
        ZT_FrontEnd::LoadLegalScreen();
        m_xLegalScreen.MarkDone();
    }
}

void ZT_Core_GameState_Startup_Game::Execute()
{
    ++m_uFrames;
    // The game's data is built once the shared archive is in: the
    // asynchronous loader has nothing left to load.
    if (!m_xCommonInit.IsStarted() && !m_xCommonInit.IsDone() &&
        Tolva_AsyncLoader::GetState() == Tolva_AsyncLoader::STATE_IDLE &&
        !m_xCommonInit.Start(&ThreadFunc_CommonInitialise, this))
        m_xCommonInit.MarkDone();

    if (!m_bMovieFinished)
    {
        // While the buffer loads nothing is on screen yet: wait for it (a
        // wait, not a try each frame, so that a run's frames never depend on
        // the thread's timing), then take the loader's signal.
        m_xMovie.Wait();
        ZT_FMV::TryTakeLoaded();
        // The movie player plays the buffer; the movie has ended once it no
        // longer plays (at once without a player or without a movie).
        if (ZT_Core_Movies::PlayLogo(m_pucMovie, m_uMovieBytes))
            return;
        m_bMovieFinished = true;
        FreeMovie();
    }

    // Nothing plays: what is left is the other two threads' work.
    m_xLegalScreen.Wait();
    if (!m_xCommonInit.IsDone() && !m_xCommonInit.IsStarted())
        return;  // the shared archive is still loading
    m_xCommonInit.Wait();
    // Cloud storage belongs to the main thread: connected once the data it
    // mirrors is known.
    if (!m_bCloudConnected)
    {
        m_bCloudConnected = true;
        Tolva_CloudStorage_System::Connect();
        // The scoreboard's columns follow the game mode, the main thread's
        // (a console line may set it while the common thread works).
        TOLVA_TRACED_CALL(ZT_Multiplayer_ScoreBoard::Initialise());
        // The engine's systems that read the shared archive's blueprints
        // (pose templates, the menu cutscenes) belong to the main thread.
        TOLVA_TRACED_CALL(Tolva_Core::PostCommonInitialise());
        // The kill feed's lifetimes and icons come from the item and HUD blueprints.
        TOLVA_TRACED_CALL(ZT_Multiplayer_GameMessageSystem::InitialiseFromBlueprints());
    }
    TOLVA_TRACED_CALL(ZT_DLC_System::LoadDLCHeadersBlocking());
    TOLVA_TRACED_CALL(ZT_FrontEnd::StartFrontEndLoad());
    Tolva_CommandConsole::Printf("Core: start-up done after %u frames", m_uFrames);
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
}

void ZT_Core_GameState_Startup_Game::Exit()
{
    // The threads use this object (the movie thread its buffer and file)
    // until they have signalled.
    WaitForThreads();
    FreeMovie();
}

void ZT_Core_GameState_Startup_Game::FreeMovie()
{
    delete[] m_pucMovie;
    m_pucMovie = nullptr;
    m_uMovieBytes = 0;
}

void ZT_Core_GameState_Startup_Game::ThreadFunc_LoadFMV(void const* pThis)
{
    auto* pxState = const_cast<ZT_Core_GameState_Startup_Game*>(static_cast<ZT_Core_GameState_Startup_Game const*>(pThis));
    ZT_FMV::Job xJob{pxState->m_pucMovie, 0, pxState->m_uMovieBytes, pxState->m_iMovieFile, false};
    if (!ZT_FMV::ThreadFunc_LoadFMV(&xJob))
    {
        Tolva_CommandConsole::Printf("Core: the logo movie \"%s\" could not be read: not played", kszLogoMovie);
        pxState->FreeMovie();
    }
    pxState->m_iMovieFile = xJob.iFile;
    pxState->m_xMovie.MarkDone();
    pxState->m_xMovie.Signal();
}

void ZT_Core_GameState_Startup_Game::ThreadFunc_LoadLegalScreen(void const* pThis)
{
    ZT_FrontEnd::LoadLegalScreen();
    auto* pxState = const_cast<ZT_Core_GameState_Startup_Game*>(static_cast<ZT_Core_GameState_Startup_Game const*>(pThis));
    pxState->m_xLegalScreen.MarkDone();
    pxState->m_xLegalScreen.Signal();
}

void ZT_Core_GameState_Startup_Game::ThreadFunc_CommonInitialise(void const* pThis)
{
    // The main thread touches none of the game's data until this thread
    // has signalled.
    ZT_Core::Startup_CommonFileDependentInitialise();
    auto* pxState = const_cast<ZT_Core_GameState_Startup_Game*>(static_cast<ZT_Core_GameState_Startup_Game const*>(pThis));
    pxState->m_xCommonInit.MarkDone();
    pxState->m_xCommonInit.Signal();
}

// ---- Front end -----------------------------------------------------------

void ZT_Core_GameState_FrontEnd::Enter()
{
    ZT_FrontEnd::Initialise();
    ZT_Lobby_System::Initialise();
    ZT_Core::FrontEnd_LoadProfile();
    ZT_Core_Movies::OnFrontEndEnter();
}

void ZT_Core_GameState_FrontEnd::Execute()
{
    using namespace ZT_Core_Local;
    ZT_SaveGame_System::Update();
    Tolva_CloudStorage_System::Update();
    // A machine joining a match from the command line looks for its host
    // before the front end starts.
    ZT_LanMatch::Search const eSearch =
        m_bCommandLineLevelTried ? ZT_LanMatch::SEARCH_NONE : ZT_LanMatch::UpdateSearch(Tolva_Timers::GetFrameTime());
    if (eSearch == ZT_LanMatch::SEARCH_GOING)
        return;
    ZT_FrontEnd::Update();
    ZT_Lobby_System::Update();
    // Without menus the level to play comes from the command line, once.
    if (m_bCommandLineLevelTried)
        return;
    m_bCommandLineLevelTried = true;
    if (eSearch == ZT_LanMatch::SEARCH_GAVE_UP)
        return;
    char acLevel[ZT_Game::kuMaxLevelFileName];
    if (!GetCommandLineLevel(acLevel, sizeof acLevel))
        return;
    ZT_Game::SetLevelFileName(acLevel);
    bool bStarted = false;
    if (Tolva_CommandConsole::Execute(L"Core.StartGame", &bStarted) && bStarted)
        ZT_LanMatch::ApplyToSettings();
}

void ZT_Core_GameState_FrontEnd::Exit()
{
    ZT_FrontEnd::Shutdown();
    ZT_Core_Movies::OnFrontEndExit();
}

// ---- In game and rotating ------------------------------------------------

void ZT_Core_GameState_InGame::Enter()
{
    ZT_Game::Initialise();
    ZT_Core_FrontEndCalls::OnInGameEnter();
}

void ZT_Core_GameState_InGame::Execute()
{
    ZT_Game::Update(Tolva_Timers::GetFrameTime());
    ZT_Core_FrontEndCalls::OnInGameFrame();
}

void ZT_Core_GameState_InGame::Exit()
{
    ZT_Game::Shutdown();
    ZT_LanMatch::OnLevelLeft();
    ZT_Core_FrontEndCalls::OnInGameExit();
}

void ZT_Core_GameState_InGame::OnLobbyTerminating() { ZT_Game::OnLobbyTerminating(); }

void ZT_Core_GameState_Rotating::Execute() { ZT_Core::SetPendingGameState(ZT_Core::GetInGameState()); }

// ---- ZT_Core -------------------------------------------------------------

void ZT_Core::EarlyInitialise()
{
    // The players' entity class: level-of-detail packages leave it out.
    Tolva_NetMsg_System::s_usEntityClassificationPlayer = kusEntityClassificationPlayer;
    ZT_CompoundAnimation_System::RegisterClassReplacements();
    // The game's layer sequence data records (codes 128-141).
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
    EarlyInitialiseGameSystems();
    s_pxGameState = nullptr;
    s_pxPendingGameState = &s_xZT_GAMESTATE_STARTUP;
    ZT_Core_Movies::EarlyInitialise();
}

void ZT_Core::LateInitialise()
{
    Tolva_Shake_System::s_pfnGetCameraIndexCallback = &GetCameraIndex;
    Tolva_Shake_System::s_pfnIsLocalPlayerCallback = &ZT_Game_Core::IsLocalPlayer;
    Tolva_Shake_System::s_pfnCullShakeCallback = &CullCameraShakeCallback;
    Tolva_FMV::s_pfnPrePlayCallback = &OnStartFMV;
    Tolva_FMV::s_pfnPostPlayCallback = &OnEndFMV;
    Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.SetCallback(
        Tolva_Callback_Void<void, float, bool>(&ZT_Game_Core::SetCutsceneTimeScale));
    Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.SetCallback(
        Tolva_Callback_Void<float>(&ZT_Game_Core::GetCutsceneTimeScale));
    Tolva_Property_Interface::SetProjectCallbacks(&ZT_GetEntityProperty, nullptr);
    Tolva_ClientEntity_LookAtTrigger::s_pfnGetCanTriggerCallback = &GetCanLookAtTriggerTrigger;
    TOLVA_TRACED_CALL(ZT_Core_DialogueHooks::Install());
    ZT_RUVO_ScopePrePass::Initialise();
    CreateFSFXHandler();
    ZT_Multiplayer_GameMessageSystem::Initialise();
    LateInitialiseGameSystems();
    AddConsoleCmdsAndVars();
    ZT_Game::CustomiseMainLoop();
    TOLVA_TRACED_CALL(ZT_FrontEnd::CustomiseMainLoop());
}

// The hooks LateInitialise installed, back to the engine's defaults: the
// engine's own shut-down runs after the game's and must not call into it.
void ZT_Core::RemoveEngineHooks()
{
    Tolva_Shake_System::s_pfnGetCameraIndexCallback = nullptr;
    Tolva_Shake_System::s_pfnIsLocalPlayerCallback = nullptr;
    Tolva_Shake_System::s_pfnCullShakeCallback = nullptr;
    Tolva_FMV::s_pfnPrePlayCallback = nullptr;
    Tolva_FMV::s_pfnPostPlayCallback = nullptr;
    Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.Clear();
    Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.Clear();
    Tolva_Property_Interface::SetProjectCallbacks(nullptr, nullptr);
    Tolva_ClientEntity_LookAtTrigger::s_pfnGetCanTriggerCallback = nullptr;
    ZT_Core_DialogueHooks::Remove();
}

int ZT_Core::GetCameraIndex(unsigned int uGuid) { return (ZT_Game_Core::IsLocalPlayer(uGuid) ? 1 : 0) - 1; }

bool ZT_Core::CullCameraShakeCallback(Tolva_Shake const&, int) { return ZT_Player::s_bFixCamEnabled; }

bool ZT_Core::GetCanLookAtTriggerTrigger(int)
{
    // The bullet camera and the debug camera look where the player does not.
    return !ZT_Game_Core::IsBulletCamActive() && !ZT_Player::s_bFixCamEnabled;
}

void ZT_Core::OnStartFMV(Tolva_VideoToTexture*)
{
    // Held shakes are applied once so the cameras settle without them.
    Tolva_Shake_System::PauseAllShakes(true);
    Tolva_Shake_System::Update();
    Tolva_Shake_System::ApplyShakes();
}

void ZT_Core::OnEndFMV() { Tolva_Shake_System::PauseAllShakes(false); }

void ZT_Core::HandleEnterBackground()
{
    // A pause already in force (the player's own) is not the background's
    // to lift later.
    if (s_pxGameState != &s_xZT_GAMESTATE_IN_GAME || ZT_Game_Core::IsPaused())
        return;
    ZT_Game_Core::SetPaused(true);
    s_bPausedByBackground = true;
}

void ZT_Core::HandleBecomeActive()
{
    if (!s_bPausedByBackground)
        return;
    s_bPausedByBackground = false;
    ZT_Game_Core::SetPaused(false);
}

void ZT_Core::AddConsoleCmdsAndVars()
{
    if (s_bConsoleRegistered)
        return;
    s_bConsoleRegistered = true;
    Tolva_CommandConsole::AddCmd(L"Core.StartGame", &ConsoleCmd_StartGame);
    ZT_ServerNode_Coverpoint::AddConsoleVars();
    AddGameConsoleCmdsAndVars();
}

void ZT_Core::RemoveConsoleCmdsAndVars()
{
    if (!s_bConsoleRegistered)
        return;
    s_bConsoleRegistered = false;
    Tolva_CommandConsole::RemoveCmd(L"Core.StartGame");
    RemoveGameConsoleCmdsAndVars();
}

void ZT_Core::Reset() { ResetFSFXValues(); }

void ZT_Core::Shutdown()
{
    // The current state leaves as at a swap; nothing is pending afterwards.
    if (s_pxGameState)
        s_pxGameState->Exit();
    s_pxGameState = nullptr;
    s_pxPendingGameState = nullptr;
    ShutdownNetwork();
    ZT_Game::RemoveFromMainLoop();
    RemoveConsoleCmdsAndVars();
    RemoveEngineHooks();
    ZT_Core_Movies::Shutdown();
    ZT_RUVO_ScopePrePass::Shutdown();
    s_bPausedByBackground = false;
    // The modes' rules go back to the built-in ones (their blueprints go
    // with the shared archive).
    ZT_GameMode_System::Shutdown();
    // Entities still standing (the front-end scene's, when the program ends
    // in the menus) hold item types and other game data: they go first.
    Tolva_Entity_System::DestroyAllEntities();
    ShutdownGameSystems();
    ZT_Multiplayer_GameMessageSystem::Shutdown();
    DestroyFSFXHandler();
}

void ZT_Core::SwapPendingState() { ZT_SwapPendingGameState(s_pxGameState, s_pxPendingGameState); }

bool ZT_Core::MainLoop()
{
    SwapPendingState();
    Platform_Update();
    UpdateGameSystems();
    Tolva_NetLinkManager::Update();
    Tolva_Network_Session_System::Update();
    if (s_pxGameState)
        s_pxGameState->Execute();
    Tolva_Timers::HandlePrimaryTimer();
    if (Tolva_Lobby_System::IsConnected())
        ZT_Multiplayer_Game::UpdateGameMessages();
    CheckControllerConnection();
    ZT_LanMatch::Update();
    SetIsServer(Tolva_Lobby_System::IsConnected() ? Tolva_Lobby_System::IsHost() : ZT_LanMatch::IsServerWithoutLobby());
    return !(s_pxGameState == &s_xZT_GAMESTATE_SHUTTING_DOWN && s_xZT_GAMESTATE_SHUTTING_DOWN.IsFinished());
}

void ZT_Core::CheckControllerConnection()
{
    bool const bConnected = Tolva_Input::GetController(ZT_Core_Local::kuPadSlot) != nullptr;
    if (ZT_Core_Local::g_bPadWasConnected && !bConnected)
        s_bControllerDisconnected = true;
    else if (bConnected)
        s_bControllerDisconnected = false;
    ZT_Core_Local::g_bPadWasConnected = bConnected;
}

bool ZT_Core::IsServer() { return ZT_Settings::s_bIsServer; }

void ZT_Core::SetIsServer(bool bServer) { ZT_Settings::s_bIsServer = bServer; }

void ZT_Core::OnLobbyTerminating()
{
    if (s_pxGameState)
        s_pxGameState->OnLobbyTerminating();
}

void ZT_Core::InitialiseNetwork(bool bServer)
{
    ShutdownNetwork();
    // One local player. Without the external network server and client
    // share this process: one machine, nothing to connect to.
    bool const bExternal = ZT_Settings::s_bExternalNetwork;
    unsigned const uNetPlayers = bExternal ? ZT_Settings::s_uMaxNetPlayers : 1;
    Tolva_Network::Initialise(bExternal, bServer, bServer ? &ZT_Server::MessageHandler : nullptr,
                              &ZT_Client::MessageHandler, 1, uNetPlayers, uNetPlayers,
                              bServer ? nullptr : ZT_Settings::s_acAddressToConnectTo);
    TOLVA_TRACED_CALL(ZT_Compression::SetDefaultPositionCompression());
    Tolva_Network::s_pfnClientCreateMessagesSentFn = bServer ? &ZT_Server::ClientCreateMessagesSent : nullptr;
    s_bNetworkInitialised = true;
}

void ZT_Core::ShutdownNetwork()
{
    if (!s_bNetworkInitialised)
        return;
    ZT_MessageBuffer::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_Network::s_pfnClientCreateMessagesSentFn = nullptr;
    s_bNetworkInitialised = false;
}

void ZT_Core::QuitToFrontEnd()
{
    s_bIsToFrontEndFromInGame = s_pxGameState == &s_xZT_GAMESTATE_IN_GAME;
    SetPendingGameState(&s_xZT_GAMESTATE_FRONT_END);
}

void ZT_Core::ManualGameExit()
{
    s_bManualExitGame = true;
    ZT_Core_FrontEndCalls::OnManualExit();
    QuitToFrontEnd();
}

void ZT_Core::RestartLevel()
{
    if (s_pxGameState == &s_xZT_GAMESTATE_IN_GAME)
        ZT_Game::Restart();
}

void ZT_Core::RequestQuit() { SetPendingGameState(&s_xZT_GAMESTATE_SHUTTING_DOWN); }

bool ZT_Core::AreBlocksDownloaded(char const* szName)
{
    return szName && *szName && Platform_AreBlocksDownloaded(szName);
}

void ZT_Core::SpeculativeLevelPrefetchHint(char const*) {}

void ZT_Core::SetFSFXValue(Tolva_Blueprint const& xBlueprint, unsigned uParamHash, float fValue, float fFadeTime)
{
    SetFSFXValue(xBlueprint.GetParameterAsHash(uParamHash, 0), fValue, fFadeTime);
}

void ZT_Core::ResetFSFXValue(Tolva_Blueprint const& xBlueprint, unsigned uParamHash)
{
    SetFSFXValue(xBlueprint.GetParameterAsHash(uParamHash, 0), 0.0f, 0.0f);
}


bool ZT_Core::ConsoleCmd_StartGame(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Starts the selected level (front end only).");
        return true;
    }
    if (s_pxGameState != &s_xZT_GAMESTATE_FRONT_END)
    {
        Tolva_CommandConsole::Printf("Core.StartGame: only from the front end");
        return false;
    }
    ZT_FrontEnd_MissionSelect::ApplySelectedLevel();
    char const* const szLevel = ZT_Game::GetLevelFileName();
    if (!*szLevel)
    {
        Tolva_CommandConsole::Printf("Core.StartGame: no level selected");
        return false;
    }
    // The on-demand pack gate: a level whose data is still to download
    // does not start.
    if (!AreBlocksDownloaded(szLevel))
    {
        Tolva_CommandConsole::Printf("Core.StartGame: the files of \"%s\" are not available", szLevel);
        ZT_FrontEnd::OpenLevelFilesNotAvailableBox();
        return false;
    }
    SetIsServer(true);
    s_bManualExitGame = false;
    SetPendingGameState(&s_xZT_GAMESTATE_IN_GAME);
    return true;
}

void ZT_Core::Test_Reset()
{
    ShutdownNetwork();
    s_pxGameState = nullptr;
    s_pxPendingGameState = nullptr;
    s_bManualExitGame = false;
    s_bIsToFrontEndFromInGame = false;
    s_bReturnedToLobbyByPartner = false;
    SetIsServer(true);
    s_bControllerDisconnected = false;
    s_bPausedByBackground = false;
    ZT_Core_Local::g_bPadWasConnected = false;
    DestroyFSFXHandler();
    s_xZT_GAMESTATE_FRONT_END.Test_Reset();
    ZT_Core_Movies::Test_Reset();
    ZT_Core_FrontEndCalls::Test_Reset();
    // The front end starts the game's lobby layer and the engine lobby under
    // it, and leaving the front end keeps both.
    ZT_Lobby_System::Shutdown(false);
    ZT_Lobby_System::Test_Reset();
    Tolva_Lobby_System::Test_Reset();
}
