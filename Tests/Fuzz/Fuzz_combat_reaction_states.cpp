// The combat reactions' records and saved states: the first byte names the
// kind (0-4 the records of the charge, alert dismount, minor reaction,
// secondary threat and surprise; 5-9 their saved states, in that order),
// the rest is read as it. A record that reads goes through the shared
// round trip.
// Seeds: each kind as written, every older version, newer versions,
// unknown states, non-finite values and records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AlertDismount.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChargeReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CombatMinorReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SecondaryThreat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Surprise.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_ChargeReaction, ZT_BehaviourParams_BTA_AlertDismount,
                          ZT_BehaviourParams_BTA_CombatMinorReaction, ZT_BehaviourParams_BTA_SecondaryThreat,
                          ZT_BehaviourParams_BTA_Surprise>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_ChargeReaction, ZT_Behaviour_BTA_AlertDismount, ZT_Behaviour_BTA_CombatMinorReaction,
                        ZT_Behaviour_BTA_SecondaryThreat, ZT_Behaviour_BTA_Surprise>{});
}
