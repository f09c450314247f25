// The conversation's and the dead-body search's records and saved states:
// the first byte names the kind (0 and 1 the records, 2 and 3 the saved
// states), the rest is read as it. A record that reads goes through the
// shared round trip.
// Seeds: each as written, older and newer versions, damaged states and
// each cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Converse.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SearchDeadBody.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_Converse, ZT_BehaviourParams_BTA_SearchDeadBody>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_Converse, ZT_Behaviour_BTA_SearchDeadBody>{});
}
