// Seeds of the game_tree_node_records harness (part of tolva_fuzz_seeds):
// each condition and decorator record and node state as its writer makes
// it, a bare framework line-of-sight record, another marker, search
// settings of an unknown type, an old traversal record and versions that
// are not read.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Serialises default or lightly changed parameter records, then the state of live behaviour nodes
// made by a brain. Written puts a kind byte before each record: 0 to 10 for parameters, 11 to 21
// for nodes. Variants are made by patching a copy of a finished seed, mostly through
// WithFirstByte, which relies on that one-byte prefix. A new kind therefore has to leave the
// existing numbers where they are.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GameTreeNodes_Local
{
namespace
{
constexpr char const* kszHarness = "game_tree_node_records";

template <class T>
Bytes Written(unsigned char ucKind, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes xBytes{ucKind};
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return xBytes;
}

// Index 1 is the record's own first byte, behind the kind. The parameter is taken by value, so the
// caller's seed stays unchanged and can be patched again. It needs at least two bytes.
Bytes WithFirstByte(Bytes xBytes, unsigned char ucValue)
{
    xBytes[1] = ucValue;
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GameTreeNodes_Local

void GameTreeNodeRecords()
{
    using namespace Tolva_FuzzSeeds_GameTreeNodes_Local;
    Put(kszHarness, "seed_tactical_node", Written(0, ZT_BehaviourParams_BTC_ShouldUseTacticalNode()));
    Bytes const xEmerge = Written(1, ZT_BehaviourParams_BTC_IsAtEmergePoint());
    Put(kszHarness, "seed_emerge_point", xEmerge);
    Put(kszHarness, "seed_emerge_point_v1", WithFirstByte(xEmerge, 1));
    ZT_BehaviourParams_BTC_CanChoosePosition xChoice;
    // Taken before the settings are attached, because the unknown-settings seed below is patched
    // from this form.
    Bytes const xNoSettings = Written(2, xChoice);
    Put(kszHarness, "seed_position_choice", xNoSettings);
    xChoice.SetSearchSettings(Tolva_AI_Navigation_System::CreateFunctorParams(100));
    Put(kszHarness, "seed_position_choice_settings", Written(2, xChoice));
    Bytes xUnknown = xNoSettings;
    unsigned char const aucNone[] = {0xD3, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Looks for the full eight bytes, so a chance match on the FF bytes alone does not count. The
    // first match keeps its leading four bytes and has the FF bytes replaced by 7F 00 00 00, which
    // is 127 in little-endian order. Without a match the bytes stay equal to seed_position_choice.
    auto const it = std::search(xUnknown.begin(), xUnknown.end(), std::begin(aucNone), std::end(aucNone));
    if (it != xUnknown.end())
        *(it + 4) = 0x7F, *(it + 5) = *(it + 6) = *(it + 7) = 0;
    Put(kszHarness, "seed_position_choice_unknown_settings", xUnknown);
    Put(kszHarness, "seed_field_of_fire", Written(3, ZT_BehaviourParams_BTC_IsPositionInFieldOfFire()));
    Put(kszHarness, "seed_markup_volume", Written(4, ZT_BehaviourParams_BTC_IsInsideMarkupVolume()));
    Put(kszHarness, "seed_squad_mates", Written(5, ZT_BehaviourParams_BTC_WillDamageSquadMates()));
    Put(kszHarness, "seed_goal_volume", Written(6, ZT_BehaviourParams_BTC_IsInsideGoalVolume()));
    ZT_BehaviourParams_BTC_LOSCheck xSight;
    xSight.m_bProjectFlags = true;
    Bytes const xMarked = Written(7, xSight);
    Put(kszHarness, "seed_line_of_sight", xMarked);
    // Same kind as the game's record but written by the framework type, so the reader meets a
    // record without the game's marker.
    Put(kszHarness, "seed_line_of_sight_framework", Written(7, Kovo_BehaviourParams_BTC_LOSCheck()));
    Put(kszHarness, "seed_line_of_sight_other_marker", WithFirstByte(xMarked, 0xE9));
    Put(kszHarness, "seed_attach", Written(8, ZT_BehaviourParams_BTD_Attach()));
    Bytes const xTraversal = Written(9, ZT_BehaviourParams_BTD_ModifyTraversal());
    Put(kszHarness, "seed_traversal", xTraversal);
    Put(kszHarness, "seed_traversal_v0", WithFirstByte(xTraversal, 0));
    Put(kszHarness, "seed_fidget", Written(10, ZT_BehaviourParams_BTD_SetFidgetOverride()));

    Kovo_Project_Brain xBrain;
    char const* const aszNodes[] = {"emerge", "choice", "threat", "sight", "attach", "traversal", "fidget", "lock", "path_find", "speed", "loop"};
    // Runs parallel to aszNodes, and the index also sets the kind: "sight" is entry 3, so type 905
    // gets kind 14. Add new entries at the end and raise the loop bound, since inserting one
    // shifts the kinds after it.
    unsigned int const auTypes[] = {4002, 4004, 901, 905, 3001, 3002, 3003, 806, 811, 812, 802};
    for (unsigned int u = 0; u < 11; ++u)
    {
        Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(auTypes[u]);
        // A type the brain does not create yields no seeds, yet later nodes keep their kinds
        // because those follow u.
        if (!pxNode)
            continue;
        Bytes const xState = Written(static_cast<unsigned char>(11 + u), *pxNode);
        Put(kszHarness, (std::string("seed_node_") + aszNodes[u]).c_str(), xState);
        Put(kszHarness, (std::string("seed_node_") + aszNodes[u] + "_other_version").c_str(), WithFirstByte(xState, 9));
        // The state has already been copied into xState, so the node can go before the next one is
        // made.
        xBrain.DestroyBehaviour(pxNode);
    }
}
} // namespace Tolva_FuzzSeeds
