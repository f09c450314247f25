// The game's search rules and functors: test params, the from-to costs and
// their switches, the noisy, exposure, threat and circling searches, the
// noisy refiner, and the position selectors (line of fire, cover, splines).
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace zt_navigation_functors_test
{
using namespace Tolva_Navigation;

Tolva_Vector_3 At(float x, float z = 0.0f)
{
    return {x, 0.0f, z};
}

// Each test builds its own small waypoint grid after SetUp. Waypoints are numbered along x first,
// so in a grid 4 wide waypoint 4 is the first of the second row. Costs are checked either on a
// single hand-made step or by running a whole search.
class ZT_Navigation_FunctorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        ZT_LockSpace::Initialise();
    }
    void TearDown() override
    {
        // The neighbours a test installs are local objects of its body and are gone by now. The
        // pointer has to be cleared so that nothing calls through it later.
        ZT_Navigation_Neighbours::Install(nullptr);
        ZT_LockSpace::Shutdown();
        ZT_WaypointLOFData::Shutdown();
        Tolva_AI_Navigation_System::Shutdown();
    }
    // The link must exist, as the result is dereferenced unchecked.
    static Tolva_AI_NavConnection& Link(unsigned int uFrom, unsigned int uTo)
    {
        return *Tolva_AI_Navigation_System::GetWaypointLink(uFrom, uTo);
    }
    // Links are directed, and each direction has its own flags. The flags are added to those
    // already set.
    static void FlagBoth(unsigned int uA, unsigned int uB, uint16_t usFlags)
    {
        Link(uA, uB).m_usFlags |= usFlags;
        Link(uB, uA).m_usFlags |= usFlags;
    }
    // Builds by hand the record of one step, so that a cost hook can be called without running a
    // search. Only the two waypoints and their link are filled in; the two must be linked.
    static SearchData Step(unsigned int uFrom, unsigned int uTo)
    {
        SearchData xData;
        xData.m_usCurrent = static_cast<uint16_t>(uFrom);
        xData.m_pxCurrent = Tolva_AI_Navigation_System::GetWaypoint(uFrom);
        xData.m_pxLink = &Link(uFrom, uTo);
        xData.m_usNeighbour = static_cast<uint16_t>(uTo);
        xData.m_pxNeighbour = Tolva_AI_Navigation_System::GetWaypoint(uTo);
        return xData;
    }
    // The reset makes the result exactly uWeight, whatever weight an earlier case left behind.
    static void SetWeight(unsigned int uWaypoint, unsigned int uWeight)
    {
        Tolva_AI_Navigation_System::ResetWaypointWeight(uWaypoint);
        Tolva_AI_Navigation_System::AddWaypointWeight(uWaypoint, uWeight);
    }
    // Returns a new copy of the system's params, so a test can change switches without touching
    // the shared ones. The tests hand it to SetTestParams and never delete it themselves.
    static ZT_TestParams* GameParams() { return new ZT_TestParams(ZT_Navigation_System::GetTestParams()); }
    // Waypoint line-of-fire data in which every waypoint sees every other.
    static void AllSeeAll(unsigned int uCount)
    {
        ZT_WaypointLOFData& rxData = ZT_WaypointLOFData::GetInstance();
        rxData.InitialiseData(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // A window gives the first and last waypoint a row covers, and bit b stands for
            // waypoint first + b. Rows look only upwards from their own number, so a pair is
            // stored once, with the lower waypoint. With 5 waypoints, row 2 covers 2 to 4 in bits
            // 0 to 2.
            rxData.SetWindow(u, static_cast<uint16_t>(u), static_cast<uint16_t>(uCount - 1));
            for (unsigned int b = 0; b < uCount - u; ++b)
                rxData.SetBit(u, b, true);
        }
    }
};

TEST_F(ZT_Navigation_FunctorsTest, TestParamsRulesForSpecialLinksMovesAndLadders)
{
    Tolva_TestWaypointGrid::Build(2, 1);
    Tolva_AI_NavConnection xLink;
    // A copy, so that changing its flags leaves the graph alone.
    Tolva_AI_NavVertex xWaypoint = *Tolva_AI_Navigation_System::GetWaypoint(0);
    ZT_TestParams xParams = ZT_Navigation_System::GetTestParams();
    struct Case
    {
        uint16_t usFlags;
        bool bAllowSpecial, bForbidMoves, bPenalty;
        bool bValid;
        float fCost;
        bool bRemovable;
    };
    // Validity, cost and removability are decided separately. A ladder costs 10 m extra even when
    // moves and ladders are forbidden and the link is invalid, and the context move penalty adds
    // 100 m to the 10. Ladders and context moves cannot be removed, while an invalid special link
    // still can.
    Case const axCases[] = {
        {0, false, false, false, true, 0.0f, true},
        {kusLinkFlagLadder, false, false, false, true, 10.0f, false},
        {kusLinkFlagContextMove, false, false, false, true, 10.0f, false},
        {kusLinkFlagContextMove, false, false, true, true, 110.0f, false},
        {kusLinkFlagLadder, false, true, false, false, 10.0f, false},
        {kusLinkFlagSpecialGame, false, false, false, false, 0.0f, true},
        {kusLinkFlagSpecialGame, true, false, false, true, 0.0f, true},
        {2 /* "Fall" is excluded */, false, false, false, false, 0.0f, true},
    };
    for (Case const& c : axCases)
    {
        xLink.m_usFlags = c.usFlags;
        xParams.m_bAllowSpecialLinks = c.bAllowSpecial;
        xParams.m_bForbidMovesAndLadders = c.bForbidMoves;
        xParams.m_bContextMovePenalty = c.bPenalty;
        EXPECT_EQ(xParams.IsValidLink(xLink), c.bValid) << c.usFlags;
        EXPECT_FLOAT_EQ(xParams.GetTraversalCost(xLink), c.fCost) << c.usFlags;
        EXPECT_EQ(xParams.IsLinkValidForRemoval(xLink), c.bRemovable) << c.usFlags;
    }
    xParams.m_bAllowSpecialLinks = false;
    EXPECT_TRUE(xParams.IsValidWaypoint(xWaypoint));
    xWaypoint.m_usFlags = kusWaypointFlagSpecial;
    EXPECT_FALSE(xParams.IsValidWaypoint(xWaypoint));
    xParams.m_bAllowSpecialLinks = true;
    EXPECT_TRUE(xParams.IsValidWaypoint(xWaypoint));
    for (uint16_t usFlag : {uint16_t(0x10), uint16_t(0x100)})
    {
        xWaypoint.m_usFlags = usFlag;
        EXPECT_FALSE(xParams.IsWaypointValidForRemoval(xWaypoint)) << usFlag;
    }
    // The clone has to keep the derived type, or the cast on the next line would not be valid and
    // the game's own switches would be lost.
    std::unique_ptr<TestParams> pxClone(xParams.Clone());
    EXPECT_TRUE(static_cast<ZT_TestParams&>(*pxClone).m_bAllowSpecialLinks);
}

