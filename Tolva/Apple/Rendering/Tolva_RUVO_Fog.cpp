/*
 * Draws distance fog into the HDR lighting target as one three-vertex draw that reads scene depth
 * and a one-row density table. Control comes in through UpdateConstantBuffer, which records into
 * the deferred shading's fog child, or through the command-buffer FillContext, which opens,
 * records and submits a buffer itself; both end in Record. Initialise makes the table's texture
 * and raises Tolva_Fog::s_bNeedsDensFuncUpdate, and the table is filled by the next
 * UpdateConstantBuffer that finds a child, not by FillContext. Both routes share the texture and
 * the constant buffer.
 */
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"

#include <cmath>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"

namespace Tolva_RUVO_Fog_Local
{
namespace
{
constexpr RUVO::Sampler::Setting kxDepthSampler{2, 0};
constexpr RUVO::Sampler::Setting kxTableSampler{2, 0};

// Null before Initialise, after Shutdown and when creation failed; the upload then does nothing
// and Record binds the blank texture.
std::shared_ptr<Tolva_RUVO_Resource_Texture> g_uFogTexture;
mtl::DynamicConstantBuffer<Tolva_RUVO_Fog::PSConstants> g_xFogPSConstantBuffer;

// Writes the table into the density texture through a staging block.
void UploadDensityTable()
{
    Tolva_RUVO_TextureMemoryLayout xLayout;
    if (!g_uFogTexture || !Tolva_RUVO::GetTextureUpdateInfo(g_uFogTexture.get(), xLayout))
        return;
    // BuildDensityTable writes kuTableSize 16-bit texels whatever the layout says, so the block
    // takes the larger of the two sizes; a smaller one would be written past its end.
    uint32_t const uBytes = xLayout.m_uTotalSize > Tolva_RUVO_Fog::kuTableSize * 2u ? xLayout.m_uTotalSize
                                                                                     : Tolva_RUVO_Fog::kuTableSize * 2u;
    Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(uBytes);
    if (!pxStaging)
        return;
    if (uint16_t* const puTexels = static_cast<uint16_t*>(pxStaging->Map()))
    {
        Tolva_RUVO_Fog::BuildDensityTable(Tolva_Fog::IsFogVisible(), puTexels);
        pxStaging->Unmap();
        Tolva_RUVO::UpdateTexture(g_uFogTexture, pxStaging);
    }
    // The release is made under the renderer's mutex and is reached even when Map gave nothing, so
    // the block is given back on both paths.
    Tolva_ScopedMutex xLock(Tolva_RUVO::GetMutex());
    pxStaging->Release();
}

// The draw into either kind of command buffer, with its constants written
// into that buffer's memory.
template <class B>
void Record(B& rxBuffer)
{
    // Without its pipeline (a renderer data file that lacks it) the pass
    // records nothing: the device refuses a draw without one.
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(Tolva_RUVO_Fog::kuPipelineRole, 0);
    if (!pxPipeline)
        return;
    rxBuffer.CmdSetPipeline(*pxPipeline);
    if (Tolva_RUVO_Fog::PSConstants* const pxConstants = g_xFogPSConstantBuffer.Update(rxBuffer))
        Tolva_RUVO_Fog::FillConstants(*pxConstants);
    rxBuffer.CmdBeginBind(0, 0);
    rxBuffer.CmdBindConstantBuffer(g_xFogPSConstantBuffer);
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxDepth =
        Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV();
    rxBuffer.CmdBindTexture(pxDepth ? pxDepth->GetDeviceTexture() : nullptr, kxDepthSampler);
    Tolva_RUVO_Resource_Texture const* pxTable = g_uFogTexture.get();
    if (!pxTable)
        pxTable = Tolva_RUVO::GetBlankTextureIndex();
    rxBuffer.CmdBindTexture(pxTable ? pxTable->GetDeviceTexture() : nullptr, kxTableSampler);
    rxBuffer.CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
    // No vertex buffer is bound here, so the corners have to come from the vertex index, 0 to 2.
    rxBuffer.CmdSetVertexRange(0, 3);
    rxBuffer.CmdDraw(1);
    Tolva_RUVO_TargetSetup const& rxSetup = Tolva_RUVO_Graphics::GetHDRLightingTargetSetup();
    Tolva_RUVO_TargetView const* const pxView =
        rxSetup.m_apxColour[0] ? rxSetup.m_apxColour[0].get() : rxSetup.m_pxDepthStencil.get();
    if (Tolva_RUVO_ViewportState const* const pxViewport =
            pxView ? pxView->GetViewport(Tolva_RUVO_DRS::GetCurrentIndex()) : nullptr)
        rxBuffer.CmdSetViewportState(*pxViewport);
}
}  // namespace
}  // namespace Tolva_RUVO_Fog_Local

