/*
 * Implements how flow-graph nodes are made, run, copied and stored. A factory turns a type hash
 * into an empty node, ReadFromRecord fills it from a record, and WriteToChunkStream stores the
 * same fields in the same order, so a change to one side needs the matching change on the other.
 * At run time OnEnterNode does a node's work or starts a wait, OnUpdateNode polls that wait, and
 * Finish names the handle to continue with, where -1 means the first output. A node that returns
 * without calling Finish stays active. Conditions go through one shared helper, and so do messages
 * to the clients.
 */
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cstring>
#include <new>

// The single shared instance of the default node set; its constructor below registers the type
// hashes that its CreateNode adds to the base set.
Tolva_FlowGraph_DefaultNodeFactory Tolva_FlowGraph::s_xDefaultNodeFactory;

namespace Tolva_FlowGraph_Nodes_Local
{
namespace
{
// Whether a condition holds: it yields the bool true (a failed evaluation or
// a value of another type does not hold).
bool Holds(Tolva_Any_Expression const& xCondition, Tolva_Any_Expression::Context const& xContext)
{
    Tolva_Any_Type xResult;
    xCondition.Evaluate(xResult, xContext);
    bool const* pbValue = xResult.GetValuePointer<bool>();
    return pbValue && *pbValue;
}

// Sends a message to every client with the payload words given, from the
// graph's owner, stamped with the server time; nothing when none can be made.
void SendToAllClients(unsigned short usMessageID, void const* pPayload, unsigned int uSize, unsigned int uOwnerGuid)
{
    // The message is created with room for exactly uSize bytes, so the same size must be used for
    // the copy below.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMessageID, uSize, 0, nullptr);
    if (!pxMessage)
        return;
    // The payload is copied into the message before sending, so callers can pass arrays that live
    // on their own stack.
    std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxMessage->uEntityGuid = uOwnerGuid;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace Tolva_FlowGraph_Nodes_Local

namespace TFGN = Tolva_FlowGraph_Nodes_Local;

// ---------------------------------------------------------------------------
// Factories

Tolva_FlowGraph_Node* Tolva_FlowGraph_NodeFactory::CreateNode(unsigned int uTypeHash) const
{
    // The base set that other factories fall back on. An unknown hash and exhausted memory both
    // give null, so a caller can't tell the two apart and has to handle null in either case.
    switch (uTypeHash)
    {
    case Tolva_FlowGraph_StartNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_StartNode();
    case Tolva_FlowGraph_EndNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_EndNode();
    case Tolva_FlowGraph_GuideNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_GuideNode();
    // A second hash for the nested-graph node. The node made here still reports its own kuTypeHash
    // from GetTypeHash, not the hash it was requested by.
    case kuNestedGraphAltTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_FlowGraphNode();
    default:
        return nullptr;
    }
}

// This list and the switch in CreateNode below have to stay in step: a new node type needs an
// entry in both. The types made by the base factory are not registered here.
Tolva_FlowGraph_DefaultNodeFactory::Tolva_FlowGraph_DefaultNodeFactory()
{
    AddSupportedType(Tolva_FlowGraph_PauseNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_RandomNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_ShuffleNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_SendMsgNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_BranchNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_AssignNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_SwitchNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_FlowGraphNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_SoundEventNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_MixersNode::kuTypeHash);
}

Tolva_FlowGraph_Node* Tolva_FlowGraph_DefaultNodeFactory::CreateNode(unsigned int uTypeHash) const
{
    switch (uTypeHash)
    {
    case Tolva_FlowGraph_PauseNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_PauseNode();
    case Tolva_FlowGraph_RandomNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_RandomNode();
    case Tolva_FlowGraph_ShuffleNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_ShuffleNode();
    case Tolva_FlowGraph_SendMsgNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_SendMsgNode();
    case Tolva_FlowGraph_BranchNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_BranchNode();
    case Tolva_FlowGraph_AssignNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_AssignNode();
    case Tolva_FlowGraph_SwitchNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_SwitchNode();
    case Tolva_FlowGraph_FlowGraphNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_FlowGraphNode();
    case Tolva_FlowGraph_SoundEventNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_SoundEventNode();
    case Tolva_FlowGraph_MixersNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_MixersNode();
    default:
        // Hashes outside the default set go to the base factory, which knows start, end, guide and
        // the alternative nested-graph hash, and gives null for the rest.
        return Tolva_FlowGraph_NodeFactory::CreateNode(uTypeHash);
    }
}

// ---------------------------------------------------------------------------
// Nested graph

Tolva_FlowGraph_FlowGraphNode::Tolva_FlowGraph_FlowGraphNode(Tolva_FlowGraph_FlowGraphNode const& xOther)
    : NodeType(xOther)
{
    // Each node deletes its nested graph, so a copy needs a graph of its own and must not share
    // the pointer. If memory runs out the copy simply has no graph, a state that the hooks below
    // check for.
    if (!xOther.m_pxNestedGraph)
        return;
    m_pxNestedGraph = new (std::nothrow) Tolva_FlowGraph(nullptr);
    if (m_pxNestedGraph)
        *m_pxNestedGraph = *xOther.m_pxNestedGraph;
}

Tolva_FlowGraph_FlowGraphNode::~Tolva_FlowGraph_FlowGraphNode() { delete m_pxNestedGraph; }

// Takes ownership of pxGraph, which may be null to leave the node without a graph. It must not be
// the graph already held, because that one is deleted first.
void Tolva_FlowGraph_FlowGraphNode::AdoptNestedGraph(Tolva_FlowGraph* pxGraph)
{
    delete m_pxNestedGraph;
    m_pxNestedGraph = pxGraph;
}

Tolva_FlowGraph* Tolva_FlowGraph_FlowGraphNode::CreateFlowGraph() { return new (std::nothrow) Tolva_FlowGraph(nullptr); }

// Only starts the nested graph. Even one that ends at once keeps this node active until the next
// update, where the finished check is made.
void Tolva_FlowGraph_FlowGraphNode::OnEnterNode()
{
    if (m_pxNestedGraph)
        m_pxNestedGraph->Execute();
}

void Tolva_FlowGraph_FlowGraphNode::OnUpdateNode()
{
    if (!m_pxNestedGraph)
        return;
    // Update comes before the check, so a nested graph that reaches its end in this update also
    // finishes the node in this update. Without a nested graph the node never gets this far and
    // stays active.
    m_pxNestedGraph->Update();
    if (m_pxNestedGraph->IsFinished())
        Finish(-1);
}

void Tolva_FlowGraph_FlowGraphNode::OnExitNode()
{
    if (m_pxNestedGraph)
        m_pxNestedGraph->Stop();
}

// Passes the message down and reports whether the nested graph handled it; false when there is no
// nested graph.
bool Tolva_FlowGraph_FlowGraphNode::HandleMessage(Tolva_Message const* pxMessage)
{
    return m_pxNestedGraph && m_pxNestedGraph->HandleMessage(pxMessage);
}

bool Tolva_FlowGraph_FlowGraphNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    if (!NodeType::ReadFromRecord(rxReader))
        return false;
    // Made through the virtual call, so a derived node type reads into its own graph class. The
    // old graph is deleted only once the new one exists, so failed allocation leaves the node with
    // the graph it had.
    Tolva_FlowGraph* pxGraph = CreateFlowGraph();
    if (!pxGraph)
        return false;
    delete m_pxNestedGraph;
    m_pxNestedGraph = pxGraph;
    // Parent and owner are set before the nested record is read, so they are already in place for
    // whatever the nested nodes do while reading. If that read fails, the node keeps the partly
    // read graph and returns false.
    pxGraph->SetParentGraph(GetGraph());
    pxGraph->m_uOwnerGuid = GetOwnerGuid();
    return pxGraph->ReadFromRecord(rxReader);
}

void Tolva_FlowGraph_FlowGraphNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    NodeType::WriteToChunkStream(rxStream);
    if (m_pxNestedGraph)
        m_pxNestedGraph->WriteToChunkStream(rxStream);
    else
    {
        // A node without a graph stores an empty one, so its record still reads.
        Tolva_FlowGraph const xEmpty(nullptr);
        xEmpty.WriteToChunkStream(rxStream);
    }
}

// ---------------------------------------------------------------------------
// Pause

float Tolva_FlowGraph_PauseNode::GetCurrentTime() const
{
    // The start time and the later comparisons must come from the same clock, so the scaled flag
    // should not change during a wait.
    return m_bUseScaledTime ? Tolva_Timers::GetLocalScaledTime() : Tolva_Timers::GetLocalUnscaledTime();
}

void Tolva_FlowGraph_PauseNode::OnEnterNode()
{
    // In this mode no start time is taken: the wait ends by the graph being resumed, not by the
    // clock.
    if (m_bPauseGraph)
    {
        if (GetGraph())
            GetGraph()->Pause();
        return;
    }
    m_fStartTime = GetCurrentTime();
}

void Tolva_FlowGraph_PauseNode::OnUpdateNode()
{
    // With a start at 12.0 and a duration of 1.5, the first update at 13.5 or later finishes. A
    // duration of zero or less finishes at the first update. In pause-graph mode the first update
    // that arrives is itself the sign that the graph runs again.
    if (m_bPauseGraph || GetCurrentTime() - m_fStartTime >= m_fDuration)
        Finish(-1);
}

bool Tolva_FlowGraph_PauseNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    // Values are read into locals first, so a record that breaks off leaves this node's own fields
    // as they were.
    float fElapsed = -1.0f, fDuration = 1.0f;
    bool bScaled = true, bPauseGraph = false;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.Read(fElapsed) ||
        !rxReader.Read(fDuration) || !rxReader.ReadBool(bScaled) || !rxReader.ReadBool(bPauseGraph))
        return false;
    // Version 0 records also hold the elapsed word, so it has to be read to keep the following
    // fields aligned, but its value is dropped.
    if (iVersion == 0)
        fElapsed = -1.0f;
    m_fDuration = fDuration;
    m_bUseScaledTime = bScaled;
    m_bPauseGraph = bPauseGraph;
    // Turns elapsed time back into a start time on the current clock: 3 seconds elapsed, read at
    // time 100, gives a start of 97, so the wait goes on where it was. A negative value means not
    // started, kept as 0.
    m_fStartTime = fElapsed >= 0.0f ? GetCurrentTime() - fElapsed : 0.0f;
    return true;
}

