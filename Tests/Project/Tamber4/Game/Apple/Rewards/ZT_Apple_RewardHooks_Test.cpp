// The game's achievement and leaderboard hooks on this platform: the
// identifiers, unlocks, the offline re-report, the achievement event and
// the leaderboard bests.
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_GameCenter.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/GameKit/GK_Score.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_apple_rewardhooks_test
{
// Exercises the reward and leaderboard hooks from both ends: the player's profile, which keeps
// unlocks and best scores, and the achievement and score reports recorded for GameKit. The hooks
// compare the two, so the fixture clears the reports, the profile's achievements and scores, and
// the synchronisation state before each test. Unlocks go to both sides, while offline
// synchronisation and leaderboard updates send a report only when the profile or a board's value
// has moved on.
class ZT_AppleRewardHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GK::Achievement::StandIn_Clear();
        GK::Score::StandIn_Clear();
        GK::LocalPlayer::StandIn_SetAuthenticated(true);
        ZT_Player::s_xPlayerProfile.GetAchievements().SetLocalToDefaults();
        ZT_Player::s_xPlayerProfile.GetLeaderboardScores().Reset();
        // Synchronisation remembers the count it last reported; a count left by an earlier test
        // could hide the growth this one expects.
        ZT_Apple_Rewards::Test_ResetSynchronisation();
    }
    void TearDown() override
    {
        // The source is a static function pointer, so it is cleared to keep later tests from
        // reading this file's values.
        ZT_Apple_GameCenter::SetBoardValueSource(nullptr);
        GK::LocalPlayer::StandIn_SetAuthenticated(false);
        GK::Achievement::StandIn_Clear();
        GK::Score::StandIn_Clear();
        ZT_Player::s_xPlayerProfile.GetAchievements().SetLocalToDefaults();
        ZT_Player::s_xPlayerProfile.GetLeaderboardScores().Reset();
    }
};

TEST_F(ZT_AppleRewardHooksTest, IdentifiersCoverTheGamesAchievements)
{
    EXPECT_EQ(85u, Tolva_Rewards_System::Project_GetNumberOfRewards());
    for (unsigned int u = 0; u < 85; ++u)
    {
        char const* szName = Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(u);
        // The assertion stops the test on a null name, which strncmp must not be given.
        ASSERT_NE(nullptr, szName) << u;
        EXPECT_EQ(0, std::strncmp(szName, "ZT_REWARD_", 10)) << u;
    }
    // Index 85 is one past the last reward and yields null; in the same way the boards end at 17.
    EXPECT_EQ(nullptr, Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(85));
    EXPECT_STREQ("ZT_LB_GENERAL", ZT_Apple_GameCenter::GetBoardName(0));
    EXPECT_STREQ("ZT_LB_SHOOTING_RANGE_PISTOL", ZT_Apple_GameCenter::GetBoardName(17));
    EXPECT_EQ(nullptr, ZT_Apple_GameCenter::GetBoardName(18));
}

// A reward's name is the loaded text whose id is its identifier's hash.
TEST_F(ZT_AppleRewardHooksTest, NamesComeFromTheLoadedTexts)
{
    // The resource system is started before the texts and shut down after them.
    Tolva_Resource_System::Initialise();
    Tolva_HashedLocalisedText::Initialise();
    // With no page loaded there is no text to find, so the name is null even for a valid reward.
    EXPECT_EQ(nullptr, Tolva_Backend_Rewards_Apple::Project_GetRewardName(3));
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 0);
    pxPage->AddString(Tolva_GetHashID(Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(3)), L"FOURTH MISSION");
    pxPage->AddString(Tolva_GetHashID("ZT_REWARD_NOT_ONE"), L"NONE");
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x5EED, pxPage, true));
    EXPECT_STREQ(L"FOURTH MISSION", Tolva_Backend_Rewards_Apple::Project_GetRewardName(3));
    // Reward 4 has an identifier but no text in the page, while 85 has no identifier at all; both
    // give null.
    EXPECT_EQ(nullptr, Tolva_Backend_Rewards_Apple::Project_GetRewardName(4));
    EXPECT_EQ(nullptr, Tolva_Backend_Rewards_Apple::Project_GetRewardName(85));
    Tolva_HashedLocalisedText::Shutdown();
    Tolva_Resource_System::Shutdown();
}

