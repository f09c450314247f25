// The server vehicle's AI link: the brain it makes, the maximum speed under
// alert, damage and avoidance, awareness of the players, the line-of-fire
// list, stopping for a threat and moving on, the collision-avoidance box,
// the blocked firing arc, the main gunner's view slot, the HUD meter and
// the engine noise wildlife hears. The neighbours' AI slots call these by
// default.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace ZT_ServerEntity_Vehicle_AI_Local
{
namespace
{
// These are compared with the IDs from GetWeakSpotHashID. A hash that the vehicle has no weak spot
// for counts as not destroyed, so a vehicle with fewer than six of these wheels takes no speed
// penalty for the missing ones.
constexpr unsigned int kauWheelWeakSpots[6] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u, 0x0324253Du, 0xA56C05BEu};
constexpr unsigned int kuExhaustWeakSpot = 0x9FBB3E81u;
// The score held against this limit is a hit distance from the line-of-sight test, so it is a
// range in world units and a lower score means a nearer hit. A score of exactly 120 is rejected.
constexpr float kfBestLOFScoreLimit = 120.0f;
constexpr float kfAvoidanceWidthScale = 1.3f;
constexpr float kfAvoidanceLookAhead = 20.0f;
// This is added to a squared distance, so the width of the band in plain distance shrinks as the
// proximity setting grows.
constexpr float kfViewSlotBandSqd = 4.0f;
constexpr unsigned int kuMovementSoundVar = 0xE339F611u;
constexpr unsigned int kuWildlifeEngineNoise = 0x1001Au;
constexpr int kiEventPassive = 10055;
constexpr int kiEventAlert = 10056;
constexpr int kiEventSuspicious = 10057;
constexpr float kfPi = 3.14159265358979f;

// The square root is left out, so whatever the result is compared with must be squared too.
float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float Length(Tolva_Vector_3 const& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A zero vector comes back unchanged instead of being divided by its zero length, so callers must
// accept a direction that is not of unit length.
Tolva_Vector_3 NormalisedOrZero(Tolva_Vector_3 const& v)
{
    float const f = Length(v);
    return f > 0.0f ? v * (1.0f / f) : v;
}

float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Whether the vehicle's weak spot of that hash is in a destroyed state
// (false when it has none such).
bool IsWeakSpotOfHashDestroyed(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    // The first weak spot with the hash decides the answer. A later one with the same hash is not
    // looked at.
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n; ++u)
        if (rxVehicle.GetWeakSpotHashID(u) == uHash)
            return ZT_Vehicle_Neighbours::Get().IsWeakSpotDestroyed(rxVehicle, u);
    return false;
}

// The vehicle is looked up by GUID at the moment of the event, so an event for a GUID that Find
// does not resolve is dropped quietly.
void SendEvent(unsigned int uGuid, int iEvent)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid))
        pxVehicle->SendMessagesForEvent(iEvent);
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_AI_Local

// -- Brain --------------------------------------------------------------------------

Kovo_Brain* ZT_ServerEntity_Vehicle::CreateBrain()
{
    // The non-throwing new returns null when memory runs out. That null is still handed to
    // SetBrainInterface before the method gives up, and the vehicle then gets no brain. The rest
    // of the AI code therefore tests GetBrain() and has an answer for a vehicle without one.
    ZT_Vehicle_BrainInterface* const pxInterface = new (std::nothrow) ZT_Vehicle_BrainInterface(*this);
    SetBrainInterface(pxInterface);
    if (!pxInterface)
        return nullptr;
    return ZT_Vehicle_Neighbours::Get().CreateVehicleBrain(*this, *pxInterface);
}

unsigned int ZT_ServerEntity_Vehicle::GetCurrentAlertState() const
{
    // Zero is also the answer for a vehicle without a brain, so a caller can't tell that case from
    // a brain that reports state 0.
    return GetBrain() ? ZT_Vehicle_Neighbours::Get().BrainGetAlertState(*this) : 0u;
}

// -- Maximum speed --------------------------------------------------------------------

