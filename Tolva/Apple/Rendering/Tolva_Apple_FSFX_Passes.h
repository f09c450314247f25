#pragma once
// The pieces every full-screen effect pass shares on this platform: the
// render size, binding a view (or the blank texture) and a pass's buffer
// from its start to its submission at the effects' render order.
//
// Threads: main thread only (the frame's render step).
#include <cstdint>
#include <memory>

#include "Tolva/Independent/RUVO/RUVO_Sampler.h"

namespace mtl
{
class CommandBuffer;
}
class Tolva_RUVO_Resource_Texture;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_TargetSetup;
struct Tolva_RUVO_SurfaceCreateInfo;

namespace Tolva_Apple_FSFX_Passes
{
// The largest render target times the render scale.
void RenderSize(uint32_t& ruWidth, uint32_t& ruHeight);
// A target that follows dynamic resolution, the render size shifted right by
// uShift in each dimension (at least 1).
Tolva_RUVO_SurfaceCreateInfo TargetInfo(uint32_t uChannels, uint32_t uNumeric, uint32_t uShift);
// The view, else the blank texture.
void BindView(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView,
              RUVO::Sampler::Setting xSampler);
void BindTexture(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_Resource_Texture* pxTexture, RUVO::Sampler::Setting xSampler);
// Starts recording pxBuffer into rxSetup (no clear) with the pipeline set and
// binding group uBindGroup open; null (nothing recorded) without a buffer.
mtl::CommandBuffer* BeginPass(mtl::CommandBuffer* pxBuffer, char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup,
                              uint32_t uHash, uint32_t uVariant, uint32_t uBindGroup);
// The same on the device's next free buffer with stage 0 ready for textures
// and constants; null when there is nothing to record into.
mtl::CommandBuffer* BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uHash,
                              uint32_t uVariant);
// Frame constants in binding group 1 (when asked), the triangle, submission.
void EndPass(mtl::CommandBuffer& rxBuffer, bool bFrameConstants = true);
} // namespace Tolva_Apple_FSFX_Passes
