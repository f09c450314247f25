// The rewards' HUD calls by default: a reward earned is the HUD's reward
// notice, its XP the count and its medal tier the level icon; a milestone is
// the progress notice of the reward's statistics blueprint; a tutorial
// reward whose prerequisites hold is the tutorial triggers' statistics request.
// The statistics' rank rewards and tutorial prompts reach the same notice and
// the triggers' prompt request.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

void ZT_StatTracker_RewardNeighbours::QueueRewardNotification(unsigned int uReward, unsigned int uType, int iXP, int iTier)
{
    ZT_HUD_NotificationPolicy_Reward::CreateAndQueueNotification(uReward, uType, iXP, iTier);
}

void ZT_StatTracker_RewardNeighbours::RequestTutorial(unsigned int uTutorialReward)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial_StatTracker(uTutorialReward);
}

void ZT_StatTracker_RewardNeighbours::QueueProgressNotification(unsigned int uReward, Tolva_Value const& rxProgress,
                                                                Tolva_Value const& rxTarget, unsigned int uType)
{
    ZT_HUD_NotificationPolicy_Collectible::CreateAndQueueNotification(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, uReward), rxProgress, rxTarget, uType);
}

void ZT_StatTracker_Neighbours::RequestTutorialPrompt(unsigned int uPrompt, bool bSecondShowing)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uPrompt, bSecondShowing, false);
}

void ZT_StatTracker_Neighbours::QueueRewardNotification(unsigned int uBlueprint, unsigned int uType, int iValue)
{
    ZT_HUD_NotificationPolicy_Reward::CreateAndQueueNotification(uBlueprint, uType, iValue, -1);
}
