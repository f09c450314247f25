/*
 * Starts a soldier's move onto a turret and then polls until the soldier sits on it. Activate
 * requests the move and bars termination; ThreadedUpdate lifts the bar once the mount shows. Both
 * read the turret's guid from the brain, as the node keeps no copy.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TurretMount_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <atomic>

static_assert(sizeof(ZT_Behaviour_BTA_MountTurret) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_Behaviour_BTA_MountTurret_Local
{
namespace
{
// Relaxed atomic access is enough, since the count orders no other data.
std::atomic<unsigned int> s_uTurretMountsStarted{0};
} // namespace
} // namespace ZT_Behaviour_BTA_MountTurret_Local

unsigned int ZT_Behaviour_BTA_MountTurret::GetNumMountsStarted()
{
    return ZT_Behaviour_BTA_MountTurret_Local::s_uTurretMountsStarted.load(std::memory_order_relaxed);
}

bool ZT_Behaviour_BTA_MountTurret::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    unsigned int const uTurret = pxBrain ? pxBrain->GetTurretToMountGuid() : kuNoGuid;
    // Leaves before termination is barred, so a node with nothing to mount can still be ended.
    if (uTurret == kuNoGuid || !bActive)
    {
        Finish(true);
        return bActive;
    }
    ZT_TurretMount_Neighbours& rxWorld = ZT_TurretMount_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    rxWorld.Stand(uOwner);
    rxWorld.RequestMove(uOwner, ZT_TurretMount_Neighbours::kiMoveMount, uTurret);
    SetCanTerminate(false);
    ZT_Behaviour_BTA_MountTurret_Local::s_uTurretMountsStarted.fetch_add(1, std::memory_order_relaxed);
    return bActive;
}

void ZT_Behaviour_BTA_MountTurret::ThreadedUpdate(float)
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    ZT_TurretMount_Neighbours::Soldier const xSoldier = ZT_TurretMount_Neighbours::Get().GetSoldier(GetBrain().GetOwnerGuid());
    // A client still mounting holds the node back, even if the server already reports the right
    // turret.
    if (xSoldier.bClient && xSoldier.bMounting)
        return;
    if (xSoldier.uMountedTurret != pxBrain->GetTurretToMountGuid())
        return;
    // Undoes the bar set in Activate before finishing as not failed.
    SetCanTerminate(true);
    Finish(false);
}
