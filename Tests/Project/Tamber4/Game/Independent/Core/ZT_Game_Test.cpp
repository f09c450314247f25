// The level-play states: the road to playing and the identifiers each state
// publishes (playing 10, finishing playing 13, end game 14), restart, reload
// and checkpoint starts through the core's rotating state, the wait for the
// other machines that gives up after 190 s of game time, and the game's
// steps in the frame sequence.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include <gtest/gtest.h>

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <string>
#include <vector>

namespace ZT_Game_Test
{
using IDs = std::vector<unsigned>;

constexpr unsigned kuProbeStep = 0x7E57F00Du;
unsigned g_uProbeRuns = 0;
void Probe() { ++g_uProbeRuns; }


// An empty world (no level file): the level-play machine runs its whole road
// without the loader.
class ZT_GameTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_MainLoop::s_xSequence.Clear();
        Tolva_MainLoop::s_xSequence.Add(kuProbeStep, Tolva_Callback_Void<void>(&Probe));
        g_uProbeRuns = 0;
        ZT_Game_Core::Test_Reset();
        ASSERT_TRUE(ZT_Game_Core::Initialise());
    }
    void TearDown() override
    {
        ZT_Game::Shutdown();
        ZT_Core::Shutdown();
        Tolva_MainLoop::s_xSequence.Clear();
        ZT_Game::Test_Reset();
        ZT_Core::Test_Reset();
        ZT_Game_Core::Test_Reset();
        Fixture::TearDown();
    }

    // Runs frames of fSeconds, recording each newly published identifier,
    // until uStopAt is published (or uFrames have run).
    IDs Run(unsigned uStopAt, unsigned uFrames = 20, float fSeconds = 1.0f / 30.0f)
    {
        IDs xPublished;
        for (unsigned u = 0; u < uFrames; ++u)
        {
            unsigned const uBefore = ZT_Game::GetPublishedGameStateID();
            ZT_Game::Update(fSeconds);
            unsigned const uNow = ZT_Game::GetPublishedGameStateID();
            if (uNow != uBefore || xPublished.empty())
                xPublished.push_back(uNow);
            if (uNow == uStopAt)
                break;
        }
        return xPublished;
    }
    void StartPlaying()
    {
        ZT_Game::Initialise();
        ASSERT_EQ(Run(10).back(), 10u);
    }
};

TEST_F(ZT_GameTest, ASinglePlayerLevelGoesOnToPlayingWhichRunsTheFrameSequence)
{
    ZT_Game::Initialise();
    // Loading, waiting for clients (none without a lobby), finishing
    // initialisation, the intro movie (none), starting playing, playing.
    EXPECT_EQ(Run(10), (IDs{1, 3, 5, 6, 7, 10}));
    EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetPlayingState());
    EXPECT_TRUE(ZT_Core::IsNetworkInitialised());
    // The state that was entered on this frame has executed once.
    EXPECT_EQ(g_uProbeRuns, 1u);
    for (int i = 0; i < 4; ++i)
        ZT_Game::Update(1.0f / 30.0f);
    EXPECT_EQ(g_uProbeRuns, 5u);
    EXPECT_EQ(ZT_Game::GetPlayingState()->GetFramesPlayed(), 5u);
    EXPECT_EQ(ZT_Game::GetPublishedGameStateID(), 10u);

    // The play time counts the playing frames, but not while a movie plays.
    EXPECT_FLOAT_EQ(ZT_Game::GetTimeInSave(), 5.0f / 30.0f);
    Tolva_FMV::s_bStubIsPlaying = true;
    ZT_Game::Update(1.0f);
    Tolva_FMV::s_bStubIsPlaying = false;
    EXPECT_FLOAT_EQ(ZT_Game::GetTimeInSave(), 5.0f / 30.0f);
}

