// The server actor's pickups: what it touched and taking it, from the game's
// server pickups.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"

bool ZT_Actor_Neighbours::GetPickup(unsigned int uPickupGuid, PickupFacts& rxFacts) const
{
    ZT_ServerEntity_Pickup const* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid);
    if (!pxPickup || pxPickup->IsDestroyed())
        return false;
    rxFacts.bHidden = pxPickup->IsHidden();
    rxFacts.bVisible = pxPickup->IsObjectVisible();
    rxFacts.iKind = static_cast<int>(pxPickup->GetKind());
    rxFacts.ucFlagByte = pxPickup->GetStateBits();
    rxFacts.uItemType = pxPickup->GetItemTypeHash();
    return true;
}

void ZT_Actor_Neighbours::TakePickup(unsigned int uPickupGuid)
{
    if (ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uPickupGuid))
        pxPickup->Pickup();
}