TEST_F(ZT_Navigation_FunctorsTest, RouteCopiesOfTestParamsSetTheLinkCostAndResolveFlags)
{
    TestParams xEngine;
    xEngine.m_fRadiusMargin = 0.75f;
    ZT_TestParams xGame;
    xGame.m_bAllowSpecialLinks = true;
    xGame.m_fRadiusMargin = 0.5f;
    struct Case
    {
        TestParams const* pxFrom;
        bool bSwapped, bWeightsAsCost, bResolve;
        float fMargin;
        bool bSpecial;
    };
    // The two flags are always opposite: unswapped ends charge weights as cost, and swapped ends
    // resolve the destination. The source arrives as the base type, so the copy has to find out at
    // run time whether it has game values to keep; from engine params the special link switch
    // stays at its default.
    Case const axCases[] = {{&xEngine, false, true, false, 0.75f, false},
                            {&xEngine, true, false, true, 0.75f, false},
                            {&xGame, false, true, false, 0.5f, true},
                            {&xGame, true, false, true, 0.5f, true}};
    for (Case const& c : axCases)
    {
        ZT_TestParams const xCopy = ZT_TestParams::CopyForRoute(*c.pxFrom, c.bSwapped);
        EXPECT_EQ(xCopy.m_bWeightsAsCost, c.bWeightsAsCost) << c.bSwapped;
        EXPECT_EQ(xCopy.m_bResolveDestination, c.bResolve) << c.bSwapped;
        EXPECT_FLOAT_EQ(xCopy.m_fRadiusMargin, c.fMargin) << "the base values are the source's";
        EXPECT_EQ(xCopy.m_bAllowSpecialLinks, c.bSpecial) << "the game's own values are kept";
    }
}

TEST_F(ZT_Navigation_FunctorsTest, FromToCostsWeightsAndContextMoves)
{
    Tolva_TestWaypointGrid::Build(3, 1);
    FlagBoth(1, 2, kusLinkFlagContextMove);
    struct Case
    {
        unsigned int uWeight;
        bool bWeightsAsCost;
        float fCost;
    };
    // Weights up to 20 are free. Above that the whole weight counts at 5 m a unit, not just the
    // excess: 1 + 21 x 5 = 106 and 1 + 255 x 5 = 1276. The weight charged is that of the waypoint
    // being entered.
    Case const axCases[] = {{20, true, 1.0f}, {21, true, 106.0f}, {21, false, 1.0f}, {255, true, 1276.0f}};
    for (Case const& c : axCases)
    {
        ZT_FromToPathFindFunctor xSearch;
        ZT_TestParams* pxParams = GameParams();
        pxParams->m_bWeightsAsCost = c.bWeightsAsCost;
        xSearch.SetTestParams(pxParams);
        SetWeight(1, c.uWeight);
        EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(0, 1)), c.fCost) << c.uWeight;
    }
    SetWeight(1, 0);
    // The context move costs 1 m + 10 extra; x 400 under either rule, both multiply.
    ZT_FromToPathFindFunctor xPenalised;
    xPenalised.SetTestParams(GameParams());
    EXPECT_FLOAT_EQ(xPenalised.CalculateTraversalCost(Step(1, 2)), 11.0f);
    xPenalised.m_bPenaliseContextMoves = true;
    EXPECT_FLOAT_EQ(xPenalised.CalculateTraversalCost(Step(1, 2)), 4400.0f);
    ZTFromToIgnoreVaultLinks xVault;
    xVault.SetTestParams(GameParams());
    EXPECT_FLOAT_EQ(xVault.CalculateTraversalCost(Step(1, 2)), 4400.0f);
    EXPECT_FLOAT_EQ(xVault.CalculateTraversalCost(Step(0, 1)), 1.0f);
    // Both factors now apply, 11 x 400 x 400. The vault search applies its own factor even with
    // this switch off.
    xVault.m_bPenaliseContextMoves = true;
    EXPECT_FLOAT_EQ(xVault.CalculateTraversalCost(Step(1, 2)), 1760000.0f);
}

// Params of another type: the search takes the virtual hooks.
struct OtherParams : ZT_TestParams
{
    // A clone must stay an OtherParams, or a copied object would no longer count as another type.
    TestParams* Clone() const override { return new OtherParams(*this); }
};

