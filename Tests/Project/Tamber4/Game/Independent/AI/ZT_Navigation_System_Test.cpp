// The game's navigation system: its creation and tuning, the functors and
// records it makes, waypoint weights (bodies, blockers, decay), markup-volume
// visibility costs, attractor waypoint records and the waypoint scores.
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_CollectionHelper_Serialisation.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_navigation_system_test
{
using Tolva_Navigation::NavigationFunctor;
using Tolva_Navigation::NavigationFunctorParams;

// Markup volumes as boxes, with their multipliers.
struct Volumes : ZT_Navigation_Neighbours
{
    struct Volume
    {
        Tolva_Bounding_Box xBox;
        float fMultiplier;
        bool bOn;
    };
    // Keyed by guid, the same numbers that go into the guid table of the record, so a guid read
    // back from it finds its box here.
    std::map<unsigned int, Volume> xVolumes;
    // An unknown guid returns false and leaves rxVolume untouched. A volume that is switched off
    // is still found: it returns true with bVisibilityCost false, which is a different answer from
    // "no such volume".
    bool GetMarkupVolume(unsigned int uGuid, MarkupVolume& rxVolume) override
    {
        auto const it = xVolumes.find(uGuid);
        if (it == xVolumes.end())
            return false;
        rxVolume.bVisibilityCost = it->second.bOn;
        rxVolume.fMultiplier = it->second.fMultiplier;
        return true;
    }
    // Both box tests look the guid up with at(), which throws on an unknown guid, so they rely on
    // being asked about guids that GetMarkupVolume has found.
    bool MarkupVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& p) override
    {
        Tolva_Bounding_Box const& b = xVolumes.at(uGuid).xBox;
        // Faces count as inside, so boxes that share a face both contain a point on it.
        return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY && p.z >= b.minZ && p.z <= b.maxZ;
    }
    // Rays along +x only: the parameter where the ray enters the box.
    bool MarkupVolumeRayHit(unsigned int uGuid, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const&, float& rfT) override
    {
        Tolva_Bounding_Box const& b = xVolumes.at(uGuid).xBox;
        // The parameter equals metres because the tests' direction is the unit x axis: from x = -5
        // to a box starting at x = 0 it is 5. It is negative when the start is already past minX.
        rfT = b.minX - rxStart.x;
        // With y and z fixed along the ray, the start must lie within the box's y and z ranges.
        // The last condition drops boxes wholly behind the start.
        return rxStart.y >= b.minY && rxStart.y <= b.maxY && rxStart.z >= b.minZ && rxStart.z <= b.maxZ && b.maxX >= rxStart.x;
    }
};

