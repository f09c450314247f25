// The actor's, the squad's and the bullet camera's questions to the rescue
// manager.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

void ZT_Actor_Neighbours::RegisterIncapacitated(ZT_ServerEntity_Actor& rxActor) { ZT_Rescue_Manager::RegisterIncapacitated(rxActor.GetGuid()); }

bool ZT_Actor_Neighbours::IsInWoundedRescue(ZT_ServerEntity_Actor const& rxActor) const
{
    return ZT_Rescue_Manager::IsCarryingWounded(rxActor.GetGuid()) || ZT_Rescue_Manager::IsWoundedInPickupSequence(rxActor.GetGuid());
}

bool ZT_Squad_Neighbours::IsBeingCarried(unsigned int uGuid) const { return ZT_Rescue_Manager::IsBeingCarried(uGuid); }

// Every actor counts as male (nothing says otherwise), so a groin shot
// never ends the sections; a carried body does.
bool ZT_BulletCam2_Neighbours::EndsSectionsAtActor(unsigned int uGuid, signed char /*cShotLocation*/)
{
    return ZT_Rescue_Manager::IsBeingCarried(uGuid);
}

void ZT_ServerActor_FrameNeighbours::KillWounded(ZT_ServerEntity_Actor& rxActor)
{
    // An event of its own naming the player as its wounded.
    ZT_Rescue_Event xEvent;
    xEvent.uWoundedGuid = rxActor.GetGuid();
    xEvent.bWoundedServer = true;
    ZT_Rescue_Manager::KillWounded(xEvent);
}
