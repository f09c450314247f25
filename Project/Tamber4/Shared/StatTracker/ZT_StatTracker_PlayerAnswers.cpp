// ZT_StatTracker_ConsoleNeighbours' answers from the local player: the
// profile's player name and the unique item in its actor's first slot; and
// the upgraded weapon's swap the rewards send to the local player's actor.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

static_assert(ZT_PlayerProfile::kuMaxPlayerNameLength * 3 + 1 <= 64 * 3 + 1, "the UTF-8 name buffer holds a whole profile name");

char const* ZT_StatTracker_ConsoleNeighbours::GetLocalPlayerName() const
{
    Tolva_StringUtil::UTF16ToUTF8(ZT_PlayerProfile::GetLocalPlayerName(), m_acLocalPlayerName, sizeof(m_acLocalPlayerName));
    return m_acLocalPlayerName;
}

unsigned int ZT_StatTracker_ConsoleNeighbours::GetLocalPlayerSlot0Item() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor =
        pxPlayer && pxPlayer->GetActorGuid() != TOLVA_GUID_NONE ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    return pxActor ? pxActor->GetInventory().GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1) : 0u;
}

// Addressed to the local player's client actor by its guid (nothing about
// another entity), guaranteed; without a local actor there is no one to swap.
void ZT_StatTracker_RewardNeighbours::SendSwapWeapon(unsigned char const (&acPayload)[12])
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_StatTracker::kusSwapWeapon, sizeof acPayload, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, acPayload, sizeof acPayload);
    pxMessage->uTargetGuid = pxActor->GetGuid();
    pxMessage->uEntityGuid = 0;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
