// Kill records: the enemy counts and their actions, accuracy hits, the
// survival scoreboard bytes, and the client's container and weak-point
// events.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_stattracker_killrecords_test
{
typedef ZT_StatTracker Z;
typedef ZT_StatTracker_Neighbours N;

struct World : N
{
    std::vector<ActorFacts> axActors;
    std::vector<VehicleFacts> axVehicles;
    std::vector<unsigned int> auActions;
    std::vector<unsigned int> auLive;
    bool bLobby = false;
    unsigned int uLobbyPlayer = 5;
    unsigned char aucLobby[kuServerDataBytes] = {};
    unsigned char aucLocal[kuServerDataBytes] = {};

    unsigned int GetNumServerActors() const override { return static_cast<unsigned int>(axActors.size()); }
    ActorFacts GetServerActor(unsigned int i) const override { return axActors[i]; }
    unsigned int GetNumServerVehicles() const override { return static_cast<unsigned int>(axVehicles.size()); }
    VehicleFacts GetServerVehicle(unsigned int i) const override { return axVehicles[i]; }
    void TriggerAction(unsigned int uKey) override { auActions.push_back(uKey); }
    bool IsLiveDamageTarget(unsigned int uGuid) const override
    {
        for (unsigned int u : auLive)
            if (u == uGuid)
                return true;
        return false;
    }
    bool HasLobby() const override { return bLobby; }
    bool GetLobbyServerData(unsigned int uGuid, unsigned char (&aucOut)[kuServerDataBytes]) const override
    {
        if (uGuid != uLobbyPlayer)
            return false;
        std::memcpy(aucOut, aucLobby, sizeof aucLobby);
        return true;
    }
    void SetLobbyServerData(unsigned int uGuid, unsigned char const (&aucData)[kuServerDataBytes]) override
    {
        if (uGuid == uLobbyPlayer)
            std::memcpy(aucLobby, aucData, sizeof aucLobby);
    }
    unsigned char* GetLocalSurvivalScores() override { return aucLocal; }
};

struct KillRecords : ::testing::Test
{
    World xWorld;
    unsigned int uMode = 0;
    void SetUp() override
    {
        uMode = ZT_Settings::GetGameMode();
        N::Set(&xWorld);
        Z::ResetSession();
    }
    void TearDown() override
    {
        Z::ResetSession();
        N::Set(nullptr);
        ZT_Settings::SetGameMode(uMode);
    }
    static N::ActorFacts Enemy()
    {
        N::ActorFacts x;
        x.m_bActive = x.m_bScoringTarget = x.m_bHasBlueprint = true;
        x.m_fHealth = 10.0f;
        return x;
    }
    static N::VehicleFacts Vehicle(unsigned char ucType)
    {
        N::VehicleFacts x;
        x.m_ucType = ucType;
        x.m_bActive = x.m_bDriverAlive = x.m_bGunnerAlive = x.m_bDriverWeakSpot = x.m_bGunnerWeakSpot = true;
        return x;
    }
};

TEST_F(KillRecords, RecountCountsEnemiesAndCrewSeatsOfArmedVehicles)
{
    N::ActorFacts xPlayer = Enemy();
    xPlayer.m_bPlayer = true;
    N::ActorFacts xDead = Enemy();
    xDead.m_fHealth = 0.0f;
    N::ActorFacts xExcluded = Enemy();
    xExcluded.m_bNotCounted = true;
    N::ActorFacts xNoTarget = Enemy();
    xNoTarget.m_bScoringTarget = false;
    xWorld.axActors = {Enemy(), xPlayer, xDead, xExcluded, xNoTarget, Enemy()};
    N::VehicleFacts xFriendly = Vehicle(2);
    xFriendly.m_bFriendly = true;
    N::VehicleFacts xNoGunnerSpot = Vehicle(11);
    xNoGunnerSpot.m_bGunnerWeakSpot = false;
    // Type 2 both seats; type 5 none; type 11 the driver only; a friendly none.
    xWorld.axVehicles = {Vehicle(2), Vehicle(5), xNoGunnerSpot, xFriendly};
    Z::EvaluateNumberOfEnemies();
    EXPECT_EQ(Z::GetNumOfEnemyActors(), 2 + 2 + 1);
    EXPECT_EQ(Z::GetNumOfEnemyVehicle(), 3);
    EXPECT_TRUE(xWorld.auActions.empty());
}

TEST_F(KillRecords, LastEnemyFiresOncePerCountReachingZeroAndAnEmptyRecountAtOnce)
{
    xWorld.axActors = {Enemy(), Enemy()};
    xWorld.axVehicles = {Vehicle(5)};
    Z::EvaluateNumberOfEnemies();
    Z::ReduceNumberOfEnemyActors();
    EXPECT_TRUE(xWorld.auActions.empty());
    Z::ReduceNumberOfEnemyActors();
    Z::ReduceNumberOfEnemyVehicles();
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyActorsDead, Z::kuAllEnemyVehiclesDestroyed}));
    xWorld.auActions.clear();
    xWorld.axActors.clear();
    xWorld.axVehicles.clear();
    Z::EvaluateNumberOfEnemies();
    EXPECT_EQ(xWorld.auActions, (std::vector<unsigned int>{Z::kuAllEnemyActorsDead, Z::kuAllEnemyVehiclesDestroyed}));
}