TEST_F(ZT_Navigation_FunctorsTest, InlinedRulesFindTheSameRoutesAsTheHooks)
{
    Tolva_TestWaypointGrid::Build(8, 8);
    Tolva_TestWaypointGrid::BlockLinks(8, 8, 10);
    // Every seventh waypoint gets a weight on one side or the other of the limit of 20: even
    // numbers 15, which is free, odd numbers 40, which costs 200 m or closes the waypoint. Goals
    // 63 and 7 are themselves heavy.
    for (unsigned int u = 0; u < 64; u += 7)
        SetWeight(u, u % 2 ? 40 : 15);
    FlagBoth(9, 10, kusLinkFlagContextMove);
    FlagBoth(20, 28, kusLinkFlagLadder);
    FlagBoth(33, 34, kusLinkFlagSpecialGame);
    // The three low bits run through all eight combinations of the switches. Bit 2 sets the
    // penalty in the params and in the search together.
    for (int iSwitches = 0; iSwitches < 8; ++iSwitches)
    {
        // Puts the status of each search and the waypoints of its path into one list, so two runs
        // are equal only if they also fail on the same goals. One search object serves all four
        // goals, so nothing may carry over from one search to the next.
        auto const Route = [&](ZT_TestParams* pxParams) {
            pxParams->m_bWeightsAsCost = iSwitches & 1;
            pxParams->m_bAvoidHeavyWaypoints = iSwitches & 2;
            pxParams->m_bContextMovePenalty = iSwitches & 4;
            Path xPath;
            ZT_FromToPathFindFunctor xSearch;
            xSearch.m_bPenaliseContextMoves = iSwitches & 4;
            xSearch.SetTestParams(pxParams);
            xSearch.SetOutputPath(&xPath);
            std::vector<uint16_t> xWaypoints;
            for (unsigned int uTo : {63u, 7u, 56u, 36u})
            {
                xSearch.SetFromToPosAndWPID(At(0), 0, Tolva_AI_Navigation_System::GetWaypoint(uTo)->GetPosition(),
                                            static_cast<uint16_t>(uTo));
                xWaypoints.push_back(static_cast<uint16_t>(xSearch.Search()));
                for (PathElt const* pxElt = xPath.GetHead(); pxElt; pxElt = pxElt->m_pNext)
                    xWaypoints.push_back(pxElt->m_xData.m_usWaypoint);
            }
            return xWaypoints;
        };
        ZT_TestParams* pxInlined = GameParams();
        auto* pxHooked = new OtherParams;
        // This assigns the base part only: the object takes the system's values but remains an
        // OtherParams, so the type is the sole difference between the two runs.
        static_cast<ZT_TestParams&>(*pxHooked) = ZT_Navigation_System::GetTestParams();
        EXPECT_EQ(Route(pxInlined), Route(pxHooked)) << iSwitches;
    }

    // A heavy waypoint (21: 1 + 105 + 1 = 107 m) against a 113 m detour:
    // both ways cross it; at 2 m more of weight cost they would not.
    Tolva_TestWaypointGrid::Build(3, 2);
    SetWeight(1, 21);
    // The link cost is in hundredths of a metre, and only the direction from 3 to 4 is changed.
    // The detour 0, 3, 4, 5, 2 costs 1 + 110 + 1 + 1 = 113 m, which is why its path has five
    // elements and the direct one three.
    Link(3, 4).m_usCost100 = 11000;
    for (bool bInlined : {true, false})
    {
        ZT_TestParams* pxParams = bInlined ? GameParams() : new OtherParams;
        pxParams->m_bWeightsAsCost = true;
        Path xPath;
        ZT_FromToPathFindFunctor xSearch;
        xSearch.SetTestParams(pxParams);
        xSearch.SetOutputPath(&xPath);
        xSearch.SetFromToPosAndWPID(At(0), 0, At(2), 2);
        ASSERT_EQ(xSearch.Search(), kiStatusDone);
        EXPECT_EQ(xPath.GetCount(), 3u) << bInlined;
        Link(3, 4).m_usCost100 = 10000; // 103 m: now the detour is cheaper
        xSearch.SetFromToPosAndWPID(At(0), 0, At(2), 2);
        ASSERT_EQ(xSearch.Search(), kiStatusDone);
        EXPECT_EQ(xPath.GetCount(), 5u) << bInlined;
        // Restores the dear detour for the second pass of the loop.
        Link(3, 4).m_usCost100 = 11000;
    }
}

TEST_F(ZT_Navigation_FunctorsTest, AvoidingHeavyWaypointsCanLeaveNoRoute)
{
    Tolva_TestWaypointGrid::Build(3, 1);
    SetWeight(1, 21);
    for (bool bAvoid : {false, true})
    {
        Path xPath;
        ZT_FromToPathFindFunctor xSearch;
        ZT_TestParams* pxParams = GameParams();
        // Avoiding closes a waypoint above the weight limit instead of charging for it. In a
        // single row there is no way round waypoint 1, so the search fails.
        pxParams->m_bAvoidHeavyWaypoints = bAvoid;
        xSearch.SetTestParams(pxParams);
        xSearch.SetOutputPath(&xPath);
        ASSERT_TRUE(xSearch.SetFromToPos(At(0), At(2)));
        EXPECT_EQ(xSearch.Search(), bAvoid ? kiStatusFailed : kiStatusDone) << bAvoid;
    }
}

TEST_F(ZT_Navigation_FunctorsTest, NoisySearchAddsNoiseOnlyAwayFromBothEnds)
{
    Tolva_TestWaypointGrid::Build(20, 1);
    ZT_Noisy_FromToPathFindFunctor xSearch;
    xSearch.SetTestParams(GameParams());
    xSearch.SetFromToPosAndWPID(At(0), 0, At(19), 19);
    // 5 m from the destination: no random term, only the last step.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(14, 15)), (1.0f + 1.0f) * 30.0f);
    // Within sqrt 10 m of the start: none either.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(3, 4)), 60.0f);
    // Waypoint 8 is more than sqrt 10 m from the start and 11 m from the destination, so a random
    // term of at least 1 and below 10 is added before the factor of 30. That puts the cost from 90
    // up to but not including 360; repeated draws check both bounds.
    for (int i = 0; i < 20; ++i)
    {
        float const fCost = xSearch.CalculateTraversalCost(Step(8, 9));
        EXPECT_GE(fCost, (1.0f + 1.0f + 1.0f) * 30.0f);
        EXPECT_LT(fCost, (1.0f + 10.0f + 1.0f) * 30.0f);
    }
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(18, 19)), 60.0f);
}

TEST_F(ZT_Navigation_FunctorsTest, ExposureSearchScalesByVisibilityWidth)
{
    Tolva_TestWaypointGrid::Build(30, 1);
    ZT_WaypointLOFData& rxData = ZT_WaypointLOFData::GetInstance();
    rxData.InitialiseData(30);
    // The width is last minus first, not a count of waypoints, so a window holding one waypoint
    // has width 0. The cost takes the width of the waypoint being left: the step from 12 to 13 is
    // free although waypoint 13 has an empty window.
    rxData.SetWindow(10, 11, 13); // width 2
    rxData.SetWindow(12, 13, 13); // width 0
    ZT_SimpleAverageLOF_FromToPathFindFunctor xSearch;
    xSearch.SetTestParams(GameParams());
    xSearch.SetFromToPosAndWPID(At(0), 0, At(20), 20);
    ASSERT_TRUE(xSearch.VerifyInputData());
    // L = 20: near limit 6 m of the destination, far limit 30 m.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(10, 9)), (1.0f + 1.0f) * 10.0f * 2.0f);
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(12, 13)), 0.0f) << "width 0 costs nothing";
    // Waypoint 16 is 4 m from the destination, inside the near limit of 6 m, so its empty window
    // does not matter and the plain link length is charged.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(16, 17)), 1.0f) << "near the destination";
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(2, 3)), 1.0f) << "within 5 m of the start, towards the destination";
    // An empty window's width, as a 16-bit difference, is 0xFFFF.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(11, 12)), (1.0f + 1.0f) * 10.0f * 65535.0f);
}