bool ZT_ServerEntity_Vehicle::ShouldSlowToHalfSpeedOnAlerts(bool bHeardGunfire) const
{
    // Holding passengers overrides both reasons to slow down, gunfire as well as a player being
    // noticed.
    if (m_xSaved.bHoldPassengers)
        return false;
    return bHeardGunfire || IsRousedByOrAcquiringPlayer();
}

void ZT_ServerEntity_Vehicle::UpdateMaxSpeedBasedOnVehicleStatus()
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    // The limit is built in order: base speed, percentage, alert, speeding up, damage, then
    // avoidance. The order matters, because speeding up throws away what came before it, while the
    // damage and avoidance caps must still hold afterwards. The result is stored once at the end,
    // so m_xSaved.fMaxSpeed does not pass through the intermediate values.
    float const fFull = GetMaxSpeedFromBlueprint();
    float fBase = fFull;
    // A truck that came as a spawned reinforcement keeps its full blueprint speed; other trucks
    // are scaled by the factor.
    if (GetClassID() == kusClassTruck && !m_xSaved.bSpawnedReinforcement)
        fBase = fFull * m_fTruckSpeedFactor;
    float fMax = fBase * m_xSaved.fMaxSpeedPercentage / 100.0f;
    bool const bHeard = GetBrain() && ZT_Vehicle_Neighbours::Get().BrainHasHeardGunfireOrExplosion(*this);
    // The alert limit is a percentage of the base speed, not of the speed already reduced, and the
    // lower of the two wins. With a base of 20, a maximum of 80% and an alert value of 50%, the
    // limits are 16 and 10, so the result is 10 and not 8.
    if (ShouldSlowToHalfSpeedOnAlerts(bHeard))
        fMax = std::fmin(fMax, fBase * m_fAlertSpeedPercentage / 100.0f);
    // Raising fBase along with fMax matters, since the damage cap below is worked out from fBase.
    // It also removes the truck factor from that cap.
    if (ShouldSpeedUp(bHeard))
        fMax = fBase = fFull;
    unsigned int uDestroyedWheels = 0;
    for (unsigned int uHash : kauWheelWeakSpots)
        uDestroyedWheels += IsWeakSpotOfHashDestroyed(*this, uHash) ? 1u : 0u;
    // More wheels lost than the loss allows leave the vehicle at rest, never
    // with a negative speed.
    float const fKept = std::fmax(0.0f, 1.0f - m_fWheelSpeedLoss * static_cast<float>(uDestroyedWheels) / 100.0f);
    // Damage acts as a ceiling and is not multiplied into the current limit. With a base of 20, a
    // loss of 15 per wheel and two wheels destroyed, fKept is 0.7 and the cap is 14; a destroyed
    // exhaust halves that to 7. A vehicle already slowed to 10 by an alert stays at 10 under the
    // first cap and drops to 7 under the second.
    float const fCap = (IsWeakSpotOfHashDestroyed(*this, kuExhaustWeakSpot) ? fBase / 2.0f : fBase) * fKept;
    fMax = std::fmin(fMax, fCap);
    // This comes last so that it also binds a vehicle that is speeding up.
    if (m_xSaved.bAvoiding || m_xSaved.bVehicleCollisionAhead)
        fMax = std::fmin(fMax, m_fSlowSpeedCap);
    m_xSaved.fMaxSpeed = fMax;
}

// -- Awareness ------------------------------------------------------------------------

bool ZT_ServerEntity_Vehicle::HasAwarenessOfPlayer() const
{
    if (!GetBrain())
        return false;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // A player the brain is still acquiring does not count, even if it is already aware of them.
    // The walk goes through the player info entities and asks about the puppet of each, whereas
    // the two methods below walk the player entities themselves.
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uPlayer = xIt.GetCurrent()->GetPuppetGuid();
        if (rxNeighbours.BrainIsAwareOf(*this, uPlayer) && !rxNeighbours.BrainIsAcquiring(*this, uPlayer))
            return true;
    }
    return false;
}

