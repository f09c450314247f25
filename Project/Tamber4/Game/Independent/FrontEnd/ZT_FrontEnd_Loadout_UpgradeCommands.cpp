// The loadout page's upgrade, skin and purchase commands and variables.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_UpgradeCommands_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
// Answers the page's questions about upgrades, skins, locks and prices through console commands
// whose printed text is the answer. Handlers test the help flag before doing any work, then check
// their index where they take one, ask ZT_FrontEnd_Loadout for the data and print a code, a number
// or a localised text. Much of this is read from one status word per item, in which separate bit
// ranges hold unlocked skins, new upgrades and new skins. Three tables group the handlers by
// signature, and adding and removing walk the same tables, so the two stay in step.
ZT_FrontEnd_Loadout_Neighbours& UpgradeCmdWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }
// Used for skins and unlock blueprints as well as upgrades: it names the text sheet, and the other
// parameters name the text within it.
constexpr unsigned int kuUpgradeSheetParam = 0xC2260A61u;
constexpr unsigned int kuUpgradeNameParam = 0xB04D8ACEu;
constexpr unsigned int kuUpgradeRequirementParam = 0xBA983259u;
constexpr unsigned int kuSkinNameParam = 0x796D340Du;
constexpr unsigned int kuSkinTextParam = 0x7968B813u;
constexpr unsigned int kuProgressFormat = 0xA5752DFFu;

void UpgradePrintCode(unsigned int uCode) { Tolva_CommandConsole::Printf("%u", uCode); }

// The text of a blueprint in the item type; " " when the blueprint or its text is missing and bBlank.
bool UpgradePrintText(unsigned int uBlueprint, unsigned int uTextParam, unsigned int uSheetParam, bool bBlank)
{
    // An ID of 0 means an empty list entry and is not looked up.
    Tolva_Blueprint const* const pxBlueprint = uBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uBlueprint) : nullptr;
    unsigned int const uSheet = pxBlueprint ? pxBlueprint->GetParameterAsHash(uSheetParam, 0) : 0u;
    unsigned int const uText = pxBlueprint ? pxBlueprint->GetParameterAsHash(uTextParam, 0) : 0u;
    // The text goes through "%ls" and not as the format itself, so a percent sign in a translation
    // is printed as it is.
    if (pxBlueprint && Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
    else if (bBlank)
        Tolva_CommandConsole::Printf("%s", " ");
    // Missing text is not a failed command, so callers get true whether or not anything was
    // printed.
    return true;
}

bool IsUpgradeListIndex(int iIndex) { return iIndex >= 0 && iIndex < static_cast<int>(Loadout::kuNumUpgrades); }
bool IsSkinListIndex(int iIndex) { return iIndex >= 0 && iIndex < static_cast<int>(Loadout::kuNumSkins); }
bool IsCurrentListIndex(unsigned int uIndex) { return uIndex < Loadout::GetCurrentList().size(); }
// Does no range check of its own: callers must have passed IsCurrentListIndex first.
unsigned int CurrentListItem(unsigned int uIndex) { return Loadout::GetCurrentList()[uIndex].first; }

