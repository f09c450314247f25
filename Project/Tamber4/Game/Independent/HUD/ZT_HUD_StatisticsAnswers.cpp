// The HUD's default answers that reach the statistics: the gauges', event
// displays' and AI-state text's statistics events, the flag notices' experience, and the
// statistics' killer display, which is the event displays' killer record
// that the respawn screen's console commands read, and the statistics
// commands' wave index, the event displays' clamped wave, and their
// user-requested tutorial, the tutorial policy's.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

void ZT_HUD_GaugeNeighbours::RaiseStatisticsEvent(unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

void ZT_HUD_EventNeighbours::RaiseStatisticsEvent(unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

void ZT_HUD_AI_StateNeighbours::SendStatisticEvent(unsigned int uEvent, int iCount) { Shared_StatTracker::HandleEvent(uEvent, iCount); }

// The event at once, then the experience it awarded, counted unscaled.
void ZT_HUD_EventNeighbours::AwardFlagExperience(unsigned int uEvent)
{
    Tolva_Value xOne;
    xOne.SetValue(1);
    ZT_StatTracker::RaiseEventForXP(uEvent, xOne, Shared_StatTracker_EventAttributeData(), ZT_XP_REWARD_TYPE_UNSCALED_COUNTED, 0);
}

void ZT_StatTracker_Neighbours::ShowKiller(unsigned int uPlayerGuid, unsigned int uItemHash)
{
    ZT_Actor_HUDEventDisplays::SetKillerInfo(uPlayerGuid, uItemHash);
}

ZT_HUD_ConsoleNeighbours::KillerInfo ZT_HUD_ConsoleNeighbours::GetKillerInfo()
{
    ZT_Actor_HUDEventDisplays::KillerInfo const& rxRecord = ZT_Actor_HUDEventDisplays::GetKillerInfo();
    KillerInfo xInfo;
    xInfo.wszName = rxRecord.awcName;
    xInfo.uGuid = rxRecord.uKillerGuid;
    xInfo.uRankNameString = rxRecord.uRankNameHash;
    xInfo.uRankIconTile = rxRecord.uRankSmallIconHash;
    xInfo.uWeaponIconTile = rxRecord.uWeaponImageHash;
    xInfo.uWeaponNameString = rxRecord.uWeaponNameStringHash;
    xInfo.bItemKill = rxRecord.bWeaponClass;
    xInfo.iRank = static_cast<int>(rxRecord.uRank);
    return xInfo;
}

unsigned int ZT_StatTracker_ConsoleNeighbours::GetHUDWaveIndex() const
{
    return static_cast<unsigned int>(ZT_Actor_HUDEventDisplays::GetClampedWaveNumberArrayIndex());
}

void ZT_StatTracker_ConsoleNeighbours::SetUserRequestedTutorial(unsigned int uPrompt)
{
    ZT_HUD_NotificationPolicy_Tutorial::SetUserRequestedTutorialID(uPrompt);
}
