// One meta-tag query record (Tolva_MetaTag_Query, as the query-cache chunks
// carry them), bare and framed in a chunk, and the cache key's hash of what
// was read.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"

namespace Tolva_Fuzz_RecordMetaTagQuery
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_MetaTag_QueryCacheKey xKey;
    bool const bRead = xKey.m_xQuery.ReadFromChunkStream(rxStream);
    (void)Tolva_Default_Hash<Tolva_MetaTag_QueryCacheKey>::Hash(xKey);
    return bRead;
}
} // namespace Tolva_Fuzz_RecordMetaTagQuery

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordMetaTagQuery::Read);
    return 0;
}