// The item source the tree builder reads by index. The order of xBoxes decides which leaf a box
// becomes, so it must follow the order of the guid table.
struct Boxes
{
    std::vector<Tolva_Bounding_Box> xBoxes;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(xBoxes.size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const { return xBoxes[u]; }
};

// The markup-volume part of a "navn" record: the guid table and the tree
// over the boxes (leaf i names table entry i).
void WriteMarkupRecord(Tolva_Chunk_Stream& rxOut, std::vector<unsigned int> const& auGuids, Boxes& rxBoxes)
{
    Tolva_Collection_Vector<unsigned int> xGuids;
    for (unsigned int u : auGuids)
        xGuids.PushBack(u);
    Tolva_CollectionHelper_Serialisation::Write(rxOut, xGuids);
    Tolva_StaticBVH xTree;
    // Constructing the builder is what fills xTree; the object itself is not used again. It must
    // therefore come before the node count and first leaf are written.
    Tolva_StaticBVH_Creator xBuild(xTree, rxBoxes, false);
    rxOut << 2u << xTree.GetNodeCount() << xTree.GetFirstLeafNode();
    // Nodes go out as raw bytes, so the record holds the in-memory layout of Tolva_QuadAABB and is
    // tied to that layout when read back.
    for (unsigned int u = 0; u < xTree.GetNodeCount(); ++u)
        rxOut.Write(static_cast<unsigned int>(sizeof(Tolva_QuadAABB)), &xTree.GetNode(u));
}

// An actor standing somewhere, active or not.
class Standing final : public Tolva_ServerEntity_PhysicalObject
{
public:
    Standing(Tolva_Vector_3 const& xAt, bool bActive)
        : Tolva_ServerEntity_PhysicalObject(kusClassID, 8600u), m_xAt(xAt), m_bActive(bActive)
    {
    }
    // Position and activity are answered from the constructor's values, so a test can place a
    // threat without moving an entity through the world.
    Tolva_Vector_3 GetPosition() const override { return m_xAt; }
    bool IsEntityActive() const override { return m_bActive; }

private:
    Tolva_Vector_3 m_xAt;
    bool m_bActive;
};

// Puts the navigation system, clock, line-of-fire data and game mode back around each test, since
// all of them are static state that would otherwise carry over to the next one.
class ZT_Navigation_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        // Starting the clock at 0 gives the time-driven weight decay a known origin.
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    void TearDown() override
    {
        // A test installs a neighbours object that is local to its body and has ended by now, so
        // the pointer is cleared before the shutdown calls that follow.
        ZT_Navigation_Neighbours::Install(nullptr);
        Tolva_AI_Navigation_System::Shutdown();
        ZT_Navigation_System::Test_Reset();
        ZT_WaypointLOFData::Shutdown();
        Tolva_Timers::Test_Reset();
        ZT_Settings::SetGameMode(m_uMode);
    }
    // Adding alone would build on the weight left by an earlier step; the reset first makes the
    // result exactly uWeight.
    static void SetWeight(unsigned int uWaypoint, unsigned int uWeight)
    {
        Tolva_AI_Navigation_System::ResetWaypointWeight(uWaypoint);
        Tolva_AI_Navigation_System::AddWaypointWeight(uWaypoint, uWeight);
    }
    // Read while the fixture is constructed, before SetUp and the test body, so TearDown can
    // restore the mode even after a test has changed it.
    unsigned int const m_uMode = ZT_Settings::GetGameMode();
};

TEST_F(ZT_Navigation_SystemTest, TheGamesSystemSetsItsTuningFlagsAndTestParams)
{
    ASSERT_NE(ZT_Navigation_System::Get(), nullptr);
    EXPECT_FLOAT_EQ(Tolva_AI_Navigation_System::GetMaxFloorHeightMetric(), 0.25f);
    EXPECT_FLOAT_EQ(Tolva_AI_Navigation_System::GetWaypointWeightFactor(), 0.0f);
    auto const& rxParams = ZT_Navigation_System::GetTestParams();
    EXPECT_EQ(rxParams.m_usExcludedLinkFlags, 3u);
    EXPECT_FLOAT_EQ(rxParams.m_fRadiusMargin, 0.3f);
    EXPECT_FLOAT_EQ(rxParams.m_fVerticalTolerance, 2.0f);
    EXPECT_TRUE(rxParams.m_bRequireUnblockedLink);
    EXPECT_FALSE(rxParams.m_bRefuseNearestFallback);
    EXPECT_FLOAT_EQ(rxParams.m_fMovementBlockThreshold, 0.5f);
    EXPECT_FLOAT_EQ(rxParams.m_fSpecialLinkCost, 10.0f);
    EXPECT_FLOAT_EQ(Tolva_Navigation::s_xDefaultTestParams.m_fRadiusMargin, 0.3f);

    Tolva_AI_Navigation_System const* pxSystem = Tolva_AI_Navigation_System::GetThis();
    // 1024 is 1 << 10, which matches index 10, the last flag name checked below.
    EXPECT_EQ(pxSystem->GetAIConnectionFlagLastMask(), 1024u);
    char const* const* pszFlags = pxSystem->GetAIConnectionFlagStrings();
    EXPECT_STREQ(pszFlags[0], "Blocked");
    EXPECT_STREQ(pszFlags[9], "Context Sensitive Move");
    EXPECT_STREQ(pszFlags[10], "Ladder");
    // A lower bound, so a functor that grows does not fail the test.
    EXPECT_GE(pxSystem->DetermineLargestNavigationFunctorSize(), 264u);
}

