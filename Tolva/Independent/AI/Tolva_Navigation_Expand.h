#pragma once
// Tolva_Navigation_Expand: the A* search loop of AStarFunctor, for the
// functors that run it with their rules inlined (a Hooks object with Ignore,
// Cost, Estimate and Goal on the running search data) instead of through
// the virtual hooks. Only the files that instantiate it include this.
//
// Threads: as the functor's (one search at a time).
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include <algorithm>

namespace Tolva_Navigation
{
template <class Hooks>
int AStarFunctor::Expand(Hooks const& rxHooks, unsigned int uIterations)
{
    if (m_iStatus != kiStatusWorking)
        return m_iStatus;
    if (GraphChanged())
        return Finish(kiStatusFailed);
    SearchSpace& rxSpace = *m_pxSpace;
    Tolva_AI_NavVertex const* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
    unsigned int const uNumWaypoints = Tolva_AI_Navigation_System::GetNumWaypoints();
    for (unsigned int uDone = 0; uDone < uIterations; ++uDone)
    {
        if (rxSpace.m_xHeap.empty())
            return Finish(kiStatusFailed);
        uint16_t const usAt = rxSpace.HeapPop();
        SearchNode& rxNode = rxSpace.m_xNodes[usAt];
        rxNode.m_ucClosed = 1;
        SearchData xData;
        xData.m_usCurrent = usAt;
        xData.m_pxCurrent = &pxWaypoints[usAt];
        xData.m_pxNode = &rxNode;
        if (rxHooks.Goal(xData))
        {
            m_usGoalWaypoint = usAt;
            PostSearchProcessing(usAt);
            return Finish(kiStatusDone);
        }
        Tolva_AI_NavVertex const& rxCurrent = *xData.m_pxCurrent;
        for (unsigned int uLink = 0; uLink < rxCurrent.m_ucNumConnections; ++uLink)
        {
            Tolva_AI_NavConnection const& rxLink = rxCurrent.m_pxConnections[uLink];
            uint16_t const usTo = rxLink.m_usTarget;
            if (usTo >= uNumWaypoints)
                continue;
            bool const bReached = rxSpace.IsReached(usTo);
            if (bReached && rxSpace.m_xNodes[usTo].m_ucClosed)
                continue;
            xData.m_pxLink = &rxLink;
            xData.m_ucLink = static_cast<uint8_t>(uLink);
            xData.m_usNeighbour = usTo;
            xData.m_pxNeighbour = &pxWaypoints[usTo];
            if (rxHooks.Ignore(xData))
                continue;
            float const fCost = rxNode.m_fCost + std::max(0.0f, rxHooks.Cost(xData));
            if (bReached && rxSpace.m_xNodes[usTo].m_fCost <= fCost)
                continue;
            SearchNode& rxTo = bReached ? rxSpace.m_xNodes[usTo] : rxSpace.Reach(usTo);
            rxTo.m_fCost = fCost;
            rxTo.m_fTotal = fCost + std::max(0.0f, rxHooks.Estimate(xData));
            rxTo.m_fPathDistance = rxNode.m_fPathDistance + static_cast<float>(rxLink.m_usCost100) * 0.01f;
            rxTo.m_usParent = usAt;
            rxTo.m_ucLink = static_cast<uint8_t>(uLink);
            if (bReached)
                rxSpace.HeapRaise(usTo);
            else
                rxSpace.HeapPush(usTo);
        }
    }
    return m_iStatus;
}
} // namespace Tolva_Navigation
