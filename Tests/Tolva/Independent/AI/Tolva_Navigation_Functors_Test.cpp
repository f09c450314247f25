/*
 * Exercises the navigation searches, path refinement and path queries against small generated
 * waypoint grids, so that expected routes, lengths and waypoint indices can be worked out by hand.
 * A search functor is given its ends and an output path, then run either to completion with Search
 * or in slices, queued by AsynchSearchWaypoints and advanced by Update. Tests on the fixture share
 * the one static navigation system, which must be initialised before a grid is handed to it and is
 * shut down after each test. The pool and record tests outside the fixture install systems of
 * their own through Test_SetThis. The last tests cover parameter records and path points written
 * to and read from chunk streams.
 */
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace tolva_navigation_functors_test
{
using namespace Tolva_Navigation;

// A 6 x 6 grid, 1 m cells; waypoint x + 6 z.
class Tolva_NavigationFunctorsTest : public ::testing::Test
{
protected:
    // Initialise has to come first: Build hands its waypoints to the system and then calls
    // CreateWaypointTree through GetThis. Tests that need another shape call Build again, which
    // replaces this grid.
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(6, 6);
    }
    void TearDown() override { Tolva_AI_Navigation_System::Shutdown(); }
    // The default grid spacing is 1 m, so cell coordinates serve directly as world positions:
    // At(3, 0) is exactly waypoint 3, and At(1, 1) is waypoint 7.
    static Tolva_Vector_3 At(unsigned int x, unsigned int z) { return {static_cast<float>(x), 0.0f, static_cast<float>(z)}; }
    // Flattens the path's linked list into waypoint indices, from head to tail, so that a whole
    // route can be compared in one check. An empty path gives an empty vector.
    static std::vector<uint16_t> Waypoints(Path const& rxPath)
    {
        std::vector<uint16_t> xOut;
        for (PathElt const* pxElt = rxPath.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            xOut.push_back(pxElt->m_xData.m_usWaypoint);
        return xOut;
    }
};

TEST_F(Tolva_NavigationFunctorsTest, FromToFindsTheShortestRouteAndAvoidsBlockedLinks)
{
    Path xPath;
    FromToPathFindFunctor xSearch;
    xSearch.SetOutputPath(&xPath);
    ASSERT_TRUE(xSearch.SetFromToPos(At(0, 0), At(3, 0)));
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_EQ(Waypoints(xPath), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 3.0f);
    // A path point stores the link that leaves it towards the next point, as an index into its own
    // waypoint's links. Waypoint 0 has no -x neighbour, so its +x link to 1 is index 0. The tail
    // leaves by no link and holds kucNoLink.
    EXPECT_EQ(xPath.GetHead()->m_xData.m_ucLink, Tolva_TestWaypointGrid::LinkIndex(0, 1));
    EXPECT_EQ(xPath.GetTail()->m_xData.m_ucLink, kucNoLink);

    // Block 1-2: the route goes round through row 1.
    Tolva_TestWaypointGrid::BlockBetween(1, 2);
    // The ends set earlier are still in the functor, so it can search again without being set up
    // anew. Several detours tie at five links, such as 0, 1, 7, 8, 2, 3 and 0, 6, 7, 8, 9, 3, so
    // the test checks the length and the absence of the step 1 to 2, not one exact route.
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 5.0f);
    for (PathElt const* pxElt = xPath.GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
        EXPECT_FALSE(pxElt->m_xData.m_usWaypoint == 1 && pxElt->m_pNext->m_xData.m_usWaypoint == 2);
    EXPECT_EQ(xSearch.GetConnectionGeneration(), Tolva_AI_Navigation_System::GetConnectionGeneration());

    // Cut column 3 off entirely: no route.
    for (unsigned int z = 0; z < 6; ++z)
        Tolva_TestWaypointGrid::BlockBetween(2 + 6 * z, 3 + 6 * z);
    // The loop blocks six pairs, 2-3, 8-9 and so on to 32-33, one in each row. That parts columns
    // 0 to 2 from columns 3 to 5, with the start on one side and the goal on the other.
    EXPECT_EQ(xSearch.Search(), kiStatusFailed);
}

TEST_F(Tolva_NavigationFunctorsTest, FromToRefusesMissingEnds)
{
    FromToPathFindFunctor xSearch;
    // The grid ends at (5, 5), so no waypoint lies near (50, 50). The setter reports this, and a
    // Search run in spite of it fails too.
    EXPECT_FALSE(xSearch.SetFromToPos(At(0, 0), {50.0f, 0.0f, 50.0f}));
    EXPECT_EQ(xSearch.Search(), kiStatusFailed);
    // Waypoint indices on a 6 x 6 grid run from 0 to 35. This setter's result is not looked at
    // here; the bad index has to be caught by Search.
    xSearch.SetFromToPosAndWPID(At(0, 0), 0, At(1, 0), 5000); // a stale index
    EXPECT_EQ(xSearch.Search(), kiStatusFailed);
}

TEST_F(Tolva_NavigationFunctorsTest, WeightsAddToTheCost)
{
    Path xPath;
    FromToPathFindFunctor xSearch;
    xSearch.SetOutputPath(&xPath);
    ASSERT_TRUE(xSearch.SetFromToPos(At(0, 1), At(2, 1)));
    // Waypoint 7 is the middle of the straight route 6, 7, 8. The way round, for example 6, 0, 1,
    // 2, 8, is 4 m against 2 m, which is still cheaper than crossing the weight. GetPathLength
    // measures distance only, so the weight itself does not show in the 4.
    Tolva_AI_Navigation_System::AddWaypointWeight(1 + 6, 50);
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 4.0f); // round the weighted waypoint
    float const fFactor = Tolva_AI_Navigation_System::GetWaypointWeightFactor();
    // With a factor of zero the weight stays on the waypoint but costs nothing, so the 2 m route
    // wins again. The old factor is read beforehand and put back at the end, since it is a setting
    // of the system and not of this search.
    Tolva_AI_Navigation_System::SetWaypointWeightFactor(0.0f);
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 2.0f);
    Tolva_AI_Navigation_System::SetWaypointWeightFactor(fFactor);
}