void Tolva_FlowGraph_PauseNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    // Elapsed time is stored instead of the start time because the clock may show something else
    // when the record is read. A start of 0 is stored as -1, the mark for not started.
    float const fElapsed = m_fStartTime > 0.0f ? GetCurrentTime() - m_fStartTime : -1.0f;
    rxStream << fElapsed << m_fDuration << m_bUseScaledTime << m_bPauseGraph;
}

// ---------------------------------------------------------------------------
// Random

Tolva_FlowGraph_RandomNode::Tolva_FlowGraph_RandomNode(Tolva_FlowGraph_RandomNode const& xOther) : NodeType(xOther)
{
    // Every weight, as read: the sum decides the draw, so a copy that lost
    // some would choose differently from its source.
    if (!m_xWeights.Reserve(xOther.m_xWeights.GetCount()))
        return;
    for (float fWeight : xOther.m_xWeights)
        m_xWeights.PushBack(fWeight);
}

float Tolva_FlowGraph_RandomNode::CalcTotalWeight() const
{
    float fTotal = 0.0f;
    for (float fWeight : m_xWeights)
        fTotal += fWeight;
    return fTotal;
}

void Tolva_FlowGraph_RandomNode::OnEnterNode()
{
    // With no outputs there is nothing to choose, so the node stays active without drawing a
    // random number.
    if (GetNumOutputs() == 0)
        return;
    float const fTotal = CalcTotalWeight();
    // (output >> 1) × 2^-31 in double stays below 1 for every draw.
    double const dUnit = static_cast<double>(Tolva_Random::s_xSharedGenerator.Step() >> 1) * (1.0 / 2147483648.0);
    // Weights 1, 2 and 1 give a total of 4. A draw of 0x80000000 gives a unit of 0.5 and a target
    // of 2.0; the running sum is 1, then 3, so output 1 is chosen.
    float const fTarget = static_cast<float>(dUnit * fTotal);
    unsigned int uIndex = 0;
    if (!m_xWeights.IsEmpty())
    {
        float fRunning = 0.0f;
        // The sum runs in the same order as in CalcTotalWeight, so for ordinary weights the last
        // step reaches the total and the search ends inside the list, even if rounding lifts the
        // target to the total. Without weights the index stays 0.
        for (uIndex = 0; uIndex < m_xWeights.GetCount(); ++uIndex)
        {
            fRunning += m_xWeights[uIndex];
            if (fRunning >= fTarget)
                break;
        }
    }
    Finish(GetOutput(uIndex));
}

