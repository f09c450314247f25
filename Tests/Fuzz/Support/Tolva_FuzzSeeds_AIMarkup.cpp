// Seeds of the ai_markup_records harness (part of tolva_fuzz_seeds): the
// line-of-fire, gamescene waypoint, location-node, cover-point and
// guard-zone records as their writers
// write them, their older versions built field by field, the spawn point and
// spawn controller, gamescene attractor and gamescene spline records, and the attractor, spawn and spawn-limit
// message payloads.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/AI/Tolva_ServerEntity_AttractorController.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Declared by hand here, with the Bytes alias above, so name, namespace and parameter types must
// match the definition exactly; a mismatch shows up as a link error.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_AIMarkup_Local
{
namespace
{
constexpr char const* kszHarness = "ai_markup_records";

// Copies the bytes out, so the result outlives the stream it came from.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    // The write position serves as the record's length. Going by the buffer's capacity instead
    // would add bytes no writer produced.
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// Lays the words end to end, four bytes each, with no count or header added: Words({1, 0xF1})
// gives eight bytes. A version or count has to be among the words passed in.
Bytes Words(std::vector<unsigned int> const& rxWords)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    for (unsigned int const u : rxWords)
        xOut << u;
    return Written(xOut);
}

// The gamescene attractor and spline records, a spline's with its occupier.
void GS2AttractorAndSplineSeeds()
{
    {
        Tolva_ServerNode_GS2Attractor xAttractor(Tolva_ServerNode_GS2Attractor::kusClassID, 815u);
        unsigned int const auLinks[] = {5, 6};
        xAttractor.SetLinks(auLinks, 2);
        // Two weights for the two links set above; keep the counts in step.
        xAttractor.SetLinkWeights({0.5f, 2.0f});
        Tolva_Chunk_Memory_Stream xOut(512u);
        xAttractor.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_gs2_attractor", Written(xOut));
    }
    {
        Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 816u);
        // Three points make a path with one corner: 10 units along z, then 5 along x.
        Tolva_Vector_3 const axPoints[] = {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 10), Tolva_Vector_3(5, 0, 10)};
        xSpline.GetSpline().SetPointPositions(3, axPoints);
        xSpline.SetEvents({{2.5f, 7}});
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xSpline.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_gs2_spline", Written(xOut));
    }
    {
        // Entered: the record names its occupier.
        Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 817u);
        xSpline.SetEntityActive(true);
        // 19800 is the occupier the record carries. The spline seed before this one is never
        // entered, so the pair covers both states.
        xSpline.EnterSpline(19800u);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xSpline.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_gs2_spline_occupied", Written(xOut));
    }
}
} // namespace
} // namespace Tolva_FuzzSeeds_AIMarkup_Local

