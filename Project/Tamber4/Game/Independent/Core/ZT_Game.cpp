#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_AIMarkupNodes.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_Movies.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Visuals.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SpecialFX_Manager.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldAudioChunks.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_FrameStages.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

namespace ZT_Game_Local
{
namespace
{
// The audio of a frame the world does not take part in: sound events and
// the music.
constexpr unsigned kuStillFrameAudioFlags = Tolva_Audio_Systems_Manager::kuUpdateSoundEvents | Tolva_Audio_Systems_Manager::kuUpdateDynamicMusic;

// The game's steps in the frame sequence, each placed before or after an
// engine step. Steps of systems still to be built call their placeholders.
struct GameStep
{
    unsigned uID;
    void (*pfnStep)();
    unsigned uTarget;
    bool bAfter;
    char const* szName;
};

using namespace Tolva_MainLoop_StepID;

// The game's audio update takes the engine's sound step's place: while the
// bullet camera runs the acoustic architecture stays as it is.
constexpr unsigned kuGameSoundUpdate = 0xD3376EA1u;
void UpdateSound()
{
    Tolva_Audio_Systems_Manager::Update(ZT_Game_Core::IsBulletCamActive() ? 0xFEFFu : 0xFFFFu, true);
}
void EngineSoundUpdate()
{
    Tolva_Audio_Systems_Manager::Update();
}

static_assert(Kovo_Project_System::kuCachingStepAfter == kuPhysicsUpdateLateEnd);
static_assert(Kovo_Project_System::kuWaitStepBefore == kuUpdateEntities);
constexpr GameStep kaxGameSteps[] = {
    // Render half. The scope mask goes first into the geometry buffer: its
    // child of the pass exists once the pass has begun.
    {Tolva_GetHashID("ZT Scope Pre-pass"), &ZT_RUVO_ScopePrePass::Render, kuBeginGBufferPass, true,
     "ZT Scope Pre-pass"},
    {Tolva_GetHashID("ZT Material Timers"), &ZT_SpecialFX_Manager::UpdateMaterialTimers, kuBeginFrame, true,
     "ZT Material Timers"},
    {Tolva_GetHashID("ZT Player Light Values"), &ZT_Player_Manager::UpdateLightValues, kuBeginDeferredRendering, false,
     "ZT Player Light Values"},
    {Tolva_GetHashID("ZT Player Render"), &ZT_Player_Manager::Render, kuEntityRender, true, "ZT Player Render"},
    {Tolva_GetHashID("ZT Ghost Images"), &ZT_Actor_Visuals::RenderGhostImages, kuTransparentEntityRender, true,
     "ZT Ghost Images"},
    {0x3DE170D1u, &ZT_Actor_Visuals::RenderTagSilhouettes, Tolva_GetHashID("ZT Ghost Images"), true,
     "ZT Tag Silhouettes"},
    {kuGameSoundUpdate, &UpdateSound, kuSoundUpdate, true, "ZT Sound Update"},
    // Update half.
    {Tolva_GetHashID("ZT Player Control Maps"), &ZT_Player_Manager::UpdateControlMaps, kuControlManagerUpdate, false,
     "ZT Player Control Maps"},
    // The early update runs the input handler once the control maps are
    // read and the network has decided whether this frame sends, so its
    // commands go out on every send frame.
    {Tolva_GetHashID("ZT Player Early Update"), &ZT_Player_Manager::EarlyUpdate, kuNetworkUpdate, true,
     "ZT Player Early Update"},
    {0x990AF494u, &ZT_Actor_InputHandler::UpdateOnScreenControls, Tolva_GetHashID("ZT Player Early Update"), true,
     "ZT On-screen Controls"},
    {Tolva_GetHashID("ZT Subtitles"), &ZT_Game_Core::UpdateSubtitles, kuCutsceneUpdate, true, "ZT Subtitles"},
    // The squads' members and positions, taken before the workers' entity
    // step moves the members.
    {Tolva_GetHashID("ZT Squad Snapshots"), &ZT_ServerEntity_Squad::TakeMemberSnapshots, kuBeginEntityUpdate, true,
     "ZT Squad Snapshots"},
    // What the server actors' workers read of their client halves, set
    // aside once the last frame's main-thread steps are over.
    {Tolva_GetHashID("ZT Actor Server Facts"), &ZT_ClientEntity_Actor::SetAsideAllServerFacts, kuBeginEntityUpdate, true,
     "ZT Actor Server Facts"},
    // The client physical objects' interpolated poses, asked in one pass
    // before the entities update, once the workers' entity step is over.
    {Tolva_GetHashID("ZT Object Poses"), &ZT_PhysicalObject_PoseSlots::InterpolateAll, kuEntityThreadedUpdateEnd, true,
     "ZT Object Poses"},
    {Tolva_GetHashID("ZT Players"), &ZT_Player_Manager::Update, kuUpdateEntities, true, "ZT Players"},
    // The AI system's jobs and snapshot run on the workers after the physics
    // late update and are waited for at once: they read the actors, whose
    // threaded and main steps before the entities update would otherwise
    // move them under the jobs, and the results then hung on which thread
    // got there first.
    {Kovo_Project_System::kuCachingStep, &Kovo_Project_System::StartProcessingQueuedAgents,
     Kovo_Project_System::kuCachingStepAfter, true, "Kovo Caching"},
    {Kovo_Project_System::kuWaitStep, &Kovo_Project_System::WaitForAgents, Kovo_Project_System::kuCachingStep, true,
     "Kovo Wait For Agents"},
    // The AI agents query the actors' tree: it is refreshed before they run.
    {Tolva_GetHashID("ZT Actor Tree"), &ZT_ServerEntity_Actor::UpdateBVH, kuKovoThreadedUpdate, false, "ZT Actor Tree"},
    {Tolva_GetHashID("ZT Bullet Trails"), &ZT_BulletTrail_Manager::Update, Tolva_GetHashID("ZT Players"), true,
     "ZT Bullet Trails"},
    {Tolva_GetHashID("ZT Game Time Scale"), &ZT_Game_Core::UpdateGameTimeScale, Tolva_GetHashID("ZT Bullet Trails"), true,
     "ZT Game Time Scale"},
    // Held messages count their delays down in this frame's game time.
    {Tolva_GetHashID("ZT Message Buffer"), &ZT_MessageBuffer::Update, Tolva_GetHashID("ZT Game Time Scale"), true,
     "ZT Message Buffer"},
    {Tolva_GetHashID("ZT Multiplayer Game"), &ZT_Multiplayer_Game::Update, kuEndEntityUpdate, true,
     "ZT Multiplayer Game"},
    {Tolva_GetHashID("ZT Game Messages"), &ZT_Multiplayer_GameMessageSystem::Update, Tolva_GetHashID("ZT Multiplayer Game"), true,
     "ZT Game Messages"},
    {Tolva_GetHashID("ZT Kill Zones"), &ZT_KillZone_System::Update, Tolva_GetHashID("ZT Multiplayer Game"), true,
     "ZT Kill Zones"},
    {Tolva_GetHashID("ZT Statistics"), &ZT_StatTracker::Update, Tolva_GetHashID("ZT Kill Zones"), true,
     "ZT Statistics"},
    // The statistics store's own step, right after the entity update's end
    // (the store's start-up comes before the engine's frame sequence exists).
    {Shared_StatTracker::kuStepID, &Shared_StatTracker::Update, kuEndEntityUpdate, true, "StatTracker"},
    {Tolva_GetHashID("ZT Effects Clean Up"), &ZT_SpecialFX_Manager::CleanUpEffects, kuCollisionFXUpdate, true,
     "ZT Effects Clean Up"},
    {Tolva_GetHashID("ZT Save Game Update"), &ZT_SaveGame_System::Update, kuCommandConsoleUpdate, true,
     "ZT Save Game Update"},
    {Tolva_GetHashID("ZT Player Cameras"), &ZT_Player_Manager::UpdateCameras, kuShakeSystemUpdate, false,
     "ZT Player Cameras"},
    // Checkpoint requests are carried out once the frame's update is done.
    {Tolva_GetHashID("ZT End Of Update"), &ZT_Game_Core::EndUpdate, kuMenuUpdate, true, "ZT End Of Update"},
};

void CopyName(char* szTarget, unsigned uSize, char const* szSource)
{
    Tolva_StringUtil::Copy(szTarget, szSource ? szSource : "", uSize);
}

void DestroyLevelBank()
{
    Tolva_Resource_System::DestroyResourceBank(ZT_Game::kuLevelBankID);
}

// Whether an archive was handed to the loader since the last unload.
bool g_bLevelDataLoaded = false;

// What a level leaves behind goes with it: the engine's per-level state,
// the world and sound data its chunks filled, and its resource bank. An
// empty world (no archive was loaded) left nothing.
void UnloadLevel()
{
    if (!g_bLevelDataLoaded)
        return;
    g_bLevelDataLoaded = false;
    Tolva_Core::Reset();
    ZT_Core::Reset();
    Tolva_WorldAudioChunks::ResetLoadedData();
    DestroyLevelBank();
}
}  // namespace
}  // namespace ZT_Game_Local