bool Tolva_FlowGraph_RandomNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    unsigned int uCount = 0;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.Read(uCount) ||
        !rxReader.HasRoomFor(uCount, 4))
        return false;
    m_xWeights.Clear();
    // Room for the usual count at once; a longer list grows as its weights
    // arrive, so a damaged count never sizes an allocation.
    if (!m_xWeights.Reserve(uCount < kuMaxOutputs ? uCount : kuMaxOutputs))
        return false;
    // Order matters, since a weight's place in the list decides its output. A failure part way
    // returns false with the weights read so far still in the list.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        float fWeight = 0.0f;
        if (!rxReader.Read(fWeight) || !m_xWeights.PushBack(fWeight))
            return false;
    }
    return true;
}

void Tolva_FlowGraph_RandomNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_xWeights.GetCount();
    for (float fWeight : m_xWeights)
        rxStream << fWeight;
}

// ---------------------------------------------------------------------------
// Shuffle

void Tolva_FlowGraph_ShuffleNode::OnEnterNode()
{
    // Each entry takes one step through the order, so a pass over all outputs needs as many
    // entries as there are outputs. The position is kept in the node between entries.
    int const iCount = static_cast<int>(GetNumOutputs());
    if (iCount == 0)
        return;
    // A copy (or a node given outputs since) builds its order now.
    if (m_xTraversal.GetCount() != iCount)
        m_xTraversal.Recreate(iCount);
    else if (m_xTraversal.IsComplete())
        m_xTraversal.Restart();
    int const iIndex = m_xTraversal.GetNext();
    // A negative index means the traversal had nothing to give; the node then leaves by its first
    // output instead of stalling.
    Finish(iIndex < 0 ? -1 : GetOutput(static_cast<unsigned int>(iIndex)));
}

