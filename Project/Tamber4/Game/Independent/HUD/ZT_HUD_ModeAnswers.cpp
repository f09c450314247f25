// What the gauges and event displays read of and tell the current game
// mode, and the local player's tagging system, by default.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

namespace ZT_HUD_ModeAnswers_Local
{
namespace
{
// Looked up from the settings on each use, so a change of mode is followed at once. May be null,
// which the callers test.
ZT_GameMode* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
} // namespace
} // namespace ZT_HUD_ModeAnswers_Local

ZT_HUD_GaugeNeighbours::ModeFacts ZT_HUD_GaugeNeighbours::GetModeFacts()
{
    ModeFacts xFacts;
    ZT_GameMode const* const pxMode = ZT_HUD_ModeAnswers_Local::CurrentMode();
    // No current mode: the caller gets the ModeFacts defaults.
    if (!pxMode)
        return xFacts;
    xFacts.bSurvival = pxMode->IsSurvival();
    xFacts.uScoreMode = pxMode->GetScoreMode();
    xFacts.iRemainingEnemies = pxMode->GetEnemiesRemaining();
    // A total past the int range reads as the most.
    unsigned int const uTotal = pxMode->GetWaveEnemyTotal();
    // A total of 0x80000000 doesn't fit in an int, so it is reported as 0x7FFFFFFF instead of
    // being cast to a negative count.
    xFacts.iWaveEnemyTotal = uTotal > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uTotal);
    xFacts.bWarmUp = pxMode->IsWarmup();
    return xFacts;
}

void ZT_HUD_EventNeighbours::SetModeEnemyCounts(int iRemaining, int iWaveTotal)
{
    if (ZT_GameMode* const pxMode = ZT_HUD_ModeAnswers_Local::CurrentMode())
    {
        pxMode->SetEnemiesRemaining(iRemaining);
        // A negative total is stored as 0. Cast directly, -1 would become 4294967295, which
        // GetModeFacts would then report as 0x7FFFFFFF.
        pxMode->SetWaveEnemyTotal(iWaveTotal > 0 ? static_cast<unsigned int>(iWaveTotal) : 0u);
    }
}

// Changes the remaining count alone; the wave total set by SetModeEnemyCounts stays.
void ZT_HUD_EventNeighbours::SetModeEnemiesRemaining(int iRemaining)
{
    if (ZT_GameMode* const pxMode = ZT_HUD_ModeAnswers_Local::CurrentMode())
        pxMode->SetEnemiesRemaining(iRemaining);
}

void ZT_HUD_EventNeighbours::RestartAutomaticTagging() { ZT_Actor_Tagging_System::StartAutoTagWave(); }

void ZT_HUD_EventNeighbours::RemoveLocalPlayersTags()
{
    // With no live tagging system there are no tags to remove.
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->RemoveAllTags();
}
