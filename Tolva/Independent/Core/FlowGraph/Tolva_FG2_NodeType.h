#pragma once
// Tolva_FG2_NodeType: the common parts (type hash, version, record) of an
// FG2 node type.
//
// Threads: main thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"

// A node type with no fields of its own beyond its version.
template <unsigned int kuHash, int kiVersion>
class Tolva_FG2_NodeType : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = kuHash;
    static constexpr int kiRecordVersion = kiVersion;
    unsigned int GetTypeHash() const override { return kuHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override
    {
        int iVersion = 0;
        return ReadTypeVersion(rxReader, kiVersion, iVersion) && ReadBaseRecord(rxReader);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kiVersion;
        WriteBaseRecord(rxStream);
    }
};
