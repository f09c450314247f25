// The spawn place's test of the server actor's nearest spawn location: the
// actor's collision box stands at the waypoint without meeting the world or
// another body.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerActor_SpawnPlace_Local
{
static int BodyHandle(ZT_Actor_PhysicsObjectHandler const* pxHandler)
{
    Tolva_Physics_Object const* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    return pxBody ? pxBody->GetHandle() : -1;
}
} // namespace ZT_ServerActor_SpawnPlace_Local

bool ZT_ServerActor_DeathNeighbours::IsSpawnPlaceFree(ZT_ServerEntity_Actor const& rxActor, Tolva_AI_NavVertex const& rxWaypoint)
{
    using ZT_ServerActor_SpawnPlace_Local::BodyHandle;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid());
    ZT_Actor_PhysicsObjectHandler const* const pxClientHandler = pxClient ? pxClient->GetPhysicsObjectHandler() : nullptr;
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;   // a zero box without a body box
    if (!pxClientHandler || !pxClientHandler->GetPhysicsObject() || !rxProbes.GetBox(pxClientHandler->GetCollisionDescriptor(), xBox))
        xBox = ZT_Actor_MoveTestsHandler_Probes::Box();
    // The free-volume test's filter with actors and externally controlled
    // bodies tested: another body standing there blocks the waypoint.
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.iIgnoreHandle = BodyHandle(pxClientHandler);
    xFilter.iSecondIgnoreHandle = BodyHandle(rxActor.GetOwnPhysicsHandler());
    xFilter.bActors = true;
    xFilter.bExternal = true;
    xFilter.iProxyKind = 2;
    return rxProbes.IsBoxFree(xBox, rxActor.GetOrientation(), rxWaypoint.GetPosition(), xFilter);
}
