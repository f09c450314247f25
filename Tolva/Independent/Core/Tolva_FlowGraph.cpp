/*
 * Runs graphs of nodes that point to one another by integer handle, and copies, reads and writes
 * them. Execute activates the start node; Update then steps the active nodes, and a node that
 * finishes activates one of its outputs, until the end node is active. A graph owns its nodes,
 * comments and blackboard, but not its parent or its factory. New handles come from one counter
 * shared by all graphs, which reading raises above the stored handles. Nested graphs use their
 * parents for blackboards and for the node factory.
 */
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <climits>
#include <new>

// One counter serves all graphs, so nodes created in different graphs do not receive the same
// number from it.
int Tolva_FlowGraph::s_iNextHandle = Tolva_FlowGraph::kiFirstCounterHandle;

int Tolva_FlowGraph::GetNextNodeHandle()
{
    int const iHandle = s_iNextHandle;
    // Stored handles stay below kiMaxStoredHandle, so the counter has a
    // billion handles of room; at the very top it stops rather than wrap.
    if (s_iNextHandle < INT_MAX)
        ++s_iNextHandle;
    return iHandle;
}

namespace Tolva_FlowGraph_Local
{
namespace
{
// Smallest node record: type hash, own version, base version, handle, output
// count, editor position, two bytes, an empty string (one 4-byte group), state.
constexpr unsigned int kuMinNodeRecordBytes = 4 + 4 + 4 + 4 + 4 + 8 + 2 + 4 + 4;
// Smallest comment record: version, handle, an empty string, 8 bytes, one byte.
constexpr unsigned int kuMinCommentRecordBytes = 4 + 4 + 4 + 8 + 1;

// A clone of the source appended to the list; null (nothing kept) when no
// memory is left.
template <class TList, class T>
T* CloneInto(TList& rxList, T const* pxSource)
{
    // The list takes ownership only if PushBack succeeds; otherwise the copy is deleted here,
    // since nothing else would hold it.
    T* pxCopy = pxSource->Clone();
    if (pxCopy && !rxList.PushBack(pxCopy))
    {
        delete pxCopy;
        return nullptr;
    }
    return pxCopy;
}
} // namespace
} // namespace Tolva_FlowGraph_Local

// ---------------------------------------------------------------------------
// Blackboard fetcher

Tolva_Blackboard* Tolva_FlowGraph::BlackboardFetcher::GetBlackboard(unsigned int uHash) const
{
    // The search runs on each request, so it follows the graph's present parents and blackboards.
    return m_pxGraph ? m_pxGraph->FindBlackboardRecursive(uHash) : nullptr;
}

Tolva_Blackboard_Fetcher::Impl* Tolva_FlowGraph::BlackboardFetcher::Clone() const
{
    // The clone refers to the same graph, not to a copy of it, so that graph has to outlive both
    // fetchers.
    return new (std::nothrow) BlackboardFetcher(m_pxGraph);
}

// ---------------------------------------------------------------------------
// Graph

Tolva_FlowGraph::Tolva_FlowGraph(Tolva_FlowGraph_NodeFactory* pxFactory)
    : m_pxNodeFactory(pxFactory ? pxFactory : &s_xDefaultNodeFactory),
      m_xExpressionContext(TOLVA_GUID_NONE, Tolva_Blackboard_Fetcher(new (std::nothrow) BlackboardFetcher(this)), 0, 0)
{
    // Runs after the initialiser list because creating the start and end nodes needs
    // m_pxNodeFactory to be set. A null factory has been replaced by the default one by then.
    Clear();
}

Tolva_FlowGraph::~Tolva_FlowGraph()
{
    // Nodes go before the blackboard, which they can still reach through their graph pointer while
    // they are destroyed.
    DestroyNodesAndComments();
    delete m_pxBlackboard;
}

void Tolva_FlowGraph::DestroyNodesAndComments()
{
    // Until Clear below, the list still holds pointers to nodes already deleted, so a node's
    // destructor must not search the graph.
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        delete pxNode;
    m_xNodes.Clear();
    for (Tolva_FlowGraph_Comment* pxComment : m_xComments)
        delete pxComment;
    m_xComments.Clear();
}

