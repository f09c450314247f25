// The suspicious search's records: the first byte picks the reader (0 the
// node's saved state, 1 the authored record), the rest is the record. A
// record that reads is written back, read into a second object and must
// write the same bytes again.
// Seeds: both records as their writers make them, the node at versions 14,
// 11 and 0, old authored records with their dropped fields, records cut
// short, a state the table does not know and newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Brain& rxBrain = xBrain;
    if (pData[0] == 0)
        Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SuspiciousSearch>(pData + 1, uSize - 1, rxBrain);
    else if (pData[0] == 1)
        Tolva_FuzzRecordRoundTrip::Run<ZT_BehaviourParams_BTA_SuspiciousSearch>(pData + 1, uSize - 1);
    return 0;
}
