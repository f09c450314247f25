#pragma once
// The sample level's pickups, written into samples/sample_level.tlx:
//
//   "HSKN", "HSBB", "HSKE", "RSCF"  the pickup model kszPickupSkin: one
//           bone, a small box standing on its origin (its collision box too)
//   "ENTI"  three pickups (class 0x005C, guids kuFirstPickupGuid on, server
//           halves only): a box of rifle rounds on the player's sprint to
//           the ledge (its loadout's rounds are short of their most, so the
//           box is collected as it passes), a medical kit and a supply
//           pouch, on the floor, each its record of version 14
//
// Their blueprints (type "Pickups": the kind, the quantity, the ammunition or
// item handed over, the model as the skin) go into the start-up archive
// (WriteBlueprints). The model is what makes a pickup one the player's
// search offers: a pickup's client half has an animation only when its
// skin is known.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_PickupSamples
{
constexpr unsigned int kuFirstPickupGuid = 8580u;
constexpr unsigned short kusPickupClass = 0x005C;
constexpr unsigned int kuPickupRecordVersion = 14;
constexpr unsigned int kuPickupBlueprintType = 0xDD8C4577u; // "Pickups"
constexpr char const* kszPickupSkin = "sample_pickup";
// The entities the level holds for this sample: the three pickups.
constexpr unsigned int kuEntities = 3;

void WriteBlueprints(Tolva_Chunk_Stream& out);
// The model is of the material (the crates' material).
void Write(Tolva_Chunk_Stream& out, unsigned int uMaterial);
// Reads the level back: each pickup's record of its class and version; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_PickupSamples