// Stricter than awareness: the brain must be able to see the player now and must have finished
// acquiring them. One such player is enough.
bool ZT_ServerEntity_Vehicle::HasAcquiredPlayer() const
{
    if (!GetBrain())
        return false;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    for (Tolva_EntityHashTable_ConstIt<Tolva_Entity_Player> xIt(Tolva_Entity_Player::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uPlayer = xIt.GetCurrent()->GetGuid();
        if (rxNeighbours.BrainCanSee(*this, uPlayer, 0.0f) && !rxNeighbours.BrainIsAcquiring(*this, uPlayer))
            return true;
    }
    return false;
}

// The counterpart to the two methods above: it reports the build-up towards noticing a player,
// which they leave out. ShouldSlowToHalfSpeedOnAlerts uses it to slow the vehicle at that early
// stage.
bool ZT_ServerEntity_Vehicle::IsRousedByOrAcquiringPlayer() const
{
    if (!GetBrain())
        return false;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    for (Tolva_EntityHashTable_ConstIt<Tolva_Entity_Player> xIt(Tolva_Entity_Player::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uPlayer = xIt.GetCurrent()->GetGuid();
        if (rxNeighbours.BrainIsRousing(*this, uPlayer) || rxNeighbours.BrainIsAcquiring(*this, uPlayer))
            return true;
    }
    return false;
}

// -- Line of fire ---------------------------------------------------------------------

void ZT_ServerEntity_Vehicle::UpdateLOFList()
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    // One node is tested per call, which spreads the cost of the line-of-sight tests. With eight
    // nodes a result can be up to eight calls old, so readers of the list must allow for stale
    // entries.
    unsigned int const uCount = static_cast<unsigned int>(m_axLOFNodes.size());
    if (uCount == 0)
        return;
    // A list that shrank under the cursor starts again from its first item.
    if (m_uLOFCursor >= uCount)
        m_uLOFCursor = 0;
    LOFNode& rxItem = m_axLOFNodes[m_uLOFCursor];
    // The old result is cleared before anything can fail, so a lost threat or a missing node
    // leaves the item unusable instead of keeping its last answer. The flag is what excludes it: a
    // score of 0 alone would pass the limit in GetBestLOFNodeGuid.
    rxItem.fScore = 0.0f;
    rxItem.bClearLine = false;
    unsigned int const uThreat = GetBrain() ? ZT_Vehicle_Neighbours::Get().BrainGetBestTurretOrMGThreat(*this) : kuNoGuid;
    ZT_ServerEntity_Actor const* const pxActor = uThreat != kuNoGuid ? ZT_ServerEntity_Actor::FindActor(uThreat) : nullptr;
    Tolva_ServerEntity_Node const* const pxNode = pxActor ? Tolva_ServerEntity_Node::FindNode(rxItem.uGuid) : nullptr;
    if (pxNode && pxNode->IsEntityActive())
    {
        // The ray starts at the node plus the offset, not at the vehicle, because the question is
        // whether the threat could be hit from there once the vehicle has moved.
        Tolva_Vector_3 const xOrigin = pxNode->GetPosition() + GetLOFOffset();
        Tolva_Vector_3 xTarget;
        pxActor->GetChestPosition(xTarget);
        Tolva_Vector_3 const xToTarget = xTarget - xOrigin;
        float const fDistance = Length(xToTarget);
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xOrigin, NormalisedOrZero(xToTarget), GetGuid(), true);
        Tolva_LOS_OutputData xHit;
        Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
        // A hit on the environment rules the line out whatever else was struck. The score below is
        // recorded for blocked lines too, so it means nothing without this flag.
        rxItem.bClearLine = !xHit.ucEnvironmentHit && (xHit.uHitGuid == pxActor->GetGuid() || xHit.fHitDistance == fDistance);
        rxItem.fScore = xHit.fHitDistance;
    }
    m_uLOFCursor = m_uLOFCursor + 1 >= uCount ? 0 : m_uLOFCursor + 1;
}

