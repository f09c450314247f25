// Layer save data: the first byte picks the form (even: chunk record, odd:
// bit-packed snapshot), the rest is the record. A refused record must leave
// no sequence; an accepted one must survive its own writer.
// Seeds: records of every version written with the writer, packed snapshots,
// cut-short forms (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x20000)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    Tolva_Animation_Layer_SaveData xData;
    if ((pData[0] & 1u) == 0u)
    {
        Tolva_Chunk_Memory_Stream xIn(pData + 1, uBytes);
        if (!xData.ReadFromChunkStream(xIn))
        {
            if (xData.HasSequence() || !xData.m_aucSequenceData.empty())
                __builtin_trap();
            return 0;
        }
        Tolva_Chunk_Memory_Stream xOut(64u);
        xData.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_Animation_Layer_SaveData xAgain;
        if (!xAgain.ReadFromChunkStream(xBack) || xAgain.m_aucSequenceData != xData.m_aucSequenceData ||
            xAgain.m_uLayerState != xData.m_uLayerState)
            __builtin_trap();
        return 0;
    }
    Tolva_BitUnpacker xUnpacker(pData + 1, uBytes);
    if (!xData.Unpack(xUnpacker))
    {
        if (xData.HasSequence() || !xData.m_aucManagerData.empty())
            __builtin_trap();
        return 0;
    }
    Tolva_BitPacker xPacker(4096);
    xData.Pack(xPacker);
    unsigned int uPacked = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPacked);
    Tolva_BitUnpacker xBack(pucPacked, uPacked);
    Tolva_Animation_Layer_SaveData xAgain;
    if (!xAgain.Unpack(xBack) || xAgain.m_aucSequenceData != xData.m_aucSequenceData ||
        xAgain.m_iLoopCount != xData.m_iLoopCount)
        __builtin_trap();
    return 0;
}
