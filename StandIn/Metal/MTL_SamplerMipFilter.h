#pragma once
// Metal stand-in: mipmap filters of a sampler.
//
// Threads: any thread.

namespace MTL
{
enum class SamplerMipFilter : unsigned
{
    NotMipmapped = 0,
    Nearest = 1,
    Linear = 2,
};
}  // namespace MTL