TEST_F(KillRecords, AccuracyHitsNeedALiveTargetOrForceAndNeverSelfDamage)
{
    struct Case
    {
        unsigned int uVictim;
        unsigned int uInstigator;
        bool bForce;
        bool bHit;
    };
    static Case const kaxCases[] = {
        {7, 1, false, true},  // live target
        {8, 1, false, false}, // dead one
        {8, 1, true, true},   // forced
        {7, 7, true, false},  // self-inflicted
    };
    xWorld.auLive = {7};
    for (Case const& rxCase : kaxCases)
    {
        Z::DestroyScoreNodes();
        Z::ScoreNode* const pxNode = Z::Test_AddScoreNode(3u);
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uAttackID = 0x7F000003u;
        xRequest.m_uVictimGuid = rxCase.uVictim;
        xRequest.m_uInstigatorGuid = rxCase.uInstigator;
        Z::RecordEntityTakeDamageForAccuracy(xRequest, rxCase.bForce);
        EXPECT_EQ((pxNode->m_usFlags & ZT_AttackFlags::kuDamaged) != 0, rxCase.bHit) << rxCase.uVictim << rxCase.bForce;
    }
}

TEST_F(KillRecords, SurvivalBytesChangeTheLobbyBlockOrTheLocalOne)
{
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    Z::RecordPlayerIncapacitation(5);
    Z::RecordPlayerTakeDamage(5);
    Z::RecordPlayerResuscitation(5);
    EXPECT_EQ(xWorld.aucLocal[326], 1u);
    EXPECT_EQ(xWorld.aucLocal[327], 1u);
    EXPECT_EQ(xWorld.aucLocal[328], 7u);
    xWorld.bLobby = true;
    xWorld.aucLobby[326] = 255;
    Z::RecordPlayerIncapacitation(5);
    Z::RecordPlayerIncapacitation(6); // no such lobby player
    EXPECT_EQ(xWorld.aucLobby[326], 0u) << "a byte wraps";
    EXPECT_EQ(xWorld.aucLobby[328], 3u);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Z::RecordPlayerIncapacitation(5);
    EXPECT_EQ(xWorld.aucLobby[326], 0u) << "incapacitations count in survival only";
}

struct Raised
{
    unsigned int uEvent;
    int iValue;
    unsigned int uContainerType;
    bool bSurplus;
};
std::vector<Raised> g_axRaised;

bool RecordEvent(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    Tolva_Value const* const pxType = xBag.GetAttributeData(uEvent == 111u ? 108u : 122u);
    g_axRaised.push_back({uEvent, xValue.GetInt(), pxType ? static_cast<unsigned int>(pxType->GetInt()) : 999u,
                          Shared_StatTracker::GetStatisticLocked(uZT_CHANDELIER_DROP_KILL)});
    return true;
}

struct ClientEvents : shared_stattracker_testfixture::StatTrackerFixture
{
};

TEST_F(ClientEvents, FallingContainersRaiseEachSurplusKillWithTheSurplusStatisticsHeld)
{
    Stat("CHANDELIER_DROP_KILL", {{"Event", 111}});
    Start();
    Shared_StatTracker::SetProcessEventsInstantly(true);
    Shared_StatTracker::SetPreEventCallback(RecordEvent);
    g_axRaised.clear();
    Z::HandleContainerDestruction(8, 1, 3, false, false);
    Z::HandleContainerDestruction(2, 2, 5, false, false); // not a falling kind: no surplus
    Z::HandleContainerDestruction(4, 0, 2, false, false); // nothing destroyed
    Z::HandleWeakPointDestroyed(1, 2, true, false);
    Z::HandleWeakPointDestroyed(2, 0, true, false);
    ASSERT_EQ(g_axRaised.size(), 5u);
    EXPECT_EQ(g_axRaised[0].iValue, 1);
    EXPECT_FALSE(g_axRaised[0].bSurplus);
    EXPECT_TRUE(g_axRaised[1].bSurplus && g_axRaised[2].bSurplus);
    EXPECT_EQ(g_axRaised[3].uContainerType, 2u);
    EXPECT_EQ(g_axRaised[3].iValue, 2);
    EXPECT_EQ(g_axRaised[4].uEvent, 128u);
    EXPECT_EQ(g_axRaised[4].uContainerType, 1u);
    EXPECT_FALSE(Shared_StatTracker::GetStatisticLocked(uZT_CHANDELIER_DROP_KILL)) << "unlocked again";
}
} // namespace zt_stattracker_killrecords_test
