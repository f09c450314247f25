// The game core's frame: pending core states swap at the top of the next
// frame, the start-up waits for the logo movie and the game's data in
// either order, the front end starts the command-line level, and the
// game's full-screen effect values.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_Core_FSFXTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ZT_Core_Test
{
using Log = std::vector<std::string>;
Log g_axLog;

// A core state that writes what happens to it into g_axLog; its Execute
// may ask for another state.
class RecordingState : public ZT_Core_GameState
{
public:
    explicit RecordingState(char const* szName) : ZT_Core_GameState(90, szName) {}
    void Enter() override { g_axLog.push_back(std::string(GetName()) + ".Enter"); }
    void Execute() override
    {
        g_axLog.push_back(std::string(GetName()) + ".Execute");
        if (m_pxNext)
            ZT_Core::SetPendingGameState(m_pxNext);
        m_pxNext = nullptr;
    }
    void Exit() override { g_axLog.push_back(std::string(GetName()) + ".Exit"); }
    void RequestDuringExecute(ZT_Core_GameState* pxNext) { m_pxNext = pxNext; }

private:
    ZT_Core_GameState* m_pxNext = nullptr;
};

class ZT_CoreTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_FMV::s_bStubIsPlaying = false;
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
        g_axLog.clear();
    }
    void TearDown() override
    {
        ZT_Core::Shutdown();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_FMV::s_bStubIsPlaying = false;
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
        Tolva_CommandLine::Shutdown();
        Fixture::TearDown();
    }

    // A frame whose log is returned (the log is emptied first).
    Log Frame()
    {
        g_axLog.clear();
        EXPECT_TRUE(ZT_Core::MainLoop());
        return g_axLog;
    }

    RecordingState m_xA{"A"};
    RecordingState m_xB{"B"};
    RecordingState m_xC{"C"};
};

