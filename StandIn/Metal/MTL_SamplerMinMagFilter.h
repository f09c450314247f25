#pragma once
// Metal stand-in: texel filters of a sampler.
//
// Threads: any thread.

namespace MTL
{
enum class SamplerMinMagFilter : unsigned
{
    Nearest = 0,
    Linear = 1,
};
}  // namespace MTL
