// The loadout page's console commands and variables.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_Commands_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
ZT_FrontEnd_Loadout_Neighbours& LoadoutCmdWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }
// Sheet and text hashes for reticle 0, the one reticle whose name is not looked up through a
// blueprint.
constexpr unsigned int kuOwnReticleSheet = 0x9372777Fu;
constexpr unsigned int kuOwnReticleText = 0x41416836u;

// The answer is the printed "1" or "0", not the return value, which is true for both. Callers can
// therefore write a range check, then && and this call, and return false only for a bad index.
bool LoadoutPrintFlag(bool bValue)
{
    Tolva_CommandConsole::Printf("%s", bValue ? "1" : "0");
    return true;
}

// A hash that has no text prints nothing and still counts as success.
bool LoadoutPrintMenuText(unsigned int uTextHash)
{
    // The text goes in as an argument to "%ls" and not as the format itself, so a percent sign
    // inside a translation is printed as it stands.
    if (wchar_t const* const wszText = LoadoutCmdWorld().GetMenuText(uTextHash))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
    return true;
}

// The text a blueprint names by its sheet and text parameters; nothing when either is missing.
bool LoadoutPrintBlueprintText(Tolva_Blueprint const* pxBlueprint, unsigned int uSheetParam, unsigned int uTextParam)
{
    // A null blueprint means there is nothing to show, which is not an error. LoadoutPrintItemText
    // relies on this for empty slots.
    if (!pxBlueprint)
        return true;
    unsigned int const uSheet = pxBlueprint->GetParameterAsHash(uSheetParam, 0);
    unsigned int const uText = pxBlueprint->GetParameterAsHash(uTextParam, 0);
    if (Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
    return true;
}

// Item 0 stands for no item. It skips the blueprint lookup and reaches LoadoutPrintBlueprintText
// as null, so it prints nothing and returns true.
bool LoadoutPrintItemText(unsigned int uItem, unsigned int uTextParam)
{
    Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uItem) : nullptr;
    return LoadoutPrintBlueprintText(pxItem, Loadout::kuItemSheetParam, uTextParam);
}

// Index 0 uses the fixed hashes above, 1 to kuMaxReticle use a settings blueprint, and other
// values print nothing. The result is true in all three cases, so a caller that wants to reject a
// bad index must test it first.
bool LoadoutPrintReticleName(int iReticle)
{
    if (iReticle == 0)
    {
        if (Tolva_HashedLocalisedText::IsValidString(kuOwnReticleSheet, kuOwnReticleText))
            Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(kuOwnReticleSheet, kuOwnReticleText));
        return true;
    }
    // The test is made while the index is still signed. It has to stay ahead of the cast below,
    // which would turn a negative index into a huge offset.
    if (iReticle < 0 || iReticle > static_cast<int>(Loadout::kuMaxReticle))
        return true;
    // Reticle blueprints have consecutive hash IDs counted from kuReticleBase: reticle 3 is looked
    // up at kuReticleBase + 3. The base itself is not looked up, because index 0 has already
    // returned.
    Tolva_Blueprint const* const pxReticle =
        Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuSettingsType, Loadout::kuReticleBase + static_cast<unsigned int>(iReticle));
    return LoadoutPrintBlueprintText(pxReticle, Loadout::kuReticleSheetParam, Loadout::kuReticleNameParam);
}

// With an empty list no index passes, not even 0.
bool IsListIndex(int iIndex) { return iIndex >= 0 && static_cast<unsigned int>(iIndex) < Loadout::GetCurrentList().size(); }
// There is no bounds check here. Callers must have passed IsListIndex first, either on the left of
// && or with an early return, or the read goes past the end of the list.
unsigned int ListItem(int iIndex) { return Loadout::GetCurrentList()[static_cast<unsigned int>(iIndex)].first; }

