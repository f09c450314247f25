#pragma once
// Seed builders for record harnesses whose first byte picks the reader: a
// record as its writer makes it behind that byte, its version changed or
// its end cut off, and raw u32 words.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds_Records
{
using Bytes = std::vector<unsigned char>;

template <class T>
Bytes Written(unsigned char ucKind, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes xBytes{ucKind};
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return xBytes;
}

// The record behind the pick byte with its leading version word replaced.
inline Bytes WithVersion(Bytes xBytes, unsigned int uVersion)
{
    std::memcpy(&xBytes[1], &uVersion, 4);
    return xBytes;
}

// Without its last uBytes bytes.
inline Bytes Cut(Bytes xBytes, unsigned int uBytes)
{
    xBytes.resize(xBytes.size() - uBytes);
    return xBytes;
}

// A body behind its pick byte.
inline Bytes Picked(unsigned char ucPick, Bytes const& rxBody)
{
    Bytes xOut{ucPick};
    xOut.insert(xOut.end(), rxBody.begin(), rxBody.end());
    return xOut;
}

// One byte short.
inline Bytes Short(Bytes xBytes)
{
    xBytes.pop_back();
    return xBytes;
}

inline void Words(Bytes& rxBytes, std::initializer_list<unsigned int> auWords)
{
    for (unsigned int const uWord : auWords)
    {
        unsigned char auc[4];
        std::memcpy(auc, &uWord, 4);
        rxBytes.insert(rxBytes.end(), auc, auc + 4);
    }
}
} // namespace Tolva_FuzzSeeds_Records