TEST_F(ZT_GameTest, FinishingPlayingPublishes13WithItsResultThenEndGame14)
{
    struct Case
    {
        bool bWon;
        unsigned uReason;
    };
    for (Case const& xCase : {Case{true, 0}, Case{false, 4}})
    {
        SCOPED_TRACE(xCase.uReason);
        StartPlaying();
        unsigned const uFrames = g_uProbeRuns;
        ZT_Game::FinishPlaying(xCase.bWon, xCase.uReason);
        EXPECT_EQ(ZT_Game::GetPublishedGameStateID(), 10u);  // at the next frame
        EXPECT_EQ(Run(14), (IDs{13, 14}));
        EXPECT_EQ(ZT_Game::GetFinishingPlayingState()->IsSuccess(), xCase.bWon);
        EXPECT_EQ(ZT_Game::GetFinishingPlayingState()->GetEndReason(), xCase.uReason);
        // Once play has finished the frame sequence no longer runs.
        EXPECT_EQ(g_uProbeRuns, uFrames);
        ZT_Game::Update(1.0f);
        EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetEndGameState());
        ZT_Game::Shutdown();
        EXPECT_EQ(ZT_Game::GetPublishedGameStateID(), 0u);
    }
}

// Each published identifier is also this machine's level-play state in its
// lobby data, which the other players read.
TEST_F(ZT_GameTest, ThePublishedStateIsTheLocalLobbyDatasLevelPlayState)
{
    ZT_Lobby_Player_Data xStart;
    xStart.m_ucRank = 9;
    ZT_Lobby_Player_Data::PublishLocal(xStart);
    StartPlaying();
    EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucLevelPlayState, 10u);
    ZT_Game::FinishPlaying(true, 0);
    EXPECT_EQ(Run(14), (IDs{13, 14}));
    EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucLevelPlayState, 14u);
    ZT_Game::Shutdown();
    EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucLevelPlayState, 0u);
    EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucRank, 9u) << "the other fields are kept";
    ZT_Lobby_Player_Data::PublishLocal(ZT_Lobby_Player_Data());
}

TEST_F(ZT_GameTest, ARestartResetsTheLevelWithoutLoadingIt)
{
    StartPlaying();
    ZT_Game::Restart();
    EXPECT_EQ(Run(10), (IDs{8, 7, 10}));

    // Through the core: only while a level is in play.
    ZT_Core::RestartLevel();
    EXPECT_EQ(ZT_Game::GetPendingGameState(), nullptr);
}

// A level's load and a reset forget the challenge decision of the level
// before (the host's, a checkpoint's, and the one this machine was told).
TEST_F(ZT_GameTest, ALoadAndAResetForgetTheChallengeDecision)
{
    auto const Decide = []() {
        ZT_Challenge_Activation_Handler::Host_HandleCheckpointReadFromChunk(true);
        ZT_Challenge_Activation_Handler::ActivateChallenges(false);
        ASSERT_TRUE(ZT_Challenge_Activation_Handler::AreServerChallengesActive());
        ASSERT_TRUE(ZT_Challenge_Activation_Handler::IsDecisionNegative());
    };
    auto const Forgotten = []() {
        return !ZT_Challenge_Activation_Handler::AreServerChallengesActive() &&
               !ZT_Challenge_Activation_Handler::IsDecisionMade() && !ZT_Challenge_Activation_Handler::HasServerDecided();
    };
    Decide();
    ZT_Game::Initialise();
    ASSERT_EQ(Run(1).back(), 1u); // the loading state entered
    EXPECT_TRUE(Forgotten());
    ASSERT_EQ(Run(10).back(), 10u);

    Decide();
    ZT_Game::Restart();
    EXPECT_EQ(Run(8).back(), 8u); // the resetting state entered
    EXPECT_TRUE(Forgotten());
    ZT_Challenge_Activation_Handler::ResetValues();
}

