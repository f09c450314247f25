// The rescue action's record and saved state: the first byte names the
// kind (0 the record, 1 the saved state), the rest is read as it. A record
// that reads goes through the shared round trip.
// Seeds: both as written, every older saved-state version, newer versions,
// an unknown state and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Rescue.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Rescue.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_Rescue>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTA_Rescue>{});
}
