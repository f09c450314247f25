// The game's statistics layer: global attributes, XP blueprints, XP awards
// by reward type, the rank, the statistic-changed blueprints, the messages
// and the per-frame events; and the end-game statistics it fills.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zt_stattracker_test
{
using shared_stattracker_testfixture::H;
using shared_stattracker_testfixture::Params;
using shared_stattracker_testfixture::Unsigned;
typedef Shared_StatTracker S;
typedef ZT_StatTracker Z;
typedef Shared_StatTracker_EventAttributeData Bag;

// Stands in for the game's other systems. The overrides answer questions from the plain fields
// below, which a test sets first, and log commands by appending to the vectors, which the test
// compares afterwards. Nothing here clears a vector, so a test that loops over cases must clear
// the ones it checks or expect running totals.
struct Recorder : ZT_StatTracker_Neighbours
{
    unsigned int uLocalPlayerInfo = ~0u; // none
    bool IsLocalPlayerInfo(unsigned int uPlayerInfo) const override { return uPlayerInfo == uLocalPlayerInfo; }
    void QueuePlayerFeedNotification(unsigned int, unsigned int uText, unsigned int, int iValue) override
    {
        aiFeed.push_back(iValue);
        auFeedTexts.push_back(uText);
    }
    // Keeps the reward type and the value and drops the first argument, so a rank reward of type
    // 11 with one token is logged as {11, 1}.
    void QueueRewardNotification(unsigned int, unsigned int uType, int iValue) override
    {
        axRewards.push_back({uType, iValue});
    }
    // The XP is cast to int to fit Pair, and the last argument is not kept. What the tests count
    // is whether the call was made, not how the amount was split.
    void AddLobbyPlayerXP(unsigned int uGuid, unsigned int uXP, unsigned int) override { axLobby.push_back({uGuid, static_cast<int>(uXP)}); }
    void AddLocalRecordXP(unsigned int uXP, unsigned int) override { auLocal.push_back(uXP); }
    void AddPlayerInfoXP(unsigned int uGuid, unsigned int uXP) override { axInfo.push_back({uGuid, static_cast<int>(uXP)}); }
    bool HasLobby() const override { return bLobby; }
    bool IsSenderOfMessage(Tolva_Message const&, unsigned int uGuid) const override { return uGuid == uSender; }
    bool IsLevelPlaying() const override { return bPlaying; }
    unsigned int GetLocalPlayerSlot() const override { return uSlot; }
    // Leaves rxOut untouched for a level that is not in axLevels, so whatever the caller put there
    // stands. The campaign progress test relies on this: its second level is not listed and adds
    // nothing to the mean.
    void GetCampaignLevelProgress(unsigned int uLevel, CampaignLevelProgress& rxOut) const override
    {
        for (auto const& rxEntry : axLevels)
            if (rxEntry.first == uLevel)
                rxOut = rxEntry.second;
    }
    std::vector<std::pair<unsigned int, CampaignLevelProgress>> axLevels;
    struct Pair
    {
        unsigned int a;
        int b;
        bool operator==(Pair const& o) const { return a == o.a && b == o.b; }
    };
    // Writes the facts even when it returns false. A caller that ignored the return value would
    // see xActor's values, which is how the "no actor" case tells the two apart.
    bool GetLocalActorFacts(LocalActorFacts& rxOut) const override
    {
        rxOut = xActor;
        return bLocalActor;
    }
    bool bLocalActor = true;
    LocalActorFacts xActor;
    // Logs the message and its destination, and fails the running test if a payload comes with it:
    // the messages sent in these tests are bare ones.
    void SendToPlayer(unsigned short usID, unsigned int uDestination, unsigned int, void const*, unsigned int uSize) override
    {
        axSent.push_back({usID, static_cast<int>(uDestination)});
        EXPECT_EQ(0u, uSize);
    }
    void PlaySoundEvent(unsigned int uSound) override { auSounds.push_back(uSound); }
    // The shooting range calls share one list of strings, so a single comparison checks their
    // order across different functions as well as their arguments.
    void StartShootingRangeHUD(unsigned int uType) override { asRange.push_back("start " + std::to_string(uType)); }
    void RequestOnlineSinglePlayerStats() override { asRange.push_back("online read"); }
    void ShowShootingRangeResult(int iHead, int iOrgan, int iMissed, int iFinal) override
    {
        asRange.push_back("result " + std::to_string(iHead) + " " + std::to_string(iOrgan) + " " + std::to_string(iMissed) +
                          " " + std::to_string(iFinal));
    }
    void EmptyPlayerFeed() override { asRange.push_back("feed emptied"); }
    // The two spellings keep apart an end with a results screen still to come ("hud flag cleared")
    // and an end without one ("hud shut").
    void EndShootingRangeHUD(bool bPending) override { asRange.push_back(bPending ? "hud flag cleared" : "hud shut"); }
    void OpenShootingRangeResults() override { asRange.push_back("results open"); }
    std::vector<Pair> axSent; // (message, destination)
    std::vector<unsigned int> auSounds;
    std::vector<std::string> asRange;

    void AddLobbyPlayerScore(unsigned int uGuid, int, int iXP, bool) override { axLobbyScores.push_back({uGuid, iXP}); }
    void AddLocalRecordScore(int iScore) override { aiLocalScores.push_back(iScore); }
    void AddLocalRecordChallengeBonus(int iXP) override { aiLocalBonus.push_back(iXP); }
    // The XP awards' analytics: earned, description, multiplier, total.
    void ReportEarnXP(int iEarned, unsigned int uDescription, int iMultiplier, int iTotal) override
    {
        axEarnReports.push_back({iEarned, uDescription, iMultiplier, iTotal});
    }
    struct EarnReport
    {
        int iEarned;
        unsigned int uDescription;
        int iMultiplier;
        int iTotal;
    };
    std::vector<EarnReport> axEarnReports;
    std::vector<Pair> axLobbyScores;
    std::vector<int> aiLocalScores;
    std::vector<int> aiLocalBonus;
    std::vector<int> aiFeed;
    std::vector<unsigned int> auFeedTexts;
    std::vector<Pair> axRewards;
    std::vector<Pair> axLobby;
    std::vector<unsigned int> auLocal;
    std::vector<Pair> axInfo;
    bool bLobby = false;
    bool bPlaying = true;
    // The guid that IsSenderOfMessage accepts. A scoreboard message must carry 7 to be credited; 8
    // plays the part of another machine's player.
    unsigned int uSender = 7;
    // Comes back as global attribute 1, which both the global attribute test and the "Global" XP
    // blueprint expect to be 1.
    unsigned int uSlot = 1;
};

// Runs the statistic store and the game layer together against a recorder. Both keep static state,
// so SetUp and TearDown bring back known settings. A test adds its blueprints first, then calls
// StartBoth, then raises events or sends messages.
class ZT_StatTrackerTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    void SetUp() override
    {
        // Another suite of this program may leave the store running.
        Shared_StatTracker::Shutdown();
        StatTrackerFixture::SetUp();
        ZT_StatTracker::Test_Reset();
        // Set before any test body runs, so the calls made during Initialise, such as the campaign
        // progress query, already reach the recorder.
        ZT_StatTracker_Neighbours::Set(&m_xRecorder);
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        // The player profile is static and outlives a test. Without this reset, tokens granted by
        // one rank test would add to the totals another one checks.
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetRankTokens(0);
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetCharacterSkillLevel(0);
        // The data's XP and rank: event 0 adds to XP, event 5 raises the rank.
        Stat("XP", {{"Event", 0}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
        Stat("RANK", {{"Event", 5}, {"TrackingType.Total", 1}});
    }
    void TearDown() override
    {
        ZT_StatTracker::Test_Reset();
        // The recorder is a member of this fixture, so the static pointer to it has to go before
        // the fixture is destroyed.
        ZT_StatTracker_Neighbours::Set(nullptr);
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        StatTrackerFixture::TearDown();
    }
    // The store starts first because the game layer writes into it while initialising: global
    // attributes and campaign progress can be read as soon as this returns. When a test shuts both
    // down by hand it goes the other way, Z before S.
    void StartBoth()
    {
        Start();
        ZT_StatTracker::Initialise();
    }
    // A "stats" blueprint of that hash below that parent.
    void AddRaw(unsigned int uHash, unsigned int uParent, Params const& xParams)
    {
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, uParent);
        for (auto const& x : xParams)
            pxBlueprint->AddParameter(H(x.first), shared_stattracker_testfixture::ToValue(x.second));
        m_pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    }
    // An XP blueprint below the XP parent (outside base: no statistic).
    void XPBlueprint(char const* szName, Params const& xParams)
    {
        if (!m_bXPParent)
            AddRaw(ZT_StatTracker::kuXPBlueprintParent, 0, {});
        m_bXPParent = true;
        AddRaw(H(szName), ZT_StatTracker::kuXPBlueprintParent, xParams);
    }
    void RankDetails(Params xParams) { AddRaw(ZT_StatTracker::kuRankBlueprint, 0, xParams); }
    // The default of -1 tells "never written" from a total of 0. CutPayloadsAreRefused uses this
    // to show that a refused award did not touch the statistic at all.
    static int TotalXP() { return S::GetTotalStatisticAsInt(uZT_STAT_XP, -1); }

    Recorder m_xRecorder;
    bool m_bXPParent = false;
};

// Three identical ribbons collapse into one entry with count 3, while a repeated medal stays one
// entry with count 1. Collectibles follow a third rule: the same one added twice makes two
// entries. Rewards come out in the order they were first added.
TEST(ZT_EndGame_StatsTest, RewardsCountRibbonsAndMoveInOrder)
{
    ZT_EndGame_Stats xStats;
    xStats.Initialise(2);
    xStats.Initialise(5); // the first index stays
    EXPECT_EQ(2, xStats.GetPlayerIndex());
    for (int i = 0; i < 3; ++i)
        xStats.AddReward(0x10u, ZT_EndGame_Stats::kuRibbonRewardType, 50);
    xStats.AddReward(0x20u, 1, 100);
    xStats.AddReward(0x20u, 1, 100); // a medal twice: one entry, count 1
    xStats.AddCollectibleCollected(0x30u, 1);
    xStats.AddCollectibleCollected(0x30u, 1);
    xStats.AddExperience(75);

    ZT_EndGame_Stats xFrontEnd;
    // A move, not a copy: the source is left without rewards or collectibles, and the experience
    // and player index arrive with them.
    xFrontEnd.MoveStatsFromInstance(xStats);
    EXPECT_EQ(0u, xStats.GetNumRewards());
    EXPECT_EQ(0u, xStats.GetNumCollectibles());
    EXPECT_EQ(75, xFrontEnd.GetExperience());
    EXPECT_EQ(2, xFrontEnd.GetPlayerIndex());
    ZT_EndGame_Reward_Data xReward;
    ASSERT_TRUE(xFrontEnd.PopReward(xReward));
    EXPECT_EQ(0x10u, xReward.m_uRewardID);
    EXPECT_EQ(3, xReward.m_iCount);
    ASSERT_TRUE(xFrontEnd.PopReward(xReward));
    EXPECT_EQ(0x20u, xReward.m_uRewardID);
    EXPECT_EQ(1, xReward.m_iCount);
    // Popping from an empty list returns false, so a caller can loop until then.
    EXPECT_FALSE(xFrontEnd.PopReward(xReward));
    EXPECT_EQ(2u, xFrontEnd.GetNumCollectibles());
    xFrontEnd.Shutdown();
    EXPECT_FALSE(xFrontEnd.IsInitialised());
    EXPECT_EQ(0u, xFrontEnd.GetNumCollectibles());
}

// Checks attributes that depend on the game mode. Of the three modes here, 113 is true in
// deathmatch alone and 38 exists in overwatch alone. 113 is there in every case with a true or
// false value, while 38 is missing altogether when it does not apply.
TEST_F(ZT_StatTrackerTest, GlobalAttributesDescribeTheGame)
{
    ZT_Settings::SetBaseMissionHashID(0x1234u);
    struct Case
    {
        unsigned int uMode;
        bool bAMP;
        bool bSpotter;
    } const axCases[] = {{GAMEMODE_CAMPAIGN, false, false}, {GAMEMODE_DEATHMATCH, true, false}, {GAMEMODE_OVERWATCH, false, true}};
    for (Case const& rxCase : axCases)
    {
        // The mode must be in place before StartBoth, since the attributes are filled in while the
        // layer initialises.
        ZT_Settings::SetGameMode(rxCase.uMode);
        StartBoth();
        EXPECT_NE(nullptr, S::GetGlobalAttribute(0u));
        EXPECT_NE(nullptr, S::GetGlobalAttribute(25u));
        ASSERT_NE(nullptr, S::GetGlobalAttribute(113u));
        EXPECT_EQ(rxCase.bAMP, S::GetGlobalAttribute(113u)->GetBool());
        EXPECT_EQ(0x1234u, S::GetGlobalAttribute(24u)->GetHash());
        EXPECT_EQ(1, S::GetGlobalAttribute(1u)->GetInt());
        EXPECT_EQ(rxCase.bSpotter, S::GetGlobalAttribute(38u) != nullptr) << rxCase.uMode;
        ASSERT_NE(nullptr, S::GetGlobalAttribute(45u));
        EXPECT_FALSE(S::GetGlobalAttribute(45u)->GetBool());
        // Z goes first, and the check that follows runs while the store is still up: it is the
        // game layer's own shutdown that removes the attributes.
        Z::Shutdown();
        EXPECT_EQ(nullptr, S::GetGlobalAttribute(0u));
        S::Shutdown();
    }
    // This setting is static too, and the fixture's TearDown does not put it back.
    ZT_Settings::SetBaseMissionHashID(0);
}

// Shows how many awards one event earns under each comparison code. With Value 5 and event value
// 17, code 0 gives 17 / 5 = 3 awards, so 30 XP. With 10 and 4, code 2 gives 10 - 4 = 6. Code 3
// counts the other way, so 10 and 4 give none but 4 and 10 give 6. Code 6 gives one award when the
// event value is a multiple, as 12 is of 4.
TEST_F(ZT_StatTrackerTest, XPBlueprintsCountTheEventValue)
{
    // A Value of 0 is a case of its own: code 0 gives nothing instead of dividing by it, and code
    // 6 accepts just an event value of 0. A code without a meaning, such as 9, awards nothing.
    // Each award makes its own feed notice, so uNotices is the number of awards and not 1.
    struct Case
    {
        int iComparison;
        int iValue;
        int iEventValue;
        int iExpected; // XP gathered at 10 XP an award
        std::size_t uNotices;
    } const axCases[] = {
        {0, 5, 17, 30, 3},  {0, 0, 17, 0, 0},      {2, 10, 4, 60, 6},  {3, 10, 4, 0, 0},   {3, 4, 10, 60, 6},
        {5, 3, 3, 10, 1},   {4, 3, 4, 0, 0},       {6, 4, 12, 10, 1},  {6, 0, 0, 10, 1},   {6, 0, 3, 0, 0},
        {1, 3, 3, 0, 0},    {9, 0, 0, 0, 0},
        // m - v for a very negative v is past the cap: refused, not wrapped.
        {2, 10, -2147483647, 0, 0},
    };
    // Every case gets an event of its own, from 100 up, so exactly one blueprint answers each
    // event. Both loops count from 100 in the same order, which is what pairs a case with its
    // blueprint.
    unsigned int uEvent = 100;
    for (Case const& rxCase : axCases)
    {
        std::string const xName = "XP" + std::to_string(uEvent);
        XPBlueprint(xName.c_str(), {{"Event", static_cast<int>(uEvent)},
                                                               {"Comparison", rxCase.iComparison},
                                                               {"Value", rxCase.iValue},
                                                               {"XP", 10}});
        ++uEvent;
    }
    StartBoth();
    uEvent = 100;
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.aiFeed.clear();
        ASSERT_EQ(1u, Z::GetNumXPBlueprints(uEvent));
        // PreEvent is called directly and not through the store, so the result depends on the XP
        // blueprints alone.
        Z::PreEvent(uEvent++, [&] { Tolva_Value x; x.SetValue(rxCase.iEventValue); return x; }(), Bag());
        EXPECT_EQ(rxCase.iExpected, Z::GetXPAwarded()) << rxCase.iComparison << " " << rxCase.iValue;
        EXPECT_EQ(rxCase.uNotices, m_xRecorder.aiFeed.size());
        Z::Initialise(); // clears what was gathered
    }
}

