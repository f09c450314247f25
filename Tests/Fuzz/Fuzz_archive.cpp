// Whole archives through the chunk loader, with the program's chunk handlers
// registered ("BLUE" blueprints, "KVBB" blackboards, "HTXT" text pages and
// the animation archives' chunks). An input holding the
// 8 bytes "TLXPATCH" is split there: the bytes before are the archive, the
// bytes after its ".tlxpatch" patch archive.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    size_t uBase = uSize;
    for (size_t i = 0; i + 8 <= uSize; ++i)
        if (!std::memcmp(pData + i, "TLXPATCH", 8))
        {
            uBase = i;
            break;
        }
    Tolva_FuzzSupport::WriteBundleFile("fuzz/archive.tlx", pData, uBase);
    if (uBase < uSize)
        Tolva_FuzzSupport::WriteBundleFile("fuzz/archive.tlx.tlxpatch", pData + uBase + 8, uSize - uBase - 8);
    else
        Tolva_FuzzSupport::RemoveBundleFile("fuzz/archive.tlx.tlxpatch");
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\archive.tlx");
    Tolva_Blueprint_System::Reset();
    Tolva_Blackboard_System::Reset();
    Tolva_FuzzSupport::ResetLoadedAnimationAndText();
    return 0;
}
