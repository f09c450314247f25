// The scenery actors' records and saved states, and the animal movement's
// saved state: the first byte names the kind (0 to 2 the attacker, defender
// and sniper records, 3 to 5 their saved states, 6 the animal movement),
// the rest is read as it. A record that reads goes through
// Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, older and newer versions and cut records.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Animal/ZT_Behaviour_Animal_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryAttacker.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_ScenerySniper.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<ZT_Brain_Animal, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_SceneryAttacker, ZT_BehaviourParams_BTA_SceneryDefender,
                          ZT_BehaviourParams_BTA_ScenerySniper>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_SceneryAttacker, ZT_Behaviour_BTA_SceneryDefender, ZT_Behaviour_BTA_ScenerySniper,
                        ZT_Behaviour_Animal_Movement>{});
}
