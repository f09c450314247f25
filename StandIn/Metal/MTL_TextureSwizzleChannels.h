#pragma once
// Metal stand-in: a texture's channel swizzle.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_TextureSwizzle.h"

namespace MTL
{
struct TextureSwizzleChannels
{
    TextureSwizzle red = TextureSwizzle::Red;
    TextureSwizzle green = TextureSwizzle::Green;
    TextureSwizzle blue = TextureSwizzle::Blue;
    TextureSwizzle alpha = TextureSwizzle::Alpha;
};
}  // namespace MTL
