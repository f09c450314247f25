#pragma once
// Record bytes for the action tests: a record or node as its writer makes
// it, read back from bytes (with where the read stopped), and the bytes
// with their leading version word replaced.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace zt_recordbytes_test
{
using Bytes = std::vector<unsigned char>;

template <class T>
Bytes BytesOf(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

template <class T>
bool ReadInto(T& rxRecord, Bytes const& aucBytes, unsigned int& ruPosition)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    bool const bRead = rxRecord.ReadFromChunkStream(xIn);
    ruPosition = xIn.GetPosition();
    return bRead;
}

inline Bytes WithVersion(Bytes aucBytes, unsigned int uVersion)
{
    for (unsigned int u = 0; u < 4; ++u)
        aucBytes[u] = static_cast<unsigned char>(uVersion >> (8 * u));
    return aucBytes;
}
} // namespace zt_recordbytes_test
