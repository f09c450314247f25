// This platform's half of the full-screen effect components: each pass a
// full-screen triangle on the post-processing pair, at one render order.
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"

#include "Tolva/Apple/Rendering/Tolva_Apple_FSFX_Passes.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

namespace Tolva_Apple_FSFX_Local
{
namespace
{
using FSFX = Tolva_FSFX_Components;
using Tolva_Apple_FSFX_Passes::BeginPass;
using Tolva_Apple_FSFX_Passes::BindTexture;
using Tolva_Apple_FSFX_Passes::BindView;
using Tolva_Apple_FSFX_Passes::EndPass;
using Tolva_Apple_FSFX_Passes::RenderSize;
using SRVPtr = std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>;

// A plain run of N floats and nothing else, so that sizeof is exactly 4 * N bytes (60 for
// Block<15>) and a float array can be copied straight in. The position of each float is the
// contract with the shader.
template <uint32_t N>
struct Block
{
    float m_af[N];
};

// BindConstants copies as many floats as the block's N says, whatever the length of the array it
// is given. A block size here and the array filled in the matching Platform_Render must therefore
// change together.
mtl::DynamicConstantBuffer<Block<15>> g_xBloomConstants;
mtl::DynamicConstantBuffer<Block<1>> g_xColourCorrectionConstants;
mtl::DynamicConstantBuffer<Block<4>> g_xRadialBlurPixelConstants;
// One pool for each blur direction, indexed by uDirection, since the two passes use different
// matrices. The pixel weights are the same for both and share a single pool.
mtl::DynamicConstantBuffer<Block<64>> g_axRadialBlurVertexConstants[2];
// Indexed by the component's uIndex, so kuIndexLimit, which Platform_Render tests first, must not
// exceed the two elements here and in the pixel pools below.
mtl::DynamicConstantBuffer<Block<12>> g_axTextureBlendVertexConstants[2];
mtl::DynamicConstantBuffer<Block<3>> g_axTextureBlendPixelConstants[2];
mtl::DynamicConstantBuffer<Block<12>> g_xFishEyePixelConstants;
mtl::DynamicConstantBuffer<Block<16>> g_xFishEyeVertexConstants;
mtl::DynamicConstantBuffer<Block<17>> g_xBokehPixelConstants;
mtl::DynamicConstantBuffer<Block<4>> g_xBokehVertexConstants;
// The pair that bloom's blur passes read and write in turn. Buffer 0 receives the first bloom pass
// and is also the one that the apply pass reads.
Tolva_RUVO_RenderTarget g_axBlurBuffers[2];
Tolva_RUVO_RenderTarget g_xDofRT;
// Holds two colour targets: the first blur pass of depth of field draws with both attached, and
// the second reads both and writes g_xDofRTFinal.
Tolva_RUVO_RenderTarget g_xTempRGBA16_MRT;
Tolva_RUVO_RenderTarget g_xDofRTFinal;

// A shift of 2 gives a quarter of the render size on each axis: 1920 x 1080 becomes 480 x 270.
// Creation and the memory estimate both use this description, so they stay in step.
Tolva_RUVO_SurfaceCreateInfo QuarterInfo()
{
    return Tolva_Apple_FSFX_Passes::TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB, 2);
}

// Runs at start-up and again as a resolution callback, so it drops the old targets before it makes
// new ones at the current render size.
void CreateBloomTargets()
{
    static char const* const kaszNames[2] = {"g_axBlurBuffers[0]", "g_axBlurBuffers[1]"};
    for (uint32_t u = 0; u < 2; ++u)
    {
        g_axBlurBuffers[u].DestroyTargets();
        // Without a device the test stops before CreateTarget, leaving the buffer empty and
        // printing nothing. A failure for one buffer does not stop the attempt at the other.
        if (Tolva_RUVO::GetDevice() && !g_axBlurBuffers[u].CreateTarget(0, QuarterInfo(), kaszNames[u]))
            Tolva_CommandConsole::Printf("Full-screen bloom: blur buffer %u could not be made\n", u);
    }
}

// A shift of 1 halves each axis, so 1920 x 1080 becomes 960 x 540. The format is left to the
// caller because depth of field uses float targets for its working images and an 8-bit sRGB one
// for its result.
Tolva_RUVO_SurfaceCreateInfo HalfInfo(uint32_t uChannels, uint32_t uNumeric)
{
    return Tolva_Apple_FSFX_Passes::TargetInfo(uChannels, uNumeric, 1);
}

// Like bloom's function, this serves both start-up and resolution changes. The old targets go
// first, even when there is no device to make new ones with.
void CreateBokehTargets()
{
    g_xDofRT.DestroyTargets();
    g_xTempRGBA16_MRT.DestroyTargets();
    g_xDofRTFinal.DestroyTargets();
    if (!Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo const xFloat = HalfInfo(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    bool bMade = g_xDofRT.CreateTarget(0, xFloat, "g_xDofRT");
    // The &= does not short-circuit, so every target is attempted even after one has failed, and a
    // single message covers them all.
    bMade &= g_xTempRGBA16_MRT.CreateTarget(0, xFloat, "g_xTempRGBA16_MRT");
    bMade &= g_xTempRGBA16_MRT.CreateTarget(1, xFloat, "g_xTempRGBA16_MRT");
    bMade &= g_xDofRTFinal.CreateTarget(
        0, HalfInfo(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB), "g_xDofRTFinal");
    if (!bMade)
        Tolva_CommandConsole::Printf("Depth of field: its targets could not be made\n");
}

// Takes a fresh block from the pool for this command buffer, fills it and binds it. If Update
// returns null only the copy is skipped; the bind still happens, so the binds that follow keep
// their place in the sequence.
template <uint32_t N>
void BindConstants(mtl::CommandBuffer& rxBuffer, mtl::DynamicConstantBuffer<Block<N>>& rxPool, float const* pfValues)
{
    if (Block<N>* const pxBlock = rxPool.Update(rxBuffer))
        std::memcpy(pxBlock->m_af, pfValues, sizeof pxBlock->m_af);
    rxBuffer.CmdBindConstantBuffer(rxPool);
}

// As BindConstants, the block marked for tools that look at recorded frames
// (every use marks it, so that no mark the buffer kept from an earlier use
// names it).
template <uint32_t N>
void BindMarkedConstants(mtl::CommandBuffer& rxBuffer, mtl::DynamicConstantBuffer<Block<N>>& rxPool,
                         float const* pfValues, char const* szMarker)
{
    if (Block<N>* const pxBlock = rxPool.Update(rxBuffer))
        std::memcpy(pxBlock->m_af, pfValues, sizeof pxBlock->m_af);
    // The offset is read after Update, so that the marker covers the block written for this use
    // and not the one before it.
    if (MTL::Buffer* const pxMarked = rxPool.GetBuffer())
        pxMarked->addDebugMarker(szMarker, rxPool.GetOffset(), sizeof(Block<N>));
    rxBuffer.CmdBindConstantBuffer(rxPool);
}

// The image to read from. TogglePostProcessingSetup swaps the pair: the image drawn so far is
// LatestTarget() before a toggle and Scene() after it. An effect that reads the picture while
// replacing it must toggle first, or it would sample the target it is drawing to. Ask again after
// every toggle, and do not keep the earlier result.
SRVPtr const& Scene()
{
    return Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(true);
}

// The side of the pair to draw to. An effect that toggles must then draw here, because whatever
// comes next takes this target as the current image.
Tolva_RUVO_TargetSetup const& LatestTarget()
{
    return Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true);
}
} // namespace
} // namespace Tolva_Apple_FSFX_Local

