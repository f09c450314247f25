// ZT_SpawnSystem's lobby host lookup and the hand rule a new player actor
// follows when it joins other players.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

unsigned int ZT_SpawnSystem::GetLobbyHostGuid()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    // The lobby pointer is tested in the loop condition, so without a lobby the loop never runs
    // and kuNoGuid is returned. Empty player entries are skipped and the first host found wins.
    for (unsigned int u = 0; pxLobby && u < pxLobby->GetNumPlayers(); ++u)
        if (Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u); pxPlayer && pxPlayer->IsHost())
            return pxPlayer->GetData().uGuid;
    return kuNoGuid;
}

void ZT_SpawnSystem::ApplyHandRule(ZT_ServerEntity_PlayerInfo const& rxInfo, ZT_ServerEntity_Actor& rxActor, bool bJoinInProgress)
{
    unsigned int const uHost = GetLobbyHostGuid();
    // A joiner always qualifies. Otherwise all four conditions must hold; without a known host the
    // rule is off, because nobody could be told apart from the host.
    bool const bApplies = bJoinInProgress || (!rxInfo.IsRestoredFromSave() && uHost != kuNoGuid && rxInfo.GetGuid() != uHost &&
                                              ZT_Settings::IsCampaignCoop());
    if (!bApplies)
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_PlayerInfo const* const pxOther = xIt.GetCurrent();
        // Passes over the player itself, then players whose actor is missing, destroyed or the new
        // actor itself, until one usable actor is found.
        if (pxOther == &rxInfo)
            continue;
        ZT_ServerEntity_Actor const* const pxOtherActor = ZT_ServerEntity_Actor::FindActor(pxOther->GetPuppetGuid());
        if (!pxOtherActor || pxOtherActor->IsDestroyed() || pxOtherActor == &rxActor)
            continue;
        bool const bEmptyHands = pxOtherActor->GetEquipmentCount() > 0 &&
                                 pxOtherActor->GetEquipment(0).CurrentTypeID() == ZT_Equipment_Interface::kuEmptyHands;
        // Returning here leaves the new actor's hands as they are.
        if (bEmptyHands && !pxOtherActor->IsInTraversal())
            return;
        // Only the first usable actor decides; later players are not asked. The same switch below
        // is reached when the list ends without one.
        break;
    }
    if (rxActor.GetEquipmentCount() > 0)
        rxActor.GetEquipment(0).SwapOnHandToSlot(0);
}
