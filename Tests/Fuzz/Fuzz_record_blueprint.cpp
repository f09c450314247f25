// One blueprint record (Tolva_Blueprint), bare and framed in a chunk. The
// first byte's bit 0 says whether the record carries names.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

namespace Tolva_Fuzz_RecordBlueprint
{
bool g_bNames = false;
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Blueprint xBlueprint;
    return xBlueprint.ReadFromChunkStream(rxStream, g_bNames);
}
} // namespace Tolva_Fuzz_RecordBlueprint

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_RecordBlueprint::g_bNames = (pData[0] & 1) != 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_RecordBlueprint::Read);
    return 0;
}
