// ZT_Server_Neighbours' default lobby answers: joining in progress and the
// players' teams from the engine lobby, the team rules from the match, and
// a team change carried out on the lobby, the player info and the kill feed.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_Server_LobbyAnswers_Local
{
namespace
{
constexpr std::uint8_t kucTeamChangeBroadcast = 2;
} // namespace
} // namespace ZT_Server_LobbyAnswers_Local

bool ZT_Server_Neighbours::CanJoinInProgress() const { return Tolva_Lobby_System::GetAllowJoinInProgress(); }

// On false both outputs keep what the caller put there; that covers having no lobby as well as a
// guid the lobby does not know.
bool ZT_Server_Neighbours::GetLobbyTeam(unsigned int uGuid, unsigned int& ruTeams, unsigned int& ruTeam) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByGuid(uGuid) : nullptr;
    if (!pxPlayer)
        return false;
    ruTeams = pxLobby->GetNumTeams();
    ruTeam = pxPlayer->GetData().ucTeam;
    return true;
}

bool ZT_Server_Neighbours::CanChangeTeam(unsigned int uGuid, unsigned int uTeam) const
{
    return ZT_Multiplayer_Game::CanChangeTeam(uGuid, uTeam);
}

float ZT_Server_Neighbours::GetTeamSwapCooldownTime() const { return ZT_Multiplayer_Game::GetTeamSwapCooldownTime(); }

// The lobby change and the broadcast happen even without a player info; only the swap mark and the
// info's team depend on one. Nothing is checked here: ProcessTeamChangeRequest tests range,
// cooldown and permission before it calls this.
void ZT_Server_Neighbours::ChangeTeam(unsigned int uGuid, unsigned int uTeam)
{
    using namespace ZT_Server_LobbyAnswers_Local;
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    // GetLastTeamSwapTime looks for this mark, so without it the next request would meet no
    // cooldown.
    if (pxInfo)
        pxInfo->SetSwappingTeam();
    // The lobby and the broadcast carry the team as one byte, so only teams 0 to 255 arrive
    // unchanged.
    Tolva_Lobby_System::SetPlayerTeamByGuid(uGuid, static_cast<unsigned char>(uTeam));
    if (pxInfo)
        pxInfo->SetMultiplayerTeam(uTeam);
    ZT_ServerBroadcast_Msg xMessage;
    xMessage.ucType = kucTeamChangeBroadcast;
    xMessage.uGuid = uGuid;
    xMessage.ucTeam = static_cast<std::uint8_t>(uTeam);
    ZT_Multiplayer_GameMessageSystem::SendBroadcastMessage(xMessage);
}