// A blueprint with an attribute awards XP when the event's bag holds that attribute with a
// matching value, and falls back to the global attributes when the bag has none. All three
// blueprints use Comparison 5 with Value 1 and get an event value of 1, so that part passes every
// time and the attribute decides.
TEST_F(ZT_StatTrackerTest, XPBlueprintConditionsReadTheBagThenTheGlobals)
{
    XPBlueprint("WithCode", {{"Event", 7}, {"XP", 5}, {"Attribute1", Unsigned{2}}, {"AttributeValue1", Unsigned{0x99}},
                             {"AttributeComparison1", 0}, {"Comparison", 5}, {"Value", 1}});
    XPBlueprint("NoCode", {{"Event", 8}, {"XP", 5}, {"Attribute1", Unsigned{2}}, {"AttributeValue1", Unsigned{0x99}},
                           {"Comparison", 5}, {"Value", 1}});
    XPBlueprint("Global", {{"Event", 9}, {"XP", 5}, {"Attribute1", Unsigned{1}}, {"AttributeValue1", 1},
                           {"AttributeComparison1", 0}, {"Comparison", 5}, {"Value", 1}});
    StartBoth();
    Tolva_Value xOne;
    xOne.SetValue(1);
    struct Case
    {
        unsigned int uEvent;
        Bag xBag;
        // The result is 5 or 0: one award of 5 XP if the condition holds. Event 7 with an empty
        // bag gives 0, since no global attribute supplies the 0x99 it asks for.
        int iExpected;
    } const axCases[] = {{7, Bag(2u, 0x99u), 5}, {7, Bag(2u, 0x98u), 0}, {7, Bag(), 0},
                         {8, Bag(2u, 0x99u), 0}, // no comparison code: never
                         {9, Bag(), 5}};         // the player slot of the globals
    for (Case const& rxCase : axCases)
    {
        // Clears the XP gathered by the case before, since GetXPAwarded is a running sum.
        Z::Initialise();
        Z::PreEvent(rxCase.uEvent, xOne, rxCase.xBag);
        EXPECT_EQ(rxCase.iExpected, Z::GetXPAwarded()) << rxCase.uEvent;
    }
    // No awards while attack scores are off.
    Z::Initialise();
    // The payload is a full 32-bit word of 0. A shorter one would be refused and the switch would
    // stay on.
    uint32_t iOff = 0;
    Tolva_Message xMessage;
    xMessage.usMsgID = Z::kusAllowAttackScores;
    xMessage.pData = &iOff;
    xMessage.uDataSize = sizeof iOff;
    EXPECT_TRUE(Z::HandleMessage(&xMessage));
    // The same call earned 5 XP in the last case above, so a result of 0 can come just from the
    // switch.
    Z::PreEvent(9, xOne, Bag());
    EXPECT_EQ(0, Z::GetXPAwarded());
}

