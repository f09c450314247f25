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
// Threads: build on one thread; queries from any thread between builds.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

    // Points that are not finite are left out.
    void Build(std::vector<Entry> xEntries)
    {
        m_xEntries.clear();
        for (Entry const& rx : xEntries)
            if (std::isfinite(rx.m_xPosition.x) && std::isfinite(rx.m_xPosition.y) && std::isfinite(rx.m_xPosition.z))
                m_xEntries.push_back(rx);
        BuildRange(0, m_xEntries.size(), 0);
    }
    void Reset() { m_xEntries.clear(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xEntries.size()); }

    // A range that is negative or not finite finds nothing.
    template <class Fn>
    void FindAllInRange(Tolva_Vector_3 const& xCentre, float fRange, Fn&& fnVisit) const
    {
        if (!(fRange >= 0.0f) || !std::isfinite(fRange) || m_xEntries.empty())
            return;
        Search(0, m_xEntries.size(), 0, xCentre, fRange, fRange * fRange, fnVisit);
    }

private:
    // The median of [first, last) on the axis sits in the middle; the halves
    // either side split on the next axis.
    void BuildRange(size_t uFirst, size_t uLast, unsigned int uAxis)
    {
        if (uLast - uFirst <= 1)
            return;
        size_t const uMid = uFirst + (uLast - uFirst) / 2;
        std::nth_element(m_xEntries.begin() + static_cast<std::ptrdiff_t>(uFirst), m_xEntries.begin() + static_cast<std::ptrdiff_t>(uMid),
                         m_xEntries.begin() + static_cast<std::ptrdiff_t>(uLast), [uAxis](Entry const& a, Entry const& b) {
                             return a.m_xPosition[static_cast<int>(uAxis)] < b.m_xPosition[static_cast<int>(uAxis)] ||
                                    (a.m_xPosition[static_cast<int>(uAxis)] == b.m_xPosition[static_cast<int>(uAxis)] && a.m_uGuid < b.m_uGuid);
                         });
        BuildRange(uFirst, uMid, (uAxis + 1) % 3);
        BuildRange(uMid + 1, uLast, (uAxis + 1) % 3);
    }

    template <class Fn>
    void Search(size_t uFirst, size_t uLast, unsigned int uAxis, Tolva_Vector_3 const& xCentre, float fRange, float fRangeSqd, Fn& fnVisit) const
    {
        while (uFirst < uLast)
        {
            size_t const uMid = uFirst + (uLast - uFirst) / 2;
            Entry const& rx = m_xEntries[uMid];
            if ((rx.m_xPosition - xCentre).MagnitudeSqd() <= fRangeSqd)
                fnVisit(rx);
            float const fDelta = xCentre[static_cast<int>(uAxis)] - rx.m_xPosition[static_cast<int>(uAxis)];
            unsigned int const uNext = (uAxis + 1) % 3;
            if (fDelta - fRange <= 0.0f)
                Search(uFirst, uMid, uNext, xCentre, fRange, fRangeSqd, fnVisit);
            if (fDelta + fRange < 0.0f)
                return;
            uFirst = uMid + 1;
            uAxis = uNext;
        }
    }

    std::vector<Entry> m_xEntries;
};
