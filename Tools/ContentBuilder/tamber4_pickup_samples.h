#pragma once
// The sample level's pickups, written into samples/sample_level.tlx:
//
//   "ENTI"  three pickups (class 0x005C, guids kuFirstPickupGuid on, server
//           halves only): a box of rifle rounds, a medical kit and a supply
//           pouch, on the floor near the start, each its record of version 14
//
// Their blueprints (type "Pickups": the kind, the quantity, the ammunition or
// item handed over) go into the start-up archive (WriteBlueprints). They
// have no model: each is a body of the default shape.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_PickupSamples
{
constexpr unsigned int kuFirstPickupGuid = 8580u;
constexpr unsigned short kusPickupClass = 0x005C;
constexpr unsigned int kuPickupRecordVersion = 14;
constexpr unsigned int kuPickupBlueprintType = 0xDD8C4577u; // "Pickups"
// The entities the level holds for this sample: the three pickups.
constexpr unsigned int kuEntities = 3;

void WriteBlueprints(Tolva_Chunk_Stream& out);
void Write(Tolva_Chunk_Stream& out);
// Reads the level back: each pickup's record of its class and version; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_PickupSamples
