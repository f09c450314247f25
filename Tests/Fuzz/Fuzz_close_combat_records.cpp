// The close-combat record and saved state: the first byte names the kind
// (0 record, 1 saved state), the rest is read as it. A record that reads is
// written back, read into a fresh one that must use every byte and write the
// same bytes again.
// Seeds (Tolva_FuzzSeeds_CloseCombat.cpp): the record and the saved state as
// written, older versions of each (record 0 and 1 with its five values;
// states 3, 5, 7, 8, 12 and 16), a state outside its range, newer versions
// and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"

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
    Kovo_Brain xBrain;
    if (ucKind == 0)
        ExpectRecordRoundTrip<Kovo_BehaviourParams>([] { return std::make_unique<ZT_BehaviourParams_BTA_CloseCombat>(); }, pData, uSize);
    else if (ucKind == 1)
        ExpectRecordRoundTrip<Kovo_Behaviour>([&] { return std::make_unique<ZT_Behaviour_BTA_CloseCombat>(xBrain); }, pData, uSize);
    return 0;
}