bool Tolva_FlowGraph_ShuffleNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    if (!NodeType::ReadFromRecord(rxReader))
        return false;
    // The base record has to be read first, because the order is built for the number of outputs
    // it brings.
    m_xTraversal.Recreate(static_cast<int>(GetNumOutputs()));
    return true;
}

// ---------------------------------------------------------------------------
// Send message

void Tolva_FlowGraph_SendMsgNode::OnEnterNode()
{
    m_xMessageBlock.SendMessages(GetOwnerGuid(), 0.0f);
    // Sending may set off handlers that make the graph leave this node, so it finishes only if it
    // is still the active one.
    if (IsActivated())
        Finish(-1);
}

bool Tolva_FlowGraph_SendMsgNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return NodeType::ReadFromRecord(rxReader) && m_xMessageBlock.ReadFromRecord(rxReader, false);
}

void Tolva_FlowGraph_SendMsgNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    NodeType::WriteToChunkStream(rxStream);
    m_xMessageBlock.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Branch and assign

void Tolva_FlowGraph_BranchNode::OnEnterNode()
{
    bool const bHolds = TFGN::Holds(m_xCondition, GetExpressionContext());
    // The comparison covers all four cases. With true first, a condition that holds takes output 0
    // and one that doesn't takes 1; without it, the two are swapped. A condition that can't be
    // evaluated counts as not holding, so the branch still moves on.
    Finish(GetOutput(bHolds == m_bTrueFirst ? 0u : 1u));
}

bool Tolva_FlowGraph_BranchNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return NodeType::ReadFromRecord(rxReader) && rxReader.ReadBool(m_bTrueFirst) &&
           m_xCondition.ReadFromRecord(rxReader);
}

void Tolva_FlowGraph_BranchNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    NodeType::WriteToChunkStream(rxStream);
    rxStream << m_bTrueFirst;
    m_xCondition.WriteToChunkStream(rxStream);
}