void Tolva_Apple_FSFX_Passes::RenderSize(uint32_t& ruWidth, uint32_t& ruHeight)
{
    Tolva_RUVO_Graphics::GetRenderSize(ruWidth, ruHeight);
}

// Halves each axis of the render size uShift times, rounding down, and never lets it reach zero: a
// width of 3 with a shift of 2 gives 0 and becomes 1. Passes that work out texel sizes repeat the
// same rounding and the same minimum.
Tolva_RUVO_SurfaceCreateInfo Tolva_Apple_FSFX_Passes::TargetInfo(uint32_t uChannels, uint32_t uNumeric, uint32_t uShift)
{
    uint32_t uWidth = 0, uHeight = 0;
    RenderSize(uWidth, uHeight);
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(uChannels, uNumeric);
    xInfo.m_uWidth = uWidth >> uShift ? uWidth >> uShift : 1u;
    xInfo.m_uHeight = uHeight >> uShift ? uHeight >> uShift : 1u;
    xInfo.m_bViewportDependent = true;
    return xInfo;
}

// A null view still makes a bind, falling through to the blank texture. The calls name no slot, so
// skipping one would shift every texture bound after it.
void Tolva_Apple_FSFX_Passes::BindView(mtl::CommandBuffer& rxBuffer,
                                       std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView,
                                       RUVO::Sampler::Setting xSampler)
{
    if (pxView)
        rxBuffer.CmdBindTexture(*pxView, xSampler);
    else
        BindTexture(rxBuffer, nullptr, xSampler);
}

