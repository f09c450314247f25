// Variant records (Tolva_Any_Type), bare and framed in a chunk.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

namespace Tolva_Fuzz_RecordVariant
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Any_Type xValue;
    return xValue.ReadFromChunkStream(rxStream);
}
} // namespace Tolva_Fuzz_RecordVariant

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordVariant::Read);
    return 0;
}
