// This platform's half of Tolva_Reflections: the depth, trace and mip
// passes over the shared reflection targets, and the copy of the lit image
// kept for the next frame.
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

// Each frame Platform_Render works out the constants, then records a chain of passes in which each
// reads what an earlier one wrote: scene depth to reflection depth, the trace into mip 0, then
// each mip from the one before. CopyFrameBuffer afterwards keeps the lit image that the next trace
// samples. The two halves are tied by s_bResetPrevious: while it is raised, the render clears the
// previous-frame target and leaves out the reprojection, and CopyFrameBuffer lowers it. In a frame
// the render therefore has to come before the copy.
static_assert(sizeof(Tolva_Reflections::TraceConstants) == 160, "the trace shader reads 160 bytes");
// Size 16 bytes, view scale 8, view offset 8, source 16 and the zero word 4 make 52; a new member
// has to be matched in the shaders.
static_assert(sizeof(Tolva_Reflections::MipConstants) == 52, "the mip passes read 52 bytes");

namespace Tolva_Apple_Reflections_Local
{
namespace
{
using Buffers = Tolva_RUVO_SharedReflectionsBuffers;
using Self = Tolva_Reflections;

// Entry 0 serves the trace and entry k the downsample into mip k, so kuMaxTracedMips must not
// exceed this count.
constexpr uint32_t kuListCount = 10;
// The position in this table is the pipeline's number: the constants below and the choice of 2, 3
// or 4 in CreateReflectionsDepth index it directly, so entries cannot be moved or removed on their
// own.
constexpr uint32_t kauPipelineHashes[Self::kuPipelineCount] = {
    Tolva_GetHashID("SSReflections_CopyPreviousFrame"),  Tolva_GetHashID("SSReflections_Unused1"),
    Tolva_GetHashID("SSReflections_DownsampleDepth2"),   Tolva_GetHashID("SSReflections_DownsampleDepth4"),
    Tolva_GetHashID("SSReflections_DownsampleDepthAny"), Tolva_GetHashID("SSReflections_Unused5"),
    Tolva_GetHashID("SSReflections_Trace"),              Tolva_GetHashID("SSReflections_DownsampleMip"),
};
constexpr uint32_t kuCopyPipeline = 0;
constexpr uint32_t kuTracePipeline = 6;
constexpr uint32_t kuMipPipeline = 7;
constexpr RUVO::Sampler::Setting kxPointSampler{2, 0};
constexpr RUVO::Sampler::Setting kxLinearSampler{6, 0};

// Null until Platform_Initialise has found a device, and again after Platform_Shutdown; the passes
// test for that before taking a buffer.
std::unique_ptr<mtl::CommandBufferRing> g_apxReflectionsCreateContexts[kuListCount];
std::unique_ptr<mtl::CommandBufferRing> g_pxCreateReflectionsDepthContext;
mtl::DynamicConstantBuffer<Self::TraceConstants> g_xReflectionsCreateCB;
// One object serves the depth, trace, mip and copy passes; each updates it through its own command
// buffer just before binding it.
mtl::DynamicConstantBuffer<Self::MipConstants> g_xReflectionsCB;

// Element (r, c) goes to r * 4 + c, so (3, 0) lands at index 12. Load reads the same layout back,
// which lets last frame's matrices be kept as plain float arrays.
void Store(Tolva_AMatrix4x4 const& rxMatrix, float afOut[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            afOut[r * 4 + c] = rxMatrix(r, c);
}

Tolva_AMatrix4x4 Load(float const afIn[16])
{
    Tolva_AMatrix4x4 xMatrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            xMatrix(r, c) = afIn[r * 4 + c];
    return xMatrix;
}

// Zero gives zero instead of infinity, so an empty size or viewing area cannot put infinities into
// the shader constants.
float Inverse(float f)
{
    return f != 0.0f ? 1.0f / f : 0.0f;
}

// Layout is width, height, 1/width, 1/height: 960 x 540 is stored as 960, 540, 0.00104, 0.00185.
void FillSize(float afOut[4], float fWidth, float fHeight)
{
    afOut[0] = fWidth;
    afOut[1] = fHeight;
    afOut[2] = Inverse(fWidth);
    afOut[3] = Inverse(fHeight);
}

// The pipeline of entry u as the pipeline manager has it now (it may have
// loaded its data again since the last frame).
mtl::Pipeline* Pipeline(uint32_t u)
{
    // u is not range-checked here, unlike in GetPipelineHash. The result can be null, which Begin
    // and DrawAndSubmit both allow for.
    return Tolva_RUVO::GetPipeline(kauPipelineHashes[u], 0);
}

// A pass writing one mip of a target: the set-up of that mip's view alone.
Tolva_RUVO_TargetSetup MipSetup(Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uMip)
{
    Tolva_RUVO_TargetSetup xSetup;
    // Only the view of uMip is attached, so a pass can sample mip uMip - 1 of the same target
    // while it writes this one.
    xSetup.m_apxColour[0] = rxTarget.GetRTV(0, uMip);
    return xSetup;
}

// Starts a recording and sets its targets. A null buffer comes back as null, so callers make one
// test for both a missing ring and a missing buffer. Whoever gets a buffer back must end and
// submit it.
mtl::CommandBuffer* Open(mtl::CommandBuffer* pxBuffer, char const* szName, Tolva_RUVO_TargetSetup const& rxSetup,
                         bool bClear)
{
    if (!pxBuffer)
        return nullptr;
    pxBuffer->BeginRecording(szName, false);
    // Passed in either case; the flag alone decides whether the target is cleared to it.
    float const afClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    pxBuffer->SubmitTargetSetup(rxSetup, bClear ? mtl::CommandBuffer::kuClearColour : 0u, afClear, false, false, false,
                                false);
    return pxBuffer;
}

// One full-screen triangle (only with its pipeline: the device refuses a
// draw without one), then the submission.
void DrawAndSubmit(mtl::CommandBuffer& rxBuffer, mtl::Pipeline const* pxPipeline, uint32_t uOrder)
{
    if (pxPipeline)
    {
        rxBuffer.CmdSetVertexRange(0, 3);
        rxBuffer.CmdDraw(1);
    }
    // Reached without a pipeline too, so a recording begun by Open is ended and submitted whether
    // or not anything was drawn.
    rxBuffer.EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, uOrder, Self::kuGPUProfileIndex);
}

void BindMipConstants(mtl::CommandBuffer& rxBuffer, uint32_t k)
{
    // Update can give null, in which case nothing is written but the buffer is still bound,
    // keeping the sequence of bindings the same. Entry k must already have been filled by
    // UpdateMipConstants.
    if (Self::MipConstants* const pxConstants = g_xReflectionsCB.Update(rxBuffer))
        *pxConstants = Self::GetMipConstants(k);
    rxBuffer.CmdBindConstantBuffer(g_xReflectionsCB);
}

// Opens the binding sequence, so it comes before any texture, constant buffer or sampler of the
// pass.
void Begin(mtl::CommandBuffer& rxBuffer, mtl::Pipeline const* pxPipeline)
{
    if (pxPipeline)
        rxBuffer.CmdSetPipeline(*pxPipeline);
    rxBuffer.CmdBeginBind(0, 0);
}

void BindTexture(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView,
                 RUVO::Sampler::Setting xSampler)
{
    // No slot is passed, so the order of the calls tells the textures apart. A missing view is
    // still bound, as null, so that the textures after it keep their places.
    rxBuffer.CmdBindTexture(pxView ? pxView->GetDeviceTexture() : nullptr, xSampler);
}

// The full render size of this frame: the largest geometry-buffer size x the
// render scale, truncated, x the current dynamic-resolution factors.
void FullRenderSize(float& rfWidth, float& rfHeight)
{
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    Tolva_RUVO_Graphics::GetRenderSize(uWidth, uHeight);
    // The product is not rounded again: a width of 1921 at a factor of 0.75 gives 1440.75.
    rfWidth = static_cast<float>(uWidth) * Tolva_RUVO_DRS::GetScaleWidth();
    rfHeight = static_cast<float>(uHeight) * Tolva_RUVO_DRS::GetScaleHeight();
}
}  // namespace
}  // namespace Tolva_Apple_Reflections_Local

