#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameConstants.h"

#include <cstring>
#include <initializer_list>

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RUVO_FrameConstants_Local
{
namespace
{
void Identity(float afOut[16])
{
    for (int i = 0; i < 16; ++i)
        afOut[i] = i % 5 == 0 ? 1.0f : 0.0f;
}
}  // namespace
}  // namespace Tolva_RUVO_FrameConstants_Local

void Tolva_RUVO_FrameConstants::Fill(Tolva_RUVO_FrameConstants& rxOut, uint32_t uWidth, uint32_t uHeight)
{
    using namespace Tolva_RUVO_FrameConstants_Local;
    std::memset(&rxOut, 0, sizeof(rxOut));
    Tolva_CameraData const& xCamera = *Tolva_Camera::s_pxCurrentCamera;
    // The camera record carries no matrices yet: the view and projection
    // (and so all their products and inverses) are the identity.
    for (float* pfMatrix : {rxOut.m_afView, rxOut.m_afProjection, rxOut.m_afViewProjection, rxOut.m_afInverseView,
                            rxOut.m_afInverseProjection, rxOut.m_afInverseProjectionInverseView})
        Identity(pfMatrix);
    for (int i = 0; i < 3; ++i)
        rxOut.m_afCameraPosition[i] = xCamera.m_afPosition[i];
    rxOut.m_afTime[0] = Tolva_Timers::GetLocalScaledTime();

    float const fWidth = static_cast<float>(uWidth ? uWidth : 1);
    float const fHeight = static_cast<float>(uHeight ? uHeight : 1);
    Tolva_ViewingArea const& xArea = xCamera.m_xViewingArea;
    rxOut.m_afViewingArea[0] = xArea.m_fWidthScale != 0.0f ? 2.0f / (xArea.m_fWidthScale * fWidth) : 0.0f;
    rxOut.m_afViewingArea[1] = xArea.m_fHeightScale != 0.0f ? 2.0f / (xArea.m_fHeightScale * fHeight) : 0.0f;
    rxOut.m_afViewingArea[2] = -(xArea.m_fXOffset * fWidth);
    rxOut.m_afViewingArea[3] = -(xArea.m_fYOffset * fHeight);
    rxOut.m_fTanHalfHorizontalFOV = xCamera.m_fHorizontalProjectionFactor;
    rxOut.m_fTanHalfVerticalFOV = xCamera.m_fVerticalProjectionFactor;

    float const fNear = xCamera.m_fNearClipDistance;
    float const fFar = xCamera.m_fFarClipDistance;
    float const fRange = fFar - fNear;
    rxOut.m_fFarClip = fFar;
    rxOut.m_fHalfFarClip = fFar * 0.5f;
    rxOut.m_fInverseWidth = 1.0f / fWidth;
    rxOut.m_fInverseHeight = 1.0f / fHeight;
    rxOut.m_fFarTimesNearOverRange = fRange != 0.0f ? fFar * fNear / fRange : 0.0f;
    rxOut.m_fFarOverRange = fRange != 0.0f ? fFar / fRange : 0.0f;
    for (unsigned u = 0; u < Tolva_CameraData::kuCullingPlanes && u < 5; ++u)
    {
        Tolva_CullingPlane const& xPlane = xCamera.m_axCullingPlanes[u];
        for (int i = 0; i < 3; ++i)
            rxOut.m_aafFrustumPlanes[u][i] = xPlane.afNormal[i];
        rxOut.m_aafFrustumPlanes[u][3] = -xPlane.fD;
    }
    rxOut.m_uWidth = uWidth;
    rxOut.m_uHeight = uHeight;
    rxOut.m_uWidthMinusOne = uWidth ? uWidth - 1 : 0;
    rxOut.m_uHeightMinusOne = uHeight ? uHeight - 1 : 0;
    bool const bFade = Tolva_Render::s_bFoliageFade;
    rxOut.m_afFoliageFade[0] = bFade ? 0.4f : 1.0f;
    rxOut.m_afFoliageFade[1] = bFade ? 1.5f : 1.0f;
    rxOut.m_uFoliageFade = bFade ? 1u : 0u;
    rxOut.m_afConstants[0] = -0.00014f;
    rxOut.m_afConstants[1] = -0.00007f;
}
