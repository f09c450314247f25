/*
 * Gathers the filters, address modes and comparison of a sampler; SamplerState keeps its own copy,
 * so a descriptor can be changed and used again for the next sampler.
 */
#pragma once
// Metal stand-in: what a sampler state is made as.
//
// Threads: any thread.
#include <cstdint>
#include <string>

#include "StandIn/Metal/MTL_CompareFunction.h"
#include "StandIn/Metal/MTL_SamplerAddressMode.h"
#include "StandIn/Metal/MTL_SamplerMinMagFilter.h"
#include "StandIn/Metal/MTL_SamplerMipFilter.h"

namespace MTL
{
struct SamplerDescriptor
{
    SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
    SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode rAddressMode = SamplerAddressMode::ClampToEdge;
    // 1 means no anisotropic filtering in Metal; higher values are the most samples taken.
    uint64_t maxAnisotropy = 1;
    CompareFunction compareFunction = CompareFunction::Never;
    bool lodAverage = false;
    std::string label;
};
}  // namespace MTL
