/*
 * Runs a flow graph, guards its loading and creates its node objects. Activation is the state that
 * drives it: Execute activates the start node, Update updates the active nodes, and an active end
 * node means the graph has finished. Stop, Reset, Pause and Resume work by sweeping the nodes and
 * setting the pause flag that Update checks first. Loading reads a small header, hands the nodes
 * to the base graph and then removes links that do not fit them. The factory at the end turns a
 * type hash into a new node, and each graph starts out with the one shared instance.
 */
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"

#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeFactory.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_FG2_NodeFactory Tolva_FG2_NodeFactory::s_xNodeFactory;

// ---------------------------------------------------------------------------
// Graph

Tolva_FG2::Tolva_FG2() : m_pxFG2Factory(&Tolva_FG2_NodeFactory::s_xNodeFactory) { SetNodeFactory(m_pxFG2Factory); }

// The factory is held twice, here under its FG2 type and in the base graph, so both are set
// together. Only the pointer is kept, so the factory must outlive its use by the graph.
void Tolva_FG2::SetFG2NodeFactory(Tolva_FG2_NodeFactory const* pxFactory)
{
    m_pxFG2Factory = pxFactory;
    SetNodeFactory(pxFactory);
}

void Tolva_FG2::Execute()
{
    // An end node left active by an earlier run would make IsFinished true from the outset, so it
    // is deactivated before the start node is activated.
    Tolva_FG2_Node* pxEnd = GetNode(kiEndHandle);
    if (pxEnd && pxEnd->IsActivated())
        Deactivate(pxEnd);
    m_bPaused = false;
    if (Tolva_FG2_Node* pxStart = GetNode(kiStartHandle))
        pxStart->SetActivated(true, 0);
    // The first pass happens inside this call, so nodes may already have run when Execute returns.
    Update();
}

void Tolva_FG2::Update()
{
    if (m_bPaused || GetNumNodes() == 0)
        return;
    // Activation is tested as each node is visited. A node activated during the pass still runs in
    // it if its turn is yet to come; otherwise it waits for the next Update.
    ForEachNode([](Tolva_FG2_Node* pxNode) {
        if (pxNode->IsActivated())
            pxNode->Update();
    });
}

bool Tolva_FG2::IsFinished() const
{
    Tolva_FG2_Node const* pxEnd = GetNode(kiEndHandle);
    // A graph without an end node, an empty one included, counts as finished, so IsExecuting is
    // false for it and Stop does nothing.
    return !pxEnd || pxEnd->IsActivated();
}

bool Tolva_FG2::IsExecuting() const
{
    if (IsFinished())
        return false;
    // The pause flag plays no part, so a paused graph with active nodes is still executing and can
    // be stopped.
    bool bActive = false;
    ForEachNode([&bActive](Tolva_FG2_Node* pxNode) { bActive = bActive || pxNode->IsActivated(); });
    return bActive;
}

void Tolva_FG2::Stop()
{
    if (!IsExecuting())
        return;
    ForEachNode([](Tolva_FG2_Node* pxNode) {
        if (pxNode->IsActivated())
            Deactivate(pxNode);
    });
    // Activated after the sweep, which would otherwise deactivate it again. From here on
    // IsFinished returns true.
    if (Tolva_FG2_Node* pxEnd = GetNode(kiEndHandle))
        pxEnd->SetActivated(true, 0);
    m_bPaused = false;
}

void Tolva_FG2::Reset()
{
    ForEachNode([](Tolva_FG2_Node* pxNode) {
        if (pxNode->IsActivated())
            Deactivate(pxNode);
        // Called for inactive nodes too, since they may hold state from earlier in the run.
        pxNode->OnResetNode();
    });
    m_bPaused = false;
}

void Tolva_FG2::Restart()
{
    Reset();
    Execute();
}

void Tolva_FG2::Pause()
{
    m_bPaused = true;
    // Only nodes active now are told; the flag alone holds back the rest. Resume mirrors this and
    // runs no update itself.
    ForEachNode([](Tolva_FG2_Node* pxNode) {
        if (pxNode->IsActivated())
            pxNode->OnPauseNode(true);
    });
}