TEST_F(ZT_AppleRewardHooksTest, UnlockReachesTheServiceAndTheProfile)
{
    EXPECT_TRUE(Tolva_Backend_Rewards_Apple::Project_UnlockReward(3));
    EXPECT_TRUE(Tolva_Backend_Rewards_Apple::Project_IsRewardUnlocked(3));
    auto const axReports = GK::Achievement::StandIn_GetReports();
    ASSERT_EQ(1u, axReports.size());
    EXPECT_EQ(Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(3), axReports[0].szIdentifier);
    EXPECT_TRUE(axReports[0].bShowsCompletionBanner);
    // An index past the end fails without sending a report, so the count below stays at 1.
    EXPECT_FALSE(Tolva_Backend_Rewards_Apple::Project_UnlockReward(85));
    EXPECT_FALSE(Tolva_Backend_Rewards_Apple::Project_IsRewardUnlocked(85));
    EXPECT_EQ(1u, GK::Achievement::StandIn_GetReports().size());
}

TEST_F(ZT_AppleRewardHooksTest, OfflineSynchronisationReportsOnlyAGrownCount)
{
    // These unlocks are made in the profile directly, so nothing has been reported when
    // synchronisation runs.
    ZT_Player::s_xPlayerProfile.GetAchievements().UnlockAchievement(1);
    ZT_Player::s_xPlayerProfile.GetAchievements().UnlockAchievement(40);
    Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements();
    auto const axReports = GK::Achievement::StandIn_GetReports();
    ASSERT_EQ(2u, axReports.size());
    EXPECT_FALSE(axReports[0].bShowsCompletionBanner);
    // The count is still 2, so a second run sends nothing.
    Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements();
    EXPECT_EQ(2u, GK::Achievement::StandIn_GetReports().size());
    ZT_Player::s_xPlayerProfile.GetAchievements().UnlockAchievement(84);
    Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements();
    // Once the count grows to 3, all three unlocked achievements are reported again, not just the
    // new one: 2 + 3 = 5.
    EXPECT_EQ(5u, GK::Achievement::StandIn_GetReports().size());
}

// The value source is a plain function pointer and can't capture, so the test passes its values
// through this array.
unsigned int g_auValues[ZT_Apple_GameCenter::kuNumLeaderboards] = {};
// The result says whether the board has a value: only 0 and 5 do, although the output is written
// for any board. The index is used unchecked and must stay below kuNumLeaderboards.
bool BoardValue(unsigned int uBoard, unsigned int& ruValue)
{
    ruValue = g_auValues[uBoard];
    return uBoard == 0 || uBoard == 5;
}

TEST_F(ZT_AppleRewardHooksTest, LeaderboardSubmitsOnlyALargerValue)
{
    ZT_Apple_GameCenter::SetBoardValueSource(&BoardValue);
    // Board 5 gets a stored best of 700, while board 0 keeps the value left by the reset.
    ZT_Player::s_xPlayerProfile.GetLeaderboardScores().SetScore(5, 700, false);
    g_auValues[0] = 1200;
    g_auValues[5] = 700; // equal to the best: not resent
    ZT_Apple_GameCenter::UpdateLeaderboards();
    auto const axScores = GK::Score::StandIn_GetReports();
    ASSERT_EQ(1u, axScores.size());
    EXPECT_EQ("ZT_LB_GENERAL", axScores[0].szLeaderboardIdentifier);
    EXPECT_EQ(1200, axScores[0].iValue);
    EXPECT_EQ(0u, axScores[0].uContext);
    // Submitting also stores 1200 as the profile's best and leaves no upload pending.
    EXPECT_EQ(1200u, ZT_Player::s_xPlayerProfile.GetLeaderboardScores().GetScore(0));
    EXPECT_FALSE(ZT_Player::s_xPlayerProfile.GetLeaderboardScores().ShouldUploadScore(0));
    // The source still gives 1200, now equal to the stored best, so the second update sends
    // nothing.
    ZT_Apple_GameCenter::UpdateLeaderboards();
    EXPECT_EQ(1u, GK::Score::StandIn_GetReports().size());
}
} // namespace zt_apple_rewardhooks_test