ZT_Game_GameState ZT_Game::s_xZT_GAMESTATE_INVALID(0, "Invalid");
ZT_Game_GameState_Loading ZT_Game::s_xZT_GAMESTATE_LOADING;
ZT_Game_GameState_WaitForDedicatedServer ZT_Game::s_xZT_GAMESTATE_WAIT_FOR_DEDICATED_SERVER;
ZT_Game_GameState_WaitForClients ZT_Game::s_xZT_GAMESTATE_WAIT_FOR_CLIENTS;
ZT_Game_GameState_Joining ZT_Game::s_xZT_GAMESTATE_JOINING;
ZT_Game_GameState_FinishingInitialisation ZT_Game::s_xZT_GAMESTATE_FINISHING_INITIALISATION;
ZT_Game_GameState_Intro_FMV ZT_Game::s_xZT_GAMESTATE_INTRO_FMV;
ZT_Game_GameState_StartingPlaying ZT_Game::s_xZT_GAMESTATE_STARTING_PLAYING;
ZT_Game_GameState_Resetting ZT_Game::s_xZT_GAMESTATE_RESETTING;
ZT_Game_GameState_Restarting ZT_Game::s_xZT_GAMESTATE_RESTARTING;
ZT_Game_GameState_Playing ZT_Game::s_xZT_GAMESTATE_PLAYING;
ZT_Game_GameState_Terminated ZT_Game::s_xZT_GAMESTATE_TERMINATED;
ZT_Game_GameState_TerminatedRotate ZT_Game::s_xZT_GAMESTATE_TERMINATED_ROTATE(12, "TerminatedRotate");
ZT_Game_GameState_FinishingPlaying ZT_Game::s_xZT_GAMESTATE_FINISHING_PLAYING;
ZT_Game_GameState_EndGame ZT_Game::s_xZT_GAMESTATE_END_GAME;
ZT_Game_GameState_TerminatedRotate ZT_Game::s_xZT_GAMESTATE_TERMINATED_ROTATE_TO_CHECKPOINT(
    15, "TerminatedRotateToCheckpoint");