unsigned int ZT_ServerEntity_Vehicle::GetBestLOFNodeGuid() const
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    // The score only filters; among the nodes that pass, the one nearest to the vehicle wins, and
    // on a tie the earlier one in the list. The starting value of fBestSqd is not used, because
    // the first candidate is taken on the kuNoGuid test.
    unsigned int uBest = kuNoGuid;
    float fBestSqd = 0.0f;
    for (LOFNode const& rxItem : m_axLOFNodes)
    {
        if (!rxItem.bClearLine || !(rxItem.fScore < kfBestLOFScoreLimit))
            continue;
        Tolva_ServerEntity_Node const* const pxNode = Tolva_ServerEntity_Node::FindNode(rxItem.uGuid);
        // The node is checked again here because it may have been removed, switched off or
        // occupied since UpdateLOFList tested it.
        if (!pxNode || !pxNode->IsEntityActive() || pxNode->IsOccupied())
            continue;
        float const fSqd = DistanceSqd(pxNode->GetPosition(), GetPosition());
        if (uBest == kuNoGuid || fSqd < fBestSqd)
        {
            uBest = rxItem.uGuid;
            fBestSqd = fSqd;
        }
    }
    return uBest;
}

// -- Stopping for a threat ----------------------------------------------------------------

void ZT_ServerEntity_Vehicle::HandleStoppingForThreatAndMovingAgain()
{
    // This method decides but does not act: it sets request bits in m_ucStartStopRequests and
    // leaves sending the messages to others. The timers it reads count as expired once they are
    // below zero, so a timer at exactly zero is still running.
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    if (!HasCoreHandlingOfStoppingForThreatAndMovingAgain() || (m_xSaved.bSpawnedReinforcement && !m_xSaved.bReinforcementArrived) ||
        !GetBrain())
        return;
    // A start that was put off further down is asked for once the restart timer has expired. The
    // request is repeated on later calls until SendStartVehicleMessage clears fStartPending, and
    // nothing else is decided meanwhile.
    if (m_xSaved.fStartPending != 0.0f && m_xSaved.fRestartTimer < 0.0f)
    {
        m_ucStartStopRequests |= kucRequestStart;
        return;
    }
    bool const bMoving = m_fCurrentSpeed > 0.0f && m_iMovementState == kiMovementForward;
    bool const bSeen = rxNeighbours.BrainHasVisionKnowledgeOfThreat(*this);
    bool const bLineOfFire = IsLineOfFireClass(GetClassID());
    // A line-of-fire vehicle that has neither sight of the threat nor a need to search for it is
    // steered by the node list. The brain is told of the node only when it changes, and that
    // includes a change to kuNoGuid when no node is usable.
    if (bLineOfFire && !bSeen && !rxNeighbours.BrainShouldSearchForThreat(*this))
    {
        unsigned int const uBest = GetBestLOFNodeGuid();
        if (rxNeighbours.BrainGetLOFNodeGuid(*this) != uBest)
            rxNeighbours.BrainSetLOFNodeGuid(*this, uBest);
        // There is something to restart only if the vehicle has halted, has a node to go to, and
        // halted because of a threat.
        if (bMoving || uBest == kuNoGuid || !m_xSaved.bStopInProgress)
            return;
        // If the restart timer still has, say, 2 seconds left, the start is remembered instead of
        // requested, and the test near the top picks it up when the timer has run out.
        if (m_xSaved.fRestartTimer < 0.0f)
            m_ucStartStopRequests |= kucRequestStart;
        else
            m_xSaved.fStartPending = 1.0f;
        return;
    }
    if (bMoving && !rxNeighbours.BrainIsNoStopSet(*this) && bSeen && m_xSaved.fThreatTimer < 0.0f && !m_xSaved.bHeldByStopMessage &&
        ShouldStopToEngageThreat())
    {
        // This flag marks the halt as one made for a threat. Both ways of moving on again require
        // it, so without it the vehicle would not be restarted from here.
        m_xSaved.bStopInProgress = true;
        m_ucStartStopRequests |= kucRequestStop;
    }
    if (!CanResumeMovingAfterStoppingForThreat())
        return;
    if (CantTargetThreat())
    {
        // The stop test above needs this timer below zero. Setting it keeps the vehicle from
        // halting again at once for the same threat it has just found it can't engage.
        m_xSaved.fThreatTimer = m_fThreatHoldTime;
        m_ucStartStopRequests |= kucRequestStart;
    }
    else if (!bSeen && !bLineOfFire)
        m_ucStartStopRequests |= kucRequestStart;
}

