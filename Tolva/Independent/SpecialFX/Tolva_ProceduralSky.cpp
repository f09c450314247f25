#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_ProceduralSky_Local
{
namespace
{
// "Render.Enable.Fog".
constexpr unsigned int kuFogSwitch = 15;

void Store(Tolva_AMatrix4x4 const& rxMatrix, float afOut[16])
{
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            afOut[4 * iRow + iColumn] = rxMatrix(iRow, iColumn);
}

void Store(float fX, float fY, float fZ, float fW, float afOut[4])
{
    afOut[0] = fX;
    afOut[1] = fY;
    afOut[2] = fZ;
    afOut[3] = fW;
}
}  // namespace
}  // namespace Tolva_ProceduralSky_Local

int Tolva_ProceduralSky::GetDrawnLayerCount()
{
    if (s_iSkyLayerCount < 0)
        return 0;
    return s_iSkyLayerCount > kiMaxSkyLayers ? kiMaxSkyLayers : s_iSkyLayerCount;
}

void Tolva_ProceduralSky::FillConstants(Constants& rxOut)
{
    using namespace Tolva_ProceduralSky_Local;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fFar = rxCamera.m_fFarClipDistance;

    // The view without its translation, times the projection.
    Tolva_AMatrix4x4 xView, xProjection;
    Tolva_Camera::GetViewMatrix(xView);
    Tolva_Camera::GetProjectionMatrix(xProjection);
    xView(3, 0) = xView(3, 1) = xView(3, 2) = 0.0f;
    Tolva_AMatrix4x4 const xM = xView * xProjection;
    Tolva_AMatrix4x4 xInverse;
    if (!xM.Invert(xInverse))
        xInverse.SetIdentity();
    Store(xInverse, rxOut.m_afInvViewProjection);

    // The stars' orientation transposed and pushed out to the far plane.
    Tolva_AMatrix4x4 xStars;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            xStars(iRow, iColumn) = fFar * s_xStarsOrient(iColumn, iRow);
    Store(xStars * xM, rxOut.m_afStarsTransform);

    for (int i = 0; i < 6; ++i)
        Store(s_xPreetham[i].x, s_xPreetham[i].y, s_xPreetham[i].z, 0.0f, rxOut.m_aafPreetham[i]);
    Store(s_xSunDir.x, s_xSunDir.y, s_xSunDir.z, fFar + 500.0f, rxOut.m_afSunDirAndFar);
    Tolva_Matrix_3x3 const& O = s_xMoonOrient;
    Store(O[2], O[5], O[8], 0.0f, rxOut.m_aafMoon[0]);
    Store(O[0], O[3], O[6], 0.0f, rxOut.m_aafMoon[1]);
    Store(O[1], O[4], O[7], 0.0f, rxOut.m_aafMoon[2]);

    Tolva_Fog_ParamsGroup const& rxFog = *Tolva_Fog::s_pxCurrentParams;
    bool const bFog =
        (rxFog.m_xDistance.m_bEnabled || rxFog.m_xHeight.m_bEnabled) && Tolva_Render::IsSystemEnabled(kuFogSwitch);
    Store(rxFog.m_xDistance.m_xColour.r, rxFog.m_xDistance.m_xColour.g, rxFog.m_xDistance.m_xColour.b,
          (bFog ? rxFog.m_xDistance.m_fSkyFactor : 0.0f) * rxFog.m_xDistance.m_fMaxDensity,
          rxOut.m_afFogColourAndStrength);

    rxOut.m_afSunColour[0] = s_xSunColour.x;
    rxOut.m_afSunColour[1] = s_xSunColour.y;
    rxOut.m_afSunColour[2] = s_xSunColour.z;

    // A count past the block's three layers draws three.
    int const iLayers = GetDrawnLayerCount();
    rxOut.m_iSkyLayerCount = iLayers;
    // A horizon of -1 or less would divide by zero or flip the sky: no terms.
    float const fHorizon = s_fHorizon;
    bool const bHorizon = fHorizon > -1.0f;
    rxOut.m_afHorizon[0] = bHorizon ? fHorizon / (fHorizon + 1.0f) : 0.0f;
    rxOut.m_afHorizon[1] = bHorizon ? 1.0f / (fHorizon + 1.0f) : 0.0f;
    for (int i = 0; i < iLayers; ++i)
        Store(s_afSkyLayerOffset[i] / 360.0f, s_afSkyHDRBrightness[i], 0.0f, 0.0f, rxOut.m_aafLayers[i]);
}

void Tolva_ProceduralSky::Test_Reset()
{
    s_xStarsOrient = {};
    s_xMoonOrient = {};
    for (Tolva_Vector_3& rx : s_xPreetham)
        rx = {};
    s_xSunDir = {0.0f, 1.0f, 0.0f};
    s_xSunColour = {1.0f, 1.0f, 1.0f};
    s_iSkyLayerCount = 0;
    s_fHorizon = 0.0f;
    for (int i = 0; i < kiMaxSkyLayers; ++i)
    {
        s_afSkyLayerOffset[i] = 0.0f;
        s_afSkyHDRBrightness[i] = 0.0f;
        s_aiSkyLayerTextureIndices[i] = -1;
    }
    Platform_Reset();
}
