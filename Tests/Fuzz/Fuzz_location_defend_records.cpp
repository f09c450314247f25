// The location-defend records and saved states: the first byte names the
// kind (0 location-defend record, 1 survival record, 2 location-defend
// saved state, 3 survival saved state), the rest is read as it. A record
// that reads is written back, read into a fresh one that must use every
// byte and write the same bytes again.
// Seeds (Tolva_FuzzSeeds_LocationDefend.cpp): both records and saved states
// as written, older saved-state versions (0-4 with a peek-helper record, 7
// with its skipped byte, 9 and 10), a state outside its range, a newer
// version and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize,
                                                         Tolva_FuzzRecords<ZT_BehaviourParams_BTA_LocationDefend,
                                                                           ZT_BehaviourParams_BTA_SurvivalLocationDefend>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTA_LocationDefend,
                                                                         ZT_Behaviour_BTA_SurvivalLocationDefend>{});
}
