#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"

void Tolva_ToneMapping::ApplyToneMapping(Tolva_HDRRenderData_Base const* pxData)
{
    Tolva_Reflections::CopyFrameBuffer();
    Platform_ApplyToneMapping(pxData);
    m_bIsCurrentlyHDR = false;
}

void Tolva_ToneMapping::FillConstants(Tolva_CameraData::HDRSettings const& rxSettings, float fAspect, float fGameTimeStep,
                                      Tolva_RUVO_HDRRenderData const& rxData, bool bUseLastFramesLuminance, Constants& rxOut)
{
    // The window's x is in units of the screen's height: a screen with no
    // aspect ratio yet meters as a square one.
    float const a = std::isfinite(fAspect) && fAspect > 0.0f ? fAspect : 1.0f;
    float const* const pfWindow = rxSettings.m_afMeteringRect;
    float const* const S = rxSettings.m_afParameters;  // S[6] to S[11] of the settings
    float* const v = rxOut.m_afValues;
    v[0] = pfWindow[0] / a * 0.5f + 0.5f;
    v[1] = 1.0f - (pfWindow[3] * 0.5f + 0.5f);
    v[2] = (pfWindow[2] / a - pfWindow[0] / a) * 0.5f;
    v[3] = (pfWindow[3] - pfWindow[1]) * 0.5f;
    v[4] = std::min(fGameTimeStep * S[0], 1.0f);
    v[5] = S[2];
    v[6] = S[1];
    v[7] = 0.0f;
    v[8] = rxSettings.GetKeyValue();
    v[9] = S[3] * S[3];
    // The curve's linear remap S[9] (x - S[10]) / (S[9] - S[10]); with both
    // ends equal it has no slope to take, and passes the value through.
    float const fSpan = S[3] - S[4];
    v[10] = fSpan != 0.0f ? S[3] / fSpan : 1.0f;
    v[11] = fSpan != 0.0f ? -S[4] * S[3] / fSpan : 0.0f;
    v[12] = S[5];
    v[13] = rxData.m_fGodRayIntensity;
    rxOut.m_iFlag = rxSettings.m_bFlag ? 1 : 0;
    rxOut.m_iHasGodRays = rxData.m_pxGodRayTexture ? 1 : 0;
    rxOut.m_iHasBloom = rxData.m_pxBloomTexture ? 1 : 0;
    rxOut.m_iUseLastFramesLuminance = bUseLastFramesLuminance ? 1 : 0;
}
