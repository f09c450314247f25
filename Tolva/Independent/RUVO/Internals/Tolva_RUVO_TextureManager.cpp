/*
 * Builds device textures from DDS images and owns the placeholder textures. A load parses the
 * header into a surface description, drops top mips that exceed the texture detail, skips their
 * bytes, allocates the texture, and copies the remaining mips through a staging buffer. The stream
 * must stay at the right byte from step to step, since each reads on where the last one stopped.
 * The renderer mutex is taken for the allocation and for the update, but not while image data is
 * read.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

#include <cstring>
#include <vector>

#include <zstd.h>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DDS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"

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
    // Room for the largest placeholder, the cube map array: 4 bytes * 6 faces * 2 slices = 48.
    // uFaces * uArraySize must not exceed 12, or the upload would read past the array.
    uint8_t aucBytes[48];
    uint32_t const uSize = 4 * uFaces * uArraySize;
    std::memset(aucBytes, ucValue, sizeof aucBytes);
    return Tolva_RUVO::CreateTexture(xInfo, aucBytes, uSize);
}

// Whether a description fits the short form kept with a texture (16-bit
// sides and counts, 8-bit mip count) and has the faces a device texture has
// (1, or 6 for cube maps): uploads go to faces x slices device slices.
bool FitsTextureInfo(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    // Without these limits a value could be cut when it is stored: a side of 65,536 would become 0
    // in 16 bits.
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
    // Cube faces count as slices: 6 faces and an array size of 2 give 12. Entries lie slice by
    // slice, so with 4 mips, slice 2 and mip 1 are at entry 2 * 4 + 1 = 9.
    uint32_t const uSlices = uint32_t(xInfo.m_uFaces) * xInfo.m_uArraySize;
    for (uint32_t uSlice = 0; uSlice < uSlices; ++uSlice)
        for (uint32_t uMip = 0; uMip < xInfo.m_uMipCount; ++uMip)
        {
            Tolva_RUVO_TextureMemoryLayout::Entry const& xEntry =
                xLayout.m_axEntries[size_t(uSlice) * xInfo.m_uMipCount + uMip];
            uint32_t const uRowLength =
                xInfo.m_xFormat.GetRowLengthInBytes(Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uWidth, uMip));
            uint32_t const uRows =
                xInfo.m_xFormat.GetNumberOfRows(Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uHeight, uMip));
            uint32_t const uDepth = Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uDepth, uMip);
            for (uint32_t uLayer = 0; uLayer < uDepth; ++uLayer)
            {
                // The depth layers of one mip follow each other in the staging block, each taking
                // row pitch * rows bytes.
                uint8_t* pLayer = pDest + xEntry.m_uOffset + size_t(xEntry.m_uRowPitch) * uRows * uLayer;
                // Image data is tightly packed, while the layout may pad its rows. Without padding
                // a layer is read in one go; with it, each row is read alone and the pointer moves
                // on by the pitch. A 100-byte row at a pitch of 256 goes to 0, 256, 512 and so on.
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

// DDS header: 4-byte magic, 124-byte header, then (with the "DX10" code) a
// 20-byte extension.
constexpr uint32_t kuDDSMagic = 0x20534444;  // "DDS "
constexpr uint32_t kuDDSHeaderBytes = 128;
constexpr uint32_t kuDDSExtensionBytes = 20;
constexpr uint32_t kuDDSFlagDepth = 0x800000;
constexpr uint32_t kuDDSCaps2CubeMap = 0x200;
constexpr uint32_t kuDX10DimensionTexture2D = 3;
constexpr uint32_t kuMaxArraySize = 2048;
constexpr uint32_t kuMaxSide = 16384;
// Largest compressed image read from a stream whose end is not known.
constexpr uint32_t kuMaxCompressedBytes = 256u << 20;

// Puts a little-endian value together byte by byte, so the pointer needs no alignment and the
// host's byte order does not matter.
uint32_t ReadU32(uint8_t const* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Length of a full mip chain, ruled by the longer side: 256 x 64 gives 9 levels (256 down to 1),
// and a side of 1 gives 1.
uint32_t MipLevelsOf(uint32_t uWidth, uint32_t uHeight)
{
    uint32_t uSide = uWidth > uHeight ? uWidth : uHeight;
    uint32_t uLevels = 1;
    while (uSide > 1)
    {
        uSide >>= 1;
        ++uLevels;
    }
    return uLevels;
}

// Returns false at all times, so that a check can report its reason and fail in one statement.
bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Texture manager: DDS image refused (%s)\n", szWhy);
    return false;
}

// Parses a header held in pHeader (uBytes of it, the extension included when
// present) into the description; no mips dropped yet.
bool ParseHeader(uint8_t const* pHeader, uint32_t uBytes, bool bSRGB, Tolva_RUVO_SurfaceCreateInfo& rxInfo,
                 bool& rbVolume)
{
    // The length is tested first, so the magic is not read from a header that is too short.
    // Offsets below count from the magic, which puts them 4 higher than in the DDS header
    // structure.
    if (uBytes < kuDDSHeaderBytes || ReadU32(pHeader) != kuDDSMagic)
        return Refuse("no DDS magic");
    uint32_t const uFlags = ReadU32(pHeader + 8);
    uint32_t const uHeight = ReadU32(pHeader + 12);
    uint32_t const uWidth = ReadU32(pHeader + 16);
    uint32_t uMips = ReadU32(pHeader + 28);
    uint32_t const uCaps2 = ReadU32(pHeader + 112);
    // A count of 0 means the file gives no mip count; the top level is still there. DropTopMips
    // subtracts 1 from the count and needs it to be at least 1.
    if (uMips == 0)
        uMips = 1;
    if (uWidth == 0 || uHeight == 0 || uWidth > kuMaxSide || uHeight > kuMaxSide)
        return Refuse("side of 0 or over 16384");
    // Comes after the side checks, so the count is at most 15, the chain of a 16384 side.
    if (uMips > MipLevelsOf(uWidth, uHeight))
        return Refuse("more mips than its sides have");

    Tolva_DDS_PixelFormat xPixelFormat;
    // Copied rather than cast, because the header is a plain byte buffer with no promise of
    // alignment.
    std::memcpy(&xPixelFormat, pHeader + 76, sizeof xPixelFormat);
    uint32_t uArraySize = 1;
    Tolva_RUVO_Format xFormat;
    if ((xPixelFormat.m_uFlags & Tolva_DDS_PixelFormat::kuFlagFourCC) != 0 &&
        xPixelFormat.m_uFourCC == Tolva_DDS_PixelFormat::MakeFourCC('D', 'X', '1', '0'))
    {
        // A DX10 header is 148 bytes long; without this check the format and array size would come
        // from bytes that were not read.
        if (uBytes < kuDDSHeaderBytes + kuDDSExtensionBytes)
            return Refuse("extended header cut short");
        uint8_t const* pExtension = pHeader + kuDDSHeaderBytes;
        if (ReadU32(pExtension + 4) != kuDX10DimensionTexture2D)
            return Refuse("extended header not two-dimensional");
        uArraySize = ReadU32(pExtension + 12);
        if (uArraySize == 0 || uArraySize > kuMaxArraySize)
            return Refuse("array size 0 or over 2048");
        xFormat = Tolva_RUVO_DDS::GetFormatFromDXGI(ReadU32(pExtension));
    }
    else
        xFormat = Tolva_RUVO_DDS::GetFormatFromDDS(xPixelFormat);
    // Both lookups report a format they do not know as channel format 0.
    if (xFormat.m_uChannelFormat == 0)
        return Refuse("unsupported format");
    // bSRGB is a wish, not a demand: it changes just the UNORM forms of the formats listed. Any
    // other format keeps its numeric format, and the image is still accepted.
    if (bSRGB && xFormat.m_uNumericFormat == TOLVA_RUVO_NUMERICFORMAT_UNORM)
        switch (xFormat.m_uChannelFormat)
        {
        case TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8:
        case TOLVA_RUVO_CHANNELFORMAT_B8G8R8A8:
        case TOLVA_RUVO_CHANNELFORMAT_BC1:
        case TOLVA_RUVO_CHANNELFORMAT_BC2:
        case TOLVA_RUVO_CHANNELFORMAT_BC3:
        case TOLVA_RUVO_CHANNELFORMAT_BC7:
            xFormat.m_uNumericFormat = TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB;
            break;
        default:
            break;
        }
    rbVolume = (uFlags & kuDDSFlagDepth) != 0;
    // Starts from an empty description, so nothing the caller had in rxInfo survives.
    rxInfo = Tolva_RUVO_SurfaceCreateInfo{};
    rxInfo.m_xFormat = xFormat;
    rxInfo.m_uWidth = uWidth;
    rxInfo.m_uHeight = uHeight;
    rxInfo.m_uDepth = 1;
    rxInfo.m_bViewportDependent = false;
    rxInfo.m_uCreationFlags = 0x01;
    rxInfo.m_uMipCount = uMips;
    rxInfo.m_uDimension = rbVolume ? 3 : 2;
    // Faces and array size stay separate: a cube map with an array size of 2 has 6 faces and 2
    // slices, 12 images in the data.
    rxInfo.m_uFaces = (uCaps2 & kuDDSCaps2CubeMap) != 0 ? 6 : 1;
    rxInfo.m_uOne = 1;
    rxInfo.m_uArraySize = uArraySize;
    rxInfo.m_uInitialDataMultiplier = 0;
    return true;
}

// Drops top mips of a plain 2D image larger than the texture detail allows;
// at least one mip stays. The dropped bytes go to ruSkip.
bool DropTopMips(int iIndex, bool bStreamed, bool bVolume, Tolva_RUVO_SurfaceCreateInfo& rxInfo, uint32_t& ruSkip)
{
    ruSkip = 0;
    // Skipping bytes only works when the top mips lie together at the start of the data. With
    // several faces or slices each one brings its own mip chain, so such images keep all their
    // mips.
    if (rxInfo.m_uArraySize != 1 || rxInfo.m_uFaces != 1 || bVolume ||
        !Tolva_GraphicsOptions::IsTextureResizable(iIndex, bStreamed))
        return true;
    uint32_t uLimit =
        Tolva_RUVO_TextureManager::GetMaxTextureSize(Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail);
    // With this argument set, textures that have either flag of 0x6 get half the limit, so detail
    // 2 allows 512 instead of 1024. Index -1 stands for no engine texture and is not looked up.
    if (iIndex != -1 && Tolva_CommandLine::GetBoolArgument("HalfNormSpecTextureSizes"))
        if (Tolva_Texture_Management::Texture const* pxTexture = Tolva_Texture_Management::GetTexture(iIndex))
            if ((pxTexture->m_uFlags & 0x6) != 0)
                uLimit /= 2;
    uint64_t uSkip = 0;
    uint32_t uDropped = 0;
    // Both sides must come within the limit. Example: 2048 x 1024 in R8G8B8A8 with 12 mips and a
    // limit of 512 drops 2 mips, leaving 512 x 256 with 10 mips and 8,388,608 + 2,097,152 =
    // 10,485,760 bytes to skip. An image with a single mip stays as large as it is.
    while ((rxInfo.m_uWidth > uLimit || rxInfo.m_uHeight > uLimit) && uDropped < rxInfo.m_uMipCount - 1)
    {
        uSkip += rxInfo.m_xFormat.GetTextureSurfaceSize(rxInfo.m_uWidth, rxInfo.m_uHeight);
        ++uDropped;
        rxInfo.m_uWidth = rxInfo.m_uWidth > 1 ? rxInfo.m_uWidth / 2 : 1;
        rxInfo.m_uHeight = rxInfo.m_uHeight > 1 ? rxInfo.m_uHeight / 2 : 1;
    }
    // The sum is kept in 64 bits so that this test sees the true value before it is narrowed for
    // the caller.
    if (uSkip > 0xFFFFFFFFu)
        return Refuse("dropped mips over 4 GiB");
    rxInfo.m_uMipCount -= uDropped;
    ruSkip = uint32_t(uSkip);
    return true;
}

// The first uBytes of a zstd frame of uCompressed bytes read from the
// stream (the rest of the frame is consumed, not decoded).
bool ReadFrameStart(Tolva_Chunk_Stream& rxStream, uint32_t uCompressed, uint8_t* pOut, uint32_t uBytes,
                    uint32_t& ruGot)
{
    ruGot = 0;
    uint32_t const uLeft = rxStream.GetBytesLeft();
    // The claimed size is checked before it is allocated: against the bytes left where the stream
    // knows them, else against the fixed limit.
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft ? uCompressed > uLeft : uCompressed > kuMaxCompressedBytes)
        return Refuse("compressed image past the end of its file");
    std::vector<uint8_t> xFrame(uCompressed);
    if (rxStream.Read(uCompressed, xFrame.data()) != uCompressed)
        return Refuse("compressed image cut short");
    if (!Tolva_RUVO_TextureManager::DecodeFrameStart(xFrame.data(), uCompressed, pOut, uBytes, ruGot))
        return Refuse("damaged compressed image");
    return true;
}
}  // namespace
}  // namespace Tolva_RUVO_TextureManager_Local

void Tolva_RUVO_TextureManager::Initialise()
{
    using Tolva_RUVO_TextureManager_Local::MakePlaceholder;
    // White, black and mid grey (127 of 255) 2D textures, then a white cube map and a white array
    // of two cube maps.
    s_uBlankTextureIndex = MakePlaceholder(0xFF, 2, 1, 1);
    s_uBlackBlankTextureIndex = MakePlaceholder(0x00, 2, 1, 1);
    s_uGreyBlankTextureIndex = MakePlaceholder(0x7F, 2, 1, 1);
    s_uBlankCubemapTextureIndex = MakePlaceholder(0xFF, 2, 6, 1);
    s_uBlankCubemapArrayTextureIndex = MakePlaceholder(0xFF, 5, 6, 2);
    // Called once all five placeholders are in place, so no half-made set is announced.
    Tolva_RUVO::TexturesChanged();
}

void Tolva_RUVO_TextureManager::Shutdown()
{
    // Drops the manager's own references; a texture still held elsewhere lives on until that
    // holder lets go.
    s_uBlankTextureIndex.reset();
    s_uBlackBlankTextureIndex.reset();
    s_uGreyBlankTextureIndex.reset();
    s_uBlankCubemapTextureIndex.reset();
    s_uBlankCubemapArrayTextureIndex.reset();
    Tolva_RUVO::TexturesChanged();
}

// Allocates the texture and, if pxData is given, fills it from the stream, which must stand at the
// first byte of the largest mip kept. With null pxData the texture is returned without contents.
// ruDeviceSize is 0 whenever the result is empty.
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
        // A size of 0 means that no memory was found; uHandle is then not used and no texture
        // object is made.
        ruDeviceSize = Tolva_RUVO::GetMemoryMgr()->AllocateTexture(xInfo, uHandle, bStreamed);
        if (ruDeviceSize != 0)
            pxTexture = std::make_shared<Tolva_RUVO_Resource_Texture>(uHandle, xInfo);
        Tolva_RUVO::UnlockRendererMutex();
    }
    if (!pxTexture || !pxData)
        return pxTexture;

    // From here a failure drops the texture and its memory: no device size.
    Tolva_RUVO_TextureMemoryLayout xLayout;
    // The layout gives the place of every subresource and the staging size. It is worked out from
    // the texture's stored info, the same that ReadSubresources walks, so both agree on the order
    // and count of entries.
    if (!GetTextureUpdateInfo(pxTexture.get(), xLayout))
    {
        ruDeviceSize = 0;
        return {};
    }
    Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(xLayout.m_uTotalSize);
    if (!pxStaging)
    {
        ruDeviceSize = 0;
        return {};
    }
    bool const bRead = Tolva_RUVO_TextureManager_Local::ReadSubresources(
        pxTexture->GetInfo(), xLayout, *pxData, static_cast<uint8_t*>(pxStaging->Map()));
    // Unmapped before the result is looked at, so that both outcomes leave the staging buffer
    // unmapped.
    pxStaging->Unmap();
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Texture manager: texture data ends before its %u bytes; texture dropped\n",
                                     xLayout.m_uTotalSize);
        pxStaging->Release();
        ruDeviceSize = 0;
        return {};
    }
    // The mutex is taken again only now that the data is complete, so a slow stream does not hold
    // up the renderer, and a cut image is never passed to UpdateTexture.
    Tolva_RUVO::LockRendererMutex();
    Tolva_RUVO::GetMemoryMgr()->UpdateTexture(pxTexture, pxStaging, bStreamed);
    Tolva_RUVO::UnlockRendererMutex();
    pxStaging->Release();
    return pxTexture;
}

// Decodes from the start of a zstd frame until pOut is full, the frame ends or the input runs out.
// All three return true, so a caller that needs a certain length must check ruDecoded. False means
// a zstd error or no context; ruDecoded then counts the bytes written before the error.
bool Tolva_RUVO_TextureManager::DecodeFrameStart(void const* pFrame, uint32_t uFrameSize, void* pOut,
                                                 uint32_t uOutSize, uint32_t& ruDecoded)
{
    ruDecoded = 0;
    ZSTD_DCtx* const pxContext = ZSTD_createDCtx();
    if (!pxContext)
        return false;
    ZSTD_inBuffer xIn = {pFrame, uFrameSize, 0};
    ZSTD_outBuffer xOut = {pOut, uOutSize, 0};
    bool bOk = true;
    while (xOut.pos < xOut.size)
    {
        size_t const uResult = ZSTD_decompressStream(pxContext, &xOut, &xIn);
        if (ZSTD_isError(uResult))
        {
            bOk = false;
            break;
        }
        // A result of 0 means the frame is finished. Used-up input must also end the loop, since a
        // cut frame would make no further progress.
        if (uResult == 0 || xIn.pos == xIn.size)
            break;
    }
    ZSTD_freeDCtx(pxContext);
    ruDecoded = uint32_t(xOut.pos);
    return bOk;
}

// Detail 0, 1 and 2 give 256, 512 and 1024; 3 and above give 2048.
uint32_t Tolva_RUVO_TextureManager::GetMaxTextureSize(uint32_t uTextureDetail)
{
    return 256u << (uTextureDetail < 3 ? uTextureDetail : 3);
}

// Fills rxInfo with the image as it will be created, after mips are dropped. For a plain image the
// stream is left right behind the header, with ruSkipBytes still to be skipped before the first
// kept mip. With uCompressedSize set the whole frame has been consumed, so the stream can no
// longer supply the image data.
bool Tolva_RUVO_TextureManager::CreateSurfaceInfoFromStream(int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream,
                                                            bool bStreamed, Tolva_RUVO_SurfaceCreateInfo& rxInfo,
                                                            uint32_t& ruSkipBytes, uint32_t uCompressedSize)
{
    using namespace Tolva_RUVO_TextureManager_Local;
    ruSkipBytes = 0;
    uint8_t aucHeader[kuDDSHeaderBytes + kuDDSExtensionBytes] = {};
    uint32_t uGot = 0;
    if (uCompressedSize != 0)
    {
        if (!ReadFrameStart(rxStream, uCompressedSize, aucHeader, sizeof aucHeader, uGot))
            return false;
    }
    else
    {
        uGot = rxStream.Read(kuDDSHeaderBytes, aucHeader);
        // The extension is read only when the header announces it; otherwise those 20 bytes are
        // already image data and the picture would be shifted. Offsets 80 and 84 are the flags and
        // code of the pixel format that starts at 76.
        if (uGot == kuDDSHeaderBytes && ReadU32(aucHeader) == kuDDSMagic &&
            (ReadU32(aucHeader + 80) & Tolva_DDS_PixelFormat::kuFlagFourCC) != 0 &&
            ReadU32(aucHeader + 84) == Tolva_DDS_PixelFormat::MakeFourCC('D', 'X', '1', '0'))
            uGot += rxStream.Read(kuDDSExtensionBytes, aucHeader + kuDDSHeaderBytes);
    }
    bool bVolume = false;
    // Mips are dropped only from a header that parsed, as the loop there counts on valid sides and
    // at least one mip.
    return ParseHeader(aucHeader, uGot, bSRGB, rxInfo, bVolume) &&
           DropTopMips(iIndex, bStreamed, bVolume, rxInfo, ruSkipBytes);
}

Tolva_RUVO_TextureManager::TexturePtr Tolva_RUVO_TextureManager::CreateTextureFromStream(
    int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream, bool bStreamed, uint32_t& ruDeviceSize)
{
    ruDeviceSize = 0;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    uint32_t uSkip = 0;
    if (!CreateSurfaceInfoFromStream(iIndex, bSRGB, rxStream, bStreamed, xInfo, uSkip))
        return {};
    // Jumps over the dropped mips so that CreateTexture starts at the first kept one. A shorter
    // skip means the data has ended, and no device memory has been allocated yet.
    if (rxStream.Skip(uSkip) != uSkip)
    {
        Tolva_CommandConsole::Printf("Texture manager: DDS image ends inside its dropped mips\n");
        return {};
    }
    return CreateTexture(xInfo, &rxStream, bStreamed, ruDeviceSize);
}

// The buffer holds a decoded DDS image, header first. It is read during the call and may be freed
// afterwards.
Tolva_RUVO_TextureManager::TexturePtr Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
    int iIndex, bool bSRGB, char const* pData, uint32_t uSize, bool bStreamed, uint32_t& ruDeviceSize)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pData), uSize);
    return CreateTextureFromStream(iIndex, bSRGB, xStream, bStreamed, ruDeviceSize);
}

// Gives the device size the image would have, without creating it. It goes through the same header
// parsing, mip dropping and FitsTextureInfo test as a real load, so an image these refuse gives 0.
// The stream is moved on by the bytes read.
void Tolva_RUVO_TextureManager::CalculateTextureSizeOnDevice(int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream,
                                                             bool bStreamed, uint32_t& ruSize, uint32_t uCompressedSize)
{
    ruSize = 0;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    uint32_t uSkip = 0;
    if (CreateSurfaceInfoFromStream(iIndex, bSRGB, rxStream, bStreamed, xInfo, uSkip, uCompressedSize) &&
        Tolva_RUVO_TextureManager_Local::FitsTextureInfo(xInfo))
        ruSize = Tolva_RUVO::GetMemoryMgr()->CalculateTextureSizeOnDevice(xInfo);
}

Tolva_RUVO_TextureInfo Tolva_RUVO_TextureManager::GetTextureInfo(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    // A null texture gives an empty description, so callers can ask without testing first.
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
    // False for a null texture or when the layout cannot be set up; rxLayout is to be used only
    // after true.
    return pxTexture && rxLayout.Platform_Initialise(pxTexture->GetInfo());
}
