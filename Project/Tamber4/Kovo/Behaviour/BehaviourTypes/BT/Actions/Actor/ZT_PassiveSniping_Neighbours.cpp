/*
 * Answers a sniping behaviour's questions about the world and carries out its requests by
 * forwarding them to the brain, the server actor, the sniper points, the squad and the movement
 * and fire-weapon behaviours. Entities are looked up by GUID at the call and their pointers are
 * not kept, so one that has gone gives a plain false, zero or no action. The state held here is
 * the installed object and the routes under way. A walk runs in order: StartPath sets up the
 * movement and asks for a route, GetSearchStatus is polled, StartWalk sets the soldier moving, and
 * StopWalkFacing or ClearPath ends it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_PassiveSniping_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace ZT_PassiveSniping_Neighbours_Local
{
namespace
{
ZT_PassiveSniping_Neighbours s_xDefaultSnipingWorld;
// Starts at the default object and is never set to null, which is why Get() can dereference it
// without a test.
ZT_PassiveSniping_Neighbours* s_pxCurrentSnipingWorld = &s_xDefaultSnipingWorld;
// The walks to sniper points, held per soldier until let go.
ZT_SoldierSearches s_xSnipingRoutes;

constexpr unsigned int kuWalkInStandingParam = 0xBF24D54Au;
constexpr unsigned char kuSniperLockMask = 240;
constexpr float kfArrivalRange = 0.5f;
// Only the speed StartPath sets while the route is being found; StartWalk replaces it with the
// caller's speed.
constexpr float kfWalkSpeed = 0.5f;

// Drops the height and scales the rest to length 1: (3, 7, 4) has a horizontal length of 5 and
// gives (0.6, 0, 0.8). A vector that is vertical or almost zero has no horizontal direction, so it
// gives +z instead of a division by nearly zero.
Tolva_Vector_3 Horizontal(Tolva_Vector_3 const& rxV)
{
    float const fLength = std::sqrt(rxV.x * rxV.x + rxV.z * rxV.z);
    return fLength > 1e-6f ? Tolva_Vector_3(rxV.x / fLength, 0.0f, rxV.z / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
}
} // namespace
} // namespace ZT_PassiveSniping_Neighbours_Local

using ZT_SnipingWorld = ZT_PassiveSniping_Neighbours;

// Null puts the default back. Only the pointer is stored, so the caller keeps ownership and must
// install another object, or null, before destroying this one.
void ZT_PassiveSniping_Neighbours::Install(ZT_PassiveSniping_Neighbours* pxNeighbours)
{
    using namespace ZT_PassiveSniping_Neighbours_Local;
    s_pxCurrentSnipingWorld = pxNeighbours ? pxNeighbours : &s_xDefaultSnipingWorld;
}

ZT_PassiveSniping_Neighbours& ZT_PassiveSniping_Neighbours::Get()
{
    return *ZT_PassiveSniping_Neighbours_Local::s_pxCurrentSnipingWorld;
}

// ---- Facts ------------------------------------------------------------------------------------

float ZT_SnipingWorld::GetTime() const { return Tolva_Timers::GetLocalScaledTime(); }

float ZT_SnipingWorld::GetGameStep() const { return Tolva_Timers::GetGameTime(); }

unsigned int ZT_SnipingWorld::GetBestThreat(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetBestThreatGuid(false); }

Tolva_Vector_3 ZT_SnipingWorld::GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const
{
    return rxBrain.GetBestThreatPosition(false);
}

bool ZT_SnipingWorld::CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, float fTime) const
{
    return rxBrain.CanSee(uGuid, fTime);
}

// Gathers the brain's vision timers into one bit mask. The first three bits are asked with
// kuNoGuid, so they name no particular target; the two "Best" bits concern the best threat alone.
unsigned int ZT_SnipingWorld::GetVisionFlags(Kovo_Project_Brain const& rxBrain) const
{
    unsigned int const uBest = rxBrain.GetBestThreatGuid(false);
    unsigned int uFlags = 0;
    uFlags |= rxBrain.IsRousing(kuNoGuid) ? kuRousing : 0u;
    uFlags |= rxBrain.IsAcquiring(kuNoGuid) ? kuAcquiring : 0u;
    uFlags |= rxBrain.IsPropagating(kuNoGuid) ? kuPropagating : 0u;
    // Without this test a brain with no best threat would repeat the kuNoGuid questions above, and
    // kuAcquiringBest would be set whenever kuAcquiring is. As it stands, such a brain can report
    // kuAcquiring but neither of the "Best" bits.
    if (uBest != kuNoGuid)
    {
        uFlags |= rxBrain.IsAcquiring(uBest) ? kuAcquiringBest : 0u;
        uFlags |= rxBrain.IsPropagating(uBest) ? kuPropagatingBest : 0u;
    }
    return uFlags;
}

// On false rfTime is left as the caller had it, so the result must be tested before the time is
// used.
bool ZT_SnipingWorld::GetLastSightingTime(Kovo_Project_Brain const& rxBrain, float& rfTime) const
{
    ZT_Knowledge_System_Actor const* const pxKnowledge = rxBrain.GetKnowledgeSystem();
    if (!pxKnowledge)
        return false;
    rfTime = pxKnowledge->GetBestTime();
    return true;
}

// Works from waypoint to waypoint: the soldier is represented by the waypoint nearest to him, so
// the answer comes from the loaded visibility data and not from a ray cast at his exact position.
// Without loaded data the answer is false.
bool ZT_SnipingWorld::WaypointSees(Kovo_Project_Brain const& rxBrain, unsigned int uWaypoint) const
{
    ZT_WaypointLOFData const* const pxData = ZT_WaypointLOFData::FindLoaded();
    if (!pxData)
        return false;
    Tolva_Vector_3 xAt;
    rxBrain.GetPosition(xAt);
    unsigned int const uOwn = Tolva_AI_Navigation_System::GetNearestWaypointID(xAt, rxBrain.GetTestParams());
    // The kuNoWaypoint test comes first so that a soldier with no waypoint near him never has that
    // marker looked up in the visibility data.
    return uOwn != kuNoWaypoint && pxData->GetCanSeeWP(uOwn, uWaypoint);
}

// There is no brain here to ask, so the default test parameters are used. WaypointSees uses the
// brain's own, and the two can therefore settle on different waypoints for the same place.
unsigned int ZT_SnipingWorld::GetNearestWaypoint(Tolva_Vector_3 const& rxAt) const
{
    return Tolva_AI_Navigation_System::GetNearestWaypointID(rxAt, Tolva_Navigation::s_xDefaultTestParams);
}

// The output is reset before the lookup, so a false return leaves default values and not those of
// an earlier threat.
bool ZT_SnipingWorld::GetThreat(unsigned int uGuid, Threat& rxOut) const
{
    rxOut = Threat();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut.bServerActor = true;
    rxOut.xPosition = pxActor->GetPosition();
    Tolva_Matrix_3x3 const xOrientation = pxActor->GetOrientation();
    rxOut.xForward = xOrientation.GetColumn(2);
    rxOut.xUp = xOrientation.GetColumn(1) * -1.0f; // up is -y
    return true;
}

// Filled from three sources: the brain gives the position, the server actor the health and
// incapacity, the proxy record the muzzle, eye and forward direction. A missing actor does not
// stop the record from being read. bProxy tells whether the record's fields were filled; without
// it they keep their defaults. A health of exactly 0 counts as not alive.
void ZT_SnipingWorld::GetSelf(Kovo_Project_Brain const& rxBrain, Self& rxOut) const
{
    rxOut = Self();
    rxBrain.GetPosition(rxOut.xPosition);
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
    {
        rxOut.bAlive = pxActor->GetHealth() > 0.0f;
        rxOut.bIncapacitated = pxActor->IsAIIncapacitated();
    }
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(rxBrain.GetOwnerGuid());
    if (!pxRecord)
        return;
    rxOut.bProxy = true;
    rxOut.xMuzzle = pxRecord->m_xPrimaryMarkerPosition;
    // Viewpoint 0 is the fallback for a record with no active viewpoint. The loop then takes the
    // first active one: with 0 inactive and 1 and 2 active, the eye is viewpoint 1.
    rxOut.xEye = pxRecord->m_axViewpoints[0].m_xPosition;
    for (ZT_ProxyEntityData::Viewpoint const& rxView : pxRecord->m_axViewpoints)
        if (rxView.m_bActive)
        {
            rxOut.xEye = rxView.m_xPosition;
            break;
        }
    rxOut.xRecordForward = pxRecord->m_xOrientation.GetColumn(2);
}

bool ZT_SnipingWorld::IsTargetInView(Kovo_Project_Brain const& rxBrain, unsigned int /*uThreat*/) const
{
    return ZT_Collection_ProxyEntityTable::Get().Find(rxBrain.GetOwnerGuid()) != nullptr;
}

