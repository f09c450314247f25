// An inventory's drops as client ephemera, the removals' drop, sound and
// hidden attachment by default.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"

#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_ClothingItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_Inventory_Ephemera_Local
{
namespace
{
// Below this a direction (or its cross with up) has no heading.
constexpr float kfTinySqd = 1e-12f;

// Where the item leaves from and what it rides on: false (outputs
// untouched) when no marker of it is found.
bool FindDropMarker(ZT_Inventory_Item const& rxItem, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, unsigned int& ruTied,
                    unsigned int uOwnerGuid)
{
    if (auto const* const pxClothing = dynamic_cast<ZT_ClothingItem const*>(&rxItem))
    {
        // Clothing is tied to its owner before the marker is looked up. The tie therefore holds
        // even when there is no percept or no marker, and the caller then drops the item from the
        // owner's position.
        ruTied = uOwnerGuid;
        ZT_ClothingPercept const* const pxPercept = pxClothing->GetPercept();
        return pxPercept && pxPercept->GetMarkerLocationFromPhysicalObject(pxPercept->GetCurrentMarker(), rxPosition, rxOrientation);
    }
    // An item that is neither clothing nor active leaves both pointers below null and so ends in
    // the false return. This path does not write ruTied, so an active item keeps the caller's
    // kuNoAttachment.
    auto const* const pxActive = dynamic_cast<ZT_ActiveItem const*>(&rxItem);
    ZT_ActiveItem_Percept const* const pxPercept = pxActive ? pxActive->GetPercept() : nullptr;
    ZT_ActiveType const* const pxType = pxActive ? pxActive->GetActiveType() : nullptr;
    if (!pxPercept || !pxType)
        return false;
    // The comparison relies on the order of the item states: ZT_ITEMSTATE_EQUIP and those after it
    // count as in the hand, and those before it as stowed. A new state must be placed in the enum
    // with this in mind.
    unsigned int const uMarker = pxActive->GetState() >= ZT_ITEMSTATE_EQUIP ? pxType->GetOffHandMarker() : pxType->GetStowedMarker();
    return pxPercept->GetMarkerLocationFromAttachment(uMarker, 0, rxPosition, rxOrientation);
}
} // namespace
} // namespace ZT_Inventory_Ephemera_Local

void ZT_Inventory_Neighbours::Drop(ZT_Inventory& rxInventory, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                   unsigned int, unsigned int uExtraValue, Tolva_Vector_3 const& rxDirection, float fSpeed) const
{
    ZT_Inventory_Item const* const pxItem = rxInventory.GetItem(uType);
    // A null item may be passed on here, because DropEphemeron tests for it. The pickup path has
    // its own test below, and a drop type that is neither of the two creates nothing.
    if (eDrop == ZT_INVENTORY_DROP_EPHEMERON)
        rxInventory.DropEphemeron(pxItem, rxDirection, fSpeed, ZT_Inventory::kfDropSpin);
    if (eDrop != ZT_INVENTORY_DROP_PICKUP || !pxItem)
        return;
    ZT_ItemType const* const pxType = pxItem->GetItemType();
    // Testing the meta type is what makes the static_cast below valid, since only a type marked
    // active is treated as a ZT_ActiveType.
    bool const bFirearm =
        pxType && pxType->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE && pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM);
    ZT_ActiveType_Firearm const* const pxFirearm = bFirearm ? static_cast<ZT_ActiveType const*>(pxType)->GetFirearm() : nullptr;
    unsigned int uAmmoType = 0;
    // The ammo type is filled in just for firearms from a player-owned inventory. Other drops pass
    // 0.
    if (pxFirearm && rxInventory.HasFlag(ZT_Inventory::FLAG_PLAYER_OWNED))
        uAmmoType = pxFirearm->AmmoTypeID(GetCurrentAmmoIndex(*pxItem));
    // For a firearm the extra value takes the place of the quantity. With uQuantity 1 and
    // uExtraValue 12, a firearm's pickup is given 12 and another item's pickup is given 1.
    rxInventory.DropPickup(pxItem, bFirearm ? uExtraValue : uQuantity, uAmmoType, rxDirection, fSpeed, ZT_Inventory::kfDropSpin);
}

