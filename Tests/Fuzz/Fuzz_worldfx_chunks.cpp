// The world-dressing and sound set-up chunks. The first byte picks what the
// rest is:
//   0: a level archive through the chunk loader with the world chunk
//      handlers registered (attractors, coronas, decals, static decals,
//      environment, fog, lighting solution, irradiance textures, full-screen
//      effects and overrides, acoustic architecture and mission settings,
//      HRTF presets, music and common music, among the older kinds; the
//      level's static coronas show theirs through the corona pool);
//   1: an attractor-state save chunk ("ATIG"), whole and header first, over
//      two fixed attractors and one relative one;
//   2: a music-state save chunk ("DYMG"), whole and header first, with one
//      track ("battle") and one automation preset (hash 0x51) loaded.
// Seeds: the content builder's level sample (mode 0) and archives and save
// chunks written by tolva_fuzz_seeds.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x100000)
        return 0;
    char const* pcRest = reinterpret_cast<char const*>(pData + 1);
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    Tolva_Corona_System::Initialise();
    Tolva_WorldChunk_Systems::Initialise();
    switch (pData[0] % 3)
    {
    case 0:
        Tolva_FuzzSupport::WriteBundleFile("fuzz/worldfx.tlx", pcRest, uRest);
        Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\worldfx.tlx");
        break;
    case 1:
        Tolva_Attractor_System::SetAttractors(new unsigned int[2]{1u, 2u}, 2, new Tolva_Attractor_Compiled[2], 2,
                                              new Tolva_Attractor_EntityRelative[1], 1);
        Tolva_Chunk_Attractors_InGame::Process(pcRest, uRest);
        break;
    default:
    {
        Tolva_Dynamic_Music_System::Initialise();
        Tolva_Dynamic_Music_System::CreateNewTrack()->m_xName = Tolva_String("battle");
        Tolva_DMS_Automation::AddPreset(0x51u, std::make_unique<Tolva_DMS_Automation_Preset>());
        Tolva_Chunk_DynamicMusic_Ingame_State::Process(pcRest, uRest);
        break;
    }
    }
    Tolva_WorldChunk_Systems::Shutdown();
    Tolva_StaticCorona_System::Reset();
    Tolva_Corona_System::Shutdown();
    return 0;
}
