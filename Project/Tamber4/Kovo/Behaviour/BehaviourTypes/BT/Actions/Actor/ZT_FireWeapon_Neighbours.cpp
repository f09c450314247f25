/*
 * Answers the fire-weapon node's questions about an actor and passes on its commands, turning each
 * owner guid or brain into a call on the object that really knows. The node goes through Get(),
 * which hands back either the built-in default or whatever Install put in its place; that one
 * pointer is the file's only state. Nothing found is kept between calls: actors, client halves and
 * proxy records are looked up afresh by guid, so an owner that has gone shows up as a failed
 * lookup. A failed lookup gives a neutral value, a false return or a dropped command, which lets
 * the node run on without checking that its owner exists.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FireWeapon_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

namespace ZT_FireWeapon_Neighbours_Local
{
namespace
{
// The default is a plain instance of the class itself, so the base implementations below are what
// runs until something is installed.
ZT_FireWeapon_Neighbours s_xDefault;
ZT_FireWeapon_Neighbours* s_pxCurrent = &s_xDefault;

// Shared entry to the owner's current item for the equipment queries and commands. The count is
// checked before element 0 is taken, so an actor that carries no equipment gives null just like a
// missing actor, and callers need only one test. Only the first equipment is ever looked at.
ZT_Equipment_Interface* Equipment(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->GetEquipmentCount() > 0 ? &pxActor->GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_FireWeapon_Neighbours_Local

// The object is neither copied nor owned here. The caller keeps it alive while it is installed and
// passes null before destroying it, since Get() would otherwise return a reference to a dead
// object. The pointer is swapped without a lock, so install while no brain is updating.
void ZT_FireWeapon_Neighbours::Install(ZT_FireWeapon_Neighbours* pxNeighbours)
{
    using namespace ZT_FireWeapon_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefault;
}

// Can dereference without a check, because the pointer starts at the default and Install replaces
// null with the default.
ZT_FireWeapon_Neighbours& ZT_FireWeapon_Neighbours::Get() { return *ZT_FireWeapon_Neighbours_Local::s_pxCurrent; }

// ---- The current item ------------------------------------------------------------

bool ZT_FireWeapon_Neighbours::IsFirearm(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // False covers three cases alike: no actor, no equipment, or a current item without component
    // 1.
    return pxEquipment && pxEquipment->CurrentHasComponent(1);
}

unsigned int ZT_FireWeapon_Neighbours::GetAmmo(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // Zero means either an empty item or no equipment at all; a caller that would reload on zero
    // has to tell these apart by another query, such as IsFirearm.
    return pxEquipment ? pxEquipment->CurrentAmmoQuantity() : 0u;
}

bool ZT_FireWeapon_Neighbours::IsReloading(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    return pxEquipment && pxEquipment->IsCurrentReloading(true);
}

bool ZT_FireWeapon_Neighbours::IsIdle(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // Without equipment both this and IsReloading are false, so "not reloading" must not be read
    // as "idle and ready".
    return pxEquipment && pxEquipment->IsCurrentIdle(true);
}

int ZT_FireWeapon_Neighbours::GetItemState(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // The fallback 0 is also the stowed state, so an owner without equipment looks like one whose
    // weapon is put away, and a following Unstow then simply does nothing.
    return pxEquipment ? pxEquipment->CurrentState() : 0;
}

unsigned int ZT_FireWeapon_Neighbours::GetCategory(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    return pxEquipment ? pxEquipment->CurrentCategory() : 0u;
}

unsigned int ZT_FireWeapon_Neighbours::GetSlot(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // Uses the equipment's own no-slot value instead of 0, so a missing equipment is not mistaken
    // for an item in slot 0.
    return pxEquipment ? pxEquipment->CurrentInventorySlot() : ZT_Equipment_Interface::kuNoSlot;
}

// Asks the actor's inventory, not the equipment, so it can answer for slots other than the one in
// hand.
bool ZT_FireWeapon_Neighbours::UniqueSlotHoldsItem(unsigned int uOwner, unsigned int uSlot) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    ZT_Inventory const* const pxInventory = pxActor ? pxActor->GetInventory().Get() : nullptr;
    // Index 0 is a valid answer, hence the test for >= 0; a plain truth test would report an item
    // at index 0 as missing and accept a negative result as present.
    return pxInventory && pxInventory->GetUniqueSlotIndex(uSlot) >= 0;
}

float ZT_FireWeapon_Neighbours::GetRange(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner);
    // With a range of 0 no target at a positive distance counts as within reach, so a missing
    // equipment leans towards not firing.
    return pxEquipment ? pxEquipment->CurrentRange() : 0.0f;
}

// This and the other equipment commands below return nothing and are dropped silently without
// equipment. A caller that needs to know whether one took effect has to read the state back, for
// instance through GetItemState or IsReloading.
void ZT_FireWeapon_Neighbours::TakeAim(unsigned int uOwner, unsigned int uState)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->TakeAim(uState);
}

void ZT_FireWeapon_Neighbours::RequestFire(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->RequestWeaponFire();
}

void ZT_FireWeapon_Neighbours::RequestIdle(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->RequestWeaponIdle();
}

void ZT_FireWeapon_Neighbours::RequestReload(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->RequestWeaponReload();
}

void ZT_FireWeapon_Neighbours::QuickReplenish(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->QuickReplenishCurrent();
}

void ZT_FireWeapon_Neighbours::Unstow(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->UnstowWeapon();
}

void ZT_FireWeapon_Neighbours::SwapToSlot(unsigned int uOwner, unsigned int uSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->SwapOnHandToSlot(uSlot);
}

void ZT_FireWeapon_Neighbours::SetAccuracyBoost(unsigned int uOwner, float fBoost)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_FireWeapon_Neighbours_Local::Equipment(uOwner))
        pxEquipment->SetCurrentItemSpreadAIAccuracyBoost(fBoost);
}

// ---- The actor -------------------------------------------------------------------

bool ZT_FireWeapon_Neighbours::GetPosition(unsigned int uOwner, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    if (!pxActor)
        return false;
    // Written only on success; on false the caller's vector keeps its old contents, so the return
    // value must be tested first.
    rxPosition = pxActor->GetPosition();
    return true;
}

void ZT_FireWeapon_Neighbours::SetAimingState(unsigned int uOwner, int iState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetAimingState(iState);
}

int ZT_FireWeapon_Neighbours::GetAimingState(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetAimingState() : 0;
}

void ZT_FireWeapon_Neighbours::PlayAimMove(unsigned int uOwner, unsigned int uType)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->PlayAimMove(uType, false);
}

void ZT_FireWeapon_Neighbours::CancelAimMove(unsigned int uOwner)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->CancelAimMove();
}

unsigned int ZT_FireWeapon_Neighbours::GetAimMoveType(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetAimMoveType() : 0u;
}

int ZT_FireWeapon_Neighbours::GetStance(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The fallback stance is 2, not 0, so a missing actor is reported the same way as one really
    // in stance 2.
    return pxActor ? pxActor->GetCurrentStance() : 2;
}

bool ZT_FireWeapon_Neighbours::IsUsingSpecialistWeaponry(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor && pxActor->IsUsingSpecialistWeaponry();
}

unsigned int ZT_FireWeapon_Neighbours::GetEnemyType(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // Falls back to 12 where most queries here use 0, since 0 would be read as enemy type 0. Keep
    // the two apart when changing it, as callers may compare against specific types.
    return pxActor ? pxActor->GetEnemyType() : 12u;
}

int ZT_FireWeapon_Neighbours::GetDressingAnimation(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetBehaviourDressingAnimation() : 0;
}

// Answered by the brain's own neighbours object, which is installed separately. Replacing this
// class alone leaves that source in place unless this method is overridden too.
bool ZT_FireWeapon_Neighbours::IsFlinching(unsigned int uOwner) const { return Kovo_Project_BrainNeighbours::Get().IsFlinching(uOwner); }

bool ZT_FireWeapon_Neighbours::IsInMelee(unsigned int uOwner) const
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uOwner);
    // Read from the proxy table rather than the server actor, so the answer is as fresh as the
    // owner's record; no record means not in melee.
    return pxRecord && (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagInMelee) != 0;
}

bool ZT_FireWeapon_Neighbours::HasAnimationUpdatedRecently(unsigned int uOwner) const
{
    return ZT_ClientEntity_PhysicalObject::HasAnimationUpdatedRecently(uOwner);
}

bool ZT_FireWeapon_Neighbours::IsLayerInDesiredState(unsigned int uOwner) const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uOwner, true);
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // A missing client half or handler counts as settled. Returning false instead would hold up
    // for good a caller that waits for the layer, as there is no animation that could ever reach
    // the state.
    return !pxHandler || pxHandler->IsInDesiredState(true);
}

bool ZT_FireWeapon_Neighbours::PlaysSequence(Kovo_Project_Brain const& rxBrain, unsigned int uSequenceHash) const
{
    // Hash 0 is a wildcard and takes a different question: whether anything plays at all. For a
    // specific hash the answer is the inverse of "finished", so it relies on what the brain
    // reports for a sequence that was never started.
    return uSequenceHash == 0 ? rxBrain.IsPlayingAnimSequence() : !rxBrain.AnimSequenceIsFinished(uSequenceHash);
}

bool ZT_FireWeapon_Neighbours::GetLauncherMarker(unsigned int uOwner, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uOwner, true);
    return pxClient && pxClient->GetMarkerLocation(0xF650EB61u, rxPosition, rxOrientation);
}

// Joins two sources: the position comes from the owner's proxy record, the axes from the direction
// the brain is aiming. The orientation therefore shows where the soldier means to shoot, not how
// the weapon model is currently turned.
bool ZT_FireWeapon_Neighbours::GetMuzzle(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxPosition,
                                         Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(rxBrain.GetOwnerGuid());
    if (!pxRecord)
        return false;
    rxPosition = pxRecord->m_xPrimaryMarkerPosition;
    Tolva_Maths::OrientationFromDirection(rxOrientation, rxBrain.GetBrainAimDirection());
    return true;
}

// ---- The brain -------------------------------------------------------------------

static_assert(ZT_FireWeapon_Neighbours::kiPeekLeft == PEEK_STATE_LEFT && ZT_FireWeapon_Neighbours::kiPeekRight == PEEK_STATE_RIGHT,
              "the side peeks are the helper's");

// Copies the helper's three values into a small struct, so the node gets a snapshot that does not
// follow later changes and needs no knowledge of the helper's type.
ZT_FireWeapon_Neighbours::CoverPeek ZT_FireWeapon_Neighbours::GetCoverPeek(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Helper_CoverPeek const& rxHelper = rxBrain.GetCoverPeekHelper();
    CoverPeek xPeek;
    xPeek.bAtCoverPoint = rxHelper.IsAtCoverpoint();
    xPeek.iPeekState = rxHelper.peekState;
    xPeek.bSidestepPending = rxHelper.sidestepPending;
    return xPeek;
}

bool ZT_FireWeapon_Neighbours::IsMovementFullyIdle(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMovement = rxBrain.GetMovementBehaviour();
    // No movement behaviour counts as idle, because a soldier without one has no movement to wait
    // for.
    return !pxMovement || pxMovement->IsFullyIdle();
}

unsigned int ZT_FireWeapon_Neighbours::GetBestThreatGuid(Kovo_Project_Brain const& rxBrain, bool bPreferOwn) const
{
    return rxBrain.GetBestThreatGuid(bPreferOwn);
}

Tolva_Vector_3 ZT_FireWeapon_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_FireWeapon_Neighbours::IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const
{
    // The 2.0 is fixed here, so callers of this interface cannot vary it per target.
    return rxBrain.IsAwareOf(uTarget, 2.0f);
}

bool ZT_FireWeapon_Neighbours::CanFireAtTarget(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const
{
    return rxBrain.CanFireAtTarget(uTarget);
}

bool ZT_FireWeapon_Neighbours::TargetIsInRange(Kovo_Project_Brain& rxBrain, unsigned int uTarget, int iSlot) const
{
    return rxBrain.TargetIsInRange(uTarget, iSlot);
}

// Two separate answers: the return value says whether an agent exists for the target,
// rbLineOfSight whether its line of sight passed. A false return leaves rbLineOfSight untouched
// and must not be read as a blocked view.
bool ZT_FireWeapon_Neighbours::GetLOSAgent(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, bool& rbLineOfSight) const
{
    ZT_Knowledge_System_Actor const* const pxKnowledge = rxBrain.GetKnowledgeSystem();
    // The target goes through the brain's ResolveThreat first, so the agent looked up may belong
    // to a different guid than the one passed in.
    ZT_Agent_LOS const* const pxAgent = pxKnowledge ? pxKnowledge->GetLOSAgent(rxBrain.ResolveThreat(uTarget)) : nullptr;
    if (!pxAgent)
        return false;
    rbLineOfSight = pxAgent->HasLOSPassed(0);
    return true;
}

// ---- Other entities --------------------------------------------------------------

bool ZT_FireWeapon_Neighbours::GetTargetHealth(unsigned int uTarget, float& rfHealth) const
{
    // Looks among all physical objects, not just actors, so a target that is not a soldier also
    // has health and a position here.
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uTarget);
    if (!pxObject)
        return false;
    rfHealth = pxObject->GetHealth();
    return true;
}

bool ZT_FireWeapon_Neighbours::GetTargetPosition(unsigned int uTarget, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uTarget);
    if (!pxObject)
        return false;
    rxPosition = pxObject->GetPosition();
    return true;
}

bool ZT_FireWeapon_Neighbours::IsTargetOnLedge(unsigned int uTarget) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uTarget);
    // Needs an actor, because the ledge test works on its traversal state; other physical objects
    // are never on a ledge.
    return pxActor && Kovo_Project_Brain::IsThreatOnLedge(pxActor->GetTraversalState());
}

unsigned int ZT_FireWeapon_Neighbours::GetNumProxyRecords() const { return ZT_Collection_ProxyEntityTable::Get().GetNumRecords(); }

// Meant to be walked with indices from 0 up to GetNumProxyRecords(). The outputs are filled
// together or not at all, so a false return leaves the values of the previous record in the
// caller's variables.
bool ZT_FireWeapon_Neighbours::GetProxyRecord(unsigned int uIndex, Tolva_Vector_3& rxPosition, unsigned int& ruAllegiance,
                                              bool& rbDead) const
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().GetRecord(uIndex);
    if (!pxRecord)
        return false;
    rxPosition = pxRecord->m_xPosition;
    ruAllegiance = pxRecord->m_uAllegiance;
    rbDead = pxRecord->IsDead();
    return true;
}

unsigned int ZT_FireWeapon_Neighbours::GetAllegiance(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // Zero also stands for a missing actor, so two owners that are both gone would compare as
    // having the same allegiance.
    return pxActor ? pxActor->GetAllegianceID() : 0u;
}

bool ZT_FireWeapon_Neighbours::RayHits(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, unsigned int uIgnore,
                                       float fLength, bool& rbEntity) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxStart, rxDirection, uIgnore, fLength);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // A hit exactly at the full length counts as a miss: with fLength 10, a distance of 9.9 is a
    // hit and 10.0 is not. Written as a negated "less than" so that a distance that is not a
    // number also ends up as a miss.
    if (!(xHit.fHitDistance < fLength))
        return false;
    // Guid 0 marks something that is not an entity, such as plain scenery. Set only on a hit, so
    // rbEntity means nothing after a false return.
    rbEntity = xHit.uHitGuid != 0;
    return true;
}

bool ZT_FireWeapon_Neighbours::IsBulletCamBlocking() const
{
    // The shared camera blocks in every mode, the ordinary one only in single player. In
    // multiplayer with just the ordinary camera active the result is false, and shots are still
    // propagated.
    return ZT_Game_Core::IsSharedBulletCamActive() || (ZT_Settings::s_bIsSinglePlayer && ZT_Game_Core::IsBulletCamActive());
}

// ---- Main thread -----------------------------------------------------------------

void ZT_FireWeapon_Neighbours::PlayBark(unsigned int uOwner, unsigned int uCategory) { ZT_Dialogue_Manager::PlayDialogue(uCategory, uOwner); }

// The shooter is taken from the brain's owner guid, and the work is handed to the brain's
// neighbours object, as in IsFlinching.
void ZT_FireWeapon_Neighbours::PropagateShot(Kovo_Project_Brain const& rxBrain, unsigned int uTarget)
{
    Kovo_Project_BrainNeighbours::Get().PropagateVisionAfterShot(rxBrain.GetOwnerGuid(), uTarget);
}