TEST_F(ZT_GameTest, ReloadsAndCheckpointStartsEndTheLevelForTheRotatingState)
{
    enum Call
    {
        RELOAD,
        CHECKPOINT
    };
    struct Case
    {
        char const* szName;
        Call eCall;
        bool bKeepNetwork;
        bool bToCheckpoint;
        unsigned uState;
    };
    for (Case const& xCase : {Case{"reload", RELOAD, false, false, 12},
                              Case{"mid-level start, new network", CHECKPOINT, false, false, 16},
                              Case{"checkpoint start, kept network", CHECKPOINT, true, true, 15}})
    {
        SCOPED_TRACE(xCase.szName);
        ZT_Core::SetPendingGameState(ZT_Core::GetInGameState());
        ASSERT_TRUE(ZT_Core::MainLoop());
        while (ZT_Game::GetGameState() != ZT_Game::GetPlayingState())
            ASSERT_TRUE(ZT_Core::MainLoop());
        ZT_Game::SetNetworkDisconnectReason(7);
        if (xCase.eCall == RELOAD)
            ZT_Game::ReloadCurrentGame(false);
        else
            ZT_Game::RequestStartCheckpointGame(xCase.bKeepNetwork, xCase.bToCheckpoint);

        ASSERT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(ZT_Game::GetPublishedGameStateID(), xCase.uState);
        EXPECT_EQ(ZT_Core::GetPendingGameState(), ZT_Core::GetRotatingState());
        EXPECT_TRUE(ZT_Game_Core::IsEmptyCheckPointBlock());
        EXPECT_EQ(ZT_Game::IsContinueFromCheckPoint(), xCase.bToCheckpoint);
        EXPECT_EQ(ZT_Game::HasError(), xCase.eCall != RELOAD);

        // The level machine stops; the network stays only when asked to.
        ASSERT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(ZT_Core::GetGameState(), ZT_Core::GetRotatingState());
        EXPECT_FALSE(ZT_Game::IsInitialised());
        EXPECT_EQ(ZT_Core::IsNetworkInitialised(), xCase.bKeepNetwork);

        // And the level comes again from its loading state.
        ASSERT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(ZT_Core::GetGameState(), ZT_Core::GetInGameState());
        EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetLoadingState());
        EXPECT_TRUE(ZT_Core::IsNetworkInitialised());
        ASSERT_TRUE(ZT_Core::MainLoop());
        // The continue request is taken by the load; an empty world has no
        // checkpoint to restore.
        EXPECT_FALSE(ZT_Game::IsContinueFromCheckPoint());
        EXPECT_EQ(ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_LOAD, 0u);
        ZT_Core::Shutdown();
        ZT_Core::Test_Reset();
    }
}

TEST_F(ZT_GameTest, AWaitForTheOtherMachinesGivesUpAfter190Seconds)
{
    struct Case
    {
        char const* szName;
        float fConfirmAt;  // seconds; below 0: never
        unsigned uSeconds;
        unsigned uState;
        int iReason;
    };
    for (Case const& xCase : {Case{"confirmed after 100 s", 100.0f, 200, 10, 0},
                              Case{"still waiting at 189 s", -1.0f, 189, 2, 0},
                              Case{"given up at 190 s", -1.0f, 191, 11, 11}})
    {
        SCOPED_TRACE(xCase.szName);
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Core::SetIsServer(false);
        ZT_Game::Initialise();
        ZT_Game::Update(0.0f);  // loading
        ZT_Game::Update(0.0f);  // the wait begins
        ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetWaitForDedicatedServerState());
        for (unsigned u = 0; u < xCase.uSeconds; ++u)
        {
            if (xCase.fConfirmAt >= 0.0f && static_cast<float>(u) == xCase.fConfirmAt)
                ZT_Game::JoinRequestConfirmed();
            ZT_Game::Update(1.0f);
        }
        EXPECT_EQ(ZT_Game::GetPublishedGameStateID(), xCase.uState);
        EXPECT_EQ(ZT_Game::GetNetworkDisconnectReason(), xCase.iReason);
        // A level that ended for good leaves for the front end.
        EXPECT_EQ(ZT_Core::GetPendingGameState() == ZT_Core::GetFrontEndState(), xCase.uState == 11);
        ZT_Game::Shutdown();
    }
}

