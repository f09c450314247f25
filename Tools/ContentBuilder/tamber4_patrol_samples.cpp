/*
 * Writes a goal volume round two gamescene nodes and a spline joining them, then loads the
 * finished level to find both again. Writing and checking share NodeAt and the header's guids, so
 * the two sides agree on what belongs in the level. The check works through a stream handler that
 * returns only a bool, so its findings pass through two file-level flags, and it needs the level
 * file to be on disk already.
 */
#include "Tools/ContentBuilder/tamber4_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <vector>

namespace Tamber4_PatrolSamples
{
namespace
{
constexpr unsigned short kusGoalVolumeClass = 0x802C;
constexpr unsigned int kuSplineGameVersion = 1000;

// The node table holds two numbers per node, x and z; y is always 0. Only indices 0 and 1 are used
// here.
Tolva_Vector_3 NodeAt(unsigned int uNode)
{
    return Tolva_Vector_3(Tamber4_GamesceneSamples::kaafNodeAt[uNode][0], 0.0f, Tamber4_GamesceneSamples::kaafNodeAt[uNode][1]);
}

// What the check found.
bool s_bVolumeFound = false;
bool s_bSplineRight = false;

// Called for each entity chunk of the level. It gives false only when the record cannot be read;
// entities that are not ours return true, so that loading goes on past them.
bool ReadPatrolRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The guid is the first extra word and the class the low 16 bits of the second. Both must
    // match before a record is parsed.
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    if (usClass == kusGoalVolumeClass && uGuid == kuGoalVolumeGuid)
    {
        Tolva_VolumeGroup xGroup;
        // The order matters: the read fills xGroup, and the node tests run only if it succeeded.
        s_bVolumeFound = Tamber4_MarkupSamples::ReadActiveGoalVolume(xRecord, uGuid, xGroup) && xGroup.Contains(NodeAt(0)) &&
                         xGroup.Contains(NodeAt(1));
        return true;
    }
    if (usClass != Tolva_ServerNode_GS2Spline::kusClassID || uGuid != kuSplineGuid)
        return true;
    // The game's record: its version word, then the engine spline's record.
    unsigned int uGameVersion = 0;
    // This word must be taken off the stream first, or the engine spline would start reading at
    // the wrong place.
    xRecord >> uGameVersion;
    Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, uGuid);
    s_bSplineRight = uGameVersion == kuSplineGameVersion && xSpline.ReadFromChunkStream(xRecord) &&
                     xSpline.GetStartNodeGuid() == kuStartNodeGuid && xSpline.GetEndNodeGuid() == kuEndNodeGuid &&
                     xSpline.GetSpline().GetNumPoints() == 2;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // The nodes may lie either way round on each axis, hence the min and max below. Their y of 0
    // falls between -3 and 1, so both pass the Contains tests of the check.
    Tolva_Vector_3 const xStart = NodeAt(0), xEnd = NodeAt(1);
    // On the floor (up is -y): from 3 m above it to 1 m below.
    Tolva_Bounding_Box const xBox(std::min(xStart.x, xEnd.x) - kfVolumeMargin, std::max(xStart.x, xEnd.x) + kfVolumeMargin, -3.0f, 1.0f,
                                  std::min(xStart.z, xEnd.z) - kfVolumeMargin, std::max(xStart.z, xEnd.z) + kfVolumeMargin);
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid, xBox, true);

    Tamber4_GamesceneMarkupSamples::GameSpline xSpline(kuSplineGuid);
    xSpline.SetPosition(xStart);
    xSpline.SetStartNodeGuid(kuStartNodeGuid);
    xSpline.SetEndNodeGuid(kuEndNodeGuid);
    Tolva_Vector_3 const axPoints[2] = {xStart, xEnd};
    xSpline.GetSpline().SetPointPositions(2, axPoints);
    Tamber4_WorldSamples::WriteServerHalf(out, xSpline);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadPatrolRecord);
    // Cleared before the load, so a result from an earlier call cannot pass for this one.
    s_bVolumeFound = false;
    s_bSplineRight = false;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    bool const bOk = bLoaded && s_bVolumeFound && s_bSplineRight;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (a goal volume, on from the load, round the gamescene's "
                                 "nodes, a spline from node %u to node %u)",
                                 bOk ? "has its patrol markup" : "DOES NOT have its patrol markup", kuStartNodeGuid, kuEndNodeGuid);
    // One failure at most, even when both records are missing.
    return bOk ? 0 : 1;
}
} // namespace Tamber4_PatrolSamples
