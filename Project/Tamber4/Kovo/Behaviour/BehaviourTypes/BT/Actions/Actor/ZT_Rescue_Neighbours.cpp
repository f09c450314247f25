/*
 * Turns the steps of a rescue into calls on the actors, the movement behaviour, the cover helper
 * and the space tests, looking up each actor afresh by guid so that no actor pointer is kept
 * between calls. When an actor or behaviour is not there, orders are mostly dropped silently and
 * queries give a neutral answer. The state kept here is the pointer to the current object and one
 * store of searches. StartRoute and StartCoverSearch put work into that store, GetCoverSearch
 * reads it, and StartCarry and StopWork release from it. A walk runs as StartRoute, then
 * GetSearchStatus until it gives 1, then StartApproach or StartCarry.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_Rescue_Neighbours_Local
{
namespace
{
ZT_Rescue_Neighbours s_xDefaultRescueWorld;
// Starts at the default object and is never set to null, so Get can dereference it without a test.
ZT_Rescue_Neighbours* s_pxCurrentRescueWorld = &s_xDefaultRescueWorld;
// One store serves every soldier, which is why each call on it passes the brain. It lies outside
// the class, so a derived neighbour that falls back on these base methods shares the same
// searches.
ZT_SoldierSearches s_xRescueSearches;

// IsLocked and ResolveDropPoint both pass this value. Keep them on the same one, or a drop point
// could be resolved under one set of locks and tested under another.
constexpr unsigned char kucRescueLockKinds = 247;
// A carried body's stand-in box (half extents) when its body gives none.
constexpr float kfBodyHalfWidth = 0.3f;

// The handle comes from the client half's physics object, not the server's. Without a client half
// the result is -1, the same value IgnoreEachOther writes to ignore nothing.
int PhysicsHandleOf(unsigned int uGuid)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxClient ? Tolva_Physics_Object::GetInstanceHandleOf(pxClient->GetPhysicsObjectHandle()) : -1;
}
} // namespace
} // namespace ZT_Rescue_Neighbours_Local

// Only the pointer is stored: the caller keeps ownership, and must install null or another object
// before destroying this one.
void ZT_Rescue_Neighbours::Install(ZT_Rescue_Neighbours* pxNeighbours)
{
    using namespace ZT_Rescue_Neighbours_Local;
    s_pxCurrentRescueWorld = pxNeighbours ? pxNeighbours : &s_xDefaultRescueWorld;
}

// The reference is to whatever is installed at the time of the call, so fetch it again after an
// Install rather than keeping it.
ZT_Rescue_Neighbours& ZT_Rescue_Neighbours::Get() { return *ZT_Rescue_Neighbours_Local::s_pxCurrentRescueWorld; }

// ---- Actors ---------------------------------------------------------------------------------

bool ZT_Rescue_Neighbours::GetActor(unsigned int uGuid, Actor& rxOut) const
{
    // Clearing first means a reused struct carries nothing over from an earlier actor, and a false
    // return leaves it at its defaults.
    rxOut = Actor();
    ZT_ServerEntity_Actor const* const pxActor = uGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xOrientation = pxActor->GetOrientation();
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bTagged = pxActor->HasBeenTagged();
    // The client half is optional. Without it the method still returns true, but bPhysics,
    // bFlinching and bMoveInProgress stay false, so check bClient before reading false as "not
    // flinching" or "not moving".
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        rxOut.bClient = true;
        rxOut.bPhysics = pxActor->GetPhysicsObject() != nullptr && pxClient->GetPhysicsObject() != nullptr;
        rxOut.bFlinching = pxClient->IsFlinching();
        rxOut.bMoveInProgress = ZT_ClientActor_FrameNeighbours::Get().IsMoveInProgress(*pxClient);
    }
    return true;
}

void ZT_Rescue_Neighbours::IgnoreEachOther(unsigned int uRescuer, unsigned int uWounded, bool bIgnore)
{
    using ZT_Rescue_Neighbours_Local::PhysicsHandleOf;
    ZT_ClientEntity_Actor* const pxRescuer = ZT_ClientEntity_Actor::FindActor(uRescuer);
    ZT_ClientEntity_Actor* const pxWounded = ZT_ClientEntity_Actor::FindActor(uWounded);
    // Both sides change or neither does. This holds for clearing as well as setting: with bIgnore
    // false, both client halves and their physics objects must still be there for the handles to
    // go back to -1.
    if (!pxRescuer || !pxWounded || !pxRescuer->GetPhysicsObject() || !pxWounded->GetPhysicsObject())
        return;
    pxRescuer->GetPhysicsObject()->SetHandleToIgnore(bIgnore ? PhysicsHandleOf(uWounded) : -1);
    pxWounded->GetPhysicsObject()->SetHandleToIgnore(bIgnore ? PhysicsHandleOf(uRescuer) : -1);
}

void ZT_Rescue_Neighbours::SendTagRequest(unsigned int uRescuer) { ZT_StanceAndTag_Neighbours::Get().SendTagRequest(uRescuer, uRescuer); }

void ZT_Rescue_Neighbours::LinkBody(unsigned int uWounded, unsigned int uRescuer)
{
    if (ZT_ServerEntity_Actor* const pxBody = ZT_ServerEntity_Actor::FindActor(uWounded))
        pxBody->LinkToParent(uRescuer, kuCarryMarker, false);
}

void ZT_Rescue_Neighbours::UnlinkBody(unsigned int uWounded)
{
    ZT_ServerEntity_Actor* const pxBody = ZT_ServerEntity_Actor::FindActor(uWounded);
    // The parent test lets this be called for a casualty who was never picked up: with parent guid
    // 999 nothing happens.
    if (pxBody && pxBody->GetParentGuid() != kuNoGuid)
        pxBody->UnlinkFromParent();
}

void ZT_Rescue_Neighbours::CancelAimMove(Kovo_Project_Brain& rxBrain)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->CancelAimMove();
}

void ZT_Rescue_Neighbours::StowCurrent(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->StowCurrent(false);
}

void ZT_Rescue_Neighbours::UnstowWeapon(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment())
        pxEquipment->UnstowWeapon();
}

void ZT_Rescue_Neighbours::Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
}

Tolva_Vector_3 ZT_Rescue_Neighbours::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const { return rxBrain.GetBestThreatPosition(false); }

// ---- Movement -------------------------------------------------------------------------------

bool ZT_Rescue_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

bool ZT_Rescue_Neighbours::IsTraversing(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->IsTraversing();
}

bool ZT_Rescue_Neighbours::IsStartPending(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->IsStartRequested();
}

int ZT_Rescue_Neighbours::GetSearchStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetSearchStatus() : -1;
}

void ZT_Rescue_Neighbours::StopWithAnimation(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StopPathTraversalWithAnim();
}

void ZT_Rescue_Neighbours::StopWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
    // Comes after the movement has been told to stop, so a path is not released while the movement
    // is still working on it. It also runs when the brain has no movement behaviour, so searches
    // are let go in that case too.
    ZT_Rescue_Neighbours_Local::s_xRescueSearches.StopAll(rxBrain);
}

void ZT_Rescue_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, bool bToCover)
{
    using Tolva_Navigation::ZT_TestParams;
    Tolva_Navigation::TestParams const& rxBrainParams = rxBrain.GetTestParams();
    // Three parameter sets go in. With bToCover true they are a route copy, a route copy made with
    // the cover flag, and the brain's own; with false they are a route copy, the brain's own, and
    // the brain's own again. The brain's set is only read here.
    ZT_Rescue_Neighbours_Local::s_xRescueSearches.StartRoute(rxBrain, rxTo, ZT_TestParams::CopyForRoute(rxBrainParams),
                                                             bToCover ? ZT_TestParams::CopyForRoute(rxBrainParams, true) : rxBrainParams,
                                                             rxBrainParams);
}

void ZT_Rescue_Neighbours::StartApproach(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // The stop direction, speed and end stance are set before the traversal starts, so the walk
    // begins with them in place. Nothing here checks that a path was found; the caller does that
    // through GetSearchStatus. Unlike StartCarry, this leaves the route in the search store.
    pxMove->SetStopDirection(rxFacing);
    pxMove->SetSpeed(0.5f);
    pxMove->SetEndStance(2);
    pxMove->StartPathTraversal();
}

void ZT_Rescue_Neighbours::SetDropWalk(Kovo_Project_Brain& rxBrain, Tolva_Matrix_3x3 const& rxFacing)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    // These calls only change settings and start no traversal. The stop orientation is a full
    // matrix here, where StartApproach gives just a direction.
    pxMove->SetArrivalRange(2.5f);
    pxMove->SetSpeed(0.5f);
    pxMove->SetStopOrientation(rxFacing);
}

void ZT_Rescue_Neighbours::StartCarry(Kovo_Project_Brain& rxBrain)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return;
    pxMove->SetSpeed(0.5f);
    pxMove->SetFollowMode(true);
    pxMove->StartPathTraversal();
    // Let go last, so the route is still held when the traversal is started. The early return
    // above skips this, and a route without a movement behaviour then stays held until StopWork.
    ZT_Rescue_Neighbours_Local::s_xRescueSearches.StopRoute(rxBrain);
}

// ---- Cover and the drop space --------------------------------------------------------------

bool ZT_Rescue_Neighbours::StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart)
{
    return ZT_Rescue_Neighbours_Local::s_xRescueSearches.StartCoverSearch(rxBrain, rxStart);
}

int ZT_Rescue_Neighbours::GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const
{
    ZT_SoldierSearches::CoverFound xFound;
    ZT_Rescue_Neighbours_Local::s_xRescueSearches.GetCoverFound(rxBrain, xFound);
    // Written whatever the status, so the value the caller passed in is lost even while the search
    // runs. Use it only when the returned status is 1.
    ruCover = xFound.uCover;
    return xFound.iStatus;
}

bool ZT_Rescue_Neighbours::GetCoverPoint(unsigned int uCover, CoverPoint& rxOut) const
{
    rxOut = CoverPoint();
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCover);
    if (!pxCover)
        return false;
    // A point that exists but is unavailable still gives a true return with its position and
    // orientation filled in. Callers must test bValid as well as the result.
    rxOut.bValid = pxCover->IsAvailable();
    rxOut.xPosition = pxCover->GetPosition();
    pxCover->GetOrientation(rxOut.xOrientation);
    return true;
}

bool ZT_Rescue_Neighbours::IsLocked(Tolva_Vector_3 const& rxAt) const
{
    // No actor is named as owner here, whereas ResolveDropPoint passes the owner's guid on to the
    // lock space.
    return ZT_LockSpace::IsLocked(rxAt, kuNoGuid, ZT_Rescue_Neighbours_Local::kucRescueLockKinds, ZT_LockSpace::GetLockSizeStandard());
}

void ZT_Rescue_Neighbours::RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    ZT_Behaviour_Helper_CoverPeek& rxPeek = rxBrain.GetCoverPeekHelper();
    // Registering must come first, because the next call builds its states for whichever cover
    // point is current.
    rxPeek.RegisterUsingCoverpoint(uCover);
    rxPeek.GenerateAllowedCoverStatesForCurrentCoverpoint();
}

void ZT_Rescue_Neighbours::ResetCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().Reset(); }

bool ZT_Rescue_Neighbours::IsVolumeFree(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, Tolva_Vector_3 const& rxAt,
                                        Tolva_Matrix_3x3 const& rxOrientation, unsigned int uIgnoreGuid) const
{
    ZT_Actor_MoveTestsHandler_Probes::Box const xBox{rxMin, rxMax};
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.iIgnoreHandle = ZT_Rescue_Neighbours_Local::PhysicsHandleOf(uIgnoreGuid);
    // The probe takes the orientation before the position, the reverse of this method's own
    // parameter order.
    return ZT_Actor_MoveTestsHandler_Probes::Get().IsBoxFree(xBox, rxOrientation, rxAt, xFilter);
}

Tolva_Vector_3 ZT_Rescue_Neighbours::ResolveDropPoint(Tolva_Vector_3 const& rxAt, unsigned int uOwner) const
{
    Tolva_Vector_3 xPoint = rxAt;
    // Both steps move xPoint in place, and their order matters. Moving off the locks comes second
    // and starts from a point already resolved to the mesh; the other way round, the mesh step
    // could shift the point back into an occupied place.
    Tolva_AI_Navigation_System::ResolveToValidPosition(xPoint, ZT_Navigation_System::GetTestParams(), 0xFFFFu);
    ZT_LockSpace::ResolveToUnoccupiedPosition(xPoint, uOwner, ZT_Rescue_Neighbours_Local::kucRescueLockKinds);
    return xPoint;
}

Tolva_Vector_3 ZT_Rescue_Neighbours::SweepBody(unsigned int uWounded, Tolva_Vector_3 const& rxTo) const
{
    using ZT_Rescue_Neighbours_Local::kfBodyHalfWidth;
    ZT_ServerEntity_Actor const* const pxBody = ZT_ServerEntity_Actor::FindActor(uWounded);
    // With no body to sweep, the full move is granted as if nothing stood in the way.
    if (!pxBody || !pxBody->GetPhysicsObject())
        return rxTo;
    // A cube 0.6 on a side, reaching 0.3 each way from the swept point. It is swept with a
    // default-constructed matrix, so the casualty's own orientation plays no part.
    ZT_Actor_MoveTestsHandler_Probes::Box const xBox{Tolva_Vector_3(-kfBodyHalfWidth, -kfBodyHalfWidth, -kfBodyHalfWidth),
                                                     Tolva_Vector_3(kfBodyHalfWidth, kfBodyHalfWidth, kfBodyHalfWidth)};
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.iIgnoreHandle = ZT_Rescue_Neighbours_Local::PhysicsHandleOf(uWounded);
    xFilter.bExternal = true;
    xFilter.bStopAtFirst = false;
    Tolva_Vector_3 const xFrom = pxBody->GetPosition();
    // The sweep takes a displacement, not an end point. From (1, 0, 0) to (4, 0, 0) it is given
    // (3, 0, 0); a hit returns the hit's point, and a clear sweep returns (4, 0, 0).
    ZT_Actor_MoveTestsHandler_Probes::Hit const xHit =
        ZT_Actor_MoveTestsHandler_Probes::Get().Sweep(xBox, Tolva_Matrix_3x3(), xFrom, rxTo - xFrom, xFilter);
    return xHit.bHit ? xHit.xPoint : rxTo;
}
