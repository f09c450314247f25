// The vehicle knowledge's save record
// (ZT_Knowledge_System_Vehicle::ReadFromChunkStream): a record that reads is
// written back, read into a second system and must write the same bytes; a
// refused record leaves the flags as constructed. Seeds: a version-2 record
// with its flags set, version 1, version 3, a version-2 record cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    ZT_Brain_Vehicle xBrain;
    ZT_Knowledge_System_Vehicle xKnowledge(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xKnowledge.ReadFromChunkStream(xIn))
    {
        if (xKnowledge.WasSpottedEventSent() || xKnowledge.IsNewTurretThreat() ||
            xKnowledge.GetLastTurretThreat() != ZT_Knowledge_System_Vehicle::kuNoGuid)
            std::abort();
        return 0;
    }
    ZT_Knowledge_System_Vehicle xAgain(xBrain);
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pSystem, Tolva_Chunk_Stream& rxOut) {
            static_cast<ZT_Knowledge_System_Vehicle const*>(pSystem)->WriteToChunkStream(rxOut);
        },
        &xKnowledge,
        [](void* pSystem, Tolva_Chunk_Stream& rxIn) {
            return static_cast<ZT_Knowledge_System_Vehicle*>(pSystem)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