// The range test has to come before the list is read, because the index is signed and may be
// negative. An empty entry (0) fails like a bad index.
bool Cmd_UpgradeName(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsUpgradeListIndex(iIndex) || !Loadout::GetUpgradeFromList(static_cast<unsigned int>(iIndex)))
        return false;
    return UpgradePrintText(Loadout::GetUpgradeFromList(static_cast<unsigned int>(iIndex)), kuUpgradeNameParam, kuUpgradeSheetParam, true);
}
// Works on the selected upgrade and so takes no index. An empty entry prints a space and succeeds,
// where the indexed commands return false.
bool Cmd_UpgradeRequirementDesc(bool bHelp)
{
    return bHelp || UpgradePrintText(Loadout::GetUpgradeFromList(Loadout::GetSelectedUpgrade()), kuUpgradeRequirementParam, kuUpgradeSheetParam, true);
}
// Prints current and required amounts through a localised format. Without that format it prints
// nothing but still succeeds.
bool Cmd_UpgradeProgress(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsUpgradeListIndex(iIndex) || !Loadout::GetUpgradeFromList(static_cast<unsigned int>(iIndex)))
        return false;
    Loadout::StatValue xCurrent;
    Loadout::StatValue xRequired;
    Loadout::CalculateWeaponUpgradeStatAndRequirement(
        Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, Loadout::GetUpgradeFromList(static_cast<unsigned int>(iIndex))), xCurrent,
        xRequired);
    wchar_t const* const wszFormat = UpgradeCmdWorld().GetMenuText(kuProgressFormat);
    if (!wszFormat)
        return true;
    wchar_t awcLine[64];
    // The 64 must match the size of awcLine, and "ii" must match the two integers passed after it.
    ZT_HUD_CheckedFormat(awcLine, 64, wszFormat, "ii", xCurrent.AsInt(), xRequired.AsInt());
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}
// Prints how far the upgrade has come as a fraction for a progress bar. Finished upgrades and
// missing blueprints are answered with a plain "1" or "0" before the statistics are looked at.
bool Cmd_UpgradeBarParametric(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsUpgradeListIndex(iIndex) || !Loadout::GetUpgradeFromList(static_cast<unsigned int>(iIndex)))
        return false;
    unsigned int const uIndex = static_cast<unsigned int>(iIndex);
    // Upgrade index 3 counts as finished only from status code 2, so its code 1 still goes on to
    // the fraction. For the other indices code 1 is enough.
    if (Loadout::GetUpgradeStatusCode(Loadout::GetCurrentItemStatus(), uIndex) >= (uIndex == 3 ? 2u : 1u))
    {
        Tolva_CommandConsole::Printf("%s", "1");
        return true;
    }
    Tolva_Blueprint const* const pxUpgrade = Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, Loadout::GetUpgradeFromList(uIndex));
    if (!pxUpgrade)
    {
        Tolva_CommandConsole::Printf("%s", "0");
        return true;
    }
    Loadout::StatValue xCurrent;
    Loadout::StatValue xRequired{false, 1, 0.0f};
    Loadout::CalculateWeaponUpgradeStatAndRequirement(pxUpgrade, xCurrent, xRequired);
    float const fRequired = xRequired.AsFloat();
    // A current value of 25 against a requirement of 100 prints 0.250000. A requirement of 0
    // prints 0.000000 and avoids the division.
    Tolva_CommandConsole::Printf("%f", fRequired != 0.0f ? xCurrent.AsFloat() / fRequired : 0.0f);
    return true;
}
// The index is unsigned, so the upper bound is the only range test needed. The status code is
// printed unchanged.
bool Cmd_UpgradeIsUnlocked(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (uIndex >= Loadout::kuNumUpgrades || !Loadout::GetUpgradeFromList(uIndex))
        return false;
    UpgradePrintCode(Loadout::GetUpgradeStatusCode(Loadout::GetCurrentItemStatus(), uIndex));
    return true;
}
// Chooses between two row templates by position alone: index 3 gets "1", the rest "0". Unlike the
// other upgrade rows, an empty entry is accepted.
bool Cmd_UpgradeTemplateLookUp(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (uIndex >= Loadout::kuNumUpgrades)
        return false;
    Tolva_CommandConsole::Printf("%s", uIndex == 3 ? "1" : "0");
    return true;
}
// The callback has room for one index, which is the slot, so the upgrade is fixed by the template
// argument. It counts from 0.
template <unsigned int kuUpgrade>
bool Cmd_UpgradeUnlockedForSlot(unsigned int uSlot, bool bNoArgument, bool bHelp)
{
    // Slots from kuFirstItemSlot on print nothing and still succeed, so a page may ask for them
    // without causing an error.
    if (bHelp || bNoArgument || uSlot >= Loadout::kuFirstItemSlot)
        return true;
    UpgradePrintCode(Loadout::GetUpgradeStatusCode(Loadout::GetItemStatus(Loadout::GetItemIDFromInventorySlotIndex(uSlot)), kuUpgrade));
    return true;
}
// Same answer for a row of the current list, but here an index beyond the list is a failure.
template <unsigned int kuUpgrade>
bool Cmd_UpgradeUnlockedForList(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    UpgradePrintCode(Loadout::GetUpgradeStatusCode(Loadout::GetItemStatus(CurrentListItem(uIndex)), kuUpgrade));
    return true;
}
bool Cmd_IsNewInItem(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (iIndex < 0 || !IsCurrentListIndex(static_cast<unsigned int>(iIndex)))
        return false;
    // Comparing sizes works as a flag test: the status word reaches kuNewFlags as soon as one bit
    // of at least that value is set.
    Tolva_CommandConsole::Printf("%s", Loadout::GetItemStatus(CurrentListItem(static_cast<unsigned int>(iIndex))) >= Loadout::kuNewFlags ? "1" : "0");
    return true;
}
bool Cmd_IsNewUpgradeTab(bool bHelp)
{
    // The mask covers bits 17 to 23, the range in which Cmd_ClearNewUpgrade clears single bits.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%s", (Loadout::GetCurrentItemStatus() & 0x00FE0000u) ? "1" : "0");
    return true;
}
bool Cmd_IsNewSkinTab(bool bHelp)
{
    // Bits 24 to 31, one for each skin index counted from bit 24.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%s", (Loadout::GetCurrentItemStatus() & 0xFF000000u) ? "1" : "0");
    return true;
}
// Only the second flag is the help flag.
bool Cmd_ClearNewUpgrade(unsigned int uIndex, bool, bool bHelp)
{
    // An index out of range is ignored and reported as success, unlike in the commands that fill
    // list rows.
    if (bHelp || uIndex >= Loadout::kuNumUpgrades)
        return true;
    // Upgrade index 2 clears bit 19, 0x00080000. The refresh has to follow the clear, or it would
    // pick up the status with the flag still set.
    UpgradeCmdWorld().GetProgress().ClearNewUpgradeStatus(Loadout::GetHighlightedItemID(), 1u << (17 + uIndex));
    Loadout::RefreshHighlightedItemStatus();
    return true;
}
bool Cmd_ClearNewSkin(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp || uIndex >= Loadout::kuNumSkins)
        return true;
    // Skin index 1 clears bit 25, 0x02000000. The shift stays valid only while kuNumSkins is at
    // most 8.
    UpgradeCmdWorld().GetProgress().ClearNewSkinStatus(Loadout::GetHighlightedItemID(), 1u << (24 + uIndex));
    Loadout::RefreshHighlightedItemStatus();
    return true;
}

