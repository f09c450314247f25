/*
 * Loads, saves, owns and searches a graph of nodes, connectors, links and comment groups. Reading
 * descends one level at a time: the graph asks its factory for a node, the node reads its
 * connectors and each connector reads its links, all through one Tolva_RecordReader; writing
 * follows the same nesting and must keep the same field order. A failure at any level returns
 * false up the chain, and the level that allocated the failing object deletes it. Stored handles
 * are range-checked and then raise the shared static counter from which CreateNode numbers new
 * nodes.
 */
#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_LinkIterator.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

int Tolva_NodeGraph::s_iNextHandle = Tolva_NodeGraph::kiFirstCounterHandle;
Tolva_NG_NodeFactory Tolva_NodeGraph::s_xDefaultNodeFactory;

namespace Tolva_NodeGraph_Local
{
namespace
{
// Smallest stored records, to check counts against the bytes that remain.
constexpr unsigned int kuMinLinkBytes = 6 * 4 + 4 + 1 + 16 + 4;
// Version, identifier, flag, link count, an empty string and the 4 trailing bytes: 21 in all, for
// a connector without links.
constexpr unsigned int kuMinConnectorBytes = 4 + 4 + 1 + 4 + 4 + 4;
// 36 bytes: the type hash that the graph reads ahead of the node, then version, handle, two
// connector counts of zero and the 16-byte rectangle.
constexpr unsigned int kuMinNodeBytes = 4 + 4 + 4 + 4 + 4 + 16;
constexpr unsigned int kuMinCommentBytes = 4 + 4 + 16 + 4 + 4;
constexpr unsigned int kuNodeBuckets = 64;
constexpr unsigned int kuCommentBuckets = 32;
constexpr unsigned int kuConnectorBuckets = 16;

// A table's entries in key order. The tables link a new entry at the head of
// its bucket, so their own order reverses keys sharing a bucket on every read;
// records are written in key order to come back the same from a reload.
template <typename TTable>
auto InKeyOrder(TTable const& xTable)
{
    using Entry = std::pair<std::decay_t<decltype(xTable.Begin().GetKey())>,
                            std::decay_t<decltype(xTable.Begin().GetValue())>>;
    // Only keys and pointers are copied; the table still owns the objects, so the list must not
    // outlive them. Keys are unique within a table, which leaves the sort no ties and the order
    // fully determined.
    std::vector<Entry> xEntries;
    xEntries.reserve(xTable.GetCount());
    for (auto xIt = xTable.Begin(); xIt.IsValid(); xIt.Next())
        xEntries.emplace_back(xIt.GetKey(), xIt.GetValue());
    std::sort(xEntries.begin(), xEntries.end(),
              [](Entry const& xA, Entry const& xB) { return xA.first < xB.first; });
    return xEntries;
}

// Returns false so that a caller can log and fail in one expression, as in IsOk() ||
// CutShort("node").
bool CutShort(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Node graph: %s record cut short", szWhat);
    return false;
}
} // namespace
} // namespace Tolva_NodeGraph_Local

// ---------------------------------------------------------------------------
// Link

bool Tolva_NG_Link::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return Tolva_NodeGraph_Local::CutShort("link");
    // Links must match the version exactly, while nodes and graphs also accept lower numbers.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node graph: link version %u is not read by this build", uVersion);
        return false;
    }
    // The results of these reads are not tested one by one; the IsOk check below covers them all,
    // and no field is used before it.
    rxReader.Read(m_iHandle);
    rxReader.Read(m_iSourceNode);
    rxReader.Read(m_uSourceConnector);
    rxReader.Read(m_iTargetNode);
    rxReader.Read(m_uTargetConnector);
    rxReader.SkipString();
    // The byte, 16 bytes and 4 bytes that WriteToChunkStream emits as false, four floats and a
    // zero. A change on one side needs the same change on the other, or every later record is read
    // from the wrong offset.
    rxReader.Skip(1 + 16 + 4);
    if (!rxReader.IsOk())
        return Tolva_NodeGraph_Local::CutShort("link");
    // The check has to come before the raise: a damaged handle such as 0x7FFFFFF0 would otherwise
    // push the counter almost to its end for the whole process.
    if (!Tolva_NodeGraph::CheckStoredHandle(m_iHandle, "link"))
        return false;
    Tolva_NodeGraph::RaiseHandleCounter(m_iHandle);
    return true;
}

