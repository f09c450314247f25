/*
 * Builds one screen-sized image and two pairs of views on it, each pair being a render-target view
 * and a shader-resource view in the same format. Initialise either ends with all four views in
 * place or calls Shutdown and reports failure. The depth view is borrowed from another target and
 * goes into both set-ups.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

Tolva_RUVO_BackBufferTarget::Tolva_RUVO_BackBufferTarget() = default;
Tolva_RUVO_BackBufferTarget::~Tolva_RUVO_BackBufferTarget() = default;

bool Tolva_RUVO_BackBufferTarget::Initialise(uint32_t uWidth, uint32_t uHeight, TOLVA_RUVO_CHANNELFORMAT eChannel,
                                             Tolva_RUVO_DepthStencilTarget* pxDepth, bool bFollowsScales)
{
    // A repeated call starts from nothing, so the set-ups cannot keep a depth view from the
    // previous call when pxDepth is now null.
    if (m_pxSRGBSRV || m_pxLinearSRV || m_xSetupA.m_apxColour[0] || m_xSetupB.m_apxColour[0])
        Shutdown();

    Tolva_RUVO_SurfaceCreateInfo xImage;
    xImage.m_xFormat = Tolva_RUVO_Format::Make(eChannel, 0);
    xImage.m_uWidth = uWidth;
    xImage.m_uHeight = uHeight;
    xImage.m_uMipCount = 1;
    xImage.m_uDimension = 2;
    xImage.m_uFaces = 1;
    xImage.m_uArraySize = 1;
    xImage.m_uCreationFlags = bFollowsScales ? 0x61 : 0x21;
    // Sized like the screen: its memory comes from the resolution-dependent pool.
    xImage.m_bViewportDependent = true;
    std::shared_ptr<Tolva_RUVO_TargetImage> const pxImage = Tolva_RUVO_TargetManager::CreateTargetImage(xImage, nullptr);

    // The views keep the image's size, mip count and array layout; only flags and format differ.
    // The one description serves both pairs, so the sRGB views must be made before its format is
    // overwritten for the linear ones.
    Tolva_RUVO_SurfaceCreateInfo xView = xImage;
    xView.m_uCreationFlags = bFollowsScales ? Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution : 0x01;

    xView.m_xFormat = Tolva_RUVO_Format::Make(eChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    m_axFormatsA[0] = xView.m_xFormat;
    m_xSetupA.m_apxColour[0] = Tolva_RUVO_TargetManager::CreateRenderTargetView(pxImage, 0, xView);
    m_pxSRGBSRV = Tolva_RUVO_TargetManager::CreateShaderResourceView(pxImage, xView, 1, 0, nullptr);

    xView.m_xFormat = Tolva_RUVO_Format::Make(eChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    m_axFormatsB[0] = xView.m_xFormat;
    m_xSetupB.m_apxColour[0] = Tolva_RUVO_TargetManager::CreateRenderTargetView(pxImage, 0, xView);
    m_pxLinearSRV = Tolva_RUVO_TargetManager::CreateShaderResourceView(pxImage, xView, 1, 0, nullptr);

    // Checked before the depth view is attached, so a failed call leaves no half-filled set-up.
    if (!m_xSetupA.m_apxColour[0] || !m_xSetupB.m_apxColour[0] || !m_pxSRGBSRV || !m_pxLinearSRV)
    {
        Shutdown();
        return false;
    }
    if (pxDepth)
    {
        // The set-ups take the view pxDepth holds now, so it must have been created already. If
        // pxDepth is created again later, these set-ups do not follow; Initialise has to be run
        // again.
        m_xSetupA.m_pxDepthStencil = pxDepth->GetDSV();
        m_xSetupB.m_pxDepthStencil = pxDepth->GetDSV();
        m_axFormatsA[8] = pxDepth->GetFormat();
        m_axFormatsB[8] = pxDepth->GetFormat();
    }
    return true;
}

void Tolva_RUVO_BackBufferTarget::Shutdown()
{
    // Only this target's references are dropped; the depth target keeps its own view.
    m_xSetupA.m_apxColour[0].reset();
    m_xSetupB.m_apxColour[0].reset();
    m_pxSRGBSRV.reset();
    m_pxLinearSRV.reset();
    m_xSetupA.m_pxDepthStencil.reset();
    m_xSetupB.m_pxDepthStencil.reset();
}
