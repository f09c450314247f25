// Seeds of the gamescene_markup_records harness (part of tolva_fuzz_seeds):
// the game's gamescene node, attractor, spline and tactical node records as
// their writers write them, and older versions built field by field.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds gamescene entities in memory, sets a few fields on them, turns them into bytes and hands
// those to Put under the harness name. Current records come from the game classes as they are.
// Older shapes are made by writing the engine base class instead and, for most of them, placing a
// version word in front. Each block has its own entities and guids, so the blocks do not depend on
// one another, but within a block an entity may be written, changed and written again.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GamesceneMarkup_Local
{
namespace
{
constexpr char const* kszHarness = "gamescene_markup_records";

// The record after the prefix words.
template <class T>
Bytes Written(T const& rxEntity, std::vector<unsigned int> const& rxPrefix = {})
{
    // The prefix takes four bytes per word in the machine's own byte order, so {0u} puts four zero
    // bytes ahead of the record.
    Bytes axBytes(rxPrefix.size() * sizeof(unsigned int));
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!rxPrefix.empty())
        std::memcpy(axBytes.data(), rxPrefix.data(), axBytes.size());
    Bytes const axRecord = Tolva_FuzzRecordBytes(rxEntity);
    axBytes.insert(axBytes.end(), axRecord.begin(), axRecord.end());
    return axBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GamesceneMarkup_Local

void GamesceneMarkupRecords()
{
    using namespace Tolva_FuzzSeeds_GamesceneMarkup_Local;
    {
        ZT_ServerNode_GS2Node xNode(ZT_ServerNode_GS2Node::kusClassID, 920u);
        xNode.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
        xNode.AddCondition({6u, 42u, true});
        xNode.AddCondition({1u, 0u, false});
        xNode.SetReservedGuid(42u);
        xNode.SetEnterGuid(43u);
        Put(kszHarness, "seed_gs2_node", Written(xNode));
        Tolva_ServerNode_GS2Node xEngine(Tolva_ServerNode_GS2Node::kusClassID, 921u);
        // This seed and the next hold the same engine record and differ in the leading word alone,
        // one value on either side of 1000000.
        Put(kszHarness, "seed_gs2_node_version1000001", Written(xEngine, {1000001u}));
        Put(kszHarness, "seed_gs2_node_version999999", Written(xEngine, {999999u}));
    }
    {
        ZT_ServerNode_GS2Attractor xAttractor(ZT_ServerNode_GS2Attractor::kusClassID, 922u);
        xAttractor.SetAttractionRadius(4.0f);
        xAttractor.SetChancePercent(50.0f);
        Put(kszHarness, "seed_gs2_attractor", Written(xAttractor));
        auto* pxSphere = new Tolva_Volume_Sphere();
        pxSphere->m_fRadius = 3.0f;
        xAttractor.GetVolumeGroup().AddVolume(pxSphere);
        // The count is set apart from the group, so it has to match the single sphere added above.
        // The radius and chance set earlier are still in this second record.
        xAttractor.SetVolumeCount(1);
        xAttractor.SetUseVolume(true);
        Put(kszHarness, "seed_gs2_attractor_volume", Written(xAttractor));
        // Version 0: the engine attractor and the node record only.
        Tolva_ServerNode_GS2Attractor xEngine(Tolva_ServerNode_GS2Attractor::kusClassID, 923u);
        Bytes xOld = Written(xEngine, {0u});
        // A plain game node is written under the attractor's class ID, because it supplies the
        // node part of an attractor record.
        ZT_ServerNode_GS2Node xGameFields(ZT_ServerNode_GS2Attractor::kusClassID, 924u);
        Bytes const xFields = Written(xGameFields);
        // The order is the zero word, the engine attractor, then the node record with no prefix of
        // its own.
        xOld.insert(xOld.end(), xFields.begin(), xFields.end());
        Put(kszHarness, "seed_gs2_attractor_version0", xOld);
    }
    {
        ZT_ServerNode_GS2Spline xSpline(ZT_ServerNode_GS2Spline::kusClassID, 925u);
        xSpline.SetReservedGuid(5u);
        Tolva_Vector_3 const axPoints[] = {Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 4)};
        // The count must equal the length of axPoints, as the call gets just a pointer to the
        // points.
        xSpline.GetSpline().SetPointPositions(2, axPoints);
        Put(kszHarness, "seed_gs2_spline", Written(xSpline));
        Tolva_ServerNode_GS2Spline xEngine(Tolva_ServerNode_GS2Spline::kusClassID, 926u);
        // No prefix here, unlike the other engine records: the bytes start with whatever the
        // engine class writes first.
        Put(kszHarness, "seed_gs2_spline_engine", Written(xEngine));
    }
    {
        ZT_ServerEntity_TacticalNode xNode(ZT_ServerEntity_TacticalNode::kusClassID, 927u);
        xNode.SetLinkedNodeGuids({928u, 929u});
        xNode.SetAssociatedGuids({930u});
        Put(kszHarness, "seed_tactical_node", Written(xNode));
        Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 931u);
        Put(kszHarness, "seed_tactical_node_version0", Written(xPlain, {0u}));
    }
}
} // namespace Tolva_FuzzSeeds