// Each reward type decides whether the award is scaled by the difficulty and where else it is
// counted. At 1.5, types 1, 3 and 4 are scaled and lose the fraction: 25 becomes 37.5, then 37.
// Types 5, 10 and 0 keep their amount. Types 1, 3 and 10 reach the scoreboard, type 1 also the
// kill XP, and types 4 and 5 leave an end-game reward.
TEST_F(ZT_StatTrackerTest, AwardsScaleByTypeAndStopAtTheCap)
{
    // The multiplier is read from a blueprint under the current difficulty's hash, so the type,
    // its buckets and the entry must exist before StartBoth.
    Tolva_Blueprint_System::CreateType(0x92B08D9Eu)->GetBlueprints().AllocateBuckets(4);
    auto* pxDifficulty = new Tolva_Blueprint();
    unsigned int const uDifficulty = ZT_Settings::s_xGame.GetDifficulty().GetDifficultyHashID();
    pxDifficulty->SetHashIDs(uDifficulty, 0);
    pxDifficulty->AddParameter(0x37A30277u, shared_stattracker_testfixture::ToValue(1.5f));
    Tolva_Blueprint_System::GetType(0x92B08D9Eu)->GetBlueprints().Insert(uDifficulty, pxDifficulty);
    StartBoth();
    EXPECT_FLOAT_EQ(1.5f, Z::GetDifficultyMultiplier());

    struct Case
    {
        int iType;
        int iXP;
        int iAdded;
        unsigned int uScoreboard;
        unsigned int uKill;
        unsigned int uRewards;
    } const axCases[] = {{1, 25, 37, 37, 37, 0}, {5, 25, 25, 0, 0, 1}, {4, 10, 15, 0, 0, 1},
                         {3, 10, 15, 15, 0, 0},  {10, 10, 10, 10, 0, 0}, {0, 10, 10, 0, 0, 0}};
    // Keeps growing over the cases: Z::Initialise clears the scoreboard sums but not the end-game
    // experience.
    int iExperience = 0;
    for (Case const& rxCase : axCases)
    {
        Z::Initialise();
        // The XP total lives in the store and survives Z::Initialise, so each case sets it back to
        // 0 by hand.
        S::SetStatistic(uZT_STAT_XP, 0, ESTATTRACKING_VALUETYPE_TOTAL);
        // Passed by reference: it goes in as the plain amount and comes back as the amount really
        // added, so 25 turns into 37 for type 1.
        int iXP = rxCase.iXP;
        EXPECT_TRUE(Z::ModifyAndAddXP(iXP, rxCase.iType, 0x77u));
        EXPECT_EQ(rxCase.iAdded, iXP) << rxCase.iType;
        EXPECT_EQ(rxCase.iAdded, TotalXP());
        iExperience += rxCase.iAdded;
        EXPECT_EQ(iExperience, Z::GetEndGameStats().GetExperience());
        EXPECT_EQ(rxCase.uScoreboard, Z::GetScoreboardXP()) << rxCase.iType;
        EXPECT_EQ(rxCase.uKill, Z::GetScoreboardKillXP());
        EXPECT_EQ(rxCase.uRewards, Z::GetEndGameStats().GetNumRewards());
        Z::GetEndGameStats().ClearRewards();
    }
    // The cap test takes the unscaled amount.
    S::SetStatistic(uZT_STAT_XP, 1999999899, ESTATTRACKING_VALUETYPE_TOTAL);
    // 1999999899 + 101 would be 2000000000, which is refused and leaves the total alone. One less
    // gives 1999999999, the highest total shown to be accepted.
    int iTooMany = 101;
    EXPECT_FALSE(Z::ModifyAndAddXP(iTooMany, 6, 0));
    EXPECT_EQ(1999999899, TotalXP());
    int iJust = 100;
    EXPECT_TRUE(Z::ModifyAndAddXP(iJust, 6, 0));
    EXPECT_EQ(1999999999, TotalXP());
}