ZT_Game_GameState_TerminatedRotate ZT_Game::s_xZT_GAMESTATE_TERMINATED_ROTATE_MID_LEVEL(16,
                                                                                      "TerminatedRotateMidLevel");

ZT_Game_GameState* ZT_Game::s_pxGameState = &ZT_Game::s_xZT_GAMESTATE_INVALID;
ZT_Game_GameState* ZT_Game::s_pxPendingGameState = nullptr;
unsigned ZT_Game::s_uPublishedGameStateID = 0;
bool ZT_Game::s_bInitialised = false;
bool ZT_Game::s_bContinueFromCheckPoint = false;
bool ZT_Game::s_bKeepNetwork = false;
bool ZT_Game::s_bJoinConfirmed = false;
bool ZT_Game::s_bHostRequestedFMVSkip = false;
int ZT_Game::s_iNetworkDisconnectReason = 0;
float ZT_Game::s_fTimeInSave = 0.0f;
char ZT_Game::s_acLevelFileName[ZT_Game::kuMaxLevelFileName] = {};
char ZT_Game::s_acEntityDataExtension[32] = {};

// ---- States --------------------------------------------------------------

void ZT_Game_GameState_Loading::Enter()
{
    ZT_Core::Platform_OnEnterStateLoading();
    ZT_Core_FrontEndCalls::OnLevelLoadingEnter();
    m_bLoading = false;
    m_bLevelLoaded = false;
    ZT_Game::SetLoadedEntityDataFileName("");
    ZT_Game::s_bJoinConfirmed = false;
    // A new level decides its challenges afresh (a checkpoint read after
    // the load brings its own decision back).
    ZT_Challenge_Activation_Handler::ResetValues();
    if (!ZT_Game::s_bKeepNetwork)
        ZT_Core::InitialiseNetwork(ZT_Core::IsServer());
    ZT_Game::s_bKeepNetwork = false;
    // A checkpoint brings its own play time back.
    if (!ZT_Game::s_bContinueFromCheckPoint)
        ZT_Game::s_fTimeInSave = 0.0f;
    ZT_Game_Core::BeginPlayerInitialisation();
    ZT_Multiplayer_Game::Initialise();

    char const* const szLevel = ZT_Game::GetLevelFileName();
    if (!*szLevel)
    {
        Tolva_CommandConsole::Printf("Game: no level file given: playing an empty world");
        return;
    }
    if (Tolva_AsyncLoader::GetState() != Tolva_AsyncLoader::STATE_IDLE)
    {
        Tolva_CommandConsole::Printf("Game: the loader is busy: \"%s\" not loaded, playing an empty world", szLevel);
        return;
    }
    Tolva_AsyncLoader::Reset();
    ZT_Game_Local::g_bLevelDataLoaded = true;
    Tolva_AsyncLoader::AddFile(szLevel, ZT_Game::kuLevelBankID, "Level", ZT_Game::kuLevelTextureResetGroup, nullptr,
                               true);
    // The result is read before the loader goes back to idle.
    Tolva_AsyncLoader::SetAutoFinish(false);
    Tolva_AsyncLoader::BeginLoad(ZT_Game::kuLevelBankID, "Level", ZT_Game::kuLevelTextureResetGroup);
    m_bLoading = true;
}

