// Level archives through the chunk loader with the cutscene chunks ("CUTS",
// "CTAC", "CTTR", "CTAT", "CTEV") and the static message chunk registered
// (cutscenes and trigger events carry message blocks). Seeds: the content
// builder's level sample (Tools/ContentBuilder/tamber4_world_samples.cpp) and
// an archive of old-version cutscene chunks (legacy name lists, old actor,
// track and attachment forms, obsolete events).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/cutscenes.tlx", pData, uSize);
    Tolva_WorldChunk_Systems::Initialise();
    Tolva_StaticMessage_System::Initialise();
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\cutscenes.tlx");
    Tolva_StaticMessage_System::Shutdown();
    Tolva_WorldChunk_Systems::Shutdown();
    return 0;
}