ZT_SnipingWorld::Tuning ZT_SnipingWorld::GetTuning(Kovo_Project_Brain const& rxBrain) const
{
    Tuning xTuning;
    xTuning.fScanMin = rxBrain.GetSniperDifficultyValue(1);
    xTuning.fScanMax = rxBrain.GetSniperDifficultyValue(2);
    xTuning.fRelocationAcquireTime = static_cast<float>(rxBrain.GetSniperRelocationValue());
    return xTuning;
}

unsigned int ZT_SnipingWorld::GetRemainingMisses(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetCurrentMisses(); }

void ZT_SnipingWorld::ResetMisses(Kovo_Project_Brain& rxBrain) { rxBrain.ResetCurrentMisses(); }

int ZT_SnipingWorld::GetAnimationAlertState(Kovo_Project_Brain const& rxBrain) const
{
    return static_cast<int>(rxBrain.GetAnimAlertState());
}

// A missing actor, or an actor without a blueprint, counts as not walking in standing.
bool ZT_SnipingWorld::WalksInStanding(Kovo_Project_Brain const& rxBrain) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    Tolva_Blueprint const* const pxBlueprint = pxActor ? pxActor->GetBlueprint() : nullptr;
    return pxBlueprint && pxBlueprint->GetParameterAsBool(ZT_PassiveSniping_Neighbours_Local::kuWalkInStandingParam, false);
}

