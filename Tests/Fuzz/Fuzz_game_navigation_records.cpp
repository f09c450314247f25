// The game's navigation records: the first byte picks the kind (0 waypoint
// line-of-fire data, 1 attractor waypoint records, 2 markup-volume data, 3
// the lock space's save record, 4 to 8 the search records 1000 to 1004), the rest is the record, bare and framed in a chunk. A record
// that reads is written again and read back, and must come back the same
// (the markup-volume data, which has no writer, is only read).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_Fuzz_GameNavigationRecords
{
inline int s_iKind = 0;

// Writes the record read (fnWrite), reads that into a second object
// (fnReadBack) and writes it (fnWriteBack): both writings must agree.
template <class WriteFn, class ReadFn, class WriteBackFn>
void CheckRewrite(WriteFn&& fnWrite, ReadFn&& fnReadBack, WriteBackFn&& fnWriteBack)
{
    Tolva_Chunk_Memory_Stream xFirst(64u), xSecond(64u);
    fnWrite(xFirst);
    Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!fnReadBack(xIn))
        std::abort();
    fnWriteBack(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() ||
        std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    if (s_iKind == 0)
    {
        ZT_WaypointLOFData xData;
        if (!xData.ReadFromChunkStream(rxStream))
            return false;
        ZT_WaypointLOFData xBack;
        CheckRewrite([&](Tolva_Chunk_Stream& rx) { xData.WriteToChunkStream(rx); },
                     [&](Tolva_Chunk_Stream& rx) { return xBack.ReadFromChunkStream(rx); },
                     [&](Tolva_Chunk_Stream& rx) { xBack.WriteToChunkStream(rx); });
        return true;
    }
    if (s_iKind == 1)
    {
        ZT_AttractorWaypointData xData;
        if (!xData.ReadFromChunkStream(rxStream))
            return false;
        ZT_AttractorWaypointData xBack;
        CheckRewrite([&](Tolva_Chunk_Stream& rx) { xData.WriteToChunkStream(rx); },
                     [&](Tolva_Chunk_Stream& rx) { return xBack.ReadFromChunkStream(rx); },
                     [&](Tolva_Chunk_Stream& rx) { xBack.WriteToChunkStream(rx); });
        return true;
    }
    if (s_iKind == 2)
        return ZT_Navigation_System::ReadMarkupVolumeDataFromChunkStream(rxStream);
    if (s_iKind == 3)
    {
        ZT_LockSpace::Reset();
        if (!ZT_LockSpace::ReadFromChunkStream(rxStream))
            return false;
        CheckRewrite([](Tolva_Chunk_Stream& rx) { ZT_LockSpace::WriteToChunkStream(rx); },
                     [](Tolva_Chunk_Stream& rx) { return ZT_LockSpace::ReadFromChunkStream(rx); },
                     [](Tolva_Chunk_Stream& rx) { ZT_LockSpace::WriteToChunkStream(rx); });
        return true;
    }
    int const iType = 1000 + (s_iKind - 4);
    std::unique_ptr<Tolva_Navigation::NavigationFunctorParams> pxParams(Tolva_AI_Navigation_System::CreateFunctorParams(iType));
    std::unique_ptr<Tolva_Navigation::NavigationFunctorParams> pxBack(Tolva_AI_Navigation_System::CreateFunctorParams(iType));
    if (!pxParams || !pxBack || !pxParams->ReadFromChunkStream(rxStream))
        return false;
    CheckRewrite([&](Tolva_Chunk_Stream& rx) { pxParams->WriteToChunkStream(rx); },
                 [&](Tolva_Chunk_Stream& rx) { return pxBack->ReadFromChunkStream(rx); },
                 [&](Tolva_Chunk_Stream& rx) { pxBack->WriteToChunkStream(rx); });
    return true;
}
} // namespace Tolva_Fuzz_GameNavigationRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Tolva_AI_Navigation_System::Initialise();
    Tolva_Fuzz_GameNavigationRecords::s_iKind = pData[0] % 9;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_GameNavigationRecords::Read);
    return 0;
}
