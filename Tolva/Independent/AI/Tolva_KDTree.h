#pragma once
// Tolva_KDTree: a static k-d tree over points, each with a guid and a 16-bit
// class identifier, for radius queries. Built once from a point list (its
// order decides the order of equal splits, so build from a sorted list for a
// deterministic tree); FindAllInRange reports every point whose squared
// distance to the centre is at most the squared range, each once.
//
//   Tolva_KDTree xTree;
//   xTree.Build(std::move(xEntries));
//   xTree.FindAllInRange(xCentre, 5.0f, [&](Tolva_KDTree::Entry const& rx) { ... });
//
// Layout: an implicit binary tree in an array of slots. The root is slot 1,
// the children of slot i are 2i and 2i + 1, and slots may be empty (an empty
// slot has no points below it). A node at depth d splits on axis d mod 3
// (x, y, z): its left subtree holds points at or below its coordinate on
// that axis, its right subtree points at or above it. A build puts the
// median of its points (by the axis, then the guid) in the slot, the lower
// half to the left and the upper half to the right.
//
// Search order, which callers that keep only the first few answers rely on:
// depth first with an explicit stack. At each node the point is reported
// when the slot is occupied and within range; then the child on the
// centre's side of the split plane (the right child for a centre on the
// plane) is searched first, and the other child afterwards only when its
// slot index exists and the squared distance from the centre to the plane is
// at most the squared range.
//
// Threads: build on one thread; queries from any thread between builds.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class Tolva_KDTree
{
public:
    struct Entry
    {
        Tolva_Vector_3 m_xPosition;
        unsigned int m_uGuid = 0;
        uint16_t m_usClassID = 0;
    };
    // Slots deeper than this are never made (2^40 points would be needed).
    static constexpr unsigned int kuMaxDepth = 40;

    // Points that are not finite are left out.
    void Build(std::vector<Entry> xEntries)
    {
        xEntries.erase(std::remove_if(xEntries.begin(), xEntries.end(),
                                      [](Entry const& rx) {
                                          return !std::isfinite(rx.m_xPosition.x) || !std::isfinite(rx.m_xPosition.y) ||
                                                 !std::isfinite(rx.m_xPosition.z);
                                      }),
                       xEntries.end());
        m_uCount = static_cast<unsigned int>(xEntries.size());
        m_xSlots.assign(SlotsFor(xEntries.size()), EmptySlot());
        BuildRange(xEntries, 0, xEntries.size(), 0, 1);
    }
    void Reset()
    {
        m_xSlots.clear();
        m_uCount = 0;
    }
    unsigned int GetCount() const { return m_uCount; }

    // The slot array (slot 0 is never used); null for an empty slot or one
    // past the end.
    unsigned int GetNumSlots() const { return static_cast<unsigned int>(m_xSlots.size()); }
    Entry const* GetSlot(unsigned int uSlot) const
    {
        return uSlot < m_xSlots.size() && IsOccupied(m_xSlots[uSlot]) ? &m_xSlots[uSlot] : nullptr;
    }

    // A range that is negative or not finite finds nothing.
    template <class Fn>
    void FindAllInRange(Tolva_Vector_3 const& xCentre, float fRange, Fn&& fnVisit) const
    {
        if (!(fRange >= 0.0f) || !std::isfinite(fRange) || m_uCount == 0)
            return;
        float const fRangeSqd = fRange * fRange;
        float const afCentre[3] = {xCentre.x, xCentre.y, xCentre.z};
        unsigned int const uNumSlots = static_cast<unsigned int>(m_xSlots.size());
        // Each pushed slot is a far child waiting; at most one per level.
        unsigned int auStack[kuMaxDepth + 1];
        unsigned char aucAxis[kuMaxDepth + 1];
        unsigned int uTop = 0;
        unsigned int uSlot = 1;
        unsigned int uAxis = 0;
        for (;;)
        {
            Entry const& rx = m_xSlots[uSlot];
            if (IsOccupied(rx))
            {
                float const fDx = rx.m_xPosition.x - afCentre[0];
                float const fDy = rx.m_xPosition.y - afCentre[1];
                float const fDz = rx.m_xPosition.z - afCentre[2];
                if (fDx * fDx + fDy * fDy + fDz * fDz <= fRangeSqd)
                    fnVisit(rx);
                float const fDelta = afCentre[uAxis] - rx.m_xPosition[static_cast<int>(uAxis)];
                unsigned int const uLeft = uSlot * 2u;
                unsigned int const uNear = fDelta < 0.0f ? uLeft : uLeft + 1u;
                unsigned int const uFar = fDelta < 0.0f ? uLeft + 1u : uLeft;
                unsigned int const uNext = uAxis == 2u ? 0u : uAxis + 1u;
                if (uFar < uNumSlots && fDelta * fDelta <= fRangeSqd)
                {
                    auStack[uTop] = uFar;
                    aucAxis[uTop++] = static_cast<unsigned char>(uNext);
                }
                if (uNear < uNumSlots)
                {
                    uSlot = uNear;
                    uAxis = uNext;
                    continue;
                }
            }
            if (uTop == 0)
                return;
            uSlot = auStack[--uTop];
            uAxis = aucAxis[uTop];
        }
    }

private:
    static Entry EmptySlot()
    {
        Entry xEmpty;
        xEmpty.m_xPosition.x = std::numeric_limits<float>::quiet_NaN();
        return xEmpty;
    }
    // Built points are finite: a NaN marks an empty slot.
    static bool IsOccupied(Entry const& rx) { return rx.m_xPosition.x == rx.m_xPosition.x; }
    // The array a build of n points fills: the lower half of a split is the
    // larger, so the deepest slot lies below 2^(floor(log2 n) + 1).
    static size_t SlotsFor(size_t uCount)
    {
        if (uCount == 0)
            return 0;
        size_t uSlots = 2;
        while (uSlots <= uCount)
            uSlots *= 2;
        return uSlots;
    }
    void BuildRange(std::vector<Entry>& rxEntries, size_t uFirst, size_t uLast, unsigned int uAxis, size_t uSlot)
    {
        if (uFirst >= uLast)
            return;
        size_t const uMid = uFirst + (uLast - uFirst) / 2;
        std::nth_element(rxEntries.begin() + static_cast<std::ptrdiff_t>(uFirst),
                         rxEntries.begin() + static_cast<std::ptrdiff_t>(uMid),
                         rxEntries.begin() + static_cast<std::ptrdiff_t>(uLast), [uAxis](Entry const& a, Entry const& b) {
                             float const fA = a.m_xPosition[static_cast<int>(uAxis)];
                             float const fB = b.m_xPosition[static_cast<int>(uAxis)];
                             return fA < fB || (fA == fB && a.m_uGuid < b.m_uGuid);
                         });
        m_xSlots[uSlot] = rxEntries[uMid];
        unsigned int const uNext = (uAxis + 1) % 3;
        BuildRange(rxEntries, uFirst, uMid, uNext, uSlot * 2);
        BuildRange(rxEntries, uMid + 1, uLast, uNext, uSlot * 2 + 1);
    }

    std::vector<Entry> m_xSlots;
    unsigned int m_uCount = 0;
};