void Tolva_FG2::Resume()
{
    m_bPaused = false;
    ForEachNode([](Tolva_FG2_Node* pxNode) {
        if (pxNode->IsActivated())
            pxNode->OnPauseNode(false);
    });
}

bool Tolva_FG2::HandleMessage(Tolva_Message const* pxMessage)
{
    // Nodes are offered the message whether or not they are active or the graph is paused, and the
    // first to accept it ends the search.
    for (auto xIt = GetNodes().Begin(); xIt.IsValid(); xIt.Next())
        if (xIt.GetValue()->HandleMessage(pxMessage))
            return true;
    return false;
}

void Tolva_FG2::SetOwnerGuid(unsigned int uGuid)
{
    m_uOwnerGuid = uGuid;
    ForEachNode([uGuid](Tolva_FG2_Node* pxNode) {
        // The type hash check is what makes the static_cast valid. The embedded graph's own
        // SetOwnerGuid carries the value on to deeper levels.
        if (pxNode->GetTypeHash() == Tolva_FG2_Node_SubFlowGraph::kuTypeHash)
            static_cast<Tolva_FG2_Node_SubFlowGraph*>(pxNode)->GetEmbeddedGraph().SetOwnerGuid(uGuid);
    });
}

unsigned int Tolva_FG2::GetNestingDepth() const
{
    unsigned int uDepth = 0;
    // Counts ancestors, so a top-level graph gives 0 and its direct sub-graph 1. The count stops
    // at kuMaxNesting + 1, which also ends the walk if the parent chain loops.
    for (Tolva_FG2 const* pxGraph = m_pxParent; pxGraph && uDepth <= kuMaxNesting; pxGraph = pxGraph->m_pxParent)
        ++uDepth;
    return uDepth;
}

bool Tolva_FG2::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    // The header goes into locals first, so a failure before the members are assigned leaves the
    // existing graph unchanged.
    int iVersion = 0;
    bool bPaused = false;
    int iModel = 0;
    if (!rxReader.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("FG2: graph record cut short");
        return false;
    }
    if (iVersion > kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("FG2: graph version %d is newer than this build reads", iVersion);
        return false;
    }
    // Checked before any nodes are read, because a sub-flow node's graph can nest further. A graph
    // whose depth equals the limit is already refused.
    if (GetNestingDepth() >= kuMaxNesting)
    {
        Tolva_CommandConsole::Printf("FG2: sub-flow graphs nested deeper than %u", kuMaxNesting);
        return false;
    }
    if (!rxReader.ReadBool(bPaused) || !rxReader.Read(iModel))
    {
        Tolva_CommandConsole::Printf("FG2: graph record cut short");
        return false;
    }
    m_bPaused = bPaused;
    m_eNetworkingModel = static_cast<NETWORKING_MODEL>(iModel);
    Clear();
    bool const bRead = Tolva_NodeGraph::ReadFromRecord(rxReader);
    // Runs even when the base read failed, so the nodes that did arrive are not left with links to
    // missing ones.
    DropBadLinks();
    return bRead;
}

void Tolva_FG2::DropBadLinks()
{
    ForEachNode([this](Tolva_FG2_Node* pxNode) {
        for (auto xIt = pxNode->GetOutputConnectors().Begin(); xIt.IsValid(); xIt.Next())
        {
            Tolva_NG_Connector* pxConnector = xIt.GetValue();
            // The index advances only past a kept link. With links 0, 1 and 2 where 1 is bad,
            // removing 1 puts another link in its place, so index 1 is examined again.
            for (unsigned int u = 0; u < pxConnector->GetNumLinks();)
            {
                Tolva_NG_Link const* pxLink = pxConnector->GetLink(u);
                Tolva_NG_Node const* pxTarget = GetNode(pxLink->m_iTargetNode);
                char const* szFault = nullptr;
                if (!pxTarget)
                    szFault = "its target node is missing";
                else if (!pxTarget->GetInputConnector(pxLink->m_uTargetConnector))
                    szFault = "its target connector is missing";
                else if (pxLink->m_iSourceNode != pxNode->GetHandle() ||
                         pxLink->m_uSourceConnector != pxConnector->GetIdentifier())
                    szFault = "it is held by another connector than its source";
                if (!szFault)
                {
                    ++u;
                    continue;
                }
                // Printed before the removal, as pxLink points at the link about to go.
                Tolva_CommandConsole::Printf("FG2: link %d dropped: %s", pxLink->m_iHandle, szFault);
                pxConnector->RemoveLink(u);
            }
        }
    });
}

