// Seeds of the ai_markup_records harness (part of tolva_fuzz_seeds): the
// line-of-fire, gamescene waypoint and location-node records as their writers
// write them, their older versions built field by field, and the attractor,
// spawn and spawn-limit message payloads.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnLimits.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_AIMarkup_Local
{
namespace
{
constexpr char const* kszHarness = "ai_markup_records";

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

Bytes Words(std::vector<unsigned int> const& rxWords)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    for (unsigned int const u : rxWords)
        xOut << u;
    return Written(xOut);
}
} // namespace
} // namespace Tolva_FuzzSeeds_AIMarkup_Local

void AIMarkupRecords()
{
    using namespace Tolva_FuzzSeeds_AIMarkup_Local;
    {
        Tolva_AI_LOFData xData;
        uint8_t const aucMin[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        uint8_t const aucMax[8] = {9, 10, 11, 12, 13, 14, 15, 16};
        xData.SetValues(0, aucMin, aucMax);
        xData.SetValues(1, aucMax, aucMax);
        Tolva_Chunk_Memory_Stream xOut(128u);
        xData.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_lof_data", Written(xOut));
        Put(kszHarness, "seed_lof_data_version0", Words({0, 2, 0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du}));
    }
    {
        GS2WaypointData xData;
        unsigned int const auGuids[] = {101, 102, 103};
        xData.AddWaypoint(auGuids, 2);
        xData.AddWaypoint(nullptr, 0);
        xData.AddWaypoint(auGuids + 2, 1);
        Tolva_Chunk_Memory_Stream xOut(128u);
        xData.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_gs2_waypoints", Written(xOut));
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << 0u << 2u << 1u << static_cast<uint8_t>(0) << static_cast<uint8_t>(1) << 900u;
        Put(kszHarness, "seed_gs2_waypoints_version0", Written(xOld));
    }
    {
        Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 811u);
        xNode.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        unsigned int const auLinks[] = {7, 8, 9};
        xNode.SetLinks(auLinks, 3);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xNode.WriteToChunkStream(xOut);
        Bytes xRecord = Written(xOut);
        Put(kszHarness, "seed_node", xRecord);
        // Version 0: no link guids follow the bit field.
        xRecord.resize(xRecord.size() - 12);
        xRecord[0] = xRecord[1] = xRecord[2] = xRecord[3] = 0;
        Put(kszHarness, "seed_node_version0", xRecord);
    }
    Put(kszHarness, "seed_attractor_states", Words({0, 2, 1, 10, 20, 30}));
    Put(kszHarness, "seed_attractor_state", Words({1, 0xF1}));
    {
        Tolva_Message_Spawn xSpawn;
        xSpawn.m_uBlueprintTypeHash = 0x1234u;
        xSpawn.m_uBlueprintHash = 0x5678u;
        xSpawn.m_uParameter = 3;
        xSpawn.m_bIgnoreInPlayLimit = true;
        unsigned char aucBytes[Tolva_Message_Spawn::kuSize];
        xSpawn.WriteToBuffer(aucBytes);
        Put(kszHarness, "seed_spawn_message", Bytes(aucBytes, aucBytes + sizeof(aucBytes)));
        Put(kszHarness, "seed_spawn_message_version0", Bytes(aucBytes, aucBytes + Tolva_Message_Spawn::kuSizeVersion0));
        Put(kszHarness, "seed_spawn_limit", Bytes{0xFB, 0xFF, 0xFF, 0xFF, 1});
    }
}
} // namespace Tolva_FuzzSeeds
