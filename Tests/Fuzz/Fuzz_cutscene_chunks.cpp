// Archives through the chunk loader with only the cutscene chunks ("CUTS",
// "CTAC", "CTTR", "CTAT", "CTEV") and the static message chunk registered
// (cutscenes and trigger events carry message blocks); other chunks are
// skipped by size. Seeds: the content builder's level sample
// (Tools/ContentBuilder/tamber4_world_samples.cpp) and an archive of
// old-version cutscene chunks (legacy name lists, old actor, track and
// attachment forms, obsolete events).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/cutscenes.tlx", pData, uSize);
    Tolva_Chunk_Cutscene::RegisterHandlers();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
    Tolva_StaticMessage_System::Initialise();
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\cutscenes.tlx");
    Tolva_Cutscene_System::Reset();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return 0;
}