// -- Skins ---------------------------------------------------------------------------------
bool Cmd_SkinName(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsSkinListIndex(iIndex) || !Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)))
        return false;
    // With bBlank false a skin without text prints nothing, while Cmd_SkinDesc prints a space.
    return UpgradePrintText(Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)), kuSkinTextParam, kuUpgradeSheetParam, false);
}
bool Cmd_SkinDesc(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsSkinListIndex(iIndex) || !Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)))
        return false;
    return UpgradePrintText(Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)), kuSkinTextParam, kuUpgradeSheetParam, true);
}
// Follows the highlighted skin, which can differ from the selected one that Cmd_SkinStatus marks.
// An empty entry prints a space.
bool Cmd_HighlightedSkinName(bool bHelp)
{
    return bHelp || UpgradePrintText(Loadout::GetSkinFromList(Loadout::GetHighlightedSkin()), kuSkinNameParam, kuUpgradeSheetParam, true);
}
bool Cmd_HighlightedSkinDesc(bool bHelp)
{
    return bHelp || UpgradePrintText(Loadout::GetSkinFromList(Loadout::GetHighlightedSkin()), kuSkinTextParam, kuUpgradeSheetParam, true);
}
bool Cmd_SkinStatus(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsSkinListIndex(iIndex) || !Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)))
        return false;
    unsigned int const uIndex = static_cast<unsigned int>(iIndex);
    // At the shooting range the status bits are not consulted and skins count as unlocked.
    // Elsewhere skin index 2 needs bit 10, 0x00000400.
    bool const bUnlocked = UpgradeCmdWorld().IsShootingRangeLoadoutOpen() || (Loadout::GetCurrentItemStatus() & (1u << (8 + uIndex)));
    // 0 is locked, 1 unlocked, 2 unlocked and selected. The lock is tested first, so a locked skin
    // prints 0 even when it is selected.
    UpgradePrintCode(!bUnlocked ? 0u : uIndex == Loadout::GetSelectedSkin() ? 2u : 1u);
    return true;
}
bool Cmd_IsNewSkin(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsSkinListIndex(iIndex) || !Loadout::GetSkinFromList(static_cast<unsigned int>(iIndex)))
        return false;
    // The same bit that Cmd_ClearNewSkin clears. The signed index can be used in the shift because
    // negative values were turned away above.
    Tolva_CommandConsole::Printf("%s", (Loadout::GetCurrentItemStatus() & (1u << (24 + iIndex))) ? "1" : "0");
    return true;
}
// Passes the index on without a check, and the result of SetItemSkin becomes the result of the
// command.
bool Cmd_SetItemSkin(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    return Loadout::SetItemSkin(uIndex);
}

