// The gamescene behaviours' records: the first u32 names the kind, the rest
// is its record. Kinds 6 to 9 are the save records of the actor, node,
// spline and attractor en-route behaviours (read into a node the framework
// brain builds); kinds 2 to 4 the node, spline and en-route parameter
// records. A record that reads is written back, read again and must write
// the same bytes.
// Seeds: each kind as it is written, the actor's version 7 and a list count
// past the end, the spline's version 5, an en-route record of version 0 and
// a newer version.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_gamescene_records_Local
{
namespace
{
template <class TRead, class TWrite>
void RoundTrip(Tolva_Chunk_Stream& rxIn, TRead&& fnMake, TWrite&& fnDone)
{
    auto* pxFirst = fnMake();
    if (!pxFirst)
        return;
    if (pxFirst->ReadFromChunkStream(rxIn))
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        pxFirst->WriteToChunkStream(xOut);
        auto* pxAgain = fnMake();
        Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
        if (!pxAgain || !pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
            std::abort();
        Tolva_Chunk_Memory_Stream xOut2(256u);
        pxAgain->WriteToChunkStream(xOut2);
        if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
            std::abort();
        fnDone(pxAgain);
    }
    fnDone(pxFirst);
}
} // namespace
} // namespace Fuzz_gamescene_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 65536)
        return 0;
    unsigned int uKind = 0;
    std::memcpy(&uKind, pData, 4);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 4), static_cast<unsigned int>(uSize - 4));
    if (uKind >= 6 && uKind <= 9)
    {
        Kovo_Brain xBrain;
        Fuzz_gamescene_records_Local::RoundTrip(
            xIn, [&xBrain, uKind] { return xBrain.CreateBehaviour(uKind); },
            [&xBrain](Kovo_Behaviour* pxNode) { xBrain.DestroyBehaviour(pxNode); });
    }
    else if (uKind >= 2 && uKind <= 4)
    {
        Kovo_BehaviourParams_GS2::RegisterCreators();
        Fuzz_gamescene_records_Local::RoundTrip(
            xIn, [uKind] { return Kovo_BehaviourParams::Create(uKind, uKind + 5); },
            [](Kovo_BehaviourParams* pxRecord) { delete pxRecord; });
    }
    return 0;
}