TEST_F(ZT_Navigation_SystemTest, FunctorsAndRecordsByType)
{
    struct Case
    {
        int iType;
        bool bMade;
    };
    // Types 2002 and 2999 are the two that must yield null: one is a gap inside the run from 2001
    // to 2016, the other lies outside it. Type 10 is accepted as well.
    Case const axFunctors[] = {{2001, true}, {2002, false}, {2003, true}, {2004, true}, {2005, true}, {2006, true},
                               {2007, true}, {2008, true},  {2009, true}, {2010, true}, {2011, true}, {2012, true},
                               {2013, true}, {2014, true},  {2015, true}, {2016, true}, {10, true},   {2999, false}};
    for (Case const& c : axFunctors)
    {
        NavigationFunctor* pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(c.iType);
        EXPECT_EQ(pxFunctor != nullptr, c.bMade) << c.iType;
        if (pxFunctor)
        {
            EXPECT_TRUE(pxFunctor->IsBaseOrDerivativeOf(c.iType)) << c.iType;
        }
        // Also reached with null for the two types that are not made, so destroying null has to be
        // harmless.
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
    }
    for (int iType : {1000, 1001, 1002, 1003, 1004})
    {
        // Params are owned by the caller and released with plain delete through the unique_ptr,
        // whereas functors go back through DestroyNavigationFunctor.
        std::unique_ptr<NavigationFunctorParams> pxParams(Tolva_AI_Navigation_System::CreateFunctorParams(iType));
        ASSERT_NE(pxParams, nullptr) << iType;
        EXPECT_EQ(pxParams->GetType(), iType);
        EXPECT_TRUE(pxParams->IsBaseOrDerivativeOf(iType));
        // Type 100 is a base of 1001 to 1004, while 1000 does not derive from it.
        EXPECT_EQ(pxParams->IsBaseOrDerivativeOf(100), iType != 1000) << iType;
    }
}

TEST_F(ZT_Navigation_SystemTest, BodiesWeighWaypointsWithinTheirReach)
{
    // One row at 1 m spacing puts waypoint u at x = u, so indices can be read as metres.
    Tolva_TestWaypointGrid::Build(9, 1, 1.0f);
    // Waypoints up to 2 m along are expanded, so 3 m is reached; 4 m is not.
    ZT_Navigation_System::ModifyWaypointWeightsForBody(Tolva_Vector_3(4.0f, 0.0f, 0.0f), true);
    // The body stands on waypoint 4. Waypoints 1 and 7 are 3 m away and gain 20; 0 and 8 are 4 m
    // away and stay at 0.
    std::vector<unsigned int> const auExpected = {0, 20, 20, 20, 20, 20, 20, 20, 0};
    for (unsigned int u = 0; u < 9; ++u)
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(u), auExpected[u]) << u;

    struct Case
    {
        unsigned int uBefore;
        bool bAdd;
        unsigned int uAfter;
    };
    // The rows fit a step of 20 that is cut to the room left below 255 in both directions: 250 has
    // room for 5, so it goes up to 255 or down to 245. A weight of 30 moves by the full 20 to 10,
    // and 3 stops at 0 instead of wrapping.
    Case const axCases[] = {{250, true, 255}, {0, true, 20}, {250, false, 245}, {30, false, 10}, {3, false, 0}, {0, false, 0}};
    for (Case const& c : axCases)
    {
        // Only waypoint 4 is set and checked per case; its neighbours go on gathering or losing
        // weight from one case to the next.
        SetWeight(4, c.uBefore);
        ZT_Navigation_System::ModifyWaypointWeightsForBody(Tolva_Vector_3(4.0f, 0.0f, 0.0f), c.bAdd);
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(4), c.uAfter) << c.uBefore << (c.bAdd ? " + body" : " - body");
    }
    // Waypoint 8 is the end of the row nearest to x = 400 and was out of reach of every earlier
    // body, so it would show a weight if a far position fell back to the closest waypoint.
    ZT_Navigation_System::ModifyWaypointWeightsForBody(Tolva_Vector_3(400.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(8), 0u) << "no nearest waypoint: nothing changes";
}

