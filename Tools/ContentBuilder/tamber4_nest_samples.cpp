/*
 * Writes one nest entity into the level stream and, in a separate pass, loads the finished level
 * to confirm that the nest came through. Write and ReadNestRecord mirror each other field by
 * field, so a change to the order or width of one must be made in the other. Check drives the
 * reading: it registers ReadNestRecord as the entity handler, loads the level, then judges the
 * count the handler leaves in s_uNestsFound.
 */
#include "Tools/ContentBuilder/tamber4_nest_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_NestSamples
{
namespace
{
unsigned int s_uNestsFound = 0;
bool ReadNestRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The second extra word holds the class in its low half and the zero short in its high half,
    // so 0x00008040 masks to 0x8040. Other entities are passed over with true, which keeps them
    // from counting as read failures.
    if (rxHeader.m_auExtraWords[0] != kuNestGuid || (rxHeader.m_auExtraWords[1] & 0xFFFFu) != kusNestClass)
        return true;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_Entity_Server xServer(kusNestClass, kuNestGuid);
    unsigned int uVersion = 0, uSegments = 1;
    // These start at the opposite of what the nest should hold, as does uSegments at 1, so a value
    // the reads never filled cannot pass the test below.
    bool bOccupied = true, bUseSphere = false, bPreferred = false;
    Tolva_Volume_Sphere xSphere;
    Tolva_RecordReader xHead(xIn);
    bool bOk = xHead.Read(uVersion) && uVersion == kuNestVersion && xServer.Tolva_Entity_Server::ReadFromChunkStream(xIn);
    Tolva_RecordReader xRest(xIn);
    bOk = bOk && xRest.ReadBool(bOccupied) && xRest.ReadBool(bUseSphere) && xSphere.ReadFromChunkStream(xRest) &&
          xRest.Read(uSegments) && xRest.ReadBool(bPreferred);
    // Exact float comparison works here because -8, 12 and 2 have exact binary forms.
    bOk = bOk && !bOccupied && bUseSphere && bPreferred && uSegments == 0 && xSphere.m_fRadius == kfNestRadius &&
          xSphere.m_xCentre.x == kafNestCentre[0] && xSphere.m_xCentre.z == kafNestCentre[2];
    // A nest with wrong fields still answers true; it shows up only as a count that stays too low
    // in Check.
    s_uNestsFound += bOk ? 1u : 0u;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    // Guid, class and a zero short make up the eight bytes that the reader sees as the chunk's two
    // extra words.
    out << kuNestGuid << kusNestClass << static_cast<unsigned short>(0);
    out << kuNestVersion;
    Tolva_Entity_Server xServer(kusNestClass, kuNestGuid);
    xServer.SetEntityActive(true);
    xServer.Tolva_Entity_Server::WriteToChunkStream(out);
    Tolva_Volume_Sphere xSphere;
    xSphere.m_xCentre = Tolva_Vector_3(kafNestCentre[0], kafNestCentre[1], kafNestCentre[2]);
    xSphere.m_fRadius = kfNestRadius;
    out << false << true;
    xSphere.WriteToChunkStream(out);
    // The u suffix matters: the reader takes the segment count as an unsigned int.
    out << 0u << true;
    out.WriteChunk_End();
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadNestRecord);
    s_uNestsFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // Equality also catches duplicates: two matching nests would give 2 of 1 and fail.
    bool const bOk = bLoaded && s_uNestsFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u at record v%u)",
                                 bOk ? "holds the birds' nest" : "DOES NOT hold the birds' nest", s_uNestsFound, kuEntities, kuNestVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_NestSamples