TEST_F(ZT_Navigation_FunctorsTest, ThreatSearchDoublesWhereTheThreatSeesAndQuartersItsEstimate)
{
    Tolva_TestWaypointGrid::Build(5, 1);
    ZTFromToWithThreatLOFDataPathFindFunctor xSearch;
    xSearch.SetTestParams(GameParams());
    xSearch.SetFromToPosAndWPID(At(0), 0, At(4), 4);
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(1, 2)), 1.0f) << "no avoided waypoint";
    AllSeeAll(5);
    // First above last makes the window empty. Waypoint 1 is lower than the threat's waypoint 4,
    // so the pair is looked up in this row and comes out as unseen.
    ZT_WaypointLOFData::GetInstance().SetWindow(1, 2, 1); // waypoint 1 sees nothing above it
    ASSERT_TRUE(xSearch.SetLOFAvoidWaypointID(At(4)));
    // A position too far from the graph is refused, and the waypoint set before it is kept.
    EXPECT_FALSE(xSearch.SetLOFAvoidWaypointID(At(400)));
    EXPECT_EQ(xSearch.m_usAvoidWaypoint, 4u);
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(2, 3)), 2.0f);
    // The waypoint being left decides. Waypoint 2 is seen from 4, yet the step from 1 to 2 is not
    // doubled because waypoint 1 is hidden.
    EXPECT_FLOAT_EQ(xSearch.CalculateTraversalCost(Step(1, 2)), 1.0f);
    // The estimate starts from the waypoint being entered: 2 m from waypoint 2 to the goal,
    // divided by 4.
    EXPECT_FLOAT_EQ(xSearch.EstimateCostToGoal(Step(1, 2)), 0.5f);

    std::unique_ptr<NavigationFunctorParams> pxRecord(xSearch.CreateNFParams());
    ASSERT_NE(pxRecord, nullptr);
    xSearch.FillNFParams(*pxRecord);
    auto const& rxThreat = static_cast<ZTFromToWithThreatLOFNFParams&>(*pxRecord).m_xThreat;
    // The record carries the threat as a position inside a variant value, so the pointer is null
    // if another type is stored. It is checked before it is read.
    ASSERT_NE(rxThreat.GetValue().GetValuePointer<Tolva_Vector_3>(), nullptr);
    EXPECT_FLOAT_EQ(rxThreat.GetValue().GetValuePointer<Tolva_Vector_3>()->x, 4.0f);
    BreadthFirstNFParams xWrong;
    xSearch.SetNFParams(nullptr, xWrong);
    EXPECT_EQ(xSearch.m_usAvoidWaypoint, 4u) << "a record of another kind changes nothing";
}

TEST_F(ZT_Navigation_FunctorsTest, CirclingSearchNeverEndsOnItsStartOrALock)
{
    Tolva_TestWaypointGrid::Build(4, 4);
    // The locks sit on waypoints 1 and 4, the two grid neighbours of the start. With a minimum
    // distance of 0 the start and these two would otherwise be the nearest places to end on, so
    // the search has to go past all three.
    ZT_LockSpace::RegisterLock(At(1), 5, 0, 1.0f);
    ZT_LockSpace::RegisterLock(At(0, 1), 5, 0, 1.0f);
    Path xPath;
    ZT_CircleAwayFromInRangePathFindFunctor xSearch;
    xSearch.SetOutputPath(&xPath);
    xSearch.m_xRangeCentre = At(1.5f, 1.5f);
    xSearch.m_fRangeSqd = 100.0f;
    ASSERT_TRUE(xSearch.SetFromPos(At(0), At(0), 0.0f)); // every waypoint is far enough
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    uint16_t const usEnd = xSearch.GetGoalWPID();
    EXPECT_NE(usEnd, 0u);
    EXPECT_NE(usEnd, 1u);
    EXPECT_NE(usEnd, 4u);

    FlagBoth(0, 1, kusLinkFlagLadder);
    xSearch.m_bSkipMovesAndLadders = true;
    EXPECT_TRUE(xSearch.ShouldIgnoreLink(Step(0, 1)));
    // The link to waypoint 4 carries no flag, so the switch does not affect it.
    EXPECT_FALSE(xSearch.ShouldIgnoreLink(Step(0, 4)));
}

