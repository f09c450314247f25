// ZT_Inventory: the carried weapons' part of an analytics report.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace ZT_Inventory_Recon_Local
{
namespace
{
// The columns of ZT_Recon_Param_axInventoryWeaponIdentifiers.
enum Column : unsigned int
{
    // The values index a row of the identifier table, so their order must stay that of the table's
    // columns.
    WEAPON,
    ALT_HELD,
    ALT_TYPE,
    HELD_AND_LOADED,
    AMMO_TYPE,
};

Tolva_Blueprint const* BlueprintOf(unsigned int uType)
{
    // Type 0 means no ammunition and is not looked up in the store; it gives a null blueprint, as
    // an unknown type does.
    ZT_ItemType const* const pxType = uType ? ZT_ItemTypeStore::GetItemType(uType) : nullptr;
    return pxType ? pxType->GetBlueprint() : nullptr;
}
} // namespace
} // namespace ZT_Inventory_Recon_Local

void ZT_Inventory::RecordReconData(Tolva_Recon_Report& rxReport) const
{
    using namespace ZT_Inventory_Recon_Local;
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        // The same index picks the inventory slot and the row of identifiers, so the two must stay
        // in the same order.
        ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(uSlot);
        Tolva_Recon_Identifier const* const* const apxIds = ZT_Recon_Param_axInventoryWeaponIdentifiers[uSlot];
        unsigned int const uWeapon = GetUniqueItemHash(eSlot);
        ZT_Inventory_Item const* const pxWeapon = uWeapon ? GetItem(uWeapon) : nullptr;
        // A slot without a weapon adds no fields at all, rather than empty ones.
        if (!pxWeapon)
            continue;
        rxReport.AddBlueprintName(*apxIds[WEAPON], pxWeapon->GetItemType() ? pxWeapon->GetItemType()->GetBlueprint() : nullptr);
        unsigned int const uAmmo = GetAmmoItemHash(eSlot);
        rxReport.AddBlueprintName(*apxIds[AMMO_TYPE], BlueprintOf(uAmmo));
        // Ammunition carried and ammunition in the magazine are reported as one number: 60 carried
        // and 12 loaded give 72.
        unsigned int const uHeldAndLoaded = GetItemQuantity(uAmmo) + GetItemMagazineQuantity(eSlot, 0);
        // A firearm of one ammunition type answers that type as its
        // alternate too: it has none.
        unsigned int const uAlternate = GetAlternateAmmoItemHash(eSlot);
        if (uAlternate && uAlternate != uAmmo)
        {
            // A row may hold null for either alternate column, and that field is then left out.
            // The other three columns are dereferenced unchecked, so each row must fill them.
            if (apxIds[ALT_TYPE])
                rxReport.AddBlueprintName(*apxIds[ALT_TYPE], BlueprintOf(uAlternate));
            // Both branches add this total; here it goes between the alternate's type and its
            // count.
            rxReport.AddUshort(*apxIds[HELD_AND_LOADED], uHeldAndLoaded);
            if (apxIds[ALT_HELD])
                rxReport.AddUshort(*apxIds[ALT_HELD], GetItemQuantity(uAlternate));
        }
        else
            rxReport.AddUshort(*apxIds[HELD_AND_LOADED], uHeldAndLoaded);
    }
}
