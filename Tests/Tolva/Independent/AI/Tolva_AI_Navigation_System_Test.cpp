/*
 * Checks the navigation system's waypoint queries, link blocking and waypoint weights against a
 * small regular grid whose answers can be worked out by hand. The system is reached through static
 * calls and its state is shared, so the fixture starts it and builds the grid before a test, then
 * shuts it down afterwards. Tests edit that shared graph directly, through waypoint storage or by
 * blocking links, and then query it with a parameter object that decides which waypoints count as
 * valid. The value 0xFFFF stands for no waypoint in results and for no known waypoint or no zone
 * filter in inputs. The last test runs without the grid, to cover start, defaults and shutdown.
 */
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolva_ai_navigation_system_test
{
using Tolva_Navigation::TestParams;

// Googletest makes a new fixture object for each test, so changes to m_xParams do not carry over,
// and the grid is built again after the previous shutdown.
class Tolva_AI_NavigationQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        // 8 by 8 waypoints, 2 m apart, each with a 0.8 m radius. An ID is column + 8 * row, with
        // columns along x and rows along z, so IDs run from 0 to 63 and centres from 0 to 14 m.
        // The expected values in the tests below depend on these numbers.
        Tolva_TestWaypointGrid::Build(8, 8, 2.0f, 0.8f);
    }
    void TearDown() override { Tolva_AI_Navigation_System::Shutdown(); }
    TestParams m_xParams;
};

TEST_F(Tolva_AI_NavigationQueryTest, NearestWaypointLiesInTheQueryBox)
{
    // NaN makes ordered comparisons false, so a range check written as a rejection would let it
    // through. The query must still answer none.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Worked example: (4.2, 0.5, 2.1) is closest to column 2 (x = 4) and row 1 (z = 2), giving ID
    // 10. The query does not need the position to be within a waypoint's radius, only near enough.
    struct Case
    {
        Tolva_Vector_3 xPosition;
        uint16_t usExpected;
    } const axCases[] = {
        {{0.1f, 0.0f, 0.1f}, 0},
        {{4.2f, 0.5f, 2.1f}, 2 + 8 * 1},
        {{-9.0f, 0.0f, 0.0f}, 0},           // 9 m off: still inside the +-10 m box
        {{-10.5f, 0.0f, 0.0f}, 0xFFFF},     // outside the box
        {{0.0f, 10.5f, 0.0f}, 0xFFFF},      // above it
        {{fNaN, 0.0f, 0.0f}, 0xFFFF},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID(rxCase.xPosition, m_xParams), rxCase.usExpected)
            << rxCase.xPosition.x << " " << rxCase.xPosition.y << " " << rxCase.xPosition.z;
    }
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypoint({-10.5f, 0.0f, 0.0f}, m_xParams), nullptr);
}

TEST_F(Tolva_AI_NavigationQueryTest, ValidityRulesOfTheTestParams)
{
    // Waypoint 0 carries the keep flag, waypoint 1 is in zone 7.
    Tolva_AI_Navigation_System::GetWaypointStorage()[0].m_usFlags = Tolva_Navigation::kusWaypointKeep;
    Tolva_AI_Navigation_System::GetWaypointStorage()[1].m_usWord = 7;
    // With waypoint 0 ruled out by its flag, waypoints 1 and 8 are both 2 m from the origin. The
    // expected 1 therefore also pins how a tie is settled.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({0.0f, 0.0f, 0.0f}, m_xParams), 1);
    m_xParams.m_usZone = 7;
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({0.0f, 0.0f, 0.0f}, m_xParams), 1);
    // No waypoint has zone 3, so a zone filter must give none instead of falling back to a
    // waypoint from another zone.
    m_xParams.m_usZone = 3;
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({0.0f, 0.0f, 0.0f}, m_xParams), 0xFFFF);
    m_xParams.m_usZone = 0xFFFF;
    // A waypoint whose every link is blocked is not valid while the switch is on.
    Tolva_TestWaypointGrid::BlockBetween(1, 2);
    // Waypoint 1 lies on the grid's edge and has just three links, to 0, 2 and 9. All three must
    // be blocked before it stops being valid.
    Tolva_TestWaypointGrid::BlockBetween(1, 0);
    Tolva_TestWaypointGrid::BlockBetween(1, 9);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({2.0f, 0.0f, 0.0f}, m_xParams), 2);
    m_xParams.m_bRequireUnblockedLink = false;
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({2.0f, 0.0f, 0.0f}, m_xParams), 1);
}

