// ZT_FrontEnd_Neighbours' default lobby answers of the front-end states:
// whether the engine lobby lets the front end's load finish (leaving a
// match that ended in an error), and the online host's set-up on entering
// the menus (the map rotation and the lobby's team names).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_FrontEnd_States_LobbyAnswers_Local
{
namespace
{
constexpr unsigned int kuChatChannelsLeft = 5;
// Reasons that say nothing went wrong: the player left, or no reason yet.
bool IsQuietReason(int iReason) { return iReason == 0 || iReason == 2 || iReason == 27 || iReason == 100; }
} // namespace
} // namespace ZT_FrontEnd_States_LobbyAnswers_Local

bool ZT_FrontEnd_Neighbours::LobbyAllowsLoadingToFinish()
{
    using namespace ZT_FrontEnd_States_LobbyAnswers_Local;
    using L = Tolva_Lobby_System;
    bool const bConnected = L::IsConnected();
    if ((!bConnected && L::GetState() != TOLVA_LOBBY_STATE_TERMINATING) || L::IsMigrating() ||
        (L::IsStableState(nullptr) && !L::IsGameInProgress()))
        return true;
    if (!bConnected || !ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        return false;
    int iReason = L::GetErrorCode();
    if (IsQuietReason(iReason))
        iReason = ZT_Game::GetNetworkDisconnectReason();
    if (IsQuietReason(iReason))
        return false;
    for (unsigned int uChannel = 0; uChannel < kuChatChannelsLeft; ++uChannel)
        Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
    L::LeaveLobby(iReason);
    return true;
}

void ZT_FrontEnd_Neighbours::SetupOnlineHostGame()
{
    if (!Tolva_Lobby_System::IsHost() || ZT_Settings::IsCoop())
        return;
    if (!ZT_MapRotation::s_bMapIndexSetByUser)
        ZT_MapRotation::RotateMap();
    ZT_MapRotation::s_bMapIndexSetByUser = false;
    ZT_Lobby_System::SetupTeamNames();
}
