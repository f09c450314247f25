// The vehicle brain's save record (ZT_Brain_Vehicle::ReadFromChunkStream): a
// record that reads is written back, read into a second brain and must write
// the same bytes; a refused record leaves the brain's own fields as they
// were. Seeds: a record as written with known states, versions 6, 13 and 15,
// version 18, a known-state count past the bytes, a record cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Brain_Vehicle xBrain;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetNumKnownLKPStates() != 0 || xBrain.GetGoToNodeGuid() != ZT_Brain_Vehicle::kuNoGuid || !xBrain.GetSweepSide())
            std::abort();
        return 0;
    }
    ZT_Brain_Vehicle xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Brain_Vehicle const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
            return static_cast<ZT_Brain_Vehicle*>(pBrain)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
