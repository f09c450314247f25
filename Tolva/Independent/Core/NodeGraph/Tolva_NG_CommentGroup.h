#pragma once
// Tolva_NG_CommentGroup: a comment box of the authoring tool; only its
// handle is kept.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;
class Tolva_NodeGraph;
class Tolva_RecordReader;

class Tolva_NG_CommentGroup
{
public:
    static constexpr unsigned int kuRecordVersion = 0;

    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    int m_iHandle = -1;
    Tolva_NodeGraph* m_pxGraph = nullptr; // not owned
};