void Tolva_NG_Link::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_iHandle << m_iSourceNode << m_uSourceConnector << m_iTargetNode
             << m_uTargetConnector;
    // The string and the values after it are not kept by ReadFromRecord, so a load and save
    // replaces whatever was stored there with these defaults.
    rxStream.WriteString(Tolva_String());
    rxStream << false << 0.0f << 0.0f << 0.0f << 0.0f << 0u;
}

// ---------------------------------------------------------------------------
// Connector

Tolva_NG_Connector::~Tolva_NG_Connector()
{
    for (Tolva_NG_Link* pxLink : m_xLinks)
        delete pxLink;
}

bool Tolva_NG_Connector::AddLink(Tolva_NG_Link* pxLink)
{
    // On failure the link is already deleted, so the caller must neither use nor delete it
    // afterwards.
    if (!m_xLinks.PushBack(pxLink))
    {
        delete pxLink;
        return false;
    }
    return true;
}

void Tolva_NG_Connector::RemoveLink(unsigned int uIndex)
{
    if (uIndex >= m_xLinks.GetCount())
        return;
    // The link is freed before its slot is removed, since afterwards the index refers to the next
    // link. Pointers to this link obtained from GetLink or GetInputLinks dangle from here on.
    delete m_xLinks[uIndex];
    m_xLinks.RemoveIndex(uIndex);
}

bool Tolva_NG_Connector::ReadFromRecord(Tolva_RecordReader& rxReader, Tolva_NodeGraph*)
{
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    if (!rxReader.Read(uVersion))
        return Tolva_NodeGraph_Local::CutShort("connector");
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node graph: connector version %u is not read by this build", uVersion);
        return false;
    }
    if (!rxReader.Read(m_uIdentifier) || !rxReader.ReadBool(m_bFlag) || !rxReader.Read(uCount))
        return Tolva_NodeGraph_Local::CutShort("connector");
    // Tests the count before the loop allocates anything: 1000 links need at least 49000 remaining
    // bytes.
    if (!rxReader.HasRoomFor(uCount, Tolva_NodeGraph_Local::kuMinLinkBytes))
    {
        Tolva_CommandConsole::Printf("Node graph: %u links cannot fit in the record", uCount);
        return false;
    }
    // With a remaining size of 0xFFFFFFFF nothing is reserved up front, and the vector grows only
    // as links are really read, so a wrong count cannot demand a huge block at once.
    if (rxReader.GetRemaining() != 0xFFFFFFFFu)
        m_xLinks.Reserve(m_xLinks.GetCount() + uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_NG_Link* pxLink = new (std::nothrow) Tolva_NG_Link();
        if (!pxLink)
            return false;
        if (!pxLink->ReadFromRecord(rxReader))
        {
            delete pxLink;
            return false;
        }
        // No delete here: AddLink has already destroyed the link when it returns false. Links
        // added earlier stay with the connector and go when its owner deletes it.
        if (!AddLink(pxLink))
            return false;
    }
    rxReader.SkipString();
    rxReader.Skip(4);
    return rxReader.IsOk() || Tolva_NodeGraph_Local::CutShort("connector");
}

void Tolva_NG_Connector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uIdentifier << m_bFlag << m_xLinks.GetCount();
    for (Tolva_NG_Link const* pxLink : m_xLinks)
        pxLink->WriteToChunkStream(rxStream);
    rxStream.WriteString(Tolva_String());
    rxStream << -1;
}

// ---------------------------------------------------------------------------
// Node

Tolva_NG_Node::Tolva_NG_Node()
    : m_xInputs(Tolva_NodeGraph_Local::kuConnectorBuckets), m_xOutputs(Tolva_NodeGraph_Local::kuConnectorBuckets)
{
}