Tolva_FlowGraph& Tolva_FlowGraph::operator=(Tolva_FlowGraph const& xSource)
{
    // Without this test, assigning a graph to itself would delete the nodes it is about to copy.
    if (this == &xSource)
        return *this;
    m_bPaused = xSource.m_bPaused;
    m_uOwnerGuid = xSource.m_uOwnerGuid;
    // The blackboard is copied, not shared, as each graph deletes its own. The node factory is not
    // taken over, and the expression context stays too, because its fetcher must point at this
    // graph.
    SetBlackboard(xSource.m_pxBlackboard ? new (std::nothrow) Tolva_Blackboard(*xSource.m_pxBlackboard) : nullptr);
    m_pxParent = xSource.m_pxParent;

    DestroyNodesAndComments();
    for (Tolva_FlowGraph_Node const* pxSourceNode : xSource.m_xNodes)
    {
        Tolva_FlowGraph_Node* pxCopy = Tolva_FlowGraph_Local::CloneInto(m_xNodes, pxSourceNode);
        if (!pxCopy)
            continue;
        pxCopy->m_pxGraph = this;
        // Handles up to kiEndHandle keep their number, as Execute and IsFinished look the end node
        // up by that fixed value. The comparison is unsigned, which puts a negative handle above
        // the non-negative ones: -1 counts as 4294967295.
        if (static_cast<unsigned int>(pxCopy->m_iHandle) > static_cast<unsigned int>(kiEndHandle))
        {
            // The old number is kept so that links can be mended. If nodes 120 and 121 become 500
            // and 501, an output of 121 in the first copy is turned into 501 by PostClone.
            pxCopy->m_iPreviousHandle = pxCopy->m_iHandle;
            pxCopy->m_iHandle = GetNextNodeHandle();
        }
    }
    // A second pass is needed because an output may lead to a node further down the list, which
    // has no new handle until the first pass has ended.
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
    {
        pxNode->PostClone();
        // A copied nested graph belongs under this graph, not under the
        // source (which may be gone long before the copy).
        Tolva_FlowGraph* pxNested = pxNode->GetNestedGraph();
        if (pxNested && pxNested->m_pxParent == &xSource)
            pxNested->m_pxParent = this;
    }

    for (Tolva_FlowGraph_Comment const* pxSourceComment : xSource.m_xComments)
    {
        Tolva_FlowGraph_Comment* pxCopy = Tolva_FlowGraph_Local::CloneInto(m_xComments, pxSourceComment);
        if (!pxCopy)
            continue;
        pxCopy->m_pxGraph = this;
        // No old handle is recorded for a comment, since node outputs do not lead to comments.
        pxCopy->m_iHandle = GetNextNodeHandle();
    }
    m_eNetworkingModel = xSource.m_eNetworkingModel;
    return *this;
}

void Tolva_FlowGraph::Execute()
{
    // An end node left active by the last run would make the graph count as finished at once, so
    // it is put back first. Other active nodes are left as they are; Restart is the call that
    // clears them.
    Tolva_FlowGraph_Node* pxEnd = GetNode(kiEndHandle);
    if (pxEnd && pxEnd->IsActivated())
    {
        // The state changes before the hook runs, so OnExitNode sees an inactive node, and a
        // Finish call inside it returns at once.
        pxEnd->m_iState = Tolva_FlowGraph_Node::STATE_INACTIVE;
        if (pxEnd->IsEnabled())
            pxEnd->OnExitNode();
    }
    m_bPaused = false;
    if (Tolva_FlowGraph_Node* pxStart = GetNode(kiStartHandle))
        pxStart->SetActivated(true);
    // The first step is taken here, so the start node is entered before Execute returns, not at
    // the next frame's Update.
    Update();
}

void Tolva_FlowGraph::Update()
{
    if (m_bPaused)
        return;
    // The order of the list decides the timing. A node activated during the walk is stepped in the
    // same pass if it lies further down, and in the next Update if it lies further up. The next
    // link is read after the node's update, so a node must not have itself destroyed inside it.
    for (NodeList::Node* pxLink = m_xNodes.GetHead(); pxLink; pxLink = m_xNodes.GetNext(pxLink))
        if (pxLink->m_xData->IsActivated())
            pxLink->m_xData->Update();
}

bool Tolva_FlowGraph::IsFinished() const
{
    Tolva_FlowGraph_Node const* pxEnd = GetNode(kiEndHandle);
    // A graph with no end node counts as finished, so a caller that waits for the end does not
    // wait for ever.
    return !pxEnd || pxEnd->IsActivated();
}