void Tolva_FlowGraph_AssignNode::OnEnterNode()
{
    Tolva_Any_Type xDropped;
    // The result is dropped and failure is not checked: the expression is run for its side effect,
    // and the graph continues either way.
    m_xExpression.Evaluate(xDropped, GetExpressionContext());
    Finish(-1);
}

bool Tolva_FlowGraph_AssignNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return NodeType::ReadFromRecord(rxReader) && m_xExpression.ReadFromRecord(rxReader);
}

void Tolva_FlowGraph_AssignNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    NodeType::WriteToChunkStream(rxStream);
    m_xExpression.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Switch

namespace Tolva_FlowGraph_Nodes_Local
{
namespace
{
// Smallest case record: an expression without a tree (version, flag, one
// trailing word) and the handle.
constexpr unsigned int kuMinCaseBytes = 4 + 1 + 4 + 4;
} // namespace
} // namespace Tolva_FlowGraph_Nodes_Local

Tolva_FlowGraph_SwitchNode::Tolva_FlowGraph_SwitchNode(Tolva_FlowGraph_SwitchNode const& xOther)
    : NodeType(xOther), m_bHasDefault(xOther.m_bHasDefault)
{
    // SetNumCases starts from the members' defaults of no cases. If it fails the copy has none,
    // and the count of 0 keeps the loops over cases from touching the array.
    if (!SetNumCases(xOther.m_uNumCases))
        return;
    for (unsigned int u = 0; u < m_uNumCases; ++u)
    {
        m_pxCases[u].m_xCondition = xOther.m_pxCases[u].m_xCondition;
        m_pxCases[u].m_iHandle = xOther.m_pxCases[u].m_iHandle;
    }
}

bool Tolva_FlowGraph_SwitchNode::SetNumCases(unsigned int uCount)
{
    // The pointer and count are cleared before allocating, so they agree even when memory runs
    // out. Old cases are lost in any event, and pointers from GetCase become invalid.
    delete[] m_pxCases;
    m_pxCases = nullptr;
    m_uNumCases = 0;
    if (uCount == 0)
        return true;
    m_pxCases = new (std::nothrow) Case[uCount];
    if (!m_pxCases)
        return false;
    m_uNumCases = uCount;
    return true;
}

void Tolva_FlowGraph_SwitchNode::PostClone()
{
    // The copied case handles still refer to nodes by their handles in the source graph, so each
    // is translated to the new graph's handle. This must run once per clone, since a second pass
    // would translate handles that are already new.
    NodeType::PostClone();
    if (!GetGraph())
        return;
    for (unsigned int u = 0; u < m_uNumCases; ++u)
        m_pxCases[u].m_iHandle = GetGraph()->GetNewHandle(m_pxCases[u].m_iHandle);
}

bool Tolva_FlowGraph_SwitchNode::FinishOnFirstHolding(unsigned int uCount)
{
    Tolva_Any_Expression::Context const& xContext = GetExpressionContext();
    // Both limits are needed, because the outputs and the cases are counted separately and may
    // differ. Cases are tried in order, so when several hold the lowest index wins.
    for (unsigned int u = 0; u < uCount && u < m_uNumCases; ++u)
    {
        if (TFGN::Holds(m_pxCases[u].m_xCondition, xContext))
        {
            Finish(m_pxCases[u].m_iHandle);
            return true;
        }
    }
    return false;
}

void Tolva_FlowGraph_SwitchNode::OnEnterNode()
{
    unsigned int const uOutputs = GetNumOutputs();
    // With a default, the last output's case is left out of the test on entry: for 3 outputs,
    // cases 0 and 1 are tried, and case 2 is taken without evaluating its condition if neither
    // holds.
    unsigned int const uTried = m_bHasDefault && uOutputs > 0 ? uOutputs - 1 : uOutputs;
    if (FinishOnFirstHolding(uTried))
        return;
    // The default case; a switch whose cases stop short of it waits like one without.
    if (m_bHasDefault && uOutputs > 0 && uOutputs - 1 < m_uNumCases)
        Finish(m_pxCases[uOutputs - 1].m_iHandle);
}

// Reached while no case has been taken. Unlike on entry, the last case is tested by its condition
// here, even when the node has a default.
void Tolva_FlowGraph_SwitchNode::OnUpdateNode() { FinishOnFirstHolding(GetNumOutputs()); }

