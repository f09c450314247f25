// The actor neighbours' default answers about turrets, from the built
// turret entities.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"

bool ZT_Actor_Neighbours::TurretIsActive(unsigned int uTurretGuid) const
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uTurretGuid);
    return pxTurret && pxTurret->IsEntityActive();
}

bool ZT_ClientActor_DamageNeighbours::GetTurretUser(unsigned int uTurretGuid, unsigned int& ruUserGuid)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    if (!pxTurret)
        return false;
    ruUserGuid = pxTurret->GetOccupierGuid();
    return true;
}

bool ZT_ClientActor_Neighbours::CanMountTurret(ZT_ClientEntity_Actor const& rxActor, unsigned int uTurretGuid)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    unsigned int uMove = 0;
    return pxTurret && pxTurret->GetOccupierGuid() == rxActor.GetGuid() && !rxActor.GetCurrentMoveID(uMove);
}
