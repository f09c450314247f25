#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_SimplexNoise_System.h"

void Tolva_SpecialFX_System::Initialise()
{
    Tolva_Decal_System::Initialise();
    Tolva_Corona_System::Platform_Initialise();
    Tolva_Fog::Initialise();
    Tolva_CSM::Initialise();
    Tolva_PreToneMappingFSFX::Initialise();
    Tolva_ToneMapping::Initialise();
    Tolva_FullScreenSFX_System::Initialise();
    Tolva_EffectVolume_System::Initialise();
    Tolva_ProceduralSky::Initialise();
    Tolva_PFX_System::Initialise();
    Tolva_PerlinNoise_System::Initialise();
    Tolva_SimplexNoise_System::Initialise();
    Tolva_Affector_System::Initialise();
    Tolva_Decal_Manager::Initialise();
}

void Tolva_SpecialFX_System::Reset()
{
    Tolva_Fog::Reset();
    Tolva_CSM::Reset();
    Tolva_PreToneMappingFSFX::Reset();
    Tolva_ToneMapping::Reset();
    Tolva_FullScreenSFX_System::Reset();
    Tolva_EffectVolume_System::Reset();
    // The level's stars and the sky's light go with it.
    Tolva_ProceduralSky::Reset();
    Tolva_Decal_System::Reset();
    Tolva_PFX_System::Reset();
    Tolva_Affector_System::Reset();
}

void Tolva_SpecialFX_System::Shutdown()
{
    Tolva_Decal_Manager::Shutdown();
    Tolva_Affector_System::Shutdown();
    Tolva_Decal_System::Shutdown();
    Tolva_PFX_System::Shutdown();
    Tolva_ProceduralSky::Shutdown();
    Tolva_EffectVolume_System::Shutdown();
    Tolva_FullScreenSFX_System::Shutdown();
    Tolva_ToneMapping::Shutdown();
    Tolva_PreToneMappingFSFX::Shutdown();
    Tolva_CSM::Shutdown();
    Tolva_Corona_System::Platform_Shutdown();
    Tolva_Fog::Shutdown();
}

void Tolva_SpecialFX_System::Update()
{
    Tolva_ProceduralSky::Update();
    // The effect volumes the camera is in write the fog's override group
    // between these two calls.
    Tolva_Fog::BeginEffectsUpdate();
    Tolva_EffectVolume_System::Update();
    Tolva_Fog::EndEffectsUpdate();
    Tolva_FSFX_System::Update();
    Tolva_FullScreenSFX_System::Update();
    Tolva_TextureAnimation_System::Update();
    Tolva_Affector_System::Update();
}

void Tolva_SpecialFX_System::ApplyToneMapping()
{
    Tolva_ToneMapping::ApplyToneMapping(Tolva_PreToneMappingFSFX::Platform_GetRenderData());
}

void Tolva_SpecialFX_System::RenderPreToneMap()
{
    Tolva_PreToneMappingFSFX::UpdateSettings();
    Tolva_PreToneMappingFSFX::Render();
}

void Tolva_SpecialFX_System::RenderPostToneMap()
{
    Tolva_FSFX_System::Render();
}

void Tolva_SpecialFX_System::Render2DEffects()
{
    Tolva_FullScreenSFX_System::Render2DEffects();
    Tolva_Cutscene_System::RenderSpecialEffects2D();
}
