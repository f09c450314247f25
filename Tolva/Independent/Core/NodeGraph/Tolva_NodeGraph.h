#pragma once
// Tolva_NodeGraph: the generic stored graph under every authored node graph
// (second-generation flow graphs, menu animation graphs). Nodes carry
// numbered input and output connectors; links join an output connector of
// one node to an input connector of another; comment groups are the boxes
// the authoring tool draws around nodes. The graph knows nothing of what
// nodes do: a derived graph installs a node factory that makes its own node
// classes from type hashes.
//
//   Tolva_NodeGraph xGraph;                       // the default factory
//   if (!xGraph.ReadFromChunkStream(rxStream)) ...refused...;
//   Tolva_NG_Node* pxNode = xGraph.GetNode(iHandle);
//   Tolva_NG_Link const* pxIn = pxNode->GetInputLink(uConnector);
//
// A link is held by the output connector of its source node; incoming links
// are found by searching every node's output connectors.
//
// Handles of nodes, links and comment groups share one process-wide counter
// (starting at 1000, never reset) that every stored handle raises past
// itself, so handles made at run time never collide with authored ones.
//
// Graph record (little-endian, strings are chunk strings): u32 version (1;
// above 1 refused), u32 node count, per node u32 type hash and the node's
// record, u32 comment-group count and their records, then (version 1) one
// bool, ignored. Node: u32 version (2; above 2 refused), i32 handle, u32
// input count and connector records, u32 output count and connector
// records, 16 bytes of editor rectangle (version 1: 36 bytes). Connector:
// u32 version (1 only), u32 identifier, bool flag, u32 link count and link
// records, a string, 4 bytes. Link: u32 version (0 only), i32 handle, i32
// source node, u32 source connector, i32 target node, u32 target connector,
// a string, 1 byte, 16 bytes, 4 bytes. Comment group: u32 version (0 only),
// i32 handle, 16 bytes, a string, 4 bytes. Damaged or unreadable records are
// refused with a console line; whatever was read before stays in the graph.
//
// Main thread only; nothing is locked.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_NodeGraph;
class Tolva_NG_NodeFactory;
class Tolva_RecordReader;

// One link, held by its source node's output connector.
class Tolva_NG_Link
{
public:
    static constexpr unsigned int kuRecordVersion = 0;

    Tolva_NG_Link() = default;
    explicit Tolva_NG_Link(int iHandle) : m_iHandle(iHandle) {}

    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    int m_iHandle = -1;
    int m_iSourceNode = -1;
    unsigned int m_uSourceConnector = 0;
    int m_iTargetNode = -1;
    unsigned int m_uTargetConnector = 0;
};

class Tolva_NG_Connector
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    Tolva_NG_Connector() = default;
    Tolva_NG_Connector(Tolva_NG_Connector const&) = delete;
    Tolva_NG_Connector& operator=(Tolva_NG_Connector const&) = delete;
    ~Tolva_NG_Connector();

    // The graph is not used; it is passed for connectors of derived graphs.
    bool ReadFromRecord(Tolva_RecordReader& rxReader, Tolva_NodeGraph* pxGraph);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetIdentifier() const { return m_uIdentifier; }
    // Takes ownership; false (the link destroyed) when no memory is left.
    bool AddLink(Tolva_NG_Link* pxLink);
    // Destroys the link at that index (order of the rest kept).
    void RemoveLink(unsigned int uIndex);
    unsigned int GetNumLinks() const { return m_xLinks.GetCount(); }
    Tolva_NG_Link* GetLink(unsigned int uIndex) const { return uIndex < m_xLinks.GetCount() ? m_xLinks[uIndex] : nullptr; }

    unsigned int m_uIdentifier = 0;
    bool m_bFlag = false;

private:
    Tolva_Collection_Vector<Tolva_NG_Link*> m_xLinks;
};

class Tolva_NG_Node
{
public:
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_NG_Connector*> ConnectorTable;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuTypeHash = 0xE6007BC3u; // DefaultNode

    Tolva_NG_Node();
    Tolva_NG_Node(Tolva_NG_Node const&) = delete;
    Tolva_NG_Node& operator=(Tolva_NG_Node const&) = delete;
    virtual unsigned int GetTypeHash() const { return kuTypeHash; }
    virtual ~Tolva_NG_Node();
    // Derived nodes call this first, then read their own fields.
    virtual bool ReadFromRecord(Tolva_RecordReader& rxReader);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool HandleMessage(Tolva_Message const*) { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    int GetHandle() const { return m_iHandle; }
    Tolva_NodeGraph* GetGraph() const { return m_pxGraph; }

    Tolva_NG_Connector* GetInputConnector(unsigned int uId) const;
    Tolva_NG_Connector* GetOutputConnector(unsigned int uId) const;
    // A new empty connector; null when the identifier is taken.
    Tolva_NG_Connector* AddInputConnector(unsigned int uId);
    Tolva_NG_Connector* AddOutputConnector(unsigned int uId);
    ConnectorTable const& GetInputConnectors() const { return m_xInputs; }
    ConnectorTable const& GetOutputConnectors() const { return m_xOutputs; }

    // Every link held by an output connector of any node of the graph that
    // targets this node's connector uId (node-table order, then connector
    // order, then link order).
    Tolva_Collection_Vector<Tolva_NG_Link const*> GetInputLinks(unsigned int uId) const;
    // The first of those, or null.
    Tolva_NG_Link const* GetInputLink(unsigned int uId) const;

protected:
    int m_iHandle = -1;
    Tolva_NodeGraph* m_pxGraph = nullptr; // not owned; set before the node reads itself

private:
    friend class Tolva_NodeGraph;
    static Tolva_NG_Connector* AddConnector(ConnectorTable& rxTable, unsigned int uId);
    static bool ReadConnectors(Tolva_RecordReader& rxReader, Tolva_NodeGraph* pxGraph, ConnectorTable& rxTable);
    static void WriteConnectors(Tolva_Chunk_Stream& rxStream, ConnectorTable const& xTable);
    static void DestroyConnectors(ConnectorTable& rxTable);

    ConnectorTable m_xInputs;
    ConnectorTable m_xOutputs;
};

class Tolva_NG_CommentGroup
{
public:
    static constexpr unsigned int kuRecordVersion = 0;

    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    int m_iHandle = -1;
    Tolva_NodeGraph* m_pxGraph = nullptr; // not owned
};

// Makes nodes by type hash. The list of supported types is what the factory
// offers (authoring tools list it); CreateNode alone decides.
class Tolva_NG_NodeFactory
{
public:
    Tolva_NG_NodeFactory();
    Tolva_NG_NodeFactory(Tolva_NG_NodeFactory const&) = delete;
    Tolva_NG_NodeFactory& operator=(Tolva_NG_NodeFactory const&) = delete;
    virtual ~Tolva_NG_NodeFactory() = default;
    // A plain node for the generic type, null for any other.
    virtual Tolva_NG_Node* CreateNode(unsigned int uTypeHash) const;

