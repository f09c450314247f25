// The radial menu's default equipment answers: the local player's hands
// (equipment copy 0 of its client actor) and its inventory's usage modes.
// Without a player actor the facts are the neutral ones and changes go
// nowhere.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

namespace ZT_Actor_RadialMenu_EquipmentAnswers_Local
{
namespace
{
// Looks the hands up afresh on each call through Get(), so an installed neighbours object decides
// which actor is used. The result points into the actor and is used at once, not stored. Null
// covers both a missing actor and an equipment copy 0 that does not exist.
ZT_Equipment_Interface* RadialMenuHands()
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Actor_RadialMenu_Neighbours::Get().GetPlayerActor();
    return pxActor && pxActor->GetEquipment(0).Exists() ? &pxActor->GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_Actor_RadialMenu_EquipmentAnswers_Local

namespace RadialMenuEquipment = ZT_Actor_RadialMenu_EquipmentAnswers_Local;

// A snapshot taken in one call. Without hands the struct's own initialisers go back untouched:
// empty hands true, 10 seconds in state, on-hand visible state 2.
ZT_Actor_RadialMenu_Neighbours::EquipmentFacts ZT_Actor_RadialMenu_Neighbours::GetEquipmentFacts()
{
    EquipmentFacts xFacts;
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    if (!pxHands)
        return xFacts;
    xFacts.bHeldForThrow = pxHands->IsCurrentHeldForThrow();
    xFacts.bThrowing = pxHands->IsCurrentBeingThrown(true, true, true, true);
    xFacts.bPlacing = pxHands->IsCurrentBeingPlaced();
    xFacts.bTripMineHeld = pxHands->IsHoldingTripmine();
    xFacts.bEmptyHands = pxHands->CurrentTypeID() == ZT_Equipment_Interface::kuEmptyHands;
    xFacts.fTimeInState = pxHands->CurrentTimeInState();
    // The states are stored as plain unsigned ints, so the header that declares EquipmentFacts
    // needs no equipment types.
    xFacts.uOnHandVisibleState = static_cast<unsigned int>(pxHands->OnHandStateVisible());
    xFacts.uOffHandState = static_cast<unsigned int>(pxHands->OffHandState());
    xFacts.uOffHandItem = pxHands->OffHandTypeID();
    return xFacts;
}

void ZT_Actor_RadialMenu_Neighbours::CancelEquipmentUse()
{
    if (ZT_Equipment_Interface* const pxHands = RadialMenuEquipment::RadialMenuHands())
        pxHands->RequestEquipmentUseCancellation();
}

void ZT_Actor_RadialMenu_Neighbours::SwapOnHandToSlot(unsigned int uInventorySlot)
{
    if (ZT_Equipment_Interface* const pxHands = RadialMenuEquipment::RadialMenuHands())
        pxHands->SwapOnHandToSlot(uInventorySlot);
}

// Reads the slot from the same hands it then advances, so the mode change lands on whatever is in
// the on-hand slot at that moment. NextUsageMode below goes by item type through the inventory
// instead.
void ZT_Actor_RadialMenu_Neighbours::NextOnHandSlotUsageMode()
{
    if (ZT_Equipment_Interface* const pxHands = RadialMenuEquipment::RadialMenuHands())
        pxHands->NextOnHandSlotUsageMode(pxHands->OnHandInventorySlot());
}

void ZT_Actor_RadialMenu_Neighbours::SwapOffHandToTypeID(unsigned int uTypeID)
{
    if (ZT_Equipment_Interface* const pxHands = RadialMenuEquipment::RadialMenuHands())
        pxHands->SwapOffHandToTypeID(uTypeID);
}

void ZT_Actor_RadialMenu_Neighbours::NextOffHandUsageMode()
{
    if (ZT_Equipment_Interface* const pxHands = RadialMenuEquipment::RadialMenuHands())
        pxHands->NextOffHandUsageMode();
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetOffHandEffectiveType()
{
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    return pxHands ? pxHands->OffHandEffectiveTypeID() : 0u;
}

// Answers kuNoSlot rather than 0 without hands, because 0 is a real inventory slot. The type and
// quantity getters around it can use 0 for nothing.
unsigned int ZT_Actor_RadialMenu_Neighbours::GetOnHandInventorySlot()
{
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    return pxHands ? pxHands->OnHandInventorySlot() : ZT_Equipment_Interface::kuNoSlot;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetOnHandAmmoType()
{
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    return pxHands ? pxHands->OnHandAmmoTypeID() : 0u;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetOnHandAmmoQuantity()
{
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    return pxHands ? pxHands->OnHandAmmoQuantity() : 0u;
}

unsigned int ZT_Actor_RadialMenu_Neighbours::GetCurrentAmmoTypeID()
{
    ZT_Equipment_Interface const* const pxHands = RadialMenuEquipment::RadialMenuHands();
    return pxHands ? pxHands->CurrentAmmoTypeID() : 0u;
}

// Needs the actor and its inventory but not the hands, so it still works when equipment copy 0
// does not exist. Type 0 means no item and is dropped before the actor is used.
void ZT_Actor_RadialMenu_Neighbours::NextUsageMode(unsigned int uTypeID)
{
    // Asks this object's own virtual GetPlayerActor, while RadialMenuHands asks the one Get()
    // returns.
    ZT_ClientEntity_Actor* const pxActor = GetPlayerActor();
    if (uTypeID && pxActor && pxActor->GetInventory().Exists())
        pxActor->GetInventory().NextUsageMode(uTypeID, true, true);
}
