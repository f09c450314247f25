#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_LOS_Penetration.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolva_los_test
{
using namespace Tolva_LOS_TestWorld;

class Tolva_LOSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Install();
        xQuery.Initialise(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, 100.0f);
    }
    void TearDown() override { Uninstall(); }

    Tolva_LOS_InputData xQuery;
};

// Stopping powers by surface number (100 + wall index) and entity class.
class Pricing : public Tolva_Penetration
{
public:
    std::vector<float> afWall;
    float fEntity = 0.5f;
    int iMaxEnvironment = 12;
    int iMaxEntity = -1;

    float GetSurfaceStoppingPower(unsigned int uSurfaceID) override { return afWall[uSurfaceID - 100]; }
    float GetEntityStoppingPower(Tolva_LOS_OutputData*, unsigned short uClass) override
    {
        return uClass == 9 ? 1.0f : fEntity;
    }
    int GetMaxEnvironmentHits() override { return iMaxEnvironment; }
    int GetMaxEntityHits() override { return iMaxEntity; }
};
} // namespace tolva_los_test

using Tolva_LOSTest = tolva_los_test::Tolva_LOSTest;

TEST(Tolva_LOS_Records, InitialiseDefaultsAndReset)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(Tolva_Vector_3(1, 2, 3), Tolva_Vector_3(0, 0, 1), 7);
    uint32_t uBits;
    std::memcpy(&uBits, &xQuery.fReach, 4);
    EXPECT_EQ(uBits, 0x7149F2CAu);
    EXPECT_EQ(xQuery.ucOptions, 0);
    EXPECT_EQ(xQuery.uExcludeMask, 8u);
    EXPECT_EQ(xQuery.uIncludeMask, 0xFFFFFFFFu);
    xQuery.Initialise(Tolva_Vector_3(), Tolva_Vector_3(0, 0, 1), 7, 5.0f, true, 0x10u, 0x3u);
    EXPECT_EQ(xQuery.fReach, 5.0f);
    EXPECT_EQ(xQuery.ucOptions, 1);
    EXPECT_EQ(xQuery.uExcludeMask, 0x10u);
    EXPECT_EQ(xQuery.uIncludeMask, 0x3u);
    xQuery.Initialise(Tolva_Vector_3(), Tolva_Vector_3(0, 0, 1), 7, true);
    EXPECT_EQ(xQuery.fReach, 1e30f);
    EXPECT_EQ(xQuery.ucOptions, 1);
}

TEST_F(Tolva_LOSTest, NearestOfEnvironmentAndEntities)
{
    using namespace tolva_los_test;
    Tolva_LOS_OutputData xAnswer;
    // Nothing hit: the answer as Reset(reach) leaves it.
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.fHitDistance, 100.0f);
    EXPECT_EQ(xAnswer.uHitGuid, 0u);
    EXPECT_EQ(xAnswer.aiPartIndex[0], -1);
    EXPECT_EQ(xAnswer.aiPartIndex[1], -1);
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 0);
    EXPECT_EQ(s_iInstanceCalls, 1); // instanced meshes are always asked

    // A wall at 5 and an entity at 3: the entity, not the environment.
    s_axWalls = {{5.0f, 0}};
    s_axBodies = {{42, 3.0f, 1, true}};
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.fHitDistance, 3.0f);
    EXPECT_EQ(xAnswer.uHitGuid, 42u);
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 0);
    // The entity at 7: the wall.
    s_axBodies[0].fDistance = 7.0f;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.fHitDistance, 5.0f);
    EXPECT_EQ(xAnswer.uHitGuid, 0u);
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 1);
    // The entity is never reported to the query that ignores it.
    s_axWalls.clear();
    xQuery.uIgnoreGuid = 42;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.uHitGuid, 0u);
    EXPECT_EQ(xAnswer.fHitDistance, 100.0f);

    // The narrower services: environment only, entities only.
    xQuery.uIgnoreGuid = 0;
    s_axWalls = {{5.0f, 0}};
    s_axBodies[0].fDistance = 3.0f;
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.fHitDistance, 5.0f);
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 1);
    Tolva_LOS::TestAgainstEntities(&xQuery, &xAnswer);
    EXPECT_EQ(xAnswer.fHitDistance, 3.0f);
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 0);
    Tolva_LOS::TestAgainstEverything(&xQuery, nullptr); // returns at once
}