// -- Page and slots ------------------------------------------------------------------------
bool Cmd_LoadoutOnInit(bool bHelp)
{
    if (!bHelp)
        Loadout::OnInit();
    return true;
}
bool Cmd_LoadoutOnUpdate(bool bHelp)
{
    if (!bHelp)
        Loadout::OnUpdate();
    return true;
}
bool Cmd_LoadoutOnDeInit(bool bHelp)
{
    if (!bHelp)
        Loadout::OnDeInit();
    return true;
}
// SetWeaponSlotAndInventoryList has to stay first, because the page choice below reads the slot to
// edit and the lists are filled after it. The statistics bars are refreshed last, once the pages
// have changed over.
bool Cmd_LoadoutOnEnterItemChange(bool bHelp)
{
    if (bHelp)
        return true;
    Loadout::SetWeaponSlotAndInventoryList();
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = LoadoutCmdWorld();
    Loadout::PopulateSkinAndUpgradeListForItem();
    // Edit values below kuItemSlotsEdit open the weapon page and the rest open the item page. The
    // new page is requested before the slots page is closed.
    rxWorld.OpenMenuPage(Loadout::GetWeaponSlotToEdit() < Loadout::kuItemSlotsEdit ? Loadout::kuWeaponChangePage : Loadout::kuItemChangePage);
    rxWorld.CloseMenuPage(Loadout::kuSlotsPage);
    Loadout::RefreshStatsBars();
    return true;
}
// Only slots below kuFirstItemSlot ask for a weapon preview on the way out; for the other slots
// the command does nothing and still returns true.
bool Cmd_LoadoutOnExitItemChange(bool bHelp)
{
    if (bHelp || Loadout::GetSelectedInventorySlot() >= Loadout::kuFirstItemSlot)
        return true;
    unsigned int const uSlot = Loadout::GetSelectedInventorySlot();
    Loadout::SetWeaponPreviewRequest(uSlot, Loadout::GetItemIDFromInventorySlotIndex(uSlot));
    return true;
}
// Commands with an argument also receive bNoArgument. When it is set the argument must not be
// used, and the command returns true without acting, just as it does for help.
bool Cmd_LoadoutSelectInventorySlot(unsigned int uSlot, bool bNoArgument, bool bHelp)
{
    if (!bHelp && !bNoArgument)
        Loadout::SelectInventorySlot(uSlot);
    return true;
}
bool Cmd_LoadoutSelectNextSlot(bool bHelp)
{
    if (!bHelp)
        Loadout::SelectNextItemInventorySlot();
    return true;
}
bool Cmd_LoadoutSelectPreviousSlot(bool bHelp)
{
    if (!bHelp)
        Loadout::SelectPreviousItemInventorySlot();
    return true;
}
// A call for help or without an argument returns true, while a slot outside the page returns
// false. The other slot queries below follow the same pattern.
bool Cmd_LoadoutSlotItemName(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iSlot < 0 || iSlot > static_cast<int>(Loadout::kuLastPageSlot))
        return false;
    // An empty slot gives item 0, so nothing is printed and the result is still true.
    return LoadoutPrintItemText(Loadout::GetItemIDFromInventorySlotIndex(static_cast<unsigned int>(iSlot)), Loadout::kuItemLongTextParam);
}
bool Cmd_LoadoutSlotTemplateLookup(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iSlot < 0 || iSlot > static_cast<int>(Loadout::kuLastPageSlot))
        return false;
    // Slots below kuFirstItemSlot each print their own number, and all later ones share 3, so the
    // item slots get one common template.
    Tolva_CommandConsole::Printf("%d", iSlot < static_cast<int>(Loadout::kuFirstItemSlot) ? iSlot : 3);
    return true;
}
bool Cmd_LoadoutIsSlotSelected(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iSlot < 0 || iSlot > static_cast<int>(Loadout::kuLastPageSlot))
        return false;
    return LoadoutPrintFlag(static_cast<unsigned int>(iSlot) == Loadout::GetSelectedInventorySlot());
}
// Looks at the whole list a slot chooses from, not at the item it holds. Slots 0, 1 and 2 each
// have their own list and 3 to 9 share the item list, so slots 4 and 7 always give the same
// answer.
bool Cmd_LoadoutSlotIsNewAvailable(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iSlot < 0 || iSlot > 9)
        return false;
    Loadout::EList const aeLists[3] = {Loadout::LIST_RIFLES, Loadout::LIST_SECONDARIES, Loadout::LIST_PISTOLS};
    Loadout::List const& rxList = Loadout::GetList(iSlot < 3 ? aeLists[iSlot] : Loadout::LIST_ITEMS);
    bool bNew = false;
    // The whole status is compared as a number with kuNewFlags, so lower bits do not matter. One
    // new entry is enough, and after it the || skips further status lookups.
    for (Loadout::ListEntry const& rxEntry : rxList)
        bNew = bNew || Loadout::GetItemStatus(rxEntry.first) >= Loadout::kuNewFlags;
    return LoadoutPrintFlag(bNew);
}
bool Cmd_LoadoutIsSlotInUse(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iSlot < 0 || iSlot > static_cast<int>(Loadout::kuLastPageSlot))
        return false;
    // Item ID 0 is the mark of an empty slot throughout these commands.
    return LoadoutPrintFlag(Loadout::GetItemIDFromInventorySlotIndex(static_cast<unsigned int>(iSlot)) != 0);
}
bool Cmd_LoadoutSelectedSlotCategory(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uSlot = Loadout::GetSelectedInventorySlot();
    // The text table holds one entry for each slot below kuFirstItemSlot and uses entry 3 for all
    // the others.
    return LoadoutPrintMenuText(Loadout::kauSlotCategoryText[uSlot < Loadout::kuFirstItemSlot ? uSlot : 3]);
}
bool Cmd_LoadoutSelectedSlotItemName(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uItem = Loadout::GetItemIDFromInventorySlotIndex(Loadout::GetSelectedInventorySlot());
    // An empty slot or an unknown item returns false here, unlike in Cmd_LoadoutSlotItemName. The
    // lookup serves only this decision: LoadoutPrintItemText repeats it and would return true for
    // a missing blueprint.
    if (!uItem || !Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uItem))
        return false;
    return LoadoutPrintItemText(uItem, Loadout::kuItemNameParam);
}
// An item slot shows how many of its item the edited loadout carries against the maximum of each
// type; a weapon slot shows the unlocked weapons against the length of its list. Eight rifles with
// three locked give 5 and 8, while an item carried twice with a maximum of 4 gives 2 and 4.
bool Cmd_LoadoutSelectedSlotQuantityInfo(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uSlot = Loadout::GetSelectedInventorySlot();
    bool const bItemSlot = Loadout::IsItemSlot(uSlot);
    int iCount = 0;
    int iTotal = 0;
    // A slot that fits neither branch keeps both numbers at 0 and ends in the empty line below.
    if (bItemSlot)
    {
        iCount = static_cast<int>(Loadout::GetEditedLoadout().GetItemQuantityInLoadout(Loadout::GetItemIDFromInventorySlotIndex(uSlot)));
        iTotal = Loadout::GetMaxItemOfEachType();
    }
    else if (uSlot < Loadout::kuFirstItemSlot)
    {
        // The entries follow slot order and are indexed by the slot, so kuFirstItemSlot must not
        // grow beyond 3 without a new entry here.
        Loadout::EList const aeLists[3] = {Loadout::LIST_RIFLES, Loadout::LIST_SECONDARIES, Loadout::LIST_PISTOLS};
        Loadout::List const& rxList = Loadout::GetList(aeLists[uSlot]);
        for (Loadout::ListEntry const& rxEntry : rxList)
            iCount += Loadout::IsLocked(rxEntry.first) ? 0 : 1;
        iTotal = static_cast<int>(rxList.size());
    }
    // A count of zero prints an empty string and not "0 of 8"; this also covers a weapon list in
    // which everything is locked.
    if (iCount <= 0)
    {
        Tolva_CommandConsole::Printf("%s", "");
        return true;
    }
    // The two formats are separate menu texts, but both receive the same two integers, count first
    // and total second. A missing text prints nothing.
    wchar_t const* const wszFormat = LoadoutCmdWorld().GetMenuText(bItemSlot ? Loadout::kuItemQuantityFormat : Loadout::kuWeaponQuantityFormat);
    if (!wszFormat)
        return true;
    wchar_t awcLine[64];
    // The length 64 repeats the size of awcLine and must change with it. The "ii" describes the
    // two int arguments that follow it.
    ZT_HUD_CheckedFormat(awcLine, 64, wszFormat, "ii", iCount, iTotal);
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}
bool Cmd_LoadoutPopulatePageTitle(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uEdit = Loadout::GetWeaponSlotToEdit();
    // Title entry 3 serves all edit values from kuItemSlotsEdit up, which also keeps the index
    // inside the table.
    return LoadoutPrintMenuText(Loadout::kauPageTitleText[uEdit < Loadout::kuItemSlotsEdit ? uEdit : 3]);
}
bool Cmd_LoadoutToggleSelectionInfo(bool bHelp)
{
    if (!bHelp)
        Loadout::ToggleSelectionInfo();
    return true;
}
// Despite the name it takes no value and can only hide the information;
// Cmd_LoadoutToggleSelectionInfo is the command that can bring it back.
bool Cmd_LoadoutSetSelectionInfo(bool bHelp)
{
    if (!bHelp)
        Loadout::HideSelectionInfo();
    return true;
}
bool Cmd_LoadoutMagSizeDifference(bool bHelp)
{
    if (bHelp)
        return true;
    wchar_t awcLine[16];
    // The length passed here must match the size of awcLine.
    Loadout::FormatMagSizeDifference(awcLine, 16);
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}
bool Cmd_LoadoutCustomiseOnInit(bool bHelp)
{
    if (!bHelp)
        Loadout::OnCustomiseInit();
    return true;
}
bool Cmd_LoadoutCustomiseOnBack(bool bHelp)
{
    if (!bHelp)
        Loadout::OnCustomiseBack();
    return true;
}
bool Cmd_LoadoutCustomiseToggleUI(bool)
{
    Loadout::ToggleCustomisePageUI();
    return true;
}
// For help, the || stops before anything is printed. Otherwise the flag is printed and
// LoadoutPrintFlag supplies the true result.
bool Cmd_LoadoutExtraItemSkillVisibility(bool bHelp) { return bHelp || LoadoutPrintFlag(Loadout::IsExtraItemSkillActive()); }

