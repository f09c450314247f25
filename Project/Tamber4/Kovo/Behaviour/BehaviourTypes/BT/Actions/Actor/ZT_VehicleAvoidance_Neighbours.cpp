/*
 * Supplies vehicle avoidance with vehicles, splines, the soldier's state and his movement, and
 * runs two kinds of search for him. Route and away searches are handed to the movement node and
 * may go on after the call; the caller holds their functor and must give it back through
 * ReleaseSearch. The point query instead runs to its end inside StartPointQuery and leaves its
 * answer in a table keyed by the owner's guid, which GetPointQuery reads and StopPointQuery
 * clears. Several movement questions are passed on to the combat reaction's world object, so both
 * follow the same rules.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <unordered_map>

namespace
{
ZT_VehicleAvoidance_Neighbours s_xDefaultAvoidanceWorld;
// Never null, because Install puts the default back for a null argument. An installed object is
// not owned and must stay alive while it is installed.
ZT_VehicleAvoidance_Neighbours* s_pxCurrentAvoidanceWorld = &s_xDefaultAvoidanceWorld;
// The last point query's answer per soldier: 0 nothing found, 1 found.
struct VaPointAnswer
{
    // The third case, no query at all, has no value here: it is the absence of an entry in the
    // map, which GetPointQuery reports as -1.
    int iStatus = 0;
    Tolva_Vector_3 xFound;
};
// Shared by all soldiers and without a lock of its own, so a call that starts or stops a query
// must not overlap another point query call on a different thread. An entry stays until the next
// query or stop for the same guid.
std::unordered_map<unsigned int, VaPointAnswer> s_axVaPointAnswers;
// The budget for the single Continue call of a point query, which bounds the work done in one
// call.
constexpr unsigned int kuVaPointQueryWaypoints = 4096;
constexpr float kfVaRouteArrival = 1.0f;

// A search of that kind made through the brain, with the brain's test and
// at-position params; null when the brain makes none of that kind.
Tolva_Navigation::SearchFunctor* MakeAvoidanceSearch(Kovo_Project_Brain& rxBrain, int iKind)
{
    Tolva_Navigation::NavigationFunctor* const pxFunctor = rxBrain.CreateNavigationFunctor(iKind);
    // The kind test guards the static_cast at the end. A functor of the wrong kind still came from
    // the brain, so it is given back before null is returned.
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(iKind))
    {
        if (pxFunctor)
            rxBrain.DestroyNavigationFunctor(pxFunctor);
        return nullptr;
    }
    // Clones are handed over so that the functor has parameter objects of its own, apart from the
    // brain's.
    pxFunctor->SetTestParams(rxBrain.GetTestParams().Clone());
    pxFunctor->SetAPParams(rxBrain.GetAPParams().Clone());
    return static_cast<Tolva_Navigation::SearchFunctor*>(pxFunctor);
}

Tolva_ServerNode_GS2Spline* FindAvoidanceSpline(unsigned int uGuid)
{
    // 999 means no spline and skips the node lookup. For other guids the dynamic_cast also turns a
    // node that is not a spline into null, so callers test one result for both cases.
    if (uGuid == ZT_VehicleAvoidance_Neighbours::kuNoGuid)
        return nullptr;
    return dynamic_cast<Tolva_ServerNode_GS2Spline*>(Tolva_ServerEntity_Node::FindNode(uGuid));
}
} // namespace

void ZT_VehicleAvoidance_Neighbours::Install(ZT_VehicleAvoidance_Neighbours* pxNeighbours)
{
    s_pxCurrentAvoidanceWorld = pxNeighbours ? pxNeighbours : &s_xDefaultAvoidanceWorld;
}

ZT_VehicleAvoidance_Neighbours& ZT_VehicleAvoidance_Neighbours::Get() { return *s_pxCurrentAvoidanceWorld; }

// ---- Splines ------------------------------------------------------------------------------

bool ZT_VehicleAvoidance_Neighbours::GetVehicle(unsigned int uGuid, Vehicle& rxOut) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    // On false rxOut is left as it was, unlike GetSoldier, which clears its output first.
    if (!pxVehicle)
        return false;
    rxOut = Vehicle{};
    rxOut.bExists = true;
    rxOut.bHasBrain = pxVehicle->GetBrain() != nullptr;
    rxOut.xPosition = pxVehicle->GetPosition();
    rxOut.xVelocity = pxVehicle->GetVelocity();
    // Slots 0 and 1 take the box's x and y half extents; z is not passed on.
    Tolva_Vector_3 const& rxHalf = pxVehicle->GetCollisionAvoidanceBox().xHalfExtents;
    rxOut.afHalfExtent[0] = rxHalf.x;
    rxOut.afHalfExtent[1] = rxHalf.y;
    rxOut.bWarning = pxVehicle->GetSaved().bAvoiding;
    ZT_VehicleCollision_Neighbours::Route xRoute;
    // The dynamic_cast gives null for a vehicle without a brain or with a brain of another type.
    // Unless the lookup reports a route, both spline guids keep the defaults set by Vehicle{}.
    if (ZT_VehicleCollision_Neighbours::GetRouteOfBrain(dynamic_cast<ZT_Brain_Vehicle const*>(pxVehicle->GetBrain()), xRoute))
    {
        rxOut.uCurrentSpline = xRoute.uCurrentSpline;
        rxOut.uNextSpline = xRoute.uNextSpline;
    }
    return true;
}

bool ZT_VehicleAvoidance_Neighbours::HasPossibleCollision(Kovo_Project_Brain const& rxBrain, unsigned int uVehicle, Tolva_Vector_3 const& rxAt,
                                                          Tolva_Vector_3& rxPoint, unsigned int& ruSpline, float& rfDistance) const
{
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    ZT_VehicleCollision_Neighbours::Vehicle xVehicle;
    ZT_VehicleCollision_Neighbours::Actor xActor;
    // Both must be found before the test can run. If either is missing the answer is false and the
    // three output arguments are not written.
    if (!rxWorld.FindVehicle(uVehicle, xVehicle) || !rxWorld.FindActor(rxBrain.GetOwnerGuid(), xActor))
        return false;
    // The soldier as it would stand at the place asked about.
    xActor.xPosition = rxAt;
    // Only the local copy of the actor was moved to rxAt, so the real soldier is unaffected, and
    // the rest of the actor data is still what FindActor gave.
    return ZT_Agent_VehicleActorCollisions::HasPossibleCollision(xActor, xVehicle, rxPoint, ruSpline, rfDistance, true);
}

void ZT_VehicleAvoidance_Neighbours::SetVehicleWarning(unsigned int uGuid, bool bOn)
{
    // Sets the same bAvoiding flag that GetVehicle reports as bWarning, so the warning lives on
    // the vehicle and is seen by each soldier asking about it.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid))
        pxVehicle->GetSavedForChange().bAvoiding = bOn;
}

bool ZT_VehicleAvoidance_Neighbours::SplineExists(unsigned int uSpline) const { return FindAvoidanceSpline(uSpline) != nullptr; }

bool ZT_VehicleAvoidance_Neighbours::GetNearestOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxAt, Tolva_Vector_3& rxOut,
                                                        unsigned int& ruSegment) const
{
    return ZT_Maths::GetNearestPositionOnSpline(FindAvoidanceSpline(uSpline), rxAt, 0, rxOut, ruSegment);
}

bool ZT_VehicleAvoidance_Neighbours::GetSplineEnds(unsigned int uSpline, Ends& rxOut) const
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindAvoidanceSpline(uSpline);
    // A spline without points has no ends to give, so it is refused like a missing one and rxOut
    // stays untouched.
    if (!pxSpline || pxSpline->GetSpline().GetNumPoints() == 0)
        return false;
    Tolva_Quat xEnd;
    pxSpline->GetPositionFromDistance(0.0f, rxOut.xFirst, xEnd);
    // Both calls write their orientation into xEnd, so the far end has to be asked last: the
    // forward below is taken from what this call leaves. For a spline 40 long the two distances
    // are 0 and 40.
    pxSpline->GetPositionFromDistance(pxSpline->GetLength(), rxOut.xLast, xEnd);
    // Rotating the z axis by the end orientation gives the direction in which the spline leaves
    // its last point.
    rxOut.xLastForward = xEnd.Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    return true;
}

// ---- The soldier and his movement -------------------------------------------------------------

bool ZT_VehicleAvoidance_Neighbours::GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const
{
    rxOut = Soldier();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    if (!pxActor)
        return false;
    rxOut.bExists = true;
    rxOut.xPosition = pxActor->GetPosition();
    rxOut.xVelocity = pxActor->GetVelocity();
    // Either condition is enough: stance 3, or bit 0x100 in the flags whatever the other bits are,
    // so 0x120 also counts.
    rxOut.bOutOfAction = pxActor->GetCurrentStance() == 3 || (pxActor->GetFlags() & 0x100u) != 0;
    // Carrying a body is the client half's: a carried body named, or its
    // carrying-body state (as its animation reads it). Its carry state alone
    // cannot tell: the carrier and the body both hold "carried".
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        rxOut.bCarryingBody = pxClient->GetCarriedBodyGuid() != ZT_ClientEntity_Actor::kuNoGuid ||
                              (pxClient->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody) != 0;
    return true;
}

bool ZT_VehicleAvoidance_Neighbours::HasNearestWaypoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const
{
    unsigned short usWaypoint = 0;
    Kovo_Brain_OwnerInterface const* const pxOwner = rxBrain.GetOwnerInterface();
    // Only whether a waypoint was found matters; its id is thrown away. A brain without an owner
    // interface has none.
    return pxOwner && pxOwner->GetNearestWaypoint(rxAt, usWaypoint);
}

bool ZT_VehicleAvoidance_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

bool ZT_VehicleAvoidance_Neighbours::IsMovementFinished(Kovo_Project_Brain const& rxBrain) const
{
    // Asked of the combat reaction's installed object, so replacing that object changes this
    // answer too. The same holds for the idle, terminate, stop and dressing calls below.
    return ZT_CombatReaction_Neighbours::Get().IsMovementFinished(rxBrain);
}

bool ZT_VehicleAvoidance_Neighbours::IsMovementIdle(Kovo_Project_Brain const& rxBrain) const
{
    return ZT_CombatReaction_Neighbours::Get().IsMovementIdle(rxBrain);
}

bool ZT_VehicleAvoidance_Neighbours::IsTraversing(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->IsTraversing();
}

bool ZT_VehicleAvoidance_Neighbours::CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const
{
    return ZT_CombatReaction_Neighbours::Get().CanTerminateMovement(rxBrain);
}

void ZT_VehicleAvoidance_Neighbours::StopTraversal(Kovo_Project_Brain& rxBrain) { ZT_CombatReaction_Neighbours::Get().StopTraversal(rxBrain); }

void ZT_VehicleAvoidance_Neighbours::StopPathWork(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->AsynchStopWork();
}

void ZT_VehicleAvoidance_Neighbours::SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetSpeed(fFraction);
}

void ZT_VehicleAvoidance_Neighbours::SetAvoiding(Kovo_Project_Brain& rxBrain, bool bOn)
{
    // Avoiding is expressed as the movement keeping its velocity when it stops. StartRoute
    // switches this on by itself, so it stays on until a caller turns it off here.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetKeepVelocityOnStop(bOn);
}

void ZT_VehicleAvoidance_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->StartPathTraversal();
}

void ZT_VehicleAvoidance_Neighbours::CancelDressing(Kovo_Project_Brain& rxBrain) { ZT_CombatReaction_Neighbours::Get().CancelDressing(rxBrain); }

int ZT_VehicleAvoidance_Neighbours::GetSearchStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // -1 means there is no movement node, kept apart from the statuses a node can report for its
    // search.
    return pxMove ? pxMove->GetSearchStatus() : -1;
}

float ZT_VehicleAvoidance_Neighbours::GetPathLength(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetPathLength(true) : 0.0f;
}

float ZT_VehicleAvoidance_Neighbours::GetPathLeft(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // 0 is also the answer without a movement node, so a caller should check HasMovement before
    // reading 0 as arrival.
    return pxMove ? pxMove->GetPathRemainingLength() : 0.0f;
}

bool ZT_VehicleAvoidance_Neighbours::GetDestination(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    // True tells only that a movement node was there to ask; the result of this call is not
    // examined.
    pxMove->GetDestinationPosition(rxOut, true);
    return true;
}

bool ZT_VehicleAvoidance_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxKeepAway,
                                                float fDistance, Tolva_Navigation::SearchFunctor*& rpxHeld)
{
    using Functor = Tolva_Navigation::FromToCombinedPathFindFunctor;
    // Comes first because rpxHeld is overwritten below; without it the earlier functor would be
    // lost without going back to the brain. It also runs when there turns out to be no movement.
    ReleaseSearch(rxBrain, rpxHeld);
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    auto* const pxRoute = static_cast<Functor*>(MakeAvoidanceSearch(rxBrain, Functor::kiKind));
    if (pxRoute)
    {
        // Handed to the caller before the search starts, so it is held even when this method
        // returns false and must still be released.
        rpxHeld = pxRoute;
        Tolva_Navigation::FromToCombinedNFParams xKeepAway;
        xKeepAway.m_xKeepAwayPosition = rxKeepAway;
        xKeepAway.m_fKeepAwayDistance = fDistance;
        pxRoute->SetNFParams(pxMove, xKeepAway);
        // Ends without a waypoint fail the search as it starts.
        Tolva_Vector_3 xFrom;
        // The route starts where the brain's owner is now, not at the end of an earlier path.
        rxBrain.GetPosition(xFrom);
        pxRoute->SetFromToPos(xFrom, rxTo);
    }
    // Both settings are made before the path is requested, so they already apply when the search
    // ends and the soldier sets off.
    pxMove->SetArrivalRange(kfVaRouteArrival);
    pxMove->SetKeepVelocityOnStop(true);
    // Without a search the movement's fails, and the caller reads that.
    return pxMove->AsynchFindPath(pxRoute, nullptr) != Tolva_Navigation::kiStatusFailed;
}

bool ZT_VehicleAvoidance_Neighbours::StartAwaySearch(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxVehicle,
                                                     float fDistance, Tolva_Navigation::SearchFunctor*& rpxHeld)
{
    using Functor = Tolva_Navigation::AwayFromInDirectionPathFindFunctor;
    // The same rule as in StartRoute: the old search goes back before its pointer is replaced.
    // This search leaves the arrival range and the keep-velocity setting as they are.
    ReleaseSearch(rxBrain, rpxHeld);
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    auto* const pxAway = static_cast<Functor*>(MakeAvoidanceSearch(rxBrain, Functor::kiKind));
    if (pxAway)
    {
        rpxHeld = pxAway;
        pxAway->SetFromPos(rxFrom, rxVehicle, fDistance);
        Tolva_Vector_3 const xAway = rxFrom - rxVehicle;
        // From (10, 0, 4) with the vehicle at (7, 0, 0) the difference is (3, 0, 4) with length 5,
        // giving (0.6, 0, 0.8). When both are at the same place the difference is zero, has no
        // direction to normalise, and is passed as it is.
        pxAway->m_xPreferredDirection = xAway.MagnitudeSqd() > 0.0f ? xAway.GetNormalised() : xAway;
    }
    return pxMove->AsynchFindPath(pxAway, nullptr) != Tolva_Navigation::kiStatusFailed;
}

void ZT_VehicleAvoidance_Neighbours::ReleaseSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor*& rpxHeld)
{
    if (!rpxHeld)
        return;
    // The movement lets go of a search it still runs before it goes.
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    // The work is stopped only when the movement is still using this very functor, so a search
    // started by someone else goes on. It must happen before the functor is destroyed, or the
    // movement would be left with a dangling pointer.
    if (pxMove && pxMove->GetSearchFunctor() == rpxHeld)
        pxMove->AsynchStopWork();
    rxBrain.DestroyNavigationFunctor(rpxHeld);
    // Cleared through the reference, so a second release with the same variable does nothing.
    rpxHeld = nullptr;
}

// ---- The point query ------------------------------------------------------------------------

bool ZT_VehicleAvoidance_Neighbours::StartPointQuery(Kovo_Project_Brain& rxBrain, PointQuery const& rxQuery)
{
    using Functor = Tolva_Navigation::ZT_InDirection_AwayFromSpline_Functor;
    // The old answer goes first, so a query that fails to start reads as -1 and not as the result
    // of the previous one.
    s_axVaPointAnswers.erase(rxBrain.GetOwnerGuid());
    Tolva_Navigation::NavigationFunctor* const pxFunctor = rxBrain.CreateNavigationFunctor(Functor::kiKind);
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(Functor::kiKind))
    {
        if (pxFunctor)
            rxBrain.DestroyNavigationFunctor(pxFunctor);
        return false;
    }
    auto* const pxSearch = static_cast<Functor*>(pxFunctor);
    pxSearch->SetTestParams(rxBrain.GetTestParams().Clone());
    pxSearch->SetAPParams(rxBrain.GetAPParams().Clone());
    pxSearch->m_xDirection = rxQuery.xDirection;
    // Both limits are squared distances: a limit of 20 m is given as 400.
    pxSearch->m_fMaxDistanceSqd = rxQuery.fMaxDistanceSq;
    pxSearch->m_fMinDistanceSqdFromSpline = rxQuery.fMinSplineDistanceSq;
    // Either spline may be null, for guid 999 or for a node that is gone or is not a spline.
    pxSearch->m_pxFirstSpline = FindAvoidanceSpline(rxQuery.uFirstSpline);
    pxSearch->m_pxSecondSpline = FindAvoidanceSpline(rxQuery.uSecondSpline);
    bool const bStarted = pxSearch->SetStartPosition(rxQuery.xFrom);
    // An unusable start position stores no answer, so the false returned here and a later -1 from
    // GetPointQuery agree.
    if (bStarted)
    {
        int iStatus = pxSearch->Start();
        // Continue is called at most once. A search still working after its budget is not resumed,
        // and is stored below as 0, the same as nothing found.
        if (iStatus == Tolva_Navigation::kiStatusWorking)
            iStatus = pxSearch->Continue(kuVaPointQueryWaypoints);
        VaPointAnswer& rxAnswer = s_axVaPointAnswers[rxBrain.GetOwnerGuid()];
        rxAnswer.iStatus = iStatus == Tolva_Navigation::kiStatusDone ? 1 : 0;
        // Copied out now because the functor is destroyed right after this block.
        rxAnswer.xFound = pxSearch->m_xFoundPosition;
    }
    rxBrain.DestroyNavigationFunctor(pxFunctor);
    return bStarted;
}

int ZT_VehicleAvoidance_Neighbours::GetPointQuery(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    auto const xAt = s_axVaPointAnswers.find(rxBrain.GetOwnerGuid());
    if (xAt == s_axVaPointAnswers.end())
        return -1;
    // Written for status 0 as well, when the position is no valid find, so the caller must see 1
    // before using it. With no entry, rxOut is left alone.
    rxOut = xAt->second.xFound;
    return xAt->second.iStatus;
}

// Drops the stored answer; the search itself has already ended, so there is nothing left to
// interrupt.
void ZT_VehicleAvoidance_Neighbours::StopPointQuery(Kovo_Project_Brain& rxBrain) { s_axVaPointAnswers.erase(rxBrain.GetOwnerGuid()); }