bool ZT_ServerEntity_Vehicle::CanResumeMovingAfterStoppingForThreat() const
{
    // A halt ordered by a stop message must not be undone by the threat logic, even if a threat
    // stop was also in progress.
    if (m_xSaved.bDriverKilled || m_xSaved.bHeldByStopMessage || m_xSaved.bIncapacitated || !m_xSaved.bStopInProgress)
        return false;
    return IsVehicleStationary() && m_xSaved.fRestartTimer < 0.0f;
}

bool ZT_ServerEntity_Vehicle::CantTargetThreat() const
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    if (!GetBrain())
        return true;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    unsigned int const uThreat = rxNeighbours.BrainGetBestThreatGuid(*this);
    Tolva_Vector_3 xThreat;
    // A visible threat that is nearer than the limit counts as one the vehicle can't target.
    // m_fThreatDistanceSqd is compared as it stands, so it must already hold a squared distance,
    // unlike m_fThreatProximity, which is squared where it is used.
    if (rxNeighbours.BrainCanSee(*this, uThreat, 2.0f) && rxNeighbours.GetBestThreatPosition(*this, xThreat) &&
        DistanceSqd(GetPosition(), xThreat) < m_fThreatDistanceSqd)
        return true;
    if (IsMainWeaponFiringDisabledInCurrentAimingAngle())
        return true;
    return IsMainGunnerKilled();
}

// -- Start and stop -----------------------------------------------------------------------

void ZT_ServerEntity_Vehicle::SendStartVehicleMessage()
{
    // The body type is changed before the message is handled, so the handler already finds the
    // vehicle with its new type. Without a physics object this step is skipped, but the message is
    // still sent.
    if (GetPhysicsObject())
    {
        ChangePhysicsObjectType(kiBodyType, false);
        ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
        if (rxNeighbours.HasClientHalf(*this))
            rxNeighbours.OverrideIKSmoothing(*this, false);
    }
    // The message is handled directly on this vehicle and then destroyed here, so this method owns
    // it throughout. If it can't be created, fStartPending keeps its value and a postponed start
    // will be requested again.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgStartVehicle, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = GetGuid();
    pxMessage->uEntityGuid = GetGuid();
    HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    m_xSaved.fStartPending = 0.0f;
}

void ZT_ServerEntity_Vehicle::SendStopVehicleMessage()
{
    // The one-byte payload is a local that outlives the message, since the message is destroyed
    // before the method returns.
    unsigned char ucHold = 1;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgStopVehicle, 1, 0, &ucHold);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = GetGuid();
    pxMessage->uEntityGuid = GetGuid();
    HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
}

// -- Boxes and the blocked arc ------------------------------------------------------------

