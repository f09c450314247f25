// The cover manager's record and saved state: the first byte names the
// kind (0 record, 1 saved state), the rest is read as it. A record that
// reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: the record and the saved state as they are written, a newer
// version, states out of range and both cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/ZT_BehaviourParams_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Managers/ZT_Behaviour_BTM_Cover.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(pData, uSize,
                                                         Tolva_FuzzRecords<ZT_BehaviourParams_BTM_Cover>{},
                                                         Tolva_FuzzNodes<ZT_Behaviour_BTM_Cover>{});
}
