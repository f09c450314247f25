#pragma once
// Tolva_NG_Connector: a numbered input or output of a node-graph node; an
// output connector owns the links that leave through it.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_Link.h"

class Tolva_NodeGraph;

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
