// The explosive reactions' records and saved state: the first byte names
// the kind (0 the heard-TNT record, 1 the satchel record, 2 the heard-TNT
// saved state, 3 the satchel reaction's saved state), the rest is read as it. A record that reads goes through
// the shared round trip.
// Seeds: each kind as written, every older state version, newer versions,
// unknown states, non-finite values and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_HeardTNT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToSatchel.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_HeardTNT, ZT_BehaviourParams_BTA_ReactToSatchel>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_HeardTNT, ZT_Behaviour_BTA_ReactToSatchel>{});
}
