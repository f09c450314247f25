// The move registry's runtime-data record (the fifteen meta values of a
// play-move node). A record that reads is written back and must read again
// to its last byte. Seeds: a version 4 record, a version 2 record, a newer
// version, a cut record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    ZT_AIMoveWithPosAndOriMsgRuntimeData xRecord;
    if (!xRecord.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    ZT_AIMoveWithPosAndOriMsgRuntimeData xBack;
    if (!xBack.ReadFromChunkStream(xAgain) || xAgain.GetPosition() != xOut.GetPosition())
        std::abort();
    return 0;
}
