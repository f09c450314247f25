// The team brain's goal-assignment records and saved states: the first byte
// names the kind (0 the pre-assigned goals' record, 1 the assign-goals
// record, 2 to 5 the saved states of the pre-assigned, assign-goals,
// attack-player and survival nodes), the rest is read as it. A record that reads goes
// through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, older and newer versions and cut records.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_GoalAssignment.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<ZT_BehaviourParams_BTA_AssignPreAssignedGoals, ZT_BehaviourParams_BTA_AssignGoals>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_AssignPreAssignedGoals, ZT_Behaviour_BTA_AssignGoals,
                        ZT_Behaviour_BTA_AssignAttackPlayerGoals, ZT_Behaviour_BTA_AssignSurvivalGoals>{});
}
