#pragma once
// Metal stand-in: how a sampler addresses outside a texture.
//
// Threads: any thread.

namespace MTL
{
enum class SamplerAddressMode : unsigned
{
    ClampToEdge = 0,
    MirrorClampToEdge = 1,
    Repeat = 2,
    MirrorRepeat = 3,
};
}  // namespace MTL
