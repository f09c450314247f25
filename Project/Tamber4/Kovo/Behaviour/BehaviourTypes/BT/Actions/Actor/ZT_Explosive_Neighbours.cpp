/*
 * Gives a soldier's brain one place to ask about an explosive and act on it: the charge, his own
 * body, his movement, navigation searches, position locks and satchel markers. Callers go through
 * Get, so Install can put another object behind the same calls. Entities are looked up by guid at
 * the time of the call, and a failed lookup becomes false, a neutral value or no action. Search
 * functors and lock handles stay in the caller's variables, passed by reference, and must be given
 * back through the release methods. A flight begins with StartFlight, is polled with ChooseFlight
 * while that returns kWait, and ends with ReleaseFlight.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cstring>
#include <memory>

namespace ZT_Explosive_Neighbours_Local
{
namespace
{
ZT_Explosive_Neighbours s_xDefault;
// Starts at the default object and is never set to null, so Get can dereference it without a
// check.
ZT_Explosive_Neighbours* s_pxCurrent = &s_xDefault;
// Serve twice: as the bounds when the blueprint is not found, and as the fallback for a parameter
// it lacks.
constexpr float kfDefuseLowerDefault = 0.0f;
constexpr float kfDefuseUpperDefault = 10.0f;
constexpr unsigned int kuDefuseBlueprintType = 0x848EB995;
constexpr unsigned int kuDefuseBlueprint = 0xC878E698;
constexpr unsigned int kuDefuseLowerParam = 0x3F78801F;
constexpr unsigned int kuDefuseUpperParam = 0x325EA631;
constexpr unsigned int kuInteractSequence = 0x80020F63;
constexpr float kfDefaultHearingRange = 20.0f;
// Ray lengths double as the "no hit" distance: the output is reset to the length, and only a
// shorter distance counts as a hit.
constexpr float kfGroundRay = 1.2f;
constexpr float kfLocatorLift = 1.5f;
constexpr float kfLocatorRay = 2.5f;
constexpr float kfLocatorArrival = 0.1f;
constexpr float kfFleeDistance = 10.0f;
constexpr float kfYoungReaction = 5.0f;
// The same value is asked for in StartFlight and then tested on the functor that comes back, so
// the request and the check cannot drift apart.
constexpr int kiAwaySearchKind = 52;

// Drops the height and scales to length one: (3, 5, 4) flattens to (3, 0, 4), length 5, and gives
// (0.6, 0, 0.8). A purely vertical or zero vector gives Tolva_Vector_3() instead of a division by
// zero, so callers must not count on unit length.
Tolva_Vector_3 ExplosiveHorizontalUnit(Tolva_Vector_3 const& rxVector)
{
    Tolva_Vector_3 xFlat(rxVector.x, 0.0f, rxVector.z);
    float const fLength = xFlat.Magnitude();
    return fLength > 0.0f ? xFlat * (1.0f / fLength) : Tolva_Vector_3();
}

// Squared, because its callers only compare two distances and need no root. Height is ignored: (0,
// 9, 0) and (3, 0, 4) give 25.
float ExplosiveHorizontalDistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fZ = rxA.z - rxB.z;
    return fX * fX + fZ * fZ;
}
// A height to subtract from y, not add, since up is negative y.
constexpr float kfStandHeight = 0.6f;
constexpr float kfOldLockLifetime = 120.0f;
constexpr unsigned char kucLockMask = 247;
constexpr int kiIncapacitated = 3;
} // namespace
} // namespace ZT_Explosive_Neighbours_Local

// Null goes back to the default object. Nothing is deleted here, so the installer keeps ownership
// and must install something else before its object dies.
void ZT_Explosive_Neighbours::Install(ZT_Explosive_Neighbours* pxNeighbours)
{
    using namespace ZT_Explosive_Neighbours_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_Explosive_Neighbours& ZT_Explosive_Neighbours::Get() { return *ZT_Explosive_Neighbours_Local::s_pxCurrent; }

// ---- Hearing and charges --------------------------------------------------------------------

bool ZT_Explosive_Neighbours::GetMostRecentSound(unsigned int uHearer, unsigned int uType, Sound& rxOut) const
{
    // The answer goes through a local, so rxOut keeps its old contents when no sound is found.
    ZT_Grenade_Neighbours::Sound xSound;
    if (!ZT_Grenade_Neighbours::Get().GetMostRecentSound(uHearer, uType, xSound))
        return false;
    rxOut.xPosition = xSound.xPosition;
    rxOut.uSource = xSound.uSource;
    return true;
}

float ZT_Explosive_Neighbours::GetHearingRange(Kovo_Project_Brain const& rxBrain, unsigned int uType) const
{
    return ZT_Grenade_Neighbours::Get().GetHearingRange(rxBrain, uType);
}

bool ZT_Explosive_Neighbours::IsProjectile(unsigned int uGuid) const
{
    return ZT_ServerProjectile_GenericProjectile::Find(uGuid) != nullptr;
}

// bProjectile decides which kind of entity is searched, so it must match the guid: a trap's guid
// passed as a projectile is looked up in the wrong place. The trap branch does not write bDisarmed
// and the projectile branch does not write bClaimed; those keep what the caller passed in. On
// false nothing is written.
bool ZT_Explosive_Neighbours::GetCharge(unsigned int uGuid, bool bProjectile, Charge& rxOut) const
{
    if (!bProjectile)
    {
        // A placed trap is at rest at once.
        ZT_ServerEntity_Trap const* const pxTrap = ZT_ServerEntity_Trap::Find(uGuid);
        if (!pxTrap)
            return false;
        rxOut.xPosition = pxTrap->GetPosition();
        rxOut.xOrientation = pxTrap->GetOrientation();
        rxOut.bAsleep = true;
        rxOut.bClaimed = pxTrap->IsClaimed();
        return true;
    }
    ZT_ServerProjectile_GenericProjectile const* const pxProjectile = ZT_ServerProjectile_GenericProjectile::Find(uGuid);
    if (!pxProjectile)
        return false;
    rxOut.xPosition = pxProjectile->GetPosition();
    rxOut.xOrientation = pxProjectile->GetOrientation();
    rxOut.bDisarmed = pxProjectile->IsDisarmed();
    Tolva_Physics_Object const* const pxBody = pxProjectile->GetPhysicsObject();
    // A projectile stuck to something counts as at rest whatever its body does, and so does one
    // with no body. The null test must come before IsAsleep.
    rxOut.bAsleep = pxProjectile->IsStuck() || !pxBody || pxBody->IsAsleep();
    return true;
}

void ZT_Explosive_Neighbours::Disarm(unsigned int uProjectile)
{
    // A guid that no longer finds a projectile is ignored, so the caller need not check first.
    if (ZT_ServerProjectile_GenericProjectile* const pxProjectile = ZT_ServerProjectile_GenericProjectile::Find(uProjectile))
        pxProjectile->SetDisarmed(true);
}

void ZT_Explosive_Neighbours::GetDefuseTimeBounds(float& rfLower, float& rfUpper) const
{
    using namespace ZT_Explosive_Neighbours_Local;
    // With no blueprint the bounds are 0 and 10. Nothing here puts the two in order, so the data
    // must keep the lower below the upper.
    Tolva_Blueprint const* const pxDefuse = Tolva_Blueprint_System::GetBlueprintByHashID(kuDefuseBlueprintType, kuDefuseBlueprint);
    rfLower = pxDefuse ? pxDefuse->GetParameterAsFloat(kuDefuseLowerParam, kfDefuseLowerDefault) : kfDefuseLowerDefault;
    rfUpper = pxDefuse ? pxDefuse->GetParameterAsFloat(kuDefuseUpperParam, kfDefuseUpperDefault) : kfDefuseUpperDefault;
}

// Linear between the bounds: 2 and 6 with a unit float of 0.25 give 2 + 4 * 0.25 = 3. It uses the
// brain's own generator, so each call advances that brain's random sequence.
float ZT_Explosive_Neighbours::Draw(Kovo_Project_Brain& rxBrain, float fLower, float fUpper)
{
    return fLower + (fUpper - fLower) * rxBrain.GetRandomGenerator().GetUnitFloat();
}

// ---- The brain ------------------------------------------------------------------------------

bool ZT_Explosive_Neighbours::IsInCombat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.IsInCombat(kuNoGuid); }

bool ZT_Explosive_Neighbours::CanSeeAnyTarget(Kovo_Project_Brain const& rxBrain) const { return rxBrain.CanSee(kuNoGuid, 0.0f); }

// Returns the relocation state from the vision record of the best threat, or -1 when the owner is
// not found, has no squad, has no threat, or the threat has no record. Callers must treat -1 as
// "not known", not as a state.
int ZT_Explosive_Neighbours::GetThreatVisionState(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(rxBrain.GetOwnerGuid(), true);
    if (!pxActor || !ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()))
        return -1;
    unsigned int const uThreat = rxBrain.GetBestThreatGuid(false);
    ZT_Knowledge_Vision* const pxVision = uThreat != kuNoGuid ? ZT_Knowledge_Vision::Find(uThreat) : nullptr;
    return pxVision ? static_cast<int>(pxVision->GetRelocationData().m_eState) : -1;
}

void ZT_Explosive_Neighbours::SetStickyAlert(Kovo_Project_Brain& rxBrain) { rxBrain.SetStickyAlert(true); }

void ZT_Explosive_Neighbours::ClearStickyAlert(Kovo_Project_Brain& rxBrain) { rxBrain.SetStickyAlert(false); }

void ZT_Explosive_Neighbours::SetReactingToGrenade(Kovo_Project_Brain& rxBrain, bool bReacting) { rxBrain.SetReactingToGrenade(bReacting); }

void ZT_Explosive_Neighbours::LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    ZT_CombatReaction_Neighbours::Get().LookAlong(rxBrain, rxDirection);
}

bool ZT_Explosive_Neighbours::GetEyes(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    ZT_ProxyEntityData const* const pxOwn = ZT_Collection_ProxyEntityTable::Get().Find(rxBrain.GetOwnerGuid());
    if (!pxOwn)
        return false;
    rxOut = pxOwn->m_xPosition;
    // The entity's own position is the fallback; the first active viewpoint replaces it and ends
    // the search. With viewpoints inactive, active, active, the second is used.
    for (ZT_ProxyEntityData::Viewpoint const& rxView : pxOwn->m_axViewpoints)
        if (rxView.m_bActive)
        {
            rxOut = rxView.m_xPosition;
            break;
        }
    return true;
}

// ---- The actor ------------------------------------------------------------------------------

bool ZT_Explosive_Neighbours::GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const
{
    // On false rxOut is left exactly as it was passed in.
    ZT_Grenade_Neighbours::Actor xActor;
    if (!ZT_Grenade_Neighbours::Get().GetActor(rxBrain, xActor))
        return false;
    rxOut.xPosition = xActor.xPosition;
    rxOut.xForward = xActor.xFacing;
    rxOut.bClient = xActor.bClient;
    rxOut.bClientBusy = xActor.bClientBusy;
    rxOut.bDressingActive = xActor.bDressingActive;
    // The server and client entities are found separately and either may be absent, hence the null
    // tests below.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    // One of three signs is enough: the stance, being carried by a player as the server sees it,
    // or being downed as the client sees it.
    rxOut.bOutOfAction = xActor.iStance == ZT_Explosive_Neighbours_Local::kiIncapacitated || (pxActor && pxActor->IsCarriedByPlayer()) ||
                         (pxClient && pxClient->IsDowned());
    return true;
}

void ZT_Explosive_Neighbours::PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle)
{
    ZT_Grenade_Neighbours::Get().PlayDressing(rxBrain, iAnimation, fAngle, true);
}

void ZT_Explosive_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { ZT_Grenade_Neighbours::Get().CancelDressing(rxBrain); }

void ZT_Explosive_Neighbours::StowCurrent(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->StowCurrent(false);
}

void ZT_Explosive_Neighbours::UnstowWeapon(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->UnstowWeapon();
}

void ZT_Explosive_Neighbours::DefuseComplete(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->DefuseComplete();
}

void ZT_Explosive_Neighbours::StopActorMoving(Kovo_Project_Brain& rxBrain)
{
    // Acts on the server actor alone. The movement behaviour is not touched; StopTraversal and
    // StopSearch are the calls for that.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetMovementSpeed(0);
}

// The place and direction come from the arguments, and the object guid is kuNoGuid, so the message
// does not name the charge. iState travels as the interaction kind.
void ZT_Explosive_Neighbours::SendDefuseSequence(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxDirection,
                                                 unsigned int uContext, int iState)
{
    using namespace ZT_Explosive_Neighbours_Local;
    ZT_AnimLayer_SequenceData_ObjectInteract xData;
    xData.m_xPosition = rxAt;
    xData.m_xDirection = rxDirection;
    xData.m_uContextMoveBlueprint = uContext;
    xData.m_iInteractionKind = iState;
    xData.m_uObjectGuid = kuNoGuid;
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(rxBrain.GetOwnerGuid(), kuInteractSequence, true, &xData, false, kuNoGuid);
}

// ---- The place ------------------------------------------------------------------------------

bool ZT_Explosive_Neighbours::CanStandAt(Kovo_Project_Brain const& /*rxBrain*/, Tolva_Vector_3 const& rxAt) const
{
    // Navigation space only, at the point exactly as given: no lift is applied here, unlike in
    // SettleDefuseCandidate. Whether his body fits is FitSoldierAt's question.
    return Tolva_AI_Navigation_System::PositionIsInWaypointSpace(rxAt, Tolva_Navigation::s_xDefaultTestParams);
}

