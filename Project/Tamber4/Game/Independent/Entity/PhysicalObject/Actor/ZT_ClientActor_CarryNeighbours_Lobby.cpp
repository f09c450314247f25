// ZT_ClientActor_CarryNeighbours' default team and lobby answers for the
// flag a carrier holds: its client player info's team, the engine lobby's
// player of its player-info guid.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_ClientActor_CarryNeighbours::GetMultiplayerTeam(ZT_ClientEntity_Actor const& rxCarrier, unsigned int& ruTeam)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(rxCarrier.GetPlayerInfoGuid(), true);
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    return true;
}

bool ZT_ClientActor_CarryNeighbours::IsInLobby(ZT_ClientEntity_Actor const& rxCarrier)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby && pxLobby->FindPlayerByGuid(rxCarrier.GetPlayerInfoGuid()) != nullptr;
}
