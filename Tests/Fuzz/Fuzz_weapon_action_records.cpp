// The hand actions' records: the weapon-change, sniper weapon-change and
// reload parameter records as tree data holds them, and the saved records
// of the look handler, weapon-change, sniper weapon-change and reload
// nodes. The first u32 picks the kind (0 to 6, in that order), the rest
// is its record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each kind as it writes itself, the look handler at versions 1000
// and 1001, a version-0 weapon-change node, a version-1 weapon-change
// record, a version-3 reload node and a newer reload node.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeaponSniper.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReloadWeapon.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<Kovo_Brain>(pData, uSize,
                                                Tolva_FuzzRecords<ZT_BehaviourParams_BTA_ChangeWeapon,
                                                                ZT_BehaviourParams_BTA_ChangeWeaponSniper,
                                                                ZT_BehaviourParams_BTA_ReloadWeapon>{},
                                                Tolva_FuzzNodes<ZT_Behaviour_BTA_LookHandler,
                                                                ZT_Behaviour_BTA_ChangeWeapon,
                                                                ZT_Behaviour_BTA_ChangeWeaponSniper,
                                                                ZT_Behaviour_BTA_ReloadWeapon>{});
}
