// The blueprint system's record (types, blueprints, curve stores), bare and
// framed in a chunk, then a walk over what it built. The first byte's bit 0
// says whether the record carries names.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

namespace Tolva_Fuzz_RecordBlueprintSystem
{
bool g_bNames = false;
bool Read(Tolva_Chunk_Stream& rxStream)
{
    bool const bOk = Tolva_Blueprint_System::ReadFromChunkStream(rxStream, g_bNames);
    unsigned int uWalked = 0;
    for (Tolva_Blueprint_ConstIterator xIt; xIt.GetBlueprint() && uWalked < 100000; xIt.Next())
        ++uWalked;
    for (unsigned int u = 0; u < Tolva_Blueprint_System::GetNumTypes(); ++u)
    {
        unsigned int const uType = Tolva_Blueprint_System::GetTypeByIndex(u);
        Tolva_Blueprint_System::GetNumRootBlueprintsInType(uType);
    }
    Tolva_Blueprint_System::Reset();
    return bOk;
}
} // namespace Tolva_Fuzz_RecordBlueprintSystem

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_RecordBlueprintSystem::g_bNames = (pData[0] & 1) != 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_RecordBlueprintSystem::Read);
    return 0;
}
