// The broken-achievement check's default facts come from the player
// profile: collectibles over the campaign and overwatch levels, the first
// campaign levels' highest completed difficulties and the primary
// objectives whose entries are all complete.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_stattracker_profileanswers_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
typedef ZT_GeneralGameSettings::ObjectiveRecord Record;

constexpr unsigned int kuMission = 0x3FBE818Cu;
constexpr unsigned int kuGameMode = 0x96983C95u;
constexpr unsigned int kuGrouping = 0x55CE7487u;
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
constexpr unsigned int kuGroupParameter = 0x88E593F2u;
constexpr unsigned int kuOptionalTypeParameter = 0x28BF3493u;
constexpr unsigned int kuCampaignA = 0x100u, kuCampaignB = 0x200u, kuOverwatch = 0x300u, kuOther = 0x400u;

class ZT_StatTrackerProfileAnswers : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        Profile() = ZT_GeneralGameSettings();
        AddLevel(kuCampaignA, "a", GAMEMODE_CAMPAIGN, ZT_Levels::s_uLevelFilterGroupHashes[0]);
        AddLevel(kuCampaignB, "b", GAMEMODE_CAMPAIGN, ZT_Levels::s_uLevelFilterGroupHashes[0]);
        AddLevel(kuOverwatch, "c", GAMEMODE_OVERWATCH, 0);
        AddLevel(kuOther, "d", GAMEMODE_CAMPAIGN, ZT_Levels::s_uLevelFilterGroupHashes[1]);
        ZT_Levels::Initialise();
    }
    void TearDown() override
    {
        Profile() = ZT_GeneralGameSettings();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static ZT_GeneralGameSettings& Profile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
    static void AddLevel(unsigned int uLevel, char const* szMission, unsigned int uMode, unsigned int uGrouping)
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, uLevel);
        Set(rxLevel, kuMission, Tolva_String(szMission));
        Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(uMode));
        if (uGrouping)
            Set(rxLevel, kuGrouping, uGrouping);
    }
    // An objective entry of the objective uGroup, of optional type iType.
    static void AddEntry(unsigned int uEntry, unsigned int uGroup, int iType)
    {
        Tolva_Blueprint& rxEntry = Add(kuObjectivesType, uEntry);
        Set(rxEntry, kuGroupParameter, uGroup);
        Set(rxEntry, kuOptionalTypeParameter, iType);
    }
};

TEST_F(ZT_StatTrackerProfileAnswers, TheFactsCountTheProfilesCampaignAndOverwatchRecords)
{
    ZT_GeneralGameSettings& rxProfile = Profile();
    // Collectibles: two letters in campaign level A, one in the overwatch
    // level, one in a level of neither list.
    rxProfile.SetCollectibleFound(0x9001u, kuCampaignA, 4);
    rxProfile.SetCollectibleFound(0x9002u, kuCampaignA, 4);
    rxProfile.SetCollectibleFound(0x9003u, kuOverwatch, 4);
    rxProfile.SetCollectibleFound(0x9004u, kuOther, 4);
    rxProfile.SetCollectibleFound(0x9005u, kuCampaignB, 7);
    rxProfile.SetLevelCompleted(GAMEMODE_CAMPAIGN, kuCampaignB, ZT_Difficulty::IntToDifficulty(2), true);
    // Objectives: objective 1 (type 1) complete, objective 2 (type 2) with
    // one entry open, objective 3 (type 2) complete; five optional entries
    // complete in the overwatch level.
    AddEntry(0xE1u, 1, 1);
    AddEntry(0xE2u, 1, 1);
    AddEntry(0xE3u, 2, 2);
    AddEntry(0xE4u, 2, 2);
    AddEntry(0xE5u, 3, 2);
    rxProfile.SetProfileObjectiveData(kuCampaignA, 1, {Record{2, 0xE1u}, Record{2, 0xE2u}, Record{2, 0xE3u}, Record{1, 0xE4u}});
    rxProfile.SetProfileObjectiveData(kuOverwatch, 1, {Record{2, 0xE5u}});
    std::vector<Record> xOptional(5, Record{2, 0xF0u});
    rxProfile.SetProfileObjectiveData(kuOverwatch, 2, xOptional);

    ZT_StatTracker_RewardNeighbours xNeighbours;
    ZT_StatTracker_RewardNeighbours::AchievementFacts xFacts;
    ASSERT_TRUE(xNeighbours.GetAchievementFacts(xFacts));
    EXPECT_EQ(xFacts.m_aucCollectibles[4], 3u);
    EXPECT_EQ(xFacts.m_aucCollectibles[7], 1u);
    EXPECT_EQ(xFacts.m_uNumCampaignLevels, 2u);
    EXPECT_EQ(xFacts.m_aiHighestDifficulty[0], -1);
    EXPECT_EQ(xFacts.m_aiHighestDifficulty[1], 2);
    EXPECT_EQ(xFacts.m_uCompleteObjectives, 2u);
    EXPECT_EQ(xFacts.m_uCompleteOptionalType1, 1u);
    EXPECT_EQ(xFacts.m_uCompleteOptionalType2, 1u);
    EXPECT_TRUE(xFacts.m_bFiveOptionalInALevel);

    // Four optional entries are not five; the facts start afresh each time.
    xOptional.pop_back();
    rxProfile.SetProfileObjectiveData(kuOverwatch, 2, xOptional);
    ASSERT_TRUE(xNeighbours.GetAchievementFacts(xFacts));
    EXPECT_FALSE(xFacts.m_bFiveOptionalInALevel);
    EXPECT_EQ(xFacts.m_aucCollectibles[4], 3u);
}

// With no statistics kept, an empty profile agrees with them and one that
// found a letter does not.
TEST_F(ZT_StatTrackerProfileAnswers, AProfileWhoseRecordsTheStatisticsLackIsBroken)
{
    EXPECT_FALSE(ZT_StatTracker::AreAchievementStatsBroken());
    Profile().SetCollectibleFound(0x9001u, kuCampaignA, 4);
    EXPECT_TRUE(ZT_StatTracker::AreAchievementStatsBroken());
}
} // namespace zt_stattracker_profileanswers_test
