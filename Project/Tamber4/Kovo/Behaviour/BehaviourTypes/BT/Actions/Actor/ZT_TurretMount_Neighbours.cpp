/*
 * Gives the turret actions a soldier's mount state and two orders, reached by guid through one
 * replaceable object. The server and client actors are looked up afresh in each call and no
 * pointer is kept, so a missing half shows as default values, a dropped order or false.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TurretMount_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

// The header repeats the move numbers as plain literals and does not include the move tests; these
// checks stop the build if the two sets drift apart.
static_assert(ZT_TurretMount_Neighbours::kiMoveMount == ZT_Actor_MoveTestsHandler::MOVE_MOUNT, "the move tests' mount");
static_assert(ZT_TurretMount_Neighbours::kiMoveDismount == ZT_Actor_MoveTestsHandler::MOVE_DISMOUNT, "the move tests' dismount");

namespace ZT_TurretMount_Neighbours_Local
{
namespace
{
ZT_TurretMount_Neighbours s_xDefaultMount;
// Never null: it starts at the default and Install turns null back into it, so Get can dereference
// it unchecked.
ZT_TurretMount_Neighbours* s_pxCurrentMount = &s_xDefaultMount;
} // namespace
} // namespace ZT_TurretMount_Neighbours_Local

void ZT_TurretMount_Neighbours::Install(ZT_TurretMount_Neighbours* pxNeighbours)
{
    using namespace ZT_TurretMount_Neighbours_Local;
    s_pxCurrentMount = pxNeighbours ? pxNeighbours : &s_xDefaultMount;
}

ZT_TurretMount_Neighbours& ZT_TurretMount_Neighbours::Get() { return *ZT_TurretMount_Neighbours_Local::s_pxCurrentMount; }

ZT_TurretMount_Neighbours::Soldier ZT_TurretMount_Neighbours::GetSoldier(unsigned int uGuid) const
{
    Soldier xOut;
    // The halves are read independently, so a soldier with only a server actor still reports its
    // turret, with bClient false.
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        xOut.uMountedTurret = pxActor->GetTurretGuid();
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        xOut.bClient = true;
        xOut.bMounting = pxClient->IsMounting();
        xOut.bDismounting = pxClient->IsDismounting();
    }
    return xOut;
}

void ZT_TurretMount_Neighbours::Stand(unsigned int uGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxActor->SetStance(2, true, false);
}

bool ZT_TurretMount_Neighbours::RequestMove(unsigned int uGuid, int iMove, unsigned int uTargetGuid)
{
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxClient)
        return false;
    return ZT_Actor_MoveTestsHandler::AIMoveRequest(iMove, pxClient, uTargetGuid, nullptr, true);
}
