// The event displays' default notices: the AMP and rivalry policies.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

void ZT_HUD_EventNeighbours::QueueAMPNotification(unsigned int uBlueprint, unsigned int uGuid, float fValue)
{
    ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uBlueprint, uGuid, fValue);
}

void ZT_HUD_EventNeighbours::QueueAMPTextNotification(unsigned int uBlueprint, wchar_t const* wszTitle, wchar_t const* wszText1,
                                                      wchar_t const* wszText2)
{
    ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uBlueprint, wszTitle, wszText1, wszText2);
}

void ZT_HUD_EventNeighbours::QueueRivalryNotification(unsigned int uBlueprint)
{
    ZT_HUD_NotificationPolicy_Rivalry::CreateAndQueueNotification(uBlueprint);
}