TEST_F(ZT_CoreTest, APendingStateSwapsInAtTheTopOfTheNextFrame)
{
    struct Case
    {
        char const* szName;
        bool bStartInA;                        // A is current before the frame
        std::vector<ZT_Core_GameState*> xRequests;  // made before the frame, in order
        Log xExpected;
    };
    std::vector<Case> const axCases = {
        {"first state", false, {&m_xA}, {"A.Enter", "A.Execute"}},
        {"one state to another", true, {&m_xB}, {"A.Exit", "B.Enter", "B.Execute"}},
        {"the later request wins", true, {&m_xB, &m_xC}, {"A.Exit", "C.Enter", "C.Execute"}},
        {"a state asked for again comes again", true, {&m_xA}, {"A.Exit", "A.Enter", "A.Execute"}},
        {"a cancelled request", true, {&m_xB, nullptr}, {"A.Execute"}},
        {"nothing asked for", true, {}, {"A.Execute"}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        ZT_Core::Test_Reset();
        if (xCase.bStartInA)
        {
            ZT_Core::SetPendingGameState(&m_xA);
            Frame();
        }
        for (ZT_Core_GameState* pxRequest : xCase.xRequests)
            ZT_Core::SetPendingGameState(pxRequest);
        EXPECT_EQ(Frame(), xCase.xExpected);
        EXPECT_EQ(ZT_Core::GetPendingGameState(), nullptr);
        ZT_Core::SetPendingGameState(nullptr);
        ZT_Core::Test_Reset();
    }
}

TEST_F(ZT_CoreTest, AStateAskedForDuringAFrameWaitsForTheNextOne)
{
    ZT_Core::SetPendingGameState(&m_xA);
    Frame();
    m_xA.RequestDuringExecute(&m_xB);
    EXPECT_EQ(Frame(), (Log{"A.Execute"}));
    EXPECT_EQ(ZT_Core::GetPendingGameState(), &m_xB);
    EXPECT_EQ(ZT_Core::GetGameState(), &m_xA);
    EXPECT_EQ(Frame(), (Log{"A.Exit", "B.Enter", "B.Execute"}));
    EXPECT_EQ(ZT_Core::GetGameState(), &m_xB);
}

TEST_F(ZT_CoreTest, TheGameQuitsOnceTheShuttingDownStateHasRun)
{
    ZT_Core::SetPendingGameState(&m_xA);
    EXPECT_TRUE(ZT_Core::MainLoop());
    ZT_Core::RequestQuit();
    EXPECT_EQ(ZT_Core::GetPendingGameState(), ZT_Core::GetShuttingDownState());
    g_axLog.clear();
    EXPECT_FALSE(ZT_Core::MainLoop());
    EXPECT_EQ(g_axLog, (Log{"A.Exit"}));
    // Without a lobby this process is always the server.
    EXPECT_TRUE(ZT_Core::IsServer());
}

TEST_F(ZT_CoreTest, EachFrameThePointerShowsAsTheFrontEndAsks)
{
    // Shown unless a game controller was the last device used, in any state.
    unsigned int const uWas = Tolva_Input::GetLastInputDeviceType();
    for (ZT_Core_GameState* pxState : std::vector<ZT_Core_GameState*>{&m_xA, ZT_Core::GetFrontEndState()})
        for (unsigned int uDevice : {1u, 2u, 3u})
        {
            SCOPED_TRACE(uDevice);
            Tolva_Input::SetLastInputDeviceType(uDevice);
            Tolva_Cursor::SetHideCursor(uDevice != 2);
            ZT_Core::SetPendingGameState(pxState);
            EXPECT_TRUE(ZT_Core::MainLoop());
            EXPECT_EQ(Tolva_Cursor::IsCursorHidden(), uDevice == 2);
        }
    Tolva_Input::SetLastInputDeviceType(uWas);
    Tolva_Cursor::SetHideCursor(false);
}

// ---- Start-up ------------------------------------------------------------

class ZT_CoreStartupTest : public ZT_CoreTest
{
protected:
    void SetUp() override
    {
        ZT_CoreTest::SetUp();
        // "Playing" is the stub flag here: the start-up's order is tested.
        Tolva_FMV::Test_UseStubPlayer(true);
    }
    void TearDown() override
    {
        // The state's threads signal before the state is left.
        m_xStartup.Exit();
        Tolva_FMV::Test_Reset();
        ZT_CoreTest::TearDown();
    }

    // A movie file (its file-type box first) of that size.
    void WriteMovie(unsigned uBytes)
    {
        std::vector<unsigned char> aucFile(uBytes, 0x5A);
        if (uBytes >= 8)
            std::copy_n("\0\0\0\x08" "ftyp", 8, aucFile.begin());
        m_xRoots.WriteBundleFile("FMV/vantor.mp4", aucFile);
    }
    bool FrontEndPending() const { return ZT_Core::GetPendingGameState() == ZT_Core::GetFrontEndState(); }
    // Waits on the thread's state, never on time.
    void WaitForCommonInitialise() const
    {
        while (!m_xStartup.IsCommonInitialiseDone())
            Tolva_Thread_System::Platform_YieldCurrentThread();
    }

    Tolva_TestContentRoots m_xRoots;
    ZT_Core_GameState_Startup_Game m_xStartup;
};

TEST_F(ZT_CoreStartupTest, WithNothingToPlayTheFrontEndComesAtTheFirstFrame)
{
    // No movie, a movie too large to hold, an empty movie file.
    struct Case
    {
        char const* szName;
        bool bWrite;
        unsigned uBytes;
        bool bSparse;
    };
    for (Case const& xCase : {Case{"no movie", false, 0, false},
                              Case{"above the cap", true, ZT_Core_GameState_Startup_Game::kuMaxLogoMovieBytes + 1, true},
                              Case{"empty file", true, 0, false}})
    {
        SCOPED_TRACE(xCase.szName);
        std::filesystem::remove(m_xRoots.Bundle() + "/FMV/vantor.mp4");
        if (xCase.bWrite)
        {
            WriteMovie(0);
            if (xCase.bSparse)
                std::filesystem::resize_file(m_xRoots.Bundle() + "/FMV/vantor.mp4", xCase.uBytes);
        }
        ZT_Core::SetPendingGameState(nullptr);
        m_xStartup.Enter();
        EXPECT_EQ(m_xStartup.GetMovieBytes(), 0u);
        m_xStartup.Execute();
        EXPECT_TRUE(m_xStartup.IsMovieFinished());
        EXPECT_TRUE(m_xStartup.IsLegalScreenLoaded());
        EXPECT_TRUE(m_xStartup.IsCommonInitialiseDone());
        EXPECT_TRUE(FrontEndPending());
        m_xStartup.Exit();
    }
}

TEST_F(ZT_CoreStartupTest, TheMovieEndsFirstThenTheGameDataIsBuilt)
{
    WriteMovie(4096);
    m_xStartup.Enter();
    // The shared archive is still loading: the game's data cannot be built.
    Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_LOADING);
    m_xStartup.Execute();
    EXPECT_TRUE(m_xStartup.IsMovieLoaded());
    EXPECT_TRUE(m_xStartup.IsMovieFinished());
    EXPECT_EQ(m_xStartup.GetMovieBytes(), 0u);  // played and let go
    EXPECT_FALSE(m_xStartup.IsCommonInitialiseStarted());
    EXPECT_FALSE(FrontEndPending());
    m_xStartup.Execute();
    EXPECT_FALSE(FrontEndPending());

    Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
    m_xStartup.Execute();
    EXPECT_TRUE(m_xStartup.IsCommonInitialiseDone());
    EXPECT_TRUE(FrontEndPending());
}