Tolva_NG_Node::~Tolva_NG_Node()
{
    DestroyConnectors(m_xInputs);
    DestroyConnectors(m_xOutputs);
}

void Tolva_NG_Node::DestroyConnectors(ConnectorTable& rxTable)
{
    // Each connector deletes its own links. The table holds dangling pointers until Clear, so
    // nothing may look up a connector in between.
    for (auto xIt = rxTable.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    rxTable.Clear();
}

Tolva_NG_Connector* Tolva_NG_Node::GetInputConnector(unsigned int uId) const
{
    Tolva_NG_Connector* const* ppxConnector = m_xInputs.Find(uId);
    return ppxConnector ? *ppxConnector : nullptr;
}

Tolva_NG_Connector* Tolva_NG_Node::GetOutputConnector(unsigned int uId) const
{
    Tolva_NG_Connector* const* ppxConnector = m_xOutputs.Find(uId);
    return ppxConnector ? *ppxConnector : nullptr;
}

Tolva_NG_Connector* Tolva_NG_Node::AddConnector(ConnectorTable& rxTable, unsigned int uId)
{
    Tolva_NG_Connector* pxConnector = new (std::nothrow) Tolva_NG_Connector();
    if (!pxConnector)
        return nullptr;
    pxConnector->m_uIdentifier = uId;
    // Insert refuses an identifier already in the table; the existing connector and its links stay
    // untouched and the new one is discarded.
    if (!rxTable.Insert(uId, pxConnector))
    {
        delete pxConnector;
        return nullptr;
    }
    return pxConnector;
}

Tolva_NG_Connector* Tolva_NG_Node::AddInputConnector(unsigned int uId) { return AddConnector(m_xInputs, uId); }
Tolva_NG_Connector* Tolva_NG_Node::AddOutputConnector(unsigned int uId) { return AddConnector(m_xOutputs, uId); }

// Links are stored only on the connector that holds them, so each call walks the whole graph, and
// its cost grows with all links rather than with this node's. A link with target node 1003 and
// connector 2 is returned by node 1003 for uId 2 only. A link from the node to itself counts too.
// The result is empty without a graph, and its pointers last only as long as the links do.
Tolva_Collection_Vector<Tolva_NG_Link const*> Tolva_NG_Node::GetInputLinks(unsigned int uId) const
{
    Tolva_Collection_Vector<Tolva_NG_Link const*> xLinks;
    xLinks.Reserve(2);
    if (!m_pxGraph)
        return xLinks;
    for (auto xNode = m_pxGraph->GetNodes().Begin(); xNode.IsValid(); xNode.Next())
        for (Tolva_NG_LinkConstIterator xIt(*xNode.GetValue(), true); xIt.IsIterating(); xIt.Next())
        {
            Tolva_NG_Link const* pxLink = xIt.GetData();
            if (pxLink->m_iTargetNode == m_iHandle && pxLink->m_uTargetConnector == uId)
                xLinks.PushBack(pxLink);
        }
    return xLinks;
}

// Same walk and same match as GetInputLinks, but it stops at the first hit and builds no vector.
// Keep the two conditions alike, or the result stops being the first entry of that list.
Tolva_NG_Link const* Tolva_NG_Node::GetInputLink(unsigned int uId) const
{
    if (!m_pxGraph)
        return nullptr;
    for (auto xNode = m_pxGraph->GetNodes().Begin(); xNode.IsValid(); xNode.Next())
        for (Tolva_NG_LinkConstIterator xIt(*xNode.GetValue(), true); xIt.IsIterating(); xIt.Next())
        {
            Tolva_NG_Link const* pxLink = xIt.GetData();
            if (pxLink->m_iTargetNode == m_iHandle && pxLink->m_uTargetConnector == uId)
                return pxLink;
        }
    return nullptr;
}

bool Tolva_NG_Node::ReadConnectors(Tolva_RecordReader& rxReader, Tolva_NodeGraph* pxGraph, ConnectorTable& rxTable)
{
    unsigned int uCount = 0;
    if (!rxReader.Read(uCount))
        return Tolva_NodeGraph_Local::CutShort("node");
    if (!rxReader.HasRoomFor(uCount, Tolva_NodeGraph_Local::kuMinConnectorBytes))
    {
        Tolva_CommandConsole::Printf("Node graph: %u connectors cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_NG_Connector* pxConnector = new (std::nothrow) Tolva_NG_Connector();
        if (!pxConnector)
            return false;
        if (!pxConnector->ReadFromRecord(rxReader, pxGraph))
        {
            delete pxConnector;
            return false;
        }
        // A second connector with the same identifier is dropped.
        if (!rxTable.Insert(pxConnector->m_uIdentifier, pxConnector))
        {
            Tolva_CommandConsole::Printf("Node graph: connector 0x%08X stored twice; the second dropped",
                                         pxConnector->m_uIdentifier);
            // Its links are deleted with it. The whole record has been consumed by now, so the
            // next connector is still read from the right place.
            delete pxConnector;
        }
    }
    return true;
}

void Tolva_NG_Node::WriteConnectors(Tolva_Chunk_Stream& rxStream, ConnectorTable const& xTable)
{
    rxStream << xTable.GetCount();
    for (auto const& xEntry : Tolva_NodeGraph_Local::InKeyOrder(xTable))
        xEntry.second->WriteToChunkStream(rxStream);
}

bool Tolva_NG_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    // The call is virtual, so a derived node reads its own fields here as well.
    return ReadFromRecord(xReader);
}

bool Tolva_NG_Node::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return Tolva_NodeGraph_Local::CutShort("node");
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node graph: node version %u is newer than this build reads", uVersion);
        return false;
    }
    if (!rxReader.Read(m_iHandle))
        return Tolva_NodeGraph_Local::CutShort("node");
    if (!Tolva_NodeGraph::CheckStoredHandle(m_iHandle, "node"))
        return false;
    // The counter is raised before the connectors are read and is not lowered again if the node
    // fails later or is dropped as a duplicate. That leaves only a gap in the numbering.
    Tolva_NodeGraph::RaiseHandleCounter(m_iHandle);
    // Inputs are stored ahead of outputs, so the order of these two calls is part of the format.
    if (!ReadConnectors(rxReader, m_pxGraph, m_xInputs) || !ReadConnectors(rxReader, m_pxGraph, m_xOutputs))
        return false;
    rxReader.Skip(16);
    // Version 1 has 20 bytes more, 16 + 20 = 36 in total. They must be stepped over, or a derived
    // node's fields would be read from the middle of them.
    if (uVersion == 1)
        rxReader.Skip(4 + 16);
    return rxReader.IsOk() || Tolva_NodeGraph_Local::CutShort("node");
}