void Tolva_RUVO_Fog::Initialise()
{
    using namespace Tolva_RUVO_Fog_Local;
    // A repeated call keeps the texture it has. Without a device nothing is made and no flag is
    // raised, so a later call can still do the work, as it can after a failed creation.
    if (g_uFogTexture || !Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    // One 16-bit unsigned normalised channel matches the uint16_t texels of BuildDensityTable,
    // where 65535 reads as 1.0.
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = kuTableSize;
    xInfo.m_uHeight = 1;
    xInfo.m_uMipCount = 1;
    g_uFogTexture = Tolva_RUVO::CreateTexture(xInfo, nullptr, 0);
    if (!g_uFogTexture)
        Tolva_CommandConsole::Printf("Fog: the density texture could not be made; the fog reads the blank texture\n");
    Tolva_Fog::s_bNeedsDensFuncUpdate = true;
}

void Tolva_RUVO_Fog::Shutdown()
{
    Tolva_RUVO_Fog_Local::g_uFogTexture.reset();
}

void Tolva_RUVO_Fog::FillConstants(PSConstants& rxOut)
{
    // s_pxCurrentParams is read without a test, so parameters must be current before a recording
    // or a table build.
    Tolva_Fog_DistanceFogParams const& rxFog = Tolva_Fog::s_pxCurrentParams->m_xDistance;
    rxOut.m_afColour[0] = rxFog.m_xColour.r;
    rxOut.m_afColour[1] = rxFog.m_xColour.g;
    rxOut.m_afColour[2] = rxFog.m_xColour.b;
    rxOut.m_fUnused = 0.0f;
    rxOut.m_fStart = rxFog.m_fStart;
    rxOut.m_fInvRange = rxFog.m_fInvRange;
    rxOut.m_fFarClipMinusOne = Tolva_Camera::GetCurrentCamera().m_fFarClipDistance - 1.0f;
    // Read at each recording, whereas the table keeps the visibility it was built with until the
    // update flag is raised again.
    rxOut.m_uFogOn = Tolva_Fog::IsFogVisible() ? 1u : 0u;
}

// Samples the density at evenly spaced distances from start to end, both included, since the
// divisor is kuTableSize - 1. With a start of 10 and an end of 110, texel 0 is taken at 10 and the
// last texel at 110. With the fog off every texel is 0.
void Tolva_RUVO_Fog::BuildDensityTable(bool bFogOn, uint16_t auOut[kuTableSize])
{
    Tolva_Fog_DistanceFogParams const& rxFog = Tolva_Fog::s_pxCurrentParams->m_xDistance;
    for (uint32_t u = 0; u < kuTableSize; ++u)
    {
        float fDensity = 0.0f;
        if (bFogOn)
        {
            float const fDistance =
                rxFog.m_fStart + (static_cast<float>(u) / static_cast<float>(kuTableSize - 1)) * (rxFog.m_fEnd - rxFog.m_fStart);
            fDensity = Tolva_Fog::GetFogDensityAtDistance(fDistance);
        }
        // A texel holds 0..1: anything else (a level's density above 1, not
        // a number) would wrap.
        if (!(fDensity > 0.0f))
            fDensity = 0.0f;
        else if (fDensity > 1.0f)
            fDensity = 1.0f;
        // The cast drops the fraction: a density of 0.5 gives 32767.5 and is stored as 32767,
        // while 1.0 gives 65535, the largest value a texel holds.
        auOut[u] = static_cast<uint16_t>(65535.0f * fDensity);
    }
}

void Tolva_RUVO_Fog::UpdateConstantBuffer()
{
    using namespace Tolva_RUVO_Fog_Local;
    mtl::ChildCommandBuffer* const pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kFog);
    // Leaving here keeps the update flag raised, so a table change waits for a call that has a
    // child.
    if (!pxChild)
        return;
    if (Tolva_Fog::s_bNeedsDensFuncUpdate)
    {
        UploadDensityTable();
        Tolva_Fog::s_bNeedsDensFuncUpdate = false;
    }
    FillContext(*pxChild);
}

// Sets no target and neither begins nor ends the recording; that is left to whoever owns the
// child.
void Tolva_RUVO_Fog::FillContext(mtl::ChildCommandBuffer& rxChild)
{
    Tolva_RUVO_Fog_Local::Record(rxChild);
}

void Tolva_RUVO_Fog::FillContext(mtl::CommandBuffer& rxBuffer)
{
    rxBuffer.BeginRecording(kszCommandBufferName, false);
    float const afColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afColour, false, false, false, true);
    Tolva_RUVO_Fog_Local::Record(rxBuffer);
    rxBuffer.ExitTiledCachingRegion();
    rxBuffer.EndRecording(false, true, true);
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, kuRenderOrder, kuGPUProfileIndex);
}

mtl::DynamicConstantBuffer_Base const& Tolva_RUVO_Fog::GetPSConstantBuffer()
{
    return Tolva_RUVO_Fog_Local::g_xFogPSConstantBuffer;
}

std::shared_ptr<Tolva_RUVO_Resource_Texture> const& Tolva_RUVO_Fog::GetFogTexture()
{
    return Tolva_RUVO_Fog_Local::g_uFogTexture;
}

// The fog is drawn by the geometry-buffer pass's fog child; nothing else here.
void Tolva_Fog::Platform_Render() {}
void Tolva_Fog::Platform_NoRender() {}
