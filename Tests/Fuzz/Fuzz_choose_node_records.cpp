// The choose-node nodes' save records and the for-each decorator's record,
// as saves and level data hand them over. The first byte picks the reader:
// 0 the action's runtime record (109), 1 the condition's (919), 2 the
// for-each record (817); the rest is the record. A record that reads is
// written back, read again and must write the same bytes. Seeds: each
// record as written, the version-1 node records with their score items,
// and cut ones.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_choose_node_records_Local
{
template <class T, class... Args>
void RoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    T xFirst(rxArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst.WriteToChunkStream(xOut);
    T xSecond(rxArgs...);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xSecond.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(256u);
    xSecond.WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace Fuzz_choose_node_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_choose_node_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain(nullptr);
    switch (pData[0])
    {
    case 0:
        RoundTrip<Kovo_Behaviour_BTA_ChooseNode>(pData + 1, uSize - 1, xBrain);
        break;
    case 1:
        RoundTrip<Kovo_Behaviour_BTC_CanChooseNode>(pData + 1, uSize - 1, xBrain);
        break;
    case 2:
        RoundTrip<Kovo_BehaviourParams_BTD_ForEach>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    return 0;
}
