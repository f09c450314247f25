#pragma once
// CoreVideo stand-in: pixel buffers of packed 32-bit BGRA and a Metal
// texture cache that makes stand-in Metal textures from them.
//
// A texture made by the cache reads a copy of the pixel buffer's bytes that
// the cache keeps until it is flushed (at most kuMaxKeptTextures: the oldest
// goes first), so a texture stays valid after its wrapper and the pixel
// buffer are released, for the frame it is drawn in.
//
// Threads: one thread per cache and per buffer.
#include <cstdint>
#include <memory>
#include <vector>

namespace MTL
{
class Device;
class Texture;
enum class PixelFormat : unsigned;
}  // namespace MTL

namespace CV
{
inline constexpr uint32_t kPixelFormatType_32BGRA = 0x42475241u;  // 'BGRA'
inline constexpr uint32_t kuMaxPixelBufferSide = 4096;

struct PixelBuffer
{
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    uint32_t uPixelFormat = kPixelFormatType_32BGRA;
    std::vector<uint8_t> aucBytes;  // rows of uWidth x 4 bytes
};
typedef PixelBuffer* PixelBufferRef;

// Null for a side of 0 or above kuMaxPixelBufferSide.
PixelBufferRef PixelBufferCreate(uint32_t uWidth, uint32_t uHeight, uint32_t uPixelFormat);
void PixelBufferRelease(PixelBufferRef xBuffer);
uint32_t PixelBufferGetWidth(PixelBufferRef xBuffer);
uint32_t PixelBufferGetHeight(PixelBufferRef xBuffer);
// Packed formats have no planes.
uint32_t PixelBufferGetPlaneCount(PixelBufferRef xBuffer);

struct MetalTexture;
typedef MetalTexture* MetalTextureRef;
struct MetalTextureCache;
typedef MetalTextureCache* MetalTextureCacheRef;

int32_t MetalTextureCacheCreate(MTL::Device* pxDevice, MetalTextureCacheRef* pxCache);
void MetalTextureCacheRelease(MetalTextureCacheRef xCache);
// 0 and a wrapper holding the texture; an error for a plane the buffer lacks
// (a packed buffer takes plane 0) or a size that is not the buffer's.
int32_t MetalTextureCacheCreateTextureFromImage(MetalTextureCacheRef xCache, PixelBufferRef xBuffer,
                                                MTL::PixelFormat ePixelFormat, uint32_t uWidth, uint32_t uHeight,
                                                uint32_t uPlane, MetalTextureRef* pxTexture);
MTL::Texture* MetalTextureGetTexture(MetalTextureRef xTexture);
void MetalTextureRelease(MetalTextureRef xTexture);
// Drops every texture the cache made.
void MetalTextureCacheFlush(MetalTextureCacheRef xCache);
// Textures the cache keeps (tests).
uint32_t StandIn_MetalTextureCacheCount(MetalTextureCacheRef xCache);
inline constexpr uint32_t kuMaxKeptTextures = 8;
}  // namespace CV
