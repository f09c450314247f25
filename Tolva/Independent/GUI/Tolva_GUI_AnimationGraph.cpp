/*
 * Reads, writes and builds graphs of animation states. The graph reader runs the base node-graph
 * reader, which gets its nodes through the shared factory, and then reads its own name and default
 * node. A state owns its overrides and transition timelines through raw pointers, freed when it is
 * destroyed. Readers accept older versions and branch on the stored number, while writers emit the
 * newest one, so a read followed by a write upgrades a record. The order of fields in each reader
 * and its writer must change together, with a new version number.
 */
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace Tolva_GUI_AnimationGraph_Local
{
namespace
{
// The smallest stored override (version, target, kind, then an empty
// texture name), transition (target index, a timeline without curves) and
// legacy entry.
constexpr unsigned int kuMinOverrideBytes = 4 + 4 + 4 + 4;
// Target index 4, timeline version 4, four curve-present flags taken as a byte each, duration 4:
// 16 bytes. A longer timeline record needs this sum revised.
constexpr unsigned int kuMinTransitionBytes = 4 + 4 + 4 + 4;
constexpr unsigned int kuLegacyEntryBytes = 8;

// Returns false in every case, so that a caller can report and fail in one return statement.
bool Refuse(char const* szWhat)
{
    Tolva_CommandConsole::Printf("GUI: animation %s record refused", szWhat);
    return false;
}

bool CountPastBytes(char const* szWhat, unsigned int uCount)
{
    Tolva_CommandConsole::Printf("GUI: %u animation %s cannot fit in the record", uCount, szWhat);
    return false;
}
} // namespace
} // namespace Tolva_GUI_AnimationGraph_Local

// ---------------------------------------------------------------------------
// Node

Tolva_GUI_AnimationNode::~Tolva_GUI_AnimationNode() { Clear(); }

// The containers hold plain pointers, so the objects must be deleted before the containers forget
// them.
void Tolva_GUI_AnimationNode::Clear()
{
    for (Tolva_GUI_PropertyOverride* pxOverride : m_xOverrides)
        delete pxOverride;
    m_xOverrides.Clear();
    for (auto xIt = m_xTransitions.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_xTransitions.Clear();
}

// Find gives the address of the stored pointer, so a missing target has to be told apart before it
// is dereferenced.
Tolva_GUI_AnimationTimeline const* Tolva_GUI_AnimationNode::FindTransition(int iTargetNode) const
{
    Tolva_GUI_AnimationTimeline* const* ppxTimeline = m_xTransitions.Find(iTargetNode);
    return ppxTimeline ? *ppxTimeline : nullptr;
}

// False means that the timeline is gone or was null, so the caller must not touch the pointer
// afterwards.
bool Tolva_GUI_AnimationNode::AddTransition(int iTargetNode, Tolva_GUI_AnimationTimeline* pxTimeline)
{
    if (!pxTimeline)
        return false;
    if (!m_xTransitions.Insert(iTargetNode, pxTimeline))
    {
        delete pxTimeline;
        return false;
    }
    return true;
}

// The list stores pointers, so the reference stays good while further overrides are added, until
// the node is destroyed.
Tolva_GUI_PropertyOverride& Tolva_GUI_AnimationNode::AddOverride()
{
    Tolva_GUI_PropertyOverride* pxOverride = new Tolva_GUI_PropertyOverride();
    m_xOverrides.PushBack(pxOverride);
    return *pxOverride;
}

// After a failure the overrides and transitions already stored stay in the node, and its
// destructor frees them.
bool Tolva_GUI_AnimationNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace Tolva_GUI_AnimationGraph_Local;
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return Refuse("state");
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("GUI: animation state version %u is newer than this build reads", uVersion);
        return false;
    }
    if (!Tolva_NG_Node::ReadFromRecord(rxReader))
        return false;
    // Version 0 has four extra bytes between the base record and the name; without the skip they
    // would be taken for the start of the name.
    if (uVersion == 0)
        rxReader.Skip(4);
    unsigned int uCount = 0;
    if (!rxReader.ReadString(m_xName) || !rxReader.Read(uCount))
        return Refuse("state");
    // The count is checked before the loop so that a damaged one cannot start a long run of
    // allocations: 1000 overrides need at least 16000 bytes left.
    if (!rxReader.HasRoomFor(uCount, kuMinOverrideBytes))
        return CountPastBytes("overrides", uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUI_PropertyOverride* pxOverride = new (std::nothrow) Tolva_GUI_PropertyOverride();
        if (!pxOverride || !pxOverride->ReadFromRecord(rxReader))
        {
            delete pxOverride;
            return Refuse("state");
        }
        // The node owns the override only once the list has taken it; until then a failure must
        // delete it here.
        if (!m_xOverrides.PushBack(pxOverride))
        {
            delete pxOverride;
            return Refuse("state");
        }
    }
    if (uVersion == 2)
    {
        if (!rxReader.Read(uCount))
            return Refuse("state");
        if (!rxReader.HasRoomFor(uCount, kuMinTransitionBytes))
            return CountPastBytes("transitions", uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uTarget = 0;
            if (!rxReader.Read(uTarget))
                return Refuse("state");
            // The timeline is read in full before its target is looked up, so the reader stands at
            // the next transition even if this one is a duplicate.
            Tolva_GUI_AnimationTimeline* pxTimeline = new (std::nothrow) Tolva_GUI_AnimationTimeline();
            if (!pxTimeline || !pxTimeline->ReadFromRecord(rxReader))
            {
                delete pxTimeline;
                return Refuse("state");
            }
            // A second timeline for one target is dropped; the first stays.
            AddTransition(static_cast<int>(uTarget), pxTimeline);
        }
        return true;
    }
    // Older states end with a table no longer used: read past it. Its own
    // damage is reported but leaves the state as read.
    unsigned int uLegacyVersion = 0;
    // The table is passed over in one skip of count times 8 bytes. The product is tested in 64
    // bits first, because a count of 0x20000000 would wrap to 0 in 32 bits and skip nothing.
    if (!rxReader.Read(uLegacyVersion) || !rxReader.Read(uCount))
        Tolva_CommandConsole::Printf("GUI: animation state's legacy table cut short");
    else if (!rxReader.HasRoomFor(uCount, kuLegacyEntryBytes))
        CountPastBytes("legacy entries", uCount);
    else if (1ull * uCount * kuLegacyEntryBytes > 0xFFFFFFFFull || !rxReader.Skip(uCount * kuLegacyEntryBytes))
        Tolva_CommandConsole::Printf("GUI: animation state's legacy table cut short");
    return true;
}

