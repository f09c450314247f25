// The game's location-node records: cover points, oriented nodes and sniper
// points, each bare and framed in a chunk; a record that reads writes back
// to the same bytes, and a sniper point's queries run over every sector
// index, in and out of range. Seeds: records as the writers write them and
// the older versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_OrientedNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

namespace Fuzz_game_markup_nodes_Local
{
// The void pointer gives every node class the one function signature that ExpectStableRewrite is
// handed. The cast back is unchecked, so T must be the exact type of the node whose address goes
// with it.
template <class T>
void Write(void const* pNode, Tolva_Chunk_Stream& rxOut)
{
    static_cast<T const*>(pNode)->WriteToChunkStream(rxOut);
}

// Counterpart of Write with the same rule on T. It passes on the read's result, so a rewritten
// record that is refused can be told from one that reads.
template <class T>
bool ReadAgain(void* pNode, Tolva_Chunk_Stream& rxIn)
{
    return static_cast<T*>(pNode)->ReadFromChunkStream(rxIn);
}

// Only a record that reads is rewritten. The second node is fresh, so nothing left over from the
// first read can hide a field that was not written.
template <class T>
bool ReadNode(Tolva_Chunk_Stream& rxStream)
{
    T xNode(T::kusClassID, 830u);
    bool const bRead = xNode.ReadFromChunkStream(rxStream);
    if (bRead)
    {
        T xAgain(T::kusClassID, 831u);
        Tolva_FuzzSupport::ExpectStableRewrite(&Write<T>, &xNode, &ReadAgain<T>, &xAgain);
    }
    return bRead;
}

// The queries below the rewrite also run when the read failed, so they must cope with a cover
// point that is only partly filled.
bool ReadCoverpoint(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 832u);
    bool const bRead = xCover.ReadFromChunkStream(rxStream);
    if (bRead)
    {
        ZT_ServerNode_Coverpoint xAgain(ZT_ServerNode_Coverpoint::kusClassID, 834u);
        Tolva_FuzzSupport::ExpectStableRewrite(&Write<ZT_ServerNode_Coverpoint>, &xCover, &ReadAgain<ZT_ServerNode_Coverpoint>, &xAgain);
    }
    // Zero stands beside the two named allegiances as a value that is passed like them.
    for (unsigned int const uAllegiance : {ZT_ServerNode_Coverpoint::kuAxisAllegiance, ZT_ServerNode_Coverpoint::kuAlliedAllegiance, 0u})
    {
        xCover.CanUse(uAllegiance);
        xCover.RemoveUser(uAllegiance);
    }
    xCover.IsInSameWaypointZoneAs(0);
    xCover.IsInSameWaypointZoneAs(0xFFFF);
    return bRead;
}

// There is no rewrite here. The entry point lists ReadNode for sniper points as well, and that
// covers it.
bool ReadSniperPoint(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerNode_SniperPoint xPoint(ZT_ServerNode_SniperPoint::kusClassID, 833u);
    bool const bRead = xPoint.ReadFromChunkStream(rxStream);
    Tolva_Vector_3 xOut;
    // The lowest int is spelled as a subtraction because 0x80000000 as a literal would be
    // unsigned, and narrowing it in this list would not be portable.
    for (int const k : {-0x7FFFFFFF - 1, -1, 0, 3, 7, 8, 0x7FFFFFFF})
    {
        xPoint.GetRandomDirectionInSector(k, xOut);
        xPoint.GetSectorEdgeDirection(k, xOut, false);
        xPoint.GetSectorEdgeDirection(k, xOut, true);
        xPoint.GetSector(k);
        xPoint.GetSweepEnd(k);
    }
    SNIPER_FOV_SECTOR iSector = 8;
    xPoint.HasSectorForDirection(Tolva_Vector_3(0.3f, 0.0f, -0.9f), iSector);
    xPoint.GetRandomActiveSector();
    xPoint.IsPositionVisibleFromSniperPoint(Tolva_Vector_3(4.0f, 0.0f, 4.0f));
    return bRead;
}
} // namespace Fuzz_game_markup_nodes_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_markup_nodes_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    // No byte selects a reader: the same whole input goes to all four in turn.
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) : {&ReadCoverpoint, &ReadNode<ZT_ServerNode_OrientedNode>, &ReadSniperPoint,
                                                 &ReadNode<ZT_ServerNode_SniperPoint>})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    return 0;
}