void ZT_Game_GameState_Loading::Execute(float)
{
    ZT_SaveGame_System::Update();
    if (m_bLoading)
    {
        // The frame is held up by the load: sound events and music go on.
        Tolva_Audio_Systems_Manager::Update(ZT_Game_Local::kuStillFrameAudioFlags, false);
        // With a loading screen the frames go on drawing it while the
        // loader's thread works. Without one there is nothing to show, so
        // the state waits for the loader here: the level then starts at the
        // same frame whatever the thread's timing.
        if (!Tolva_AsyncLoader::IsLoadingScreenEnabled())
            Tolva_AsyncLoader::BlockUntilLoadIsComplete();
        Tolva_AsyncLoader::Update();
        if (!Tolva_AsyncLoader::IsComplete())
            return;
        m_bLevelLoaded = Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(0);
        Tolva_AsyncLoader::Finish();
        Tolva_AsyncLoader::SetAutoFinish(true);
        m_bLoading = false;
        if (m_bLevelLoaded)
        {
            // The level's entities were only read: they take their
            // blueprints, then report their stored status (an active
            // object's brain starts from that report), then the client
            // halves the level made initialise.
            Tolva_Entity_System::InitialiseServerEntitiesFromBlueprints();
            Tolva_Entity_System::PostLoadInitialise();
            Tolva_Entity_System::PostCreateInitialise();
            ZT_AIMarkupNodes::PostLoadInitialise();
            // The AI system's own post-load work once every entity has done
            // its: its tuning and time budgets, the team brains, the
            // waypoints' cover bits, the squads.
            Kovo_System::PostLoadInitialise();
            ZT_Game::SetLoadedEntityDataFileName(ZT_Game::GetLevelFileName());
            Tolva_CommandConsole::Printf("Game: level \"%s\" loaded", ZT_Game::GetLevelFileName());
        }
        else
            Tolva_CommandConsole::Printf("Game: level \"%s\" did not load: playing an empty world",
                                         ZT_Game::GetLevelFileName());
    }
    if (ZT_Game::s_bContinueFromCheckPoint)
    {
        ZT_Game::s_bContinueFromCheckPoint = false;
        // An empty world has no checkpoint to go back to.
        if (m_bLevelLoaded)
            ZT_Game_Core::RequestCheckPointLoad();
    }
    ZT_Game::InitialisePlayers();
    // The server's own machine is past its wait for a server: its players
    // (the lobby's taking part, else the local one) are brought into the
    // game from here.
    if (ZT_Core::IsServer())
        ZT_Server::BeginClientInitialisation();
    ZT_Game::SetPendingGameState(ZT_Core::IsServer()
                                     ? static_cast<ZT_Game_GameState*>(ZT_Game::GetWaitForClientsState())
                                     : ZT_Game::GetWaitForDedicatedServerState());
}

