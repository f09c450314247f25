/*
 * Loads authored reactions, looks up the one an event calls for, and runs a private copy of its
 * flow graph for an actor. The registry owns reactions keyed by identifier, and each reaction owns
 * a template graph. Executing one copies that template into a map, which owns the copy, updates it
 * once a frame and deletes it when it finishes. The map also keeps the sorted event table and can
 * save and reload its running graphs. Template graphs, running copies and reloaded graphs share
 * one node factory, so the same node types can be built everywhere.
 */
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>

namespace ZT_AIReaction_Local
{
namespace
{
// The fewest bytes one reaction record (version, identifier, has graph) and
// one running reaction (identifier, a graph's version, paused, node count,
// guid) can take: what a stored count is checked against.
constexpr unsigned int kuMinReactionBytes = 9;
// The parts add up as 4 + 4 + 1 + 4 + 4 = 17. It is a lower bound, since a graph with nodes takes
// more, so passing the check does not prove the record is complete.
constexpr unsigned int kuMinRunningBytes = 17;
} // namespace
} // namespace ZT_AIReaction_Local

// ---- Node factory -----------------------------------------------------------

ZT_AIReaction_Element_Factory::ZT_AIReaction_Element_Factory()
{
    // The types registered here are the ones CreateNode has cases for; a new reaction node type
    // needs a change in both places.
    AddSupportedType(ZT_AIReactionFlowGraph_PushBTNode::kuTypeHash);
    AddSupportedType(ZT_AIReactionFlowGraph_PauseBTNode::kuTypeHash);
}

// The reaction nodes are handled first and any other hash falls through to the engine's default
// factory. Allocation does not throw, so the result can be null when memory runs out.
Tolva_FlowGraph_Node* ZT_AIReaction_Element_Factory::CreateNode(unsigned int uTypeHash) const
{
    switch (uTypeHash)
    {
    case ZT_AIReactionFlowGraph_PushBTNode::kuTypeHash:
        return new (std::nothrow) ZT_AIReactionFlowGraph_PushBTNode();
    case ZT_AIReactionFlowGraph_PauseBTNode::kuTypeHash:
        return new (std::nothrow) ZT_AIReactionFlowGraph_PauseBTNode();
    default:
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
}

// ---- Reaction -----------------------------------------------------------------

ZT_AIReaction::~ZT_AIReaction() { delete m_pxTemplate; }

ZT_AIReaction_Element_Factory& ZT_AIReaction::GetNodeFactory()
{
    // Built on the first call and kept for the rest of the run, because graphs are constructed
    // with its address and must not outlive it.
    static ZT_AIReaction_Element_Factory s_xNodeFactory;
    return s_xNodeFactory;
}

void ZT_AIReaction::Set(unsigned int uIdentifier, unsigned int uPriority, Tolva_FlowGraph* pxTemplate)
{
    m_uIdentifier = uIdentifier;
    m_uPriority = uPriority;
    // Passing the template already held must not free it, so the old graph goes only when the
    // pointer differs. Copies already running belong to their maps and are not touched.
    if (pxTemplate != m_pxTemplate)
        delete m_pxTemplate;
    m_pxTemplate = pxTemplate;
}

void ZT_AIReaction::Execute(ZT_AIReactionContext const& rxContext)
{
    // The map is required because it becomes the copy's owner; a brain is optional.
    if (!m_pxTemplate || !rxContext.pxMap)
        return;
    Tolva_FlowGraph* const pxGraph = new (std::nothrow) Tolva_FlowGraph(&GetNodeFactory());
    if (!pxGraph)
        return;
    // The guid goes onto the template before the assignment below so that the copy carries it.
    // Without a brain the template's guid is left as it is.
    if (rxContext.pxBrain)
        m_pxTemplate->SetOwnerGuid(rxContext.pxBrain->GetOwnerGuid());
    *pxGraph = *m_pxTemplate;
    // The copy joins the map before it restarts, so nodes that run during Restart already find
    // this reaction in the running list.
    rxContext.pxMap->PushReaction(m_uIdentifier, pxGraph);
    ++s_uNumStarted;
    pxGraph->Restart();
}

void ZT_AIReaction::Stop()
{
    if (!m_pxTemplate)
        return;
    m_pxTemplate->Restart();
    m_pxTemplate->Stop();
}

bool ZT_AIReaction::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool ZT_AIReaction::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0, uIdentifier = 0, uPriority = 0;
    bool bHasGraph = false;
    if (!rxReader.Read(uVersion))
        return false;
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("AI reaction: version %u is newer than this build reads", uVersion);
        return false;
    }
    // The order of these tests is the order of the fields in the record. Version 0 has no priority
    // field, so the second test reads nothing there and the priority stays 0.
    if (!rxReader.Read(uIdentifier) || (uVersion >= 1 && !rxReader.Read(uPriority)) || !rxReader.ReadBool(bHasGraph))
        return false;
    // These are stored before the graph is read, so a failure further down leaves the reaction
    // partly filled; the registry's loader deletes such a reaction.
    m_uIdentifier = uIdentifier;
    m_uPriority = uPriority;
    if (bHasGraph)
    {
        if (!m_pxTemplate)
            m_pxTemplate = new (std::nothrow) Tolva_FlowGraph(&GetNodeFactory());
        if (!m_pxTemplate || !m_pxTemplate->ReadFromRecord(rxReader))
            return false;
    }
    // The name is not kept, but it has to be consumed so that the next reaction record starts at
    // the right byte.
    return rxReader.SkipString();
}

