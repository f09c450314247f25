// The level's AI reaction records: the first byte picks the registry record
// (even) or a brain's reaction-map record (odd); the rest is the record,
// bare and framed in a chunk. Every reaction read is started into a map
// (no brain: the tree nodes find none and end), the map is updated a few
// times, written, and a map that reads must write the same bytes again.
// Seeds: a registry of two reactions (push-tree and pause-tree graphs, a
// version-0 reaction without a graph), a later duplicate, a count past the
// bytes, a reaction of version 2; a map of one running reaction at
// versions 2 and 1.
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_ai_reaction_records_Local
{
std::vector<unsigned char> Written(ZT_AIReactionMap const& rxMap)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxMap.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

void Run(ZT_AIReactionMap& rxMap)
{
    for (int i = 0; i < 3; ++i)
        rxMap.PerFrameUpdate();
    Tolva_Chunk_Dummy_Stream xCounter;
    rxMap.WriteToChunkStream(xCounter);
    rxMap.ClearCurrentReactions();
}

bool ReadRegistry(Tolva_Chunk_Stream& rxStream)
{
    ZT_AIReaction_Registry xRegistry;
    bool const bRead = xRegistry.ReadFromChunkStream(rxStream);
    ZT_AIReactionMap xMap;
    xRegistry.ForEachReaction([&xMap](ZT_AIReaction& rxReaction) {
        rxReaction.Execute(ZT_AIReactionContext{nullptr, &xMap});
        rxReaction.Stop();
    });
    Run(xMap);
    return bRead;
}

bool ReadMap(Tolva_Chunk_Stream& rxStream)
{
    ZT_AIReactionMap xMap;
    if (!xMap.ReadFromChunkStream(rxStream))
        return false;
    std::vector<unsigned char> const xFirst = Written(xMap);
    ZT_AIReactionMap xReread;
    Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
    if (!xReread.ReadFromChunkStream(xIn) || Written(xReread) != xFirst)
        std::abort();
    Run(xMap);
    return true;
}
} // namespace Fuzz_ai_reaction_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_ai_reaction_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, (pData[0] & 1) ? &ReadMap : &ReadRegistry);
    return 0;
}
