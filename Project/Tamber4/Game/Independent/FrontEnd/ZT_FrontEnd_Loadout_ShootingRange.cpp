// The loadout page at the shooting range: the list of the range's weapon
// slot, the weapon the player holds there, its skin, and the range HUD's
// loadout and customise pages that open and close it.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

namespace ZT_FrontEnd_Loadout_ShootingRange_Local
{
namespace
{
// Fills the loadout page's shared static state from the weapon the player holds in a range slot,
// so that the page's list, skin and statistics code can work on it. Opening runs through
// ShootingRangeInitLoadoutList, which sets the list, the slot, the item and the skin in that
// order. The customise page re-reads the skin from the held weapon and switches the page flags,
// and closing empties the list. The HUD neighbour methods only forward to these static functions.
constexpr unsigned int kauRangeSlotCategories[3] = {0x0677BEC8u, 0x0001BD4Du, 0xC51C7177u};
constexpr unsigned int kuRangeListCapacity = 20;
ZT_FrontEnd_Loadout_Neighbours& RangeWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }
} // namespace
} // namespace ZT_FrontEnd_Loadout_ShootingRange_Local

// A slot above 2, or one in which the player holds no weapon, returns before any page state is
// touched.
void ZT_FrontEnd_Loadout::ShootingRangeInitLoadoutList(unsigned int uSlot)
{
    using namespace ZT_FrontEnd_Loadout_ShootingRange_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = RangeWorld();
    unsigned int uHeld = 0;
    if (uSlot > 2 || !rxWorld.GetRangePlayerWeapon(uSlot, uHeld))
        return;
    ReadStatsBarConfiguration();
    s_xCurrentInventoryList.clear();
    s_xCurrentInventoryList.reserve(kuRangeListCapacity);
    AddBlueprintDataToLists(s_xCurrentInventoryList, kauRangeSlotCategories[uSlot]);
    // Set before the skin and the bars are refreshed, because both read s_eWeaponSlotToEdit.
    s_uCurrentlySelectedInventorySlot = s_uPreviouslySelectedInventorySlot = s_eWeaponSlotToEdit = uSlot;
    rxWorld.SwapRangePlayerHandToSlot(uSlot);
    rxWorld.ReportRangeItemSwap(uHeld);
    // The list is searched by base item, while the "actual" IDs keep the held item itself, which
    // is what the statistics bars compare.
    unsigned int const uBase = rxWorld.GetBaseItem(uHeld);
    s_uCurrentItemID = s_uHighlightedItemID = uBase;
    s_uActualCurrentItemID = s_uActualHighlightedItemID = uHeld;
    int const iIndex = FindInCurrentList(uBase);
    // A weapon that is not in the list leaves the earlier selection as it was.
    if (iIndex >= 0)
        s_uCurrentlySelectedItem = s_uPreviouslySelectedItem = static_cast<unsigned int>(iIndex);
    PopulateSkinAndUpgradeListForItem();
    SetCurrentSkinIndexFromPlayerItem();
    GiveWeaponToActor(uHeld, kuRangeActorGuid, false);
    rxWorld.SwapActorHandToSlot(kuRangeActorGuid, uSlot);
    RefreshStatsBars();
    s_xWeaponPreviewRequest.bComplete = true;
}

void ZT_FrontEnd_Loadout::SetCurrentSkinIndexFromPlayerItem()
{
    using namespace ZT_FrontEnd_Loadout_ShootingRange_Local;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = RangeWorld();
    unsigned int uHeld = 0;
    // The skin list belongs to the highlighted item, so a held weapon with another base item
    // leaves the skin indices alone.
    if (!rxWorld.GetRangePlayerWeapon(s_eWeaponSlotToEdit, uHeld) || rxWorld.GetBaseItem(uHeld) != s_uHighlightedItemID)
        return;
    ZT_ItemType const* const pxHeld = rxWorld.GetAnyItemType(uHeld);
    for (unsigned int uUpgrade = 0; pxHeld && uUpgrade < pxHeld->GetUpgradeCount(); ++uUpgrade)
    {
        unsigned int const uUpgradeID = pxHeld->GetUpgrade(uUpgrade).GetTypeID();
        // An upgrade ID of 0 is skipped, or it would match empty skin entries. A held upgrade
        // equal to entry 2 sets all three indices to 2.
        for (unsigned int uSkin = 0; uUpgradeID && uSkin < kuNumSkins; ++uSkin)
            if (s_auCurrentItemSkinList[uSkin] == uUpgradeID)
                s_uCurrentSelectedSkin = s_uCurrentHighlightedSkin = s_uPreviouslyHighlightedSkin = uSkin;
    }
}

void ZT_FrontEnd_Loadout_Neighbours::ReportRangeItemSwap(unsigned int uItem) { ZT_HUD_ShootingRangeSystem::TriggerItemSwapTrigger(uItem); }

void ZT_HUD_ShootingRangeNeighbours::BuildLoadoutList(unsigned int uRangeType) { ZT_FrontEnd_Loadout::ShootingRangeInitLoadoutList(uRangeType); }

void ZT_HUD_ShootingRangeNeighbours::CloseLoadout() { ZT_FrontEnd_Loadout::CloseShootingRangeLoadout(); }

void ZT_HUD_ShootingRangeNeighbours::EnterCustomisePage() { ZT_FrontEnd_Loadout::EnterShootingRangeCustomisePage(); }

void ZT_HUD_ShootingRangeNeighbours::LeaveCustomisePage() { ZT_FrontEnd_Loadout::LeaveShootingRangeCustomisePage(); }

void ZT_FrontEnd_Loadout::CloseShootingRangeLoadout()
{
    s_xCurrentInventoryList.clear();
    OnDeInit();
}

void ZT_FrontEnd_Loadout::EnterShootingRangeCustomisePage()
{
    s_bCustomisePageUI = true;
    SetCurrentSkinIndexFromPlayerItem();
    s_bActorShouldPresentWeapon = true;
}

void ZT_FrontEnd_Loadout::LeaveShootingRangeCustomisePage()
{
    OnCustomiseBack();
    s_bActorShouldPresentWeapon = false;
}
