// The game's attractor-approach save record (ZT_Behaviour_GS2AttractorEnRoute::
// ReadFromChunkStream, version 1000): a record that reads is written back
// and must read again to the same bytes. Seeds: the record as written, an
// older version (nothing read after the word), a later version and a record
// cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2AttractorEnRoute.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Kovo_Brain xBrain;
    ZT_Behaviour_GS2AttractorEnRoute xRead(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xRead.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xRead.WriteToChunkStream(xOut);
    ZT_Behaviour_GS2AttractorEnRoute xAgain(xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(64u);
    xAgain.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
