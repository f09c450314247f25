#include "Tolva/Independent/AI/Tolva_KDTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tolva_kdtree_test
{

// A small deterministic generator (the sets must not follow the engine's).
struct Lcg
{
    uint32_t m_uState;
    uint32_t Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return m_uState >> 8;
    }
    // A coordinate on a coarse grid, so that many points tie on every axis.
    float Coordinate(unsigned int uCells) { return static_cast<float>(Next() % uCells) * 0.5f; }
};

std::vector<Tolva_KDTree::Entry> MakeSet(Lcg& rxRandom, unsigned int uCount, unsigned int uCells)
{
    std::vector<Tolva_KDTree::Entry> xEntries;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_KDTree::Entry xEntry;
        xEntry.m_xPosition = {rxRandom.Coordinate(uCells), rxRandom.Coordinate(uCells), rxRandom.Coordinate(uCells)};
        xEntry.m_uGuid = 1000u + u;
        xEntry.m_usClassID = static_cast<uint16_t>(u & 0xFFFFu);
        xEntries.push_back(xEntry);
    }
    return xEntries;
}

float DistanceSqd(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

// The search order written out as a recursion over the slots: report an
// occupied slot within range, then the child on the centre's side of the
// split (the right one on the plane), then the other child when its slot
// exists and the plane lies within range.
void ReferenceWalk(Tolva_KDTree const& rxTree, unsigned int uSlot, unsigned int uDepth, Tolva_Vector_3 const& rxCentre,
                   float fRangeSqd, std::vector<unsigned int>& rxOut)
{
    Tolva_KDTree::Entry const* pxEntry = rxTree.GetSlot(uSlot);
    if (!pxEntry)
        return;
    if (DistanceSqd(pxEntry->m_xPosition, rxCentre) <= fRangeSqd)
        rxOut.push_back(pxEntry->m_uGuid);
    int const iAxis = static_cast<int>(uDepth % 3);
    float const fDelta = rxCentre[iAxis] - pxEntry->m_xPosition[iAxis];
    unsigned int const uNear = fDelta < 0.0f ? 2 * uSlot : 2 * uSlot + 1;
    unsigned int const uFar = fDelta < 0.0f ? 2 * uSlot + 1 : 2 * uSlot;
    ReferenceWalk(rxTree, uNear, uDepth + 1, rxCentre, fRangeSqd, rxOut);
    if (uFar < rxTree.GetNumSlots() && fDelta * fDelta <= fRangeSqd)
        ReferenceWalk(rxTree, uFar, uDepth + 1, rxCentre, fRangeSqd, rxOut);
}

// Every point of a subtree lies on its side of each split above it; an empty
// slot has nothing below it.
void ExpectSplits(Tolva_KDTree const& rxTree, unsigned int uSlot, unsigned int uDepth, Tolva_Vector_3 const& rxLow,
                  Tolva_Vector_3 const& rxHigh, unsigned int& ruOccupied)
{
    if (uSlot >= rxTree.GetNumSlots())
        return;
    Tolva_KDTree::Entry const* pxEntry = rxTree.GetSlot(uSlot);
    if (!pxEntry)
    {
        for (unsigned int uChild : {2 * uSlot, 2 * uSlot + 1})
            EXPECT_EQ(nullptr, rxTree.GetSlot(uChild)) << "below empty slot " << uSlot;
        return;
    }
    ++ruOccupied;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(pxEntry->m_xPosition[i], rxLow[i]) << "slot " << uSlot;
        EXPECT_LE(pxEntry->m_xPosition[i], rxHigh[i]) << "slot " << uSlot;
    }
    int const iAxis = static_cast<int>(uDepth % 3);
    Tolva_Vector_3 xLeftHigh = rxHigh, xRightLow = rxLow;
    xLeftHigh[iAxis] = pxEntry->m_xPosition[iAxis];
    xRightLow[iAxis] = pxEntry->m_xPosition[iAxis];
    ExpectSplits(rxTree, 2 * uSlot, uDepth + 1, rxLow, xLeftHigh, ruOccupied);
    ExpectSplits(rxTree, 2 * uSlot + 1, uDepth + 1, xRightLow, rxHigh, ruOccupied);
}

