// The dressing-animation trigger's record and saved state and the salute's
// saved state: the first byte names the kind (0 the record, 1 and 2 the
// saved states), the rest is read as it. A record that reads goes through
// the shared round trip.
// Seeds: each as written, older and newer versions, a damaged salute state
// and each cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SocialActions.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation, ZT_Behaviour_BTA_Salute>{});
}
