#pragma once
// Item type blueprints for equipment tests: a published item of a metatype,
// slot and component set, in the store's blueprint type.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

namespace zt_itemtype_test
{
inline Tolva_Blueprint& AddItemType(unsigned int uHash, int iSlot, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    return rxBP;
}
} // namespace zt_itemtype_test
