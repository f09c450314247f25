// This platform's half of Tolva_AmbientOcclusion: the compute and blur work,
// the once-a-frame apply pass and the two targets they write.
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"

#include <cmath>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_AmbientOcclusion_Local
{
namespace
{
using AO = Tolva_AmbientOcclusion;
// Each view this code binds, read or written, goes through this one setting.
constexpr RUVO::Sampler::Setting kxPointSampler{2, 0};

// The rings stay null until Platform_Initialise has found a device. Platform_Render takes a null
// ring as the sign that there is nothing to record into.
std::unique_ptr<mtl::CommandBufferRing> g_pxComputeList;
std::unique_ptr<mtl::CommandBufferRing> g_pxApplyList;
std::unique_ptr<mtl::CommandBufferRing> g_pxCreateFieldsList;
Tolva_RUVO_RenderTarget g_xComputeOutput;
Tolva_RUVO_RenderTarget g_xBlurOutput;

// Describes an occlusion target for both CreateTargets and CalculateRenderTargetMemoryUsage, so
// the memory figure is worked out from the same format, size and flags as the real surfaces.
Tolva_RUVO_SurfaceCreateInfo TargetInfo(uint32_t uChannels)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(uChannels, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    // This is the full render size, not the dynamic one. A change of dynamic scale therefore needs
    // no new targets: Platform_Render just dispatches over a different part of them.
    AO::GetRenderSize(xInfo.m_uWidth, xInfo.m_uHeight);
    // Both targets are written by compute passes through the views BindWritable fetches, so they
    // have to be created as shader-writable.
    xInfo.m_uCreationFlags = Tolva_RUVO_SurfaceCreateInfo::kuFlagShaderWrite;
    // Screen-sized: made again with the other screen targets on a resolution change.
    xInfo.m_bViewportDependent = true;
    return xInfo;
}

// Runs once from Platform_Initialise and again as the resolution-change callback, so it has to
// cope with targets that already exist. It drops the old pair first, then makes the new one at the
// current render size.
void CreateTargets()
{
    g_xComputeOutput.DestroyTargets();
    g_xBlurOutput.DestroyTargets();
    if (!Tolva_RUVO::GetDevice())
        return;
    // The test stops at the first failure: if the compute output cannot be made, the blur output
    // is not tried, and the one message covers both.
    if (!g_xComputeOutput.CreateTarget(0, TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16G16), "SSAO Compute Output") ||
        !g_xBlurOutput.CreateTarget(0, TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16), "SSAO Blur Output"))
        Tolva_CommandConsole::Printf("SSAO: the occlusion targets could not be made\n");
}

// Dereferences the device without a test, so callers must know there is one. Platform_Initialise
// checks before its first call.
std::unique_ptr<mtl::CommandBufferRing> MakeList(char const* szName, mtl::CommandType eType)
{
    auto pxList = std::make_unique<mtl::CommandBufferRing>();
    pxList->Create(szName, *Tolva_RUVO::GetDevice(),
                   mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                   mtl::kSubResourceRenderer, static_cast<uint8_t>(eType));
    return pxList;
}

