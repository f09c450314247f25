// The statistics' default player answers: the server player infos' attack
// statistics and accuracy, XP counter, longest shot and its rank, weapons
// used by every player and unique kills; players the statistics name that
// have no player info change nothing. The local player's start time, its
// actor's life and its client player info's campaign summary.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoServerTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_stattracker_playerinfo_answers_test
{
using Server = ZT_ServerEntity_PlayerInfo;
using N = ZT_StatTracker_Neighbours;

constexpr unsigned int kuA = 1000;
constexpr unsigned int kuB = 1001;
constexpr unsigned int kuNobody = 4321;

class StatTrackerPlayerInfoAnswers : public ZT_PlayerInfoServerTest
{
protected:
    void SetUp() override
    {
        ZT_PlayerInfoServerTest::SetUp();
        ZT_Player::Test_ResetLongShots();
        StartPlayers(true);
    }
    void TearDown() override
    {
        ZT_Player::Test_ResetLongShots();
        ZT_PlayerInfoServerTest::TearDown();
    }

    N m_xStatistics;
};

// Attacks add up on the attacker's player info: counts summed, the longest
// distance the largest, hits and misses only for attacks that count, and
// the accuracy following them.
TEST_F(StatTrackerPlayerInfoAnswers, AttackStatisticsAddUpWithTheAccuracy)
{
    struct Attack
    {
        unsigned int uKills, uUnseen, uExplosive;
        float fDistance;
        unsigned int uHeadShots;
        int iHit;
    };
    Attack const axAttacks[] = {{1, 1, 0, 40.0f, 1, 1}, {2, 0, 2, 120.0f, 0, 0}, {0, 0, 0, 80.0f, 2, -1}, {1, 0, 0, 10.0f, 0, 1}};
    for (Attack const& rxAttack : axAttacks)
    {
        N::AttackStats xStats;
        xStats.m_uKills = rxAttack.uKills;
        xStats.m_uUnseenKills = rxAttack.uUnseen;
        xStats.m_uExplosiveKills = rxAttack.uExplosive;
        xStats.m_fDistance = rxAttack.fDistance;
        xStats.m_uHeadShots = rxAttack.uHeadShots;
        xStats.m_iHit = rxAttack.iHit;
        m_xStatistics.AddPlayerInfoAttackStats(kuA, xStats);
        m_xStatistics.AddPlayerInfoAttackStats(kuNobody, xStats);
    }
    EXPECT_EQ(4u, m_pxA->GetKills());
    EXPECT_EQ(1u, m_pxA->GetUnseenKills());
    EXPECT_EQ(2u, m_pxA->GetExplosiveKills());
    EXPECT_EQ(3u, m_pxA->GetHeadShots());
    EXPECT_FLOAT_EQ(120.0f, m_pxA->GetLongestAttackDistance());
    EXPECT_EQ(2u, m_pxA->GetHits());
    EXPECT_EQ(1u, m_pxA->GetMisses());
    EXPECT_EQ(66u, m_pxA->GetAccuracy());
    EXPECT_EQ(0u, m_pxB->GetKills());
    EXPECT_EQ(0u, m_pxB->GetAccuracy());
}

// The XP message's award reaches the sender's counter, and nobody else's.
TEST_F(StatTrackerPlayerInfoAnswers, XPGoesToTheSendersCounter)
{
    m_xStatistics.AddPlayerInfoXP(kuB, 150);
    m_xStatistics.AddPlayerInfoXP(kuB, 25);
    m_xStatistics.AddPlayerInfoXP(kuNobody, 999);
    EXPECT_EQ(175u, m_pxB->GetXP());
    EXPECT_EQ(0u, m_pxA->GetXP());
}

// A longer shot is stored with the rank of its distance, a shorter one is
// not a new longest shot; a player without a player info keeps none.
TEST_F(StatTrackerPlayerInfoAnswers, LongestShotKeepsItsRank)
{
    ZT_Player::SetLongShotTable({0.0f, 100.0f, 200.0f, 300.0f, 1e30f}, {0u, 10u, 20u, 30u, 40u});
    struct Shot
    {
        float fDistance;
        bool bNew;
        float fLongest;
        unsigned int uRank;
    };
    Shot const axShots[] = {{250.0f, true, 250.0f, 2}, {120.0f, false, 250.0f, 2}, {300.0f, true, 300.0f, 3}};
    for (Shot const& rxShot : axShots)
    {
        EXPECT_EQ(rxShot.bNew, ZT_StatTracker::RecordLongShotOnServerPlayerInfo(kuA, rxShot.fDistance)) << rxShot.fDistance;
        EXPECT_FLOAT_EQ(rxShot.fLongest, m_pxA->GetLongShotDistance());
        EXPECT_EQ(rxShot.uRank, m_pxA->GetLongShotRank());
    }
    m_xStatistics.SetLongestShot(kuNobody, 500.0f);
    EXPECT_FLOAT_EQ(0.0f, m_xStatistics.GetLongestShot(kuNobody));
    EXPECT_FLOAT_EQ(0.0f, m_pxB->GetLongShotDistance());
}

// The local player's long shot is rewarded once per rank reached: ranks 1
// and 2 at 250 m, nothing more at the same rank, rank 3 alone at 300 m.
TEST_F(StatTrackerPlayerInfoAnswers, LocalLongShotRewardsEachRankOnce)
{
    ZT_Player::SetLongShotTable({0.0f, 100.0f, 200.0f, 300.0f, 1e30f}, {0u, 10u, 20u, 30u, 40u});
    EXPECT_EQ(30, m_xStatistics.StoreLocalLongShot(250.0f));
    EXPECT_EQ(0, m_xStatistics.StoreLocalLongShot(260.0f));
    EXPECT_EQ(30, m_xStatistics.StoreLocalLongShot(300.0f));
    EXPECT_EQ(3u, ZT_Player::GetCurrentLongShotRank());
}

// Each player info keeps its own weapons-used list: a first use anywhere
// is reported, a weapon every player has used is not; a player who joins
// later still has his first use of it.
TEST_F(StatTrackerPlayerInfoAnswers, WeaponsUsedAndUniqueKillsAreEachPlayersOwn)
{
    EXPECT_TRUE(m_xStatistics.RegisterWeaponUsed(0xABCDu));
    EXPECT_FALSE(m_xStatistics.RegisterWeaponUsed(0xABCDu));
    Server::Create(1002, 2, 0, false);
    EXPECT_TRUE(m_xStatistics.RegisterWeaponUsed(0xABCDu));
    EXPECT_EQ(1u, m_pxB->GetWeaponsUsed().size());

    EXPECT_TRUE(m_xStatistics.AddUniquePlayerKilled(kuA, kuB));
    EXPECT_FALSE(m_xStatistics.AddUniquePlayerKilled(kuA, kuB));
    EXPECT_TRUE(m_xStatistics.AddUniquePlayerKilled(kuB, kuA));
    EXPECT_FALSE(m_xStatistics.AddUniquePlayerKilled(kuNobody, kuA));
}

// Without a server actor there is no player info to name, and without a
// local player object no player info is this machine's.
TEST_F(StatTrackerPlayerInfoAnswers, NoActorOrLocalPlayerNamesNoPlayerInfo)
{
    EXPECT_EQ(999u, m_xStatistics.GetPlayerInfoOfActor(5000));
    EXPECT_FALSE(m_xStatistics.IsLocalPlayerInfo(kuA));
    EXPECT_FALSE(m_xStatistics.IsLocalPlayerInfo(999));
}

// The local player's answers: nothing without a local player object; the
// start time is the object's own and the actor is alive while it has health.
TEST_F(StatTrackerPlayerInfoAnswers, TheLocalPlayersStartTimeAndActorLife)
{
    ZT_StatTracker_SurvivalNeighbours xSurvival;
    ZT_StatTracker_SurvivalNeighbours::CampaignSummary xSummary;
    EXPECT_FLOAT_EQ(0.0f, m_xStatistics.GetLocalPlayerStartTime());
    EXPECT_FALSE(xSurvival.IsLocalActorAlive());
    EXPECT_FALSE(xSurvival.GetCampaignSummary(xSummary));

    ZT_Player xPlayer(kuA);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xPlayer.SetStartTime(42.5f);
    EXPECT_FLOAT_EQ(42.5f, m_xStatistics.GetLocalPlayerStartTime());
    EXPECT_FALSE(xSurvival.IsLocalActorAlive());
    auto* const pxActor = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 5515);
    xPlayer.SetActor(5515, pxActor);
    for (float const fHealth : {35.0f, 0.0f, -5.0f})
    {
        pxActor->InitialiseHealth(fHealth);
        EXPECT_EQ(fHealth > 0.0f, xSurvival.IsLocalActorAlive()) << fHealth;
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The end of play's campaign record carries the local client player info's
// statistics at their places (another player's are not taken), with the
// unseen and lost-health facts from its seen flag and health lost, and the
// mission-complete page its play time; there is no summary and no time
// while the local player has no client player info.
TEST_F(StatTrackerPlayerInfoAnswers, TheCampaignRecordCarriesTheLocalClientPlayerInfosStatistics)
{
    ZT_StatTracker_SurvivalNeighbours xSurvival;
    ZT_StatTracker_SurvivalNeighbours::CampaignSummary xSummary;
    ZT_Player xPlayer(kuA);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_FrontEnd_SPMenus_Neighbours xMenus;
    EXPECT_FALSE(xSurvival.GetCampaignSummary(xSummary));
    EXPECT_EQ(0u, xMenus.GetLevelSeconds());

    auto* const pxOther = new ZT_ClientEntity_PlayerInfo(kuB);
    ZT_PlayerInfo_UpdatePayload xOther;
    xOther.m_usKills = 77;
    pxOther->ProcessClientUpdate(xOther, 0.0f);
    auto* const pxLocal = new ZT_ClientEntity_PlayerInfo(kuA);
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_ucAccuracy = 63;
    xUpdate.m_usKills = 0x0102;
    xUpdate.m_usUnseenKills = 0x0304;
    xUpdate.m_usHeadShots = 0x0506;
    xUpdate.m_usExplosiveKills = 0x0708;
    xUpdate.m_usPlayTime = 0xEEEE;
    xUpdate.m_uXP = 0x0A0B0C0Du;
    xUpdate.m_fLongestAttackDistance = 212.5f;
    pxLocal->ProcessClientUpdate(xUpdate, 0.0f);

    ZT_StatTracker::LobbyCampaignStatData xRecord;
    ZT_StatTracker::FillEndGameCampaignData(xRecord);
    unsigned char aucBytes[ZT_StatTracker::kuCampaignStatBytes];
    ZT_StatTracker::PackCampaignStatData(xRecord, aucBytes);
    float fLongest = 0.0f;
    std::memcpy(&fLongest, aucBytes + 20, 4);
    unsigned char const aucExpected[20] = {63, 0, 0x02, 0x01, 0x04, 0x03, 0, 0, 0x06, 0x05,
                                           0x08, 0x07, 0x0D, 0x0C, 0x0B, 0x0A, kuA & 0xFF, kuA >> 8, 0, 0};
    EXPECT_EQ(0, std::memcmp(aucExpected, aucBytes, sizeof aucExpected));
    EXPECT_FLOAT_EQ(212.5f, fLongest);
    EXPECT_EQ(0xEEEEu, xMenus.GetLevelSeconds());

    struct Case
    {
        bool bSeen;
        float fHealthLost;
        bool bUnseen, bLostHealth;
    } const axCases[] = {{false, 0.0f, true, false}, {true, 12.5f, false, true}, {true, 0.0f, false, false}};
    for (Case const& rxCase : axCases)
    {
        xUpdate.m_uFlags = rxCase.bSeen ? ZT_Message_PlayerInfo_ClientUpdate::FLAG_SEEN : 0u;
        xUpdate.m_fHealthLost = rxCase.fHealthLost;
        pxLocal->ProcessClientUpdate(xUpdate, 0.0f);
        ASSERT_TRUE(xSurvival.GetCampaignSummary(xSummary));
        EXPECT_EQ(rxCase.bUnseen, xSummary.m_bUnseen) << rxCase.bSeen << " " << rxCase.fHealthLost;
        EXPECT_EQ(rxCase.bLostHealth, xSummary.m_bLostHealth) << rxCase.bSeen << " " << rxCase.fHealthLost;
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}
} // namespace zt_stattracker_playerinfo_answers_test
