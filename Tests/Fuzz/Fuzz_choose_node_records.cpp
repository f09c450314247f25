// The choose-node nodes' save records and the for-each decorator's record,
// as saves and level data hand them over. The first byte picks the reader:
// 0 the action's runtime record (109), 1 the condition's (919), 2 the
// for-each record (817); the rest is the record. A record that reads is
// written back, read again and must write the same bytes. Seeds: each
// record as written, the version-1 node records with their score items,
// and cut ones.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/Core/Kovo_Brain.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain(nullptr);
    switch (pData[0])
    {
    case 0:
        Tolva_FuzzRoundTrip<Kovo_Behaviour_BTA_ChooseNode>(pData + 1, uSize - 1, xBrain);
        break;
    case 1:
        Tolva_FuzzRoundTrip<Kovo_Behaviour_BTC_CanChooseNode>(pData + 1, uSize - 1, xBrain);
        break;
    case 2:
        Tolva_FuzzRoundTrip<Kovo_BehaviourParams_BTD_ForEach>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    return 0;
}
