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
// loader lets through would be read here; a collision mesh that loads
// answers rays and fills a cache, so damaged polygons or trees are walked.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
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
    if (Tolva_Physics_Environment::s_uTotalNumberOfVertices > 0)
    {
        float const* pfFirst = Tolva_Physics_Environment::s_xVertices.data();
        Tolva_Vector_3 const xAt(pfFirst[0], pfFirst[1], pfFirst[2]);
        for (Tolva_Vector_3 const& xDirection : {Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(0, -1, 0), Tolva_Vector_3(0.6f, 0, 0.8f)})
        {
            Tolva_LOS_InputData xQuery;
            xQuery.Initialise(xAt - xDirection * 50.0f, xDirection, 0, 100.0f, false, 0);
            xQuery.ucOptions = 8;
            Tolva_LOS_OutputData xHit;
            xHit.Reset(xQuery.fReach);
            Tolva_Physics_Environment::FindPolyInLOS(&xQuery, &xHit);
            Tolva_LOS_PolyCrossing axCrossings[4];
            Tolva_Physics_Environment::FindALLPolysInLOSPenetration(&xQuery, axCrossings, 4);
        }
        Tolva_Physics_EnvironmentCache xCache;
        xCache.SetFlagsToIgnore(0);
        xCache.Update(Tolva_Bounding_Box(xAt.x - 20, xAt.x + 20, xAt.y - 20, xAt.y + 20, xAt.z - 20, xAt.z + 20), 1.0f);
        for (auto const* p = xCache.GetFirstFace(); p; p = p->m_pxNext)
            (void)Tolva_Physics_Environment::GetFaceFlags(p->m_uFace);
    }
    Tolva_WorldChunk_Systems::Shutdown();
    return 0;
}
