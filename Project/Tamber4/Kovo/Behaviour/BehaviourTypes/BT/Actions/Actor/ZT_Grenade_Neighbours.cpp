/*
 * Supplies grenade actions with what they need to know about the thrower, projectiles, sounds and
 * movement, and passes on their orders. Equipment, inventory and movement are reached through the
 * brain, whereas actors, projectiles and allegiances are looked up by guid at the time of the
 * call. Queries that fill a structure return false and leave it as it was when their subject is
 * missing, and orders with no one to carry them out are dropped without a report. A throw takes
 * several calls: SwapOffHandTo, a wait on IsSwappingOffHandTo and GetOffHandItem, Throw, then
 * IsThrowing and GetLastCreatedEntity to follow it up. One current object, swapped by Install,
 * answers for all brains.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"

namespace ZT_Grenade_Neighbours_Local
{
namespace
{
ZT_Grenade_Neighbours s_xDefault;
// Always points at an object, as Install turns null into the default. Get relies on this.
ZT_Grenade_Neighbours* s_pxCurrent = &s_xDefault;
// The type RegisterGrenadeSound files its sounds under. A listener finds them through
// GetMostRecentSound only by asking for this same value.
constexpr unsigned int kuGrenadeSound = 0x10005;
} // namespace
} // namespace ZT_Grenade_Neighbours_Local

// No ownership passes: the object must stay alive until another one, or null, is installed.
void ZT_Grenade_Neighbours::Install(ZT_Grenade_Neighbours* pxNeighbours)
{
    using namespace ZT_Grenade_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_Grenade_Neighbours& ZT_Grenade_Neighbours::Get() { return *ZT_Grenade_Neighbours_Local::s_pxCurrent; }

ZT_Behaviour_Movement* ZT_Grenade_Neighbours::MovementOf(Kovo_Project_Brain const& rxBrain)
{
    return rxBrain.GetMovementBehaviour();
}

// ---- Equipment and inventory ----------------------------------------------------------------

bool ZT_Grenade_Neighbours::HasMasterEquipmentAndInventory(Kovo_Project_Brain const& rxBrain) const
{
    // Both are needed, because the grenade is chosen from the inventory but swapped to and thrown
    // through the equipment.
    return rxBrain.GetMasterEquipment() && rxBrain.GetMasterInventory();
}

unsigned int ZT_Grenade_Neighbours::GetGrenadeItem(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Inventory_Interface const* const pxInventory = rxBrain.GetMasterInventory();
    // 0 stands for no item when there is no inventory, so test the result before passing it to
    // SwapOffHandTo.
    return pxInventory ? pxInventory->GetItemHashOfCategory(ZT_ITEMCATEGORY_GRENADE) : 0u;
}

// Only asks for the swap. Whether it is under way is read from IsSwappingOffHandTo, and what the
// hand holds from GetOffHandItem.
void ZT_Grenade_Neighbours::SwapOffHandTo(Kovo_Project_Brain& rxBrain, unsigned int uItem)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->SwapOffHandToTypeID(uItem);
}

bool ZT_Grenade_Neighbours::IsSwappingOffHandTo(Kovo_Project_Brain const& rxBrain, unsigned int uItem) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    return pxEquipment && pxEquipment->IsSwappingOffHandTo(uItem);
}

unsigned int ZT_Grenade_Neighbours::GetOffHandItem(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    // Without equipment this gives 0, the same value GetGrenadeItem gives without an inventory.
    // Comparing the two therefore proves a grenade in hand only if the item is not 0.
    return pxEquipment ? pxEquipment->OffHandTypeID() : 0u;
}

void ZT_Grenade_Neighbours::Throw(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTarget)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
    {
        // The target is set before the throw is requested, so the request never goes out with an
        // old target or none. It stays set afterwards until ClearProjectileTarget is called.
        pxEquipment->SetProjectileTarget(rxTarget);
        pxEquipment->RequestItemThrow();
    }
}

void ZT_Grenade_Neighbours::ClearProjectileTarget(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->ClearProjectileTarget();
}

bool ZT_Grenade_Neighbours::IsThrowing(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    return pxEquipment && pxEquipment->IsCurrentBeingThrown(true, true, true, true);
}

unsigned int ZT_Grenade_Neighbours::GetLastCreatedEntity(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    // The last entity the equipment created may be from an earlier throw. To recognise a new
    // grenade, compare with the guid read before throwing, then pass it to FindProjectile.
    return pxEquipment ? pxEquipment->GetLastCreatedEntityGUID() : kuNoGuid;
}

bool ZT_Grenade_Neighbours::IsWeaponDrawn(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Equipment_Interface const* const pxEquipment = rxBrain.GetMasterEquipment();
    // Unlike the other equipment queries this answers true without equipment, so a caller waiting
    // for the weapon to be drawn does not wait for one that cannot come.
    return !pxEquipment || pxEquipment->IsCurrentUnstowed();
}

void ZT_Grenade_Neighbours::DrawWeapon(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->UnstowWeapon();
}

bool ZT_Grenade_Neighbours::MayThrowAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxTarget) const
{
    // The brain's general permission is asked first, and the target is examined only if that is
    // given.
    return rxBrain.CanThrowGrenade() && rxBrain.IsThrowSafe(rxTarget);
}

// ---- Projectiles, sounds, the world ----------------------------------------------------------

bool ZT_Grenade_Neighbours::FindProjectile(unsigned int uGuid, Projectile& rxOut) const
{
    // Only a generic projectile is found. A guid of another kind of entity, or of a projectile
    // that has gone, gives false.
    ZT_ServerProjectile_GenericProjectile const* const pxProjectile = ZT_ServerProjectile_GenericProjectile::Find(uGuid);
    if (!pxProjectile)
        return false;
    rxOut.xPosition = pxProjectile->GetPosition();
    rxOut.fFuseLeft = pxProjectile->GetFuse().GetTimer();
    rxOut.uOwner = pxProjectile->GetOwnerGuid();
    // The parent counts only while the projectile is stuck; otherwise kuNoGuid is stored, even if
    // it has a parent for another reason.
    rxOut.uStuckTo = pxProjectile->IsStuck() ? pxProjectile->GetParentGuid() : kuNoGuid;
    rxOut.bAvoidedByAI = pxProjectile->IsAvoidedByAI();
    return true;
}

bool ZT_Grenade_Neighbours::GetMostRecentSound(unsigned int uHearer, unsigned int uType, Sound& rxOut) const
{
    ZT_Knowledge_Hearing::SoundData const* const pxSound =
        ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntityByType(uHearer, uType);
    // No sound of this type known to the hearer gives false with rxOut unchanged, so an old
    // position left in it must not be taken for a new sound.
    if (!pxSound)
        return false;
    rxOut.xPosition = pxSound->xPosition;
    rxOut.uSource = pxSound->uSourceGuid;
    rxOut.fTime = pxSound->fTime;
    return true;
}

float ZT_Grenade_Neighbours::GetHearingRange(Kovo_Project_Brain const& rxBrain, unsigned int uType) const
{
    ZT_Knowledge_System_Actor const* const pxKnowledge = rxBrain.GetKnowledgeSystem();
    // A brain without a knowledge system gets range 0, so a distance test against it fails for
    // anything away from the hearer.
    return pxKnowledge ? pxKnowledge->GetSettings().GetRangeForSoundType(uType) : 0.0f;
}

bool ZT_Grenade_Neighbours::AreFriends(unsigned int uGuidA, unsigned int uGuidB) const
{
    ZT_ServerEntity_PhysicalObject const* const pxA = ZT_ServerEntity_PhysicalObject::Find(uGuidA);
    ZT_ServerEntity_PhysicalObject const* const pxB = ZT_ServerEntity_PhysicalObject::Find(uGuidB);
    // Both must still exist. Two objects with allegiance 3 are friends, but if one of them has
    // gone the answer is false, so false does not prove an enemy.
    return pxA && pxB && pxA->GetAllegianceID() == pxB->GetAllegianceID();
}

void ZT_Grenade_Neighbours::RegisterGrenadeSound(unsigned int uProjectile, unsigned int uThrower, Tolva_Vector_3 const& rxAt)
{
    // The projectile's guid goes in twice, followed by the thrower's, and the one position fills
    // both position arguments. Each call takes a new sound ID, so calling again for the same
    // grenade registers another sound and does not update the first.
    ZT_Knowledge_Hearing::Get().RegisterSoundInternally(uProjectile, uProjectile, uThrower, rxAt, rxAt,
                                                        ZT_Grenade_Neighbours_Local::kuGrenadeSound,
                                                        Kovo_Project_System::TakeUniqueSoundID(), 0.0f, 0.0f);
}

// ---- The actor ---------------------------------------------------------------------------------

bool ZT_Grenade_Neighbours::GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const
{
    unsigned int const uGuid = rxBrain.GetOwnerGuid();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.xPosition = pxActor->GetPosition();
    // Column 2 is the forward axis of the orientation, so this is a direction and not an angle.
    rxOut.xFacing = pxActor->GetOrientation().GetColumn(2);
    rxOut.iStance = pxActor->GetCurrentStance();
    rxOut.bReactionsBarred = Kovo_Project_BrainNeighbours::Get().IsReactionBlocked(uGuid);
    rxOut.bOnTurret = pxActor->GetTurretGuid() != kuNoGuid;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    rxOut.bClient = pxClient != nullptr;
    // Without a client actor the four fields below keep what the caller passed in. Pass a fresh
    // Actor, or read them only when bClient is true.
    if (pxClient)
    {
        rxOut.bClientBusy = pxClient->IsSequenceActiveForAI(false);
        rxOut.bDismounting = pxClient->IsDismounting();
        rxOut.bDressingActive = pxClient->IsSequenceActiveForAI(ZT_ServerEntity_Actor::kuDressingSequence, false);
        // Compares the client's stance with the server's, so iStance must be filled in first.
        // Server stance 2 with client stance 1 means that the client has not caught up yet, which
        // counts as changing.
        rxOut.bStanceChanging = static_cast<int>(pxClient->GetStance()) != rxOut.iStance;
    }
    return true;
}

void ZT_Grenade_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, bForce);
}

void ZT_Grenade_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAIBehaviourDressingAnimation(true);
}

void ZT_Grenade_Neighbours::CancelAimMove(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAimMove();
}

void ZT_Grenade_Neighbours::Stand(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(2, false, false);
}

void ZT_Grenade_Neighbours::SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle)
{
    // Goes through the brain, which sends the angle on to the client, and not through the server
    // actor as PlayDressing and CancelDressing do.
    rxBrain.SetAndSendAIBehaviourDressingAngleToClient(fAngle);
}

bool ZT_Grenade_Neighbours::CanSeeThreat(Kovo_Project_Brain const& rxBrain) const
{
    // The threat is chosen anew on each call, so two calls in a row may be about different
    // threats.
    return rxBrain.CanSee(rxBrain.GetBestThreatGuid(false), 5.0f);
}

void ZT_Grenade_Neighbours::StopFiringAndLeaveCover(Kovo_Project_Brain& rxBrain)
{
    if (auto* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
    // Stands outside the test above, so the cover peek is reset even for a brain without a fire
    // weapon behaviour.
    rxBrain.GetCoverPeekHelper().Reset();
}

// ---- The movement behaviour ---------------------------------------------------------------------

bool ZT_Grenade_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(rxBrain);
    if (!pxMovement)
        return false;
    rxOut.bFailed = pxMovement->HasFailed();
    rxOut.iSearchStatus = pxMovement->GetSearchStatus();
    rxOut.iTraversalState = pxMovement->GetTraversalState();
    rxOut.bStartPending = pxMovement->IsStartRequested();
    return true;
}

bool ZT_Grenade_Neighbours::GetPathAhead(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, float fLookAhead,
                                         Tolva_Vector_3& rxAhead, bool& rbReachedEnd) const
{
    ZT_Behaviour_Movement const* const pxMovement = MovementOf(rxBrain);
    if (!pxMovement)
        return false;
    Tolva_Navigation::Path const& rxPath = pxMovement->GetRefinedPath();
    // False can mean no movement behaviour or no position found on the path. Only in the first
    // case are rxAhead and rbReachedEnd certain to be unchanged, so use them only after true.
    return Tolva_Navigation::GetNearestPositionOnPath(rxPath.GetHead(), rxFrom, fLookAhead, rxAhead, rbReachedEnd);
}

void ZT_Grenade_Neighbours::StartSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch)
{
    // No refine functor is given. The search functor is also what StopSearch later compares to
    // know this search again, so the caller should keep its pointer.
    if (ZT_Behaviour_Movement* const pxMovement = MovementOf(rxBrain))
        pxMovement->AsynchFindPath(pxSearch, nullptr);
}

void ZT_Grenade_Neighbours::StopSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor const* pxOnly)
{
    ZT_Behaviour_Movement* const pxMovement = MovementOf(rxBrain);
    // Null stops whatever search there is. With a functor given, work stops only if the movement
    // behaviour still holds that one, so an action that ends late does not stop a search another
    // action has since started.
    if (pxMovement && (!pxOnly || pxMovement->GetSearchFunctor() == pxOnly))
        pxMovement->AsynchStopWork();
}

void ZT_Grenade_Neighbours::StopWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const* pxFacing)
{
    ZT_Behaviour_Movement* const pxMovement = MovementOf(rxBrain);
    if (!pxMovement)
        return;
    pxMovement->StopPathTraversalWithAnim();
    // The facing is set after the stop has been requested and applies to that stop. Null sets no
    // direction.
    if (pxFacing)
        pxMovement->SetStopDirection(*pxFacing);
}

// Counts the strikes in the whole world, whoever called them, so it takes no brain.
unsigned int ZT_Grenade_Neighbours::GetNumArtilleryStrikes() const { return ZT_ServerEntity_ArtilleryStrike::GetList().GetCount(); }