// A from-to search that refuses the link 1 -> 2 by its own rule, and test
// params that refuse it by theirs: either way the override must be asked,
// not passed by the inlined loop.
struct AvoidOneToTwo : FromToPathFindFunctor
{
    // Refuses one direction only: 2 to 1 and the other links are left to the base rule, so blocked
    // links are still treated as the base class treats them.
    bool ShouldIgnoreLink(SearchData const& rxData) const override
    {
        return (rxData.m_usCurrent == 1 && rxData.m_usNeighbour == 2) || FromToPathFindFunctor::ShouldIgnoreLink(rxData);
    }
    // Goes together with the override above. A subclass that changes the rules but still answered
    // true would claim that the engine's built-in rules describe it, and the search could then
    // pass its override by.
    bool HasEngineFromToRules() const override { return false; }
};

struct CostlyLinks : TestParams
{
    // Looks at the link's target, so each link leading into waypoint 2 costs 10 extra, from
    // whichever side. The 5 m way round by 0, 1, 7, 8, 9, 3 is then cheaper than the straight 3 m.
    float GetTraversalCost(Tolva_AI_NavConnection const& rxLink) const override { return rxLink.m_usTarget == 2 ? 10.0f : 0.0f; }
    bool HasEngineLinkRules() const override { return false; }
    // Copies the full derived type. A copy made as plain TestParams would lose both overrides, and
    // with them the extra cost.
    TestParams* Clone() const override { return new CostlyLinks(*this); }
};

TEST_F(Tolva_NavigationFunctorsTest, OwnSearchRulesAreAskedNotInlined)
{
    Path xPath;
    AvoidOneToTwo xAvoid;
    xAvoid.SetOutputPath(&xPath);
    ASSERT_TRUE(xAvoid.SetFromToPos(At(0, 0), At(3, 0)));
    ASSERT_EQ(xAvoid.Search(), kiStatusDone);
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 5.0f);

    FromToPathFindFunctor xCostly;
    xCostly.SetOutputPath(&xPath);
    // The test keeps no pointer to these params and does not delete them; they are handed over to
    // the functor here.
    xCostly.SetTestParams(new CostlyLinks());
    ASSERT_TRUE(xCostly.SetFromToPos(At(0, 0), At(3, 0)));
    ASSERT_EQ(xCostly.Search(), kiStatusDone);
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 5.0f); // round waypoint 2

    // The engine's own kinds that change the rules say so.
    EXPECT_TRUE(FromToPathFindFunctor().HasEngineFromToRules());
    EXPECT_FALSE(FromToCombinedPathFindFunctor().HasEngineFromToRules());
    EXPECT_FALSE(FromToWithRangePathFindFunctor().HasEngineFromToRules());
}