TEST_F(Tolva_AI_NavigationQueryTest, ContainingWaypointAndFallback)
{
    // Waypoint 1 is centred at x = 2, so this point is 0.3 m from it. The next one is 1 m from
    // both waypoint 1 and waypoint 2, beyond either radius.
    Tolva_Vector_3 const xInside(2.3f, 0.0f, 0.0f); // within waypoint 1's 0.8 m
    Tolva_Vector_3 const xBetween(3.0f, 0.0f, 0.0f); // in no waypoint
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(xInside, 0xFFFF, m_xParams), 1);
    // The second argument is a hint: a wrong one, here 5, must not change the answer.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(xInside, 5, m_xParams), 1);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(xBetween, 0xFFFF, m_xParams), 0xFFFF);
    m_xParams.m_bRefuseNearestFallback = false;
    // Waypoints 1 and 2 are equally near, so the test only asks that some waypoint comes back.
    EXPECT_NE(Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(xBetween, 0xFFFF, m_xParams), 0xFFFF);
    EXPECT_TRUE(Tolva_AI_Navigation_System::PositionIsInWaypointSpace(xInside, m_xParams));
    EXPECT_FALSE(Tolva_AI_Navigation_System::PositionIsInWaypointSpace(xBetween, m_xParams));
    EXPECT_FALSE(Tolva_AI_Navigation_System::PositionIsInWaypointSpace({2.0f, 2.5f, 0.0f}, m_xParams)); // above the tolerance

    // The ID is both input and output: the first call moves on from a known waypoint, the second
    // starts with none. (8.1, 2.0) is column 4, row 1, hence 12.
    uint16_t usKnown = 1;
    Tolva_AI_Navigation_System::UpdateNearestWaypointID({4.1f, 0.0f, 0.0f}, usKnown, m_xParams);
    EXPECT_EQ(usKnown, 2);
    usKnown = 0xFFFF;
    Tolva_AI_Navigation_System::UpdateNearestWaypointID({8.1f, 0.0f, 2.0f}, usKnown, m_xParams);
    EXPECT_EQ(usKnown, 4 + 8);
}

