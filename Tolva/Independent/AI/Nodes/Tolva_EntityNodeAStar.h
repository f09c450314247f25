#pragma once
// Tolva_EntityNodeAStar: the A* search over location nodes
// (Tolva_ServerEntity_Node), whose edges are the active spline entities
// (class 59) among a node's links, each ending at its spline's end node and
// costing the spline's length (0 with fewer than two control points). The
// estimate is the straight distance to the goal. Links to entities that are
// missing, destroyed, inactive or not splines are not taken.
//
// Without a goal nothing is searched and Search answers false.
//
// Threads: the main thread (it reads the shared node list).
#include "Tolva/Independent/AI/Nodes/Tolva_AStarSearch.h"

class Tolva_ServerEntity_Node;
class Tolva_ServerNode_Spline;

// The key of a location node's search record: its guid.
unsigned int Tolva_GenerateEntityNodeHash(Tolva_ServerEntity_Node const* pxNode);

struct Tolva_EntityNodeHash
{
    unsigned int operator()(Tolva_ServerEntity_Node const* pxNode) const { return Tolva_GenerateEntityNodeHash(pxNode); }
};

class Tolva_EntityNodeAStar;
// Built once, beside the hooks, so that the search calls them inline.
extern template class Tolva_AStarSearch<Tolva_ServerEntity_Node, Tolva_EntityNodeHash, Tolva_EntityNodeAStar>;

class Tolva_EntityNodeAStar final
    : public Tolva_AStarSearch<Tolva_ServerEntity_Node, Tolva_EntityNodeHash, Tolva_EntityNodeAStar>
{
public:
    explicit Tolva_EntityNodeAStar(unsigned int uTableSizeExponent) : Tolva_AStarSearch(uTableSizeExponent) {}

    bool InitialiseSearch() override;
    bool GetNumberOfLinks(Tolva_ServerEntity_Node const* pxNode, unsigned int& ruCount) override;
    bool CanUseLink(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex) override;
    bool GetLinkedNode(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex,
                       Tolva_ServerEntity_Node const*& rpxLinked) override;
    float EstimateCostToGoal(Tolva_ServerEntity_Node const* pxNode) override;
    float CalculateTraversalCost(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex,
                                 Tolva_ServerEntity_Node const* pxLinked) override;
    bool GoalAchieved(Tolva_ServerEntity_Node const* pxNode) override;

    void SetGoal(Tolva_ServerEntity_Node const* pxGoal) { m_pxGoal = pxGoal; }
    Tolva_ServerEntity_Node const* GetGoal() const { return m_pxGoal; }

private:
    Tolva_ServerNode_Spline const* GetLinkSpline(Tolva_ServerEntity_Node const* pxNode, unsigned int uIndex);

    Tolva_ServerEntity_Node const* m_pxGoal = nullptr;
    // The link last looked up during this search.
    Tolva_ServerEntity_Node const* m_pxLinkNode = nullptr;
    unsigned int m_uLinkIndex = 0;
    Tolva_ServerNode_Spline const* m_pxLinkSpline = nullptr;
};
