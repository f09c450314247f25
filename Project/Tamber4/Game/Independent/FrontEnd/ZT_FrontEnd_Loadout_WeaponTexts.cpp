// The loadout page's weapon facts for the list and for the in-level
// comparison of the weapon in hand with a pickup: magazine sizes, action
// types, silencers, subsonic ammunition, names and applied upgrades.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_WeaponTexts_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
using Firearm = ZT_ActiveType_Firearm;
// An upper limit for the search through a firearm's ammunition types, which otherwise ends at the
// first missing one.
constexpr unsigned int kuWeaponTextsMaxAmmoTypes = 64;

ZT_FrontEnd_Loadout_Neighbours const& WeaponTextsWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

// Null both for an item that is not an active type and for an active type that is not a firearm.
// The callers treat the two alike.
Firearm const* WeaponTextsFirearm(unsigned int uItem)
{
    ZT_ActiveType const* const pxType = WeaponTextsWorld().GetActiveItemType(uItem);
    return pxType ? pxType->GetFirearm() : nullptr;
}

// The list entry's upgraded variant; 0 for an index out of the list.
unsigned int WeaponTextsListVariant(long long llIndex)
{
    // The wide signed type takes the int and the unsigned indices of the commands without changing
    // them: -1 stays negative, and a huge unsigned index stays huge. Both are refused before the
    // cast below.
    if (llIndex < 0 || static_cast<unsigned long long>(llIndex) >= Loadout::GetCurrentList().size())
        return 0;
    // Skin hash 0 asks for the variant without a particular skin.
    return Loadout::GetUpgradedVariant(Loadout::GetCurrentList()[static_cast<unsigned int>(llIndex)].first, 0);
}

// The list commands test this before WeaponTextsListVariant, because that function's 0 alone would
// not tell a bad index, which has to return false, from an entry without a usable item.
bool WeaponTextsIsListIndex(long long llIndex)
{
    return llIndex >= 0 && static_cast<unsigned long long>(llIndex) < Loadout::GetCurrentList().size();
}

void WeaponTextsPrintMagazine(unsigned int uItem)
{
    Firearm const* const pxFirearm = WeaponTextsFirearm(uItem);
    // Something that is not a firearm prints 0 here, whereas the action type below prints nothing
    // at all.
    Tolva_CommandConsole::Printf("%d", pxFirearm ? static_cast<int>(pxFirearm->m_uMagazineSize) : 0);
}

void WeaponTextsPrintActionType(unsigned int uItem)
{
    Firearm const* const pxFirearm = WeaponTextsFirearm(uItem);
    // No text is looked up without a firearm, and a text that is not found prints nothing.
    if (wchar_t const* const wszText = pxFirearm ? WeaponTextsWorld().GetMenuText(pxFirearm->GetHash(Firearm::H_ACTION_TYPE_TEXT)) : nullptr)
        Tolva_CommandConsole::Printf(L"%ls", wszText);
}

void WeaponTextsPrintName(unsigned int uItem)
{
    // Item 0 is not looked up. As the sheet and the text both come from the item's blueprint, no
    // blueprint means no output.
    Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uItem) : nullptr;
    unsigned int const uSheet = pxItem ? pxItem->GetParameterAsHash(Loadout::kuItemSheetParam, 0) : 0u;
    unsigned int const uText = pxItem ? pxItem->GetParameterAsHash(Loadout::kuItemNameParam, 0) : 0u;
    if (pxItem && Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
}

bool WeaponTextsHasSubsonicAmmo(unsigned int uItem)
{
    Firearm const* const pxFirearm = WeaponTextsFirearm(uItem);
    for (unsigned int u = 0; pxFirearm && u < kuWeaponTextsMaxAmmoTypes; ++u)
    {
        ZT_AmmoType const* const pxAmmo = pxFirearm->AmmoType(u);
        // The first missing type ends the search, so types are expected to follow one another from
        // index 0. One silenced type among them is enough for a yes.
        if (!pxAmmo)
            break;
        if (pxAmmo->IsSilenced())
            return true;
    }
    return false;
}

