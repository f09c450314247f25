// The squad brain's save record (ZT_Brain_Squad::ReadFromChunkStream): a
// record that reads is written back, read into a second brain and must
// write the same bytes; a refused record leaves no reaction running. Seeds:
// no reaction, a running surprise reaction, version 0, a newer version, a
// reaction index out of range, a record cut inside the reaction.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Brain_Squad xBrain(nullptr);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetCurrentReaction() != ZT_Brain_Squad::SQUAD_REACTION_NONE)
            std::abort();
        return 0;
    }
    Tolva_Chunk_Memory_Stream xOut(256u);
    xBrain.WriteToChunkStream(xOut);
    ZT_Brain_Squad xAgain(nullptr);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOut2.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
