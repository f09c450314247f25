// Seeds of the scenery_records harness (part of tolva_fuzz_seeds): the
// scenery records and saved states and the animal movement's saved state
// as they are written, the defender record's and saved state's older
// versions, newer versions, cut records and a saved state out of range.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Animal/ZT_Behaviour_Animal_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryAttacker.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_ScenerySniper.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Writes scenery behaviour parameters and behaviour states with the game's own writers, then
// derives damaged and differently versioned variants from those bytes. The first argument of
// Written is the pick that says which kind of object follows: 0 to 2 for parameter records, 3 to 5
// for the scenery states and 6 for the animal movement. Variants are made from copies, so one
// written record can serve several seeds.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void SceneryRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "scenery_records";
    Put(kszHarness, "seed_attacker_record", Written(0, ZT_BehaviourParams_BTA_SceneryAttacker()));
    ZT_BehaviourParams_BTA_SceneryDefender xDefender;
    // Must be set before Written, since the seeds below all derive from the bytes taken there.
    xDefender.m_bHoldPosition = true;
    Bytes const xDefenderRecord = Written(1, xDefender);
    Put(kszHarness, "seed_defender_record", xDefenderRecord);
    // The version 0 form has a lower version and lacks the last byte, so both change together.
    // seed_defender_record_cut drops the same byte but keeps the version, which makes it a
    // truncated record instead.
    Put(kszHarness, "seed_defender_record_v0", Cut(WithVersion(xDefenderRecord, 0), 1));
    Put(kszHarness, "seed_defender_record_newer", WithVersion(xDefenderRecord, 2));
    Put(kszHarness, "seed_defender_record_cut", Cut(xDefenderRecord, 1));
    Put(kszHarness, "seed_sniper_record_cut", Cut(Written(2, ZT_BehaviourParams_BTA_ScenerySniper()), 2));

    // One brain serves all the behaviours below and is declared first so that it outlives them.
    ZT_Brain_Animal xBrain;
    Put(kszHarness, "seed_attacker_state", Written(3, ZT_Behaviour_BTA_SceneryAttacker(xBrain)));
    Bytes const xDefenderState = Written(4, ZT_Behaviour_BTA_SceneryDefender(xBrain));
    Put(kszHarness, "seed_defender_state", xDefenderState);
    Put(kszHarness, "seed_defender_state_newer", WithVersion(xDefenderState, 2));
    // The state, cover point, target and the three timers follow the base.
    constexpr unsigned int kuDefenderFields = 24;
    // Takes off all six fields of four bytes, 6 * 4 = 24, which leaves the base under version 0.
    Put(kszHarness, "seed_defender_state_v0", Cut(WithVersion(xDefenderState, 0), kuDefenderFields));
    Put(kszHarness, "seed_defender_state_cut", Cut(xDefenderState, 3));
    Bytes xBadState = xDefenderState;
    // Counting 24 back from the end lands on the first byte of the state field, the first field
    // after the base. Writing 3 there goes one past the value 2 in the seed's name, and the length
    // stays the same.
    xBadState[xBadState.size() - kuDefenderFields] = 3;
    Put(kszHarness, "seed_defender_state_past_2", xBadState);
    Put(kszHarness, "seed_sniper_state_cut", Cut(Written(5, ZT_Behaviour_BTA_ScenerySniper(xBrain)), 1));
    Bytes const xAnimal = Written(6, ZT_Behaviour_Animal_Movement(xBrain));
    Put(kszHarness, "seed_animal_movement", xAnimal);
    Put(kszHarness, "seed_animal_movement_newer", WithVersion(xAnimal, 1));
    Put(kszHarness, "seed_animal_movement_cut", Cut(xAnimal, 4));
}
} // namespace Tolva_FuzzSeeds
