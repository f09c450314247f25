#pragma once
// Tolva_NG_Node: a node of a node graph (Tolva_NodeGraph.h) with its input
// and output connectors. Derived graphs derive their node classes from it.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_Connector.h"

class Tolva_Message;
class Tolva_NodeGraph;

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