TEST_F(ZT_Navigation_FunctorsTest, NoisyRefinerStripsPastSixMetresOnlyNearItsReference)
{
    Tolva_TestWaypointGrid::Build(12, 1);
    // Finds the straight 11 m route, refines it, and returns the number of elements left with the
    // longest leg between two of them. The row is straight and open, so differences between runs
    // come from the reference position alone.
    auto const Refined = [](Tolva_Vector_3 const& xReference) {
        Path xPath;
        FromToPathFindFunctor xSearch;
        xSearch.SetOutputPath(&xPath);
        EXPECT_TRUE(xSearch.SetFromToPos(At(0), At(11)));
        EXPECT_EQ(xSearch.Search(), kiStatusDone);
        ZT_NoisyRefineFunctor xRefine;
        xRefine.m_xReferencePosition = xReference;
        xRefine.SetPath(&xPath);
        EXPECT_EQ(xRefine.Refine(), kiStatusDone);
        float fLongest = 0.0f;
        for (PathElt const* pxElt = xPath.GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
            fLongest = std::max(fLongest, (pxElt->m_pNext->m_xData.m_xPosition - pxElt->m_xData.m_xPosition).Magnitude());
        return std::make_pair(xPath.GetCount(), fLongest);
    };
    // The zero vector counts as no reference. At no more than 6 m a leg, 11 m needs at least two
    // legs, hence more than two elements.
    auto const xPlain = Refined(Tolva_Vector_3());
    EXPECT_LE(xPlain.second, 6.0f + 1e-4f) << "no reference: nothing stripped past 6 m";
    EXPECT_GT(xPlain.first, 2u);
    auto const xNear = Refined(At(8));
    EXPECT_GT(xNear.second, 6.0f);
    EXPECT_LT(xNear.first, xPlain.first);
}

TEST_F(ZT_Navigation_FunctorsTest, LineOfFireSelectorsSkipTheTargetAndHookedWaypoints)
{
    Tolva_TestWaypointGrid::Build(5, 1);
    AllSeeAll(5);
    struct Case
    {
        unsigned int uStart;
        uint16_t usFound;
    };
    // The start itself qualifies unless it lies exactly on the target.
    Case const axCases[] = {{0, 1}, {2, 2}};
    for (Case const& c : axCases)
    {
        ZT_BreadthFirst_WithLOFAtRange_Functor xSearch;
        xSearch.m_usTargetWaypoint = 0;
        xSearch.m_xTargetPosition = At(0);
        ASSERT_TRUE(xSearch.SetSearchStartPosition(At(static_cast<float>(c.uStart))));
        ASSERT_EQ(xSearch.Search(), kiStatusDone);
        EXPECT_EQ(xSearch.m_usFoundWaypoint, c.usFound) << c.uStart;
        EXPECT_FLOAT_EQ(xSearch.m_xFoundPosition.x, static_cast<float>(c.usFound));
    }
    ZT_BreadthFirst_WithLOFAtRange_Functor xLocked;
    // The place is chosen so that a small lock blocks waypoint 1 and not waypoint 2. It lies 0.1 m
    // from the first and 1.1 m from the second, and even a question 2 m wide reaches only 0.05 + 1
    // = 1.05 m.
    ZT_LockSpace::RegisterLock(At(0.9f), 5, 0, 0.1f);
    xLocked.m_usTargetWaypoint = 0;
    ASSERT_TRUE(xLocked.SetSearchStartPosition(At(0)));
    ASSERT_EQ(xLocked.Search(), kiStatusDone);
    EXPECT_EQ(xLocked.m_usFoundWaypoint, 2u) << "a locked waypoint is passed over";

    // Across a ladder: the waypoint it reaches is skipped; the start never qualifies.
    FlagBoth(0, 1, kusLinkFlagLadder);
    // Skipping waypoint 1 does not close the way through it: the search still expands it and
    // reaches waypoint 2 over a plain link.
    ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor xHooks;
    ASSERT_TRUE(xHooks.SetSearchStartPosition(At(0)));
    ASSERT_EQ(xHooks.Search(), kiStatusDone);
    EXPECT_EQ(xHooks.m_usFoundWaypoint, 2u);

    ZT_WaypointLOFData::Shutdown();
    ZT_BreadthFirst_WithLOFAtRange_Functor xNoData;
    xNoData.m_usTargetWaypoint = 0;
    // Waypoint 2 was accepted at once with data present, so the failure comes from the missing
    // data and not from the choice of start.
    ASSERT_TRUE(xNoData.SetSearchStartPosition(At(2)));
    EXPECT_EQ(xNoData.Search(), kiStatusFailed) << "no line-of-fire data: nothing is found";
}

TEST_F(ZT_Navigation_FunctorsTest, DirectionalSelectorTakesAWaypointAheadThatSeesTheStart)
{
    // Each waypoint sees only its neighbours: the target (9) is seen from 8
    // on, the start (0) from 1.
    Tolva_TestWaypointGrid::Build(10, 1);
    ZT_WaypointLOFData& rxData = ZT_WaypointLOFData::GetInstance();
    rxData.InitialiseData(10);
    for (unsigned int u = 0; u < 10; ++u)
    {
        // The pair 8 and 9 is stored in row 8, and 0 and 1 in row 0, so each selector has one
        // matching waypoint next to the place it cares about.
        rxData.SetWindow(u, static_cast<uint16_t>(u), static_cast<uint16_t>(std::min(u + 1, 9u)));
        rxData.SetBit(u, 0, true);
        rxData.SetBit(u, 1, true);
    }
    ZT_BreadthFirst_WithLOFAtRange_Functor xPlain;
    ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor xAhead;
    // Waypoint 1 lies along this direction and sees the start. It does not see the target at 9, so
    // the directional selector accepts it on other grounds than the plain one.
    xAhead.m_xPreferredDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    for (ZT_BreadthFirst_WithLOFAtRange_Functor* pxSearch : {&xPlain, static_cast<ZT_BreadthFirst_WithLOFAtRange_Functor*>(&xAhead)})
    {
        pxSearch->m_usTargetWaypoint = 9;
        pxSearch->m_xTargetPosition = At(9);
        ASSERT_TRUE(pxSearch->SetSearchStartPosition(At(0)));
        ASSERT_EQ(pxSearch->Search(), kiStatusDone);
    }
    EXPECT_EQ(xPlain.m_usFoundWaypoint, 8u) << "the nearest that sees the target";
    EXPECT_EQ(xAhead.m_usFoundWaypoint, 1u) << "ahead and seeing the start";
    EXPECT_FLOAT_EQ(xAhead.m_fBestValue, 1.0f) << "the best value is its path distance";
}

// A cover point with fixed answers per destination.
struct Cover : ZT_CoverCandidate
{
    unsigned int uGuid = 1;
    Tolva_Vector_3 xAt;
    // 999 is the value these tests use for no waypoint and for no guid.
    unsigned int uWaypoint = 999;
    bool bUsable = true;
    bool bCoverAndSee = false, bCover = false, bDirection = false;
    unsigned int GetGuid() const override { return uGuid; }
    Tolva_Vector_3 GetPosition() const override { return xAt; }
    unsigned int GetNearestWaypoint() const override { return uWaypoint; }
    bool CanUse(unsigned int) const override { return bUsable; }
    // The flag chooses which of two separate answers is given, so a test can grant one without the
    // other.
    bool ProvidesCoverFrom(Tolva_Vector_3 const&, bool bDirectionOnly) const override { return bDirectionOnly ? bDirection : bCover; }
    bool ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const&) const override { return bCoverAndSee; }
};

