// An attack that earned experience reaches the HUD's shot-score notices with
// its message: distance, attributes and the victim come from it.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

void ZT_StatTracker_Neighbours::QueueShotScoreNotification(ZT_Message_ApplyAttackScore const& rxMessage, int iXP)
{
    ZT_HUD_NotificationPolicy_ShotScore::CreateAndQueueNotification(rxMessage, iXP);
}