// kNoShape means the test could not be made because the actor, body or collision shape is missing;
// it must not be read as kBlocked.
ZT_Explosive_Neighbours::Fit ZT_Explosive_Neighbours::FitSoldierAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    Tolva_Physics_Object const* const pxBody = pxActor ? pxActor->GetPhysicsObject() : nullptr;
    Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr;
    if (!pxShape)
        return Fit::kNoShape;
    // Faces of any flag block; static bodies count, moving ones do not.
    return Tolva_Physics_System::CanPlaceObjectAt(rxAt, *pxShape, 0, pxBody->GetInstanceHandle(), 0xFFFF, true, false) ? Fit::kFits
                                                                                                                          : Fit::kBlocked;
}

// Moves a candidate place down to the ground, then checks that it lies in navigation space and
// that the line to the charge is clear. rxCandidate is written as soon as ground is found, so it
// may have changed even when the result is false.
bool ZT_Explosive_Neighbours::SettleDefuseCandidate(unsigned int uCharge, Tolva_Vector_3 const& rxChargeAt, Tolva_Vector_3 const& rxAbove,
                                                    Tolva_Vector_3& rxCandidate) const
{
    using namespace ZT_Explosive_Neighbours_Local;
    // The world's up is negative y.
    Tolva_Vector_3 const xLift(0.0f, kfStandHeight, 0.0f);
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxAbove, Tolva_Vector_3(0.0f, 1.0f, 0.0f), uCharge, kfGroundRay);
    Tolva_LOS_OutputData xHit;
    // A miss leaves the distance at kfGroundRay, which the strict comparison below rejects.
    xHit.Reset(kfGroundRay);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    if (!(xHit.fHitDistance < kfGroundRay))
        return false;
    // Down is positive y, so the hit distance is added: from y = -1.0 with a hit at 0.9 the
    // candidate is at y = -0.1, and the navigation test below is made at y = -0.7.
    rxCandidate = rxAbove + Tolva_Vector_3(0.0f, xHit.fHitDistance, 0.0f);
    if (!Tolva_AI_Navigation_System::PositionIsInWaypointSpace(rxCandidate - xLift, Tolva_Navigation::s_xDefaultTestParams))
        return false;
    // Nothing may stand between the charge and the place.
    Tolva_Vector_3 const xFrom = rxChargeAt - xLift;
    // Runs from a point 0.6 above the charge to the candidate on the ground.
    Tolva_Vector_3 const xAlong = rxCandidate - xFrom;
    float const fLength = xAlong.Magnitude();
    // The two points coincide, so nothing can be between them; leaving here also keeps the
    // division below from dividing by zero.
    if (!(fLength > 0.0f))
        return true;
    Tolva_LOS_InputData xSight;
    // The direction is scaled to unit length and the ray is fLength long, so a hit distance below
    // fLength means something lies before the candidate.
    xSight.Initialise(xFrom, xAlong * (1.0f / fLength), uCharge, fLength);
    Tolva_LOS_OutputData xBlocked;
    xBlocked.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xSight, &xBlocked);
    return !(xBlocked.fHitDistance < fLength);
}

