#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

void Tolva_SpecialFX_System::Initialise()
{
    Tolva_Fog::Initialise();
    Tolva_CSM::Initialise();
    Tolva_ToneMapping::Initialise();
    Tolva_PFX_System::Platform_Initialise();
}

void Tolva_SpecialFX_System::Reset()
{
    Tolva_Fog::Reset();
    Tolva_CSM::Reset();
    Tolva_ToneMapping::Reset();
    Tolva_PFX_System::Platform_Reset();
}

void Tolva_SpecialFX_System::Shutdown()
{
    Tolva_PFX_System::Platform_Shutdown();
    Tolva_ToneMapping::Shutdown();
    Tolva_CSM::Shutdown();
    Tolva_Fog::Shutdown();
}

void Tolva_SpecialFX_System::Update()
{
    // The effect volumes the camera is in write the fog's override group
    // between these two calls.
    Tolva_Fog::BeginEffectsUpdate();
    Tolva_Fog::EndEffectsUpdate();
}

void Tolva_SpecialFX_System::ApplyToneMapping()
{
    // No pre-tone-map effect hands over images yet: the default data (no
    // bloom, no god rays) is applied.
    Tolva_ToneMapping::ApplyToneMapping(nullptr);
}
