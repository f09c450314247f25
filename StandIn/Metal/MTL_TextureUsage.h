#pragma once
// Metal stand-in: texture usage bits.
//
// Threads: any thread.

namespace MTL
{
// Texture usage bits.
using TextureUsage = unsigned;
constexpr TextureUsage TextureUsageShaderRead = 1;
constexpr TextureUsage TextureUsageShaderWrite = 2;
constexpr TextureUsage TextureUsageRenderTarget = 4;
}  // namespace MTL
