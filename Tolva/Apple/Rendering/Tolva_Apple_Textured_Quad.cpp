// This platform's textured quad: an sRGB texture of two mips entered under
// the name "Tolva_Textured_Quad", filled through a staging block.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

// The old texture is kept only when it covers the request in both directions: a size of 1024x512
// serves 800x400, but 800x600 makes a new texture, since 512 is less than 600. The new one takes
// exactly the requested size, not the larger of the two in each direction.
bool Tolva_Textured_Quad::Platform_Initialise(uint32_t uWidth, uint32_t uHeight)
{
    if (m_uWidth >= uWidth && m_uHeight >= uHeight)
        return true;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uDepth = 1;
    xInfo.m_bViewportDependent = true;
    xInfo.m_uCreationFlags = 1;
    xInfo.m_uMipCount = 2;
    xInfo.m_uDimension = 2;
    xInfo.m_uFaces = 1;
    xInfo.m_uOne = 1;
    xInfo.m_uArraySize = 1;
    // Created without texels; the pixels arrive later through Platform_Update.
    m_pxTexture = Tolva_RUVO::CreateTexture(xInfo, nullptr, 0);
    m_iTextureIndex = Tolva_Texture_Management::AddTextureWithResetGroup("Tolva_Textured_Quad",
                                                                         Tolva_Texture_Management::s_uCurResetGroup);
    Tolva_RUVO::SetTextureIndex(m_iTextureIndex, m_pxTexture, false);
    return true;
}

void Tolva_Textured_Quad::Platform_Update(void const* pData, DATATYPE eType, uint32_t uWidth, uint32_t uHeight,
                                          uint8_t uChannels, uint32_t uMask)
{
    if (!pData || uWidth > m_uWidth || uHeight > m_uHeight)
        return;
    // Four bytes a pixel, taken in 64 bits: 65536x16384 gives 4294967296, which in 32 bits would
    // wrap to 0 and pass the limit below. That limit also keeps the later cast to 32 bits exact.
    uint64_t const uBytes = uint64_t(uWidth) * 4u * uHeight;
    if (uChannels == 0 || uChannels > kuMaxChannels || uBytes > UINT32_MAX)
    {
        Tolva_CommandConsole::Printf("Textured quad: update of %ux%u with %u channels refused\n", uWidth, uHeight,
                                     static_cast<unsigned>(uChannels));
        return;
    }
    // The upload covers the whole texture (both mips): the block holds all of
    // it; what the update does not fill (the second mip) is cleared.
    Tolva_RUVO_TextureMemoryLayout xLayout;
    if (!m_pxTexture || !xLayout.Platform_Initialise(m_pxTexture->GetInfo()))
        return;
    // The larger of the two sizes, so that the converted pixels fit and the length cleared below
    // cannot go under zero. With 262144 bytes of pixels in a total of 327680, the last 65536 are
    // cleared.
    uint32_t const uBlockBytes = std::max<uint32_t>(xLayout.m_uTotalSize, static_cast<uint32_t>(uBytes));
    Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(uBlockBytes);
    if (!pxStaging)
        return;
    // A failed Map skips both the conversion and the upload, which would otherwise copy a block
    // nobody filled; the block is still unmapped and released.
    auto* const puPixels = static_cast<uint32_t*>(pxStaging->Map());
    if (puPixels)
    {
        ConvertPixels(pData, eType, uWidth, uHeight, uChannels, uMask, puPixels);
        std::memset(reinterpret_cast<unsigned char*>(puPixels) + uBytes, 0, uBlockBytes - uBytes);
    }
    pxStaging->Unmap();
    if (puPixels)
        Tolva_RUVO::UpdateTexture(m_pxTexture, pxStaging);
    // Held until the method returns, so that the release below happens under the mutex.
    Tolva_ScopedMutex xLock(Tolva_RUVO::GetMutex());
    pxStaging->Release();
}

void Tolva_Textured_Quad::Platform_Render()
{
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(0.0f, 0.0f, static_cast<float>(Tolva_Viewport::GetWidth()),
                    static_cast<float>(Tolva_Viewport::GetHeight()));
    xQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    xQuad.m_iTextureIndex = m_iTextureIndex;
    xQuad.Render(false);
    Tolva_Render::FlushDisplay();
}

void Tolva_Textured_Quad::Platform_Shutdown()
{
    // The index is detached before the reference is dropped, so the entry no longer names the
    // texture when it goes. A second call finds no texture and changes nothing.
    if (m_pxTexture && m_iTextureIndex >= 0)
        Tolva_RUVO::SetTextureIndex(m_iTextureIndex, nullptr, false);
    m_pxTexture.reset();
}
