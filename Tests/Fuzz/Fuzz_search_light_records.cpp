// The search lights' records and the nodes' saved states: the first byte
// names the kind (0 the searching record, 1 the mount record, 2 the
// searching state, 3 the mount state), the rest is read as it. A record
// that reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, the states' older versions, newer versions
// and cut records.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SearchLight/ZT_BehaviourParams_BTA_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_MountSearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Project_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_SearchLightSearching, ZT_BehaviourParams_BTA_MountSearchLight>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_SearchLightSearching, ZT_Behaviour_BTA_MountSearchLight>{});
}
