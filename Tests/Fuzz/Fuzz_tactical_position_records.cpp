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
    return Tolva_FuzzRoundTripKinds<Kovo_Brain>(pData, uSize,
                                                Tolva_FuzzRecords<ZT_BehaviourParams_BTA_CreateTacticalRoute,
                                                                  ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex,
                                                                  ZT_BehaviourParams_BTA_FindPositionBehindNode,
                                                                  ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition,
                                                                  ZT_BehaviourParams_BTA_SelectEmergePoint,
                                                                  ZT_BehaviourParams_BTA_GetSquadTargetingData>{},
                                                Tolva_FuzzNodes<ZT_Behaviour_BTA_CreateTacticalRoute,
                                                                ZT_Behaviour_BTA_IncrementTacticalRouteIndex,
                                                                ZT_Behaviour_BTA_FindPositionBehindNode,
                                                                ZT_Behaviour_BTA_SelectEmergePoint,
                                                                ZT_Behaviour_BTA_GetSquadTargetingData>{},
                                                Tolva_FuzzRecords<ZT_BehaviourParams_BTA_TacticalMoveTo,
                                                                  ZT_BehaviourParams_BTA_VIPMoveTo>{},
                                                Tolva_FuzzNodes<ZT_Behaviour_BTA_TacticalMoveTo,
                                                                ZT_Behaviour_BTA_VIPMoveTo>{});
}
