// The level-play states' calls into the level's systems, on an empty world:
// one local player per level start, gone at the level's end, a new one on a
// restart; the level's filter once per start of play; the level-end calls
// once per level; the save system's update in the loading and waiting states.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ZT_Game_LevelPlay_Test
{
using Calls = std::vector<std::string>;
Calls g_axCalls;
void Record(char const* szCall) { g_axCalls.emplace_back(szCall); }

unsigned int Count(char const* szCall) { return static_cast<unsigned int>(std::count(g_axCalls.begin(), g_axCalls.end(), szCall)); }

constexpr char kszFilter[] = "ZT_Levels::SetActiveFilterFromCurrentLevel()";

class ZT_GameLevelPlayTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetAll();
        ASSERT_TRUE(ZT_Game_Core::Initialise());
        g_axCalls.clear();
        Tolva_CallTrace::SetSink(&Record);
    }
    void TearDown() override
    {
        Tolva_CallTrace::SetSink(nullptr);
        ZT_Game::Shutdown();
        ZT_Core::Shutdown();
        ResetAll();
        Tolva_Teleport_System::Reset();
        Fixture::TearDown();
    }
    static void ResetAll()
    {
        Tolva_MainLoop::s_xSequence.Clear();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ZT_Player_Manager::Test_Reset();
        ZT_SaveGame_System::Test_Reset();
        ZT_Cutscene::s_bDoingInitialTextureStreamingLoad = false;
        Tolva_Recon_Base::Test_ResetLevelReports();
    }
    // Frames until the state is current (at most 20).
    static void RunTo(ZT_Game_GameState const* pxState)
    {
        for (int i = 0; i < 20 && ZT_Game::GetGameState() != pxState; ++i)
            ZT_Game::Update(1.0f / 30.0f);
        ASSERT_EQ(ZT_Game::GetGameState(), pxState);
    }
};

TEST_F(ZT_GameLevelPlayTest, EachLevelStartMakesOneLocalPlayerAndItsEndTakesItAway)
{
    enum End
    {
        SHUT_DOWN,    // the level is left (front end, rotation)
        RESET,        // restarted in place
        RESTARTED,    // loaded again from its archive
    };
    struct Case
    {
        char const* szName;
        End eEnd;
        bool bNewPlayer;    // the end makes another player at once
    };
    for (Case const& rxCase : {Case{"left", SHUT_DOWN, false}, Case{"reset", RESET, true}, Case{"restarted", RESTARTED, true}})
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Player_Manager::Test_Reset();
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), nullptr);
        ZT_Game::Initialise();
        RunTo(ZT_Game::GetPlayingState());
        ZT_Player const* const pxFirst = ZT_Game_Core::GetLocalPlayer();
        ASSERT_NE(pxFirst, nullptr);
        EXPECT_EQ(ZT_Player_Manager::GetPlayersMade(), 1u);
        // This machine's network player, the guid the server's network gave it.
        EXPECT_EQ(ZT_Game_Core::GetPlayerGuid(), Tolva_Network::GetClientID());
        EXPECT_NE(ZT_Game_Core::GetPlayerGuid(), ZT_Player_Manager::kuStandInPlayerGuid);
        // Its player info is made with it; in an empty world (no level) the
        // spawn system makes it no actor.
        ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(ZT_Game_Core::GetPlayerGuid());
        ASSERT_NE(pxInfo, nullptr);
        EXPECT_FALSE(pxInfo->HasSpawned());
        EXPECT_EQ(ZT_Game_Core::GetPlayerActorGuid(), ZT_Player::kuNoGuid);
        EXPECT_NE(pxFirst->GetInputHandler(), nullptr);   // the stand-in's own
        ASSERT_NE(pxFirst->GetCameraHandler(), nullptr);
        EXPECT_EQ(pxFirst->GetBulletCamShotPathNodeCount(), 0u);
        // Its guid is teleport player 0 once its initialisation has ended.
        EXPECT_EQ(Tolva_Teleport_System::s_pfnProjectTeleportServerEntity, &ZT_Game_Core::Project_TeleportServerEntity);
        for (int i = 0; i < 5; ++i)
            ZT_Game::Update(1.0f / 30.0f);
        EXPECT_EQ(ZT_Player_Manager::GetPlayersMade(), 1u);

        if (rxCase.eEnd == SHUT_DOWN)
            ZT_Game::Shutdown();
        else
        {
            if (rxCase.eEnd == RESET)
                ZT_Game::Restart();
            else
                ZT_Game::SetPendingGameState(ZT_Game::GetRestartingState());
            ZT_Game::Update(1.0f / 30.0f);
            RunTo(ZT_Game::GetPlayingState());
        }
        EXPECT_EQ(ZT_Player_Manager::GetPlayersMade(), rxCase.bNewPlayer ? 2u : 1u);
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer() != nullptr, rxCase.bNewPlayer);
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), ZT_Player_Manager::GetLocalPlayer());
        // One level end for one level start.
        EXPECT_EQ(Count("ZT_Player_Manager::CreateLocalPlayer()"), rxCase.bNewPlayer ? 2u : 1u);
        EXPECT_EQ(Count("ZT_Player_Manager::DestroyLocalPlayer()"), 1u);
        EXPECT_EQ(Count("ZT_StatTracker::ResetSession()"), rxCase.eEnd == RESET ? 1u : 0u);
        ZT_Game::Shutdown();
        EXPECT_EQ(ZT_Game_Core::GetLocalPlayer(), nullptr);
        EXPECT_EQ(Count("ZT_Player_Manager::DestroyLocalPlayer()"), rxCase.bNewPlayer ? 2u : 1u);
        ZT_Game::Shutdown();  // a second shut-down ends nothing more
        EXPECT_EQ(Count("ZT_Player_Manager::DestroyLocalPlayer()"), rxCase.bNewPlayer ? 2u : 1u);
        g_axCalls.clear();
    }
}