// ---- Movement -------------------------------------------------------------------------------

bool ZT_Explosive_Neighbours::GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const
{
    // Copies the movement's state into a snapshot that does not follow later changes. False means
    // there is no movement behaviour, which callers read differently: ChooseFlight cowers, while
    // MovementLets gives permission.
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    rxOut.bActive = pxMove->IsActive();
    rxOut.bFinished = pxMove->IsFinished();
    rxOut.bFailed = pxMove->HasFailed();
    rxOut.bCanTerminate = pxMove->DoCanBeTerminated();
    rxOut.bCanPause = pxMove->DoCanBePaused();
    rxOut.iSearchStatus = pxMove->GetSearchStatus();
    return true;
}

void ZT_Explosive_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain, float fSpeed)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // The speed is set first so that the traversal starts with it.
        pxMove->SetSpeed(fSpeed);
        pxMove->StartPathTraversal();
    }
}

void ZT_Explosive_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain) { ZT_CombatReaction_Neighbours::Get().StopTraversal(rxBrain); }

// pxOnly names the search to stop; StartFlight passes null when it wants the running search
// stopped whichever it is.
void ZT_Explosive_Neighbours::StopSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor const* pxOnly)
{
    ZT_Grenade_Neighbours::Get().StopSearch(rxBrain, pxOnly);
}