// Falls back in two steps: a null texture becomes the blank texture, and if that is missing too,
// an empty device texture is bound. Something is bound in each case, which keeps later binds in
// their places.
void Tolva_Apple_FSFX_Passes::BindTexture(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_Resource_Texture* pxTexture,
                                          RUVO::Sampler::Setting xSampler)
{
    if (!pxTexture)
        pxTexture = Tolva_RUVO::GetBlankTextureIndex();
    if (pxTexture)
        rxBuffer.CmdBindTexture(*pxTexture, xSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

// Opens a pass and leaves the buffer ready for the caller's textures and constants. A null buffer
// gives null back, and callers then skip their binds and EndPass altogether.
mtl::CommandBuffer* Tolva_Apple_FSFX_Passes::BeginPass(mtl::CommandBuffer* pxBuffer, char const* szLabel,
                                                       Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uHash,
                                                       uint32_t uVariant, uint32_t uBindGroup)
{
    if (!pxBuffer)
        return nullptr;
    pxBuffer->BeginRecording(szLabel, false);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Nothing is to be cleared here: bloom's apply pass and the texture blend draw over the image
    // that the target already holds.
    pxBuffer->SubmitTargetSetup(rxSetup, 0, afNoClear, false, false, false, false);
    if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, uVariant))
        pxBuffer->CmdSetPipeline(*pxPipeline);
    // Opened last, so that the caller's next binds go into this group, counted from 0. Their order
    // must match what the pipeline expects.
    pxBuffer->CmdBeginBind(uBindGroup, 0);
    return pxBuffer;
}

// Takes the next free command buffer from the interface and binds into group 0. With no interface
// it passes null on, and the pass is skipped.
mtl::CommandBuffer* Tolva_Apple_FSFX_Passes::BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup,
                                                       uint32_t uHash, uint32_t uVariant)
{
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    return BeginPass(pxInterface ? pxInterface->GetNextFreeCommandBuffer() : nullptr, szLabel, rxSetup, uHash, uVariant, 0);
}

// Closes what BeginPass opened: the buffer is drawn, ended and submitted, so the caller must not
// record into it afterwards.
void Tolva_Apple_FSFX_Passes::EndPass(mtl::CommandBuffer& rxBuffer, bool bFrameConstants)
{
    if (bFrameConstants)
    {
        // Frame constants live in group 1, apart from the effect's own binds in group 0. This
        // moves the binding point, so all of the effect's binds must be made before EndPass.
        rxBuffer.CmdBeginBind(1, 0);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
    }
    // Three vertices and one instance make the full-screen triangle. No vertex buffer is bound on
    // this path.
    rxBuffer.CmdSetVertexRange(0, 3);
    rxBuffer.CmdDraw(1);
    rxBuffer.EndRecording();
    // Every pass is submitted at the same render order. Effects with several passes therefore
    // depend on submissions of equal order running in the order they were made, since each pass
    // reads what the one before it wrote.
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, Tolva_FSFX_Components::kuRenderOrder,
                                                    Tolva_FSFX_Components::kuGPUProfileIndex);
}

void Tolva_FSFX_Components::Platform_Initialise()
{
    using namespace Tolva_Apple_FSFX_Local;
    // The callbacks serve later changes of resolution; the direct calls below make the first set
    // of targets at once.
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateBokehTargets);
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateBloomTargets);
    CreateBokehTargets();
    CreateBloomTargets();
}

// Nothing needs resetting: the targets are remade when the resolution changes, and constants are
// uploaded again for each pass.
void Tolva_FSFX_Components::Platform_Reset() {}