void ZT_Game_GameState_Loading::Exit()
{
    // Left while loading (the level was ended): stop the load and wait for
    // the loader's thread to put the queue down.
    if (m_bLoading)
    {
        Tolva_AsyncLoader::Abort();
        Tolva_AsyncLoader::BlockUntilLoadIsComplete();
        Tolva_AsyncLoader::Finish();
        Tolva_AsyncLoader::SetAutoFinish(true);
        m_bLoading = false;
    }
    ZT_Core::Platform_OnExitStateLoading();
}

void ZT_Game_GameState_Wait::Execute(float fFrameTime)
{
    ZT_SaveGame_System::Update();
    // The frame sequence does not run while waiting, but the other machines
    // are waited for over the network: its frame steps run here.
    if (Tolva_Network::IsExternalNetworkActive())
    {
        Tolva_Network::Update();
        Tolva_Network::EndOfFrameUpdate();
    }
    if (IsDone())
    {
        ZT_Game::SetPendingGameState(GetNextState());
        return;
    }
    m_fWaited += fFrameTime;
    if (m_fWaited >= kfMaxWaitSeconds)
    {
        Tolva_CommandConsole::Printf("Game: gave up waiting for the other players after %.0f s",
                                     static_cast<double>(kfMaxWaitSeconds));
        ZT_Game::SetNetworkDisconnectReason(kiTimedOutDisconnectReason);
        ZT_Game::SetPendingGameState(ZT_Game::GetTerminatedState());
    }
}

void ZT_Game_GameState_WaitForClients::Execute(float fFrameTime)
{
    if (ZT_Core::IsServer())
        ZT_Server::UpdateClientInitialisation(false, fFrameTime);
    ZT_Game_GameState_Wait::Execute(fFrameTime);
}

// Without a lobby there are no other machines to wait for but those being
// brought in; this machine's own players, once seen with their player
// infos, finish theirs as the game starts.
bool ZT_Game_GameState_WaitForClients::IsDone() const
{
    return !Tolva_Lobby_System::IsConnected() && !ZT_Server::AnyClientsHoldingTheGameStart();
}

ZT_Game_GameState* ZT_Game_GameState_WaitForClients::GetNextState() const
{
    return ZT_Game::GetFinishingInitialisationState();
}

bool ZT_Game_GameState_WaitForDedicatedServer::IsDone() const { return ZT_Game::IsJoinConfirmed(); }

ZT_Game_GameState* ZT_Game_GameState_WaitForDedicatedServer::GetNextState() const
{
    return ZT_Game::GetJoiningState();
}

void ZT_Game_GameState_Joining::Execute(float)
{
    ZT_Game::SetPendingGameState(ZT_Game::GetFinishingInitialisationState());
}

void ZT_Game_GameState_FinishingInitialisation::Execute(float fFrameTime)
{
    if (ZT_Core::IsServer())
        ZT_Server::UpdateClientInitialisation(false, fFrameTime);
    // The local player joins the game it hosts: starting the game sends it
    // the create messages of the level's active entities (the client
    // initialisation's update above set its record up and registered it; a
    // server without a record for it registers it here).
    if (ZT_Core::IsServer() && !ZT_Server::IsClientInitialising(Tolva_Network::GetClientID()))
        Tolva_Network::RegisterClientForCreateMessages(Tolva_Network::GetClientID());
    Tolva_Network::StartGame();
    ZT_Multiplayer_Game::BeginMultiplayerMatch();
    ZT_Game::SetPendingGameState(ZT_Game::GetIntroFMVState());
}