// Without an active movement nothing happens and ruLock keeps its old handle. The path leads to
// rxTo itself, while the lock may be registered at a nearby unoccupied position.
void ZT_Explosive_Neighbours::StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, unsigned int& ruLock)
{
    using namespace ZT_Explosive_Neighbours_Local;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove || !pxMove->IsActive())
        return;
    RenewLock(rxBrain, rxTo, ruLock);
    pxMove->SetArrivalRange(0.5f);
    pxMove->SetKeepVelocityOnStop(true);
    pxMove->AsynchFindPathTo(rxTo, true);
}

void ZT_Explosive_Neighbours::StartSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch)
{
    ZT_Grenade_Neighbours::Get().StartSearch(rxBrain, pxSearch);
}

// Asks for the point 2.0 ahead of him on his path. rbEnds tells whether the path ends before that,
// which ChooseFlight takes as too short to flee along.
bool ZT_Explosive_Neighbours::GetFlightPoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut, bool& rbEnds) const
{
    Soldier xOwn;
    GetSoldier(rxBrain, xOwn);
    return ZT_Grenade_Neighbours::Get().GetPathAhead(rxBrain, xOwn.xPosition, 2.0f, rxOut, rbEnds);
}

void ZT_Explosive_Neighbours::RemoveLock(unsigned int& ruLock) { ZT_LockSpace::RemoveLock(ruLock); }

