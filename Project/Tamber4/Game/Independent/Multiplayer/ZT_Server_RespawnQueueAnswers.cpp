// The server's default respawn-queue answers: the current mode's flag, and
// the match's queues sent to every remote client.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_Server_Neighbours::UsesRespawnQueue() const { return ZT_Settings::GetGameModeRules().UsesRespawnQueue(); }

void ZT_Server_Neighbours::UpdateRespawnQueue() { ZT_Multiplayer_Game::SendUpdateRespawnQueueMessage(TOLVA_MSGTARGET_REMOTE_CLIENTS); }
