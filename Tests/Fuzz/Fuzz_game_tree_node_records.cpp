// The game's conditions and decorators: the first byte picks the reader
// (0-7 the condition records 4001, 4002, 4004, 4005, 4006, 4009, 4010 and
// 905; 8-10 the decorator records 3001-3003; 11-21 the saved states of the
// nodes 4002, 4004, 901, 905, 3001, 3002, 3003, 806, 811, 812 and 802), the rest
// is the record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each record and node state as its writer makes it, a bare
// framework line-of-sight record, another marker, search settings of an
// unknown type, an old traversal record and versions that are not read.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Conditions/ZT_Behaviour_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Decorators/ZT_Behaviour_BTD_Game.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const* const p = pData + 1;
    size_t const n = uSize - 1;
    Kovo_Project_Brain xBrain;
    switch (pData[0])
    {
    case 0: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_ShouldUseTacticalNode>(p, n); break;
    case 1: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_IsAtEmergePoint>(p, n); break;
    case 2: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_CanChoosePosition>(p, n); break;
    case 3: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_IsPositionInFieldOfFire>(p, n); break;
    case 4: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_IsInsideMarkupVolume>(p, n); break;
    case 5: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_WillDamageSquadMates>(p, n); break;
    case 6: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_IsInsideGoalVolume>(p, n); break;
    case 7: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTC_LOSCheck>(p, n); break;
    case 8: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTD_Attach>(p, n); break;
    case 9: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTD_ModifyTraversal>(p, n); break;
    case 10: Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTD_SetFidgetOverride>(p, n); break;
    case 11: Tolva_FuzzRoundTrip<ZT_Behaviour_BTC_IsAtEmergePoint>(p, n, xBrain); break;
    case 12: Tolva_FuzzRoundTrip<ZT_Behaviour_BTC_CanChoosePosition>(p, n, xBrain); break;
    case 13: Tolva_FuzzRoundTrip<ZT_Behaviour_BTC_HasThreat>(p, n, xBrain); break;
    case 14: Tolva_FuzzRoundTrip<ZT_Behaviour_BTC_LOSCheck>(p, n, xBrain); break;
    case 15: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_Attach>(p, n, xBrain); break;
    case 16: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_ModifyTraversal>(p, n, xBrain); break;
    case 17: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_SetFidgetOverride>(p, n, xBrain); break;
    case 18: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_LockNode>(p, n, xBrain); break;
    case 19: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_ModifyPathFind>(p, n, xBrain); break;
    case 20: Tolva_FuzzRoundTrip<ZT_Behaviour_BTD_Speed>(p, n, xBrain); break;
    case 21: Tolva_FuzzRoundTrip<Kovo_Behaviour_BTD_Loop>(p, n, xBrain); break;
    default: break;
    }
    return 0;
}