TEST_F(Tolva_AI_NavigationQueryTest, ResolveMovesIntoTheWaypointLessTheMargin)
{
    Tolva_Vector_3 xPosition(3.0f, 1.0f, 0.0f);
    // Passing waypoint 1 settles which side is used, since the point is midway between 1 and 2.
    // The height also drops to the waypoint's own, from 1 to 0.
    ASSERT_TRUE(Tolva_AI_Navigation_System::ResolveToValidPosition(xPosition, m_xParams, 1));
    EXPECT_NEAR(xPosition.x, 2.0f + 0.55f, 1e-5f); // 0.8 m radius less 0.25 m
    EXPECT_EQ(xPosition.y, 0.0f);
    // A tiny waypoint still leaves 0.1 m.
    Tolva_AI_Navigation_System::GetWaypointStorage()[1].m_usRadius100 = 20;
    xPosition = {3.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Tolva_AI_Navigation_System::ResolveToValidPosition(xPosition, m_xParams, 1));
    EXPECT_NEAR(xPosition.x, 2.1f, 1e-5f);
    // No waypoint near: unchanged.
    Tolva_Vector_3 xFar(100.0f, 0.0f, 100.0f);
    EXPECT_FALSE(Tolva_AI_Navigation_System::ResolveToValidPosition(xFar, m_xParams, 0xFFFF));
    EXPECT_EQ(xFar.x, 100.0f);
    Tolva_Vector_3 xNaN(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    // A valid waypoint ID does not rescue a NaN position.
    EXPECT_FALSE(Tolva_AI_Navigation_System::ResolveToValidPosition(xNaN, m_xParams, 0));
}

TEST_F(Tolva_AI_NavigationQueryTest, AtPositionRangesAreHorizontalThenVertical)
{
    Tolva_Navigation::APParams xParams;
    xParams.m_fHorizontalRange = 1.0f;
    xParams.m_fVerticalRange = 0.5f;
    // The horizontal distance combines x and z: 0.6 and 0.6 give about 0.85, within 1.0. In the
    // next check 0.8 and 0.8 give about 1.13, which fails although each axis alone is in range.
    EXPECT_TRUE(Tolva_AI_Navigation_System::AtPosition({0.6f, 0.4f, 0.6f}, {0.0f, 0.0f, 0.0f}, xParams));
    EXPECT_FALSE(Tolva_AI_Navigation_System::AtPosition({0.8f, 0.0f, 0.8f}, {0.0f, 0.0f, 0.0f}, xParams));
    EXPECT_FALSE(Tolva_AI_Navigation_System::AtPosition({0.0f, 0.6f, 0.0f}, {0.0f, 0.0f, 0.0f}, xParams));
}

TEST_F(Tolva_AI_NavigationQueryTest, LinksAndStaleIndices)
{
    Tolva_AI_NavConnection const* pxLink = Tolva_AI_Navigation_System::GetWaypointLink(0, 1);
    ASSERT_NE(pxLink, nullptr);
    EXPECT_EQ(pxLink->m_usTarget, 1);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointLink(0, 9), nullptr); // diagonal
    // 64 is one past the last ID, so it stands for an index kept from a larger graph. Lookups
    // return null, the weight reads as 0 and changes are ignored or refused.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointLink(64, 1), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypoint(64), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointStorage()[0].GetLinkedWaypoint(9), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointStorage()[9].GetID(), 9);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(64), 0u);
    Tolva_AI_Navigation_System::AddWaypointWeight(64, 5); // nothing to change
    EXPECT_FALSE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked({64, 0}, true));
    EXPECT_FALSE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked({0, 2}, true)); // corner: two links
}

TEST_F(Tolva_AI_NavigationQueryTest, BlocksNestAndMoveTheGeneration)
{
    // A connection is addressed by its waypoint and its slot in that waypoint's links. The slot is
    // looked up so that the test does not depend on link order.
    Tolva_AI_NavConnection_Index const xIndex{0, Tolva_TestWaypointGrid::LinkIndex(0, 1)};
    Tolva_AI_NavConnection const* pxLink = Tolva_AI_Navigation_System::GetWaypointLink(0, 1);
    uint32_t const uStart = Tolva_AI_Navigation_System::GetConnectionGeneration();
    // The block count runs 0, 1, 2, 1, 0, 0 over these steps. The generation moves only when the
    // link changes between open and blocked, at the second and fifth steps, so nested blocks leave
    // it alone.
    struct Step
    {
        bool bBlock;
        bool bBlockedAfter;
        uint32_t uGenerationMoves; // since the start
    } const axSteps[] = {
        {false, false, 0}, // unblocking an open link does nothing
        {true, true, 1},
        {true, true, 1},   // blocked twice
        {false, true, 1},  // unblocked once: still blocked
        {false, false, 2},
        {false, false, 2},
    };
    for (Step const& rxStep : axSteps)
    {
        EXPECT_TRUE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, rxStep.bBlock));
        EXPECT_EQ((pxLink->m_usFlags & Tolva_Navigation::kusLinkBlocked) != 0, rxStep.bBlockedAfter);
        EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionGeneration() - uStart, rxStep.uGenerationMoves);
    }
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount(xIndex), 0);
}