// A graph of the given positions and links (each list one waypoint's
// targets, in order), every link costing its straight length.
void BuildGraph(std::vector<Tolva_Vector_3> const& axAt, std::vector<std::vector<uint16_t>> const& axLinks)
{
    unsigned int const uCount = static_cast<unsigned int>(axAt.size());
    // Raw arrays that are not freed here: they are handed over to TakeWaypoints once filled.
    auto* pxWaypoints = new Tolva_AI_NavVertex[uCount];
    std::vector<Tolva_AI_NavConnection> xLinks;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Just x and z are copied, so the graph is flat; the positions passed in have y = 0.
        pxWaypoints[u].m_afPosition[0] = axAt[u].x;
        pxWaypoints[u].m_afPosition[2] = axAt[u].z;
        // Hundredths of a metre: 20 is 0.2 m, whose square is the 0.04 below. The maximum radius
        // set at the end is the same 0.2 m, and the three have to change together.
        pxWaypoints[u].m_usRadius100 = 20;
        pxWaypoints[u].m_fRadiusSquared = 0.04f;
        // Held in 8 bits, so a waypoint can have at most 255 links.
        pxWaypoints[u].m_ucNumConnections = static_cast<uint8_t>(axLinks[u].size());
        for (uint16_t usTo : axLinks[u])
        {
            Tolva_AI_NavConnection xLink;
            xLink.m_usTarget = usTo;
            // Hundredths of a metre again, with the fraction cut off. Sixteen bits limit a link to
            // about 655 m.
            xLink.m_usCost100 = static_cast<uint16_t>((axAt[usTo] - axAt[u]).Magnitude() * 100.0f);
            xLinks.push_back(xLink);
        }
    }
    // Links are gathered in a vector first because their total is not known until the loop ends.
    // Pointers are handed out only now, into an array that no longer moves.
    auto* pxLinks = new Tolva_AI_NavConnection[xLinks.size()];
    unsigned int uFirst = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Each waypoint's links form one contiguous run. Link counts of 2, 2, 2, 3 and 1 start the
        // runs at 0, 2, 4, 6 and 9.
        pxWaypoints[u].m_pxConnections = pxLinks + uFirst;
        uFirst += pxWaypoints[u].m_ucNumConnections;
    }
    std::copy(xLinks.begin(), xLinks.end(), pxLinks);
    // The byte array has one zeroed entry per waypoint, and the tree passed in is empty.
    Tolva_AI_Navigation_System::TakeWaypoints(pxWaypoints, static_cast<uint16_t>(uCount), pxLinks, static_cast<unsigned int>(xLinks.size()),
                                              new unsigned char[uCount](), Tolva_StaticBVH());
    Tolva_AI_Navigation_System::SetMaxWaypointRadius(0.2f);
    // Builds the tree from the waypoints just taken, in place of the empty one handed over above.
    Tolva_AI_Navigation_System::GetThis()->CreateWaypointTree();
}

TEST_F(ZT_Navigation_SystemTest, AWaypointReachedAgainNearerIsNotExpandedAgain)
{
    // S links to A (1 m) then C (2 m); the last pushed is expanded first, so
    // X is reached through C at 3 m (not expanded), then through A at 2 m
    // (kept, not pushed again): Y, 0.4 m past X, stays unweighted.
    float const fCz = std::sqrt(15.0f / 16.0f);
    // The z of C makes it exactly 2 m from S and 1 m from X, which gives the two routes to X their
    // lengths of 3 m and 2 m. Expanding X at 2 m would have reached Y at 2.4 m.
    BuildGraph({{0, 0, 0}, {1, 0, 0}, {1.75f, 0, fCz}, {2, 0, 0}, {2.4f, 0, 0}}, {{1, 2}, {0, 3}, {0, 3}, {2, 1, 4}, {3}});
    ZT_Navigation_System::ModifyWaypointWeightsForBody(Tolva_Vector_3(), true);
    // X is met twice yet holds 20 and not 40, so a body adds its weight once per waypoint.
    std::vector<unsigned int> const auExpected = {20, 20, 20, 20, 0};
    for (unsigned int u = 0; u < 5; ++u)
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(u), auExpected[u]) << u;
}