// No legacy table is written, since version 2 ends with the transitions.
void Tolva_GUI_AnimationNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    Tolva_NG_Node::WriteToChunkStream(rxStream);
    rxStream.WriteString(m_xName);
    rxStream << m_xOverrides.GetCount();
    for (Tolva_GUI_PropertyOverride const* pxOverride : m_xOverrides)
        pxOverride->WriteToChunkStream(rxStream);
    // In target order, so that a state reads back and writes the same bytes.
    std::vector<std::pair<int, Tolva_GUI_AnimationTimeline const*>> xInOrder;
    xInOrder.reserve(m_xTransitions.GetCount());
    for (auto xIt = m_xTransitions.Begin(); xIt.IsValid(); xIt.Next())
        xInOrder.emplace_back(xIt.GetKey(), xIt.GetValue());
    std::sort(xInOrder.begin(), xInOrder.end(),
              [](auto const& rxA, auto const& rxB) { return rxA.first < rxB.first; });
    rxStream << static_cast<unsigned int>(xInOrder.size());
    for (auto const& rxEntry : xInOrder)
    {
        // The cast is undone by the reader's cast to int, so a target of -1 travels as 0xFFFFFFFF
        // and comes back as -1.
        rxStream << static_cast<unsigned int>(rxEntry.first);
        rxEntry.second->WriteToChunkStream(rxStream);
    }
}

// ---------------------------------------------------------------------------
// Factory

Tolva_GUI_NodeFactory::Tolva_GUI_NodeFactory()
{
    // The inherited plain node type is withdrawn because CreateNode would return null for it.
    RemoveSupportedType(Tolva_NG_Node::kuTypeHash);
    AddSupportedType(Tolva_GUI_AnimationNode::kuTypeHash);
}

// Null stands both for an unknown type and for a failed allocation.
Tolva_NG_Node* Tolva_GUI_NodeFactory::CreateNode(unsigned int uTypeHash) const
{
    return uTypeHash == Tolva_GUI_AnimationNode::kuTypeHash ? new (std::nothrow) Tolva_GUI_AnimationNode() : nullptr;
}

// ---------------------------------------------------------------------------
// Graph

Tolva_GUI_NodeFactory const Tolva_GUI_AnimationGraph::g_xNodeFactory;

Tolva_GUI_AnimationGraph::Tolva_GUI_AnimationGraph() { SetNodeFactory(&g_xNodeFactory); }

// The downcast is unchecked and relies on the factory making no other node type. Another type
// added there would break it.
Tolva_GUI_AnimationNode* Tolva_GUI_AnimationGraph::GetAnimNode(int iIndex) const
{
    return static_cast<Tolva_GUI_AnimationNode*>(const_cast<Tolva_NG_Node*>(GetNode(iIndex)));
}

bool Tolva_GUI_AnimationGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace Tolva_GUI_AnimationGraph_Local;
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return Refuse("graph");
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("GUI: animation graph version %u is newer than this build reads", uVersion);
        return false;
    }
    // The states that read are kept whatever the node graph reports; only a
    // record cut short (its name cannot follow) refuses the graph.
    Tolva_NodeGraph::ReadFromRecord(rxReader);
    rxReader.ReadString(m_xName);
    // Version 0 has no default node, so the member keeps its value, -1 in a new graph.
    if (uVersion >= 1)
        rxReader.Read(m_iDefaultNode);
    // The results of the reads above are ignored because this one check of the reader covers them.
    return rxReader.IsOk() || Refuse("graph");
}

void Tolva_GUI_AnimationGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    Tolva_NodeGraph::WriteToChunkStream(rxStream);
    rxStream.WriteString(m_xName);
    rxStream << m_iDefaultNode;
}