void Tolva_Reflections::Platform_Initialise()
{
    using namespace Tolva_Apple_Reflections_Local;
    // The shared buffers get the address of the flag, so a rebuild or a change of scale can raise
    // it without knowing this class. It starts raised because no earlier frame exists yet.
    Tolva_RUVO_SharedReflectionsBuffers::SetBuffersChangedFlag(&s_bResetPrevious);
    s_bResetPrevious = true;
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    // Without a device the rings stay null, and Platform_Render then returns before recording
    // anything.
    if (!pxDevice)
        return;
    auto const uRender = static_cast<uint8_t>(mtl::CommandType::Render);
    uint64_t const uBytes = mtl::g_constantMemorySizes[0];
    for (std::unique_ptr<mtl::CommandBufferRing>& rpxList : g_apxReflectionsCreateContexts)
    {
        rpxList = std::make_unique<mtl::CommandBufferRing>();
        rpxList->Create("Downsize pass", *pxDevice, uBytes, mtl::kSubResourceRenderer, uRender);
    }
    // Made after all the mip rings, so when this one exists they do too; Platform_Render relies on
    // it as its sign that initialisation went through.
    g_pxCreateReflectionsDepthContext = std::make_unique<mtl::CommandBufferRing>();
    g_pxCreateReflectionsDepthContext->Create("SSReflectionsCreateDepth", *pxDevice, uBytes, mtl::kSubResourceRenderer,
                                              uRender);
}