// The bind calls name no slot, so a view's place follows from the order of calls after
// CmdBeginBind. A missing view is bound as null rather than skipped, or the views after it would
// move up one place.
void BindView(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView)
{
    if (pxView)
        rxBuffer.CmdBindTexture(*pxView, kxPointSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

// The writable counterpart of BindView, with the same null bind to hold the place. The local
// shared pointer keeps the view alive for the length of the bind call.
void BindWritable(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_RenderTarget const& rxTarget)
{
    if (std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> const pxView = rxTarget.GetUAV(0))
        rxBuffer.CmdBindTexture(*pxView, kxPointSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

// Records both passes into one buffer, compute first, because the blur reads what the compute pass
// wrote. A pass whose pipeline is missing is left out, but the recording is still closed, so the
// caller can submit the buffer either way.
void RecordComputeAndBlur(mtl::CommandBuffer& rxBuffer, uint32_t uWidth, uint32_t uHeight)
{
    rxBuffer.BeginRecording("SSAO Compute", false);
    if (mtl::Pipeline* const pxCompute = Tolva_RUVO::GetPipeline(AO::kuComputePipeline, 0))
    {
        rxBuffer.CmdSetPipeline(*pxCompute);
        rxBuffer.CmdBeginBind(0, 0);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
        // The order here is normals, depth, then the output, and it has to stay in step with what
        // the compute shader expects.
        BindView(rxBuffer, Tolva_RUVO_Graphics::GetMRTTargets().GetColourTexture(TOLVA_RUVO_MRT_INDEX_NORMAL));
        BindView(rxBuffer, Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV());
        BindWritable(rxBuffer, g_xComputeOutput);
        // The size is passed in pixels with the group size beside it, not as a number of groups.
        rxBuffer.CmdDispatch2D(uWidth, uHeight, AO::kuComputeGroupSize, AO::kuComputeGroupSize);
    }
    if (mtl::Pipeline* const pxBlur = Tolva_RUVO::GetPipeline(AO::kuBlurPipeline, 0))
    {
        rxBuffer.CmdSetPipeline(*pxBlur);
        rxBuffer.CmdBeginBind(0, 0);
        // This is the target the pass above wrote through its writable view, now bound for
        // reading.
        BindView(rxBuffer, g_xComputeOutput.GetColourTexture(0));
        BindWritable(rxBuffer, g_xBlurOutput);
        rxBuffer.CmdDispatch2D(uWidth, uHeight, AO::roviz_uBlurTileSize, AO::roviz_uBlurTileSize);
    }
    rxBuffer.EndRecording();
}

// Draws the blurred occlusion over the lit scene. It reads g_xBlurOutput, so its buffer has to
// follow the one from RecordComputeAndBlur.
void RecordApply(mtl::CommandBuffer& rxBuffer)
{
    rxBuffer.BeginRecording("Apply AO", false);
    float const afColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clear flags 0: the lit scene is kept and darkened in place.
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afColour, false, false, false, true);
    if (mtl::Pipeline* const pxApply = Tolva_RUVO::GetPipeline(AO::kuApplyPipeline, 0))
    {
        rxBuffer.CmdSetPipeline(*pxApply);
        rxBuffer.CmdBeginBind(0, 0);
        BindView(rxBuffer, g_xBlurOutput.GetColourTexture(0));
        // Three vertices with no vertex buffer bound: one triangle, whose positions the vertex
        // shader has to produce itself.
        rxBuffer.CmdSetVertexRange(0, 3);
        rxBuffer.CmdDraw(1);
    }
    rxBuffer.EndRecording();
}
}  // namespace
}  // namespace Tolva_Apple_AmbientOcclusion_Local

void Tolva_AmbientOcclusion::Platform_Initialise()
{
    using namespace Tolva_Apple_AmbientOcclusion_Local;
    // Without a device the rings stay null, and Platform_Render then returns at its first test.
    if (!Tolva_RUVO::GetDevice())
        return;
    g_pxComputeList = MakeList("SSAO Compute", mtl::CommandType::Compute);
    g_pxApplyList = MakeList("Apply SSAO", mtl::CommandType::Render);
    g_pxCreateFieldsList = MakeList("Create Obscurance Fields", mtl::CommandType::Compute);
    // The callback covers later resolution changes; the direct call after it makes the first pair
    // of targets.
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateTargets);
    CreateTargets();
}

// Once the rings are gone, a late Platform_Render returns early instead of touching the destroyed
// targets.
void Tolva_AmbientOcclusion::Platform_Shutdown()
{
    using namespace Tolva_Apple_AmbientOcclusion_Local;
    g_pxComputeList.reset();
    g_pxApplyList.reset();
    g_pxCreateFieldsList.reset();
    g_xComputeOutput.DestroyTargets();
    g_xBlurOutput.DestroyTargets();
}

