// The spawn manager brain's save record (ZT_Brain_SpawnManager::
// ReadFromChunkStream): a record that reads is written back, read into a
// second brain and must write the same bytes (a record of another version
// reads nothing and leaves the brain as it was). Seeds: version 1000 with an
// initial tree, version 999, a record cut inside the framework's.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Brain_SpawnManager xBrain;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetNumStackedBehaviours() != 0)
            std::abort();
        return 0;
    }
    ZT_Brain_SpawnManager xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Brain_SpawnManager const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
            return static_cast<ZT_Brain_SpawnManager*>(pBrain)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
