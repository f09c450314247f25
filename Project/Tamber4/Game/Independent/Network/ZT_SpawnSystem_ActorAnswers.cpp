// The server actor frame's spawn request for the player of an actor handed
// to AI: the spawn system's spawn-player message, not a respawn, not
// guaranteed.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

void ZT_ServerActor_FrameNeighbours::SendSpawnPlayerRequest(unsigned int uPlayerGuid)
{
    ZT_SpawnSystem::SendSpawnPlayerMessage(uPlayerGuid, true, false, false);
}