// -- The item list -------------------------------------------------------------------------
bool Cmd_LoadoutItemName(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The range check must stay on the left of &&: it stops ListItem from reading outside the list
    // and makes a bad index return false.
    return IsListIndex(iIndex) && LoadoutPrintItemText(ListItem(iIndex), Loadout::kuItemNameParam);
}
bool Cmd_LoadoutLongItemText(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    return IsListIndex(iIndex) && LoadoutPrintItemText(ListItem(iIndex), Loadout::kuItemLongTextParam);
}
bool Cmd_LoadoutIsItemHighlighted(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The row is compared by its position in the list, not by item ID, so at most one row is
    // highlighted.
    return IsListIndex(iIndex) && LoadoutPrintFlag(static_cast<unsigned int>(iIndex) == Loadout::GetSelectedItem());
}
bool Cmd_LoadoutLockedIcon(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    return IsListIndex(iIndex) && LoadoutPrintFlag(Loadout::IsLocked(ListItem(iIndex)));
}
bool Cmd_LoadoutEquippedIcon(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The test against 0 stops an empty slot from marking a list entry as equipped.
    // GetCurrentItemID is compared by item ID here, not by row.
    return IsListIndex(iIndex) && LoadoutPrintFlag(Loadout::GetCurrentItemID() != 0 && ListItem(iIndex) == Loadout::GetCurrentItemID());
}
bool Cmd_LoadoutNewlyAvailable(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // Tests the single bit 0x10000, while Cmd_LoadoutSlotIsNewAvailable compares the whole status
    // with kuNewFlags. A status of 0x20000 prints 0 here.
    return IsListIndex(iIndex) && LoadoutPrintFlag((Loadout::GetItemStatus(ListItem(iIndex)) & 0x10000u) != 0);
}
bool Cmd_LoadoutItemsNumEquipped(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsListIndex(iIndex))
        return false;
    // The index only has to name an existing row. The quantity printed is that of the item in the
    // selected slot, so it is the same for each valid row.
    unsigned int const uItem = Loadout::GetItemIDFromInventorySlotIndex(Loadout::GetSelectedInventorySlot());
    Tolva_CommandConsole::Printf("%u", Loadout::GetEditedLoadout().GetItemQuantityInLoadout(uItem));
    return true;
}
bool Cmd_LoadoutVisibilityItemSelected(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsListIndex(iIndex))
        return false;
    // Here the quantity is that of the row's own item. It is printed as a count and not as a flag,
    // so an item carried twice prints 2.
    Tolva_CommandConsole::Printf("%u", Loadout::GetEditedLoadout().GetItemQuantityInLoadout(ListItem(iIndex)));
    return true;
}
// The outcome of equipping becomes the command's result, whereas Cmd_LoadoutUnequip returns true
// whatever happens.
bool Cmd_LoadoutEquipHighlighted(bool bHelp) { return bHelp || Loadout::EquipHighlightedItem(); }
bool Cmd_LoadoutUnequip(bool bHelp)
{
    if (!bHelp)
        Loadout::UnequipItemInCurrentInventorySlot();
    return true;
}
bool Cmd_LoadoutRestrictions(unsigned int uSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The slot is unsigned, so one upper bound is the whole range check.
    if (uSlot > Loadout::kuLastPageSlot)
        return false;
    return LoadoutPrintFlag(Loadout::IsInventorySlotRestricted(uSlot));
}

