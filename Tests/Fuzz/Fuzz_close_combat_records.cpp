// The close-combat record and saved state: the first byte names the kind
// (0 record, 1 saved state), the rest is read as it. A record that reads is
// written back, read into a fresh one that must use every byte and write the
// same bytes again.
// Seeds (Tolva_FuzzSeeds_CloseCombat.cpp): the record and the saved state as
// written, older versions of each (record 0 and 1 with its five values;
// states 3, 5, 7, 8, 12 and 16), a state outside its range, newer versions
// and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize,
                                                         Tolva_FuzzRecords<ZT_BehaviourParams_BTA_CloseCombat>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTA_CloseCombat>{});
}