// The targets are file-level objects that outlive the effect system, so their contents are
// released here and not left to static destruction.
void Tolva_FSFX_Components::Platform_Shutdown()
{
    using namespace Tolva_Apple_FSFX_Local;
    for (Tolva_RUVO_RenderTarget& rxTarget : g_axBlurBuffers)
        rxTarget.DestroyTargets();
    g_xDofRT.DestroyTargets();
    g_xTempRGBA16_MRT.DestroyTargets();
    g_xDofRTFinal.DestroyTargets();
}

void Tolva_FSFX_Component_SM30_Bloom::Platform_Render(float fIntensity, unsigned int) const
{
    using namespace Tolva_Apple_FSFX_Local;
    uint32_t uWidth = 0, uHeight = 0;
    RenderSize(uWidth, uHeight);
    // Must agree with QuarterInfo, because the reciprocals below are texel steps in the blur
    // buffers. A render width of 1920 gives 480 and a step of 1/480; a width of 3 gives 1, which
    // also avoids dividing by zero.
    float const fQuarterWidth = static_cast<float>(uWidth / 4 ? uWidth / 4 : 1u);
    float const fQuarterHeight = static_cast<float>(uHeight / 4 ? uHeight / 4 : 1u);
    // The order is fixed by the shader and does not follow the parameter numbers: P2 to P4 come
    // first and P1 sits at index 4. Indices 6 and 7 are the quarter-size texel steps, 8 and 9 the
    // full-size ones, and the intensity is last at 14.
    float const afConstants[15] = {m_xParams.m_afP2To4[0], m_xParams.m_afP2To4[1], m_xParams.m_afP2To4[2], 0.0f,
                                   m_xParams.m_fP1, 0.0f, 1.0f / fQuarterWidth, 1.0f / fQuarterHeight,
                                   1.0f / static_cast<float>(uWidth ? uWidth : 1u),
                                   1.0f / static_cast<float>(uHeight ? uHeight : 1u), m_xParams.m_fP5, m_xParams.m_fP6,
                                   1.0f, m_xParams.m_fP7, fIntensity};
    constexpr RUVO::Sampler::Setting kxLinear{6, 0};
    // Every bloom pass has the same shape: one source texture and the same fifteen constants, with
    // only the pipeline, source and target changing. A pass that gets no command buffer is
    // skipped, and the next one is still tried.
    auto const Pass = [&](char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uPipeline,
                          SRVPtr const& pxSource) {
        if (mtl::CommandBuffer* const pxBuffer = BeginPass(szLabel, rxSetup, kauPipelineHashes[uPipeline], 0))
        {
            BindView(*pxBuffer, pxSource, kxLinear);
            BindConstants(*pxBuffer, g_xBloomConstants, afConstants);
            EndPass(*pxBuffer);
        }
    };
    // Makes the current image readable through Scene() for the first pass. The second toggle,
    // before the apply pass, swaps back, so that bloom is added over the original image, which was
    // only read in between.
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    Pass("Tolva_RUVO_FSFX_AdvBloom_Render", g_axBlurBuffers[0].GetTargetSetup(), 0, Scene());
    BlurPass axPasses[kuMaxBlurPasses];
    uint32_t const uPasses = PlanBlurPasses(m_xParams, axPasses);
    // Each planned pass must read one buffer and write the other, and the last must leave its
    // result in buffer 0, because the apply pass reads that one whatever the number of passes.
    for (uint32_t u = 0; u < uPasses; ++u)
        Pass("Advanced Bloom", g_axBlurBuffers[axPasses[u].m_uTarget].GetTargetSetup(), axPasses[u].m_uPipeline,
             g_axBlurBuffers[axPasses[u].m_uSource].GetColourTexture(0));
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    Pass("Tolva_RUVO_FSFX_AdvBloom_Apply", LatestTarget(), kuApplyPipeline, g_axBlurBuffers[0].GetColourTexture(0));
}

