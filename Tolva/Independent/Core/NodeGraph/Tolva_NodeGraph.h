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
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_CommentGroup.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_Node.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_NodeFactory.h"

class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_RecordReader;

class Tolva_NodeGraph
{
public:
    typedef Tolva_Collection_HashTable<int, Tolva_NG_Node*> NodeTable;
    typedef Tolva_Collection_HashTable<int, Tolva_NG_CommentGroup*> CommentTable;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr int kiFirstCounterHandle = 1000;
    // Stored handles above this are damage: they would leave the counter no
    // room for the handles of run-time nodes. [Limit: stored handles <= 0x3FFFFFFF]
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
