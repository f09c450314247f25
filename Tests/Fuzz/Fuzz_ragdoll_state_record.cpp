// Ragdoll state record: the bytes are one record. A refused record must hold
// no objects; an accepted one of the newest version must write back to the
// bytes it was read from (an older one is written as the newest), and read
// again from what it writes.
// Seeds: records of one and three objects, an empty one, cut-short and
// damaged forms (corpus/ragdoll_state_record).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x20000)
        return 0;
    Tolva_Physics_Ragdoll_StateRecord xRecord;
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    if (!xRecord.ReadFromChunkStream(xIn))
    {
        if (!xRecord.IsEmpty())
            __builtin_trap();
        return 0;
    }
    Tolva_Chunk_Memory_Stream xOut(64u);
    xRecord.WriteToChunkStream(xOut);
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, pData, sizeof uVersion);
    if (uVersion == Tolva_Physics_Ragdoll_StateRecord::kuVersion &&
        (xOut.GetPosition() != xIn.GetPosition() || std::memcmp(xOut.GetBuffer(), pData, xOut.GetPosition()) != 0))
        __builtin_trap();
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Physics_Ragdoll_StateRecord xAgain;
    if (!xAgain.ReadFromChunkStream(xBack) || xAgain.m_axObjects.size() != xRecord.m_axObjects.size() ||
        xBack.GetPosition() != xOut.GetPosition())
        __builtin_trap();
    return 0;
}