void Tolva_FSFX_Component_ColourCorrection::Platform_Render(float fIntensity, unsigned int uIndex) const
{
    using namespace Tolva_Apple_FSFX_Local;
    if (uIndex >= kuIndexLimit)
        return;
    Tolva_RUVO_Resource_Texture* const pxTable =
        Tolva_RUVO_FSFX_VolumeTexture_System::GetVolumeTextureByHash(m_xParams.m_uTableHash, 16, 16, 16);
    // Leaves before the toggle. Toggling without drawing would make the other side of the pair the
    // current image, and the picture drawn so far would be lost.
    if (!pxTable)
        return;
    // The same value picks the pipeline and is uploaded as the one-float block, so the two cannot
    // disagree.
    float const fConstant = Constant(m_xParams, fIntensity);
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    if (mtl::CommandBuffer* const pxBuffer =
            BeginPass("Tolva_RUVO_FSFX_CC_Render", LatestTarget(), kauPipelineHashes[Pipeline(fConstant)], 0))
    {
        BindView(*pxBuffer, Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(false), RUVO::Sampler::Setting{0, 0});
        BindView(*pxBuffer, Scene(), RUVO::Sampler::Setting{2, 0});
        BindTexture(*pxBuffer, pxTable, RUVO::Sampler::Setting{6, 0});
        BindMarkedConstants(*pxBuffer, g_xColourCorrectionConstants, &fConstant, "Tolva_FSFX_ColourCorrectionConstants");
        EndPass(*pxBuffer);
    }
}

void Tolva_FSFX_Component_RadialBlur::Platform_Render(float fIntensity, unsigned int) const
{
    using namespace Tolva_Apple_FSFX_Local;
    // As with a missing colour table, this has to come before any toggle, so that the current
    // image stays where it is.
    if (fIntensity == 0.0f)
        return;
    float afWeights[4];
    TapWeights(m_xParams, fIntensity, afWeights);
    float const fScreenHeight = static_cast<float>(Tolva_RUVO_Graphics::GetScreenSizeParams().m_uScaledHeight);
    static char const* const kaszLabels[2] = {"Tolva_RUVO_FSFX_RB_Render", "Tolva_RUVO_FSFX_RB_Render VERT"};
    // Direction 0 comes first and direction 1, labelled VERT, second. Toggling inside the loop
    // makes the second pass read the first one's output, so the blurs build on each other and the
    // result ends in LatestTarget().
    for (uint32_t uDirection = 0; uDirection < 2; ++uDirection)
    {
        float afMatrices[64];
        TapMatrices(m_xParams, uDirection == 1, fScreenHeight, afMatrices);
        Tolva_RUVO_Graphics::TogglePostProcessingSetup();
        if (mtl::CommandBuffer* const pxBuffer = BeginPass(kaszLabels[uDirection], LatestTarget(), kuPipelineHash, 0))
        {
            BindView(*pxBuffer, Scene(), RUVO::Sampler::Setting{6, 0});
            BindMarkedConstants(*pxBuffer, g_axRadialBlurVertexConstants[uDirection], afMatrices, "Tolva_FSFX_RadialBlurTaps");
            BindMarkedConstants(*pxBuffer, g_xRadialBlurPixelConstants, afWeights, "Tolva_FSFX_RadialBlurWeights");
            EndPass(*pxBuffer);
        }
    }
}

// Does not toggle, unlike the effects that sample the scene: it draws straight onto the current
// image and leaves the mixing to the pipeline chosen for the blend mode.
void Tolva_FSFX_Component_TextureBlend::Platform_Render(float fIntensity, unsigned int uIndex) const
{
    using namespace Tolva_Apple_FSFX_Local;
    if (uIndex >= kuIndexLimit)
        return;
    float afVertex[12];
    FillVertexConstants(m_xParams, Tolva_Camera::GetPhysicalScreenAspectRatio(), afVertex);
    float afPixel[3];
    FillPixelConstants(m_xParams, fIntensity, afPixel);
    constexpr RUVO::Sampler::Setting kxSampler{5, 0};
    uint32_t const uPipeline = PipelineForBlendMode(m_xParams.m_iBlendMode);
    if (mtl::CommandBuffer* const pxBuffer =
            BeginPass("Tolva_RUVO_FSFX_TB_Render", LatestTarget(), kauPipelineHashes[uPipeline], 0))
    {
        // A negative index means no texture; BindTexture then supplies the blank one, so the pass
        // still runs with its slot filled.
        Tolva_RUVO_Resource_Texture* const pxTexture =
            m_xParams.m_iTexture >= 0 ? Tolva_RUVO::GetTextureIndex(m_xParams.m_iTexture, false) : nullptr;
        BindTexture(*pxBuffer, pxTexture, kxSampler);
        pxBuffer->CmdBindSampler(0, kxSampler);
        BindConstants(*pxBuffer, g_axTextureBlendVertexConstants[uIndex], afVertex);
        BindConstants(*pxBuffer, g_axTextureBlendPixelConstants[uIndex], afPixel);
        EndPass(*pxBuffer);
    }
}