// Records the order in which the search visits waypoints and can end it at a chosen one. With the
// default kusNoWaypoint no visited index matches, so the search runs until its range or the graph
// is used up.
struct StopAt : BreadthFirstFunctor
{
    uint16_t m_usStop = kusNoWaypoint;
    std::vector<uint16_t> m_xVisited;
    bool VisitNode(SearchData const& rxData) override
    {
        // Recorded before the comparison, so the waypoint that stops the search is itself in the
        // list.
        m_xVisited.push_back(rxData.m_usCurrent);
        return rxData.m_usCurrent == m_usStop;
    }
};

TEST_F(Tolva_NavigationFunctorsTest, BreadthFirstStopsAtRangeOrOnVisit)
{
    Tolva_TestWaypointGrid::Build(30, 1); // a line of 30 waypoints 1 m apart
    StopAt xSearch;
    ASSERT_TRUE(xSearch.SetStartPosition(At(0, 0)));
    // VisitNode never returns true here, so the search ends as failed although it visited
    // everything in reach. No range is set, so the functor's default applies; both ends count,
    // which makes 21 waypoints for 20 m.
    EXPECT_EQ(xSearch.Search(), kiStatusFailed);
    EXPECT_EQ(xSearch.m_xVisited.size(), 21u); // 0 to 20 m
    EXPECT_EQ(xSearch.m_xVisited.back(), 20);

    // Search does not empty this list, as it belongs to the test's subclass. Without the clear,
    // the visits of the earlier run would be counted again.
    xSearch.m_xVisited.clear();
    xSearch.m_usStop = 4;
    EXPECT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_EQ(xSearch.m_usFoundWaypoint, 4);
    EXPECT_EQ(xSearch.m_xVisited, (std::vector<uint16_t>{0, 1, 2, 3, 4}));

    xSearch.m_xVisited.clear();
    Tolva_TestWaypointGrid::BlockBetween(2, 3);
    // The stop is still waypoint 4, but blocking 2-3 leaves just 0, 1 and 2 within reach of the
    // start, so it is never met.
    EXPECT_EQ(xSearch.Search(), kiStatusFailed);
    EXPECT_EQ(xSearch.m_xVisited.size(), 3u);
}

TEST_F(Tolva_NavigationFunctorsTest, InDirectionSearches)
{
    InDirectionFunctor xAhead;
    xAhead.SetStartWPID(0);
    xAhead.m_xDirection = {1.0f, 0.0f, 0.0f};
    xAhead.m_fMinDistanceSqd = 8.0f;
    // Several waypoints qualify, for example (2, 2) at a squared distance of exactly 8 and (3, 0)
    // at 9. The test therefore checks what must hold for whichever is chosen: far enough, and
    // ahead in x.
    ASSERT_EQ(xAhead.Search(), kiStatusDone);
    float const fDx = xAhead.m_xResultPosition.x, fDz = xAhead.m_xResultPosition.z;
    EXPECT_GE(fDx * fDx + fDz * fDz, 8.0f);
    EXPECT_GT(fDx, 0.0f);

    // This search aims for a squared distance near the ideal, up to a maximum. Along +z from
    // waypoint 0, (0, 4) gives 16 exactly, while neighbours such as (1, 4) give 17 and (2, 3) give
    // 13.
    InDirectionToIdealFunctor xIdeal;
    xIdeal.SetStartWPID(0);
    xIdeal.m_xDirection = {0.0f, 0.0f, 1.0f};
    xIdeal.m_fMaxDistanceSqd = 100.0f;
    xIdeal.m_fIdealDistanceSqd = 16.0f;
    ASSERT_EQ(xIdeal.Search(), kiStatusDone);
    EXPECT_EQ(xIdeal.m_usFoundWaypoint, 6 * 4); // (0, 4): exactly 16
    // The start is in column 0, so no waypoint has a smaller x. The failed search must also clear
    // the result: m_usFoundWaypoint may not keep the 24 of the search before.
    xIdeal.m_xDirection = {-1.0f, 0.0f, 0.0f};   // nothing lies that way
    EXPECT_EQ(xIdeal.Search(), kiStatusFailed);
    EXPECT_EQ(xIdeal.m_usFoundWaypoint, kusNoWaypoint);
}

