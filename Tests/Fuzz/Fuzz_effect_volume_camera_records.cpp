// The camera's effect-volume records read straight from the bytes (a run
// of them until one is refused), each written back and read again. Seeds:
// records of versions 0 and 1, another version, a cut end, a strength that
// is not a number (tolva_fuzz_seeds).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Camera.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    Tolva_EffectVolume_Camera_EntityData xData;
    while (xData.ReadFromChunkStream(xReader))
    {
        Tolva_Chunk_Memory_Stream xOut(32u);
        xData.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xBackReader(xBack);
        Tolva_EffectVolume_Camera_EntityData xCopy;
        if (!xCopy.ReadFromChunkStream(xBackReader) || xCopy.m_uGuid != xData.m_uGuid)
            __builtin_trap();
    }
    return 0;
}
