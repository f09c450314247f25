// The spawn manager brain's action records and saved states: the first
// byte names the kind (0 single-player record, 1 survival record, 2
// single-player state, 3 survival state), the rest is read as it. A record
// that reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, older and newer versions and cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SpawnManager/ZT_BehaviourParams_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<ZT_Brain_SpawnManager, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_SpawnManager_SinglePlayer, ZT_BehaviourParams_BTA_SpawnManager_Survival>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_SpawnManager_SinglePlayer, ZT_Behaviour_BTA_SpawnManager_Survival>{});
}
