// Sound archives through the chunk loader with every sound chunk handler
// registered and the mixer made: samples ("SDSM"), events with their audio
// graphs ("SDEV"), mappings ("SDMA"), the mixer with its dynamics, channels
// and presets ("SDMX"), streamed sounds ("ASTS"), reverb presets ("RVBP")
// and the sound settings ("SDGS"). Seeds: archives written with the chunks'
// own writers, and hand-made older versions (Tolva_FuzzSeeds_Sound.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/sound.tlx", pData, uSize);
    Tolva_Resource_System::Initialise();
    Tolva_Audio_Systems_Manager::Initialise();
    Tolva_Chunk_ReverbPresets::RegisterHandlers();
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\sound.tlx");
    Tolva_Audio_Systems_Manager::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
    return 0;
}
