// Dynamic resolution on this platform: off, one full-resolution scale, a
// target of 30 frames per second; the GPU time comes from the device layer.
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"

void Tolva_RUVO_DRS::Platform_Initialise()
{
    s_bEnabled = false;
    SetTargetFramerate(30);
    s_xSettings.m_uScaleCount = 0;
    s_xSettings.AddScale(Tolva_RUVO_DRS_Scale{1.0f, 1.0f});
    s_uRequestedIndex = 0;
}

void Tolva_RUVO_DRS::Platform_InitialiseTiming() {}

void Tolva_RUVO_DRS::Platform_ShutdownTiming() {}

float Tolva_RUVO_DRS::Platform_GetLatestGPUTimeMs()
{
    return Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetGPUTimeMs() : 0.0f;
}

bool Tolva_RUVO_DRS::Platform_Update()
{
    return true;
}
