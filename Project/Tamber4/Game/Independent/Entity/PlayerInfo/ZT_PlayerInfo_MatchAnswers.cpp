// The player infos' default answers from the match: the local lobby
// statistics reset request and the voice channels of a team change.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

void ZT_PlayerInfo_Neighbours::ResetLocalPlayerLobbyStats() { ZT_Multiplayer_Game::RequestLocalPlayerLobbyStatsReset(); }

void ZT_PlayerInfo_Neighbours::SetupVoiceChatChannels() { ZT_Multiplayer_Game::SetupVoiceChatChannels(); }