void ZT_ServerEntity_Vehicle::FillCollisionAvoidanceData()
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    // With no physics object or shape the box keeps zero size. The avoidance box then has no width
    // or height, and has length only from the look-ahead while moving forward.
    Tolva_Bounding_Box xBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject())
        if (Tolva_Collision_Object const* const pxShape = pxBody->GetCollisionObject())
            xBox = pxShape->GetBoundingBox();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Vector_3 const xForward = xOrientation.GetColumn(2);
    float const fDepth = std::fabs(xBox.maxZ - xBox.minZ);
    // For a vehicle 6 deep moving forward, the box reaches 3 behind and 3 + 20 = 23 ahead: a half
    // length of 13, centred 10 in front of the position. In any other movement state it is 3 each
    // way. Only the size of the collision box is used, so the vehicle's position is taken as the
    // middle of its depth.
    float const fAhead = fDepth / 2.0f + (m_iMovementState == kiMovementForward ? kfAvoidanceLookAhead : 0.0f);
    float const fBehind = fDepth / 2.0f;
    Tolva_Vector_3 const xBack = xPosition - xForward * fBehind;
    Tolva_Vector_3 const xFront = xPosition + xForward * fAhead;
    // Width and height are enlarged but the length is not. A width of 3 gives a half extent of 1.3
    // * 3 / 2 = 1.95.
    m_xAvoidanceBox.xHalfExtents = Tolva_Vector_3(kfAvoidanceWidthScale * (xBox.maxX - xBox.minX) / 2.0f,
                                                  kfAvoidanceWidthScale * (xBox.maxY - xBox.minY) / 2.0f, Length(xFront - xBack) / 2.0f);
    m_xAvoidanceBox.xCentre = (xBack + xFront) * 0.5f;
    for (int i = 0; i < 3; ++i)
        m_xAvoidanceBox.axAxes[i] = xOrientation.GetColumn(i);
}

bool ZT_ServerEntity_Vehicle::GetCollisionAvoidanceEnclosingAABB(Tolva_Bounding_Box& rxOut) const
{
    // The answer comes from the box last stored by FillCollisionAvoidanceData, so that must have
    // run after the vehicle moved for the result to be current. The return value is true in every
    // case and says nothing about whether the box has any size.
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(m_xAvoidanceBox.xHalfExtents);
    xBox.centre = Tolva_AVector3(m_xAvoidanceBox.xCentre);
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_AVector3(m_xAvoidanceBox.axAxes[i]);
    xBox.CalculateEnclosingAABB(rxOut);
    return true;
}

bool ZT_ServerEntity_Vehicle::IsMainWeaponFiringDisabledInCurrentAimingAngle() const
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    // The two angles are in radians, turned about the vehicle's up axis from its forward axis, and
    // the blocked arc runs from the first to the second. Both being zero means that there is no
    // blocked arc.
    float const a = m_afBlockedArc[0];
    float const b = m_afBlockedArc[1];
    if (a == 0.0f && b == 0.0f)
        return false;
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    Tolva_Vector_3 const xAim = NormalisedOrZero(m_xSaved.xTurretAimDirection);
    Tolva_Vector_3 const xForward = NormalisedOrZero(xOrientation.GetColumn(2));
    Tolva_Vector_3 const xUp = xOrientation.GetColumn(1);
    // When the second angle is not larger, the arc runs through the full turn. From 5.5 to 0.8 the
    // half width is (0.8 + 6.283 - 5.5) / 2, about 0.79, and the middle is about 6.29, which is
    // almost straight ahead. Equal angles other than zero give a half width of pi, which blocks
    // practically every direction.
    float const fHalf = a < b ? (b - a) / 2.0f : (b + 2.0f * kfPi - a) / 2.0f;
    float const fMid = a + fHalf;
    float const s = std::sin(fMid / 2.0f);
    // A quaternion takes the sine and cosine of half the turning angle, hence fMid / 2. The up
    // axis must be of unit length for this to be a pure rotation.
    Tolva_Quat const xTurn(xUp.x * s, xUp.y * s, xUp.z * s, std::cos(fMid / 2.0f));
    Tolva_Vector_3 const xCentre = xTurn.Rotate(xForward);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN
    // and the comparison would report a blocked aim as free. The angle is measured in three
    // dimensions, so the blocked region is a cone: an aim raised far enough above the arc's middle
    // is not blocked.
    float const fDot = std::fmax(-1.0f, std::fmin(1.0f, Dot(xCentre, xAim)));
    return std::acos(fDot) < fHalf;
}

// -- View slot, HUD meter, engine noise ------------------------------------------------------

