// The set-stance, stop-movement and tag-enemies records and saved states:
// the first byte names the kind (0 to 2 the records, 3 to 5 the saved
// states, in that order), the rest is read as it. A record that reads goes
// through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, older and newer versions, cut short, and a
// set-stance record naming a stance of another enumeration.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TagEnemies.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_SetStance, ZT_BehaviourParams_BTA_StopMovement, ZT_BehaviourParams_BTA_TagEnemies>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_SetStance, ZT_Behaviour_BTA_StopMovement, ZT_Behaviour_BTA_TagEnemies>{});
}
