// Navigation records: the first byte picks the kind (a path point, the
// parameter record of type 0, 10, 11 or 100 made by the navigation system,
// the user-defined waypoint or the waypoint lane section), the rest is the
// record, bare and framed in a chunk. A record that reads is
// written again and read back, and must come back the same.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/AI/Tolva_AI_NavigationSections.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_Fuzz_NavigationRecords
{
inline int s_iKind = 0;

void Same(Tolva_Chunk_Memory_Stream const& a, Tolva_Chunk_Memory_Stream const& b)
{
    if (a.GetPosition() != b.GetPosition() || std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetPosition()) != 0)
        std::abort();
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Chunk_Memory_Stream xFirst(64u), xSecond(64u);
    if (s_iKind == 0)
    {
        Tolva_Navigation::PathPoint xPoint, xBack;
        if (!xPoint.ReadFromChunkStream(rxStream))
            return false;
        xPoint.WriteToChunkStream(xFirst);
        Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
        if (!xBack.ReadFromChunkStream(xIn))
            std::abort();
        xBack.WriteToChunkStream(xSecond);
        Same(xFirst, xSecond);
        return true;
    }
    if (s_iKind == 5)
    {
        std::vector<Tolva_AI_UserWaypoint> xWaypoints, xBack;
        if (!Tolva_AI_NavigationSections::ReadUserWaypoints(rxStream, xWaypoints))
            return false;
        Tolva_AI_NavigationSections::WriteUserWaypoints(xFirst, xWaypoints);
        Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
        if (!Tolva_AI_NavigationSections::ReadUserWaypoints(xIn, xBack))
            std::abort();
        Tolva_AI_NavigationSections::WriteUserWaypoints(xSecond, xBack);
        Same(xFirst, xSecond);
        return true;
    }
    if (s_iKind == 6)
    {
        Tolva_AI_WaypointLanes xLanes, xBack;
        if (!Tolva_AI_NavigationSections::ReadLanes(rxStream, xLanes))
            return false;
        Tolva_AI_NavigationSections::WriteLanes(xFirst, xLanes);
        Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
        if (!Tolva_AI_NavigationSections::ReadLanes(xIn, xBack))
            std::abort();
        Tolva_AI_NavigationSections::WriteLanes(xSecond, xBack);
        Same(xFirst, xSecond);
        return true;
    }
    static int const s_aiTypes[] = {0, 10, 11, 100};
    int const iType = s_aiTypes[(s_iKind - 1) % 4];
    Tolva_AI_Navigation_System* pxSystem = Tolva_AI_Navigation_System::s_pxThis;
    std::unique_ptr<Tolva_Navigation::NavigationFunctorParams> pxParams(pxSystem->CreateNavigationFunctorParams(iType));
    std::unique_ptr<Tolva_Navigation::NavigationFunctorParams> pxBack(pxSystem->CreateNavigationFunctorParams(iType));
    if (!pxParams->ReadFromChunkStream(rxStream))
        return false;
    pxParams->WriteToChunkStream(xFirst);
    Tolva_Chunk_Memory_Stream xIn(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!pxBack->ReadFromChunkStream(xIn))
        std::abort();
    pxBack->WriteToChunkStream(xSecond);
    Same(xFirst, xSecond);
    return true;
}
} // namespace Tolva_Fuzz_NavigationRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Tolva_AI_Navigation_System::Initialise();
    Tolva_Fuzz_NavigationRecords::s_iKind = pData[0] % 7;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_NavigationRecords::Read);
    return 0;
}
