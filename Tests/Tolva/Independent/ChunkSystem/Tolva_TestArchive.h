#pragma once
// Test support: a plain archive ("Tolva   ", the chunks a writer gives, the
// end marker) as bytes, to be written below a test's bundle folder.
//
// Threads: any.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <functional>
#include <vector>

namespace Tolva_TestArchive
{
inline std::vector<unsigned char> Build(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    fnWrite(xOut);
    unsigned char const aucEnd[16] = {};
    xOut.Write(16, aucEnd);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace Tolva_TestArchive
