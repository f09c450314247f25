/*
 * Writes one entity record for the command post and reads it back value by value. The record is a
 * run of parts with no marks between them, so Write and ReadRecord must keep the same order: goal
 * volume version, entity part, position, volume group, post version, four effects, stage,
 * container. ReadRecord is called during the load that Check starts and reports through s_uFound,
 * which Check zeroes first.
 */
#include "Tools/ContentBuilder/tamber4_command_post_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_CommandPostSamples
{
namespace
{
// Stands where the post names no effect or container; ReadRecord demands it in all five places.
constexpr unsigned int kuNone = 999;

// Beside the far wall, away from the start and the soldiers' paths.
Tolva_Bounding_Box PostBox() { return Tolva_Bounding_Box(10.0f, 14.0f, -3.0f, 1.0f, 10.0f, 14.0f); }

unsigned int s_uFound = 0;
// A post that reads back wrong still answers true. It is just not counted, so the fault shows as 0
// of 1 in Check's line.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if (rxHeader.m_auExtraWords[0] != kuPostGuid || (rxHeader.m_auExtraWords[1] & 0xFFFFu) != kusPostClass)
        return true;
    // The record starts after the guid and class words, so the first value read is the goal
    // volume's version.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_Entity_Server xServer(kusPostClass, kuPostGuid);
    // uStage starts at 1, unlike the expected 0, so a stage left unread cannot match.
    unsigned int uGoalVersion = 0, uPostVersion = 0, uStage = 1, uContainer = 0;
    float afAt[3] = {};
    Tolva_VolumeGroup xGroup;
    Tolva_RecordReader xHead(xIn);
    bool bOk = xHead.Read(uGoalVersion) && uGoalVersion == kuGoalVolumeVersion && xServer.Tolva_Entity_Server::ReadFromChunkStream(xIn);
    // The entity part reads from xIn itself, so a second reader is begun behind it for the rest.
    Tolva_RecordReader xRest(xIn);
    bOk = bOk && xRest.Read(afAt) && xGroup.ReadFromChunkStream(xRest) && xRest.Read(uPostVersion) && uPostVersion == kuPostVersion;
    for (unsigned int u = 0; bOk && u < 4; ++u)
    {
        unsigned int uEffect = 0;
        bOk = xRest.Read(uEffect) && uEffect == kuNone;
    }
    // The position was written as the box's centre, so it must lie inside the volume group read
    // back.
    bOk = bOk && xRest.Read(uStage) && xRest.Read(uContainer) && uStage == kuStage && uContainer == kuNone && xServer.IsEntityActive() &&
          xGroup.Contains(Tolva_Vector_3(afAt[0], afAt[1], afAt[2]));
    s_uFound += bOk ? 1u : 0u;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    // The class takes 16 bits and a zero fills the word, which is why readers mask the second word
    // with 0xFFFF.
    out << kuPostGuid << kusPostClass << static_cast<unsigned short>(0);
    out << kuGoalVolumeVersion;
    Tolva_Entity_Server xServer(kusPostClass, kuPostGuid);
    xServer.SetEntityActive(true);
    xServer.Tolva_Entity_Server::WriteToChunkStream(out);
    // The box spans 10 to 14, -3 to 1 and 10 to 14, so the centre is (12, -1, 12).
    Tolva_Vector_3 const xCentre = PostBox().GetCentre();
    out << xCentre.x << xCentre.y << xCentre.z;
    Tolva_VolumeGroup xGroup;
    xGroup.AddVolume(new Tolva_Volume_Cuboid(PostBox(), Tolva_Quat()));
    xGroup.WriteToChunkStream(out);
    // Version, four effects, stage, container: seven words in the order ReadRecord takes them.
    out << kuPostVersion << kuNone << kuNone << kuNone << kuNone << kuStage << kuNone;
    out.WriteChunk_End();
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // Exactly one post has to be found; a second copy of the record would fail too.
    bool const bOk = bLoaded && s_uFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u at record v%u)",
                                 bOk ? "holds the command post" : "DOES NOT hold the command post", s_uFound, kuEntities, kuPostVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_CommandPostSamples
