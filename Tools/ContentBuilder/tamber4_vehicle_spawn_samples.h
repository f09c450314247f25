#pragma once
// The sample level's spawned vehicle, written into samples/sample_level.tlx:
//
//   "ENTI"  a game spawn point (class 90, guid kuPointGuid) at the end of
//           the vehicle samples' row, facing along it, whose one entry
//           names the row's Fiat truck blueprint (vehicle type 10, no crew)
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the level's block MakeMessageBlock fills kfSpawnTime seconds
//           in: a spawn message (121) to the point, whose stored record
//           names no blueprint, so the point's entry is chosen
//
// The point makes a server truck there through the truck's class; its
// client half follows from its client updates (the world report's
// "Vehicles:" line counts one more live vehicle, and one more client half,
// from that second on). A spawn point's vehicle is placed, not post-load
// initialised, so it is not counted among the enemy vehicles.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_VehicleSpawnSamples
{
constexpr unsigned int kuPointGuid = 19150u;
constexpr unsigned int kuTimelineGuid = 19151u;
char const* const kszVehicleBlueprint = "sample_vehicle_fiat";
constexpr unsigned int kuVehicleBlueprintType = 0x14638F2Cu;
constexpr float kfSpawnTime = 6.0f;
constexpr unsigned short kusMsgSpawn = 121;
constexpr unsigned int kuSpawnPoints = 1;
constexpr unsigned int kuEntities = kuSpawnPoints + 1;
constexpr unsigned int kuBlocks = 1;
// The vehicles the run spawns.
constexpr unsigned int kuSpawnedVehicles = 1;

// The point and the timeline, whose entry sends block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_VehicleSpawnSamples