TEST_F(Tolva_NavigationFunctorsTest, AwayFromAndRangeSearches)
{
    Path xPath;
    AwayFromPathFindFunctor xAway;
    xAway.SetOutputPath(&xPath);
    // The 3 m are added to the distance the start already has. (1, 1) is 1.41421 m from the
    // avoided origin, so the path has to end at least 4.41421 m from it; the small tolerance
    // allows for float rounding.
    ASSERT_TRUE(xAway.SetFromPos(At(1, 1), At(0, 0), 3.0f));
    ASSERT_EQ(xAway.Search(), kiStatusDone);
    Tolva_Vector_3 const xEnd = xPath.GetTail()->m_xData.m_xPosition;
    EXPECT_GE(xEnd.Magnitude(), 1.41421f + 3.0f - 1e-4f);

    AwayFromInRangePathFindFunctor xInRange;
    xInRange.m_xRangeCentre = At(1, 1);
    // Within 1 m of (1, 1) lie that waypoint and its four neighbours. The farthest of them from
    // the origin is 2.236 m away, well short of the 4.41421 m needed, so the search must fail.
    xInRange.m_fRangeSqd = 1.0f; // no waypoint 3 m further stays in range
    ASSERT_TRUE(xInRange.SetFromPos(At(1, 1), At(0, 0), 3.0f));
    EXPECT_EQ(xInRange.Search(), kiStatusFailed);

    FromToWithRangePathFindFunctor xRange;
    xRange.SetOutputPath(&xPath);
    xRange.m_xRangeCentre = At(5, 5);
    xRange.m_fRangeSqd = 2.0f;
    // No target position is given: a waypoint within the range ends the search instead. The
    // squared range of 2 takes in (4, 4), (4, 5), (5, 4) and (5, 5).
    ASSERT_TRUE(xRange.SetFromToPos(At(0, 0), nullptr));
    ASSERT_EQ(xRange.Search(), kiStatusDone);
    EXPECT_LE((xPath.GetTail()->m_xData.m_xPosition - At(5, 5)).MagnitudeSqd(), 2.0f + 1e-4f);
}

TEST_F(Tolva_NavigationFunctorsTest, StripKeepsFlaggedWaypoints)
{
    Path xPath;
    FromToPathFindFunctor xSearch;
    xSearch.SetOutputPath(&xPath);
    ASSERT_TRUE(xSearch.SetFromToPos(At(0, 0), At(5, 0)));
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    ASSERT_EQ(xPath.GetCount(), 6u);
    // The path was filled before this rebuild and holds its own points. The new grid has the same
    // size and spacing, so the stored waypoint indices still mean the same cells when waypoint 3
    // is flagged.
    Tolva_TestWaypointGrid::Build(6, 6, 1.0f, 0.6f);
    Tolva_AI_Navigation_System::GetWaypointStorage()[3].m_usFlags = kusWaypointKeep;

    PathStripAndSmoothFunctor xStrip;
    xStrip.SetPath(&xPath);
    ASSERT_EQ(xStrip.Refine(), kiStatusDone);
    // Straight along row 0: every inner point goes but the kept one.
    EXPECT_EQ(Waypoints(xPath), (std::vector<uint16_t>{0, 3, 5}));

    // A strip limit below the spacing strips nothing.
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    // The search just above has filled the path with all six points again. Taking out one inner
    // point would join two points 2 m apart, more than this 1.5.
    xStrip.m_fStripLimit = 1.5f;
    ASSERT_EQ(xStrip.Refine(), kiStatusDone);
    EXPECT_EQ(xPath.GetCount(), 6u);
}

TEST_F(Tolva_NavigationFunctorsTest, PathQueries)
{
    Path xPath;
    PathPoint xPoint;
    for (float fX : {0.0f, 2.0f, 4.0f})
    {
        xPoint.m_xPosition = {fX, 0.0f, 0.0f};
        xPath.PushBack(xPoint);
    }
    Tolva_Vector_3 xOut;
    bool bEnd = true;
    PathElt const* pxOn = nullptr;
    // The point (1, 0, 1) projects to x = 1 on the first segment, and going on by 0.5 gives 1.5.
    // bEnd starts as true so that the false result is known to have been written.
    ASSERT_TRUE(GetNearestPositionOnPath(xPath.GetHead(), {1.0f, 0.0f, 1.0f}, 0.5f, xOut, bEnd, &pxOn));
    EXPECT_FLOAT_EQ(xOut.x, 1.5f);
    EXPECT_FALSE(bEnd);
    EXPECT_EQ(pxOn, xPath.GetHead());
    // From x = 3, going on by 10 would overshoot the path, so the result is held at the last
    // point, x = 4, and the end is reported.
    ASSERT_TRUE(GetNearestPositionOnPath(xPath.GetHead(), {3.0f, 0.0f, 0.0f}, 10.0f, xOut, bEnd));
    EXPECT_TRUE(bEnd);
    EXPECT_FLOAT_EQ(xOut.x, 4.0f);
    // Measures what is left from a position already on the path: 1 m to the point at x = 2, then 2
    // m to the last one.
    EXPECT_FLOAT_EQ(GetPathLengthAfterFromGuaranteedPathPosition(xPath.GetHead(), {1.0f, 0.0f, 0.0f}), 3.0f);
    EXPECT_FALSE(GetNearestPositionOnPath(nullptr, {}, 0.0f, xOut, bEnd));
}

