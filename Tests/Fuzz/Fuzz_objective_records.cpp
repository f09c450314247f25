// The objective, objective marker, start point (both halves), profile point
// and template instance records, and the create streams of the objective's
// and the marker's client halves, each bare and framed in a chunk. The
// first byte modulo 8 picks the reader. An objective that read its record
// reads its own written record again (a save over the level): its marker
// list must stay as long as before, and its timer values finite.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"

#include <cmath>

namespace Fuzz_objective_records_Local
{
bool ReadObjective(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_Objective xObjective(Tolva_ServerEntity_Objective::kusClassID, 800u);
    unsigned int const uStart = rxStream.GetPosition();
    bool const bRead = xObjective.ReadFromChunkStream(rxStream);
    if (!std::isfinite(xObjective.GetRemainingTime()) || !std::isfinite(xObjective.GetTimeLimit()) ||
        !std::isfinite(xObjective.GetTimerSpeed()) || xObjective.GetTimerSpeed() < 0.0f)
        __builtin_trap();
    if (bRead && rxStream.GetPosition() > uStart)
    {
        // A record that holds markers holds them once: a second read of the
        // same bytes replaces them.
        unsigned int const uMarkers = xObjective.GetNumMarkers();
        Tolva_Chunk_Memory_Stream xAgain(256u);
        xObjective.WriteToChunkStream(xAgain);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xAgain.GetBuffer()), xAgain.GetPosition());
        if (!xObjective.ReadFromChunkStream(xIn) || xObjective.GetNumMarkers() != uMarkers)
            __builtin_trap();
    }
    return bRead;
}

bool ReadObjectiveCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_Objective xObjective(Tolva_ClientEntity_Objective::kusClassID, 801u);
    return xObjective.ReadFromClientCreateStream(rxStream, 0.0f);
}

bool ReadMarker(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_ObjectiveMarker xMarker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, 802u);
    return xMarker.ReadFromChunkStream(rxStream);
}

bool ReadMarkerCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_ObjectiveMarker xMarker(Tolva_ClientEntity_ObjectiveMarker::kusClassID, 803u);
    bool const bRead = xMarker.ReadFromClientCreateStream(rxStream, 0.0f);
    xMarker.CanActivateFromVolume(Tolva_Vector_3());
    return bRead;
}

bool ReadStartPoint(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_StartPoint xServer(Tolva_ServerEntity_StartPoint::kusClassID, 804u);
    return xServer.ReadFromChunkStream(rxStream);
}

bool ReadClientStartPoint(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_StartPoint xClient(Tolva_ClientEntity_StartPoint::kusClassID, 805u);
    return xClient.ReadFromChunkStream(rxStream);
}

bool ReadProfilePoint(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_ProfilePoint xPoint(Tolva_ServerEntity_ProfilePoint::kusClassID, 806u);
    return xPoint.ReadFromChunkStream(rxStream);
}

bool ReadTemplate(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_Template xTemplate(Tolva_ServerEntity_Template::kusClassID, 807u);
    return xTemplate.ReadFromChunkStream(rxStream);
}
} // namespace Fuzz_objective_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_objective_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    bool (*const apfnRead[])(Tolva_Chunk_Stream&) = {&ReadObjective,  &ReadObjectiveCreateStream, &ReadMarker,  &ReadMarkerCreateStream,
                                                    &ReadStartPoint, &ReadClientStartPoint, &ReadProfilePoint, &ReadTemplate};
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, apfnRead[pData[0] % 8]);
    return 0;
}
