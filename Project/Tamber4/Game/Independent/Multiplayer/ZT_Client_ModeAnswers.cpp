// The client's default game-mode answers: the start of match, the wave
// and round messages reach the current mode's round and wave facts; a
// wave's start and end drive the mode's wave music and its end the wave's
// survival bonuses; the survival events fire the mode's music and the
// radar ping message enables the mode's radar ping; the
// round's award is the local player's statistics event; the statistics
// events and the survival bonus on death are the statistics'; a player's
// team is its client info's.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

namespace ZT_Client_ModeAnswers_Local
{
namespace
{
// Carries the client's match events into the current game mode, its music, the spawn system and
// the statistics. The mode is looked up afresh through CurrentMode, and calls on it are skipped
// when there is none. On a wave's start and end the mode is told first and then asked for its
// music, where a hash of 0 means none. Team facts come from the client info list, and a missing
// entry is reported to the caller rather than replaced by a default team.
constexpr unsigned int kuRoundStartStatistic = 156;
constexpr unsigned int kuRoundEndStatistic = 46;
constexpr unsigned int kuRoundWonAttribute = 44;

// Looked up on each call, not stored, so a change of game mode takes effect at once. The result
// can be null, and the callers test it.
ZT_GameMode* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }

ZT_ClientEntity_PlayerInfo const* LocalClientInfo()
{
    // The result is null in two cases: no local player, or no client info found for the player's
    // guid. The player is tested before the guid is asked for.
    if (!ZT_Game_Core::GetLocalPlayer())
        return nullptr;
    return ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
}
} // namespace
} // namespace ZT_Client_ModeAnswers_Local

void ZT_Client_Neighbours::HandleStartGame(ZT_Msg_StartGame const& rxStart)
{
    if (ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode())
    {
        pxMode->HandleStartGame(rxStart.m_fRoundStartTime, rxStart.m_aucRules);
        // Read after HandleStartGame, so the spawn system gets the round number as the mode has it
        // once started.
        ZT_SpawnSystem::SetRoundNumber(pxMode->GetRoundNumber());
    }
}

void ZT_Client_Neighbours::WaveStarted(unsigned int uWave)
{
    ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode();
    if (!pxMode)
        return;
    pxMode->OnWaveStarted(uWave);
    if (unsigned int const uAutomation = pxMode->GetMusic(ZT_GameMode::MUSIC_WAVE_AUTOMATION))
        BeginMusicAutomation(uAutomation);
}

void ZT_Client_Neighbours::WaveEnded(unsigned int uWave)
{
    ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode();
    // Without a mode the whole wave end is skipped, the survival bonuses included.
    if (!pxMode)
        return;
    pxMode->OnWaveEnded(uWave);
    // Only the mode's own automation is stopped: without one, whatever the
    // level runs keeps running.
    if (pxMode->GetMusic(ZT_GameMode::MUSIC_WAVE_AUTOMATION))
        StopMusicAutomation();
    // Comes after the stop above, so the stop cannot act on the music that this trigger starts.
    if (unsigned int const uTrigger = pxMode->GetMusic(ZT_GameMode::MUSIC_WAVE_END))
        ActivateMusicTrigger(uTrigger);
    ApplyWaveSurvivalBonuses();
}

void ZT_Client_Neighbours::FireMusicTrigger(unsigned short usEvent)
{
    ZT_GameMode const* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode();
    if (!pxMode)
        return;
    // A placeholder that GetMusic does not see: each known event replaces it and any other id
    // returns first.
    ZT_GameMode::MUSIC eMusic = ZT_GameMode::MUSIC_COUNT;
    switch (usEvent)
    {
    case ZT_Client::kusMsgSurvivalNotice: eMusic = ZT_GameMode::MUSIC_SURVIVAL_NOTICE; break;
    case ZT_Client::kusMsgSurvivalFailed: eMusic = ZT_GameMode::MUSIC_SURVIVAL_FAILED; break;
    case ZT_Client::kusMsgSurvivalCompleted: eMusic = ZT_GameMode::MUSIC_SURVIVAL_COMPLETED; break;
    default: return;
    }
    if (unsigned int const uTrigger = pxMode->GetMusic(eMusic))
        ActivateMusicTrigger(uTrigger);
}

void ZT_Client_Neighbours::EnableRadarPing()
{
    if (ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode())
        pxMode->EnableRadarPing();
}

void ZT_Client_Neighbours::BeginMusicAutomation(unsigned int uPresetHash) { Tolva_DMS_Automation::BeginAutomation(uPresetHash); }

void ZT_Client_Neighbours::StopMusicAutomation() { Tolva_DMS_Automation::StopAutomation(); }

void ZT_Client_Neighbours::ActivateMusicTrigger(unsigned int uTriggerHash)
{
    // WaveEnded and FireMusicTrigger have already tested for 0; the check lets other callers pass
    // GetMusic's result straight in.
    if (uTriggerHash)
        Tolva_Dynamic_Music_System::ActivateTrigger(uTriggerHash);
}

void ZT_Client_Neighbours::ApplyWaveSurvivalBonuses()
{
    ZT_StatTracker::ApplySurvivalBonusEndOfStage();
    ZT_StatTracker::ApplySurvivalBonus();
}

void ZT_Client_Neighbours::RoundStarted()
{
    if (ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode())
    {
        pxMode->OnRoundStarted();
        ZT_SpawnSystem::SetRoundNumber(pxMode->GetRoundNumber());
    }
    // Outside the mode test, so the statistic is raised even when there is no mode, in contrast to
    // the wave's bonuses.
    Shared_StatTracker::HandleEvent(ZT_Client_ModeAnswers_Local::kuRoundStartStatistic, 1);
}

void ZT_Client_Neighbours::SetRoundOver(float fStamp)
{
    if (ZT_GameMode* const pxMode = ZT_Client_ModeAnswers_Local::CurrentMode())
        pxMode->OnRoundEnded(fStamp);
}

bool ZT_Client_Neighbours::AwardRoundEnd(unsigned int uWinningTeam)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_Client_ModeAnswers_Local::LocalClientInfo();
    // No client info means no known team, so neither a win nor a loss is recorded.
    if (!pxInfo)
        return false;
    using namespace ZT_Client_ModeAnswers_Local;
    Tolva_Value xOne;
    xOne.SetValue(1);
    // Win or loss, the event is raised with a value of 1; only the attribute differs. With the
    // local player in team 1, a winner of 1 gives true and a winner of 0 gives false.
    bool const bWon = pxInfo->GetMultiplayerTeam() == uWinningTeam;
    ZT_StatTracker::RaiseEventForXP(kuRoundEndStatistic, xOne, Shared_StatTracker_EventAttributeData(kuRoundWonAttribute, bWon),
                                    ZT_XP_REWARD_TYPE_UNSCALED_COUNTED, 0);
    return true;
}

void ZT_Client_Neighbours::RaiseStatisticsEvent(unsigned int uEvent, unsigned int uAttribute, int iValue)
{
    // The event is raised with a fixed 1; iValue travels only in the attribute.
    Shared_StatTracker::HandleEvent(uEvent, 1, Shared_StatTracker_EventAttributeData(uAttribute, iValue));
}

void ZT_Client_Neighbours::ApplySurvivalBonusOnDeath() { ZT_StatTracker::ApplySurvivalBonusOnDeath(); }

bool ZT_Client_Neighbours::GetClientInfoTeam(unsigned int uGuid, unsigned int& ruTeam) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true);
    // On false ruTeam is left as it was, so the caller must test the result before using the team.
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    return true;
}
