#pragma once
// Record bytes for the action tests: what a record or node writes, read
// back into another (with the bytes it took), and its leading version word
// replaced.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace zt_record_bytes_test
{
using Bytes = std::vector<unsigned char>;

template <class T>
Bytes RecordOf(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// True when the reader took the record; ruRead is the bytes it read.
template <class T>
bool ReadInto(T& rxRecord, Bytes const& rxBytes, unsigned int& ruRead)
{
    Tolva_Chunk_Memory_Stream xIn(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
    bool const bRead = rxRecord.ReadFromChunkStream(xIn);
    ruRead = xIn.GetPosition();
    return bRead;
}

template <class T>
bool ReadInto(T& rxRecord, Bytes const& rxBytes)
{
    unsigned int uRead = 0;
    return ReadInto(rxRecord, rxBytes, uRead);
}

// True when the reader took the record and every one of its bytes.
template <class T>
bool ReadWhole(T& rxRecord, Bytes const& rxBytes)
{
    unsigned int uRead = 0;
    return ReadInto(rxRecord, rxBytes, uRead) && uRead == rxBytes.size();
}

inline Bytes WithVersion(Bytes xBytes, unsigned int uVersion)
{
    std::memcpy(xBytes.data(), &uVersion, 4);
    return xBytes;
}
} // namespace zt_record_bytes_test
