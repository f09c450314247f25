// Navigation records: the first byte picks the kind (a path point, the
// parameter record of type 0, 10, 11 or 100 made by the navigation system,
// the user-defined waypoint or the waypoint lane section, or the
// line-of-fire record followed by the gamescene waypoint record, as they
// close a "NAV1" chunk), the rest is the record, bare and framed in a chunk. A record that reads is
// written again and read back, and must come back the same.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_NavigationSections.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Tolva_Fuzz_NavigationRecords
{
inline int s_iKind = 0;

// Reads one record of type T with fnRead; one that reads is written with
// fnWrite, read back and written again, and both writings must agree.
template <class T, class ReadFn, class WriteFn>
bool RoundTrip(Tolva_Chunk_Stream& rxStream, T& rxValue, T& rxBack, ReadFn&& fnRead, WriteFn&& fnWrite)
{
    if (!fnRead(rxStream, rxValue))
        return false;
    Tolva_Chunk_Memory_Stream xFirst(64u), xSecond(64u);
    fnWrite(xFirst, rxValue);
    Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!fnRead(xIn, rxBack))
        std::abort();
    fnWrite(xSecond, rxBack);
    if (xFirst.GetPosition() != xSecond.GetPosition() ||
        std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
    return true;
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    using Tolva_Navigation::NavigationFunctorParams;
    using Tolva_Navigation::PathPoint;
    if (s_iKind == 0)
    {
        PathPoint xPoint, xBack;
        return RoundTrip(
            rxStream, xPoint, xBack, [](Tolva_Chunk_Stream& rx, PathPoint& rxP) { return rxP.ReadFromChunkStream(rx); },
            [](Tolva_Chunk_Stream& rx, PathPoint const& rxP) { rxP.WriteToChunkStream(rx); });
    }
    if (s_iKind == 5)
    {
        std::vector<Tolva_AI_UserWaypoint> xWaypoints, xBack;
        return RoundTrip(rxStream, xWaypoints, xBack, &Tolva_AI_NavigationSections::ReadUserWaypoints,
                         &Tolva_AI_NavigationSections::WriteUserWaypoints);
    }
    if (s_iKind == 6)
    {
        Tolva_AI_WaypointLanes xLanes, xBack;
        return RoundTrip(rxStream, xLanes, xBack, &Tolva_AI_NavigationSections::ReadLanes, &Tolva_AI_NavigationSections::WriteLanes);
    }
    if (s_iKind == 7)
    {
        Tolva_AI_LOFData xLOF, xLOFBack;
        GS2WaypointData xGS2, xGS2Back;
        if (!RoundTrip(
                rxStream, xLOF, xLOFBack, [](Tolva_Chunk_Stream& rx, Tolva_AI_LOFData& rxL) { return rxL.ReadFromChunkStream(rx); },
                [](Tolva_Chunk_Stream& rx, Tolva_AI_LOFData const& rxL) { rxL.WriteToChunkStream(rx); }))
            return false;
        return RoundTrip(
            rxStream, xGS2, xGS2Back, [](Tolva_Chunk_Stream& rx, GS2WaypointData& rxG) { return rxG.ReadFromChunkStream(rx); },
            [](Tolva_Chunk_Stream& rx, GS2WaypointData const& rxG) { rxG.WriteToChunkStream(rx); });
    }
    static int const s_aiTypes[] = {0, 10, 11, 100};
    int const iType = s_aiTypes[(s_iKind - 1) % 4];
    Tolva_AI_Navigation_System* pxSystem = Tolva_AI_Navigation_System::GetThis();
    std::unique_ptr<NavigationFunctorParams> pxParams(pxSystem->CreateNavigationFunctorParams(iType));
    std::unique_ptr<NavigationFunctorParams> pxBack(pxSystem->CreateNavigationFunctorParams(iType));
    return RoundTrip(
        rxStream, *pxParams, *pxBack,
        [](Tolva_Chunk_Stream& rx, NavigationFunctorParams& rxP) { return rxP.ReadFromChunkStream(rx); },
        [](Tolva_Chunk_Stream& rx, NavigationFunctorParams const& rxP) { rxP.WriteToChunkStream(rx); });
}
} // namespace Tolva_Fuzz_NavigationRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Tolva_AI_Navigation_System::Initialise();
    Tolva_Fuzz_NavigationRecords::s_iKind = pData[0] % 8;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_NavigationRecords::Read);
    return 0;
}