// An award of the analytics type reports itself unscaled, named by the
// challenge-completed value, with the XP total before the award.
TEST_F(ZT_StatTrackerTest, AnAnalyticsAwardReportsTheChallengeValue)
{
    StartBoth();
    // The total starts at 40 so that the report's figure can be told from the total afterwards,
    // which is 40 + 12 = 52.
    S::SetStatistic(uZT_STAT_XP, 40, ESTATTRACKING_VALUETYPE_TOTAL);
    int iXP = 12;
    EXPECT_TRUE(Z::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_ANALYTICS, 0));
    ASSERT_EQ(m_xRecorder.axEarnReports.size(), 1u);
    Recorder::EarnReport const& rxReport = m_xRecorder.axEarnReports[0];
    EXPECT_EQ(rxReport.iEarned, 12);
    EXPECT_EQ(rxReport.uDescription, ZT_Recon_Value::xOBJECTIVE_CHALLENGE_COMPLETED.uValue);
    EXPECT_EQ(rxReport.iMultiplier, 1);
    EXPECT_EQ(rxReport.iTotal, 40);
    EXPECT_EQ(TotalXP(), 52);
}

// Thresholds up to rank 50 come from "XP.nn" parameters; above that a fixed step is added, so rank
// 51 needs 5000 + 100 = 5100. Ranks are checked when XP arrives and the level is playing, and one
// event can raise several at once.
TEST_F(ZT_StatTrackerTest, TheRankFollowsXPOnlyWhilePlaying)
{
    RankDetails({{"XP.01", 100}, {"XP.02", 200}, {"XP.50", 5000}});
    // The per-rank increment and the tokens are named by the data's hashes.
    Tolva_Blueprint* pxRank = Tolva_Blueprint_System::GetBlueprintByHashID(H("stats"), Z::kuRankBlueprint);
    pxRank->AddParameter(0xF5D88FEEu, shared_stattracker_testfixture::ToValue(100));
    // The hash of the token parameter is continued with the two-digit rank, so this gives rank 2
    // three tokens. Rank 1 has no such entry and gets the default of one.
    pxRank->AddParameter(Tolva_ConcatenateHashID(0xBA011828u, "02"), shared_stattracker_testfixture::ToValue(3));
    StartBoth();
    EXPECT_EQ(100u, Z::CalculateXPForRank(1));
    EXPECT_EQ(5100u, Z::CalculateXPForRank(51));
    EXPECT_EQ(Z::kuNoThreshold, Z::CalculateXPForRank(3)); // not in the data: never reached

    m_xRecorder.bPlaying = false;
    // The 150 XP are stored although no level is playing, and just the rank stays at 0. The next
    // event makes up for it: 150 + 100 = 250 passes both 100 and 200.
    S::HandleEventImmediate(0u, 150);
    EXPECT_EQ(0, Z::GetCurrentRank());
    m_xRecorder.bPlaying = true;
    // Rank 3 has no threshold in the data, so the climb ends at 2 however much XP there is.
    S::HandleEventImmediate(0u, 100); // 250: ranks 1 and 2, not 3
    EXPECT_EQ(2, Z::GetCurrentRank());
    EXPECT_EQ(2, S::GetTotalStatisticAsInt(uZT_STAT_RANK, -1));
    ASSERT_EQ(2u, m_xRecorder.axRewards.size());
    EXPECT_EQ(11u, m_xRecorder.axRewards[0].a);
    EXPECT_EQ(1, m_xRecorder.axRewards[0].b); // the default token
    // One default token for rank 1 and three for rank 2.
    EXPECT_EQ(4u, ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetRankTokens());
    // Ranks 51 and 200 share one icon parameter: there is no separate entry to look up for each
    // rank above fifty.
    EXPECT_EQ(0x5B07FBE8u, Z::GetRankSmallIconParamHash(51));
    EXPECT_EQ(0x5B07FBE8u, Z::GetRankSmallIconParamHash(200));
}

// With a step of 10 above 1000, ranks 51 to 54 need 1010, 1020, 1030 and 1040. Catching up at load
// is silent, while a rank gained in play is still announced, with -1 in place of a token count.
TEST_F(ZT_StatTrackerTest, RanksAboveFiftyGrantNothingAndCatchUpAtLoad)
{
    RankDetails({{"XP.50", 1000}});
    Tolva_Blueprint* pxRank = Tolva_Blueprint_System::GetBlueprintByHashID(H("stats"), Z::kuRankBlueprint);
    pxRank->AddParameter(0xF5D88FEEu, shared_stattracker_testfixture::ToValue(10));
    StartBoth();
    S::SetStatistic(uZT_STAT_RANK, 50, ESTATTRACKING_VALUETYPE_TOTAL);
    // 1035 lies between rank 53 at 1030 and rank 54 at 1040. Rank and XP are both set by hand so
    // that the stored rank lags behind, as the catch-up needs.
    S::SetStatistic(uZT_STAT_XP, 1035, ESTATTRACKING_VALUETYPE_TOTAL);
    Z::InitialiseRank(); // a profile at rank 50 with XP for three more
    EXPECT_EQ(53, Z::GetCurrentRank());
    EXPECT_TRUE(m_xRecorder.axRewards.empty());
    // Lands exactly on 1040: reaching a threshold is enough, it need not be passed.
    S::HandleEventImmediate(0u, 5); // 1040: rank 54
    EXPECT_EQ(54, Z::GetCurrentRank());
    ASSERT_EQ(1u, m_xRecorder.axRewards.size());
    EXPECT_EQ(-1, m_xRecorder.axRewards[0].b);
    EXPECT_EQ(0u, ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetRankTokens());
}

// When a statistic changes and its prerequisite holds, event 24 is raised with the statistic's new
// value, and "Streaks" adds up those values.
TEST_F(ZT_StatTrackerTest, StatisticChangedBlueprintsRaiseEvent24)
{
    // RecordPerAttribute 2 makes the store keep a separate value for attribute 2 beside the plain
    // one, so an event with that attribute changes more than one value.
    Stat("Kills", {{"Event", 40}, {"TrackingType.Current", 0}, {"RecordPerAttribute", 2}});
    Stat("Streaks", {{"Event", 24}, {"TrackingType.Current", 0}});
    AddRaw(Z::kuStatisticChangedParent, 0, {});
    AddRaw(H("NoAttribute"), Z::kuStatisticChangedParent,
           {{"Prerequisite.Statistic1", Unsigned{H("Kills")}}, {"Prerequisite.Type1", 0}, {"Prerequisite.Value1", 1},
            {"Prerequisite.Comparison1", 5}});
    StartBoth();
    EXPECT_EQ(1u, Z::GetNumStatisticChangedCaches(0));
    EXPECT_EQ(0u, Z::GetNumStatisticChangedCaches(2));
    // An event with an attribute of its own: the per-attribute value changes
    // with a bag, which a prerequisite without an attribute does not take.
    S::HandleEventImmediate(40u, 1, Bag(2u, 5));
    // Taken as a baseline: the check below is on the growth from the second event alone, whatever
    // the first one added.
    int const iAfterBag = S::GetCurrentStatisticAsInt(H("Streaks"), 0);
    S::HandleEventImmediate(40u, 1);
    EXPECT_EQ(iAfterBag + 2, S::GetCurrentStatisticAsInt(H("Streaks"), 0)); // the new value (2) of Kills
}

