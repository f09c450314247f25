/*
 * Creates a depth image and its two views from a single description, then keeps the depth view
 * both directly and in the target set-up. Creation order matters, as the readable view and the
 * label both use the depth view's texture.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"

#include <cstdio>

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetManager.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

Tolva_RUVO_DepthStencilTarget::Tolva_RUVO_DepthStencilTarget() = default;
Tolva_RUVO_DepthStencilTarget::~Tolva_RUVO_DepthStencilTarget() = default;

bool Tolva_RUVO_DepthStencilTarget::CreateDepthStencil(Tolva_RUVO_SurfaceCreateInfo& xInfo, char const* szName)
{
    DestroyTargets();
    std::shared_ptr<Tolva_RUVO_TargetImage> const pxImage = Tolva_RUVO_TargetManager::CreateTargetImage(xInfo, nullptr);
    // Only a missing image gives false; a view that could not be made shows as null in GetDSV or
    // GetSRV.
    if (!pxImage)
        return false;
    m_pxDSV = Tolva_RUVO_TargetManager::CreateDepthStencilView(pxImage, xInfo);
    SetName(szName);
    m_xSetup.m_pxDepthStencil = m_pxDSV;
    m_pxSRV = Tolva_RUVO_TargetManager::CreateShaderResourceView(pxImage, xInfo, 1, 0,
                                                                m_pxDSV ? m_pxDSV->m_pxTexture : nullptr);
    m_xFormat = xInfo.m_xFormat;
    return true;
}

void Tolva_RUVO_DepthStencilTarget::DestroyTargets()
{
    m_pxDSV.reset();
    m_pxSRV.reset();
    // The set-up refers to the depth view too, so it is cleared along with the members.
    m_xSetup = Tolva_RUVO_TargetSetup{};
}

void Tolva_RUVO_DepthStencilTarget::SetName(char const* szName)
{
    if (!m_pxDSV || !m_pxDSV->m_pxTexture)
        return;
    char szLabel[64];
    // The suffix and terminator take 9 of the 64 bytes, so names up to 55 characters fit whole;
    // snprintf cuts longer ones at the end, suffix first.
    std::snprintf(szLabel, sizeof szLabel, "%s_dsv_srv", szName ? szName : "");
    m_pxDSV->m_pxTexture->SetName(szLabel);
}
