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
// at most the squared range. (The walk also passes over a far child whose
// whole cell, bounded by the splits above it, lies out of range: it holds
// no point to report, so the points and their order are the same.)
//
// Speed: the lowest six levels are also kept side by side as buckets of 63
// slots (positions only, three quarters as much memory again as the
// positions the walk reads), each tested at once and walked only where it holds points in
// range; the search finds the same points in the same order.
//
// Threads: build on one thread; queries from any thread between builds.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Tolva_KDTree_Buckets
{
// The levels a bucket holds (see Tolva_KDTree's buckets), its local slots
// (slot 0 unused) and the local slots at and below each, as bits.
constexpr unsigned int kuLevels = 6;
constexpr unsigned int kuSlots = 1u << kuLevels;
static_assert(kuSlots <= 64, "a bucket's slots fit a 64-bit mask");
static_assert(std::endian::native == std::endian::little, "flags are gathered into bits in little-endian order");
struct SubtreeBits
{
    uint64_t auBits[kuSlots] = {};
    constexpr SubtreeBits()
    {
        for (unsigned int u = kuSlots; u-- > 1;)
            auBits[u] = (uint64_t(1) << u) | (u * 2u < kuSlots ? auBits[u * 2u] | auBits[u * 2u + 1u] : 0u);
    }
};
inline constexpr SubtreeBits kxSubtreeBits{};
} // namespace Tolva_KDTree_Buckets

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
        BuildBuckets();
    }
    void Reset()
    {
        m_xSlots.clear();
        m_xNodes.clear();
        m_xBuckets.clear();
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
        Query const xQuery{{xCentre.x, xCentre.y, xCentre.z}, fRange * fRange};
        if (m_uBucketLevel == 0)
        {
            VisitBucket(xQuery, 1, 0, fnVisit);
            return;
        }
        Node const* const pxNodes = m_xNodes.data();
        // Each pushed slot is a far child waiting, at most one per level,
        // with its cell's offsets; its split axis rides in the low two bits.
        struct Waiting
        {
            unsigned int uPacked;
            float afOffset[3];
        };
        Waiting axStack[kuMaxDepth + 1];
        unsigned int uTop = 0;
        unsigned int uSlot = 1;
        unsigned int uAxis = 0;
        // How far the centre lies outside the current slot's cell on each
        // axis (0 inside): the cell is bounded by the splits above it.
        float afOffset[3] = {0.0f, 0.0f, 0.0f};
        for (;;)
        {
            Node const& rxNode = pxNodes[uSlot];
            if (uSlot * 4u < m_xNodes.size())
                __builtin_prefetch(&pxNodes[uSlot * 4u]);
            if (xQuery.IsInRange(rxNode.m_afPosition))
                fnVisit(m_xSlots[uSlot]);
            float const fDelta = xQuery.afCentre[uAxis] - rxNode.m_afPosition[uAxis];
            unsigned int const uNear = uSlot * 2u + (fDelta < 0.0f ? 0u : 1u);
            unsigned int const uFar = uNear ^ 1u;
            unsigned int const uNext = uAxis == 2u ? 0u : uAxis + 1u;
            // The far cell lies beyond the split plane: a point in it is at
            // least as far off on each axis as the cell, and the same sum
            // of squares, rounded alike, is no larger than the point's. So
            // a far cell out of range holds no point in range.
            float afFarOffset[3] = {afOffset[0], afOffset[1], afOffset[2]};
            afFarOffset[uAxis] = fDelta;
            bool const bFar = fDelta * fDelta <= xQuery.fRangeSqd &&
                              LengthSqd(afFarOffset[0], afFarOffset[1], afFarOffset[2]) <= xQuery.fRangeSqd &&
                              pxNodes[uFar].IsOccupied();
            bool const bNear = pxNodes[uNear].IsOccupied();
            if (uNear >= m_uFirstBucketSlot)
            {
                if (bNear)
                    VisitBucket(xQuery, uNear, uNext, fnVisit);
                if (bFar)
                    VisitBucket(xQuery, uFar, uNext, fnVisit);
            }
            else if (bNear || bFar)
            {
                if (bNear && bFar)
                    axStack[uTop++] = {uFar << 2 | uNext, {afFarOffset[0], afFarOffset[1], afFarOffset[2]}};
                uSlot = bNear ? uNear : uFar;
                uAxis = uNext;
                if (!bNear)
                {
                    afOffset[0] = afFarOffset[0];
                    afOffset[1] = afFarOffset[1];
                    afOffset[2] = afFarOffset[2];
                }
                continue;
            }
            if (uTop == 0)
                return;
            Waiting const& rxWaiting = axStack[--uTop];
            uSlot = rxWaiting.uPacked >> 2;
            uAxis = rxWaiting.uPacked & 3u;
            afOffset[0] = rxWaiting.afOffset[0];
            afOffset[1] = rxWaiting.afOffset[1];
            afOffset[2] = rxWaiting.afOffset[2];
        }
    }

