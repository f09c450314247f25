// Seeds of the spawn_manager_node_records harness (part of tolva_fuzz_seeds):
// both records and both saved states as they are written, an older and a
// newer version of each, a state below 1000 and each cut short; and of the
// survival_goal_record harness: the team's survival goal record as written,
// an older and a newer version and one cut short.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SpawnManager/ZT_BehaviourParams_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void SpawnManagerNodeRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "spawn_manager_node_records";
    Bytes const xSingle = Written(0, ZT_BehaviourParams_BTA_SpawnManager_SinglePlayer());
    Bytes const xSurvival = Written(1, ZT_BehaviourParams_BTA_SpawnManager_Survival());
    Put(kszHarness, "seed_single_record", xSingle);
    Put(kszHarness, "seed_single_record_v0", WithVersion(xSingle, 0));
    Put(kszHarness, "seed_single_record_newer", WithVersion(xSingle, 2));
    Put(kszHarness, "seed_single_record_cut", Short(xSingle));
    Put(kszHarness, "seed_survival_record", xSurvival);
    Put(kszHarness, "seed_survival_record_cut", Cut(xSurvival, 3));
    ZT_Brain_SpawnManager xBrain;
    Bytes const xSingleState = Written(2, ZT_Behaviour_BTA_SpawnManager_SinglePlayer(xBrain));
    Bytes const xSurvivalState = Written(3, ZT_Behaviour_BTA_SpawnManager_Survival(xBrain));
    Put(kszHarness, "seed_single_state", xSingleState);
    Put(kszHarness, "seed_single_state_old", WithVersion(xSingleState, 999));
    Put(kszHarness, "seed_single_state_cut", Short(xSingleState));
    Put(kszHarness, "seed_survival_state", xSurvivalState);
    Put(kszHarness, "seed_survival_state_newer", WithVersion(xSurvivalState, 1001));
    Put(kszHarness, "seed_survival_state_cut", Cut(xSurvivalState, 5));

    // No pick byte: the harness reads one record kind.
    ZT_BehaviourParams_BTA_AssignSurvivalGoal xGoalRecord;
    xGoalRecord.m_bFarSideCheck = true;
    Bytes const xPicked = Written(0, xGoalRecord);
    Bytes const xGoal(xPicked.begin() + 1, xPicked.end());
    Bytes xGoalV1(xGoal.begin(), xGoal.end() - 1);
    xGoalV1[0] = 1;
    Bytes xGoalNewer = xGoal;
    xGoalNewer[0] = 3;
    Put("survival_goal_record", "seed_record", xGoal);
    Put("survival_goal_record", "seed_record_v1", xGoalV1);
    Put("survival_goal_record", "seed_record_newer", xGoalNewer);
    Put("survival_goal_record", "seed_record_cut", Bytes(xGoal.begin(), xGoal.end() - 1));
}
} // namespace Tolva_FuzzSeeds