// The message carries two 32-bit words, the XP and the hash of the text to show. The amount is
// checked before anything is added: 0xFFFFFFFF and 150 + 2000000000 both leave the total at 150.
TEST_F(ZT_StatTrackerTest, AwardXPMessageAddsWithinTheCap)
{
    StartBoth();
    struct Case
    {
        uint32_t uXP;
        int iTotal;
        // The feed is not cleared between cases, so this is a running count. It stays at 1 because
        // the refused awards give no notice either.
        std::size_t uNotices;
    } const axCases[] = {{150, 150, 1}, {0xFFFFFFFFu, 150, 1}, {2000000000u, 150, 1}};
    for (Case const& rxCase : axCases)
    {
        uint32_t auPayload[2] = {rxCase.uXP, 0xABCDu};
        Tolva_Message xMessage;
        xMessage.usMsgID = Z::kusAwardXP;
        xMessage.pData = auPayload;
        xMessage.uDataSize = sizeof auPayload;
        // True means the message was recognised, not that its content was accepted: the refused
        // amounts return true as well.
        EXPECT_TRUE(Z::HandleMessage(&xMessage));
        EXPECT_EQ(rxCase.iTotal, TotalXP()) << rxCase.uXP;
        EXPECT_EQ(rxCase.uNotices, m_xRecorder.aiFeed.size());
    }
    EXPECT_EQ(0xABCDu, m_xRecorder.auFeedTexts[0]);
}

// Each message is sent shorter than its payload: 7 of 8 bytes for the XP award and 3 of 4 for the
// scoreboard XP. It must be dropped whole, with no field read from the bytes that did arrive.
TEST_F(ZT_StatTrackerTest, CutPayloadsAreRefused)
{
    StartBoth();
    unsigned char aucBytes[8] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 1, 0};
    for (unsigned short usID : {Z::kusAllowAttackScores, Z::kusAwardXP, Z::kusDistraction, Z::kusScoreboardXP})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // Matches the recorder's sender, so the scoreboard message is refused for its size and not
        // for coming from the wrong player.
        xMessage.uEntityGuid = 7;
        xMessage.pData = aucBytes;
        xMessage.uDataSize = usID == Z::kusAwardXP ? 7u : usID == Z::kusScoreboardXP ? 3u : 3u;
        EXPECT_TRUE(Z::HandleMessage(&xMessage));
    }
    EXPECT_TRUE(Z::GetAllowAttackScores());
    EXPECT_EQ(-1, TotalXP());
    EXPECT_TRUE(m_xRecorder.axInfo.empty());
}

// Shows where scoreboard XP goes. The player info gets it whenever the sender owns the player. The
// lobby record gets it when there is a lobby, and in survival without a lobby the local record
// takes its place. A message for another machine's player is still handled, but credits nobody.
TEST_F(ZT_StatTrackerTest, ScoreboardXPCreditsOnlyTheSendersOwnPlayer)
{
    StartBoth();
    struct Case
    {
        unsigned int uSender;
        bool bLobby;
        unsigned int uMode;
        std::size_t uLobby, uLocal, uInfo;
    } const axCases[] = {
        {7, false, GAMEMODE_CAMPAIGN, 0, 0, 1}, // no lobby outside survival: the player info only
        {7, false, GAMEMODE_SURVIVAL, 0, 1, 1},
        {7, true, GAMEMODE_DEATHMATCH, 1, 0, 1},
        {8, true, GAMEMODE_DEATHMATCH, 0, 0, 0}, // another machine's player: refused
    };
    for (Case const& rxCase : axCases)
    {
        // Each case compares exact counts, so the three lists it checks start out empty.
        m_xRecorder.axLobby.clear();
        m_xRecorder.auLocal.clear();
        m_xRecorder.axInfo.clear();
        m_xRecorder.bLobby = rxCase.bLobby;
        ZT_Settings::SetGameMode(rxCase.uMode);
        // Two 16-bit values, 4 bytes together; the 3-byte payload in CutPayloadsAreRefused falls
        // short of this.
        uint16_t ausPayload[2] = {40, 10};
        Tolva_Message xMessage;
        xMessage.usMsgID = Z::kusScoreboardXP;
        xMessage.uEntityGuid = rxCase.uSender;
        xMessage.pData = ausPayload;
        xMessage.uDataSize = sizeof ausPayload;
        EXPECT_TRUE(Z::HandleMessage(&xMessage));
        EXPECT_EQ(rxCase.uLobby, m_xRecorder.axLobby.size()) << rxCase.uMode;
        EXPECT_EQ(rxCase.uLocal, m_xRecorder.auLocal.size());
        EXPECT_EQ(rxCase.uInfo, m_xRecorder.axInfo.size());
    }
}

// Initialising twice must replace the blueprint tables, not add to them. With two copies of "Kill"
// each event 3 would award twice, hence the count of 1 after the second call.
TEST_F(ZT_StatTrackerTest, SecondInitialiseIsSafeAndShutdownUninstalls)
{
    XPBlueprint("Kill", {{"Event", 3}, {"Comparison", 5}, {"Value", 1}, {"XP", 10}});
    StartBoth();
    Z::Initialise();
    EXPECT_EQ(1u, Z::GetNumXPBlueprints(3));
    Z::Shutdown();
    EXPECT_EQ(0u, Z::GetNumXPBlueprints(3));
    EXPECT_FALSE(Z::IsInitialised());
    Tolva_Message xMessage;
    xMessage.usMsgID = Z::kusAwardXP;
    // After Shutdown the message is not handled at all. This differs from a cut payload while
    // running, which is handled and then dropped.
    EXPECT_FALSE(Z::HandleMessage(&xMessage));
}
TEST_F(ZT_StatTrackerTest, PerFrameEventsFireStaggeredEveryHalfSecond)
{
    // Event 79 carries the current time since the last kill, whatever accumulated.
    Stat("TIME_SINCE_LAST_KILL", {{"Event", 1000}, {"TrackingType.Current", 3}});
    Stat("Seen79", {{"Event", 79}, {"TrackingType.Current", 0}});
    // Replaces real time for the length of the test, so the frames are exactly as long as the test
    // says.
    Tolva_TestClock xClock;
    ZT_Player xPlayer(7);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    StartBoth();
    S::HandleEventImmediate(1000u, 4.5f);
    std::vector<float> afSeen;
    for (int i = 0; i < 5; ++i)
    {
        Tolva_TestClock::Frame(0.125);
        Z::Update();
        // "Seen79" sums what event 79 carried: 4.5 after the first firing and 4.5 + 4.5 = 9 after
        // the second.
        afSeen.push_back(S::GetCurrentStatisticAsFloat(H("Seen79"), 0.0f));
    }
    // The player is a local variable, so the static pointer must be cleared before the function
    // returns.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    // The entry starts at 0.04 s: it fires in the first frame, then 0.5 s later.
    EXPECT_EQ((std::vector<float>{4.5f, 4.5f, 4.5f, 4.5f, 9.0f}), afSeen);
}

