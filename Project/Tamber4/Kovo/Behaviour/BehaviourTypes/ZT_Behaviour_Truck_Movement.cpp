/*
 * Drives a truck from node to node, along each spline from its start to its end, as a state
 * machine. Each frame takes a snapshot of the vehicle, looks for threats and spline events, runs
 * the current state's work and then updates facing, steering and banking. The truck steers at a
 * point ahead of it, which moves onto the next spline before the truck does. Routes come from a
 * breadth-first walk over a cached copy of the usable network. State changes go through
 * SwitchToTraversalState, which hands over splines and occupied guids; the record restores the
 * fields without it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace ZT_Behaviour_Truck_Movement_Local
{
namespace
{
constexpr unsigned int kuTruckNoGuid = 999;

ZT_ServerNode_GS2Node* TruckNode(unsigned int uGuid) { return ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true); }
ZT_ServerNode_GS2Spline* TruckSpline(unsigned int uGuid) { return ZT_ServerNode_GS2Spline::GetList().FindEntity(uGuid, true); }

// Bit 1 of a node's or spline's word marks it disabled for vehicles.
bool TruckFlaggedDisabled(Tolva_ServerEntity_Node const& rxNode) { return rxNode.IsOccupied(); }

// The spline's end node when the spline can be driven, else null.
ZT_ServerNode_GS2Node* TruckUsableEndOf(ZT_ServerNode_GS2Spline const* pxSpline)
{
    // A spline is usable when it is enabled, not flagged, and leads to an existing node that is
    // not flagged. The node it starts from is not checked, so a truck may leave a disabled node
    // but not be sent into one.
    if (!pxSpline || !pxSpline->IsEnabled() || TruckFlaggedDisabled(*pxSpline))
        return nullptr;
    ZT_ServerNode_GS2Node* const pxEnd = TruckNode(pxSpline->GetEndNodeGuid());
    return pxEnd && !TruckFlaggedDisabled(*pxEnd) ? pxEnd : nullptr;
}

// Horizontal and normalised (zero stays zero).
Tolva_Vector_3 TruckFlat(Tolva_Vector_3 xVector)
{
    // The height goes first, so that the rest is scaled to length 1: (3, 4, 0) becomes (1, 0, 0).
    xVector.y = 0.0f;
    xVector.Normalise();
    return xVector;
}

// Rounding can push the dot product of two unit vectors just past 1, where acos gives no number.
float TruckAcos(float fDot) { return std::acos(std::clamp(fDot, -1.0f, 1.0f)); }

// y points down: the up axis is minus the second column.
Tolva_Vector_3 TruckUpOf(Tolva_Matrix_3x3 const& rxOrientation) { return rxOrientation.GetColumn(1) * -1.0f; }

// The usable network resolved to node indices: each node's usable splines
// in stored order with the index of their end node. It is made again before
// a walk whenever either list changed, an entity was marked destroyed or
// any node's state bits, links or end node may have moved since it was
// made, so a walk never looks an entity up. Main thread only.
struct TruckNetwork
{
    uint64_t uNodeSequence = 1;  // odd: never current
    uint64_t uSplineSequence = 1;
    unsigned int uDestroyedChanges = 0;
    unsigned int uStateChanges = 0;
    std::unordered_map<unsigned int, unsigned int> xIndexOf;
    std::vector<ZT_ServerNode_GS2Node*> apxNodes;
    // The edges of node i run from auFirstEdge[i] up to auFirstEdge[i + 1]. Nodes with two, no and
    // one usable splines give 0, 2, 2, 3.
    std::vector<unsigned int> auFirstEdge;                      // per node, then the end
    std::vector<std::pair<unsigned int, unsigned int>> axEdges;  // (end node index, spline guid)
    // A node counts as reached when its stamp equals the current walk's number, so a new walk
    // needs no clearing of the whole array.
    std::vector<unsigned int> auStamp;                          // reached in walk uStamp
    unsigned int uStamp = 0;
    std::vector<std::pair<unsigned int, unsigned int>> axQueue;  // (node index, first spline)

    bool IsCurrent() const
    {
        // All four counters must match. The raw node pointers and the indices in the edges hold
        // only while this is true.
        return uNodeSequence == ZT_ServerNode_GS2Node::GetList().GetWriteSequence() &&
               uSplineSequence == ZT_ServerNode_GS2Spline::GetList().GetWriteSequence() &&
               uDestroyedChanges == Tolva_Entity::GetDestroyedChanges() && uStateChanges == Tolva_ServerEntity_Node::GetStateChanges();
    }
    void Rebuild()
    {
        // The counters are read before the lists are. A change made during the build then leaves
        // an older value stored here, and the next walk builds again.
        uint64_t const uNodes = ZT_ServerNode_GS2Node::GetList().GetWriteSequence();
        uint64_t const uSplines = ZT_ServerNode_GS2Spline::GetList().GetWriteSequence();
        unsigned int const uDestroyed = Tolva_Entity::GetDestroyedChanges();
        unsigned int const uState = Tolva_ServerEntity_Node::GetStateChanges();
        xIndexOf.clear();
        apxNodes.clear();
        for (Tolva_EntityHashTable_ConstIt<ZT_ServerNode_GS2Node> xIt(ZT_ServerNode_GS2Node::GetList(), true); xIt.GetCurrent(); xIt.Next())
        {
            // A node's index is its place in apxNodes, so it is taken before the node is added.
            xIndexOf.emplace(xIt.GetCurrent()->GetGuid(), static_cast<unsigned int>(apxNodes.size()));
            apxNodes.push_back(xIt.GetCurrent());
        }
        auFirstEdge.clear();
        axEdges.clear();
        // Edges are made in a second pass because a spline may lead to any node, and all of them
        // must have an index by then.
        for (ZT_ServerNode_GS2Node const* const pxNode : apxNodes)
        {
            auFirstEdge.push_back(static_cast<unsigned int>(axEdges.size()));
            for (unsigned int u = 0; u < pxNode->GetNumLinks(); ++u)
            {
                unsigned int const uSpline = pxNode->GetLinkGuid(u);
                ZT_ServerNode_GS2Node const* const pxEnd = TruckUsableEndOf(TruckSpline(uSpline));
                // A spline that can't be used, or whose end is not in the index, gets no edge at
                // all, so the walk needs no checks of its own.
                auto const it = pxEnd ? xIndexOf.find(pxEnd->GetGuid()) : xIndexOf.end();
                if (it != xIndexOf.end())
                    axEdges.push_back({it->second, uSpline});
            }
        }
        // The closing entry lets the last node's edges end at auFirstEdge[uFrom + 1] like those of
        // every other node.
        auFirstEdge.push_back(static_cast<unsigned int>(axEdges.size()));
        auStamp.assign(apxNodes.size(), 0u);
        uStamp = 0;
        // Kept only when no writer ran meanwhile (an odd sequence never matches).
        uNodeSequence = uNodes;
        uSplineSequence = uSplines;
        uDestroyedChanges = uDestroyed;
        uStateChanges = uState;
    }
};

TruckNetwork& TheTruckNetwork()
{
    static TruckNetwork s_xNetwork;
    return s_xNetwork;
}

// A breadth-first walk over the usable splines from a node, each node
// entered once; the visitor is told of each newly reached node with the
// first spline of its route and stops the walk by answering true.
template <class Visitor>
void TruckWalk(ZT_ServerNode_GS2Node const& rxStart, Visitor&& rxVisit)
{
    TruckNetwork& rxNet = TheTruckNetwork();
    if (!rxNet.IsCurrent())
        rxNet.Rebuild();
    // A start node that is not in the network reaches nothing: the visitor is not called.
    auto const itStart = rxNet.xIndexOf.find(rxStart.GetGuid());
    if (itStart == rxNet.xIndexOf.end())
        return;
    // When the counter wraps to 0, old stamps could match a new walk, so they are cleared and
    // counting starts again at 1.
    if (++rxNet.uStamp == 0)
    {
        std::fill(rxNet.auStamp.begin(), rxNet.auStamp.end(), 0u);
        rxNet.uStamp = 1;
    }
    unsigned int const uStamp = rxNet.uStamp;
    // The queue and the stamps are shared by all walks and keep their memory. A visitor must
    // therefore not start another walk.
    std::vector<std::pair<unsigned int, unsigned int>>& rxQueue = rxNet.axQueue;
    rxQueue.clear();
    rxQueue.push_back({itStart->second, kuTruckNoGuid});
    rxNet.auStamp[itStart->second] = uStamp;
    for (size_t uAt = 0; uAt < rxQueue.size(); ++uAt)
    {
        // The pair is copied out, since push_back below may move the queue's memory. For the same
        // reason the loop goes by index.
        auto const [uFrom, uFromFirst] = rxQueue[uAt];
        for (unsigned int e = rxNet.auFirstEdge[uFrom]; e < rxNet.auFirstEdge[uFrom + 1]; ++e)
        {
            auto const [uTo, uSpline] = rxNet.axEdges[e];
            if (rxNet.auStamp[uTo] == uStamp)
                continue;
            rxNet.auStamp[uTo] = uStamp;
            // From the start node the edge itself is the first spline; further on it is inherited.
            // With A to B by spline 10 and B to C by 11, the visitor is told 10 for both B and C.
            // The start node itself is not reported.
            unsigned int const uFirst = uAt == 0 ? uSpline : uFromFirst;
            rxQueue.push_back({uTo, uFirst});
            if (rxVisit(*rxNet.apxNodes[uTo], uFirst))
                return;
        }
    }
}

// The point at a distance past the end of the current spline lies on the
// next one when there is one.
bool TruckPointAlong(ZT_ServerNode_GS2Spline const& rxCurrent, ZT_ServerNode_GS2Spline const* pxNext, float fDistance, Tolva_Vector_3& rxPoint)
{
    Tolva_Quat xRotation;
    float const fLength = rxCurrent.GetLength();
    // On a current spline of 30, a distance of 34 is 4 along the next one.
    if (fDistance > fLength && pxNext)
        pxNext->GetPositionFromDistance(fDistance - fLength, rxPoint, xRotation);
    else
        rxCurrent.GetPositionFromDistance(fDistance, rxPoint, xRotation);
    return true;
}
} // namespace
} // namespace ZT_Behaviour_Truck_Movement_Local

using namespace ZT_Behaviour_Truck_Movement_Local;

// The saved fields, read whole before any is applied.
struct ZT_Behaviour_Truck_Movement::Saved
{
    // The defaults matter: fields that an older record does not hold keep these values and are
    // applied like the others.
    int iState = TRUCK_STATE_NONE;
    unsigned int uCurrentNode = kuNoGuid;
    unsigned int uCurrentSpline = kuNoGuid;
    float fSpeed = 0.0f;
    float fDistanceAlong = 0.0f;
    float fBrakingDeceleration = 0.0f;
    bool bStopFlag = false;
    unsigned int uNextSpline = kuNoGuid;
    float fSteering = 0.0f;
    bool bFollowOnNext = false;
    float fFollowNextDistance = 0.0f;
    int iPreviousState = TRUCK_STATE_NONE;
    unsigned int uDriveCounter = 0;
    bool bResume = false;
    Tolva_Vector_3 xLastPosition;
    Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};
    float fAcceleration = 1.5f;
    bool bThreatStopsAllowed = true;
    bool bStopPending = false;
    std::vector<unsigned int> auUsedEvents;
    float fTurnOnSpotRate = 0.4f;
    float fRoll = 0.0f;
    float fIdleTimer = 1.0f;
    // Version 8: the deceleration and follow rate the activation took from
    // the blueprint (a resumed movement is not activated again).
    bool bRatesRead = false;
    float fDeceleration = -5.0f;
    float fFollowRate = 1.0f;
    // From version 9: the facing the brain was given, as it stood.
    bool bBrainFacingRead = false;
    Tolva_Vector_3 xBrainFacing{0.0f, 0.0f, 1.0f};
};

ZT_Behaviour_Truck_Movement::ZT_Behaviour_Truck_Movement(Kovo_Brain& rxBrain) : Kovo_Behaviour(kuTypeID, rxBrain)
{
    // If no start node is known yet, Activate asks again.
    m_uCurrentNode = ZT_Truck_Neighbours::Get().GetStartNode(rxBrain);
    SetFacingAtOnce(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f);  // never a zero direction to turn from
}

ZT_Behaviour_Truck_Movement::~ZT_Behaviour_Truck_Movement() = default;

bool ZT_Behaviour_Truck_Movement::IsBaseOrDerivativeOf(unsigned int uTypeID) const
{
    return uTypeID == kuTypeID || Kovo_Behaviour::IsBaseOrDerivativeOf(uTypeID);
}

// Takes the snapshot that the rest of the class reads, so a frame works with one consistent set of
// values. Entry points call it before they change state.
void ZT_Behaviour_Truck_Movement::RefreshVehicle()
{
    ZT_Truck_Neighbours const& rxWorld = ZT_Truck_Neighbours::Get();
    rxWorld.GetVehicle(GetBrain(), m_xVehicle);
    rxWorld.GetBrainValues(GetBrain(), m_xValues);
}

ZT_ServerNode_GS2Spline* ZT_Behaviour_Truck_Movement::CurrentSpline() const { return TruckSpline(m_uCurrentSpline); }

bool ZT_Behaviour_Truck_Movement::IsGoneVehicle() const
{
    return m_xVehicle.bDestroyed || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// ---------------------------------------------------------------------------
// Network walks.

bool ZT_Behaviour_Truck_Movement::IsUsableSpline(unsigned int uSplineGuid) { return TruckUsableEndOf(TruckSpline(uSplineGuid)) != nullptr; }

// Finds the first spline of a route with the fewest splines, which need not be the shortest in
// length. The walk goes outwards level by level, so the first time it meets the goal is the best.
// Gives kuNoGuid when the start is unknown, is the goal itself, or can't reach it.
unsigned int ZT_Behaviour_Truck_Movement::GetNextLinkToTakeToGOTONode(unsigned int uFromNode, unsigned int uGoToNode)
{
    ZT_ServerNode_GS2Node* const pxStart = TruckNode(uFromNode);
    if (!pxStart || uFromNode == uGoToNode)
        return kuNoGuid;
    unsigned int uFound = kuNoGuid;
    TruckWalk(*pxStart, [&](ZT_ServerNode_GS2Node& rxNode, unsigned int uFirst) {
        if (rxNode.GetGuid() != uGoToNode)
            return false;
        uFound = uFirst;
        return true;
    });
    return uFound;
}

// Looks through everything that can be reached from the start node by usable splines. Distance is
// measured straight to the position, not along the splines, and on a tie the node found first
// stays.
bool ZT_Behaviour_Truck_Movement::GetNearestGS2NodeOnSplineNetworkToPosition(unsigned int uStartNode, Tolva_Vector_3 const& rxPosition,
                                                                             unsigned int& ruNode)
{
    ruNode = kuNoGuid;
    ZT_ServerNode_GS2Node* const pxStart = TruckNode(uStartNode);
    if (!pxStart)
        return false;
    float fBest = (pxStart->GetPosition() - rxPosition).MagnitudeSqd();
    // The walk does not report its start node, so that one is the first best by hand.
    ruNode = uStartNode;
    TruckWalk(*pxStart, [&](ZT_ServerNode_GS2Node& rxNode, unsigned int) {
        float const fDistance = (rxNode.GetPosition() - rxPosition).MagnitudeSqd();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            ruNode = rxNode.GetGuid();
        }
        // Never stops early, since a nearer node may still follow.
        return false;
    });
    return true;
}

// Picks the spline to leave a node by. A go-to node decides alone: when it can't be reached the
// answer is kuNoGuid, not some other link. Without one, or at the go-to node itself, the choice is
// random among the usable links.
unsigned int ZT_Behaviour_Truck_Movement::ChooseLinkToTake(unsigned int uNodeGuid) const
{
    ZT_ServerNode_GS2Node const* const pxNode = TruckNode(uNodeGuid);
    if (!pxNode || pxNode->GetNumLinks() == 0)
        return kuNoGuid;
    unsigned int const uGoTo = ZT_Truck_Neighbours::Get().GetGoToNode(GetBrain());
    if (uGoTo != kuNoGuid && uGoTo != uNodeGuid)
        return GetNextLinkToTakeToGOTONode(uNodeGuid, uGoTo);
    unsigned int auCandidates[255];
    float afWeights[255];
    unsigned int uCount = 0;
    float fSum = 0.0f;
    for (unsigned int u = 0; u < pxNode->GetNumLinks(); ++u)
    {
        unsigned int const uSpline = pxNode->GetLinkGuid(u);
        if (!IsUsableSpline(uSpline))
            continue;
        float const fWeight = pxNode->GetLinkWeight(u);
        afWeights[uCount] = fWeight > 0.0f && fWeight < 1e30f ? fWeight : 0.0f;  // NaN and negatives count 0
        fSum += afWeights[uCount];
        auCandidates[uCount++] = uSpline;
    }
    if (uCount == 0)
        return kuNoGuid;
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    if ((pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionWeightedLinks) != 0 && fSum > 0.0f)
    {
        // Weights 1, 0 and 3 add up to 4. A pick of 2.5 passes the first link at a running sum of
        // 1 and takes the third at 4. Links of weight 0 are skipped even when the pick is 0.
        float const fPick = rxRandom.GetUnitFloat() * fSum;
        float fRunning = 0.0f;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            fRunning += afWeights[u];
            if (afWeights[u] > 0.0f && fRunning >= fPick)
                return auCandidates[u];
        }
        for (unsigned int u = uCount; u-- > 0;)  // rounding at the top: the last weighted one
            if (afWeights[u] > 0.0f)
                return auCandidates[u];
    }
    // Without the weighting option, or when all weights are 0, each usable link has the same
    // chance.
    return auCandidates[rxRandom.GetIntBelow(uCount)];
}

// ---------------------------------------------------------------------------
// Activation and messages.

bool ZT_Behaviour_Truck_Movement::Activate()
{
    bool const bActive = Kovo_Behaviour::Activate();
    RefreshVehicle();
    ZT_Truck_Neighbours const& rxWorld = ZT_Truck_Neighbours::Get();
    if (m_uCurrentNode == kuNoGuid)
        m_uCurrentNode = rxWorld.GetStartNode(GetBrain());
    // The switch chooses the first spline; the first update then puts the truck on the node.
    if (m_uCurrentNode != kuNoGuid)
        SwitchToTraversalState(TRUCK_STATE_START_AT_NODE);
    if (m_xVehicle.bHasBlueprint)
    {
        m_fTurnOnSpotRate = rxWorld.GetBlueprintFloat(GetBrain(), kuParamTurnOnSpotRate, 0.4f);
        m_fAcceleration = rxWorld.GetBlueprintFloat(GetBrain(), kuParamAcceleration, 1.5f);
        float const fMax = m_xVehicle.fBlueprintMaxSpeed;
        // A deceleration is negative throughout this class. A blueprint value of 0 or more is
        // replaced by minus half the top speed, so -6 for a top speed of 12, or by -5 when there
        // is no top speed.
        float const fDeceleration = rxWorld.GetBlueprintFloat(GetBrain(), kuParamDeceleration, -0.5f * fMax);
        m_fDeceleration = fDeceleration < 0.0f ? fDeceleration : (fMax > 0.0f ? -0.5f * fMax : -5.0f);
        m_fFollowRate = rxWorld.GetBlueprintFloat(GetBrain(), kuParamFollowRate, 1.0f);
    }
    m_uDriveCounter = 0;
    m_bResume = false;
    // Starts the distance count at the present position, so the first frame does not add a jump.
    m_xLastPosition = m_xVehicle.xPosition;
    ClearUsedSplineEventsList();
    if (IsGoneVehicle())
        SetFinished(true);
    return bActive;
}

// Answers whether the message is one this behaviour knows, even when the truck's condition means
// that nothing is done about it.
bool ZT_Behaviour_Truck_Movement::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgResume:
        RefreshVehicle();
        // A truck with physics that is incapacitated, not dynamic or without a living driver can't
        // drive, so the order to resume is taken without effect.
        if (m_xVehicle.bHasPhysics && (m_xVehicle.bIncapacitated || m_xVehicle.iPhysicsType != ZT_Truck_Neighbours::kiPhysicsDynamic ||
                                       !m_xVehicle.bHasDriver || m_xVehicle.bDriverKilled))
            return true;
        // A truck that turned to a threat may point away from its course, so it turns back to the
        // spline before it drives.
        if (m_iState == TRUCK_STATE_TURN_TO_THREAT || m_iState == TRUCK_STATE_FACE_THREAT)
            SwitchToTraversalState(TRUCK_STATE_RETURN_TO_SPLINE);
        else if (!CurrentSpline())
        {
            // UpdateStopped chooses no link while a go-to node is set. Clearing it lets the
            // waiting truck take any open spline.
            ZT_Truck_Neighbours::Get().SetGoToNode(GetBrain(), kuNoGuid);
            SwitchToTraversalState(TRUCK_STATE_WAIT_FOR_SPLINE);
        }
        else
            SwitchToTraversalState(TRUCK_STATE_DRIVE);
        return true;
    case kusMsgHalt:
        if (!pxMessage->pData)
            return true;
        RefreshVehicle();
        // While threat stops are forbidden the halt is only noted. PerFrameUpdate carries it out
        // once they are allowed again.
        if (!m_bThreatStopsAllowed)
            m_bStopPending = true;
        else if (m_iState != TRUCK_STATE_STOPPED_AT_NODE && m_iState != TRUCK_STATE_HALT)
            SwitchToTraversalState(TRUCK_STATE_HALT);
        return true;
    case kusMsgDestination:
        // The guid is copied byte by byte, so the payload needs no special alignment.
        if (pxMessage->pData && pxMessage->uDataSize >= sizeof(unsigned int))  // shorter payloads are ignored
            std::memcpy(&m_uDestinationNode, pxMessage->pData, sizeof m_uDestinationNode);
        return true;
    case kusMsgAllowThreatStops:
        m_bThreatStopsAllowed = true;
        return true;
    case kusMsgForbidThreatStops:
        m_bThreatStopsAllowed = false;
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The frame.

void ZT_Behaviour_Truck_Movement::PerFrameUpdate(float fTimeStep)
{
    RefreshVehicle();
    if (IsGoneVehicle())
        SetFinished(true);
    // A switch to facing a threat ends the frame here; the turn itself starts with the next one.
    if (UpdateThreatState())
        return;
    CheckForSplineEvents();
    if (m_bThreatStopsAllowed && m_bStopPending)
    {
        m_bStopPending = false;
        SwitchToTraversalState(TRUCK_STATE_HALT);
    }
    // The state is tested too, because entering the halt again each frame would reset its
    // once-only work.
    if ((m_xVehicle.bDestroyed || m_xVehicle.bDisabled) && m_iState != TRUCK_STATE_HALT)
        SwitchToTraversalState(TRUCK_STATE_HALT);
    UpdateStateWork(fTimeStep);
    // Taken after the state's work, since UpdateFollowPoint measures the distance moved against
    // the previous value. It stays as it is while the game is paused or its time stands still.
    if (Tolva_Timers::GetGameTimeScale() > 0.0f && !Tolva_Timers::IsSystemPaused())
        m_xLastPosition = m_xVehicle.xPosition;
    if (m_iState != TRUCK_STATE_NONE && m_iState != TRUCK_STATE_STOPPED_AT_NODE)
        UpdateFacingAndSteering(fTimeStep);
    ZT_Truck_Neighbours::Get().SetMotionValues(GetBrain(), m_fSpeed, m_xLastPosition);
}

// Only a truck that stands may turn to a threat. The speed is tested as well as the state because
// TRUCK_STATE_HALT also covers the braking before the stop.
bool ZT_Behaviour_Truck_Movement::UpdateThreatState()
{
    if (m_iState != TRUCK_STATE_STOPPED_AT_NODE && m_iState != TRUCK_STATE_WAIT_FOR_SPLINE && m_iState != TRUCK_STATE_HALT)
        return false;
    if (m_fSpeed != 0.0f || m_xVehicle.uClass != ZT_Truck_Neighbours::kuClassThreatFacing || !m_xVehicle.bFacesThreats ||
        m_xVehicle.bDriverKilled || !ZT_Truck_Neighbours::Get().HasVisionKnowledgeOfThreat(GetBrain()))
        return false;
    SwitchToTraversalState(TRUCK_STATE_TURN_TO_THREAT);
    return true;
}

// Sends at most one event per frame, the nearest one not yet used. With events at 5 and 12 and the
// truck at 13, the first goes out now and the second in the next frame, so they keep their order
// along the spline however fast the truck is.
void ZT_Behaviour_Truck_Movement::CheckForSplineEvents()
{
    ZT_ServerNode_GS2Spline* const pxSpline = CurrentSpline();
    if (!pxSpline)
        return;
    // An index equal to the number of events stands for none found, which also covers a spline
    // without events.
    unsigned int uBest = pxSpline->GetNumEvents();
    for (unsigned int u = 0; u < pxSpline->GetNumEvents(); ++u)
    {
        if (std::find(m_auUsedEvents.begin(), m_auUsedEvents.end(), u) != m_auUsedEvents.end())
            continue;
        if (uBest == pxSpline->GetNumEvents() || pxSpline->GetSplineEventDistance(u) < pxSpline->GetSplineEventDistance(uBest))
            uBest = u;
    }
    if (uBest == pxSpline->GetNumEvents() || pxSpline->GetSplineEventDistance(uBest) > m_fDistanceAlong)
        return;
    // Marked as used before its messages go out, so whatever they set off finds it already spent.
    m_auUsedEvents.push_back(uBest);
    pxSpline->SendMessagesForSplineEvent(uBest);
}

void ZT_Behaviour_Truck_Movement::UpdateStateWork(float fTimeStep)
{
    switch (m_iState)
    {
    case TRUCK_STATE_START_AT_NODE: UpdateStartAtNode(); break;
    case TRUCK_STATE_DRIVE: UpdateDrive(fTimeStep); break;
    case TRUCK_STATE_STOPPED_AT_NODE:
    case TRUCK_STATE_WAIT_FOR_SPLINE: UpdateStopped(); break;
    case TRUCK_STATE_DRIVE_ONTO_NEXT_SPLINE: UpdateDriveOntoNext(fTimeStep); break;
    case TRUCK_STATE_STOP_AT_NODE: UpdateStopAtNode(fTimeStep); break;
    case TRUCK_STATE_HALT: UpdateHalt(fTimeStep); break;
    case TRUCK_STATE_TURN_TO_THREAT: UpdateTurnToThreat(); break;
    case TRUCK_STATE_FACE_THREAT: UpdateFaceThreat(); break;
    case TRUCK_STATE_RETURN_TO_SPLINE: UpdateReturnToSpline(); break;
    default: break;
    }
}

void ZT_Behaviour_Truck_Movement::UpdateStartAtNode()
{
    ZT_ServerNode_GS2Node* const pxNode = TruckNode(m_uCurrentNode);
    if (!pxNode)
        return;
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    rxWorld.TeleportTo(GetBrain(), pxNode->GetPosition(), xOrientation);
    // The snapshot was taken before the teleport, so it is brought up to date by hand. The last
    // position follows it, or the jump would count as distance driven.
    m_xVehicle.xPosition = pxNode->GetPosition();
    m_xVehicle.xOrientation = xOrientation;
    m_xLastPosition = m_xVehicle.xPosition;
    SetFacingAtOnce(xOrientation.GetColumn(2), 0.0f);
    rxWorld.SetOccupiedGuid(GetBrain(), m_uCurrentNode);
    if (m_xVehicle.bIdleBehaviour)
        SwitchToTraversalState(TRUCK_STATE_HALT);
    else if (!CurrentSpline())
        SwitchToTraversalState(TRUCK_STATE_WAIT_FOR_SPLINE);
    else
    {
        // Must come before the switch, as EnterDrive then records the spline as occupied and
        // clearing it afterwards would undo that.
        rxWorld.SetOccupiedGuid(GetBrain(), kuNoGuid);
        SwitchToTraversalState(TRUCK_STATE_DRIVE);
    }
    rxWorld.SetMovementAnimation(GetBrain(), 0);
}

void ZT_Behaviour_Truck_Movement::UpdateDrive(float fTimeStep)
{
    ZT_ServerNode_GS2Spline* const pxSpline = CurrentSpline();
    if (!pxSpline)
    {
        SwitchToTraversalState(TRUCK_STATE_WAIT_FOR_SPLINE);
        return;
    }
    UpdateVelocity(fTimeStep);
    UpdateFollowPoint(*pxSpline);
    SetVelocityTowards(m_xFollowPoint);
    float const fAlong = m_fDistanceAlong;
    float const fLength = pxSpline->GetLength();
    // The stopping distance is the squared speed over twice the deceleration. At speed 10 and -5
    // that is 100 / 10 = 10 units ahead of the truck.
    float const fStopAt = m_fDeceleration < 0.0f ? fAlong - m_fSpeed * m_fSpeed / (2.0f * m_fDeceleration) : fAlong;
    bool const bPastFollow = fAlong + m_xValues.fFollowDistance > fLength;
    bool const bReachesEnd = fStopAt >= fLength;
    // The next spline is chosen once, as soon as one of the three distances passes the end, and
    // then kept. It must come before ShouldStopAtNode, which answers yes while there is none.
    if (m_uNextSpline == kuNoGuid && (bPastFollow || fAlong + m_xValues.fChooseAheadDistance > fLength || bReachesEnd))
        m_uNextSpline = ChooseLinkToTake(pxSpline->GetEndNodeGuid());
    // A node to stop at is never driven through, even while the stopping
    // point has not reached it yet (a slow truck's stopping distance is
    // shorter than its follow distance).
    bool const bStopHere = ShouldStopAtNode(pxSpline);
    // A spawned vehicle that can let its passengers out halts instead, because UpdateHalt is where
    // they get out.
    if (bReachesEnd && bStopHere)
        SwitchToTraversalState(m_xVehicle.bSpawned && m_xVehicle.bCanDismountPassengers ? TRUCK_STATE_HALT : TRUCK_STATE_STOP_AT_NODE);
    else if (bPastFollow && m_uNextSpline != kuNoGuid && !bStopHere)
        SwitchToTraversalState(TRUCK_STATE_DRIVE_ONTO_NEXT_SPLINE);
    TurnTowards(m_xFollowPoint, m_fFollowRate);
    ZT_Truck_Neighbours::Get().SetMovementAnimation(GetBrain(), 4);
}

void ZT_Behaviour_Truck_Movement::UpdateStopped()
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    // A destination or a go-to node holds the truck here. Otherwise it asks for an open link each
    // frame until it finds one.
    if (m_uDestinationNode == kuNoGuid && rxWorld.GetGoToNode(GetBrain()) == kuNoGuid)
    {
        unsigned int const uChosen = ChooseLinkToTake(m_uCurrentNode);
        if (uChosen != kuNoGuid && m_xVehicle.bHasPhysics && !m_xVehicle.bDriverKilled)
        {
            rxWorld.SetOccupiedGuid(GetBrain(), kuNoGuid);
            m_uCurrentSpline = uChosen;
            SwitchToTraversalState(TRUCK_STATE_DRIVE);
        }
    }
    // Also runs in the frame that switches to driving; the first driving velocity comes from the
    // next update.
    StopBrain();
    rxWorld.SetMovementAnimation(GetBrain(), 0);
}

void ZT_Behaviour_Truck_Movement::UpdateDriveOntoNext(float fTimeStep)
{
    ZT_ServerNode_GS2Spline* const pxSpline = CurrentSpline();
    if (!pxSpline)
        return;
    UpdateFollowPoint(*pxSpline);
    UpdateVelocity(fTimeStep);
    SetVelocityTowards(m_xFollowPoint);
    TurnTowards(m_xFollowPoint, m_fFollowRate);
    // The follow point already runs along the next spline, but the truck stays on the old one
    // until it has covered its full length. The switch then makes the next spline current and
    // starts it at 0.
    if (m_fDistanceAlong >= pxSpline->GetLength())
    {
        m_bResume = false;
        SwitchToTraversalState(TRUCK_STATE_DRIVE);
    }
    ZT_Truck_Neighbours::Get().SetMovementAnimation(GetBrain(), 4);
}

void ZT_Behaviour_Truck_Movement::UpdateStopAtNode(float fTimeStep)
{
    if (m_fSpeed > 0.0f)
        DecelerateVehicleToAStop(fTimeStep);
    // The speed is tested again because the braking above may just have brought it to 0, and the
    // arrival is then handled in the same frame.
    if (m_fSpeed > 0.0f)
        return;
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    rxWorld.SendClientAnimation(GetBrain(), kusMsgStopAnim);
    // Cleared so that the next drive starts with a fresh list of spline events.
    m_bResume = false;
    SwitchToTraversalState(TRUCK_STATE_STOPPED_AT_NODE);
    StopBrain();
    rxWorld.SetMovementAnimation(GetBrain(), 0);
}

void ZT_Behaviour_Truck_Movement::UpdateHalt(float fTimeStep)
{
    if (m_fSpeed > 0.0f)
        DecelerateVehicleToAStop(fTimeStep);
    if (m_fSpeed > 0.0f)
        return;
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    if (!m_xVehicle.bIdleBehaviour)
    {
        // Once per halt: the passengers of a dead driver's or a spawned
        // vehicle get out, and are delivered only once.
        if (!m_bStopAnimPlayed)
        {
            // EnterHalt clears this flag, so every new halt does the work below once.
            m_bStopAnimPlayed = true;
            rxWorld.SendClientAnimation(GetBrain(), kusMsgStopAnim);
            if (m_xVehicle.bDriverDead || m_xVehicle.bSpawned)
            {
                rxWorld.DismountAllPassengers(GetBrain());
                if (m_xVehicle.uClass == ZT_Truck_Neighbours::kuClassTruck && m_xVehicle.bDriverKilled)
                    rxWorld.ChangePhysicsObjectTypeToStatic(GetBrain());
                if (m_xVehicle.bSpawned)
                    rxWorld.SetPassengersDelivered(GetBrain());
            }
        }
    }
    else if (!m_xVehicle.bHasPhysics || m_xVehicle.iPhysicsType != ZT_Truck_Neighbours::kiPhysicsStatic)
    {
        // An idle vehicle becomes static after m_fIdleTimer runs out, which gives it time to
        // settle first. Once it is static this branch is no longer taken.
        m_fIdleTimer -= fTimeStep;
        if (m_fIdleTimer < 0.0f)
            rxWorld.ChangePhysicsObjectTypeToStatic(GetBrain());
    }
    StopBrain();
    rxWorld.SetMovementAnimation(GetBrain(), 0);
}

void ZT_Behaviour_Truck_Movement::UpdateTurnToThreat()
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    Tolva_Vector_3 xThreat;
    int iAnimation = 0;
    // With no threat left, or a dead driver, the truck stops turning but stays in this state. The
    // resume message takes it back to its spline.
    if (rxWorld.GetBestThreat(GetBrain(), xThreat) != kuNoGuid && !m_xVehicle.bDriverDead)
    {
        if (TurnOnTheSpotTowards(TruckFlat(xThreat - m_xVehicle.xPosition), 0.95f))
        {
            rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
            SwitchToTraversalState(TRUCK_STATE_FACE_THREAT);
        }
        else
            iAnimation = 1;
    }
    else
        rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
    rxWorld.SetMovementAnimation(GetBrain(), iAnimation);
    StopBrain();
}

void ZT_Behaviour_Truck_Movement::UpdateFaceThreat()
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    Tolva_Vector_3 xThreat;
    if (rxWorld.GetBestThreat(GetBrain(), xThreat) != kuNoGuid && !m_xVehicle.bDriverDead)
    {
        // The blueprint gives degrees and the factor turns them into radians. At the default 45
        // the truck turns again once the dot product falls below about 0.71. The turn ended above
        // 0.95, and the gap between the two keeps it from starting over at once.
        float const fAngle = rxWorld.GetBlueprintFloat(GetBrain(), kuParamThreatFacingAngle, 45.0f) * 0.0174532925f;
        Tolva_Vector_3 const xTo = TruckFlat(xThreat - m_xVehicle.xPosition);
        if (xTo.MagnitudeSqd() > 0.0f && xTo.Dot(TruckFlat(m_xVehicle.xOrientation.GetColumn(2))) < std::cos(fAngle))
            SwitchToTraversalState(TRUCK_STATE_TURN_TO_THREAT);
    }
    rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
    StopBrain();
    rxWorld.SetMovementAnimation(GetBrain(), 0);
}

void ZT_Behaviour_Truck_Movement::UpdateReturnToSpline()
{
    ZT_ServerNode_GS2Spline* const pxSpline = CurrentSpline();
    if (pxSpline)
    {
        Tolva_Vector_3 xAhead;
        Tolva_Quat xRotation;
        pxSpline->GetPositionFromDistance(m_fDistanceAlong + kfReturnLookAhead, xAhead, xRotation);
        Tolva_Vector_3 const xTo = TruckFlat(xAhead - m_xVehicle.xPosition);
        // A dot product of unit directions can't exceed 2, so the answer is never true and is not
        // used. The test below looks instead at the facing as it has turned so far, within about
        // 18 degrees.
        TurnOnTheSpotTowards(xTo, 2.0f);
        if (xTo.MagnitudeSqd() > 0.0f && (m_xFacing.GetCurrentValue() - xTo).MagnitudeSqd() < 0.1f)
            SwitchToTraversalState(TRUCK_STATE_DRIVE);
    }
    ZT_Truck_Neighbours::Get().SetMovementAnimation(GetBrain(), 1);
    StopBrain();
}

// Turns the standing truck towards a flat unit direction, and answers whether the vehicle itself
// already faces it closely enough. The facing and the vehicle's turn rate are set together,
// positive to the right.
bool ZT_Behaviour_Truck_Movement::TurnOnTheSpotTowards(Tolva_Vector_3 const& rxDirection, float fDoneDot)
{
    if (rxDirection.MagnitudeSqd() <= 0.0f)  // no direction never counts as facing one
        return false;
    Tolva_Vector_3 const xForward = TruckFlat(m_xVehicle.xOrientation.GetColumn(2));
    Tolva_Vector_3 const xRight = m_xVehicle.xOrientation.GetColumn(0).GetNormalised();
    float const fDot = rxDirection.Dot(xForward);
    Tolva_Vector_3 xTarget = rxDirection;
    if (fDot < -0.95f)
    {
        // Almost behind: half way round first, on the side the threat lies.
        Tolva_Vector_3 const xUp = TruckUpOf(m_xVehicle.xOrientation).GetNormalised();
        // For a threat 170 degrees round, the two candidates lie 85 degrees to either side. One is
        // then 85 degrees from the threat and the other 105, and the nearer one is taken.
        float const fHalf = 0.5f * TruckAcos(fDot);
        Tolva_Vector_3 const xA = Tolva_Quat::FromAxisAngle(xUp, fHalf).Rotate(xForward);
        Tolva_Vector_3 const xB = Tolva_Quat::FromAxisAngle(xUp, -fHalf).Rotate(xForward);
        xTarget = xA.Dot(rxDirection) >= xB.Dot(rxDirection) ? xA : xB;
    }
    m_xFacing.SetTargetWithAngularVelocity(xTarget, m_fTurnOnSpotRate);
    ZT_Truck_Neighbours::Get().SetAngularVelocity(GetBrain(), xTarget.Dot(xRight) >= 0.0f ? m_fTurnOnSpotRate : -m_fTurnOnSpotRate);
    return fDot > fDoneDot;
}

// ---------------------------------------------------------------------------
// Driving.

void ZT_Behaviour_Truck_Movement::UpdateVelocity(float fTimeStep)
{
    // The deceleration is negative, so it is added. At speed 8 with a limit of 6, -5 over 0.1 s
    // and a multiplier of 1 gives 7.5.
    float const fMax = m_xVehicle.fMaxSpeed;
    if (m_fSpeed < fMax)
        m_fSpeed = std::min(fMax, m_fSpeed + m_fAcceleration * fTimeStep);
    else if (m_fSpeed > fMax)
        m_fSpeed = std::max(0.0f, m_fSpeed + m_fDeceleration * fTimeStep * m_xVehicle.fDecelerationMultiplier);
}

// Adds the distance moved since the last frame and puts the follow point ahead by the follow
// distance. On a length of 50, at 47 with a follow distance of 6, it lies 3 along the next spline.
// Without a next spline it is asked for on the current one, even past the end.
void ZT_Behaviour_Truck_Movement::UpdateFollowPoint(ZT_ServerNode_GS2Spline const& rxSpline)
{
    if (!(Tolva_Timers::GetGameTime() > 0.0f))
        return;
    m_fDistanceAlong += (m_xVehicle.xPosition - m_xLastPosition).Magnitude();
    float const fFollow = m_fDistanceAlong + m_xValues.fFollowDistance;
    float const fLength = rxSpline.GetLength();
    ZT_ServerNode_GS2Spline const* const pxNext = TruckSpline(m_uNextSpline);
    Tolva_Quat xRotation;
    // Kept in members because UpdateMovementAngle needs to know which spline the point is on, and
    // where.
    m_bFollowOnNext = fFollow >= fLength && pxNext;
    m_fFollowNextDistance = m_bFollowOnNext ? fFollow - fLength : 0.0f;
    if (m_bFollowOnNext)
        pxNext->GetPositionFromDistance(m_fFollowNextDistance, m_xFollowPoint, xRotation);
    else
        rxSpline.GetPositionFromDistance(fFollow, m_xFollowPoint, xRotation);
}

void ZT_Behaviour_Truck_Movement::SetVelocityTowards(Tolva_Vector_3 const& rxTarget)
{
    Tolva_Vector_3 xVelocity = rxTarget - m_xVehicle.xPosition;
    if (m_xVehicle.fGravityScale > 0.0f)
    {
        // With gravity the part of the direction along the ground's normal is taken out, so the
        // velocity runs along the surface and does not press into it or lift off it.
        Tolva_Vector_3 const& rxNormal = m_xVehicle.xSurfaceNormal;
        xVelocity = (xVelocity + rxNormal).GetNormalised();
        xVelocity = xVelocity - rxNormal * xVelocity.Dot(rxNormal);
    }
    else
        xVelocity.Normalise();
    GetBrain().SetVelocity(xVelocity * m_fSpeed, Kovo_Brain::s_xStandardSetParams);
}

// Leaves m_fSpeed alone: the states that need it at 0 brake it down first.
void ZT_Behaviour_Truck_Movement::StopBrain() { GetBrain().SetVelocity(Tolva_Vector_3(), Kovo_Brain::s_xStandardSetParams); }

void ZT_Behaviour_Truck_Movement::TurnTowards(Tolva_Vector_3 const& rxPoint, float fRate)
{
    Tolva_Vector_3 const xTo = (rxPoint - m_xVehicle.xPosition).GetNormalised();
    if (xTo.MagnitudeSqd() > 0.0f)
        m_xFacing.SetTargetWithAngularVelocity(xTo, fRate);
}

void ZT_Behaviour_Truck_Movement::SetFacingAtOnce(Tolva_Vector_3 const& rxDirection, float fTimeStep)
{
    Tolva_Vector_3 const xDirection = rxDirection.GetNormalised();
    if (!(xDirection.MagnitudeSqd() > 0.5f))  // zero or not a number: the facing stays
        return;
    m_xFacing.SetTargetValue(xDirection, 0.0f);
    m_xFacing.UpdateTimer(fTimeStep);
}

// Slows down by the negative deceleration set on entry to the stop or the halt, and keeps steering
// meanwhile. Without a spline, past its end, or when incapacitated, the truck rolls straight on:
// the follow point is put in front of it.
void ZT_Behaviour_Truck_Movement::DecelerateVehicleToAStop(float fTimeStep)
{
    m_fSpeed = std::max(0.0f, m_fSpeed + m_fBrakingDeceleration * fTimeStep);
    ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
    if (pxSpline && !m_xVehicle.bIncapacitated && m_fDistanceAlong < pxSpline->GetLength())
        UpdateFollowPoint(*pxSpline);
    else
        m_xFollowPoint = m_xVehicle.xPosition + m_xVehicle.xOrientation.GetColumn(2).GetNormalised() * m_xValues.fFollowDistance;
    SetVelocityTowards(m_xFollowPoint);
    TurnTowards(m_xFollowPoint, m_fFollowRate);
    ZT_Truck_Neighbours::Get().SetMovementAnimation(GetBrain(), 4);
}

// False without a current spline, and the point is then left untouched.
bool ZT_Behaviour_Truck_Movement::PointAhead(float fAhead, Tolva_Vector_3& rxPoint) const
{
    ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
    return pxSpline && TruckPointAlong(*pxSpline, TruckSpline(m_uNextSpline), m_fDistanceAlong + fAhead, rxPoint);
}

// Applies only to an incapacitated truck, which no longer steers along its spline. When the course
// ahead bends away from where it points, EnterHalt doubles the braking so it does not roll far off
// the road.
bool ZT_Behaviour_Truck_Movement::ShouldUseShortStoppingDistance() const
{
    Tolva_Vector_3 xAhead;
    if (!m_xVehicle.bIncapacitated || !PointAhead(kfShortStopLookAhead, xAhead))
        return false;
    Tolva_Vector_3 const xTo = (xAhead - m_xVehicle.xPosition).GetNormalised();
    return xTo.Dot(m_xVehicle.xOrientation.GetColumn(2).GetNormalised()) < kfShortStopCosine;
}

// A missing end node or next spline counts as a stop, since there is nowhere to go on to. The
// go-to node ends the drive only for a spawned vehicle; others stop at the destination node.
bool ZT_Behaviour_Truck_Movement::ShouldStopAtNode(ZT_ServerNode_GS2Spline const* pxSpline) const
{
    if (!pxSpline || !TruckNode(pxSpline->GetEndNodeGuid()) || m_uNextSpline == kuNoGuid || !TruckSpline(m_uNextSpline))
        return true;
    unsigned int const uEnd = pxSpline->GetEndNodeGuid();
    return uEnd == m_uDestinationNode || (m_xVehicle.bSpawned && uEnd == ZT_Truck_Neighbours::Get().GetGoToNode(GetBrain()));
}

// The angle between where the truck points and where the spline runs at the follow point, seen
// from above and positive to the right. It is 0 when the truck stands or there is no usable
// direction.
void ZT_Behaviour_Truck_Movement::UpdateMovementAngle()
{
    m_fMovementAngle = 0.0f;
    ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
    if (!pxSpline || m_fSpeed == 0.0f)
        return;
    Tolva_Vector_3 xTangent;
    ZT_ServerNode_GS2Spline const* const pxNext = TruckSpline(m_uNextSpline);
    // A tangent needs at least two points. With fewer, it stays zero and the check below leaves
    // the angle at 0.
    if (m_bFollowOnNext && pxNext && pxNext->GetSpline().GetNumPoints() >= 2)
        pxNext->GetSpline().GetTangentFromDistance(m_fFollowNextDistance, xTangent);
    else if (pxSpline->GetSpline().GetNumPoints() >= 2)
        pxSpline->GetSpline().GetTangentFromDistance(std::min(m_fDistanceAlong + m_xValues.fFollowDistance, pxSpline->GetLength()), xTangent);
    xTangent = TruckFlat(xTangent);
    Tolva_Vector_3 const xForward = TruckFlat(m_xVehicle.xOrientation.GetColumn(2));
    if (xTangent.MagnitudeSqd() <= 0.0f || xForward.MagnitudeSqd() <= 0.0f)
        return;
    ZT_Truck_Neighbours::Get().SetTargetTurnDirection(GetBrain(), xTangent);
    float const fAngle = TruckAcos(xForward.Dot(xTangent));
    m_fMovementAngle = xTangent.Dot(m_xVehicle.xOrientation.GetColumn(0).GetNormalised()) >= 0.0f ? fAngle : -fAngle;
}

void ZT_Behaviour_Truck_Movement::UpdateFacingAndSteering(float fTimeStep)
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    // The facing moves on first because UpdateBanking reads its value, and the movement angle
    // comes before the steering and the roll that are both worked out from it.
    m_xFacing.UpdateTimer(fTimeStep);
    UpdateMovementAngle();
    m_xSteering.SetTargetValue(m_fMovementAngle, 1.0f);
    m_xSteering.UpdateTimer(m_xValues.fSteeringRate * fTimeStep);
    rxWorld.SetSteeringAngle(GetBrain(), m_xSteering.GetCurrentValue());
    bool const bOffGround = m_xVehicle.bCanFly && rxWorld.IsOffTheGround(GetBrain(), m_xVehicle, 1.0f);
    rxWorld.SetIsOffTheGround(GetBrain(), bOffGround);
    UpdateBanking(fTimeStep, m_xFacing.GetCurrentValue(), bOffGround);
}

void ZT_Behaviour_Truck_Movement::UpdateBanking(float fTimeStep, Tolva_Vector_3 const& rxDirection, bool bOffGround)
{
    if (rxDirection.MagnitudeSqd() <= 0.0f)
        return;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxDirection);
    if (!m_xValues.bBanking)
    {
        // While the truck stands, its orientation is left alone here; turns on the spot come from
        // the angular velocity.
        if (m_fSpeed > 0.0f)
            GetBrain().SetOrientation(xOrientation, Kovo_Brain::s_xStandardSetParams);
        return;
    }
    if (bOffGround)
    {
        // The roll is the last turn, about the forward axis: adding to it
        // turns the right and down axes about that axis.
        float const fLimit = m_xValues.fMaxBankAngle;
        // With an angle of 0.5, a factor of 2 and a limit of 0.6 the roll aims at 0.6.
        m_xRoll.SetTargetValue(std::clamp(m_fMovementAngle * m_xValues.fBankingFactor, -fLimit, fLimit), 1.0f);
        m_xRoll.UpdateTimer(m_xValues.fBankingRate * fTimeStep);
        Tolva_Vector_3 const xForward = xOrientation.GetColumn(2).GetNormalised();
        Tolva_Quat const xRoll = Tolva_Quat::FromAxisAngle(xForward, m_xRoll.GetCurrentValue());
        xOrientation.SetColumn(0, xRoll.Rotate(xOrientation.GetColumn(0)));
        xOrientation.SetColumn(1, xRoll.Rotate(xOrientation.GetColumn(1)));
    }
    GetBrain().SetOrientation(xOrientation, Kovo_Brain::s_xStandardSetParams);
}

// ---------------------------------------------------------------------------
// State changes.

void ZT_Behaviour_Truck_Movement::MoveAlongToVehicle(ZT_ServerNode_GS2Spline const& rxSpline)
{
    // Moves m_fDistanceAlong in quarter steps to the point nearest the vehicle, first forwards
    // and, only if that gains nothing, backwards. Starting within one unit it changes nothing. It
    // stops at the first step without gain, so the start value decides which stretch of a winding
    // spline is found.
    Tolva_Vector_3 xPoint;
    Tolva_Quat xRotation;
    rxSpline.GetPositionFromDistance(m_fDistanceAlong, xPoint, xRotation);
    float fBest = (xPoint - m_xVehicle.xPosition).MagnitudeSqd();
    if (fBest <= 1.0f)
        return;
    float const fLength = rxSpline.GetLength();
    for (float const fStep : {0.25f, -0.25f})
    {
        bool bMoved = false;
        // The count limits the walk to about the number of quarter steps on the spline, 42 passes
        // for a length of 10.
        for (unsigned int uSteps = 0; uSteps <= static_cast<unsigned int>(fLength * 4.0f) + 1u; ++uSteps)
        {
            float const fNext = m_fDistanceAlong + fStep;
            if (fNext < 0.0f || fNext > fLength)
                break;
            rxSpline.GetPositionFromDistance(fNext, xPoint, xRotation);
            float const fDistance = (xPoint - m_xVehicle.xPosition).MagnitudeSqd();
            if (!(fDistance < fBest))
                break;
            fBest = fDistance;
            m_fDistanceAlong = fNext;
            bMoved = true;
        }
        if (bMoved)
            return;
    }
}

// Hands over from the finished spline to the next one. It must run before the entry work of the
// new state, which already looks at the current spline.
void ZT_Behaviour_Truck_Movement::EnterFromDriveOrStop(int iState)
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    if (ZT_ServerNode_GS2Spline const* const pxOld = CurrentSpline())
    {
        rxWorld.SetOccupiedGuid(GetBrain(), kuNoGuid);
        // With nothing to drive on to, the truck stays at the end node and occupies it. The
        // current spline becomes kuNoGuid below.
        if (m_uNextSpline == kuNoGuid && TruckNode(pxOld->GetEndNodeGuid()))
        {
            m_uCurrentNode = pxOld->GetEndNodeGuid();
            rxWorld.SetOccupiedGuid(GetBrain(), m_uCurrentNode);
        }
    }
    m_uCurrentSpline = m_uNextSpline;
    m_uNextSpline = kuNoGuid;
    m_bFollowOnNext = false;
    if (ZT_ServerNode_GS2Spline const* const pxNew = CurrentSpline())
    {
        m_uCurrentNode = pxNew->GetStartNodeGuid();
        rxWorld.SetStartNode(GetBrain(), m_uCurrentNode);
        if (TruckNode(m_uCurrentNode))
            rxWorld.SetOccupiedGuid(GetBrain(), m_uCurrentNode);
        if (iState == TRUCK_STATE_DRIVE)
        {
            m_fDistanceAlong = 0.0f;
            // With the guid cleared, EnterDrive sees that the spline is not yet occupied and
            // treats it as newly entered.
            rxWorld.SetOccupiedGuid(GetBrain(), kuNoGuid);
        }
    }
}

void ZT_Behaviour_Truck_Movement::EnterDrive()
{
    // After a halt the used events are kept, so those already passed on this spline are not sent a
    // second time.
    if (!m_bResume)
    {
        ClearUsedSplineEventsList();
        m_uDriveCounter = 0;
    }
    // UpdateDrive chooses again when the end comes near.
    m_uNextSpline = kuNoGuid;
    ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
    if (!pxSpline)
        return;
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    if (m_fSpeed < 1.0f)
        rxWorld.SendClientAnimation(GetBrain(), kusMsgStartAnim);
    // If the truck already occupies this spline it goes on from its stored distance. Otherwise it
    // starts at 0 and looks for the point beside it, as it may not stand exactly on the node.
    if (rxWorld.GetOccupiedGuid(GetBrain()) != m_uCurrentSpline)
    {
        rxWorld.SetOccupiedGuid(GetBrain(), m_uCurrentSpline);
        m_fDistanceAlong = 0.0f;
        MoveAlongToVehicle(*pxSpline);
    }
}

void ZT_Behaviour_Truck_Movement::EnterHalt()
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    if (m_xVehicle.bDriverKilled || m_xVehicle.bSpawned)
        rxWorld.AlertAllPassengers(GetBrain());
    m_bStopAnimPlayed = false;
    // Makes the following EnterDrive keep the list of used events.
    m_bResume = true;
    m_fBrakingDeceleration = m_fDeceleration * (ShouldUseShortStoppingDistance() ? 2.0f : 1.0f);
    // Below a speed of 0.001 the truck counts as standing, and its facing is set to where it
    // points, so a turn still under way does not go on.
    if (m_xVehicle.xVelocity.MagnitudeSqd() < 1e-6f)
        SetFacingAtOnce(m_xVehicle.xOrientation.GetColumn(2), 0.0f);
    rxWorld.SetHalted(GetBrain(), true);
}

// The one way to change state while running. The order is fixed: first release what the old state
// held, then store the states, then do the entry work, which reads the node and spline left by the
// first part.
void ZT_Behaviour_Truck_Movement::SwitchToTraversalState(int iState)
{
    ZT_Truck_Neighbours& rxWorld = ZT_Truck_Neighbours::Get();
    int const iOld = m_iState;
    if (iOld == TRUCK_STATE_STOPPED_AT_NODE && (iState == TRUCK_STATE_DRIVE || iState == TRUCK_STATE_TURN_TO_THREAT) && CurrentSpline())
    {
        ZT_ServerNode_GS2Node const* const pxNode = TruckNode(m_uCurrentNode);
        if (pxNode && TruckFlaggedDisabled(*pxNode))
            rxWorld.SetOccupiedGuid(GetBrain(), kuNoGuid);
    }
    // A halt is left out because the truck has not reached the end. It keeps its spline and can
    // resume on it.
    if ((iOld == TRUCK_STATE_DRIVE_ONTO_NEXT_SPLINE || iOld == TRUCK_STATE_STOP_AT_NODE) && iState != TRUCK_STATE_HALT)
        EnterFromDriveOrStop(iState);
    if (iOld == TRUCK_STATE_HALT)
        rxWorld.SetHalted(GetBrain(), iState == TRUCK_STATE_HALT);
    m_iPreviousState = iOld;
    m_iState = iState;
    switch (iState)
    {
    case TRUCK_STATE_NONE:
    case TRUCK_STATE_START_AT_NODE: m_uCurrentSpline = ChooseLinkToTake(m_uCurrentNode); break;
    case TRUCK_STATE_DRIVE: EnterDrive(); break;
    case TRUCK_STATE_STOPPED_AT_NODE: ClearUsedSplineEventsList(); break;
    case TRUCK_STATE_STOP_AT_NODE:
    {
        if (m_xVehicle.bDriverKilled || m_xVehicle.bSpawned)
            rxWorld.AlertAllPassengers(GetBrain());
        ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
        float const fLeft = pxSpline ? pxSpline->GetLength() - m_fDistanceAlong : 0.0f;
        // The deceleration that brings the speed to 0 just at the end: speed 10 with 20 units left
        // gives -100 / 40 = -2.5. With 0.1 or less left, a fixed 0.2 is the divisor, which avoids
        // a division by zero.
        m_fBrakingDeceleration = -m_fSpeed * m_fSpeed / (fLeft > 0.1f ? 2.0f * fLeft : 0.2f);
        m_bStopFlag = false;
        break;
    }
    case TRUCK_STATE_HALT: EnterHalt(); break;
    case TRUCK_STATE_TURN_TO_THREAT:
    case TRUCK_STATE_FACE_THREAT: StopBrain(); break;
    case TRUCK_STATE_RETURN_TO_SPLINE:
        StopBrain();
        if (ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline())
            MoveAlongToVehicle(*pxSpline);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Record.

bool ZT_Behaviour_Truck_Movement::ReadSaved(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, Saved& rxOut)
{
    // Reads into rxOut only, so a refused record leaves the behaviour's own fields alone. The
    // order must match WriteToChunkStream, and fields added later are read only from the version
    // that brought them in.
    Tolva_RecordReader xIn(rxStream);
    xIn.Read(rxOut.iState);
    xIn.Read(rxOut.uCurrentNode);
    xIn.Read(rxOut.uCurrentSpline);
    // Records up to version 4 hold four more bytes at this place.
    if (uVersion <= 4)
        xIn.Skip(4);
    xIn.Read(rxOut.fSpeed);
    xIn.Read(rxOut.fDistanceAlong);
    xIn.Read(rxOut.fBrakingDeceleration);
    xIn.ReadBool(rxOut.bStopFlag);
    xIn.Read(rxOut.uNextSpline);
    xIn.Read(rxOut.fSteering);
    xIn.ReadBool(rxOut.bFollowOnNext);
    xIn.Read(rxOut.fFollowNextDistance);
    xIn.Read(rxOut.iPreviousState);
    xIn.Read(rxOut.uDriveCounter);
    xIn.ReadBool(rxOut.bResume);
    xIn.Read(rxOut.xLastPosition);
    xIn.Read(rxOut.xFacing);
    if (uVersion >= 2)
        xIn.Read(rxOut.fAcceleration);
    if (uVersion >= 3)
    {
        unsigned int uCount = 0;
        xIn.ReadBool(rxOut.bThreatStopsAllowed);
        xIn.ReadBool(rxOut.bStopPending);
        // The count is compared with the bytes left before the list is sized, so a damaged count
        // can't ask for a huge amount of memory.
        if (xIn.Read(uCount) && !xIn.HasRoomFor(uCount, 4))
        {
            Tolva_CommandConsole::Printf("Truck movement record: %u used spline events, more than the bytes left", uCount);
            return false;
        }
        rxOut.auUsedEvents.resize(xIn.IsOk() ? uCount : 0u);
        for (unsigned int& ruEvent : rxOut.auUsedEvents)
            xIn.Read(ruEvent);
    }
    if (uVersion >= 4)
        xIn.Read(rxOut.fTurnOnSpotRate);
    if (uVersion >= 6)
        xIn.Read(rxOut.fRoll);
    if (uVersion >= 7)
        xIn.Read(rxOut.fIdleTimer);
    if (uVersion >= 8)
    {
        xIn.Read(rxOut.fDeceleration);
        xIn.Read(rxOut.fFollowRate);
        rxOut.bRatesRead = true;
    }
    if (uVersion >= 9)
    {
        xIn.Read(rxOut.xBrainFacing);
        rxOut.bBrainFacingRead = true;
    }
    // Read failures are gathered by the reader, so this one test covers all the reads above.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Truck movement record: cut short");
        return false;
    }
    // The activation leaves the deceleration below 0 and takes the
    // blueprint's follow rate as it is: whatever it took reads back.
    if (rxOut.bRatesRead && !(rxOut.fDeceleration < 0.0f))
    {
        Tolva_CommandConsole::Printf("Truck movement record: deceleration %g refused (it is below 0)",
                                     static_cast<double>(rxOut.fDeceleration));
        return false;
    }
    // The facing is a direction: a unit vector to a float's rounding.
    if (rxOut.bBrainFacingRead && !Tolva_RecordValues::IsUnitDirection(rxOut.xBrainFacing, kfFacingLengthSqdSlack))
    {
        float const fFacingSqd = rxOut.xBrainFacing.MagnitudeSqd();
        Tolva_CommandConsole::Printf("Truck movement record: a facing of squared length %g refused (not a direction)",
                                     static_cast<double>(fFacingSqd));
        return false;
    }
    return true;
}

// Sets the fields directly and not through SwitchToTraversalState, whose entry work would choose
// new links, send animations and reset distances.
void ZT_Behaviour_Truck_Movement::ApplySaved(Saved const& rxSaved)
{
    m_iState = rxSaved.iState;
    m_uCurrentNode = rxSaved.uCurrentNode;
    m_uCurrentSpline = rxSaved.uCurrentSpline;
    m_fSpeed = rxSaved.fSpeed;
    m_fDistanceAlong = rxSaved.fDistanceAlong;
    m_fBrakingDeceleration = rxSaved.fBrakingDeceleration;
    m_bStopFlag = rxSaved.bStopFlag;
    m_uNextSpline = rxSaved.uNextSpline;
    m_bFollowOnNext = rxSaved.bFollowOnNext;
    m_fFollowNextDistance = rxSaved.fFollowNextDistance;
    m_iPreviousState = rxSaved.iPreviousState;
    m_uDriveCounter = rxSaved.uDriveCounter;
    m_bResume = rxSaved.bResume;
    m_xLastPosition = rxSaved.xLastPosition;
    m_fAcceleration = rxSaved.fAcceleration;
    m_bThreatStopsAllowed = rxSaved.bThreatStopsAllowed;
    m_bStopPending = rxSaved.bStopPending;
    m_fTurnOnSpotRate = rxSaved.fTurnOnSpotRate;
    m_fIdleTimer = rxSaved.fIdleTimer;
    // Records before version 8 hold no rates, so the behaviour keeps those it has.
    if (rxSaved.bRatesRead)
    {
        m_fDeceleration = rxSaved.fDeceleration;
        m_fFollowRate = rxSaved.fFollowRate;
    }
    // Used events name the current spline's events: others are dropped, and
    // none twice.
    ZT_ServerNode_GS2Spline const* const pxSpline = CurrentSpline();
    // Needs m_uCurrentSpline, set above. If that spline can't be found, the events can't be
    // checked against it and only repeats are dropped.
    m_auUsedEvents.clear();
    for (unsigned int const uEvent : rxSaved.auUsedEvents)
        if ((!pxSpline || uEvent < pxSpline->GetNumEvents()) &&
            std::find(m_auUsedEvents.begin(), m_auUsedEvents.end(), uEvent) == m_auUsedEvents.end())
            m_auUsedEvents.push_back(uEvent);
    m_xSteering.SetTargetValue(rxSaved.fSteering, 0.0f);
    m_xRoll.SetTargetValue(rxSaved.fRoll, 0.0f);
    if (rxSaved.bBrainFacingRead)
    {
        // The brain's facing as it stood: the vehicle's own carries the
        // tilt its settling on the ground gave it, and made a direction
        // again it would turn the truck a little off its saved course.
        m_xFacing.SetTargetValue(rxSaved.xBrainFacing, 0.0f);
        m_xFacing.UpdateTimer(Tolva_Timers::GetGameTime());
    }
    else
        SetFacingAtOnce(rxSaved.xFacing, Tolva_Timers::GetGameTime());
}

bool ZT_Behaviour_Truck_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Truck movement record: cut short");
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Truck movement record: unknown version %u", uVersion);
        return false;
    }
    // The base class may change the flags before a later part of the record fails, so they are
    // kept and put back. The fields themselves are applied only after everything has been read.
    unsigned int const uFlags = GetFlags();
    Saved xSaved;
    if (!Kovo_Behaviour::ReadFromChunkStream(rxStream) || !ReadSaved(rxStream, uVersion, xSaved))
    {
        SetFlags(uFlags);
        return false;
    }
    ApplySaved(xSaved);
    return true;
}

// Writes the newest version only, in the order ReadSaved expects. A new field goes at the end,
// with a higher kuRecordVersion and a version test in the reader.
void ZT_Behaviour_Truck_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_Truck_Neighbours::Vehicle xVehicle;
    ZT_Truck_Neighbours::Get().GetVehicle(GetBrain(), xVehicle);
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_iState << m_uCurrentNode << m_uCurrentSpline << m_fSpeed << m_fDistanceAlong << m_fBrakingDeceleration << m_bStopFlag
             << m_uNextSpline << m_xSteering.GetCurrentValue() << m_bFollowOnNext << m_fFollowNextDistance << m_iPreviousState
             << m_uDriveCounter << m_bResume;
    Tolva_Vector_3 const xFacing = xVehicle.xOrientation.GetColumn(2);
    for (float const f : {m_xLastPosition.x, m_xLastPosition.y, m_xLastPosition.z, xFacing.x, xFacing.y, xFacing.z})
        rxStream << f;
    // The number of used events comes before the events, as the reader sizes its list by it.
    rxStream << m_fAcceleration << m_bThreatStopsAllowed << m_bStopPending << static_cast<unsigned int>(m_auUsedEvents.size());
    for (unsigned int const uEvent : m_auUsedEvents)
        rxStream << uEvent;
    rxStream << m_fTurnOnSpotRate << m_xRoll.GetCurrentValue() << m_fIdleTimer << m_fDeceleration << m_fFollowRate;
    // A facing the reader would refuse is never written: the vehicle's own
    // made a direction stands in (as older records are read), else ahead.
    Tolva_Vector_3 xBrainFacing = m_xFacing.GetCurrentValue();
    if (!Tolva_RecordValues::IsUnitDirection(xBrainFacing, kfFacingLengthSqdSlack))
        xBrainFacing = Tolva_RecordValues::AsWrittenDirection(xFacing.GetNormalised(), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    for (float const f : {xBrainFacing.x, xBrainFacing.y, xBrainFacing.z})
        rxStream << f;
}