TEST_F(ZT_Navigation_SystemTest, BlockersWeighTheWaypointsInTheirBox)
{
    Tolva_TestWaypointGrid::Build(9, 1, 1.0f);
    // The expected range, waypoints 2 to 6, is 2 m either side of the blocker with both ends
    // included; a body at the same place reaches 3 m.
    ZT_Navigation_System::ModifyWaypointWeightsForBlocker(Tolva_Vector_3(4.0f, 0.0f, 0.0f), true);
    for (unsigned int u = 0; u < 9; ++u)
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(u), u >= 2 && u <= 6 ? 20u : 0u) << u;
    // Removing from the same position must undo the adding completely, which the count of weighted
    // waypoints checks over the whole grid.
    ZT_Navigation_System::ModifyWaypointWeightsForBlocker(Tolva_Vector_3(4.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(ZT_Navigation_System::CountWeightedWaypoints(), 0u);
}

TEST_F(ZT_Navigation_SystemTest, WeightsDecayEveryTwentySecondsOrClearInWaves)
{
    Tolva_TestWaypointGrid::Build(3, 1, 1.0f);
    struct Case
    {
        unsigned int uMode;
        unsigned int uAfter;
    };
    // The same elapsed time takes one point off in the campaign, 20 to 19, but clears the whole
    // weight in survival.
    Case const axCases[] = {{GAMEMODE_CAMPAIGN, 19}, {GAMEMODE_SURVIVAL, 0}};
    for (Case const& c : axCases)
    {
        ZT_Settings::SetGameMode(c.uMode);
        // The first case leaves its next decay due at 41 s, while the second starts at 0 and
        // expects one at 21 s. The system has to start over between them.
        Tolva_AI_Navigation_System::GetThis()->ResetThis();
        Tolva_TestWaypointGrid::Build(3, 1, 1.0f);
        SetWeight(0, 20);
        // Exactly 20 s is not enough; the comparison is strict.
        Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);
        ZT_Navigation_System::UpdateWaypointWeights();
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(0), 20u) << "not yet past 20 s";
        Tolva_TimersTestAccess::SetLocalScaledTime(21.0f);
        ZT_Navigation_System::UpdateWaypointWeights();
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(0), c.uAfter) << c.uMode;
        // A weight already at 0 stays there and does not wrap below it.
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(1), 0u);
        // The interval runs from the last decay, so the next falls after 41 s; a fixed 20 s beat
        // would also have fired in the campaign case by now.
        Tolva_TimersTestAccess::SetLocalScaledTime(40.0f);
        ZT_Navigation_System::UpdateWaypointWeights();
        EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(0), c.uAfter) << "the next decay is 20 s after 21 s";
        // Turns the clock back so that the next mode runs through the same times.
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
}

