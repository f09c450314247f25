// Seeds of the tactical_position_records harness (part of tolva_fuzz_seeds):
// each record and saved node as it writes itself, older versions built from
// them, a newer record and node, and records cut short; and of the
// game_score_items harness: each game score item, whole and cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_PositionBehindNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_VIPMoveTo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_TacticalPositions_Local
{
namespace
{
constexpr char const* kszHarness = "tactical_position_records";

// The kind goes first as four bytes in the machine's byte order, then the record, so byte n of a
// record lies at n + 4 in the seed. On a little-endian machine Take(11, xMoveTo) begins 0B 00 00
// 00, with the record's version word from byte 4 on. T needs no common base, just a const
// WriteToChunkStream.
template <class T>
Bytes Take(unsigned int uKind, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes xBytes(4, 0);
    std::memcpy(xBytes.data(), &uKind, 4);
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    xBytes.insert(xBytes.end(), puc, puc + xOut.GetPosition());
    return xBytes;
}

// The record with another version word (after the kind).
Bytes Versioned(Bytes xBytes, unsigned int uVersion)
{
    // Byte 4 is the first after the kind, so the record must begin with its version and hold at
    // least four bytes. The parameter is a copy, which leaves the caller's seed as it was for
    // further variants.
    std::memcpy(&xBytes[4], &uVersion, 4);
    return xBytes;
}

void AppendWord(Bytes& rxBytes, unsigned int uWord)
{
    unsigned char const* puc = reinterpret_cast<unsigned char const*>(&uWord);
    rxBytes.insert(rxBytes.end(), puc, puc + 4);
}

// An emerge point record of version 0 or 1: the first two meta values, then
// bare blackboard references.
Bytes OldEmergeRecord(unsigned int uVersion)
{
    ZT_BehaviourParams_BTA_SelectEmergePoint xRecord;
    Bytes xBytes = Take(4, xRecord);
    // The four outputs are written a second time, to a scratch stream, just to learn their size,
    // so the strip below still fits if the written size of a meta value changes.
    Tolva_Chunk_Memory_Stream xOutputs(256u);
    for (Kovo_MetaValue const* pxValue :
         {&xRecord.m_xEmergePosition, &xRecord.m_xEmergeOrientation, &xRecord.m_xPopOutAnim, &xRecord.m_xPopInAnim})
        pxValue->WriteToChunkStream(xOutputs);
    // This works as long as these four are the last things the record writes; a field added behind
    // them would make it cut the wrong bytes.
    xBytes.resize(xBytes.size() - xOutputs.GetPosition());
    std::memcpy(&xBytes[4], &uVersion, 4);
    // Version 0 gets two references and version 1 four, at two words each: 16 or 32 bytes in place
    // of the meta values.
    for (unsigned int u = 0; u < (uVersion == 0 ? 2u : 4u); ++u)
    {
        AppendWord(xBytes, 0xB0A4Du);
        AppendWord(xBytes, 60u + u);
    }
    return xBytes;
}
// The tactical and VIP move-to records and saved nodes (kinds 11 to 14).
void MoveToSeeds(Kovo_Brain& rxBrain)
{
    ZT_BehaviourParams_BTA_TacticalMoveTo xMoveTo;
    xMoveTo.m_bUseMoveToSlot = true;
    Bytes const xMoveToBytes = Take(11, xMoveTo);
    Put(kszHarness, "seed_moveto_record", xMoveToBytes);
    // Versions 4, 3 and 2 lack the last one, two and three fields.
    Put(kszHarness, "seed_moveto_record_v4", Versioned(Bytes(xMoveToBytes.begin(), xMoveToBytes.end() - 1), 4));
    // The cuts of 1, 5 and 6 bytes give the field sizes counted from the end: one byte, four
    // bytes, one byte. A new field at the end of the record shifts all three cuts.
    Put(kszHarness, "seed_moveto_record_v3", Versioned(Bytes(xMoveToBytes.begin(), xMoveToBytes.end() - 5), 3));
    Put(kszHarness, "seed_moveto_record_v2", Versioned(Bytes(xMoveToBytes.begin(), xMoveToBytes.end() - 6), 2));
    Put(kszHarness, "seed_moveto_record_v1", Versioned(xMoveToBytes, 1));
    // Dropping three bytes takes the last field and half of the four-byte one before it, while the
    // version still claims a whole record.
    Put(kszHarness, "seed_moveto_record_cut", Bytes(xMoveToBytes.begin(), xMoveToBytes.end() - 3));
    Bytes const xVIPBytes = Take(12, ZT_BehaviourParams_BTA_VIPMoveTo());
    Put(kszHarness, "seed_vip_record", xVIPBytes);
    Put(kszHarness, "seed_vip_record_v2", Versioned(xVIPBytes, 2));
    Put(kszHarness, "seed_vip_record_cut", Bytes(xVIPBytes.begin(), xVIPBytes.end() - 2));
    Bytes const xMoveToNode = Take(13, ZT_Behaviour_BTA_TacticalMoveTo(rxBrain));
    Put(kszHarness, "seed_moveto_node", xMoveToNode);
    Put(kszHarness, "seed_moveto_node_v1", Versioned(Bytes(xMoveToNode.begin(), xMoveToNode.end() - 1), 1));
    // The 37 bytes dropped include the state word that the bad-state seed below overwrites.
    Put(kszHarness, "seed_moveto_node_v0", Versioned(Bytes(xMoveToNode.begin(), xMoveToNode.end() - 37), 0));
    Put(kszHarness, "seed_moveto_node_newer", Versioned(xMoveToNode, 3));
    Bytes xBadState = xMoveToNode;
    // The state becomes 0x7F7F7F7F, which is 2139062143. Its place is counted from the end of the
    // node, so a field added behind it means a larger offset here.
    std::memset(&xBadState[xBadState.size() - 21], 0x7F, 4);
    Put(kszHarness, "seed_moveto_node_bad_state", xBadState);
    Put(kszHarness, "seed_moveto_node_cut", Bytes(xMoveToNode.begin(), xMoveToNode.end() - 4));
    Bytes const xVIPNode = Take(14, ZT_Behaviour_BTA_VIPMoveTo(rxBrain));
    Put(kszHarness, "seed_vip_node", xVIPNode);
    Put(kszHarness, "seed_vip_node_v2", Versioned(Bytes(xVIPNode.begin(), xVIPNode.end() - 32), 2));
    // Version 0 keeps the whole length under its older number, unlike version 2 above, which loses
    // 32 bytes.
    Put(kszHarness, "seed_vip_node_v0", Versioned(xVIPNode, 0));
    Put(kszHarness, "seed_vip_node_cut", Bytes(xVIPNode.begin(), xVIPNode.end() - 6));
}
} // namespace
} // namespace Tolva_FuzzSeeds_TacticalPositions_Local

