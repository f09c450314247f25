// The HUD's leader notices as the match scoreboard's callbacks, in
// adversarial multiplayer only (elsewhere the callbacks stay as they are).
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

void ZT_Actor_HUDEventDisplays::InstallScoreboardLeaderCallbacks()
{
    if (!ZT_Settings::GetGameModeRules().IsAdversarialMP())
        return;
    ZT_Multiplayer_ScoreBoard::s_pfnPlayerLeaderChangedCallbackFunction = &HandlePlayerLeaderChanged;
    ZT_Multiplayer_ScoreBoard::s_pfnTeamLeaderChangedCallbackFunction = &HandleTeamLeaderChanged;
    ZT_Multiplayer_ScoreBoard::s_pfnPlayerShotLeaderChangedCallbackFunction = &HandlePlayerShotLeaderChanged;
}