    void AddSupportedType(unsigned int uTypeHash) { m_xSupportedTypes.PushBack(uTypeHash); }
    // Removes the first entry equal to it.
    void RemoveSupportedType(unsigned int uTypeHash);
    Tolva_Collection_LinkedList<unsigned int> const& GetSupportedTypes() const { return m_xSupportedTypes; }

private:
    Tolva_Collection_LinkedList<unsigned int> m_xSupportedTypes;
};

class Tolva_NodeGraph
{
public:
    typedef Tolva_Collection_HashTable<int, Tolva_NG_Node*> NodeTable;
    typedef Tolva_Collection_HashTable<int, Tolva_NG_CommentGroup*> CommentTable;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr int kiFirstCounterHandle = 1000;
    // Stored handles above this are damage: they would leave the counter no
    // room for the handles of run-time nodes.
    static constexpr int kiMaxStoredHandle = 0x3FFFFFFF;

    Tolva_NodeGraph();
    Tolva_NodeGraph(Tolva_NodeGraph const&) = delete;
    Tolva_NodeGraph& operator=(Tolva_NodeGraph const&) = delete;
    virtual ~Tolva_NodeGraph();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ReadFromRecord(Tolva_RecordReader& rxReader);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool HandleMessage(Tolva_Message const*) { return false; }
    // A node of that type from the factory under the counter's next handle;
    // -1 when none can be made.
    virtual int CreateNode(unsigned int uTypeHash);

    void DestroyNode(int iHandle);
    Tolva_NG_Node* GetNode(int iHandle) { return FindNode(iHandle); }
    Tolva_NG_Node const* GetNode(int iHandle) const { return FindNode(iHandle); }
    Tolva_NG_CommentGroup* GetCommentGroup(int iHandle) const;
    // Destroys every node and comment group.
    void Clear();

    NodeTable const& GetNodes() const { return m_xNodes; }
    CommentTable const& GetCommentGroups() const { return m_xCommentGroups; }
    unsigned int GetNumNodes() const { return m_xNodes.GetCount(); }
    Tolva_NG_NodeFactory const* GetNodeFactory() const { return m_pxNodeFactory; }

    // Raises the counter past a stored handle.
    static void RaiseHandleCounter(int iStoredHandle);
    // False (with a console line) for a stored handle above kiMaxStoredHandle.
    static bool CheckStoredHandle(int iHandle, char const* szWhat);

    static int s_iNextHandle;
    static Tolva_NG_NodeFactory s_xDefaultNodeFactory;

protected:
    // Derived graphs install the factory of their own node classes.
    void SetNodeFactory(Tolva_NG_NodeFactory const* pxFactory) { m_pxNodeFactory = pxFactory; }

private:
    Tolva_NG_Node* FindNode(int iHandle) const;

    Tolva_NG_NodeFactory const* m_pxNodeFactory;
    NodeTable m_xNodes;
    CommentTable m_xCommentGroups;
};

// Walks every link of a node's output connectors (or input connectors):
// connectors in table order, each connector's links in order.
template <class TNode, class TLink>
class Tolva_NG_LinkIteratorT
{
public:
    Tolva_NG_LinkIteratorT(TNode& rxNode, bool bOutputs)
        : m_xConnector(bOutputs ? rxNode.GetOutputConnectors().Begin() : rxNode.GetInputConnectors().Begin())
    {
        Settle();
    }
    bool IsIterating() const { return m_xConnector.IsValid(); }
    TLink* GetData() const { return IsIterating() ? m_xConnector.GetValue()->GetLink(m_uLink) : nullptr; }
    Tolva_NG_Connector* GetCurrentConnector() const { return IsIterating() ? m_xConnector.GetValue() : nullptr; }
    void Next()
    {
        if (!IsIterating())
            return;
        ++m_uLink;
        Settle();
    }

private:
    void Settle()
    {
        while (m_xConnector.IsValid() && m_uLink >= m_xConnector.GetValue()->GetNumLinks())
        {
            m_xConnector.Next();
            m_uLink = 0;
        }
    }

    Tolva_NG_Node::ConnectorTable::Iterator m_xConnector;
    unsigned int m_uLink = 0;
};
typedef Tolva_NG_LinkIteratorT<Tolva_NG_Node, Tolva_NG_Link> Tolva_NG_LinkIterator;
typedef Tolva_NG_LinkIteratorT<Tolva_NG_Node const, Tolva_NG_Link const> Tolva_NG_LinkConstIterator;