// Prints "1" or "0" for the page to read. It returns true so that a command can end with it: the
// flag is in the printed text, and the command's own result only says that it was handled.
bool WeaponTextsFlag(bool bOn)
{
    Tolva_CommandConsole::Printf("%s", bOn ? "1" : "0");
    return true;
}

bool Cmd_WeaponTextsListMagazine(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!WeaponTextsIsListIndex(iIndex))
        return false;
    // The figure is that of the upgraded variant and not of the plain list entry, so it takes the
    // item's upgrades into account.
    WeaponTextsPrintMagazine(WeaponTextsListVariant(iIndex));
    return true;
}
bool Cmd_WeaponTextsListActionType(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!WeaponTextsIsListIndex(iIndex))
        return false;
    WeaponTextsPrintActionType(WeaponTextsListVariant(iIndex));
    return true;
}
// Prints "1" when the upgraded variant's gunshot loudness is 0 or less. The silencer is judged by
// its effect on the firearm and not by looking for an upgrade. Anything that is not a firearm
// prints "0".
bool Cmd_WeaponTextsListSilencer(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!WeaponTextsIsListIndex(uIndex))
        return false;
    Firearm const* const pxFirearm = WeaponTextsFirearm(WeaponTextsListVariant(uIndex));
    return WeaponTextsFlag(pxFirearm && pxFirearm->Get(Firearm::F_GUNSHOT_LOUDNESS) <= 0.0f);
}
bool Cmd_WeaponTextsListSubsonic(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (!WeaponTextsIsListIndex(uIndex))
        return false;
    // Asked of the upgraded variant too, so the answer follows the ammunition types of that
    // variant.
    return WeaponTextsFlag(WeaponTextsHasSubsonicAmmo(WeaponTextsListVariant(uIndex)));
}

template <bool bPickup> bool Cmd_WeaponTextsInGameName(bool bHelp)
{
    // The in-level commands compare two items, the pickup and the one in hand.
    // InitialiseDataForInGameWeaponComparison stores their IDs, so it has to run before these
    // commands can show the current pair.
    if (!bHelp)
        WeaponTextsPrintName(bPickup ? Loadout::GetActualHighlightedItemID() : Loadout::GetActualCurrentItemID());
    return true;
}
template <bool bPickup> bool Cmd_WeaponTextsInGameActionType(bool bHelp)
{
    // The stored ID is used as it is, without the step through GetUpgradedVariant that the list
    // commands take.
    if (!bHelp)
        WeaponTextsPrintActionType(bPickup ? Loadout::GetActualHighlightedItemID() : Loadout::GetActualCurrentItemID());
    return true;
}
bool Cmd_WeaponTextsInGamePickupMagazine(bool bHelp)
{
    if (!bHelp)
        WeaponTextsPrintMagazine(Loadout::GetActualHighlightedItemID());
    return true;
}
template <bool bPickup> bool Cmd_WeaponTextsInGameUpgrade(unsigned int uUpgrade, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int const uItem = bPickup ? Loadout::GetActualHighlightedItemID() : Loadout::GetActualCurrentItemID();
    // The upgrade number goes on to the query unchanged, and its answer is printed as a flag for
    // the chosen item.
    return WeaponTextsFlag(WeaponTextsWorld().DoesItemHaveUpgradeEquipped(uItem, uUpgrade));
}

