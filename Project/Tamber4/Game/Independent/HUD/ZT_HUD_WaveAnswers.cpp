// The event displays' default wave number: the current game mode's wave
// (0 without a mode), which the per-wave tables clamp to their range.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

int ZT_HUD_EventNeighbours::GetWaveNumber()
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    unsigned int const uWave = pxMode ? pxMode->GetCurrentWave() : 0u;
    return uWave < 0x7FFFFFFFu ? static_cast<int>(uWave) : 0x7FFFFFFF;
}
