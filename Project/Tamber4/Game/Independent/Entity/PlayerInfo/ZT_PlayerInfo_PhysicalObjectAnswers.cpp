// What the player infos answer the game's physical objects: the server
// halves forget a destroyed object as an enemy, the client halves give a
// player's multiplayer team.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

void ZT_PhysicalObject_Neighbours::RemoveEnemyData(unsigned int uGuid)
{
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([uGuid](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->RemoveEnemyData(uGuid); });
}

bool ZT_ClientPhysicalObject_Neighbours::GetPlayerTeam(unsigned int uPlayerGuid, int& riTeam)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    if (pxInfo == nullptr)
        return false;
    riTeam = static_cast<int>(pxInfo->GetMultiplayerTeam());
    return true;
}
