/*
 * Answers questions about a soldier's held item and inventory, and passes on swap, reload and aim
 * commands, by looking the actor up from its owner guid on each call. Two helpers, MasterInventory
 * and MasterEquipment, do the lookup and the authority checks and return null on failure, which
 * each inventory or equipment method turns into its own fallback. The aiming command, the enemy
 * type and the aim-move query go to the actors directly instead. The one state shared here is the
 * installed object pointer, which Get reads on every call.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

namespace ZT_WeaponHands_Local
{
namespace
{
constexpr unsigned int kuFirearmComponent = 1;
constexpr unsigned int kuOtherEnemyType = 12;

ZT_WeaponHands g_xDefault;
// Null means the default object is in use. The pointer is borrowed, so an installed object must
// stay alive until another one, or null, is installed.
ZT_WeaponHands* g_pxInstalled = nullptr;

// The result points into the actor itself, so use it within the call and don't store it: it is
// good only as long as that actor exists.
ZT_Inventory_Interface const* MasterInventory(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The order matters: the actor is tested before its inventory is touched, and the inventory
    // must exist before it is asked whether it is the master.
    if (!pxActor || !pxActor->GetInventory().Exists() || !pxActor->GetInventory().IsMaster())
        return nullptr;
    return &pxActor->GetInventory();
}

ZT_Equipment_Interface* MasterEquipment(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The count is tested first because GetEquipment returns a reference, which leaves no null to
    // check for an actor with no equipment.
    if (!pxActor || pxActor->GetEquipmentCount() == 0)
        return nullptr;
    ZT_Equipment_Interface& rxEquipment = pxActor->GetEquipment(0);
    return rxEquipment.Exists() && rxEquipment.IsMaster() ? &rxEquipment : nullptr;
}
} // namespace
} // namespace ZT_WeaponHands_Local

using namespace ZT_WeaponHands_Local;

void ZT_WeaponHands::Install(ZT_WeaponHands* pxHands) { g_pxInstalled = pxHands; }
ZT_WeaponHands& ZT_WeaponHands::Get() { return g_pxInstalled ? *g_pxInstalled : g_xDefault; }

bool ZT_WeaponHands::HasMasterInventory(unsigned int uOwner) const { return MasterInventory(uOwner) != nullptr; }

bool ZT_WeaponHands::HasUniqueItem(unsigned int uOwner, unsigned int uSlot) const
{
    ZT_Inventory_Interface const* const pxInventory = MasterInventory(uOwner);
    return pxInventory && pxInventory->HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(uSlot));
}

// True means that the slot has an item type, not that the band is usable. A type without firearm
// data returns true with bFirearm false and a band of 0 to 0, so test bFirearm before comparing
// distances.
bool ZT_WeaponHands::GetSlotRanges(unsigned int uOwner, unsigned int uSlot, Ranges& rxRanges) const
{
    // Clears whatever an earlier call left in the caller's struct, so a false return never leaves
    // an old band behind.
    rxRanges = Ranges();
    ZT_Inventory_Interface const* const pxInventory = MasterInventory(uOwner);
    ZT_ItemType const* const pxType = pxInventory ? pxInventory->GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(uSlot)) : nullptr;
    if (!pxType)
        return false;
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    // A missing store or active type ends in a null pxFirearm, not in a failure: the slot is still
    // reported as filled.
    ZT_ActiveType const* const pxActive = pxStore ? pxStore->GetActiveType(pxType->GetTypeID()) : nullptr;
    ZT_ActiveType_Firearm const* const pxFirearm = pxActive ? pxActive->GetFirearm() : nullptr;
    if (pxFirearm)
    {
        rxRanges.bFirearm = true;
        rxRanges.fMin = pxFirearm->Get(ZT_ActiveType_Firearm::F_RANGE_AI_EFFECTIVE_MIN);
        rxRanges.fMax = pxFirearm->Get(ZT_ActiveType_Firearm::F_RANGE_AI_EFFECTIVE_MAX);
    }
    return true;
}

bool ZT_WeaponHands::HasMasterEquipment(unsigned int uOwner) const { return MasterEquipment(uOwner) != nullptr; }

unsigned int ZT_WeaponHands::CurrentInventorySlot(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment ? pxEquipment->CurrentInventorySlot() : kuNoSlot;
}

bool ZT_WeaponHands::IsCurrentIdle(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    // Missing equipment counts as idle, whereas the other yes-or-no equipment queries answer false
    // for it. A caller that needs a real item must also ask HasCurrentItem.
    return !pxEquipment || pxEquipment->IsCurrentIdle(true);
}

bool ZT_WeaponHands::IsCurrentSwapping(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment && pxEquipment->IsCurrentSwapping();
}

void ZT_WeaponHands::SwapOnHandToSlot(unsigned int uOwner, unsigned int uSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = MasterEquipment(uOwner))
        pxEquipment->SwapOnHandToSlot(uSlot);
}

float ZT_WeaponHands::OnHandLastEquipTime(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    // Test the sign before using the age: with no equipment, -1 passes a check such as "less than
    // 2 seconds" as if the item had just been equipped.
    return pxEquipment ? pxEquipment->OnHandLastEquipTime() : -1.0f;
}

bool ZT_WeaponHands::HasCurrentItem(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment && pxEquipment->HasCurrentItem();
}

bool ZT_WeaponHands::IsCurrentFirearm(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment && pxEquipment->CurrentHasComponent(kuFirearmComponent);
}

bool ZT_WeaponHands::IsCurrentFull(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment && pxEquipment->IsCurrentFull();
}

void ZT_WeaponHands::RequestWeaponReload(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = MasterEquipment(uOwner))
        pxEquipment->RequestWeaponReload();
}

unsigned int ZT_WeaponHands::RequestedAimingState(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = MasterEquipment(uOwner);
    return pxEquipment ? pxEquipment->CurrentAimingState() : 0u;
}

// Goes to the server actor, so it takes effect without master equipment too. RequestedAimingState
// reads the equipment instead and would answer 0 for that same soldier.
void ZT_WeaponHands::SetAimingState(unsigned int uOwner, int iState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetAimingState(iState);
}

unsigned int ZT_WeaponHands::EnemyType(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetEnemyType() : kuOtherEnemyType;
}

// Looks up the client actor, so the answer is false when only the server actor exists. A sequence
// that is still waiting to start counts as playing.
bool ZT_WeaponHands::PlaysAimMoveSequence(unsigned int uOwner) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    return pxClient && ZT_ServerActor_AIHookNeighbours::Get().IsSequenceRunningOrWaiting(*pxClient, kuAimMoveSequence);
}