TEST_F(ZT_CoreStartupTest, TheGameDataIsBuiltFirstThenTheMovieEnds)
{
    WriteMovie(4096);
    Tolva_FMV::s_bStubIsPlaying = true;
    m_xStartup.Enter();
    m_xStartup.Execute();
    EXPECT_TRUE(m_xStartup.IsMovieLoaded());
    EXPECT_EQ(m_xStartup.GetMovieBytes(), 4096u);  // held while it plays
    EXPECT_TRUE(m_xStartup.IsCommonInitialiseStarted());
    WaitForCommonInitialise();
    m_xStartup.Execute();
    EXPECT_FALSE(m_xStartup.IsMovieFinished());
    EXPECT_FALSE(FrontEndPending());

    Tolva_FMV::s_bStubIsPlaying = false;
    m_xStartup.Execute();
    EXPECT_TRUE(m_xStartup.IsMovieFinished());
    EXPECT_EQ(m_xStartup.GetMovieBytes(), 0u);
    EXPECT_TRUE(FrontEndPending());
}

// ---- Front end and "Core.StartGame" --------------------------------------

TEST_F(ZT_CoreTest, TheFrontEndStartsTheCommandLineLevelOnce)
{
    ZT_Core::AddConsoleCmdsAndVars();
    ASSERT_TRUE(Tolva_CommandLine::Initialise("-fps=30 level=Levels\\Sample\\level.tlx"));
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
    EXPECT_TRUE(ZT_Core::MainLoop());
    EXPECT_STREQ(ZT_Game::GetLevelFileName(), "Levels\\Sample\\level.tlx");
    EXPECT_EQ(ZT_Core::GetPendingGameState(), ZT_Core::GetInGameState());

    // Back in the front end later, the same level is not started again.
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
    EXPECT_TRUE(ZT_Core::MainLoop());
    EXPECT_EQ(ZT_Core::GetPendingGameState(), nullptr);
}

TEST_F(ZT_CoreTest, WithoutAUsableArgumentTheFrontEndIdles)
{
    ZT_Core::AddConsoleCmdsAndVars();
    // No argument; an empty one; a name that does not fit the level name's
    // room (not cut down to another file's name).
    std::string const szLong = "level=" + std::string(ZT_Game::kuMaxLevelFileName, 'a') + ".tlx";
    for (char const* szLine : {"", "level=", szLong.c_str()})
    {
        SCOPED_TRACE(szLine);
        ZT_Core::Test_Reset();
        Tolva_CommandLine::Shutdown();
        if (*szLine)
        {
            ASSERT_TRUE(Tolva_CommandLine::Initialise(szLine));
        }
        ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(ZT_Core::GetGameState(), ZT_Core::GetFrontEndState());
        EXPECT_EQ(ZT_Core::GetPendingGameState(), nullptr);
        EXPECT_STREQ(ZT_Game::GetLevelFileName(), "");
        ZT_Core::GetGameState()->Exit();
    }
}

TEST_F(ZT_CoreTest, StartGameRunsOnlyFromTheFrontEndWithALevel)
{
    ZT_Core::AddConsoleCmdsAndVars();
    struct Case
    {
        char const* szName;
        bool bInFrontEnd;
        char const* szLevel;
        bool bStarts;
    };
    for (Case const& xCase : {Case{"front end with a level", true, "Levels\\a.tlx", true},
                              Case{"front end without a level", true, "", false},
                              Case{"not in the front end", false, "Levels\\a.tlx", false}})
    {
        SCOPED_TRACE(xCase.szName);
        ZT_Core::Test_Reset();
        ZT_Core::SetPendingGameState(xCase.bInFrontEnd ? static_cast<ZT_Core_GameState*>(ZT_Core::GetFrontEndState())
                                                       : &m_xA);
        ZT_Core::MainLoop();
        ZT_Game::SetLevelFileName(xCase.szLevel);
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Core.StartGame", &bResult));
        EXPECT_EQ(bResult, xCase.bStarts);
        EXPECT_EQ(ZT_Core::GetPendingGameState() == ZT_Core::GetInGameState(), xCase.bStarts);
        if (ZT_Core::GetGameState())
            ZT_Core::GetGameState()->Exit();
        ZT_Core::Test_Reset();
    }
}

