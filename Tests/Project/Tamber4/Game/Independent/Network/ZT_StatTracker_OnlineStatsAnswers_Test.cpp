// The statistics' default answers for the online single-player statistics:
// the range's read and the best score's write reach the online statistics
// (over a recording back end), and the profile slot is saved either way.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_stattracker_onlinestats_test
{
bool HandleNothing(Tolva_Message const*) { return false; }

// Records what it is asked; nothing completes.
class RecordingStats : public Tolva_SinglePlayerStats
{
public:
    unsigned int GetClassHash() const override { return 0x5B57A7Eu; }
    void Platform_BeginRead() override { m_xCalls += "read "; }
    void Platform_BeginWrite() override { m_xCalls += "write "; }
    bool Platform_IsReadComplete() override { return false; }
    bool Platform_IsWriteComplete() override { return false; }
    void Platform_Update() override {}
    void Platform_Cancel() override { m_xCalls += "cancel "; }
    std::string m_xCalls;
};

class OnlineStatsAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_StatTracker_Neighbours::Set(nullptr);
        ZT_StatTracker_SurvivalNeighbours::Set(nullptr);
        ZT_SaveGame::Test_Reset();
        Tolva_Network::SetProjectServerMessageHandler(&HandleNothing);
    }
    void TearDown() override
    {
        Tolva_SinglePlayerStats::Reset();
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        ZT_SaveGame::Test_Reset();
    }
};

TEST_F(OnlineStatsAnswers, TheRangeReadsAndTheBestScoreWritesTheOnlineStatistics)
{
    struct Case
    {
        char const* szName;
        bool bBackEnd;
        unsigned int uStatus;
        char const* szCalls; // after a session's start and then a best score
    };
    Case const axCases[] = {
        {"connected", true, TOLVA_NETLINK_STATUS_CONNECTED, "read cancel "}, // the write cancels the running read
        {"link down", true, TOLVA_NETLINK_STATUS_DISCONNECTED, ""},
        {"no back end", false, TOLVA_NETLINK_STATUS_CONNECTED, ""},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_SaveGame::Test_Reset();
        Tolva_NetLinkManagerTestAccess::SetStatus(rxCase.uStatus);
        std::unique_ptr<RecordingStats> pxStats(rxCase.bBackEnd ? new RecordingStats : nullptr);
        ZT_StatTracker_Neighbours::Get().RequestOnlineSinglePlayerStats();
        EXPECT_EQ(Tolva_SinglePlayerStats::GetState(),
                  pxStats && rxCase.uStatus ? Tolva_SinglePlayerStats::STATE_READING : Tolva_SinglePlayerStats::STATE_IDLE);
        ZT_StatTracker_SurvivalNeighbours::Get().SaveSinglePlayerStatistics();
        EXPECT_EQ(pxStats ? pxStats->m_xCalls : std::string(), rxCase.szCalls);
        EXPECT_EQ(ZT_SaveGame::GetSavedSlots(), std::vector<unsigned int>{0});
        Tolva_SinglePlayerStats::Reset();
    }
}

TEST_F(OnlineStatsAnswers, ABestScoreWithNothingRunningWrites)
{
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    RecordingStats xStats;
    ZT_StatTracker_SurvivalNeighbours::Get().SaveSinglePlayerStatistics();
    EXPECT_EQ(Tolva_SinglePlayerStats::GetState(), Tolva_SinglePlayerStats::STATE_WRITING);
    // A read asked for meanwhile waits for the write.
    ZT_StatTracker_Neighbours::Get().RequestOnlineSinglePlayerStats();
    EXPECT_TRUE(Tolva_SinglePlayerStats::IsReadQueued());
    EXPECT_EQ(xStats.m_xCalls, "write ");
    // Ended while the back end lives: without one a reset leaves the write
    // standing for the next test.
    Tolva_SinglePlayerStats::Reset();
}
} // namespace zt_stattracker_onlinestats_test
