#pragma once
// The sample level's traps, written into samples/sample_level.tlx:
//
//   "BLUE"  ItemTypes: two trap items (not published): a mine that sets
//           itself off after 4 s (no proximity trigger), and a tripwire mine
//   "ENTI"  two traps (class 0x800D, guids kuFirstTrapGuid on, server halves
//           only), each its record of version 10: the mine, and the
//           tripwire with its wire 3 m long, both well away from the
//           soldiers
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TrapSamples
{
constexpr unsigned int kuFirstTrapGuid = 9540u;
constexpr unsigned short kusTrapClass = 0x800D;
constexpr unsigned int kuTrapRecordVersion = 10;
constexpr unsigned int kuItemBlueprintType = 0x818AD146u; // "ItemTypes"
constexpr float kfMineLifetime = 4.0f;
// The entities the level holds for this sample: the mine and the tripwire.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: each trap's record of its class and version; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_TrapSamples
