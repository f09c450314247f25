// The vehicle avoidance's record and saved state: the first byte names the
// kind (0 the record 1082, 1 the node's saved state), the rest is read as
// it. A record that reads goes through the shared round trip.
// Seeds: each as written, the older state version, newer versions, unknown
// states and re-check results, a non-finite vector and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_VehicleAvoidance.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_VehicleAvoidance>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTA_VehicleAvoidance>{});
}
