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
    // [Limits: at most kuMaxPoints points; slot indices and the split axis
    // share a 32-bit word on the search's stack.] Slots never go deeper
    // than kuMaxDepth.
    static constexpr unsigned int kuMaxPoints = 1u << 28;
    static constexpr unsigned int kuMaxDepth = 32;

    // Points that are not finite are left out, and points past the limit.
    void Build(std::vector<Entry> xEntries)
    {
        xEntries.erase(std::remove_if(xEntries.begin(), xEntries.end(),
                                      [](Entry const& rx) {
                                          return !std::isfinite(rx.m_xPosition.x) || !std::isfinite(rx.m_xPosition.y) ||
                                                 !std::isfinite(rx.m_xPosition.z);
                                      }),
                       xEntries.end());
        if (xEntries.size() > kuMaxPoints)
            xEntries.resize(kuMaxPoints);
        m_uCount = static_cast<unsigned int>(xEntries.size());
        m_xSlots.assign(SlotsFor(xEntries.size()), EmptySlot());
        m_xNodes.assign(m_xSlots.size(), Node());
        BuildRange(xEntries, 0, xEntries.size(), 0, 1);
    }
    void Reset()
    {
        m_xSlots.clear();
        m_xNodes.clear();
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
        unsigned int const uNumSlots = static_cast<unsigned int>(m_xNodes.size());
        Node const* const pxNodes = m_xNodes.data();
        // Each pushed slot is a far child waiting, at most one per level;
        // its split axis rides in the low two bits.
        unsigned int auStack[kuMaxDepth + 1];
        unsigned int uTop = 0;
        unsigned int uSlot = 1;
        unsigned int uAxis = 0;
        auto const fnReport = [&](unsigned int uAt) {
            Node const& rxAt = pxNodes[uAt];
            float const fDx = rxAt.m_afPosition[0] - afCentre[0];
            float const fDy = rxAt.m_afPosition[1] - afCentre[1];
            float const fDz = rxAt.m_afPosition[2] - afCentre[2];
            if (fDx * fDx + fDy * fDy + fDz * fDz <= fRangeSqd)
                fnVisit(m_xSlots[uAt]);
        };
        // A slot with nothing below it (the left child holds the larger
        // half, so an empty left child means no children at all).
        auto const fnIsLeaf = [&](unsigned int uAt) { return uAt * 2u >= uNumSlots || !pxNodes[uAt * 2u].IsOccupied(); };
        for (;;)
        {
            Node const& rxNode = pxNodes[uSlot];
            if (uSlot * 4u < uNumSlots)
                __builtin_prefetch(&pxNodes[uSlot * 4u]);
            fnReport(uSlot);
            float const fDelta = afCentre[uAxis] - rxNode.m_afPosition[uAxis];
            unsigned int const uNear = uSlot * 2u + (fDelta < 0.0f ? 0u : 1u);
            unsigned int const uFar = uNear ^ 1u;
            unsigned int const uNext = uAxis == 2u ? 0u : uAxis + 1u;
            bool const bFar = uFar < uNumSlots && fDelta * fDelta <= fRangeSqd && pxNodes[uFar].IsOccupied();
            bool const bNear = uNear < uNumSlots && pxNodes[uNear].IsOccupied();
            if (bNear && !fnIsLeaf(uNear))
            {
                if (bFar)
                    auStack[uTop++] = uFar << 2 | uNext;
                uSlot = uNear;
                uAxis = uNext;
                continue;
            }
            // The near child, if any, is a leaf: report it here, then go on
            // with the far child without waiting on the stack.
            if (bNear)
                fnReport(uNear);
            if (bFar)
            {
                if (!fnIsLeaf(uFar))
                {
                    uSlot = uFar;
                    uAxis = uNext;
                    continue;
                }
                fnReport(uFar);
            }
            if (uTop == 0)
                return;
            unsigned int const uPacked = auStack[--uTop];
            uSlot = uPacked >> 2;
            uAxis = uPacked & 3u;
        }
    }

private:
    // What the search reads of a slot, packed apart from the entries (which
    // it touches only to report them). Built points are finite: a NaN marks
    // an empty slot.
    struct Node
    {
        alignas(16) float m_afPosition[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
        bool IsOccupied() const { return m_afPosition[0] == m_afPosition[0]; }
    };
    static Entry EmptySlot()
    {
        Entry xEmpty;
        xEmpty.m_xPosition.x = std::numeric_limits<float>::quiet_NaN();
        return xEmpty;
    }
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
        Tolva_Vector_3 const& rxPosition = rxEntries[uMid].m_xPosition;
        m_xNodes[uSlot] = Node{{rxPosition.x, rxPosition.y, rxPosition.z}};
        unsigned int const uNext = (uAxis + 1) % 3;
        BuildRange(rxEntries, uFirst, uMid, uNext, uSlot * 2);
        BuildRange(rxEntries, uMid + 1, uLast, uNext, uSlot * 2 + 1);
    }

    std::vector<Entry> m_xSlots;
    std::vector<Node> m_xNodes;
    unsigned int m_uCount = 0;
};