bool Tolva_FlowGraph::IsExecuting() const
{
    // Not the opposite of IsFinished: after Clear or Reset no node is active, and both answer
    // false. A paused graph with active nodes still counts as executing.
    Tolva_FlowGraph_Node const* pxEnd = GetNode(kiEndHandle);
    if (!pxEnd || pxEnd->IsActivated())
        return false;
    for (Tolva_FlowGraph_Node const* pxNode : m_xNodes)
        if (pxNode->IsActivated())
            return true;
    return false;
}

void Tolva_FlowGraph::Stop()
{
    if (!IsExecuting())
        return;
    // Active nodes are left without activating their outputs, so the rest of the graph does not
    // run on.
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
    {
        if (!pxNode->IsActivated())
            continue;
        pxNode->m_iState = Tolva_FlowGraph_Node::STATE_INACTIVE;
        if (pxNode->IsEnabled())
            pxNode->OnExitNode();
    }
    // Activating the end node last makes IsFinished true, so that stopping looks like completion
    // to a caller that waits.
    if (Tolva_FlowGraph_Node* pxEnd = GetNode(kiEndHandle))
        pxEnd->SetActivated(true);
    m_bPaused = false;
}

void Tolva_FlowGraph::Reset()
{
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
    {
        if (pxNode->IsActivated())
        {
            pxNode->m_iState = Tolva_FlowGraph_Node::STATE_INACTIVE;
            if (pxNode->IsEnabled())
                pxNode->OnExitNode();
        }
        // Runs for inactive nodes as well, since a node that has finished may still hold data from
        // its run. The end node stays inactive, so a reset graph is not finished.
        pxNode->OnResetNode();
    }
    m_bPaused = false;
}

void Tolva_FlowGraph::Restart()
{
    // The reset matters when the graph is in mid-run: Execute alone would leave the active nodes
    // running and might only retrigger the start node.
    Reset();
    Execute();
}

void Tolva_FlowGraph::Pause()
{
    // Node states are kept, and Update returns early while the flag is set. The hook lets active
    // nodes halt what runs outside Update.
    m_bPaused = true;
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        if (pxNode->IsActivated())
            pxNode->OnPauseNode(true);
}

void Tolva_FlowGraph::ResumeOrExecute()
{
    // A graph that is not paused is executed from the start node, even if it is running already.
    if (m_bPaused)
        Resume();
    else
        Execute();
}

void Tolva_FlowGraph::StopIfExecuting()
{
    if (IsExecuting())
        Stop();
}

void Tolva_FlowGraph::Resume()
{
    m_bPaused = false;
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        if (pxNode->IsActivated())
            pxNode->OnPauseNode(false);
}

bool Tolva_FlowGraph::HandleMessage(Tolva_Message const* pxMessage)
{
    // Messages go to inactive nodes too and in list order; the first node that answers true keeps
    // the message from the rest.
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        if (pxNode->HandleMessage(pxMessage))
            return true;
    return false;
}

Tolva_FlowGraph_NodeFactory* Tolva_FlowGraph::GetNodeFactory() const
{
    Tolva_FlowGraph const* pxTop = this;
    // Parent links never form a loop: a nested graph is read or copied under
    // its node's graph, and reading refuses chains deeper than kuMaxNesting.
    for (unsigned int u = 0; pxTop->m_pxParent && u <= kuMaxNesting; ++u)
        pxTop = pxTop->m_pxParent;
    // A nested graph therefore creates the node types its outermost graph supports, whatever
    // factory it was built with itself.
    return pxTop->m_pxNodeFactory;
}

// Creates a node and appends it, leaving the handle to the caller: CreateNode takes a new one,
// Clear sets the fixed ones and ReadFromRecord loads the stored one. The graph owns the node once
// this returns it; null means that the type is unknown or the list could not grow.
Tolva_FlowGraph_Node* Tolva_FlowGraph::CreateNodeObject(unsigned int uTypeHash)
{
    Tolva_FlowGraph_NodeFactory const* pxFactory = GetNodeFactory();
    Tolva_FlowGraph_Node* pxNode = pxFactory ? pxFactory->CreateNode(uTypeHash) : nullptr;
    if (!pxNode)
        return nullptr;
    if (!m_xNodes.PushBack(pxNode))
    {
        delete pxNode;
        return nullptr;
    }
    pxNode->m_pxGraph = this;
    return pxNode;
}

int Tolva_FlowGraph::CreateNode(unsigned int uTypeHash)
{
    Tolva_FlowGraph_Node* pxNode = CreateNodeObject(uTypeHash);
    if (!pxNode)
        return -1;
    pxNode->m_iHandle = GetNextNodeHandle();
    return pxNode->m_iHandle;
}