// ---- Full-screen effect values -------------------------------------------

TEST_F(ZT_CoreTest, EffectValuesRiseAndFadeInTheGamesHandlerAndZeroRemovesThem)
{
    constexpr unsigned kuEffect = 0xD0F00001u;
    constexpr unsigned kuNoTemplate = 0xD0F00002u;
    ZT_Core_FSFXTestScope const xEffects({kuEffect});
    Tolva_FSFX_Handler* const pxHandler = ZT_Core::GetFSFXHandler();
    ASSERT_NE(pxHandler, nullptr);
    EXPECT_EQ(Tolva_FSFX_System::FindHandler(ZT_Core::kuFSFXHandlerID), pxHandler);
    EXPECT_NE(Tolva_FSFX_System::GetDefaultHandler(), pxHandler);
    float fValue = -1.0f;
    EXPECT_FALSE(ZT_Core::GetFSFXValue(kuEffect, fValue));

    // A value set at once is there after the effects' next frame.
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    ZT_Core::SetFSFXValue(kuEffect, 1.0f, 0.0f);
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(kuEffect, fValue));
    EXPECT_FLOAT_EQ(fValue, 1.0f);
    // The engine's default handler holds nothing of it.
    EXPECT_EQ(Tolva_FSFX_System::GetDefaultHandler()->GetHandlerItemByHash(kuEffect), nullptr);

    // Non-finite values and effect 0 are refused, and an effect without a
    // stored template cannot be raised.
    ZT_Core::SetFSFXValue(kuEffect, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    ZT_Core::SetFSFXValue(0, 1.0f, 0.0f);
    ZT_Core::SetFSFXValue(kuNoTemplate, 1.0f, 0.0f);
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(kuEffect, fValue));
    EXPECT_FLOAT_EQ(fValue, 1.0f);
    EXPECT_FALSE(ZT_Core::GetFSFXValue(0, fValue));
    EXPECT_FALSE(ZT_Core::GetFSFXValue(kuNoTemplate, fValue));

    // The effect system's frames fade it; faded to 0 it leaves the handler,
    // and a non-finite fade time is taken as at once.
    ZT_Core::SetFSFXValue(kuEffect, 0.0f, 1.0f);
    for (int i = 0; i < 2; ++i)
        Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(kuEffect, fValue));
    EXPECT_GT(fValue, 0.0f);
    EXPECT_LT(fValue, 1.0f);
    for (int i = 0; i < 8; ++i)
        Tolva_FSFX_System::Update();
    EXPECT_FALSE(ZT_Core::GetFSFXValue(kuEffect, fValue));
    ZT_Core::SetFSFXValue(kuEffect, 0.5f, std::numeric_limits<float>::infinity());
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(kuEffect, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.5f);

    // The core's reset clears the values; its shut-down removes the handler.
    ZT_Core::Reset();
    EXPECT_FALSE(ZT_Core::GetFSFXValue(kuEffect, fValue) && fValue != 0.0f);
    ZT_Core::DestroyFSFXHandler();
    EXPECT_EQ(Tolva_FSFX_System::FindHandler(ZT_Core::kuFSFXHandlerID), nullptr);
    ZT_Core::SetFSFXValue(kuEffect, 1.0f, 0.0f);
    EXPECT_FALSE(ZT_Core::GetFSFXValue(kuEffect, fValue));
}
}  // namespace ZT_Core_Test

// ---- A match on the local network from the command line --------------------

