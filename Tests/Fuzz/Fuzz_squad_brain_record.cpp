// The squad brain's save record (ZT_Brain_Squad::ReadFromChunkStream): a
// record that reads is written back, read into a second brain and must
// write the same bytes; a refused record leaves no reaction running. Seeds:
// no reaction, a running surprise reaction, version 0, a newer version, a
// reaction index out of range, a record cut inside the reaction.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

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
    ZT_Brain_Squad xAgain(nullptr);
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Brain_Squad const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
            return static_cast<ZT_Brain_Squad*>(pBrain)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
