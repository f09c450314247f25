// The survival goal assignment's record (ZT_BehaviourParams_BTA_AssignSurvivalGoal):
// a record that reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: the record as it is written, versions 1 and 3 and one cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_AssignSurvivalGoal>(pData, uSize);
    return 0;
}
