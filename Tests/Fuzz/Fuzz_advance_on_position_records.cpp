// The advance on position's record and saved state: the first byte names
// the kind (0 record, 1 saved state), the rest is read as it. A record that
// reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: the record and the saved state as they are written, older and
// newer versions, a state outside its range and both cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AdvanceOnPosition.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Tolva_FuzzSupport::RecordRoundTrip;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const ucKind = pData[0];
    ++pData;
    --uSize;
    Kovo_Brain xBrain;
    switch (ucKind)
    {
    case 0: RecordRoundTrip([] { return std::make_unique<ZT_BehaviourParams_BTA_AdvanceOnPosition>(); }, pData, uSize); break;
    case 1: RecordRoundTrip([&] { return std::make_unique<ZT_Behaviour_BTA_AdvanceOnPosition>(xBrain); }, pData, uSize); break;
    default: break;
    }
    return 0;
}
