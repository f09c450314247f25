/*
 * Builds the GPU views of an offscreen render target, colour slot by colour slot, and keeps them
 * in arrays indexed by slot and mip. Creating a slot makes one image through the target manager,
 * derives the render, shader and optional write views from it, and places the mip 0 render view in
 * the shared setup, which also holds the depth-stencil view. The getters hand out shared pointers
 * to the views, and destroying the targets drops the object's references to them.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"

#include <algorithm>
#include <cstdio>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetManager.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

Tolva_RUVO_RenderTarget::Tolva_RUVO_RenderTarget() = default;
Tolva_RUVO_RenderTarget::~Tolva_RUVO_RenderTarget() = default;

// Returns false for a slot or mip count out of range, a failed image or a failed shader view. The
// range check comes first, so a refused call changes nothing. The dynamic-resolution flag and the
// mip sizes are kept once per target, not per slot, so the latest call decides them.
bool Tolva_RUVO_RenderTarget::CreateTarget(uint32_t uSlot, Tolva_RUVO_SurfaceCreateInfo const& xInfo, char const* szName)
{
    using Info = Tolva_RUVO_SurfaceCreateInfo;
    if (uSlot >= kuSlots || xInfo.m_uMipCount > kuMaxMips)
        return false;
    m_bDynamicResolution = (xInfo.m_uCreationFlags & Info::kuFlagDynamicResolution) != 0;
    m_axFormats[uSlot] = xInfo.m_xFormat;

    // Memoryless contents live only in tile memory during a render pass, so there is nothing to
    // sample later: the slot gets a single render view, and its shader and write views are
    // cleared. The mip sizes are left as they were.
    if (xInfo.m_uCreationFlags & Info::kuFlagMemoryless)
    {
        for (uint32_t m = 0; m < kuMaxMips; ++m)
        {
            m_aapxRTV[uSlot][m].reset();
            m_aapxMipSRV[uSlot][m].reset();
        }
        m_apxSRV[uSlot].reset();
        m_apxUAV[uSlot].reset();
        m_aapxRTV[uSlot][0] = Tolva_RUVO_Resource_TargetRTV::CreateMemorylessRTV(
            xInfo, Tolva_RUVO_TargetManager::BuildViewportStates(xInfo, 0));
        m_xSetup.m_apxColour[uSlot] = m_aapxRTV[uSlot][0];
        return true;
    }

    std::shared_ptr<Tolva_RUVO_TargetImage> const pxImage = Tolva_RUVO_TargetManager::CreateTargetImage(xInfo, nullptr);
    if (!pxImage)
        return false;
    uint32_t const uMips = xInfo.m_uMipCount;
    char szLabel[64];
    for (uint32_t m = 0; m < uMips; ++m)
    {
        m_aapxRTV[uSlot][m] = Tolva_RUVO_TargetManager::CreateRenderTargetView(pxImage, m, xInfo);
        if (m_aapxRTV[uSlot][m] && m_aapxRTV[uSlot][m]->m_pxTexture)
        {
            // Slot 1, mip 2 of "Scene" becomes "Scene_rtv_srv_1_2"; a null name leaves just the
            // suffix, and snprintf cuts the label at 63 characters.
            std::snprintf(szLabel, sizeof szLabel, "%s_rtv_srv_%u_%u", szName ? szName : "", uSlot, m);
            m_aapxRTV[uSlot][m]->m_pxTexture->SetName(szLabel);
        }
    }
    m_xSetup.m_apxColour[uSlot] = m_aapxRTV[uSlot][0];
    std::shared_ptr<mtl::Texture> const pxMip0 =
        m_aapxRTV[uSlot][0] ? m_aapxRTV[uSlot][0]->m_pxTexture : std::shared_ptr<mtl::Texture>();
    m_apxSRV[uSlot] = Tolva_RUVO_TargetManager::CreateShaderResourceView(pxImage, xInfo, uMips, 0, pxMip0);
    if (!m_apxSRV[uSlot])
        return false;

    if (uMips < 2)
    {
        m_auMipWidths[0] = xInfo.m_uWidth;
        m_auMipHeights[0] = xInfo.m_uHeight;
        m_uMipCount = uMips;
    }
    else
    {
        for (uint32_t m = 0; m < uMips; ++m)
            m_aapxMipSRV[uSlot][m] = Tolva_RUVO_TargetManager::CreateShaderResourceView(
                pxImage, xInfo, 1, m, m_aapxRTV[uSlot][m] ? m_aapxRTV[uSlot][m]->m_pxTexture : nullptr);
        // The halving chain to a larger side of 1; a side never goes below 1.
        uint32_t uWidth = xInfo.m_uWidth;
        uint32_t uHeight = xInfo.m_uHeight;
        uint32_t uCount = 0;
        // An 8 x 2 surface gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1, so the count is 4, provided
        // kuMaxMips allows it. The count is the length of this chain, not the number of mips
        // requested.
        while (uCount < kuMaxMips)
        {
            m_auMipWidths[uCount] = uWidth;
            m_auMipHeights[uCount] = uHeight;
            ++uCount;
            if (std::max(uWidth, uHeight) < 2)
                break;
            uWidth = std::max(1u, uWidth / 2);
            uHeight = std::max(1u, uHeight / 2);
        }
        m_uMipCount = uCount;
    }

    if (xInfo.m_uCreationFlags & Info::kuFlagShaderWrite)
        m_apxUAV[uSlot] = Tolva_RUVO_TargetManager::CreateUnorderedAccessView(pxImage, xInfo, 0);
    return true;
}

// The first view wins: while one is held, later calls return false and leave the format alone.
// DestroyTargets makes room for another.
bool Tolva_RUVO_RenderTarget::AssignDepthStencil(std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> const& pxView,
                                                 Tolva_RUVO_Format xFormat)
{
    if (m_xSetup.m_pxDepthStencil)
        return false;
    m_xSetup.m_pxDepthStencil = pxView;
    m_xDepthFormat = xFormat;
    return true;
}

bool Tolva_RUVO_RenderTarget::AssignDepthStencil(Tolva_RUVO_DepthStencilTarget const& xTarget)
{
    return AssignDepthStencil(xTarget.GetDSV(), xTarget.GetFormat());
}

std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> Tolva_RUVO_RenderTarget::GetColourTexture(uint32_t uSlot) const
{
    return uSlot < kuSlots ? m_apxSRV[uSlot] : nullptr;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> Tolva_RUVO_RenderTarget::GetRTV(uint32_t uSlot, uint32_t uMip) const
{
    return uSlot < kuSlots && uMip < kuMaxMips ? m_aapxRTV[uSlot][uMip] : nullptr;
}

// Per-mip shader views are made only for surfaces with two or more mips; for a single-mip slot use
// GetColourTexture.
std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> Tolva_RUVO_RenderTarget::GetMipSRV(uint32_t uSlot, uint32_t uMip) const
{
    return uSlot < kuSlots && uMip < kuMaxMips ? m_aapxMipSRV[uSlot][uMip] : nullptr;
}

std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> Tolva_RUVO_RenderTarget::GetUAV(uint32_t uSlot) const
{
    return uSlot < kuSlots ? m_apxUAV[uSlot] : nullptr;
}

// Relabels slot 0, mip 0 only, and does nothing until that view has a texture.
void Tolva_RUVO_RenderTarget::SetName(char const* szName)
{
    if (!m_aapxRTV[0][0] || !m_aapxRTV[0][0]->m_pxTexture)
        return;
    char szLabel[64];
    std::snprintf(szLabel, sizeof szLabel, "%s_rtv_srv_0_0", szName ? szName : "");
    m_aapxRTV[0][0]->m_pxTexture->SetName(szLabel);
}

void Tolva_RUVO_RenderTarget::DestroyTargets()
{
    for (uint32_t uSlot = 0; uSlot < kuSlots; ++uSlot)
    {
        for (uint32_t m = 0; m < kuMaxMips; ++m)
        {
            m_aapxRTV[uSlot][m].reset();
            m_aapxMipSRV[uSlot][m].reset();
        }
        m_apxSRV[uSlot].reset();
        m_apxUAV[uSlot].reset();
        // The setup holds its own reference to the mip 0 view, so it has to be cleared along with
        // the arrays.
        m_xSetup.m_apxColour[uSlot].reset();
    }
    m_xSetup.m_pxDepthStencil.reset();
}