// Some per-frame events carry time gathered while a condition on the local actor holds. An entry
// that fires in the first frame has gathered 0.125 s, one that fires in the second has 0.25 s.
TEST_F(ZT_StatTrackerTest, PerFrameAmountsGrowWhileTheActorMeetsTheirCondition)
{
    // Entries 2-5 (events 12, 61, 78, 62) start at 0.08-0.20 s: each fires
    // in the first two frames of 0.125 s with what it gathered by then.
    for (char const* szName : {"Seen12", "Seen61", "Seen78", "Seen62"})
        Stat(szName, {{"Event", std::atoi(szName + 4)}, {"TrackingType.Current", 0}});
    Tolva_TestClock xClock;
    ZT_Player xPlayer(7);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    struct Case
    {
        char const* szName;
        bool bActor;
        bool bEmptyLung;
        float fHeartRate;
        bool bCrouched;
        // Events 12 and 61 are due within the first frame and show at most 0.125, while 78 and 62
        // are due in the second and show up to 0.25. The values are compared exactly, which works
        // because 0.125 and its sums have no rounding error in a float.
        std::vector<float> afExpected; // 12, 61, 78, 62
    } const axCases[] = {
        {"holding breath, calm, standing", true, true, 60.0f, false, {0.125f, 0.0f, 0.25f, 0.25f}},
        {"breathing, racing heart, crouched", true, false, 90.0f, true, {0.0f, 0.125f, 0.0f, 0.0f}},
        {"no actor: the timers wait", false, true, 60.0f, false, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        // In the last case the facts would satisfy the first case's conditions, but the actor is
        // reported as absent. The zeros therefore come from the missing actor and not from the
        // facts.
        m_xRecorder.bLocalActor = rxCase.bActor;
        m_xRecorder.xActor.m_bEmptyLung = rxCase.bEmptyLung;
        m_xRecorder.xActor.m_fHeartRate = rxCase.fHeartRate;
        m_xRecorder.xActor.m_bCrouched = rxCase.bCrouched;
        // Both layers restart for each case, which puts the entries back to their staggered start
        // times and the statistics back to 0.
        StartBoth();
        for (int i = 0; i < 2; ++i)
        {
            Tolva_TestClock::Frame(0.125);
            Z::Update();
        }
        std::vector<float> afSeen;
        for (char const* szName : {"Seen12", "Seen61", "Seen78", "Seen62"})
            afSeen.push_back(S::GetCurrentStatisticAsFloat(H(szName), 0.0f));
        EXPECT_EQ(rxCase.afExpected, afSeen) << rxCase.szName;
        Z::Shutdown();
        S::Shutdown();
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// A level's share comes from weighted parts and is held to 100 before the mean is taken. With one
// level complete and the other untouched that gives (100 + 0) / 2 = 50; in the last case 22.5 / 2
// = 11.25 is stored as 11.
TEST_F(ZT_StatTrackerTest, CampaignProgressIsTheMeanOfTheLevelsCapped)
{
    static constexpr unsigned int kuMission = 0x3FBE818Cu;
    static constexpr unsigned int kuGameMode = 0x96983C95u;
    static constexpr unsigned int kuGrouping = 0x55CE7487u;
    for (unsigned int uLevel : {0x100u, 0x200u})
    {
        Tolva_Blueprint& rxLevel = ZT_TestBlueprints::Add(ZT_Levels::kuLevelBlueprintType, uLevel);
        ZT_TestBlueprints::Set(rxLevel, kuMission, Tolva_String(uLevel == 0x100u ? "a" : "b"));
        ZT_TestBlueprints::Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAMPAIGN));
        ZT_TestBlueprints::Set(rxLevel, kuGrouping, ZT_Levels::s_uLevelFilterGroupHashes[0]);
    }
    // Weights that add past 1: a level with everything done is still 100.
    Tolva_Blueprint& rxWeights = ZT_TestBlueprints::Add(0x062F96F4u, 0x0E2DA322u);
    ZT_TestBlueprints::Set(rxWeights, 0xFB9F03ABu, 0.9f);
    // The level list is static, so it is dropped and read again to pick up the two blueprints just
    // added, and dropped once more at the end.
    ZT_Levels::Test_Reset();
    ZT_Levels::Initialise();
    Stat("Completion", {{"Event", 32}, {"TrackingType.Current", 3}});
    struct Case
    {
        ZT_StatTracker_Neighbours::CampaignLevelProgress xFirst;
        int iExpected;
    } const axCases[] = {{{}, 0}, {{true, 2, 2, 1, 1, 3, 3}, 50}, {{false, 2, 1, 0, 0, 4, 2}, 11}}; // (12.5 + 10: found capped) / 2
    for (Case const& rxCase : axCases)
    {
        // Just the first level reports progress. The second still counts in the divisor, which is
        // why a finished first level gives 50 and not 100.
        m_xRecorder.axLevels = {{0x100u, rxCase.xFirst}};
        StartBoth();
        // No Update runs in between: the event with the progress is raised while StartBoth
        // initialises the layer.
        EXPECT_EQ(rxCase.iExpected, S::GetCurrentStatisticAsInt(H("Completion"), -1));
        Z::Shutdown();
        S::Shutdown();
    }
    ZT_Levels::Test_Reset();
}
// The mode decides who receives a score. Deathmatch and snuff box use the lobby, and in deathmatch
// without one the score goes nowhere. Campaign writes to the local record even if a lobby exists.
TEST_F(ZT_StatTrackerTest, ScoringAwardsReachTheLobbyOrTheLocalRecord)
{
    StartBoth();
    struct Case
    {
        unsigned int uMode;
        bool bLobby;
        std::size_t uLobby, uLocal;
    } const axCases[] = {{GAMEMODE_DEATHMATCH, true, 1, 0}, {GAMEMODE_DEATHMATCH, false, 0, 0},
                         {GAMEMODE_CAMPAIGN, true, 0, 1},   {GAMEMODE_SNUFF_BOX, true, 1, 0}};
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.axLobbyScores.clear();
        m_xRecorder.aiLocalScores.clear();
        m_xRecorder.bLobby = rxCase.bLobby;
        ZT_Settings::SetGameMode(rxCase.uMode);
        Z::AwardXP(7, 25);
        EXPECT_EQ(rxCase.uLobby, m_xRecorder.axLobbyScores.size()) << rxCase.uMode;
        EXPECT_EQ(rxCase.uLocal, m_xRecorder.aiLocalScores.size()) << rxCase.uMode;
    }
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    m_xRecorder.bLobby = false;
    Z::AwardChallengeXP(40);
    // Exactly 40, although four awards of 25 came before: AwardXP feeds the scores but not the XP
    // statistic. The feed below holds a single 40 for the same reason.
    EXPECT_EQ(40, TotalXP());
    EXPECT_EQ((std::vector<int>{40}), m_xRecorder.aiLocalBonus);
    EXPECT_EQ((std::vector<int>{40}), m_xRecorder.aiFeed);
}

// Adds what the survival challenge and shooting range tests share: a way to send raw payloads, and
// direct access to the layer's static survival state, which the tests both read and write.
class ZT_StatTrackerChallengeTest : public ZT_StatTrackerTest
{
protected:
    void TearDown() override
    {
        // The flag is static and some tests switch to being a client. It is restored before the
        // base class resets the layer, because shutting down behaves differently on a server.
        ZT_Settings::s_bIsServer = true;
        ZT_StatTrackerTest::TearDown();
    }
    // Payloads are given byte by byte, lowest byte first, so {1, 2, 3, 4} reads as 0x04030201. The
    // default guid of 999 belongs to no player the recorder knows.
    static bool Send(unsigned short usID, std::vector<unsigned char> aucPayload = {}, unsigned int uEntityGuid = 999)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = uEntityGuid;
        xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
        return Z::HandleMessage(&xMessage);
    }
    static ZT_StatTracker_WaveChallenge& Challenge() { return ZT_StatTracker_GetSurvivalState().m_xChallenge; }
    // Null while no draw order exists, which is the case outside survival and after Shutdown.
    static Tolva_PrimeSearch* Order() { return ZT_StatTracker_GetSurvivalState().m_pxChallengeOrder.get(); }
};