void ZT_Explosive_Neighbours::RenewLock(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxTo, unsigned int& ruLock)
{
    using namespace ZT_Explosive_Neighbours_Local;
    // Must come first, while ruLock still names the old lock: the handle is overwritten below and
    // the old lock is not removed here.
    ZT_LockSpace::UpdateLockTimestamp(ruLock, kfOldLockLifetime);
    // A copy, because resolving changes the position and the caller's target must stay as it is.
    Tolva_Vector_3 xLockAt = rxTo;
    ZT_LockSpace::ResolveToUnoccupiedPosition(xLockAt, rxBrain.GetOwnerGuid(), kucLockMask);
    ruLock = ZT_LockSpace::RegisterLock(xLockAt, rxBrain.GetOwnerGuid(), 0, ZT_LockSpace::GetLockSizeStandard());
}

// ---- Satchels ---------------------------------------------------------------------------------

void ZT_Explosive_Neighbours::DropOntoGround(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxAt) const
{
    using namespace ZT_Explosive_Neighbours_Local;
    // The ray starts 1.5 above the point and is 2.5 long, so it finds ground from 1.5 above to 1.0
    // below it. A hit at 1.7 moves the point down by 0.2, one at 1.2 moves it up by 0.3, and a
    // miss leaves it alone.
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxAt - Tolva_Vector_3(0.0f, kfLocatorLift, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxBrain.GetOwnerGuid(), kfLocatorRay);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(kfLocatorRay);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    if (xHit.fHitDistance < kfLocatorRay)
        rxAt = rxAt + Tolva_Vector_3(0.0f, xHit.fHitDistance - kfLocatorLift, 0.0f);
}

