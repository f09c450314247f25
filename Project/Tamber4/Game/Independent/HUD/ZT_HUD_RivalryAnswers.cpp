// ZT_HUD_EventNeighbours' answers from the client player infos: the rivalry
// marks a rivalry update sets and clears.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

void ZT_HUD_EventNeighbours::SetRivalryFlag(unsigned int uPlayerGuid, unsigned int uFlag, bool bSet)
{
    if (ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true))
        pxInfo->SetRivalryFlag(uFlag, bSet);
}