// Held shot messages belong to their level: its end destroys them, the next
// players' initialisation restarts the tickets from the local player, and
// the network takes back what is held before it goes.
TEST_F(ZT_GameLevelPlayTest, TheLevelsEndEmptiesTheMessageBufferAndTheNetworkTakesBackWhatIsHeld)
{
    ZT_MessageBuffer::Test_Reset();
    auto const Hold = [] {
        ZT_MessageBuffer::Send(Tolva_Network::CreateMessage(0x8123, 0, 0, nullptr), 1, 5.0f, 0, false);
    };
    ZT_Game::Initialise();
    RunTo(ZT_Game::GetPlayingState());
    ASSERT_TRUE(Tolva_Network::HasMessagePool());
    EXPECT_TRUE(ZT_MessageBuffer::IsInitialised());
    unsigned int const uOwner = Tolva_Network::GetClientID() & 0xFFu;
    EXPECT_EQ(uOwner, ZT_MessageBuffer::GetCurrentShotTicket());
    ZT_MessageBuffer::TakeShotTicket(false);
    Hold();
    ASSERT_EQ(1u, ZT_MessageBuffer::GetNumMessagesInBuffer());
    ZT_Game::Restart();
    ZT_Game::Update(1.0f / 30.0f);
    EXPECT_EQ(0u, ZT_MessageBuffer::GetNumMessagesInBuffer());
    RunTo(ZT_Game::GetPlayingState());
    EXPECT_EQ(uOwner, ZT_MessageBuffer::GetCurrentShotTicket());
    Hold();
    ZT_Core::ShutdownNetwork();
    EXPECT_EQ(0u, ZT_MessageBuffer::GetNumMessagesInBuffer());
    EXPECT_FALSE(ZT_MessageBuffer::IsInitialised());
    ZT_MessageBuffer::Test_Reset();
}

