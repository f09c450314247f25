// Seeds of the squad_action_records harness (part of tolva_fuzz_seeds): the
// squad search, member-tree node and record as their writers make them, a
// search record before the squad-base marker, one with an unknown state, a
// version-4 search, an old member-tree node, counts past the bytes and
// newer versions.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_SquadActions_Local
{
namespace
{
constexpr char const* kszHarness = "squad_action_records";

using Tolva_FuzzSeeds_Records::Words;
using Tolva_FuzzSeeds_Records::Written;

// The action base record of a node (its version word and tree-node record).
Bytes ActionBase(Kovo_Brain& rxBrain)
{
    ZT_Behaviour_BTA_SetMemberBT xNode(rxBrain);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xNode.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace
} // namespace Tolva_FuzzSeeds_SquadActions_Local

void SquadActionRecords()
{
    using namespace Tolva_FuzzSeeds_SquadActions_Local;
    Kovo_Brain xBrain;
    Bytes const xBase = ActionBase(xBrain);

    ZT_Behaviour_BTA_SquadSearch xSearch(xBrain);
    xSearch.RegisterNPCState(8121, 0);
    xSearch.RegisterNPCState(8122, 1);
    Put(kszHarness, "seed_search", Written(0, xSearch));
    Put(kszHarness, "seed_survival", Written(1, xSearch));

    // Version 5 before the marker: an obsolete word, three states (one
    // unknown), one position without its flag, the commander.
    Bytes xOld{0};
    Words(xOld, {5});
    xOld.insert(xOld.end(), xBase.begin(), xBase.end());
    Words(xOld, {0, 3, 0, 1, 8122, 7, 2, 1, 2, 1, 1, 8123, 1, 8122, 0x3F800000u, 0, 0, 8121});
    Put(kszHarness, "seed_search_v5_unknown_state", xOld);
    Bytes xV2{0};
    Words(xV2, {2, 1000});
    xV2.insert(xV2.end(), xBase.begin(), xBase.end());
    Words(xV2, {4, 1, 2, 9, 9, 1, 0, 1, 8121});
    Put(kszHarness, "seed_search_v2_obsolete_list", xV2);
    Bytes xCount{0};
    Words(xCount, {7, 1000});
    xCount.insert(xCount.end(), xBase.begin(), xBase.end());
    Words(xCount, {3, 2, 0, 0x40000000u});
    Put(kszHarness, "seed_search_count_past_bytes", xCount);
    Bytes xNewer{0};
    Words(xNewer, {8, 1001});
    Put(kszHarness, "seed_search_newer", xNewer);

    ZT_Behaviour_BTA_SetMemberBT xNode(xBrain);
    for (unsigned int u = 0; u < ZT_Behaviour_BTA_SetMemberBT::kuNumTrees; ++u)
        xNode.SetTree(u, 0x100u + u);
    Put(kszHarness, "seed_member_tree_node", Written(2, xNode));
    Bytes xNodeV1{2};
    Words(xNodeV1, {1});
    xNodeV1.insert(xNodeV1.end(), xBase.begin() + 4, xBase.end());
    Words(xNodeV1, {0x100});
    xNodeV1.push_back(1);
    Words(xNodeV1, {9, 0x101, 9, 0x102, 0x103, 0x104});
    Put(kszHarness, "seed_member_tree_node_v1", xNodeV1);

    ZT_BehaviourParams_BTA_SetMemberBT xRecord;
    xRecord.m_bAllMembers = true;
    Put(kszHarness, "seed_member_tree_record", Written(3, xRecord));
    Bytes xRecordNewer{3};
    Words(xRecordNewer, {9});
    Put(kszHarness, "seed_member_tree_record_newer", xRecordNewer);
    Put(kszHarness, "seed_search_record", Written(4, ZT_BehaviourParams_BTA_SquadSearch()));
}
} // namespace Tolva_FuzzSeeds
