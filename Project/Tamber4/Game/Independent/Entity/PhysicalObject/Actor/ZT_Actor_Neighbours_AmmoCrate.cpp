// The server actor's refill from an infinite ammunition crate.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"

// Tops up the ammunition, main and alternate, of an actor's first three inventory slots to each
// item's maximum. The crate must be found in both halves, though only the client half is read.
// True means the crate was there, even when nothing was given.
bool ZT_Actor_Neighbours::FillFromAmmoCrate(ZT_ServerEntity_Actor& rxActor, unsigned int uCrateGuid)
{
    // The exclusions are read from the blueprint by the client half.
    ZT_ClientEntity_AmmoCrate const* const pxCrate = ZT_ClientEntity_AmmoCrate::Find(uCrateGuid);
    if (!pxCrate || !ZT_ServerEntity_AmmoCrate::Find(uCrateGuid))
        return false;
    ZT_Inventory_Interface& rxInventory = rxActor.GetInventory();
    auto const Fill = [&](unsigned int uAmmo) {
        if (uAmmo == 0 || pxCrate->IsExcludedAmmoType(uAmmo))
            return;
        // Both counts are unsigned, so they are compared before subtracting: 120 allowed with 45
        // held gives 75, while 130 held would wrap to a huge number.
        unsigned int const uMaximum = rxInventory.GetItemMaxQuantity(uAmmo), uHeld = rxInventory.GetItemQuantity(uAmmo);
        if (uMaximum > uHeld)
            rxInventory.GiveQuantity(uAmmo, uMaximum - uHeld);
    };
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(uSlot);
        unsigned int const uAmmo = rxInventory.GetAmmoItemHash(eSlot), uAlternate = rxInventory.GetAlternateAmmoItemHash(eSlot);
        Fill(uAmmo);
        // A slot naming one item as both kinds is filled once.
        if (uAlternate != uAmmo)
            Fill(uAlternate);
    }
    return true;
}