// ---- Registry -------------------------------------------------------------------

ZT_AIReaction_Registry::ZT_AIReaction_Registry() { m_xReactions.reserve(kuInitialBuckets); }

ZT_AIReaction_Registry::~ZT_AIReaction_Registry() { Reset(); }

void ZT_AIReaction_Registry::Reset()
{
    for (auto& rxEntry : m_xReactions)
        delete rxEntry.second;
    m_xReactions.clear();
}

ZT_AIReaction* ZT_AIReaction_Registry::GetReaction(unsigned int uIdentifier) const
{
    auto const xAt = m_xReactions.find(uIdentifier);
    return xAt == m_xReactions.end() ? nullptr : xAt->second;
}

bool ZT_AIReaction_Registry::AddReaction(ZT_AIReaction* pxReaction)
{
    if (!pxReaction)
        return false;
    // emplace never overwrites: with the identifier already present it inserts nothing and gives
    // false.
    return m_xReactions.emplace(pxReaction->GetIdentifier(), pxReaction).second;
}

void ZT_AIReaction_Registry::DestroyReaction(ZT_AIReaction* pxReaction)
{
    if (!pxReaction)
        return;
    // The lookup goes by identifier, so what is deleted is the registered object, even if the
    // argument is another object with the same identifier. The iterator is found first, so the
    // erase does not need the deleted reaction.
    auto const xAt = m_xReactions.find(pxReaction->GetIdentifier());
    if (xAt == m_xReactions.end())
        return;
    delete xAt->second;
    m_xReactions.erase(xAt);
}

bool ZT_AIReaction_Registry::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_AIReaction_Local;
    Tolva_RecordReader xReader(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    if (!xReader.Read(uVersion))
        return false;
    // A version that is not known counts as success with no reactions added, not as damage.
    if (uVersion != kuRecordVersion)
        return true;
    if (!xReader.Read(uCount))
        return false;
    // Checked before the loop so that a corrupt count cannot drive it: a count of 1000 needs at
    // least 9000 bytes left.
    if (!xReader.HasRoomFor(uCount, kuMinReactionBytes))
    {
        Tolva_CommandConsole::Printf("AI reactions: %u reactions cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_AIReaction* pxReaction = new (std::nothrow) ZT_AIReaction();
        if (!pxReaction)
            return false;
        if (!pxReaction->ReadFromRecord(xReader))
        {
            Tolva_CommandConsole::Printf("AI reactions: reaction record %u of %u is damaged", u + 1, uCount);
            delete pxReaction;
            return false;
        }
        // A later record of an identifier replaces the earlier one.
        if (ZT_AIReaction* pxOld = GetReaction(pxReaction->GetIdentifier()))
            DestroyReaction(pxOld);
        // The identifier was freed just above if it was taken; should the insert still be refused,
        // the reaction has no owner and is deleted here.
        if (!AddReaction(pxReaction))
            delete pxReaction;
    }
    return true;
}

// ---- Reaction map ------------------------------------------------------------

ZT_AIReactionMap::ZT_AIReactionMap() { m_xEvents.reserve(kuReservedPairs); }

ZT_AIReactionMap::~ZT_AIReactionMap()
{
    // With the event pairs gone first, FindReaction gives 0 to any exit hook that asks while the
    // graphs are being stopped.
    m_xEvents.clear();
    ClearCurrentReactions();
}

bool ZT_AIReactionMap::InitialiseFromBlueprint(unsigned int uBlueprintHash)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, uBlueprintHash);
    if (!pxBlueprint)
        return false;
    // Cleared only once the blueprint is known to exist, so a failed lookup keeps the old pairs.
    m_xEvents.clear();
    int const iCount = pxBlueprint->GetNumParameters(true);
    m_xEvents.reserve(static_cast<unsigned int>(std::max(iCount, 0)));
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_Parameter const* const pxParameter = pxBlueprint->GetParameterByIndex(i, true);
        if (!pxParameter || pxParameter->m_uNameHash == 0)
            continue;
        Tolva_Value const& rxValue = pxParameter->m_xValue;
        // A value that is not a hash counts as 0 and is skipped like an empty one. If two
        // parameters share a name, the later one wins.
        unsigned int const uReaction = rxValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? rxValue.GetHash() : 0u;
        if (uReaction != 0)
            SetEventReaction(pxParameter->m_uNameHash, uReaction);
    }
    return true;
}

