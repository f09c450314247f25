// The tactical position actions' records: the route, route index,
// position-behind-node, player-search, emerge point and squad targeting
// parameter records as tree data holds them (kinds 0 to 5), and the saved
// records of the route, route index, position-behind-node, emerge point
// and squad targeting nodes (kinds 6 to 10); the tactical and VIP move-to
// records (11, 12) and their nodes' saved records (13, 14). The first u32 picks the kind,
// the rest is its record. A record that reads is written back, read into
// a second object and must write the same bytes again.
// Seeds: each kind as it writes itself, emerge point records of versions 0
// and 1, a version-0 squad targeting record, a version-0 route node, a
// version-1 emerge point node, a newer record and node, and cut records;
// move-to records and nodes of each version read, out-of-range versions,
// an unknown saved state and cut records.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_PositionBehindNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_VIPMoveTo.h"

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
    case 0: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_CreateTacticalRoute>(pData, uSize); break;
    case 1: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex>(pData, uSize); break;
    case 2: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_FindPositionBehindNode>(pData, uSize); break;
    case 3: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition>(pData, uSize); break;
    case 4: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_SelectEmergePoint>(pData, uSize); break;
    case 5: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_GetSquadTargetingData>(pData, uSize); break;
    case 6: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_CreateTacticalRoute>(pData, uSize, xBrain); break;
    case 7: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_IncrementTacticalRouteIndex>(pData, uSize, xBrain); break;
    case 8: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_FindPositionBehindNode>(pData, uSize, xBrain); break;
    case 9: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_SelectEmergePoint>(pData, uSize, xBrain); break;
    case 10: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_GetSquadTargetingData>(pData, uSize, xBrain); break;
    case 11: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_TacticalMoveTo>(pData, uSize); break;
    case 12: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_VIPMoveTo>(pData, uSize); break;
    case 13: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_TacticalMoveTo>(pData, uSize, xBrain); break;
    case 14: Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_VIPMoveTo>(pData, uSize, xBrain); break;
    default: break;
    }
    return 0;
}
