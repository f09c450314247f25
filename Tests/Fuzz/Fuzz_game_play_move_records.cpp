// The game's play-move record and saved state and the records and saved
// states of the three small actor actions: the first byte names the kind
// (0 to 3 the play-move, player post-GS2, set fidget override and stop
// move records, 4 to 7 the saved states, in that order), the rest is read
// as it. A record that reads goes through Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: each as it is written, later versions and cut short (no move is
// registered here, so every play-move record is refused).
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetFidgetOverride.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMove.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ZT_BehaviourParams_BTA_PlayMove, ZT_BehaviourParams_BTA_PlayerPostGS2, ZT_BehaviourParams_BTA_SetFidgetOverride,
                          ZT_BehaviourParams_BTA_StopMove>{},
        Tolva_FuzzNodes<ZT_Behaviour_BTA_PlayMove, ZT_Behaviour_BTA_PlayerPostGS2, ZT_Behaviour_BTA_SetFidgetOverride, ZT_Behaviour_BTA_StopMove>{});
}
