#pragma once
// The sample level's vehicles, written into samples/sample_level.tlx:
//
//   "ENTI"  a truck (class 0x8016, guid kuTruckGuid) and a tank (class
//           0x8017, guid kuTankGuid), server halves only (the client halves
//           come from their create messages), parked apart from the start,
//           each in the vehicle's record of version 1: the game physical
//           object's record
//   "SMSG"  one block: the destroy-vehicle message (0x8040, no payload) to
//           the tank
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the block kfDestroyTankTime seconds (frame 150) into the level
//
// Their blueprints (type 0x14638F2C: damageable, health, vehicle type,
// maximum speed, horn interval, auto-destruct delay, the weak spots'
// blueprints, the wreck container (the sample container prop's collection)
// with one wreck state and a short clean-up phase) go into the start-up
// archive (WriteBlueprints). Neither has a model, crew or brain: each is a
// body of the vehicles' default box that stands where it was put. The tank
// takes the message as a fatal body hit: it is wrecked at once, its body
// goes, and kfTankCleanUp seconds later it is cleaned up.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_VehicleSamples
{
constexpr unsigned int kuTruckGuid = 9930u;
constexpr unsigned int kuTankGuid = 9931u;
constexpr unsigned short kusTruckClass = 0x8016;
constexpr unsigned short kusTankClass = 0x8017;
constexpr unsigned int kuRecordVersion = 1;
constexpr unsigned int kuBlueprintType = 0x14638F2Cu;
constexpr unsigned int kuTimelineGuid = 9994u;
constexpr unsigned short kusMsgDestroyVehicle = 0x8040;
constexpr float kfDestroyTankTime = 5.0f;
constexpr float kfTankCleanUp = 3.0f;
char const* const kszDestroyTankEvent = "destroy the tank";
// The vehicles, each with a body; the truck, with no living driver in its
// seat, is parked (its body static) as its crew is seated.
constexpr unsigned int kuVehicles = 2;
constexpr unsigned int kuMovingVehicles = 1;
// The entities the level holds for this sample: the vehicles and the timeline.
constexpr unsigned int kuEntities = kuVehicles + 1;
// The blocks the level gains: the tank's destroy message.
constexpr unsigned int kuBlocks = 1;

void WriteBlueprints(Tolva_Chunk_Stream& out);
// The block with the destroy message (the level's block list holds it at
// the index Write is given).
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// The vehicles and the timeline sending block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
} // namespace Tamber4_VehicleSamples
