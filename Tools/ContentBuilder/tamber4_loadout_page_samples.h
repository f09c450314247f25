#pragma once
// The sample loadout page's lists, added to the touch samples' loadout page:
//
//   "LoadoutSlots"  the page slots 0 to 8, each row the slot's item text
//                   ("Frontend.Loadout.ListboxSlotItemName")
//   "LoadoutItems"  the selected slot's list, each row an item's name
//                   ("Frontend.Loadout.ListboxPopulateItemName")
//   the preset list box 0x0B8C9BBF, each row a preset's number
//                   ("Frontend.Loadout.ListboxPresetsPopulate")
//
// Each list refills every frame, so its rows follow the page's state.
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_LoadoutPageSamples
{
// The lists the page holds, by their population commands.
constexpr char const* kszSlotsPopulation = "Frontend.Loadout.ListboxSlotItemName";
constexpr char const* kszItemsPopulation = "Frontend.Loadout.ListboxPopulateItemName";
constexpr char const* kszPresetsPopulation = "Frontend.Loadout.ListboxPresetsPopulate";

void DressLoadoutPage(Tolva_GUIMenu_Menu_Page& rxPage);
// The loaded page's lists and their commands; the failures, each printed.
int Check(Tolva_GUIMenu_Menu_Page const* pxPage);
} // namespace Tamber4_LoadoutPageSamples