void Tolva_NG_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_iHandle;
    WriteConnectors(rxStream, m_xInputs);
    WriteConnectors(rxStream, m_xOutputs);
    rxStream << 0.0f << 0.0f << 0.0f << 0.0f;
}

// ---------------------------------------------------------------------------
// Comment group

bool Tolva_NG_CommentGroup::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return Tolva_NodeGraph_Local::CutShort("comment group");
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node graph: comment group version %u is not read by this build", uVersion);
        return false;
    }
    rxReader.Read(m_iHandle);
    rxReader.Skip(16);
    rxReader.SkipString();
    rxReader.Skip(4);
    if (!rxReader.IsOk())
        return Tolva_NodeGraph_Local::CutShort("comment group");
    // Same order as for links and nodes: range check first, counter second.
    if (!Tolva_NodeGraph::CheckStoredHandle(m_iHandle, "comment group"))
        return false;
    Tolva_NodeGraph::RaiseHandleCounter(m_iHandle);
    return true;
}

void Tolva_NG_CommentGroup::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_iHandle << 0.0f << 0.0f << 0.0f << 0.0f;
    rxStream.WriteString(Tolva_String());
    rxStream << 0u;
}

// ---------------------------------------------------------------------------
// Factory

Tolva_NG_NodeFactory::Tolva_NG_NodeFactory() { AddSupportedType(Tolva_NG_Node::kuTypeHash); }

