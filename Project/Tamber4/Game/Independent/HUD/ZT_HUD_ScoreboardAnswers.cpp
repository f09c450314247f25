// The HUD handler's and the radial menu's default scoreboard answers: the
// multiplayer scoreboard page through the settings' neighbours, and the
// current mode's full-screen scoreboard flag and wave-complete state.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"

bool ZT_Actor_HUDHandler_Neighbours::IsScoreboardOpen() { return ZT_Settings::Neighbours().IsScoreboardOpen(); }

bool ZT_Actor_HUDHandler_Neighbours::HasFullScreenScoreboard() { return ZT_Settings::GetGameModeRules().HasFullscreenScoreboard(); }

bool ZT_Actor_HUDHandler_Neighbours::IsWaveComplete() { return ZT_Settings::GetGameModeRules().IsWaveComplete(); }

bool ZT_Actor_RadialMenu_Neighbours::IsScoreboardOpen() { return ZT_Settings::Neighbours().IsScoreboardOpen(); }