void Tolva_FG2::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Order and types must match ReadFromRecord: version, pause flag, then the model as an int.
    rxStream << kiRecordVersion << m_bPaused << static_cast<int>(m_eNetworkingModel);
    Tolva_NodeGraph::WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Factory

Tolva_FG2_NodeFactory::Tolva_FG2_NodeFactory()
{
    // The supported list and the switch in CreateNode are separate, so a new type needs an entry
    // in each. Start and end nodes can be created but are not added to the list here.
    RemoveSupportedType(Tolva_NG_Node::kuTypeHash);
    for (unsigned int uType :
         {Tolva_FG2_Node_ConstantValue::kuTypeHash, Tolva_FG2_Node_RandomValue::kuTypeHash,
          Tolva_FG2_Node_Vector::kuTypeHash, Tolva_FG2_Node_TranslateVector::kuTypeHash,
          Tolva_FG2_Node_TranslateVectorArray::kuTypeHash, Tolva_FG2_Node_ForEachLoop::kuTypeHash,
          Tolva_FG2_Node_AddToVectorArray::kuTypeHash, Tolva_FG2_Node_GetPositionsWithinDistance::kuTypeHash,
          Tolva_FG2_Node_GetVectorComponents::kuTypeHash, Tolva_FG2_Node_Condition::kuTypeHash,
          Tolva_FG2_Node_Expression::kuTypeHash, Tolva_FG2_Node_GetArrayDifference::kuTypeHash,
          Tolva_FG2_Node_SubFlowGraph::kuTypeHash, Tolva_FG2_Node_Delay::kuTypeHash,
          Tolva_FG2_Node_InterpolateValues::kuTypeHash})
        AddSupportedType(uType);
}

// The caller receives a plain new object to own. Null means either an unknown hash or a failed
// allocation, so the result must be checked.
Tolva_FG2_Node* Tolva_FG2_NodeFactory::CreateNode(unsigned int uTypeHash) const
{
    switch (uTypeHash)
    {
    case Tolva_FG2_Node_Start::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_Start();
    case Tolva_FG2_Node_End::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_End();
    case Tolva_FG2_Node_ConstantValue::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_ConstantValue();
    case Tolva_FG2_Node_RandomValue::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_RandomValue();
    case Tolva_FG2_Node_Vector::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_Vector();
    case Tolva_FG2_Node_TranslateVector::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_TranslateVector();
    case Tolva_FG2_Node_TranslateVectorArray::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_TranslateVectorArray();
    case Tolva_FG2_Node_ForEachLoop::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_ForEachLoop();
    case Tolva_FG2_Node_AddToVectorArray::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_AddToVectorArray();
    case Tolva_FG2_Node_GetPositionsWithinDistance::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_GetPositionsWithinDistance();
    case Tolva_FG2_Node_GetVectorComponents::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_GetVectorComponents();
    case Tolva_FG2_Node_Condition::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_Condition();
    case Tolva_FG2_Node_Expression::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_Expression();
    case Tolva_FG2_Node_GetArrayDifference::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_GetArrayDifference();
    case Tolva_FG2_Node_SubFlowGraph::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_SubFlowGraph();
    case Tolva_FG2_Node_Delay::kuTypeHash:
        return new (std::nothrow) Tolva_FG2_Node_Delay();
    case Tolva_FG2_Node_InterpolateValues::kuTypeHash:
    case Tolva_FG2_Node_InterpolateValues::kuVectorsTypeHash:
        // Two hashes share this class, so the constructor is told which one was asked for.
        return new (std::nothrow) Tolva_FG2_Node_InterpolateValues(uTypeHash);
    default:
        return nullptr;
    }
}
