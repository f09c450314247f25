// Layer state record: the bytes are one chunk record. A refused record must
// hold no layers; an accepted one of the current version must write back to
// the bytes it was read from, and any accepted one reads again from what it
// writes to the same layers.
// Seeds: records written by the writer, an empty one, cut-short and damaged
// forms (corpus/layer_state_record).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x20000)
        return 0;
    Tolva_Animation_Layer_StateRecord xRecord;
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    if (!xRecord.ReadFromChunkStream(xIn))
    {
        if (!xRecord.IsEmpty())
            __builtin_trap();
        return 0;
    }
    Tolva_Chunk_Memory_Stream xOut(64u);
    xRecord.WriteToChunkStream(xOut);
    // An older record is written in the current form.
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, pData, sizeof uVersion);
    if (uVersion == Tolva_Animation_Layer_StateRecord::kuVersion &&
        (xOut.GetPosition() != xIn.GetPosition() || std::memcmp(xOut.GetBuffer(), pData, xOut.GetPosition()) != 0))
        __builtin_trap();
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Animation_Layer_StateRecord xAgain;
    if (!xAgain.ReadFromChunkStream(xBack) || xAgain.m_axLayers.size() != xRecord.m_axLayers.size() || xBack.GetPosition() != xOut.GetPosition())
        __builtin_trap();
    for (size_t u = 0; u < xRecord.m_axLayers.size(); ++u)
        if (xAgain.m_axLayers[u].uClipHash != xRecord.m_axLayers[u].uClipHash || xAgain.m_axLayers[u].fTimer != xRecord.m_axLayers[u].fTimer)
            __builtin_trap();
    return 0;
}