Tolva_NG_Node* Tolva_NG_NodeFactory::CreateNode(unsigned int uTypeHash) const
{
    // Null means either an unknown type or no memory; callers treat both as no node. The
    // supported-type list is not consulted, so adding a type there does not make it creatable.
    return uTypeHash == Tolva_NG_Node::kuTypeHash ? new (std::nothrow) Tolva_NG_Node() : nullptr;
}

void Tolva_NG_NodeFactory::RemoveSupportedType(unsigned int uTypeHash)
{
    for (auto* pxLink = m_xSupportedTypes.GetHead(); pxLink; pxLink = m_xSupportedTypes.GetNext(pxLink))
        if (pxLink->m_xData == uTypeHash)
        {
            // Returns at once, because the loop must not step on from an erased list node.
            m_xSupportedTypes.EraseNode(pxLink);
            return;
        }
}

// ---------------------------------------------------------------------------
// Graph

Tolva_NodeGraph::Tolva_NodeGraph()
    : m_pxNodeFactory(&s_xDefaultNodeFactory), m_xNodes(Tolva_NodeGraph_Local::kuNodeBuckets),
      m_xCommentGroups(Tolva_NodeGraph_Local::kuCommentBuckets)
{
}

// The derived part of a graph is already destroyed here, so destructors of nodes still in the
// table cannot rely on it. A derived graph whose nodes need it has to call Clear in its own
// destructor.
Tolva_NodeGraph::~Tolva_NodeGraph() { Clear(); }

