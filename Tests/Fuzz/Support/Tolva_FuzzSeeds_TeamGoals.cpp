// Seeds of the team_goal_assignment_records harness (part of
// tolva_fuzz_seeds): the two records and the three saved states as they are
// written, their older and newer versions and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_GoalAssignment.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// The seed files repeat this declaration, so a changed signature must be changed in them too: a
// stale copy still compiles as another overload and fails at linking.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

// The first argument of Written is the kind: 0 and 1 are parameter records, 2 to 5 saved states
// built on one shared brain.
void TeamGoalAssignmentRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "team_goal_assignment_records";
    Bytes const xPre = Written(0, ZT_BehaviourParams_BTA_AssignPreAssignedGoals());
    Put(kszHarness, "seed_record_pre", xPre);
    Put(kszHarness, "seed_record_pre_v0", WithVersion(xPre, 0));
    // The body stays as the current version writes it and just the number is raised, so the
    // version alone marks this seed as newer.
    Put(kszHarness, "seed_record_pre_newer", WithVersion(xPre, 2));
    Bytes const xGoals = Written(1, ZT_BehaviourParams_BTA_AssignGoals());
    Put(kszHarness, "seed_record_goals", xGoals);
    Put(kszHarness, "seed_record_goals_cut", Cut(xGoals, 3));

    Kovo_Brain xBrain;
    Bytes const xPreState = Written(2, ZT_Behaviour_BTA_AssignPreAssignedGoals(xBrain));
    Put(kszHarness, "seed_state_pre", xPreState);
    Put(kszHarness, "seed_state_pre_newer", WithVersion(xPreState, 2));
    Put(kszHarness, "seed_state_goals", Written(3, ZT_Behaviour_BTA_AssignGoals(xBrain)));
    Bytes const xAttack = Written(4, ZT_Behaviour_BTA_AssignAttackPlayerGoals(xBrain));
    Put(kszHarness, "seed_state_attack", xAttack);
    // The older attack states end earlier, version 2 by one and version 1 by two. A field added at
    // the end of the state has to be allowed for in both cuts.
    Put(kszHarness, "seed_state_attack_v2", WithVersion(Cut(xAttack, 1), 2));
    Put(kszHarness, "seed_state_attack_v1", WithVersion(Cut(xAttack, 2), 1));
    // Version 0 is not shortened: it carries the full current body under the oldest number.
    Put(kszHarness, "seed_state_attack_v0", WithVersion(xAttack, 0));
    Bytes const xSurvival = Written(5, ZT_Behaviour_BTA_AssignSurvivalGoals(xBrain));
    Put(kszHarness, "seed_state_survival", xSurvival);
    Put(kszHarness, "seed_state_survival_v1", WithVersion(Cut(xSurvival, 1), 1));
    Put(kszHarness, "seed_state_survival_newer", WithVersion(xSurvival, 3));
    // The cut is the same as for version 1 above, but the current version stays, so the length no
    // longer agrees with the number.
    Put(kszHarness, "seed_state_survival_cut", Cut(xSurvival, 1));
    // This pairs with seed_state_attack_v2 in the same way: equal length, different version.
    Put(kszHarness, "seed_state_attack_cut", Cut(xAttack, 1));
}
} // namespace Tolva_FuzzSeeds