// Both the direct child and the grandchild can be drawn, and the parent itself is not counted,
// hence 2.
TEST_F(ZT_StatTrackerChallengeTest, SurvivalDrawsItsChallengesFromEveryDescendant)
{
    AddRaw(0x84A38FFCu, 0, {});
    AddRaw(H("Wave.A"), 0x84A38FFCu, {});
    AddRaw(H("Wave.A.Hard"), H("Wave.A"), {});
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    StartBoth();
    ASSERT_NE(nullptr, Order());
    EXPECT_EQ(2, Order()->GetCount());
    Z::Shutdown();
    EXPECT_EQ(nullptr, Order());
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // Just the game layer restarts here; the store still holds the same blueprints. The missing
    // order is thus due to the mode and not to missing data.
    Z::Initialise();
    EXPECT_EQ(nullptr, Order()) << "only in survival";
}

// Follows the begin, end and clear messages on a server and on a client. The server chooses the
// challenge itself, whereas a client takes the hash from the message.
TEST_F(ZT_StatTrackerChallengeTest, ChallengeMessagesReachTheChallengeAndTheSound)
{
    // Holds the sound to play. It is heard twice below, once when the challenge begins on the
    // client and once when it is completed; the server's failed start and the cut message stay
    // silent.
    Tolva_Blueprint& rxSounds = ZT_TestBlueprints::Add(0x2184E15Au, 0x88B77E02u);
    ZT_TestBlueprints::Set(rxSounds, 0x250D8DDFu, 0xABCDu);
    StartBoth();
    // The server draws from no challenges here: none starts, none is sent.
    EXPECT_TRUE(Send(Z::kusBeginWaveChallenge, {0, 0, 0, 0}));
    EXPECT_FALSE(Z::IsWaveChallengeInProgress());
    EXPECT_TRUE(m_xRecorder.axSent.empty());
    ZT_Settings::s_bIsServer = false;
    EXPECT_TRUE(Send(Z::kusBeginWaveChallenge, {1, 2, 3, 4}));
    EXPECT_TRUE(Z::IsWaveChallengeInProgress());
    EXPECT_EQ(0x04030201u, Z::GetWaveChallenge());
    EXPECT_TRUE(Send(Z::kusBeginWaveChallenge, {1, 2})); // cut: refused
    EXPECT_EQ(0x04030201u, Z::GetWaveChallenge());
    EXPECT_TRUE(Send(Z::kusEndWaveChallenge, {1}));
    EXPECT_TRUE(Z::IsWaveChallengeCompleted());
    EXPECT_FALSE(Z::IsWaveChallengeFailed());
    EXPECT_EQ((std::vector<unsigned int>{0xABCDu, 0xABCDu}), m_xRecorder.auSounds);
    // A client only forgets the challenge; the server tells the clients too,
    // and so does its shut-down while one runs.
    Challenge().m_bInProgress = true;
    EXPECT_TRUE(Send(Z::kusClearWaveChallenge));
    EXPECT_FALSE(Challenge().m_bInProgress);
    EXPECT_TRUE(m_xRecorder.axSent.empty());
    ZT_Settings::s_bIsServer = true;
    // No challenge is running any more at this point, so the server passes the clear on to
    // destination 9 regardless.
    EXPECT_TRUE(Send(Z::kusClearWaveChallenge));
    Challenge().m_bInProgress = true;
    // The second of the two expected messages comes from here: a server that shuts down with a
    // challenge in progress tells the clients to drop it.
    Z::Shutdown();
    EXPECT_EQ((std::vector<Recorder::Pair>{{Z::kusClearWaveChallenge, 9}, {Z::kusClearWaveChallenge, 9}}),
              m_xRecorder.axSent);
}

// Each frame updates the fraction of time left and decides whether the challenge may end. The
// clock runs once there is some progress: 10 - 0.125 = 9.875 of 10 gives 0.9875. An expired timer,
// a reached target or a cleared wave makes it ready to end, while one already completed is not
// made ready again.
TEST_F(ZT_StatTrackerChallengeTest, TheChallengeRunsDownAndMayEnd)
{
    struct Case
    {
        char const* szName;
        bool bTimer;
        unsigned int uProgress, uTarget;
        float fRemaining;
        bool bCompleted, bFailed;
        int iEnemies;
        float fParametric; // after one frame of 0.125 s
        bool bReady;
    } const axCases[] = {
        {"timed, some progress: runs", true, 1, 5, 10.0f, false, false, 3, 0.9875f, false},
        {"timed, no progress: waits", true, 0, 5, 10.0f, false, false, 3, 1.0f, false},
        {"timed, runs out", true, 2, 5, 0.125f, false, false, 3, 0.0f, true},
        {"target reached", false, 5, 5, 0.0f, false, false, 3, 0.0f, true},
        {"the wave is cleared", false, 1, 5, 0.0f, false, false, 0, 0.0f, true},
        {"completed", true, 5, 5, 4.0f, true, false, 0, 1.0f, false},
        {"completed and failed", true, 2, 5, 4.0f, true, true, 0, 0.0f, false},
    };
    Tolva_TestClock xClock;
    StartBoth();
    for (Case const& rxCase : axCases)
    {
        ZT_StatTracker_WaveChallenge& rxChallenge = Challenge();
        // Assigns through the reference, so the live state is overwritten in place and no flag
        // from the case before remains.
        rxChallenge = ZT_StatTracker_WaveChallenge();
        rxChallenge.m_bInProgress = true;
        rxChallenge.m_bHasTimer = rxCase.bTimer;
        // Element 0 is the time left and element 1 the full time; their quotient is the fraction
        // checked below. Without a timer both are 0 and the expected fraction is 0.
        rxChallenge.m_afTimer[0] = rxCase.fRemaining;
        rxChallenge.m_afTimer[1] = rxCase.bTimer ? 10.0f : 0.0f;
        rxChallenge.m_uProgress = rxCase.uProgress;
        rxChallenge.m_uTarget = rxCase.uTarget;
        rxChallenge.m_bCompleted = rxCase.bCompleted;
        rxChallenge.m_bFailed = rxCase.bFailed;
        ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode())->SetEnemiesRemaining(rxCase.iEnemies);
        m_xRecorder.axSent.clear();
        Tolva_TestClock::Frame(0.125);
        Z::Update();
        EXPECT_FLOAT_EQ(rxCase.fParametric, rxChallenge.m_fParametric) << rxCase.szName;
        EXPECT_EQ(rxCase.bReady, rxChallenge.m_bReadyToEnd) << rxCase.szName;
        Tolva_TestClock::Frame(0.125);
        Z::Update();
        // Counted over both frames: a challenge that is ready sends its message once and does not
        // repeat it in the next update.
        EXPECT_EQ(rxCase.bReady ? 1u : 0u, m_xRecorder.axSent.size()) << rxCase.szName << ": 0x803E to the server";
    }
    // The game mode object and the challenge are shared and static, so neither may keep the last
    // case's values.
    ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode())->SetEnemiesRemaining(0);
    Challenge() = ZT_StatTracker_WaveChallenge();
}

