// The loadout page's use texts for the highlighted item: the name,
// description and icon of its primary and secondary use, and its kind of
// item for the page's layout; and the large images of the page slots' and
// the list's items.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_UseTexts_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
// Both are read from the blueprint of the item that UseTextsShownItem picks, which for an active
// item can be one of its uses and not the highlighted item.
constexpr unsigned int kuUseNameParam = 0x3E97A99Au;
constexpr unsigned int kuUseDescriptionParam = 0x07FCC780u;
constexpr char const* kszItemTypeHelp = "This function Populates Item Type (0 =  EXPLOSIVE, 1 = FIRST_AID, 2 = TRAP, 3 = Ammo)";

ZT_FrontEnd_Loadout_Neighbours& UseTextsWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

// The item whose use texts show: ammunition itself; an active item's first
// (primary) or second (secondary) use, or itself without a use list;
// nothing (0) for other kinds.
unsigned int UseTextsShownItem(unsigned int uItem, bool bPrimary)
{
    ZT_ItemType const* const pxType = UseTextsWorld().GetAnyItemType(uItem);
    // An unknown item, or none highlighted, ends as 0 here, and the commands below then print and
    // show nothing.
    if (!pxType)
        return 0;
    if (pxType->GetMetaType() == ZT_ITEMMETATYPE_AMMO)
        return uItem;
    if (pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return 0;
    ZT_ActiveType const* const pxActive = UseTextsWorld().GetActiveItemType(uItem);
    ZT_ItemTypeGroup const* const pxUses = pxActive ? pxActive->GetUsageModeGroup() : nullptr;
    // Without a use list the item stands for both uses, so the primary and the secondary commands
    // show the same thing.
    if (!pxUses)
        return uItem;
    unsigned int const uUse = bPrimary ? 0u : 1u;
    // With a list, a missing use gives 0: for a single entry the secondary index 1 fails 1 < 1,
    // and the secondary fields stay empty.
    return uUse < pxUses->GetCount() ? pxUses->GetEntry(uUse).m_uTypeID : 0u;
}

// Prints one text of an item, looked up by the sheet and text hashes in its blueprint. Item 0, a
// missing blueprint or a text that is not valid prints nothing.
void UseTextsPrint(unsigned int uItem, unsigned int uTextParam)
{
    Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uItem) : nullptr;
    unsigned int const uSheet = pxItem ? pxItem->GetParameterAsHash(Loadout::kuItemSheetParam, 0) : 0u;
    unsigned int const uText = pxItem ? pxItem->GetParameterAsHash(uTextParam, 0) : 0u;
    // The text goes through a fixed format, so a percent sign in a translation is printed and not
    // taken as a format code.
    if (pxItem && Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
}

// An active item's fixed use description, when the table names the item:
// the whole table is read and the last entry for the item wins. False when
// none does.
bool UseTextsPrintOverride(unsigned int uItem)
{
    ZT_FrontEnd_Loadout_Neighbours const& rxWorld = UseTextsWorld();
    ZT_ItemType const* const pxType = rxWorld.GetAnyItemType(uItem);
    if (!pxType || pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return false;
    unsigned int uCount = 0;
    ZT_FrontEnd_Loadout_DescriptionOverride const* const pxTable = rxWorld.GetDescriptionOverrides(uCount);
    ZT_FrontEnd_Loadout_DescriptionOverride const* pxFound = nullptr;
    // The null test on the table is part of the loop condition, so a missing table simply finds
    // nothing, whatever the count says.
    for (unsigned int u = 0; pxTable && u < uCount; ++u)
        if (pxTable[u].uItem == uItem)
            pxFound = &pxTable[u];
    if (!pxFound)
        return false;
    if (Tolva_HashedLocalisedText::IsValidString(pxFound->uSheet, pxFound->uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(pxFound->uSheet, pxFound->uText));
    // Finding an entry is what counts, even when its text is not valid and nothing was printed.
    // The caller then does not fall back to the ordinary description.
    return true;
}

// The use is a template argument because the command table holds plain function pointers, which
// cannot carry one. Each command thus gets its own instance.
template <bool bPrimary> bool Cmd_UseTextsName(bool bHelp)
{
    if (!bHelp)
        UseTextsPrint(UseTextsShownItem(Loadout::GetHighlightedItemID(), bPrimary), kuUseNameParam);
    return true;
}
template <bool bPrimary> bool Cmd_UseTextsDescription(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uHighlighted = Loadout::GetHighlightedItemID();
    unsigned int const uShown = UseTextsShownItem(uHighlighted, bPrimary);
    // The override is looked up by the highlighted item and not by the use shown, so both
    // descriptions of an item with an entry print the same text. Testing uShown first keeps the
    // secondary description empty when there is no second use.
    if (uShown && !UseTextsPrintOverride(uHighlighted))
        UseTextsPrint(uShown, kuUseDescriptionParam);
    return true;
}
template <bool bPrimary> bool Cmd_UseTextsIcon(bool bHelp)
{
    if (bHelp)
        return true;
    // The image belongs to the item of the use, so the two uses of one item can have different
    // icons.
    if (unsigned int const uShown = UseTextsShownItem(Loadout::GetHighlightedItemID(), bPrimary))
        UseTextsWorld().ShowItemMediumImage(uShown);
    return true;
}

// "3" ammunition; active items by category: traps "2", explosives "0", first aid "1".
bool Cmd_UseTextsItemType(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("%s", kszItemTypeHelp);
        return true;
    }
    ZT_ItemType const* const pxType = UseTextsWorld().GetAnyItemType(Loadout::GetHighlightedItemID());
    if (!pxType)
        return true;
    unsigned int const uCategory = pxType->GetCategory();
    // Ammunition is decided by its meta type before the category is looked at, so its category
    // number does not matter.
    if (pxType->GetMetaType() == ZT_ITEMMETATYPE_AMMO)
        Tolva_CommandConsole::Printf("%s", "3");
    else if (pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return true;
    else if (uCategory >= 10 && uCategory <= 13)
        Tolva_CommandConsole::Printf("%s", "2");
    else if (uCategory == 14 || uCategory == 15)
        Tolva_CommandConsole::Printf("%s", "0");
    else if (uCategory >= 17 && uCategory <= 19)
        Tolva_CommandConsole::Printf("%s", "1");
    return true;
}

// The large images of a page slot's item and of a list entry.
bool Cmd_UseTextsSlotImage(int iSlot, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // The sign is tested before the cast to unsigned. A slot outside the page returns false, while
    // an empty slot returns true and just shows no image.
    if (iSlot < 0 || iSlot > static_cast<int>(Loadout::kuLastPageSlot))
        return false;
    if (unsigned int const uItem = Loadout::GetItemIDFromInventorySlotIndex(static_cast<unsigned int>(iSlot)))
        UseTextsWorld().ShowItemLargeImage(uItem);
    return true;
}
bool Cmd_UseTextsItemImage(int iIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // With an empty list even index 0 is refused, since 0 >= 0. This check has to come before the
    // list is indexed below.
    if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= Loadout::GetCurrentList().size())
        return false;
    UseTextsWorld().ShowItemLargeImage(Loadout::GetCurrentList()[static_cast<unsigned int>(iIndex)].first);
    return true;
}

// A command that takes a whole number. It needs a table of its own because its callback has a
// different signature from the plain commands, and the pointer's type selects the matching AddCmd
// overload.
struct UseTextsIntCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(int, bool, bool);
};
constexpr UseTextsIntCommand kaxUseTextsIntCommands[] = {
    {L"Frontend.Loadout.ListboxPopulateSlotImage", &Cmd_UseTextsSlotImage},
    {L"Frontend.Loadout.ListboxPopulateItemImage", &Cmd_UseTextsItemImage},
};

// A command without an argument; its callback receives only the help flag.
struct UseTextsCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// The true and false instances stand for the primary and the secondary use, so each name has to be
// paired with the right one.
constexpr UseTextsCommand kaxUseTextsCommands[] = {
    {L"Frontend.Loadout.PopulateHighlightedItemPrimaryName", &Cmd_UseTextsName<true>},
    {L"Frontend.Loadout.PopulateHighlightedItemSecondaryName", &Cmd_UseTextsName<false>},
    {L"Frontend.Loadout.PopulateHighlightedItemPrimaryDesc", &Cmd_UseTextsDescription<true>},
    {L"Frontend.Loadout.PopulateHighlightedItemSecondaryDesc", &Cmd_UseTextsDescription<false>},
    {L"Frontend.Loadout.PopulateHighlightedItemPrimaryUseIcon", &Cmd_UseTextsIcon<true>},
    {L"Frontend.Loadout.PopulateHighlightedItemSecondaryUseIcon", &Cmd_UseTextsIcon<false>},
    {L"Frontend.Loadout.PopulateHighlightedItemType", &Cmd_UseTextsItemType},
};
} // namespace
} // namespace ZT_FrontEnd_Loadout_UseTexts_Local

// Registers every command of the two tables. A new command only needs a table entry, as adding and
// removing both walk the same tables.
void ZT_FrontEnd_Loadout::AddUseTextConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_UseTexts_Local;
    for (UseTextsCommand const& rxCommand : kaxUseTextsCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (UseTextsIntCommand const& rxCommand : kaxUseTextsIntCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

// Takes the commands out again by name. The tables are constants, so this covers exactly the names
// that AddUseTextConsoleCmds registers.
void ZT_FrontEnd_Loadout::RemoveUseTextConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_UseTexts_Local;
    for (UseTextsCommand const& rxCommand : kaxUseTextsCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (UseTextsIntCommand const& rxCommand : kaxUseTextsIntCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
}