void Tolva_FSFX_Component_SM30_FishEye::Platform_Render(float fIntensity, unsigned int) const
{
    using namespace Tolva_Apple_FSFX_Local;
    // The local scaled time goes in with the requested intensity, so the effective strength can
    // change from frame to frame while fIntensity stays the same.
    float const fEffective = EffectiveIntensity(m_xParams, fIntensity, Tolva_Timers::GetLocalScaledTime());
    float afPixel[kuPixelConstants];
    FillPixelConstants(m_xParams, fEffective, afPixel);
    Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    float const afArea[4] = {rxArea.m_fXOffset, rxArea.m_fYOffset, rxArea.m_fWidthScale, rxArea.m_fHeightScale};
    float afVertex[16];
    FillVertexConstants(m_xParams, Tolva_Camera::GetPhysicalScreenAspectRatio(), afArea, afVertex);
    // Variants 0 to 2 are accepted and anything else becomes 0, so both -1 and 5 give 0. The range
    // is tested before the cast, which would turn -1 into a huge unsigned value.
    uint32_t const uVariant = m_xParams.m_iVariant >= 0 && m_xParams.m_iVariant <= 2 ? static_cast<uint32_t>(m_xParams.m_iVariant) : 0u;
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_FSFX_FE_Render", LatestTarget(), kuPipelineHash, uVariant))
    {
        BindView(*pxBuffer, Scene(), RUVO::Sampler::Setting{6, 0});
        BindTexture(*pxBuffer,
                    m_xParams.m_iLensTexture >= 0 ? Tolva_RUVO::GetTextureIndex(m_xParams.m_iLensTexture, false) : nullptr,
                    RUVO::Sampler::Setting{6, 0});
        BindConstants(*pxBuffer, g_xFishEyeVertexConstants, afVertex);
        BindConstants(*pxBuffer, g_xFishEyePixelConstants, afPixel);
        pxBuffer->CmdBindSampler(0, RUVO::Sampler::Setting{7, 0});
        EndPass(*pxBuffer);
    }
}

