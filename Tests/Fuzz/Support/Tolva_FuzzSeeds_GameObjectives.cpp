// Seeds of the game_objective_entities harness (part of tolva_fuzz_seeds):
// byte 0 picks the reader (0 objective record, 1 objective create stream,
// 2 marker record, 3 marker create stream, 4 message payloads, 5 the
// statistics record), then the bytes as the game's entities write them.
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Sets up an objective, a marker and a statistics manager, and writes the first two both as saved
// records and as client create streams. Picked puts the reader number in front of what a stream
// holds. The two message payloads are built as plain byte arrays that carry their reader number,
// 4, themselves. Setters run before the writes, so the seeds hold more than default values.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GameObjectives_Local
{
namespace
{
constexpr char kszHarness[] = "game_objective_entities";

Bytes Picked(unsigned char ucReader, Tolva_Chunk_Memory_Stream const& rxStream)
{
    // Braces make one element holding ucReader; parentheses would make ucReader zero bytes
    // instead.
    Bytes x{ucReader};
    x.insert(x.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GameObjectives_Local

void GameObjectiveSeeds()
{
    using namespace Tolva_FuzzSeeds_GameObjectives_Local;
    ZT_ServerEntity_Objective xObjective(900u);
    xObjective.SetChallenge(true);
    xObjective.SetPlayerSlotMode(1);
    xObjective.AddMarker(901u);
    // Comes before the statistics update, which needs a manager to act on.
    xObjective.InitialiseStatisticManager();
    xObjective.UpdateStatisticsValue(2.0f, 0);
    Tolva_Chunk_Memory_Stream xRecord(256u);
    xObjective.WriteToChunkStream(xRecord);
    Put(kszHarness, "seed_objective_record", Picked(0, xRecord));
    // Each write gets a fresh stream, because Picked copies from the buffer's start and would
    // repeat an earlier record.
    Tolva_Chunk_Memory_Stream xCreate(256u);
    xObjective.WriteToClientCreateStream(xCreate);
    Put(kszHarness, "seed_objective_create", Picked(1, xCreate));

    // The same guid that the objective was given through AddMarker.
    ZT_ServerEntity_ObjectiveMarker xMarker(901u);
    xMarker.GetPresentation().bHasParentMarker = true;
    xMarker.GetPresentation().uCustomTextureHash = 0x7E77u;
    xMarker.SetUseRangeVolume(true);
    xMarker.GetRangeVolume().AddVolume(new Tolva_Volume_Sphere);
    // Assigning through the returned reference replaces the whole child list. No entities with
    // these guids are created here.
    xMarker.GetChildMarkerGuids() = {902u, 903u};
    Tolva_Chunk_Memory_Stream xMarkerRecord(256u);
    xMarker.WriteToChunkStream(xMarkerRecord);
    Put(kszHarness, "seed_marker_record", Picked(2, xMarkerRecord));
    Tolva_Chunk_Memory_Stream xMarkerCreate(256u);
    xMarker.WriteToClientCreateStream(xMarkerCreate);
    Put(kszHarness, "seed_marker_create", Picked(3, xMarkerCreate));

    // Blueprint hash 0, not hidden, notifications on; then a client update.
    Put(kszHarness, "seed_objective_payload", Bytes{4, 0, 0, 0, 0, 0, 0, 0, 0});
    // One byte for the reader plus the whole message, zero-filled. Taking sizeof keeps the seed's
    // length in step with the struct.
    Bytes xUpdate(1 + sizeof(ZT_Message_Objective_ClientUpdate), 0);
    xUpdate[0] = 4;
    // Index 1 is the first byte of the message, since index 0 holds the reader number.
    xUpdate[1] = 2;
    Put(kszHarness, "seed_client_update", xUpdate);

    ZT_Objective_Statistic_Manager xManager;
    xManager.UpdateStatsValues(1.5f, 0, 1);
    // A negative amount, in contrast to the 1.5 above.
    xManager.UpdateSaveawayValues(-2.0f, 1, 1);
    Tolva_Chunk_Memory_Stream xStatistics(64u);
    xManager.WriteToChunkStream(xStatistics);
    Put(kszHarness, "seed_statistics", Picked(5, xStatistics));
}
} // namespace Tolva_FuzzSeeds
