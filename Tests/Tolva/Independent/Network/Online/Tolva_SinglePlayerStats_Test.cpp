// Single-player statistics over a recording back end: one operation at a
// time, a read queued behind a write, a write cancelling a read.
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"

#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_single_player_stats_test
{
// The tests need some handler to be set and do not look at what it answers.
bool HandleNothing(Tolva_Message const*) { return false; }

// Records what it is asked ("read", "write", "cancel"); an operation
// completes on the first poll after the test says so.
class RecordingStats : public Tolva_SinglePlayerStats
{
public:
    unsigned int GetClassHash() const override { return 0x5B57A7Eu; }
    void Platform_BeginRead() override { m_xCalls += "read "; }
    void Platform_BeginWrite() override { m_xCalls += "write "; }
    // Both polls draw on the same flag, so a test can finish whichever operation is running
    // without naming it.
    bool Platform_IsReadComplete() override { return Take(); }
    bool Platform_IsWriteComplete() override { return Take(); }
    void Platform_Update() override { ++m_uUpdates; }
    void Platform_Cancel() override { m_xCalls += "cancel "; }

    // Hands the flag out once and lowers it. Otherwise the completion of a write would also
    // complete the queued read that follows it.
    bool Take()
    {
        bool const bDone = m_bComplete;
        m_bComplete = false;
        return bDone;
    }

    // Each call adds its word and a space, so one string comparison checks both the calls and
    // their order.
    std::string m_xCalls;
    bool m_bComplete = false;
    unsigned int m_uUpdates = 0;
};

class Tolva_SinglePlayerStatsTest : public ::testing::Test
{
protected:
    using Stats = Tolva_SinglePlayerStats;
    // The back end is a member, so it is constructed before this runs and destroyed after
    // TearDown. Here the two things a write needs are supplied: a connected link and a handler.
    void SetUp() override
    {
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Network::SetProjectServerMessageHandler(&HandleNothing);
    }
    void TearDown() override
    {
        // State and queue are static and would carry over into the next test. The reset comes
        // while m_xStats still exists to receive a cancel.
        Stats::Reset();
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
    }
    // One update polls the back end, finds the flag raised and ends the running operation.
    void Complete()
    {
        m_xStats.m_bComplete = true;
        Stats::Update();
    }
    RecordingStats m_xStats;
};

TEST_F(Tolva_SinglePlayerStatsTest, AReadAskedForDuringAWriteStartsWhenTheWriteCompletes)
{
    ASSERT_TRUE(Stats::Write());
    EXPECT_FALSE(Stats::Read()); // queued
    EXPECT_TRUE(Stats::IsReadQueued());
    // The flag is down, so this update leaves the write running and the read queued.
    Stats::Update();
    EXPECT_EQ(Stats::GetState(), Stats::STATE_WRITING);
    // A single update both ends the write and starts the queued read, which empties the queue.
    Complete();
    EXPECT_EQ(Stats::GetState(), Stats::STATE_READING);
    EXPECT_FALSE(Stats::IsReadQueued());
    EXPECT_FALSE(Stats::Read()); // reading already
    Complete();
    EXPECT_EQ(Stats::GetState(), Stats::STATE_IDLE);
    EXPECT_EQ(m_xStats.m_xCalls, "write read ");
    // One bare update and two through Complete: the back end is updated once for each.
    EXPECT_EQ(m_xStats.m_uUpdates, 3u);
}

TEST_F(Tolva_SinglePlayerStatsTest, AWriteAskedForDuringAReadCancelsItAndWritesNothing)
{
    ASSERT_TRUE(Stats::Read());
    // The answer is false because this call only cancels the read. The write has to be asked for
    // again once the state is idle.
    EXPECT_FALSE(Stats::Write());
    EXPECT_EQ(Stats::GetState(), Stats::STATE_IDLE);
    EXPECT_TRUE(Stats::Write()); // the next one writes
    EXPECT_FALSE(Stats::Write()); // writing already
    EXPECT_EQ(m_xStats.m_xCalls, "read cancel write ");
    // A write clears a queued read; a disconnection cancels what runs.
    Stats::SetReadQueued(true);
    // With a write running and a read queued, one reset has to end both: the log gains a last
    // "cancel" and the queue flag drops.
    Stats::Reset();
    EXPECT_EQ(Stats::GetState(), Stats::STATE_IDLE);
    EXPECT_FALSE(Stats::IsReadQueued());
    EXPECT_EQ(m_xStats.m_xCalls, "read cancel write cancel ");
}

TEST_F(Tolva_SinglePlayerStatsTest, NothingRunsWithoutTheLinkOrTheGamesHandler)
{
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_FALSE(Stats::IsAvailable());
    EXPECT_FALSE(Stats::Write());
    EXPECT_TRUE(Stats::Read()); // reading needs only the link
    // Ends the read first, so that the refusal below comes from the lost link and not from a read
    // already running.
    Complete();
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
    EXPECT_FALSE(Stats::Read());
    EXPECT_EQ(m_xStats.m_xCalls, "read ");
}

// A plain TEST, because the fixture's member would itself be a back end and the instance would not
// be null.
TEST(Tolva_SinglePlayerStatsNoBackEnd, EveryOperationAnswersFalse)
{
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    EXPECT_EQ(Tolva_SinglePlayerStats::GetInstance(), nullptr);
    EXPECT_FALSE(Tolva_SinglePlayerStats::Read());
    EXPECT_FALSE(Tolva_SinglePlayerStats::Write());
    // Update and Reset have no instance to work on here and must leave the state idle.
    Tolva_SinglePlayerStats::Update();
    Tolva_SinglePlayerStats::Reset();
    EXPECT_EQ(Tolva_SinglePlayerStats::GetState(), Tolva_SinglePlayerStats::STATE_IDLE);
    // Without a fixture there is no TearDown, so the link status is put back by hand.
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
}
} // namespace tolva_single_player_stats_test
