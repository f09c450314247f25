/*
 * Checks how a vehicle-shaped box is set up, turned and swept against ground and static bodies.
 * Each test builds a query around the fixture's cache. The sweep tests then construct a results
 * object from that query and read the distance, final position and normal from it. World y points
 * down, so a floor faces -y and a positive y push moves the box onto it. The sweep tests fill the
 * cache before reading results, since a query meets only what lies inside the cache's box.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_VehicleQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolva_physics_vehiclequery_test
{
using Query = Tolva_Physics_VehicleQuery;
using Results = Tolva_Physics_VehicleQuery_Results;
using Tolva_Physics_QueryTestScene::Scene;

// Sets only the half extents; the centre and axes keep whatever the default constructor gives
// them.
Tolva_OBB Box(float fX, float fY, float fZ)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(fX, fY, fZ);
    return xBox;
}

// A turned frame: about y by 0.4, then about x by -0.3.
Tolva_AMatrix3x3 TurnedFrame()
{
    return Tolva_AMatrix3x3::FromMatrix3x3(Tolva_Euler_3(-0.3f, 0.4f, 0.0f).GetMatrix());
}

// Compares component by component. A NaN on either side also fails, because no comparison with NaN
// holds.
void ExpectNear(const Tolva_AVector3& rxA, const Tolva_AVector3& rxB, const char* szWhat)
{
    EXPECT_NEAR(rxA.x, rxB.x, 1e-5f) << szWhat;
    EXPECT_NEAR(rxA.y, rxB.y, 1e-5f) << szWhat;
    EXPECT_NEAR(rxA.z, rxB.z, 1e-5f) << szWhat;
}

// The queries refer to m_xCache rather than to a copy, so every query made in one test shares the
// same cache contents, and a later Update or Reset affects them all.
class Tolva_Physics_VehicleQueryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        m_xCache.Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

    // A 10 x 10 floor at y = 0 facing up (-y).
    void AddFloor()
    {
        // The corner order sets the facing: with the first three corners, (b - a) x (c - a) is
        // (10, 0, 0) x (10, 0, 10) = (0, -100, 0), which points up.
        m_xScene.AddQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
        m_xScene.InstallEnvironment();
    }

    // The vehicle's box (half extents 1, 0.5, 1) with its bottom fGap above
    // the floor, pushed fDrop down onto it; the cache is filled around it.
    Query MakeQuery(float fGap, float fDrop)
    {
        // For a gap of 0.02 the centre is at y = -0.52, so the bottom face, 0.5 further down, is
        // at -0.02.
        const Tolva_AVector3 xStart(0, -0.5f - fGap, 0);
        m_xCache.Update({-1, 1, -1.5f, 0.5f, -1, 1}, 0.5f);
        return Query(xStart, Tolva_AVector3(0, fDrop, 0), Box(1, 0.5f, 1), Query::PMQ_PROXY_OBB, m_xCache, ~0u, ~0u);
    }

    // Declared before the cache, so it is destroyed after it.
    Scene m_xScene;
    Tolva_Physics_EnvironmentCache m_xCache;
};

// Stop at the first collision, static bodies and the environment only: no
// externally controlled, actor or dynamic body is ever asked for.
TEST_F(Tolva_Physics_VehicleQueryTest, ConstructorSwitchesTestTheEnvironmentAndStaticBodiesOnly)
{
    // The two group masks differ, so swapping them in the constructor would fail the getter checks
    // below.
    const Query xQuery(Tolva_AVector3(1, 2, 3), Tolva_AVector3(0, 0.05f, 0), Box(1, 0.5f, 2),
                       Query::PMQ_PROXY_CYLINDER, m_xCache, 6u, 9u);
    // The whole value is compared, so one extra switch turned on by default fails here as well as
    // a missing one.
    EXPECT_EQ(xQuery.GetSwitches(), 0x13);
    EXPECT_EQ(xQuery.GetFlagsToIgnore(), 0x4);
    EXPECT_EQ(xQuery.GetHandleToIgnore(), -1);
    EXPECT_EQ(xQuery.GetSecondHandleToIgnore(), -1);
    EXPECT_EQ(xQuery.GetCollisionProxy(), Query::PMQ_PROXY_CYLINDER);
    EXPECT_EQ(xQuery.GetCollisionGroups(), 6u);
    EXPECT_EQ(xQuery.GetCollisionGroupsToCollideWIth(), 9u);
    EXPECT_EQ(&xQuery.GetEnvironmentCache(), &m_xCache);
    EXPECT_EQ(xQuery.GetRotationPivot(), Tolva_AVector3());
    EXPECT_EQ(xQuery.GetOBB().centre, Tolva_AVector3());
}

TEST_F(Tolva_Physics_VehicleQueryTest, AdjustOrientationTurnsAboutTheBoxsOwnAxesAndKeepsThePivot)
{
    struct Case
    {
        const char* szName;
        Tolva_Euler_3 xAngles;
        Tolva_AVector3 xPivot;
        // A value of 3 means that all three rows must stay as they were, as for zero angles.
        int iFixedRow; // the row a single angle turns about; -1 none
    };
    const Case axCases[] = {
        {"zero angles", {0, 0, 0}, {1, 0.5f, -2}, 3},
        {"zero pivot", {0.3f, -0.2f, 0.5f}, {0, 0, 0}, -1},
        {"about x", {0.25f, 0, 0}, {1, 0.5f, -2}, 0},
        {"about y", {0, -0.4f, 0}, {1, 0.5f, -2}, 1},
        {"about z", {0, 0, 0.6f}, {1, 0.5f, -2}, 2},
        {"all three", {0.1f, -0.2f, 0.3f}, {-0.7f, 0.25f, 1.5f}, -1},
    };
    for (const Case& rxCase : axCases)
    {
        const Tolva_AVector3 xStart(3, -1, 2);
        Query xQuery(xStart, Tolva_AVector3(0, 0.05f, 0), Box(1, 0.5f, 2), Query::PMQ_PROXY_OBB, m_xCache, ~0u, ~0u);
        xQuery.SetRotationPivot(rxCase.xPivot);
        // The starting frame is not aligned with the world. Turning about a world axis instead of
        // the box's own would therefore change the row that has to stay fixed.
        const Tolva_AMatrix3x3 xBefore = TurnedFrame();
        // Where the pivot lies in the world before the turn; the returned offset must bring it
        // back to this point.
        const Tolva_AVector3 xPivotBefore = xStart + xBefore.Transform(rxCase.xPivot);

        Tolva_AMatrix3x3 xTurned = xBefore;
        const Tolva_AVector3 xOffset = xQuery.AdjustOrientation(xTurned, rxCase.xAngles);
        for (int i = 0; i < 3; ++i)
        {
            ExpectNear(xQuery.GetOBB().axes[i], xTurned.row[i], rxCase.szName);
            EXPECT_NEAR(xTurned.row[i].Magnitude(), 1.0f, 1e-5f) << rxCase.szName;
            // The index wraps, so the three passes test rows 0-1, 1-2 and 2-0. With the unit
            // lengths above, this shows the result is still a rotation without scale or shear.
            EXPECT_NEAR(xTurned.row[i].Dot(xTurned.row[(i + 1) % 3]), 0.0f, 1e-5f) << rxCase.szName;
            if (rxCase.iFixedRow == i || rxCase.iFixedRow == 3)
                ExpectNear(xTurned.row[i], xBefore.row[i], rxCase.szName);
        }
        // With no pivot arm or no turn there is nothing to compensate, so the offset must be
        // exactly zero, not merely close.
        if (rxCase.xPivot == Tolva_AVector3() || rxCase.iFixedRow == 3)
        {
            EXPECT_EQ(xOffset, Tolva_AVector3()) << rxCase.szName;
        }
        // Until Recentre is called, the shift is held in the box's centre and the start position
        // is unchanged.
        ExpectNear(xQuery.GetOBB().centre, xOffset, rxCase.szName);
        ExpectNear(xStart + xOffset + xTurned.Transform(rxCase.xPivot), xPivotBefore, rxCase.szName);

        // Recentre moves the shift from the box's centre into the start position. Were the centre
        // not cleared as well, the shift would count twice.
        xQuery.Recentre(xTurned, xOffset);
        EXPECT_EQ(xQuery.GetOBB().centre, Tolva_AVector3()) << rxCase.szName;
        ExpectNear(xQuery.GetStartPosition() + xQuery.GetOBB().axes[0] * rxCase.xPivot.x +
                       xQuery.GetOBB().axes[1] * rxCase.xPivot.y + xQuery.GetOBB().axes[2] * rxCase.xPivot.z,
                   xPivotBefore, rxCase.szName);
    }
}

TEST_F(Tolva_Physics_VehicleQueryTest, TheBoxStopsASkinShortOfTheGround)
{
    AddFloor();
    struct Case
    {
        const char* szName;
        float fGap, fDrop;
        float fDistance;
        bool bHit;
    };
    // In the first case the bottom is at y = -0.02 and the push would carry it to 0.03. It stops
    // after 0.015, leaving a skin of 0.005. The last case touches the floor, yet reports no hit
    // because so short a push is not swept.
    const Case axCases[] = {
        {"0.02 above, pushed 0.05", 0.02f, 0.05f, 0.015f, true},
        {"0.1 above, pushed 0.05", 0.1f, 0.05f, 0.05f, false},
        {"resting, pushed 0.05", 0.0f, 0.05f, 0.0f, true},
        {"pushed too little to test", 0.0f, 0.0009f, 0.0f, false},
    };
    for (const Case& rxCase : axCases)
    {
        const Query xQuery = MakeQuery(rxCase.fGap, rxCase.fDrop);
        const Results xResults(xQuery);
        EXPECT_NEAR(xResults.m_fDistance, rxCase.fDistance, 1e-4f) << rxCase.szName;
        ExpectNear(xResults.m_xFinalPosition, xQuery.GetStartPosition() + Tolva_AVector3(0, xResults.m_fDistance, 0),
                   rxCase.szName);
        ExpectNear(xResults.m_xCollisionNormal, rxCase.bHit ? Tolva_AVector3(0, -1, 0) : Tolva_AVector3(),
                   rxCase.szName);
    }
}

TEST_F(Tolva_Physics_VehicleQueryTest, OnlyStaticBodiesInsideTheCachesBoxAreMet)
{
    // No floor: a static crate whose top is 0.02 below the box.
    m_xScene.AddBox({0, 0.5f, 0}, {1, 0.5f, 1});
    struct Case
    {
        const char* szName;
        Tolva_Bounding_Box xCacheBox;
        bool bStatic;
        float fDistance;
    };
    // The crate's top is at y = 0 and the box's bottom at -0.02, so a meeting stops it at 0.015
    // again. A distance of 0.05 is the full push, meaning nothing was met.
    const Case axCases[] = {
        {"inside the cache's box", {-1, 1, -1.5f, 0.5f, -1, 1}, true, 0.015f},
        {"static bodies switched off", {-1, 1, -1.5f, 0.5f, -1, 1}, false, 0.05f},
        {"the cache's box is elsewhere", {10, 12, -1.5f, -0.2f, 10, 12}, true, 0.05f},
    };
    for (const Case& rxCase : axCases)
    {
        // The cases share one cache, so it is emptied before being filled with the next box.
        m_xCache.Reset();
        m_xCache.Update(rxCase.xCacheBox, 0.0f);
        Query xQuery(Tolva_AVector3(0, -0.52f, 0), Tolva_AVector3(0, 0.05f, 0), Box(1, 0.5f, 1), Query::PMQ_PROXY_OBB,
                     m_xCache, ~0u, ~0u);
        xQuery.SetCollideWithStaticObjects(rxCase.bStatic);
        EXPECT_NEAR(Results(xQuery).m_fDistance, rxCase.fDistance, 1e-4f) << rxCase.szName;
    }
}

TEST_F(Tolva_Physics_VehicleQueryTest, BadInputMovesNothingAndTurnsNothing)
{
    AddFloor();
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    const float kfInf = std::numeric_limits<float>::infinity();

    Query xQuery = MakeQuery(0.1f, 0.05f);
    const Tolva_AVector3 xStart = xQuery.GetStartPosition();
    xQuery.SetDisplacement(Tolva_AVector3(0, kfNaN, 0));
    // Cleared first, so that the lines found below come from this sweep.
    Tolva_CommandConsole_TestSupport::ClearStore();
    const Results xNaNMove(xQuery);
    EXPECT_EQ(xNaNMove.m_fDistance, 0.0f);
    EXPECT_EQ(xNaNMove.m_xFinalPosition, xStart);
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());

    // Each bad value is replaced by a good one before the next is tried, so every refusal has a
    // single cause.
    xQuery.SetDisplacement(Tolva_AVector3(0, 0.05f, 0));
    xQuery.SetStartPosition(Tolva_AVector3(kfInf, 0, 0));
    EXPECT_EQ(Results(xQuery).m_fDistance, 0.0f);
    xQuery.SetStartPosition(xStart);

    // A push whose square overflows is refused too, not swept with a zero
    // direction and an infinite length.
    xQuery.SetDisplacement(Tolva_AVector3(0, 1e30f, 0));
    // The count below is exact, so lines left by the infinite start position must not be included.
    // The push is itself finite: only its square, 1e60, exceeds the float limit of about 3.4e38,
    // so testing the components alone would let it through.
    Tolva_CommandConsole_TestSupport::ClearStore();
    const Results xHuge(xQuery);
    EXPECT_EQ(xHuge.m_fDistance, 0.0f);
    EXPECT_EQ(xHuge.m_xFinalPosition, xStart);
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    xQuery.SetDisplacement(Tolva_AVector3(0, 0.05f, 0));

    // Angles that are not finite leave the orientation as it was.
    xQuery.SetRotationPivot(Tolva_AVector3(1, 0, 1));
    const Tolva_AMatrix3x3 xBefore = TurnedFrame();
    Tolva_AMatrix3x3 xTurned = xBefore;
    // The pivot is away from the centre, so a turn that did go ahead would give a non-zero offset.
    EXPECT_EQ(xQuery.AdjustOrientation(xTurned, Tolva_Euler_3(0.1f, kfNaN, 0)), Tolva_AVector3());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(xTurned.row[i], xBefore.row[i]);
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());

    // Recentring by an offset that is not finite changes nothing.
    xQuery.Recentre(xTurned, Tolva_AVector3(kfNaN, 0, 0));
    EXPECT_EQ(xQuery.GetStartPosition(), xStart);
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}
} // namespace tolva_physics_vehiclequery_test