TEST_F(ZT_GameTest, TheGameStepsTakeTheirPlacesInTheFrameSequenceOnce)
{
    using namespace Tolva_MainLoop_StepID;
    Tolva_MainLoop::s_xSequence.Clear();
    Tolva_Viewport::Test_SetSize(100, 100);
    Tolva_MainLoop::CreateDefaultSequence();
    unsigned const uEngineSteps = Tolva_MainLoop::s_xSequence.GetCount();

    ZT_Game::CustomiseMainLoop();
    unsigned const uWithGame = Tolva_MainLoop::s_xSequence.GetCount();
    EXPECT_GT(uWithGame, uEngineSteps);
    ZT_Game::CustomiseMainLoop();
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), uWithGame);

    // Where some of them sit: players after the entity update, before its
    // end; the player cameras before the shakes apply; the tagging
    // silhouettes under their fixed identifier in the render half.
    std::vector<unsigned> xOrder;
    for (Tolva_FunctionSequencer::Step const& xStep : Tolva_MainLoop::s_xSequence.GetSteps())
        xOrder.push_back(xStep.m_uID);
    auto Position = [&](unsigned uID) {
        for (size_t i = 0; i < xOrder.size(); ++i)
            if (xOrder[i] == uID)
                return static_cast<int>(i);
        return -1;
    };
    int const iPlayers = Position(Tolva_GetHashID("ZT Players"));
    ASSERT_GE(iPlayers, 0);
    EXPECT_EQ(iPlayers, Position(kuUpdateEntities) + 1);
    // The objects' poses are asked for once the workers' entity step is
    // over, before the entities update.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Object Poses")), Position(kuEntityThreadedUpdateEnd) + 1);
    EXPECT_LT(Position(Tolva_GetHashID("ZT Object Poses")), Position(kuUpdateEntities));
    // The squads take their members before the workers' entity step.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Squad Snapshots")) + 1, Position(kuEntityThreadedUpdate));
    // So do the client actors set aside what the server actors' workers
    // read of them, once the last frame's main-thread steps are over.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Actor Server Facts")), Position(kuBeginEntityUpdate) + 1);
    EXPECT_LT(iPlayers, Position(kuEndEntityUpdate));
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Player Cameras")) + 1, Position(kuShakeSystemUpdate));
    int const iSilhouettes = Position(0x3DE170D1u);
    ASSERT_GE(iSilhouettes, 0);
    EXPECT_LT(iSilhouettes, Position(kuLOSBeginFrame));
    // The scope mask right after the geometry-buffer pass begins.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Scope Pre-pass")), Position(kuBeginGBufferPass) + 1);
    // The actors' tree right before the AI agents run; the on-screen
    // controls under their fixed identifier after the input is read.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Actor Tree")) + 1, Position(kuKovoThreadedUpdate));
    EXPECT_EQ(Position(0x990AF494u), Position(Tolva_GetHashID("ZT Player Early Update")) + 1);
    // The input handler sees the send flag the network update has just set.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Player Early Update")), Position(kuNetworkUpdate) + 1);
    EXPECT_GT(Position(Tolva_GetHashID("ZT Player Early Update")), Position(Tolva_GetHashID("ZT Player Control Maps")));
    EXPECT_GT(Position(Tolva_GetHashID("ZT Subtitles")), Position(kuCutsceneUpdate));
    // Held messages count down in the game time the time scale has just set.
    EXPECT_EQ(Position(Tolva_GetHashID("ZT Message Buffer")), Position(Tolva_GetHashID("ZT Game Time Scale")) + 1);
    EXPECT_LT(Position(Tolva_GetHashID("ZT Message Buffer")), Position(kuEndEntityUpdate));
    // The kill feed and chat queues age after the match's update.
    EXPECT_GT(Position(Tolva_GetHashID("ZT Game Messages")), Position(Tolva_GetHashID("ZT Multiplayer Game")));
    // The statistics store steps right after the entity update's end.
    EXPECT_EQ(Position(Shared_StatTracker::kuStepID), Position(kuEndEntityUpdate) + 1);
    EXPECT_EQ(Shared_StatTracker::kuEntityEndUpdateStepID, kuEndEntityUpdate);
    // The game's sound update stands in the engine's sound step's place.
    EXPECT_EQ(Position(kuSoundUpdate), -1);
    ASSERT_GE(Position(0xD3376EA1u), 0);
    EXPECT_LT(Position(0xD3376EA1u), Position(kuWaitForSoundUpdate));

    ZT_Game::RemoveFromMainLoop();
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), uEngineSteps);
    EXPECT_NE(Tolva_MainLoop::s_xSequence.Find(kuSoundUpdate), nullptr);
    Tolva_MainLoop::Shutdown();
    Tolva_Viewport::Test_Reset();
}
// A level archive with one blueprint type, loaded through the loading state
// on the main thread (no loading thread: the state waits for the loader).
class ZT_GameLevelFileTest : public ZT_GameTest
{
protected:
    static constexpr unsigned kuLevelType = 0x1E7E1B9Eu;

