// The statistics' player-feed lines reach the HUD's feed: experience with
// its text and table, and the ribbons, the shooting range's targets and its
// missed shots by their hash; and the end of a range session empties the
// feed's queue (lines still waiting to be made are left to come).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

void ZT_StatTracker_Neighbours::QueuePlayerFeedNotification(unsigned int uPrompt, unsigned int uTextHash, unsigned int uTableHash, int iValue)
{
    ZT_HUD_PROMPT_ID const eID = static_cast<ZT_HUD_PROMPT_ID>(uPrompt);
    if (uTableHash)
        ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(eID, uTextHash, uTableHash, iValue, 0);
    else
        ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(eID, uTextHash, iValue);
}

void ZT_StatTracker_Neighbours::EmptyPlayerFeed()
{
    if (ZT_HUD_NotificationHandler* const pxHandler = ZT_HUD_NotificationPolicy_PlayerFeed::GetNotificationHandler())
        pxHandler->RemoveAllNotifications_Internal();
}
