/*
 * Warns actors who stand in a vehicle's path and makes vehicles queue behind others that block
 * them. Both jobs gather copies of the vehicles, drop those in movement states 0 and 4, and judge
 * the remaining pairs by distance along the splines the vehicles follow. The actor job hands a
 * threat to the actor's brain; the vehicle job sets a waiting flag and remembers who waits for
 * whom, so that a later run can release them. World access goes through the installed
 * ZT_VehicleCollision_Neighbours object, whose defaults read the live server entities.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <algorithm>
#include <cmath>

namespace ZT_Agent_VehicleCollisions_Local
{
namespace
{

ZT_VehicleCollision_Neighbours s_xCollisionDefault;
// Never null, since Install turns null back into the default object.
ZT_VehicleCollision_Neighbours* s_pxCollisionWorld = &s_xCollisionDefault;

// The extent along the box's own x axis. For half extents (1.2, 1, 3) the width is 2.4, and the
// horizontal and largest extents are both 6.
float CollisionWidth(Tolva_Bounding_Box const& rxBox) { return rxBox.maxX - rxBox.minX; }
float CollisionHorizontalExtent(Tolva_Bounding_Box const& rxBox)
{
    return std::max(rxBox.maxX - rxBox.minX, rxBox.maxZ - rxBox.minZ);
}
float CollisionLargestExtent(Tolva_Bounding_Box const& rxBox)
{
    return std::max(CollisionHorizontalExtent(rxBox), rxBox.maxY - rxBox.minY);
}
float CollisionDistance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return (rxA - rxB).Magnitude(); }
// The distance of the section's start from the spline's start (0 below two points).
float CollisionCumulative(ZT_VehicleCollision_Neighbours& rxWorld, unsigned int uSpline, unsigned int uSection)
{
    return rxWorld.GetNumPoints(uSpline) < 2 ? 0.0f : rxWorld.GetPointDistance(uSpline, uSection);
}
Tolva_Vector_3 CollisionUnit(Tolva_Vector_3 xVector)
{
    xVector.Normalise();
    return xVector;
}
ZT_ServerEntity_Vehicle::CollisionAvoidanceBox const& CollisionBoxOf(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    return rxVehicle.GetCollisionAvoidanceBox();
}

bool FillCollisionVehicle(ZT_ServerEntity_Vehicle const& rxEntity, ZT_VehicleCollision_Neighbours::Vehicle& rxOut)
{
    ZT_ServerEntity_Vehicle::CollisionAvoidanceBox const& rxBox = CollisionBoxOf(rxEntity);
    rxOut.uGuid = rxEntity.GetGuid();
    rxOut.xPosition = rxEntity.GetPosition();
    rxOut.xOrientation = rxEntity.GetOrientation();
    // Half extents of zero mean there is no box: every extent is then 0, the range tests are left
    // with their margins, and the release test uses a fixed distance.
    rxOut.bHasBounds = rxBox.xHalfExtents.MagnitudeSqd() > 0.0f;
    // Centred on the origin in the vehicle's own space, so the extents do not change as the
    // vehicle turns.
    rxOut.xBounds = Tolva_Bounding_Box(Tolva_Vector_3(0.0f, 0.0f, 0.0f) - rxBox.xHalfExtents, rxBox.xHalfExtents);
    rxOut.fSpeedProportion = rxEntity.GetVelocityAsProportionOfMaxVelocity();
    rxOut.fSpeed = rxEntity.GetCurrentSpeed();
    rxOut.xVelocity = rxEntity.GetVelocity();
    rxOut.iMovementState = rxEntity.GetMovementState();
    rxOut.bAvoiding = rxEntity.GetSaved().bAvoiding;
    // The same saved flag that SetWaiting writes; this is how the queue of one run is known to the
    // next.
    rxOut.bWaiting = rxEntity.GetSaved().bVehicleCollisionAhead;
    // True in every case, so that FindVehicle can chain the call behind its null check.
    return true;
}

void FillCollisionActor(ZT_ServerEntity_Actor const& rxEntity, ZT_VehicleCollision_Neighbours::Actor& rxOut)
{
    rxOut.uGuid = rxEntity.GetGuid();
    rxOut.xPosition = rxEntity.GetPosition();
    rxOut.xForward = rxEntity.GetOrientation().GetColumn(2);
    rxOut.xVelocity = rxEntity.GetVelocity();
    // Compares the squared speed, so the limit is a speed of 0.001.
    rxOut.bMoving = rxOut.xVelocity.MagnitudeSqd() >= 1e-6f;
    // A missing brain, or one of another type, gives null here. Such an actor is still gathered
    // but gets no threat.
    auto const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(rxEntity.GetBrain());
    rxOut.bHasBrain = pxBrain != nullptr;
    rxOut.bGettingOutOfTheWay = pxBrain && pxBrain->IsRunningReactionOf(ZT_Agent_VehicleActorCollisions::kuGetOutOfTheWayReaction);
}
} // namespace
} // namespace ZT_Agent_VehicleCollisions_Local

// ---- The world by default ----------------------------------------------------

void ZT_VehicleCollision_Neighbours::Install(ZT_VehicleCollision_Neighbours* pxNeighbours)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    s_pxCollisionWorld = pxNeighbours ? pxNeighbours : &s_xCollisionDefault;
}

ZT_VehicleCollision_Neighbours& ZT_VehicleCollision_Neighbours::Get() { return *ZT_Agent_VehicleCollisions_Local::s_pxCollisionWorld; }

void ZT_VehicleCollision_Neighbours::GatherVehicles(std::vector<Vehicle>& rxOut)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle* pxVehicle) {
        // Skipped entries of the list must not be read as vehicles.
        if (Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>::IsSkipped(pxVehicle))
            return;
        // Appends without clearing, so callers empty the vector first.
        rxOut.emplace_back();
        FillCollisionVehicle(*pxVehicle, rxOut.back());
    });
}

void ZT_VehicleCollision_Neighbours::GatherActors(std::vector<Actor>& rxOut)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
    {
        ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u);
        // The snapshot supplies just the flag and the guid; position and velocity come from the
        // live actor below, and a record whose actor is gone is passed over.
        if (!pxRecord || !(pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagReactable))
            continue;
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxRecord->m_uGuid))
        {
            rxOut.emplace_back();
            FillCollisionActor(*pxActor, rxOut.back());
        }
    }
}

bool ZT_VehicleCollision_Neighbours::FindVehicle(unsigned int uGuid, Vehicle& rxOut)
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    // rxOut is left as it was when the vehicle is gone.
    return pxVehicle && ZT_Agent_VehicleCollisions_Local::FillCollisionVehicle(*pxVehicle, rxOut);
}

bool ZT_VehicleCollision_Neighbours::FindActor(unsigned int uGuid, Actor& rxOut)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (pxActor)
        ZT_Agent_VehicleCollisions_Local::FillCollisionActor(*pxActor, rxOut);
    return pxActor != nullptr;
}

namespace ZT_Agent_VehicleCollisions_Local
{
namespace
{
Tolva_ServerNode_GS2Spline* CollisionSpline(unsigned int uSpline)
{
    // The guid may name no node or a node of another kind; both give null, which the accessors
    // below turn into 0, the origin or false.
    return dynamic_cast<Tolva_ServerNode_GS2Spline*>(Tolva_ServerEntity_Node::FindNode(uSpline));
}
} // namespace
} // namespace ZT_Agent_VehicleCollisions_Local

bool ZT_VehicleCollision_Neighbours::SplineExists(unsigned int uSpline)
{
    return ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline) != nullptr;
}

unsigned int ZT_VehicleCollision_Neighbours::GetNumPoints(unsigned int uSpline)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline);
    return pxSpline ? pxSpline->GetSpline().GetNumPoints() : 0u;
}

Tolva_Vector_3 ZT_VehicleCollision_Neighbours::GetPoint(unsigned int uSpline, unsigned int uIndex)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline);
    // The origin is also a possible point, so a caller that needs to know the difference checks
    // SplineExists or GetNumPoints first.
    return pxSpline && uIndex < pxSpline->GetSpline().GetNumPoints() ? pxSpline->GetSpline().GetPoint(uIndex).m_xPosition
                                                                     : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

float ZT_VehicleCollision_Neighbours::GetPointDistance(unsigned int uSpline, unsigned int uIndex)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline);
    // Measured along the spline from its start. 0 is the answer for a missing spline or an index
    // past the end.
    return pxSpline && uIndex < pxSpline->GetSpline().GetNumPoints() ? pxSpline->GetSpline().GetPoint(uIndex).m_fDistance : 0.0f;
}

float ZT_VehicleCollision_Neighbours::GetLength(unsigned int uSpline)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline);
    return pxSpline ? pxSpline->GetLength() : 0.0f;
}

bool ZT_VehicleCollision_Neighbours::GetNearestPositionOnSpline(unsigned int uSpline, Tolva_Vector_3 const& rxPoint, unsigned int uStart,
                                                                Tolva_Vector_3& rxOut, unsigned int& ruSection)
{
    return ZT_Maths::GetNearestPositionOnSpline(ZT_Agent_VehicleCollisions_Local::CollisionSpline(uSpline), rxPoint, uStart, rxOut,
                                                ruSection);
}

void ZT_VehicleCollision_Neighbours::SetVehicleThreat(unsigned int uActorGuid, unsigned int uVehicleGuid, unsigned int uSpline,
                                                      Tolva_Vector_3 const& rxPosition, float fPathDistance)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // Does nothing when the actor has gone or has no project brain.
    if (auto* const pxBrain = pxActor ? dynamic_cast<Kovo_Project_Brain*>(pxActor->GetBrain()) : nullptr)
        pxBrain->SetVehicleThreat(uVehicleGuid, uSpline, rxPosition, fPathDistance, true);
}

void ZT_VehicleCollision_Neighbours::SetWaiting(unsigned int uVehicleGuid, bool bWaiting)
{
    // A vehicle that has gone is ignored.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid))
        pxVehicle->GetSavedForChange().bVehicleCollisionAhead = bWaiting;
}

bool ZT_VehicleCollision_Neighbours::GetRoute(unsigned int uVehicleGuid, Route& rxOut)
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    return pxVehicle && GetRouteOfBrain(dynamic_cast<ZT_Brain_Vehicle const*>(pxVehicle->GetBrain()), rxOut);
}

bool ZT_VehicleCollision_Neighbours::GetRouteOfBrain(ZT_Brain_Vehicle const* pxBrain, Route& rxOut)
{
    // Cleared first, so a failed call leaves a default route and not the previous vehicle's.
    rxOut = Route();
    if (!pxBrain)
        return false;
    // May be a node's guid and not a spline's, which is why users of the route check SplineExists.
    rxOut.uCurrentSpline = pxBrain->GetCurrentOccupiedNodeOrSplineGuid();
    rxOut.uNextSpline = pxBrain->GetNextSplineGuid();
    auto const* const pxMovement = dynamic_cast<ZT_Behaviour_BTA_VehicleMovement const*>(pxBrain->GetMovementBehaviour());
    rxOut.bHasMovement = pxMovement != nullptr;
    rxOut.fDistanceTravelled = pxMovement ? pxMovement->GetDistanceTraveled() : 0.0f;
    // True even without a movement behaviour; the travelled distance is then 0 and means nothing,
    // so callers look at bHasMovement.
    return true;
}

// ---- Vehicles against actors ----------------------------------------------------

float ZT_Agent_VehicleActorCollisions::GetVehicleSplineProportion(unsigned int uVehicleGuid, unsigned int uSpline, unsigned int& ruSection)
{
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    ZT_VehicleCollision_Neighbours::Route xRoute;
    // -1 marks failure and leaves ruSection untouched. The callers here use just the sign and the
    // section.
    if (!rxWorld.GetRoute(uVehicleGuid, xRoute) || !xRoute.bHasMovement || !rxWorld.SplineExists(uSpline))
        return -1.0f;
    float const fLength = rxWorld.GetLength(uSpline);
    unsigned int const uPoints = rxWorld.GetNumPoints(uSpline);
    ruSection = 0;
    // Finds the section by its starting point. With points at 0, 10, 25 and 40 and 27 travelled,
    // it steps to 1, then to 2, and stops. The + 2 keeps the result at or below the start of the
    // last section, so 50 travelled also gives 2.
    while (ruSection + 2 < uPoints && rxWorld.GetPointDistance(uSpline, ruSection + 1) <= xRoute.fDistanceTravelled)
        ++ruSection;
    // Not clamped: 27 of 40 gives 0.675, but 50 of 40 gives 1.25.
    return fLength > 0.0f ? xRoute.fDistanceTravelled * (1.0f / fLength) : 0.0f;
}

namespace ZT_Agent_VehicleCollisions_Local
{
namespace
{
// The path distance from the vehicle to the point P of its spline.
float CollisionPathDistance(ZT_VehicleCollision_Neighbours& rxWorld, unsigned int uSpline, ZT_VehicleCollision_Neighbours::Vehicle const& rxVehicle, unsigned int uVehicleSection,
                            Tolva_Vector_3 const& rxP, unsigned int uPSection)
{
    // The gap between the two section starts, less what the vehicle has covered of its section,
    // plus how far P lies into its own. With starts at 0 and 10, the vehicle 4 into the first and
    // P 3 into the second, that is 10 - 4 + 3 = 9. Distances within a section are straight lines,
    // so a bend makes the result approximate.
    float const fCumulative = CollisionCumulative(rxWorld, uSpline, uPSection) - CollisionCumulative(rxWorld, uSpline, uVehicleSection);
    return std::fabs(fCumulative - CollisionDistance(rxVehicle.xPosition, rxWorld.GetPoint(uSpline, uVehicleSection)) +
                     CollisionDistance(rxP, rxWorld.GetPoint(uSpline, uPSection)));
}
} // namespace
} // namespace ZT_Agent_VehicleCollisions_Local

bool ZT_Agent_VehicleActorCollisions::HasPossibleCollision(ActorData const& rxActor, VehicleData const& rxVehicle,
                                                           Tolva_Vector_3& rxPosition, unsigned int& ruSpline, float& rfPathDistance,
                                                           bool bIgnoreRange)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    float const fActorToVehicle = CollisionDistance(rxActor.xPosition, rxVehicle.xPosition);
    // The exact range test; Execute's squared filter is slightly wider. bIgnoreRange skips it for
    // callers that want an answer at any distance.
    if (!bIgnoreRange && fActorToVehicle > CollisionHorizontalExtent(rxVehicle.xBounds) + kfRangeMargin)
        return false;
    ZT_VehicleCollision_Neighbours::Route xRoute;
    VehicleData xNow;
    unsigned int uVehicleSection = 0;
    // The lookup into xNow merely proves that the vehicle still exists; the tests go on with the
    // gathered copy. uVehicleSection is filled by the last condition, so that has to pass before
    // the section is used.
    if (!rxWorld.FindVehicle(rxVehicle.uGuid, xNow) || !rxWorld.GetRoute(rxVehicle.uGuid, xRoute) ||
        xRoute.uCurrentSpline == ZT_VehicleCollision_Neighbours::kuNoGuid || !rxWorld.SplineExists(xRoute.uCurrentSpline) ||
        GetVehicleSplineProportion(rxVehicle.uGuid, xRoute.uCurrentSpline, uVehicleSection) < 0.0f)
        return false;
    Tolva_Vector_3 xP;
    unsigned int uPSection = 0;
    // A nearest point in an earlier section is already behind the vehicle.
    if (!rxWorld.GetNearestPositionOnSpline(xRoute.uCurrentSpline, rxActor.xPosition, uVehicleSection, xP, uPSection) ||
        uPSection < uVehicleSection)
        return false;
    // Within one section the index cannot tell ahead from behind, so the direction to P is held
    // against the velocity; a negative dot means the vehicle has passed it.
    if (uPSection == uVehicleSection && CollisionUnit(xP - rxVehicle.xPosition).Dot(CollisionUnit(rxVehicle.xVelocity)) < 0.0f)
        return false;
    // The outputs are written before the last test, so they may have changed even when the result
    // is false; read them only after true.
    ruSpline = xRoute.uCurrentSpline;
    rfPathDistance = CollisionPathDistance(rxWorld, xRoute.uCurrentSpline, rxVehicle, uVehicleSection, xP, uPSection);
    Tolva_Vector_3 xP2;
    unsigned int uP2Section = 0;
    // The next spline replaces the current one only when it passes strictly nearer to the actor,
    // as when the actor stands just beyond a junction.
    if (xRoute.uNextSpline != ZT_VehicleCollision_Neighbours::kuNoGuid &&
        rxWorld.GetNearestPositionOnSpline(xRoute.uNextSpline, rxActor.xPosition, 0, xP2, uP2Section) &&
        CollisionDistance(rxActor.xPosition, xP2) < CollisionDistance(rxActor.xPosition, xP))
    {
        float const fToSectionStart = CollisionDistance(xP, rxWorld.GetPoint(xRoute.uCurrentSpline, uPSection));
        rfPathDistance = CollisionCumulative(rxWorld, xRoute.uNextSpline, uP2Section) + std::fabs(rfPathDistance - fToSectionStart) +
                         CollisionDistance(xP2, rxWorld.GetPoint(xRoute.uNextSpline, uP2Section));
        xP = xP2;
        ruSpline = xRoute.uNextSpline;
    }
    rxPosition = xP;
    // The actor is in the way when it stands within half the vehicle's width, plus a margin, of
    // the path point.
    return CollisionDistance(rxActor.xPosition, xP) <= 0.5f * CollisionWidth(rxVehicle.xBounds) + kfPathMargin;
}

bool ZT_Agent_VehicleActorCollisions::FindNextActorPosition(ActorData const& rxActor, VehicleData const& rxVehicle, Tolva_Vector_3& rxOut,
                                                            float fPathDistance)
{
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    // Both lookups only confirm that the pair still exists; the prediction uses the gathered
    // copies passed in.
    VehicleData xVehicle;
    ActorData xActor;
    // A vehicle standing still gives no time to predict by.
    if (!rxWorld.FindVehicle(rxVehicle.uGuid, xVehicle) || !rxWorld.FindActor(rxActor.uGuid, xActor) || !rxActor.bMoving ||
        !(rxVehicle.fSpeed > 0.0f))
        return false;
    float const fTime = std::sqrt(fPathDistance) / rxVehicle.fSpeed;
    // A straight line at the present velocity: from x = 2 at 1.5 a second, 2 seconds lead to x =
    // 5. Turns and obstacles are not considered.
    rxOut = rxActor.xPosition + rxActor.xVelocity * fTime;
    return true;
}

bool ZT_Agent_VehicleActorCollisions::WillClearCollision(ActorData const& rxActor, VehicleData const& rxVehicle,
                                                         Tolva_Vector_3 const& rxPosition, float fPathDistance)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    ZT_VehicleCollision_Neighbours::Route xRoute;
    VehicleData xNow;
    Tolva_Vector_3 xN;
    Tolva_Vector_3 xQ;
    unsigned int uSection = 0;
    // Every failure answers "will not clear". That includes an actor standing still, because
    // FindNextActorPosition refuses it, so a motionless actor in the path gets the threat.
    if (!rxWorld.FindVehicle(rxVehicle.uGuid, xNow) || !rxWorld.GetRoute(rxVehicle.uGuid, xRoute) ||
        xRoute.uCurrentSpline == ZT_VehicleCollision_Neighbours::kuNoGuid || !FindNextActorPosition(rxActor, rxVehicle, xN, fPathDistance) ||
        !rxWorld.GetNearestPositionOnSpline(xRoute.uCurrentSpline, xN, 0, xQ, uSection))
        return false;
    float const fOffPathSqd = (xN - xQ).MagnitudeSqd();
    // Three conditions together: the predicted spot is farther off the path than the actor is now,
    // farther from the vehicle than the collision point is, and clear of half the vehicle's width
    // plus a margin. An actor who walks along the path fails the first or the last.
    return fOffPathSqd > (rxActor.xPosition - rxPosition).MagnitudeSqd() &&
           (rxVehicle.xPosition - xN).MagnitudeSqd() > (rxVehicle.xPosition - rxPosition).MagnitudeSqd() &&
           std::sqrt(fOffPathSqd) >= 0.5f * CollisionWidth(rxVehicle.xBounds) + kfClearMargin;
}

// Per vehicle, the square of its range (extent + 15 m) widened a little, so
// that rounding never rejects a soldier the exact test would keep; a range
// below 0 rejects everyone, as the exact test does.
void ZT_Agent_VehicleActorCollisions::FillRangeFilter()
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    // Runs parallel to m_axVehicles, index for index, so it has to be refilled whenever that list
    // changes.
    m_afRangeFilterSqd.clear();
    for (VehicleData const& rxVehicle : m_axVehicles)
    {
        float const fRange = CollisionHorizontalExtent(rxVehicle.xBounds) + kfRangeMargin;
        // With an extent of 6 the exact range is 21 and the widened one 21.0031.
        float const fWide = fRange * 1.0001f + 1e-3f;
        // Without the special case the square of a negative range would be positive and let actors
        // through; no squared distance is at or below -1.
        m_afRangeFilterSqd.push_back(fRange < 0.0f ? -1.0f : fWide * fWide);
    }
}

void ZT_Agent_VehicleActorCollisions::Reset()
{
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<VehicleData>().swap(m_axVehicles);
    std::vector<ActorData>().swap(m_axActors);
    std::vector<float>().swap(m_afRangeFilterSqd);
    m_uWarnings = 0;
}

void ZT_Agent_VehicleActorCollisions::Execute()
{
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    m_axVehicles.clear();
    m_axActors.clear();
    rxWorld.GatherVehicles(m_axVehicles);
    // Has to come before FillRangeFilter, so that the filter's indices match the vehicles that
    // remain.
    std::erase_if(m_axVehicles, [](VehicleData const& rxVehicle) { return rxVehicle.iMovementState == 0 || rxVehicle.iMovementState == 4; });
    // With no vehicle left the actors need not be gathered.
    if (m_axVehicles.empty())
        return;
    rxWorld.GatherActors(m_axActors);
    FillRangeFilter();
    std::size_t const uNumVehicles = m_axVehicles.size();
    for (ActorData const& rxActor : m_axActors)
        for (std::size_t v = 0; v < uNumVehicles; ++v)
        {
            VehicleData const& rxVehicle = m_axVehicles[v];
            // A cheap squared-distance reject first; HasPossibleCollision decides exactly.
            if ((rxActor.xPosition - rxVehicle.xPosition).MagnitudeSqd() > m_afRangeFilterSqd[v])
                continue;
            Tolva_Vector_3 xPosition;
            unsigned int uSpline = ZT_VehicleCollision_Neighbours::kuNoGuid;
            float fPathDistance = 0.0f;
            // A false result moves on to the next vehicle; a true one ends this actor's search
            // below, whatever the clearing test says.
            if (!HasPossibleCollision(rxActor, rxVehicle, xPosition, uSpline, fPathDistance, false))
                continue;
            // No threat goes to an actor that will clear the path by itself, has no project brain,
            // or is already running the get-out-of-the-way reaction.
            if (!WillClearCollision(rxActor, rxVehicle, xPosition, fPathDistance) && rxActor.bHasBrain &&
                !rxActor.bGettingOutOfTheWay)
            {
                rxWorld.SetVehicleThreat(rxActor.uGuid, rxVehicle.uGuid, uSpline, xPosition, fPathDistance);
                ++m_uWarnings;
            }
            // The first vehicle with a possible collision settles the actor, in gathering order
            // and not by nearness, so an actor gets at most one threat a run.
            break;
        }
}

// ---- Vehicles against vehicles ----------------------------------------------------

bool ZT_Agent_VehicleVehicleCollisions::HasPossibleCollision(VehicleData const& rxBlocker, VehicleData const& rxOther)
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    // The question is one-sided: whether rxOther has to wait behind rxBlocker. Swapping the
    // arguments asks something else.
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    ZT_VehicleCollision_Neighbours::Route xBlocker;
    ZT_VehicleCollision_Neighbours::Route xOther;
    VehicleData xNow;
    if (!rxWorld.FindVehicle(rxBlocker.uGuid, xNow) || !rxWorld.FindVehicle(rxOther.uGuid, xNow) ||
        !rxWorld.GetRoute(rxBlocker.uGuid, xBlocker) || !rxWorld.GetRoute(rxOther.uGuid, xOther) ||
        xBlocker.uCurrentSpline == ZT_VehicleCollision_Neighbours::kuNoGuid || xOther.uCurrentSpline == ZT_VehicleCollision_Neighbours::kuNoGuid ||
        !rxWorld.SplineExists(xBlocker.uCurrentSpline))
        return false;
    // Full extents of both vehicles, not halves, plus a margin: two vehicles 6 long give 12 and
    // the margin.
    float const fThreshold = CollisionHorizontalExtent(rxBlocker.xBounds) + CollisionHorizontalExtent(rxOther.xBounds) + kfQueueMargin;
    float const fD1 = xBlocker.fDistanceTravelled;
    float const fD2 = xOther.fDistanceTravelled;
    if (xBlocker.bHasMovement && xOther.bHasMovement)
    {
        // On one spline the travelled distances compare directly: blocker at 30 and other at 20
        // make a gap of 10. The strict comparison means that two vehicles at the same distance do
        // not block each other here.
        if (xBlocker.uCurrentSpline == xOther.uCurrentSpline && fD2 < fD1 && fD1 - fD2 <= fThreshold)
            return true;
        // The blocker is already on the spline the other will enter. With 45 of 50 travelled by
        // the other and 4 by the blocker, the gap is 4 + (50 - 45) = 9.
        if (xBlocker.uCurrentSpline == xOther.uNextSpline && fD1 + (rxWorld.GetLength(xOther.uCurrentSpline) - fD2) <= fThreshold)
            return true;
    }
    // What follows needs the other's travelled distance to find its section. The blocker, in
    // contrast, may lack a movement behaviour, since from here on it is placed by its position.
    if (!xOther.bHasMovement)
        return false;
    Tolva_Vector_3 xP;
    unsigned int uPSection = 0;
    unsigned int uOtherSection = 0;
    // Projects the blocker onto the other's spline, searching from the first section, and finds
    // the section the other has reached.
    if (!rxWorld.GetNearestPositionOnSpline(xOther.uCurrentSpline, rxBlocker.xPosition, 0, xP, uPSection) ||
        ZT_Agent_VehicleActorCollisions::GetVehicleSplineProportion(rxOther.uGuid, xOther.uCurrentSpline, uOtherSection) < 0.0f)
        return false;
    if (uOtherSection < uPSection)
    {
        float const fCumulative = std::fabs(CollisionCumulative(rxWorld, xOther.uCurrentSpline, uPSection) -
                                            CollisionCumulative(rxWorld, xOther.uCurrentSpline, uOtherSection));
        return fCumulative - CollisionDistance(rxBlocker.xPosition, rxWorld.GetPoint(xOther.uCurrentSpline, uPSection)) +
                   CollisionDistance(xP, rxWorld.GetPoint(xOther.uCurrentSpline, uOtherSection)) <=
               fThreshold;
    }
    return uOtherSection == uPSection && CollisionDistance(rxOther.xPosition, xP) <= fThreshold &&
           CollisionUnit(xP - rxOther.xPosition).Dot(CollisionUnit(rxOther.xVelocity)) < 0.0f;
}

void ZT_Agent_VehicleVehicleCollisions::UpdateCollisionList()
{
    using namespace ZT_Agent_VehicleCollisions_Local;
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    // The step sits at the loop's end because an entry may be erased on the way.
    for (auto xIt = m_xCollisions.begin(); xIt != m_xCollisions.end();)
    {
        VehicleData xBlocker;
        bool const bBlockerExists = rxWorld.FindVehicle(xIt->uBlocker, xBlocker);
        // The predicate does more than choose: it also clears the waiting flag, so a waiter leaves
        // the list and gets its flag cleared in the same step.
        std::erase_if(xIt->auWaiting, [&](unsigned int uWaiter) {
            VehicleData xWaiter;
            // A waiter that vanished goes with its flag.
            if (!rxWorld.FindVehicle(uWaiter, xWaiter))
                return true;
            // When the blocker is gone, everyone who waited for it is let go.
            bool bRelease = !bBlockerExists;
            // Behind an avoiding blocker distance does not matter: the waiter goes once its
            // velocity points away from the blocker. At a standstill the dot is 0 and it keeps
            // waiting.
            if (bBlockerExists && xBlocker.bAvoiding)
                bRelease = xWaiter.xVelocity.Dot(xWaiter.xPosition - xBlocker.xPosition) > 0.0f;
            else if (bBlockerExists)
            {
                // Otherwise the gap must reach a multiple of both largest extents, or a fixed
                // distance when either vehicle has no box.
                float const fGap = xBlocker.bHasBounds && xWaiter.bHasBounds
                                       ? kfReleaseScale * (CollisionLargestExtent(xBlocker.xBounds) + CollisionLargestExtent(xWaiter.xBounds))
                                       : kfReleaseWithoutBounds;
                bRelease = CollisionDistance(xWaiter.xPosition, xBlocker.xPosition) >= fGap;
            }
            if (bRelease)
                rxWorld.SetWaiting(uWaiter, false);
            return bRelease;
        });
        // An entry lives only as long as someone waits in it.
        xIt = xIt->auWaiting.empty() ? m_xCollisions.erase(xIt) : std::next(xIt);
    }
}

void ZT_Agent_VehicleVehicleCollisions::QueueBehindBlockers()
{
    ZT_VehicleCollision_Neighbours& rxWorld = ZT_VehicleCollision_Neighbours::Get();
    // The list grows while it is walked, which is how queues form. If A avoids, B is behind A and
    // C behind B, the pass for A queues B and appends it, and the pass for B then queues C. The
    // size is therefore read anew each time. The walk ends because a free vehicle is appended at
    // most once.
    for (size_t uBlocker = 0; uBlocker < m_axBlocking.size(); ++uBlocker)
    {
        Collision xCollision;
        xCollision.uBlocker = m_axBlocking[uBlocker].uGuid;
        for (Queued& rxFree : m_axFree)
        {
            // bQueued keeps a vehicle from waiting for two blockers; the first one reached in the
            // walk gets it.
            if (rxFree.bQueued || rxFree.xVehicle.uGuid == xCollision.uBlocker ||
                !HasPossibleCollision(m_axBlocking[uBlocker], rxFree.xVehicle))
                continue;
            // The flag in the world and the entry in auWaiting go together, since
            // UpdateCollisionList clears the flag only for vehicles it finds in an entry.
            rxWorld.SetWaiting(rxFree.xVehicle.uGuid, true);
            rxFree.bQueued = true;
            xCollision.auWaiting.push_back(rxFree.xVehicle.uGuid);
            // Indices, not references: the vector grows in the walk.
            VehicleData const xQueued = rxFree.xVehicle;
            m_axBlocking.push_back(xQueued);
        }
        // Blockers without a queue leave no entry. One blocker can own several, since entries of
        // earlier runs remain beside the new one.
        if (!xCollision.auWaiting.empty())
            m_xCollisions.push_back(std::move(xCollision));
    }
}

void ZT_Agent_VehicleVehicleCollisions::Execute()
{
    // Goes before the gathering, so a vehicle released now is gathered with its flag already
    // cleared and can be queued again in the same run.
    UpdateCollisionList();
    m_axFree.clear();
    m_axBlocking.clear();
    m_axGathered.clear();
    ZT_VehicleCollision_Neighbours::Get().GatherVehicles(m_axGathered);
    for (VehicleData const& rxVehicle : m_axGathered)
    {
        if (rxVehicle.iMovementState == 0 || rxVehicle.iMovementState == 4)
            continue;
        // Avoiding vehicles start the queues, even if they are waiting themselves. Others that
        // already wait join neither list, so they are not queued a second time.
        if (rxVehicle.bAvoiding)
            m_axBlocking.push_back(rxVehicle);
        else if (!rxVehicle.bWaiting)
            m_axFree.push_back({rxVehicle, false});
    }
    if (!m_axFree.empty())
        QueueBehindBlockers();
}

void ZT_Agent_VehicleVehicleCollisions::Reset()
{
    // The three working lists give back their storage; they are refilled by the next Execute, so
    // nothing in them has to survive.
    std::vector<Queued>().swap(m_axFree);
    std::vector<VehicleData>().swap(m_axGathered);
    std::vector<VehicleData>().swap(m_axBlocking);
    m_xCollisions.clear();
}