TEST(Tolva_KDTreeTest, VisitOrderIsTheReferenceWalkOnSeededSetsWithTiesAndEmptySlots)
{
    constexpr float kfInfinity = std::numeric_limits<float>::infinity();
    unsigned int uSetsWithEmptySlots = 0;
    for (unsigned int uSet = 0; uSet < 40; ++uSet)
    {
        SCOPED_TRACE(uSet);
        Lcg xRandom{0x9E3779B9u ^ (uSet * 7919u)};
        // Sizes from 1 to a few hundred; every fifth set on a grid of four
        // cells (heavy ties), the rest on sixteen.
        unsigned int const uCount = 1 + xRandom.Next() % (uSet < 5 ? 8u : 400u);
        std::vector<Tolva_KDTree::Entry> xEntries = MakeSet(xRandom, uCount, uSet % 5 == 0 ? 4u : 16u);
        // Points that are not finite are left out.
        xEntries.push_back({{kfInfinity, 0.0f, 0.0f}, 1u, 0});
        xEntries.push_back({{0.0f, std::nanf(""), 0.0f}, 2u, 0});
        std::vector<Tolva_KDTree::Entry> const xPoints(xEntries.begin(), xEntries.end() - 2);
        Tolva_KDTree xTree;
        xTree.Build(xEntries);
        ASSERT_EQ(uCount, xTree.GetCount());

        unsigned int uOccupied = 0;
        ExpectSplits(xTree, 1, 0, {-kfInfinity, -kfInfinity, -kfInfinity}, {kfInfinity, kfInfinity, kfInfinity}, uOccupied);
        EXPECT_EQ(uCount, uOccupied);
        uSetsWithEmptySlots += xTree.GetNumSlots() - 1 > uCount ? 1u : 0u;

        for (unsigned int uQuery = 0; uQuery < 12; ++uQuery)
        {
            // Centres on point coordinates (on split planes) and between;
            // ranges of 0, on the grid (boundaries hit exactly) and between.
            Tolva_Vector_3 xCentre = uQuery % 2 == 0 ? xPoints[xRandom.Next() % uCount].m_xPosition
                                                     : Tolva_Vector_3(xRandom.Coordinate(18), xRandom.Coordinate(18),
                                                                      xRandom.Coordinate(18)) -
                                                           Tolva_Vector_3(0.25f, 0.25f, 0.25f);
            float const fRange = uQuery % 3 == 0 ? 0.0f : static_cast<float>(xRandom.Next() % 9) * (uQuery % 3 == 1 ? 0.5f : 0.3f);
            std::vector<unsigned int> xFound, xReference, xBrute;
            xTree.FindAllInRange(xCentre, fRange, [&xFound](Tolva_KDTree::Entry const& rx) { xFound.push_back(rx.m_uGuid); });
            ReferenceWalk(xTree, 1, 0, xCentre, fRange * fRange, xReference);
            EXPECT_EQ(xReference, xFound) << "query " << uQuery;
            for (Tolva_KDTree::Entry const& rx : xPoints)
                if (DistanceSqd(rx.m_xPosition, xCentre) <= fRange * fRange)
                    xBrute.push_back(rx.m_uGuid);
            std::sort(xFound.begin(), xFound.end());
            EXPECT_EQ(xBrute, xFound) << "every point within range, each once; query " << uQuery;
        }
    }
    EXPECT_GE(uSetsWithEmptySlots, 30u) << "the sets exercise empty slots";
}

// A deep tree over a flat block (the spread of a level's nodes) with points
// anywhere, not on a grid: the walk tests the lowest levels a bucket at a
// time and passes over cells out of range, and still reports the reference
// walk's points in its order, points on the range's edge included.
TEST(Tolva_KDTreeTest, DeepFlatTreesKeepTheReferenceOrder)
{
    Lcg xRandom{2468u};
    auto const Next = [&xRandom](float fScale) { return static_cast<float>(xRandom.Next()) * (fScale / 16777216.0f); };
    std::vector<Tolva_KDTree::Entry> xEntries;
    for (unsigned int u = 0; u < 5000; ++u)
        xEntries.push_back({{Next(200.0f), Next(20.0f), Next(200.0f)}, 100u + u, 0});
    Tolva_KDTree xTree;
    xTree.Build(xEntries);
    for (unsigned int uQuery = 0; uQuery < 60; ++uQuery)
    {
        Tolva_Vector_3 const xCentre = uQuery % 3 == 0 ? xEntries[xRandom.Next() % 5000].m_xPosition
                                                       : Tolva_Vector_3(Next(220.0f) - 10.0f, Next(30.0f) - 5.0f, Next(220.0f) - 10.0f);
        // Every fourth range reaches exactly to some point.
        float const fRange = uQuery % 4 == 0 ? std::sqrt(DistanceSqd(xEntries[xRandom.Next() % 5000].m_xPosition, xCentre))
                                             : Next(15.0f);
        std::vector<unsigned int> xFound, xReference;
        xTree.FindAllInRange(xCentre, fRange, [&xFound](Tolva_KDTree::Entry const& rx) { xFound.push_back(rx.m_uGuid); });
        ReferenceWalk(xTree, 1, 0, xCentre, fRange * fRange, xReference);
        EXPECT_EQ(xReference, xFound) << "query " << uQuery;
        unsigned int uBrute = 0;
        for (Tolva_KDTree::Entry const& rx : xEntries)
            uBrute += DistanceSqd(rx.m_xPosition, xCentre) <= fRange * fRange ? 1u : 0u;
        EXPECT_EQ(uBrute, xFound.size()) << "query " << uQuery;
    }
}

TEST(Tolva_KDTreeTest, EmptyTreesAndBadRangesFindNothing)
{
    Tolva_KDTree xTree;
    unsigned int uVisits = 0;
    auto const fnCount = [&uVisits](Tolva_KDTree::Entry const&) { ++uVisits; };
    xTree.FindAllInRange({}, 10.0f, fnCount);
    xTree.Build({});
    xTree.FindAllInRange({}, 10.0f, fnCount);
    EXPECT_EQ(0u, xTree.GetNumSlots());
    xTree.Build({{{1.0f, 2.0f, 3.0f}, 7u, 3}});
    EXPECT_EQ(7u, xTree.GetSlot(1)->m_uGuid);
    EXPECT_EQ(nullptr, xTree.GetSlot(0));
    EXPECT_EQ(nullptr, xTree.GetSlot(2));
    for (float fRange : {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
        xTree.FindAllInRange({1.0f, 2.0f, 3.0f}, fRange, fnCount);
    EXPECT_EQ(0u, uVisits);
    xTree.FindAllInRange({1.0f, 2.0f, 3.0f}, 0.0f, fnCount);
    EXPECT_EQ(1u, uVisits) << "a point at the centre is within a range of 0";
    xTree.Reset();
    xTree.FindAllInRange({1.0f, 2.0f, 3.0f}, 1.0f, fnCount);
    EXPECT_EQ(1u, uVisits);
    EXPECT_EQ(0u, xTree.GetCount());
}

} // namespace tolva_kdtree_test