Tolva_FlowGraph_Node* Tolva_FlowGraph::GetNode(int iHandle)
{
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        if (pxNode->m_iHandle == iHandle)
            return pxNode;
    return nullptr;
}

Tolva_FlowGraph_Node const* Tolva_FlowGraph::GetNode(int iHandle) const
{
    return const_cast<Tolva_FlowGraph*>(this)->GetNode(iHandle);
}

Tolva_FlowGraph_Node* Tolva_FlowGraph::GetNodeByIndex(unsigned int uIndex) const
{
    NodeList::Node* pxLink = m_xNodes.GetHead();
    // An index past the end runs off the list and gives null.
    for (; pxLink && uIndex; --uIndex)
        pxLink = m_xNodes.GetNext(pxLink);
    return pxLink ? pxLink->m_xData : nullptr;
}

int Tolva_FlowGraph::GetNewHandle(int iPreviousHandle) const
{
    // Useful while a graph is being copied, when m_iPreviousHandle holds the number a node had in
    // the source.
    for (Tolva_FlowGraph_Node const* pxNode : m_xNodes)
        if (pxNode->m_iPreviousHandle == iPreviousHandle)
            return pxNode->m_iHandle;
    return -1;
}

void Tolva_FlowGraph::DestroyNode(int iHandle)
{
    bool bDestroyed = false;
    NodeList::Node* pxLink = m_xNodes.GetHead();
    while (pxLink)
    {
        // The next link is fetched first because EraseNode removes the current one. The walk goes
        // on after the deletion, since nodes on either side may still have the dead handle among
        // their outputs.
        NodeList::Node* pxNext = m_xNodes.GetNext(pxLink);
        Tolva_FlowGraph_Node* pxNode = pxLink->m_xData;
        if (!bDestroyed && pxNode->m_iHandle == iHandle)
        {
            bDestroyed = true;
            m_xNodes.EraseNode(pxLink);
            delete pxNode;
        }
        else
            pxNode->RemoveOutput(iHandle);
        pxLink = pxNext;
    }
}

bool Tolva_FlowGraph::NodeHasInputs(int iHandle) const
{
    // Links are stored only on the node they leave, so finding inputs means asking each node for
    // its outputs.
    for (Tolva_FlowGraph_Node const* pxNode : m_xNodes)
        if (pxNode->IsOutput(iHandle))
            return true;
    return false;
}

bool Tolva_FlowGraph::NodeHasOutputs(int iHandle) const
{
    Tolva_FlowGraph_Node const* pxNode = GetNode(iHandle);
    return pxNode && pxNode->GetNumOutputs() > 0;
}

void Tolva_FlowGraph::Clear()
{
    // Leaves the smallest graph that can run, start leading straight to end. The blackboard,
    // parent and pause flag are not touched.
    DestroyNodesAndComments();
    Tolva_FlowGraph_Node* pxStart = CreateNodeObject(Tolva_FlowGraph_StartNode::kuTypeHash);
    Tolva_FlowGraph_Node* pxEnd = CreateNodeObject(Tolva_FlowGraph_EndNode::kuTypeHash);
    if (pxStart)
        pxStart->m_iHandle = kiStartHandle;
    if (pxEnd)
        pxEnd->m_iHandle = kiEndHandle;
    // The link comes after the handles are set, because AddOutput stores the end node's handle,
    // not its address.
    if (pxStart && pxEnd)
        pxStart->AddOutput(pxEnd);
}

void Tolva_FlowGraph::SetOwnerGuid(unsigned int uGuid)
{
    m_uOwnerGuid = uGuid;
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
        if (Tolva_FlowGraph* pxNested = pxNode->GetNestedGraph())
            pxNested->SetOwnerGuid(uGuid);
}

void Tolva_FlowGraph::SetBlackboard(Tolva_Blackboard* pxBlackboard)
{
    // Setting the current blackboard again must not delete it. Otherwise the graph takes ownership
    // of the new one, and null simply drops the old.
    if (pxBlackboard == m_pxBlackboard)
        return;
    delete m_pxBlackboard;
    m_pxBlackboard = pxBlackboard;
}

Tolva_Blackboard* Tolva_FlowGraph::FindBlackboardRecursive(unsigned int uHash) const
{
    Tolva_FlowGraph const* pxGraph = this;
    // The graph's own blackboard is tried first, then those of its parents outwards, so the
    // nearest match hides one with the same hash further out.
    for (unsigned int u = 0; pxGraph && u <= kuMaxNesting; ++u, pxGraph = pxGraph->m_pxParent)
        if (pxGraph->m_pxBlackboard && pxGraph->m_pxBlackboard->GetHashID() == uHash)
            return pxGraph->m_pxBlackboard;
    return nullptr;
}

