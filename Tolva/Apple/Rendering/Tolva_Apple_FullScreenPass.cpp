/*
 * Draws a texture or a target's view over the whole screen with a single three-vertex draw, into a
 * buffer whose pass the caller has already started. Both overloads resolve their source to a
 * device texture, let Draw set the HDR or LDR pipeline and the source, and end in Finish. The
 * pipelines are looked up on first use and kept in two atomic slots until ForgetPipelines empties
 * them.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"

#include <atomic>

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"

namespace Tolva_Apple_FullScreenPass_Local
{
namespace
{
// The HDR and LDR pipelines looked up so far, shared by both overloads.
std::atomic<mtl::Pipeline*> g_apxPipelines[2] = {nullptr, nullptr};

mtl::Pipeline* Lookup(bool bHDR)
{
    std::atomic<mtl::Pipeline*>& rxSlot = g_apxPipelines[bHDR ? 0 : 1];
    mtl::Pipeline* pxPipeline = rxSlot.load(std::memory_order_acquire);
    // Two threads may both find the slot empty and look the pipeline up; each then stores its own
    // result. A lookup that gave null leaves the slot empty, so the next call tries again.
    if (!pxPipeline)
    {
        pxPipeline = Tolva_RUVO::GetPipeline(bHDR ? Tolva_RUVO_FullScreenPass::kuHDRPipelineHash
                                                  : Tolva_RUVO_FullScreenPass::kuLDRPipelineHash,
                                             0);
        rxSlot.store(pxPipeline, std::memory_order_release);
    }
    return pxPipeline;
}

constexpr RUVO::Sampler::Setting kxLinearRepeat{5, 0};

void Draw(mtl::CommandBuffer& rxBuffer, bool bHDR, mtl::Texture const* pxSource)
{
    if (mtl::Pipeline* const pxPipeline = Lookup(bHDR))
        rxBuffer.CmdSetPipeline(*pxPipeline);
    rxBuffer.CmdBeginBind(0, 0);
    rxBuffer.CmdBindTexture(pxSource, kxLinearRepeat);
}

void Finish(mtl::CommandBuffer& rxBuffer)
{
    rxBuffer.CmdSetVertexRange(0, 3);
    rxBuffer.CmdDraw(1);
}
} // namespace
}  // namespace Tolva_Apple_FullScreenPass_Local

void Tolva_RUVO_FullScreenPass::RenderTexture(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_Resource_Texture* pxSource,
                                              bool bHDR)
{
    using namespace Tolva_Apple_FullScreenPass_Local;
    Draw(rxBuffer, bHDR, pxSource ? pxSource->GetDeviceTexture() : nullptr);
    Finish(rxBuffer);
}

void Tolva_RUVO_FullScreenPass::RenderTexture(mtl::CommandBuffer& rxBuffer,
                                              std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxSource, bool bHDR)
{
    using namespace Tolva_Apple_FullScreenPass_Local;
    Draw(rxBuffer, bHDR, pxSource ? pxSource->GetDeviceTexture() : nullptr);
    rxBuffer.CmdBindSampler(0, kxLinearRepeat);
    Finish(rxBuffer);
}

// The slots hold plain pointers and own nothing, so they must be emptied before the pipelines they
// name go away.
void Tolva_RUVO_FullScreenPass::ForgetPipelines()
{
    using namespace Tolva_Apple_FullScreenPass_Local;
    for (std::atomic<mtl::Pipeline*>& rxSlot : g_apxPipelines)
        rxSlot.store(nullptr);
}
