// The game's gamescene markup records: gamescene node, attractor (with its
// volume group), gamescene spline and tactical node, each bare and framed
// in a chunk. A record that reads writes back as one that reads again; the
// attractor then pulses over no actors and tests a few positions. Seeds:
// the records as the writers write them and older versions.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace Fuzz_gamescene_markup_records_Local
{
template <class T>
bool ReadsBack(T const& rxRead)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxRead.WriteToChunkStream(xOut);
    T xAgain(T::kusClassID, 911u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    return xAgain.ReadFromChunkStream(xIn);
}

template <class T>
bool ReadEntity(Tolva_Chunk_Stream& rxStream)
{
    T xEntity(T::kusClassID, 910u);
    bool const bRead = xEntity.ReadFromChunkStream(rxStream);
    if (bRead && !ReadsBack(xEntity))
        __builtin_trap();
    return bRead;
}

bool ReadAttractor(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerNode_GS2Attractor xAttractor(ZT_ServerNode_GS2Attractor::kusClassID, 912u);
    bool const bRead = xAttractor.ReadFromChunkStream(rxStream);
    if (bRead && !ReadsBack(xAttractor))
        __builtin_trap();
    xAttractor.SetEntityActive(true);
    xAttractor.CheckToSendPulse();
    xAttractor.SendAttractionPulse();
    for (Tolva_Vector_3 const& rxAt : {Tolva_Vector_3(), Tolva_Vector_3(1e30f, 0.0f, -1e30f), Tolva_Vector_3(3.0f, -1.0f, 2.0f)})
        (void)xAttractor.Contains(rxAt);
    (void)xAttractor.GetSearchBox();
    return bRead;
}
} // namespace Fuzz_gamescene_markup_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_gamescene_markup_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) : {&ReadEntity<ZT_ServerNode_GS2Node>, &ReadAttractor, &ReadEntity<ZT_ServerNode_GS2Spline>,
                                                 &ReadEntity<ZT_ServerEntity_TacticalNode>})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    return 0;
}