// -- Presets -------------------------------------------------------------------------------
bool IsPresetIndex(int iIndex) { return iIndex >= 0 && iIndex < static_cast<int>(Loadout::kuNumPresets); }
bool Cmd_LoadoutPresetsPopulate(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsPresetIndex(iIndex))
        return false;
    // Presets are counted from 0 in code and from 1 on screen: index 0 prints "1".
    Tolva_CommandConsole::Printf("%d", iIndex + 1);
    return true;
}
// The preset being edited and the preset that is equipped are kept apart, so one row can be
// selected while another is reported by Cmd_LoadoutPresetsIsEquipped.
bool Cmd_LoadoutPresetsIsSelected(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    return IsPresetIndex(iIndex) && LoadoutPrintFlag(static_cast<unsigned int>(iIndex) == Loadout::GetLoadoutToEdit());
}
bool Cmd_LoadoutPresetsIsEquipped(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    return IsPresetIndex(iIndex) && LoadoutPrintFlag(static_cast<unsigned int>(iIndex) == Loadout::GetLoadoutEquipped());
}
bool Cmd_LoadoutNextPreset(bool bHelp)
{
    if (!bHelp)
        Loadout::StepLoadoutPreset(1);
    return true;
}
bool Cmd_LoadoutPreviousPreset(bool bHelp)
{
    if (!bHelp)
        Loadout::StepLoadoutPreset(-1);
    return true;
}
bool Cmd_LoadoutSetPresetToEquipped(bool bHelp)
{
    if (!bHelp)
        Loadout::SetPresetToEquipped();
    return true;
}
bool Cmd_LoadoutCurrentName(bool bHelp)
{
    // An edit index outside the table falls back to the first preset's name, so the table is never
    // read past its end.
    return bHelp || LoadoutPrintMenuText(Loadout::kauPresetNameText[Loadout::GetLoadoutToEdit() < Loadout::kuNumPresets ? Loadout::GetLoadoutToEdit() : 0]);
}
bool Cmd_LoadoutNameByIndex(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // Unlike the current name above, an index outside the table is refused with false and not
    // replaced by the first preset.
    return uIndex < Loadout::kuNumPresets && LoadoutPrintMenuText(Loadout::kauPresetNameText[uIndex]);
}
bool Cmd_LoadoutSetToEditByIndex(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The result is that of SetLoadoutToEditByIndex, unlike the next and previous commands, which
    // return true regardless.
    return Loadout::SetLoadoutToEditByIndex(uIndex);
}