void Tolva_Reflections::Platform_Reset() {}

void Tolva_Reflections::Platform_Shutdown()
{
    using namespace Tolva_Apple_Reflections_Local;
    for (std::unique_ptr<mtl::CommandBufferRing>& rpxList : g_apxReflectionsCreateContexts)
        rpxList.reset();
    g_pxCreateReflectionsDepthContext.reset();
    // Withdraws the pointer given in Platform_Initialise, so that later buffer changes no longer
    // reach this class's flag.
    Tolva_RUVO_SharedReflectionsBuffers::SetBuffersChangedFlag(nullptr);
}

uint32_t Tolva_Reflections::GetPipelineHash(uint32_t u)
{
    // An index past the table gives 0 instead of reading beyond it.
    return u < kuPipelineCount ? Tolva_Apple_Reflections_Local::kauPipelineHashes[u] : 0;
}

// On false both outputs are left as they were. That happens while no reflection targets exist.
bool Tolva_Reflections::Platform_GetReflectionMap(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>& rxMap,
                                                  uint32_t& ruMipCount)
{
    Tolva_RUVO_RenderTarget const* const pxTarget = Tolva_RUVO_SharedReflectionsBuffers::GetReflectionBuffer();
    if (!pxTarget)
        return false;
    rxMap = pxTarget->GetColourTexture(0);
    // Capped separately from the number of mips traced, so readers are never told of more than
    // kuMaxReportedMips.
    ruMipCount = std::min(Tolva_RUVO_SharedReflectionsBuffers::GetNumMips(), kuMaxReportedMips);
    return true;
}