// Unlike StartRouteTo, this makes its own search functor and leaves it in rpxRoute, so the caller
// must later hand it to ReleaseRoute. Without an active movement it returns before touching the
// lock or the previous route.
void ZT_Explosive_Neighbours::StartRouteToLocator(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Matrix_3x3 const& rxOrientation,
                                                  unsigned int& ruLock, Tolva_Navigation::SearchFunctor*& rpxRoute)
{
    using namespace ZT_Explosive_Neighbours_Local;
    using Tolva_Navigation::FromToPathFindFunctor;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove || !pxMove->IsActive())
        return;
    RenewLock(rxBrain, rxTo, ruLock);
    // The previous route goes before rpxRoute is reused; otherwise its functor would be lost while
    // the movement might still run it. It also leaves rpxRoute null if no new functor can be made.
    ReleaseRoute(rxBrain, rpxRoute);
    // The locator is where he must stand: the search ends there, not on the
    // nearest valid position.
    std::unique_ptr<Tolva_Navigation::TestParams> const pxParams(rxBrain.GetTestParams().Clone());
    // Changes the clone only; the brain's own parameters, used by its other searches, keep their
    // setting.
    pxParams->m_bResolveDestination = false;
    auto* const pxRoute = static_cast<FromToPathFindFunctor*>(
        rxBrain.CreateNavigationFunctorWithParams(FromToPathFindFunctor::kiKind, FromToPathFindFunctor::kiKind, pxParams.get()));
    pxMove->SetSpeed(1.0f);
    // Tighter than the 0.5 of StartRouteTo, because he must end on the locator and facing its way.
    pxMove->SetArrivalRange(kfLocatorArrival);
    pxMove->SetStopOrientation(rxOrientation);
    pxMove->SetKeepVelocityOnStop(true);
    if (pxRoute)
    {
        Tolva_Vector_3 xFrom;
        rxBrain.GetPosition(xFrom);
        pxRoute->SetFromToPos(xFrom, rxTo);
        rpxRoute = pxRoute;
    }
    // Without a search the movement's fails, and so does the route.
    pxMove->AsynchFindPath(pxRoute, nullptr);
}

// ---- Shared by both reactions -----------------------------------------------------------------

bool ZT_Explosive_Neighbours::GetHeardCharge(Kovo_Project_Brain const& rxBrain, unsigned int uType, Sound& rxOut) const
{
    using namespace ZT_Explosive_Neighbours_Local;
    // rxOut is filled from here on, even if the sound then proves to be out of range and the
    // result is false.
    if (!GetMostRecentSound(rxBrain.GetOwnerGuid(), uType, rxOut))
        return false;
    float fRange = GetHearingRange(rxBrain, uType);
    // Written as a negated comparison so that zero, a negative range and a NaN all fall back to
    // 20.
    if (!(fRange > 0.0f))
        fRange = kfDefaultHearingRange;
    Soldier xOwn;
    GetSoldier(rxBrain, xOwn);
    // Full distance with height, squared on both sides, and strict: at range 20 a sound offset by
    // (12, 0, 16) gives 400, which is not below 400 and is not heard.
    return (xOwn.xPosition - rxOut.xPosition).MagnitudeSqd() < fRange * fRange;
}

// May be called at any time: a null pointer is ignored, and the caller's pointer is cleared, so a
// second call does nothing.
void ZT_Explosive_Neighbours::ReleaseFlight(Kovo_Project_Brain& rxBrain, Tolva_Navigation::AwayFromPathFindFunctor*& rpxFunctor)
{
    if (!rpxFunctor)
        return;
    // The movement must let go of a search it still runs before it goes.
    StopSearch(rxBrain, rpxFunctor);
    rxBrain.DestroyNavigationFunctor(rpxFunctor);
    rpxFunctor = nullptr;
}

