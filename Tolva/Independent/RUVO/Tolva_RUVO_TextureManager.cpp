/*
 * Creates textures with optional initial data, holds a set of one-texel placeholders, and answers
 * questions about a texture's stored description. CreateTexture checks the description and
 * allocates video memory; given a stream, it then gets a layout, fills a staging block from the
 * stream and hands that block to the memory manager. The renderer mutex is held around the
 * allocation and around the update, but not while the stream is read. Initialise makes the
 * placeholders and Shutdown lets go of them. The query methods accept a null texture.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureManager.h"

#include <cstring>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureMemoryLayout.h"

namespace Tolva_RUVO_TextureManager_Local
{
namespace
{
// A 1 x 1 R8G8B8A8 placeholder of uFaces faces and uArraySize slices, every
// byte ucValue.
Tolva_RUVO_TextureManager::TexturePtr MakePlaceholder(uint8_t ucValue, uint32_t uDimension, uint32_t uFaces,
                                                      uint32_t uArraySize)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = xInfo.m_uHeight = xInfo.m_uDepth = 1;
    xInfo.m_uCreationFlags = 0x01;
    xInfo.m_uMipCount = 1;
    xInfo.m_uDimension = uDimension;
    xInfo.m_uFaces = uFaces;
    xInfo.m_uArraySize = uArraySize;
    uint8_t aucBytes[48];
    // Four bytes for the single texel of each face and slice. The largest request below, 6 faces
    // and 2 slices, needs 4 x 6 x 2 = 48 bytes, exactly the size of aucBytes.
    uint32_t const uSize = 4 * uFaces * uArraySize;
    std::memset(aucBytes, ucValue, sizeof aucBytes);
    return Tolva_RUVO::CreateTexture(xInfo, aucBytes, uSize);
}

// Whether a description fits the short form kept with a texture (16-bit
// sides and counts, 8-bit mip count) and has the faces a device texture has
// (1, or 6 for cube maps): uploads go to faces x slices device slices.
bool FitsTextureInfo(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    return xInfo.m_uWidth <= 0xFFFF && xInfo.m_uHeight <= 0xFFFF && xInfo.m_uDepth <= 0xFFFF &&
           xInfo.m_uArraySize <= 0xFFFF && (xInfo.m_uFaces == 1 || xInfo.m_uFaces == 6) &&
           xInfo.m_uDimension <= 0xFFFF && xInfo.m_uMipCount <= 0xFF;
}

// Reads the subresources into the staging block as the layout places them:
// faces and slices outer, mips inner, depth slices innermost. False when the
// data ends early.
bool ReadSubresources(Tolva_RUVO_TextureInfo const& xInfo, Tolva_RUVO_TextureMemoryLayout const& xLayout,
                      Tolva_Chunk_Stream& rxData, uint8_t* pDest)
{
    // Each cube face counts as a slice of its own: 6 faces and 2 array slices give 12 outer
    // passes.
    uint32_t const uSlices = uint32_t(xInfo.m_uFaces) * xInfo.m_uArraySize;
    for (uint32_t uSlice = 0; uSlice < uSlices; ++uSlice)
        for (uint32_t uMip = 0; uMip < xInfo.m_uMipCount; ++uMip)
        {
            // The mips of one slice lie together in the entry list, so with 3 mips the entry for
            // slice 2, mip 1 is number 2 x 3 + 1 = 7.
            Tolva_RUVO_TextureMemoryLayout::Entry const& xEntry =
                xLayout.m_axEntries[size_t(uSlice) * xInfo.m_uMipCount + uMip];
            uint32_t const uRowLength =
                xInfo.m_xFormat.GetRowLengthInBytes(Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uWidth, uMip));
            uint32_t const uRows =
                xInfo.m_xFormat.GetNumberOfRows(Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uHeight, uMip));
            uint32_t const uDepth = Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uDepth, uMip);
            for (uint32_t uLayer = 0; uLayer < uDepth; ++uLayer)
            {
                // Depth layers lie one pitch times the row count apart. Widening before the
                // multiplication keeps large volumes from wrapping at 32 bits where size_t has 64.
                uint8_t* pLayer = pDest + xEntry.m_uOffset + size_t(xEntry.m_uRowPitch) * uRows * uLayer;
                // The stream holds rows without padding, while staging rows lie m_uRowPitch apart.
                // When the two agree, one read takes the whole layer. Otherwise rows are read
                // singly and the padding stays unwritten: with 12-byte rows and a pitch of 256,
                // row 1 goes to byte 256 of the layer.
                if (xEntry.m_uRowPitch == uRowLength)
                {
                    if (rxData.Read(uRowLength * uRows, pLayer) != uRowLength * uRows)
                        return false;
                    continue;
                }
                for (uint32_t uRow = 0; uRow < uRows; ++uRow, pLayer += xEntry.m_uRowPitch)
                    if (rxData.Read(uRowLength, pLayer) != uRowLength)
                        return false;
            }
        }
    return true;
}
}  // namespace
}  // namespace Tolva_RUVO_TextureManager_Local

void Tolva_RUVO_TextureManager::Initialise()
{
    using Tolva_RUVO_TextureManager_Local::MakePlaceholder;
    s_uBlankTextureIndex = MakePlaceholder(0xFF, 2, 1, 1);
    s_uBlackBlankTextureIndex = MakePlaceholder(0x00, 2, 1, 1);
    s_uGreyBlankTextureIndex = MakePlaceholder(0x7F, 2, 1, 1);
    s_uBlankCubemapTextureIndex = MakePlaceholder(0xFF, 2, 6, 1);
    s_uBlankCubemapArrayTextureIndex = MakePlaceholder(0xFF, 5, 6, 2);
}

// Drops the manager's own references; a placeholder that is still shared elsewhere lives until its
// last holder lets go.
void Tolva_RUVO_TextureManager::Shutdown()
{
    s_uBlankTextureIndex.reset();
    s_uBlackBlankTextureIndex.reset();
    s_uGreyBlankTextureIndex.reset();
    s_uBlankCubemapTextureIndex.reset();
    s_uBlankCubemapArrayTextureIndex.reset();
}

Tolva_RUVO_TextureManager::TexturePtr Tolva_RUVO_TextureManager::CreateTexture(
    Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_Chunk_Stream* pxData, bool bStreamed, uint32_t& ruDeviceSize)
{
    ruDeviceSize = 0;
    if (!Tolva_RUVO_TextureManager_Local::FitsTextureInfo(xInfo))
    {
        Tolva_CommandConsole::Printf(
            "Texture manager: surface %ux%u with %u mips and %u faces refused (too large, or not 1 or 6 faces)\n",
            xInfo.m_uWidth, xInfo.m_uHeight, xInfo.m_uMipCount, xInfo.m_uFaces);
        return {};
    }
    TexturePtr pxTexture;
    {
        Tolva_RUVO::LockRendererMutex();
        Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
        ruDeviceSize = Tolva_RUVO::GetMemoryMgr()->AllocateTexture(xInfo, uHandle, bStreamed);
        // A size of 0 means that nothing was allocated, so no texture object is made and the
        // caller gets null.
        if (ruDeviceSize != 0)
            pxTexture = std::make_shared<Tolva_RUVO_Resource_Texture>(uHandle, xInfo);
        Tolva_RUVO::UnlockRendererMutex();
    }
    if (!pxTexture || !pxData)
        return pxTexture;

    Tolva_RUVO_TextureMemoryLayout xLayout;
    // Until the update, pxTexture is the only reference to the new object, so returning an empty
    // pointer from here on destroys it.
    if (!GetTextureUpdateInfo(pxTexture.get(), xLayout))
        return {};
    Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(xLayout.m_uTotalSize);
    if (!pxStaging)
        return {};
    bool const bRead = Tolva_RUVO_TextureManager_Local::ReadSubresources(
        pxTexture->GetInfo(), xLayout, *pxData, static_cast<uint8_t*>(pxStaging->Map()));
    // Unmapping comes before the result is tested, so the block is unmapped on both paths before
    // its Release.
    pxStaging->Unmap();
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Texture manager: texture data ends before its %u bytes; texture dropped\n",
                                     xLayout.m_uTotalSize);
        pxStaging->Release();
        return {};
    }
    Tolva_RUVO::LockRendererMutex();
    Tolva_RUVO::GetMemoryMgr()->UpdateTexture(pxTexture, pxStaging, bStreamed);
    Tolva_RUVO::UnlockRendererMutex();
    pxStaging->Release();
    return pxTexture;
}

Tolva_RUVO_TextureInfo Tolva_RUVO_TextureManager::GetTextureInfo(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    return pxTexture ? pxTexture->GetInfo() : Tolva_RUVO_TextureInfo{};
}

bool Tolva_RUVO_TextureManager::IsTextureSRGB(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    return pxTexture && pxTexture->GetInfo().m_xFormat.m_uNumericFormat == TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB;
}

bool Tolva_RUVO_TextureManager::IsTextureCubemap(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    return pxTexture && pxTexture->GetInfo().m_uFaces == 6;
}

bool Tolva_RUVO_TextureManager::GetTextureUpdateInfo(Tolva_RUVO_Resource_Texture const* pxTexture,
                                                     Tolva_RUVO_TextureMemoryLayout& rxLayout)
{
    // The layout is built from the texture's stored description, the same one ReadSubresources
    // walks, so entries and loops agree on slices and mips.
    return pxTexture && rxLayout.Platform_Initialise(pxTexture->GetInfo());
}