void Tolva_NodeGraph::Clear()
{
    // The table keeps pointers to deleted nodes until the Clear below, so a node's destructor must
    // not search the graph.
    for (auto xIt = m_xNodes.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_xNodes.Clear();
    for (auto xIt = m_xCommentGroups.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_xCommentGroups.Clear();
}

void Tolva_NodeGraph::RaiseHandleCounter(int iStoredHandle)
{
    // With the counter at 1000, a stored 1500 moves it to 1501, and a later 1200 changes nothing.
    // Excluding INT_MAX keeps the addition from overflowing.
    if (iStoredHandle >= s_iNextHandle && iStoredHandle < INT_MAX)
        s_iNextHandle = iStoredHandle + 1;
}

bool Tolva_NodeGraph::CheckStoredHandle(int iHandle, char const* szWhat)
{
    // Only the upper bound is tested. Negative handles pass, and RaiseHandleCounter ignores them
    // because they lie below the counter.
    if (iHandle <= kiMaxStoredHandle)
        return true;
    Tolva_CommandConsole::Printf("Node graph: %s handle %d is out of range", szWhat, iHandle);
    return false;
}

Tolva_NG_Node* Tolva_NodeGraph::FindNode(int iHandle) const
{
    Tolva_NG_Node* const* ppxNode = m_xNodes.Find(iHandle);
    return ppxNode ? *ppxNode : nullptr;
}

Tolva_NG_CommentGroup* Tolva_NodeGraph::GetCommentGroup(int iHandle) const
{
    Tolva_NG_CommentGroup* const* ppxGroup = m_xCommentGroups.Find(iHandle);
    return ppxGroup ? *ppxGroup : nullptr;
}

int Tolva_NodeGraph::CreateNode(unsigned int uTypeHash)
{
    Tolva_NG_Node* pxNode = m_pxNodeFactory ? m_pxNodeFactory->CreateNode(uTypeHash) : nullptr;
    if (!pxNode)
        return -1;
    pxNode->m_pxGraph = this;
    pxNode->m_iHandle = s_iNextHandle;
    // At INT_MAX the counter stays put instead of overflowing. The next node then gets the same
    // handle, and while the first is in the table Insert refuses it and the call returns -1.
    if (s_iNextHandle < INT_MAX)
        ++s_iNextHandle;
    if (!m_xNodes.Insert(pxNode->m_iHandle, pxNode))
    {
        delete pxNode;
        return -1;
    }
    return pxNode->m_iHandle;
}

void Tolva_NodeGraph::DestroyNode(int iHandle)
{
    Tolva_NG_Node* pxNode = FindNode(iHandle);
    if (!pxNode)
        return;
    // Erased before deletion, so the handle no longer resolves while the node's destructor runs.
    // Links leaving through the node's connectors are destroyed with it.
    m_xNodes.Erase(iHandle);
    delete pxNode;
}

bool Tolva_NodeGraph::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// Adds to what the graph already holds; nothing is cleared first. A stored node whose handle is
// already present, from this record or from before, is dropped in favour of the existing one.
bool Tolva_NodeGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    if (!rxReader.Read(uVersion))
        return Tolva_NodeGraph_Local::CutShort("graph");
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Node graph: version %u is newer than this build reads", uVersion);
        return false;
    }
    if (!rxReader.Read(uCount))
        return Tolva_NodeGraph_Local::CutShort("graph");
    if (!rxReader.HasRoomFor(uCount, Tolva_NodeGraph_Local::kuMinNodeBytes))
    {
        Tolva_CommandConsole::Printf("Node graph: %u nodes cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTypeHash = 0;
        if (!rxReader.Read(uTypeHash))
            return Tolva_NodeGraph_Local::CutShort("graph");
        Tolva_NG_Node* pxNode = m_pxNodeFactory ? m_pxNodeFactory->CreateNode(uTypeHash) : nullptr;
        // An unknown type ends the whole read, because a node record carries no size by which it
        // could be stepped over.
        if (!pxNode)
        {
            Tolva_CommandConsole::Printf("Node graph: no node type 0x%08X", uTypeHash);
            return false;
        }
        // Set before the read because the node hands this pointer on to its connectors while
        // reading.
        pxNode->m_pxGraph = this;
        if (!pxNode->ReadFromRecord(rxReader))
        {
            Tolva_CommandConsole::Printf("Node graph: node of type 0x%08X damaged or of a newer version", uTypeHash);
            delete pxNode;
            return false;
        }
        if (!m_xNodes.Insert(pxNode->m_iHandle, pxNode))
        {
            Tolva_CommandConsole::Printf("Node graph: node handle %d stored twice; the second dropped",
                                         pxNode->m_iHandle);
            delete pxNode;
        }
    }

    if (!rxReader.Read(uCount))
        return Tolva_NodeGraph_Local::CutShort("graph");
    if (!rxReader.HasRoomFor(uCount, Tolva_NodeGraph_Local::kuMinCommentBytes))
    {
        Tolva_CommandConsole::Printf("Node graph: %u comment groups cannot fit in the record", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_NG_CommentGroup* pxGroup = new (std::nothrow) Tolva_NG_CommentGroup();
        if (!pxGroup)
            return false;
        pxGroup->m_pxGraph = this;
        if (!pxGroup->ReadFromRecord(rxReader))
        {
            delete pxGroup;
            return false;
        }
        // A repeated handle drops the later group without a console line, and the read goes on.
        if (!m_xCommentGroups.Insert(pxGroup->m_iHandle, pxGroup))
            delete pxGroup;
    }
    // The bool is consumed although its value is unused, which leaves the stream at the end of the
    // graph record for whatever is read next.
    if (uVersion == 1)
    {
        bool bIgnored = false;
        if (!rxReader.ReadBool(bIgnored))
            return Tolva_NodeGraph_Local::CutShort("graph");
    }
    return true;
}

void Tolva_NodeGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_xNodes.GetCount();
    for (auto const& xEntry : Tolva_NodeGraph_Local::InKeyOrder(m_xNodes))
    {
        // Written ahead of the node because the reader needs it to pick the class. A derived node
        // must return from GetTypeHash the hash its factory accepts, or the saved graph cannot be
        // loaded again.
        rxStream << xEntry.second->GetTypeHash();
        xEntry.second->WriteToChunkStream(rxStream);
    }
    rxStream << m_xCommentGroups.GetCount();
    for (auto const& xEntry : Tolva_NodeGraph_Local::InKeyOrder(m_xCommentGroups))
        xEntry.second->WriteToChunkStream(rxStream);
    // The trailing bool that the reader expects for version 1; it belongs to the version written
    // at the top.
    rxStream << false;
}