Tolva_Any_Expression::Context const& Tolva_FlowGraph::GetExpressionContext() const
{
    // Refreshed on each request because SetOwnerGuid writes only m_uOwnerGuid. The caller gets a
    // reference to the graph's one context, not a copy.
    m_xExpressionContext.m_uOwnerGuid = m_uOwnerGuid;
    return m_xExpressionContext;
}

bool Tolva_FlowGraph::Traverse(NodeTraversalFunctor& rxFunctor)
{
    for (Tolva_FlowGraph_Node* pxNode : m_xNodes)
    {
        // A node is visited before the contents of its nested graph, and a false answer at any
        // depth ends the whole walk.
        if (!rxFunctor(pxNode))
            return false;
        if (Tolva_FlowGraph* pxNested = pxNode->GetNestedGraph())
            if (!pxNested->Traverse(rxFunctor))
                return false;
    }
    return true;
}

unsigned int Tolva_FlowGraph::GetNestingDepth() const
{
    unsigned int uDepth = 0;
    // Counts the parents, so a top graph has depth 0. The limit also ends the count if the parent
    // links should ever run in a circle.
    for (Tolva_FlowGraph const* pxGraph = m_pxParent; pxGraph && uDepth <= kuMaxNesting; pxGraph = pxGraph->m_pxParent)
        ++uDepth;
    return uDepth;
}

void Tolva_FlowGraph::RaiseHandleCounter(int iStoredHandle)
{
    // With the counter at 1000, a stored handle of 1500 moves it to 1501, and one of 20 changes
    // nothing. Adding 1 cannot overflow, since the readers refuse handles above kiMaxStoredHandle.
    if (iStoredHandle >= s_iNextHandle)
        s_iNextHandle = iStoredHandle + 1;
}

bool Tolva_FlowGraph::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_FlowGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    // Failures up to the node count leave the graph as it was. After that the old contents are
    // gone, and a false answer means a partly filled graph that the caller should clear or drop.
    int iVersion = 0;
    bool bPaused = false;
    unsigned int uCount = 0;
    if (!rxReader.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("Flow graph: record cut short");
        return false;
    }
    if (iVersion > kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Flow graph: version %d is newer than this build reads", iVersion);
        return false;
    }
    if (GetNestingDepth() >= kuMaxNesting)
    {
        Tolva_CommandConsole::Printf("Flow graph: graphs nested deeper than %u", kuMaxNesting);
        return false;
    }
    if (!rxReader.ReadBool(bPaused) || !rxReader.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Flow graph: record cut short");
        return false;
    }
    m_bPaused = bPaused;
    // Clear would be wrong here: the start and end nodes come from the record, and a second pair
    // would share their handles.
    DestroyNodesAndComments();
    SetBlackboard(nullptr);
    // The count is checked before anything is created. A node takes at least 38 bytes, so with 100
    // bytes left a count of 2 can pass, but 3 would need 114.
    if (!rxReader.HasRoomFor(uCount, Tolva_FlowGraph_Local::kuMinNodeRecordBytes))
    {
        Tolva_CommandConsole::Printf("Flow graph: %u nodes cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTypeHash = 0;
        if (!rxReader.Read(uTypeHash))
        {
            Tolva_CommandConsole::Printf("Flow graph: record cut short");
            return false;
        }
        Tolva_FlowGraph_Node* pxNode = CreateNodeObject(uTypeHash);
        if (!pxNode)
        {
            Tolva_CommandConsole::Printf("Flow graph: no node type 0x%08X", uTypeHash);
            return false;
        }
        // A number of its own for now; the stored handle replaces it when the node reads its base
        // part. If that fails, the node stays in the list and is deleted with the graph.
        pxNode->m_iHandle = GetNextNodeHandle();
        if (!pxNode->ReadFromRecord(rxReader))
        {
            Tolva_CommandConsole::Printf("Flow graph: node of type 0x%08X damaged or of a newer version", uTypeHash);
            return false;
        }
        RaiseHandleCounter(pxNode->m_iHandle);
    }

    if (!rxReader.Read(uCount) || !rxReader.HasRoomFor(uCount, Tolva_FlowGraph_Local::kuMinCommentRecordBytes))
    {
        Tolva_CommandConsole::Printf("Flow graph: comment list damaged");
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_FlowGraph_Comment* pxComment = new (std::nothrow) Tolva_FlowGraph_Comment();
        if (!pxComment)
            return false;
        pxComment->m_pxGraph = this;
        // Unlike a node, a comment joins the list only after it has been read, so on failure it
        // has to be deleted here.
        if (!pxComment->ReadFromRecord(rxReader) || !m_xComments.PushBack(pxComment))
        {
            Tolva_CommandConsole::Printf("Flow graph: comment damaged or of a newer version");
            delete pxComment;
            return false;
        }
        RaiseHandleCounter(pxComment->m_iHandle);
    }

    bool bHasBlackboard = false;
    if (!rxReader.ReadBool(bHasBlackboard))
    {
        Tolva_CommandConsole::Printf("Flow graph: record cut short");
        return false;
    }
    if (bHasBlackboard)
    {
        Tolva_Blackboard* pxBlackboard = new (std::nothrow) Tolva_Blackboard();
        if (!pxBlackboard)
            return false;
        // Handed over before reading, so that a failed read leaves no blackboard without an owner.
        SetBlackboard(pxBlackboard);
        if (!pxBlackboard->ReadFromRecord(rxReader))
            return false;
    }
    // Version 0 records end after the blackboard, and the graph then keeps the networking model it
    // had.
    if (iVersion >= 1)
    {
        int iModel = 0;
        if (!rxReader.Read(iModel))
        {
            Tolva_CommandConsole::Printf("Flow graph: record cut short");
            return false;
        }
        m_eNetworkingModel = static_cast<NETWORKING_MODEL>(iModel);
    }
    return true;
}

