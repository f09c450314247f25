// Archives through the chunk loader with the blueprint system's chunk kinds
// registered and one blueprint type (hash 0xC0FFEE) present: "DLCR" extra
// curves (and "BLUE"). Seed: an archive with one "DLCR" chunk for that type.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/curves.tlx", pData, uSize);
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint_System::CreateType(0xC0FFEEu);
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\curves.tlx");
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return 0;
}