namespace Tolva_Apple_Reflections_Local
{
namespace
{
// The previous-frame target still holds what the old targets saw (or
// nothing): cleared, so that the first trace reads black instead.
void ClearPreviousFrame(mtl::RUVOInterface& rxInterface, Tolva_RUVO_RenderTarget const& rxPrevious)
{
    if (mtl::CommandBuffer* const pxClear = Open(rxInterface.GetNextFreeCommandBuffer(),
                                                 "SSReflections Clear Previous Frame", rxPrevious.GetTargetSetup(), true))
    {
        // Nothing is drawn: setting the target with the clear flag is all the work this buffer
        // has.
        pxClear->EndRecording();
        rxInterface.SubmitCommandBuffer(*pxClear, Self::kuRenderOrder, Self::kuGPUProfileIndex);
    }
}

// Depth at the reflection resolution.
void CreateReflectionsDepth(Tolva_RUVO_RenderTarget const& rxDepth)
{
    float const fDivisor = Buffers::GetResolutionDivisor();
    // Divisors 2 and 4 are exact in floating point, so equality is enough to pick their own
    // pipelines; any other value, such as 1 or 3, takes the general one.
    uint32_t const uDepthPipeline = fDivisor == 2.0f ? 2 : (fDivisor == 4.0f ? 3 : 4);
    // The ring is used without a test because Platform_Render has already returned if it is null.
    if (mtl::CommandBuffer* const pxBuffer = Open(g_pxCreateReflectionsDepthContext->Next(), "SSReflectionsCreateDepth",
                                                  rxDepth.GetTargetSetup(), false))
    {
        mtl::Pipeline* const pxPipeline = Pipeline(uDepthPipeline);
        Begin(*pxBuffer, pxPipeline);
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV(), kxPointSampler);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(*pxBuffer);
        // The constants of mip 0 serve here because their source size is the full render size.
        BindMipConstants(*pxBuffer, 0);
        pxBuffer->CmdBindSampler(0, kxPointSampler);
        DrawAndSubmit(*pxBuffer, pxPipeline, Self::kuRenderOrder);
    }
}

// The trace into mip 0 from the reflection depth, the normals, the previous
// frame and the roughness.
void TraceMipZero(Tolva_RUVO_RenderTarget const& rxTarget, Tolva_RUVO_RenderTarget const& rxDepth,
                  Tolva_RUVO_RenderTarget const& rxPrevious)
{
    if (mtl::CommandBuffer* const pxBuffer =
            Open(g_apxReflectionsCreateContexts[0] ? g_apxReflectionsCreateContexts[0]->Next() : nullptr,
                 "SSR_Downsample_0", MipSetup(rxTarget, 0), false))
    {
        mtl::Pipeline* const pxPipeline = Pipeline(kuTracePipeline);
        Begin(*pxBuffer, pxPipeline);
        // The four textures must stay in this order: depth, normals, previous frame, roughness.
        // Only the previous frame is read with the linear setting.
        BindTexture(*pxBuffer, rxDepth.GetColourTexture(0), kxPointSampler);
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetMRTTargets().GetColourTexture(TOLVA_RUVO_MRT_INDEX_NORMAL),
                    kxPointSampler);
        BindTexture(*pxBuffer, rxPrevious.GetColourTexture(0), kxLinearSampler);
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetMRTTargets().GetColourTexture(TOLVA_RUVO_MRT_INDEX_BRDFROUGHNESS),
                    kxPointSampler);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(*pxBuffer);
        // The constant buffers are told apart by order as well: frame constants, then trace
        // constants, then those of mip 0.
        if (Self::TraceConstants* const pxConstants = g_xReflectionsCreateCB.Update(*pxBuffer))
            *pxConstants = Self::GetTraceConstants();
        pxBuffer->CmdBindConstantBuffer(g_xReflectionsCreateCB);
        BindMipConstants(*pxBuffer, 0);
        pxBuffer->CmdBindSampler(0, kxPointSampler);
        pxBuffer->CmdBindSampler(1, kxLinearSampler);
        DrawAndSubmit(*pxBuffer, pxPipeline, Self::kuRenderOrder);
    }
}

// Each further mip (up to uMips) from the one before.
void DownsampleMips(Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uMips)
{
    // Starts at 1 because the trace fills mip 0; with five mips k runs from 1 to 4, and with one
    // or none the loop does nothing. It must run upwards, as each mip is the source of the next.
    for (uint32_t k = 1; k < uMips; ++k)
    {
        // The prefix takes 15 characters and a 32-bit number at most 10, so with the terminator 26
        // bytes are the most needed.
        char acName[32];
        std::snprintf(acName, sizeof acName, "SSR_Downsample_%u", k);
        mtl::CommandBuffer* const pxBuffer =
            Open(g_apxReflectionsCreateContexts[k] ? g_apxReflectionsCreateContexts[k]->Next() : nullptr, acName,
                 MipSetup(rxTarget, k), false);
        if (!pxBuffer)
            continue;
        mtl::Pipeline* const pxPipeline = Pipeline(kuMipPipeline);
        Begin(*pxBuffer, pxPipeline);
        BindTexture(*pxBuffer, rxTarget.GetMipSRV(0, k - 1), kxLinearSampler);
        BindMipConstants(*pxBuffer, k);
        pxBuffer->CmdBindSampler(0, kxLinearSampler);
        DrawAndSubmit(*pxBuffer, pxPipeline, Self::kuRenderOrder);
    }
}
}  // namespace
}  // namespace Tolva_Apple_Reflections_Local