TEST_F(Tolva_NavigationFunctorsTest, PoolCreatesTheEngineKinds)
{
    struct Case
    {
        int iType;
        // The functor's own type followed by its base types down to the root 0. Type 54, for
        // instance, is also a 53, a 50 and a 1, whereas the refinement kinds reach 0 through 500
        // and are not a 1.
        std::vector<int> xIsA;
    } const axCases[] = {
        {10, {10, 1, 0}},         {11, {11, 10, 1, 0}},     {12, {12, 10, 1, 0}}, {50, {50, 1, 0}},
        {51, {51, 50, 1, 0}},     {52, {52, 50, 1, 0}},     {53, {53, 50, 1, 0}}, {54, {54, 53, 50, 1, 0}},
        {100, {100, 0}},          {101, {101, 0}},          {102, {102, 101, 0}}, {510, {510, 500, 0}},
        {511, {511, 510, 500, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        NavigationFunctor* pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(rxCase.iType);
        ASSERT_NE(pxFunctor, nullptr) << rxCase.iType;
        EXPECT_EQ(pxFunctor->GetType(), rxCase.iType);
        // Kinds outside the case's list are asked about as well, so a functor that claims too much
        // fails just like one that claims too little.
        for (int iKind : {0, 1, 10, 11, 12, 50, 51, 52, 53, 54, 100, 101, 102, 500, 510, 511})
        {
            bool const bExpected = std::find(rxCase.xIsA.begin(), rxCase.xIsA.end(), iKind) != rxCase.xIsA.end();
            EXPECT_EQ(pxFunctor->IsBaseOrDerivativeOf(iKind), bExpected) << rxCase.iType << " is " << iKind;
        }
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
    }
    EXPECT_EQ(Tolva_AI_Navigation_System::CreateNavigationFunctor(2011), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::CreateNavigationFunctor(-1), nullptr);
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(nullptr);
}

// A system whose pool blocks are too small for the functors it makes.
struct TinyPoolSystem : Tolva_AI_Navigation_System
{
    // Sets the size of a pool block. At 16 bytes the type 10 functor does not fit, and creation
    // must return null instead of building it past the end of the block.
    unsigned int DetermineLargestNavigationFunctorSize() const override { return 16; }
};

TEST(Tolva_NavigationFunctorPoolTest, AFunctorBiggerThanItsBlockIsRefused)
{
    // The replacement has to be in place before InitialiseThis, which is called through GetThis.
    // The fixture is not used, as its SetUp would bring up the ordinary system.
    Tolva_AI_Navigation_System::Test_SetThis(new TinyPoolSystem);
    Tolva_AI_Navigation_System::GetThis()->InitialiseThis();
    EXPECT_EQ(Tolva_AI_Navigation_System::CreateNavigationFunctor(10), nullptr);
    Tolva_AI_Navigation_System::Shutdown();
}

// A project system that answers every record type with a record of its own
// (a combined record, so that it can be told from the engine's).
struct OwnRecordsSystem : Tolva_AI_Navigation_System
{
    // Returns a new record that the caller has to delete. The count and the last type let the test
    // see that it was asked, and for what.
    NavigationFunctorParams* CreateNavigationFunctorParams(int iType) override
    {
        ++m_iAsked;
        m_iLastType = iType;
        return new FromToCombinedNFParams();
    }
    int m_iAsked = 0;
    int m_iLastType = -1;
};

TEST(Tolva_NavigationFunctorRecordTest, FunctorRecordsComeFromTheProjectSystemOrTheEngine)
{
    FromToPathFindFunctor xFromTo;
    FromToCombinedPathFindFunctor xCombined;
    BreadthFirstFunctor xBreadth;
    InDirectionFunctor xInDirection;
    struct Case
    {
        NavigationFunctor const* pxFunctor;
        int iRecordType;
    } const axCases[] = {{&xFromTo, 10}, {&xCombined, 11}, {&xBreadth, 100}, {&xInDirection, 0}};

    // No system: the engine's own record of the functor's type.
    ASSERT_EQ(Tolva_AI_Navigation_System::GetThis(), nullptr);
    for (Case const& c : axCases)
    {
        std::unique_ptr<NavigationFunctorParams> pxParams(c.pxFunctor->CreateNFParams());
        ASSERT_NE(pxParams, nullptr) << c.iRecordType;
        EXPECT_TRUE(pxParams->IsBaseOrDerivativeOf(c.iRecordType)) << c.iRecordType;
        EXPECT_EQ(pxParams->IsBaseOrDerivativeOf(11), c.iRecordType == 11) << c.iRecordType;
    }

    // A project system is asked for the functor's type, and its record is the answer.
    auto* pxSystem = new OwnRecordsSystem;
    Tolva_AI_Navigation_System::Test_SetThis(pxSystem);
    pxSystem->InitialiseThis();
    for (Case const& c : axCases)
    {
        std::unique_ptr<NavigationFunctorParams> pxParams(c.pxFunctor->CreateNFParams());
        EXPECT_EQ(pxSystem->m_iLastType, c.iRecordType);
        ASSERT_NE(pxParams, nullptr) << c.iRecordType;
        EXPECT_TRUE(pxParams->IsBaseOrDerivativeOf(11)) << c.iRecordType;
    }
    // One request for each of the four functors, none of them made by InitialiseThis. The counters
    // are read before Shutdown, and pxSystem is not used after it.
    EXPECT_EQ(pxSystem->m_iAsked, 4);
    Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(Tolva_NavigationFunctorsTest, AsynchronousSearchSlicesAndQueue)
{
    Tolva_TestWaypointGrid::Build(20, 20);
    Path xPath;
    auto* pxSearch = static_cast<FromToPathFindFunctor*>(Tolva_AI_Navigation_System::CreateNavigationFunctor(10));
    ASSERT_NE(pxSearch, nullptr);
    pxSearch->SetOutputPath(&xPath);
    ASSERT_TRUE(pxSearch->SetFromToPos(At(0, 0), At(19, 19)));
    // Crossing 400 waypoints takes more than the first slice, so the call leaves the search queued
    // and returns kiStatusWorking.
    ASSERT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch), kiStatusWorking);
    EXPECT_TRUE(Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(pxSearch));
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(pxSearch));
    // Queued twice: refused, still queued once.
    EXPECT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch), kiStatusWorking);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetAsynchSearches().size(), 1u);
    unsigned int uFrames = 0;
    // The frame limit turns a search that never finishes into a failed check instead of an endless
    // loop.
    while (pxSearch->GetStatus() == kiStatusWorking && uFrames < 1000)
    {
        Tolva_AI_Navigation_System::Update();
        ++uFrames;
    }
    EXPECT_EQ(pxSearch->GetStatus(), kiStatusDone);
    EXPECT_GT(uFrames, 1u);
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(pxSearch));
    // On a four-connected grid the shortest way from corner to corner is 19 steps in x and 19 in
    // z.
    EXPECT_FLOAT_EQ(GetPathLength(xPath), 38.0f);

    // Refinement of the same path, then a short search done at once.
    auto* pxRefine = static_cast<PathRefineFunctor*>(Tolva_AI_Navigation_System::CreateNavigationFunctor(510));
    pxRefine->SetPath(&xPath);
    int iStatus = Tolva_AI_Navigation_System::AsynchRefineRoute(pxRefine);
    EXPECT_EQ(iStatus, kiStatusWorking); // 40 points: more than one slice
    EXPECT_TRUE(Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(pxRefine));
    // The refinement is taken off its list by hand and given up unfinished, then destroyed.
    Tolva_AI_Navigation_System::AsynchStopRefiningRoute(pxRefine);
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(pxRefine));
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxRefine);

    // The finished functor is given new ends and used again. Two links fit in the first slice, so
    // the call returns kiStatusDone and nothing is queued.
    ASSERT_TRUE(pxSearch->SetFromToPos(At(0, 0), At(2, 0)));
    EXPECT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch), kiStatusDone);
    EXPECT_FALSE(Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(pxSearch));
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxSearch);
}

