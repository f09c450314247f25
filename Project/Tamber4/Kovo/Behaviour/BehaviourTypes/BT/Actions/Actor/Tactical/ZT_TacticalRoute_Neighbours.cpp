#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"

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

void ZT_TacticalRoute_Neighbours::GetNearestTacticalPointInDirection(Tolva_Vector_3 const&, Tolva_Vector_3 const&,
                                                                     unsigned int&) const
{
}

bool ZT_TacticalRoute_Neighbours::GetRouteTo(ZT_TacticalNavData&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, int) const
{
    return false;
}

bool ZT_TacticalRoute_Neighbours::FindLiveTacticalNode(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_TacticalNode const* const pxNode = ZT_ServerEntity_TacticalNode::GetList().FindEntity(uGuid, true);
    if (!pxNode)
        return false;
    rxPosition = pxNode->GetPosition();
    return true;
}