// Records and submits the occlusion work on each call, but the apply pass at most once per frame
// number. The two go out as separate buffers, each with its own render order.
void Tolva_AmbientOcclusion::Platform_Render()
{
    using namespace Tolva_Apple_AmbientOcclusion_Local;
    if (!Tolva_GraphicsOptions::s_xCurrentOptions.m_bAmbientOcclusion || !g_pxComputeList || !g_pxApplyList)
        return;
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    uint32_t uWidth = 0, uHeight = 0;
    // Read afresh on each call, so a new dynamic scale takes effect with the next dispatch.
    GetDynamicResolutionSize(uWidth, uHeight);
    mtl::CommandBuffer& rxCompute = *g_pxComputeList->Next();
    RecordComputeAndBlur(rxCompute, uWidth, uHeight);
    // Without an interface the buffer is recorded and closed but goes nowhere.
    if (pxInterface)
        pxInterface->SubmitCommandBuffer(rxCompute, kuComputeRenderOrder, kuComputeGPUProfileIndex);

    // A second call in the same frame must not darken the scene twice.
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (uFrame == ls_uLastFrame)
        return;
    // Noted before the apply pass is recorded, so the frame counts as done even when there is no
    // interface to submit to.
    ls_uLastFrame = uFrame;
    mtl::CommandBuffer& rxApply = *g_pxApplyList->Next();
    RecordApply(rxApply);
    if (pxInterface)
        pxInterface->SubmitCommandBuffer(rxApply, kuApplyRenderOrder, kuApplyGPUProfileIndex);
}

// Adds up the two surfaces from their descriptions alone, so it can be asked before the targets
// exist.
uint32_t Tolva_AmbientOcclusion::CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    using namespace Tolva_Apple_AmbientOcclusion_Local;
    Tolva_RUVO_SurfaceCreateInfo xCompute = TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16G16);
    Tolva_RUVO_SurfaceCreateInfo xBlur = TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16);
    return rxDevice.RenderTargetSize(xCompute) + rxDevice.RenderTargetSize(xBlur);
}

void Tolva_AmbientOcclusion::GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight)
{
    Tolva_RUVO_Graphics::GetRenderSize(ruWidth, ruHeight);
}

// Scales the full render size by the current dynamic factors and rounds down to whole pixels. A
// width of 1921 at a scale of 0.75 gives 1440.75, so 1440. Rounding down keeps the dispatch inside
// the target for scales up to 1.
void Tolva_AmbientOcclusion::GetDynamicResolutionSize(uint32_t& ruWidth, uint32_t& ruHeight)
{
    uint32_t uWidth = 0, uHeight = 0;
    GetRenderSize(uWidth, uHeight);
    ruWidth = static_cast<uint32_t>(std::floor(Tolva_RUVO_DRS::GetScaleWidth() * static_cast<float>(uWidth)));
    ruHeight = static_cast<uint32_t>(std::floor(Tolva_RUVO_DRS::GetScaleHeight() * static_cast<float>(uHeight)));
}

void Tolva_AmbientOcclusion::FillObscuranceConstants(bool bLargeTiles, uint32_t uFieldCount,
                                                     Tolva_ObscuranceConstants& rxOut)
{
    uint32_t uWidth = 0, uHeight = 0;
    GetDynamicResolutionSize(uWidth, uHeight);
    // The tile counts are left as fractions. With small tiles, 1280 by 720 gives 40 across and
    // 22.5 down, so a partly covered last row counts as half a tile.
    float const fTilesX = static_cast<float>(uWidth) / (bLargeTiles ? 64.0f : 32.0f);
    float const fTilesY = static_cast<float>(uHeight) / 32.0f;
    Tolva_AMatrix4x4 xProjection;
    Tolva_Camera::GetProjectionMatrix(xProjection);
    // Half a tile's width in view space at unit depth. With 40 tiles and a projection term of 1 it
    // is 1/40, or 0.025. The vertical term below is negative because tile rows count downwards
    // while view space points up.
    float const a = 1.0f / (fTilesX * xProjection(0, 0));
    float const b = -1.0f / (fTilesY * xProjection(1, 1));
    // The first four values are scales, the last four offsets. In the 40-tile example the
    // horizontal offsets are -41 * 0.025 = -1.025 and -39 * 0.025 = -0.975. They lie 0.05 apart,
    // which is one tile of the 40 that span -1 to 1.
    float const afValues[8] = {a, b, a, b, (-1.0f - fTilesX) * a, (-1.0f - fTilesY) * b, (1.0f - fTilesX) * a,
                               (1.0f - fTilesY) * b};
    for (int i = 0; i < 8; ++i)
        rxOut.m_afTileFrustum[i] = afValues[i];
    rxOut.m_uFieldCount = uFieldCount;
}
