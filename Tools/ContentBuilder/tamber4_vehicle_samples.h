#pragma once
// The sample level's vehicles, written into samples/sample_level.tlx:
//
//   "ENTI"  a truck (class 0x8016, guid kuTruckGuid) and a tank (class
//           0x8017, guid kuTankGuid), server halves only (the client halves
//           come from their create messages), parked apart from the start,
//           each in the vehicle's record of version 1 (the game physical
//           object's record); the truck's is wrapped in the truck's record
//           of version 8: seat 0 empty and two troops (kuFirstTroopGuid
//           on) in seats 2 and 3; the tank's in its own
//           record of version 1, which adds nothing; then a row of twelve
//           more (guids kuFirstKindGuid on, well past the soldiers'
//           routes), so that each of the nine kinds stands in the level and
//           each vehicle type 0-13 is some vehicle's: trucks of types 10 and
//           13 (the crewed truck is type 0, the tank type 4), a passenger
//           car (1), armoured cars of types 2 and 11, a motorbike (5), a
//           half-track (3), a Goliath (6), a boat (7) and an aeroplane (8)
//           of the anti-grav kind, and gun emplacements of types 9 and 12,
//           each in its kind's record (KindRecordVersion), seats empty
//   "ENTI"  the crew: three soldiers of the sample soldier blueprint standing
//           at the truck (the driver kuDriverGuid drives the driven truck,
//           the troops ride the truck), and their Axis squad
//           (kuCrewSquadGuid)
//   "KVBT"  the driven truck's tree kszDriveTree: the vehicle brain's
//           movement action (1018, record version 1, the action base record,
//           its flag set)
//   "ENTI"  the driven truck's round, on its yard (kafDriveYard, a quad of
//           the level's environment) past the floor's far wall, clear of
//           the row: kuDriveNodes gamescene nodes (class 80) on a
//           circle, each linked to the next by one gamescene spline (class
//           81), the last back to the first; then the driven truck
//           (kuDrivenTruckGuid, in the truck's record of version 8 with the
//           crew's driver in seat 0) with a vehicle brain whose record
//           (version 0) names the round's first node as its movement node
//           and whose initial tree is kszDriveTree
//   "SMSG"  two blocks: the destroy-vehicle message (0x8040, no payload) to
//           the tank; the dismount message (0x8019, stored payload u32
//           version 0, i32 seat mask) to the truck for its troops' seats
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the dismount kfDismountTime seconds in and the tank's block
//           kfDestroyTankTime seconds (frame 150) into the level
//
// Their blueprints (type 0x14638F2C: damageable, health, vehicle type,
// maximum speed, horn interval, auto-destruct delay, the weak spots'
// blueprints, the wreck container (the sample container prop's collection)
// with one wreck state and a short clean-up phase) go into the start-up
// archive (WriteBlueprints), with the truck's crew blueprint (the driven
// truck's too) naming each seat's passenger blueprint and its marker. None has a model, and none but
// the driven truck a brain: each is a body of the vehicles' default box that
// stands where it was put. The driven truck's brain runs its movement
// action, which makes the truck movement: that puts the truck on the
// round's first node and drives it round the splines for ever.
// The crew is seated once its client halves exist (the driver in the driven
// truck); the truck stands, so the troops get out as soon as they are told
// (the driver stays in his). No soldier more than before: each soldier made
// draws from the shared generator, which would move the draws the level's
// other random choices take. The tank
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
constexpr unsigned short kusPassengerCarClass = 0x801D;
constexpr unsigned short kusArmouredCarClass = 0x801E;
constexpr unsigned short kusMotorbikeClass = 0x8028;
constexpr unsigned short kusHalfTrackClass = 0x802B;
constexpr unsigned short kusGoliathClass = 0x8037;
constexpr unsigned short kusAntiGravClass = 0x8042;
constexpr unsigned short kusGunEmplacementClass = 0x8043;
// The row of the other kinds: guids kuFirstKindGuid on, at z = kfRowZ.
constexpr unsigned int kuFirstKindGuid = 12560u;
constexpr unsigned int kuKindRowVehicles = 12;
constexpr float kfRowZ = 40.0f;
constexpr unsigned int kuRecordVersion = 1;
constexpr unsigned int kuTankRecordVersion = 1;
constexpr unsigned int kuBlueprintType = 0x14638F2Cu;
constexpr unsigned int kuTimelineGuid = 9994u;
constexpr unsigned int kuDriverGuid = 9995u;
constexpr unsigned int kuFirstTroopGuid = 9996u;
constexpr unsigned int kuCrewSquadGuid = 9998u;
constexpr unsigned int kuTroops = 2;
// The driven truck (class 0x8016, type 0); the crew's driver drives it from
// seat 0.
constexpr unsigned int kuDrivenTruckGuid = 19800u;
constexpr unsigned int kuDrivenDriverGuid = kuDriverGuid;
// Its round: kuDriveNodes gamescene nodes (guids kuFirstDriveNodeGuid on)
// on a circle of kfDriveRadius about kafDriveCentre (x, z), each linked to
// the next by one gamescene spline (guids kuFirstDriveSplineGuid on).
constexpr unsigned int kuDriveNodes = 6;
constexpr unsigned int kuFirstDriveNodeGuid = 19802u;
constexpr unsigned int kuFirstDriveSplineGuid = 19808u;
constexpr float kafDriveCentre[2] = {-26.0f, 30.0f};
constexpr float kfDriveRadius = 5.0f;
// The yard the round lies on: a level quad of the environment (x from, to;
// z from, to) past the far wall, clear of the row and the wooden sheet.
constexpr float kafDriveYard[4] = {-34.0f, -18.0f, 23.0f, 37.0f};
constexpr char const* kszDriveTree = "sample_vehicle_drive";
constexpr unsigned int kuDriveType = 1018;
constexpr unsigned int kuDrivenVehicles = 1;
constexpr unsigned int kuSoldiers = 1 + kuTroops;
constexpr unsigned int kuTruckRecordVersion = 8;
// The version of each kind's own record the samples write: the truck's 8;
// the others their oldest (the anti-grav craft's and the emplacement's 0,
// the rest 1).
constexpr unsigned int KindRecordVersion(unsigned short usClass)
{
    return usClass == kusTruckClass                                    ? kuTruckRecordVersion
           : usClass == kusAntiGravClass || usClass == kusGunEmplacementClass ? 0u
                                                                        : 1u;
}
constexpr unsigned short kusMsgDismountPassengers = 0x8019;
// Bit n + 1 sends seat n: seats 2 and 3.
constexpr int kiTroopSeatMask = (1 << 3) | (1 << 4);
constexpr float kfDismountTime = 2.0f;
constexpr unsigned short kusMsgDestroyVehicle = 0x8040;
constexpr float kfDestroyTankTime = 5.0f;
constexpr float kfTankCleanUp = 3.0f;
char const* const kszDestroyTankEvent = "destroy the tank";
char const* const kszDismountEvent = "unload the troops";
// The vehicles, each with a body: the truck, the tank, the row and the
// driven truck.
constexpr unsigned int kuVehicles = 2 + kuKindRowVehicles + kuDrivenVehicles;
// Of the row, the two gun emplacements (always static), the two crewless
// trucks and the Goliath (idle) have static bodies, and so has the crewed
// truck, its driver's seat empty (he drives the driven truck).
constexpr unsigned int kuStaticVehicles = 6;
// The entities the level holds for this sample: the vehicles, the crews,
// the crew's squad, the timeline and the driven truck's nodes and splines.
constexpr unsigned int kuEntities = kuVehicles + kuSoldiers + 1 + 1 + 2 * kuDriveNodes;
// The blocks the level gains: the tank's destroy message, the troops'
// dismount.
constexpr unsigned int kuBlocks = 2;

void WriteBlueprints(Tolva_Chunk_Stream& out);
// Block uIndex: 0 the destroy message, 1 the dismount (the level's block
// list holds them from the index Write is given).
void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock);
// The vehicles, the crew and the timeline sending blocks usBlock on.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
} // namespace Tamber4_VehicleSamples
