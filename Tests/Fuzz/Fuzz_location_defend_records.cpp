// The location-defend records and saved states: the first byte names the
// kind (0 location-defend record, 1 survival record, 2 location-defend
// saved state, 3 survival saved state), the rest is read as it. A record
// that reads is written back, read into a fresh one that must use every
// byte and write the same bytes again.
// Seeds (Tolva_FuzzSeeds_LocationDefend.cpp): both records and saved states
// as written, older saved-state versions (0-4 with a peek-helper record, 7
// with its skipped byte, 9 and 10), a state outside its range, a newer
// version and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Tolva_FuzzSupport::ExpectRecordRoundTrip;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const ucKind = pData[0];
    ++pData;
    --uSize;
    using Record = Kovo_BehaviourParams;
    using Node = Kovo_Behaviour;
    Kovo_Brain xBrain;
    switch (ucKind)
    {
    case 0: ExpectRecordRoundTrip<Record>([] { return std::make_unique<ZT_BehaviourParams_BTA_LocationDefend>(); }, pData, uSize); break;
    case 1:
        ExpectRecordRoundTrip<Record>([] { return std::make_unique<ZT_BehaviourParams_BTA_SurvivalLocationDefend>(); }, pData, uSize);
        break;
    case 2: ExpectRecordRoundTrip<Node>([&] { return std::make_unique<ZT_Behaviour_BTA_LocationDefend>(xBrain); }, pData, uSize); break;
    case 3:
        ExpectRecordRoundTrip<Node>([&] { return std::make_unique<ZT_Behaviour_BTA_SurvivalLocationDefend>(xBrain); }, pData, uSize);
        break;
    default: break;
    }
    return 0;
}
