// The squad actions' records: the first byte picks the reader (0 the squad
// search node, 1 its survival form, 2 the member-tree node, 3 the
// member-tree record, 4 the squad search record), the rest is the record.
// A record that reads is written back, read into a second object and must
// write the same bytes again.
// Seeds: each reader's record as its writer makes it, older versions, a
// record from before the squad-base marker, a state the table does not
// know, counts past the bytes and newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"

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
        Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SquadSearch>(pData + 1, uSize - 1, rxBrain);
        break;
    case 1:
        Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SquadSearchSurvival>(pData + 1, uSize - 1, rxBrain);
        break;
    case 2:
        Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SetMemberBT>(pData + 1, uSize - 1, rxBrain);
        break;
    case 3:
        Tolva_FuzzRecordRoundTrip::Run<ZT_BehaviourParams_BTA_SetMemberBT>(pData + 1, uSize - 1);
        break;
    case 4:
        Tolva_FuzzRecordRoundTrip::Run<ZT_BehaviourParams_BTA_SquadSearch>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    return 0;
}