// Builds each group of seeds in its own block from fresh objects. Current records come from the
// class's own writer; older ones are spelled out by hand or made by patching a current record, so
// those depend on the exact byte layout.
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
        // Version 0 by hand: the version, then 2, then 16 bytes. On a little-endian machine
        // 0x04030201 is stored as 1, 2, 3, 4, so the four words run through the bytes 1 to 16 in
        // order.
        Put(kszHarness, "seed_lof_data_version0", Words({0, 2, 0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du}));
    }
    {
        GS2WaypointData xData;
        unsigned int const auGuids[] = {101, 102, 103};
        // The three calls give guid lists of different lengths: {101, 102}, an empty one passed as
        // null with count 0, and {103}.
        xData.AddWaypoint(auGuids, 2);
        xData.AddWaypoint(nullptr, 0);
        xData.AddWaypoint(auGuids + 2, 1);
        Tolva_Chunk_Memory_Stream xOut(128u);
        xData.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_gs2_waypoints", Written(xOut));
        Tolva_Chunk_Memory_Stream xOld(64u);
        // The casts keep the two middle values at one byte each; a plain 0 or 1 would be streamed
        // as a four-byte int and shift the last word. The record is 3 * 4 + 2 + 4 = 18 bytes.
        xOld << 0u << 2u << 1u << static_cast<uint8_t>(0) << static_cast<uint8_t>(1) << 900u;
        Put(kszHarness, "seed_gs2_waypoints_version0", Written(xOld));
    }
    {
        Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 811u);
        xNode.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        unsigned int const auLinks[] = {7, 8, 9};
        // The link count fixes the cut made further down: 3 guids of 4 bytes are the last 12 bytes
        // of the record. Change one and the other must follow.
        xNode.SetLinks(auLinks, 3);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xNode.WriteToChunkStream(xOut);
        Bytes xRecord = Written(xOut);
        Put(kszHarness, "seed_node", xRecord);
        // Version 0: no link guids follow the bit field.
        xRecord.resize(xRecord.size() - 12);
        // The version is the record's first word. Four zero bytes read as 0 in either byte order.
        xRecord[0] = xRecord[1] = xRecord[2] = xRecord[3] = 0;
        Put(kszHarness, "seed_node_version0", xRecord);
    }
    {
        Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 817u);
        Tolva_Vector_3 const axPositions[] = {Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Vector_3(3.0f, 0.0f, 2.0f)};
        Tolva_Vector_3 const axAngles[] = {Tolva_Vector_3(0.0f, 1.5f, 0.0f), Tolva_Vector_3(0.0f, -1.5f, 0.0f)};
        // Each emerge point is a position and an angle vector, 24 bytes in the record. The version
        // 0 offset below counts on there being two.
        xCover.SetEmergePoints(axPositions, axAngles, 2);
        // The mask clears the upper 16 bits before 12 is put there; or-ing alone would mix 12 with
        // whatever they held.
        xCover.SetFlags((xCover.GetFlags() & 0xFFFFu) | (12u << 16) | Tolva_ServerNode_Coverpoint::kuFlagLowCover);
        Tolva_Chunk_Memory_Stream xOut(512u);
        xCover.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_coverpoint", Written(xOut));
        // With emerge test data: 4 slices by 2 segments per emerge point.
        unsigned char aucCells[2 * 4 * 2 * 2];
        // 2 points * 4 slices * 2 segments * 2 bytes is 32 bytes, filled with 0 to 31 so that no
        // two are alike.
        for (unsigned int u = 0; u < sizeof aucCells; ++u)
            aucCells[u] = static_cast<unsigned char>(u);
        xCover.SetCoverData(4, 2, aucCells, sizeof aucCells);
        Tolva_Chunk_Memory_Stream xDataOut(512u);
        xCover.WriteToChunkStream(xDataOut);
        Put(kszHarness, "seed_coverpoint_cover_data", Written(xDataOut));
        // Version 0 with bit 3 set: no data follows the emerge points.
        xCover.ClearCoverData();
        Tolva_Chunk_Memory_Stream xOldOut(512u);
        xCover.WriteToChunkStream(xOldOut);
        Bytes xOld = Written(xOldOut);
        // With the cover data cleared, the record ends in the cover point's version, its flags and
        // 48 bytes of emerge points. In a record of 100 bytes the version would start at 100 - 8 -
        // 48 = 44 and the points at 52.
        size_t const uOwn = xOld.size() - 8 - 2 * 24;
        // The emerge test bit is or-ed in by hand, since the record was written with no cover
        // data.
        unsigned int const auOwn[2] = {0u, xCover.GetFlags() | Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData};
        // Overwrites the two words in place, so the size and the emerge points stay as written.
        std::memcpy(xOld.data() + uOwn, auOwn, sizeof auOwn);
        Put(kszHarness, "seed_coverpoint_version0", xOld);
        Tolva_ServerNode_GuardZone xZone(Tolva_ServerNode_GuardZone::kusClassID, 818u);
        // 817 is the guid of the cover point above; 819 belongs to no object built here.
        unsigned int const auPoints[] = {817u, 819u};
        xZone.SetLinks(auPoints, 2);
        Tolva_Chunk_Memory_Stream xZoneOut(256u);
        xZone.WriteToChunkStream(xZoneOut);
        Put(kszHarness, "seed_guard_zone", Written(xZoneOut));
    }
    // These payloads are typed out rather than produced by a writer, so a change of message layout
    // has to be carried over by hand.
    Put(kszHarness, "seed_attractor_states", Words({0, 2, 1, 10, 20, 30}));
    Put(kszHarness, "seed_attractor_state", Words({1, 0xF1}));
    // 121: blueprint, type, parameter, guid, the two switches, padding.
    Put(kszHarness, "seed_spawn_message", Bytes{0x78, 0x56, 0, 0, 0x34, 0x12, 0, 0, 3, 0, 0, 0, 0xE7, 3, 0, 0, 1, 1, 0, 0});
    // Two little-endian words: 1, then 0xFFFFFFFB, which is -5 as a signed int.
    Put(kszHarness, "seed_spawn_limit", Bytes{1, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF});
    {
        Tolva_ServerNode_SpawnPoint xPoint(Tolva_ServerNode_SpawnPoint::kusClassID, 812u);
        xPoint.AddEntry();
        xPoint.AddEntry();
        Tolva_Chunk_Memory_Stream xOut(512u);
        xPoint.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_spawn_point", Written(xOut));
        Tolva_ServerNode_SpawnController xController(Tolva_ServerNode_SpawnController::kusClassID, 813u);
        // 812 is the spawn point written above; 900 matches no object here.
        xController.SetSpawnPoints({812u, 900u});
        // Must stay a reference: the hashes have to land in the controller's own entry before it
        // is written, and a copy would leave that entry unchanged.
        Tolva_SpawnTypeBlueprintAndWeight& rxEntry = xController.AddEntry();
        rxEntry.m_uBlueprintTypeHash = 0x11u;
        rxEntry.m_uBlueprintHash = 0x22u;
        Tolva_Chunk_Memory_Stream xControllerOut(512u);
        xController.WriteToChunkStream(xControllerOut);
        Put(kszHarness, "seed_spawn_controller", Written(xControllerOut));
    }
    {
        // Written just as constructed, with no setter called.
        Tolva_ServerEntity_AttractorController xController(Tolva_ServerEntity_AttractorController::kusClassID, 820u);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xController.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_attractor_controller", Written(xOut));
    }
    GS2AttractorAndSplineSeeds();
}
} // namespace Tolva_FuzzSeeds
