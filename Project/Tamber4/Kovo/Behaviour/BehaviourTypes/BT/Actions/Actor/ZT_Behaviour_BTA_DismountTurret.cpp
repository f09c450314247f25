/*
 * Activation asks for the dismount move and marks it under way in the brain; the threaded update
 * then polls the soldier until he is off, clears the brain's turret record and ends the node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_DismountTurret.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TurretMount_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

static_assert(sizeof(ZT_Behaviour_BTA_DismountTurret) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_DismountTurret::Activate()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate() && pxBrain && pxBrain->GetTurretToMountGuid() != kuNoGuid;
    if (!bActive)
    {
        Finish(true);
        return false;
    }
    ZT_TurretMount_Neighbours& rxWorld = ZT_TurretMount_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // A soldier who already sits on no turret still gets an active node; the next threaded update
    // sees that and finishes it.
    if (rxWorld.GetSoldier(uOwner).uMountedTurret != pxBrain->GetTurretToMountGuid())
        return true;
    rxWorld.RequestMove(uOwner, ZT_TurretMount_Neighbours::kiMoveDismount, kuNoGuid);
    pxBrain->SetDismountRequested(false);
    pxBrain->SetDismountUnderWay(true);
    SetCanTerminate(false);
    return true;
}

void ZT_Behaviour_BTA_DismountTurret::ThreadedUpdate(float)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    ZT_TurretMount_Neighbours::Soldier const xSoldier = ZT_TurretMount_Neighbours::Get().GetSoldier(GetBrain().GetOwnerGuid());
    // The dismounting flag counts only together with the client flag; without it the mounted
    // turret alone decides.
    if ((xSoldier.bClient && xSoldier.bDismounting) || xSoldier.uMountedTurret != kuNoGuid)
        return;
    // Gives back the right to end the node that Activate took away, before the node finishes.
    SetCanTerminate(true);
    pxBrain->SetDismountUnderWay(false);
    pxBrain->SetTurretToMountGuid(kuNoGuid, false);
    Finish(false);
}
