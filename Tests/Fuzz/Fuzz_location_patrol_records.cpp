// The location patrol's records: the first byte picks the reader (0 the
// patrol node's saved state, 1 the patrol record), the rest is the record.
// A record that reads is written back, read into a second object and must
// write the same bytes again.
// Seeds: each reader's record as its writer makes it, an old version, a
// state outside the table, a count past the bytes and a newer version.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Brain& rxBrain = xBrain;
    if (pData[0] == 0)
        Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_LocationPatrol>(pData + 1, uSize - 1, rxBrain);
    else if (pData[0] == 1)
        Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_LocationPatrol>(pData + 1, uSize - 1);
    return 0;
}
