/*
 * Forwards registration to eight chunk classes and, separately, empties the systems that hold the
 * data loaded from such chunks. It keeps no state of its own. ResetLoadedData leaves the handlers
 * registered, so dropping those is a separate step, done in Tolva_WorldChunk_Systems::Shutdown
 * through Tolva_ChunkLoading_System.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_WorldAudioChunks.h"

#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Audio.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Corona.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WorldRender.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

void Tolva_WorldAudioChunks::RegisterHandlers()
{
    Tolva_Chunk_Attractors::RegisterHandlers();
    Tolva_Chunk_Corona::RegisterHandlers();
    Tolva_Chunk_Decals::RegisterHandlers();
    Tolva_Chunk_Environment_ModuleList::RegisterHandlers();
    Tolva_Chunk_FSFX::RegisterHandlers();
    Tolva_Chunk_VolumeTextureData::RegisterHandlers();
    Tolva_Chunk_AudioArchitecture::RegisterHandlers();
    Tolva_Chunk_DynamicMusic::RegisterHandlers();
}

// Tolva_WorldChunk_Systems::Shutdown calls this once the entities are destroyed and before the
// resource banks go. A new chunk kind that fills a holder of its own needs a line here as well as
// in RegisterHandlers, or its data outlives the level.
void Tolva_WorldAudioChunks::ResetLoadedData()
{
    Tolva_Attractor_System::Reset();
    Tolva_StaticCorona_System::Reset();
    Tolva_Decal_Manager::Reset();
    Tolva_DeferredDecals_System::ResetAll();
    Tolva_Fog::Reset();
    Tolva_GI_Solution::Reset();
    Tolva_Instance_System::Reset();
    // Only this list is emptied; the renderer itself is neither reset nor shut down here.
    Tolva_Environment_Renderer::s_xIrradianceTextureHashes.clear();
    // The template container is emptied in two steps, since its banks and its overrides are
    // cleared by separate calls.
    Tolva_FSFX_System::s_xTemplateContainer.DestroyAllResourceBanks();
    Tolva_FSFX_System::s_xTemplateContainer.ClearOverrides();
    Tolva_Audio_Architecture::Reset();
    Tolva_Audio_HRTF::Clear();
    // This and the dynamic music below are emptied through their Shutdown rather than a Reset,
    // after Tolva_Audio_Systems_Manager::Shutdown has already run when the call comes from
    // Tolva_WorldChunk_Systems.
    Tolva_Audio_PSA_System::Shutdown();
    Tolva_Audio_System::ClearDSPChains();
    Tolva_Dynamic_Music_System::Shutdown();
}