// A session message holds a 32-bit type and a state byte: 0 starts, 1 finishes, 2 ends early.
// Finishing a scored session shows the result at once and opens the results screen after a delay
// of 0.25 s, which is two frames here.
TEST_F(ZT_StatTrackerChallengeTest, RangeSessionsStartFinishAndOpenTheResults)
{
    Stat("SHOOTING_RANGE_CURRENT_HEAD_SHOTS", {{"Event", 1001}, {"TrackingType.Current", 3}});
    Stat("SHOOTING_RANGE_CURRENT_SCORE", {{"Event", 1002}, {"TrackingType.Current", 3}});
    Stat("Started", {{"Event", 133}, {"TrackingType.Current", 0}});
    Stat("Ended", {{"Event", 134}, {"TrackingType.Current", 0}});
    // The range's end-screen delay.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(0xFB8B33BAu, 0xCE654F18u), 0x079A38D4u, 0.25f);
    Tolva_TestClock xClock;
    StartBoth();
    // Puts 3 head shots and a score of 12 in place before the session, which is where "result 3 0
    // 0 12" comes from. The organ and missed counts have no statistic here and read as 0.
    S::HandleEventImmediate(1001u, 3);
    S::HandleEventImmediate(1002u, 12);
    // A reference to the live flag, so every check below sees its current value.
    bool const& rbPending = ZT_StatTracker_GetSurvivalState().m_bSessionEndScreenQueued;
    EXPECT_EQ(Z::kuNoRangeSession, Z::GetShootingRangeType());
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {1, 0, 0, 0, 0}));
    EXPECT_EQ(1u, Z::GetShootingRangeType());
    // The type sent with an end need not match: session 1 is running and type 2 arrives, yet it is
    // session 1 that ends. The three bytes after the state are accepted and ignored.
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(rbPending);
    // The session is over as soon as the message arrives, even though its results screen is still
    // waiting.
    EXPECT_EQ(Z::kuNoRangeSession, Z::GetShootingRangeType());
    Tolva_TestClock::Frame(0.125);
    Z::Update();
    EXPECT_TRUE(rbPending) << "the delay has not run out";
    Tolva_TestClock::Frame(0.125);
    Z::Update();
    EXPECT_FALSE(rbPending);
    // Practice scores nothing; a session ended early shows no results; an
    // unknown type, an unknown state and a cut payload change nothing.
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {3, 0, 0, 0, 0}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {3, 0, 0, 0, 1}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {0, 0, 0, 0, 0}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {0, 0, 0, 0, 2}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {7, 0, 0, 0, 0}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {0, 0, 0, 0, 9}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {0, 0, 0, 0}));
    EXPECT_TRUE(Send(Z::kusShootingRangeSession, {1, 0, 0, 0, 1})); // no session: nothing to score
    EXPECT_EQ((std::vector<std::string>{"start 1", "online read", "result 3 0 0 12", "feed emptied", "hud flag cleared",
                                        "results open", "start 3", "online read", "feed emptied", "hud shut", "start 0",
                                        "online read", "feed emptied", "hud shut", "feed emptied", "hud shut"}),
              m_xRecorder.asRange);
    // The start and end events are queued rather than handled at once, so the queue has to be
    // emptied before they can be counted.
    while (!S::IsHandleEventQueueEmpty())
        S::Update();
    // Three starts, for types 1, 3 and 0. There are four ends because the last message counts as
    // one even with no session running, just as it empties the feed and shuts the HUD.
    EXPECT_EQ(3, S::GetCurrentStatisticAsInt(H("Started"), 0));
    EXPECT_EQ(4, S::GetCurrentStatisticAsInt(H("Ended"), 0));
    EXPECT_EQ(Z::kuNoRangeSession, Z::GetShootingRangeType());
}

// A score is taken when the message is addressed to the local player and holds the complete
// record. Its points then go to event 130 through the queue.
TEST_F(ZT_StatTrackerChallengeTest, RangeScoresReachOnlyTheAddressedLocalPlayer)
{
    Stat("RangePoints", {{"Event", 130}, {"TrackingType.Current", 0}});
    StartBoth();
    // Overrides the recorder's default, under which no guid is the local player, so that 3 is
    // local and 4 is not.
    m_xRecorder.uLocalPlayerInfo = 3;
    auto const Payload = [](float fDistance) {
        ZT_StatTracker_RangeScore const xRecord = {0x11223344u, fDistance, 50, 0, 0};
        std::vector<unsigned char> aucBytes(sizeof xRecord);
        // Copied as raw bytes because the message carries the record exactly as it lies in memory.
        std::memcpy(aucBytes.data(), &xRecord, sizeof xRecord);
        return aucBytes;
    };
    std::vector<unsigned char> aucCut = Payload(12.0f);
    // One byte short of the record is enough to have it refused.
    aucCut.pop_back();
    EXPECT_TRUE(Send(Z::kusShootingRangeScore, Payload(12.0f), 3));
    EXPECT_TRUE(Send(Z::kusShootingRangeScore, Payload(12.0f), 4)); // another machine's player
    EXPECT_TRUE(Send(Z::kusShootingRangeScore, aucCut, 3));         // cut: refused
    EXPECT_TRUE(Send(Z::kusShootingRangeScore, Payload(std::numeric_limits<float>::quiet_NaN()), 3));
    while (!S::IsHandleEventQueueEmpty())
        S::Update();
    EXPECT_EQ(100, S::GetCurrentStatisticAsInt(H("RangePoints"), 0));
}

// The default neighbours answer an item's category and slot from the item
// type store (-1 without a type) and run a range session while the range
// type is not "none".
TEST(ZT_StatTrackerDefaults, ItemsFromTheStoreAndTheRangeSessionFromTheRangeType)
{
    ZT_StatTracker_Neighbours const xDefaults;
    constexpr unsigned int kuGrenade = 0xA5550001u;
    // The store has not been started yet, and the lookups have to cope with that as well as with
    // an unknown item once it runs.
    EXPECT_EQ(-1, xDefaults.GetItemCategory(kuGrenade));
    EXPECT_EQ(-1, xDefaults.GetItemInventorySlot(kuGrenade));
    Tolva_Blueprint& rxItem = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuGrenade);
    tolva_testblueprints::Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuSlotHash, 8);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuCategoryHash, 11);
    // Must come after the blueprint is filled in, since the item types are read from the
    // blueprints here.
    ZT_ItemTypeStore::InitialiseStatic();
    EXPECT_EQ(11, xDefaults.GetItemCategory(kuGrenade));
    EXPECT_EQ(8, xDefaults.GetItemInventorySlot(kuGrenade));
    EXPECT_EQ(-1, xDefaults.GetItemCategory(0xA5550002u));
    // The store closes before the blueprints its item types were read from are dropped.
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();

    // The range type is static and this test has no fixture to reset it, so the old value is put
    // back at the end.
    unsigned int const uSaved = ZT_StatTracker::GetShootingRangeType();
    // Runs up to and including the "none" value, which comes right after the real types, so both
    // answers are covered.
    for (unsigned int uType = 0; uType <= ZT_StatTracker::kuNoRangeSession; ++uType)
    {
        ZT_StatTracker::SetShootingRangeType(uType);
        EXPECT_EQ(uType != ZT_StatTracker::kuNoRangeSession, xDefaults.IsShootingRangeSessionRunning()) << uType;
    }
    ZT_StatTracker::SetShootingRangeType(uSaved);
}
} // namespace zt_stattracker_test
