#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include "Tolva/Independent/RUVO/Tolva_Reflections.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

void Tolva_SpecialFX_System::Initialise()
{
    Tolva_Fog::Initialise();
    Tolva_CSM::Initialise();
}

void Tolva_SpecialFX_System::Reset()
{
    Tolva_Fog::Reset();
    Tolva_CSM::Reset();
}

void Tolva_SpecialFX_System::Shutdown()
{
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
    Tolva_Reflections::CopyFrameBuffer();
}
