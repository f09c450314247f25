// The vehicle actions' records and saved states: the first byte names the
// kind (0 tank turret record, 1 car turret record, 2 tank machine-gun
// record, 3 half-track machine-gun record, 4 vehicle movement record, 5
// saved tank turret, 6 saved car turret, 7 saved tank machine gun, 8 saved
// half-track machine gun, 9 saved vehicle movement), the
// rest is read as it. A record that reads is written back, read into a
// second object and must write the same bytes again.
// Seeds: each kind as it is written, every older layout of the saved
// turrets, version 0 and newer versions, a time that is not finite and
// records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_TankTurret, ZT_BehaviourParams_BTA_CarTurret, ZT_BehaviourParams_BTA_TankMachineGun,
                          ZT_BehaviourParams_BTA_HalfTrackMachineGun, ZT_BehaviourParams_BTA_VehicleMovement>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_TankTurret, ZT_Behaviour_BTA_CarTurret, ZT_Behaviour_BTA_TankMachineGun,
                        ZT_Behaviour_BTA_HalfTrackMachineGun, ZT_Behaviour_BTA_VehicleMovement>{});
}