TEST_F(ZT_GameLevelPlayTest, PlayerInitialisationAndTheLevelsEndCallTheLevelsSystemsInOrder)
{
    ZT_Game::Initialise();
    RunTo(ZT_Game::GetWaitForClientsState());
    EXPECT_EQ(g_axCalls, (Calls{
                             "ZT_FrontEnd_InGame::ClearLoadoutConfirmed()",
                             "ZT_FrontEnd_InGame::CacheCurrentMissionSettings()",
                             "ZT_Compression::SetDefaultPositionCompression()",
                             "Tolva_PFX_Group::Initialise()",
                             "ZT_BulletTrail_Manager::Initialise()",
                             "Shared_Modules::SetCurrentLevel(ZT_Settings::GetBaseMissionHashID())",
                             "ZT_StatTracker::Initialise()",
                             "ZT_Collision_Descriptor::Initialise()",
                             "ZT_Dialogue_Manager::Initialise()",
                             "ZT_Rescue_Manager::Initialise()",
                             "ZT_Player_Manager::CreateLocalPlayer()",
                             "ZT_Game_Core::EndPlayerInitialisation()",
                         }));
    // The first texture streaming runs until play starts.
    EXPECT_TRUE(ZT_Cutscene::s_bDoingInitialTextureStreamingLoad);
    RunTo(ZT_Game::GetPlayingState());
    EXPECT_FALSE(ZT_Cutscene::s_bDoingInitialTextureStreamingLoad);
    g_axCalls.clear();
    ZT_Game::Restart();
    ZT_Game::Update(1.0f / 30.0f);
    Calls const axEnd(g_axCalls.begin(), g_axCalls.begin() + std::min<size_t>(g_axCalls.size(), 14));
    EXPECT_EQ(axEnd, (Calls{
                         // Leaving play, while the statistics still run.
                         "ZT_StatTracker::UpdateStatsAtExitFromPlay(m_bCompleted)",
                         "ZT_StatTracker::UpdateLeaderboards()",
                         "ZT_StatTracker::RecordTotalPlayTimeStat()",
                         "ZT_StatTracker::UpdateLeaderboards()",
                         "Shared_Modules::EndCurrentLevel(s_bLevelCompleted)",
                         "Tolva_Recon_Base::EndLevel(&ZT_Game_Recon::FillLevelEnd)",
                         "ZT_StatTracker::ResetSession()",
                         "ZT_StatTracker::Shutdown()",
                         "ZT_Dialogue_Manager::Reset()",
                         "ZT_Rescue_Manager::Reset()",
                         "ZT_ServerEntity_Actor::ResetBVH()",
                         "ZT_ServerEntity_Animal::ResetBVH()",
                         "ZT_Player_Manager::DestroyLocalPlayer()",
                         "Shared_Modules::SetCurrentLevel(ZT_Settings::GetBaseMissionHashID())",
                     }));
}

TEST_F(ZT_GameLevelPlayTest, EveryWayOutOfPlaySettlesTheExitStatisticsOnceAndTheLeaderboards)
{
    constexpr char kszExit[] = "ZT_StatTracker::UpdateStatsAtExitFromPlay(m_bCompleted)";
    constexpr char kszBoards[] = "ZT_StatTracker::UpdateLeaderboards()";
    enum End
    {
        SHUT_DOWN,
        RESET,
        FINISHED,
    };
    struct Case
    {
        char const* szName;
        End eEnd;
        bool bSuccess;
        unsigned int uBoards;    // by the time the level is left
    };
    // Leaving play and the level's end each update the boards; a finished
    // play also while finishing and on entering the end of the game.
    Case const axCases[] = {
        {"left", SHUT_DOWN, false, 2},
        {"reset", RESET, false, 3},
        {"finished with success", FINISHED, true, 4},
        {"finished failed", FINISHED, false, 4},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Game::Initialise();
        RunTo(ZT_Game::GetPlayingState());
        ZT_Game::Update(1.0f / 30.0f);
        EXPECT_EQ(Count(kszExit), 0u);
        if (rxCase.eEnd == FINISHED)
        {
            ZT_Game::FinishPlaying(rxCase.bSuccess, 0);
            RunTo(ZT_Game::GetEndGameState());
            // Settled on the way out of play, before the level is left.
            EXPECT_EQ(Count(kszExit), 1u);
            EXPECT_EQ(Count(kszBoards), 3u);
        }
        else if (rxCase.eEnd == RESET)
        {
            ZT_Game::Restart();
            ZT_Game::Update(1.0f / 30.0f);
        }
        ZT_Game::Shutdown();
        EXPECT_EQ(Count(kszExit), 1u);
        EXPECT_EQ(Count(kszBoards), rxCase.uBoards);
        // Only a play finished with success leaves as completed.
        EXPECT_EQ(ZT_Game::GetPlayingState()->IsCompleted(), rxCase.bSuccess);
        g_axCalls.clear();
    }
}

