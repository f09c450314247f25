/*
 * Fills the neighbour counts and index lists in Shared_DroneCache from the drones' positions.
 * Shoal ranks the other drones by squared distance through InsertNearest and leaves the flock
 * dirty, while Line steps from drone to drone, joins each pair both ways through Link and clears
 * the flag. Both scan the whole flock once per drone, so the cost grows with the square of the
 * drone count.
 */
#include "Project/Shared/Independent/Flocking/Shared_Flocking_NeighbourhoodFunctor.h"

#include "Project/Shared/Independent/Flocking/Shared_DroneCache.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Shared_Flocking_NeighbourhoodFunctor_Local
{
namespace
{
// Upper limit for a squared distance: a drone at or beyond it, or one whose distance is not a
// number, fails the less-than tests and is not picked.
constexpr float kfFar = 1e30f;
constexpr unsigned int kuNeighbours = Shared_DroneCache::kuMaxNeighbours;

// Puts drone j into the nearest-first list of the drone (kept at most eight
// long; an equal distance goes after those already there, so the lower index
// stays first).
void InsertNearest(float* pfDistances, short* psNeighbours, int& riCount, float fDistanceSqd, unsigned int j)
{
    // With distances 1, 4, 9 and a new 4, the walk stops at index 2: the 9 moves to index 3 and
    // the new entry follows the old 4.
    int iAt = riCount;
    while (iAt > 0 && pfDistances[iAt - 1] > fDistanceSqd)
        --iAt;
    if (iAt >= static_cast<int>(kuNeighbours))
        return;
    // In a full list the shift starts at the last slot, so the farthest entry is overwritten and
    // the count stays.
    const int iLast = riCount < static_cast<int>(kuNeighbours) ? riCount : static_cast<int>(kuNeighbours) - 1;
    for (int n = iLast; n > iAt; --n)
    {
        pfDistances[n] = pfDistances[n - 1];
        psNeighbours[n] = psNeighbours[n - 1];
    }
    pfDistances[iAt] = fDistanceSqd;
    psNeighbours[iAt] = static_cast<short>(j);
    if (riCount < static_cast<int>(kuNeighbours))
        ++riCount;
}

void Link(Shared_DroneCache& rxCache, unsigned int a, unsigned int b)
{
    if (rxCache.m_aiNeighbourCounts[a] < static_cast<int>(kuNeighbours))
        rxCache.m_aasNeighbours[a][rxCache.m_aiNeighbourCounts[a]++] = static_cast<short>(b);
    if (rxCache.m_aiNeighbourCounts[b] < static_cast<int>(kuNeighbours))
        rxCache.m_aasNeighbours[b][rxCache.m_aiNeighbourCounts[b]++] = static_cast<short>(a);
}
} // namespace
} // namespace Shared_Flocking_NeighbourhoodFunctor_Local

using namespace Shared_Flocking_NeighbourhoodFunctor_Local;

unsigned int Shared_Flocking_NeighbourhoodFunctor_Shoal::GetClassHash() const
{
    return Tolva_GetHashID(kszClassName);
}

void Shared_Flocking_NeighbourhoodFunctor_Shoal::Execute(Shared_DroneCache& rxCache, bool& rbDirty,
                                                         unsigned int uFirst, unsigned int uCount, unsigned int uTotal)
{
    for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
    {
        // Left unset: only the first iCount entries are read, and the last slot only once the list
        // is full.
        float afDistances[kuNeighbours];
        int iCount = 0;
        for (unsigned int j = 0; j < uTotal; ++j)
        {
            const float fDistanceSqd = (rxCache.m_axPositions[j] - rxCache.m_axPositions[i]).MagnitudeSqd();
            // A full list keeps a drone no nearer than its last.
            const bool bFull = iCount == static_cast<int>(kuNeighbours);
            if (j != i && fDistanceSqd < kfFar && !(bFull && fDistanceSqd >= afDistances[kuNeighbours - 1]))
                InsertNearest(afDistances, rxCache.m_aasNeighbours[i], iCount, fDistanceSqd, j);
        }
        rxCache.m_aiNeighbourCounts[i] = iCount;
    }
    rbDirty = true;
}

unsigned int Shared_Flocking_NeighbourhoodFunctor_Line::GetClassHash() const
{
    return Tolva_GetHashID(kszClassName);
}

void Shared_Flocking_NeighbourhoodFunctor_Line::Execute(Shared_DroneCache& rxCache, bool& rbDirty, unsigned int,
                                                        unsigned int, unsigned int uTotal)
{
    bool abVisited[Shared_DroneCache::kuMaxDrones] = {};
    for (unsigned int i = 0; i < uTotal; ++i)
        rxCache.m_aiNeighbourCounts[i] = 0;
    // Cleared before the early returns, so an empty flock or a chain that breaks off is not
    // retried until the flag is set again.
    rbDirty = false;
    if (!uTotal)
        return;
    unsigned int uCurrent = 0;
    abVisited[0] = true;
    for (unsigned int uLinked = 1; uLinked < uTotal; ++uLinked)
    {
        float fBest = kfFar;
        unsigned int uNext = uTotal;
        for (unsigned int j = 0; j < uTotal; ++j)
        {
            const float fDistanceSqd = (rxCache.m_axPositions[j] - rxCache.m_axPositions[uCurrent]).MagnitudeSqd();
            if (!abVisited[j] && fDistanceSqd < fBest)
            {
                fBest = fDistanceSqd;
                uNext = j;
            }
        }
        // No unvisited drone lies within kfFar, so the chain ends here and the rest keep the zero
        // counts set above.
        if (uNext == uTotal)
            return;
        // A middle drone gets two entries, first the drone before it and then the one after; the
        // chain's ends get one.
        Link(rxCache, uCurrent, uNext);
        abVisited[uNext] = true;
        uCurrent = uNext;
    }
}
