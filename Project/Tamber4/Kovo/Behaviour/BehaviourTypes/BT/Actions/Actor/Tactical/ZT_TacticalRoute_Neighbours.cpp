#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalAStarSearch.h"

namespace ZT_TacticalRoute_Neighbours_Local
{
namespace
{
ZT_TacticalRoute_Neighbours s_xDefault;
ZT_TacticalRoute_Neighbours* s_pxCurrent = &s_xDefault;
} // namespace
} // namespace ZT_TacticalRoute_Neighbours_Local

void ZT_TacticalRoute_Neighbours::Install(ZT_TacticalRoute_Neighbours* pxNeighbours)
{
    using namespace ZT_TacticalRoute_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_TacticalRoute_Neighbours& ZT_TacticalRoute_Neighbours::Get() { return *ZT_TacticalRoute_Neighbours_Local::s_pxCurrent; }

// Among the active nodes in front of the position (a positive dot product
// of the unit vector to the node with the direction), the one with the
// smallest distance x (1 - dot + 0.1).
void ZT_TacticalRoute_Neighbours::GetNearestTacticalPointInDirection(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                                                     unsigned int& ruGuid) const
{
    float fBest = 0.0f;
    bool bFound = false;
    ZT_ServerEntity_TacticalNode::GetList().ForEach([&](ZT_ServerEntity_TacticalNode* pxNode) {
        if (!pxNode->IsEntityActive())
            return;
        Tolva_Vector_3 const xTo = pxNode->GetPosition() - rxFrom;
        float const fDistance = xTo.Magnitude();
        if (fDistance <= 0.0f)
            return;
        float const fDot = (xTo / fDistance).Dot(rxDirection);
        if (fDot <= 0.0f)
            return;
        float const fScore = fDistance * (1.0f - fDot + 0.1f);
        if (!bFound || fScore < fBest || (fScore == fBest && pxNode->GetGuid() < ruGuid))
        {
            fBest = fScore;
            ruGuid = pxNode->GetGuid();
            bFound = true;
        }
    });
}

// The direct route: the chain of fewest links from the start node to the
// end node through live linked nodes, both ends included. The route is
// replaced only when one is found. A flanking request is the flanking search's.
bool ZT_TacticalRoute_Neighbours::GetRouteTo(ZT_TacticalNavData& rxData, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const&,
                                             int iRouteType) const
{
    if (iRouteType == ROUTE_FLANKING)
        return GetFlankingRouteTo(rxData, rxStart);
    ZT_TacticalAStarSearch xSearch(ZT_TacticalAStarSearch::ROUTE_DIRECT, rxStart);
    if (!xSearch.FindRoute(rxData.uStartNode, rxData.uEndNode, rxData.xRoute))
        return false;
    rxData.iCount = static_cast<int>(rxData.xRoute.size());
    return true;
}

bool ZT_TacticalRoute_Neighbours::FindLiveTacticalNode(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_TacticalNode const* const pxNode = ZT_ServerEntity_TacticalNode::GetList().FindEntity(uGuid, true);
    if (!pxNode)
        return false;
    rxPosition = pxNode->GetPosition();
    return true;
}
