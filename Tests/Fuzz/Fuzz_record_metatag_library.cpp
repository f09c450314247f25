// One meta-tag library record (Tolva_MetaTag_Library, as the "META" chunk
// carries it), bare and framed in a chunk; the run-time table is rebuilt
// from whatever was read.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Library.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"

namespace Tolva_Fuzz_RecordMetaTagLibrary
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_MetaTag_Library xLibrary;
    bool const bRead = xLibrary.ReadFromChunkStream(rxStream);
    Tolva_MetaTag_RunTime_Library::Clear();
    return bRead;
}
} // namespace Tolva_Fuzz_RecordMetaTagLibrary

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordMetaTagLibrary::Read);
    return 0;
}