TEST_F(ZT_Navigation_FunctorsTest, CoverScoresAgainstPrioritisedDestinations)
{
    Tolva_TestWaypointGrid::Build(5, 1, 10.0f);
    Tolva_Vector_3 const axThreats[] = {At(40), At(30), At(20), At(10)};
    ZT_BreadthFirst_Cover_Functor xSearch;
    xSearch.Initialise(At(0), axThreats, 3, 999, 50.0f);
    Cover xBest;
    xBest.bCoverAndSee = true;
    // A usable cover starts at 2. Each destination adds a rating, 3 for covering and seeing and 2
    // for covering, times 100, 10 and 1 in order of priority: 2 + 300 + 30 + 3 = 335. A fourth
    // destination counts for nothing.
    EXPECT_EQ(xSearch.CalculateCoverScore(xBest, false), 335u);
    struct Level
    {
        unsigned int uLevel, uBestScore;
        bool bFound;
    };
    // The bar is the level times 111: 333 at level 3 and 111 at level 1. Reaching it exactly is
    // enough.
    Level const axLevels[] = {{3, 335, true}, {3, 332, false}, {3, 333, true}, {1, 111, true}, {1, 110, false}};
    for (Level const& l : axLevels)
    {
        xSearch.m_uAcceptanceLevel = l.uLevel;
        xSearch.m_uBestScore = l.uBestScore;
        EXPECT_EQ(xSearch.HasFoundPosition(), l.bFound) << l.uLevel << " " << l.uBestScore;
    }

    // Later destinations also count a waypoint the destination cannot see.
    AllSeeAll(5);
    ZT_WaypointLOFData::GetInstance().SetWindow(1, 2, 1);
    Cover xHidden;
    xHidden.uWaypoint = 1;
    ZT_BreadthFirst_Cover_Functor xFour;
    xFour.Initialise(At(0), axThreats, 4, 999, 50.0f);
    // Destinations at waypoints 4, 3, 2, 1: only waypoint 1 (the fourth, x 0) cannot be seen... it sees
    // nothing above it, so 2 to 4 cannot see it either: 2 + 0 + 20 + 2 + 0.
    EXPECT_EQ(xFour.CalculateCoverScore(xHidden, false), 24u);

    Cover xRejected = xBest;
    // A refused cover scores 1, below the 2 that a usable cover gets even with no protection at
    // all.
    xRejected.bUsable = false;
    EXPECT_EQ(xSearch.CalculateCoverScore(xRejected, false), 1u);
    // The distance is squared. The cover stands on the start itself, so any minimum above 0
    // refuses it unless the distance tests are skipped.
    xSearch.m_fMinDistanceFromStartSqd = 1.0f;
    EXPECT_EQ(xSearch.CalculateCoverScore(xBest, false), 1u) << "nearer the start than the minimum";
    EXPECT_EQ(xSearch.CalculateCoverScore(xBest, true), 335u) << "distance tests skipped";
}

TEST_F(ZT_Navigation_FunctorsTest, CoverChoiceHonoursMinimaTiesAndLocks)
{
    Tolva_TestWaypointGrid::Build(5, 1, 10.0f);
    Tolva_Vector_3 const xThreat = At(40);
    ZT_BreadthFirst_Cover_Functor xSearch;
    xSearch.Initialise(At(0), &xThreat, 1, 77, 50.0f);
    Cover xFull;
    xFull.uGuid = 11;
    xFull.bCover = true; // 2 + 200
    Cover xSame = xFull;
    xSame.uGuid = 12;
    xSearch.m_bStrongCover = true;
    xSearch.ConsiderCover(xFull);
    EXPECT_EQ(xSearch.m_uBestCoverGuid, 999u) << "strong cover needs 300";
    xSearch.m_bStrongCover = false;
    xSearch.ConsiderCover(xFull);
    xSearch.ConsiderCover(xSame);
    EXPECT_EQ(xSearch.m_uBestCoverGuid, 11u) << "an equal score does not replace the best";
    Cover xLocked;
    xLocked.uGuid = 13;
    // At 302 this cover would beat the 202 held so far, so only the lock can turn it down. The
    // lock belongs to 78 and the search runs for actor 77; a lock of the actor's own would not
    // bind it.
    xLocked.bCoverAndSee = true;
    xLocked.xAt = At(5);
    ZT_LockSpace::RegisterLock(At(5), 78, 0, 1.0f);
    xSearch.ConsiderCover(xLocked);
    EXPECT_EQ(xSearch.m_uBestCoverGuid, 11u) << "locked for the actor";
    xSearch.m_uMinimumScore = 400;
    Cover xUnlocked = xLocked;
    // This one stands 10 m from the lock and is free, which leaves the minimum of 400 against its
    // score of 302 as the reason for refusal.
    xUnlocked.xAt = At(15);
    xSearch.ConsiderCover(xUnlocked);
    EXPECT_EQ(xSearch.m_uBestCoverGuid, 11u) << "the explicit minimum";
}

// Covers offered at chosen waypoint positions.
struct CoverPoints : ZT_Navigation_Neighbours
{
    std::map<unsigned int, Cover> xAtWaypoint;
    std::map<unsigned int, Cover> xByGuid;
    // The answer goes back through the search: a known guid is handed to SetCurrentCover, and an
    // unknown one makes no call, which leaves the search without a current cover.
    void FindCurrentCover(unsigned int uGuid, ZT_BreadthFirst_Cover_Functor& rxSearch) override
    {
        if (xByGuid.count(uGuid))
            rxSearch.SetCurrentCover(xByGuid[uGuid]);
    }
    bool WaypointHasCover(unsigned int uWaypoint) override { return xAtWaypoint.count(uWaypoint) != 0; }
    // Offers covers less than 1 m from the position asked about and ignores the radius passed in,
    // so each cover comes up only at its own waypoint.
    void FindCoverPoints(Tolva_Vector_3 const& rxAt, float, ZT_BreadthFirst_Cover_Functor& rxSearch) override
    {
        for (auto const& rxEntry : xAtWaypoint)
            if ((rxEntry.second.xAt - rxAt).MagnitudeSqd() < 1.0f)
                rxSearch.ConsiderCover(rxEntry.second);
    }
};

