// Level archives through the chunk loader with the world chunk handlers
// registered: resource files and resource-file lists, shared-archive
// references, texture names, flags, animations, streaming index, tiles and
// projector tables, materials and their overrides, particle-effect templates
// and overrides, sky box, cube-map volumes, world effect, render settings,
// weather, start positions, waypointing settings, the waypoint graph, reverb
// presets, sound settings, movie subtitles, dialogue records, file
// information (companion archives), fonts and kerning, menu pages, sounds,
// animator sequences and texts, the collision mesh and ragdoll descriptions. The same bytes are also the shared archive and the archive that
// "RSCF" references name ("fuzz/world.tlx"), so references and cycles are
// exercised. Seeds: the content builder's world samples
// (Tools/ContentBuilder/tamber4_world_samples.cpp) and the seed writer's
// older layouts. Every font that loads is measured (glyph lookup over its
// pages, kerning, line breaking), so damaged pages or kerning that the
// loader lets through would be read here.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/world.tlx", pData, uSize);
    Tolva_WorldChunk_Systems::Initialise();
    Tolva_Shared_TLX_System::Initialise("fuzz\\world.tlx", nullptr);
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\world.tlx");
    for (int i = 0; i < Tolva_Font_System::kiMaxFonts; ++i)
    {
        if (!Tolva_Font_System::GetFont_Internal(i))
            continue;
        Tolva_Font_System::SetFont(i);
        Tolva_Font_System::GetWidthOfString(L"AVAW \xE9?\x100\xFFFF", 1.0f);
        Tolva_Font_System::GetTextWidth(L"AV AVA\nAVAWAVAW-AV", TOLVA_FONT_FORMAT_BOTTOM_HEAVY, 20.0f, 1.0f);
    }
    Tolva_WorldChunk_Systems::Shutdown();
    return 0;
}
