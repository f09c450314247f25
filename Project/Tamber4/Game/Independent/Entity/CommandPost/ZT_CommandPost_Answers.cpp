// What the actors, squads and spawners ask of command posts, answered by
// the posts.
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"

bool ZT_ServerActor_DeathNeighbours::IsInCommandPostVolume(Tolva_Vector_3 const& rxPoint)
{
    return ZT_ServerEntity_CommandPostVolume::AnyPostHolds(rxPoint);
}

bool ZT_Spawning_Neighbours::IsActiveCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const
{
    return ZT_ServerEntity_CommandPostVolume::IsUncapturedPostWithin(rxAt, fDistance);
}

bool ZT_SpawnManager_Neighbours::IsUncapturedCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const
{
    return ZT_ServerEntity_CommandPostVolume::IsUncapturedPostWithin(rxAt, fDistance);
}

bool ZT_Squad_Neighbours::FreeCommandPost(unsigned int uGuid)
{
    ZT_ServerEntity_CommandPostVolume* const pxPost = ZT_ServerEntity_CommandPostVolume::Find(uGuid);
    if (!pxPost)
        return false;
    pxPost->SetAssignedSquad(ZT_ServerEntity_CommandPostVolume::kuNone);
    return true;
}
