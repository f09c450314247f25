/*
 * Runs a tank's drive over the spline network as a state machine, and saves and loads it. Each
 * update takes fresh vehicle facts, lets a dead driver, a threat or a parked halt change the
 * state, fires passed spline events, runs the state unless a turning delay holds it, and then
 * hands orientation and speed to the brain. Messages mostly just set fields or switch state, and
 * the next update acts on them. The link choosers feed m_uNextSpline through ShouldStopAtNode,
 * which also decides whether the bend is gentle enough to drive through.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement_Network.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>

using namespace ZT_TankNetwork;

// The start node comes from the world lookup and may be kuNoGuid; Activate then leaves the
// traversal state as it is.
ZT_Behaviour_Tank_Movement::ZT_Behaviour_Tank_Movement(Kovo_Brain& rxBrain)
    : Kovo_Behaviour(kuTypeID, rxBrain), m_uCurrentNode(ZT_TankMovement_Neighbours::Get().GetStartNode(rxBrain))
{
}

ZT_Behaviour_Tank_Movement::~ZT_Behaviour_Tank_Movement() = default;

bool ZT_Behaviour_Tank_Movement::GetTank(VehicleFacts& rxOut) const
{
    // Callers must test the result: on false there are no vehicle facts to act on.
    return ZT_TankMovement_Neighbours::Get().GetVehicle(GetBrain(), rxOut);
}

bool ZT_Behaviour_Tank_Movement::Activate()
{
    Kovo_Behaviour::Activate();
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    Kovo_Brain& rxBrain = GetBrain();
    // The last argument of each GetTuning call is the default for that parameter.
    m_fTurnOnSpotAngVelocity = rxWorld.GetTuning(rxBrain, kuParamTurnOnSpotRate, s_fMaxTurnOnSpotAngVelocity);
    m_fAcceleration = rxWorld.GetTuning(rxBrain, kuParamAcceleration, s_fAcceleration);
    float const fDegrees = rxWorld.GetTuning(rxBrain, kuParamDriveThroughAngle, 90.0f);
    // Kept as a cosine so that ShouldStopAtNode can compare it with a dot product directly: 60
    // degrees gives 0.5, the default 90 gives about 0. A larger angle gives a smaller cosine and
    // so lets the tank drive through sharper bends.
    m_fBendCosine = std::cos(fDegrees * 3.14159265f / 180.0f);
    VehicleFacts xTank;
    if (GetTank(xTank))
    {
        m_xLastPosition = xTank.xPosition;
        // A duration of 0 makes the tank's present facing the target at once, so the first update
        // does not swing it round from an old direction.
        m_xOrientation.SetTargetValue(ForwardOf(xTank.xOrientation), 0.0f);
    }
    // Used events are indices into the current spline's list, so they mean nothing once the drive
    // starts afresh.
    ClearUsedSplineEventsList();
    if (m_uCurrentNode != kuNoGuid)
        SwitchToTraversalState(TANK_STATE_START_AT_NODE);
    return true;
}

bool ZT_Behaviour_Tank_Movement::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // A u32 payload; anything shorter carries no guid.
    auto const Guid = [pxMessage](unsigned int& ruOut) {
        // On a short payload the target field keeps its old value, yet the message still counts as
        // handled.
        if (!pxMessage->pData || pxMessage->uDataSize < sizeof(unsigned int))
            return false;
        // Copied byte by byte, as the payload pointer need not be aligned for an unsigned int.
        std::memcpy(&ruOut, pxMessage->pData, sizeof ruOut);
        return true;
    };
    switch (pxMessage->usMsgID)
    {
    case kusMsgResume:
    {
        VehicleFacts xTank;
        // A tank that can no longer drive swallows the message without changing state.
        if (GetTank(xTank) && !xTank.bDriverDead && !xTank.bDestroyed && !xTank.bDisabled)
            SwitchToTraversalState(TANK_STATE_DRIVE);
        return true;
    }
    case kusMsgHalt:
        if (pxMessage->pData)
        {
            // While threat stops are disallowed the halt is only noted; PerFrameUpdate carries it
            // out in the first update after they are allowed again.
            if (!m_bThreatStopsAllowed)
                m_bStopPending = true;
            else if (m_eState != TANK_STATE_BRAKE_TO_HALT)
                SwitchToTraversalState(TANK_STATE_BRAKE_TO_HALT);
        }
        return true;
    case kusMsgDestination:
        Guid(m_uDestinationNode);
        return true;
    case kusMsgPreferredSpline:
        Guid(m_uPreferredNextSpline);
        return true;
    case kusMsgAllowThreatStops:
        // Does not halt the tank itself, even with a stop pending; the next update sees both flags
        // and does so.
        m_bThreatStopsAllowed = true;
        return true;
    case kusMsgDisallowThreatStops:
        m_bThreatStopsAllowed = false;
        return true;
    default:
        return false;
    }
}

// -------------------------------------------------------------------------
// The update.

void ZT_Behaviour_Tank_Movement::PerFrameUpdate(float fTimeStep)
{
    VehicleFacts xTank;
    if (!GetTank(xTank))
        return;
    // The two excluded states keep a wreck from entering the halt anew every frame. The update
    // ends right after the switch, so the new state first runs on the next one.
    if ((xTank.bDriverDead || xTank.bDestroyed || xTank.bDisabled) && m_eState != TANK_STATE_HOLD_FOR_THREAT &&
        m_eState != TANK_STATE_BRAKE_TO_HALT)
    {
        SwitchToTraversalState(TANK_STATE_BRAKE_TO_HALT);
        return;
    }
    // Threats come before spline events and the state's own step, so a tank that sees a threat
    // begins to brake in this same update.
    UpdateThreatStatus(xTank);
    CheckForSplineEvents();
    // Delivers a halt that HandleMessage put off. The flag is cleared first, so one message causes
    // one halt.
    if (m_bThreatStopsAllowed && m_bStopPending)
    {
        m_bStopPending = false;
        SwitchToTraversalState(TANK_STATE_BRAKE_TO_HALT);
    }
    // Held at 0 from below. A delay of 0.5 with steps of 0.2 goes 0.3, 0.1, 0, and the state runs
    // again in that third update.
    m_fTurningDelay = std::max(0.0f, m_fTurningDelay - fTimeStep);
    // The delay holds back just these four states; braking and threat states carry on through it.
    bool const bWaits = m_fTurningDelay > 0.0f && (m_eState == TANK_STATE_DRIVE || m_eState == TANK_STATE_TURN_TO_SPLINE ||
                                                   m_eState == TANK_STATE_ALIGN_AT_NODE || m_eState == TANK_STATE_TURN_AROUND);
    if (!bWaits)
        RunState(xTank, fTimeStep);
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    // The facts are read again because the state's step may have changed them. While the game time
    // scale is 0 the last position stays put.
    if (GetTank(xTank) && Tolva_Timers::GetGameTimeScale() != 0.0f)
        m_xLastPosition = xTank.xPosition;
    // The interpolator is advanced and applied here for every state, so states need only set its
    // target. A dead driver or the NONE state leaves the vehicle's orientation untouched.
    if (!xTank.bDriverDead && m_eState != TANK_STATE_NONE)
        rxWorld.SetOrientation(GetBrain(), m_xOrientation.UpdateTimer(Tolva_Timers::GetGameTime()));
    // Sent even while the turning delay holds the state, so the brain gets the current speed on
    // each update that comes this far.
    rxWorld.SetSpeedValue(GetBrain(), m_fSpeed);
}

void ZT_Behaviour_Tank_Movement::UpdateThreatStatus(VehicleFacts const& rxTank)
{
    if (rxTank.bDriverDead || rxTank.bDestroyed || rxTank.bDisabled || rxTank.bIdleBehaviour || rxTank.bHold ||
        !m_bThreatStopsAllowed)
        return;
    // These states already deal with a threat, or are turning round or halting, and must not be
    // started over. TANK_STATE_RETURN_TO_SPLINE is not among them, so a threat seen on the way
    // back stops the tank again.
    switch (m_eState)
    {
    case TANK_STATE_HOLD_FOR_THREAT:
    case TANK_STATE_BRAKE_FOR_THREAT:
    case TANK_STATE_TURN_TO_THREAT:
    case TANK_STATE_FACE_THREAT:
    case TANK_STATE_TURN_AROUND:
    case TANK_STATE_BRAKE_TO_HALT:  // a halt ends movement: a threat must not restart it
        return;
    default:
        break;
    }
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    if (!rxWorld.HasVisionKnowledgeOfThreat(GetBrain()))
        return;
    // The turn flag, the active flag and the timer are set before the switch, so the entered state
    // already finds them in place.
    m_bTurnToThreat = rxTank.bTurnToThreat;
    m_bThreatStopActive = true;
    rxWorld.SetThreatStopTimer(GetBrain(), rxTank.fThreatStopTime);
    SwitchToTraversalState(TANK_STATE_BRAKE_FOR_THREAT);
}

void ZT_Behaviour_Tank_Movement::CheckForSplineEvents()
{
    Tolva_ServerNode_GS2Spline* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    // The nearest event not yet used (the first on ties) fires once it is passed.
    unsigned int uBest = kuNoGuid;
    float fBest = 0.0f;
    // At most one event fires per update, in order of distance. With events at 5, 12 and 30 and
    // the tank at 14, this update fires the one at 5, the next the one at 12, and the one at 30
    // waits.
    for (unsigned int u = 0; u < pxSpline->GetNumEvents(); ++u)
    {
        if (std::find(m_xUsedSplineEvents.begin(), m_xUsedSplineEvents.end(), u) != m_xUsedSplineEvents.end())
            continue;
        float const fDistance = pxSpline->GetSplineEventDistance(u);
        if (uBest == kuNoGuid || fDistance < fBest)
        {
            uBest = u;
            fBest = fDistance;
        }
    }
    if (uBest == kuNoGuid || fBest > m_fDistanceAlong)
        return;
    // Marked as used before its messages go out, so whatever they set off already finds it spent.
    m_xUsedSplineEvents.push_back(uBest);
    pxSpline->SendMessagesForSplineEvent(uBest);
}

// -------------------------------------------------------------------------
// The network.

bool ZT_Behaviour_Tank_Movement::NodeHasNoOnwardSpline(unsigned int uNode, unsigned int uArrivingSpline)
{
    Tolva_ServerNode_GS2Node const* const pxNode = FindNode(uNode);
    if (!pxNode || pxNode->GetNumLinks() == 0)
        return true;
    // Judges by the link list alone, not by whether a spline is enabled. Arriving on 7, a node
    // with links {7} is a dead end; one with {7, 9} is not.
    return pxNode->GetNumLinks() == 1 && pxNode->GetLinkGuid(0) == uArrivingSpline;
}

unsigned int ZT_Behaviour_Tank_Movement::ChooseLinkToTake(unsigned int uNode)
{
    Tolva_ServerNode_GS2Node const* const pxNode = FindNode(uNode);
    if (!pxNode || pxNode->GetNumLinks() == 0)
        return kuNoGuid;
    unsigned int auCandidates[255];
    float afWeights[255];
    unsigned int uCount = 0;
    float fSum = 0.0f;
    for (unsigned int u = 0; u < pxNode->GetNumLinks(); ++u)
    {
        unsigned int const uGuid = pxNode->GetLinkGuid(u);
        Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(uGuid);
        // Dropped links take no slot, so the candidates and their weights stay packed and share
        // one index.
        if (!pxSpline || !pxSpline->IsEnabled() || pxSpline->IsOccupied() || !IsOpenNode(pxSpline->GetEndNodeGuid()))
            continue;
        // A weight that is not a number or below 0 counts 0.
        float const fWeight = pxNode->GetLinkWeight(u);
        // Weights of 1e30 and above count 0 as well, which keeps the sum finite. The link stays a
        // candidate and can still win the even draw or be the preferred one.
        afWeights[uCount] = fWeight > 0.0f && fWeight < 1e30f ? fWeight : 0.0f;
        fSum += afWeights[uCount];
        auCandidates[uCount++] = uGuid;
    }
    if (uCount == 0)
        return kuNoGuid;
    // The preference is spent when it is used. If the spline is no candidate at this node, it is
    // kept for a later one.
    if (m_uPreferredNextSpline != kuNoGuid &&
        std::find(auCandidates, auCandidates + uCount, m_uPreferredNextSpline) != auCandidates + uCount)
    {
        unsigned int const uPreferred = m_uPreferredNextSpline;
        m_uPreferredNextSpline = kuNoGuid;
        return uPreferred;
    }
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    if ((pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionWeightedLinks) != 0 && fSum > 0.0f)
    {
        // Scales a draw of 0 to 65535 onto the sum. With weights 1 and 3 the sum is 4: a draw of
        // 16384 gives 1.0 and takes the first link, 32768 gives 2.0 and takes the second.
        float const fPick = rxRandom.GetIntBelow(0x10000u) * (fSum / 65536.0f);
        float fRunning = 0.0f;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            fRunning += afWeights[u];
            // Links of weight 0 are passed over, since a draw of 0 would otherwise pick one
            // standing first.
            if (afWeights[u] > 0.0f && fRunning >= fPick)
                return auCandidates[u];
        }
    }
    // The even draw serves nodes without the weighted option and those whose weights add up to 0.
    return auCandidates[rxRandom.GetIntBelow(uCount)];
}

// Driving backwards, the tank may enter a spline from either end, so this searches the whole
// spline list instead of the node's links. Weights and the preferred spline play no part, and the
// preference is not used up.
unsigned int ZT_Behaviour_Tank_Movement::ChooseLinkToTakeToTraverseSplinesInOppositeDirection(unsigned int uNode) const
{
    std::vector<unsigned int> xCandidates;
    ZT_ServerNode_GS2Spline::GetList().ForEach([&](ZT_ServerNode_GS2Spline* pxSpline) {
        if (pxSpline->GetGuid() == m_uCurrentSpline || !pxSpline->IsEnabled() || pxSpline->IsOccupied())
            return;
        // Holds the end away from uNode, the one the tank would drive to; it stays kuNoGuid for
        // splines that do not touch the node.
        unsigned int uOther = kuNoGuid;
        if (pxSpline->GetStartNodeGuid() == uNode)
            uOther = pxSpline->GetEndNodeGuid();
        else if (pxSpline->GetEndNodeGuid() == uNode)
            uOther = pxSpline->GetStartNodeGuid();
        if (uOther != kuNoGuid && IsOpenNode(uOther))
            xCandidates.push_back(pxSpline->GetGuid());
    });
    if (xCandidates.empty())
        return kuNoGuid;
    return xCandidates[Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<unsigned int>(xCandidates.size()))];
}

unsigned int ZT_Behaviour_Tank_Movement::FarNodeOf(Tolva_ServerNode_GS2Spline const& rxSpline) const
{
    return m_bReversed ? rxSpline.GetStartNodeGuid() : rxSpline.GetEndNodeGuid();
}

float ZT_Behaviour_Tank_Movement::FarDistanceOf(Tolva_ServerNode_GS2Spline const& rxSpline) const
{
    // Matches FarNodeOf: a reversed drive counts the distance down to 0, a forward one up to the
    // spline's length.
    return m_bReversed ? 0.0f : rxSpline.GetLength();
}

// Besides answering, this picks the next spline into m_uNextSpline. It draws at random and can
// spend the preferred spline, so a second call for the same node may settle on another way on.
// Whatever prevents the angle from being measured counts as a stop.
bool ZT_Behaviour_Tank_Movement::ShouldStopAtNode(Tolva_ServerNode_GS2Spline const& rxSpline)
{
    unsigned int const uNode = FarNodeOf(rxSpline);
    if (uNode == kuNoGuid)
        return true;
    m_uNextSpline = m_bReversed ? ChooseLinkToTakeToTraverseSplinesInOppositeDirection(uNode) : ChooseLinkToTake(uNode);
    Tolva_ServerNode_GS2Spline const* const pxNext = FindSpline(m_uNextSpline);
    if (!pxNext)
        return true;
    // A next spline that ends at this node will be driven from its end to its start, so its far
    // end is its start node.
    bool const bNextBackwards = pxNext->GetEndNodeGuid() == uNode;
    if (!FindNode(bNextBackwards ? pxNext->GetStartNodeGuid() : pxNext->GetEndNodeGuid()))
        return true;
    Tolva_Spline<Tolva_Vector_3> const& rxShape = rxSpline.GetSpline();
    unsigned int const uPoints = rxShape.GetNumPoints();
    if (uPoints < 2 || pxNext->GetSpline().GetNumPoints() < 2)
        return true;
    // The arriving spline's last leg against the way into the next spline.
    Tolva_Vector_3 xLegFrom = rxShape.GetPoint(uPoints - 2).m_xPosition, xLegTo = rxShape.GetPoint(uPoints - 1).m_xPosition;
    // A reversed drive arrives over the spline's first leg, from point 1 to point 0.
    if (m_bReversed)
    {
        xLegFrom = rxShape.GetPoint(1).m_xPosition;
        xLegTo = rxShape.GetPoint(0).m_xPosition;
    }
    Tolva_Spline<Tolva_Vector_3> const& rxNextShape = pxNext->GetSpline();
    // The onward direction runs from the node to the next spline's far end, not along its first
    // leg, so curves within that spline do not count.
    Tolva_Vector_3 const xFar = rxNextShape.GetPoint(bNextBackwards ? 0 : rxNextShape.GetNumPoints() - 1).m_xPosition;
    Tolva_Vector_3 const xArriving = UnitOf(xLegTo - xLegFrom), xOnward = UnitOf(xFar - xLegTo);
    // Points that coincide give no direction, hence no angle to compare.
    if (IsZero(xArriving) || IsZero(xOnward))
        return true;
    // Written as a negated greater-than so that a dot that is not a number also stops the tank.
    // With the default 90 degrees, a dot of 0.6 drives through and -0.6 stops.
    return !(xArriving.Dot(xOnward) > m_fBendCosine);
}

// Acts on whatever m_uCurrentNode is now, so a node has to be released before that field moves on
// to the next one.
void ZT_Behaviour_Tank_Movement::OccupyNode(bool bOccupy) const
{
    if (Tolva_ServerNode_GS2Node* const pxNode = FindNode(m_uCurrentNode))
        pxNode->SetIsOccupied(bOccupy);
}

void ZT_Behaviour_Tank_Movement::PlayStartAnim() { ZT_TankMovement_Neighbours::Get().SendToClients(GetBrain(), kusMsgStartAnim); }

void ZT_Behaviour_Tank_Movement::PlayStopAnim() { ZT_TankMovement_Neighbours::Get().SendToClients(GetBrain(), kusMsgStopAnim); }

void ZT_Behaviour_Tank_Movement::Animate(int iAnimation)
{
    ZT_TankMovement_Neighbours::Get().SetMovementAnimation(GetBrain(), iAnimation);
}

// -------------------------------------------------------------------------
// The record.

void ZT_Behaviour_Tank_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version leads, so that ReadFromChunkStream can decide what follows. Any change in field
    // order here needs the same change there, and a new field needs a new version.
    rxStream << kuSaveVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    auto const Vector = [&rxStream](Tolva_Vector_3 const& rxV) { rxStream << rxV.x << rxV.y << rxV.z; };
    // m_fUnusedSaved is written to hold its place; dropping it would shift every field behind it.
    rxStream << m_uCurrentNode << static_cast<int>(m_eState) << m_uCurrentSpline << m_fUnusedSaved << m_fDistanceAlong;
    Vector(m_xFollowPoint);
    rxStream << m_fSpeed << m_fBrakingDeceleration << m_uNextSpline << m_fTurningAngVelocity;
    Vector(m_axTurnCheckpoints[0]);
    Vector(m_axTurnCheckpoints[1]);
    rxStream << m_iTurnPhase;
    Vector(m_xTurnTarget);
    rxStream << m_bTurnToThreat;
    Vector(m_xSavedDirection);
    rxStream << m_bSavedFlag << m_bThreatStopActive;
    Vector(m_xPreviousStopDirection);
    rxStream << m_uDestinationNode;
    VehicleFacts xTank;
    // Saves the vehicle's actual facing, and the interpolator's value only when there is no
    // vehicle to ask.
    Vector(GetTank(xTank) ? ForwardOf(xTank.xOrientation) : m_xOrientation.GetCurrentValue());
    rxStream << static_cast<unsigned int>(m_xUsedSplineEvents.size());
    for (unsigned int const uEvent : m_xUsedSplineEvents)
        rxStream << uEvent;
    // From here on the reader takes each field only from a certain version up, so new ones belong
    // at the end. m_fBendCosine is not saved, as Activate works it out from the tuning.
    rxStream << m_fAcceleration << m_uPreferredNextSpline << m_bThreatStopsAllowed << m_bStopPending;
    Vector(m_xLastPosition);
    rxStream << m_bReversed << m_fTurnOnSpotAngVelocity << m_fTurningDelay;
}

namespace ZT_Behaviour_Tank_Movement_Local
{
namespace
{
// Returns false in every case, so a caller can report and fail in one statement.
bool RefuseTankRecord(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Saved tank movement: %s; nothing read\n", szWhy);
    return false;
}
}  // namespace
}  // namespace ZT_Behaviour_Tank_Movement_Local

// Reads into locals, checks them all, and only then assigns, so a refused record leaves this
// class's own fields as they were.
bool ZT_Behaviour_Tank_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using ZT_Behaviour_Tank_Movement_Local::RefuseTankRecord;
    unsigned int uVersion = 0;
    {
        // This reader lives just for the version: the base class reads from the stream itself
        // next, and a new reader takes over after it.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return RefuseTankRecord("cut short");
    }
    if (uVersion < 1 || uVersion > kuSaveVersion)
    {
        Tolva_CommandConsole::Printf("Saved tank movement of version %u: not 1 to %u, ignored\n", uVersion, kuSaveVersion);
        // An unknown version is not a failure: the load goes on with this behaviour's present
        // values.
        return true;
    }
    if (!Kovo_Behaviour::ReadFromChunkStream(rxStream))
        return RefuseTankRecord("cut short");
    Tolva_RecordReader xIn(rxStream);
    int iState = 0, iPhase = 0;
    unsigned int uNode = 0, uSpline = 0, uNext = 0, uDestination = 0, uCount = 0;
    float fUnused = 0, fDistance = 0, fSpeed = 0, fBrake = 0, fTurnRate = 0;
    Tolva_Vector_3 xFollow, axCheckpoints[2], xTurnTarget, xSavedDirection, xStopDirection, xFacing;
    bool bTurnToThreat = false, bSavedFlag = false, bThreatStop = false;
    (void)(xIn.Read(uNode) && xIn.Read(iState) && xIn.Read(uSpline) && xIn.Read(fUnused) && xIn.Read(fDistance) && xIn.Read(xFollow) &&
        xIn.Read(fSpeed) && xIn.Read(fBrake) && xIn.Read(uNext) && xIn.Read(fTurnRate) && xIn.Read(axCheckpoints[0]) &&
        xIn.Read(axCheckpoints[1]) && xIn.Read(iPhase) && xIn.Read(xTurnTarget) && xIn.ReadBool(bTurnToThreat) &&
        xIn.Read(xSavedDirection) && xIn.ReadBool(bSavedFlag) && (uVersion >= 10 || xIn.Skip(4)) && xIn.ReadBool(bThreatStop) &&
        xIn.Read(xStopDirection) && xIn.Read(uDestination) && xIn.Read(xFacing) && xIn.Read(uCount));
    // One check covers the whole chain above, which ends at the first failed read. Versions below
    // 10 hold 4 more bytes after bSavedFlag, and these are skipped.
    if (!xIn.IsOk())
        return RefuseTankRecord("cut short");
    // Must come before the cast to TRAVERSAL_STATE further down.
    if (iState < TANK_STATE_NONE || iState > TANK_STATE_TURN_AROUND)
        return RefuseTankRecord("unknown state");
    // Tested before the loop, so a damaged count cannot ask for more than the record holds: a
    // count of 3 needs 12 bytes left.
    if (!xIn.HasRoomFor(uCount, sizeof(unsigned int)))
        return RefuseTankRecord("more used spline events than bytes");
    // Only events the spline has, each once.
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(uSpline);
    // With no such spline the limit is 0: the entries are still read, to reach the fields behind
    // them, but none is kept.
    unsigned int const uEvents = pxSpline ? pxSpline->GetNumEvents() : 0u;
    std::vector<unsigned int> xUsed;
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
    {
        unsigned int uEvent = 0;
        // For a spline of 3 events, saved entries 1, 5, 1, 2 leave 1 and 2.
        if (xIn.Read(uEvent) && uEvent < uEvents && std::find(xUsed.begin(), xUsed.end(), uEvent) == xUsed.end())
            xUsed.push_back(uEvent);
    }
    // These start from the present values, so whatever an older record lacks stays as it is. A
    // version 5 record supplies acceleration, preferred spline, both stop flags and last position,
    // but keeps the direction, turn rate and delay.
    float fAcceleration = m_fAcceleration, fTurnOnSpot = m_fTurnOnSpotAngVelocity, fDelay = m_fTurningDelay;
    unsigned int uPreferred = m_uPreferredNextSpline;
    bool bAllowed = m_bThreatStopsAllowed, bPending = m_bStopPending, bReversed = m_bReversed;
    Tolva_Vector_3 xLast = m_xLastPosition;
    (void)((uVersion < 2 || xIn.Read(fAcceleration)) && (uVersion < 3 || xIn.Read(uPreferred)) &&
        (uVersion < 4 || (xIn.ReadBool(bAllowed) && xIn.ReadBool(bPending))) && (uVersion < 5 || xIn.Read(xLast)) &&
        (uVersion < 6 || xIn.ReadBool(bReversed)) && ((uVersion != 7 && uVersion != 8) || xIn.Skip(4)) &&
        (uVersion < 8 || xIn.Read(fTurnOnSpot)) && (uVersion < 9 || xIn.Read(fDelay)));
    // Versions 7 and 8 carry 4 bytes after the reversed flag that are skipped, not stored.
    if (!xIn.IsOk())
        return RefuseTankRecord("cut short");
    // Speeds, distances and directions drive the vehicle: none may be NaN or infinite.
    float const afScalars[] = {fUnused, fDistance, fSpeed, fBrake, fTurnRate, fAcceleration, fTurnOnSpot, fDelay};
    Tolva_Vector_3 const axVectors[] = {xFollow, axCheckpoints[0], axCheckpoints[1], xTurnTarget, xSavedDirection,
                                        xStopDirection, xFacing, xLast};
    bool bFinite = true;
    for (float const fValue : afScalars)
        bFinite = bFinite && std::isfinite(fValue);
    for (Tolva_Vector_3 const& rxValue : axVectors)
        bFinite = bFinite && std::isfinite(rxValue.x) && std::isfinite(rxValue.y) && std::isfinite(rxValue.z);
    if (!bFinite)
        return RefuseTankRecord("a value that is not finite");

    // Nothing below can refuse the record any more, so the fields change together or not at all.
    m_uCurrentNode = uNode;
    m_eState = static_cast<TRAVERSAL_STATE>(iState);
    m_uCurrentSpline = uSpline;
    m_fUnusedSaved = fUnused;
    m_fDistanceAlong = fDistance;
    m_xFollowPoint = xFollow;
    m_fSpeed = fSpeed;
    m_fBrakingDeceleration = fBrake;
    m_uNextSpline = uNext;
    m_fTurningAngVelocity = fTurnRate;
    m_axTurnCheckpoints[0] = axCheckpoints[0];
    m_axTurnCheckpoints[1] = axCheckpoints[1];
    m_iTurnPhase = iPhase;
    m_xTurnTarget = xTurnTarget;
    m_bTurnToThreat = bTurnToThreat;
    m_xSavedDirection = xSavedDirection;
    m_bSavedFlag = bSavedFlag;
    m_bThreatStopActive = bThreatStop;
    m_xPreviousStopDirection = xStopDirection;
    m_uDestinationNode = uDestination;
    // At once, so no clock is read (the loader's thread may read the record).
    m_xOrientation.SetTargetValue(xFacing, 0.0f);
    m_xOrientation.Update();
    m_xUsedSplineEvents = std::move(xUsed);
    m_fAcceleration = fAcceleration;
    m_uPreferredNextSpline = uPreferred;
    m_bThreatStopsAllowed = bAllowed;
    m_bStopPending = bPending;
    m_xLastPosition = xLast;
    m_bReversed = bReversed;
    m_fTurnOnSpotAngVelocity = fTurnOnSpot;
    m_fTurningDelay = fDelay;
    return true;
}
