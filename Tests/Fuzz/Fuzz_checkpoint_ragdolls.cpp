// The checkpoint's ragdolls chunk: the bytes are the chunk. A refused chunk
// must keep nothing; an accepted one keeps at most the chunk's limit, each
// with a server half state of the known bits (or none, version 1) and a
// record of at most the record's object limit.
// Seeds: today's chunk of one and of two ragdolls, a version 1 chunk, an
// empty one, other server half bits, a bad updated flag, cut-short and
// too-many forms (corpus/checkpoint_ragdolls).
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x40000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    bool const bKept = ZT_CheckpointRagdolls::ReadFromChunkStream(xIn, 0);
    unsigned int const uKept = ZT_CheckpointRagdolls::GetNumKept();
    if ((!bKept && uKept != 0) || uKept > ZT_CheckpointRagdolls::kuMaxRagdolls)
        __builtin_trap();
    for (unsigned int u = 0; u < uKept; ++u)
    {
        int const iServer = ZT_CheckpointRagdolls::GetKeptServerState(u);
        Tolva_Physics_Ragdoll_StateRecord const* const pxRecord = ZT_CheckpointRagdolls::GetKeptRecord(u);
        if (iServer < -1 || (iServer > 0 && (iServer & ~ZT_CheckpointRagdolls::kucServerStateBits) != 0) || !pxRecord ||
            pxRecord->m_axObjects.size() > Tolva_Physics_Ragdoll_StateRecord::kuMaxObjects)
            __builtin_trap();
    }
    ZT_CheckpointRagdolls::Discard();
    return 0;
}
