#pragma once
// The sample level's loadout slots, written into samples/sample_level.tlx:
//
//   "BLPT"  two item blueprints (type ItemTypes): a rifle, whose model is
//           the crate model and which brings a scope (its attachment-type-1
//           item), and the scope itself (the crate model again, hung at the
//           marker "scope")
//   "ENTI"  a loadout item slot (class 0x8033, guid 5421) and a loadout
//           rifle slot (class 0x8034, guid 5422), server halves only (the
//           client halves come from their create messages), each with a
//           camera placement, a pop-up lift and a placement record for the
//           rifle; the rifle slot's five attachment cameras stand around it.
//           They have no body, so they stand at the level's origin
//
// The records are written field by field: the builder does not link the
// game, so the slots' own writers are not at hand. Nothing in the level
// shows an item on them yet (the front end that does is not built).
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_FrontEndSamples
{
constexpr unsigned short kusItemSlotClass = 0x8033;
constexpr unsigned short kusRifleSlotClass = 0x8034;
constexpr unsigned int kuItemSlotGuid = 5421u;
constexpr unsigned int kuRifleSlotGuid = 5422u;
constexpr unsigned int kuSlots = 2;
constexpr unsigned int kuItemTypesHash = 0x818AD146u;
constexpr char const* kszRifleItem = "sample_rifle";
constexpr char const* kszScopeItem = "sample_scope";

void WriteItemBlueprints(Tolva_Chunk_Stream& out);
void WriteSlots(Tolva_Chunk_Stream& out);
// Reads the slots' records back from the written level; the number of
// failures.
int Check();
} // namespace Tamber4_FrontEndSamples
