// A server container's waypoint-link list as its record holds it (encoding
// word, count, links): read, written again and read back unchanged, then
// blocked and released for every part it names (with no waypoint graph
// loaded, so every stored link must be passed over). Nothing may read past
// the bytes given.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainer_WaypointLinks.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_ServerContainer_WaypointLinks xLinks;
    if (!xLinks.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xLinks.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_ServerContainer_WaypointLinks xAgain;
    if (!xAgain.ReadFromChunkStream(xBack) || xAgain.GetLinks() != xLinks.GetLinks())
        std::abort();
    Tolva_Container_WaypointBlocker xBlocker;
    xBlocker.m_uBlockerFlags = Tolva_Container_WaypointBlocker::kuFlagBlockForAll;
    for (Tolva_WaypointBlockerLink const& rxLink : xLinks.GetLinks())
    {
        xAgain.BlockLinkForInstance(rxLink.m_uUniqueID, xBlocker, true);
        xAgain.BlockLinkForInstance(rxLink.m_uUniqueID, xBlocker, false);
    }
    if (xAgain.GetNumBlockedLinks() != 0)
        std::abort();
    return 0;
}
