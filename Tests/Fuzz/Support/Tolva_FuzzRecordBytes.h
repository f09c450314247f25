#pragma once
// The bytes a record writes to a chunk stream, for the fuzz harnesses that
// write back what they read and the seed writers that store records, alone
// or after a leading kind byte that picks the record a harness reads.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

template <class T>
std::vector<unsigned char> Tolva_FuzzRecordBytes(T const& rxRecord, unsigned char const* pucKind = nullptr)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxRecord.WriteToChunkStream(xOut);
    std::vector<unsigned char> axBytes;
    if (pucKind)
        axBytes.push_back(*pucKind);
    axBytes.insert(axBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return axBytes;
}