TEST_F(ZT_GameLevelPlayTest, TheAnalyticsLevelRunsFromTheStartOfPlayToTheLevelsEnd)
{
    enum End
    {
        SHUT_DOWN,    // left
        RESET,        // restarted in place: a new analytics level
        RESTARTED,    // loaded again
        FINISHED,     // play finished: the level stays open until it is left
    };
    struct Case
    {
        char const* szName;
        End eEnd;
        unsigned int uStarts;    // after the end
        unsigned int uEnds;
    };
    Case const axCases[] = {
        {"left", SHUT_DOWN, 1, 1},
        {"reset", RESET, 2, 1},
        {"restarted", RESTARTED, 2, 1},
        {"finished", FINISHED, 1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Recon_Base::Test_ResetLevelReports();
        ZT_Game::Initialise();
        RunTo(ZT_Game::GetWaitForClientsState());
        EXPECT_EQ(Tolva_Recon_Base::GetLevelStarts(), 0u);
        RunTo(ZT_Game::GetPlayingState());
        EXPECT_EQ(Tolva_Recon_Base::GetLevelStarts(), 1u);
        EXPECT_TRUE(Tolva_Recon_Base::IsInLevel());
        // One update report per playing frame.
        unsigned int const uUpdates = Tolva_Recon_Base::GetLevelUpdates();
        for (int i = 0; i < 3; ++i)
            ZT_Game::Update(1.0f / 30.0f);
        EXPECT_EQ(Tolva_Recon_Base::GetLevelUpdates(), uUpdates + 3);

        if (rxCase.eEnd == SHUT_DOWN)
            ZT_Game::Shutdown();
        else if (rxCase.eEnd == FINISHED)
        {
            ZT_Game::FinishPlaying(true, 0);
            RunTo(ZT_Game::GetEndGameState());
        }
        else
        {
            if (rxCase.eEnd == RESET)
                ZT_Game::Restart();
            else
                ZT_Game::SetPendingGameState(ZT_Game::GetRestartingState());
            ZT_Game::Update(1.0f / 30.0f);
            RunTo(ZT_Game::GetPlayingState());
        }
        EXPECT_EQ(Tolva_Recon_Base::GetLevelStarts(), rxCase.uStarts);
        EXPECT_EQ(Tolva_Recon_Base::GetLevelEnds(), rxCase.uEnds);
        EXPECT_EQ(Tolva_Recon_Base::IsInLevel(), rxCase.uStarts > rxCase.uEnds);

        // Leaving closes what is open; the match's status is checked first,
        // while the level is still there.
        g_axCalls.clear();
        ZT_Game::Shutdown();
        EXPECT_EQ(Tolva_Recon_Base::GetLevelEnds(), rxCase.uStarts);
        EXPECT_FALSE(Tolva_Recon_Base::IsInLevel());
        if (rxCase.eEnd != SHUT_DOWN)
        {
            auto const itCheck = std::find(g_axCalls.begin(), g_axCalls.end(),
                                           "ZT_Multiplayer_Game::CheckMultiplayerMatchStatus()");
            auto const itEnd = std::find(g_axCalls.begin(), g_axCalls.end(), "ZT_StatTracker::RecordTotalPlayTimeStat()");
            EXPECT_NE(itCheck, g_axCalls.end());
            EXPECT_LT(itCheck, itEnd);
        }
        // Nothing plays: no update report after the level's end.
        ZT_Game::Update(1.0f / 30.0f);
        EXPECT_EQ(Tolva_Recon_Base::GetLevelUpdates(), uUpdates + 3 + (rxCase.eEnd == RESET || rxCase.eEnd == RESTARTED ? 1u : 0u));
    }
}

TEST_F(ZT_GameLevelPlayTest, TheLevelsFilterBecomesActiveOncePerStartOfPlay)
{
    ZT_Game::Initialise();
    RunTo(ZT_Game::GetPlayingState());
    for (int i = 0; i < 5; ++i)
        ZT_Game::Update(1.0f / 30.0f);
    EXPECT_EQ(Count(kszFilter), 1u);
    for (unsigned int uRestarts = 1; uRestarts <= 2; ++uRestarts)
    {
        ZT_Game::Restart();
        RunTo(ZT_Game::GetResettingState());
        EXPECT_EQ(Count(kszFilter), uRestarts);
        RunTo(ZT_Game::GetPlayingState());
        ZT_Game::Update(1.0f / 30.0f);
        EXPECT_EQ(Count(kszFilter), uRestarts + 1);
    }
    // Finishing play starts nothing; with success the level's end counts it
    // as completed.
    EXPECT_FALSE(ZT_Game::IsLevelCompleted());
    ZT_Game::FinishPlaying(true, 0);
    RunTo(ZT_Game::GetEndGameState());
    EXPECT_EQ(Count(kszFilter), 3u);
    EXPECT_TRUE(ZT_Game::IsLevelCompleted());
    // The controller type is checked while the intro movie state runs (the
    // first start only: a reset goes straight to starting playing); the end
    // game tells the input.
    EXPECT_EQ(Count("ZT_Actor_InputHandler::UpdateControllerType()"), 1u);
    EXPECT_EQ(Count("ZT_Actor_InputHandler::Platform_EndGame()"), 1u);
    ZT_Game::Shutdown();
    EXPECT_FALSE(ZT_Game::IsLevelCompleted());
    EXPECT_EQ(Count("Shared_Modules::EndCurrentLevel(s_bLevelCompleted)"), 3u);
}

TEST_F(ZT_GameLevelPlayTest, TheLoadingAndWaitingStatesRunTheSaveSystemsUpdate)
{
    ZT_Game::Initialise();
    ZT_Game::Update(1.0f / 30.0f);  // loading (an empty world: done at once)
    EXPECT_EQ(ZT_SaveGame_System::GetUpdates(), 1u);
    ZT_Game::Update(1.0f / 30.0f);  // waiting for clients
    EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetWaitForClientsState());
    EXPECT_EQ(ZT_SaveGame_System::GetUpdates(), 2u);
    RunTo(ZT_Game::GetPlayingState());
    EXPECT_EQ(ZT_SaveGame_System::GetUpdates(), 2u);  // playing: its frame step's
}
TEST_F(ZT_GameLevelPlayTest, TheGameBoxesReadTheLevelPlayStates)
{
    ZT_GUIMenu_MessageBox_Neighbours const xBoxes;
    EXPECT_EQ(xBoxes.GetQuitToFrontEndAction(), &ZT_Core::QuitToFrontEnd);
    ZT_Game::Initialise();
    ZT_Game::Update(1.0f / 30.0f);  // loading
    EXPECT_FALSE(xBoxes.IsLevelPlayJoining());
    ZT_Game::Update(1.0f / 30.0f);  // waiting for clients
    EXPECT_TRUE(xBoxes.IsLevelPlayJoining());
    EXPECT_FALSE(xBoxes.IsLevelPlayFinishingPlaying());
    RunTo(ZT_Game::GetPlayingState());
    EXPECT_FALSE(xBoxes.IsLevelPlayJoining());
    for (ZT_Game_GameState* pxPending : {static_cast<ZT_Game_GameState*>(ZT_Game::GetTerminatedRotateState()),
                                         static_cast<ZT_Game_GameState*>(ZT_Game::GetTerminatedRotateToCheckpointState()),
                                         static_cast<ZT_Game_GameState*>(ZT_Game::GetTerminatedRotateMidLevelState())})
    {
        ZT_Game::SetPendingGameState(pxPending);
        EXPECT_TRUE(xBoxes.IsPendingLevelPlayRotation());
    }
    ZT_Game::SetPendingGameState(ZT_Game::GetResettingState());
    EXPECT_FALSE(xBoxes.IsPendingLevelPlayRotation());
    ZT_Game::SetPendingGameState(nullptr);
    EXPECT_FALSE(xBoxes.IsPendingLevelPlayRotation());
    ZT_GUIMenu_MessageBox_Neighbours xTerminating;
    xTerminating.TerminateGame();
    EXPECT_EQ(ZT_Game::GetPendingGameState(), ZT_Game::GetTerminatedState());
    ZT_Game::SetPendingGameState(ZT_Game::GetFinishingPlayingState());
    RunTo(ZT_Game::GetFinishingPlayingState());
    EXPECT_TRUE(xBoxes.IsLevelPlayFinishingPlaying());
}

