// Seeds of the vehicle_action_records harness (part of tolva_fuzz_seeds):
// each record and saved state as it is written, every older layout of the
// saved turrets, version 0 and newer versions, a time that is not finite
// and records cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the vehicle action seeds in two passes. The first turns ten default-built parameter
// records and behaviours into bytes and puts each one as written, at version 10, at version 0 and
// cut. The second reuses three of those saved behaviours, picked by their index, to make older
// layouts of other lengths and one record with a NaN in it. Layout does the length changes by
// swapping the newest fields at the end for zero bytes.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_VehicleActions_Local
{
namespace
{
constexpr char const* kszHarness = "vehicle_action_records";

// The saved record at an older version: the newest one's base, then
// iFieldBytes zero bytes.
Bytes Layout(Bytes const& rxNewest, unsigned int uNewestFields, unsigned int uVersion, unsigned int uFieldBytes)
{
    Bytes xOut = Tolva_FuzzSeeds_Records::WithVersion(rxNewest, uVersion);
    // Drops the newest fields and keeps what stands before them. uNewestFields must not exceed the
    // record's size, or the unsigned subtraction wraps and resize throws.
    xOut.resize(rxNewest.size() - uNewestFields);
    // Growing is a separate step so that the new bytes are zeros and not leftovers of the newest
    // fields.
    xOut.resize(xOut.size() + uFieldBytes, 0);
    return xOut;
}
} // namespace
} // namespace Tolva_FuzzSeeds_VehicleActions_Local

void VehicleActionRecords()
{
    using namespace Tolva_FuzzSeeds_VehicleActions_Local;
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    Kovo_Brain xBrain;
    // The order matters beyond the names: the code after the loop takes entry 5 as the tank
    // turret, 6 as the car turret and 8 as the half-track machine gun.
    Bytes const axWritten[] = {Written(0, ZT_BehaviourParams_BTA_TankTurret()),      Written(1, ZT_BehaviourParams_BTA_CarTurret()),
                               Written(2, ZT_BehaviourParams_BTA_TankMachineGun()),  Written(3, ZT_BehaviourParams_BTA_HalfTrackMachineGun()),
                               Written(4, ZT_BehaviourParams_BTA_VehicleMovement()), Written(5, ZT_Behaviour_BTA_TankTurret(xBrain)),
                               Written(6, ZT_Behaviour_BTA_CarTurret(xBrain)),       Written(7, ZT_Behaviour_BTA_TankMachineGun(xBrain)),
                               Written(8, ZT_Behaviour_BTA_HalfTrackMachineGun(xBrain)),
                               Written(9, ZT_Behaviour_BTA_VehicleMovement(xBrain))};
    char const* const aszNames[] = {"seed_tank_turret_record", "seed_car_turret_record", "seed_tank_mg_record", "seed_half_track_mg_record",
                                    "seed_movement_record",    "seed_tank_turret",       "seed_car_turret",     "seed_tank_mg",
                                    "seed_half_track_mg",      "seed_movement"};
    for (unsigned int u = 0; u < 10; ++u)
    {
        std::string const sName = aszNames[u];
        Put(kszHarness, sName.c_str(), axWritten[u]);
        Put(kszHarness, (sName + "_newer").c_str(), WithVersion(axWritten[u], 10));
        Put(kszHarness, (sName + "_v0").c_str(), WithVersion(axWritten[u], 0));
        Put(kszHarness, (sName + "_cut").c_str(), Cut(axWritten[u], 1));
    }
    // The saved tank turret's layouts 1 to 8 (field bytes after the base).
    unsigned int const auTankFields[] = {0, 0, 0, 1, 7, 12, 18, 17, 21};
    // The table is indexed by version, so its slot 0 is not read. Version 4 trades the newest 16
    // field bytes for 7 zeros and ends 9 bytes shorter than the written state; version 8 takes 21
    // and ends 5 bytes longer.
    for (unsigned int uVersion = 1; uVersion <= 8; ++uVersion)
        Put(kszHarness, ("seed_tank_turret_v" + std::to_string(uVersion)).c_str(),
            Layout(axWritten[5], 16, uVersion, auTankFields[uVersion]));
    unsigned int const auCarFields[] = {0, 0, 2, 1, 6};
    // Only 1 byte of newest fields is dropped here, so version 4 with its 6 zeros ends 5 bytes
    // longer than the written state.
    for (unsigned int uVersion = 1; uVersion <= 4; ++uVersion)
        Put(kszHarness, ("seed_car_turret_v" + std::to_string(uVersion)).c_str(), Layout(axWritten[6], 1, uVersion, auCarFields[uVersion]));
    Bytes xNotFinite = axWritten[5];
    unsigned int const uNaN = 0x7FC00000u;
    // Overwrites the last four bytes of the state. memcpy is used because that offset need not be
    // aligned for a 4-byte value.
    std::memcpy(&xNotFinite[xNotFinite.size() - 4], &uNaN, 4);
    Put(kszHarness, "seed_tank_turret_not_finite", xNotFinite);
    // With 0 field bytes the result is the base alone, 5 bytes shorter than the written state.
    Put(kszHarness, "seed_half_track_mg_v1", Layout(axWritten[8], 5, 1, 0));
}
} // namespace Tolva_FuzzSeeds