// Four passes: the scene and depth go down to half size, a first blur writes two images, a second
// combines them into g_xDofRTFinal, and the last applies that to the full-size image using depth
// again.
void Tolva_FSFX_Component_Bokeh::Platform_Render(float fIntensity, unsigned int) const
{
    using namespace Tolva_Apple_FSFX_Local;
    uint32_t uWidth = 0, uHeight = 0;
    RenderSize(uWidth, uHeight);
    float afPixel[kuPixelConstants];
    // Half the render size with a minimum of 1, matching HalfInfo, so that the constants describe
    // the targets actually drawn to.
    FillPixelConstants(m_xParams, fIntensity, static_cast<float>(uWidth >> 1 ? uWidth >> 1 : 1u),
                       static_cast<float>(uHeight >> 1 ? uHeight >> 1 : 1u), 1.0f,
                       Tolva_Camera::GetCurrentCamera().m_fFarClipDistance, afPixel);
    bool const bLens = m_xParams.m_iLensTexture >= 0;
    // Stays all zero when there is no lens texture. The block is uploaded in each pass regardless,
    // so the binding layout is the same with and without a lens.
    float afVertex[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (bLens)
        FillVertexConstants(m_xParams, static_cast<float>(uWidth) / static_cast<float>(uHeight ? uHeight : 1u), afVertex);
    // bLens follows the index alone and also selects the apply pipeline. If the lookup returns
    // null, that pipeline still runs, with the blank texture in the lens slot.
    Tolva_RUVO_Resource_Texture* const pxLens = bLens ? Tolva_RUVO::GetTextureIndex(m_xParams.m_iLensTexture, false) : nullptr;
    SRVPtr const& pxDepth = Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV();
    constexpr RUVO::Sampler::Setting kxLinear{6, 0};
    constexpr RUVO::Sampler::Setting kxPoint{2, 0};
    auto const Begin = [](char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uSlot) {
        return BeginPass(szLabel, rxSetup, kaxPipelines[uSlot].m_uHash, kaxPipelines[uSlot].m_uVariant);
    };
    // Constants go in after the pass's textures, pixel block before vertex block. Keep that order
    // in all four passes.
    auto const End = [&](mtl::CommandBuffer& rxBuffer) {
        BindConstants(rxBuffer, g_xBokehPixelConstants, afPixel);
        BindConstants(rxBuffer, g_xBokehVertexConstants, afVertex);
        EndPass(rxBuffer);
    };
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    if (mtl::CommandBuffer* const pxBuffer =
            Begin("Tolva_RUVO_FSFX_Bokeh_Downsample", g_xDofRT.GetTargetSetup(), DownsamplePipeline(m_xParams)))
    {
        BindView(*pxBuffer, Scene(), kxLinear);
        BindView(*pxBuffer, pxDepth, kxPoint);
        // The null view binds the blank texture, which fills the third texture place in this pass.
        BindView(*pxBuffer, nullptr, kxLinear);
        End(*pxBuffer);
    }
    if (mtl::CommandBuffer* const pxBuffer = Begin("Tolva_RUVO_FSFX_Bokeh_BlurPass0", g_xTempRGBA16_MRT.GetTargetSetup(), 2))
    {
        BindView(*pxBuffer, g_xDofRT.GetColourTexture(0), kxLinear);
        End(*pxBuffer);
    }
    if (mtl::CommandBuffer* const pxBuffer = Begin("Tolva_RUVO_FSFX_Bokeh_BlurPass1", g_xDofRTFinal.GetTargetSetup(), 3))
    {
        BindView(*pxBuffer, g_xTempRGBA16_MRT.GetColourTexture(0), kxLinear);
        BindView(*pxBuffer, g_xTempRGBA16_MRT.GetColourTexture(1), kxLinear);
        End(*pxBuffer);
    }
    // Swaps back to the image that the downsample read. The apply pass does not bind the scene, so
    // the blurred result has to be blended over what the target already holds.
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    if (mtl::CommandBuffer* const pxBuffer =
            Begin("Tolva_RUVO_FSFX_Bokeh_Apply", LatestTarget(), ApplyPipeline(m_xParams, bLens)))
    {
        BindView(*pxBuffer, pxDepth, kxPoint);
        BindView(*pxBuffer, g_xDofRTFinal.GetColourTexture(0), kxLinear);
        BindTexture(*pxBuffer, pxLens, kxLinear);
        End(*pxBuffer);
    }
}

uint32_t Tolva_FSFX_Component_SM30_Bloom::CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo = Tolva_Apple_FSFX_Local::QuarterInfo();
    // Two buffers of equal size. The sum is done in 64 bits and held at the 32-bit maximum:
    // 3,000,000,000 for one target would make 6,000,000,000, which is reported as 4,294,967,295
    // and does not wrap to a small number.
    uint64_t const uTotal = 2u * uint64_t{rxDevice.RenderTargetSize(xInfo)};
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}

uint32_t Tolva_FSFX_Component_Bokeh::CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    using namespace Tolva_Apple_FSFX_Local;
    Tolva_RUVO_SurfaceCreateInfo xFloat = HalfInfo(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    Tolva_RUVO_SurfaceCreateInfo xFinal = HalfInfo(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    // The three float surfaces are g_xDofRT and the two colour targets of g_xTempRGBA16_MRT; the
    // fourth is g_xDofRTFinal. A target added in CreateBokehTargets must be counted here as well.
    uint64_t const uTotal = 3u * uint64_t{rxDevice.RenderTargetSize(xFloat)} + rxDevice.RenderTargetSize(xFinal);
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}

void Tolva_FSFX_System::Platform_Initialise()
{
    // Depth of field's and bloom's targets are made together; motion blur's
    // after them.
    Tolva_FSFX_Components::Platform_Initialise();
    Tolva_FSFX_Component_SM30_MotionBlur::Platform_Initialise();
}

void Tolva_FSFX_System::Platform_Reset()
{
    Tolva_FSFX_Components::Platform_Reset();
    Tolva_FSFX_Component_SM30_MotionBlur::Platform_Reset();
}

// Shuts down in the same order as initialisation, not in reverse, so neither half may rely on the
// other during shutdown.
void Tolva_FSFX_System::Platform_Shutdown()
{
    Tolva_FSFX_Components::Platform_Shutdown();
    Tolva_FSFX_Component_SM30_MotionBlur::Platform_Shutdown();
}