// -- Reticles ------------------------------------------------------------------------------
bool Cmd_LoadoutReticleName(bool bHelp)
{
    if (bHelp)
        return true;
    // The name follows the selected loadout in the profile, not the s_iCurrentSelectedReticle
    // variable that the console can also reach.
    ZT_PlayerLoadout const& rxSelected = LoadoutCmdWorld().GetProfileItems().GetSelectedLoadout();
    return LoadoutPrintReticleName(rxSelected.GetReticleIndex());
}
bool Cmd_LoadoutReticleNameByIndex(int iReticle, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // An index out of range prints nothing and returns true, while Cmd_LoadoutSetReticle refuses
    // the same index with false.
    return LoadoutPrintReticleName(iReticle);
}
bool Cmd_LoadoutSetReticle(int iReticle, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // Both ends are allowed: 0 is a valid choice, and so is kuMaxReticle itself.
    if (iReticle < 0 || iReticle > static_cast<int>(Loadout::kuMaxReticle))
        return false;
    Loadout::ChooseReticle(iReticle);
    return true;
}
bool Cmd_LoadoutPresetMultiOptionOnInit(bool bHelp)
{
    if (!bHelp)
        Loadout::FocusPresetButton();
    return true;
}
bool Cmd_LoadoutReticleMultiOptionOnInit(bool bHelp)
{
    if (!bHelp)
        Loadout::KeepScopeReticlePageOpen();
    return true;
}

