#pragma once
// Tolva_NG_Link: a link of a node graph (Tolva_NodeGraph.h), from an output
// connector of its source node to an input connector of its target node.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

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
