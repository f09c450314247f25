// The AI's container reaction record, bare and framed in a chunk: a record
// that reads must write and read back to the same bytes; the entries are
// then updated (no container exists: each ends) and the registry cleared.
// Seeds: two entries, none, a newer version, a count past the bytes, an
// entry cut short.
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_container_reaction_record_Local
{
std::vector<unsigned char> Written(ZT_AIContainerReaction_Registry const& rxRegistry)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxRegistry.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    ZT_AIContainerReaction_Registry xRegistry;
    xRegistry.Initialise();
    Tolva_RecordReader xReader(rxStream);
    if (!xRegistry.ReadFromRecord(xReader))
        return false;
    std::vector<unsigned char> const xFirst = Written(xRegistry);
    ZT_AIContainerReaction_Registry xReread;
    Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xRereadIn(xIn);
    if (!xReread.ReadFromRecord(xRereadIn) || Written(xReread) != xFirst)
        std::abort();
    xRegistry.Update();
    xRegistry.ClearEntryList();
    return true;
}
} // namespace Fuzz_container_reaction_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Fuzz_container_reaction_record_Local::Read);
    return 0;
}