// -- Locked items and purchases ------------------------------------------------------------
unsigned int LockedState(unsigned int uItem)
{
    // 2 is not locked, 1 locked but affordable, 0 locked and not affordable. Cost matters only
    // once the item is known to be locked.
    if (!Loadout::IsLocked(uItem))
        return 2;
    return Loadout::IsAffordable(uItem) ? 1u : 0u;
}
bool Cmd_LockedState(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    UpgradePrintCode(LockedState(CurrentListItem(uIndex)));
    return true;
}
// Tells how an item is unlocked: 2 when it is not locked, 1 when it has a token cost, 0 when it
// has none or has no unlock blueprint.
bool Cmd_LockedType(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    unsigned int const uItem = CurrentListItem(uIndex);
    Tolva_Blueprint const* const pxUnlock = Loadout::GetUnlockBlueprint(uItem);
    if (!Loadout::IsLocked(uItem))
        UpgradePrintCode(2);
    else
        UpgradePrintCode(pxUnlock && pxUnlock->GetParameterAsInt(Loadout::kuTokenCostParam, 0) != 0 ? 1u : 0u);
    return true;
}
bool Cmd_LockedHighlightedStatus(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    // Rows other than the selected one print 0, the same code as a locked item that cannot be
    // afforded.
    UpgradePrintCode(uIndex == Loadout::GetSelectedItem() ? LockedState(CurrentListItem(uIndex)) : 0u);
    return true;
}
// Prints "1" when the item could go into the selected inventory slot. A locked item never can, and
// the remaining rule depends on the kind of slot.
bool Cmd_CanEquipStatus(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    unsigned int const uItem = CurrentListItem(uIndex);
    unsigned int const uSlot = Loadout::GetSelectedInventorySlot();
    bool bCan = !Loadout::IsLocked(uItem);
    // Below kuFirstItemSlot the only bar is that the slot already holds this item. In the later
    // slots it must differ from the current item and be below its limit: with a maximum of 2 and
    // two in the edited loadout, the answer is "0".
    if (bCan && uSlot < Loadout::kuFirstItemSlot)
        bCan = Loadout::GetItemIDFromInventorySlotIndex(uSlot) != uItem;
    else if (bCan)
        bCan = uItem != Loadout::GetCurrentItemID() && Loadout::GetEditedLoadout().GetItemQuantityInLoadout(uItem) < Loadout::GetMaxItemOfEachType();
    Tolva_CommandConsole::Printf("%s", bCan ? "1" : "0");
    return true;
}
bool Cmd_UnlockConditionDisc(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsCurrentListIndex(uIndex))
        return false;
    unsigned int const uItem = CurrentListItem(uIndex);
    Tolva_Blueprint const* const pxUnlock = Loadout::GetUnlockBlueprint(uItem);
    // An item that is not locked, or has no unlock blueprint, has no condition to show: nothing is
    // printed and the command succeeds.
    if (!Loadout::IsLocked(uItem) || !pxUnlock)
        return true;
    int const iCost = pxUnlock->GetParameterAsInt(Loadout::kuTokenCostParam, 0);
    // A token cost takes precedence over the condition text, so a cost of 3 prints just "3". Only
    // a cost of 0 goes on to the text.
    if (iCost != 0)
    {
        Tolva_CommandConsole::Printf("%d", iCost);
        return true;
    }
    unsigned int const uSheet = pxUnlock->GetParameterAsHash(kuUpgradeSheetParam, 0);
    unsigned int const uText = pxUnlock->GetParameterAsHash(Loadout::kuUnlockConditionParam, 0);
    if (Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
    return true;
}
// Asking for help must not buy anything, so the purchase runs only when the flag is clear. Its
// result is the command's result.
bool Cmd_PurchaseHighlighted(bool bHelp) { return bHelp || Loadout::PurchaseHighlightedItem(); }

