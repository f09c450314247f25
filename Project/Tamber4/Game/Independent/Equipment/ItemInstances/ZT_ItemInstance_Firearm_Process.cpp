// The processing of a firearm's reload and ammunition-change instances.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ItemInstance_Firearm_ProcessLocal
{
// Rifles to vehicle guns, and projectile launchers, reload; turrets do not.
static bool ReloadingCategory(unsigned int uCategory)
{
    return (uCategory >= ZT_ITEMCATEGORY_RIFLE && uCategory <= ZT_ITEMCATEGORY_VEHICLE_SECONDARY_GUN) ||
           uCategory == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER;
}
} // namespace ZT_ItemInstance_Firearm_ProcessLocal

bool ZT_ItemInstance_Reload::DoProcess()
{
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    // The master's own reload moved its rounds as it went; the server
    // applies a client's here.
    if (!pxFirearm || !pxItem->IsServer() || pxItem->IsMaster())
        return true;
    pxFirearm->ApplyReloadInstance(m_xData.m_ucEmptyMagazineFirst != 0,
                                   ZT_ItemInstance_Firearm_ProcessLocal::ReloadingCategory(GetCategory()));
    m_xData.m_ucEmptyMagazineFirst = 0;
    return true;
}

bool ZT_ItemInstance_AmmoChange::DoProcess()
{
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    if (!pxFirearm)
        return true;
    if (!pxFirearm->ApplyAmmoChangeInstance(m_xData.m_uAmmoIndex, m_xData.m_uMagazineRounds, m_xData.m_ucKeepMagazineCount != 0))
    {
        Tolva_CommandConsole::Printf("Ammunition change refused: type index %u past the item's %u types", m_xData.m_uAmmoIndex,
                                     pxFirearm->NumAmmoTypes());
        return false;
    }
    return true;
}
