// The stored difficulty record (ZT_Difficulty::ReadFromChunkStream) as a
// profile or a checkpoint hands it over: a record that is read is written
// back and must read again to the same bytes. No blueprints are loaded, so
// every derived value takes its default. Seeds: records written by
// ZT_Difficulty::WriteToChunkStream for each preset and a custom record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    ZT_Difficulty xDifficulty;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xDifficulty.ReadFromChunkStream(xIn))
        return 0;
    unsigned char aucOut[ZT_Difficulty::kuStoredBytes] = {};
    Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(aucOut), sizeof aucOut);
    xDifficulty.WriteToChunkStream(xOut);
    if (xOut.GetPosition() != sizeof aucOut || std::memcmp(aucOut, pData, sizeof aucOut) != 0)
        std::abort();
    return 0;
}