// Kinds 0 to 5 are parameter records and 6 to 10 saved nodes; MoveToSeeds adds the records 11 and
// 12 and the nodes 13 and 14. The kind is what tells the seeds' types apart, so a number must not
// be reused or shifted.
void TacticalPositionRecords()
{
    using namespace Tolva_FuzzSeeds_TacticalPositions_Local;
    ZT_BehaviourParams_BTA_CreateTacticalRoute xRoute;
    xRoute.m_iRouteType = 1;
    Bytes const xRouteBytes = Take(0, xRoute);
    Put(kszHarness, "seed_route_record", xRouteBytes);
    Put(kszHarness, "seed_route_record_newer", Versioned(xRouteBytes, 7));
    Put(kszHarness, "seed_route_record_cut", Bytes(xRouteBytes.begin(), xRouteBytes.end() - 2));
    Put(kszHarness, "seed_index_record", Take(1, ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex()));
    ZT_BehaviourParams_BTA_FindPositionBehindNode xBehind;
    xBehind.m_xOutput = Tolva_Blackboard_Var_Ref{0xB0A4Du, 40};
    Put(kszHarness, "seed_behind_record", Take(2, xBehind));
    Put(kszHarness, "seed_search_record", Take(3, ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition()));
    Put(kszHarness, "seed_emerge_record", Take(4, ZT_BehaviourParams_BTA_SelectEmergePoint()));
    Put(kszHarness, "seed_emerge_record_v0", OldEmergeRecord(0));
    Put(kszHarness, "seed_emerge_record_v1", OldEmergeRecord(1));
    Bytes const xTargeting = Take(5, ZT_BehaviourParams_BTA_GetSquadTargetingData());
    Put(kszHarness, "seed_targeting_record", xTargeting);
    Bytes xTargetingV0 = Versioned(xTargeting, 0);
    // This older version is longer than the current one: twelve bytes are added at the end instead
    // of cut off.
    xTargetingV0.insert(xTargetingV0.end(), 12, 0x3F);
    Put(kszHarness, "seed_targeting_record_v0", xTargetingV0);

    // One brain serves all the nodes. They are built on it as temporaries that are gone once
    // written, and MoveToSeeds borrows it for its own two.
    Kovo_Brain xBrain;
    Bytes const xRouteNode = Take(6, ZT_Behaviour_BTA_CreateTacticalRoute(xBrain));
    Put(kszHarness, "seed_route_node", xRouteNode);
    Put(kszHarness, "seed_route_node_v0", Versioned(Bytes(xRouteNode.begin(), xRouteNode.end() - 28), 0));
    Put(kszHarness, "seed_route_node_cut", Bytes(xRouteNode.begin(), xRouteNode.end() - 5));
    Put(kszHarness, "seed_index_node", Take(7, ZT_Behaviour_BTA_IncrementTacticalRouteIndex(xBrain)));
    Put(kszHarness, "seed_behind_node", Take(8, ZT_Behaviour_BTA_FindPositionBehindNode(xBrain)));
    Bytes const xEmergeNode = Take(9, ZT_Behaviour_BTA_SelectEmergePoint(xBrain));
    Put(kszHarness, "seed_emerge_node", xEmergeNode);
    Put(kszHarness, "seed_emerge_node_v1", Versioned(Bytes(xEmergeNode.begin(), xEmergeNode.end() - 44), 1));
    Put(kszHarness, "seed_emerge_node_newer", Versioned(xEmergeNode, 3));
    Put(kszHarness, "seed_targeting_node", Take(10, ZT_Behaviour_BTA_GetSquadTargetingData(xBrain)));
    MoveToSeeds(xBrain);
}

void GameScoreItems()
{
    using namespace Tolva_FuzzSeeds_TacticalPositions_Local;
    for (unsigned int uType : {0u, 8u, 100002u, 100003u, 100004u, 100007u, 100008u, 100009u, 100010u, 100011u, 100012u})
    {
        // A null result means no seed for that type. Otherwise the item is owned here and has to
        // be deleted.
        Kovo_ChooseNode_ScoreItem* const pxItem = ZT_ChooseNode_CreateScoreItem(uType);
        if (!pxItem)
            continue;
        // The item type itself serves as the kind, which takes more than 16 bits: 100012 is past
        // 65535. The bytes are a copy, so the item can be deleted right after.
        Bytes const xBytes = Take(uType, *pxItem);
        delete pxItem;
        std::string const xName = "seed_item_" + std::to_string(uType);
        Put("game_score_items", xName.c_str(), xBytes);
        // A seed has at least the four kind bytes, so stepping back one from the end is valid even
        // for an item that writes nothing.
        Put("game_score_items", (xName + "_cut").c_str(), Bytes(xBytes.begin(), xBytes.end() - 1));
    }
}
} // namespace Tolva_FuzzSeeds
