#pragma once
// The item lists the sample content's searches draw from, written into the
// start-up archive (samples/levels.tlx):
//
//   "BLUE"  two item lists of the corpse-item type (0x19B6CC40): each
//           parameter "item.NN" names an item type, and the parameters of
//           that name followed by ".Weight.Base", ".Quantity.Min",
//           ".Quantity.Max", ".WeaponOwned.Mod" and ".Weight.Mod.00" to
//           ".Weight.Mod.Full" say how it is drawn (a base weight below 0:
//           always found), with the list's weight of finding nothing
//           (0x8ED8D48B):
//           kszCrateItems, the supply crate's contents: rifle rounds always,
//           a medical kit or a grenade drawn;
//           kszSoldierItems, what a sample soldier's body holds: rounds
//           (likelier for a searcher whose rifle takes them and who is short
//           of them, never for one whose rounds are full), a grenade, a
//           medical kit (likelier for a searcher below 0.6 of its health)
//
// The supply crate's blueprint names kszCrateItems as its contents and the
// sample soldiers' actor blueprint kszSoldierItems as their corpse items
// (parameter kuParamItemList in both).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_CorpseItemSamples
{
constexpr unsigned int kuItemListType = 0x19B6CC40u;
// The crate's contents and the actor's corpse items share the name.
constexpr unsigned int kuParamItemList = 0x34F7A856u;
constexpr char const* kszCrateItems = "kit_supply_crate_items";
constexpr char const* kszSoldierItems = "kit_soldier_corpse_items";

void WriteBlueprints(Tolva_Chunk_Stream& out);
// Reads the start-up archive and the level back: both lists with their
// items (each an item type), the crate and the soldier blueprints naming
// them; the number of failures (a console line).
int Check();
} // namespace Tamber4_CorpseItemSamples
