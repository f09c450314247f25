/*
 * Moves an entity through a graph of gamescene nodes and splines as a state machine. Messages and
 * PerFrameUpdate ask for changes; SwitchToState leaves the old state and enters the new one, with
 * EnterState and ExitState working as a pair that announces the owner to an attractor, node or
 * spline and withdraws it again. A child tree does the work of a state, and its finish, failure or
 * termination drives the next change. ChooseLinkToTake picks the way out of a node from the route,
 * then the preferred links, then a random draw.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/AI/Nodes/Tolva_EntityNodeAStar.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"


namespace Kovo_Behaviour_GS2Actor_Local
{
namespace
{
constexpr unsigned short kusPathfindToNode = 58;
constexpr unsigned short kusDontStopAtNode = 66;
constexpr unsigned short kusTakeLink = 99;
constexpr unsigned short kusLeaveNode = 100;
constexpr unsigned short kusExitGamescene = 101;
constexpr unsigned short kusUseNode = 105;
constexpr unsigned short kusSetBehaviourTree = 122;
constexpr unsigned short kusAttract = 206;
constexpr unsigned short kusStopAttracting = 207;
constexpr unsigned int kuNodeBehaviourType = 7;
constexpr unsigned int kuSplineBehaviourType = 8;
// Size of the candidate arrays in ChooseLinkToTake; once they are full, further usable links are
// not considered.
constexpr unsigned int kuMaxLinks = 255;

// The payload of a message as a record (switches read as the record reader
// reads them); false when it is too short.
template <class T>
bool ReadPayload(Tolva_Message const* pxMessage, T& rxOut)
{
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof(T))
        return false;
    Tolva_StaticMessage_PayloadReading::FromPayload(pxMessage->pData, rxOut);
    return true;
}

bool ReadList(Tolva_RecordReader& rxIn, Kovo_Behaviour_GS2Actor::GuidList& rxList, char const* pszName)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Each guid takes 4 bytes, so a count of 10 needs 40 bytes left. A damaged count is caught
    // here before the loop appends anything.
    if (!rxIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Gamescene actor record: %u %s past the bytes left", uCount, pszName);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        if (!rxIn.Read(uGuid))
            return false;
        rxList.PushBack(uGuid);
    }
    return true;
}

// Writes from head to tail; ReadList appends at the back, so the order survives a save and load.
void WriteList(Tolva_Chunk_Stream& rxStream, Kovo_Behaviour_GS2Actor::GuidList const& rxList)
{
    rxStream << rxList.GetCount();
    for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        rxStream << pxElt->m_xData;
}

// The element of a list holding the guid, or null.
Tolva_ListElt<unsigned int>* Find(Kovo_Behaviour_GS2Actor::GuidList const& rxList, unsigned int uGuid)
{
    for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uGuid)
            return pxElt;
    return nullptr;
}

// Whether the node's links name the guid, counting only links that are
// gamescene splines.
bool IsSplineLinkOf(Tolva_ServerNode_GS2Node const& rxNode, unsigned int uGuid)
{
    // A true answer means that FindGS2Spline found the guid, and ChooseLinkToTake relies on that
    // when it uses the result of a second FindGS2Spline without a null test.
    unsigned int const uLinks = rxNode.GetNumLinks();
    for (unsigned int u = 0; u < uLinks; ++u)
        if (rxNode.GetLinkGuid(u) == uGuid)
            return Kovo_Behaviour_GS2Interface::FindGS2Spline(uGuid) != nullptr;
    return false;
}
} // namespace
} // namespace Kovo_Behaviour_GS2Actor_Local

// ---------------------------------------------------------------------------
// The interface.

Kovo_Behaviour_GS2Interface::~Kovo_Behaviour_GS2Interface() = default;

Kovo_Behaviour_GS2Actor* Kovo_Behaviour_GS2Interface::GetGSActorBehaviour() const
{
    for (Kovo_Behaviour* pxAt = GetParent(); pxAt; pxAt = pxAt->GetParent())
        if (pxAt->IsBaseOrDerivativeOf(Kovo_Behaviour_GS2Actor::kuTypeID))
            return static_cast<Kovo_Behaviour_GS2Actor*>(pxAt);
    return nullptr;
}

Tolva_ServerNode_GS2Node* Kovo_Behaviour_GS2Interface::FindGS2Node(unsigned int uGuid)
{
    return Tolva_ServerNode_GS2Node::s_xList.FindEntity(uGuid, true);
}

Tolva_ServerNode_GS2Attractor* Kovo_Behaviour_GS2Interface::FindGS2Attractor(unsigned int uGuid)
{
    Tolva_ServerNode_GS2Node* pxNode = FindGS2Node(uGuid);
    return pxNode && pxNode->GetClassID() == Tolva_ServerNode_GS2Attractor::kusClassID
               ? dynamic_cast<Tolva_ServerNode_GS2Attractor*>(pxNode)
               : nullptr;
}

// The class id must match exactly, and that match is what allows the static_cast; other nodes give
// null.
Tolva_ServerNode_GS2Spline* Kovo_Behaviour_GS2Interface::FindGS2Spline(unsigned int uGuid)
{
    Tolva_ServerEntity_Node* pxNode = Tolva_ServerEntity_Node::FindNode(uGuid);
    return pxNode && pxNode->GetClassID() == Tolva_ServerNode_GS2Spline::kusClassID
               ? static_cast<Tolva_ServerNode_GS2Spline*>(pxNode)
               : nullptr;
}

// Reads the version and, when it lies between uOldest and uNewest, the node base's part. A version
// outside the range gives NOTHING_MORE with only the version read, which the actor's
// ReadFromChunkStream reports as success with its members unchanged.
Kovo_GS2RecordStart Kovo_GS2_StartSaveRecord(Kovo_Behaviour& rxNode, Tolva_Chunk_Stream& rxStream, unsigned int uOldest,
                                             unsigned int uNewest, unsigned int& ruVersion)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(ruVersion))
            return Kovo_GS2RecordStart::FAILED;
    }
    if (ruVersion < uOldest || ruVersion > uNewest)
        return Kovo_GS2RecordStart::NOTHING_MORE;
    // The qualified name calls the base version directly. A plain call would dispatch to the
    // derived override, which itself starts here, and would recurse.
    return rxNode.Kovo_Behaviour::ReadFromChunkStream(rxStream) ? Kovo_GS2RecordStart::READ_ON : Kovo_GS2RecordStart::FAILED;
}

// ---------------------------------------------------------------------------
// Life cycle.

Kovo_Behaviour_GS2Actor::Kovo_Behaviour_GS2Actor(Kovo_Brain& rxBrain) : Kovo_Behaviour(kuTypeID, rxBrain)
{
    rxBrain.RegisterGS2ActorBehaviour();
}

Kovo_Behaviour_GS2Actor::~Kovo_Behaviour_GS2Actor()
{
    GetBrain().DeregisterGS2ActorBehaviour();
    m_xPreferredLinks.Clear();
    m_xPassThroughNodes.Clear();
    m_xRoute.Clear();
}

bool Kovo_Behaviour_GS2Actor::Activate()
{
    if (!Kovo_Behaviour::Activate())
        return false;
    if (m_uStartNode != kuNoGuid)
    {
        // Built here for the call only: the actor reads it during the call.
        Kovo_Msg_GS2_Use_Node xPayload{m_uStartNode, m_bOrientOnUse, false, {0, 0}};
        Tolva_Message xMessage;
        xMessage.usMsgID = Kovo_Behaviour_GS2Actor_Local::kusUseNode;
        xMessage.uDataSize = sizeof xPayload;
        xMessage.pData = &xPayload;
        xMessage.uTargetGuid = xMessage.uEntityGuid = GetBrain().GetOwnerGuid();
        // Cleared before the message is handled, so the start node serves one activation only.
        m_uStartNode = kuNoGuid;
        DoHandleMessage(&xMessage);
    }
    return true;
}

// Leaves the current state first, while m_uCurrentObject still names the node, link or attractor
// to release; entering STATE_FINISHED then clears it. Collisions are turned on again whatever
// state was left.
void Kovo_Behaviour_GS2Actor::Deactivate()
{
    ExitState(m_iState);
    m_iState = STATE_FINISHED;
    EnterState(STATE_FINISHED, kuNoGuid);
    GetBrain().EnableOwnerPhysicsCollisions(true);
    m_uCurrentObject = kuNoGuid;
    Kovo_Behaviour::Deactivate();
}

// ---------------------------------------------------------------------------
// Messages.

bool Kovo_Behaviour_GS2Actor::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Kovo_Behaviour_GS2Actor_Local;
    // A known id returns true even when its payload is too short or the state does not suit it;
    // only an unknown id returns false.
    switch (pxMessage->usMsgID)
    {
    case kusPathfindToNode:
    {
        Kovo_Msg_GS2_Pathfind_To_Node xPayload{};
        if (ReadPayload(pxMessage, xPayload))
            BuildRoute(xPayload.m_uNodeGuid);
        return true;
    }
    case kusDontStopAtNode:
    {
        Kovo_Msg_GS2_Dont_Stop_At_Node xPayload{};
        if (!ReadPayload(pxMessage, xPayload))
            return true;
        // Mode 0 holds for one node, as ExitState clears it; mode 1 lasts until mode 3 resets it;
        // mode 2 names a single node that is passed whenever it is reached.
        switch (xPayload.m_iMode)
        {
        case 0:
            m_bSkipNextNode = true;
            break;
        case 1:
            m_bSkipAllNodes = true;
            break;
        case 2:
            if (xPayload.m_uNodeGuid != kuNoGuid)
                m_xPassThroughNodes.PushFront(xPayload.m_uNodeGuid);
            break;
        case 3:
            m_bSkipNextNode = m_bSkipAllNodes = false;
            m_xPassThroughNodes.Clear();
            break;
        default:
            break;
        }
        return true;
    }
    case kusTakeLink:
    {
        // Pushed to the front, so the latest request is tried first when ChooseLinkToTake goes
        // through the list.
        Kovo_Msg_GS2_Take_Link xPayload{};
        if (ReadPayload(pxMessage, xPayload))
            m_xPreferredLinks.PushFront(xPayload.m_uLinkGuid);
        return true;
    }
    case kusLeaveNode:
        // A request made away from a node sets the flag to false rather than being kept for the
        // next node.
        m_bLeaveRequested = m_iState == STATE_AT_NODE;
        return true;
    case kusExitGamescene:
        // The child hears of the exit first, because SwitchToState destroys it.
        if (Kovo_Behaviour* pxChild = GetFirstChild();
            pxChild && (pxChild->IsBaseOrDerivativeOf(kuNodeBehaviourType) || pxChild->IsBaseOrDerivativeOf(kuSplineBehaviourType)))
            pxChild->DoHandleMessage(pxMessage);
        SwitchToState(STATE_FINISHED, kuNoGuid);
        return true;
    case kusUseNode:
    {
        Kovo_Msg_GS2_Use_Node xPayload{};
        // Naming the object already in use changes nothing; without the test the node would be
        // left, entered again and its tree restarted.
        if (!ReadPayload(pxMessage, xPayload) || xPayload.m_uNodeGuid == m_uCurrentObject)
            return true;
        Tolva_ServerNode_GS2Node const* pxNode = Kovo_Behaviour_GS2Interface::FindGS2Node(xPayload.m_uNodeGuid);
        if (!pxNode)
        {
            Fail();
            return true;
        }
        // Teleporting comes before the state change, since entering the node can start its tree at
        // once.
        if (xPayload.m_bFirstSwitch)
        {
            Tolva_Matrix_3x3 xOrientation;
            pxNode->GetOrientation(xOrientation);
            GetBrain().TeleportTo(pxNode->GetPosition(), xOrientation, true);
        }
        SwitchToState(STATE_AT_NODE, xPayload.m_uNodeGuid);
        return true;
    }
    case kusSetBehaviourTree:
    {
        Kovo_Msg_BT_Set_Behaviour_Tree xPayload{};
        if (!ReadPayload(pxMessage, xPayload))
            return true;
        Kovo_BehaviourTree const* pxTree = Kovo_BehaviourTree_System::GetBT(xPayload.m_uTreeHash);
        if (!pxTree || !pxTree->GetRootParams())
            return true;
        Kovo_Behaviour* pxChild = GetFirstChild();
        // A running child that cannot end yet is asked to, and the hash waits in m_uPendingTree
        // for ApplyPendingTree. Another message while the child still refuses overwrites the hash,
        // so the latest tree wins. A finished or terminable child is replaced at once.
        if (pxChild && !pxChild->IsFinished() && !pxChild->DoCanBeTerminated())
        {
            pxChild->DoRequestTerminate();
            m_uPendingTree = xPayload.m_uTreeHash;
        }
        else if (!ReplaceChildWithTree(xPayload.m_uTreeHash))
            Fail();
        return true;
    }
    case kusAttract:
    {
        unsigned int uGuid = kuNoGuid;
        // Accepted only from STATE_NONE, so an actor at a node, on a link or finished is not
        // pulled away.
        if (m_iState == STATE_NONE && ReadPayload(pxMessage, uGuid))
            SwitchToState(STATE_MOVING_TO_ATTRACTOR, uGuid);
        return true;
    }
    case kusStopAttracting:
        if (m_iState == STATE_MOVING_TO_ATTRACTOR)
            SwitchToState(STATE_FINISHED, kuNoGuid);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// States.

void Kovo_Behaviour_GS2Actor::SwitchToState(int iState, unsigned int uGuid)
{
    // The order matters. ExitState needs the old m_uCurrentObject, which EnterState overwrites.
    // m_iState must already hold the new state when EnterState runs, because EnterState may call
    // Fail, which switches again and has to undo the new state, not the old one. After such a
    // failure m_iState is STATE_FINISHED, not iState, when the call returns.
    ExitState(m_iState);
    m_iState = iState;
    EnterState(iState, uGuid);
}

// The failed flag stops later state updates in PerFrameUpdate; the switch releases the current
// object and destroys the child.
void Kovo_Behaviour_GS2Actor::Fail()
{
    SetFailed(true);
    SwitchToState(STATE_FINISHED, kuNoGuid);
}

void Kovo_Behaviour_GS2Actor::EnterState(int iState, unsigned int uGuid)
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    switch (iState)
    {
    case STATE_MOVING_TO_ATTRACTOR:
    {
        // Stored before the lookup, so that a Fail below makes ExitState act on this guid and not
        // on the object before it.
        m_uCurrentObject = uGuid;
        Tolva_ServerNode_GS2Attractor* pxAttractor = Kovo_Behaviour_GS2Interface::FindGS2Attractor(uGuid);
        if (!pxAttractor)
        {
            Fail();
            return;
        }
        // Both calls are undone in ExitState, also when the tree below does not start.
        pxAttractor->SetAttractedGuid(uOwner);
        pxAttractor->AddOnTheirWay();
        Kovo_BehaviourTree const* pxTree = pxAttractor->GetEnRouteBT();
        if (!pxTree || !StartTree(pxTree->GetRootParams(), pxTree->GetTreeHash(), false))
            Fail();
        return;
    }
    case STATE_AT_NODE:
    {
        m_uCurrentObject = uGuid;
        Tolva_ServerNode_GS2Node* pxNode = Kovo_Behaviour_GS2Interface::FindGS2Node(uGuid);
        if (!pxNode)
        {
            Fail();
            return;
        }
        pxNode->EnterNode(uOwner);
        // The node is entered but gets no child tree, so UpdateAtNode goes straight on to choosing
        // a link.
        if (m_bSkipNextNode || m_bSkipAllNodes || Contains(m_xPassThroughNodes, uGuid))
            return;
        Kovo_BehaviourTree const* pxTree = pxNode->GetBT();
        // A node may do without a tree, unlike an attractor or a link, but a tree that is created
        // must start.
        if (pxTree && pxTree->GetRootParams() && !StartTree(pxTree->GetRootParams(), pxTree->GetTreeHash(), true))
            Fail();
        return;
    }
    case STATE_ON_LINK:
    {
        Tolva_ServerNode_GS2Spline* pxSpline = Kovo_Behaviour_GS2Interface::FindGS2Spline(uGuid);
        Tolva_ServerNode_GS2Node* pxEnd = pxSpline ? Kovo_Behaviour_GS2Interface::FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr;
        m_uCurrentObject = uGuid;
        if (!pxEnd)
        {
            Fail();
            return;
        }
        pxSpline->EnterSpline(uOwner);
        // The owner counts as on its way to the end node until ExitState leaves the link.
        pxEnd->AddOnTheirWay();
        Kovo_BehaviourTree const* pxTree = pxSpline->GetBT();
        if (!pxTree || !StartTree(pxTree->GetRootParams(), pxTree->GetTreeHash(), false))
            Fail();
        return;
    }
    case STATE_FINISHED:
        m_uCurrentObject = kuNoGuid;
        SetFinished(true);
        return;
    default:
        return;
    }
}

// Undoes what EnterState did for the state. The entities are looked up again by guid and may be
// gone by now; the child tree is destroyed in either case.
void Kovo_Behaviour_GS2Actor::ExitState(int iState)
{
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    switch (iState)
    {
    case STATE_MOVING_TO_ATTRACTOR:
        if (Tolva_ServerNode_GS2Attractor* pxAttractor = Kovo_Behaviour_GS2Interface::FindGS2Attractor(m_uCurrentObject))
        {
            pxAttractor->StopAttractingMe(uOwner);
            pxAttractor->RemoveOnTheirWay();
        }
        DestroyAllChildren();
        return;
    case STATE_AT_NODE:
        m_bLeaveRequested = false;
        m_bSkipNextNode = false;
        if (Tolva_ServerNode_GS2Node* pxNode = Kovo_Behaviour_GS2Interface::FindGS2Node(m_uCurrentObject))
            pxNode->ExitNode(uOwner, true);
        DestroyAllChildren();
        return;
    case STATE_ON_LINK:
        if (Tolva_ServerNode_GS2Spline* pxSpline = Kovo_Behaviour_GS2Interface::FindGS2Spline(m_uCurrentObject))
        {
            pxSpline->ExitSpline(uOwner, true);
            if (Tolva_ServerNode_GS2Node* pxEnd = Kovo_Behaviour_GS2Interface::FindGS2Node(pxSpline->GetEndNodeGuid()))
                pxEnd->RemoveOnTheirWay();
        }
        DestroyAllChildren();
        return;
    case STATE_FINISHED:
        // Lets an actor that had finished run again when a message moves it to another state.
        SetFinished(false);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// Trees.

bool Kovo_Behaviour_GS2Actor::StartTree(Kovo_BehaviourParams const* pxRoot, unsigned int uTreeHash, bool bNullIsFine)
{
    bool bOk = true;
    Kovo_Behaviour* pxTree = GetBrain().CreateAndInitialiseBehaviourTree(pxRoot, uTreeHash, bOk);
    // No tree counts as success only if creation reported no error and the caller allows it, as
    // the node state does.
    if (!pxTree)
        return bNullIsFine && bOk;
    if (!bOk)
    {
        GetBrain().DestroyBehaviour(pxTree);
        return false;
    }
    // Linked before activation, so the tree can find the actor through its parents, as
    // GetGSActorBehaviour does. A tree that refuses to start is taken out again by DestroyChild.
    LinkChild(pxTree);
    if (!pxTree->DoActivate())
    {
        DestroyChild(pxTree);
        return false;
    }
    return true;
}

void Kovo_Behaviour_GS2Actor::DestroyChild(Kovo_Behaviour* pxChild)
{
    // A running child is deactivated first, so that what it holds (physics
    // types, templates, nodes) is given back before it goes.
    pxChild->DoDeactivate();
    // Unlinked before it is destroyed, so the child list is not left pointing at a dead node.
    UnlinkChild(pxChild);
    GetBrain().DestroyBehaviour(pxChild);
}

bool Kovo_Behaviour_GS2Actor::ReplaceChildWithTree(unsigned int uTreeHash)
{
    Kovo_BehaviourTree const* pxTree = Kovo_BehaviourTree_System::GetBT(uTreeHash);
    // Having nothing to switch to is not a failure: the present child stays.
    if (!pxTree || !pxTree->GetRootParams())
        return true;
    if (Kovo_Behaviour* pxChild = GetFirstChild())
        DestroyChild(pxChild);
    return StartTree(pxTree->GetRootParams(), uTreeHash, false);
}

void Kovo_Behaviour_GS2Actor::ApplyPendingTree()
{
    if (m_uPendingTree == 0)
        return;
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (pxChild && !pxChild->DoCanBeTerminated())
    {
        pxChild->DoRequestTerminate();
        return;
    }
    unsigned int const uTreeHash = m_uPendingTree;
    // Cleared before the replacement, so the request is spent even when the tree is no longer
    // found or does not start.
    m_uPendingTree = 0;
    if (!ReplaceChildWithTree(uTreeHash))
        Fail();
}

// ---------------------------------------------------------------------------
// Updates.

void Kovo_Behaviour_GS2Actor::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour::PerFrameUpdate(fTimeStep);
    if (fTimeStep == 0.0f || HasFailed())
        return;
    // Several changes may happen in one frame, such as arriving at a node and leaving on a link at
    // once; the limit keeps a ring of nodes that pass the owner straight on from looping for ever.
    for (unsigned int uChanges = 0; uChanges < kuMaxStateChangesPerFrame; ++uChanges)
    {
        int const iBefore = m_iState;
        switch (m_iState)
        {
        case STATE_MOVING_TO_ATTRACTOR:
            UpdateMovingToAttractor();
            break;
        case STATE_AT_NODE:
            UpdateAtNode();
            break;
        case STATE_ON_LINK:
            UpdateOnLink();
            break;
        default:
            break;
        }
        if (m_iState == iBefore)
            return;
        if (Kovo_Behaviour* pxChild = GetFirstChild())
        {
            // The new child is updated in the same frame with the time its predecessor left over.
            // Setting that time to 0 keeps the next state from spending it again.
            pxChild->DoPerFrameUpdate(m_fRemainingTimeslice);
            m_fRemainingTimeslice = 0.0f;
        }
    }
}

// Keeps the time the child left over, then ends the gamescene if the child asks for it. On true
// the child has been destroyed, so callers return without touching it.
bool Kovo_Behaviour_GS2Actor::TakeOverFromChild(Kovo_Behaviour* pxChild)
{
    Kovo_Behaviour_GS2Interface const* pxInterface = GetInterface(pxChild);
    if (!pxInterface)
        return false;
    m_fRemainingTimeslice = pxInterface->GetRemainingTimeslice();
    if (!pxInterface->ShouldExitGamescene())
        return false;
    SwitchToState(STATE_FINISHED, kuNoGuid);
    return true;
}

void Kovo_Behaviour_GS2Actor::UpdateMovingToAttractor()
{
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (!pxChild)
    {
        Fail();
        return;
    }
    EndLegAt(pxChild, m_uCurrentObject);
}

void Kovo_Behaviour_GS2Actor::UpdateOnLink()
{
    Tolva_ServerNode_GS2Spline const* pxSpline = Kovo_Behaviour_GS2Interface::FindGS2Spline(m_uCurrentObject);
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (!pxSpline || !pxChild)
    {
        Fail();
        return;
    }
    EndLegAt(pxChild, pxSpline->GetEndNodeGuid());
}

// Shared end of the two travelling states. While the child runs, only a pending tree is applied; a
// failed child fails the actor, and a finished one leads to the node unless it asked to leave the
// gamescene.
void Kovo_Behaviour_GS2Actor::EndLegAt(Kovo_Behaviour* pxChild, unsigned int uNodeGuid)
{
    if (!pxChild->IsFinished())
    {
        ApplyPendingTree();
        return;
    }
    if (pxChild->HasFailed())
    {
        Fail();
        return;
    }
    if (!TakeOverFromChild(pxChild))
        SwitchToState(STATE_AT_NODE, uNodeGuid);
}

void Kovo_Behaviour_GS2Actor::UpdateAtNode()
{
    if (Kovo_Behaviour* pxChild = GetFirstChild())
    {
        if (pxChild->IsFinished() && pxChild->HasFailed())
        {
            Fail();
            return;
        }
        // An unfinished child keeps the actor at the node unless a leave was requested and the
        // child can end now.
        if (!pxChild->IsFinished() && !(m_bLeaveRequested && pxChild->DoCanBeTerminated()))
        {
            // A leave request goes before a pending tree, since the child is about to be dropped
            // on leaving the node.
            if (m_bLeaveRequested)
                pxChild->DoRequestTerminate();
            else
                ApplyPendingTree();
            return;
        }
        if (Kovo_Behaviour_GS2Interface const* pxInterface = GetInterface(pxChild))
        {
            if (TakeOverFromChild(pxChild))
                return;
            // A child with control over the next guid replaces ChooseLinkToTake; while it answers
            // kuNoGuid the actor waits at the node and asks again at the next update.
            if (pxInterface->HasNextGuidControl())
            {
                unsigned int const uNext = pxInterface->GetNextGamesceneEntityGuid();
                if (uNext != kuNoGuid)
                    SwitchToState(STATE_ON_LINK, uNext);
                return;
            }
        }
    }
    unsigned int uLink = kuNoGuid;
    // A node without links ends the gamescene, while links that are all unusable now keep the
    // actor waiting to try again at the next update.
    switch (ChooseLinkToTake(m_uCurrentObject, uLink))
    {
    case LINK_NODE_HAS_NONE:
        SwitchToState(STATE_FINISHED, kuNoGuid);
        return;
    case LINK_NONE_AVAILABLE:
        return;
    case LINK_CHOSEN:
        SwitchToState(STATE_ON_LINK, uLink);
        return;
    default:
        Fail();
        return;
    }
}

// ---------------------------------------------------------------------------
// Links and routes.

int Kovo_Behaviour_GS2Actor::ChooseLinkToTake(unsigned int uNodeGuid, unsigned int& ruLinkGuid)
{
    using namespace Kovo_Behaviour_GS2Actor_Local;
    ruLinkGuid = kuNoGuid;
    Tolva_ServerNode_GS2Node const* pxNode = Kovo_Behaviour_GS2Interface::FindGS2Node(uNodeGuid);
    if (!pxNode)
        return LINK_FAILED;
    unsigned int const uLinks = pxNode->GetNumLinks();
    if (uLinks == 0)
        return LINK_NODE_HAS_NONE;

    // A route is followed while the node leads on along it; a node off the
    // route drops it.
    if (Tolva_ListElt<unsigned int>* pxFirst = m_xRoute.GetHead())
    {
        unsigned int const uGuid = pxFirst->m_xData;
        // When the next route link belongs to this node but is not available, the route is kept
        // and the choices below apply.
        if (!IsSplineLinkOf(*pxNode, uGuid))
            m_xRoute.Clear();
        else if (Kovo_Behaviour_GS2Interface::FindGS2Spline(uGuid)->IsAvailable())
        {
            m_xRoute.Remove(pxFirst);
            ruLinkGuid = uGuid;
            return LINK_CHOSEN;
        }
    }
    // The first preferred link that leads from this node and is available is used up; the others
    // stay in the list for later nodes. Unlike the random draw, neither this list nor the route
    // asks for kuBitSelectable.
    for (Tolva_ListElt<unsigned int>* pxElt = m_xPreferredLinks.GetHead(); pxElt; pxElt = pxElt->m_pNext)
    {
        unsigned int const uGuid = pxElt->m_xData;
        if (IsSplineLinkOf(*pxNode, uGuid) && Kovo_Behaviour_GS2Interface::FindGS2Spline(uGuid)->IsAvailable())
        {
            m_xPreferredLinks.Remove(pxElt);
            ruLinkGuid = uGuid;
            return LINK_CHOSEN;
        }
    }

    // The two arrays run in step: the guid to return and the link index that GetLinkWeight needs.
    // With links 0, 1, 2 and link 1 unavailable, auIndices holds 0 and 2.
    unsigned int auCandidates[kuMaxLinks];
    unsigned int auIndices[kuMaxLinks];
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < uLinks && uCount < kuMaxLinks; ++u)
    {
        Tolva_ServerNode_GS2Spline const* pxSpline = Kovo_Behaviour_GS2Interface::FindGS2Spline(pxNode->GetLinkGuid(u));
        if (pxSpline && (pxSpline->GetBitField() & Tolva_ServerNode_GS2Spline::kuBitSelectable) != 0 &&
            pxSpline->IsEntityActive() && pxSpline->IsAvailable())
        {
            auCandidates[uCount] = pxSpline->GetGuid();
            auIndices[uCount++] = u;
        }
    }
    if (uCount == 0)
        return LINK_NONE_AVAILABLE;

    Tolva_RandomGenerator& rxRandom = GetRandomGenerator();
    if ((pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionWeightedLinks) != 0)
    {
        float fTotal = 0.0f;
        for (unsigned int u = 0; u < uCount; ++u)
            fTotal += pxNode->GetLinkWeight(auIndices[u]);
        if (fTotal > 0.0f)
        {
            // With weights 1 and 3 and a draw of 0.5 the target is 2; the sums are 1 and then 4,
            // so the second candidate is taken.
            float const fTarget = rxRandom.GetUnitFloat() * fTotal;
            float fSum = 0.0f;
            for (unsigned int u = 0; u < uCount; ++u)
            {
                fSum += pxNode->GetLinkWeight(auIndices[u]);
                if (fSum >= fTarget)
                {
                    ruLinkGuid = auCandidates[u];
                    return LINK_CHOSEN;
                }
            }
        }
    }
    // Equal chances, also for a weighted node whose candidate weights add up to 0 or less.
    ruLinkGuid = auCandidates[rxRandom.GetIntBelow(uCount)];
    return LINK_CHOSEN;
}

void Kovo_Behaviour_GS2Actor::BuildRoute(unsigned int uTargetGuid)
{
    // Cleared first, so an unknown target or a failed search leaves no route. The search starts at
    // m_uCurrentObject, so a route is built only while that names a gamescene node.
    m_xRoute.Clear();
    Tolva_ServerNode_GS2Node const* pxFrom = Kovo_Behaviour_GS2Interface::FindGS2Node(m_uCurrentObject);
    Tolva_ServerNode_GS2Node const* pxTo = Kovo_Behaviour_GS2Interface::FindGS2Node(uTargetGuid);
    if (!pxFrom || !pxTo)
        return;
    Tolva_EntityNodeAStar xSearch(kuRouteSearchTableExponent);
    xSearch.SetGoal(pxTo);
    Tolva_EntityNodeAStar::PathList xPath;
    if (!xSearch.Search(pxFrom, xPath))
        return;
    Tolva_ServerEntity_Node const* pxPrevious = nullptr;
    // The path lists nodes but the route holds links, so each pair of neighbours is turned into
    // the first spline link leading from one to the next. A path A, B, C gives two links, A to B
    // and B to C.
    for (Tolva_ServerEntity_Node const* pxAt : xPath)
    {
        if (pxPrevious)
        {
            unsigned int uFound = kuNoGuid;
            unsigned int const uLinks = pxPrevious->GetNumLinks();
            for (unsigned int u = 0; u < uLinks && uFound == kuNoGuid; ++u)
            {
                Tolva_ServerEntity_Node const* pxLink = Tolva_ServerEntity_Node::FindNode(pxPrevious->GetLinkGuid(u));
                if (pxLink && pxLink->IsBaseOrDerivativeOf(Tolva_ServerNode_Spline::kusClassID) &&
                    static_cast<Tolva_ServerNode_Spline const*>(pxLink)->GetEndNodeGuid() == pxAt->GetGuid())
                    uFound = pxLink->GetGuid();
            }
            if (uFound == kuNoGuid)
                return;
            m_xRoute.PushBack(uFound);
        }
        pxPrevious = pxAt;
    }
}

void Kovo_Behaviour_GS2Actor::AppendRoute(GuidList const& rxList)
{
    for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        m_xRoute.PushBack(pxElt->m_xData);
}

void Kovo_Behaviour_GS2Actor::PopRouteFront()
{
    if (Tolva_ListElt<unsigned int>* pxFirst = m_xRoute.GetHead())
        m_xRoute.Remove(pxFirst);
}

bool Kovo_Behaviour_GS2Actor::Contains(GuidList const& rxList, unsigned int uGuid)
{
    return Kovo_Behaviour_GS2Actor_Local::Find(rxList, uGuid) != nullptr;
}

bool Kovo_Behaviour_GS2Actor::FollowSurfaceTest(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxOffset,
                                                float& rfDistance, Tolva_Vector_3& rxNormal)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxPoint - rxOffset, rxOffset, 0u, kfSurfaceTestReach, false, 8u);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(kfSurfaceTestReach);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // With no hit within reach both outputs keep their values; the negated test also turns away a
    // NaN distance.
    if (!(xAnswer.fHitDistance < kfSurfaceTestReach))
        return false;
    // The ray starts one rxOffset before the point. For an rxOffset of length 1 that stretch is
    // taken off here: a hit at 1.25 gives 0.25, and a surface met before the point gives a
    // negative distance.
    rfDistance = xAnswer.fHitDistance - 1.0f;
    rxNormal = xAnswer.normal;
    return true;
}

Kovo_Behaviour_GS2Interface* Kovo_Behaviour_GS2Actor::GetInterface(Kovo_Behaviour* pxBehaviour)
{
    return pxBehaviour && pxBehaviour->IsBaseOrDerivativeOf(Kovo_Behaviour_GS2Interface::kuTypeID)
               ? static_cast<Kovo_Behaviour_GS2Interface*>(pxBehaviour)
               : nullptr;
}

bool Kovo_Behaviour_GS2Actor::UsesObject(Kovo_Behaviour const& rxActor, unsigned int uGuid)
{
    // kuNoGuid is turned away, otherwise an actor without an object would seem to use it.
    return rxActor.IsBaseOrDerivativeOf(kuTypeID) && uGuid != kuNoGuid &&
           static_cast<Kovo_Behaviour_GS2Actor const&>(rxActor).GetCurrentObject() == uGuid;
}

// ---------------------------------------------------------------------------
// Save record.

void Kovo_Behaviour_GS2Actor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Kovo_Behaviour_GS2Actor_Local;
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    // The order is the one the version 12 case of ReadFromChunkStream expects; a field added or
    // moved here needs a new version there.
    rxStream << m_iState << m_bLeaveRequested << m_bOrientOnUse << m_uStartNode << m_uCurrentObject << m_uPendingTree;
    WriteList(rxStream, m_xPreferredLinks);
    rxStream << m_bSkipNextNode << m_bSkipAllNodes;
    WriteList(rxStream, m_xPassThroughNodes);
    WriteList(rxStream, m_xRoute);
}

// Reads into locals and sets this class's members only once the whole record has been read, so a
// short record leaves them unchanged. The node base's part has already been read by then.
bool Kovo_Behaviour_GS2Actor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_Behaviour_GS2Actor_Local;
    unsigned int uVersion = 0;
    if (Kovo_GS2RecordStart const eStart = Kovo_GS2_StartSaveRecord(*this, rxStream, kuOldestRecordVersion, kuRecordVersion, uVersion);
        eStart != Kovo_GS2RecordStart::READ_ON)
        return eStart == Kovo_GS2RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    int iState = STATE_NONE;
    bool bLeave = false, bOrient = m_bOrientOnUse;
    // Starting from the present values lets fields that an older version does not hold keep them.
    unsigned int uStart = m_uStartNode, uCurrent = m_uCurrentObject, uPending = m_uPendingTree;
    if (!xIn.Read(iState) || !xIn.ReadBool(bLeave))
        return false;
    bool bOk = true;
    switch (uVersion)
    {
    case 12:
    case 11:
        // Versions 11 and 12 differ by the pending tree alone: for 11 the last term is true
        // without reading.
        bOk = xIn.ReadBool(bOrient) && xIn.Read(uStart) && xIn.Read(uCurrent) && (uVersion < 12 || xIn.Read(uPending));
        break;
    case 10:
        bOk = xIn.Read(uStart) && xIn.Read(uCurrent);
        break;
    case 9:
    case 8:
        bOk = xIn.Read(uCurrent);
        break;
    case 7:
        bOk = xIn.Read(uCurrent) && xIn.Skip(16);
        break;
    default: // 6
        bOk = xIn.Read(uStart) && xIn.Read(uCurrent) && xIn.Skip(16);
        break;
    }
    if (!bOk)
        return false;
    GuidList xPreferred, xPassThrough, xRoute;
    bool bSkipNext = false, bSkipAll = false;
    if (!ReadList(xIn, xPreferred, "preferred links") || !xIn.ReadBool(bSkipNext) || !xIn.ReadBool(bSkipAll) ||
        !ReadList(xIn, xPassThrough, "pass-through nodes") || !ReadList(xIn, xRoute, "route links"))
        return false;
    // Set directly rather than through SwitchToState, so loading does not enter the node or link,
    // count the owner or start a tree a second time.
    m_iState = iState;
    m_bLeaveRequested = bLeave;
    m_bOrientOnUse = bOrient;
    m_uStartNode = uStart;
    m_uCurrentObject = uCurrent;
    m_uPendingTree = uPending;
    AppendRoute(xRoute);
    // Appended in saved order, which for preferred links is newest first; PushFront would reverse
    // them.
    for (Tolva_ListElt<unsigned int>* pxElt = xPreferred.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        m_xPreferredLinks.PushBack(pxElt->m_xData);
    for (Tolva_ListElt<unsigned int>* pxElt = xPassThrough.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        m_xPassThroughNodes.PushBack(pxElt->m_xData);
    m_bSkipNextNode = bSkipNext;
    m_bSkipAllNodes = bSkipAll;
    return true;
}