// Brains on the workers create, queue and destroy functors while the frame
// step gives the queue its slices: every search still ends where it should.
TEST_F(Tolva_NavigationFunctorsTest, WorkersMayQueueAndDestroyFunctorsWhileTheQueueRuns)
{
    Tolva_TestWaypointGrid::Build(20, 20);
    constexpr unsigned int kuThreads = 4, kuRounds = 40;
    std::atomic<unsigned int> uRunning{kuThreads}, uWrong{0};
    std::vector<std::thread> xThreads;
    for (unsigned int t = 0; t < kuThreads; ++t)
        xThreads.emplace_back([&, t] {
            for (unsigned int r = 0; r < kuRounds; ++r)
            {
                // The queued search writes its result here, so the path must outlive it.
                // DestroyNavigationFunctor, at the end of the round, takes an unfinished search
                // off the queue before this goes out of scope.
                Path xPath;
                auto* pxSearch = static_cast<FromToPathFindFunctor*>(Tolva_AI_Navigation_System::CreateNavigationFunctor(10));
                if (!pxSearch)
                {
                    ++uWrong;
                    continue;
                }
                pxSearch->SetOutputPath(&xPath);
                pxSearch->SetFromToPos(At(0, t), At(19, 19 - t));
                Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch);
                // Every other search is abandoned half way, as a brain
                // leaving its movement does; the others are waited for (a
                // functor off the queue is no longer written).
                if (r % 2 == 0)
                    while (Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(pxSearch))
                        std::this_thread::yield();
                else
                    std::this_thread::yield();
                // Looked at in the waited-for rounds only. In the odd rounds the search may still
                // be in progress, so its status and path say nothing yet.
                if (r % 2 == 0 && (pxSearch->GetStatus() != kiStatusDone || !xPath.GetHead()))
                    ++uWrong;
                Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxSearch);
            }
            --uRunning;
        });
    // The main thread has to keep calling Update until the last worker is finished. Joining first
    // would hang, since workers wait for searches that advance only through these calls.
    while (uRunning.load() != 0)
        Tolva_AI_Navigation_System::Update();
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    EXPECT_EQ(uWrong.load(), 0u);
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
}