// The in-game pages all open only in play once the screen fade is complete:
// none runs, or a fade to a colour has reached it; a fade from a colour is
// never complete while it runs.
TEST_F(ZT_GameLevelPlayTest, InGamePagesWaitForPlayAndACompleteScreenFade)
{
    using Fade = Tolva_FullScreenSFX_System;
    struct Case
    {
        Fade::FADE eType;
        float fDuration;
        bool bComplete;
    };
    ZT_FrontEnd_InGame_Neighbours const& rxFrontEnd = ZT_FrontEnd_InGame_Neighbours::Get();
    Fade::CancelFade();
    EXPECT_FALSE(rxFrontEnd.IsPlayingAndFadeComplete()); // not playing yet
    ZT_Game::Initialise();
    RunTo(ZT_Game::GetPlayingState());
    for (Case const& rxCase : {Case{Fade::FADE_NONE, 0.0f, true}, Case{Fade::FADE_TO, Fade::fINSTANT_FADE, true},
                               Case{Fade::FADE_TO, 2.0f, false}, Case{Fade::FADE_FROM, Fade::fINSTANT_FADE, false},
                               Case{Fade::FADE_FROM, 2.0f, false}})
    {
        Fade::CancelFade();
        if (rxCase.eType != Fade::FADE_NONE)
            Fade::BeginFade(rxCase.eType, rxCase.fDuration, 0xFF000000u, Fade::EFFECT_SCREEN, false);
        EXPECT_EQ(rxFrontEnd.IsPlayingAndFadeComplete(), rxCase.bComplete) << rxCase.eType << " " << rxCase.fDuration;
    }
    Fade::CancelFade();
}
// The loadout page sees a level played from the start of play to its end.
TEST_F(ZT_GameLevelPlayTest, TheLoadoutPageSeesTheLevelPlayedWhilePlaying)
{
    ZT_FrontEnd_Loadout_Neighbours const xLoadout;
    EXPECT_FALSE(xLoadout.IsLevelBeingPlayed());
    ZT_Game::Initialise();
    RunTo(ZT_Game::GetPlayingState());
    EXPECT_TRUE(xLoadout.IsLevelBeingPlayed());
    ZT_Game::SetPendingGameState(ZT_Game::GetFinishingPlayingState());
    RunTo(ZT_Game::GetFinishingPlayingState());
    EXPECT_FALSE(xLoadout.IsLevelBeingPlayed());
}
}  // namespace ZT_Game_LevelPlay_Test
