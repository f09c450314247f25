// The records of the squad actions that keep a member tally: the first byte
// picks the reader (0 squad defend, 1 squad surprise, 2 squad validation, 3
// squad advance, 4-7 their parameter records in that order), the rest is
// the record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each node as its writer makes it, older versions, a record from
// before the squad-base marker, counts past the bytes, a time that is not
// finite and newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadTally.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Brain& rxBrain = xBrain;
    switch (pData[0])
    {
    case 0:
        Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_SquadLocationDefend>(pData + 1, uSize - 1, rxBrain);
        break;
    case 1:
        Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_SquadSurprise>(pData + 1, uSize - 1, rxBrain);
        break;
    case 2:
        Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_SquadValidateLKP>(pData + 1, uSize - 1, rxBrain);
        break;
    case 3:
        Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_SquadAdvance>(pData + 1, uSize - 1, rxBrain);
        break;
    case 4:
        Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_SquadLocationDefend>(pData + 1, uSize - 1);
        break;
    case 5:
        Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_SquadSurprise>(pData + 1, uSize - 1);
        break;
    case 6:
        Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_SquadValidateLKP>(pData + 1, uSize - 1);
        break;
    case 7:
        Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_SquadAdvance>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    return 0;
}
