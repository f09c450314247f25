// The flanking route over the placed tactical nodes: its link cost and its search.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalAStarSearch.h"

#include <cmath>

namespace ZT_TacticalRoute_Flanking_Local
{
namespace
{
// The unit vector along v; the zero vector for a zero one.
Tolva_Vector_3 FlankingUnit(Tolva_Vector_3 const& v)
{
    float const fLength = v.Magnitude();
    return fLength > 0.0f ? v / fLength : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

float FlankingTurnCost(float c)
{
    // An exact zero is also what a zero vector gives, so a start position lying right on the start
    // node adds no turn cost.
    if (c >= 0.85f || c == 0.0f)
        return 0.0f;
    if (c >= 0.15f)
        return std::fabs(c) * 5.0f;
    // The cost jumps at the band edges: 0.15 costs 0.75 but 0.14 costs 2.8, and -0.5 costs 25.
    return std::fabs(c) * (c > 0.0f ? 20.0f : 50.0f);
}
} // namespace
} // namespace ZT_TacticalRoute_Flanking_Local

// With P and S at (0,0,0), A at (10,0,0) and G at (40,0,0), a link straight on to (20,0,0) costs
// 100, one sideways to (10,0,10) costs 0, and one back to (0,0,0) costs 50 + 100 + 40 = 190.
float ZT_TacticalRoute_Neighbours::FlankingCost(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB,
                                                Tolva_Vector_3 const& rxG, Tolva_Vector_3 const& rxS)
{
    using namespace ZT_TacticalRoute_Flanking_Local;
    Tolva_Vector_3 const xAlong = FlankingUnit(rxB - rxA);
    float fCost = FlankingTurnCost(FlankingUnit(rxA - rxP).Dot(xAlong));
    float const h = FlankingUnit(rxG - rxA).Dot(xAlong);
    if (h < -0.35f)
        fCost += std::fabs(h) * 100.0f;
    else if (h < 0.0f)
        fCost += std::fabs(h);
    else if (h > 0.85f && (rxA - rxS).Magnitude() < 0.5f * (rxG - rxA).Magnitude())
        fCost += std::fabs(h) * 100.0f;
    float const b = xAlong.Dot(FlankingUnit(rxS - rxA));
    if (b > 0.35f)
        fCost += std::fabs(b) * 40.0f;
    return fCost;
}

bool ZT_TacticalRoute_Neighbours::GetFlankingRouteTo(ZT_TacticalNavData& rxData, Tolva_Vector_3 const& rxStart)
{
    ZT_TacticalAStarSearch xSearch(ZT_TacticalAStarSearch::ROUTE_FLANKING, rxStart);
    if (!xSearch.FindRoute(rxData.uStartNode, rxData.uEndNode, rxData.xRoute))
        return false;
    // HasRoute and GetCurrent go by iCount as well as by the vector, so it has to follow the new
    // route. iIndex is left for the caller to set.
    rxData.iCount = static_cast<int>(rxData.xRoute.size());
    return true;
}
