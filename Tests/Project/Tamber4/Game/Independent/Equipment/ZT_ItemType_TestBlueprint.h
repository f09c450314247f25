#pragma once
// The item blueprint of a published type, for the equipment tests: its
// metatype, inventory slot and components set; the test adds the rest.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

namespace zt_equipment_testtypes
{
inline Tolva_Blueprint& ItemType(unsigned int uHash, int iSlot, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    return rxBP;
}
} // namespace zt_equipment_testtypes
