/*
 * Turns a texture resource into a device texture and enters it in the renderer's table for its
 * index. A compressed resource is read whole and decoded to memory, in a buffer sized from the
 * image's own DDS header, and then takes the buffer path of the texture manager; a plain one is
 * streamed straight into the manager through a window as long as the resource. Both paths meet at
 * the table update, which happens only when a texture was made. Destroying clears the entry and
 * leaves the texture's lifetime to its shared pointers.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"

#include <chrono>
#include <vector>

#include <zstd.h>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Window_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

namespace Tolva_RUVO_TextureLoader_Local
{
namespace
{
// 128 bytes of magic and header plus the 20-byte extension, the most that header parsing looks at.
constexpr uint32_t kuLargestDDSHeader = 148;

// Bytes of the whole image (every face, slice and mip) after its header.
uint64_t ImageDataBytes(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    // 64 bits, because the sides, faces and slices a header may ask for multiply to far more than
    // 4 GiB; the caller compares the sum with its limit before it allocates.
    uint64_t uBytes = 0;
    uint32_t uWidth = xInfo.m_uWidth, uHeight = xInfo.m_uHeight;
    for (uint32_t uMip = 0; uMip < xInfo.m_uMipCount; ++uMip)
    {
        uBytes += xInfo.m_xFormat.GetTextureSurfaceSize(uWidth, uHeight);
        // Sides halve separately and stop at 1: an 8 x 2 image goes on as 4 x 1, 2 x 1 and 1 x 1.
        uWidth = uWidth > 1 ? uWidth / 2 : 1;
        uHeight = uHeight > 1 ? uHeight / 2 : 1;
    }
    return uBytes * xInfo.m_uFaces * xInfo.m_uArraySize;
}

// Decodes the resource's frame into rxImage: at most what its DDS header
// needs, whatever size the frame claims.
bool DecodeImage(std::vector<uint8_t> const& xFrame, int iIndex, bool bSRGB, bool bStreamed,
                 std::vector<uint8_t>& rxImage)
{
    // The header first: the image's own size bounds the buffer.
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    uint32_t uSkip = 0;
    {
        // A small image can decode to less than this buffer: 1 x 1 with 4 bytes of data gives 132
        // bytes. The header stream is therefore made uHeader bytes long, and bytes that were not
        // decoded are not parsed.
        uint8_t aucHeader[kuLargestDDSHeader];
        uint32_t uHeader = 0;
        if (!Tolva_RUVO_TextureManager::DecodeFrameStart(xFrame.data(), uint32_t(xFrame.size()), aucHeader,
                                                         sizeof aucHeader, uHeader))
        {
            Tolva_CommandConsole::Printf("Texture loader: damaged compressed image\n");
            return false;
        }
        Tolva_Chunk_Memory_Stream xHeader(static_cast<void const*>(aucHeader), uHeader);
        if (!Tolva_RUVO_TextureManager::CreateSurfaceInfoFromStream(iIndex, bSRGB, xHeader, bStreamed, xInfo, uSkip))
            return false;
    }
    // xInfo describes the image after its top mips were dropped, so their bytes (uSkip) are added
    // back: the decoded image still contains them and the texture manager skips them later. The
    // header is counted at its largest, which may be 20 bytes too many.
    uint64_t uNeeded = kuLargestDDSHeader + uint64_t(uSkip) + ImageDataBytes(xInfo);
    if (uNeeded > kuTolvaMaxDecodedTextureBytes)
    {
        Tolva_CommandConsole::Printf("Texture loader: compressed image of %llu bytes refused\n",
                                     static_cast<unsigned long long>(uNeeded));
        return false;
    }
    // The frame's own content size may only shrink the buffer. A larger claim is ignored, so a
    // small frame cannot ask for a huge allocation.
    unsigned long long const uContent = ZSTD_getFrameContentSize(xFrame.data(), xFrame.size());
    if (uContent != ZSTD_CONTENTSIZE_UNKNOWN && uContent != ZSTD_CONTENTSIZE_ERROR && uContent < uNeeded)
        uNeeded = uContent;
    rxImage.resize(size_t(uNeeded));
    uint32_t uDecoded = 0;
    // Decodes from the start of the frame again, header included, because DecodeFrameStart keeps
    // no state between calls.
    if (!Tolva_RUVO_TextureManager::DecodeFrameStart(xFrame.data(), uint32_t(xFrame.size()), rxImage.data(),
                                                     uint32_t(rxImage.size()), uDecoded))
    {
        Tolva_CommandConsole::Printf("Texture loader: damaged compressed image\n");
        return false;
    }
    // Cut to what was really decoded, so that a frame that ends early is noticed as missing data
    // when the texture is read, instead of being filled up with zeros.
    rxImage.resize(uDecoded);
    return true;
}
}  // namespace
}  // namespace Tolva_RUVO_TextureLoader_Local

std::shared_ptr<Tolva_RUVO_Resource_Texture> Tolva_RUVO_LoadTextureFromResource(Tolva_Chunk_Stream& rxStream,
                                                                                uint32_t uSize, int iIndex,
                                                                                uint32_t uFlags, TextureLoadType eType,
                                                                                uint32_t& ruDeviceSize,
                                                                                bool bCompressed)
{
    using namespace Tolva_RUVO_TextureLoader_Local;
    ruDeviceSize = 0;
    bool const bSRGB = (uFlags & 0x2) != 0;
    bool const bStreamed = eType == TextureLoadType::Streamed;
    std::shared_ptr<Tolva_RUVO_Resource_Texture> pxTexture;
    if (bCompressed)
    {
        // The size is checked before the buffer is allocated. A stream that knows its end limits
        // it to the bytes left; otherwise the limit for decoded images stands in.
        uint32_t const uLeft = rxStream.GetBytesLeft();
        bool const bFits = uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft
                               ? uSize <= kuTolvaMaxDecodedTextureBytes
                               : uSize <= uLeft;
        if (!bFits)
        {
            Tolva_CommandConsole::Printf("Texture loader: compressed resource of %u bytes passes its file\n", uSize);
            return {};
        }
        std::vector<uint8_t> xFrame(uSize);
        if (rxStream.Read(uSize, xFrame.data()) != uSize)
        {
            Tolva_CommandConsole::Printf("Texture loader: compressed resource cut short\n");
            return {};
        }
        auto const xStart = std::chrono::steady_clock::now();
        std::vector<uint8_t> xImage;
        bool const bDecoded = DecodeImage(xFrame, iIndex, bSRGB, bStreamed, xImage);
        // The time is added before the result is tested, so failed decodes count too.
        Tolva_Texture_Streaming_System::AddCompressedLoadingTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - xStart).count());
        if (!bDecoded)
            return {};
        // xImage has to live only until this returns: the manager copies the bytes into a staging
        // buffer during the call.
        pxTexture = Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
            iIndex, bSRGB, reinterpret_cast<char const*>(xImage.data()), uint32_t(xImage.size()), bStreamed,
            ruDeviceSize);
    }
    else
    {
        // The image reads within its resource: one that needs more is refused
        // like a cut image, and the bytes after the resource stay unread.
        Tolva_Chunk_Window_Stream xResource(rxStream, uSize);
        pxTexture =
            Tolva_RUVO_TextureManager::CreateTextureFromStream(iIndex, bSRGB, xResource, bStreamed, ruDeviceSize);
        // Moves rxStream to the end of the resource after success and failure alike, since the
        // image may stop short of it.
        xResource.SkipRest();
    }
    // On failure the table is not touched, so a texture loaded earlier for this index stays in
    // use.
    if (pxTexture)
        Tolva_RUVO::SetTextureIndex(iIndex, pxTexture, bStreamed);
    else
        ruDeviceSize = 0;
    return pxTexture;
}

void Tolva_RUVO_DestroyTexture(int iIndex, bool bStreamed)
{
    // Holding a shared pointer copy keeps the texture alive while it is compared, even if another
    // thread replaces the entry meanwhile.
    Tolva_RUVO::TexturePtr const pxEntry = Tolva_RUVO::GetRawTextureIndex(iIndex, bStreamed);
    if (pxEntry && pxEntry.get() != Tolva_RUVO::GetBlankTextureIndex())
        Tolva_RUVO::SetTextureIndex(iIndex, nullptr, bStreamed);
}