TEST_F(Tolva_LOSTest, PenetrationStopsWhereStoppingPowerReachesOne)
{
    using namespace tolva_los_test;
    Pricing xShot;
    // Three walls of 0.4: the third brings the total to 1.2 and stops the ray.
    s_axWalls = {{2.0f, 0}, {4.0f, 1}, {6.0f, 0}, {8.0f, 0}};
    xShot.afWall = {0.4f, 0.4f, 0.4f, 0.4f};
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 3);
    EXPECT_EQ(xShot.fStopDistance, 6.0f);
    EXPECT_FLOAT_EQ(Tolva_LOS_Penetration::GetTotalStoppingPower(xShot, 1), 0.8f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetTotalStoppingPower(xShot, 2), 1.0f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetTotalStoppingPower(xShot, -1), 0.0f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 1)->uSurfaceID, 101u);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 1)->normal.x, -1.0f); // two-sided: turned to face the ray
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0)->normal.x, 1.0f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0)->ucEnvironmentHit, 1);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 3), nullptr);

    // Two polygons 0.005 apart count as one crossing.
    s_axWalls = {{2.0f, 0}, {2.005f, 0}, {4.0f, 0}};
    xShot.afWall = {0.1f, 0.1f, 0.1f};
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 2);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 1)->fHitDistance, 4.0f);
    // Not stopped: the stop distance lies 0.01 beyond the last wall...
    EXPECT_FLOAT_EQ(xShot.fStopDistance, 4.01f);
    // ...capped at the reach, and is the reach with no walls.
    xQuery.fReach = 4.005f;
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.fStopDistance, 4.005f);
    s_axWalls.clear();
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 0);
    EXPECT_EQ(xShot.fStopDistance, 4.005f);
    xQuery.fReach = 100.0f;

    // A cap of one environment hit keeps the nearest wall only.
    s_axWalls = {{2.0f, 0}, {4.0f, 0}};
    xShot.afWall = {0.6f, 0.6f};
    xShot.iMaxEnvironment = 1;
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 1);
    EXPECT_EQ(xShot.fStopDistance, 2.0f);
    // A negative cap keeps none (never a negative count).
    xShot.iMaxEnvironment = -3;
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 0);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0), nullptr);

    // The eleventh of many weak walls stops the ray.
    s_axWalls.clear();
    xShot.afWall.clear();
    for (int i = 0; i < 14; ++i)
    {
        s_axWalls.push_back({1.0f + i, 0});
        xShot.afWall.push_back(0.01f);
    }
    xShot.iMaxEnvironment = 12;
    Tolva_LOS_Penetration::TestAgainstEnvironment(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 11);
    EXPECT_EQ(xShot.fStopDistance, 11.0f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetTotalStoppingPower(xShot, 10), 1.0f);
}

TEST_F(Tolva_LOSTest, PenetrationInsertsEntityHitsInDistanceOrder)
{
    using namespace tolva_los_test;
    Pricing xShot;
    s_axWalls = {{2.0f, 0}, {6.0f, 0}};
    xShot.afWall = {0.3f, 0.3f};
    // Bodies out of distance order; the one beyond the stop is not taken.
    s_axBodies = {{11, 4.0f, 1, true}, {12, 1.0f, 1, true}, {13, 5.0f, 1, false}, {14, 9.0f, 1, true}};
    xShot.fEntity = 0.3f;
    Tolva_LOS_Penetration::TestAgainstEverything(&xQuery, xShot);
    // Order: body 12 at 1, wall 2, body 11 at 4 (total 0.9), wall 6 (1.2: stop).
    ASSERT_EQ(xShot.iHitCount, 4);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0)->uHitGuid, 12u);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 1)->fHitDistance, 2.0f);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 2)->uHitGuid, 11u);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 3)->fHitDistance, 6.0f);
    EXPECT_EQ(xShot.fStopDistance, 6.0f);
    EXPECT_TRUE(Tolva_LOS_Penetration::HasHitEntity(xShot, 11));
    EXPECT_FALSE(Tolva_LOS_Penetration::HasHitEntity(xShot, 13)); // inactive
    EXPECT_FALSE(Tolva_LOS_Penetration::HasHitEntity(xShot, 14)); // beyond the stop

    // Entities only, with a cap of one hit and an ignored guid.
    xShot.iMaxEntity = 1;
    xQuery.uIgnoreGuid = 12;
    Tolva_LOS_Penetration::TestAgainstEntities(&xQuery, xShot);
    ASSERT_EQ(xShot.iHitCount, 1);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0)->uHitGuid, 11u);
    EXPECT_EQ(xShot.fStopDistance, 100.0f);
    // A class priced at 1 stops the ray at that body.
    xQuery.uIgnoreGuid = 0;
    xShot.iMaxEntity = -1;
    s_axBodies[0].uClass = 9;
    Tolva_LOS_Penetration::TestAgainstEntities(&xQuery, xShot);
    ASSERT_EQ(xShot.iHitCount, 2);
    EXPECT_EQ(xShot.fStopDistance, 4.0f);

    // Twelve hits fill the record; registering then fails.
    s_axWalls.clear();
    s_axBodies.clear();
    for (unsigned int u = 0; u < 15; ++u)
        s_axBodies.push_back({100 + u, 50.0f - u, 1, true});
    xShot.fEntity = 0.01f;
    Tolva_LOS_Penetration::TestAgainstEntities(&xQuery, xShot);
    EXPECT_EQ(xShot.iHitCount, 12);
    EXPECT_EQ(Tolva_LOS_Penetration::GetHit(xShot, 0)->fHitDistance, 39.0f);
    EXPECT_FALSE(Tolva_LOS_Penetration::RegisterHit(xShot, 1));
    EXPECT_EQ(xShot.iHitCount, 12);
}