private:
    // The lowest kuBucketLevels levels are also kept as buckets: each
    // subtree rooted kuBucketLevels levels above the deepest holds its
    // slots' positions side by side (local slot j as in the tree: the root
    // 1, the children of j 2j and 2j + 1; NaN where the slot is empty), so
    // that a search tests a whole bucket at once and walks only the part
    // that holds points in range, in the same order.
    static constexpr unsigned int kuBucketLevels = Tolva_KDTree_Buckets::kuLevels;
    static constexpr unsigned int kuBucketSlots = Tolva_KDTree_Buckets::kuSlots;
    struct Bucket
    {
        alignas(16) float afAxis[3][kuBucketSlots];
    };
    struct Query
    {
        float afCentre[3];
        float fRangeSqd;
        bool IsInRange(float const* pfPosition) const
        {
            return LengthSqd(pfPosition[0] - afCentre[0], pfPosition[1] - afCentre[1], pfPosition[2] - afCentre[2]) <= fRangeSqd;
        }
    };
    // One sum of squares for points and cells alike, so that a cell's
    // distance never rounds above that of a point inside it.
    static float LengthSqd(float fX, float fY, float fZ) { return fX * fX + fY * fY + fZ * fZ; }
    static constexpr unsigned int LevelOf(unsigned int uLocal) { return 31u - static_cast<unsigned int>(__builtin_clz(uLocal)); }

    // Reports the points in range of the bucket at slot uRoot (split on
    // uAxis there) in the walk's order: a slot, then its near subtree,
    // then its far one, skipping subtrees with nothing in range.
    template <class Fn>
    void VisitBucket(Query const& rxQuery, unsigned int uRoot, unsigned int uAxis, Fn& fnVisit) const
    {
        Bucket const& rxBucket = m_xBuckets[uRoot - m_uFirstBucketSlot];
        // Every slot's distance at once (the same arithmetic as a single
        // point's), then whether anything below each slot is in range.
        float afDistance[kuBucketSlots];
        for (unsigned int u = 0; u < kuBucketSlots; ++u)
            afDistance[u] = LengthSqd(rxBucket.afAxis[0][u] - rxQuery.afCentre[0], rxBucket.afAxis[1][u] - rxQuery.afCentre[1],
                                      rxBucket.afAxis[2][u] - rxQuery.afCentre[2]);
        unsigned char aucIn[kuBucketSlots];
        for (unsigned int u = 0; u < kuBucketSlots; ++u)
            aucIn[u] = afDistance[u] <= rxQuery.fRangeSqd ? 1 : 0;
        // Eight flags at a time into bits: bit u for local slot u.
        uint64_t uInRange = 0;
        for (unsigned int u = 0; u < kuBucketSlots; u += 8)
        {
            uint64_t uFlags;
            std::memcpy(&uFlags, &aucIn[u], 8);
            uInRange |= ((uFlags * 0x0102040810204080ull) >> 56) << u;
        }
        if (uInRange == 0)
            return;
        Emitter<Fn> const xEmit{*this, rxQuery, rxBucket, uInRange, uRoot, uAxis, fnVisit};
        if ((uInRange & (uInRange - 1)) == 0)
        {
            // One point: no order to keep.
            unsigned int const uLocal = static_cast<unsigned int>(__builtin_ctzll(uInRange));
            xEmit.Report(uLocal, LevelOf(uLocal));
            return;
        }
        xEmit.template Emit<0>(1);
    }
    // The walk inside a bucket, unrolled level by level.
    template <class Fn>
    struct Emitter
    {
        Tolva_KDTree const& rxTree;
        Query const& rxQuery;
        Bucket const& rxBucket;
        uint64_t uInRange;
        unsigned int uRoot;
        unsigned int uAxis;
        Fn& fnVisit;
        void Report(unsigned int uLocal, unsigned int uLevel) const
        {
            fnVisit(rxTree.m_xSlots[(uRoot << uLevel) + uLocal - (1u << uLevel)]);
        }
        template <unsigned int uLevel>
        void Emit(unsigned int uLocal) const
        {
            if (!(uInRange & Tolva_KDTree_Buckets::kxSubtreeBits.auBits[uLocal]))
                return;
            if ((uInRange >> uLocal) & 1u)
                Report(uLocal, uLevel);
            if constexpr (uLevel + 1 < kuBucketLevels)
            {
                unsigned int const uSplitAxis = (uAxis + uLevel) % 3u;
                unsigned int const uNear =
                    uLocal * 2u + (rxQuery.afCentre[uSplitAxis] - rxBucket.afAxis[uSplitAxis][uLocal] < 0.0f ? 0u : 1u);
                Emit<uLevel + 1>(uNear);
                Emit<uLevel + 1>(uNear ^ 1u);
            }
        }
    };
    void BuildBuckets()
    {
        unsigned int uLevels = 0;
        while ((size_t(1) << uLevels) < m_xSlots.size())
            ++uLevels;
        m_uBucketLevel = uLevels > kuBucketLevels ? uLevels - kuBucketLevels : 0u;
        m_uFirstBucketSlot = 1u << m_uBucketLevel;
        m_xBuckets.assign(m_uCount ? m_uFirstBucketSlot : 0u, Bucket());
        for (unsigned int uBucket = 0; uBucket < m_xBuckets.size(); ++uBucket)
            for (unsigned int u = 0; u < kuBucketSlots; ++u)
            {
                unsigned int const uLevel = u ? LevelOf(u) : 0u;
                size_t const uSlot = u ? (size_t(m_uFirstBucketSlot + uBucket) << uLevel) + u - (1u << uLevel) : m_xSlots.size();
                Node const xNode = uSlot < m_xNodes.size() ? m_xNodes[uSlot] : Node();
                for (unsigned int uAxisAt = 0; uAxisAt < 3; ++uAxisAt)
                    m_xBuckets[uBucket].afAxis[uAxisAt][u] = xNode.IsOccupied() ? xNode.m_afPosition[uAxisAt] : std::numeric_limits<float>::quiet_NaN();
            }
    }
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
    std::vector<Bucket> m_xBuckets;
    unsigned int m_uBucketLevel = 0;
    unsigned int m_uFirstBucketSlot = 1;
    unsigned int m_uCount = 0;
};
