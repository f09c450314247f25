#pragma once
// Tolva_RUVO_ProjectorLights: the projector lights' constants on this
// platform. Each visible projector is drawn as the unit cube, which the
// vertex shader stretches to the light's frustum (or custom volume) with
// VSConstants; the pixel shader lights the geometry buffer with PSConstants.
// Both layouts are read byte for byte by the shaders: keep the offsets.
//
// Threads: the fill functions only read the light and the current camera.
#include <cstdint>

class Tolva_AMatrix4x4;
class Tolva_Photon;

class Tolva_RUVO_ProjectorLights {
public:
  struct VSConstants {
    float m_afRight[3];
    float m_fOne;
    float m_afUp[3];
    float m_fDepthStart;
    float m_afForward[3];
    float m_fDepthEnd;
    float m_afCentre[3];
    float m_fAspect;
    float m_afExtents[4];
  };
  struct PSConstants {
    float m_afProjectorMatrix[16]; // camera view space to projector texture
                                   // space, row-vector rows
    float m_afForward[3];
    float m_fZero;
    float
        m_afSecondTextureUV[4]; // u offset, minus v offset, u tiling, v tiling
    float m_afLightPosition[3];
    float m_fPad0;
    uint32_t m_uHasProjectedTexture;
    float m_afPad1[3];
    float m_afColour[3]; // colour times projector intensity
    float m_fPad2;
    float m_fDoubleFade;
    float m_afFalloff[4]; // scale, exponent, angular offset, angular scale
    float m_fNearDistance;
    float m_fInvDepthSpan; // 1 / (range - near), 0 when range <= near
    float m_fShadowStrength;
    uint32_t m_uHasSecondTexture;
    float m_afShadowRead[5];
    float m_fLightFactor; // 0 with LightFactorOff, else 1
    float m_fPad3;
  };

  static void FillVSConstants(const Tolva_Photon &xLight, VSConstants &rxOut);
  static void FillPSConstants(const Tolva_Photon &xLight, float fShadowStrength,
                              float fFade, unsigned int uShadowResolution,
                              PSConstants &rxOut);
  // Camera inverse view x light view x projection x texture bias. A light
  // whose range is at or below its near distance gets 0 for its depth
  // terms instead of dividing by its (empty) depth span.
  static void CalcProjectorMatrix(const Tolva_Photon &xLight,
                                  Tolva_AMatrix4x4 &rxOut);
};

static_assert(sizeof(Tolva_RUVO_ProjectorLights::VSConstants) == 80,
              "vertex constants are 80 bytes");
static_assert(sizeof(Tolva_RUVO_ProjectorLights::PSConstants) == 208,
              "pixel constants are 208 bytes");