    void SetUp() override
    {
        ZT_GameTest::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_Blueprint_System::Initialise();
        Tolva_AsyncLoader::Initialise(true);
        Tolva_AsyncLoader::Test_SetLoadingUpdateSleep(0.0f);
        m_xRoots.WriteBundleFile("Levels/bp.tlx", LevelArchive());
    }
    void TearDown() override
    {
        ZT_Game::Shutdown();
        Tolva_AsyncLoader::Shutdown();
        Tolva_AsyncLoader::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
        ZT_GameTest::TearDown();
    }
    // "BLUE" holding the level's type: one blueprint with one integer.
    static std::vector<unsigned char> LevelArchive()
    {
        return Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Blueprints::kuChunkID), Tolva_Chunk_Blueprints::kiVersion, 0);
            rxOut << 3u << 1 << kuLevelType << 1 << 10u;
            rxOut << 12u << 10u << 0u << 1 << 0x50u << 0 << 0u << 0 << 0 << 42;
            rxOut << 0u; // no curves
            rxOut.WriteChunk_End();
        });
    }
    // Initialises the level machine and runs it to playing; what it printed.
    std::string PlayLevel()
    {
        testing::internal::CaptureStdout();
        ZT_Game::Initialise();
        IDs const xPublished = Run(10);
        std::string const xOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(xPublished.back(), 10u);
        return xOutput;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(ZT_GameLevelFileTest, ALevelsBlueprintsGoWithItSoALoadAfterAnUnloadIsClean)
{
    ZT_Game::SetLevelFileName("Levels\\bp.tlx");
    for (int iLoad = 0; iLoad < 2; ++iLoad)
    {
        SCOPED_TRACE(iLoad);
        Tolva_Audio_Systems_Manager::SetCurrentUpdateFlags(0);
        std::string const xOutput = PlayLevel();
        EXPECT_NE(xOutput.find("Game: level \"Levels\\bp.tlx\" loaded"), std::string::npos) << xOutput;
        // The load kept sound events and music going on this thread.
        EXPECT_EQ(Tolva_Audio_Systems_Manager::GetCurrentUpdateFlags(), 0x9u);
        EXPECT_EQ(xOutput.find("read again"), std::string::npos) << xOutput;
        EXPECT_STREQ(ZT_Game::GetLoadedEntityDataFileName(), "Levels\\bp.tlx");
        ASSERT_NE(Tolva_Blueprint_System::GetBlueprintByHashID(kuLevelType, 10u), nullptr);
        EXPECT_EQ(Tolva_Blueprint_System::GetBlueprintByHashID(kuLevelType, 10u)->GetParameterAsInt(0x50u, 0), 42);
        ZT_Game::Shutdown();
        EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(kuLevelType));
    }
}

TEST_F(ZT_GameLevelFileTest, ALevelDamagedPartWayIsReportedAsNotLoaded)
{
    std::vector<unsigned char> axCut = LevelArchive();
    axCut.resize(axCut.size() - 16 - 8); // the end marker and the last words of the chunk
    m_xRoots.WriteBundleFile("Levels/cut.tlx", axCut);
    ZT_Game::SetLevelFileName("Levels\\cut.tlx");
    std::string const xOutput = PlayLevel();
    EXPECT_NE(xOutput.find("is damaged part-way"), std::string::npos) << xOutput;
    EXPECT_NE(xOutput.find("Game: level \"Levels\\cut.tlx\" did not load: playing an empty world"), std::string::npos)
        << xOutput;
    EXPECT_STREQ(ZT_Game::GetLoadedEntityDataFileName(), "");
}
}  // namespace ZT_Game_Test