void Tolva_FlowGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromRecord field for field; a new field goes at the end, with a
    // higher version and a test like the one for the networking model.
    rxStream << kiRecordVersion << m_bPaused << m_xNodes.GetCount();
    for (Tolva_FlowGraph_Node const* pxNode : m_xNodes)
    {
        // The type hash comes before the node's own data because the reader needs it to create the
        // right class.
        rxStream << pxNode->GetTypeHash();
        pxNode->WriteToChunkStream(rxStream);
    }
    rxStream << m_xComments.GetCount();
    for (Tolva_FlowGraph_Comment const* pxComment : m_xComments)
        pxComment->WriteToChunkStream(rxStream);
    rxStream << (m_pxBlackboard != nullptr);
    if (m_pxBlackboard)
        m_pxBlackboard->WriteToChunkStream(rxStream);
    rxStream << static_cast<int>(m_eNetworkingModel);
}

// ---------------------------------------------------------------------------
// Node

Tolva_FlowGraph_Node::Tolva_FlowGraph_Node() { m_xOutputs.Reserve(kuMaxOutputs); }

Tolva_FlowGraph_Node::Tolva_FlowGraph_Node(Tolva_FlowGraph_Node const& xOther)
    : m_pxGraph(xOther.m_pxGraph), m_bEnabled(xOther.m_bEnabled), m_iHandle(xOther.m_iHandle),
      m_iState(xOther.m_iState), m_iPreviousHandle(xOther.m_iPreviousHandle)
{
    // Room for the full limit is reserved once, as neither AddOutput nor the reader lets the list
    // grow past kuMaxOutputs.
    m_xOutputs.Reserve(kuMaxOutputs);
    for (unsigned int uOutput : xOther.m_xOutputs)
        m_xOutputs.PushBack(uOutput);
}

void Tolva_FlowGraph_Node::PostClone()
{
    if (!m_pxGraph)
        return;
    for (unsigned int& ruOutput : m_xOutputs)
    {
        // An output with no match keeps its value, which is what links to the end node need, as
        // its handle does not change.
        int const iNew = m_pxGraph->GetNewHandle(static_cast<int>(ruOutput));
        if (iNew != -1)
            ruOutput = static_cast<unsigned int>(iNew);
    }
}

unsigned int Tolva_FlowGraph_Node::GetOwnerGuid() const { return m_pxGraph ? m_pxGraph->GetOwnerGuid() : TOLVA_GUID_NONE; }

