// The search-light brain's save record (ZT_Brain_SearchLight::ReadFromChunkStream):
// a record that reads is written back, read into a second brain and must
// write the same bytes; one that is refused leaves the search node unset.
// Seeds: a record of version 2 (paused), one of version 1, one of version 0,
// one of version 3, one cut inside its search position.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Brain_SearchLight xBrain;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetSearchNodeGuid() != ZT_Brain_SearchLight::kuNoGuid)
            std::abort();
        return 0;
    }
    ZT_Brain_SearchLight xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Brain_SearchLight const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) { return static_cast<ZT_Brain_SearchLight*>(pBrain)->ReadFromChunkStream(rxIn); },
        &xAgain);
    return 0;
}
