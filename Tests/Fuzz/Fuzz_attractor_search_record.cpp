// The attractor search's output record (version 1) as AI behaviours save
// it: any bytes are read, and a record that reads is written back the same.
// Seeds: a whole record, another version and a record cut short.
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xRecord;
    if (!xRecord.Read(xIn))
        return 0;
    (void)xRecord.HasFoundAttractor(true);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << xRecord;
    if (xOut.GetPosition() != xIn.GetPosition() || std::memcmp(xOut.GetBuffer(), pData, xOut.GetPosition()) != 0)
    {
        // Only the locked byte may differ (any non-zero byte reads as set).
        ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAgain;
        Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
        if (!xAgain.Read(xBack) || xAgain.m_bLocked != xRecord.m_bLocked || xAgain.m_uFoundType != xRecord.m_uFoundType)
            std::abort();
    }
    return 0;
}
