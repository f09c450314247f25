// The rewards panel: the counter's step (its minimum, a frame rate of 0),
// counting with rank-ups and the top rank, the starting rank, the cards'
// rows and their page layout (a card wider than the row), and continue.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>

namespace zt_frontend_rewards_test
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;

class RewardsFake : public ZT_FrontEnd_Rewards_Neighbours
{
public:
    int GetTotalXP() const override { return m_iTotal; }
    int GetEarnedXP() const override { return m_iEarned; }
    unsigned char GetStartRank() const override { return m_ucStartRank; }
    // Hands out the queued rewards from the front, one for each call. When the queue is empty it
    // returns false and leaves the four outputs as they were, so the caller must not read them
    // then.
    bool PopReward(unsigned int& ruReward, unsigned int& ruType, int& riValue, int& riCount) override
    {
        if (m_xRewards.empty())
            return false;
        std::tie(ruReward, ruType, riValue, riCount) = m_xRewards.front();
        m_xRewards.pop_front();
        return true;
    }
    // The multiplication is done in int, so rank 250 gives 25000 although the rank is an unsigned
    // char.
    int CalculateXPForRank(unsigned char ucRank) const override { return ucRank * 100; }
    bool IsCampaignEndSequence() const override { return false; }
    bool RewardBlueprintExists(unsigned int uReward) const override { return uReward != 0xDEAD; }
    void SetLoaderContinue() override { m_bLoaderContinue = true; }
    bool ShouldContinueToNextMission() const override { return m_bNextMission; }

    int m_iTotal = 0;
    int m_iEarned = 0;
    unsigned char m_ucStartRank = 0;
    std::deque<std::tuple<unsigned int, unsigned int, int, int>> m_xRewards;
    bool m_bLoaderContinue = false;
    bool m_bNextMission = false;
};

class FrontEndRewardsTest : public testing::Test
{
protected:
    // The panel keeps its state in statics, so each test starts and ends with a reset. Test_Reset
    // runs with the fake in place both times.
    void SetUp() override
    {
        ZT_FrontEnd_Rewards_Neighbours::Set(&m_xWorld);
        Rewards::Test_Reset();
    }
    void TearDown() override
    {
        Rewards::Test_Reset();
        ZT_FrontEnd_Rewards_Neighbours::Set(nullptr);
        ZT_FrontEnd::SetRootMenu(0); // the continue's root menu is the front end's
    }
    RewardsFake m_xWorld;
};

TEST_F(FrontEndRewardsTest, TheCountStepIsIncrementOverFrameRateAndAtLeastTen)
{
    struct Case
    {
        int iIncrement;
        float fFrameRate;
        int iStep;
    };
    // The minimum applies after the division: 150 / 30 = 5 becomes 10, while 330 / 30 = 11 stays.
    // A frame rate of 0 or below must not be divided by, and gives the minimum too.
    Case const kaxCases[] = {{150, 30.0f, 10}, {3000, 30.0f, 100}, {330, 30.0f, 11}, {300, 30.0f, 10}, {3000, 0.0f, 10}, {3000, -1.0f, 10}, {0, 30.0f, 10}};
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(Rewards::GetCountStep(rxCase.iIncrement, rxCase.fFrameRate), rxCase.iStep) << rxCase.iIncrement << " at " << rxCase.fFrameRate;
}

TEST_F(FrontEndRewardsTest, CountingPausesAtEachRankAndTheTopRankKeepsTheBarFull)
{
    m_xWorld.m_ucStartRank = 1;
    m_xWorld.m_iTotal = 450;
    m_xWorld.m_iEarned = 300; // from 150: rank 2 at 200, rank 3 at 300, rank 4 at 400
    Rewards::InitaliseEndGameRankAndXP();
    EXPECT_EQ(Rewards::GetCurrentRank(), 1);
    // The count starts at what the player had before the game: 450 - 300 = 150.
    EXPECT_EQ(Rewards::GetXPCounter(), 150);
    EXPECT_EQ(Rewards::GetXPForNextLevel(), 200);
    EXPECT_EQ(Rewards::GetXPIncrement(), 50); // 300 over 6 s
    // Set after InitaliseEndGameRankAndXP, because that call works out an increment of its own,
    // the 50 checked above. With 1500 a frame adds 1500 / 30 = 50, so the first one lands exactly
    // on rank 2 at 200.
    Rewards::Test_SetRankUpDelay(2.0f);
    Rewards::Test_SetXPIncrement(1500);            // 50 a frame at 30 frames a second
    Rewards::UpdateXP(30.0f);
    EXPECT_EQ(Rewards::GetXPCounter(), 200);
    EXPECT_EQ(Rewards::GetCurrentRank(), 2);
    EXPECT_TRUE(Rewards::HasRankedUp());
    Rewards::UpdateXP(30.0f); // the rank-up pause holds the count
    EXPECT_EQ(Rewards::GetXPCounter(), 200);
    Rewards::Test_SetRankUpDelayTimer(0.0f);
    // Each rank-up starts the pause again, so the timer is cleared on every pass. Five frames
    // cover the remaining 250; the rest show that the counter stops at the total.
    for (int i = 0; i < 20; ++i)
    {
        Rewards::Test_SetRankUpDelayTimer(0.0f);
        Rewards::UpdateXP(30.0f);
    }
    EXPECT_EQ(Rewards::GetXPCounter(), 450);
    EXPECT_EQ(Rewards::GetCurrentRank(), 4);
    // Rank 4 runs from 400 to 500, so 450 is half way.
    EXPECT_FLOAT_EQ(Rewards::GetDisplayXPParametric(), 0.5f);

    // Rank 249 with enough for the top rank: next and previous are rank 250's, the counter jumps there.
    Rewards::Test_Reset();
    m_xWorld.m_ucStartRank = 249;
    m_xWorld.m_iTotal = 26000;
    m_xWorld.m_iEarned = 1200;
    Rewards::InitaliseEndGameRankAndXP();
    // One frame adds 30000 / 30 = 1000 to the starting 26000 - 1200 = 24800. The 25800 is past the
    // top rank's 25000, and the counter is held there instead of going on to 26000.
    Rewards::Test_SetXPIncrement(30000);
    Rewards::UpdateXP(30.0f);
    EXPECT_EQ(Rewards::GetCurrentRank(), 250);
    EXPECT_EQ(Rewards::GetXPForNextLevel(), 25000);
    EXPECT_EQ(Rewards::GetXPForPrevLevel(), 25000);
    EXPECT_EQ(Rewards::GetXPCounter(), 25000);
    // Next and previous are both 25000, so the bar's range is 0 and its fraction cannot be found
    // by division. It has to be given as full.
    EXPECT_FLOAT_EQ(Rewards::GetDisplayXPParametric(), 1.0f);
}

