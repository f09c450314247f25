// ZT_Multiplayer_Game::SetupVoiceChatChannels: in team modes the local
// player talks on its team's channel.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

void ZT_Multiplayer_Game::SetupVoiceChatChannels()
{
    if (!ZT_GameMode::IsTeamBased(ZT_Multiplayer_Neighbours::Get().GetGameMode()))
        return;
    // Text channel 0 stays joined: it carries the chat to everybody.
    Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_VOICE, 0);
    for (unsigned int uChannel = 1; uChannel <= 4; ++uChannel)
        Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
    int const iTeam = ZT_Settings::s_iRequestedMultiplayerTeam;
    unsigned int const uChannel = iTeam == 0 ? 1u : (iTeam == 1 ? 2u : 0u);
    Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
}