// ---- Look -------------------------------------------------------------------------------------

Tolva_Vector_3 ZT_SnipingWorld::GetLookDirection(Kovo_Project_Brain const& rxBrain) const
{
    Tolva_Vector_3 xLook;
    rxBrain.GetLookDirection(xLook);
    return xLook;
}

bool ZT_SnipingWorld::GetLookDirectionForTarget(Kovo_Project_Brain& rxBrain, unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    return rxBrain.GetAppropriateLookDirectionForTarget(uGuid, rxOut);
}

void ZT_SnipingWorld::Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, bool bForced)
{
    Kovo_Brain::SetParams xParams;
    xParams.m_bOverride = bForced;
    xParams.m_uContext = 4;
    rxBrain.SetLookDirection(rxDirection, xParams);
}

// ---- Sniper points ------------------------------------------------------------------------------

bool ZT_SnipingWorld::GetPoint(unsigned int uGuid, Point& rxOut) const
{
    // The "no point" GUID is turned away without a lookup. On false rxOut is not reset, unlike in
    // GetThreat, so a reused Point still holds its earlier values.
    ZT_ServerNode_SniperPoint const* const pxPoint = uGuid == kuNoGuid ? nullptr : ZT_ServerNode_SniperPoint::Find(uGuid);
    if (!pxPoint)
        return false;
    rxOut.xPosition = pxPoint->GetPosition();
    Tolva_Matrix_3x3 xOrientation;
    pxPoint->GetOrientation(xOrientation);
    rxOut.xForward = xOrientation.GetColumn(2);
    // A point stands or crouches: any other value of its record crouches
    // (3 would put the sniper down as incapacitated).
    rxOut.iStance = pxPoint->GetStance() == ZT_ServerNode_SniperPoint::kiStanceStand ? ZT_ServerNode_SniperPoint::kiStanceStand
                                                                                     : ZT_ServerNode_SniperPoint::kiStanceCrouch;
    rxOut.iActiveSweeps = pxPoint->GetNumActiveSweeps();
    return true;
}