TEST_F(ZT_Navigation_SystemTest, MarkupVolumesMultiplyTheVisibilityCost)
{
    Volumes xVolumes;
    // Volumes 7 and 8 overlap from x = 5 to 10, where their multipliers combine. Volume 9 is
    // present but switched off.
    xVolumes.xVolumes[7] = {Tolva_Bounding_Box(0, 10, 0, 10, 0, 10), 2.0f, true};
    xVolumes.xVolumes[8] = {Tolva_Bounding_Box(5, 15, 0, 10, 0, 10), 3.0f, true};
    xVolumes.xVolumes[9] = {Tolva_Bounding_Box(20, 30, 0, 10, 0, 10), 5.0f, false};
    // The system holds on to this local object until TearDown clears it, and asks it about the
    // volumes the tree finds.
    ZT_Navigation_Neighbours::Install(&xVolumes);
    Boxes xBoxes;
    // Pushed in the same order as the guid list written below, which is what ties leaf 0 to 7,
    // leaf 1 to 8 and leaf 2 to 9.
    for (unsigned int uGuid : {7u, 8u, 9u})
        xBoxes.xBoxes.push_back(xVolumes.xVolumes[uGuid].xBox);
    xBoxes.xBoxes.push_back(Tolva_Bounding_Box(40, 50, 0, 10, 0, 10)); // a leaf past the table
    xBoxes.xBoxes.push_back(Tolva_Bounding_Box(60, 70, 0, 10, 0, 10)); // guid 999
    Tolva_Chunk_Memory_Stream xOut(256u);
    // Five boxes against three guids: leaves 3 and 4 have no table entry and must be passed over,
    // not read beyond the table.
    WriteMarkupRecord(xOut, {7, 8, 9}, xBoxes);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(ZT_Navigation_System::ReadMarkupVolumeDataFromChunkStream(xIn));

    struct Case
    {
        Tolva_Vector_3 xAt;
        float fCost;
        unsigned int uGuid;
    };
    // The cost starts at 1 and is multiplied per volume, so the overlap gives 2 x 3 = 6. At x = 25
    // the volume that is off leaves the cost at 1 but still records its guid; 999 means none was
    // met.
    Case const axCases[] = {
        {{6, 5, 5}, 6.0f, 8}, {{2, 5, 5}, 2.0f, 7}, {{25, 5, 5}, 1.0f, 9}, {{45, 5, 5}, 1.0f, 999}, {{100, 5, 5}, 1.0f, 999},
    };
    for (Case const& c : axCases)
    {
        ZT_Navigation_System::MarkupVolumePointFunctor xPoint;
        xPoint.xPosition = c.xAt;
        float const fCost = ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(xPoint);
        EXPECT_FLOAT_EQ(fCost, c.fCost) << c.xAt.x;
        // The cost is both returned and left in the functor, and the two must agree.
        EXPECT_FLOAT_EQ(xPoint.fCost, c.fCost);
        // Both overlapping volumes contain (6, 5, 5); the last met is recorded.
        if (c.uGuid == 999 || c.fCost != 6.0f)
        {
            EXPECT_EQ(xPoint.uGuid, c.uGuid) << c.xAt.x;
        }
    }
    // A ray along +x from x = -5: 7 enters at 5 m, 8 at 10 m.
    Tolva_Vector_3 const xStart(-5, 5, 5), xAlong(1, 0, 0);
    // The last argument is the ray's length. At 4 m it ends before either volume, at 7 m it has
    // entered 7 alone, and at 100 m it gathers 2 x 3 while the volume that is off and the leaves
    // without a guid add nothing.
    EXPECT_FLOAT_EQ(ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(xStart, xAlong, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ(ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(xStart, xAlong, 7.0f), 2.0f);
    EXPECT_FLOAT_EQ(ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(xStart, xAlong, 100.0f), 6.0f);

    Tolva_Chunk_Memory_Stream xBad(16u);
    // The record stops after two words, so reading must fail without touching the table of three
    // guids loaded earlier.
    xBad << 1u << 1000u;
    Tolva_Chunk_Memory_Stream xBadIn(xBad.GetBuffer(), xBad.GetPosition());
    EXPECT_FALSE(ZT_Navigation_System::ReadMarkupVolumeDataFromChunkStream(xBadIn));
    EXPECT_EQ(ZT_Navigation_System::GetMarkupVolumeLookupTable().size(), 3u) << "a damaged record keeps the volumes";
}

TEST_F(ZT_Navigation_SystemTest, AttractorRecordsOfEveryVersion)
{
    ZT_AttractorWaypointData& rxData = ZT_Navigation_System::Test_AttractorWaypointData();
    // Writes a record as 32-bit words into a fresh stream and reads it straight back. It suits the
    // malformed records below; the others need a 16-bit field and are written by hand.
    auto const Read = [&](std::vector<uint32_t> const& auWords) {
        Tolva_Chunk_Memory_Stream xOut(64u);
        for (uint32_t u : auWords)
            xOut << static_cast<unsigned int>(u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        return rxData.ReadFromChunkStream(xIn);
    };
    // The first id fills the upper 16 bits and the second the lower, so (3, 4) gives 196612.
    uint32_t const uKey = ZT_AttractorWaypointData::GetUniqueLookUpID(3, 4);
    EXPECT_EQ(uKey, (3u << 16) | 4u);
    // Version 3: no normal and no attractor id.
    Tolva_Chunk_Memory_Stream xOut(64u);
    // The type of each operand sets the width of its field, so the casts and suffixes are part of
    // the format. Here 0xABCD is the blueprint hash, 7 the move type, and the three floats the
    // move position.
    xOut << 3u << 1 << static_cast<unsigned short>(5) << 0xABCDu << 7 << uKey << 1.0f << 2.0f << 3.0f;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxData.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxData.GetMoveTypeFromWPLookUpID(uKey), 7);
    EXPECT_FLOAT_EQ(rxData.GetMovePosFromWPLookUpID(uKey).z, 3.0f);
    EXPECT_FLOAT_EQ(rxData.GetMoveNormalFromWPLookUpID(uKey).MagnitudeSqd(), 0.0f) << "no normal before version 4";
    EXPECT_EQ(rxData.GetAttractorIDFromWPLookUpID(uKey), 0u) << "no attractor id before version 5";

    // Version 1: no key, so the record lands under 0; the same key again
    // replaces the older record.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // Two records of a short, a hash and a move type each, so both get key 0 and the second one's
    // 9 wins.
    xOld << 1u << 2 << static_cast<unsigned short>(1) << 0x11u << 4 << static_cast<unsigned short>(2) << 0x22u << 9;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(rxData.ReadFromChunkStream(xOldIn));
    // Reading adds to what is held: the version 3 record is still there beside the one under key
    // 0.
    EXPECT_EQ(rxData.GetNumRecords(), 2u);
    EXPECT_EQ(rxData.GetMoveTypeFromWPLookUpID(0), 9);

    // 999 answers nothing even when stored; a record without a blueprint
    // hash carries no move.
    ZT_AttractorWaypointRecord xAt999;
    // 999 is the "none" value in lookups, so it is refused before the stored record matters, even
    // with a hash and a move type set.
    xAt999.uLookUpID = 999;
    xAt999.uBlueprintHash = 5;
    xAt999.iMoveType = 3;
    rxData.Insert(xAt999);
    ZT_AttractorWaypointRecord xNoHash;
    xNoHash.uLookUpID = 42;
    // The move type is set but the hash is left at its default, and the lookup of 42 below then
    // returns 0 instead of 3.
    xNoHash.iMoveType = 3;
    rxData.Insert(xNoHash);
    EXPECT_EQ(rxData.GetMoveTypeFromWPLookUpID(999), 0);
    EXPECT_EQ(rxData.GetBlueprintFromWPIndex(999), nullptr);
    EXPECT_EQ(rxData.GetMoveTypeFromWPLookUpID(42), 0);
    // The blueprint comes from the attractor blueprint type by the record's hash.
    EXPECT_EQ(rxData.GetBlueprintFromWPIndex(uKey), nullptr) << "no such blueprint";
    auto* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0xABCDu, 0);
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(ZT_AttractorWaypointData::kuBlueprintTypeHash);
    // The type has just been created, so its map gets its buckets ahead of the first insert.
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(0xABCDu, pxBlueprint);
    EXPECT_EQ(rxData.GetBlueprintFromWPIndex(uKey), pxBlueprint);
    EXPECT_EQ(rxData.GetBlueprintFromWPIndex(12345), nullptr) << "no record";
    // The fixture's TearDown does not shut the blueprint system down, so the type made here is
    // dropped now. pxBlueprint must not be used after this.
    Tolva_Blueprint_System::Shutdown();

    // Four records by now, under uKey, 0, 999 and 42: the ones that lookups refuse still count as
    // held.
    unsigned int const uHeld = rxData.GetNumRecords();
    struct Case
    {
        char const* szWhat;
        std::vector<uint32_t> auWords;
        bool bAccepted;
    };
    // A newer version succeeds without loading anything. 0xFFFFFFFF is -1 as a signed count; 1000
    // records cannot fit in the one word left; and the last row promises one record but supplies
    // four bytes of it.
    Case const axCases[] = {
        {"version 6 is passed over", {6, 100}, true},
        {"negative count", {5, 0xFFFFFFFFu}, false},
        {"count past the bytes left", {5, 1000, 1}, false},
        {"cut short inside a record", {5, 1, 1}, false},
    };
    for (Case const& c : axCases)
    {
        EXPECT_EQ(Read(c.auWords), c.bAccepted) << c.szWhat;
        // Neither a skipped nor a refused record may add or drop anything already held.
        EXPECT_EQ(rxData.GetNumRecords(), uHeld) << c.szWhat;
    }
    Tolva_AI_Navigation_System::GetThis()->ResetThis();
    EXPECT_EQ(rxData.GetNumRecords(), 0u) << "a reset clears the records";
}

TEST_F(ZT_Navigation_SystemTest, ScoresOfWaypoints)
{
    // Waypoints stand at x = 0, 10, 20 and 30.
    Tolva_TestWaypointGrid::Build(4, 1, 10.0f);
    Tolva_AI_LOFData xLOF;
    // Eight values per waypoint, the same all round, so the direction of a target does not affect
    // the scores below.
    uint8_t const aucMin[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    uint8_t const aucMax[8] = {60, 60, 60, 60, 60, 60, 60, 60};
    for (unsigned int u = 0; u < 4; ++u)
        xLOF.SetValues(u, aucMin, aucMax);
    // Moved from here on, so xLOF must not be read again.
    Tolva_AI_Navigation_System::TakeLOFData(std::move(xLOF));

    // 107 is 100 plus the score of 7; the next line raises the 100 by half and gets nothing.
    EXPECT_EQ(ZT_Navigation_System::GetExposureScore(0, 100.0f, 7), 107u);
    EXPECT_EQ(ZT_Navigation_System::GetExposureScore(0, 100.5f, 7), 0u);
    // 14 m and 16 m lie on either side of the minimum of 15 m set above, so that value, not the
    // maximum of 60, decides this score.
    EXPECT_EQ(ZT_Navigation_System::GetWaypointLOFToPositionScore(Tolva_Vector_3(14, 0, 0), 0, 9), 9u);
    EXPECT_EQ(ZT_Navigation_System::GetWaypointLOFToPositionScore(Tolva_Vector_3(16, 0, 0), 0, 9), 0u);
    // Being 5 m off along z meets the near end of the range, which is included. A height
    // difference of 3.5 m does not rule out a bare position, though it does rule out the threat
    // entity xAbove below.
    EXPECT_EQ(ZT_Navigation_System::GetPreferredRangeScore(Tolva_Vector_3(0, -3.5f, 5), 0, 5.0f, 8.0f, 4), 4u);
    EXPECT_EQ(ZT_Navigation_System::GetPreferredRangeScore(Tolva_Vector_3(0, 0, 9), 0, 5.0f, 8.0f, 4), 0u);
    // A null threat scores 0 in both functions, so callers need not test for one first.
    EXPECT_EQ(ZT_Navigation_System::GetPreferredFightingRangeScore(nullptr, 0, 5.0f, 8.0f, 4), 0u);
    EXPECT_EQ(ZT_Navigation_System::GetProximityScore(nullptr, 0, 10.0f, 10), 0u);
    // All three are 6 m along z from waypoint 0, inside the range of 5 to 8, so only height or
    // activity can refuse them.
    Standing const xAbove(Tolva_Vector_3(0, 3.5f, 6), true), xLevel(Tolva_Vector_3(0, 0, 6), true), xGone(Tolva_Vector_3(0, 0, 6), false);
    EXPECT_EQ(ZT_Navigation_System::GetPreferredFightingRangeScore(&xAbove, 0, 5.0f, 8.0f, 4), 0u) << "3.5 m apart vertically";
    EXPECT_EQ(ZT_Navigation_System::GetPreferredFightingRangeScore(&xLevel, 0, 5.0f, 8.0f, 4), 4u);
    EXPECT_EQ(ZT_Navigation_System::GetPreferredFightingRangeScore(&xGone, 0, 5.0f, 8.0f, 4), 0u) << "an inactive threat";
    EXPECT_EQ(ZT_Navigation_System::GetWaypointLOFToThreatScore(&xLevel, 0, 9), 9u);
    // (R - d / R) x 0.5 x M: (10 - 0.6) x 0.5 x 10 = 47; a range of 0 scores 0.
    EXPECT_EQ(ZT_Navigation_System::GetProximityScore(&xLevel, 0, 10.0f, 10), 47u);
    EXPECT_EQ(ZT_Navigation_System::GetProximityScore(&xLevel, 0, 0.0f, 10), 0u);
    // Waypoint 3 is about 30.6 m from the threat, so (1 - 30.6) x 0.5 x 10 is about -148. It has
    // to be clamped before it becomes an unsigned score.
    EXPECT_EQ(ZT_Navigation_System::GetProximityScore(&xLevel, 3, 1.0f, 10), 0u) << "floored at 0";
    // The grid has four waypoints, so index 99 must be caught by a range check before any data is
    // read.
    EXPECT_EQ(ZT_Navigation_System::GetExposureScore(99, 0.0f, 7), 0u) << "not a waypoint";

    EXPECT_EQ(ZT_Navigation_System::GetProvidesCoverFromScore(0, 1, 5), 0u) << "no waypoint line-of-fire data";
    ZT_WaypointLOFData& rxData = ZT_WaypointLOFData::GetInstance();
    // Sized to the grid's four waypoints. Until this call the cover score is 0, as just checked.
    rxData.InitialiseData(4);
    rxData.SetWindow(0, 1, 3);
    // The window set for waypoint 0 begins at 1, so bit 0 stands for waypoint 1. Waypoint 2 is
    // inside the window with its bit clear, which is why it earns the cover score of 5 below.
    rxData.SetBit(0, 0, true);
    EXPECT_EQ(ZT_Navigation_System::GetProvidesCoverFromScore(0, 1, 5), 0u) << "the threat sees it";
    EXPECT_EQ(ZT_Navigation_System::GetProvidesCoverFromScore(0, 2, 5), 5u);
}
} // namespace zt_navigation_system_test
