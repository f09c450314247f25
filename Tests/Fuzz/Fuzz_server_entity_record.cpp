// The server half's stored record (every version) read into a live server
// entity and skipped with the event entries kept, bare and framed in a chunk.
// Seeds: records written by Tolva_Entity_Server::WriteToChunkStream and
// older versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

namespace Fuzz_server_entity_record_Local
{
bool ReadIntoEntity(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_Server xEntity(0u, 700u);
    return xEntity.ReadFromChunkStream(rxStream);
}

bool Skip(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_Server::SkippedServerData xSkipped;
    xSkipped.bReadEvents = true;
    return Tolva_Entity_Server::SkipDataInChunkStream(rxStream, &xSkipped);
}
} // namespace Fuzz_server_entity_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Fuzz_server_entity_record_Local::ReadIntoEntity);
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Fuzz_server_entity_record_Local::Skip);
    return 0;
}
