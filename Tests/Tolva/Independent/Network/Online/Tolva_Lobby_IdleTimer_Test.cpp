// The lobby's idle timer: the grace cut at each start, input, pauses below
// and above the warning time, the kick edge and the counting condition. The
// frame length is given to each update; input comes from a test controller.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

namespace tolva_lobby_idle_timer_test
{
using Tolva_Input_TestSupport::TestController;

class Tolva_Lobby_IdleTimer_Test : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    void SetUp() override
    {
        ClockFixture::SetUp();
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        Tolva_FMV::s_bStubIsPlaying = false;
    }
    void TearDown() override
    {
        Tolva_FMV::s_bStubIsPlaying = false;
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        ClockFixture::TearDown();
        Tolva_CommandConsole::Shutdown();
    }
    // One input frame with the key held or released.
    void Frame(bool bPressed)
    {
        m_xPad.Set(0, bPressed ? 1.0f : 0.0f);
        Step();
    }
    TestController m_xPad{4, 24, 2};
};

TEST_F(Tolva_Lobby_IdleTimer_Test, EveryStartLeavesAtLeastTheGraceTimeBeforeTheWarning)
{
    Tolva_Lobby_IdleTimer xTimer;
    EXPECT_EQ(xTimer.GetKickTime(), 300.0f);
    xTimer.SetIdleTime(250.0f);
    ASSERT_TRUE(xTimer.Start());
    EXPECT_EQ(xTimer.GetIdleTime(), 220.0f);
    EXPECT_FALSE(xTimer.Start());   // already active
    xTimer.ResetAccumulatedTime();  // no effect while active
    EXPECT_EQ(xTimer.GetIdleTime(), 220.0f);
    EXPECT_TRUE(xTimer.Stop());
    EXPECT_FALSE(xTimer.Stop());
    EXPECT_EQ(xTimer.GetIdleTime(), 220.0f);
    xTimer.SetIdleTime(100.0f);
    ASSERT_TRUE(xTimer.Start());
    EXPECT_EQ(xTimer.GetIdleTime(), 100.0f);
    xTimer.Stop();
    xTimer.ResetAccumulatedTime();
    EXPECT_EQ(xTimer.GetIdleTime(), 0.0f);
    EXPECT_FALSE(xTimer.Update(5.0f));   // inactive: nothing counted
    EXPECT_EQ(xTimer.GetIdleTime(), 0.0f);
}

TEST_F(Tolva_Lobby_IdleTimer_Test, InputResetsAndPausesHoldTheCountOnlyBelowTheWarning)
{
    struct Case
    {
        float fIdle;
        bool bPaused;
        bool bInput;
        float fExpected;
    };
    Case const kaxCases[] = {
        {100.0f, true, false, 100.0f},   // paused below the warning: held
        {239.5f, true, false, 239.5f},
        {240.0f, true, false, 241.0f},   // from the warning on, pauses do not hold it
        {100.0f, false, false, 101.0f},
        {250.0f, false, true, 0.0f},     // input during the warning
        {100.0f, true, true, 0.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fIdle);
        Tolva_Lobby_IdleTimer xTimer;
        ASSERT_TRUE(xTimer.Start());
        xTimer.SetIdleTime(rxCase.fIdle);
        Tolva_FMV::s_bStubIsPlaying = rxCase.bPaused;
        Frame(rxCase.bInput);
        EXPECT_FALSE(xTimer.Update(1.0f));
        EXPECT_EQ(xTimer.GetIdleTime(), rxCase.fExpected);
        Frame(false);
    }
}

TEST_F(Tolva_Lobby_IdleTimer_Test, TheKickComesOnTheFirstFramePastTheKickTime)
{
    Tolva_Lobby_IdleTimer xTimer;
    ASSERT_TRUE(xTimer.Start());
    xTimer.SetIdleTime(299.0f);
    Frame(false);
    EXPECT_FALSE(xTimer.Update(1.0f));   // exactly 300 s stays
    EXPECT_EQ(xTimer.GetIdleTime(), 300.0f);
    Frame(false);
    EXPECT_TRUE(xTimer.Update(0.1f));
    EXPECT_TRUE(xTimer.IsActive());
}

TEST_F(Tolva_Lobby_IdleTimer_Test, WithTheGamesHandlerAndNoPublicLonePlayerNothingCounts)
{
    // The game's handler installed, no public lobby with one player (no lobby at all here).
    Tolva_Network::SetProjectServerMessageHandler(
        [](Tolva_Message const*) { return false; });
    Tolva_Lobby_IdleTimer xTimer;
    ASSERT_TRUE(xTimer.Start());
    xTimer.SetIdleTime(301.0f);
    Frame(false);
    EXPECT_FALSE(xTimer.Update(1.0f));
    EXPECT_EQ(xTimer.GetIdleTime(), 301.0f);
    EXPECT_FALSE(xTimer.ShouldKick());
    EXPECT_FALSE(xTimer.IsActive());
}

TEST_F(Tolva_Lobby_IdleTimer_Test, TheLobbySystemOwnsOneTimerFromInitialisationToShutdown)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Lobby_System::Test_Reset();
    Tolva_NetLinkManager::Test_Reset();
    Tolva_NetLinkManager::SetLevel(1);
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_TestLobbyBackend xBackend;
    EXPECT_EQ(Tolva_Lobby_System::GetIdleTimer(), nullptr);
    Tolva_Lobby_System::Initialise();
    ASSERT_NE(Tolva_Lobby_System::GetIdleTimer(), nullptr);
    EXPECT_FALSE(Tolva_Lobby_System::GetIdleTimer()->IsActive());   // no game played
    Tolva_Lobby_System::Shutdown();
    EXPECT_EQ(Tolva_Lobby_System::GetIdleTimer(), nullptr);
    Tolva_Lobby_System::Test_Reset();
    Tolva_NetLinkManager::Test_Reset();
}
} // namespace tolva_lobby_idle_timer_test
