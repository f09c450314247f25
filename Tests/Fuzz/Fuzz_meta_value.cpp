// The meta value record (Kovo_MetaValue::ReadFromChunkStream) as parameter
// records embed it: a record that is read is written back, and the written
// record must read again and write the same bytes. Seeds: a literal, a
// blackboard reference, an owner chain of three properties, and records
// refused for their version, meta type, value kind and chain length.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Kovo_MetaValue xValue;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xValue.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xValue.WriteToChunkStream(xOut);
    Kovo_MetaValue xAgain;
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(64u);
    xAgain.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOut2.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