void Tolva_Reflections::Platform_Render()
{
    using namespace Tolva_Apple_Reflections_Local;
    Tolva_RUVO_RenderTarget const* const pxTarget = Buffers::GetReflectionBuffer();
    // The target is null while the shared buffers hold no mips, for example between a release and
    // a rebuild.
    if (!pxTarget || !Tolva_RUVO::GetInterface() || !g_pxCreateReflectionsDepthContext)
        return;
    Tolva_RUVO_RenderTarget const& rxTarget = *pxTarget;
    uint32_t const uMips = std::min(Buffers::GetNumMips(), kuMaxTracedMips);
    Tolva_CameraData const& rxCamera = Tolva_Render::GetFrameRenderData().m_xCamera;
    // Both updates come before any pass, since the passes copy these values while recording. The
    // trace constants also depend on s_bResetPrevious as it stands now.
    UpdateTraceConstants(rxTarget, rxCamera);
    UpdateMipConstants(rxTarget, uMips, rxCamera);

    Tolva_RUVO_RenderTarget const& rxPrevious = Buffers::GetPreviousFrameBuffer();
    Tolva_RUVO_RenderTarget const& rxDepth = Buffers::GetReflectionsDepthBuffer();
    // The flag is read but not lowered here; it stays raised until CopyFrameBuffer runs.
    if (s_bResetPrevious)
        ClearPreviousFrame(*Tolva_RUVO::GetInterface(), rxPrevious);
    // These passes share one render order, so the sequence of the calls is what states their
    // dependencies: the trace reads this depth, and the mips read the trace.
    CreateReflectionsDepth(rxDepth);
    TraceMipZero(rxTarget, rxDepth, rxPrevious);
    DownsampleMips(rxTarget, uMips);
}

// The trace's constants: last frame's pixels from this frame's (none after
// the buffers changed), view to pixels of mip 0, and the fixed settings;
// this frame's view and projection kept for the next.
void Tolva_Reflections::UpdateTraceConstants(Tolva_RUVO_RenderTarget const& rxTarget, Tolva_CameraData const& rxCamera)
{
    using namespace Tolva_Apple_Reflections_Local;
    // Clip space (-1..1, y up) to pixels (y down) of mip 0.
    float const fW = static_cast<float>(rxTarget.GetMipWidth(0));
    float const fH = static_cast<float>(rxTarget.GetMipHeight(0));
    // For a 960 x 540 mip, clip (-1, 1) becomes pixel (0, 0) and clip (1, -1) becomes (960, 540).
    // The offsets are scaled by w, so the matrix can be applied before the perspective divide.
    Tolva_AMatrix4x4 const xPixel(Tolva_AVector4(fW / 2.0f, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, -fH / 2.0f, 0.0f, 0.0f),
                                  Tolva_AVector4(0.0f, 0.0f, 1.0f, 0.0f), Tolva_AVector4(fW / 2.0f, fH / 2.0f, 0.0f, 1.0f));
    Tolva_AMatrix4x4 xInvView, xProj, xInvPixel, xInvProj, xView;
    rxCamera.GetInvViewMatrix(xInvView);
    rxCamera.GetProjectionMatrix(xProj);
    xPixel.Invert(xInvPixel);
    xProj.Invert(xInvProj);
    // The camera is asked for the inverse view, so the view itself is recovered by inverting it.
    xInvView.Invert(xView);

    TraceConstants& rxTrace = s_xTraceConstants;
    Tolva_AMatrix4x4 xReprojection;
    // Read left to right: this frame's pixel to clip, to view, to world, then through last frame's
    // view and projection back to a pixel. While the flag is raised the stored matrices do not
    // match the previous-frame image, so the product is skipped.
    if (!s_bResetPrevious)
        xReprojection = xInvPixel * xInvProj * xInvView * Load(s_afPrevView) * Load(s_afPrevProj) * xPixel;
    Store(xReprojection, rxTrace.m_afReprojection);
    // Must follow the reprojection, which still needs the old values. It is done in reset frames
    // too, so the next frame has matrices to start from.
    Store(xView, s_afPrevView);
    Store(xProj, s_afPrevProj);
    Store(xProj * xPixel, rxTrace.m_afViewToPixel);
    rxTrace.m_fNearClip = rxCamera.m_fNearClipDistance;
    rxTrace.m_fStride = static_cast<float>(Tolva_GraphicsOptions::GetSSReflectionStride());
    float const afFixed[6] = {9999.0f, 3000.0f, 1.0f, 0.81f, 200.0f, 0.3f};
    // These 24 bytes, two matrices of 64 and the two floats above make up the 160 that the trace
    // shader reads.
    std::memcpy(rxTrace.m_afFixed, afFixed, sizeof afFixed);
}

