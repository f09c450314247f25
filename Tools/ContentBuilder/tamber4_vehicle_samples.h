#pragma once
// The sample level's vehicles, written into samples/sample_level.tlx:
//
//   "ENTI"  a truck (class 0x8016, guid kuTruckGuid) and a tank (class
//           0x8017, guid kuTankGuid), server halves only (the client halves
//           come from their create messages), parked apart from the start,
//           each in the vehicle's record of version 1: the game physical
//           object's record (the tank's inside its own record of version
//           1, which adds nothing)
//
// Their blueprints (type 0x14638F2C: damageable, health, vehicle type,
// maximum speed, horn interval, auto-destruct delay) go into the start-up
// archive (WriteBlueprints). Neither has a model, crew or brain: each is a
// body of the vehicles' default box that stands where it was put.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_VehicleSamples
{
constexpr unsigned int kuTruckGuid = 9930u;
constexpr unsigned int kuTankGuid = 9931u;
constexpr unsigned short kusTruckClass = 0x8016;
constexpr unsigned short kusTankClass = 0x8017;
constexpr unsigned int kuRecordVersion = 1;
constexpr unsigned int kuTankRecordVersion = 1;
constexpr unsigned int kuBlueprintType = 0x14638F2Cu;
// The entities the level holds for this sample, each with a body.
constexpr unsigned int kuEntities = 2;

void WriteBlueprints(Tolva_Chunk_Stream& out);
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_VehicleSamples
