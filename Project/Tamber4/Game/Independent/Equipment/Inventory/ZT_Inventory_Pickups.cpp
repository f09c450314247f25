// ZT_Inventory: the server's drop of a carried item as a pickup, and the
// default neighbours it asks.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

namespace ZT_Inventory_Pickups_Local
{
// Name of the parameter in an item type's blueprint whose hash value names the blueprint the
// pickup is created from.
constexpr unsigned int kuPickupBlueprintHash = Tolva_GetHashID("Inventory.Pickup");
// Where a carried item that is not in hand leaves from: the chest.
constexpr unsigned int kuChestMarker = 0xE5A85D03u;
// Passed for every pickup CreatePickup makes; no team is taken from the inventory or its owner.
constexpr unsigned int kuDropTeam = 2;
constexpr unsigned int kuNoDropper = 999;
// Compared with a squared length, so it stands for a direction about 1e-6 long.
constexpr float kfTinySqd = 1e-12f;
} // namespace ZT_Inventory_Pickups_Local

bool ZT_Inventory_Neighbours::OwnerMarkerPosition(ZT_Inventory const& rxInventory, unsigned int uMarker, Tolva_Vector_3& rxPosition) const
{
    // The owner is looked up by guid on each call and no pointer is kept. With no such object the
    // test stops before the marker query, so rxPosition keeps what the caller put there;
    // DropPickup relies on that for its fallback position.
    ZT_ClientEntity_PhysicalObject const* const pxOwner = ZT_ClientEntity_PhysicalObject::Find(rxInventory.GetOwnerGuid());
    return pxOwner && pxOwner->GetMarkerPosition(uMarker, rxPosition);
}

bool ZT_Inventory_Neighbours::OwnerPerceptsSwapHands(ZT_Inventory const& rxInventory) const
{
    // The answer comes from the client actor even though DropPickup runs for the server. Without
    // one the answer is false, which makes DropPickup use the right hand marker.
    ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientEntity_Actor::FindActor(rxInventory.GetOwnerGuid());
    if (!pxOwner)
        return false;
    // One piece of equipment with swapped hands is enough to answer for the whole actor.
    for (unsigned int u = 0; u < ZT_ClientEntity_PhysicalObject::kuMaxEquipment; ++u)
        if (pxOwner->GetEquipment(u).ItemPerceptHandsSwapped())
            return true;
    return false;
}

// The clothing type's marker point as the first of the owner's client
// actor's equipment copies (those it holds) whose percepts place it.
bool ZT_Inventory_Neighbours::GetClothingMarkerAxis(ZT_Inventory const& rxInventory, ZT_Inventory_Item const& rxItem,
                                                    Tolva_Vector_3& rxAxis) const
{
    ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientEntity_Actor::FindActor(rxInventory.GetOwnerGuid());
    ZT_ItemType const* const pxType = rxItem.GetItemType();
    // A marker point of 0 counts as none, so such a type is turned down before the equipment is
    // searched.
    if (!pxOwner || !pxType || pxType->GetMarkerPoint() == 0)
        return false;
    for (unsigned int u = 0; u < ZT_ClientEntity_PhysicalObject::kuMaxEquipment; ++u)
    {
        ZT_Equipment_Interface const& rxEquipment = pxOwner->GetEquipment(u);
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        // Exists is tested first, so the percept query is made only on equipment slots that are in
        // use.
        if (rxEquipment.Exists() && rxEquipment.GetMarkerPositionFromPercept(pxType->GetMarkerPoint(), xPosition, xOrientation))
        {
            // The axis is the first column of the marker's orientation. The position has to be
            // received from the query but is not used, and rxAxis is written only on success.
            rxAxis = xOrientation.GetColumn(0);
            return true;
        }
    }
    return false;
}

