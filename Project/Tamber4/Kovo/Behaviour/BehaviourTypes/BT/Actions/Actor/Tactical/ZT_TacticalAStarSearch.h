#pragma once
// ZT_TacticalAStarSearch: the engine's A* search over the placed tactical
// nodes (ZT_ServerEntity_TacticalNode), for the direct and the flanking
// route. A node's links are its linked node guids; a link is taken only to
// a node that exists and is active. Nothing is estimated (0), so nodes are
// expanded in order of cost so far. The direct route costs 1 a link (the
// route of fewest links); the flanking route costs each link by
// ZT_TacticalRoute_Neighbours::FlankingCost, the node a link leaves having
// been reached from its parent (the start position standing in for the
// start node's).
//
//   ZT_TacticalAStarSearch xSearch(ZT_TacticalAStarSearch::ROUTE_DIRECT, xStart);
//   std::vector<unsigned int> xRoute;
//   if (xSearch.FindRoute(uStartNode, uEndNode, xRoute)) ...start to end, both included...;
//
// The start position travels with the search object, so searches may run
// side by side.
//
// Threads: one search object per thread; the node list is read only.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Tolva/Independent/AI/Nodes/Tolva_AStarSearch.h"

#include <vector>

// The key of a tactical node's search record: its guid.
struct ZT_TacticalAStar_GenerateNodeHash
{
    unsigned int operator()(ZT_ServerEntity_TacticalNode const* pxNode) const { return pxNode->GetGuid(); }
};

class ZT_TacticalAStarSearch;
// Built once, beside the hooks, so that the search calls them inline.
extern template class Tolva_AStarSearch<ZT_ServerEntity_TacticalNode, ZT_TacticalAStar_GenerateNodeHash, ZT_TacticalAStarSearch>;

class ZT_TacticalAStarSearch final
    : public Tolva_AStarSearch<ZT_ServerEntity_TacticalNode, ZT_TacticalAStar_GenerateNodeHash, ZT_TacticalAStarSearch>
{
public:
    enum RouteType : int
    {
        ROUTE_DIRECT = 0,
        ROUTE_FLANKING = 1,
    };
    // An 8-slot record table at first.
    static constexpr unsigned int kuTableSizeExponent = 3;

    ZT_TacticalAStarSearch(int iRouteType, Tolva_Vector_3 const& rxStartPosition)
        : Tolva_AStarSearch(kuTableSizeExponent), m_iRouteType(iRouteType), m_xStartPosition(rxStartPosition)
    {
    }

    // The chain of node guids from the start node to the end node, both
    // included; false, rxRoute untouched, when the start node does not
    // exist or no route joins them.
    bool FindRoute(unsigned int uStartNode, unsigned int uEndNode, std::vector<unsigned int>& rxRoute);

    bool InitialiseSearch() override;
    bool GetNumberOfLinks(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int& ruCount) override;
    bool CanUseLink(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex) override;
    bool GetLinkedNode(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex,
                       ZT_ServerEntity_TacticalNode const*& rpxLinked) override;
    float EstimateCostToGoal(ZT_ServerEntity_TacticalNode const*) override { return 0.0f; }
    float CalculateTraversalCost(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex,
                                 ZT_ServerEntity_TacticalNode const* pxLinked) override;
    bool GoalAchieved(ZT_ServerEntity_TacticalNode const* pxNode) override { return pxNode->GetGuid() == m_uEndNode; }

private:
    // The live node a link leads to (null when missing or inactive): the
    // search asks about one link three times in a row.
    ZT_ServerEntity_TacticalNode const* GetLiveLink(ZT_ServerEntity_TacticalNode const* pxNode, unsigned int uIndex);

    int m_iRouteType;
    Tolva_Vector_3 m_xStartPosition;
    unsigned int m_uEndNode = 999u;
    Tolva_Vector_3 m_xGoalPosition;
    ZT_ServerEntity_TacticalNode const* m_pxLinkFrom = nullptr;
    unsigned int m_uLinkIndex = 0;
    ZT_ServerEntity_TacticalNode const* m_pxLink = nullptr;
};
