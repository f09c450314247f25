#pragma once
// Tolva_RUVO_TextureManager: makes textures from a description and their
// data (uploaded through a staging block), and owns the five placeholder
// textures (white, black, grey, white cube map, white cube-map array) that
// stand in wherever no texture is loaded.
//
// Threads: any thread; memory allocation and the upload run under the
// renderer mutex, the staging block is filled outside it.
#include <cstdint>
#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RUVO_Resource_Texture;
class Tolva_RUVO_TextureMemoryLayout;
struct Tolva_RUVO_SurfaceCreateInfo;
struct Tolva_RUVO_TextureInfo;

class Tolva_RUVO_TextureManager
{
public:
    using TexturePtr = std::shared_ptr<Tolva_RUVO_Resource_Texture>;

    // Makes / drops the placeholders (needs the memory manager and staging).
    static void Initialise();
    static void Shutdown();

    // Allocates the memory (uDeviceSize: its bytes, 0 on failure) and, with
    // data, reads every subresource from pxData into a staging block and
    // queues its upload. Empty on failure: a description that cannot be
    // allocated, no staging block after one flush, or data that ends early.
    static TexturePtr CreateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_Chunk_Stream* pxData,
                                    bool bStreamed, uint32_t& ruDeviceSize);

    // DDS images (legacy or extended header), as stored in texture files.
    // The header alone: the description of the texture to make (sRGB asked
    // for promotes the formats that have an sRGB form; a plain 2D image the
    // graphics options let shrink loses top mips down to the texture detail's
    // size) and ruSkipBytes, the bytes of the dropped mips that follow the
    // header. False, with a console line, for a header refused: no magic,
    // sides of 0 or over 16384, more mips than the sides have, extended
    // header not 2D or over 2048 slices, a format this renderer lacks.
    // With uCompressedSize != 0 the header is the start of one zstd frame of
    // that many bytes, read from the stream.
    static bool CreateSurfaceInfoFromStream(int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream, bool bStreamed,
                                            Tolva_RUVO_SurfaceCreateInfo& rxInfo, uint32_t& ruSkipBytes,
                                            uint32_t uCompressedSize = 0);
    // Header, dropped mips skipped, then CreateTexture on the rest.
    static TexturePtr CreateTextureFromStream(int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream, bool bStreamed,
                                              uint32_t& ruDeviceSize);
    static TexturePtr CreateTextureFromBuffer(int iIndex, bool bSRGB, char const* pData, uint32_t uSize,
                                              bool bStreamed, uint32_t& ruDeviceSize);
    // The device bytes the image's texture would take; 0 for a bad header.
    static void CalculateTextureSizeOnDevice(int iIndex, bool bSRGB, Tolva_Chunk_Stream& rxStream, bool bStreamed,
                                             uint32_t& ruSize, uint32_t uCompressedSize = 0);
    // The first uOutSize bytes a zstd frame holds (fewer when it holds fewer;
    // the rest of the frame is not decoded). False for a damaged frame.
    static bool DecodeFrameStart(void const* pFrame, uint32_t uFrameSize, void* pOut, uint32_t uOutSize,
                                 uint32_t& ruDecoded);
    // Largest side of a texture by texture detail 0 to 3 (later levels: 3's).
    static uint32_t GetMaxTextureSize(uint32_t uTextureDetail);

    // For a null texture: an empty info, false.
    static Tolva_RUVO_TextureInfo GetTextureInfo(Tolva_RUVO_Resource_Texture const* pxTexture);
    static bool IsTextureSRGB(Tolva_RUVO_Resource_Texture const* pxTexture);
    static bool IsTextureCubemap(Tolva_RUVO_Resource_Texture const* pxTexture);
    // The device layer's upload layout; false for a null texture.
    static bool GetTextureUpdateInfo(Tolva_RUVO_Resource_Texture const* pxTexture,
                                     Tolva_RUVO_TextureMemoryLayout& rxLayout);

    // The placeholders (empty outside Initialise .. Shutdown).
    static inline TexturePtr s_uBlankTextureIndex;
    static inline TexturePtr s_uBlackBlankTextureIndex;
    static inline TexturePtr s_uGreyBlankTextureIndex;
    static inline TexturePtr s_uBlankCubemapTextureIndex;
    static inline TexturePtr s_uBlankCubemapArrayTextureIndex;
};
