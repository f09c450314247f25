// The client actor's default HUD notices of its pickups: an item or ammunition
// given is a player-feed line of the notice with the item and quantity, and a
// collectible picked up queues the collectible notice of its type and id, and
// a notification by blueprint (the found notice) is a central message.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"

void ZT_ClientActor_MessageNeighbours::ShowPickupNotice(ZT_ClientEntity_Actor&, unsigned int uNotice, unsigned int uItem,
                                                        unsigned int uQuantity)
{
    ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(uNotice), uItem,
                                                                   static_cast<int>(uQuantity));
}

void ZT_ClientActor_MessageNeighbours::QueueCollectibleNotification(unsigned int uType, int iId)
{
    ZT_HUD_NotificationPolicy_Collectible::CreateAndQueueNotification(static_cast<int>(uType), iId);
}

void ZT_ClientActor_MessageNeighbours::QueueNotification(unsigned int uNotification)
{
    ZT_HUD_NotificationPolicy_CentralMessage::CreateAndQueueNotification(uNotification);
}
