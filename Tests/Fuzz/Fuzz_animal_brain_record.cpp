// The animal brain's save record (ZT_Brain_Animal::ReadFromChunkStream): a
// record that reads is written back, read into a second brain and must write
// the same bytes. Seeds: an alert animal with its movement, one without
// movement record, version 1, a state out of range, two static behaviours, a
// record cut inside its positions.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Brain_Animal xBrain;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetAlertState() != ZT_Brain_Animal::ANIMAL_RELAXED)
            std::abort();
        return 0;
    }
    ZT_Brain_Animal xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Brain_Animal const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
            return static_cast<ZT_Brain_Animal*>(pBrain)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