bool ZT_Inventory_Neighbours::CreatePickup(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                           Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxSpin, unsigned int uBlueprint,
                                           unsigned int uQuantity, unsigned int uAmmoType, unsigned int uItemType) const
{
    using namespace ZT_Inventory_Pickups_Local;
    // The caller learns only whether a pickup was made; the entity itself is not handed back.
    return ZT_ServerEntity_Pickup::Create(Tolva_Entity_System::GetCreatedByGameGuid(), rxPosition, rxOrientation, rxVelocity, rxSpin,
                                          uBlueprint, static_cast<int>(uQuantity), kuDropTeam, false, true, kuNoDropper, uAmmoType,
                                          uItemType) != nullptr;
}

void ZT_Inventory::DropPickup(unsigned int uType, unsigned int uQuantity, unsigned int uAmmoType, Tolva_Vector_3 const& rxDirection,
                              float fSpeed, float fSpin) const
{
    // The looked-up pointer goes on unchecked, because the overload below copes with a null item.
    DropPickup(GetItem(uType), uQuantity, uAmmoType, rxDirection, fSpeed, fSpin);
}

void ZT_Inventory::DropPickup(ZT_Inventory_Item const* pxItem, unsigned int uQuantity, unsigned int uAmmoType,
                              Tolva_Vector_3 const& rxDirection, float fSpeed, float fSpin) const
{
    using namespace ZT_Inventory_Pickups_Local;
    // The cast gives null both for a null item and for one that is not an active item. Either
    // still goes on to CreatePickup, with blueprint 0, item type 0 and the chest marker.
    auto const* const pxActive = dynamic_cast<ZT_ActiveItem const*>(pxItem);
    // Off-hand items are never dropped as pickups, and an inventory without the server flag
    // creates none.
    if (!HasFlag(FLAG_SERVER) || (pxActive && pxActive->IsOffHandType()))
        return;
    Tolva_Vector_3 xPosition;
    // The owner's own position is the starting value, used when there is no marker to ask for or
    // it cannot be found.
    GetOwnerPosition(xPosition);
    unsigned int uBlueprint = 0;
    unsigned int uItemType = 0;
    unsigned int uMarker = kuChestMarker;
    ZT_ActiveType const* const pxType = pxActive ? pxActive->GetActiveType() : nullptr;
    if (pxActive && pxType)
    {
        Tolva_Blueprint const* const pxBlueprint = pxType->GetBlueprint();
        uBlueprint = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuPickupBlueprintHash, 0) : 0u;
        // The type ID travels with the pickup only when a player owns the inventory; otherwise 0
        // is passed.
        uItemType = HasFlag(FLAG_PLAYER_OWNED) ? pxType->GetTypeID() : 0u;
        // An item that is out leaves the right hand, or the left one while
        // the owner's percepts have swapped hands.
        if (pxActive->GetState() < ZT_ITEMSTATE_EQUIP)
            uMarker = pxType->GetStowedMarker();
        else
            uMarker = Neighbours().OwnerPerceptsSwapHands(*this) ? pxType->GetLeftHandMarker() : pxType->GetRightHandMarker();
    }
    // The pickup gets the matrix's default orientation; neither the marker nor the throw direction
    // turns it.
    Tolva_Matrix_3x3 const xOrientation;
    ZT_Inventory_Neighbours const& rxN = Neighbours();
    // Marker 0 means the type names none for this case, so the drop stays at the owner's position.
    // The result is ignored because xPosition already holds that fallback.
    if (uMarker)
        rxN.OwnerMarkerPosition(*this, uMarker, xPosition);
    Tolva_Vector_3 xAlong;
    // Normalising divides by the length, so a direction close to zero is left out and xAlong keeps
    // its default value.
    if (rxDirection.MagnitudeSqd() > kfTinySqd)
        xAlong = rxDirection.GetNormalised();
    // Velocity and spin share one axis. A direction of (0, 0, 2) becomes (0, 0, 1), so speed 5 and
    // spin 3 give (0, 0, 5) and (0, 0, 3); the length of rxDirection has no effect on either.
    rxN.CreatePickup(xPosition, xOrientation, xAlong * fSpeed, xAlong * fSpin, uBlueprint, uQuantity, uAmmoType, uItemType);
}
