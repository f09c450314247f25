/*
 * Rebuilds the full-screen blend from zero each update. The camera step must come after the
 * clearing, weights given to AddToInterpolatedFSFX add up, and the world effect then fills what
 * they leave below 1.
 */
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

unsigned int Tolva_EffectVolume_System::s_uWorldFSFX = 0;
float Tolva_EffectVolume_System::s_fWorldFSFXIntensity = 1.0f;

void Tolva_EffectVolume_System::Reset()
{
    s_xCamera.Reset();
    s_xInterpolatedFSFX.Reset();
    s_uWorldFSFX = 0;
    s_fWorldFSFXIntensity = 1.0f;
    s_fFSFXVolumeStength = 0.0f;
}

void Tolva_EffectVolume_System::Shutdown()
{
    s_xCamera.Shutdown();
    s_xInterpolatedFSFX.Reset();
}

void Tolva_EffectVolume_System::AddToInterpolatedFSFX(unsigned int uTemplateHash, float fWeight, float fIntensity)
{
    s_fFSFXVolumeStength += fWeight;
    s_xInterpolatedFSFX.AddTemplateIntensity(uTemplateHash, fWeight * fIntensity);
}

void Tolva_EffectVolume_System::Update()
{
    s_xInterpolatedFSFX.ZeroIntensities();
    s_fFSFXVolumeStength = 0.0f;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    s_xCamera.Update(rxCamera.m_xPosition, 0);
    // Volume weights of 0.25 and 0.5 leave 0.25, so a world intensity of 0.8 adds 0.2. A sum of 1
    // or more, or a zero hash, adds nothing.
    if (s_fFSFXVolumeStength < 1.0f && s_uWorldFSFX)
        s_xInterpolatedFSFX.AddTemplateIntensity(s_uWorldFSFX, (1.0f - s_fFSFXVolumeStength) * s_fWorldFSFXIntensity);
    s_xInterpolatedFSFX.SetActive(s_xInterpolatedFSFX.IsAnyNonZeroIntensity(), nullptr);
}
