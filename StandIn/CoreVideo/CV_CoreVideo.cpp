/*
 * Makes textures over private copies of pixel buffer bytes and keeps both in a bounded queue. The
 * cache entry owns the bytes and the texture reference, while the wrapper given to the caller only
 * carries the texture's pointer. Eviction, flush and cache release all go through Drop, because
 * destroying an entry does not release its texture.
 */
#include "StandIn/CoreVideo/CV_CoreVideo.h"

#include "StandIn/Metal/MTL_Device.h"

#include <deque>

namespace CV
{
struct MetalTextureCache
{
    MTL::Device* pxDevice = nullptr;
    struct Kept
    {
        // The texture is built on this vector's storage, so the vector must not be resized while
        // the texture is in use.
        std::vector<uint8_t> aucBytes;
        MTL::Texture* pxTexture = nullptr;
    };
    // Oldest at the front, newest at the back.
    std::deque<std::unique_ptr<Kept>> axKept;
};

struct MetalTexture
{
    // Borrowed: MetalTextureRelease frees the wrapper alone and leaves the texture's reference
    // with the cache.
    MTL::Texture* pxTexture = nullptr;
};

namespace CV_CoreVideo_Local
{
namespace
{
void Drop(MetalTextureCache::Kept& rxKept)
{
    if (rxKept.pxTexture)
        rxKept.pxTexture->release();
    rxKept.pxTexture = nullptr;
}
}  // namespace
}  // namespace CV_CoreVideo_Local

PixelBufferRef PixelBufferCreate(uint32_t uWidth, uint32_t uHeight, uint32_t uPixelFormat)
{
    if (uWidth == 0 || uHeight == 0 || uWidth > kuMaxPixelBufferSide || uHeight > kuMaxPixelBufferSide ||
        uPixelFormat != kPixelFormatType_32BGRA)
        return nullptr;
    auto* pxBuffer = new PixelBuffer;
    pxBuffer->uWidth = uWidth;
    pxBuffer->uHeight = uHeight;
    pxBuffer->uPixelFormat = uPixelFormat;
    // Zero-filled; the largest buffer takes 4096 x 4096 x 4 = 67,108,864 bytes.
    pxBuffer->aucBytes.assign(size_t(uWidth) * uHeight * 4, 0);
    return pxBuffer;
}

void PixelBufferRelease(PixelBufferRef xBuffer)
{
    delete xBuffer;
}

uint32_t PixelBufferGetWidth(PixelBufferRef xBuffer)
{
    return xBuffer ? xBuffer->uWidth : 0;
}

uint32_t PixelBufferGetHeight(PixelBufferRef xBuffer)
{
    return xBuffer ? xBuffer->uHeight : 0;
}

uint32_t PixelBufferGetPlaneCount(PixelBufferRef)
{
    return 0;
}

int32_t MetalTextureCacheCreate(MTL::Device* pxDevice, MetalTextureCacheRef* pxCache)
{
    if (!pxCache)
        return -1;
    *pxCache = new MetalTextureCache;
    (*pxCache)->pxDevice = pxDevice;
    return 0;
}

void MetalTextureCacheRelease(MetalTextureCacheRef xCache)
{
    if (!xCache)
        return;
    // The flush must come first: deleting the cache frees the entries' bytes but releases no
    // texture.
    MetalTextureCacheFlush(xCache);
    delete xCache;
}

int32_t MetalTextureCacheCreateTextureFromImage(MetalTextureCacheRef xCache, PixelBufferRef xBuffer,
                                                MTL::PixelFormat ePixelFormat, uint32_t uWidth, uint32_t uHeight,
                                                uint32_t uPlane, MetalTextureRef* pxTexture)
{
    // The plane count is 0 here, so plane 0 passes and plane 1 is refused. A refused call evicts
    // nothing and leaves *pxTexture unwritten.
    if (!xCache || !xBuffer || !pxTexture || uPlane != PixelBufferGetPlaneCount(xBuffer) || uWidth != xBuffer->uWidth ||
        uHeight != xBuffer->uHeight)
        return -1;
    // Room is made before the new entry is added: with 8 kept, the ninth drops the front one and
    // the count stays at 8.
    while (xCache->axKept.size() >= kuMaxKeptTextures)
    {
        CV_CoreVideo_Local::Drop(*xCache->axKept.front());
        xCache->axKept.pop_front();
    }
    auto pxKept = std::make_unique<MetalTextureCache::Kept>();
    pxKept->aucBytes = xBuffer->aucBytes;
    MTL::TextureDescriptor xDesc;
    xDesc.pixelFormat = ePixelFormat;
    xDesc.width = uWidth;
    xDesc.height = uHeight;
    xDesc.storageMode = MTL::StorageMode::Shared;
    pxKept->pxTexture = new MTL::Texture(xDesc, nullptr, pxKept->aucBytes.data(), 0);
    *pxTexture = new MetalTexture{pxKept->pxTexture};
    // Moves only the owning pointer; the bytes stay at the address the texture was given.
    xCache->axKept.push_back(std::move(pxKept));
    return 0;
}

MTL::Texture* MetalTextureGetTexture(MetalTextureRef xTexture)
{
    return xTexture ? xTexture->pxTexture : nullptr;
}

void MetalTextureRelease(MetalTextureRef xTexture)
{
    delete xTexture;
}

void MetalTextureCacheFlush(MetalTextureCacheRef xCache)
{
    if (!xCache)
        return;
    for (auto& rpxKept : xCache->axKept)
        CV_CoreVideo_Local::Drop(*rpxKept);
    xCache->axKept.clear();
}

uint32_t StandIn_MetalTextureCacheCount(MetalTextureCacheRef xCache)
{
    return xCache ? uint32_t(xCache->axKept.size()) : 0;
}
}  // namespace CV