// The three command structs differ only in the callback's signature: no argument, an int or an
// unsigned int. AddCmd is chosen by that pointer type, so a command has to sit in the table that
// fits its callback.
struct WeaponTextsPlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
struct WeaponTextsIntCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(int, bool, bool);
};
struct WeaponTextsUnsignedCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
// For the templated commands true means the pickup and false the weapon in hand. The name and the
// instance in each entry have to agree.
constexpr WeaponTextsPlainCommand kaxWeaponTextsPlainCommands[] = {
    {L"Frontend.Loadout.InGame.PopulatePickupName", &Cmd_WeaponTextsInGameName<true>},
    {L"Frontend.Loadout.InGame.PopulateCurrentName", &Cmd_WeaponTextsInGameName<false>},
    {L"Frontend.Loadout.InGame.PopulatePickupActionType", &Cmd_WeaponTextsInGameActionType<true>},
    {L"Frontend.Loadout.InGame.PopulateCurrentActionType", &Cmd_WeaponTextsInGameActionType<false>},
    {L"Frontend.Loadout.InGame.PopulatePickupMagazineSize", &Cmd_WeaponTextsInGamePickupMagazine},
};
constexpr WeaponTextsIntCommand kaxWeaponTextsIntCommands[] = {
    {L"Frontend.Loadout.ListboxPopulateMagazineSize", &Cmd_WeaponTextsListMagazine},
    {L"Frontend.Loadout.ListboxPopulateItemActionTypeName", &Cmd_WeaponTextsListActionType},
};
constexpr WeaponTextsUnsignedCommand kaxWeaponTextsUnsignedCommands[] = {
    {L"Frontend.Loadout.ListBoxVisibilityHasSilencer", &Cmd_WeaponTextsListSilencer},
    {L"Frontend.Loadout.ListBoxVisibilityHasSubSonicAmmo", &Cmd_WeaponTextsListSubsonic},
    {L"Frontend.Loadout.InGame.CurrentWeaponUpgradeEquipped", &Cmd_WeaponTextsInGameUpgrade<false>},
    {L"Frontend.Loadout.InGame.PickupWeaponUpgradeEquipped", &Cmd_WeaponTextsInGameUpgrade<true>},
};
} // namespace
} // namespace ZT_FrontEnd_Loadout_WeaponTexts_Local

// Registers the commands of all three tables. A further table would need a loop here and one in
// RemoveWeaponTextConsoleCmds.
void ZT_FrontEnd_Loadout::AddWeaponTextConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_WeaponTexts_Local;
    for (WeaponTextsPlainCommand const& rxCommand : kaxWeaponTextsPlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (WeaponTextsIntCommand const& rxCommand : kaxWeaponTextsIntCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (WeaponTextsUnsignedCommand const& rxCommand : kaxWeaponTextsUnsignedCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

// Removes by name what AddWeaponTextConsoleCmds registered, from the same three tables.
void ZT_FrontEnd_Loadout::RemoveWeaponTextConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_WeaponTexts_Local;
    for (WeaponTextsPlainCommand const& rxCommand : kaxWeaponTextsPlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (WeaponTextsIntCommand const& rxCommand : kaxWeaponTextsIntCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (WeaponTextsUnsignedCommand const& rxCommand : kaxWeaponTextsUnsignedCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
}

// Sets up the comparison of the weapon in hand with a pickup: it stores both IDs, points the page
// at the pickup's slot and then refreshes the bars.
void ZT_FrontEnd_Loadout::InitialiseDataForInGameWeaponComparison(unsigned int uCurrent, unsigned int uPickup)
{
    ZT_ActiveType const* const pxPickup = ZT_FrontEnd_Loadout_Neighbours::Get().GetActiveItemType(uPickup);
    // This comes before anything is stored, so a pickup that is not an active item leaves the
    // previous comparison whole. The weapon in hand is not checked in this way.
    if (!pxPickup)
        return;
    s_uActualCurrentItemID = uCurrent;
    s_uActualHighlightedItemID = uPickup;
    unsigned int const uSlot = pxPickup->GetInventorySlot();
    // Only slots 0 to 2 move the page. For a pickup in any other slot the IDs are new, but the
    // edited and selected slots stay as they were.
    if (uSlot <= 2)
    {
        s_eWeaponSlotToEdit = uSlot;
        s_uCurrentlySelectedInventorySlot = uSlot;
    }
    // Kept last, so the refresh runs with the new IDs and slot already in place.
    RefreshStatsBars();
}

void ZT_HUD_GaugeNeighbours::PrepareWeaponComparison(unsigned int uOldItem, unsigned int uNewItem)
{
    // The old item becomes the weapon in hand and the new one the pickup; swapping them would turn
    // the comparison round.
    ZT_FrontEnd_Loadout::InitialiseDataForInGameWeaponComparison(uOldItem, uNewItem);
}