namespace ZT_Core_Test
{
// The role the command line asks for: hosting starts the level at once as
// the external network's server on the local network's port; joining first
// looks for a host (none answers here, so the level waits); a role without
// a local network, or both roles, plays no match and says why.
TEST_F(ZT_CoreTest, TheCommandLineMatchRoleSetsUpTheLevelsNetwork)
{
    ZT_Core::AddConsoleCmdsAndVars();
    // A port nothing holds: the joiner's search binds it.
    unsigned short usPort = 0;
    {
        Tolva_TestLoopbackPeer xPeer;
        usPort = xPeer.GetPort();
    }
    ASSERT_NE(usPort, 0u);
    std::string const szHosting = "Match: hosting on the local network, port " + std::to_string(usPort);
    struct Case
    {
        char const* szLine;
        bool bLocalNetwork;
        bool bStarts;
        bool bExternal;
        bool bServer;
        char const* szLine0;
    };
    for (Case const& xCase :
         {Case{"hostmatch level=Levels\\a.tlx", true, true, true, true, szHosting.c_str()},
          Case{"joinmatch level=Levels\\a.tlx", true, false, false, true, "Match: looking for a match on the local network"},
          Case{"hostmatch level=Levels\\a.tlx", false, true, false, true,
               "Match: this machine is on no local network (no \"lanport=N\"): no match"},
          Case{"hostmatch joinmatch level=Levels\\a.tlx", true, true, false, true,
               "Match: \"hostmatch\" and \"joinmatch\" together: no match"}})
    {
        SCOPED_TRACE(xCase.szLine);
        ZT_Core::Test_Reset();
        ZT_LanMatch::Test_Reset();
        ZT_Settings::s_bExternalNetwork = false;
        Tolva_CommandLine::Shutdown();
        ASSERT_TRUE(Tolva_CommandLine::Initialise(xCase.szLine));
        // A local network: its utilities and its link at the full level.
        std::optional<Tolva_TestLoopbackUtilities> xUtilities;
        if (xCase.bLocalNetwork)
        {
            xUtilities.emplace().m_usDefaultPort = usPort;
            Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
            Tolva_NetLinkManager::SetLevel(TOLVA_NETLINK_LEVEL_FULL);
        }
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(ZT_Core::GetGameState() == ZT_Core::GetInGameState(), xCase.bStarts);
        EXPECT_EQ(ZT_Settings::s_bExternalNetwork, xCase.bExternal);
        EXPECT_EQ(ZT_Core::IsServer(), xCase.bServer);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(xCase.szLine0));
        // Only a hosting machine takes joining machines into its running game.
        EXPECT_EQ(ZT_Server_Neighbours::Get().CanJoinInProgress(), xCase.bServer && xCase.bExternal);
        ZT_Core::GetGameState()->Exit();
        ZT_Core::ShutdownNetwork();
        ZT_LanMatch::Test_Reset();
        Tolva_NetTransport_System::Test_Reset();
        Tolva_NetTransport_System::SetPortExternally(0);
        Tolva_NetLinkManager::Test_Reset();
    }
    ZT_Settings::s_bExternalNetwork = false;
}

// A joiner that hears no host gives up after its search time: the front end
// then runs and the command line's level is not started (the machine is no
// client of anything).
TEST_F(ZT_CoreTest, AJoinerThatFindsNoHostGivesUpAndTheFrontEndRuns)
{
    ZT_Core::AddConsoleCmdsAndVars();
    ZT_LanMatch::Test_Reset();
    ASSERT_TRUE(Tolva_CommandLine::Initialise("joinmatch level=Levels\\a.tlx"));
    unsigned short usPort = 0;
    {
        Tolva_TestLoopbackPeer xPeer;
        usPort = xPeer.GetPort();
    }
    Tolva_TestLoopbackUtilities xUtilities;
    xUtilities.m_usDefaultPort = usPort;
    // Frames of a quarter of the search time each (the core's timer sets the
    // frame time at the end of a frame).
    auto const Frame = [] {
        Tolva_TimersTestAccess::SetFrameTime(ZT_LanMatch::kfSearchSeconds / 4.0f);
        EXPECT_TRUE(ZT_Core::MainLoop());
    };
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        EXPECT_STREQ(ZT_FrontEnd::GetStateString(), "VOID") << "the front end waits while the search goes on";
    }
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Match: no match found on the local network in 30 s"));
    EXPECT_STRNE(ZT_FrontEnd::GetStateString(), "VOID");
    EXPECT_EQ(ZT_Core::GetGameState(), ZT_Core::GetFrontEndState());
    EXPECT_EQ(ZT_Core::GetPendingGameState(), nullptr);
    EXPECT_TRUE(ZT_Core::IsServer());
    ZT_Core::GetGameState()->Exit();
    ZT_LanMatch::Test_Reset();
    Tolva_NetTransport_System::Test_Reset();
}
}  // namespace ZT_Core_Test
