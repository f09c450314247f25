/*
 * Describes a texture before it is made; the defaults alone give a private 1 x 1 RGBA8 2D texture
 * with one level that shaders can read.
 */
#pragma once
// Metal stand-in: what a texture is made as.
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Metal/MTL_PixelFormat.h"
#include "StandIn/Metal/MTL_StorageMode.h"
#include "StandIn/Metal/MTL_TextureSwizzleChannels.h"
#include "StandIn/Metal/MTL_TextureType.h"
#include "StandIn/Metal/MTL_TextureUsage.h"

namespace MTL
{
struct TextureDescriptor
{
    TextureType textureType = TextureType::Type2D;
    PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
    uint64_t width = 1;
    uint64_t height = 1;
    uint64_t depth = 1;
    uint64_t mipmapLevelCount = 1;
    // Counts array elements, not faces: a cube array of 2 has 12 slices.
    uint64_t arrayLength = 1;
    StorageMode storageMode = StorageMode::Private;
    TextureUsage usage = TextureUsageShaderRead;
    TextureSwizzleChannels swizzle;
};
}  // namespace MTL