void ZT_Inventory_Neighbours::PlaySound(ZT_Inventory const& rxInventory, unsigned int uEvent) const
{
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent);
    // An event that is not in the storage is skipped silently, so a removal goes on without its
    // sound.
    if (!pxEvent)
        return;
    Tolva_Vector_3 xPosition;
    rxInventory.GetOwnerPosition(xPosition);
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, rxInventory.GetOwnerGuid(), 1.0f);
}

void ZT_Inventory_Neighbours::HideAttachment(ZT_Inventory&, ZT_Inventory_Item& rxItem) const
{
    // Only active items have an attachment to stow here. For clothing and other items the cast
    // gives null and the call does nothing.
    auto* const pxActive = dynamic_cast<ZT_ActiveItem*>(&rxItem);
    if (ZT_ActiveItem_Percept* const pxPercept = pxActive ? pxActive->GetPercept() : nullptr)
        pxPercept->StowAttachment(true);
}

void ZT_Inventory_Neighbours::CreateEphemeron(ZT_ItemType const& rxType, Tolva_Vector_3 const& rxPosition,
                                              Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                              Tolva_Vector_3 const& rxSpin, unsigned int uTiedGuid) const
{
    ZT_ClientEntity_Ephemeron::Create(&rxType, rxPosition, rxOrientation, rxVelocity, rxSpin, ZT_EPHEMERON_CASE, uTiedGuid);
}

void ZT_Inventory::DropEphemeron(ZT_Inventory_Item const* pxItem, Tolva_Vector_3 const& rxDirection, float fSpeed, float fSpin) const
{
    using namespace ZT_Inventory_Ephemera_Local;
    // Ephemera belong to the client, so an inventory flagged as the server's creates none. An item
    // without a type is skipped too, because the type is dereferenced at the end to create the
    // ephemeron.
    if (HasFlag(FLAG_SERVER) || !pxItem || !pxItem->GetItemType())
        return;
    Tolva_Vector_3 xPosition;
    // The owner's position is the fallback and must be written before FindDropMarker, which
    // overwrites it when a marker is found. That is why its result can be ignored.
    GetOwnerPosition(xPosition);
    Tolva_Matrix_3x3 xOrientation;
    unsigned int uTied = ZT_ClientEntity_Ephemeron::kuNoAttachment;
    FindDropMarker(*pxItem, xPosition, xOrientation, uTied, GetOwnerGuid());
    Tolva_Vector_3 xVelocity;
    // The test avoids normalising a vector of almost no length; 1e-12 squared corresponds to a
    // length of 1e-6. The direction's own length does not affect the speed: (3, 0, 4) with fSpeed
    // 2 gives (1.2, 0, 1.6).
    if (rxDirection.MagnitudeSqd() > kfTinySqd)
        xVelocity = rxDirection.GetNormalised() * fSpeed;
    // A turn of 1 radian about direction x up, as angles, times the spin.
    Tolva_Vector_3 xSpin;
    // The cross with up has no y part, so the item tumbles about a horizontal axis at right angles
    // to its flight. A direction straight up or down gives a zero cross and leaves the spin unset,
    // though the velocity still applies.
    Tolva_Vector_3 xAxis = rxDirection.Cross(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    if (xAxis.MagnitudeSqd() > kfTinySqd)
    {
        xAxis.Normalise();
        // A quaternion holds half the angle, so these are the sine and cosine of 0.5 for a turn of
        // 1 radian. The two constants must change together, as their squares have to add up to 1,
        // and the axis must already have unit length.
        float const fSin = 0.47942555f;
        Tolva_Euler_3 const xTurn(Tolva_Quat(xAxis.x * fSin, xAxis.y * fSin, xAxis.z * fSin, 0.87758255f).GetMatrix());
        xSpin = Tolva_Vector_3(xTurn.x, xTurn.y, xTurn.z) * fSpin;
    }
    // Creation goes through the neighbours rather than straight to the ephemeron class, so a
    // replacement for CreateEphemeron also receives these drops.
    Neighbours().CreateEphemeron(*pxItem->GetItemType(), xPosition, xOrientation, xVelocity, xSpin, uTied);
}