// Commands without an argument: the callback gets only the help flag. Each signature has its own
// table because AddCmd is given the function pointer with its exact type.
struct UpgradePlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// Callbacks take the index, the missing-argument flag and the help flag, in that order. The index
// is signed, so handlers must also reject negative values.
struct UpgradeIntCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(int, bool, bool);
};
// As above with an unsigned index, for which a check against the upper bound is enough.
struct UpgradeUnsignedCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
constexpr UpgradePlainCommand kaxUpgradePlainCommands[] = {
    {L"Frontend.Loadout.PopulateUpgradeRequirementDesc", &Cmd_UpgradeRequirementDesc},
    {L"Frontend.Loadout.IsNewUpgradeTabVisibility", &Cmd_IsNewUpgradeTab},
    {L"Frontend.Loadout.PopulateHighlightedSkinName", &Cmd_HighlightedSkinName},
    {L"Frontend.Loadout.PopulateHighlightedSkinDesc", &Cmd_HighlightedSkinDesc},
    {L"Frontend.Loadout.IsNewSkinTabVisibility", &Cmd_IsNewSkinTab},
    {L"Frontend.Loadout.PurchaseHighlightedItem", &Cmd_PurchaseHighlighted},
};
// The names are the keys for both adding and removing, so a new command needs only a row here.
constexpr UpgradeIntCommand kaxUpgradeIntCommands[] = {
    {L"Frontend.Loadout.ListboxPopulateUpgradeName", &Cmd_UpgradeName},
    {L"Frontend.Loadout.ListboxPopulateUpgradeProgress", &Cmd_UpgradeProgress},
    {L"Frontend.Loadout.ListboxPopulateUpgradeBarParametric", &Cmd_UpgradeBarParametric},
    {L"Frontend.Loadout.IsNewInItemVisibility", &Cmd_IsNewInItem},
    {L"Frontend.Loadout.ListboxPopulateSkinName", &Cmd_SkinName},
    {L"Frontend.Loadout.Cmd_Loadout_ListboxPopulateSkinDesc", &Cmd_SkinDesc},
    {L"Frontend.Loadout.ListboxPopulateSkinStatus", &Cmd_SkinStatus},
    {L"Frontend.Loadout.IsNewSkinVisibility", &Cmd_IsNewSkin},
};
// The numbers in the upgrade names count from 1 and the template arguments from 0, so Upgrade4
// belongs to <3>.
constexpr UpgradeUnsignedCommand kaxUpgradeUnsignedCommands[] = {
    {L"Frontend.Loadout.ListboxPopulateUpgradeIsUnlocked", &Cmd_UpgradeIsUnlocked},
    {L"Frontend.Loadout.UpgradeTemplateLookUp", &Cmd_UpgradeTemplateLookUp},
    {L"Frontend.Loadout.ClearNewUpgrade", &Cmd_ClearNewUpgrade},
    {L"Frontend.Loadout.ClearNewSkin", &Cmd_ClearNewSkin},
    {L"Frontend.Loadout.ListboxPopulateUpgrade1UnlockedForInventorySlot", &Cmd_UpgradeUnlockedForSlot<0>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade2UnlockedForInventorySlot", &Cmd_UpgradeUnlockedForSlot<1>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade3UnlockedForInventorySlot", &Cmd_UpgradeUnlockedForSlot<2>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade4UnlockedForInventorySlot", &Cmd_UpgradeUnlockedForSlot<3>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade1UnlockedForWeaponList", &Cmd_UpgradeUnlockedForList<0>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade2UnlockedForWeaponList", &Cmd_UpgradeUnlockedForList<1>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade3UnlockedForWeaponList", &Cmd_UpgradeUnlockedForList<2>},
    {L"Frontend.Loadout.ListboxPopulateUpgrade4UnlockedForWeaponList", &Cmd_UpgradeUnlockedForList<3>},
    {L"Frontend.Loadout.SetItemSkin", &Cmd_SetItemSkin},
    {L"Frontend.Loadout.ListBoxVisibilityLockedState", &Cmd_LockedState},
    {L"Frontend.Loadout.ListBoxVisibilityLockedType", &Cmd_LockedType},
    {L"Frontend.Loadout.ListBoxVisibilityLockedHighlightedStatus", &Cmd_LockedHighlightedStatus},
    {L"Frontend.Loadout.ListBoxVisibilityCanEquipStatus", &Cmd_CanEquipStatus},
    {L"Frontend.Loadout.ListboxPopulateWeaponUnlockConditionDisc", &Cmd_UnlockConditionDisc},
};
// The order matters: AddUpgradeConsoleVars ties each position to a particular member.
constexpr wchar_t const* kawszUpgradeVars[] = {L"Frontend.Loadout.CurrentSelectedUpgrade", L"Frontend.Loadout.CurrentSelectedSkin",
                                               L"Frontend.Loadout.CurrentHighlightedSkin"};
} // namespace
} // namespace ZT_FrontEnd_Loadout_UpgradeCommands_Local