TEST_F(FrontEndRewardsTest, RankZeroAndOneStartAtRankOneAndNoExperienceCountsNothing)
{
    // The second pass runs without a reset, so it also starts the panel over on top of the first
    // pass's state.
    for (unsigned char const ucStart : {0, 1})
    {
        m_xWorld.m_ucStartRank = ucStart;
        m_xWorld.m_iTotal = 120;
        m_xWorld.m_iEarned = 0;
        Rewards::InitaliseEndGameRankAndXP();
        Rewards::OnInit();
        EXPECT_EQ(Rewards::GetCurrentRank(), 1) << int(ucStart);
        EXPECT_EQ(Rewards::GetXPForNextLevel(), 200) << int(ucStart);
        EXPECT_EQ(Rewards::GetXPCounter(), 120);
        EXPECT_FALSE(Rewards::HasPlayerEarnedXP());
    }
}

TEST_F(FrontEndRewardsTest, CardsFillTheirRowsAndSevenInThreeColumnsPageAsThreeThreeAndOneCentred)
{
    for (unsigned int u = 0; u < 7; ++u)
        m_xWorld.m_xRewards.emplace_back(0x100 + u, 3, 10, 2);
    // Type 8 lands in the secondary row with template 2. The unknown type 99 is kept as well, in
    // the same row with template 0.
    m_xWorld.m_xRewards.emplace_back(0x200, 8, 0, 0);
    m_xWorld.m_xRewards.emplace_back(0xDEAD, 3, 0, 0); // no blueprint: dropped
    m_xWorld.m_xRewards.emplace_back(0x201, 99, 0, 0);
    Rewards::InitaliseEndGameRankAndXP();
    ASSERT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY).size(), 7u);
    ASSERT_EQ(Rewards::GetCards(Rewards::ROW_SECONDARY).size(), 2u);
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_SECONDARY)[0].uTemplate, 2u);
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_SECONDARY)[1].uTemplate, 0u);

    Rewards::Layout xLayout;
    xLayout.fCardWidth = 100.0f;
    xLayout.fLeft = 0.0f;
    xLayout.fRight = 300.0f;
    Rewards::InitRewardWidgetData(Rewards::ROW_PRIMARY, xLayout);
    EXPECT_EQ(Rewards::GetRow(Rewards::ROW_PRIMARY).ucColumns, 3);
    EXPECT_TRUE(Rewards::GetRow(Rewards::ROW_PRIMARY).bScrollable);
    // Pages are 300 wide, so the third begins at 600. One card of 100 is centred there at 600 +
    // (300 - 100) / 2 = 700, and the other pages are full.
    float const afExpected[7] = {0.0f, 100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 700.0f}; // the last one centred on page 3
    for (unsigned int u = 0; u < 7; ++u)
        EXPECT_FLOAT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY)[u].afTarget[0], afExpected[u]) << u;

    // A card wider than the row still gets one column a page.
    xLayout.fCardWidth = 400.0f;
    // 300 / 400 gives no whole column, so the count is raised to one. The first page then holds
    // just card 0, which makes usLast 0.
    Rewards::InitRewardWidgetData(Rewards::ROW_SECONDARY, xLayout);
    EXPECT_EQ(Rewards::GetRow(Rewards::ROW_SECONDARY).ucColumns, 1);
    EXPECT_EQ(Rewards::GetRow(Rewards::ROW_SECONDARY).usLast, 0);
}

TEST_F(FrontEndRewardsTest, ContinueFinishesTheLoadAndGoesToTheNextMissionOnlyWhenThereIsOne)
{
    Rewards::OnContinue();
    EXPECT_TRUE(Rewards::ShouldContinueAfterLoading());
    EXPECT_TRUE(m_xWorld.m_bLoaderContinue);
    // Without a next mission the continue leaves the root menu as it was, at 0.
    EXPECT_EQ(m_xWorld.GetRootMenu(), 0u);
    m_xWorld.m_bNextMission = true;
    Rewards::OnContinue();
    EXPECT_EQ(m_xWorld.GetRootMenu(), Rewards::kuContinueRootMenu);
    // The fake does not override the root menu calls, so the base's reach the front end itself.
    // This is why TearDown puts the menu back to 0.
    EXPECT_EQ(ZT_FrontEnd::GetRootMenu(), Rewards::kuContinueRootMenu);
}
} // namespace zt_frontend_rewards_test