void Tolva_FlowGraph_Node::SetActivated(bool bActivate)
{
    if (bActivate)
    {
        if (m_iState == STATE_INACTIVE || m_iState == STATE_HELD)
        {
            // A refusal leaves the state as it was. A node that is already entering or running
            // passes the same test, but is retriggered and not entered again.
            if (!CanEnterNode())
                return;
            // The state has to be set before Finish, which ignores an inactive node. A disabled
            // node thus passes control to its first output within this call, without its enter or
            // exit hook running.
            m_iState = STATE_ENTERING;
            if (!m_bEnabled)
                Finish(-1);
        }
        else if (CanEnterNode())
            OnRetriggerNode();
        return;
    }
    if (m_iState == STATE_INACTIVE)
        return;
    m_iState = STATE_INACTIVE;
    if (m_bEnabled)
        OnExitNode();
}

void Tolva_FlowGraph_Node::Update()
{
    if (m_iState == STATE_ENTERING)
    {
        OnEnterNode();
        // OnEnterNode may already have called Finish, and marking the node as running would bring
        // it back to life. OnUpdateNode is first called in the Update after this one.
        if (m_iState == STATE_ENTERING)
            m_iState = STATE_RUNNING;
    }
    else if (m_iState == STATE_RUNNING)
        OnUpdateNode();
}

void Tolva_FlowGraph_Node::Finish(int iOutputHandle)
{
    if (!IsActivated())
        return;
    // The output is activated while this node is still active, because ActivateOutput does nothing
    // for an inactive one.
    ActivateOutput(iOutputHandle);
    // What the output set off may have led back here and deactivated this node; its exit hook has
    // then run and must not run twice.
    if (!IsActivated())
        return;
    m_iState = STATE_INACTIVE;
    if (m_bEnabled)
        OnExitNode();
}

void Tolva_FlowGraph_Node::ActivateOutput(int iOutputHandle)
{
    if (!IsActivated() || !m_pxGraph)
        return;
    // -1 stands for the first output. With no outputs it stays -1, no node is found, and control
    // ends here.
    if (iOutputHandle == -1)
        iOutputHandle = GetOutput(0);
    if (Tolva_FlowGraph_Node* pxNext = m_pxGraph->GetNode(iOutputHandle))
        pxNext->SetActivated(true);
}

void Tolva_FlowGraph_Node::AddOutput(int iHandle)
{
    if (IsOutput(iHandle))
        return;
    unsigned int const uMax = GetMaxOutputs();
    // A full list drops its oldest output: with a limit of 1 and output 5, adding 9 leaves only 9.
    // A limit of 0 never matches, so only kuMaxOutputs applies, and further outputs are then
    // ignored.
    if (m_xOutputs.GetCount() >= 1 && m_xOutputs.GetCount() == uMax)
        m_xOutputs.RemoveIndex(0);
    if (m_xOutputs.GetCount() < kuMaxOutputs)
        m_xOutputs.PushBack(static_cast<unsigned int>(iHandle));
}

void Tolva_FlowGraph_Node::AddOutput(Tolva_FlowGraph_Node const* pxNode)
{
    if (pxNode)
        AddOutput(pxNode->GetHandle());
}

void Tolva_FlowGraph_Node::RemoveOutput(int iHandle)
{
    unsigned int uIndex = 0;
    if (FindOutputIndex(iHandle, uIndex))
        m_xOutputs.RemoveIndex(uIndex);
}

bool Tolva_FlowGraph_Node::IsOutput(int iHandle) const
{
    unsigned int uIndex = 0;
    return FindOutputIndex(iHandle, uIndex);
}

int Tolva_FlowGraph_Node::GetOutput(unsigned int uIndex) const
{
    return uIndex < m_xOutputs.GetCount() ? static_cast<int>(m_xOutputs[uIndex]) : -1;
}

bool Tolva_FlowGraph_Node::FindOutputIndex(int iHandle, unsigned int& ruIndex) const
{
    for (unsigned int u = 0; u < m_xOutputs.GetCount(); ++u)
    {
        if (m_xOutputs[u] == static_cast<unsigned int>(iHandle))
        {
            ruIndex = u;
            return true;
        }
    }
    return false;
}

