// The aggressive search's records: the first u32 picks the reader (0 the
// search's parameter record, 1 the survival form's, 2 the search node's
// saved state, 3 the survival node's), the rest is its record. A record that
// reads is written back, read into a second object and must write the same
// bytes again.
// Seeds: each as its writer makes it, the parameter record at versions 2
// and 3, the saved state at versions 2, 5 and 10, a cut saved state and
// newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain>(pData, uSize,
                                                Tolva_FuzzRecords<ZT_BehaviourParams_BTA_Aggressive_Search,
                                                                ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch>{},
                                                Tolva_FuzzNodes<ZT_Behaviour_BTA_Aggressive_Search,
                                                                ZT_Behaviour_BTA_Aggressive_SurvivalSearch>{});
}
