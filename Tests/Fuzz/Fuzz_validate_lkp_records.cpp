// The last-known-position validation's record and saved state: the first
// byte names the kind (0 record, 1 saved state), the rest is read as it. A
// record that reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: the record and the saved state as they are written, older and
// newer versions, a state out of range and both cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Project_Brain, uint8_t>(pData, uSize,
                                                                 Tolva_FuzzRecords<ZT_BehaviourParams_BTA_Validate_LKP>{},
                                                                 Tolva_FuzzNodes<ZT_Behaviour_BTA_Validate_LKP>{});
}