bool Tolva_FlowGraph_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_FlowGraph_Node::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0, iHandle = 0, iCount = 0, iState = 0;
    if (!rxReader.Read(iVersion) || iVersion > kiBaseRecordVersion || !rxReader.Read(iHandle) ||
        !rxReader.Read(iCount))
        return false;
    // Handles above the stored range would leave the counter no room.
    if (iHandle > Tolva_FlowGraph::kiMaxStoredHandle || iCount < 0 || !rxReader.HasRoomFor(static_cast<unsigned int>(iCount), 4))
        return false;
    m_xOutputs.Clear();
    for (int i = 0; i < iCount; ++i)
    {
        int iOutput = 0;
        if (!rxReader.Read(iOutput))
            return false;
        // Outputs beyond the limit are still read, so that the fields after them are found at the
        // right place, but they are not kept.
        if (m_xOutputs.GetCount() < kuMaxOutputs)
            m_xOutputs.PushBack(static_cast<unsigned int>(iOutput));
    }
    bool bEnabled = true;
    // The skipped parts are the two floats, the flag and the string that WriteToChunkStream puts
    // there; their sizes must stay in step with it.
    if (!rxReader.Skip(8) || !rxReader.ReadBool(bEnabled) || !rxReader.Skip(1) || !rxReader.SkipString() ||
        !rxReader.Read(iState))
        return false;
    // The state is a plain int in the record, and a value outside the known states would match no
    // branch of Update.
    if (iState < STATE_INACTIVE || iState > STATE_RUNNING)
        return false;
    // Handle, enabled flag and state are taken over only once the whole base record has been read;
    // the outputs have already been replaced by then.
    m_iHandle = iHandle;
    m_bEnabled = bEnabled;
    m_iState = iState;
    return true;
}

void Tolva_FlowGraph_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiBaseRecordVersion << m_iHandle << m_xOutputs.GetCount();
    for (unsigned int uOutput : m_xOutputs)
        rxStream << static_cast<int>(uOutput);
    // Empty values fill the places that the reader skips, which keeps the layout unchanged.
    rxStream << 0.0f << 0.0f << m_bEnabled << false << "" << m_iState;
}

bool Tolva_FlowGraph_Node::ReadVersionAndBase(Tolva_RecordReader& rxReader, int iMaxVersion, int& riVersion)
{
    // The class name in the call picks the base reader. An unqualified call from a derived class's
    // reader could end up in that reader again.
    return rxReader.Read(riVersion) && riVersion <= iMaxVersion && Tolva_FlowGraph_Node::ReadFromRecord(rxReader);
}

void Tolva_FlowGraph_Node::WriteVersionAndBase(Tolva_Chunk_Stream& rxStream, int iVersion) const
{
    rxStream << iVersion;
    Tolva_FlowGraph_Node::WriteToChunkStream(rxStream);
}

Tolva_Any_Expression::Context const& Tolva_FlowGraph_Node::GetExpressionContext() const
{
    // A node without a graph still needs a context to refer to, so this shared empty one lives as
    // long as the process.
    static Tolva_Any_Expression::Context const ls_xEmpty;
    return m_pxGraph ? m_pxGraph->GetExpressionContext() : ls_xEmpty;
}

// ---------------------------------------------------------------------------
// Comment

Tolva_FlowGraph_Comment* Tolva_FlowGraph_Comment::Clone() const { return new (std::nothrow) Tolva_FlowGraph_Comment(*this); }

bool Tolva_FlowGraph_Comment::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0, iHandle = 0;
    // The text, the 8 bytes and the flag are passed over, so the handle is all that a comment
    // keeps from its record.
    if (!rxReader.Read(iVersion) || iVersion > 0 || !rxReader.Read(iHandle) || iHandle > Tolva_FlowGraph::kiMaxStoredHandle ||
        !rxReader.SkipString() || !rxReader.Skip(8) || !rxReader.Skip(1))
        return false;
    m_iHandle = iHandle;
    return true;
}

void Tolva_FlowGraph_Comment::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The first 0 is the record version. The fields add up to the 21 bytes that
    // kuMinCommentRecordBytes counts, so change both together.
    rxStream << 0 << m_iHandle << "" << 0.0f << 0.0f << false;
}

// ---------------------------------------------------------------------------
// Factories

Tolva_FlowGraph_NodeFactory::Tolva_FlowGraph_NodeFactory()
{
    // Start and end are supported from construction, derived factories included, because Clear
    // creates both in each new graph.
    AddSupportedType(Tolva_FlowGraph_StartNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_EndNode::kuTypeHash);
}

void Tolva_FlowGraph_NodeFactory::RemoveSupportedType(unsigned int uTypeHash)
{
    for (auto* pxLink = m_xSupportedTypes.GetHead(); pxLink; pxLink = m_xSupportedTypes.GetNext(pxLink))
    {
        if (pxLink->m_xData == uTypeHash)
        {
            // The link is gone after this, so the function returns without asking for the next
            // one. Only the first match is removed.
            m_xSupportedTypes.EraseNode(pxLink);
            return;
        }
    }
}