// There is one row type for each callback signature, because the function pointer types do not
// convert into each other and the signature decides which AddCmd call is made. Here the only
// parameter is the help flag.
struct LoadoutPlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// The callback takes the argument, then bNoArgument, then bHelp. Being signed, the argument can be
// negative, so the callbacks test for that before casting.
struct LoadoutIntCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(int, bool, bool);
};
// Same order of parameters as the int rows, but with an unsigned argument, so the callbacks need
// no test for negative values.
struct LoadoutUnsignedCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
// Adding and removing both walk this table, so a new row is enough to register a command and to
// take it away again.
constexpr LoadoutPlainCommand kaxLoadoutPlainCommands[] = {
    {L"Frontend.Loadout.OnInit", &Cmd_LoadoutOnInit},
    {L"Frontend.Loadout.OnUpdate", &Cmd_LoadoutOnUpdate},
    {L"Frontend.Loadout.OnDeInit", &Cmd_LoadoutOnDeInit},
    {L"Frontend.Loadout.OnEnterItemChange", &Cmd_LoadoutOnEnterItemChange},
    {L"Frontend.Loadout.OnExitItemChange", &Cmd_LoadoutOnExitItemChange},
    {L"Frontend.Loadout.SelectNextItemInventorySlot", &Cmd_LoadoutSelectNextSlot},
    {L"Frontend.Loadout.SelectPreviousItemInventorySlot", &Cmd_LoadoutSelectPreviousSlot},
    {L"Frontend.Loadout.SelectedInventorySlotCategory", &Cmd_LoadoutSelectedSlotCategory},
    {L"Frontend.Loadout.SelectedInventorySlotItemName", &Cmd_LoadoutSelectedSlotItemName},
    {L"Frontend.Loadout.SelectedInventorySlotQuantityInfo", &Cmd_LoadoutSelectedSlotQuantityInfo},
    {L"Frontend.Loadout.PopulatePageTitle", &Cmd_LoadoutPopulatePageTitle},
    {L"Frontend.Loadout.Display.ToggleSelectionInfo", &Cmd_LoadoutToggleSelectionInfo},
    {L"Frontend.Loadout.Display.SetSelectionInfo", &Cmd_LoadoutSetSelectionInfo},
    {L"Frontend.Loadout.ExtraItemSkillVisibility", &Cmd_LoadoutExtraItemSkillVisibility},
    {L"Frontend.Loadout.PopulateMagSizeDifference", &Cmd_LoadoutMagSizeDifference},
    {L"Frontend.Loadout.Customise.OnInit", &Cmd_LoadoutCustomiseOnInit},
    {L"Frontend.Loadout.Customise.OnBack", &Cmd_LoadoutCustomiseOnBack},
    {L"Frontend.Loadout.Customise.ToggleUI", &Cmd_LoadoutCustomiseToggleUI},
    {L"Frontend.Loadout.EquipHighlightedItem", &Cmd_LoadoutEquipHighlighted},
    {L"Frontend.Loadout.UnequipItemInCurrentInventorySlot", &Cmd_LoadoutUnequip},
    {L"Frontend.Loadout.NextLoadoutPreset", &Cmd_LoadoutNextPreset},
    {L"Frontend.Loadout.PreviousLoadoutPreset", &Cmd_LoadoutPreviousPreset},
    {L"Frontend.Loadout.SetPresetToEquipped", &Cmd_LoadoutSetPresetToEquipped},
    {L"Frontend.Loadout.PopulateCurrentLoadoutName", &Cmd_LoadoutCurrentName},
    {L"Frontend.Loadout.PopulateCurrentlySelectedReticleName", &Cmd_LoadoutReticleName},
    {L"Frontend.Loadout.PresetMultiOptionOnInit", &Cmd_LoadoutPresetMultiOptionOnInit},
    {L"Frontend.Loadout.ReticleMultiOptionOnInit", &Cmd_LoadoutReticleMultiOptionOnInit},
};
// Two names, the item name and the short item text, share Cmd_LoadoutItemName and so print the
// same text.
constexpr LoadoutIntCommand kaxLoadoutIntCommands[] = {
    {L"Frontend.Loadout.ListboxSlotItemName", &Cmd_LoadoutSlotItemName},
    {L"Frontend.Loadout.ListboxSlotEntryTemplateLookup", &Cmd_LoadoutSlotTemplateLookup},
    {L"Frontend.Loadout.ListboxIsSlotEntrySelected", &Cmd_LoadoutIsSlotSelected},
    {L"Frontend.Loadout.ListboxSlotIsNewAvailable", &Cmd_LoadoutSlotIsNewAvailable},
    {L"Frontend.Loadout.IsInventorySlotInUse", &Cmd_LoadoutIsSlotInUse},
    {L"Frontend.Loadout.ListboxPopulateItemName", &Cmd_LoadoutItemName},
    {L"Frontend.Loadout.ListboxPopulateShortItemText", &Cmd_LoadoutItemName},
    {L"Frontend.Loadout.ListboxPopulateLongItemText", &Cmd_LoadoutLongItemText},
    {L"Frontend.Loadout.ListboxIsItemHighlighted", &Cmd_LoadoutIsItemHighlighted},
    {L"Frontend.Loadout.ListboxLockedIconVisibility", &Cmd_LoadoutLockedIcon},
    {L"Frontend.Loadout.ListboxEquippedIconVisibility", &Cmd_LoadoutEquippedIcon},
    {L"Frontend.Loadout.ListboxNewlyAvailableVisibility", &Cmd_LoadoutNewlyAvailable},
    {L"Frontend.Loadout.ListboxItemsNumEquipped", &Cmd_LoadoutItemsNumEquipped},
    {L"Frontend.Loadout.ListboxVisibilityItemSelected", &Cmd_LoadoutVisibilityItemSelected},
    {L"Frontend.Loadout.ListboxPresetsPopulate", &Cmd_LoadoutPresetsPopulate},
    {L"Frontend.Loadout.ListboxPresetsIsSelected", &Cmd_LoadoutPresetsIsSelected},
    {L"Frontend.Loadout.ListboxPresetsIsEquipped", &Cmd_LoadoutPresetsIsEquipped},
    {L"Frontend.Loadout.PopulateCurrentlySelectedReticleNameByIndex", &Cmd_LoadoutReticleNameByIndex},
    {L"Frontend.Loadout.SetCurrentlySelectedReticle", &Cmd_LoadoutSetReticle},
};
constexpr LoadoutUnsignedCommand kaxLoadoutUnsignedCommands[] = {
    {L"Frontend.Loadout.SelectInventorySlot", &Cmd_LoadoutSelectInventorySlot},
    {L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot", &Cmd_LoadoutRestrictions},
    {L"Frontend.Loadout.PopulateLoadoutNameByIndex", &Cmd_LoadoutNameByIndex},
    {L"Frontend.Loadout.SetLoadoutToEditByIndex", &Cmd_LoadoutSetToEditByIndex},
};
// The order matters: AddConsoleVars ties each name to its variable by position, 0 to 7. A name
// inserted in the middle would shift the later ones onto the wrong variables, so add new ones at
// the end with their own AddVar call.
constexpr wchar_t const* kawszLoadoutVars[] = {
    L"Frontend.Loadout.CurrentlySelectedItem",         L"Frontend.Loadout.CurrentlySelectedInventorySlot",
    L"Frontend.Loadout.LoadoutToEdit",                 L"Frontend.Loadout.Display.ShowSelectionInfo",
    L"Frontend.Loadout.CurrentSelectedReticle",        L"Frontend.Loadout.AutoCloseScopeReticlePage",
    L"Frontend.Loadout.Stats.StatsBarCount",           L"Frontend.Loadout.Customise.UIToggle",
};
} // namespace
} // namespace ZT_FrontEnd_Loadout_Commands_Local

