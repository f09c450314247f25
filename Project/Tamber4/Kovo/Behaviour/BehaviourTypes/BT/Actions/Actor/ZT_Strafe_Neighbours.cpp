/*
 * Supplies strafe and clear-area actions with what they need of the world: box sweeps, cover and
 * line tests, the brain's movement, danger zones, the squad and the weapon. Calls reach the
 * installed object through Get(), or the default, which looks actors and zones up afresh. For a
 * move, a path is asked for, its search status polled, the traversal started and then watched
 * until it finishes or fails. The movement behaviour holds that progress; what is kept here is the
 * set of clear-area routes, per soldier, which StopRoute has to release.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>

#include <cmath>

namespace ZT_Strafe_Neighbours_Local
{
namespace
{
ZT_Strafe_Neighbours s_xDefaultStrafeWorld;
// Points at the default from the start, so Get() works before any Install; an installed object
// stays the property of whoever made it.
ZT_Strafe_Neighbours* s_pxCurrentStrafeWorld = &s_xDefaultStrafeWorld;
// The clear-area routes, held per soldier until let go.
ZT_SoldierSearches s_xSearches;

constexpr unsigned int kuChestMarker = 0x05A3E701u;
// Half of the box's side: the sweep uses a cube 1.0 wide, reaching 0.5 to each side of its centre.
constexpr float kfSweepHalfExtent = 0.5f;

// One lookup gives two answers: the zone through ppxZone and its first volume as the result. A
// null result with a zone set means the zone exists but yields no volume, a difference GetZone
// relies on. When the guid is unknown, *ppxZone is set to null as well.
Tolva_Volume const* FirstVolume(unsigned int uGuid, ZT_ServerEntity_DangerZoneVolume const** ppxZone = nullptr)
{
    ZT_ServerEntity_DangerZoneVolume const* const pxZone = ZT_ServerEntity_DangerZoneVolume::GetList().FindEntity(uGuid, true);
    if (ppxZone)
        *ppxZone = pxZone;
    Tolva_VolumeGroup const* const pxGroup = pxZone ? pxZone->GetShape().GetVolumeGroup() : nullptr;
    return pxGroup ? pxGroup->GetVolume(0) : nullptr;
}
} // namespace
} // namespace ZT_Strafe_Neighbours_Local

void ZT_Strafe_Neighbours::Install(ZT_Strafe_Neighbours* pxNeighbours)
{
    using namespace ZT_Strafe_Neighbours_Local;
    s_pxCurrentStrafeWorld = pxNeighbours ? pxNeighbours : &s_xDefaultStrafeWorld;
}

ZT_Strafe_Neighbours& ZT_Strafe_Neighbours::Get() { return *ZT_Strafe_Neighbours_Local::s_pxCurrentStrafeWorld; }

// ---- Strafe ---------------------------------------------------------------------------------

Tolva_Vector_3 ZT_Strafe_Neighbours::GetChest(Kovo_Project_Brain const& rxBrain) const
{
    Tolva_Vector_3 xChest;
    rxBrain.GetPosition(xChest, ZT_Strafe_Neighbours_Local::kuChestMarker);
    return xChest;
}

// Measures how far a box gets from rxFrom along rxMove, as the straight distance between the start
// and the query's final position. For a move of length 3, a box stopped after 1.2 gives 1.2, and a
// free way gives 3.
float ZT_Strafe_Neighbours::SweepBox(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxMove) const
{
    using namespace ZT_Strafe_Neighbours_Local;
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(kfSweepHalfExtent, kfSweepHalfExtent, kfSweepHalfExtent);
    // All bits set is the fallback for a soldier without a physics object, making the sweep belong
    // to and collide with every group. With one, its own groups replace them, so the sweep is
    // stopped by what the soldier himself collides with.
    unsigned int uGroups = 0xFFFFFFFFu, uCollidesWith = 0xFFFFFFFFu;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    Tolva_Physics_Object const* const pxBody = pxActor ? pxActor->GetPhysicsObject() : nullptr;
    if (pxBody)
    {
        uGroups = pxBody->GetCollisionGroups();
        uCollidesWith = pxBody->GetCollisionGroupsToCollideWith();
    }
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxFrom), Tolva_AVector3(rxMove), xBox, Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, 0,
                                       true, true, true, true, true, true, uGroups, uCollidesWith);
    // The sweep may start inside the soldier's own body, which could stop it at once, so that body
    // is left out. This has to be set before the results are built from the query.
    if (pxBody && pxBody->GetInstance())
        xQuery.SetHandleToIgnore(pxBody->GetInstanceHandle());
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    return (Tolva_Vector_3(xResults.m_xFinalPosition) - rxFrom).Magnitude();
}

// rxPosition goes in as the point to resolve and comes back as the resolved one, so a caller that
// still needs the original must copy it first.
bool ZT_Strafe_Neighbours::ResolveToValidPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxPosition) const
{
    return Tolva_AI_Navigation_System::ResolveToValidPosition(rxPosition, rxBrain.GetTestParams(), 0xFFFF);
}

// Cover is judged between waypoints, not between the exact points: each point is replaced by its
// nearest waypoint, so nearby points that share one get the same answer.
bool ZT_Strafe_Neighbours::HasWaypointCover(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxFrom) const
{
    Tolva_AI_LOFData const* const pxLOF = Tolva_AI_Navigation_System::GetLOFData();
    if (!pxLOF)
        return false;
    uint16_t const usAt = Tolva_AI_Navigation_System::GetNearestWaypointID(rxAt, rxBrain.GetTestParams());
    uint16_t const usFrom = Tolva_AI_Navigation_System::GetNearestWaypointID(rxFrom, rxBrain.GetTestParams());
    // Both IDs are checked before the query, so the no-waypoint value is not passed on as a real
    // one. A point without a waypoint, like missing LOF data, counts as having no cover.
    return usAt != Tolva_AI_LOFData::kuNoWaypoint && usFrom != Tolva_AI_LOFData::kuNoWaypoint && pxLOF->HasCoverFrom(usAt, usFrom);
}

bool ZT_Strafe_Neighbours::IsLineBlocked(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) const
{
    Tolva_Vector_3 const xAlong = rxTo - rxFrom;
    float const fLength = xAlong.Magnitude();
    // Guards the division by fLength below. The comparison is negated so that NaN is caught too,
    // as NaN > 1e-4f is false, while an infinite length passes it and is caught by isfinite. Such
    // a line counts as not blocked.
    if (!(fLength > 1e-4f) || !std::isfinite(fLength))
        return false;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, xAlong * (1.0f / fLength), rxBrain.GetOwnerGuid(), fLength);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    if (!(xHit.fHitDistance < fLength))
        return false;
    // Scenery blocks; an entity blocks short of the target's last metre.
    return xHit.uHitGuid == 0 || (xHit.uHitGuid != kuNoGuid && xHit.fHitDistance + 1.0f < fLength);
}

// ---- Movement -------------------------------------------------------------------------------

bool ZT_Strafe_Neighbours::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

// Without a movement behaviour the answer is 0, the same value GetSearchStatus then gives, so a
// caller meets one value from both.
int ZT_Strafe_Neighbours::FindPathTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->AsynchFindPathTo(rxTo, false) : 0;
}

int ZT_Strafe_Neighbours::GetSearchStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetSearchStatus() : 0;
}

bool ZT_Strafe_Neighbours::StartTraversal(Kovo_Project_Brain& rxBrain)
{
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->StartPathTraversal();
}

bool ZT_Strafe_Neighbours::IsTraversingOrStarting(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    // A requested start counts as well, so the time between StartTraversal and the first actual
    // movement is not taken for standing still.
    return pxMove && (pxMove->IsTraversing() || pxMove->IsStartRequested());
}

// A soldier without a movement behaviour counts as finished, so a caller waiting for the end is
// not held up, while HasMovementFailed says false for him. Finished therefore does not prove that
// he arrived; HasMovement tells the cases apart.
bool ZT_Strafe_Neighbours::IsMovementFinished(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return !pxMove || pxMove->IsFinished();
}

bool ZT_Strafe_Neighbours::HasMovementFailed(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->HasFailed();
}

bool ZT_Strafe_Neighbours::CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && pxMove->DoCanBeTerminated();
}

void ZT_Strafe_Neighbours::SetSpeed(Kovo_Project_Brain& rxBrain, float fSpeed)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
        pxMove->SetSpeed(fSpeed);
}

bool ZT_Strafe_Neighbours::StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo)
{
    Tolva_Navigation::TestParams const& rxParams = rxBrain.GetTestParams();
    // One object serves for the ends, the search and the refinement. The searches compare the
    // first two by address, so the search keeps the parameters the path was created with.
    return ZT_Strafe_Neighbours_Local::s_xSearches.StartRoute(rxBrain, rxTo, rxParams, rxParams, rxParams);
}

void ZT_Strafe_Neighbours::StopRoute(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // Status 2 is a running search, and only then is there work to stop; the traversal is
        // stopped whatever the status. Both act on whatever path the movement has, including one
        // from FindPathTo, which s_xSearches does not hold.
        if (pxMove->GetSearchStatus() == 2)
            pxMove->AsynchStopWork();
        pxMove->StopPathTraversal();
    }
    // Outside the test above, so that held functors are released even when the brain has no
    // movement behaviour, and after it, so that the movement has been told to stop first.
    ZT_Strafe_Neighbours_Local::s_xSearches.StopRoute(rxBrain);
}

// ---- Clear area -------------------------------------------------------------------------------

bool ZT_Strafe_Neighbours::GetZone(unsigned int uGuid, Zone& rxOut) const
{
    rxOut = Zone();
    ZT_ServerEntity_DangerZoneVolume const* pxZone = nullptr;
    Tolva_Volume const* const pxVolume = ZT_Strafe_Neighbours_Local::FirstVolume(uGuid, &pxZone);
    // Tests the zone and not the volume: a zone without a volume still returns true, with bVolume
    // false and the box and axes at their defaults.
    if (!pxZone)
        return false;
    rxOut.bExists = true;
    rxOut.bClearing = pxZone->GetState() == ZT_ServerEntity_DangerZoneVolume::kiStateClearing;
    if (pxVolume)
    {
        rxOut.bVolume = true;
        pxVolume->GetAABB(rxOut.xBox);
        // The box is axis-aligned and does not show how the volume is turned, so its own X and Z
        // directions are given beside it. A square of side 2 turned by 45 degrees, for example,
        // has a box about 2.83 wide.
        rxOut.xAxisX = pxVolume->GetVolumeOrient().Rotate(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        rxOut.xAxisZ = pxVolume->GetVolumeOrient().Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    return true;
}

bool ZT_Strafe_Neighbours::ZoneContains(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const
{
    Tolva_Volume const* const pxVolume = ZT_Strafe_Neighbours_Local::FirstVolume(uGuid);
    return pxVolume && pxVolume->Contains(rxAt);
}

float ZT_Strafe_Neighbours::ZoneDistanceTo(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const
{
    Tolva_Volume const* const pxVolume = ZT_Strafe_Neighbours_Local::FirstVolume(uGuid);
    // Infinity lets a missing zone lose any search for the nearest and fail any test against a
    // finite range, in line with ZoneContains, which answers false for it.
    return pxVolume ? pxVolume->GetDistanceToPoint(rxAt) : INFINITY;
}

bool ZT_Strafe_Neighbours::IsInWaypointSpace(Tolva_Vector_3 const& rxAt) const
{
    // No brain is passed in, so the default test parameters apply; the answer can differ from
    // ResolveToValidPosition, which uses the soldier's own.
    return Tolva_AI_Navigation_System::PositionIsInWaypointSpace(rxAt, Tolva_Navigation::s_xDefaultTestParams);
}

Tolva_Vector_3 ZT_Strafe_Neighbours::GetPosition(Kovo_Project_Brain const& rxBrain) const
{
    Tolva_Vector_3 xAt;
    rxBrain.GetPosition(xAt);
    return xAt;
}

Tolva_Vector_3 ZT_Strafe_Neighbours::GetEyes(Kovo_Project_Brain const& rxBrain) const
{
    Tolva_Vector_3 xEyes;
    rxBrain.GetPosition(xEyes, ZT_ClientEntity_Actor::kuMarkerEyes);
    return xEyes;
}

bool ZT_Strafe_Neighbours::GetSquadPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    // Both counts have to reach 2, so a squad of 4 with 1 living member gives a minimum of 1 and
    // no position. A lone soldier or last survivor is thus not sent to a squad position that is
    // just his own, and rxOut keeps its value.
    if (!pxSquad || std::min(pxSquad->GetNumMembers(), pxSquad->GetNumLivingMembers()) < 2)
        return false;
    rxOut = pxSquad->GetPosition();
    return true;
}

void ZT_Strafe_Neighbours::Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::s_xStandardSetParams);
}

void ZT_Strafe_Neighbours::StopFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(true);
}

void ZT_Strafe_Neighbours::ResetCover(Kovo_Project_Brain& rxBrain) { rxBrain.GetCoverPeekHelper().Reset(); }

void ZT_Strafe_Neighbours::UnstowWeapon(Kovo_Project_Brain& rxBrain)
{
    ZT_Equipment_Interface* const pxEquipment = rxBrain.GetMasterEquipment();
    // Asks only while the weapon is not out, so repeated calls request nothing more once it is.
    if (pxEquipment && !pxEquipment->IsCurrentUnstowed())
        pxEquipment->UnstowWeapon();
}