// Each traced mip's constants: its size, the viewing area's scale and
// offset in its pixels, and the size of what it is made from (the full
// render for mip 0, else the mip before).
void Tolva_Reflections::UpdateMipConstants(Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uMips, Tolva_CameraData const& rxCamera)
{
    using namespace Tolva_Apple_Reflections_Local;
    Tolva_ViewingArea const& rxArea = rxCamera.m_xViewingArea;
    // Entries from uMips upwards keep their earlier values, as no pass uses them.
    for (uint32_t k = 0; k < uMips; ++k)
    {
        MipConstants& rxMip = s_axMipConstants[k];
        float const fMipW = static_cast<float>(rxTarget.GetMipWidth(k));
        float const fMipH = static_cast<float>(rxTarget.GetMipHeight(k));
        FillSize(rxMip.m_afSize, fMipW, fMipH);
        // Adding the offset to a pixel and multiplying by this scale takes the viewing area to
        // 0..2. With a width scale of 0.5, an x offset of 0.25 and 960 pixels, the offset is -240
        // and the scale 2/480, so pixel 240 gives 0 and pixel 720 gives 2.
        rxMip.m_afViewScale[0] = 2.0f * Inverse(rxArea.m_fWidthScale * fMipW);
        rxMip.m_afViewScale[1] = 2.0f * Inverse(rxArea.m_fHeightScale * fMipH);
        rxMip.m_afViewOffset[0] = -(rxArea.m_fXOffset * fMipW);
        rxMip.m_afViewOffset[1] = -(rxArea.m_fYOffset * fMipH);
        float fSourceW = 0.0f, fSourceH = 0.0f;
        if (k == 0)
            FullRenderSize(fSourceW, fSourceH);
        else
        {
            // With mip 0 at 960 pixels wide, mip 2 gets the 480 of mip 1 here.
            fSourceW = static_cast<float>(rxTarget.GetMipWidth(k - 1));
            fSourceH = static_cast<float>(rxTarget.GetMipHeight(k - 1));
        }
        FillSize(rxMip.m_afSource, fSourceW, fSourceH);
        rxMip.m_uZero = 0;
    }
}

void Tolva_Reflections::CopyFrameBuffer()
{
    using namespace Tolva_Apple_Reflections_Local;
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    Tolva_RUVO_RenderTarget const& rxPrevious = Buffers::GetPreviousFrameBuffer();
    // The previous-frame target is only drawn to when reflections are switched on and the shared
    // targets exist.
    if (Tolva_Render::IsSystemEnabled(kuSSReflectionsSwitch) && pxInterface && Buffers::GetReflectionBuffer())
    {
        if (mtl::CommandBuffer* const pxBuffer = Open(pxInterface->GetNextFreeCommandBuffer(), "SSReflections Copy Frame",
                                                      rxPrevious.GetTargetSetup(), false))
        {
            mtl::Pipeline* const pxPipeline = Pipeline(kuCopyPipeline);
            Begin(*pxBuffer, pxPipeline);
            BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetHDRLightingTextureIndex(), kxPointSampler);
            // Uses what Platform_Render last stored for mip 0; nothing is recomputed here.
            BindMipConstants(*pxBuffer, 0);
            pxBuffer->CmdBindSampler(0, kxPointSampler);
            // Has a render order of its own, apart from the trace, which reads this same target
            // for the frame before.
            DrawAndSubmit(*pxBuffer, pxPipeline, kuCopyRenderOrder);
        }
    }
    // Lowered here and not in Platform_Render, because both the clear and the trace constants have
    // to see it raised in the same frame.
    s_bResetPrevious = false;
}

// Puts the constants and the history back to their state before a first frame. The zeroed matrices
// are not used for reprojection, since the raised flag skips it; the command rings are left alone.
void Tolva_Reflections::Test_Reset()
{
    s_bResetPrevious = true;
    s_xTraceConstants = {};
    for (MipConstants& rxMip : s_axMipConstants)
        rxMip = {};
    std::memset(s_afPrevView, 0, sizeof s_afPrevView);
    std::memset(s_afPrevProj, 0, sizeof s_afPrevProj);
}
