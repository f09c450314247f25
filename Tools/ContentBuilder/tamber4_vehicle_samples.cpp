/*
 * Turns one table of vehicles, kaxSamples, into two outputs: blueprints for the start-up archive
 * and entities for the level. WriteBlueprints fills a temporary blueprint type, writes it out and
 * destroys it again. Write emits the drive tree, the ring of nodes and splines, the vehicles, the
 * crew with its squad and the timeline. The two outputs meet through hashes of the same name
 * strings, and the entities refer to each other by guid, so a name or guid has to change on both
 * sides at once. The message blocks from MakeMessageBlock are reached by index, which the caller
 * passes to Write as usBlock.
 */
#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace Tamber4_VehicleSamples
{
namespace
{
// The vehicle's blueprint parameters the samples set.
constexpr unsigned int kuParamDamageable = 0xA0D3F1F3u, kuParamMaxHealth = 0x4DB5A07Cu, kuParamVehicleType = 0x0CA6A866u,
                       kuParamMaxSpeed = 0xF47E3E41u, kuParamHornMin = 0xF87692BAu, kuParamHornMax = 0xFA8A2DCCu,
                       kuParamAutoDestructMin = 0x72990F17u, kuParamAutoDestructMax = 0xDC77AB45u;
// The damage side's: the wreck container, its state variants (the prefix
// hash continued with ".01"), the clean-up phase, and a weak spot's health,
// bullet and damaged-state switches.
constexpr unsigned int kuParamWreckContainer = 0x5CEA8288u, kuWreckStatePrefix = 0xFC024A3Eu, kuParamWreckPhase = 0x39E9EFA1u,
                       kuParamSpotHealth = 0xB735025Cu, kuParamSpotBullets = 0x37A78B84u, kuParamSpotDamagedState = 0x33E5EB76u;
// The truck's wheels and the tank's tracks and exhaust.
constexpr unsigned int kauTruckSpots[] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u};
// The order matters: SetKindFields gives the half-track and the Goliath just the first two of
// these.
constexpr unsigned int kauTankSpots[] = {0x4639548Fu, 0x81479E94u, 0x9FBB3E81u};
// What the kinds read beyond the vehicle's: the tank's threat reaction
// delay, side-hit angle (degrees) and track-hit animations, the passenger
// car's dismount and driver switches, the gun emplacement's turn speed.
constexpr unsigned int kuParamThreatReactionDelay = 0xD1600344u, kuParamSideHitAngle = 0xBBC7FB5Cu, kuParamRightTrackAnim = 0xADD64A1Du,
                       kuParamLeftTrackAnim = 0xDA6D94A8u, kuParamCanDismount = 0x5D882974u, kuParamDriverNotDamageable = 0x92497E33u,
                       kuParamMaxTurnSpeed = 0x79316EDBu;
// The crew blueprint (the truck's 0x8C67E927) names each seat's passenger
// blueprint under "Passenger%02d" (seat + 1); that blueprint names the
// marker the passenger rides at (0x25071620).
constexpr unsigned int kuParamCrew = 0x8C67E927u, kuParamPassengerMarker = 0x25071620u;
// The truck's first engine sound slot names the level's "engine" automation preset.
constexpr unsigned int kuParamEngineSound = 0xF1660B3Du;
// Hashed both as the key the crew blueprint is inserted under and as the value the two trucks'
// crew parameter holds.
char const* const kszCrewBlueprint = "sample_vehicle_truck_crew";
char const* const kszPassengerBlueprint = "sample_vehicle_passenger";
char const* const kszPassengerMarker = "seat";
// Seat index of each crew member: the driver first, then the troops. The troops' seats 2 and 3
// must agree with kiTroopSeatMask, which sets bits 3 and 4 for them.
constexpr unsigned int kauCrewSeats[kuSoldiers] = {0, 2, 3};
struct SpotSample
{
    char const* szBlueprint;
    float fHealth;
    bool bBullets;
};
// SetKindFields picks from this table by position: entry 0 for wheels, entry 1 for the other
// spots.
constexpr SpotSample kaxSpots[2] = {{"sample_vehicle_wheel", 100.0f, true}, {"sample_vehicle_armour", 400.0f, false}};

// One row drives both the blueprint and the placed entity of a vehicle. The table is sized by
// kuVehicles: a surplus row fails to compile, but a missing one would leave a zeroed entry with a
// null name, so kuKindRowVehicles has to change with the rows. The crewed truck must stay first,
// as Write reads the crew's position from entry 0.
struct Sample
{
    char const* szBlueprint;
    unsigned int uGuid;
    unsigned short usClass;
    // Kept as a signed int because Set stores a parameter under the type of the value it is given.
    int iVehicleType;
    float fHealth;
    float fMaxSpeed;
    float afAt[3];
};
// The truck and the tank stand apart from the start; the rest of the kinds
// stand in a row well past the soldiers' routes, one of each vehicle type.
constexpr Sample kaxSamples[kuVehicles] = {
    {"sample_vehicle_truck", kuTruckGuid, kusTruckClass, 0, 800.0f, 12.0f, {-14.0f, 0.0f, 18.0f}},
    {"sample_vehicle_tank", kuTankGuid, kusTankClass, 4, 3000.0f, 6.0f, {14.0f, 0.0f, 18.0f}},
    {"sample_vehicle_fiat", kuFirstKindGuid + 0, kusTruckClass, 10, 800.0f, 12.0f, {-33.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_fuel_truck", kuFirstKindGuid + 1, kusTruckClass, 13, 800.0f, 12.0f, {-27.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_passenger_car", kuFirstKindGuid + 2, kusPassengerCarClass, 1, 400.0f, 16.0f, {-21.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_kfz", kuFirstKindGuid + 3, kusArmouredCarClass, 2, 1200.0f, 14.0f, {-15.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_ab", kuFirstKindGuid + 4, kusArmouredCarClass, 11, 1200.0f, 14.0f, {-9.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_motorbike", kuFirstKindGuid + 5, kusMotorbikeClass, 5, 200.0f, 18.0f, {-3.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_half_track", kuFirstKindGuid + 6, kusHalfTrackClass, 3, 1600.0f, 10.0f, {3.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_goliath", kuFirstKindGuid + 7, kusGoliathClass, 6, 100.0f, 4.0f, {9.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_boat", kuFirstKindGuid + 8, kusAntiGravClass, 7, 600.0f, 10.0f, {15.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_aeroplane", kuFirstKindGuid + 9, kusAntiGravClass, 8, 600.0f, 30.0f, {21.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_turret", kuFirstKindGuid + 10, kusGunEmplacementClass, 9, 2000.0f, 0.0f, {27.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_pillbox", kuFirstKindGuid + 11, kusGunEmplacementClass, 12, 2000.0f, 0.0f, {33.0f, 0.0f, kfRowZ}},
    {"sample_vehicle_driven_truck", kuDrivenTruckGuid, kusTruckClass, 0, 800.0f, 6.0f, {kafDriveCentre[0] + kfDriveRadius, 0.0f, kafDriveCentre[1]}},
};

// Node u of the driven truck's round, going round anticlockwise seen from
// above from the point kfDriveRadius along +x of the centre.
Tolva_Vector_3 DriveNodeAt(unsigned int uNode)
{
    // The remainder lets callers ask for the node after the last: node 6 becomes node 0 and gets
    // exactly the same floats, which an angle of a full turn would not promise.
    float const fAngle = 6.2831853f * static_cast<float>(uNode % kuDriveNodes) / static_cast<float>(kuDriveNodes);
    // Node 0 lies at x -21, z 30, the spot the driven truck's table row also works out. Node 1, 60
    // degrees on, lies at about x -23.5, z 34.33.
    return Tolva_Vector_3(kafDriveCentre[0] + kfDriveRadius * std::cos(fAngle), 0.0f, kafDriveCentre[1] + kfDriveRadius * std::sin(fAngle));
}

// The game's vehicle movement record: its version, the action base record,
// its flag.
class DriveRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    DriveRecord() : Kovo_BehaviourParams_BTA_Base(kuDriveType, kuDriveType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The explicit uint32_t fixes the type handed to the stream, and with it the width of the
        // version field.
        constexpr uint32_t kuDriveRecordVersion = 1;
        rxStream << kuDriveRecordVersion;
        WriteBaseRecord(rxStream);
        rxStream << true;
    }
};

// The game's vehicle brain record of version 0: the version, the
// framework's record, the movement node.
class DrivenBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(0u);
        // The qualified call runs the base class's writer; an unqualified one would call this
        // override again without end.
        Kovo_Brain::WriteToChunkStream(rxStream);
        rxStream << kuFirstDriveNodeGuid;
    }
};

// Writes n seat guids after their count: all empty.
void WriteEmptySeats(Tolva_Chunk_Stream& rxStream, uint32_t uSeats)
{
    // The count is part of the record here. The half-track's seats are written without one, so
    // that case does not use this helper.
    rxStream << uSeats;
    for (uint32_t u = 0; u < uSeats; ++u)
        rxStream << static_cast<uint32_t>(999u);
}

// An entity used just to be written out: the class id selects the kind's record, and the guid
// singles out the two trucks that have people in their seats.
class Vehicle final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit Vehicle(Sample const& rxSample) : Tolva_ServerEntity_PhysicalObject(rxSample.usClass, rxSample.uGuid) {}
    // The driven truck's brain writes the vehicle brain's record.
    Kovo_Brain* CreateBrain() override
    {
        // The base class makes a brain first because its owner interface is needed to construct
        // the replacement. Other vehicles keep the base's brain, and a null result is passed on as
        // it is.
        Kovo_Brain* const pxMade = Tolva_ServerEntity_PhysicalObject::CreateBrain();
        if (!pxMade || GetGuid() != kuDrivenTruckGuid)
            return pxMade;
        // Fetched before the delete, since pxMade cannot be asked for it afterwards.
        Kovo_Brain_OwnerInterface* const pxOwner = pxMade->GetOwnerInterface();
        delete pxMade;
        // A failed allocation gives null here instead of throwing; Write tests the brain before
        // setting its tree.
        return new (std::nothrow) DrivenBrain(pxOwner);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Each kind's own record leads with its version and holds the
        // vehicle's; its own fields follow.
        unsigned short const usClass = GetClassID();
        // Told apart by guid, not class: four vehicles in the table share the truck class, and
        // just these two carry anyone.
        bool const bCrewedTruck = GetGuid() == kuTruckGuid;
        bool const bDrivenTruck = GetGuid() == kuDrivenTruckGuid;
        // Two versions stand in a row, the kind's own and then the shared vehicle record's: 8 and
        // 1 for a truck, 0 and 1 for a gun emplacement. The shared part has to be complete before
        // the switch adds the kind's fields.
        rxStream << KindRecordVersion(usClass);
        rxStream << static_cast<uint32_t>(Tamber4_VehicleSamples::kuRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        switch (usClass)
        {
        case kusTruckClass:
        {
            // Eight seats are written whoever sits in them, with 999 as the guid of an empty one.
            // The count goes out first and has to match the loop.
            constexpr uint32_t kuSeats = 8;
            rxStream << kuSeats;
            for (uint32_t u = 0; u < kuSeats; ++u)
            {
                // The crew's driver takes the driven truck's driver's seat,
                // the troops theirs in the crewed truck.
                uint32_t uGuid = bDrivenTruck && u == kauCrewSeats[0] ? kuDrivenDriverGuid : 999u;
                // Starts at 1 to pass over the driver, who sits in the other truck. In the crewed
                // truck seat 2 matches c = 1 and gets guid 9996, seat 3 matches c = 2 and gets
                // 9997, and seat 0 stays 999.
                for (unsigned int c = 1; bCrewedTruck && c < kuSoldiers; ++c)
                    if (kauCrewSeats[c] == u)
                        uGuid = kuFirstTroopGuid + c - 1;
                rxStream << uGuid;
            }
            bool const bDismountOnPlayerAcquired = true, bDontStopForBulletDamage = false, bIgnorePassengerCasualties = false;
            rxStream << bDismountOnPlayerAcquired << bDontStopForBulletDamage << bIgnorePassengerCasualties;
            return;
        }
        case kusHalfTrackClass:
        {
            // Version 1: its six seats and one byte the reader skips.
            for (uint32_t u = 0; u < 6; ++u)
                rxStream << static_cast<uint32_t>(999u);
            rxStream << false;
            return;
        }
        case kusAntiGravClass:
            // Version 0: its three seats and its flag word.
            WriteEmptySeats(rxStream, 3);
            rxStream << static_cast<uint32_t>(0u);
            return;
        case kusGunEmplacementClass:
            // Version 0: its gunner's seat, the old aim flag (none) and a
            // word the reader skips.
            WriteEmptySeats(rxStream, 1);
            rxStream << false << static_cast<uint32_t>(0u);
            return;
        case kusGoliathClass:
        {
            // Version 1: the threat flags, 30 bytes the reader skips, the
            // move fields; its operator is none.
            rxStream << false << false;
            // The cast keeps each of the 30 values a single byte; a bare 0 would be an int.
            for (unsigned int u = 0; u < 30; ++u)
                rxStream << static_cast<uint8_t>(0);
            rxStream << 0.0f << 0.0f << 0.0f << static_cast<uint32_t>(999u) << static_cast<uint32_t>(999u) << 0.0f
                     << static_cast<uint32_t>(0u) << static_cast<uint32_t>(0u) << 0.0f;
            return;
        }
        default:
            // The tank, the passenger car, the armoured car and the
            // motorbike at version 1 add nothing.
            return;
        }
    }
};

// T is deduced from the argument, so the literal decides the stored type: 1.0f a float, true a
// bool, a hash an unsigned int. Writing 1 for 1.0f would store an integer under the same
// parameter.
template <class T>
void Set(Tolva_Blueprint& rxBlueprint, unsigned int uParam, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uParam, xStored);
}

// The weak spots each kind's blueprint names (wheels take the wheel's
// blueprint, the rest the armour's) and the fields the kind reads itself.
void SetKindFields(Tolva_Blueprint& rxBlueprint, unsigned short usClass)
{
    // Stays empty for the motorbike, the anti-grav craft and the gun emplacements, and the loop
    // below then sets nothing.
    std::vector<unsigned int> auSpots;
    switch (usClass)
    {
    case kusTruckClass:
    case kusPassengerCarClass:
    case kusArmouredCarClass:
        auSpots.assign(std::begin(kauTruckSpots), std::end(kauTruckSpots));
        break;
    case kusTankClass:
        auSpots.assign(std::begin(kauTankSpots), std::end(kauTankSpots));
        break;
    case kusHalfTrackClass:
    case kusGoliathClass:
        auSpots.assign(std::begin(kauTankSpots), std::begin(kauTankSpots) + 2);
        break;
    default:
        break;
    }
    for (unsigned int const uSpot : auSpots)
    {
        // Decided by the spot's hash, not by the vehicle's class: a hash found in kauTruckSpots is
        // a wheel with 100 health that bullets hurt, anything else takes the armour blueprint with
        // 400. A new wheel hash therefore has to be added to that list.
        bool const bWheel = std::find(std::begin(kauTruckSpots), std::end(kauTruckSpots), uSpot) != std::end(kauTruckSpots);
        Set(rxBlueprint, uSpot, Tolva_GetHashID(kaxSpots[bWheel ? 0 : 1].szBlueprint));
    }
    switch (usClass)
    {
    case kusTankClass:
        Set(rxBlueprint, kuParamThreatReactionDelay, 1.0f);
        Set(rxBlueprint, kuParamSideHitAngle, 70.0f);
        Set(rxBlueprint, kuParamRightTrackAnim, Tolva_GetHashID("track_right_hit"));
        Set(rxBlueprint, kuParamLeftTrackAnim, Tolva_GetHashID("track_left_hit"));
        break;
    case kusPassengerCarClass:
        Set(rxBlueprint, kuParamCanDismount, true);
        Set(rxBlueprint, kuParamDriverNotDamageable, false);
        break;
    case kusGunEmplacementClass:
        Set(rxBlueprint, kuParamMaxTurnSpeed, 1.0f);
        break;
    default:
        break;
    }
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    // The type is registered just for the length of this function. It receives 19 blueprints: two
    // weak spots, the crew, the passenger and the fifteen vehicles.
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(kuBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(4);
    for (SpotSample const& rxSpot : kaxSpots)
    {
        unsigned int const uHash = Tolva_GetHashID(rxSpot.szBlueprint);
        auto* const pxBlueprint = new Tolva_Blueprint();
        // The blueprint's own id and its key in the Insert below are the same hash, so both come
        // from uHash.
        pxBlueprint->SetHashIDs(uHash, 0);
        Set(*pxBlueprint, kuParamSpotHealth, rxSpot.fHealth);
        Set(*pxBlueprint, kuParamSpotBullets, rxSpot.bBullets);
        Set(*pxBlueprint, kuParamSpotDamagedState, true);
        rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    }
    {
        auto* const pxCrew = new Tolva_Blueprint();
        pxCrew->SetHashIDs(Tolva_GetHashID(kszCrewBlueprint), 0);
        // All three seats name the same passenger blueprint, and so the same marker.
        for (unsigned int const uSeat : kauCrewSeats)
        {
            // The name takes nine letters, two digits and the terminator, 12 of the 16 bytes.
            // Seats count from 0 but names from 1, so seats 0, 2 and 3 give Passenger01,
            // Passenger03 and Passenger04.
            char acName[16];
            std::snprintf(acName, sizeof acName, "Passenger%02u", uSeat + 1);
            Set(*pxCrew, Tolva_GetHashID(acName), Tolva_GetHashID(kszPassengerBlueprint));
        }
        rxType.GetBlueprints().Insert(Tolva_GetHashID(kszCrewBlueprint), pxCrew);
        auto* const pxPassenger = new Tolva_Blueprint();
        pxPassenger->SetHashIDs(Tolva_GetHashID(kszPassengerBlueprint), 0);
        Set(*pxPassenger, kuParamPassengerMarker, Tolva_GetHashID(kszPassengerMarker));
        rxType.GetBlueprints().Insert(Tolva_GetHashID(kszPassengerBlueprint), pxPassenger);
    }
    for (Sample const& rxSample : kaxSamples)
    {
        unsigned int const uHash = Tolva_GetHashID(rxSample.szBlueprint);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        Set(*pxBlueprint, kuParamDamageable, true);
        Set(*pxBlueprint, kuParamMaxHealth, rxSample.fHealth);
        Set(*pxBlueprint, kuParamVehicleType, rxSample.iVehicleType);
        Set(*pxBlueprint, kuParamMaxSpeed, rxSample.fMaxSpeed);
        // The horn and auto-destruct values are pairs of a minimum and a maximum, so the first of
        // each pair should not exceed the second.
        Set(*pxBlueprint, kuParamHornMin, 3.0f);
        Set(*pxBlueprint, kuParamHornMax, 6.0f);
        Set(*pxBlueprint, kuParamAutoDestructMin, 3.0f);
        Set(*pxBlueprint, kuParamAutoDestructMax, 6.0f);
        Set(*pxBlueprint, kuParamWreckContainer, Tamber4_ContainerSamples::kuPropHash);
        // The parameter's id is made by continuing the prefix's hash over ".01", the same as
        // hashing the whole name at once.
        Set(*pxBlueprint, Tolva_ConcatenateHashID(kuWreckStatePrefix, ".01"), Tolva_GetHashID("on"));
        // Despite its name, kfTankCleanUp is given to each vehicle in the table, so changing it
        // affects more than the tank.
        Set(*pxBlueprint, kuParamWreckPhase, kfTankCleanUp);
        // Tested by guid because the other two vehicles of the truck class have no crew blueprint.
        if (rxSample.uGuid == kuTruckGuid || rxSample.uGuid == kuDrivenTruckGuid)
            Set(*pxBlueprint, kuParamCrew, Tolva_GetHashID(kszCrewBlueprint));
        if (rxSample.uGuid == kuTruckGuid)
            Set(*pxBlueprint, kuParamEngineSound, Tolva_GetHashID("engine"));
        SetKindFields(*pxBlueprint, rxSample.usClass);
        rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    }
    // Create is given just the type's id, so the type must still be registered when it runs.
    // Destroying it comes last, and rxType must not be used after that.
    Tolva_Chunk_Blueprints::Create(out, kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBlueprintType);
}

void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xMessage;
    if (uIndex == 0)
    {
        // This message goes out without a payload, so no data is allocated for it.
        xMessage.m_usMessageID = kusMsgDestroyVehicle;
        xMessage.m_uTargetGuid = kuTankGuid;
        rxBlock.AddMessage(xMessage);
        return;
    }
    // Two 32-bit words, eight bytes in all: version 0, then the seat mask, which is 8 + 16 = 24
    // for seats 2 and 3.
    uint32_t const auPayload[2] = {0u, static_cast<uint32_t>(kiTroopSeatMask)};
    xMessage.m_usMessageID = kusMsgDismountPassengers;
    xMessage.m_uTargetGuid = kuTruckGuid;
    // Makes the room GetData points to, so it has to come before the copy and with the same size.
    xMessage.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(xMessage.GetData(), auPayload, sizeof auPayload);
    rxBlock.AddMessage(xMessage);
}

void WriteDriveTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The number of trees in the chunk, which must match the single tree written below.
    out << 1;
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszDriveTree));
    // The movement record is the tree's only node, with no loop or serial node around it.
    xTree.AdoptNodes(new DriveRecord());
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    WriteDriveTree(out);
    for (unsigned int u = 0; u < kuDriveNodes; ++u)
    {
        // Nodes take guids 19802 to 19807 and splines start at 19808, so a seventh node would
        // collide with the first spline unless kuFirstDriveSplineGuid moves too.
        Tamber4_GamesceneMarkupSamples::GameNode xNode(kuFirstDriveNodeGuid + u);
        xNode.SetPosition(DriveNodeAt(u));
        // Each node links just to the spline that leaves it: node 19802 to spline 19808. The local
        // is passed by address, so it has to live until the node is written.
        unsigned int const uSpline = kuFirstDriveSplineGuid + u;
        xNode.SetLinks(&uSpline, 1);
        Tamber4_WorldSamples::WriteServerHalf(out, xNode);
    }
    for (unsigned int u = 0; u < kuDriveNodes; ++u)
    {
        Tamber4_GamesceneMarkupSamples::GameSpline xSpline(kuFirstDriveSplineGuid + u);
        xSpline.SetPosition(DriveNodeAt(u));
        xSpline.SetStartNodeGuid(kuFirstDriveNodeGuid + u);
        // The remainder closes the ring: for u = 5 the spline starts at node 19807 and ends at
        // 19802 + 6 % 6, the first node again.
        xSpline.SetEndNodeGuid(kuFirstDriveNodeGuid + (u + 1) % kuDriveNodes);
        // Here u + 1 needs no remainder, as DriveNodeAt wraps it itself. The end points thus match
        // the positions of the nodes named above.
        Tolva_Vector_3 const axPoints[2] = {DriveNodeAt(u), DriveNodeAt(u + 1)};
        xSpline.GetSpline().SetPointPositions(2, axPoints);
        Tamber4_WorldSamples::WriteServerHalf(out, xSpline);
    }
    for (Sample const& rxSample : kaxSamples)
    {
        Vehicle xVehicle(rxSample);
        xVehicle.SetBlueprint(kuBlueprintType, Tolva_GetHashID(rxSample.szBlueprint));
        xVehicle.SetPosition(Tolva_Vector_3(rxSample.afAt[0], rxSample.afAt[1], rxSample.afAt[2]));
        if (rxSample.uGuid == kuDrivenTruckGuid)
        {
            // Only this vehicle is given a brain here, and it has to exist before the entity is
            // written so that its record and initial tree go out too.
            xVehicle.CreateAndInitialiseBrain();
            if (Kovo_Brain* const pxBrain = xVehicle.GetBrain())
                pxBrain->SetInitialTreeHash(Tolva_GetHashID(kszDriveTree));
        }
        Tamber4_WorldSamples::WriteServerHalf(out, xVehicle);
    }
    // The whole crew is placed at the crewed truck, at x -14, z 18, including the driver whose
    // seat is in the driven truck.
    Tolva_Vector_3 const xTruckAt(kaxSamples[0].afAt[0], kaxSamples[0].afAt[1], kaxSamples[0].afAt[2]);
    for (unsigned int c = 0; c < kuSoldiers; ++c)
        Tamber4_SoldierSamples::WriteSoldier(out, c == 0 ? kuDriverGuid : kuFirstTroopGuid + c - 1, kuCrewSquadGuid, xTruckAt);
    // The squad is given the first guid and a count, so the crew's guids have to run on without a
    // gap: 9995, 9996, 9997. A third troop would take 9998, which is the squad's own guid.
    Tamber4_SquadSamples::WriteSquad(out, kuCrewSquadGuid, kuDriverGuid, kuSoldiers);
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    // The entries stand in order of time, the blocks do not: the dismount at 2 seconds uses the
    // second block and the tank's message at 5 seconds the first. With usBlock 7 they would be
    // blocks 8 and 7.
    axEntries[0].uNameHash = Tolva_GetHashID(kszDismountEvent);
    axEntries[0].fTime = kfDismountTime;
    axEntries[0].xBlock.SetIndex(static_cast<unsigned short>(usBlock + 1));
    axEntries[1].uNameHash = Tolva_GetHashID(kszDestroyTankEvent);
    axEntries[1].fTime = kfDestroyTankTime;
    axEntries[1].xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(2, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}
} // namespace Tamber4_VehicleSamples