bool Tolva_FlowGraph_SwitchNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uCount = 0;
    // One case per output, so never more than 16: a larger count is damage,
    // refused before anything is allocated for it.
    if (!NodeType::ReadFromRecord(rxReader) || !rxReader.Read(uCount) || uCount > kuMaxOutputs ||
        !rxReader.HasRoomFor(uCount, TFGN::kuMinCaseBytes) || !SetNumCases(uCount))
        return false;
    // Each case is an expression followed by its handle, the order in which WriteToChunkStream
    // stores them.
    for (unsigned int u = 0; u < uCount; ++u)
        if (!m_pxCases[u].m_xCondition.ReadFromRecord(rxReader) || !rxReader.Read(m_pxCases[u].m_iHandle))
            return false;
    return rxReader.ReadBool(m_bHasDefault);
}

void Tolva_FlowGraph_SwitchNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    NodeType::WriteToChunkStream(rxStream);
    // One case per output; outputs without a case store an empty one.
    unsigned int const uCount = GetNumOutputs();
    // The number of outputs is written, not the number of cases. A node with 3 outputs and 2 cases
    // stores 3 records, the last with an empty expression and handle -1; cases beyond the outputs
    // are not stored.
    rxStream << uCount;
    Tolva_Any_Expression const xEmpty;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        bool const bHas = u < m_uNumCases;
        (bHas ? m_pxCases[u].m_xCondition : xEmpty).WriteToChunkStream(rxStream);
        rxStream << (bHas ? m_pxCases[u].m_iHandle : -1);
    }
    rxStream << m_bHasDefault;
}

// ---------------------------------------------------------------------------
// Sound event

Tolva_FlowGraph_SoundEventNode::Tolva_FlowGraph_SoundEventNode(Tolva_FlowGraph_SoundEventNode const& xOther)
    : NodeType(xOther), m_bWait(xOther.m_bWait), m_uEventHash(xOther.m_uEventHash),
      m_uPositionGuid(xOther.m_uPositionGuid)
{
}

Tolva_FlowGraph_SoundEventNode::~Tolva_FlowGraph_SoundEventNode()
{
    Tolva_Sound_Event_System::FinishedWithHandle(m_iPlayingHandle);
}

void Tolva_FlowGraph_SoundEventNode::OnEnterNode()
{
    // A handle other than -1 means a sound is still held from before, so entering again doesn't
    // start a second one over it.
    if (m_iPlayingHandle != -1)
        return;
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(m_uEventHash);
    // An unknown event starts nothing and leaves the handle at -1, so the next update finishes the
    // node and the graph doesn't hang on it.
    if (!pxEvent)
        return;
    Tolva_Vector_3 xPosition;
    if (!pxEvent->PlaysWithoutPosition())
    {
        Tolva_Entity_Renderable const* pxEntity = m_uPositionGuid != TOLVA_GUID_NONE
                                                      ? Tolva_Entity_Renderable::s_xList.FindEntity(m_uPositionGuid, true)
                                                      : nullptr;
        // A default vector stands for no position, so an entity found at exactly that place is
        // treated like one not found, and the listener's position is used. If there is no listener
        // either, the event goes out without a position.
        if (pxEntity && pxEntity->GetCurrentPosition() != Tolva_Vector_3())
            xPosition = pxEntity->GetCurrentPosition();
        else if (Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0))
            xPosition = pxListener->GetPosition();
    }
    bool const bHasPosition = xPosition != Tolva_Vector_3();
    Tolva_FlowGraph const* pxGraph = GetGraph();
    if (pxGraph && pxGraph->GetNetworkingModel() != Tolva_FlowGraph::NETWORKING_MODEL_SEND)
    {
        // The handle's address is passed only when the node should wait. Otherwise it stays at -1,
        // and the node finishes at the next update while the sound is no longer tied to it.
        Tolva_Sound_Event_System::PlayEvent(pxEvent, m_bWait ? &m_iPlayingHandle : nullptr,
                                            bHasPosition ? &xPosition : nullptr, 1.0f, TOLVA_GUID_NONE, 1.0f);
        return;
    }
    // Four words, 16 bytes: the event hash, then x, y and z as raw float bits. A default vector is
    // sent when no position was found. Nothing fills the handle on this path, so the node doesn't
    // wait for the clients' sounds even when wait is set.
    unsigned int auPayload[4] = {m_uEventHash, 0u, 0u, 0u};
    std::memcpy(&auPayload[1], &xPosition.x, 4);
    std::memcpy(&auPayload[2], &xPosition.y, 4);
    std::memcpy(&auPayload[3], &xPosition.z, 4);
    TFGN::SendToAllClients(Tolva_Network::kusMsgPlaySoundEvent, auPayload, sizeof auPayload, GetOwnerGuid());
}