void ZT_ServerEntity_Vehicle::UpdateCheckOpenOrCloseMainGunnerViewSlotOnThreatProximity()
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    Tolva_Vector_3 xThreat;
    if (!GetBrain() || !ZT_Vehicle_Neighbours::Get().GetBestThreatPosition(*this, xThreat))
        return;
    float const fSqd = DistanceSqd(GetPosition(), xThreat);
    // The gap between the closing and opening limits stops the slot from flapping when a threat
    // hovers at the edge. With a proximity of 10 the slot closes below a squared distance of 100
    // and opens above 104, about 10.2 away; in between it stays as it is.
    float const fNearSqd = m_fThreatProximity * m_fThreatProximity;
    bool const bOpen = IsMainGunnerViewSlotOpen();
    if (bOpen && fSqd < fNearSqd)
        SendCloseMainGunnerViewSlotMessage();
    else if (!bOpen && fSqd > fNearSqd + kfViewSlotBandSqd)
        SendOpenMainGunnerViewSlotMessage();
}

// The vehicle's own handler records the slot's state and tells the clients.
void ZT_ServerEntity_Vehicle::SendOpenMainGunnerViewSlotMessage() const { SendToSelf(kusMsgOpenViewSlot); }
void ZT_ServerEntity_Vehicle::SendCloseMainGunnerViewSlotMessage() const { SendToSelf(kusMsgCloseViewSlot); }

bool ZT_ServerEntity_Vehicle::GetRenderHUDAwarenessMeter() const
{
    if (IsAwarenessIndicatorDisabled() || m_xSaved.bDestroyed || m_xSaved.bDestructionPending || IsUsingIdleBehaviour() ||
        !ZT_Vehicle_Neighbours::Get().HasAnyPassengers(*this))
        return false;
    // A vehicle without a brain still shows the meter if it passed the tests above. With a brain,
    // the meter is hidden while the current target is a shoot-at entity.
    return !GetBrain() || !ZT_Vehicle_Neighbours::Get().BrainCurrentTargetIsShootAtEntity(*this);
}

void ZT_ServerEntity_Vehicle::UpdateMovementSoundsForAI()
{
    using namespace ZT_ServerEntity_Vehicle_AI_Local;
    m_fMovementSoundTimer -= Tolva_Timers::GetGameTime();
    if (!(m_fMovementSoundTimer < 0.0f))
        return;
    // The interval is read afresh at each firing, so a changed console variable takes effect from
    // the next one. The timer is set and not added to, so any overshoot is dropped and the noise
    // can come slightly less often than the variable says.
    m_fMovementSoundTimer = Tolva_CommandConsole_VarRepository::GetFloatValue(kuMovementSoundVar);
    ZT_Vehicle_Neighbours::Get().RegisterBirdsAndAnimalReaction(kuWildlifeEngineNoise, GetPosition(), 1.0f);
}

void ZT_ServerEntity_Vehicle::OnVehiclePassive(unsigned int uGuid) { ZT_ServerEntity_Vehicle_AI_Local::SendEvent(uGuid, ZT_ServerEntity_Vehicle_AI_Local::kiEventPassive); }
void ZT_ServerEntity_Vehicle::OnVehicleAlert(unsigned int uGuid) { ZT_ServerEntity_Vehicle_AI_Local::SendEvent(uGuid, ZT_ServerEntity_Vehicle_AI_Local::kiEventAlert); }
void ZT_ServerEntity_Vehicle::OnVehicleSuspicious(unsigned int uGuid)
{
    ZT_ServerEntity_Vehicle_AI_Local::SendEvent(uGuid, ZT_ServerEntity_Vehicle_AI_Local::kiEventSuspicious);
}
void ZT_ServerEntity_Vehicle::OnCommanderDead(unsigned int uGuid) { ZT_ServerEntity_Vehicle_AI_Local::SendEvent(uGuid, kiEventCommanderKilled); }
void ZT_ServerEntity_Vehicle::OnStopMovement(unsigned int uGuid) { ZT_ServerEntity_Vehicle_AI_Local::SendEvent(uGuid, kiEventStopped); }

// -- The neighbours' AI slots -----------------------------------------------------------------