TEST_F(Tolva_AI_NavigationQueryTest, BlockCountsDoNotWrap)
{
    Tolva_AI_NavConnection_Index const xIndex{0, 0};
    for (unsigned int u = 0; u < Tolva_AI_Navigation_System::kusMaxBlocks; ++u)
        ASSERT_TRUE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, true));
    // At the limit a further block is refused and the count stays put. Wrapping to zero would open
    // a link that still has blockers.
    EXPECT_FALSE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, true));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount(xIndex), Tolva_AI_Navigation_System::kusMaxBlocks);
    EXPECT_TRUE(Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, false));
    EXPECT_NE(Tolva_AI_Navigation_System::GetWaypointStorage()[0].m_pxConnections[0].m_usFlags & 1u, 0u);
}

TEST_F(Tolva_AI_NavigationQueryTest, WeightsSaturate)
{
    // Weights are held within 0 to 255: 250 + 20 stops at 255, and 3 - 5 stops at 0 instead of
    // wrapping round.
    struct Case
    {
        unsigned int uStart;
        int iChange;
        unsigned int uExpected;
    } const axCases[] = {{250, 20, 255}, {250, 5, 255}, {10, 20, 30}, {3, -5, 0}, {250, -5, 245}, {0, 1000, 255}};
    for (Case const& rxCase : axCases)
    {
        // Weights add up across calls, so each case must clear the one before it.
        Tolva_AI_Navigation_System::ResetWaypointWeight(3);
        Tolva_AI_Navigation_System::AddWaypointWeight(3, rxCase.uStart);
        if (rxCase.iChange >= 0)
            Tolva_AI_Navigation_System::AddWaypointWeight(3, static_cast<unsigned int>(rxCase.iChange));
        else
            Tolva_AI_Navigation_System::RemoveWaypointWeight(3, static_cast<unsigned int>(-rxCase.iChange));
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(3), rxCase.uExpected) << rxCase.uStart << " " << rxCase.iChange;
    }
}

TEST_F(Tolva_AI_NavigationQueryTest, MovementBlockedByBlockedLinks)
{
    TestParams xParams;
    xParams.m_fMovementBlockThreshold = 0.5f;
    Tolva_TestWaypointGrid::BlockBetween(9, 10);
    // Waypoint 10 is the +x neighbour of 9. Moving along +x gives a dot product of 1 with the
    // blocked link, above the 0.5 threshold; +z gives 0 and -x gives -1, so those stay free.
    EXPECT_TRUE(xParams.MovementDirectionBlockedByLinks(9, {1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(xParams.MovementDirectionBlockedByLinks(9, {0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(xParams.MovementDirectionBlockedByLinks(9, {-1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(xParams.MovementDirectionBlockedByLinks(999, {1.0f, 0.0f, 0.0f}));
    // The engine default (1.0) is never exceeded by a unit dot product.
    EXPECT_FALSE(TestParams().MovementDirectionBlockedByLinks(9, {1.0f, 0.0f, 0.0f}));
}

// Uses no fixture because it needs a system without a graph and checks the state after its own
// shutdown.
TEST(Tolva_AI_NavigationLifeCycleTest, ProjectSystemAndDefaults)
{
    Tolva_AI_Navigation_System::Initialise();
    ASSERT_NE(Tolva_AI_Navigation_System::GetThis(), nullptr);
    TestParams const xDefaults;
    EXPECT_EQ(xDefaults.m_usExcludedLinkFlags, 11);
    EXPECT_EQ(xDefaults.m_fRadiusMargin, 0.25f);
    EXPECT_EQ(xDefaults.m_fVerticalTolerance, 2.0f);
    EXPECT_TRUE(xDefaults.m_bRequireUnblockedLink);
    EXPECT_FALSE(xDefaults.m_bRequireNormal);
    EXPECT_TRUE(xDefaults.m_bRefuseNearestFallback);
    EXPECT_TRUE(xDefaults.m_bResolveDestination);
    EXPECT_EQ(xDefaults.m_usZone, 0xFFFF);
    EXPECT_EQ(xDefaults.m_fMovementBlockThreshold, 1.0f);
    // No graph: queries answer none.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNearestWaypointID({}, xDefaults), 0xFFFF);
    Tolva_AI_Navigation_System::Shutdown();
    EXPECT_EQ(Tolva_AI_Navigation_System::GetThis(), nullptr);
}
} // namespace tolva_ai_navigation_system_test
