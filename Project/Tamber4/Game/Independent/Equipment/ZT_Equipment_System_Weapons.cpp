// ZT_Equipment_System: the weapons carried on the body, shown or hidden as
// the visible aiming state changes.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"

namespace ZT_Equipment_System_WeaponsLocal
{
// 9 and 7 both lie outside the weapon slots 0 and 1. As a slot to leave out they match neither, so
// both carried weapons are changed.
constexpr unsigned int kuNoOnHand = 9;
constexpr unsigned int kuNoType = 7;
constexpr unsigned int kuWeaponSlots = 2;
} // namespace ZT_Equipment_System_WeaponsLocal

unsigned int ZT_Equipment_System::OnHandSlotForVisibility() const
{
    using namespace ZT_Equipment_System_WeaponsLocal;
    if (!m_pxOnHand)
        return kuNoOnHand;
    ZT_ItemType const* const pxType = m_pxOnHand->GetItemType();
    return pxType ? pxType->GetInventorySlot() : kuNoType;
}

// Does nothing when the inventory lacks the type or the item is not a firearm.
void ZT_Equipment_System::SetPerceptWeaponAttachmentVisibility(unsigned int uTypeHash, bool bVisible)
{
    auto* const pxItem = dynamic_cast<ZT_ActiveItem*>(m_rxInventory.GetActiveItem(uTypeHash, false));
    if (ZT_ActiveItem_Firearm* const pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr)
        pxFirearm->SetWeaponAttachmentVisibility(bVisible);
}

// uSlot is the slot to leave alone, normally that of the weapon in hand. With slot 0 in hand only
// slot 1 changes; a hash of 0 marks an empty slot and is skipped.
void ZT_Equipment_System::ChangeWeaponVisibilityState(unsigned int uSlot, bool bVisible)
{
    for (unsigned int u = 0; u < ZT_Equipment_System_WeaponsLocal::kuWeaponSlots; ++u)
        if (u != uSlot)
            if (unsigned int const uType = m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(u)))
                SetPerceptWeaponAttachmentVisibility(uType, bVisible);
}

// Runs only for a player on a client. The tests are ordered by rank: a projectile launcher in hand
// stops any change, then an owner that hides its weapons wins, then a camera that is not swapped
// shows them.
void ZT_Equipment_System::HandleAimstateChange(unsigned int uOld, unsigned int uNew)
{
    if (m_bServer || !m_bPlayer)
        return;
    ZT_ItemType const* const pxOnHand = m_pxOnHand ? m_pxOnHand->GetItemType() : nullptr;
    if (pxOnHand && pxOnHand->GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER)
        return;
    unsigned int const uSlot = OnHandSlotForVisibility();
    if (Neighbours().OwnerHidesCarriedWeapons(*this))
        return ChangeWeaponVisibilityState(uSlot, false);
    if (!m_bCameraOffsetSwapped)
        return ChangeWeaponVisibilityState(uSlot, true);
    // With the camera swapped only some changes count: 0 to 2 hides, 2 to 0 shows, leaving 1 shows
    // whatever follows, and 2 to 3 changes nothing.
    if ((uOld == 0 || uOld == 3) && uNew == 2)
        ChangeWeaponVisibilityState(uSlot, false);
    else if ((uOld == 2 && uNew == 0) || uOld == 1)
        ChangeWeaponVisibilityState(uSlot, true);
}