TEST_F(Tolva_NavigationFunctorsTest, DestroyingAQueuedFunctorUnqueuesIt)
{
    Tolva_TestWaypointGrid::Build(20, 20);
    NavigationFunctor* pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(10);
    auto* pxSearch = static_cast<FromToPathFindFunctor*>(pxFunctor);
    ASSERT_TRUE(pxSearch->SetFromToPos(At(0, 0), At(19, 19)));
    ASSERT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch), kiStatusWorking);
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
    Tolva_AI_Navigation_System::Update(); // nothing left to run (ASan: no use after free)

    // A functor on the stack leaves the list when it goes out of scope.
    {
        FromToPathFindFunctor xLocal;
        ASSERT_TRUE(xLocal.SetFromToPos(At(0, 0), At(19, 19)));
        ASSERT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(&xLocal), kiStatusWorking);
    }
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
}

TEST_F(Tolva_NavigationFunctorsTest, ASearchWhoseGraphIsReplacedFails)
{
    Tolva_TestWaypointGrid::Build(20, 20);
    FromToPathFindFunctor xSearch;
    ASSERT_TRUE(xSearch.SetFromToPos(At(0, 0), At(19, 19)));
    ASSERT_EQ(Tolva_AI_Navigation_System::AsynchSearchWaypoints(&xSearch), kiStatusWorking);
    // The search stopped between slices with indices of up to 399 in hand, and the new grid has
    // nine waypoints. The next Update must fail it and take it off the list, not carry on with the
    // old indices.
    Tolva_TestWaypointGrid::Build(3, 3);
    Tolva_AI_Navigation_System::Update();
    EXPECT_EQ(xSearch.GetStatus(), kiStatusFailed);
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetAsynchSearches().empty());
}