TEST_F(ZT_Navigation_FunctorsTest, CoverSearchSettlesForLessFarAway)
{
    Tolva_TestWaypointGrid::Build(5, 1, 40.0f);
    CoverPoints xCovers;
    Cover xWeak;
    xWeak.uGuid = 21;
    // 202 misses the 333 that level 3 asks for, and one destination can give 302 at most. The
    // cover is accepted only once the search has dropped to level 1, and at 120 m it lies beyond
    // the 100 m where that happens.
    xWeak.bCover = true; // 202 against one destination
    xWeak.xAt = At(120);
    xCovers.xAtWaypoint[3] = xWeak;
    ZT_Navigation_Neighbours::Install(&xCovers);
    Tolva_Vector_3 const xThreat = At(200);
    ZT_BreadthFirst_Cover_Functor xSearch;
    xSearch.Initialise(At(0), &xThreat, 1, 999, 1000.0f);
    ASSERT_EQ(xSearch.Search(), kiStatusDone);
    EXPECT_EQ(xSearch.m_uAcceptanceLevel, 1u) << "past 100 m";
    EXPECT_EQ(xSearch.m_uBestCoverGuid, 21u);

    // 21 is just above the weight limit of 20. The cover search treats such a waypoint as closed,
    // and the cover lies behind it.
    SetWeight(1, 21);
    ZT_BreadthFirst_Cover_Functor xAvoiding;
    xAvoiding.Initialise(At(0), &xThreat, 1, 999, 1000.0f);
    EXPECT_EQ(xAvoiding.Search(), kiStatusFailed) << "the heavy waypoint cuts the only way";
}

TEST_F(ZT_Navigation_FunctorsTest, ANewCoverMustScoreAtLeastTheCurrentCover)
{
    Tolva_TestWaypointGrid::Build(5, 1, 10.0f);
    CoverPoints xCovers;
    Cover xFull; // 202 against one destination
    xFull.uGuid = 21;
    xFull.bCover = true;
    xFull.xAt = At(30);
    xCovers.xAtWaypoint[3] = xFull;
    Cover xHeld; // 302, standing at the start
    xHeld.uGuid = 30;
    xHeld.bCoverAndSee = true;
    xHeld.xAt = At(0);
    xCovers.xByGuid[30] = xHeld;
    xCovers.xByGuid[31] = xFull;
    ZT_Navigation_Neighbours::Install(&xCovers);
    Tolva_Vector_3 const xThreat = At(40);
    struct Case
    {
        unsigned int uCurrent, uScore;
        int iStatus;
        unsigned int uFound;
    };
    // The held cover scores without the distance test that refuses it as a
    // new cover (it stands at the start); a guid no cover point has sets none.
    Case const axCases[] = {{999, 0, kiStatusDone, 21}, {77, 0, kiStatusDone, 21}, {31, 202, kiStatusDone, 21}, {30, 302, kiStatusFailed, 999}};
    // An equal score is enough, as guid 31 shows with 202 against 202. Guid 30 holds 302, which
    // the only cover on offer cannot reach, so the search fails and the actor has no reason to
    // move.
    for (Case const& c : axCases)
    {
        ZT_BreadthFirst_Cover_Functor xSearch;
        xSearch.Initialise(At(0), &xThreat, 1, 999, 1000.0f);
        // The minimum is 5 m. It must not apply when the held cover is scored, or that cover would
        // score 1 and the 202 would replace it.
        xSearch.m_fMinDistanceFromStartSqd = 25.0f;
        xSearch.SetCurrentCoverGuid(c.uCurrent);
        EXPECT_EQ(xSearch.m_uCurrentCoverScore, c.uScore) << c.uCurrent;
        int const iStatus = xSearch.Search();
        if (c.iStatus == kiStatusFailed)
        {
            EXPECT_EQ(iStatus, kiStatusFailed) << c.uCurrent;
        }
        EXPECT_EQ(xSearch.m_uBestCoverGuid, c.uFound) << c.uCurrent;
    }
}

// A markup volume holding x from 3.5 m on, and the investigation's covers.
struct Places : ZT_Navigation_Neighbours
{
    bool bVolume = true;
    std::map<unsigned int, Tolva_Vector_3> xCovers; // by waypoint
    // Reports only that guid 7 exists and leaves the volume record unfilled. Containment is
    // answered by the next method.
    bool GetMarkupVolume(unsigned int uGuid, MarkupVolume&) override { return bVolume && uGuid == 7; }
    bool MarkupVolumeContains(unsigned int, Tolva_Vector_3 const& rxAt) override { return rxAt.x >= 3.5f; }
    void FindInvestigationCoverPoints(Tolva_Vector_3 const& rxAt, float, uint16_t, Tolva_Vector_3 const&,
                                      std::vector<Tolva_Vector_3>& rxOut) override
    {
        // Covers are matched by position, within 2 m of the place asked about; the waypoint key
        // plays no part.
        for (auto const& rxEntry : xCovers)
            if ((rxEntry.second - rxAt).MagnitudeSqd() < 4.0f)
                rxOut.push_back(rxEntry.second);
    }
};

TEST_F(ZT_Navigation_FunctorsTest, MarkupVolumeSelectorFindsTheFirstWaypointInside)
{
    Tolva_TestWaypointGrid::Build(6, 1);
    Places xPlaces;
    ZT_Navigation_Neighbours::Install(&xPlaces);
    std::unique_ptr<NavigationFunctorParams> pxRecord(Tolva_AI_Navigation_System::CreateFunctorParams(1003));
    auto& rxVolume = static_cast<ZT_BreadthFirst_InMarkupVolume_NFParams&>(*pxRecord);
    // A new record names no volume: its guid is 999 until one is set.
    EXPECT_EQ(rxVolume.m_xMarkupVolume.GetValue().GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid, 999u);
    rxVolume.m_xMarkupVolume = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{7, 0x801B}), Kovo_MetaValue::kuLiteral);
    for (bool bVolume : {true, false})
    {
        xPlaces.bVolume = bVolume;
        ZT_BreadthFirst_InMarkupVolume_Functor xSearch;
        xSearch.SetNFParams(nullptr, rxVolume);
        ASSERT_TRUE(xSearch.SetSearchStartPosition(At(0)));
        EXPECT_EQ(xSearch.Search(), bVolume ? kiStatusDone : kiStatusFailed) << bVolume;
        if (bVolume)
        {
            // Waypoint 4 at x = 4 is the first one past 3.5 m. Without the volume the same graph
            // gives a failure.
            EXPECT_EQ(xSearch.m_usFoundWaypoint, 4u);
            EXPECT_FLOAT_EQ(xSearch.m_fFoundPathDistance, 4.0f);
        }
    }
}

