// The support calls' saved states (call artillery strike, call radio
// reinforcements) and their records: the first byte names the kind (0 and
// 1 the records, 2 and 3 the saved states), the rest is read as it. A
// record that reads goes through the shared round trip.
// Seeds: each saved state as written mid-call, older and newer versions, an
// unknown state and states cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SupportCalls.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallArtilleryStrike.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallRadioReinforcements.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_CallArtilleryStrike, ZT_BehaviourParams_BTA_CallRadioReinforcements>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_CallArtilleryStrike, ZT_Behaviour_BTA_CallRadioReinforcements>{});
}