void ZT_Game_GameState_Intro_FMV::Enter() { ZT_Core_Movies::OnIntroMovieEnter(m_bPlayMovie, m_bOutro); }

void ZT_Game_GameState_Intro_FMV::Execute(float)
{
    TOLVA_TRACED_CALL(ZT_Actor_InputHandler::UpdateControllerType());
    if (!ZT_Core_Movies::PlayIntroFrame())
        ZT_Game::SetPendingGameState(ZT_Game::GetStartingPlayingState());
}

void ZT_Game_GameState_Intro_FMV::Exit() { ZT_Core_Movies::OnIntroMovieExit(); }

void ZT_Game_GameState_StartingPlaying::Execute(float)
{
    ZT_Game::OnStartPlaying();
    ZT_Game::SetPendingGameState(ZT_Game::GetPlayingState());
}

void ZT_Game_GameState_Resetting::Enter()
{
    // The other machines of the lobby restart with the server.
    ZT_Server::SendRestartMessage();
    ZT_Challenge_Activation_Handler::ResetValues();
    ZT_Game::EndLevel(true);
    ZT_Multiplayer_Game::Reset();
}

void ZT_Game_GameState_Resetting::Execute(float)
{
    ZT_Game::InitialisePlayers();
    ZT_Game::SetPendingGameState(ZT_Game::GetStartingPlayingState());
}

void ZT_Game_GameState_Restarting::Execute(float)
{
    ZT_Game::EndLevel(false);
    ZT_Game_Local::UnloadLevel();
    ZT_Game::s_bKeepNetwork = true;
    ZT_Game::SetPendingGameState(ZT_Game::GetLoadingState());
}

void ZT_Game_GameState_Playing::Enter()
{
    m_uFrames = 0;
    m_bCompleted = false;
    ZT_Core_FrontEndCalls::OnPlayingEnter();
}

void ZT_Game_GameState_Playing::Execute(float fFrameTime)
{
    ++m_uFrames;
    Tolva_MainLoop::Execute(1);
    // Machines that join a running game are brought in while it plays.
    if (ZT_Core::IsServer())
        ZT_Server::UpdateClientInitialisation(true, fFrameTime);
    TOLVA_TRACED_CALL(ZT_Multiplayer_Game::CheckMultiplayerMatchStatus());
    ZT_Game::FinishPlayingWhenGameEnding();
    ZT_Game::UpdateAnalyticsLevel();
}

void ZT_Game_GameState_Playing::Exit()
{
    // Once per play, before the level's end shuts the statistics down.
    TOLVA_TRACED_CALL(ZT_StatTracker::UpdateStatsAtExitFromPlay(m_bCompleted));
    TOLVA_TRACED_CALL(ZT_StatTracker::UpdateLeaderboards());
    Tolva_SinglePlayerStats::Write();
}

void ZT_Game_GameState_FinishingPlaying::Enter()
{
    ZT_Core_Movies::OnFinishingPlayingEnter();
    ZT_Core_FrontEndCalls::OnLevelEnd();
}

void ZT_Game_GameState_FinishingPlaying::Execute(float)
{
    if (m_bSuccess)
        ZT_Game::s_bLevelCompleted = true;
    ZT_Multiplayer_Game::EndMultiplayerMatch();
    TOLVA_TRACED_CALL(ZT_StatTracker::UpdateLeaderboards());
    ZT_Game::SetPendingGameState(ZT_Game::GetEndGameState());
}

void ZT_Game_GameState_EndGame::Enter()
{
    TOLVA_TRACED_CALL(ZT_Actor_InputHandler::Platform_EndGame());
    TOLVA_TRACED_CALL(ZT_StatTracker::UpdateLeaderboards());
    ZT_Core_FrontEndCalls::OnEndGameEnter();
}

