// Start-point scoring: each term against a hand-made situation, the choice
// among the best five, and the start points a team may use.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include <gtest/gtest.h>

#include <set>

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"

namespace ZT_SpawnSystem_Scoring_Test
{
// Sets place and index and leaves the score terms in afValues at their defaults, so a test fills
// in just the terms it is about.
ZT_StartPointInfo RecordAt(float fX, float fY, float fZ, int iIndex = 0)
{
    ZT_StartPointInfo xRecord;
    xRecord.afPosition[0] = fX;
    xRecord.afPosition[1] = fY;
    xRecord.afPosition[2] = fZ;
    xRecord.iIndex = iIndex;
    return xRecord;
}

// The actor stands on the x axis, so for a start at the origin fX is the distance between them.
// The default aim along z looks across that line and therefore adds no facing penalty by accident.
ZT_SpawnCandidateActor ActorAt(float fX, unsigned int uTeam, Tolva_Vector_3 const& xAim = Tolva_Vector_3(0.0f, 0.0f, 1.0f))
{
    ZT_SpawnCandidateActor xActor;
    xActor.uGuid = 6000;
    xActor.uTeam = uTeam;
    xActor.xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
    xActor.xAimDirection = xAim;
    return xActor;
}

TEST(ZT_SpawnSystemScoringTest, AnActorWithinTheOccupiedRadiusOfEitherTeamBlocksTheStart)
{
    struct Case
    {
        float fDistance;
        unsigned int uTeam;
        bool bSkipFriendly;
        float fPenalty;
    };
    // With the default radius of 0.4 m, 0.3 m is inside and 0.5 m outside, and the penalty is the
    // full 999 or nothing. The last case puts the skip flag on an actor of the other team: the
    // flag exempts it whatever its team.
    for (Case const& rxCase : {Case{0.3f, 0, false, 999.0f}, Case{0.3f, 1, false, 999.0f}, Case{0.5f, 0, false, 0.0f},
                               Case{0.3f, 1, true, 0.0f}})
    {
        SCOPED_TRACE(rxCase.fDistance);
        ZT_SpawnScoreContext xContext;
        xContext.uTeam = 0;
        xContext.axActors.push_back(ActorAt(rxCase.fDistance, rxCase.uTeam));
        xContext.axActors.back().bSkipFriendlyTerms = rxCase.bSkipFriendly;
        EXPECT_FLOAT_EQ(ZT_SpawnSystem::GetOccupiedPenalty(RecordAt(0, 0, 0), xContext), rxCase.fPenalty);
    }
}

// The occupied radius is a straight-line distance: with the sample level's
// 2 m, a player standing on the crates 1.7 m straight above a start point
// occupies it; one 1.7 m across and 1.2 m up (2.08 m away) does not.
TEST(ZT_SpawnSystemScoringTest, TheOccupiedRadiusCountsHeightToo)
{
    struct Case
    {
        float fAcross, fUp, fPenalty;
    };
    // The last two cases tell a straight-line distance from a horizontal one. For 1.7 across and
    // 1.2 up it is the root of 2.89 + 1.44, about 2.08, but 1.7 on the ground, which would count
    // as occupied. 2.3 m straight up would be 0 on the ground.
    for (Case const& rxCase : {Case{0.0f, 1.7f, 999.0f}, Case{1.7f, 0.0f, 999.0f}, Case{1.7f, 1.2f, 0.0f}, Case{0.0f, 2.3f, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << rxCase.fAcross << " across, " << rxCase.fUp << " up");
        ZT_SpawnScoreContext xContext;
        xContext.xParams.fOccupiedDistance = 2.0f;
        xContext.axActors.push_back(ActorAt(rxCase.fAcross, 1));
        // The start lies at y = -1.7, so fUp is added to that height. A check that took heights
        // from zero instead of from the start would give other distances.
        xContext.axActors.back().xPosition.y = -1.7f + rxCase.fUp;
        EXPECT_FLOAT_EQ(ZT_SpawnSystem::GetOccupiedPenalty(RecordAt(0.0f, -1.7f, 0.0f), xContext), rxCase.fPenalty);
    }
}

// An enemy 50 m off looking straight at the start (or straight away: the
// angle is taken from the absolute cosine) costs 18.75 + 18.75; one looking
// across it costs only the proximity; a teammate costs nothing.
TEST(ZT_SpawnSystemScoringTest, EnemyProximityAndFacing)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xAim;
        unsigned int uTeam;
        float fProximity, fFacing;
    };
    // The enemy is at x = 50 and the start at the origin, so an aim of (-1, 0, 0) points straight
    // at the start and (1, 0, 0) straight away from it.
    for (Case const& rxCase : {Case{"looking at", Tolva_Vector_3(-1, 0, 0), 1, 18.75f, 18.75f},
                               Case{"looking away", Tolva_Vector_3(1, 0, 0), 1, 18.75f, 18.75f},
                               Case{"looking across", Tolva_Vector_3(0, 0, 1), 1, 18.75f, 0.0f},
                               Case{"teammate", Tolva_Vector_3(-1, 0, 0), 0, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_SpawnScoreContext xContext;
        xContext.bTeamBased = true;
        xContext.uTeam = 0;
        xContext.axActors.push_back(ActorAt(50.0f, rxCase.uTeam, rxCase.xAim));
        // Both start at -1, which none of the cases expects. An output the function failed to
        // write would then not pass for a genuine zero, as in the teammate case.
        float fProximity = -1.0f, fFacing = -1.0f;
        ZT_SpawnSystem::GetPlayerVicinityPenalty(RecordAt(0, 0, 0), xContext, fProximity, fFacing);
        EXPECT_FLOAT_EQ(fProximity, rxCase.fProximity);
        // The facing term goes through an angle, so it is compared with a tolerance, while the
        // proximity is compared as a plain float.
        EXPECT_NEAR(fFacing, rxCase.fFacing, 1e-3f);
    }
}

TEST(ZT_SpawnSystemScoringTest, TeammatesNearbyHelpUnlessTooClose)
{
    struct Case
    {
        float fDistance, fBonus;
    };
    // The bonus does not simply grow as the teammate gets closer: 10 m gives 40, the nearer 5 m
    // only 35, the farther 25 m only 25, and at 60 m nothing is left.
    for (Case const& rxCase : {Case{5.0f, 35.0f}, Case{25.0f, 25.0f}, Case{10.0f, 40.0f}, Case{60.0f, 0.0f}})
    {
        SCOPED_TRACE(rxCase.fDistance);
        ZT_SpawnScoreContext xContext;
        xContext.uTeam = 1;
        xContext.axActors.push_back(ActorAt(rxCase.fDistance, 1));
        xContext.axActors.push_back(ActorAt(rxCase.fDistance, 0));  // the other team adds nothing
        EXPECT_NEAR(ZT_SpawnSystem::GetSameTeamBonus(RecordAt(0, 0, 0), xContext), rxCase.fBonus, 1e-4f);
    }
}

TEST(ZT_SpawnSystemScoringTest, PreviousStartAndDeathPlaceFallOffLinearly)
{
    ZT_SpawnScoreContext xContext;
    EXPECT_EQ(ZT_SpawnSystem::GetPreviousStartPenalty(RecordAt(0, 0, 0), xContext), 0.0f);  // no own actor
    xContext.bHasOwnActor = true;
    // The two terms measure from different points: the previous-start penalty from where the
    // player last spawned, the death penalty from where the actor is now. Placing them on
    // different axes shows up a mix-up of the two.
    xContext.xOwnSpawnPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    xContext.xOwnPosition = Tolva_Vector_3(0.0f, 0.0f, 30.0f);
    EXPECT_FLOAT_EQ(ZT_SpawnSystem::GetPreviousStartPenalty(RecordAt(0, 0, 0), xContext), 37.5f);
    EXPECT_EQ(ZT_SpawnSystem::GetDeathPositionStartPenalty(RecordAt(0, 0, 0), xContext), 0.0f);
    // This start is 10 m from the death place at z = 30 and costs 25. The origin, 30 m from it, is
    // already out of range and costs nothing.
    EXPECT_FLOAT_EQ(ZT_SpawnSystem::GetDeathPositionStartPenalty(RecordAt(0, 0, 20), xContext), 25.0f);
}

TEST(ZT_SpawnSystemScoringTest, FlagModifiers)
{
    ZT_SpawnScoreContext xContext;
    xContext.uTeam = 0;
    // The flags are indexed by team. With uTeam 0, entry 0 is the own flag and entry 1 the
    // enemy's, 150 m away.
    xContext.axFlagPositions[0] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xContext.axFlagPositions[1] = Tolva_Vector_3(150.0f, 0.0f, 0.0f);
    float fOwn = -1.0f, fEnemy = -1.0f;
    ZT_SpawnSystem::GetFlagModifiers(RecordAt(10, 0, 0), xContext, fOwn, fEnemy);
    EXPECT_EQ(fOwn, 0.0f);  // not a flag mode
    EXPECT_EQ(fEnemy, 0.0f);
    xContext.bFlagMode = true;
    // Halfway between the flags both are 75 m away, yet the terms differ: the own flag gives 75,
    // while the enemy term squares its factor and comes to 56.25.
    ZT_SpawnSystem::GetFlagModifiers(RecordAt(75, 0, 0), xContext, fOwn, fEnemy);
    EXPECT_FLOAT_EQ(fOwn, 75.0f);
    EXPECT_FLOAT_EQ(fEnemy, 100.0f * 0.75f * 0.75f);
    // Touch The Flag: within 20 m of the own flag only the exclusion counts.
    xContext.bTouchTheFlag = true;
    ZT_SpawnSystem::GetFlagModifiers(RecordAt(10, 0, 0), xContext, fOwn, fEnemy);
    EXPECT_EQ(fOwn, 0.0f);
    // The exclusion comes back through the enemy-flag output, although it is the own flag that is
    // too close. The own-flag bonus is zero at the same time, so it cannot offset the 999.
    EXPECT_FLOAT_EQ(fEnemy, 999.0f);
}

TEST(ZT_SpawnSystemScoringTest, SnuffBoxRingAndFalloff)
{
    ZT_SpawnScoreContext xContext;
    xContext.uMode = GAMEMODE_SNUFF_BOX;
    xContext.uSnuffBoxGuid = 4321;
    struct Case
    {
        float fDistance, fRingLow, fRingHigh, fPenalty;
    };
    // Inside the ring, at 110 m, there is a bonus and no penalty; at 125 m neither. Farther out
    // the numbers fit a linear rise over the default 50 m falloff: at 150 m, 25 / 50 of 150 is 75,
    // and at 200 m it is held at 150. Towards the box there is no such slope: 95 m costs the full
    // 150, as 10 m does.
    for (Case const& rxCase : {Case{110.0f, 150.1f, 160.0f, 0.0f}, Case{150.0f, 0.0f, 0.0f, 75.0f}, Case{200.0f, 0.0f, 0.0f, 150.0f},
                               Case{95.0f, 0.0f, 0.0f, 150.0f}, Case{10.0f, 0.0f, 0.0f, 150.0f}, Case{125.0f, 0.0f, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(rxCase.fDistance);
        float fRing = -1.0f, fPenalty = -1.0f;
        // The box's guid is returned at each distance, whether the start earns a bonus, a penalty
        // or neither.
        EXPECT_EQ(ZT_SpawnSystem::GetSnuffBoxModifiers(RecordAt(rxCase.fDistance, 0, 0), xContext, fRing, fPenalty), 4321u);
        EXPECT_GE(fRing, rxCase.fRingLow);
        EXPECT_LE(fRing, rxCase.fRingHigh);
        EXPECT_FLOAT_EQ(fPenalty, rxCase.fPenalty);
    }
    // Without a box the mode alone is not enough: the guid comes back as kuNoGuid and both terms
    // are written as zero, although 110 m would otherwise lie in the ring.
    xContext.uSnuffBoxGuid = ZT_SpawnSystem::kuNoGuid;
    float fRing = -1.0f, fPenalty = -1.0f;
    EXPECT_EQ(ZT_SpawnSystem::GetSnuffBoxModifiers(RecordAt(110, 0, 0), xContext, fRing, fPenalty), ZT_SpawnSystem::kuNoGuid);
    EXPECT_EQ(fRing + fPenalty, 0.0f);
}

TEST(ZT_SpawnSystemScoringTest, ScoreIsBonusesLessPenaltiesAndSortsBestFirst)
{
    ZT_StartPointInfo axRecords[3];
    axRecords[0].afValues[ZT_StartPointInfo::OCCUPIED] = 999.0f;
    // Team bonus less facing penalty: 35 - 5 = 30. The terms left unset add nothing, which is why
    // the first record comes to exactly -999.
    axRecords[1].afValues[ZT_StartPointInfo::SAME_TEAM] = 35.0f;
    axRecords[1].afValues[ZT_StartPointInfo::ENEMY_FACING] = 5.0f;
    axRecords[2].afValues[ZT_StartPointInfo::SNUFF_RING] = 10.0f;
    EXPECT_FLOAT_EQ(axRecords[0].GetScore(), -999.0f);
    EXPECT_FLOAT_EQ(axRecords[1].GetScore(), 30.0f);
    // Compare() gives -1 when its first argument has the higher score, so an ascending sort puts
    // the best start first. Equal scores give 0.
    EXPECT_EQ(ZT_StartPointInfo::Compare(&axRecords[1], &axRecords[2]), -1);
    EXPECT_EQ(ZT_StartPointInfo::Compare(&axRecords[0], &axRecords[2]), 1);
    EXPECT_EQ(ZT_StartPointInfo::Compare(&axRecords[2], &axRecords[2]), 0);
}

// One valid start point is always taken; of eight, only the best five are
// ever drawn; none gives no pick (the caller falls back to the player's slot).
TEST(ZT_SpawnSystemScoringTest, ThePickComesFromTheBestFive)
{
    // The index is 7 while the record sits at place 0, so the test shows that the pick returns
    // iIndex and not the place in the array.
    ZT_StartPointInfo xOnly = RecordAt(0, 0, 0, 7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ZT_SpawnSystem::PickFromBest(&xOnly, 1), 7);
    EXPECT_EQ(ZT_SpawnSystem::PickFromBest(nullptr, 0), -1);
    std::set<int> xPicked;
    for (int iDraw = 0; iDraw < 200; ++iDraw)
    {
        // Built anew for each draw, so that any reordering done by one pick cannot influence the
        // next.
        ZT_StartPointInfo axRecords[8];
        for (int i = 0; i < 8; ++i)
        {
            axRecords[i] = RecordAt(0, 0, 0, i);
            axRecords[i].afValues[ZT_StartPointInfo::SAME_TEAM] = static_cast<float>(i);  // index 7 best
        }
        xPicked.insert(ZT_SpawnSystem::PickFromBest(axRecords, 8));
    }
    // Equality asks for two things: nothing below index 3 was drawn, and all of the best five
    // were. If the five are equally likely, missing one of them in 200 draws has a chance of about
    // 2 in 10 to the 19th.
    EXPECT_EQ(xPicked, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(ZT_SpawnSystemScoringTest, WithoutABlueprintEveryParameterKeepsItsDefault)
{
    ZT_SpawnScoreParams xParams;
    // Changed first to show that Load(nullptr) writes the defaults back, and does not merely leave
    // the fields as they were.
    xParams.fOccupiedPenalty = 1.0f;
    xParams.Load(nullptr);
    EXPECT_EQ(xParams.fOccupiedPenalty, 999.0f);
    EXPECT_EQ(xParams.fOccupiedDistance, 0.4f);
    EXPECT_EQ(xParams.fSnuffBoxFalloffDistance, 50.0f);
    EXPECT_TRUE(xParams.bAlwaysApplyOwnFlagBonus);
}

// Team-based start points: StartTeam counts teams from 1 (0: any); with side
// swapping the team index turns with the round.
class ZT_SpawnSystemStartTeamsTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the blueprints added below need it. TearDown goes
        // the other way round: the entities are deleted before the base takes the blueprints down.
        ZT_TestBlueprints::Fixture::SetUp();
        m_uSavedMode = ZT_Settings::GetGameMode();
        m_bSavedSwap = ZT_Settings::s_xGame.m_bSideSwapping;
        for (int iTeam = 0; iTeam <= 2; ++iTeam)
        {
            unsigned int const uName = 14010u + static_cast<unsigned int>(iTeam);
            ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_SpawnSystem::kuStartPointType, uName), "StartTeam", iTeam);
            auto* const pxStart = new Tolva_ServerEntity_StartPoint(Tolva_ServerEntity_StartPoint::kusClassID, 14020u + iTeam);
            pxStart->SetBlueprint(ZT_SpawnSystem::kuStartPointType, uName);
            // The x position repeats the StartTeam value, so a collected record, which carries a
            // position, can be traced back to its start point.
            pxStart->SetPlacement(Tolva_Vector_3(static_cast<float>(iTeam), 0.0f, 0.0f), Tolva_Matrix_3x3());
            m_apxStarts[iTeam] = pxStart;
        }
    }
    void TearDown() override
    {
        for (Tolva_ServerEntity_StartPoint* pxStart : m_apxStarts)
            delete pxStart;
        ZT_Settings::SetGameMode(m_uSavedMode);
        ZT_Settings::s_xGame.m_bSideSwapping = m_bSavedSwap;
        ZT_SpawnSystem::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // The x of each kept start point (its StartTeam), in index order.
    std::set<int> Kept(unsigned int uTeam)
    {
        ZT_StartPointInfo axRecords[3];
        // Goes in as the room in axRecords and comes back as the number of start points kept, so
        // only the first uCount records are read.
        unsigned int uCount = 3;
        ZT_SpawnSystem::CollectValidStartPoints(axRecords, uCount, uTeam);
        std::set<int> xKept;
        for (unsigned int u = 0; u < uCount; ++u)
            xKept.insert(static_cast<int>(axRecords[u].afPosition[0]));
        return xKept;
    }
    Tolva_ServerEntity_StartPoint* m_apxStarts[3] = {};
    unsigned int m_uSavedMode = 0;
    bool m_bSavedSwap = false;
};

TEST_F(ZT_SpawnSystemStartTeamsTest, SideSwappingTurnsTheStartTeamsWithTheRound)
{
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_Settings::s_xGame.m_bSideSwapping = true;
    struct Case
    {
        unsigned int uRound, uTeam;
        std::set<int> xKept;
    };
    // Teams count from 0 and StartTeam from 1: in round 0, team 0 uses StartTeam 1 and team 1 uses
    // 2. In round 1 they change over, team 0 to 2 and team 1 to 1, and in round 2 they are back
    // where they began.
    for (Case const& rxCase : {Case{0, 0, {0, 1}}, Case{0, 1, {0, 2}}, Case{1, 1, {1}}, Case{1, 0, {0, 2}},
                               Case{2, 0, {1}}, Case{2, 1, {0, 2}}})
    {
        SCOPED_TRACE(testing::Message() << "round " << rxCase.uRound << " team " << rxCase.uTeam);
        ZT_SpawnSystem::SetRoundNumber(rxCase.uRound);
        EXPECT_EQ(Kept(rxCase.uTeam), rxCase.xKept);
    }
    // Without side swapping the teams stay put; outside team play every start is kept.
    ZT_Settings::s_xGame.m_bSideSwapping = false;
    // Round 1 is where the setting shows: with swapping on, team 1 was given StartTeam 1 there,
    // and with it off it keeps the 2 it has in round 0.
    ZT_SpawnSystem::SetRoundNumber(1);
    EXPECT_EQ(Kept(1), (std::set<int>{0, 2}));
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    EXPECT_EQ(Kept(1), (std::set<int>{0, 1, 2}));
}
} // namespace ZT_SpawnSystem_Scoring_Test
