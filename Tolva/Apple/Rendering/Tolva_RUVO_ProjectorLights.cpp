#include "Tolva/Apple/Rendering/Tolva_RUVO_ProjectorLights.h"

#include <cmath>
#include <cstring>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"

namespace Tolva_RUVO_ProjectorLights_Local {
void Put3(float afOut[3], const Tolva_Vector_3 &x) {
  afOut[0] = x.x;
  afOut[1] = x.y;
  afOut[2] = x.z;
}

// The light's axes: its orientation, or for a custom volume the volume's.
Tolva_Matrix_3x3 Axes(const Tolva_Photon &xLight) {
  if (!xLight.HasFlag(Tolva_Photon::kuCustomVolume))
    return xLight.m_xOrientation;
  return xLight.m_xCustomVolumeOrientation.GetMatrix();
}

// 1 / (range - near), or 0 when the span is empty or inverted.
float InvDepthSpan(const Tolva_Photon &xLight) {
  const float fSpan = xLight.m_fRange - xLight.m_fNearDistance;
  return fSpan > 0.0f ? 1.0f / fSpan : 0.0f;
}
} // namespace Tolva_RUVO_ProjectorLights_Local

void Tolva_RUVO_ProjectorLights::FillVSConstants(const Tolva_Photon &xLight,
                                                 VSConstants &rxOut) {
  using Tolva_RUVO_ProjectorLights_Local::Put3;
  std::memset(&rxOut, 0, sizeof(rxOut));
  const Tolva_Matrix_3x3 xAxes = Tolva_RUVO_ProjectorLights_Local::Axes(xLight);
  Tolva_AVector4 xCentre, xExtents;
  Tolva_Vector_2 xDepthRange;
  xLight.GetScalers(xCentre, xExtents, xDepthRange);
  Put3(rxOut.m_afRight, xAxes.GetColumn(0));
  rxOut.m_fOne = 1.0f;
  Put3(rxOut.m_afUp, xAxes.GetColumn(1));
  rxOut.m_fDepthStart = xDepthRange.x;
  Put3(rxOut.m_afForward, xAxes.GetColumn(2));
  rxOut.m_fDepthEnd = xDepthRange.y;
  rxOut.m_afCentre[0] = xCentre.x;
  rxOut.m_afCentre[1] = xCentre.y;
  rxOut.m_afCentre[2] = xCentre.z;
  rxOut.m_fAspect = xCentre.w;
  rxOut.m_afExtents[0] = xExtents.x;
  rxOut.m_afExtents[1] = xExtents.y;
  rxOut.m_afExtents[2] = xExtents.z;
  rxOut.m_afExtents[3] = xExtents.w;
}

void Tolva_RUVO_ProjectorLights::FillPSConstants(const Tolva_Photon &xLight,
                                                 float fShadowStrength,
                                                 float fFade,
                                                 unsigned int uShadowResolution,
                                                 PSConstants &rxOut) {
  using namespace Tolva_RUVO_ProjectorLights_Local;
  std::memset(&rxOut, 0, sizeof(rxOut));
  Tolva_AMatrix4x4 xProjector;
  CalcProjectorMatrix(xLight, xProjector);
  for (int iRow = 0; iRow < 4; ++iRow) {
    for (int iColumn = 0; iColumn < 4; ++iColumn)
      rxOut.m_afProjectorMatrix[iRow * 4 + iColumn] = xProjector(iRow, iColumn);
  }
  Put3(rxOut.m_afForward, xLight.GetForward());
  rxOut.m_afSecondTextureUV[0] = xLight.m_afScrollOffset[0];
  rxOut.m_afSecondTextureUV[1] = -xLight.m_afScrollOffset[1];
  rxOut.m_afSecondTextureUV[2] = xLight.m_afSecondTextureTiling[0];
  rxOut.m_afSecondTextureUV[3] = xLight.m_afSecondTextureTiling[1];
  Put3(rxOut.m_afLightPosition, xLight.m_xPosition);
  rxOut.m_uHasProjectedTexture = xLight.m_iProjectedTexture != -1 ? 1u : 0u;
  Put3(rxOut.m_afColour, xLight.m_xColour * xLight.m_fProjectorIntensity);
  rxOut.m_fDoubleFade = 2.0f * fFade;
  rxOut.m_afFalloff[0] = xLight.m_fFalloffScale;
  rxOut.m_afFalloff[1] = xLight.m_fFalloffExponent;
  rxOut.m_afFalloff[2] = xLight.m_fAngularOffset;
  rxOut.m_afFalloff[3] = xLight.m_fAngularScale;
  rxOut.m_fNearDistance = xLight.m_fNearDistance;
  rxOut.m_fInvDepthSpan = InvDepthSpan(xLight);
  rxOut.m_fShadowStrength = fShadowStrength;
  rxOut.m_uHasSecondTexture = xLight.m_iSecondTexture != -1 ? 1u : 0u;
  // The shadow read constants come from the projected shadow map; until a
  // map is rendered the light is unshadowed and they stay 0.
  static_cast<void>(uShadowResolution);
  rxOut.m_fLightFactor =
      xLight.HasFlag(Tolva_Photon::kuLightFactorOff) ? 0.0f : 1.0f;
}

void Tolva_RUVO_ProjectorLights::CalcProjectorMatrix(const Tolva_Photon &xLight,
                                                     Tolva_AMatrix4x4 &rxOut) {
  using namespace Tolva_RUVO_ProjectorLights_Local;
  Tolva_AMatrix4x4 xInvCameraView;
  Tolva_Camera::GetInvViewMatrix(xInvCameraView);

  Tolva_CameraData xLightView;
  xLightView.m_xOrientation = xLight.m_xOrientation;
  xLightView.m_xPosition = xLight.m_xPosition;
  Tolva_AMatrix4x4 xView;
  xLightView.GetViewMatrix(xView);

  const float n = xLight.m_fNearDistance, F = xLight.m_fRange;
  const float fInvSpan = InvDepthSpan(xLight);
  Tolva_AMatrix4x4 xProjection;
  if (xLight.HasFlag(Tolva_Photon::kuParallel)) {
    const float s = xLight.m_fOrthographicSize;
    xProjection = Tolva_AMatrix4x4(
        Tolva_AVector4(1.0f / (s * xLight.m_fAspect), 0.0f, 0.0f, 0.0f),
        Tolva_AVector4(0.0f, -1.0f / s, 0.0f, 0.0f),
        Tolva_AVector4(0.0f, 0.0f, fInvSpan, 0.0f),
        Tolva_AVector4(0.0f, 0.0f, -n * fInvSpan, 1.0f));
  } else {
    const float fCot = 1.0f / std::tan(xLight.m_fFieldOfView * 0.5f);
    xProjection = Tolva_AMatrix4x4(
        Tolva_AVector4(fCot / xLight.m_fAspect, 0.0f, 0.0f, 0.0f),
        Tolva_AVector4(0.0f, -fCot, 0.0f, 0.0f),
        Tolva_AVector4(0.0f, 0.0f, F * fInvSpan, 1.0f),
        Tolva_AVector4(0.0f, 0.0f, -n * F * fInvSpan, 0.0f));
  }
  const Tolva_AMatrix4x4 xBias(Tolva_AVector4(0.5f, 0.0f, 0.0f, 0.0f),
                               Tolva_AVector4(0.0f, -0.5f, 0.0f, 0.0f),
                               Tolva_AVector4(0.0f, 0.0f, 1.0f, 0.0f),
                               Tolva_AVector4(0.5f, 0.5f, 0.0f, 1.0f));
  rxOut = xInvCameraView * xView * xProjection * xBias;
}