void Tolva_FlowGraph_SoundEventNode::OnUpdateNode()
{
    // A handle of -1 means there is nothing to wait for: no wait was asked for, the event was
    // unknown, or it was sent to the clients.
    if (m_iPlayingHandle != -1)
    {
        if (Tolva_Sound_Event_System::IsPlaying(m_iPlayingHandle))
            return;
        Tolva_Sound_Event_System::FinishedWithHandle(m_iPlayingHandle);
    }
    Finish(-1);
}

// If the node is left while it waits, for example because the graph is stopped, this ends the
// sound it holds.
void Tolva_FlowGraph_SoundEventNode::OnExitNode() { Tolva_Sound_Event_System::Stop(m_iPlayingHandle, -1.0f, true); }

bool Tolva_FlowGraph_SoundEventNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    unsigned int uHash = 0, uGuid = TOLVA_GUID_NONE;
    bool bWait = false;
    // The guid is read only from version 1 on; a version 0 record ends before it, and the position
    // entity stays at none.
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.Read(uHash) ||
        !rxReader.ReadBool(bWait) || (iVersion >= 1 && !rxReader.Read(uGuid)))
        return false;
    m_uEventHash = uHash;
    m_bWait = bWait;
    m_uPositionGuid = uGuid;
    return true;
}

void Tolva_FlowGraph_SoundEventNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_uEventHash << m_bWait << m_uPositionGuid;
}

// ---------------------------------------------------------------------------
// Mixers

void Tolva_FlowGraph_MixersNode::OnEnterNode()
{
    Tolva_FlowGraph const* pxGraph = GetGraph();
    // Narrower than the sound-event test: a graph with any other model, or a node without a graph,
    // sends to the clients and changes nothing here directly.
    if (pxGraph && pxGraph->GetNetworkingModel() == Tolva_FlowGraph::NETWORKING_MODEL_LOCAL)
    {
        if (m_bUnqueue)
            Tolva_Sound_Mixer_System::UnqueuePreset(m_uPresetHash, m_fFadeTime);
        else
            Tolva_Sound_Mixer_System::QueuePreset(m_uPresetHash, m_fFadeTime, m_fDuration);
    }
    else
    {
        // The hash and the raw bits of the fade time, 8 bytes, laid out alike for the queue and
        // the unqueue message.
        unsigned int auPayload[2] = {m_uPresetHash, 0u};
        std::memcpy(&auPayload[1], &m_fFadeTime, 4);
        TFGN::SendToAllClients(m_bUnqueue ? Tolva_Network::kusMsgUnqueueMixerPreset : Tolva_Network::kusMsgQueueMixerPreset,
                               auPayload, sizeof auPayload, GetOwnerGuid());
    }
    // Queuing is fire and forget: the node moves on at once and doesn't wait for the fade or the
    // duration.
    Finish(-1);
}

bool Tolva_FlowGraph_MixersNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    unsigned int uHash = 0;
    float fFade = -1.0f, fDuration = -1.0f;
    bool bUnqueue = false;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.Read(uHash) || !rxReader.Read(fFade) ||
        !rxReader.Read(fDuration) || !rxReader.ReadBool(bUnqueue))
        return false;
    // The fields are set together only after the whole record was read, so a short record leaves
    // the previous preset in place.
    SetPreset(uHash, fFade, fDuration, bUnqueue);
    return true;
}

void Tolva_FlowGraph_MixersNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_uPresetHash << m_fFadeTime << m_fDuration << m_bUnqueue;
}
