/*
 * Steers a search light's beam along a network of nodes and splines, and breaks off for threats
 * and dead bodies. ThreadedUpdate first settles the searching state, then moves the beam for it;
 * while traversing, a second state machine steps through leaving, spline, waiting and returning.
 * m_xSearchPosition carries the last beam position from one mode to the next, so the way back
 * starts where tracking or highlighting ended. Effects on the rest of the world are put in
 * m_axPending by the threaded side and carried out by RunPending, in the order queued.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_SearchLightSearching_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <cmath>

namespace ZT_SearchLightSearching_Local
{
// Starting distance for the nearest-node search, large enough that a real node beats it.
constexpr float kfFarAway = 1.0e30f;
using World = ZT_SearchLightSearching_Neighbours;
// Counted on the lights' workers.
std::atomic<unsigned int> s_uSearchLightNodesReached{0};
} // namespace ZT_SearchLightSearching_Local

using namespace ZT_SearchLightSearching_Local;

// Relaxed order is enough because the counter stands alone: no other data is published through it.
unsigned int ZT_Behaviour_BTA_SearchLightSearching::GetNumNodesReached()
{
    return s_uSearchLightNodesReached.load(std::memory_order_relaxed);
}

ZT_Behaviour_BTA_SearchLightSearching::ZT_Behaviour_BTA_SearchLightSearching(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_uCurrentNode(World::Get().GetStartNode(rxBrain))
{
}

// A current node already set, by the constructor, an earlier run or a record, is kept, so the
// sweep goes on from there; the start node only fills in for 999. The switch to leaving picks the
// first spline and can itself finish the node as failed.
bool ZT_Behaviour_BTA_SearchLightSearching::Activate()
{
    Kovo_Behaviour_BTA_Base::Activate();
    unsigned int const uStart = World::Get().GetStartNode(GetBrain());
    if (uStart == kuNoGuid)
    {
        Finish(true);
        return true;
    }
    if (m_uCurrentNode == kuNoGuid)
        m_uCurrentNode = uStart;
    SwitchToTraversalState(TRAVERSE_LEAVING);
    return true;
}

// The queue is emptied before the base deactivates, so that events from the last threaded update
// are not left behind when no further Update comes.
void ZT_Behaviour_BTA_SearchLightSearching::Deactivate()
{
    RunPending();
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_SearchLightSearching::Update(float) { RunPending(); }

void ZT_Behaviour_BTA_SearchLightSearching::RunPending()
{
    World& rxWorld = World::Get();
    for (Pending const& rxPending : m_axPending)
    {
        if (rxPending.eKind == Pending::EVENT)
            rxWorld.SendEvent(rxPending.uGuid, static_cast<int>(rxPending.uValue));
        else if (rxPending.eKind == Pending::SPLINE_EVENT)
            rxWorld.SendSplineEvent(rxPending.uGuid, rxPending.uValue);
        else
            rxWorld.HandOverDeadBody(rxPending.uGuid, rxPending.uValue);
    }
    m_axPending.clear();
}

// The position is remembered even when the world does not accept it. UpdateReturning measures from
// this remembered point, and UpdateDeadBody uses the accepted flag to hold back its hand-over.
void ZT_Behaviour_BTA_SearchLightSearching::MoveBeam(Tolva_Vector_3 const& rxAt, bool* pbAccepted)
{
    bool const bAccepted = World::Get().SetSearchPosition(GetBrain(), rxAt);
    m_xSearchPosition = rxAt;
    if (pbAccepted)
        *pbAccepted = bAccepted;
}

// ---- Searching states ---------------------------------------------------------------------------

void ZT_Behaviour_BTA_SearchLightSearching::ThreadedUpdate(float fTimeStep)
{
    if (IsFinished())
        return;
    // Tested ahead of the state work, so a light that has lost its operator moves its beam no
    // further. This ending counts as success, unlike the Finish(true) calls.
    if (!World::Get().HasLivingOperator(GetBrain()))
    {
        Finish(false);
        return;
    }
    UpdateSearchingState();
    if (IsFinished())
        return;
    switch (m_iSearchingState)
    {
    case SEARCH_TRACKING:
    {
        Tolva_Vector_3 xThreat;
        // Without a threat position the beam stays where it is; the state changes only when the
        // alert ends.
        if (World::Get().GetBestThreatPosition(GetBrain(), xThreat))
            MoveBeam(xThreat);
        break;
    }
    case SEARCH_DEAD_BODY:
        UpdateDeadBody();
        break;
    case SEARCH_TRAVERSING:
        UpdateTraversing(fTimeStep);
        break;
    default:
        // A searching state outside the three, which a record could bring in, fails the node.
        Finish(true);
        break;
    }
}

// Alert outranks a dead body. Breaking off leaves m_iTraversalState untouched, so an interrupted
// spline stays current until the return begins. When an alert ends while the body timer still
// runs, the state goes to traversing first and to the dead body at the next update.
void ZT_Behaviour_BTA_SearchLightSearching::UpdateSearchingState()
{
    World const& rxWorld = World::Get();
    bool const bAlert = rxWorld.IsAlert(GetBrain());
    bool const bDeadBody = rxWorld.GetDeadBodyTimer(GetBrain()) > 0.0f;
    switch (m_iSearchingState)
    {
    case SEARCH_TRAVERSING:
        if (bAlert)
            m_iSearchingState = SEARCH_TRACKING;
        else if (bDeadBody)
        {
            m_iSearchingState = SEARCH_DEAD_BODY;
            m_bInvestigationHandedOver = false;
        }
        break;
    case SEARCH_DEAD_BODY:
        if (bAlert)
            m_iSearchingState = SEARCH_TRACKING;
        else if (!bDeadBody)
            SwitchToSearchingState(SEARCH_TRAVERSING);
        break;
    case SEARCH_TRACKING:
        if (!bAlert)
            SwitchToSearchingState(SEARCH_TRAVERSING);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SearchLightSearching::SwitchToSearchingState(int iState)
{
    m_iSearchingState = iState;
    if (iState == SEARCH_DEAD_BODY)
        m_bInvestigationHandedOver = false;
    else if (iState == SEARCH_TRAVERSING)
    {
        // The search begins at the start node, not at the node last left, so the beam comes back
        // to a part of the network that the start node leads to. If no node is found, the start
        // node itself is the target.
        unsigned int const uStart = World::Get().GetStartNode(GetBrain());
        float fBest = kfFarAway;
        if (!GetGS2NodeNearestToPosition(m_xSearchPosition, uStart, m_uReturnNode, fBest))
            m_uReturnNode = uStart;
        SwitchToTraversalState(TRAVERSE_RETURNING);
    }
}

// The hand-over waits until the world accepts the beam position and a candidate exists; until then
// it is tried again at each update. The flag then blocks repeats until SEARCH_DEAD_BODY is entered
// anew.
void ZT_Behaviour_BTA_SearchLightSearching::UpdateDeadBody()
{
    bool bAccepted = false;
    MoveBeam(World::Get().GetDeadBodyPosition(GetBrain()), &bAccepted);
    if (!bAccepted || m_bInvestigationHandedOver)
        return;
    std::vector<unsigned int> auCandidates;
    World::Get().GetHandOverCandidates(GetBrain(), auCandidates);
    if (auCandidates.empty())
        return;
    Queue(Pending::HAND_OVER, GetBrain().GetOwnerGuid(), auCandidates.back());
    m_bInvestigationHandedOver = true;
}

// Depth-first walk with its own stack. Splines are followed from a node to their uEndNode, and the
// visited list stops loops in the network from running forever. rfBest is a distance, not a
// square, and also a limit: the result is true only if some node is closer than the value passed
// in.
bool ZT_Behaviour_BTA_SearchLightSearching::GetGS2NodeNearestToPosition(Tolva_Vector_3 const& rxAt, unsigned int uStart,
                                                                        unsigned int& ruNode, float& rfBest) const
{
    World const& rxWorld = World::Get();
    std::vector<unsigned int> auVisited;
    std::vector<unsigned int> auOpen{uStart};
    bool bFound = false;
    while (!auOpen.empty())
    {
        unsigned int const uNode = auOpen.back();
        auOpen.pop_back();
        bool bSeen = false;
        for (unsigned int uVisited : auVisited)
            bSeen = bSeen || uVisited == uNode;
        World::Node xNode;
        if (bSeen || !rxWorld.GetNode(uNode, xNode))
            continue;
        auVisited.push_back(uNode);
        float const fDistance = std::sqrt((xNode.xPosition - rxAt).MagnitudeSqd());
        // The strict comparison keeps the first node met when two are equally near.
        if (fDistance < rfBest)
        {
            rfBest = fDistance;
            ruNode = uNode;
            bFound = true;
        }
        for (unsigned int uLink : xNode.auLinks)
        {
            World::Spline xSpline;
            if (rxWorld.GetSpline(uLink, xSpline) && xSpline.bUsable)
                auOpen.push_back(xSpline.uEndNode);
        }
    }
    return bFound;
}

// ---- Traversal ----------------------------------------------------------------------------------

unsigned int ZT_Behaviour_BTA_SearchLightSearching::ChooseLinkToTake(unsigned int uNode)
{
    // auUsable and afWeights are filled side by side, so an index means the same link in both.
    // Unusable links drop out together with their weight, which leaves the chances of the others
    // in proportion. A link without a weight entry counts as 1.
    World const& rxWorld = World::Get();
    World::Node xNode;
    if (!rxWorld.GetNode(uNode, xNode))
        return kuNoGuid;
    std::vector<unsigned int> auUsable;
    std::vector<float> afWeights;
    for (unsigned int u = 0; u < xNode.auLinks.size(); ++u)
    {
        World::Spline xSpline;
        if (!rxWorld.GetSpline(xNode.auLinks[u], xSpline) || !xSpline.bUsable)
            continue;
        auUsable.push_back(xNode.auLinks[u]);
        afWeights.push_back(u < xNode.afWeights.size() ? xNode.afWeights[u] : 1.0f);
    }
    if (auUsable.empty())
        return kuNoGuid;
    float fSum = 0.0f;
    for (float fWeight : afWeights)
        fSum += fWeight;
    Tolva_RandomGenerator& rxRandom = GetRandomGenerator();
    // Weights 1 and 3 give a sum of 4; a unit draw of 0.5 becomes 2, the running sum passes 1 and
    // reaches 4, and the second link is taken. A sum of zero falls through to the even draw below.
    if (xNode.bWeighted && fSum > 0.0f)
    {
        float const fDraw = rxRandom.GetUnitFloat() * fSum;
        float fRunning = 0.0f;
        for (unsigned int u = 0; u < auUsable.size(); ++u)
        {
            fRunning += afWeights[u];
            if (fRunning >= fDraw)
                return auUsable[u];
        }
        return auUsable.back();
    }
    return auUsable[rxRandom.GetIntBelow(static_cast<uint32_t>(auUsable.size()))];
}

// Leaving a spline comes first, while m_uCurrentSpline still names it: with 5 events and 2 sent,
// numbers 2, 3 and 4 are queued. The member itself is the loop counter, so none is queued twice.
// This also happens when an alert or a dead body cut the spline short, once the return starts.
void ZT_Behaviour_BTA_SearchLightSearching::SwitchToTraversalState(int iState)
{
    World const& rxWorld = World::Get();
    if (m_iTraversalState == TRAVERSE_SPLINE)
    {
        World::Spline xSpline;
        if (rxWorld.GetSpline(m_uCurrentSpline, xSpline))
            for (; m_uSplineEventCount < xSpline.uNumEvents; ++m_uSplineEventCount)
                Queue(Pending::SPLINE_EVENT, m_uCurrentSpline, m_uSplineEventCount);
    }
    m_iTraversalState = iState;
    if (iState == TRAVERSE_NONE || iState == TRAVERSE_LEAVING)
    {
        // The link is chosen on entering the leaving state, so m_uCurrentNode must be set before
        // the switch. With no usable link the node fails here.
        m_uCurrentSpline = ChooseLinkToTake(m_uCurrentNode);
        if (m_uCurrentSpline == kuNoGuid)
            Finish(true);
    }
    else if (iState == TRAVERSE_SPLINE)
        Queue(Pending::EVENT, m_uCurrentSpline, kiEventEnter);
    else if (iState == TRAVERSE_WAITING)
    {
        Queue(Pending::EVENT, m_uCurrentSpline, kiEventExit);
        World::Spline xSpline;
        World::Node xEnd;
        // Drawn before the lookups, so entering this state takes one number from the generator
        // whether or not they succeed. With waits of 1 to 3, a draw of 0.25 gives 1 + 0.25 * 2 =
        // 1.5.
        float const fDraw = GetRandomGenerator().GetUnitFloat();
        m_fWaitTimer = 0.0f;
        if (rxWorld.GetSpline(m_uCurrentSpline, xSpline) && rxWorld.GetNode(xSpline.uEndNode, xEnd))
            m_fWaitTimer = xEnd.fMinWait + fDraw * (xEnd.fMaxWait - xEnd.fMinWait);
    }
}

void ZT_Behaviour_BTA_SearchLightSearching::UpdateTraversing(float fTimeStep)
{
    World const& rxWorld = World::Get();
    switch (m_iTraversalState)
    {
    case TRAVERSE_LEAVING:
    {
        World::Node xNode;
        if (!rxWorld.GetNode(m_uCurrentNode, xNode))
            return;
        MoveBeam(xNode.xPosition);
        Queue(Pending::EVENT, m_uCurrentNode, kiEventExit);
        // Puts the spline's enter event between the node's two events. The time and event count
        // are reset for the spline chosen when this state was entered.
        SwitchToTraversalState(TRAVERSE_SPLINE);
        m_fSplineTime = 0.0f;
        m_uSplineEventCount = 0;
        Queue(Pending::EVENT, m_uCurrentNode, kiEventEnter);
        break;
    }
    case TRAVERSE_SPLINE:
        UpdateOnSpline(fTimeStep);
        break;
    case TRAVERSE_WAITING:
    {
        m_fWaitTimer -= fTimeStep;
        if (m_fWaitTimer > 0.0f)
            return;
        World::Spline xSpline;
        World::Node xEnd;
        if (!rxWorld.GetSpline(m_uCurrentSpline, xSpline) || !rxWorld.GetNode(xSpline.uEndNode, xEnd))
        {
            Finish(true);
            return;
        }
        // The end node becomes current before the switch, because the switch chooses the next link
        // from m_uCurrentNode.
        m_uCurrentNode = xSpline.uEndNode;
        s_uSearchLightNodesReached.fetch_add(1u, std::memory_order_relaxed);
        SwitchToTraversalState(TRAVERSE_LEAVING);
        break;
    }
    case TRAVERSE_RETURNING:
        UpdateReturning(fTimeStep);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SearchLightSearching::UpdateOnSpline(float fTimeStep)
{
    World const& rxWorld = World::Get();
    World::Spline xSpline;
    if (fTimeStep == 0.0f || !rxWorld.GetSpline(m_uCurrentSpline, xSpline))
        return;
    Tolva_Vector_3 xAt;
    // The overflow is taken off again so that the stored time stops at the spline's end: 1.9 plus
    // a step of 0.2 with an overflow of 0.1 stores 2.0. An overflow above zero is also what ends
    // the spline.
    float const fOverflow = rxWorld.GetSplinePosition(m_uCurrentSpline, m_fSplineTime + fTimeStep, xAt);
    MoveBeam(xAt);
    m_fSplineTime = m_fSplineTime + fTimeStep - fOverflow;
    // Events go by index, so one further along holds back those numbered after it. On a spline of
    // length 10, a proportion of 0.4 puts the beam at 4: an event at 3 is queued now, the next one
    // at 3.5 at the following update.
    if (m_uSplineEventCount < xSpline.uNumEvents &&
        rxWorld.GetSplineEventDistance(m_uCurrentSpline, m_uSplineEventCount) <=
            rxWorld.GetSplineProportion(m_uCurrentSpline, m_fSplineTime) * xSpline.fLength)
    {
        Queue(Pending::SPLINE_EVENT, m_uCurrentSpline, m_uSplineEventCount);
        ++m_uSplineEventCount;
    }
    if (fOverflow > 0.0f)
        SwitchToTraversalState(TRAVERSE_WAITING);
}

// Within kfReturnRange the node counts as reached, and the leaving state then puts the beam
// exactly on it. Beyond it the distance is above 0.5, so the division below cannot be by zero.
void ZT_Behaviour_BTA_SearchLightSearching::UpdateReturning(float fTimeStep)
{
    World::Node xNode;
    if (!World::Get().GetNode(m_uReturnNode, xNode))
        return;
    Tolva_Vector_3 const xOff = xNode.xPosition - m_xSearchPosition;
    float const fDistance = std::sqrt(xOff.MagnitudeSqd());
    if (fDistance <= kfReturnRange)
    {
        m_uCurrentNode = m_uReturnNode;
        SwitchToTraversalState(TRAVERSE_LEAVING);
        return;
    }
    // The cap keeps a long step from overshooting the node. At distance 2 and a step of 0.1 the
    // beam moves 0.3, which is 0.15 of the offset.
    float const fStep = std::fmin(kfReturnSpeed * fTimeStep, fDistance);
    MoveBeam(m_xSearchPosition + xOff * (fStep / fDistance));
}

// ---- Record -------------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_SearchLightSearching::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuSaveVersion, uVersion);
    if (eStart == READ_SKIP)
    {
        Tolva_CommandConsole::Printf("Search light searching record: version %u is not read (at most %u)\n", uVersion, kuSaveVersion);
        return true;
    }
    if (eStart == READ_ON && uVersion == 0)
        return true;
    // The fields go into locals and reach the members only once the whole record is read, so one
    // cut short does not leave them half changed.
    int iSearching = 0, iTraversal = 0;
    unsigned int uNode = 0, uSpline = 0, uEvents = 0;
    float fTime = 0.0f;
    Tolva_RecordReader xIn(rxStream);
    if (eStart != READ_ON || !xIn.Read(iSearching) || !xIn.Read(uNode) || !xIn.Read(iTraversal) || !xIn.Read(uSpline) ||
        !xIn.Read(fTime) || !xIn.Read(uEvents))
    {
        Tolva_CommandConsole::Printf("Search light searching record: cut short\n");
        return false;
    }
    m_iSearchingState = iSearching;
    m_uCurrentNode = uNode;
    m_iTraversalState = iTraversal;
    m_uCurrentSpline = uSpline;
    m_fSplineTime = fTime;
    m_uSplineEventCount = uEvents;
    return true;
}

// The order must match the reads in ReadFromChunkStream. The wait timer, return node, beam
// position and pending queue are not part of the record.
void ZT_Behaviour_BTA_SearchLightSearching::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuSaveVersion);
    rxStream << m_iSearchingState << m_uCurrentNode << m_iTraversalState << m_uCurrentSpline << m_fSplineTime
             << m_uSplineEventCount;
}
