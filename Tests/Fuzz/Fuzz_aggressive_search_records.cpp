// The aggressive search's records: the first u32 picks the reader (0 the
// search's parameter record, 1 the survival form's, 2 the search node's
// saved state, 3 the survival node's), the rest is its record. A record that
// reads is written back, read into a second object and must write the same
// bytes again.
// Seeds: each as its writer makes it, the parameter record at versions 2
// and 3, the saved state at versions 2, 5 and 10, a cut saved state and
// newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 65536)
        return 0;
    uint32_t const uKind = Tolva_FuzzSupport::Word(pData);
    pData += 4;
    uSize -= 4;
    Kovo_Brain xBrain;
    switch (uKind)
    {
    case 0: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_Aggressive_Search>(pData, uSize); break;
    case 1: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch>(pData, uSize); break;
    case 2: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_Aggressive_Search>(pData, uSize, xBrain); break;
    case 3: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_Aggressive_SurvivalSearch>(pData, uSize, xBrain); break;
    default: break;
    }
    return 0;
}
