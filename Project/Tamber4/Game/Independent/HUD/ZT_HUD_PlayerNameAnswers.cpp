// The event displays' default player names: the client player infos'.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

bool ZT_HUD_EventNeighbours::GetPlayerName(unsigned int uPlayerGuid, wchar_t* wszName, unsigned int uCapacity)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    if (!pxInfo || !wszName || uCapacity == 0)
        return false;
    wchar_t const* const wszFrom = pxInfo->GetName();
    unsigned int u = 0;
    for (; u + 1 < uCapacity && wszFrom[u]; ++u)
        wszName[u] = wszFrom[u];
    wszName[u] = L'\0';
    return true;
}

ZT_HUD_EventNeighbours::KillerFacts ZT_HUD_EventNeighbours::GetKillerFacts(unsigned int uKillerGuid, unsigned int /*uWeaponTypeHash*/)
{
    KillerFacts xFacts;
    xFacts.bHasPlayerInfo = GetPlayerName(uKillerGuid, xFacts.awcName, sizeof(xFacts.awcName) / sizeof(xFacts.awcName[0]));
    return xFacts;
}
