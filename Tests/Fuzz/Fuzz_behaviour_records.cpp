// The framework's composite, decorator and condition records inside a
// record tree, as level data hands them over: with the framework's record
// kinds registered, a tree that reads whole is written back and must write
// the same bytes after a second read. Seeds: trees of a serial, parallel,
// continuous and probability composite over loop, always-fail and condition
// records (AND, OR, NOT, true), a kept-running OR with a period, a
// reference record of two entries, a sentinel over three children, a timer
// over a stopwatch over a send-messages decorator, the three debug
// decorators with texts, an AND over the health, range and look-direction
// conditions, a blackboard decorator with a board over one without, an OR
// over two compare conditions, a NOT over an expression condition, an AND
// over the line-of-sight, playing-move, can-see and cover conditions, an OR
// over the orientation, can-play-move, line-of-fire, physics and
// waypoint-zone conditions, a set-variable decorator over an expression
// set-variable decorator, an AND over two can-pathfind-between conditions,
// a modify-path-find decorator over another, a choose-node action and
// condition with every score and pick item kind, a parallel composite over
// the simple actions, one over the look, node-using and movement actions,
// and a cut tree.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Kovo_BehaviourParams_BTM_Base::RegisterCreators();
    Kovo_BehaviourParams_BTD_Base::RegisterCreators();
    Kovo_BehaviourParams_BTC_Base::RegisterCreators();
    Kovo_BehaviourParams_BTA_Base::RegisterCreators();
    Kovo_BehaviourParams_BTA_ChooseNode::RegisterCreators();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    bool bOk = true;
    std::unique_ptr<Kovo_BehaviourParams> xRoot(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, bOk));
    if (!bOk || !xRoot)
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    bool bAgainOk = true;
    std::unique_ptr<Kovo_BehaviourParams> xAgain(Kovo_BehaviourParams::ReadTreeFromChunkStream(xBack, bAgainOk));
    Tolva_Chunk_Memory_Stream xOut2(256u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xAgain.get(), xOut2);
    if (!bAgainOk || xOut2.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