void ZT_AIReactionMap::SetEventReaction(unsigned int uEvent, unsigned int uReaction)
{
    // Finds the first pair whose event is not below uEvent, which is either the pair to replace or
    // the place that keeps the order. With events 10 and 30, adding 20 inserts before 30.
    // FindReaction's binary search relies on this order.
    auto xAt = std::lower_bound(m_xEvents.begin(), m_xEvents.end(), uEvent,
                                [](EventPair const& rxPair, unsigned int uKey) { return rxPair.first < uKey; });
    if (xAt != m_xEvents.end() && xAt->first == uEvent)
        xAt->second = uReaction;
    else
        m_xEvents.insert(xAt, EventPair(uEvent, uReaction));
}

unsigned int ZT_AIReactionMap::FindReaction(unsigned int uEvent) const
{
    auto const xAt = std::lower_bound(m_xEvents.begin(), m_xEvents.end(), uEvent,
                                      [](EventPair const& rxPair, unsigned int uKey) { return rxPair.first < uKey; });
    return xAt != m_xEvents.end() && xAt->first == uEvent ? xAt->second : 0u;
}

unsigned int ZT_AIReactionMap::FindReactionEventID(unsigned int uReaction) const
{
    // The pairs are sorted by event, not by reaction, so this has to be a linear search.
    for (EventPair const& rxPair : m_xEvents)
        if (rxPair.second == uReaction)
            return rxPair.first;
    return 0;
}

bool ZT_AIReactionMap::PushReaction(unsigned int uIdentifier, Tolva_FlowGraph* pxGraph)
{
    if (!pxGraph)
        return false;
    // Appending keeps the list oldest first, which GetCurrentReactionID relies on. The same
    // identifier may be in the list more than once.
    m_xRunning.emplace_back(uIdentifier, pxGraph);
    return true;
}

Tolva_FlowGraph* ZT_AIReactionMap::GetReaction(unsigned int uIdentifier) const
{
    for (auto const& rxEntry : m_xRunning)
        if (rxEntry.first == uIdentifier)
            return rxEntry.second;
    return nullptr;
}

void ZT_AIReactionMap::PerFrameUpdate()
{
    // A graph's nodes reach the brain, which may start or clear reactions
    // during the walk: go by position and look the graph up again after.
    for (size_t u = 0; u < m_xRunning.size();)
    {
        Tolva_FlowGraph* const pxGraph = m_xRunning[u].second;
        pxGraph->Update();
        // The entry is removed only if this position still holds the graph just updated. After a
        // removal the index stays: with A, B, C and A finished, B moves to position 0 and is
        // updated next. Graphs appended during the walk are reached in the same pass.
        if (u < m_xRunning.size() && m_xRunning[u].second == pxGraph && pxGraph->IsFinished())
        {
            m_xRunning.erase(m_xRunning.begin() + static_cast<std::ptrdiff_t>(u));
            delete pxGraph;
        }
        else
            ++u;
    }
}

void ZT_AIReactionMap::ClearCurrentReactions()
{
    // Stopping runs the nodes' exit hooks, which may look at the list: take
    // it out first.
    std::vector<std::pair<unsigned int, Tolva_FlowGraph*>> xRunning;
    // From here GetReaction finds nothing until a new reaction is pushed.
    xRunning.swap(m_xRunning);
    for (auto& rxEntry : xRunning)
    {
        rxEntry.second->Stop();
        delete rxEntry.second;
    }
}

bool ZT_AIReactionMap::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool ZT_AIReactionMap::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace ZT_AIReaction_Local;
    unsigned int uVersion = 0, uCount = 0;
    if (!rxReader.Read(uVersion))
        return false;
    // Version 0 or one above 2 is passed over as success, and the running list stays as it was.
    if (uVersion < 1 || uVersion > kuRecordVersion)
        return true;
    if (!rxReader.Read(uCount))
        return false;
    // Version 1 entries lack the 4-byte guid, so their minimum is 13: three entries need 39 bytes
    // there and 51 in version 2.
    if (!rxReader.HasRoomFor(uCount, kuMinRunningBytes - (uVersion == 1 ? 4u : 0u)))
    {
        Tolva_CommandConsole::Printf("AI reaction map: %u running reactions cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uIdentifier = 0, uOwner = 999;
        if (!rxReader.Read(uIdentifier))
            return false;
        Tolva_FlowGraph* const pxGraph = new (std::nothrow) Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory());
        if (!pxGraph)
            return false;
        if (!pxGraph->ReadFromRecord(rxReader) || (uVersion >= 2 && !rxReader.Read(uOwner)))
        {
            Tolva_CommandConsole::Printf("AI reaction map: running reaction %u of %u is damaged", u + 1, uCount);
            delete pxGraph;
            return false;
        }
        pxGraph->SetOwnerGuid(uOwner);
        // Entries are added behind whatever already runs, and those read before a damaged one
        // stay. The graph is not restarted, unlike in Execute.
        m_xRunning.emplace_back(uIdentifier, pxGraph);
    }
    return true;
}

void ZT_AIReactionMap::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << static_cast<unsigned int>(m_xRunning.size());
    // Written oldest first, so reading restores the same order. The field order must match
    // ReadFromRecord: identifier, graph, then guid.
    for (auto const& rxEntry : m_xRunning)
    {
        rxStream << rxEntry.first;
        rxEntry.second->WriteToChunkStream(rxStream);
        rxStream << rxEntry.second->GetOwnerGuid();
    }
}