// When the point is not found the call ends before riSector is written, so read it only after a
// true result.
bool ZT_SnipingWorld::HasSectorForDirection(unsigned int uGuid, Tolva_Vector_3 const& rxDirection, int& riSector) const
{
    ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid);
    return pxPoint && pxPoint->HasSectorForDirection(rxDirection, riSector);
}

int ZT_SnipingWorld::GetRandomActiveSector(unsigned int uGuid, Tolva_RandomGenerator& rxRandom) const
{
    // The point's own pick draws the shared generator: the sweeps' first
    // sectors are picked here with the brain's.
    ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid);
    // One slot per sector, so the loop cannot overrun it even when every sector has a sweep.
    int aiStarts[ZT_ServerNode_SniperPoint::kiNumSectors];
    unsigned int uCount = 0;
    // Testing pxPoint in the loop condition lets a missing point end with a count of 0, the same
    // result as a point without sweeps.
    for (int k = 0; pxPoint && k < ZT_ServerNode_SniperPoint::kiNumSectors; ++k)
        if (pxPoint->GetSweepEnd(k) != kiNoSector)
            aiStarts[uCount++] = k;
    // The count is tested first, which avoids a modulo by zero and leaves the generator unstepped
    // when there is nothing to choose. The shift drops the lowest bit of the draw: with sectors 0
    // and 2 gathered, a step of 7 becomes 3, 3 % 2 is 1, and sector 2 is picked.
    return uCount == 0 ? kiNoSector : aiStarts[(rxRandom.Step() >> 1) % uCount];
}

bool ZT_SnipingWorld::GetRandomDirectionInSector(unsigned int uGuid, int iSector, Tolva_RandomGenerator& rxRandom,
                                                 Tolva_Vector_3& rxOut) const
{
    ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid);
    // The range is tested before GetSector is called, so an index outside the point's sectors
    // never reaches it. A refused call draws nothing from the generator and leaves rxOut alone.
    if (!pxPoint || iSector < 0 || iSector >= ZT_ServerNode_SniperPoint::kiNumSectors || !pxPoint->GetSector(iSector).bActive)
        return false;
    ZT_ServerNode_SniperPoint::Sector const& rxSector = pxPoint->GetSector(iSector);
    // x and z are each blended between the two edges with a draw of their own, x first, so a
    // successful call advances the generator twice. With edges (0, 0, 1) and (1, 0, 0) and draws
    // of 0.25 and 0.5, x is 0.25 and z is 0.5, which Horizontal scales to about (0.447, 0, 0.894).
    float const fX = rxSector.xStartEdge.x + (rxSector.xEndEdge.x - rxSector.xStartEdge.x) * rxRandom.GetUnitFloat();
    float const fZ = rxSector.xStartEdge.z + (rxSector.xEndEdge.z - rxSector.xStartEdge.z) * rxRandom.GetUnitFloat();
    rxOut = ZT_PassiveSniping_Neighbours_Local::Horizontal(Tolva_Vector_3(fX, 0.0f, fZ));
    return true;
}

// Nothing reports a missing point, and rxOut then keeps its value, so the caller should give it a
// usable direction beforehand.
void ZT_SnipingWorld::GetSectorEdgeDirection(unsigned int uGuid, int iSector, bool bEnd, Tolva_Vector_3& rxOut) const
{
    if (ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid))
        pxPoint->GetSectorEdgeDirection(iSector, rxOut, bEnd);
}

bool ZT_SnipingWorld::IsPositionVisibleFrom(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const
{
    ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid);
    return pxPoint && pxPoint->IsPositionVisibleFromSniperPoint(rxAt);
}

bool ZT_SnipingWorld::IsPositionInASector(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const
{
    ZT_ServerNode_SniperPoint const* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid);
    return pxPoint && pxPoint->IsTargetPositionInASector(rxAt);
}