TEST_F(Tolva_NavigationFunctorsTest, ParamsRecordsRoundTripAndCopy)
{
    Tolva_AI_Navigation_System* pxSystem = Tolva_AI_Navigation_System::GetThis();
    for (int iType : {0, 10, 11, 100})
    {
        std::unique_ptr<NavigationFunctorParams> pxParams(pxSystem->CreateNavigationFunctorParams(iType));
        ASSERT_NE(pxParams, nullptr) << iType;
        EXPECT_TRUE(pxParams->IsBaseOrDerivativeOf(iType));
        // A combined record, 11, also counts as a 10. Unlike the functors, records do not all
        // count as a 0: only the type 0 record does.
        EXPECT_EQ(pxParams->IsBaseOrDerivativeOf(10), iType == 10 || iType == 11);
        EXPECT_EQ(pxParams->IsBaseOrDerivativeOf(0), iType == 0);
    }
    EXPECT_EQ(pxSystem->CreateNavigationFunctorParams(1000), nullptr);

    FromToCombinedNFParams xCombined;
    xCombined.m_xKeepAwayPosition = {1.0f, 2.0f, 3.0f};
    xCombined.m_fKeepAwayDistance = 4.5f;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xCombined.WriteToChunkStream(xOut);
    // The versions take 4 bytes each; the fields are three floats of position and one of distance.
    EXPECT_EQ(xOut.GetPosition(), 12u + 16u); // three versions, then the fields
    FromToCombinedNFParams xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xBack.m_xKeepAwayPosition.z, 3.0f);
    EXPECT_EQ(xBack.m_fKeepAwayDistance, 4.5f);

    // Into functor 11 and back; a record of another kind changes nothing.
    FromToCombinedPathFindFunctor xFunctor;
    xFunctor.SetNFParams(nullptr, xBack);
    EXPECT_EQ(xFunctor.m_fKeepAwayDistance, 4.5f);
    BreadthFirstNFParams xRange;
    xRange.m_fRange = 7.0f;
    // A breadth-first record is not one that this functor takes its values from, so the distance
    // set from xBack has to stay at 4.5.
    xFunctor.SetNFParams(nullptr, xRange);
    EXPECT_EQ(xFunctor.m_fKeepAwayDistance, 4.5f);
    BreadthFirstFunctor xBreadth;
    xBreadth.SetNFParams(nullptr, xRange);
    EXPECT_EQ(xBreadth.m_fRange, 7.0f);
    BreadthFirstNFParams xFilled;
    xBreadth.FillNFParams(xFilled);
    EXPECT_EQ(xFilled.m_fRange, 7.0f);
    std::unique_ptr<NavigationFunctorParams> pxOwn(xBreadth.CreateNFParams());
    EXPECT_TRUE(pxOwn->IsBaseOrDerivativeOf(100));
}

TEST(Tolva_NavigationRecordTest, RecordsRefuseUnknownVersionsAndShortBytes)
{
    struct Case
    {
        std::vector<unsigned int> xWords;
        bool bReads;
    } const axCases[] = {
        {{0u, 0u, 0x41200000u}, true},  // version 0, base 0, range 10.0
        {{1u, 0u, 0x41200000u}, false}, // a newer version
        {{0u, 1u, 0x41200000u}, false}, // a newer base
        {{0u, 0u}, false},              // cut short
        {{0u, 0u, 0x7FC00000u}, false}, // NaN range
    };
    for (Case const& rxCase : axCases)
    {
        BreadthFirstNFParams xParams;
        Tolva_Chunk_Memory_Stream xIn(rxCase.xWords.data(), static_cast<unsigned int>(rxCase.xWords.size() * 4));
        EXPECT_EQ(xParams.ReadFromChunkStream(xIn), rxCase.bReads);
        // A refused record leaves the default of 20 untouched, even when the fault is found only
        // in the range, the last word.
        EXPECT_EQ(xParams.m_fRange, rxCase.bReads ? 10.0f : 20.0f);
    }

    PathPoint xPoint;
    xPoint.m_usWaypoint = 77;
    xPoint.m_ucLink = 2;
    xPoint.m_ucFlags = 1;
    xPoint.m_xPosition = {1.5f, -2.0f, 3.25f};
    Tolva_Chunk_Memory_Stream xOut(32u);
    xPoint.WriteToChunkStream(xOut);
    ASSERT_EQ(xOut.GetPosition(), 20u);
    PathPoint xBack;
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), 20u);
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    }
    EXPECT_EQ(xBack.m_usWaypoint, 77);
    EXPECT_EQ(xBack.m_ucLink, 2);
    EXPECT_EQ(xBack.m_ucFlags, 1);
    EXPECT_EQ(xBack.m_xPosition.z, 3.25f);
    PathPoint xShort;
    // One byte short, so just the last field is cut. The waypoint comes earlier in the record, yet
    // it keeps its default: a failed read must not leave a half-filled point.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), 19u);
    EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
    EXPECT_EQ(xShort.m_usWaypoint, kusNoWaypoint);
}
} // namespace tolva_navigation_functors_test
