// The flanking route search over the placed tactical nodes.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"

#include <cmath>
#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>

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
    if (c >= 0.85f || c == 0.0f)
        return 0.0f;
    if (c >= 0.15f)
        return std::fabs(c) * 5.0f;
    return std::fabs(c) * (c > 0.0f ? 20.0f : 50.0f);
}

// One node's search record: the cost so far, the node it was reached from
// and its position.
struct FlankingRecord
{
    float fCost = 0.0f;
    unsigned int uParent = ZT_TacticalNavData::kuNoNode;
    Tolva_Vector_3 xAt;
    bool bClosed = false;
};
// Open entries: cost, order of queueing (equal costs leave in that order), guid.
using FlankingOpen = std::tuple<float, unsigned int, unsigned int>;
} // namespace
} // namespace ZT_TacticalRoute_Flanking_Local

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
    using namespace ZT_TacticalRoute_Flanking_Local;
    auto& rxList = ZT_ServerEntity_TacticalNode::GetList();
    ZT_ServerEntity_TacticalNode const* const pxStart = rxList.FindEntity(rxData.uStartNode, true);
    if (!pxStart)
        return false;
    ZT_ServerEntity_TacticalNode const* const pxEnd = rxList.FindEntity(rxData.uEndNode, true);
    if (!pxEnd)
        return false;
    Tolva_Vector_3 const xGoal = pxEnd->GetPosition();
    std::unordered_map<unsigned int, FlankingRecord> xRecords;
    std::priority_queue<FlankingOpen, std::vector<FlankingOpen>, std::greater<FlankingOpen>> xOpen;
    unsigned int uQueued = 0;
    xRecords[rxData.uStartNode] = FlankingRecord{0.0f, ZT_TacticalNavData::kuNoNode, pxStart->GetPosition(), false};
    xOpen.emplace(0.0f, uQueued++, rxData.uStartNode);
    while (!xOpen.empty())
    {
        auto const [fCost, uOrder, uAt] = xOpen.top();
        static_cast<void>(uOrder);
        xOpen.pop();
        FlankingRecord& rxAt = xRecords[uAt];
        if (rxAt.bClosed || fCost > rxAt.fCost)
            continue;
        rxAt.bClosed = true;
        if (uAt == rxData.uEndNode)
        {
            std::vector<unsigned int> xRoute;
            for (unsigned int uNode = uAt; uNode != ZT_TacticalNavData::kuNoNode; uNode = xRecords[uNode].uParent)
                xRoute.insert(xRoute.begin(), uNode);
            rxData.xRoute = std::move(xRoute);
            rxData.iCount = static_cast<int>(rxData.xRoute.size());
            return true;
        }
        ZT_ServerEntity_TacticalNode const* const pxNode = rxList.FindEntity(uAt, true);
        if (!pxNode)
            continue;
        Tolva_Vector_3 const xFrom = rxAt.uParent == ZT_TacticalNavData::kuNoNode ? rxStart : xRecords[rxAt.uParent].xAt;
        Tolva_Vector_3 const xAt = rxAt.xAt;
        for (unsigned int const uLinked : pxNode->GetLinkedNodeGuids())
        {
            ZT_ServerEntity_TacticalNode const* const pxLinked = rxList.FindEntity(uLinked, true);
            if (!pxLinked || !pxLinked->IsEntityActive())
                continue;
            float const fNext = fCost + FlankingCost(xFrom, xAt, pxLinked->GetPosition(), xGoal, rxStart);
            auto const it = xRecords.find(uLinked);
            if (it != xRecords.end() && fNext >= it->second.fCost)
                continue;
            xRecords[uLinked] = FlankingRecord{fNext, uAt, pxLinked->GetPosition(), false};
            xOpen.emplace(fNext, uQueued++, uLinked);
        }
    }
    return false;
}
