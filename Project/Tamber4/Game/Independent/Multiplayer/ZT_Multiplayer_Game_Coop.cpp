// ZT_Multiplayer_Game::IsCOOPGame: whether the game being played is a
// co-operative one.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

// True at once while s_bCOOPGame is set, whatever the mode. Otherwise a co-operative mode, a
// network connection and no solo survival must all hold, so a survival game played alone answers
// false.
bool ZT_Multiplayer_Game::IsCOOPGame()
{
    if (s_bCOOPGame)
        return true;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    unsigned int const uMode = rxWorld.GetGameMode();
    bool const bCoopMode = rxWorld.IsCampaignCoop() || uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_OVERWATCH;
    return bCoopMode && rxWorld.IsNetworkConnected() && !rxWorld.IsSoloSurvival();
}