void ZT_SnipingWorld::SetPointOccupied(unsigned int uGuid, bool bOccupied)
{
    if (ZT_ServerNode_SniperPoint* const pxPoint = ZT_ServerNode_SniperPoint::Find(uGuid))
        pxPoint->SetIsOccupied(bOccupied);
}

// Follows the chain from the brain's owner to his actor, squad, current goal and goal volume.
// False means a link was missing; true with an empty list means the volume was found but has no
// point that is enabled and unlocked. The list is cleared first, so old entries never survive
// either result.
bool ZT_SnipingWorld::GetGoalPoints(Kovo_Project_Brain const& rxBrain, std::vector<unsigned int>& rxOut) const
{
    rxOut.clear();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    ZT_GoalState const* const pxGoal = pxSquad ? pxSquad->GetCurrentGoalState() : nullptr;
    ZT_ServerEntity_GoalVolume const* const pxVolume =
        pxGoal ? ZT_ServerEntity_GoalVolume::GetList().FindEntity(pxGoal->uGoalVolumeGuid, true) : nullptr;
    if (!pxVolume)
        return false;
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    pxVolume->GetTrackedNodes(ZT_ServerEntity_GoalVolume::NodeKind::SniperPoint)
        .ForEach(
            [&](Tolva_Entity_Server* pxEntity)
            {
                // The cast gives null for an entity that is not a sniper point, and the test below
                // skips it.
                auto const* const pxPoint = dynamic_cast<ZT_ServerNode_SniperPoint const*>(pxEntity);
                // The locks are only asked about here and none is taken, so the list shows the
                // moment of the call: two soldiers asking in turn can be offered the same point.
                if (pxPoint && pxPoint->IsEnabled() &&
                    !ZT_LockSpace::IsLocked(pxPoint->GetPosition(), uOwner, ZT_PassiveSniping_Neighbours_Local::kuSniperLockMask,
                                            ZT_LockSpace::GetLockSizeStandard()))
                    rxOut.push_back(pxPoint->GetGuid());
            });
    return true;
}

unsigned int ZT_SnipingWorld::GetCurrentPoint(Kovo_Project_Brain const& rxBrain) const
{
    return rxBrain.GetCurrentSniperPointGuid();
}

void ZT_SnipingWorld::SetCurrentPoint(Kovo_Project_Brain& rxBrain, unsigned int uGuid)
{
    rxBrain.SetCurrentSniperPointGuid(uGuid);
}

void ZT_SnipingWorld::VerifyAtCurrentPoint(Kovo_Project_Brain& rxBrain) { rxBrain.VerifyAtCurrentSniperPoint(); }

// ---- Movement -----------------------------------------------------------------------------------

bool ZT_SnipingWorld::HasMovement(Kovo_Project_Brain const& rxBrain) const { return rxBrain.GetMovementBehaviour() != nullptr; }

// Prepares the movement's arrival range, speed, final facing and end stance before asking for the
// route. False means there is no movement behaviour or the route was not started. True does not
// set the soldier walking; that takes StartWalk.
bool ZT_SnipingWorld::StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxFacing,
                                int iStance)
{
    using namespace ZT_PassiveSniping_Neighbours_Local;
    ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour();
    if (!pxMove)
        return false;
    pxMove->SetArrivalRange(kfArrivalRange);
    pxMove->SetSpeed(kfWalkSpeed);
    Tolva_Matrix_3x3 xFacing;
    // The up vector points to -y, matching the convention GetThreat uses when it negates the
    // orientation's second column.
    Tolva_Maths::OrientationFromDirection(xFacing, rxFacing, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    pxMove->SetStopOrientation(xFacing);
    pxMove->SetEndStance(iStance);
    Tolva_Navigation::TestParams const& rxParams = rxBrain.GetTestParams();
    return s_xSnipingRoutes.StartRoute(rxBrain, rxTo, rxParams, rxParams, rxParams);
}

// Without a movement behaviour the status is 0 and not 2, the value ClearPath treats as a running
// search, so a caller polling for the end of a search does not wait on a movement that is not
// there.
int ZT_SnipingWorld::GetSearchStatus(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetSearchStatus() : 0;
}

// A 0 can also mean that there is no movement behaviour; HasMovement tells that case from a path
// with no length.
float ZT_SnipingWorld::GetPathLength(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove ? pxMove->GetPathLength(true) : 0.0f;
}

void ZT_SnipingWorld::StartWalk(Kovo_Project_Brain& rxBrain, float fSpeed)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // Set before the traversal begins, so the walk starts at the caller's speed and not at the
        // one left by StartPath.
        pxMove->SetSpeed(fSpeed);
        pxMove->StartPathTraversal();
    }
}