void ZT_FrontEnd_Loadout::AddConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_Commands_Local;
    for (LoadoutPlainCommand const& rxCommand : kaxLoadoutPlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (LoadoutIntCommand const& rxCommand : kaxLoadoutIntCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (LoadoutUnsignedCommand const& rxCommand : kaxLoadoutUnsignedCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    // The groups below are registered by their own functions. A group added here also needs its
    // removal in RemoveConsoleCmdsAndVars.
    AddUpgradeConsoleCmds();
    AddWeaponTextConsoleCmds();
    AddUseTextConsoleCmds();
    AddIconConsoleCmds();
    AddConfirmationConsoleCmd();
}

// The console receives the addresses of the page's static members, so commands and variables work
// on the same state.
void ZT_FrontEnd_Loadout::AddConsoleVars()
{
    using namespace ZT_FrontEnd_Loadout_Commands_Local;
    // The upper bound is the largest 32-bit signed value and not the length of the list, so this
    // variable alone does not prove that the index names an entry.
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[0], &s_uCurrentlySelectedItem, 0u, 2147483647u);
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[1], &s_uCurrentlySelectedInventorySlot, 0u, kuLastPageSlot);
    // This is an index, so its bound is the last preset, kuNumPresets - 1.
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[2], &s_uLoadoutToEdit, 0u, kuNumPresets - 1);
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[3], &s_bShowSelectionInfo);
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[4], &s_iCurrentSelectedReticle, 0, static_cast<int>(kuMaxReticle));
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[5], &s_bAutoCloseScopeReticlePage);
    // This is a count and not an index, so kuNumStatsBars itself is allowed.
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[6], &s_uCurrentStatsBarCount, 0u, kuNumStatsBars);
    Tolva_CommandConsole::AddVar(kawszLoadoutVars[7], &s_bCustomisePageUI);
    AddUpgradeConsoleVars();
}

// Undoes both AddConsoleCmds and AddConsoleVars in one call.
void ZT_FrontEnd_Loadout::RemoveConsoleCmdsAndVars()
{
    using namespace ZT_FrontEnd_Loadout_Commands_Local;
    for (LoadoutPlainCommand const& rxCommand : kaxLoadoutPlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (LoadoutIntCommand const& rxCommand : kaxLoadoutIntCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (LoadoutUnsignedCommand const& rxCommand : kaxLoadoutUnsignedCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (wchar_t const* const wszVar : kawszLoadoutVars)
        Tolva_CommandConsole::RemoveVar(wszVar);
    // The upgrade commands and variables are added by two calls, one in each adding function, but
    // are removed together by this one.
    RemoveUpgradeConsoleCmdsAndVars();
    RemoveWeaponTextConsoleCmds();
    RemoveUseTextConsoleCmds();
    RemoveIconConsoleCmds();
    RemoveConfirmationConsoleCmd();
}
