// The profile and state triggers' records. The first byte picks: 0 a
// profile trigger record, 1 a state trigger record. Whatever the bytes,
// nothing reads past them, and a record read whole is written again and
// reads back to the same bytes.
// Seeds: corpus/condition_trigger_records (records whole, cut, of other
// versions).
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ConditionTriggerRecords
{
template <class T>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    T xTrigger(4800u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    bool const bRead = xTrigger.ReadFromChunkStream(xIn);
    if (xIn.GetPosition() > uBytes)
        std::abort();
    if (!bRead)
        return;
    Tolva_Chunk_Memory_Stream xFirst(256u);
    xTrigger.WriteToChunkStream(xFirst);
    T xCopy(4801u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(256u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_ConditionTriggerRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind % 2 == 0)
            Tolva_Fuzz_ConditionTriggerRecords::Record<ZT_ServerEntity_ProfileTrigger>(pucCopy, uBytes);
        else
            Tolva_Fuzz_ConditionTriggerRecords::Record<ZT_ServerEntity_StateTrigger>(pucCopy, uBytes);
    });
}
