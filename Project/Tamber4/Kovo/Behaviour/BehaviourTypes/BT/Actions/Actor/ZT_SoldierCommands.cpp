/*
 * Looks the actor up by guid on each call and forwards one order to it, so no pointer is kept
 * between calls and an order for a soldier that has gone is simply dropped. Weapon changes go
 * through a node of the actor's brain, while the swap back goes straight to equipment 0.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierCommands.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

void ZT_SoldierCommands::PlayDressing(unsigned int uOwner, int iAnimation, float fAngle)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, false);
}

void ZT_SoldierCommands::CancelDressing(unsigned int uOwner)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void ZT_SoldierCommands::SetStance(unsigned int uOwner, int iStance)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetStance(iStance, false, false);
}

void ZT_SoldierCommands::RequestWeapon(unsigned int uOwner, unsigned int uWeapon)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    Kovo_Behaviour* const pxNode = pxBrain ? pxBrain->GetChangeWeaponBehaviour() : nullptr;
    // The brain hands back a plain Kovo_Behaviour, so its type is checked before the static_cast;
    // a node of another class would otherwise be used as a weapon-change node.
    if (pxNode && pxNode->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_ChangeWeapon::kuTypeID))
        static_cast<ZT_Behaviour_BTA_ChangeWeapon*>(pxNode)->DoChangeWeapon(uWeapon);
}

void ZT_SoldierCommands::SwapToLastWeapon(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The count is tested first because GetEquipment(0) returns a reference and has no null with
    // which to report an empty list.
    if (!pxActor || pxActor->GetEquipmentCount() == 0)
        return;
    ZT_Equipment_Interface& rxEquipment = pxActor->GetEquipment(0);
    if (rxEquipment.Exists() && rxEquipment.IsMaster())
        rxEquipment.SwapToLastUsedWeapon();
}
