// The pre-tone-map effects' settings each frame: bloom and god-ray strengths
// and cutoffs from the sky, the god rays' centre from the sun.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

#include <cmath>

void Tolva_HDRBloomSettings::UpdateStrengthAndCutoff()
{
    m_fStrength = Tolva_ProceduralSky::GetHDRBloomStrength();
    m_fCutoff = Tolva_ProceduralSky::GetHDRBloomCutoff();
}

void Tolva_HDRGodRaysSettings::UpdateStrengthAndCutoff()
{
    m_fStrength = Tolva_ProceduralSky::GetGodRaysStrength();
    m_fCutoff = Tolva_ProceduralSky::GetGodRaysCutoff();
}

void Tolva_HDRGodRaysSettings::UpdateBlurCentre()
{
    // Starts at zero so that a direction left unset makes fD zero, which the test below treats as
    // inactive.
    Tolva_Vector_3 xLight(0.0f, 0.0f, 0.0f);
    Tolva_ProceduralSky::GetMainLightDirection(xLight);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xX = rxCamera.m_xOrientation.GetColumn(0);
    Tolva_Vector_3 const xY = rxCamera.m_xOrientation.GetColumn(1);
    Tolva_Vector_3 const xZ = rxCamera.m_xOrientation.GetColumn(2);
    float const fD = -(xLight.x * xZ.x + xLight.y * xZ.y + xLight.z * xZ.z);
    // fD is below zero when the light vector leans along the camera's third axis. Writing the test
    // negated sends NaN down the inactive path too. The centre and fade keep their earlier values
    // there, so they mean something only while m_bActive is set.
    if (!(fD < 0.0f) || !s_bGodRaysEnabled)
    {
        m_bActive = false;
        return;
    }
    // fD is negative, so its sign cancels the leading minus of both offsets. A light on the edge
    // of the field of view gives an offset of 0.5, hence a centre coordinate of 1.
    float const fScale = 0.5f / fD;
    float const fVX = -(xLight.x * xX.x + xLight.y * xX.y + xLight.z * xX.z) * rxCamera.m_fOneOverTanHalfHorizontalFOV * fScale;
    float const fVY = -(xLight.x * xY.x + xLight.y * xY.y + xLight.z * xY.z) * rxCamera.m_fOneOverTanHalfVerticalFOV * fScale;
    float const fRemaining = 1.0f - std::sqrt(fVX * fVX + fVY * fVY);
    // The length falls off with distance from the screen centre: 0.015625 at the centre, half that
    // at an offset of 0.5, and zero from an offset of 1 outwards.
    m_fFade = fRemaining > 0.0f ? fRemaining * 0.015625f : 0.0f;
    m_fBlurCentreX = fVX + 0.5f;
    m_fBlurCentreY = fVY + 0.5f;
    m_bActive = true;
}

void Tolva_PreToneMappingFSFX::UpdateSettings()
{
    s_xBloomSettings.UpdateStrengthAndCutoff();
    s_xGodRaysSettings.UpdateStrengthAndCutoff();
    s_xGodRaysSettings.UpdateBlurCentre();
}
