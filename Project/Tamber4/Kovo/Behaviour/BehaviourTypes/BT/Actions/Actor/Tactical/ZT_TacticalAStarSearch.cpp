/*
 * Finds a chain of linked tactical nodes by supplying the engine's A* search with its links, costs
 * and goal test. FindRoute sets the goal, runs Search and turns the resulting path into guids; the
 * other methods are hooks the search calls on the way. The link hooks share GetLiveLink, which
 * remembers its last answer, so the object holds changing state while it searches.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalAStarSearch.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include <utility>

template class Tolva_AStarSearch<ZT_ServerEntity_TacticalNode, ZT_TacticalAStar_GenerateNodeHash, ZT_TacticalAStarSearch>;

bool ZT_TacticalAStarSearch::FindRoute(unsigned int uStartNode, unsigned int uEndNode, std::vector<unsigned int>& rxRoute)
{
    auto& rxList = ZT_ServerEntity_TacticalNode::GetList();
    ZT_ServerEntity_TacticalNode const* const pxStart = rxList.FindEntity(uStartNode, true);
    if (!pxStart)
        return false;
    // A missing end node does not stop the call: no live link can lead to it, so the search finds
    // no route. The zero goal position merely gives the cost function a value.
    ZT_ServerEntity_TacticalNode const* const pxEnd = rxList.FindEntity(uEndNode, true);
    m_uEndNode = uEndNode;
    m_xGoalPosition = pxEnd ? pxEnd->GetPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    PathList xPath;
    if (!Search(pxStart, xPath))
        return false;
    // The route is kept as guids rather than node pointers, so its users look the nodes up again
    // and can notice one that has gone.
    std::vector<unsigned int> xFound;
    xFound.reserve(xPath.GetCount());
    for (auto* pxElt = xPath.GetHead(); pxElt; pxElt = xPath.GetNext(pxElt))
        xFound.push_back(pxElt->m_xData->GetGuid());
    rxRoute = std::move(xFound);
    return true;
}

bool ZT_TacticalAStarSearch::InitialiseSearch()
{
    // Nodes may have come and gone since the last search.
    m_pxLinkFrom = nullptr;
    // Resetting m_pxLinkFrom alone is enough, because GetLiveLink uses the remembered answer when
    // that pointer matches.
    return true;
}

ZT_ServerEntity_TacticalNode const* ZT_TacticalAStarSearch::GetLiveLink(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex)
{
    // A remembered null is returned too, so a dead link is not looked up again when the search
    // repeats its question.
    if (pxNode == m_pxLinkFrom && uIndex == m_uLinkIndex)
        return m_pxLink;
    std::vector<unsigned int> const& rxLinks = pxNode->GetLinkedNodeGuids();
    ZT_ServerEntity_TacticalNode const* const pxLinked =
        uIndex < rxLinks.size() ? ZT_ServerEntity_TacticalNode::GetList().FindEntity(rxLinks[uIndex], true) : nullptr;
    m_pxLinkFrom = pxNode;
    m_uLinkIndex = uIndex;
    // An inactive node is treated like a missing one, and so is an index past the end of the
    // links.
    m_pxLink = pxLinked && pxLinked->IsEntityActive() ? pxLinked : nullptr;
    return m_pxLink;
}

bool ZT_TacticalAStarSearch::GetNumberOfLinks(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int& ruCount)
{
    // Dead links are counted as well, so indices match the guid list. With four links and one
    // inactive node the count is 4, and CanUseLink refuses the dead one.
    ruCount = static_cast<unsigned int>(pxNode->GetLinkedNodeGuids().size());
    return true;
}

bool ZT_TacticalAStarSearch::CanUseLink(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex)
{
    return GetLiveLink(pxNode, uIndex) != nullptr;
}

bool ZT_TacticalAStarSearch::GetLinkedNode(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex,
                                           ZT_ServerEntity_TacticalNode const*& rpxLinked)
{
    rpxLinked = GetLiveLink(pxNode, uIndex);
    return rpxLinked != nullptr;
}

float ZT_TacticalAStarSearch::CalculateTraversalCost(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int /*uIndex*/,
                                                     ZT_ServerEntity_TacticalNode const* pxLinked)
{
    // Every link costs 1 unless the type is flanking, so a chain of three links costs 3 whatever
    // its length in space.
    if (m_iRouteType != ROUTE_FLANKING)
        return 1.0f;
    // The cost depends on how the node was reached, not just on the link itself: the same link can
    // cost differently after another parent.
    AStarNode const* const pxAt = GetExpandingRecord();
    Tolva_Vector_3 const xFrom =
        pxAt && pxAt->m_pxParent ? pxAt->m_pxParent->m_pxNode->GetPosition() : m_xStartPosition;
    return ZT_TacticalRoute_Neighbours::FlankingCost(xFrom, pxNode->GetPosition(), pxLinked->GetPosition(), m_xGoalPosition,
                                                     m_xStartPosition);
}
