// The map's and radar's default match answers: the radar threats are the
// current game settings' server switch, the radar ping the current mode's.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"

bool ZT_Actor_Map_Neighbours::AreRadarThreatsShown() const { return ZT_Settings::s_xGame.m_bRadarThreats; }

bool ZT_Actor_Map_Neighbours::IsRadarPinging() const
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    return pxMode && pxMode->RadarPingTimerShouldPing();
}
