/*
 * Steers the A* search template from one location node to the next along spline entities. Each
 * hook turns a node and link index into a spline through one shared look-up, then answers from it
 * whether the link can be used, where it ends and what it costs. The goal must be set before a
 * search, and it is compared by guid.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_EntityNodeAStar.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

unsigned int Tolva_GenerateEntityNodeHash(Tolva_ServerEntity_Node const* pxNode)
{
    return pxNode->GetGuid();
}

Tolva_ServerNode_Spline const* Tolva_EntityNodeAStar::GetLinkSpline(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex)
{
    // The search asks about one link three times in a row (usable, where
    // to, cost): one look-up serves them.
    if (pxNode == m_pxLinkNode && uIndex == m_uLinkIndex)
        return m_pxLinkSpline;
    // FindNode gives live nodes only, so a destroyed spline counts as no link. A failed look-up is
    // remembered as null too and is not repeated for the same node and index.
    Tolva_ServerEntity_Node const* pxLink = Tolva_ServerEntity_Node::FindNode(pxNode->GetLinkGuid(uIndex));
    m_pxLinkNode = pxNode;
    m_uLinkIndex = uIndex;
    m_pxLinkSpline = pxLink && pxLink->IsBaseOrDerivativeOf(Tolva_ServerNode_Spline::kusClassID)
                         ? static_cast<Tolva_ServerNode_Spline const*>(pxLink)
                         : nullptr;
    return m_pxLinkSpline;
}

bool Tolva_EntityNodeAStar::InitialiseSearch()
{
    // Entities may have come and gone since the last search.
    m_pxLinkNode = nullptr;
    // False without a goal stops the search before the other hooks matter.
    return m_pxGoal != nullptr;
}

bool Tolva_EntityNodeAStar::GetNumberOfLinks(Tolva_ServerEntity_Node const* pxNode, unsigned int& ruCount)
{
    ruCount = pxNode->GetNumLinks();
    return true;
}

bool Tolva_EntityNodeAStar::CanUseLink(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex)
{
    Tolva_ServerNode_Spline const* pxSpline = GetLinkSpline(pxNode, uIndex);
    // Activity is asked afresh on each call; only the spline pointer is remembered.
    return pxSpline && pxSpline->IsEntityActive();
}

bool Tolva_EntityNodeAStar::GetLinkedNode(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex,
                                          Tolva_ServerEntity_Node const*& rpxLinked)
{
    rpxLinked = nullptr;
    if (Tolva_ServerNode_Spline const* pxSpline = GetLinkSpline(pxNode, uIndex))
        rpxLinked = Tolva_ServerEntity_Node::FindNode(pxSpline->GetEndNodeGuid());
    return rpxLinked != nullptr;
}

float Tolva_EntityNodeAStar::EstimateCostToGoal(Tolva_ServerEntity_Node const* pxNode)
{
    if (!m_pxGoal)
        return 0.0f;
    return (m_pxGoal->GetPosition() - pxNode->GetPosition()).Magnitude();
}

float Tolva_EntityNodeAStar::CalculateTraversalCost(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex,
                                                    Tolva_ServerEntity_Node const*)
{
    Tolva_ServerNode_Spline const* pxSpline = GetLinkSpline(pxNode, uIndex);
    // A spline with a single control point has no length to measure, yet its link stays usable at
    // cost 0.
    if (!pxSpline || pxSpline->GetSpline().GetNumPoints() < 2)
        return 0.0f;
    return pxSpline->GetSpline().GetLength();
}

bool Tolva_EntityNodeAStar::GoalAchieved(Tolva_ServerEntity_Node const* pxNode)
{
    return !m_pxGoal || pxNode->GetGuid() == m_pxGoal->GetGuid();
}

// This matches the extern template in the header; without it the search's code would be
// instantiated nowhere.
template class Tolva_AStarSearch<Tolva_ServerEntity_Node, Tolva_EntityNodeHash, Tolva_EntityNodeAStar>;