// Same contract as ReleaseFlight. It is separate because a reference to an AwayFromPathFindFunctor
// pointer cannot bind to a reference to a SearchFunctor pointer.
void ZT_Explosive_Neighbours::ReleaseRoute(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor*& rpxFunctor)
{
    if (!rpxFunctor)
        return;
    StopSearch(rxBrain, rpxFunctor);
    rxBrain.DestroyNavigationFunctor(rpxFunctor);
    rpxFunctor = nullptr;
}

// False only when no functor of the right kind could be made. True does not promise a search: with
// no movement behaviour it also returns true and rpxFunctor is null. An earlier flight is released
// first, so calling it again restarts cleanly.
bool ZT_Explosive_Neighbours::StartFlight(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxCharge,
                                          Tolva_Navigation::AwayFromPathFindFunctor*& rpxFunctor)
{
    using namespace ZT_Explosive_Neighbours_Local;
    ReleaseFlight(rxBrain, rpxFunctor);
    Movement xMove;
    if (!GetMovement(rxBrain, xMove))
        return true;
    // The movement may still be working on a search that is not ours, such as a route; it is
    // stopped before the flight's search is started.
    if (xMove.iSearchStatus == Tolva_Navigation::kiStatusWorking)
        StopSearch(rxBrain, nullptr);
    Tolva_Navigation::NavigationFunctor* const pxFunctor = rxBrain.CreateNavigationFunctor(kiAwaySearchKind);
    // The static_cast below checks nothing at run time, so the kind is tested here; a functor of
    // another kind is destroyed at once, as nobody else holds it.
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(kiAwaySearchKind))
    {
        if (pxFunctor)
            rxBrain.DestroyNavigationFunctor(pxFunctor);
        return false;
    }
    auto* const pxAway = static_cast<Tolva_Navigation::AwayFromInDirectionPathFindFunctor*>(pxFunctor);
    // Fresh clones are handed over, so the functor does not share the brain's own parameter
    // objects.
    pxAway->SetTestParams(rxBrain.GetTestParams().Clone());
    pxAway->SetAPParams(rxBrain.GetAPParams().Clone());
    Soldier xOwn;
    GetSoldier(rxBrain, xOwn);
    pxAway->SetFromPos(xOwn.xPosition, rxCharge, kfFleeDistance);
    // Points from the charge to him, flattened: he at (4, 0, 3) and the charge at (1, 0, -1) give
    // (0.6, 0, 0.8). If he is right above it there is no direction and the vector is
    // Tolva_Vector_3().
    pxAway->m_xPreferredDirection = ExplosiveHorizontalUnit(xOwn.xPosition - rxCharge);
    // Stored before the search starts, so the caller can release the functor from then on.
    rpxFunctor = pxAway;
    StartSearch(rxBrain, pxAway);
    return true;
}

// Decides how he reacts once the search from StartFlight has an answer. The tests run in order:
// still searching, no usable path, free to run, path past the charge, and otherwise flinch.
// rxAvoid is written only for kFlinch.
ZT_Explosive_Neighbours::Flight ZT_Explosive_Neighbours::ChooseFlight(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxCharge,
                                                                      float fReactionTime, bool bThreatFlagged, Tolva_Vector_3& rxAvoid) const
{
    using namespace ZT_Explosive_Neighbours_Local;
    Movement xMove;
    bool const bMove = GetMovement(rxBrain, xMove);
    // A failed movement is not waited for, even if its search status still says working; it falls
    // through to kCower.
    if (bMove && !xMove.bFailed && xMove.iSearchStatus == Tolva_Navigation::kiStatusWorking)
        return Flight::kWait;
    Tolva_Vector_3 xAt;
    bool bEnds = true;
    // The order matters: the path is asked for its point only once the search is done. Starting
    // bEnds at true keeps a point that was never confirmed from counting as a way out.
    if (!bMove || xMove.bFailed || xMove.iSearchStatus != Tolva_Navigation::kiStatusDone || !GetFlightPoint(rxBrain, xAt, bEnds) || bEnds)
        return Flight::kCower;
    Soldier xOwn;
    GetSoldier(rxBrain, xOwn);
    // All three must hold; a reaction time of exactly 5 still runs.
    if (fReactionTime <= kfYoungReaction && !bThreatFlagged && !xOwn.bClientBusy)
        return Flight::kRun;
    // The charge is nearer to the point ahead than he is, so the path would take him towards it.
    // With him at x = 0 and the point at x = 2, a charge at x = 3 gives 1 < 4 and he cowers; one
    // at x = -3 gives 25 and he flinches along (1, 0, 0).
    if (ExplosiveHorizontalDistanceSq(rxCharge, xAt) < ExplosiveHorizontalDistanceSq(xOwn.xPosition, xAt))
        return Flight::kCower;
    rxAvoid = ExplosiveHorizontalUnit(xAt - xOwn.xPosition);
    return Flight::kFlinch;
}