void ZT_Game_GameState_EndGame::Execute(float fFrameTime)
{
    // Play is over and the world stands still, but the level's end page
    // (game over, mission complete, credits) opens, takes the focus, answers
    // input and is drawn.
    Tolva_Input::Update();
    Tolva_PriorityControlManager::Update();
    Tolva_GUIMenu_System::Update();
    // The world's sound stands still with it, but the page's sound events
    // and the music (the game-over music) go on, as while a load holds the
    // frame.
    Tolva_Audio_Systems_Manager::Update(ZT_Game_Local::kuStillFrameAudioFlags, false);
    Tolva_Render::BeginFrame();
    Tolva_GUIMenu_System::Render();
    Tolva_Render::EndFrame(true);
    ZT_WorldReport::StillFrame();
    if (ZT_Core::IsServer() && (ZT_Settings::IsCampaignCoop() || ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode())))
        ZT_Server::UpdateClientInitialisation(false, fFrameTime);
}

void ZT_Game_GameState_Terminated::Execute(float) { ZT_Core::QuitToFrontEnd(); }

void ZT_Game_GameState_TerminatedRotate::Enter() { ZT_Server::SendTerminatedRotateMessage(); }

void ZT_Game_GameState_TerminatedRotate::Execute(float)
{
    ZT_Core_FrontEndCalls::OnRotate();
    ZT_Core::SetPendingGameState(ZT_Core::GetRotatingState());
}

// ---- ZT_Game -------------------------------------------------------------

void ZT_Game::Initialise()
{
    s_bInitialised = true;
    s_pxGameState = &s_xZT_GAMESTATE_INVALID;
    s_pxPendingGameState = &s_xZT_GAMESTATE_LOADING;
    s_iNetworkDisconnectReason = 0;
}

void ZT_Game::SwapPendingState()
{
    // Published as the state is entered: other machines see it from this frame on.
    if (ZT_SwapPendingGameState(s_pxGameState, s_pxPendingGameState))
        Publish(s_pxGameState->GetStateIndex());
}

void ZT_Game::Update(float fFrameTime)
{
    if (!s_bInitialised)
        return;
    SwapPendingState();
    if (s_pxGameState == &s_xZT_GAMESTATE_PLAYING && !Tolva_FMV::IsPlaying())
        s_fTimeInSave += fFrameTime;
    s_pxGameState->Execute(fFrameTime);
}

void ZT_Game::Shutdown()
{
    if (!s_bInitialised)
        return;
    s_pxGameState->Exit();
    s_pxGameState = &s_xZT_GAMESTATE_INVALID;
    s_pxPendingGameState = nullptr;
    Publish(0);
    // A match the level's last frame decided ends as decided.
    TOLVA_TRACED_CALL(ZT_Multiplayer_Game::CheckMultiplayerMatchStatus());
    EndLevel(false);
    ZT_Multiplayer_Game::Shutdown();
    ZT_Game_Local::UnloadLevel();
    // A rotation that keeps the network leaves it running for the next load.
    if (!s_bKeepNetwork)
        ZT_Core::ShutdownNetwork();
    s_bInitialised = false;
}

void ZT_Game::CustomiseMainLoop()
{
    for (ZT_Game_Local::GameStep const& xStep : ZT_Game_Local::kaxGameSteps)
    {
        Tolva_Callback_Void<void> const xCallback(xStep.pfnStep);
        bool const bAdded =
            xStep.bAfter ? Tolva_MainLoop::s_xSequence.AddAfter(xStep.uID, xCallback, xStep.uTarget, xStep.szName,
                                                                nullptr, 0)
                         : Tolva_MainLoop::s_xSequence.AddBefore(xStep.uID, xCallback, xStep.uTarget, xStep.szName,
                                                                 nullptr, 0);
        // Absent only when the engine's sequence lacks the target (or the
        // step is there already, which changes nothing).
        if (!bAdded && !Tolva_MainLoop::s_xSequence.Find(xStep.uID))
            Tolva_CommandConsole::Printf("Game: frame step \"%s\" has no place in the frame sequence", xStep.szName);
        // The frame's timing prints the game's steps by their names.
        Tolva_FrameStages::NameStep(xStep.uID, xStep.szName);
    }
    if (Tolva_MainLoop::s_xSequence.Find(ZT_Game_Local::kuGameSoundUpdate))
        Tolva_MainLoop::s_xSequence.Remove(Tolva_MainLoop_StepID::kuSoundUpdate);
}

