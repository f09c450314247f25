// The statistics store's records: the first byte picks the reader (0 an
// attribute bag, 1 a statistic value, 2 a statistic, 3 a statistic's
// current record, 4 the profile block, 5 the checkpoint block, 6 the oldest
// single-attribute bag, 7 a stat trigger's level record, 8 a stat trigger's
// client create data, 9 the statistics event message), the rest is the
// record. The store holds no
// statistics, so blocks read every record into a discarded statistic. A
// record that reads is written back and must read again to the same bytes.
// Seeds: each record as the store writes it, older versions, and cut and
// newer-version records; stat trigger records of versions 1, 0 and 2 and
// create data; event messages of versions 0 and 1.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace fuzz_stattracker_records
{
template <class T, class TRead, class TWrite>
void RoundTrip(uint8_t const* pData, unsigned int uSize, T& rxFirst, T& rxSecond, TRead fnRead, TWrite fnWrite)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uSize);
    if (!fnRead(rxFirst, xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(rxFirst, xOut);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!fnRead(rxSecond, xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    fnWrite(rxSecond, xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace fuzz_stattracker_records

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_stattracker_records;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    uint8_t const* pRest = pData + 1;
    switch (pData[0])
    {
    case 0:
    {
        Shared_StatTracker_EventAttributeData xA, xB;
        RoundTrip(pRest, uRest, xA, xB, [](auto& rx, Tolva_Chunk_Stream& s) { return rx.ReadFromChunkStream(s); },
                  [](auto& rx, Tolva_Chunk_Stream& s) { rx.WriteToChunkStream(s); });
        break;
    }
    case 1:
    {
        Shared_StatTracker_Statistic xA, xB;
        RoundTrip(pRest, uRest, xA, xB, [](auto& rx, Tolva_Chunk_Stream& s) { return rx.ReadFromChunkStream(s); },
                  [](auto& rx, Tolva_Chunk_Stream& s) { rx.WriteToChunkStream(s); });
        break;
    }
    case 2:
    {
        Shared_StatTracker_StatisticManager xA(0u), xB(0u);
        RoundTrip(pRest, uRest, xA, xB, [](auto& rx, Tolva_Chunk_Stream& s) { return rx.ReadFromChunkStream(s); },
                  [](auto& rx, Tolva_Chunk_Stream& s) { rx.WriteToChunkStream(s); });
        break;
    }
    case 3:
    {
        Shared_StatTracker_StatisticManager xA(0u), xB(0u);
        RoundTrip(pRest, uRest, xA, xB,
                  [](auto& rx, Tolva_Chunk_Stream& s) { return rx.ReadCurrentFromChunkStream(s); },
                  [](auto& rx, Tolva_Chunk_Stream& s) { rx.WriteCurrentToChunkStream(s); });
        break;
    }
    case 4:
    case 5:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pRest), uRest);
        if (pData[0] == 4)
            Shared_StatTracker::ReadFromChunkStream(xIn);
        else
            Shared_StatTracker::ReadCurrentFromChunkStream(xIn, false);
        Shared_StatTracker::Shutdown();
        Shared_StatTracker::ClearGlobalAttributes();
        break;
    }
    case 6:
    {
        Shared_StatTracker_EventAttributeData xBag;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pRest), uRest);
        xBag.ReadDepreciatedFromChunkStream(xIn);
        break;
    }
    case 7:
    case 8:
    case 9:
    {
        auto ReadTrigger = [](Tolva_Chunk_Stream& s) {
            Shared_ServerEntity_StatTrigger xTrigger(730u);
            return xTrigger.ReadFromChunkStream(s);
        };
        auto ReadCreateData = [](Tolva_Chunk_Stream& s) {
            Shared_ClientEntity_StatTrigger xTrigger(731u);
            return xTrigger.ReadFromClientCreateStream(s);
        };
        auto ReadEventMessage = [](Tolva_Chunk_Stream& s) {
            Shared_StatTracker_EventMessage xRecord;
            Shared_StatTracker_EventMessage::Initialise(xRecord);
            return Shared_StatTracker_EventMessage::ReadFromChunkStream(s, xRecord);
        };
        bool (*const apfnRead[3])(Tolva_Chunk_Stream&) = {ReadTrigger, ReadCreateData, ReadEventMessage};
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pRest, uRest, apfnRead[pData[0] - 7]);
        break;
    }
    default:
        break;
    }
    return 0;
}