// A start that has been requested but not yet begun counts as walking. Otherwise a caller asking
// just after StartWalk could take the walk for finished before it had started.
bool ZT_SnipingWorld::IsWalking(Kovo_Project_Brain const& rxBrain) const
{
    ZT_Behaviour_Movement const* const pxMove = rxBrain.GetMovementBehaviour();
    return pxMove && (pxMove->IsTraversing() || pxMove->IsStartRequested());
}

void ZT_SnipingWorld::StopWalkFacing(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt)
{
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour())
    {
        // The place to face is given before the stop is requested, so the stopping animation
        // already has it.
        pxMove->SetStopLookPosition(rxAt);
        pxMove->StopPathTraversalWithAnim();
    }
}

// The held route is let go even when there is no movement behaviour or no search running, so no
// route of this soldier stays behind.
void ZT_SnipingWorld::ClearPath(Kovo_Project_Brain& rxBrain)
{
    // Only a search still running is stopped in the movement, and this happens while the route is
    // still held, before StopRoute below.
    if (ZT_Behaviour_Movement* const pxMove = rxBrain.GetMovementBehaviour(); pxMove && pxMove->GetSearchStatus() == 2)
        pxMove->AsynchStopWork();
    ZT_PassiveSniping_Neighbours_Local::s_xSnipingRoutes.StopRoute(rxBrain);
}

// ---- The soldier --------------------------------------------------------------------------------

void ZT_SnipingWorld::SetStance(Kovo_Project_Brain& rxBrain, int iStance)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid()))
        pxActor->SetStance(iStance, false, false);
}

// Calling this repeatedly is harmless, because a hand already on the slot is left alone. A request
// made during a swap is dropped and not queued, so a caller who still wants the slot must ask
// again afterwards.
void ZT_SnipingWorld::SwapToSlot(Kovo_Project_Brain& rxBrain, unsigned int uSlot)
{
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    if (rxHands.HasMasterEquipment(uOwner) && rxHands.CurrentInventorySlot(uOwner) != uSlot && !rxHands.IsCurrentSwapping(uOwner))
        rxHands.SwapOnHandToSlot(uOwner, uSlot);
}

// Does nothing while the best threat still has a vision record. Otherwise the request goes to the
// soldier's squad, so it concerns all its members and not him alone.
void ZT_SnipingWorld::AttemptDeescalation(Kovo_Project_Brain& rxBrain)
{
    unsigned int const uThreat = rxBrain.GetBestThreatGuid(false);
    bool bRecord = false;
    {
        // The inner block limits the read gate to the lookup, so it is released before the squad
        // is called. Only a bool leaves the block: a pointer to the record should not be used once
        // the gate is open.
        Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
        bRecord = ZT_Knowledge_Vision::Find(uThreat) != nullptr;
    }
    if (bRecord)
        return;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBrain.GetOwnerGuid());
    if (ZT_ServerEntity_Squad* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr)
        pxSquad->DeescalateSquad(false);
}

// This and the three requests after it go to the brain's fire-weapon behaviour. Without one they
// are silently dropped, and nothing tells the caller.
void ZT_SnipingWorld::StartAiming(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartAiming(false);
}

void ZT_SnipingWorld::StopAiming(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopAiming();
}

void ZT_SnipingWorld::StartFiring(Kovo_Project_Brain& rxBrain)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStartFiring(false, false, kuNoGuid);
}

void ZT_SnipingWorld::StopFiring(Kovo_Project_Brain& rxBrain, bool bStopAiming)
{
    if (ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour())
        pxFire->RequestStopFiring(bStopAiming);
}
