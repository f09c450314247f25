/*
 * Fills one constant block from the current camera, the local timer and the foliage-fade switch.
 * Fill clears the block, passes six camera matrices in turn through one scratch matrix and Store
 * into their float arrays, then derives the size, clip and plane values from camera fields and the
 * target size. It keeps nothing between calls, so a second block filled for another size differs
 * only in its size-dependent values while the camera, timer and switch stay the same.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameConstants.h"

#include <cstring>

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RUVO_FrameConstants_Local
{
namespace
{
// Element (row, column) lands at 4 * row + column, so (1, 2) goes to index 6. Reading through the
// matrix's own accessor keeps this layout independent of how the matrix stores its elements.
void Store(Tolva_AMatrix4x4 const& rxMatrix, float afOut[16])
{
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            afOut[4 * iRow + iColumn] = rxMatrix(iRow, iColumn);
    }
}
} // namespace
}  // namespace Tolva_RUVO_FrameConstants_Local

void Tolva_RUVO_FrameConstants::Fill(Tolva_RUVO_FrameConstants& rxOut, uint32_t uWidth, uint32_t uHeight)
{
    using namespace Tolva_RUVO_FrameConstants_Local;
    // Members not written below, such as m_auZero, the padding and the spare components of
    // position and time, depend on this clear to reach the shaders as 0.
    std::memset(&rxOut, 0, sizeof(rxOut));
    Tolva_CameraData const& xCamera = Tolva_Camera::GetCurrentCamera();
    // A singular inverse comes back as the identity.
    Tolva_AMatrix4x4 xMatrix;
    xCamera.GetViewMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afView);
    xCamera.GetProjectionMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afProjection);
    xCamera.GetViewProjectionMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afViewProjection);
    xCamera.GetInvViewMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afInverseView);
    xCamera.GetInvProjectionMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afInverseProjection);
    xCamera.GetInvViewProjectionMatrix(xMatrix);
    Store(xMatrix, rxOut.m_afInverseProjectionInverseView);
    rxOut.m_afCameraPosition[0] = xCamera.m_xPosition.x;
    rxOut.m_afCameraPosition[1] = xCamera.m_xPosition.y;
    rxOut.m_afCameraPosition[2] = xCamera.m_xPosition.z;
    rxOut.m_afTime[0] = Tolva_Timers::GetLocalScaledTime();

    // Only the divisors are raised to 1; m_uWidth and m_uHeight further down still receive the raw
    // 0.
    float const fWidth = static_cast<float>(uWidth ? uWidth : 1);
    float const fHeight = static_cast<float>(uHeight ? uHeight : 1);
    Tolva_ViewingArea const& xArea = xCamera.m_xViewingArea;
    // A scale of 1 at width 1920 gives 2 / 1920, about 0.00104; a zero scale gives 0 instead of an
    // infinity.
    rxOut.m_afViewingArea[0] = xArea.m_fWidthScale != 0.0f ? 2.0f / (xArea.m_fWidthScale * fWidth) : 0.0f;
    rxOut.m_afViewingArea[1] = xArea.m_fHeightScale != 0.0f ? 2.0f / (xArea.m_fHeightScale * fHeight) : 0.0f;
    rxOut.m_afViewingArea[2] = -(xArea.m_fXOffset * fWidth);
    rxOut.m_afViewingArea[3] = -(xArea.m_fYOffset * fHeight);
    rxOut.m_fTanHalfHorizontalFOV = xCamera.m_fTanHalfHorizontalFOV;
    rxOut.m_fTanHalfVerticalFOV = xCamera.m_fTanHalfVerticalFOV;

    float const fNear = xCamera.m_fNearClipDistance;
    float const fFar = xCamera.m_fFarClipDistance;
    float const fRange = fFar - fNear;
    rxOut.m_fFarClip = fFar;
    rxOut.m_fHalfFarClip = fFar * 0.5f;
    rxOut.m_fInverseWidth = 1.0f / fWidth;
    rxOut.m_fInverseHeight = 1.0f / fHeight;
    // Near 2 and far 102 give a range of 100, so 2.04 here and 1.02 below. Equal clip distances
    // give 0 for both.
    rxOut.m_fFarTimesNearOverRange = fRange != 0.0f ? fFar * fNear / fRange : 0.0f;
    rxOut.m_fFarOverRange = fRange != 0.0f ? fFar / fRange : 0.0f;
    Tolva_Frustum_Planes const& xPlanes = xCamera.m_xFrustumPlanes;
    // The first bound protects the camera's plane arrays, the second the five rows of the block.
    for (unsigned u = 0; u < Tolva_CameraData::kuCullingPlanes && u < 5; ++u)
    {
        rxOut.m_aafFrustumPlanes[u][0] = xPlanes.m_axNormals[u].x;
        rxOut.m_aafFrustumPlanes[u][1] = xPlanes.m_axNormals[u].y;
        rxOut.m_aafFrustumPlanes[u][2] = xPlanes.m_axNormals[u].z;
        // With the distance negated, a four-component dot product with (x, y, z, 1) gives normal .
        // point - distance.
        rxOut.m_aafFrustumPlanes[u][3] = -xPlanes.m_afDistances[u];
    }
    rxOut.m_uWidth = uWidth;
    rxOut.m_uHeight = uHeight;
    // The test for 0 stops the unsigned subtraction from wrapping to 4294967295.
    rxOut.m_uWidthMinusOne = uWidth ? uWidth - 1 : 0;
    rxOut.m_uHeightMinusOne = uHeight ? uHeight - 1 : 0;
    bool const bFade = Tolva_Render::IsSystemEnabled(Tolva_Render::kuFoliageFadeSwitch);
    rxOut.m_afFoliageFade[0] = bFade ? 0.4f : 1.0f;
    rxOut.m_afFoliageFade[1] = bFade ? 1.5f : 1.0f;
    rxOut.m_uFoliageFade = bFade ? 1u : 0u;
    rxOut.m_afConstants[0] = -0.00014f;
    rxOut.m_afConstants[1] = -0.00007f;
}
