/*
 * Runs a patroller as a state machine: it lists usable nodes, claims the nearest free one, routes
 * and walks there, then hands control to a GS2 child that plays the node while Update watches it.
 * SwitchToState is the one way between states, since it undoes the old state through LeaveState
 * before EnterState starts the new one. Attractor messages, salutes and slips on ice break into
 * this cycle and rejoin it through RecoverFromAttractor, which relies on m_uLastNode. Facts about
 * nodes, squads and actors come from ZT_Patrol_Neighbours, where node claims are also recorded, so
 * a claim made on selection has to be released later. The brain's patrol memory carries the saved
 * state and node from Deactivate to the next Activate, while the versioned record at the end
 * stores the members themselves.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>

namespace ZT_Behaviour_BTA_LocationPatrol_Local
{
namespace
{
constexpr unsigned int kuEnRouteType = 9; // the attractor approach
// Compared with squared distances, so a patroller counts as arrived within 0.5 units of the node.
constexpr float kfArrivalSquared = 0.25f;
// Cosine of about 8 degrees, the largest angle between look direction and node facing that still
// counts as aligned.
constexpr float kfFacingDot = 0.99f;
constexpr char const* kszCut = "cut short or a count past its bytes";
// Nodes every patroller reached and began to use (the world report's
// count; main thread only).
unsigned int s_uPatrolNodesUsed = 0;

float SquaredDistance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

float Dot(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return rxA.x * rxB.x + rxA.y * rxB.y + rxA.z * rxB.z; }

// A vector no longer than 1e-6 gives a default-constructed result, which keeps the division away
// from zero.
Tolva_Vector_3 Normalised(Tolva_Vector_3 const& rxV)
{
    float const fLength = std::sqrt(Dot(rxV, rxV));
    return fLength > 1e-6f ? Tolva_Vector_3(rxV.x / fLength, rxV.y / fLength, rxV.z / fLength) : Tolva_Vector_3();
}

// Returns false so that a reader can log the reason and fail in one return statement.
bool Refuse(char const* szWhat, unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("Location patrol record (version %u): %s", uVersion, szWhat);
    return false;
}

ZT_Patrol_Neighbours& World() { return ZT_Patrol_Neighbours::Get(); }
} // namespace
} // namespace ZT_Behaviour_BTA_LocationPatrol_Local

namespace PatrolLocal = ZT_Behaviour_BTA_LocationPatrol_Local;

// The cast gives null for a brain of another type, so the project-specific steps below test
// ProjectBrain() before using it. The 64 reserved candidates are capacity only, not a limit on the
// list.
ZT_Behaviour_BTA_LocationPatrol::ZT_Behaviour_BTA_LocationPatrol(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
    m_auCandidateNodes.reserve(64);
    PatrolLocal::World().GetSaluteSettings(rxBrain.GetOwnerGuid(), m_fSaluteDistance, m_bCanSaluteOfficers);
    DrawSlipTimer();
}

float ZT_Behaviour_BTA_LocationPatrol::Now() const { return Tolva_Timers::GetLocalScaledTime(); }

// Picks the wait before the next possible slip, spread evenly between the two delays. Dropping the
// lowest bit leaves 31 bits, which are scaled by 2^-31 to a fraction from 0 to 1. With delays of
// 10 and 30, a draw of 0x80000000 becomes 0x40000000, a fraction of 0.5 and a timer of 20.
void ZT_Behaviour_BTA_LocationPatrol::DrawSlipTimer()
{
    uint32_t const uDraw = Tolva_Random::s_xSharedGenerator.Step();
    float const fFraction = static_cast<float>(uDraw >> 1) * (1.0f / 2147483648.0f);
    float const fMin = Kovo_Project_System::s_fSlipOnIceDelayMin;
    m_fSlipTimer = fMin + (Kovo_Project_System::s_fSlipOnIceDelayMax - fMin) * fFraction;
}

// Null when no such child exists. The static_cast relies on the lookup having matched the type ID.
ZT_Behaviour_GS2Actor* ZT_Behaviour_BTA_LocationPatrol::GamesceneChild() const
{
    return static_cast<ZT_Behaviour_GS2Actor*>(GetChildWithType(this, ZT_Behaviour_GS2Actor::kuTypeID, false));
}

void ZT_Behaviour_BTA_LocationPatrol::DestroyGamesceneChild() { DestroyChildWithType(ZT_Behaviour_GS2Actor::kuTypeID, true, false); }

// Start as the saved state makes the resume test in RestoreLastPatrolIfAble fail, so the next
// activation begins afresh. The salute partner and the attractor flag live in the same memory and
// are left alone.
void ZT_Behaviour_BTA_LocationPatrol::ClearPatrolMemory()
{
    if (!ProjectBrain())
        return;
    Kovo_Project_Brain::PatrolMemory& rxMemory = ProjectBrain()->GetPatrolMemory();
    rxMemory.iSavedState = Start;
    rxMemory.uSavedNode = kuNoGuid;
    rxMemory.bSavedOnSpline = false;
}

// ---------------------------------------------------------------------------
// Activation.

bool ZT_Behaviour_BTA_LocationPatrol::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Patrol_Neighbours::Squad xSquad;
    bool const bSquad = PatrolLocal::World().GetSquad(uOwner, xSquad);
    // An alerted squad has no use for a patrol, so the behaviour finishes at once, before it
    // changes stance or claims a node. Activation itself still counts as successful.
    if (bSquad && xSquad.bAlerted)
    {
        Finish(true);
        return true;
    }
    if (ProjectBrain())
    {
        PatrolLocal::World().SetStance(*ProjectBrain(), 2);
        PatrolLocal::World().StopFiring(*ProjectBrain());
    }
    // The old node and state are dropped before the restore, so its first SwitchToState finds
    // nothing from an earlier run to undo.
    m_uCurrentNode = kuNoGuid;
    m_eState = Start;
    // xSquad may be unfilled if the lookup above failed, but IsCautious repeats that lookup and is
    // false in that case, so bThreatConfirmed is read only for a squad that exists.
    if (ProjectBrain() && IsCautious() && xSquad.bThreatConfirmed)
        PatrolLocal::World().Bark(*ProjectBrain(), kuBarkThreatConfirmed);
    RestoreLastPatrolIfAble();
    return true;
}

// False when either the squad or the actor is unknown. The order of the tests matters, as each
// struct is read only after the call that fills it has succeeded.
bool ZT_Behaviour_BTA_LocationPatrol::IsCautious() const
{
    ZT_Patrol_Neighbours::Squad xSquad;
    ZT_Patrol_Neighbours::Actor xActor;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    return PatrolLocal::World().GetSquad(uOwner, xSquad) && xSquad.bHasBeenAlerted && PatrolLocal::World().GetActor(uOwner, xActor) &&
           xActor.uAnimAlertState == 4;
}

// Resumes an interrupted patrol only when it stopped in UseNodeGamescene with a saved ID that was
// a spline. Otherwise the saved node becomes m_uLastNode, which GeneratePatrolNodes leaves out,
// and the search starts from nothing.
void ZT_Behaviour_BTA_LocationPatrol::RestoreLastPatrolIfAble()
{
    if (!ProjectBrain())
        return;
    Kovo_Project_Brain::PatrolMemory const& rxMemory = ProjectBrain()->GetPatrolMemory();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (rxMemory.iSavedState == UseNodeGamescene && rxMemory.uSavedNode != kuNoGuid && rxMemory.bSavedOnSpline)
    {
        unsigned int uNode = rxMemory.uSavedNode;
        ZT_Patrol_Neighbours::Spline xSpline;
        // A spline can't be a walking target, so the patroller makes for the node at its end.
        if (PatrolLocal::World().FindSpline(uNode, xSpline))
            uNode = xSpline.uEndNode;
        ZT_Patrol_Neighbours::Node xNode;
        if (PatrolLocal::World().FindNode(uNode, xNode) && PatrolLocal::World().IsNodeAvailableFor(uNode, uOwner))
        {
            if (PatrolLocal::World().GoalContains(uOwner, xNode.xPosition))
            {
                m_uCurrentNode = uNode;
                PatrolLocal::World().SetNetworkOccupied(uOwner, uNode);
                SwitchToState(RouteToNode);
            }
            else
                ClearPatrolMemory();
            // When the node lies outside the goal the state stays at Start, and the next Update
            // moves it on to GenerateNodes.
            return;
        }
    }
    m_uLastNode = rxMemory.uSavedNode;
    ClearPatrolMemory();
    SwitchToState(GenerateNodes);
}

// Has to run while the GS2 child still exists and m_eState is still the interrupted state, because
// both go into the memory. The spline flag needs a live child and an m_uLastNode that names a
// spline and not a node.
void ZT_Behaviour_BTA_LocationPatrol::SaveLastPatrolIfAble()
{
    if (!ProjectBrain())
        return;
    Kovo_Project_Brain::PatrolMemory& rxMemory = ProjectBrain()->GetPatrolMemory();
    rxMemory.iSavedState = m_eState;
    rxMemory.uSavedNode = m_uLastNode;
    ZT_Patrol_Neighbours::Spline xSpline;
    ZT_Patrol_Neighbours::Node xNode;
    rxMemory.bSavedOnSpline = GetChildWithType(this, ZT_Behaviour_GS2Actor::kuTypeID, true) && !PatrolLocal::World().FindNode(m_uLastNode, xNode) &&
                              PatrolLocal::World().FindSpline(m_uLastNode, xSpline);
}

// LeaveState isn't called here, so this function stops the route, destroys the child and cancels
// the dressing itself. Saving comes first because DestroyGamesceneChild would change what
// SaveLastPatrolIfAble sees.
void ZT_Behaviour_BTA_LocationPatrol::Deactivate()
{
    SaveLastPatrolIfAble();
    ZT_Patrol_Neighbours::Node xNode;
    // The lookup also filters out kuNoGuid and nodes that no longer exist, so claims are released
    // only on a real node.
    if (PatrolLocal::World().FindNode(m_uCurrentNode, xNode))
    {
        PatrolLocal::World().SetNodeOccupied(m_uCurrentNode, false);
        PatrolLocal::World().SetNetworkUnoccupied(m_uCurrentNode);
    }
    if (ProjectBrain())
        ProjectBrain()->GetPatrolMemory().bUsingAttractor = false;
    ResetFunctors();
    DestroyGamesceneChild();
    if ((m_eState == Salute || m_eState == SlipOnIce) && ProjectBrain())
        PatrolLocal::World().CancelDressing(*ProjectBrain());
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Stops only a route that FindRouteToPatrolNode started, as m_bRouting records. Calling it twice
// is harmless, since the flag is cleared the first time.
void ZT_Behaviour_BTA_LocationPatrol::ResetFunctors()
{
    if (m_bRouting && ProjectBrain())
        PatrolLocal::World().StopRoute(*ProjectBrain());
    m_bRouting = false;
}

bool ZT_Behaviour_BTA_LocationPatrol::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgAttract)
        return false;
    // Only a brain that is free to act gets a child for the attractor. m_bAttractorRequested then
    // tells the recovery to return to the node held in m_uLastNode, whereas in the other case it
    // picks a link leading onwards.
    if (GetBrain().IsActive() && !GetBrain().IsPaused() && !GetBrain().IsOnGamescene())
    {
        m_bAttractorRequested = true;
        m_uLastNode = m_uCurrentNode;
        CreateChildWithType(ZT_Behaviour_GS2Actor::kuTypeID, pxMessage, true);
    }
    else
        m_bAttractorRequested = false;
    // The child is created before this switch, which is why LeaveState spares it when
    // UseNodeGamescene gives way to UseAttractor. The message is reported as unhandled even after
    // it has been acted on.
    SwitchToState(UseAttractor);
    return false;
}

void ZT_Behaviour_BTA_LocationPatrol::PostLoadInitialise()
{
    Kovo_Behaviour_BTA_Base::PostLoadInitialise();
    // The record holds no route, only the state, so a loaded RouteToNode is entered again to
    // request one for m_uCurrentNode.
    if (m_eState == RouteToNode)
        SwitchToState(RouteToNode);
}

// ---------------------------------------------------------------------------
// State switches.

void ZT_Behaviour_BTA_LocationPatrol::LeaveState(UpdateState eNew)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    switch (m_eState)
    {
    case RouteToNode: ResetFunctors(); break;
    case UseNodeGamescene:
    {
        // HandleMessage has already made the attractor's child by the time of this switch, and
        // destroying it here would end the attractor before it began.
        if (eNew != UseAttractor)
            DestroyGamesceneChild();
        ZT_Patrol_Neighbours::Node xNode;
        if (PatrolLocal::World().FindNode(m_uCurrentNode, xNode) && xNode.bAttractor)
        {
            // Gives up the attractor that SelectNode reserved and EnterUseNodeGamescene marked as
            // in use.
            PatrolLocal::World().SetAttractorOccupant(m_uCurrentNode, kuNoGuid, false);
            if (pxBrain)
                pxBrain->GetPatrolMemory().bUsingAttractor = false;
        }
        break;
    }
    case UseAttractor:
        DestroyGamesceneChild();
        if (pxBrain)
            pxBrain->GetPatrolMemory().bUsingAttractor = false;
        break;
    case Salute:
    case SlipOnIce:
        if (pxBrain)
            PatrolLocal::World().CancelDressing(*pxBrain);
        break;
    default: break;
    }
}

// EnterState returns false when a state can't hold, and has then overwritten eNew with the state
// to try next. For example, RecoverFromAttractor without a last node sets eNew to GenerateNodes,
// and the second hop settles there.
void ZT_Behaviour_BTA_LocationPatrol::SwitchToState(UpdateState eNew)
{
    // Each continuation enters a state of the cycle once; the bound keeps a
    // world that answers nothing but "go on" from looping.
    for (int iHop = 0; iHop < NumStates; ++iHop)
    {
        if (ProjectBrain())
            PatrolLocal::World().Bark(*ProjectBrain(), IsCautious() ? kuBarkCautious : kuBarkPatrol);
        LeaveState(eNew);
        m_eState = eNew;
        if (EnterState(eNew))
            return;
    }
}

// True means the state holds until a later Update or message. False means reNext, which is the
// caller's eNew, names the state to enter at once.
bool ZT_Behaviour_BTA_LocationPatrol::EnterState(UpdateState& reNext)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Patrol_Neighbours::Node xNode;
    switch (m_eState)
    {
    case GenerateNodes: GeneratePatrolNodes(); return true;
    case SelectNode:
    {
        unsigned int const uNode = SelectNextFreePatrolNode();
        // The candidates are used up or taken by others, so a fresh list is gathered in the same
        // call and selection waits for the next Update.
        if (uNode == kuNoGuid)
        {
            reNext = GenerateNodes;
            return false;
        }
        if (PatrolLocal::World().FindNode(uNode, xNode) && xNode.bAttractor)
        {
            if (pxBrain)
                pxBrain->GetPatrolMemory().bUsingAttractor = true;
            // The false marks the attractor as reserved while the patroller is still on its way.
            // EnterUseNodeGamescene repeats the call with true once the node is reached.
            PatrolLocal::World().SetAttractorOccupant(uNode, uOwner, false);
        }
        // A node leaves the list when chosen, so the patroller works through the candidates before
        // a new list is gathered. Duplicates of it go too.
        std::erase(m_auCandidateNodes, uNode);
        m_uCurrentNode = uNode;
        return true;
    }
    case RouteToNode: FindRouteToPatrolNode(); return true;
    case MoveToNode:
    {
        ZT_Patrol_Neighbours::Movement xMovement;
        // LeaveState has just stopped the route, so the walk is started directly towards the node.
        if (pxBrain && PatrolLocal::World().GetMovement(*pxBrain, xMovement) && PatrolLocal::World().FindNode(m_uCurrentNode, xNode))
            PatrolLocal::World().StartWalk(*pxBrain, xNode);
        return true;
    }
    case UseNodeGamescene: EnterUseNodeGamescene(); return true;
    case UseAttractor:
    {
        ZT_Patrol_Neighbours::Movement xMovement;
        if (pxBrain && PatrolLocal::World().GetMovement(*pxBrain, xMovement))
            ResetFunctors();
        return true;
    }
    // A passing state: it works out where to resume and hands over at once. Attractors, salutes
    // and slips all come back through it.
    case RecoverFromAttractor:
        if (RecoverFromAttractor_SelectNextPatrolNode())
            reNext = RouteToNode;
        else
        {
            // The claim on the last node is dropped before starting over, as the new search may
            // settle on another network.
            if (m_uLastNode != kuNoGuid)
                PatrolLocal::World().SetNetworkUnoccupied(m_uLastNode);
            reNext = GenerateNodes;
        }
        return false;
    case StopForSalute:
        if (pxBrain)
            PatrolLocal::World().StopWithAnimation(*pxBrain);
        return true;
    case Salute: EnterSalute(); return true;
    case SlipOnIce:
        if (pxBrain)
            PatrolLocal::World().PlayDressing(*pxBrain, kiSlipAnimation, 0.0f, false);
        return true;
    default: return true;
    }
}

unsigned int ZT_Behaviour_BTA_LocationPatrol::GetNumNodesUsed() { return PatrolLocal::s_uPatrolNodesUsed; }

void ZT_Behaviour_BTA_LocationPatrol::EnterUseNodeGamescene()
{
    ZT_Behaviour_GS2Actor* const pxChild =
        static_cast<ZT_Behaviour_GS2Actor*>(CreateChildWithType(ZT_Behaviour_GS2Actor::kuTypeID, nullptr, true));
    if (pxChild)
    {
        // The child needs its patrol before it handles the message below, which is what starts it
        // on the node.
        pxChild->SetPatrol(this);
        Kovo_Msg_GS2_Use_Node const xPayload{m_uCurrentNode, false, true, {0, 0}};
        Tolva_Message xMessage;
        xMessage.usMsgID = kusMsgUseNode;
        xMessage.uDataSize = sizeof xPayload;
        // The payload lives on this stack frame, so the pointer is good only during
        // DoHandleMessage. The const_cast is there because the message holds a non-const pointer.
        xMessage.pData = const_cast<Kovo_Msg_GS2_Use_Node*>(&xPayload);
        xMessage.uTargetGuid = xMessage.uEntityGuid = GetBrain().GetOwnerGuid();
        pxChild->DoHandleMessage(&xMessage);
    }
    ZT_Patrol_Neighbours::Node xNode;
    if (PatrolLocal::World().FindNode(m_uCurrentNode, xNode) && xNode.bAttractor)
        PatrolLocal::World().SetAttractorOccupant(m_uCurrentNode, GetBrain().GetOwnerGuid(), true);
}

// Turns the salute towards the partner in the horizontal plane by zeroing the height difference.
// If the partner is gone or dead nothing plays and m_fLastSaluteTime stays in the past, so the
// next Update can leave the state.
void ZT_Behaviour_BTA_LocationPatrol::EnterSalute()
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    ZT_Patrol_Neighbours::Actor xSelf, xPartner;
    unsigned int const uPartner = pxBrain->GetPatrolMemory().uSalutePartner;
    if (!PatrolLocal::World().GetActor(pxBrain->GetOwnerGuid(), xSelf) || !PatrolLocal::World().GetActor(uPartner, xPartner) || xPartner.fHealth <= 0.0f)
        return;
    Tolva_Vector_3 const xTo(xPartner.xPosition.x - xSelf.xPosition.x, 0.0f, xPartner.xPosition.z - xSelf.xPosition.z);
    float const fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xSelf.xForward, xTo);
    // The time is set ahead to the end of the hold, and UpdateWaitingStates waits until the clock
    // reaches it. At time 100 with a hold of 3 it becomes 103, and the interval to the next salute
    // also counts from there. If the animation fails to start, the wait is over at once.
    m_fLastSaluteTime = PatrolLocal::World().PlayDressing(*pxBrain, kiSaluteAnimation, fAngle, false) ? Now() + kfSaluteHold : Now();
}

// ---------------------------------------------------------------------------
// Patrol nodes.

void ZT_Behaviour_BTA_LocationPatrol::GeneratePatrolNodes()
{
    m_auCandidateNodes.clear();
    ZT_Patrol_Neighbours::Squad xSquad;
    ZT_Patrol_Neighbours::GoalPatrol xGoal;
    if (!ProjectBrain() || !PatrolLocal::World().GetSquad(GetBrain().GetOwnerGuid(), xSquad) || !PatrolLocal::World().GetGoalPatrol(*ProjectBrain(), xGoal))
        return;
    for (unsigned int const uNode : xGoal.auEntryNodes)
        if (uNode != m_uLastNode && PatrolLocal::World().CanUseNode(*ProjectBrain(), uNode, xGoal.bNodeNamesActor))
            m_auCandidateNodes.push_back(uNode);
    // Attractors fill in only when the squad outnumbers the entry nodes: 3 nodes for 5 members
    // adds them, 5 nodes for 5 members doesn't.
    if (xGoal.uNumEntryPatrolNodes < xSquad.uMembers)
        for (unsigned int const uNode : xGoal.auAttractors)
            if (PatrolLocal::World().CanUseNode(*ProjectBrain(), uNode, false))
                m_auCandidateNodes.push_back(uNode);
    // Forgetting the last node lets the next pass offer it again. With node 7 as the sole entry
    // node and just used, this pass finds nothing and the following one lists 7.
    if (m_auCandidateNodes.empty() && m_uLastNode != kuNoGuid)
        m_uLastNode = kuNoGuid;
}

// Releases the current node, then claims the nearest candidate that is still free. Returns
// kuNoGuid, with no claim made, when none qualifies.
unsigned int ZT_Behaviour_BTA_LocationPatrol::SelectNextFreePatrolNode()
{
    ZT_Patrol_Neighbours::Node xNode;
    if (PatrolLocal::World().FindNode(m_uCurrentNode, xNode))
        PatrolLocal::World().SetNodeOccupied(m_uCurrentNode, false);
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Patrol_Neighbours::Actor xActor;
    PatrolLocal::World().GetActor(uOwner, xActor);
    unsigned int uBest = kuNoGuid;
    float fBest = 0.0f;
    for (unsigned int const uNode : m_auCandidateNodes)
    {
        // The candidates are tested again because they may have been switched off or claimed by
        // another patroller since the list was gathered. The current node is skipped although it
        // has just been released.
        if (uNode == m_uCurrentNode || !PatrolLocal::World().FindNode(uNode, xNode) || !xNode.bActive || !PatrolLocal::World().IsNodeAvailableFor(uNode, uOwner) ||
            !ProjectBrain() || !PatrolLocal::World().CanUseNode(*ProjectBrain(), uNode, false))
            continue;
        float const fDistance = PatrolLocal::SquaredDistance(xNode.xPosition, xActor.xPosition);
        if (uBest == kuNoGuid || fDistance < fBest)
        {
            uBest = uNode;
            fBest = fDistance;
        }
    }
    if (uBest != kuNoGuid)
    {
        // Claimed at once, before the walk starts, so that other patrollers see the node as taken.
        PatrolLocal::World().SetNodeOccupied(uBest, true);
        PatrolLocal::World().SetNetworkOccupied(uOwner, uBest);
    }
    return uBest;
}

// Only requests the route. Update stays in RouteToNode until the search status reads 1, and
// m_bRouting lets ResetFunctors stop the route when the state is left.
void ZT_Behaviour_BTA_LocationPatrol::FindRouteToPatrolNode()
{
    ZT_Patrol_Neighbours::Movement xMovement;
    ZT_Patrol_Neighbours::Node xNode;
    if (!ProjectBrain() || !PatrolLocal::World().GetMovement(*ProjectBrain(), xMovement) || !PatrolLocal::World().FindNode(m_uCurrentNode, xNode))
        return;
    if (xMovement.iSearchStatus == 2)
        PatrolLocal::World().StopRoute(*ProjectBrain());
    PatrolLocal::World().StartRoute(*ProjectBrain(), xNode);
    m_bRouting = true;
}

// Chooses the node to head for after an interruption and writes m_uCurrentNode only on success.
// False sends the caller back to gathering nodes.
bool ZT_Behaviour_BTA_LocationPatrol::RecoverFromAttractor_SelectNextPatrolNode()
{
    ZT_Patrol_Neighbours::Node xNode;
    if (m_uLastNode == kuNoGuid || !PatrolLocal::World().FindNode(m_uLastNode, xNode))
        return false;
    // The patroller was called away from this node, so it goes back there and doesn't skip ahead.
    if (m_bAttractorRequested)
    {
        m_uCurrentNode = m_uLastNode;
        return true;
    }
    std::vector<unsigned int> const auLinks = PatrolLocal::World().GetOutgoingSplines(m_uLastNode);
    // An empty list would also make the modulo below divide by zero.
    if (auLinks.empty())
        return false;
    uint32_t const uDraw = Tolva_Random::s_xSharedGenerator.Step();
    ZT_Patrol_Neighbours::Spline xSpline;
    // Picks one link at random: a draw of 11 shifts to 5, and with 3 links that gives index 2.
    if (!PatrolLocal::World().FindSpline(auLinks[(uDraw >> 1) % auLinks.size()], xSpline))
        return false;
    m_uCurrentNode = xSpline.uEndNode;
    return true;
}

// Without a node or a project brain there is nothing to align with, so the answer is true and the
// patroller isn't held up waiting for a turn.
bool ZT_Behaviour_BTA_LocationPatrol::IsActorReadyForGS2() const
{
    ZT_Patrol_Neighbours::Node xNode;
    if (!PatrolLocal::World().FindNode(m_uCurrentNode, xNode) || !ProjectBrain())
        return true;
    return PatrolLocal::Dot(PatrolLocal::Normalised(ProjectBrain()->GetBrainLookDirection()), PatrolLocal::Normalised(xNode.xFacing)) > PatrolLocal::kfFacingDot;
}

void ZT_Behaviour_BTA_LocationPatrol::TurnToGS2Orientation()
{
    if (ProjectBrain())
        PatrolLocal::World().TurnToNode(*ProjectBrain(), m_uCurrentNode);
}

// ---------------------------------------------------------------------------
// Ice, conversations, salutes.

bool ZT_Behaviour_BTA_LocationPatrol::CanSlipOnIce(unsigned int& ruVolume) const
{
    ZT_Patrol_Neighbours::Movement xMovement;
    ZT_Patrol_Neighbours::Actor xActor;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (m_fSlipTimer > 0.0f || IsBusy(uOwner, 1.0f, false) || !ProjectBrain() || !PatrolLocal::World().GetMovement(*ProjectBrain(), xMovement) ||
        !xMovement.bMoving || !PatrolLocal::World().GetActor(uOwner, xActor))
        return false;
    ruVolume = PatrolLocal::World().FindIcyVolume(xActor.xPosition);
    return ruVolume != kuNoGuid && ruVolume != m_uLastIceVolume;
}

// Conversations are kept for a player who can notice them. With a range of 10 and a near distance
// of 4, a player 6 away gives 36, which is under 100 but not under 16, so the actor must also be
// seen by the camera.
bool ZT_Behaviour_BTA_LocationPatrol::IsPlayerInRange() const
{
    ZT_Patrol_Neighbours::Actor xActor;
    Tolva_Vector_3 xPlayer;
    if (!PatrolLocal::World().GetActor(GetBrain().GetOwnerGuid(), xActor) || !PatrolLocal::World().GetPlayerPosition(xPlayer))
        return false;
    float const fDistance = PatrolLocal::SquaredDistance(xActor.xPosition, xPlayer);
    if (fDistance >= kfConversationRange * kfConversationRange)
        return false;
    return fDistance < kfConversationNear * kfConversationNear || PatrolLocal::World().IsSeenByCamera(xActor.xPosition);
}

bool ZT_Behaviour_BTA_LocationPatrol::ValidateConversationActor(unsigned int uActor) const
{
    ZT_Patrol_Neighbours::Actor xActor;
    ZT_Patrol_Neighbours::Squad xSquad;
    // The busy test takes a squared range, so 4.0 means within 2 units of a node or spline end.
    return PatrolLocal::World().GetActor(uActor, xActor) && xActor.bHasBrain && !xActor.bPlayer && xActor.bActive && xActor.fHealth > 0.0f &&
           PatrolLocal::World().GetSquad(uActor, xSquad) && !xSquad.bHasVIP && !IsBusy(uActor, 4.0f, false) && !xActor.bPlayingDialogue;
}

// Returns the nearest actor that isn't looking the same way, or 0 for none, which is the value
// TryConversation tests. Health and squad are left to ValidateConversationActor.
unsigned int ZT_Behaviour_BTA_LocationPatrol::FindConversationPartner() const
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Patrol_Neighbours::Actor xSelf;
    if (!PatrolLocal::World().IsDialogueFree() || !PatrolLocal::World().GetActor(uOwner, xSelf))
        return 0;
    unsigned int uBest = 0;
    float fBest = 0.0f;
    Tolva_Vector_3 const xLook = PatrolLocal::Normalised(xSelf.xLook);
    for (unsigned int const uGuid : PatrolLocal::World().FindActorsNear(xSelf.xPosition, {kfConversationRange, 4.0f, kfConversationRange}))
    {
        ZT_Patrol_Neighbours::Actor xOther;
        if (uGuid == uOwner || !PatrolLocal::World().GetActor(uGuid, xOther) || xOther.bPlayer || !xOther.bActive || !xOther.bHasBrain ||
            PatrolLocal::Dot(PatrolLocal::Normalised(xOther.xLook), xLook) > 0.707f)
            continue;
        float const fDistance = PatrolLocal::SquaredDistance(xOther.xPosition, xSelf.xPosition);
        if (uBest == 0 || fDistance < fBest)
        {
            uBest = uGuid;
            fBest = fDistance;
        }
    }
    return uBest;
}

void ZT_Behaviour_BTA_LocationPatrol::TryConversation()
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (!PatrolLocal::World().IsDialogueFree() || !IsPlayerInRange() || !ValidateConversationActor(uOwner))
        return;
    unsigned int const uPartner = FindConversationPartner();
    ZT_Patrol_Neighbours::Actor xSelf, xPartner;
    // Only the nearest partner is considered: if it stands too close or fails validation, this
    // attempt ends without trying the next one. The tests start with the cheaper ones on the
    // patroller itself.
    if (uPartner == 0 || !PatrolLocal::World().GetActor(uOwner, xSelf) || !PatrolLocal::World().GetActor(uPartner, xPartner) ||
        PatrolLocal::SquaredDistance(xSelf.xPosition, xPartner.xPosition) <= kfConversationMinGap * kfConversationMinGap ||
        !ValidateConversationActor(uPartner))
        return;
    if (PatrolLocal::World().SetupConversation(uOwner, uPartner))
    {
        PatrolLocal::World().TriggerReaction(uOwner, kuConversationReaction);
        PatrolLocal::World().TriggerReaction(uPartner, kuConversationReaction);
    }
}

// Gates the officer search. Salutes are spaced by time, the player must be within 100 units (10000
// squared), and the busy test ignores nodes, so only a sequence or a spline end within 0.5 units
// blocks it.
bool ZT_Behaviour_BTA_LocationPatrol::CanSaluteOfficers() const
{
    ZT_Patrol_Neighbours::Actor xSelf;
    Tolva_Vector_3 xPlayer;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    return m_bCanSaluteOfficers && Now() - m_fLastSaluteTime > TimeBetweenOfficerSalutes() && !IsBusy(uOwner, 0.25f, true) &&
           PatrolLocal::World().GetActor(uOwner, xSelf) && !xSelf.bPlayingDialogue && PatrolLocal::World().GetPlayerPosition(xPlayer) &&
           PatrolLocal::SquaredDistance(xPlayer, xSelf.xPosition) < 10000.0f;
}

void ZT_Behaviour_BTA_LocationPatrol::CheckAndPerformSalute()
{
    if (!ProjectBrain())
        return;
    Kovo_Project_Brain::PatrolMemory& rxMemory = ProjectBrain()->GetPatrolMemory();
    // A partner already in the patrol memory skips the search and goes straight to the stop. It
    // stays there until the salute ends and ClearSalutePartner is called.
    if (rxMemory.uSalutePartner == kuNoGuid)
    {
        unsigned int const uOfficer = FindOfficerToSalute();
        if (uOfficer != kuNoGuid && ValidateOfficerActor(uOfficer) && HasLOSToActor(uOfficer))
            rxMemory.uSalutePartner = uOfficer;
    }
    if (rxMemory.uSalutePartner != kuNoGuid)
        SwitchToState(StopForSalute);
}

// The box starts at the actor and reaches m_fSaluteDistance ahead, so its centre lies half that
// distance forward. A distance of 20 puts the centre 10 ahead with half extents of 4, 2.5 and 10,
// the last along the forward direction.
void ZT_Behaviour_BTA_LocationPatrol::GenerateSaluteOBB(Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxHalfExtents) const
{
    ZT_Patrol_Neighbours::Actor xSelf;
    PatrolLocal::World().GetActor(GetBrain().GetOwnerGuid(), xSelf);
    float const fHalf = m_fSaluteDistance * 0.5f;
    rxCentre = Tolva_Vector_3(xSelf.xPosition.x + xSelf.xForward.x * fHalf, xSelf.xPosition.y + xSelf.xForward.y * fHalf,
                              xSelf.xPosition.z + xSelf.xForward.z * fHalf);
    rxHalfExtents = Tolva_Vector_3(4.0f, 2.5f, fHalf);
}

unsigned int ZT_Behaviour_BTA_LocationPatrol::FindOfficerToSalute() const
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Patrol_Neighbours::Actor xSelf;
    if (!ProjectBrain() || ProjectBrain()->GetPatrolMemory().uSalutePartner != kuNoGuid || !PatrolLocal::World().GetActor(uOwner, xSelf))
        return kuNoGuid;
    Tolva_Vector_3 xCentre, xHalf;
    GenerateSaluteOBB(xCentre, xHalf);
    // The query takes the box's enclosing axis-aligned box: the largest half extent each way.
    float const fReach = std::max({xHalf.x, xHalf.y, xHalf.z});
    unsigned int uBest = kuNoGuid;
    float fBest = 0.0f;
    Tolva_Vector_3 const xLook = PatrolLocal::Normalised(xSelf.xLook);
    for (unsigned int const uGuid : PatrolLocal::World().FindActorsNear(xCentre, {fReach, fReach, fReach}))
    {
        ZT_Patrol_Neighbours::Actor xOther;
        // The two must look towards each other: a dot above -0.5 means their directions are less
        // than 120 degrees apart, and such an officer is skipped.
        if (uGuid == uOwner || !PatrolLocal::World().GetActor(uGuid, xOther) || xOther.bPlayer || !xOther.bOfficer || !xOther.bActive ||
            !xOther.bHasBrain || PatrolLocal::Dot(PatrolLocal::Normalised(xOther.xLook), xLook) > -0.5f)
            continue;
        float const fDistance = PatrolLocal::SquaredDistance(xOther.xPosition, xSelf.xPosition);
        if (uBest == kuNoGuid || fDistance < fBest)
        {
            uBest = uGuid;
            fBest = fDistance;
        }
    }
    return uBest;
}

// Adds what the search doesn't check: the officer is alive, accepts salutes and hasn't been
// saluted within the interval.
bool ZT_Behaviour_BTA_LocationPatrol::ValidateOfficerActor(unsigned int uActor) const
{
    ZT_Patrol_Neighbours::Actor xActor;
    return ProjectBrain() && PatrolLocal::World().GetActor(uActor, xActor) && xActor.bHasBrain && !xActor.bPlayer && xActor.bOfficer &&
           !xActor.bNoSalute && xActor.fHealth > 0.0f && !ProjectBrain()->HasSalutedRecently(uActor, Now(), TimeBetweenOfficerSalutes());
}

bool ZT_Behaviour_BTA_LocationPatrol::HasLOSToActor(unsigned int uActor) const
{
    return PatrolLocal::World().HasLineOfSight(GetBrain().GetOwnerGuid(), uActor);
}

// A playing sequence makes an actor busy whatever the other arguments say. Without an actor, a
// tree or a root it counts as free. bGamesceneOnly leaves out the node tests, so only nearness to
// a spline end remains.
bool ZT_Behaviour_BTA_LocationPatrol::IsBusy(unsigned int uActor, float fSquaredRange, bool bGamesceneOnly) const
{
    ZT_Patrol_Neighbours::Actor xActor;
    ZT_Patrol_Neighbours::Tree xTree;
    if (!PatrolLocal::World().GetActor(uActor, xActor))
        return false;
    if (xActor.bPlayingSequence)
        return true;
    if (!PatrolLocal::World().GetTree(uActor, xTree) || !xTree.bHasRoot)
        return false;
    if (!bGamesceneOnly)
    {
        ZT_Patrol_Neighbours::Node xNode;
        if (PatrolLocal::World().FindNode(m_uLastNode, xNode) && PatrolLocal::SquaredDistance(xNode.xPosition, xActor.xPosition) < fSquaredRange)
            return true;
        if (xTree.bOnGamesceneNode)
            return true;
    }
    return xTree.bOnSpline && (PatrolLocal::SquaredDistance(xTree.axSplineEnds[0], xActor.xPosition) < fSquaredRange ||
                               PatrolLocal::SquaredDistance(xTree.axSplineEnds[1], xActor.xPosition) < fSquaredRange);
}

// ---------------------------------------------------------------------------
// Update.

void ZT_Behaviour_BTA_LocationPatrol::Update(float fTimeStep)
{
    // The slip timer rests during a slip, since UpdateWaitingStates draws a new one when the slip
    // ends.
    if (m_eState != SlipOnIce && m_fSlipTimer > 0.0f)
        m_fSlipTimer = std::max(0.0f, m_fSlipTimer - fTimeStep);
    if (m_fIceMemoryTimer > 0.0f)
    {
        m_fIceMemoryTimer = std::max(0.0f, m_fIceMemoryTimer - fTimeStep);
        // The exact comparison works because std::max stops the timer at 0. From then on the same
        // ice can cause a slip again.
        if (m_fIceMemoryTimer == 0.0f)
            m_uLastIceVolume = kuNoGuid;
    }
    // Comes before the switch, so a salute that starts here is already in StopForSalute when the
    // switch reads m_eState. The three excluded states keep a salute from restarting itself or
    // breaking into a slip.
    if (m_eState != StopForSalute && m_eState != Salute && m_eState != SlipOnIce && CanSaluteOfficers())
        CheckAndPerformSalute();
    ZT_Patrol_Neighbours::Node xNode;
    ZT_Patrol_Neighbours::Movement xMovement;
    bool const bMovement = ProjectBrain() && PatrolLocal::World().GetMovement(*ProjectBrain(), xMovement);
    switch (m_eState)
    {
    case Start: SwitchToState(GenerateNodes); break;
    case GenerateNodes: SwitchToState(m_auCandidateNodes.empty() ? GenerateNodes : SelectNode); break;
    case SelectNode:
        if (!PatrolLocal::World().FindNode(m_uCurrentNode, xNode))
            SwitchToState(GenerateNodes);
        else
            CheckArrival();
        break;
    case RouteToNode:
        if (bMovement && xMovement.iSearchStatus == 1)
            SwitchToState(MoveToNode);
        break;
    case MoveToNode:
        if (!PatrolLocal::World().FindNode(m_uCurrentNode, xNode) || !xNode.bActive)
        {
            if (ProjectBrain())
                PatrolLocal::World().StopWithAnimation(*ProjectBrain());
            SwitchToState(GenerateNodes);
        }
        else if (!bMovement || (!xMovement.bMoving && !xMovement.bStartPending))
            CheckArrival();
        break;
    case UseNodeGamescene: UpdateUseNodeGamescene(); break;
    default: UpdateWaitingStates(); break;
    }
}

void ZT_Behaviour_BTA_LocationPatrol::UpdateWaitingStates()
{
    ZT_Patrol_Neighbours::Movement xMovement;
    ZT_Patrol_Neighbours::Actor xSelf;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    bool const bDressing = PatrolLocal::World().GetActor(GetBrain().GetOwnerGuid(), xSelf) && xSelf.bDressingPlaying;
    switch (m_eState)
    {
    case UseAttractor:
    {
        Kovo_Behaviour const* const pxChild = GamesceneChild();
        // Either child can hold the state: the approach while it exists, and the GS2 child until
        // it reports that it has finished.
        if (GetChildWithType(this, PatrolLocal::kuEnRouteType, true) || (pxChild && !pxChild->IsFinished()))
            break;
        SwitchToState(m_uLastNode != kuNoGuid ? RecoverFromAttractor : GenerateNodes);
        break;
    }
    case StopForSalute:
        // The salute waits for a full stop, so its animation doesn't start during the stopping
        // movement.
        if (pxBrain && PatrolLocal::World().GetMovement(*pxBrain, xMovement) && xMovement.bFullyIdle)
            SwitchToState(Salute);
        break;
    case Salute:
        if (Now() < m_fLastSaluteTime || !pxBrain)
            break;
        PatrolLocal::World().CancelDressing(*pxBrain);
        // The actor is read again because xSelf was filled before the cancel. While the dressing
        // still plays, the state holds and the cancel is repeated on the next Update.
        if (PatrolLocal::World().GetActor(GetBrain().GetOwnerGuid(), xSelf) && xSelf.bDressingPlaying)
            break;
        // Clearing the partner is what ends the salute for good, since CheckAndPerformSalute would
        // otherwise find it in memory and stop again.
        pxBrain->ClearSalutePartner(true, Now());
        SwitchToState(RecoverFromAttractor);
        break;
    case SlipOnIce:
        if (bDressing)
            break;
        DrawSlipTimer();
        SwitchToState(RecoverFromAttractor);
        break;
    default: break;
    }
}

// Routes when too far, uses the node when close and aligned, and otherwise turns on the spot.
// Being 0.3 off in both x and z gives 0.18 and counts as arrived, while 0.4 in both gives 0.32 and
// asks for a route.
void ZT_Behaviour_BTA_LocationPatrol::CheckArrival()
{
    ZT_Patrol_Neighbours::Node xNode;
    ZT_Patrol_Neighbours::Actor xSelf;
    if (!PatrolLocal::World().FindNode(m_uCurrentNode, xNode) || !PatrolLocal::World().GetActor(GetBrain().GetOwnerGuid(), xSelf))
        return;
    if (PatrolLocal::SquaredDistance(xNode.xPosition, xSelf.xPosition) > PatrolLocal::kfArrivalSquared)
        SwitchToState(RouteToNode);
    else if (IsActorReadyForGS2())
    {
        ++PatrolLocal::s_uPatrolNodesUsed;
        SwitchToState(UseNodeGamescene);
    }
    else if (!xSelf.bPlayingSequence)
        TurnToGS2Orientation();
}

// Leaving this state for anything but UseAttractor destroys the GS2 child, so each switch here is
// followed by a return before pxChild could be used again.
void ZT_Behaviour_BTA_LocationPatrol::UpdateUseNodeGamescene()
{
    unsigned int uVolume = kuNoGuid;
    if (CanSlipOnIce(uVolume))
    {
        // Remembering the volume stops the same ice from causing another slip until the memory
        // runs out. With a minimum delay of 10 that takes 20.
        m_uLastIceVolume = uVolume;
        m_fIceMemoryTimer = 2.0f * Kovo_Project_System::s_fSlipOnIceDelayMin;
        SwitchToState(SlipOnIce);
        return;
    }
    ZT_Behaviour_GS2Actor* const pxChild = GamesceneChild();
    if (!pxChild)
    {
        SwitchToState(SelectNode);
        return;
    }
    Kovo_Behaviour* const pxNodeBehaviour = GetChildWithType(pxChild, ZT_BehaviourTypes::kuGS2Node, true);
    Kovo_Behaviour_GS2Interface* const pxInterface = pxNodeBehaviour ? Kovo_Behaviour_GS2Actor::GetInterface(pxNodeBehaviour) : nullptr;
    // Tested before IsFinished, so a request to exit takes precedence over a child that has also
    // finished.
    if (pxInterface && pxInterface->ShouldExitGamescene())
    {
        SwitchToState(ExitGamescene);
        return;
    }
    if (pxChild->IsFinished())
    {
        SwitchToState(SelectNode);
        return;
    }
    unsigned int const uOn = pxChild->GetCurrentObject();
    ZT_Patrol_Neighbours::Spline xSpline;
    ZT_Patrol_Neighbours::Node xEnd;
    bool const bSpline = PatrolLocal::World().FindSpline(uOn, xSpline);
    // Blocks only on a spline that is switched off or leads to a node that is. Standing on a node,
    // or a spline whose end can't be found, doesn't stop the patrol.
    bool const bGoesOn = !bSpline || (xSpline.bActive && (!PatrolLocal::World().FindNode(xSpline.uEndNode, xEnd) || xEnd.bActive));
    if (!bGoesOn)
    {
        if (ProjectBrain())
            PatrolLocal::World().StopWithAnimation(*ProjectBrain());
        SwitchToState(SelectNode);
        return;
    }
    TryConversation();
    ZT_Patrol_Neighbours::Node xNode;
    // Updated only on nodes, so along a spline m_uLastNode remains the node just left. The
    // recovery needs that, because it looks up the outgoing splines of a node.
    if (PatrolLocal::World().FindNode(uOn, xNode))
        m_uLastNode = uOn;
}

// ---------------------------------------------------------------------------
// Record.

char const* ZT_Behaviour_BTA_LocationPatrol::ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion, float& rfSaluteAge)
{
    int iState = 0;
    unsigned int uCount = 0;
    // The room test comes before the vector is sized, so a damaged count can't ask for more
    // entries than the record has bytes for.
    if (!rxIn.Read(iState) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return PatrolLocal::kszCut;
    std::vector<unsigned int> auNodes(uCount);
    for (unsigned int& ruGuid : auNodes)
        if (!rxIn.Read(ruGuid))
            return PatrolLocal::kszCut;
    if (!rxIn.Read(m_uCurrentNode))
        return PatrolLocal::kszCut;
    if (uVersion >= 1 && (!rxIn.Read(m_uLastNode) || !rxIn.ReadBool(m_bAttractorRequested)))
        return PatrolLocal::kszCut;
    if (uVersion >= 2 && !rxIn.ReadBool(m_bCanSaluteOfficers))
        return PatrolLocal::kszCut;
    if (uVersion >= 3 && !rxIn.Read(rfSaluteAge))
        return PatrolLocal::kszCut;
    if (uVersion >= 4 && !rxIn.Read(m_fSlipTimer))
        return PatrolLocal::kszCut;
    if (uVersion >= 5 && (!rxIn.Read(m_uLastIceVolume) || !rxIn.Read(m_fIceMemoryTimer)))
        return PatrolLocal::kszCut;
    if (iState < Start || iState >= NumStates)
        return "a state outside the table";
    // An infinite timer would never run down and a NaN makes each comparison false, so neither may
    // get into the countdowns.
    if (!std::isfinite(rfSaluteAge) || !std::isfinite(m_fSlipTimer) || !std::isfinite(m_fIceMemoryTimer))
        return "a timer that is not a number";
    // The state and the candidate list are assigned only after the checks above, while the other
    // members are read in place.
    m_eState = static_cast<UpdateState>(iState);
    m_auCandidateNodes = std::move(auNodes);
    return nullptr;
}

bool ZT_Behaviour_BTA_LocationPatrol::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_CUT)
        return PatrolLocal::Refuse("cut short", uVersion);
    // A record in a version that isn't read is logged but doesn't fail the load, and the members
    // keep the values they had.
    if (eStart == READ_SKIP)
    {
        Tolva_CommandConsole::Printf("Location patrol record: version %u is not read (at most %u)", uVersion, kuRecordVersion);
        return true;
    }
    Tolva_RecordReader xIn(rxStream);
    float fSaluteAge = 0.0f;
    if (char const* const szFault = ReadFields(xIn, uVersion, fSaluteAge))
        return PatrolLocal::Refuse(szFault, uVersion);
    // The record stores an age because the clock may read differently after loading. Saved at 500
    // with a last salute at 480, the age is 20, and loading at time 5 gives -15, which is again 20
    // ago. Records before version 3 have no age, so the last salute counts as now.
    m_fLastSaluteTime = Now() - fSaluteAge;
    return true;
}

// The layout belongs to kuRecordVersion: a new field goes at the end, with a higher version and a
// matching test in ReadFields. During a salute hold the age written is negative, which preserves
// the remaining hold.
void ZT_Behaviour_BTA_LocationPatrol::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << static_cast<int>(m_eState) << static_cast<unsigned int>(m_auCandidateNodes.size());
    for (unsigned int const uGuid : m_auCandidateNodes)
        rxStream << uGuid;
    rxStream << m_uCurrentNode << m_uLastNode << m_bAttractorRequested << m_bCanSaluteOfficers << (Now() - m_fLastSaluteTime)
             << m_fSlipTimer << m_uLastIceVolume << m_fIceMemoryTimer;
}