TEST_F(ZT_Navigation_FunctorsTest, InvestigationPrefersCoverAndTakesPlainPositionsOnlyWhileNothingScoredBelow80)
{
    Tolva_TestWaypointGrid::Build(10, 1, 10.0f);
    Places xPlaces;
    ZT_Navigation_Neighbours::Install(&xPlaces);
    struct Case
    {
        bool bCover;
        float fBestX, fBestScore;
    };
    // Plain positions score 80 + (100 - d), so the search runs on until one
    // past half the range scores below 100 (90 m along). A cover 20 m along
    // scores its path distance and ends the search at once.
    Case const axCases[] = {{false, 90.0f, 90.0f}, {true, 21.0f, 20.0f}};
    for (Case const& c : axCases)
    {
        xPlaces.xCovers.clear();
        // The cover stands 1 m past waypoint 2. The result is the cover's own position, 21, while
        // the score is the 20 m of path to the waypoint. Lower scores win, so 20 beats any plain
        // position.
        if (c.bCover)
            xPlaces.xCovers[2] = At(21.0f);
        ZT_BreadthFirst_Investigation_Functor xSearch;
        xSearch.m_fRange = 100.0f;
        ASSERT_TRUE(xSearch.SetSearchStartPosition(At(0)));
        ASSERT_EQ(xSearch.Search(), kiStatusDone) << c.bCover;
        EXPECT_FLOAT_EQ(xSearch.m_xBestPosition.x, c.fBestX) << c.bCover;
        EXPECT_FLOAT_EQ(xSearch.m_fBestScore, c.fBestScore) << c.bCover;
    }
    ZT_BreadthFirst_Investigation_Functor xRules;
    xRules.m_fMinPathDistance = 15.0f;
    // The path distance of 10 m is below the minimum of 15 m, so the position is refused before
    // any scoring.
    EXPECT_FLOAT_EQ(xRules.PreEvaluatePosition(At(10), 10.0f), ZT_BreadthFirst_Investigation_Functor::kfReject);
    // The range is now measured from a root at 50 m instead of along the path. At 20 m a position
    // is 30 m from the root and refused; at 52 m it is within the 5 m and keeps its path distance
    // as score.
    xRules.SetRangeFromSearchRoot(5.0f, At(50));
    EXPECT_FLOAT_EQ(xRules.PreEvaluatePosition(At(20), 20.0f), ZT_BreadthFirst_Investigation_Functor::kfReject);
    EXPECT_FLOAT_EQ(xRules.PreEvaluatePosition(At(52), 20.0f), 20.0f);
    xRules.m_xPreferredDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // With y dropped the offset lies exactly along the preferred direction, which adds 60. The 3 m
    // of height would tilt it away from x and change the sum.
    EXPECT_FLOAT_EQ(xRules.PreEvaluatePosition(Tolva_Vector_3(52, 3, 0), 20.0f), 20.0f + 60.0f) << "height is dropped";
}

TEST_F(ZT_Navigation_FunctorsTest, AwayFromSplineNeedsASpline)
{
    Tolva_TestWaypointGrid::Build(4, 1);
    ZT_InDirection_AwayFromSpline_Functor xSearch;
    xSearch.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(xSearch.SetStartPosition(At(0)));
    EXPECT_EQ(xSearch.Search(), kiStatusFailed) << "without a first spline it never stops";
}

TEST_F(ZT_Navigation_FunctorsTest, RecordsRoundTripAndCopyIntoTheirFunctors)
{
    Tolva_TestWaypointGrid::Build(3, 1);
    std::unique_ptr<NavigationFunctorParams> pxRecord(Tolva_AI_Navigation_System::CreateFunctorParams(1001));
    auto& rxLOF = static_cast<ZT_BreadthFirst_WithLOFAtRange_NFParams&>(*pxRecord);
    rxLOF.m_fRange = 7.0f;
    rxLOF.m_bRequireLOF = false;
    rxLOF.m_xTargetPosition = At(2);
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxLOF.WriteToChunkStream(xOut);
    ZT_BreadthFirst_WithLOFAtRange_NFParams xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_FLOAT_EQ(xBack.m_fRange, 7.0f);
    EXPECT_FALSE(xBack.m_bRequireLOF);
    EXPECT_FLOAT_EQ(xBack.m_xTargetPosition.x, 2.0f);

    ZT_BreadthFirst_WithLOFAtRange_Functor xSearch;
    xSearch.SetNFParams(nullptr, xBack);
    EXPECT_FLOAT_EQ(xSearch.m_fRange, 7.0f);
    EXPECT_FALSE(xSearch.m_bRequireLOF);
    // The record stores a position only; the functor works out the nearest waypoint while copying
    // it.
    EXPECT_EQ(xSearch.m_usTargetWaypoint, 2u);
    ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams xOther;
    xOther.m_bRequireLOF = false;
    // Set to the opposite of the other record's value, so a wrongly copied field would show.
    xSearch.m_bRequireLOF = true;
    xSearch.SetNFParams(nullptr, xOther);
    EXPECT_TRUE(xSearch.m_bRequireLOF) << "a record of another kind";

    // Version 0 of 1001 has no target position.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // The first word is the version, and the range and the line-of-fire switch come last. A target
    // position is not expected after them and stays at zero.
    xOld << 0u << 0u << 0u << 3.0f << true;
    ZT_BreadthFirst_WithLOFAtRange_NFParams xFromOld;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xFromOld.ReadFromChunkStream(xOldIn));
    EXPECT_FLOAT_EQ(xFromOld.m_fRange, 3.0f);
    EXPECT_FLOAT_EQ(xFromOld.m_xTargetPosition.MagnitudeSqd(), 0.0f);
    Tolva_Chunk_Memory_Stream xNew(64u);
    // Version 1 is the newest this record reads. Version 2 is refused outright, although the words
    // after it are laid out as before.
    xNew << 2u << 0u << 0u << 3.0f;
    Tolva_Chunk_Memory_Stream xNewIn(xNew.GetBuffer(), xNew.GetPosition());
    EXPECT_FALSE(xFromOld.ReadFromChunkStream(xNewIn)) << "a newer version is not read";
}
} // namespace zt_navigation_functors_test