bool ZT_Explosive_Neighbours::MovementLets(Kovo_Project_Brain const* pxBrain, bool bPause) const
{
    Movement xMove;
    // With no brain, no movement behaviour or a finished movement there is nothing to interrupt,
    // so the answer is yes. The pointer is tested before it is dereferenced.
    if (!pxBrain || !GetMovement(*pxBrain, xMove) || xMove.bFinished)
        return true;
    return bPause ? xMove.bCanPause : xMove.bCanTerminate;
}

bool ZT_Explosive_Neighbours::IsTrap(unsigned int uGuid) const { return ZT_ServerEntity_Trap::Find(uGuid) != nullptr; }

void ZT_Explosive_Neighbours::Claim(unsigned int uGuid, bool bProjectile)
{
    // Only traps carry a claim, which GetCharge reports as bClaimed; for a projectile this does
    // nothing.
    if (bProjectile)
        return;
    if (ZT_ServerEntity_Trap* const pxTrap = ZT_ServerEntity_Trap::Find(uGuid))
        pxTrap->SetClaimed(true);
}

void ZT_Explosive_Neighbours::SendTrapDefused(unsigned int uTrap, unsigned int uSoldier)
{
    // The payload is the four bytes of the soldier's guid; this size and the memcpy below must
    // change together. If no message or no payload can be had, nothing is sent.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_ServerEntity_Trap::kusMsgDestroyAfterDefuse, 4, ZT_ServerEntity_Trap::kusClassID, nullptr);
    if (!pxMessage || !pxMessage->pData)
        return;
    std::memcpy(pxMessage->pData, &uSoldier, 4);
    // Both guid fields name the trap, so the soldier is known to the receiver only through the
    // payload.
    pxMessage->uEntityGuid = uTrap;
    pxMessage->uTargetGuid = uTrap;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Explosive_Neighbours::SatchelExists(unsigned int uGuid) const
{
    // Accepts a renderable entity of whatever kind, while GetSatchelLocator needs a container or a
    // vehicle; true here does not promise a locator.
    return Tolva_Entity_Renderable::s_xList.FindEntity(uGuid, true) != nullptr;
}

bool ZT_Explosive_Neighbours::GetSatchelLocator(unsigned int uGuid, Tolva_Vector_3& rxAt, Tolva_Matrix_3x3& rxOrientation) const
{
    // A container's answer is final: if it lacks the marker the result is false and no vehicle is
    // tried.
    if (ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
        return pxContainer->GetMarkerLocation(kuSatchelLocatorMarker, rxAt, rxOrientation);
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    return pxVehicle && pxVehicle->GetMarkerLocation(kuSatchelLocatorMarker, rxAt, rxOrientation);
}

// The marker's y as the entity gives it, with up being negative. 0 also stands for no entity or no
// marker, so a marker at exactly 0 cannot be told from a missing one.
float ZT_Explosive_Neighbours::GetSatchelMarkerHeight(unsigned int uGuid) const
{
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    if (ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
        return pxContainer->GetMarkerLocation(kuSatchelHeightMarker, xAt, xOrientation) ? xAt.y : 0.0f;
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    return pxVehicle && pxVehicle->GetMarkerPosition(kuSatchelHeightMarker, xAt) ? xAt.y : 0.0f;
}
