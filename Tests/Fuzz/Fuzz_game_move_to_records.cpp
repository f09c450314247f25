// The game's move-to record and saved state: the first byte names the kind
// (0 record, 1 saved state), the rest is read as it. A record that reads
// goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, the game versions before the newest, a
// bare framework record, a later version, cut short, and an end stance of
// another enumeration.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_MoveTo>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTA_MoveTo>{});
}
