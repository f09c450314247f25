// The event displays' default player names (the client player infos'), the
// killer's rank (the engine lobby's record of the killer's player, its rank
// name and icon the statistics') and the killer's weapon (the item type
// store's type of the hash: its small image, long name and inventory slot,
// as the kill feed shows a weapon), and a player's longest shot (the
// engine lobby's record of that player).
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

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

ZT_HUD_EventNeighbours::KillerFacts ZT_HUD_EventNeighbours::GetKillerFacts(unsigned int uKillerGuid, unsigned int uWeaponTypeHash)
{
    KillerFacts xFacts;
    xFacts.bHasPlayerInfo = GetPlayerName(uKillerGuid, xFacts.awcName, sizeof(xFacts.awcName) / sizeof(xFacts.awcName[0]));
    unsigned int uRank = 0;
    xFacts.bInLobby = ZT_Lobby_Player_Data::FindLobbyPlayerRank(uKillerGuid, uRank);
    if (xFacts.bInLobby)
    {
        xFacts.uRank = uRank > 1 ? uRank : 1u;
        xFacts.uRankNameHash = ZT_StatTracker::GetRankNameHash(static_cast<unsigned char>(xFacts.uRank));
        xFacts.uRankSmallIconHash = ZT_StatTracker::GetRankSmallIconHash(static_cast<unsigned char>(xFacts.uRank));
    }
    ZT_ItemTypeStore const* const pxStore = uWeaponTypeHash ? ZT_ItemTypeStore::Instance() : nullptr;
    if (ZT_ItemType const* const pxWeapon = pxStore ? pxStore->GetType(uWeaponTypeHash) : nullptr)
    {
        xFacts.bWeaponKnown = true;
        xFacts.uWeaponImageHash = pxWeapon->GetPresentation().m_uImageSmall;
        xFacts.uWeaponNameStringHash = pxWeapon->GetPresentation().m_uLongName;
        xFacts.uWeaponClass = static_cast<unsigned int>(pxWeapon->GetInventorySlot());
    }
    return xFacts;
}

bool ZT_HUD_EventNeighbours::GetLobbyLongestShot(unsigned int uGuid, float& rfShot)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByGuid(uGuid) : nullptr;
    if (!pxPlayer)
        return false;
    Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
    rfShot = static_cast<float>(ZT_Lobby_Server_Data::FromBytes(rxData.aucServerData, sizeof rxData.aucServerData).m_uLongestShotTenths);
    return true;
}
