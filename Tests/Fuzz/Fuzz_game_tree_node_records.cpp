// The game's conditions and decorators: the first byte picks the reader
// (0-7 the condition records 4001, 4002, 4004, 4005, 4006, 4009, 4010 and
// 905; 8-10 the decorator records 3001-3003; 11-20 the saved states of the
// nodes 4002, 4004, 901, 905, 3001, 3002, 3003, 806, 811 and 812), the rest
// is the record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each record and node state as its writer makes it, a bare
// framework line-of-sight record, another marker, search settings of an
// unknown type, an old traversal record and versions that are not read.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_game_tree_node_records_Local
{
namespace
{
constexpr unsigned int kauNodeTypes[] = {4002, 4004, 901, 905, 3001, 3002, 3003, 806, 811, 812};

template <class T>
void RoundTripRecord(uint8_t const* pData, size_t uSize)
{
    auto pxFirst = std::make_unique<T>();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!pxFirst->ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxFirst->WriteToChunkStream(xOut);
    auto pxAgain = std::make_unique<T>();
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    pxAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}

void RoundTripNode(unsigned int uType, uint8_t const* pData, size_t uSize)
{
    Kovo_Project_Brain xBrain;
    Kovo_Behaviour* pxFirst = xBrain.CreateBehaviour(uType);
    Kovo_Behaviour* pxAgain = xBrain.CreateBehaviour(uType);
    if (!pxFirst || !pxAgain)
        std::abort();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (pxFirst->ReadFromChunkStream(xIn))
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        pxFirst->WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
        if (!pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
            std::abort();
        Tolva_Chunk_Memory_Stream xOut2(256u);
        pxAgain->WriteToChunkStream(xOut2);
        if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
            std::abort();
    }
    xBrain.DestroyBehaviour(pxAgain);
    xBrain.DestroyBehaviour(pxFirst);
}
} // namespace
} // namespace Fuzz_game_tree_node_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_tree_node_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const* const pRecord = pData + 1;
    size_t const uRecord = uSize - 1;
    switch (pData[0])
    {
    case 0: RoundTripRecord<ZT_BehaviourParams_BTC_ShouldUseTacticalNode>(pRecord, uRecord); break;
    case 1: RoundTripRecord<ZT_BehaviourParams_BTC_IsAtEmergePoint>(pRecord, uRecord); break;
    case 2: RoundTripRecord<ZT_BehaviourParams_BTC_CanChoosePosition>(pRecord, uRecord); break;
    case 3: RoundTripRecord<ZT_BehaviourParams_BTC_IsPositionInFieldOfFire>(pRecord, uRecord); break;
    case 4: RoundTripRecord<ZT_BehaviourParams_BTC_IsInsideMarkupVolume>(pRecord, uRecord); break;
    case 5: RoundTripRecord<ZT_BehaviourParams_BTC_WillDamageSquadMates>(pRecord, uRecord); break;
    case 6: RoundTripRecord<ZT_BehaviourParams_BTC_IsInsideGoalVolume>(pRecord, uRecord); break;
    case 7: RoundTripRecord<ZT_BehaviourParams_BTC_LOSCheck>(pRecord, uRecord); break;
    case 8: RoundTripRecord<ZT_BehaviourParams_BTD_Attach>(pRecord, uRecord); break;
    case 9: RoundTripRecord<ZT_BehaviourParams_BTD_ModifyTraversal>(pRecord, uRecord); break;
    case 10: RoundTripRecord<ZT_BehaviourParams_BTD_SetFidgetOverride>(pRecord, uRecord); break;
    default:
        if (pData[0] - 11u < sizeof kauNodeTypes / sizeof kauNodeTypes[0])
            RoundTripNode(kauNodeTypes[pData[0] - 11u], pRecord, uRecord);
        break;
    }
    return 0;
}