void ZT_Game::RemoveFromMainLoop()
{
    // The engine's sound step goes back where the game's stood.
    Tolva_MainLoop::s_xSequence.AddBefore(Tolva_MainLoop_StepID::kuSoundUpdate,
                                          Tolva_Callback_Void<void>(&ZT_Game_Local::EngineSoundUpdate),
                                          ZT_Game_Local::kuGameSoundUpdate, "Sound Update", nullptr, 0);
    for (ZT_Game_Local::GameStep const& xStep : ZT_Game_Local::kaxGameSteps)
        Tolva_MainLoop::s_xSequence.Remove(xStep.uID);
}

void ZT_Game::SetLevelFileName(char const* szFileName)
{
    ZT_Game_Local::CopyName(s_acLevelFileName, sizeof s_acLevelFileName, szFileName);
    ZT_Settings::SetLevelName(s_acLevelFileName);
}

void ZT_Game::Restart() { SetPendingGameState(&s_xZT_GAMESTATE_RESETTING); }

void ZT_Game::ReloadCurrentGame(bool)
{
    ZT_Game_Core::ClearCheckPointBlock();
    s_iNetworkDisconnectReason = 0;
    s_bContinueFromCheckPoint = false;
    SetPendingGameState(&s_xZT_GAMESTATE_TERMINATED_ROTATE);
}

void ZT_Game::RequestStartCheckpointGame(bool bKeepNetwork, bool bToCheckpoint)
{
    s_bKeepNetwork = bKeepNetwork;
    SetContinueFromCheckPoint(bToCheckpoint);
    SetPendingGameState(bToCheckpoint ? &s_xZT_GAMESTATE_TERMINATED_ROTATE_TO_CHECKPOINT
                                      : &s_xZT_GAMESTATE_TERMINATED_ROTATE_MID_LEVEL);
}

void ZT_Game::FinishPlaying(bool bSuccess, unsigned uEndReason)
{
    s_xZT_GAMESTATE_FINISHING_PLAYING.SetResult(bSuccess, uEndReason);
    s_xZT_GAMESTATE_PLAYING.SetCompleted(bSuccess);
    SetPendingGameState(&s_xZT_GAMESTATE_FINISHING_PLAYING);
}

void ZT_Game::Terminate() { SetPendingGameState(&s_xZT_GAMESTATE_TERMINATED); }

void ZT_Game::StartNextGame() { SetPendingGameState(&s_xZT_GAMESTATE_TERMINATED_ROTATE); }

void ZT_Game::SetEntityDataExtension(Tolva_String const& xExtension)
{
    ZT_Game_Local::CopyName(s_acEntityDataExtension, sizeof s_acEntityDataExtension, xExtension.c_str());
}

void ZT_Game::OnLobbyTerminating() { s_pxGameState->OnLobbyTerminating(); }

void ZT_Game::Test_Reset()
{
    ZT_Game_Local::g_bLevelDataLoaded = false;
    s_pxGameState = &s_xZT_GAMESTATE_INVALID;
    s_pxPendingGameState = nullptr;
    s_uPublishedGameStateID = 0;
    s_bInitialised = false;
    s_bContinueFromCheckPoint = false;
    s_bKeepNetwork = false;
    s_bJoinConfirmed = false;
    s_bHostRequestedFMVSkip = false;
    s_iNetworkDisconnectReason = 0;
    s_fTimeInSave = 0.0f;
    s_acLevelFileName[0] = '\0';
    s_acEntityDataExtension[0] = '\0';
    s_acLoadedEntityDataFileName[0] = '\0';
    s_acRequestedEntityDataFileName[0] = '\0';
    s_bPlayersInitialised = false;
    s_bLevelCompleted = false;
    s_bAnalyticsLevelOpen = false;
    s_xZT_GAMESTATE_INTRO_FMV.SetMovie(true, false);
}
