// Rewards: the watched rewards, the schedule ring, medal tiers, achievements
// (the medical-item flag), weapon upgrades and the profile's repairs.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zt_stattracker_rewards_test
{
using shared_stattracker_testfixture::H;
using shared_stattracker_testfixture::Params;
using shared_stattracker_testfixture::Unsigned;
typedef Shared_StatTracker S;
typedef ZT_StatTracker Z;

// Stands in for the tracker's neighbours: what the tracker sends out lands in vectors, and what it
// asks is answered from the public fields. A test sets bMedical, bHasFacts or xFacts before the
// call it checks and reads the vectors after it. Nothing clears them within a test, so counts add
// up unless the test clears them itself.
struct RewardRecorder : ZT_StatTracker_RewardNeighbours
{
    // Field order matters: QueueRewardNotification fills this by position as reward, type, XP,
    // tier.
    struct Notice
    {
        unsigned int uReward, uType;
        int iXP, iTier;
    };
    void AwardRibbon(unsigned int uRibbon) override { auRibbons.push_back(uRibbon); }
    void QueueRewardNotification(unsigned int uReward, unsigned int uType, int iXP, int iTier) override
    {
        axNotices.push_back({uReward, uType, iXP, iTier});
    }
    bool HasUsedMedicalItem() const override { return bMedical; }
    // The facts are copied out even while bHasFacts is false, so the return value alone tells
    // whether they count.
    bool GetAchievementFacts(AchievementFacts& rxOut) override
    {
        rxOut = xFacts;
        return bHasFacts;
    }
    // Counts the request and resets nothing, so the tracker's statistics and the facts stay as the
    // test left them after a repair.
    void ResetBrokenStatistics() override { ++iResets; }
    AchievementFacts xFacts;
    bool bHasFacts = false;
    int iResets = 0;
    void SendSwapWeapon(unsigned char const (&acPayload)[12]) override
    {
        // The payload is three little-endian 32-bit words. The middle one, bytes 4 to 7, is kept,
        // and the swap test compares it with the weapon's hash.
        auSwaps.push_back(static_cast<unsigned int>(Tolva_ByteOrder::LoadLittleEndian(acPayload + 4, 4)));
    }
    std::vector<unsigned int> auRibbons;
    std::vector<Notice> axNotices;
    std::vector<unsigned int> auSwaps;
    bool bMedical = false;
};

// "#66AD0BDC": a parameter known by its hash alone.
unsigned int Name(char const* szName)
{
    // Only the first character decides. "#66AD0BDC" skips the '#' and is read as base 16, giving
    // 0x66AD0BDC; other names are hashed by H.
    return szName[0] == '#' ? static_cast<unsigned int>(std::strtoul(szName + 1, nullptr, 16)) : H(szName);
}

// These two blueprint types are passed to AddRaw as uType and do not exist until it first meets
// them.
constexpr unsigned int kuItemTypes = 0x818AD146u;
constexpr unsigned int kuUpgradeEntryType = 0x1FB572F4u;
constexpr unsigned int kuWeaponsParent = 0xAB2F7F06u;

class ZT_StatTrackerRewardsTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    void SetUp() override
    {
        // The shared tracker is shut down before the base fixture builds its blueprints, and the
        // recorder is in place before a test can start the trackers. Game mode and player progress
        // are static state, so they are set here instead of relying on what an earlier test left.
        Shared_StatTracker::Shutdown();
        StatTrackerFixture::SetUp();
        ZT_StatTracker::Test_Reset();
        ZT_StatTracker_RewardNeighbours::Set(&m_xRecorder);
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetLocalToDefaults();
        Stat("XP", {{"Event", 0}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
        // Event 40 feeds Kills, so HandleEventImmediate(40u, 4) adds four kills. Tests use it to
        // meet their prerequisites.
        Stat("Kills", {{"Event", 40}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    }
    void TearDown() override
    {
        ZT_StatTracker::Test_Reset();
        // The recorder is a member of the fixture and dies with it, so the static pointer to it
        // has to be dropped here.
        ZT_StatTracker_RewardNeighbours::Set(nullptr);
        // The difficulty outlives a test, and the swap test ends with it at 0, so it goes back to
        // medium.
        ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuMedium);
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetLocalToDefaults();
        StatTrackerFixture::TearDown();
    }
    // Builds one blueprint by hand and puts it under uHash in a type's table. A uType of zero
    // means the fixture's own type, where rewards go; another type is looked up and created on
    // first use. Call it before StartBoth, which links what has been added by then.
    void AddRaw(unsigned int uHash, unsigned int uParent, Params const& xParams, unsigned int uType = 0)
    {
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, uParent);
        for (auto const& x : xParams)
            pxBlueprint->AddParameter(Name(x.first), shared_stattracker_testfixture::ToValue(x.second));
        if (!uType)
        {
            m_pxType->GetBlueprints().Insert(uHash, pxBlueprint);
            return;
        }
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(uType);
        if (!pxType)
        {
            pxType = Tolva_Blueprint_System::CreateType(uType);
            // A newly created type gets its buckets before the first insert.
            pxType->GetBlueprints().AllocateBuckets(32);
        }
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    }
    // Kills at least n (total scope).
    static Params KillsAtLeast(int n)
    {
        // Comparison 5 is "at least" and type 2 the total scope. The list is returned by value, so
        // callers append their own parameters, such as a second statistic or medal levels.
        return {{"Prerequisite.Statistic1", Unsigned{H("Kills")}},
                {"Prerequisite.Type1", 2},
                {"Prerequisite.Value1", n},
                {"Prerequisite.Comparison1", 5}};
    }
    void StartBoth()
    {
        // Parent links are set up before either tracker starts, and the shared tracker starts
        // before the one built on it. A test without weapons never creates the item and upgrade
        // types, hence the null check.
        for (unsigned int uType : {H("stats"), kuItemTypes, kuUpgradeEntryType})
            if (Tolva_Blueprint_System::GetType(uType))
                Tolva_Blueprint_System::EstablishAllLinkage(uType);
        Shared_StatTracker::Initialise();
        ZT_StatTracker::Initialise();
    }
    // The second argument is the answer when there is no value. Tests compare totals before and
    // after a grant, so XP earned earlier does not matter.
    static int TotalXP() { return S::GetTotalStatisticAsInt(uZT_STAT_XP, 0); }

    RewardRecorder m_xRecorder;
};

TEST_F(ZT_StatTrackerRewardsTest, FlagTablesEndPastTheirLastIndex)
{
    struct Case
    {
        // Skin flags are 1 shifted by the index and upgrade flags 2 shifted by it: index 3 gives 8
        // and 16. The upgrade table ends one index sooner, so index 7 still has skin 128 but no
        // upgrade, and index 8 has neither. All bits set marks an index past the end.
        unsigned int uIndex, uSkin, uUpgrade;
    } const axCases[] = {{0, 1, 2}, {3, 8, 16}, {6, 64, 128}, {7, 128, 0xFFFFFFFFu}, {8, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (Case const& x : axCases)
    {
        EXPECT_EQ(x.uSkin, Z::GetWeaponSkinFlagForIndex(x.uIndex)) << x.uIndex;
        EXPECT_EQ(x.uUpgrade, Z::GetWeaponUpgradeFlagForIndex(x.uIndex)) << x.uIndex;
    }
}

TEST_F(ZT_StatTrackerRewardsTest, ScheduleQueuesOnceAndChecksAtOnceWhenFull)
{
    StartBoth();
    // The second, identical request must leave the count at one. Type 3 is the ribbon type, so a
    // reward that passes its check shows up in auRibbons.
    Z::SchedulePrerequisiteCheck({H("Ribbon.A"), 3});
    Z::SchedulePrerequisiteCheck({H("Ribbon.A"), 3});
    EXPECT_EQ(1u, Z::GetNumScheduledRewards());
    EXPECT_TRUE(Z::CheckIfRewardPrerequisiteIsQueued(H("Ribbon.A")));
    // Fills the schedule to one below its size: Ribbon.A plus hashes 1001 to 1298 make 299
    // entries, with none checked yet.
    for (unsigned int u = 1; u < Z::kuScheduleSize - 1; ++u)
        Z::SchedulePrerequisiteCheck({1000u + u, 3});
    ASSERT_EQ(299u, Z::GetNumScheduledRewards());
    EXPECT_TRUE(m_xRecorder.auRibbons.empty());
    // With 299 waiting there is no room for another, so Ribbon.B is checked inside this call. It
    // is awarded ahead of the older entries and never appears in the queue.
    Z::SchedulePrerequisiteCheck({H("Ribbon.B"), 3});
    ASSERT_EQ(1u, m_xRecorder.auRibbons.size());
    EXPECT_EQ(H("Ribbon.B"), m_xRecorder.auRibbons[0]);
    EXPECT_FALSE(Z::CheckIfRewardPrerequisiteIsQueued(H("Ribbon.B")));
    // Five a frame, oldest first.
    Z::Update();
    // Ribbon.B plus the five oldest make six awards. Ribbon.A, queued first, comes right after
    // Ribbon.B, and 299 less 5 leaves 294.
    ASSERT_EQ(6u, m_xRecorder.auRibbons.size());
    EXPECT_EQ(H("Ribbon.A"), m_xRecorder.auRibbons[1]);
    EXPECT_FALSE(Z::CheckIfRewardPrerequisiteIsQueued(H("Ribbon.A")));
    EXPECT_EQ(294u, Z::GetNumScheduledRewards());
}

TEST_F(ZT_StatTrackerRewardsTest, StatisticChangeSchedulesItsWatchedRewards)
{
    AddRaw(Z::kuRibbonsParent, 0, {});
    Params xRibbon = KillsAtLeast(1);
    xRibbon.push_back({"Enabled", true});
    // The same statistic named twice: queued once.
    xRibbon.push_back({"Prerequisite.Statistic2", Unsigned{H("Kills")}});
    AddRaw(H("Ribbon.Kill"), Z::kuRibbonsParent, xRibbon);
    Params xOff = KillsAtLeast(1);
    xOff.push_back({"Enabled", false});
    AddRaw(H("Ribbon.Off"), Z::kuRibbonsParent, xOff);
    ZT_Settings::SetBaseMissionHashID(H("Mission"));
    StartBoth();
    // Kills has two watch entries, yet the single kill below schedules one reward. The one ribbon
    // awarded is Ribbon.Kill, so the disabled Ribbon.Off is neither queued nor given.
    EXPECT_EQ(2u, Z::GetNumRewardPrerequisites(H("Kills")));
    S::HandleEventImmediate(40u, 1);
    EXPECT_EQ(1u, Z::GetNumScheduledRewards());
    Z::Update();
    ASSERT_EQ(1u, m_xRecorder.auRibbons.size());
    EXPECT_EQ(H("Ribbon.Kill"), m_xRecorder.auRibbons[0]);
    ZT_Settings::SetBaseMissionHashID(0);
}

TEST_F(ZT_StatTrackerRewardsTest, MedalGrantsEveryTierMetInOneCall)
{
    AddRaw(Z::kuMedalsParent, 0, {});
    // The base threshold of 0 is met from the start, so the LevelN.Value1 parameters of 1, 5 and
    // 10 decide which tiers are granted.
    Params xMedal = KillsAtLeast(0);
    xMedal.insert(xMedal.end(), {{"Enabled", true}, {"MaxLevel", 3}, {"Level1.XP", 10}, {"Level2.XP", 20},
                                 {"Level3.XP", 30}, {"Level1.Value1", 1}, {"Level2.Value1", 5}, {"Level3.Value1", 10}});
    AddRaw(H("Medal.Kills"), Z::kuMedalsParent, xMedal);
    StartBoth();
    S::HandleEventImmediate(40u, 4);
    Z::CheckAndGrantReward(H("Medal.Kills"), 4);
    ASSERT_EQ(1u, m_xRecorder.axNotices.size()); // 4 kills: tier 1 only
    S::HandleEventImmediate(40u, 20);
    m_xRecorder.axNotices.clear();
    // Read after the first grant, so tier 1's earlier 10 XP is left out. With 24 kills all three
    // thresholds are met, and one call pays 10 + 20 + 30 = 60.
    int const iXPBefore = TotalXP();
    Z::CheckAndGrantReward(H("Medal.Kills"), 4);
    // The medal's own count is not a statistic here: every tier is met again.
    ASSERT_EQ(3u, m_xRecorder.axNotices.size());
    for (int i = 0; i < 3; ++i)
    {
        // The type in each notice is the 4 passed to CheckAndGrantReward, and tiers are numbered
        // from 1 and arrive in rising order.
        EXPECT_EQ(4u, m_xRecorder.axNotices[i].uType);
        EXPECT_EQ(10 * (i + 1), m_xRecorder.axNotices[i].iXP);
        EXPECT_EQ(i + 1, m_xRecorder.axNotices[i].iTier);
    }
    EXPECT_EQ(iXPBefore + 60, TotalXP());
}

TEST_F(ZT_StatTrackerRewardsTest, MedicalItemHoldsBackAchievement35OnlyOnTheSchedule)
{
    AddRaw(Z::kuAchievementsParent, 0, {});
    Params xAchievement = KillsAtLeast(1);
    xAchievement.insert(xAchievement.end(), {{"Enabled", true}, {"AchievementID", 35}, {"XP", 25}});
    AddRaw(H("Achievement.Medic"), Z::kuAchievementsParent, xAchievement);
    StartBoth();
    S::HandleEventImmediate(40u, 1);
    // The kill is already counted, so the prerequisite holds and the medical item is all that
    // stands in the way. The check by reward type pays nothing, while the direct grant ignores the
    // item and pays 25.
    m_xRecorder.bMedical = true;
    int const iXPBefore = TotalXP();
    Z::CheckAndGrantReward(H("Achievement.Medic"), 6);
    EXPECT_EQ(iXPBefore, TotalXP());
    Z::CheckAndGrantAchievement(H("Achievement.Medic"));
    EXPECT_EQ(iXPBefore + 25, TotalXP());
}

TEST_F(ZT_StatTrackerRewardsTest, BrokenAchievementStatisticsAreRepairedOncePerRun)
{
    AddRaw(Z::kuAchievementsParent, 0, {});
    Params xAchievement = KillsAtLeast(1);
    xAchievement.insert(xAchievement.end(), {{"Enabled", true}, {"AchievementID", 35}, {"XP", 25}});
    // The achievement is stored under a campaign statistic's identifier, and the repair reaches it
    // there: PostLoadInitialise is expected to pay its 25 XP.
    AddRaw(uZT_STAT_CAMPAIGN_COMPLETED_CADET, Z::kuAchievementsParent, xAchievement);
    // This statistic is compared with collectible slot 4 of the facts. It starts uncounted, so a 1
    // in that slot is a mismatch.
    Stat("LAST_LETTERS_COLLECTED", {{"Event", 41}, {"TrackingType.Total", 0}});
    StartBoth();
    S::HandleEventImmediate(40u, 1);
    m_xRecorder.bMedical = true;
    // No profile facts, or facts that agree: nothing is broken.
    EXPECT_FALSE(Z::AreAchievementStatsBroken());
    m_xRecorder.bHasFacts = true;
    EXPECT_FALSE(Z::AreAchievementStatsBroken());
    // One last letter found that the statistics never counted.
    m_xRecorder.xFacts.m_aucCollectibles[4] = 1;
    EXPECT_TRUE(Z::AreAchievementStatsBroken());
    int const iXPBefore = TotalXP();
    Z::PostLoadInitialise();
    EXPECT_EQ(1, m_xRecorder.iResets);
    EXPECT_EQ(iXPBefore + 25, TotalXP()); // index 35 despite the medical item
    // The facts still disagree, as the recorder repaired nothing, but a second call in the same
    // run must not ask for another reset.
    Z::PostLoadInitialise();
    EXPECT_EQ(1, m_xRecorder.iResets);
    // A level completed at a difficulty the mission statistic never saw.
    S::HandleEventImmediate(41u, 1);
    m_xRecorder.xFacts.m_uNumCampaignLevels = 1;
    m_xRecorder.xFacts.m_aiHighestDifficulty[0] = 2;
    EXPECT_TRUE(Z::AreAchievementStatsBroken());
    m_xRecorder.xFacts.m_aiHighestDifficulty[0] = -1;
    EXPECT_FALSE(Z::AreAchievementStatsBroken());
}

// Adds a weapon whose upgrades can be earned. The data forms a loop: the weapon owns an entry for
// each slot, the entry names an item, the item names its reward, and the reward points back to the
// weapon and slot.
class ZT_StatTrackerUpgradeTest : public ZT_StatTrackerRewardsTest
{
protected:
    // A weapon with upgrade entry i (reward "Upgrade<i>" on Kills at least 1).
    void Weapon(std::vector<int> const& aiIndices)
    {
        // The weapon appears twice: as an item below the weapons parent, and as the parent of its
        // entries in their own type, so that links resolve within each type.
        AddRaw(kuWeaponsParent, 0, {}, kuItemTypes);
        AddRaw(H("Rifle"), kuWeaponsParent, {{"#66AD0BDC", true}, {"#19287F7B", false}}, kuItemTypes);
        // The entries' own type holds the weapon as their parent.
        AddRaw(H("Rifle"), 0, {}, kuUpgradeEntryType);
        for (int i : aiIndices)
        {
            std::string const sName = "Upgrade" + std::to_string(i);
            AddRaw(H((sName + ".Entry").c_str()), H("Rifle"),
                   {{"UpgradeSlot", i}, {"Upgrade", Unsigned{H((sName + ".Item").c_str())}}}, kuUpgradeEntryType);
            // The item carries the reward's hash, which closes the link from slot to
            // prerequisites. The reward itself goes into the fixture's type below, since it is
            // added without a uType.
            AddRaw(H((sName + ".Item").c_str()), 0, {{"#287E8A08", Unsigned{H(sName.c_str())}}}, kuItemTypes);
            Params xReward = KillsAtLeast(1);
            xReward.insert(xReward.end(), {{"Item", Unsigned{H("Rifle")}}, {"UpgradeSlot", i}});
            AddRaw(H(sName.c_str()), 0, xReward);
        }
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().AddAvailableItem(H("Rifle"));
    }
    static unsigned int Status()
    {
        // Starts at zero, so a lookup that writes nothing reads as no upgrades.
        unsigned int uStatus = 0;
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetItemStatus(H("Rifle"), uStatus);
        return uStatus;
    }
};

TEST_F(ZT_StatTrackerUpgradeTest, FourthUpgradeWaitsForTheFirstThreeAndClearsItsProgress)
{
    Weapon({0, 1, 2, 3});
    StartBoth();
    S::HandleEventImmediate(40u, 3);
    // The kills suffice, but slots 0 to 2 are not yet held. The fourth upgrade is refused and
    // Kills is wiped, which the -1 fallback below shows.
    Z::CheckAndUpgradeWeapon(H("Upgrade3"));
    EXPECT_EQ(0u, Status());
    EXPECT_EQ(-1, S::GetTotalStatisticAsInt(H("Kills"), -1)); // cleared
    // The refusal cleared the kills, so they must be earned again before any upgrade can pass. The
    // loop then takes the first three slots before the fourth.
    S::HandleEventImmediate(40u, 3);
    for (char const* szReward : {"Upgrade0", "Upgrade1", "Upgrade2", "Upgrade3"})
        Z::CheckAndUpgradeWeapon(H(szReward));
    // Slots 0 to 3 give 2 + 4 + 8 + 16 = 0x1E; the mask leaves out bit 0, which is not an upgrade
    // flag. The four notices are one for each upgrade, so the refused attempt sent none.
    EXPECT_EQ(0x1Eu, Status() & 0xFEu);
    EXPECT_EQ(4u, m_xRecorder.axNotices.size());
}

TEST_F(ZT_StatTrackerUpgradeTest, UpgradeSwapsIntoHandsExceptOnAuthenticOrCustom)
{
    struct Case
    {
        unsigned int uDifficulty;
        std::size_t uSwaps;
    } const axCases[] = {{ZT_Difficulty::kuMedium, 1}, {ZT_Difficulty::kuAuthentic, 0}, {0u, 0}};
    Weapon({0});
    StartBoth();
    S::HandleEventImmediate(40u, 1);
    for (Case const& x : axCases)
    {
        // Takes slot 0's flag (2) away again so that each round has an upgrade to grant. The one
        // kill before the loop serves all three rounds.
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().UpdateItemStatus(H("Rifle"), 2u, false);
        m_xRecorder.auSwaps.clear();
        ZT_Settings::GetDifficulty().SetDifficulty(x.uDifficulty);
        Z::CheckAndUpgradeWeapon(H("Upgrade0"));
        // The upgrade is granted at each difficulty; just the swap into the player's hands depends
        // on it.
        EXPECT_EQ(2u, Status() & 2u) << x.uDifficulty;
        // Has to stop the test on a mismatch, because auSwaps[0] is read next.
        ASSERT_EQ(x.uSwaps, m_xRecorder.auSwaps.size()) << x.uDifficulty;
        if (x.uSwaps)
        {
            EXPECT_EQ(H("Rifle"), m_xRecorder.auSwaps[0]);
        }
    }
}

TEST_F(ZT_StatTrackerUpgradeTest, RetrofitFollowsThePrerequisites)
{
    Weapon({0, 1});
    StartBoth();
    // Upgrade 1 set but its prerequisites do not hold; upgrade 0 held but missing.
    ZT_Player::s_xPlayerProfile.GetPlayerProgress().UpdateItemStatus(H("Rifle"), 4u, true);
    // With no kills, the retrofit takes away the flag of slot 1 (4) and does not add that of slot
    // 0 (2). After one kill both prerequisites hold, and the same call sets both: 2 + 4 = 6.
    Z::RetrofitProfileProgressUnlocks();
    EXPECT_EQ(0u, Status() & 6u);
    S::HandleEventImmediate(40u, 1);
    Z::RetrofitProfileProgressUnlocks();
    EXPECT_EQ(6u, Status() & 6u);
}

TEST_F(ZT_StatTrackerRewardsTest, RecentRewardsKeepTheLastFiveNewestFirst)
{
    Z::RewardPrerequisite xOut;
    EXPECT_FALSE(Z::GetRecentReward(0, xOut));
    // Seven rewards go in and the last five stay: positions 0 to 4 hold 7, 6, 5, 4, 3. Rewards 1
    // and 2 have dropped out, so position 5 is refused, just as position 0 was on the empty list.
    for (unsigned int u = 1; u <= 7; ++u)
        Z::AddNewToRecentReward(u, u % 2 ? 5u : 10u);
    ASSERT_TRUE(Z::GetRecentReward(0, xOut));
    EXPECT_EQ(7u, xOut.m_uRewardHash);
    ASSERT_TRUE(Z::GetRecentReward(4, xOut));
    EXPECT_EQ(3u, xOut.m_uRewardHash);
    EXPECT_FALSE(Z::GetRecentReward(5, xOut));
}

// Uses the network and physics fixture in place of the tracker's, as it checks the real
// SendSwapWeapon and not the recorder's.
class ZT_StatTrackerSwapSendTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

// The default swap goes to the local player's actor by its guid, about no
// other entity; without a local actor nothing goes out.
TEST_F(ZT_StatTrackerSwapSendTest, SwapGoesToTheLocalPlayersActorOrNowhere)
{
    using Tolva_TestNetwork::g_xLog;
    ZT_StatTracker_RewardNeighbours xDefault;
    unsigned char acPayload[12];
    Tolva_ByteOrder::StoreLittleEndian(acPayload, 0u, 4);
    Tolva_ByteOrder::StoreLittleEndian(acPayload + 4, H("Rifle"), 4);
    Tolva_ByteOrder::StoreLittleEndian(acPayload + 8, H("Rifle.Upgraded"), 4);
    // No local player is set yet. The network is updated before the log is read, so a message that
    // was merely waiting would not be missed.
    xDefault.SendSwapWeapon(acPayload);
    Tolva_Network::Update();
    EXPECT_TRUE(g_xLog.empty());

    // The client actor, its server half and the player's actor guid must share the number 8720,
    // because the message is addressed by guid.
    ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8720);
    new Tolva_TestNetwork::LoggingServer(8720);   // the actor's server half; freed by the fixture
    ZT_Player xPlayer(1);
    xPlayer.SetActor(8720, &xActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xDefault.SendSwapWeapon(acPayload);
    Tolva_Network::Update();
    // The player lives on this test's stack, so the global pointer is cleared before the first
    // ASSERT, which may leave the function early.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ASSERT_EQ(1u, g_xLog.size());
    // The log holds this one entry, so the earlier call without an actor added nothing.
    EXPECT_EQ("server entity 32898 to 8720 about 0", g_xLog[0]);
}
} // namespace zt_stattracker_rewards_test
