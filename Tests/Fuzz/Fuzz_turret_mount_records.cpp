// The turret mount and dismount records and saved states: the first byte
// names the kind (0 mount record, 1 dismount record, 2 saved mount, 3
// saved dismount), the rest is read as it. A record that reads is written
// back, read into a second object and must write the same bytes again.
// Seeds: each kind as it is written, version 0, a newer version and each
// cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TurretMounting.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_DismountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Project_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_MountTurret, ZT_BehaviourParams_BTA_DismountTurret>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_MountTurret, ZT_Behaviour_BTA_DismountTurret>{});
}
