/*
 * Runs an authored conversation as a flow graph that can fill open cast entries from linked
 * gamescene nodes and empty them again afterwards. Update drives the cycle: it polls until a
 * start-when-cast graph has a full cast, calls Execute, and releases the cast once the graph is
 * finished or not executing. m_bTemporaryMappingsFilled records that a cast is held, and both
 * casting and release test it. The dialogue settings are stored ahead of the base graph's record,
 * so reader and writer must keep the same field order.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Collections/Tolva_CollectionHelper_Serialisation.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_DMS_FlowGraphNodes.h"

#include <new>
#include <utility>

Tolva_Dialogue_FlowGraphNodeFactory Tolva_Dialogue_FlowGraph::s_xDefaultNodeFactory;

namespace Tolva_Dialogue_FlowGraph_Local
{
namespace
{
constexpr unsigned int kuDefaultTemplateHash = Tolva_GetHashID("Default");

// An entry that already holds a guid is left out, so with several links a later node fills only
// what earlier ones left open.
bool IsGamesceneCastable(Tolva_Dialogue_CharacterMappingList::Entry const& rxEntry)
{
    return rxEntry.m_bGamesceneFilled && rxEntry.m_uGuid == Tolva_Dialogue_CharacterMappingList::kuGuidNone;
}

// The participant's dialogue character; false when it has none.
bool GetDialogueCharacter(unsigned int uGuid, unsigned int& ruCharacterHash)
{
    Tolva_Entity_Server const* pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    if (!pxEntity)
        return false;
    Tolva_Any_Type xValue;
    if (!pxEntity->GetProperty(Tolva_Dialogue_FlowGraph::kuPropDialogueCharacter, xValue, Tolva_Any_Type()))
        return false;
    Tolva_Hash_ID_Wrapper xHash;
    if (!xValue.GetValue(xHash))
        return false;
    ruCharacterHash = xHash.m_uHash;
    return true;
}

void CopyLinks(Tolva_Collection_Vector<unsigned int>& rxTo, Tolva_Collection_Vector<unsigned int> const& xFrom)
{
    rxTo.Clear();
    for (unsigned int uGuid : xFrom)
        rxTo.PushBack(uGuid);
}
} // namespace
} // namespace Tolva_Dialogue_FlowGraph_Local

// ---------------------------------------------------------------------------
// Factory

Tolva_Dialogue_FlowGraphNodeFactory::Tolva_Dialogue_FlowGraphNodeFactory()
{
    // The types added here must stay in step with the cases in CreateNode; one without a case goes
    // to the base factory.
    RemoveSupportedType(Tolva_FlowGraph_FlowGraphNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_DialogueLineNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_DialogueFlowGraphNode::kuDialogueTypeHash);
    AddSupportedType(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_MusicBranchNode::kuTypeHash);
}

Tolva_FlowGraph_Node* Tolva_Dialogue_FlowGraphNodeFactory::CreateNode(unsigned int uTypeHash) const
{
    switch (uTypeHash)
    {
    case Tolva_FlowGraph_DialogueLineNode::kuTypeHash:
        // The class that owns this type hash is abstract, so the dialogue graph's concrete
        // subclass is created.
        return new (std::nothrow) Tolva_DialogueGraph_DialogueLineNode();
    case Tolva_FlowGraph_DialogueFlowGraphNode::kuDialogueTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_DialogueFlowGraphNode();
    case Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_ActivateTriggerNode();
    case Tolva_FlowGraph_MusicBranchNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_MusicBranchNode();
    default:
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
}

// ---------------------------------------------------------------------------
// Graph

Tolva_Dialogue_FlowGraph::Tolva_Dialogue_FlowGraph()
    : Tolva_FlowGraph(&s_xDefaultNodeFactory), m_uDialogueTemplateHash(Tolva_Dialogue_FlowGraph_Local::kuDefaultTemplateHash)
{
}

Tolva_Dialogue_FlowGraph& Tolva_Dialogue_FlowGraph::operator=(Tolva_Dialogue_FlowGraph const& xSource)
{
    if (this == &xSource)
        return *this;
    Tolva_FlowGraph::operator=(xSource);
    m_xCharacterMappings = xSource.m_xCharacterMappings;
    m_uDialogueTemplateHash = xSource.m_uDialogueTemplateHash;
    m_ucPriority = xSource.m_ucPriority;
    m_uStartBehaviour = xSource.m_uStartBehaviour;
    m_uInterruptBehaviour = xSource.m_uInterruptBehaviour;
    Tolva_Dialogue_FlowGraph_Local::CopyLinks(m_xGS2Links, xSource.m_xGS2Links);
    m_bStartWhenCast = xSource.m_bStartWhenCast;
    return *this;
}

void Tolva_Dialogue_FlowGraph::Execute()
{
    // When Update starts the graph it has just cast it, so the flag prevents a second casting.
    // After a failed cast the graph still runs, with its gamescene entries empty.
    if (!m_bTemporaryMappingsFilled && m_xCharacterMappings.HasAnyGS2Mappings())
        GenerateTemporaryCharacterMappings();
    Tolva_FlowGraph::Execute();
}

void Tolva_Dialogue_FlowGraph::Update()
{
    Tolva_FlowGraph::Update();
    // GenerateTemporaryCharacterMappings comes last because it changes the mappings. On failure it
    // releases whatever it cast, so an idle graph can try again on the next update.
    if (!IsFinished() && !IsExecuting() && m_bStartWhenCast && !m_bTemporaryMappingsFilled &&
        m_xCharacterMappings.HasAnyGS2Mappings() && GenerateTemporaryCharacterMappings())
        Execute();
    // Tested after the start above, so a graph that Execute leaves finished or idle gives up its
    // cast in the same update.
    if ((IsFinished() || !IsExecuting()) && m_bTemporaryMappingsFilled)
        ClearTemporaryCharacterMappings();
}

void Tolva_Dialogue_FlowGraph::DestroyNode(int iHandle)
{
    if (GetNode(iHandle))
        Tolva_FlowGraph::DestroyNode(iHandle);
}

void Tolva_Dialogue_FlowGraph::Clear()
{
    Tolva_FlowGraph::Clear();
    m_xCharacterMappings.m_xEntries.clear();
    m_uDialogueTemplateHash = Tolva_Dialogue_FlowGraph_Local::kuDefaultTemplateHash;
}

// The result says only that the node exists and is occupied, not that an entry was filled.
bool Tolva_Dialogue_FlowGraph::CastFromGamescene(unsigned int uNodeGuid)
{
    using namespace Tolva_Dialogue_FlowGraph_Local;
    Tolva_ServerNode_GS2Node const* pxNode = Tolva_ServerNode_GS2Node::s_xList.FindEntity(uNodeGuid, true);
    if (!pxNode || !pxNode->IsOccupied())
        return false;
    for (Tolva_Dialogue_CharacterMappingList::Entry& rxEntry : m_xCharacterMappings.m_xEntries)
    {
        if (!IsGamesceneCastable(rxEntry))
            continue;
        for (unsigned int u = 0; u < pxNode->GetNumParticipants(); ++u)
        {
            unsigned int const uGuid = pxNode->GetParticipantGuid(u);
            unsigned int uCharacter = 0;
            // With participants 7 and 9 and two any-character entries, the first takes 7; its guid
            // is stored at once, so the second finds 7 in use and takes 9. An entry for a set
            // character compares hashes instead.
            bool const bTakes = rxEntry.m_bAnyCharacter
                                    ? !m_xCharacterMappings.UsesGUID(uGuid)
                                    : GetDialogueCharacter(uGuid, uCharacter) && uCharacter == rxEntry.m_uCharacterHash;
            if (bTakes)
            {
                rxEntry.m_uGuid = uGuid;
                break;
            }
        }
    }
    return true;
}

bool Tolva_Dialogue_FlowGraph::GenerateTemporaryCharacterMappings()
{
    for (unsigned int uNodeGuid : m_xGS2Links)
        CastFromGamescene(uNodeGuid);
    if (m_xCharacterMappings.IsEveryCharacterMapped(false))
    {
        m_bTemporaryMappingsFilled = true;
        return true;
    }
    // A partial cast is undone entirely. Guids left behind would make IsGamesceneCastable reject
    // those entries, and the next attempt could not choose from the participants present by then.
    ReleaseGamesceneEntries();
    return false;
}

void Tolva_Dialogue_FlowGraph::ClearTemporaryCharacterMappings()
{
    ReleaseGamesceneEntries();
    m_bTemporaryMappingsFilled = false;
}

void Tolva_Dialogue_FlowGraph::ReleaseGamesceneEntries()
{
    for (Tolva_Dialogue_CharacterMappingList::Entry& rxEntry : m_xCharacterMappings.m_xEntries)
        if (rxEntry.m_bGamesceneFilled)
            rxEntry.m_uGuid = Tolva_Dialogue_CharacterMappingList::kuGuidNone;
}

bool Tolva_Dialogue_FlowGraph::ReadDialogueFields(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!rxReader.Read(iVersion))
        return false;
    if (iVersion < 0 || iVersion > kiDialogueRecordVersion)
    {
        Tolva_CommandConsole::Printf("Dialogue graph: record version %d is not known\n", iVersion);
        return false;
    }
    // Everything is read into locals and assigned only after the last read succeeds, so a damaged
    // dialogue part leaves these fields as they were.
    Tolva_Dialogue_CharacterMappingList xMappings;
    unsigned int uTemplate = 0;
    if (!xMappings.ReadFromChunkStream(rxReader) || !rxReader.Read(uTemplate))
        return false;
    unsigned char ucPriority = kucDefaultPriority;
    unsigned int uStart = PRIORITY_BEHAVIOUR_RETRY_LINE, uInterrupt = PRIORITY_BEHAVIOUR_CARRY_ON;
    if (iVersion >= 1 && (!rxReader.Read(ucPriority) || !rxReader.Read(uStart) || !rxReader.Read(uInterrupt)))
        return false;
    Tolva_Collection_Vector<unsigned int> xLinks;
    bool bStartWhenCast = false;
    if (iVersion >= 2 && (!Tolva_CollectionHelper_Serialisation::Read(rxReader, xLinks) || !rxReader.ReadBool(bStartWhenCast)))
        return false;
    m_xCharacterMappings = xMappings;
    m_uDialogueTemplateHash = uTemplate;
    SetPriority(ucPriority, uStart, uInterrupt);
    // The priority settings are overwritten for each version, with defaults for version 0. A
    // version 0 or 1 record holds no links or start flag, so the graph keeps the ones it has.
    if (iVersion >= 2)
    {
        m_xGS2Links = std::move(xLinks);
        m_bStartWhenCast = bStartWhenCast;
    }
    return true;
}

bool Tolva_Dialogue_FlowGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    if (!ReadDialogueFields(rxReader))
    {
        Tolva_CommandConsole::Printf("Dialogue graph: damaged record\n");
        return false;
    }
    return Tolva_FlowGraph::ReadFromRecord(rxReader);
}

void Tolva_Dialogue_FlowGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadDialogueFields expects exactly this order and these widths. A new field goes after
    // m_bStartWhenCast, with a higher kiDialogueRecordVersion and a matching version test in the
    // reader.
    rxStream << kiDialogueRecordVersion;
    m_xCharacterMappings.WriteToChunkStream(rxStream);
    rxStream << m_uDialogueTemplateHash << m_ucPriority << m_uStartBehaviour << m_uInterruptBehaviour;
    Tolva_CollectionHelper_Serialisation::Write(rxStream, m_xGS2Links);
    rxStream << m_bStartWhenCast;
    Tolva_FlowGraph::WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Nested dialogue graph

Tolva_FlowGraph_DialogueFlowGraphNode::Tolva_FlowGraph_DialogueFlowGraphNode(Tolva_FlowGraph_DialogueFlowGraphNode const& xOther)
    : Tolva_FlowGraph_FlowGraphNode(xOther, WithoutGraph{})
{
    // The base is built without its graph, which is copied here instead. The cast gives null for a
    // missing graph as well as for another kind, and the new node then has none.
    auto const* pxSource = dynamic_cast<Tolva_Dialogue_FlowGraph const*>(xOther.GetNestedGraph());
    if (!pxSource)
        return;
    // The graph's copy constructor is deleted, so an empty graph is made and assigned to. If
    // allocation fails, null is handed on.
    Tolva_Dialogue_FlowGraph* pxCopy = new (std::nothrow) Tolva_Dialogue_FlowGraph();
    if (pxCopy)
        *pxCopy = *pxSource;
    AdoptNestedGraph(pxCopy);
}

Tolva_FlowGraph_Node* Tolva_FlowGraph_DialogueFlowGraphNode::Clone() const
{
    return new (std::nothrow) Tolva_FlowGraph_DialogueFlowGraphNode(*this);
}

Tolva_FlowGraph* Tolva_FlowGraph_DialogueFlowGraphNode::CreateFlowGraph() { return new (std::nothrow) Tolva_Dialogue_FlowGraph(); }

void Tolva_FlowGraph_DialogueFlowGraphNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    if (GetNestedGraph())
    {
        Tolva_FlowGraph_FlowGraphNode::WriteToChunkStream(rxStream);
        return;
    }
    // Without a graph, a complete record of a default one follows the node's base data: version 2,
    // the "Default" template, priority 100, behaviours 1 and 2, no links and a false start flag.
    WriteVersionAndBase(rxStream, kiRecordVersion);
    Tolva_Dialogue_FlowGraph const xEmpty;
    xEmpty.WriteToChunkStream(rxStream);
}
