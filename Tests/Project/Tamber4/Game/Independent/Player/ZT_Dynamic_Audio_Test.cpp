// The AI threat summary: counts by reaction, the general and alert states
// they give, and nothing counted without the player's living actor.
#include "Project/Tamber4/Game/Independent/Player/ZT_Dynamic_Audio.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_Dynamic_Audio_Test
{
using Enemy = ZT_Dynamic_Audio_Neighbours::EnemyFacts;

struct FakeEnemies final : ZT_Dynamic_Audio_Neighbours
{
    PlayerFacts xPlayer;
    std::vector<EnemyFacts> axEnemies;
    PlayerFacts GetPlayer() const override { return xPlayer; }
    void GetEnemies(std::vector<EnemyFacts>& raxOut) const override { raxOut = axEnemies; }
};

class ZT_DynamicAudioTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_Dynamic_Audio_Neighbours::Install(&m_xEnemies); }
    void TearDown() override { ZT_Dynamic_Audio_Neighbours::Install(nullptr); }
    FakeEnemies m_xEnemies;
};

TEST_F(ZT_DynamicAudioTest, TheStatesFollowTheStrongestReaction)
{
    m_xEnemies.xPlayer.bCounts = true;
    m_xEnemies.xPlayer.bLKPTriangulating = true;
    struct Case
    {
        char const* szName;
        std::vector<Enemy> axEnemies;
        unsigned char ucState;
        unsigned int uAlert, uAggressive, uCanSee, uInvestigating, uHiding;
    };
    Enemy xFighting;
    xFighting.bInCombat = xFighting.bCanSee = true;
    xFighting.uAlertState = 2;
    Enemy xSearching;
    xSearching.bInvestigating = xSearching.bHiding = true;  // investigating wins over hiding
    xSearching.uAlertState = 1;
    Enemy xHiding;
    xHiding.bHiding = true;
    Enemy xVehicle;
    xVehicle.bVehicle = true;
    xVehicle.uAlertState = 2;
    for (Case const& rxCase : {Case{"nobody", {}, 0, 0, 0, 0, 0, 0},
                               Case{"hiding", {xHiding}, 1, 0, 0, 0, 0, 1},
                               Case{"searching and hiding", {xSearching, xHiding}, 2, 1, 0, 0, 1, 1},
                               Case{"alerted vehicle", {xVehicle}, 2, 2, 0, 0, 1, 0},
                               Case{"fighting", {xFighting, xSearching}, 3, 2, 1, 1, 1, 0}})
    {
        SCOPED_TRACE(rxCase.szName);
        m_xEnemies.axEnemies = rxCase.axEnemies;
        ZT_Dynamic_Audio xSummary;
        xSummary.Update();
        EXPECT_EQ(xSummary.GetCurrentState(), rxCase.ucState);
        EXPECT_EQ(xSummary.GetCurrentAlertState(), rxCase.uAlert);
        EXPECT_EQ(xSummary.GetNumAggressiveEnemies(), rxCase.uAggressive);
        EXPECT_EQ(xSummary.GetNumCanSeeEnemies(), rxCase.uCanSee);
        EXPECT_EQ(xSummary.GetNumInvestigatingEnemies(), rxCase.uInvestigating);
        EXPECT_EQ(xSummary.GetNumHidingEnemies(), rxCase.uHiding);
        EXPECT_TRUE(xSummary.GetLKPIsTriangulating());
    }
}

TEST_F(ZT_DynamicAudioTest, WithoutTheLivingActorNothingIsCountedAndThePlayerReportsIt)
{
    Enemy xFighting;
    xFighting.bInCombat = true;
    m_xEnemies.axEnemies = {xFighting};
    ZT_Dynamic_Audio xSummary;
    xSummary.SetNumAggressiveEnemies(4);
    xSummary.Update();
    EXPECT_EQ(xSummary.GetNumAggressiveEnemies(), 0u);
    EXPECT_EQ(xSummary.GetCurrentState(), ZT_Dynamic_Audio::STATE_NONE);

    m_xEnemies.xPlayer.bCounts = true;
    ZT_Player xPlayer(14061);
    xPlayer.UpdateThreatSummary();
    EXPECT_EQ(xPlayer.AIThreat_GetGeneralState(), 3);
    EXPECT_EQ(xPlayer.AIThreat_GetNumAggressive(), 1);
}
} // namespace ZT_Dynamic_Audio_Test
