/*
 * Answers spawning queries through one replaceable object. Get hands out whatever Install last
 * set, and two of the queries are answered here from gamescene data: one by testing a spawn
 * point's links, the other by handing the search to the truck movement code.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"

namespace ZT_Spawning_Neighbours_Local
{
namespace
{
ZT_Spawning_Neighbours g_xNeutral;
// Never null, because Install swaps null for g_xNeutral, so Get can dereference it untested. The
// installed object is not owned and must outlive its installation.
ZT_Spawning_Neighbours* g_pxInstalled = &g_xNeutral;
} // namespace
} // namespace ZT_Spawning_Neighbours_Local

unsigned int ZT_Spawning_Neighbours::GetSpawnPointGamesceneNode(Tolva_ServerNode_SpawnPoint const& rxPoint) const
{
    // Index order decides: if links 0 to 2 are a non-node and two gamescene nodes, link 1 wins.
    for (unsigned int u = 0; u < rxPoint.GetNumLinks(); ++u)
        if (unsigned int const uGuid = rxPoint.GetLinkGuid(u); Tolva_ServerNode_GS2Node::s_xList.FindEntity(uGuid, true))
            return uGuid;
    return 999;
}

unsigned int ZT_Spawning_Neighbours::GetNearestGS2NodeOnSplineNetwork(unsigned int uNodeGuid, Tolva_Vector_3 const& rxPosition) const
{
    unsigned int uNearest = 999;
    ZT_Behaviour_Truck_Movement::GetNearestGS2NodeOnSplineNetworkToPosition(uNodeGuid, rxPosition, uNearest);
    return uNearest;
}

void ZT_Spawning_Neighbours::Install(ZT_Spawning_Neighbours* pxNeighbours)
{
    using namespace ZT_Spawning_Neighbours_Local;
    g_pxInstalled = pxNeighbours ? pxNeighbours : &g_xNeutral;
}

ZT_Spawning_Neighbours& ZT_Spawning_Neighbours::Get() { return *ZT_Spawning_Neighbours_Local::g_pxInstalled; }