void ZT_Vehicle_Neighbours::ThreadedUpdateMaxSpeed(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.UpdateMaxSpeedBasedOnVehicleStatus(); }
bool ZT_Vehicle_Neighbours::ThreadedHasAwarenessOfPlayer(ZT_ServerEntity_Vehicle const& rxVehicle) const { return rxVehicle.HasAwarenessOfPlayer(); }
bool ZT_Vehicle_Neighbours::ThreadedHasAcquiredPlayer(ZT_ServerEntity_Vehicle const& rxVehicle) const { return rxVehicle.HasAcquiredPlayer(); }
void ZT_Vehicle_Neighbours::ThreadedUpdateLOFList(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.UpdateLOFList(); }
bool ZT_Vehicle_Neighbours::ThreadedHandleStoppingForThreat(ZT_ServerEntity_Vehicle& rxVehicle)
{
    rxVehicle.HandleStoppingForThreatAndMovingAgain();
    // The return value is fixed and does not tell whether a start or stop was requested; that is
    // found in the vehicle's request bits.
    return false;
}
void ZT_Vehicle_Neighbours::SendStartVehicleMessage(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.SendStartVehicleMessage(); }
void ZT_Vehicle_Neighbours::SendStopVehicleMessage(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.SendStopVehicleMessage(); }
void ZT_Vehicle_Neighbours::UpdateMovementSoundsForAI(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.UpdateMovementSoundsForAI(); }
void ZT_Vehicle_Neighbours::UpdateMainGunnerViewSlot(ZT_ServerEntity_Vehicle& rxVehicle)
{
    rxVehicle.UpdateCheckOpenOrCloseMainGunnerViewSlotOnThreatProximity();
}


void ZT_Vehicle_Neighbours::RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& xPosition, float fStrength)
{
    Kovo_Project_System::RegisterBirdsAndAnimalReaction(uType, xPosition, false, fStrength);
}

namespace ZT_ServerEntity_Vehicle_AI_Local
{
namespace
{
// The velocity the vehicle's brain moves it at: its owner's (zero without a
// brain or owner).
Tolva_Vector_3 BrainVelocity(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
    if (Kovo_Brain const* const pxBrain = rxVehicle.GetBrain())
        if (Kovo_Brain_OwnerInterface const* const pxOwner = pxBrain->GetOwnerInterface())
            pxOwner->GetVelocity(xVelocity);
    return xVelocity;
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_AI_Local

bool Kovo_Project_BrainNeighbours::GetPassengerVehicleAlertState(unsigned int uObserver, unsigned int& ruState) const
{
    // On false the caller's ruState is left untouched, so it must not be read then. A signed
    // vehicle type of -1 is treated as not being in a vehicle. A vehicle without a brain still
    // gives true, with state 0.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    if (!pxActor || pxActor->GetVehicleTypeSigned() == -1)
        return false;
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(pxActor->GetVehicleGuid());
    if (!pxVehicle)
        return false;
    ruState = pxVehicle->GetCurrentAlertState();
    return true;
}

void ZT_Vehicle_Neighbours::GatherBrainKindFacts(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.xBrainVelocity = ZT_ServerEntity_Vehicle_AI_Local::BrainVelocity(rxVehicle);
}

void ZT_Vehicle_Neighbours::GatherBrainFacts(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_Message_Vehicle_Facts& rxFacts) const
{
    // This speed is the length of the brain owner's velocity and not m_fCurrentSpeed, which the
    // stopping logic uses, so the two need not agree. It is 0 when there is no brain or no owner.
    rxFacts.fSpeed = ZT_ServerEntity_Vehicle_AI_Local::BrainVelocity(rxVehicle).Magnitude();
    rxFacts.bAwarenessMeter = rxVehicle.GetRenderHUDAwarenessMeter();
    rxFacts.uAlertState = rxVehicle.GetCurrentAlertState();
    rxFacts.uBestThreatGuid = BrainGetBestThreatGuid(rxVehicle);
    rxFacts.bTargetIsShootAtEntity = BrainCurrentTargetIsShootAtEntity(rxVehicle);
}
