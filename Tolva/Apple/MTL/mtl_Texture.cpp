/*
 * Builds the device textures of one renderer surface, one per resolution scale when the surface
 * follows dynamic resolution and a single one otherwise. The public constructors go through Place,
 * which looks up the memory behind the handle and fills the entries from 0 upwards, while
 * CreateMemorylessTarget fills them with textures the device makes itself. Either way SetEntry
 * completes an entry from the width and height its caller has just stored there. A non-null
 * texture in an entry stands for one reference, which the destructor gives back.
 */
#include "Tolva/Apple/MTL/mtl_Texture.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace
{
// Feeds labels only; shared by every thread that makes textures.
std::atomic<uint32_t> s_uTextureLabelCounter{0};
}  // namespace

mtl::Texture::Texture(Device& xDevice, SubResourceType uSubType)
    : DeferredDeleteResource(ResourceType::Texture, uSubType), m_pxDevice(&xDevice)
{
}

mtl::Texture::Texture(Device& xDevice, Tolva_RUVO_VRAMHandle uHandle, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                      bool bRenderTarget, SubResourceType uSubType)
    : Texture(xDevice, uSubType)
{
    Place(uHandle, xInfo, bRenderTarget, false, 0, "Texture1_");
}

// Only kuViewMipLevel selects a view; with another view kind the texture covers the memory as in
// the constructor above and uMipLevel has no effect.
mtl::Texture::Texture(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo, uint32_t uViewKind,
                      uint32_t uMipLevel, Tolva_RUVO_VRAMHandle uHandle, bool bRenderTarget, SubResourceType uSubType)
    : Texture(xDevice, uSubType)
{
    Place(uHandle, xInfo, bRenderTarget, uViewKind == kuViewMipLevel, uMipLevel, "Texture2_");
}

mtl::Texture::~Texture()
{
    // Goes through all kuMaxScales entries and not GetScaleCount(), which reads the settings of
    // now and need not match those at creation; unused entries are null.
    for (uint32_t i = 0; i < kuMaxScales; ++i)
        if (m_axEntries[i].m_pxTexture)
            m_axEntries[i].m_pxTexture->release();
}

uint32_t mtl::Texture::GetScaleCount()
{
    uint32_t const uCount = Tolva_RUVO_DRS::GetSettings().m_uScaleCount;
    // A setting of 0 gives 1, so entry 0 is filled even then, and a setting of 25 gives 20, the
    // length of m_axEntries.
    return uCount == 0 ? 1 : (uCount > kuMaxScales ? kuMaxScales : uCount);
}

void mtl::Texture::SetEntry(ScaleEntry& rxEntry, MTL::Texture* pxTexture, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                            char const* szLabel)
{
    rxEntry.m_pxTexture = pxTexture;
    if (pxTexture)
        pxTexture->setLabel(szLabel);
    // Read back from the entry, so callers must store m_uWidth and m_uHeight before the call; the
    // depth is the same at every scale.
    rxEntry.m_auSize[0] = rxEntry.m_uWidth;
    rxEntry.m_auSize[1] = rxEntry.m_uHeight;
    rxEntry.m_auSize[2] = xInfo.m_uDepth;
}

void mtl::Texture::Place(Tolva_RUVO_VRAMHandle uHandle, Tolva_RUVO_SurfaceCreateInfo const& xInfo, bool bRenderTarget, bool bView,
                         uint32_t uMipLevel, char const* szPrefix)
{
    char szLabel[32];
    // fetch_add returns the value before the addition, so the first label ends in 1. One number
    // serves the whole texture: its scales share the label.
    std::snprintf(szLabel, sizeof(szLabel), "%s%u", szPrefix, s_uTextureLabelCounter.fetch_add(1) + 1);
    uint32_t uOffset = 0;
    MemoryAllocation* const pxMemory = Tolva_RUVO::GetMemoryMgr()->Platform_GetVRAM(uHandle, uOffset);
    m_bFollowsDRS = (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution) != 0;
    uint32_t const uScales = m_bFollowsDRS ? GetScaleCount() : 1;
    for (uint32_t i = 0; i < uScales; ++i)
    {
        std::unique_ptr<MTL::TextureDescriptor> pxDesc(RUVOTextureHelper::Build(*m_pxDevice, xInfo, bRenderTarget, i));
        ScaleEntry& rxEntry = m_axEntries[i];
        rxEntry.m_uWidth = static_cast<uint32_t>(pxDesc->width);
        rxEntry.m_uHeight = static_cast<uint32_t>(pxDesc->height);
        MTL::Texture* pxTexture = nullptr;
        // Without memory the entry still gets its sizes but a null texture, which SetEntry and the
        // destructor accept.
        if (pxMemory)
            pxTexture = bView ? pxMemory->SetupTextureView(*pxDesc, uMipLevel) : pxMemory->SetupTexture(*pxDesc);
        SetEntry(rxEntry, pxTexture, xInfo, szLabel);
    }
}

mtl::Texture* mtl::Texture::CreateMemorylessTarget(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    Device* const pxDevice = Tolva_RUVO::GetDevice();
    if (!pxDevice)
        return nullptr;
    auto* pxTarget = new Texture(*pxDevice, kSubResourceMemoryless);
    pxTarget->m_bFollowsDRS = (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution) != 0;
    pxTarget->m_bMemoryless = true;
    uint32_t const uScales = pxTarget->m_bFollowsDRS ? GetScaleCount() : 1;
    for (uint32_t i = 0; i < uScales; ++i)
    {
        std::unique_ptr<MTL::TextureDescriptor> pxDesc(
            RUVOTextureHelper::BuildRenderTarget(*pxDevice, xInfo, i));
        ScaleEntry& rxEntry = pxTarget->m_axEntries[i];
        rxEntry.m_uWidth = static_cast<uint32_t>(pxDesc->width);
        rxEntry.m_uHeight = static_cast<uint32_t>(pxDesc->height);
        pxTarget->SetEntry(rxEntry, pxDevice->GetMTLDevice()->newTexture(*pxDesc), xInfo, "Memoryless");
    }
    return pxTarget;
}

void mtl::Texture::SetName(char const* szName)
{
    if (m_axEntries[0].m_pxTexture)
        m_axEntries[0].m_pxTexture->setLabel(szName);
}