void ZT_FrontEnd_Loadout::AddUpgradeConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_UpgradeCommands_Local;
    for (UpgradePlainCommand const& rxCommand : kaxUpgradePlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (UpgradeIntCommand const& rxCommand : kaxUpgradeIntCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (UpgradeUnsignedCommand const& rxCommand : kaxUpgradeUnsignedCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

void ZT_FrontEnd_Loadout::AddUpgradeConsoleVars()
{
    using namespace ZT_FrontEnd_Loadout_UpgradeCommands_Local;
    // Variables are registered with the addresses of the page's static members, so the console and
    // the page share the same values. The skin limits are inclusive, hence kuNumSkins - 1.
    Tolva_CommandConsole::AddVar(kawszUpgradeVars[0], &s_uCurrentSelectedUpgrade, 0u, 4u);
    Tolva_CommandConsole::AddVar(kawszUpgradeVars[1], &s_uCurrentSelectedSkin, 0u, kuNumSkins - 1);
    Tolva_CommandConsole::AddVar(kawszUpgradeVars[2], &s_uCurrentHighlightedSkin, 0u, kuNumSkins - 1);
}

// Undoes both Add functions by name. Walking the same tables means that a row added to one of them
// is removed without a change here.
void ZT_FrontEnd_Loadout::RemoveUpgradeConsoleCmdsAndVars()
{
    using namespace ZT_FrontEnd_Loadout_UpgradeCommands_Local;
    for (UpgradePlainCommand const& rxCommand : kaxUpgradePlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (UpgradeIntCommand const& rxCommand : kaxUpgradeIntCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (UpgradeUnsignedCommand const& rxCommand : kaxUpgradeUnsignedCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (wchar_t const* const wszVar : kawszUpgradeVars)
        Tolva_CommandConsole::RemoveVar(wszVar);
}
