// ZT_PlayerInfo_Neighbours' answers from the spawn system: a player info's
// spawn request goes out as the spawn system's message.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

void ZT_PlayerInfo_Neighbours::SendSpawnPlayerMessage(unsigned int uPlayerGuid, bool bUnused, bool bRespawn, bool bGuaranteed)
{
    ZT_SpawnSystem::SendSpawnPlayerMessage(uPlayerGuid, bUnused, bRespawn, bGuaranteed);
}
