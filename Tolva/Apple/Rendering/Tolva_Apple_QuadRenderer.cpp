// This platform's half of the quad renderer: the dynamic vertex buffer and
// the immutable index buffer, the 25 quad pipelines and the brightness one,
// one command buffer per render order a frame, and the render state of each
// batch. Also the menus' off-screen target "g_xGUIRenderTarget", which render
// order 3 draws into.
#include <cstring>
#include <memory>

#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_GUIMenu_RenderTargetData.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Apple_QuadRenderer_Local
{
namespace
{
using QR = Tolva_RUVO_QuadRenderer;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;

// Size of each constant block, however little is written: 8 bytes for gamma, 16 for a radial clip
// and 76 for distance-field text. The same size is given when the block is bound.
constexpr uint32_t kuConstantBytes = 512;
constexpr uint32_t kuGammaConstantSlot = 8;
constexpr RUVO::Sampler::Setting kxQuadSampler{5, 0};
constexpr RUVO::Sampler::Setting kxGlyphSampler{6, 0};
constexpr RUVO::Sampler::Setting kxBlankSampler{2, 0};
// Pipeline indices are a sum: clip set, plus kind, plus blend from 0 to 4. Untextured quads use 0
// to 4, textured 5 to 9 and distance-field text 10 to 14; with a radial clip, untextured use 15 to
// 19 and textured 20 to 24. A clipped, textured quad in mode 5 is 15 + 5 + 4 = 24, the last of the
// 25. The order of kaszPipelineNames must match.
constexpr uint32_t kuNoTexture = 0;
constexpr uint32_t kuTexture = 5;
constexpr uint32_t kuDistanceField = 10;
constexpr uint32_t kuRadialClipSet = 15;

BufferPtr g_pxVertexBuffer;
BufferPtr g_pxIndexBuffer;
// Pipelines are looked up through Tolva_RUVO and not owned here, so Shutdown only forgets the
// pointers.
mtl::Pipeline* g_auPipeline[QR::kuPipelineCount] = {};
mtl::Pipeline* g_auBrightnessTexturePipeline = nullptr;
// One open command buffer per render order; null means that order has recorded nothing yet this
// frame. Platform_SubmitFrame submits the non-null ones.
mtl::CommandBuffer* g_renderQueue[QR::kuRenderOrders] = {};
// Tells whether a slot's clip block has been written this frame. While it is false, the matching
// entry in g_xRadialClipConstants must not be bound.
bool g_bRadialClipUpdated[Tolva_Overlay_Quad_RadialClip::kiSlots] = {};
mtl::MtlBufferAndOffset g_xRadialClipConstants[Tolva_Overlay_Quad_RadialClip::kiSlots] = {};

// The menus' target and the ring that clears it.
std::unique_ptr<Tolva_RUVO_RenderTarget> g_xGUIRenderTarget;
// Separate from g_renderQueue because the clear is recorded and submitted at once in
// Platform_BeginRender, before the order's quads are submitted at the end of the frame.
std::unique_ptr<mtl::CommandBufferRing> g_pxGUIRing;
uint32_t g_uGUIRenderOrderOffset = 0;

// Blend part of a pipeline index: modes 1, 2, 3, 5; anything else none.
uint32_t BlendOf(int32_t iMode)
{
    // The result is an offset within a group of five pipelines, so it has to stay between 0 and 4.
    // Mode 5 maps to 4 because mode 4 has no pipeline of its own and falls to 0.
    switch (iMode)
    {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 5: return 4;
    default: return 0;
    }
}

mtl::MtlBufferAndOffset WriteConstants(mtl::CommandBuffer& rxBuffer, void const* pData, size_t uBytes,
                                       size_t uOffset = 0)
{
    // Allocates a whole block but copies only uBytes; the rest is not cleared. uOffset plus uBytes
    // must fit in kuConstantBytes. If there is no buffer or no host-visible contents, the copy is
    // skipped and the handle is returned as it came.
    mtl::MtlBufferAndOffset const xMemory = rxBuffer.AllocateUniformMemory(kuConstantBytes);
    if (void* const pContents = xMemory.m_pxBuffer ? xMemory.m_pxBuffer->contents() : nullptr)
        std::memcpy(static_cast<unsigned char*>(pContents) + xMemory.m_uOffset + uOffset, pData, uBytes);
    return xMemory;
}

void SetPipeline(mtl::CommandBuffer& rxBuffer, mtl::Pipeline* pxPipeline)
{
    // With a null pipeline the buffer keeps the one set before it.
    if (pxPipeline)
        rxBuffer.CmdSetPipeline(*pxPipeline);
}

// The command buffer of an order, opened on its target the first time.
mtl::CommandBuffer* OrderBuffer(uint32_t uOrder)
{
    // uOrder indexes the array unchecked, so Platform_RecordBatches tests the range first. A
    // failed attempt stores nothing, and the next call for that order tries again.
    if (g_renderQueue[uOrder])
        return g_renderQueue[uOrder];
    mtl::CommandBuffer* const pxBuffer =
        Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer() : nullptr;
    if (!pxBuffer)
        return nullptr;
    pxBuffer->BeginRecording("Tolva_RUVO_QuadRenderer::Flush", false);
    // A menu page rendered to texture lands in the menus' target, not on the
    // screen; without that target nothing of the order is shown.
    if (uOrder == QR::kuGUIRenderOrder && g_xGUIRenderTarget)
    {
        // No clear flag is passed here, so the page is drawn over the transparent image that
        // Platform_BeginRender has already cleared; the four zeros are only the required argument.
        float const afNoClear[4] = {};
        pxBuffer->SubmitTargetSetup(g_xGUIRenderTarget->GetTargetSetup(), 0, afNoClear, false, false, false, false);
    }
    else if (uOrder != QR::kuGUIRenderOrder)
        Tolva_RUVO_Graphics::SubmitGuiTargetSetup(*pxBuffer, false);
    g_renderQueue[uOrder] = pxBuffer;
    return pxBuffer;
}

void ForgetFrame()
{
    // Drops the pointers without ending or submitting anything, so recorded work must be submitted
    // first. The clip flags go with them because the clip blocks were allocated from this frame's
    // command buffers and must be written afresh.
    for (mtl::CommandBuffer*& rpxBuffer : g_renderQueue)
        rpxBuffer = nullptr;
    for (bool& rb : g_bRadialClipUpdated)
        rb = false;
}
}  // namespace
}  // namespace Tolva_Apple_QuadRenderer_Local

void Tolva_RUVO_QuadRenderer::Initialise()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    ForgetFrame();
    s_uCurrentOrderOffset = 0;
    if (!Tolva_RUVO::GetDevice())
        return;
    // Room for a whole frame of quads, four vertices each. Without a device this is never reached,
    // and the null pointer makes Platform_MapVertexBuffer return null.
    g_pxVertexBuffer.reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                           mtl::kSubResourceDynamicCommandBuffers, kuMaxQuadsPerFrame * kuQuadBytes,
                                           nullptr));
    auto pusIndices = std::make_unique<uint16_t[]>(size_t{kuMaxQuadsPerFrame} * 6);
    for (uint32_t q = 0; q < kuMaxQuadsPerFrame; ++q)
    {
        // Two triangles per quad, sharing the diagonal from corner b to corner b + 2. Quad 1 has b
        // = 4 and yields 6, 5, 4 and 7, 6, 4. Indices are 16 bits wide, so kuMaxQuadsPerFrame may
        // not exceed 16384, where the last index is 65535.
        auto const b = static_cast<uint16_t>(4 * q);
        uint16_t const ausQuad[6] = {uint16_t(b + 2), uint16_t(b + 1), b, uint16_t(b + 3), uint16_t(b + 2), b};
        std::memcpy(&pusIndices[size_t{q} * 6], ausQuad, sizeof ausQuad);
    }
    g_pxIndexBuffer.reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::IndexBuffer,
                                          mtl::kSubResourceRenderer, kuMaxQuadsPerFrame * 6 * sizeof(uint16_t),
                                          pusIndices.get()));
    for (uint32_t u = 0; u < kuPipelineCount; ++u)
        g_auPipeline[u] = Tolva_RUVO::GetPipeline(Tolva_GetHashID(QR::kaszPipelineNames[u]), 0);
    g_auBrightnessTexturePipeline = Tolva_RUVO::GetPipeline(Tolva_GetHashID(QR::kszBrightnessPipelineName), 0);
}

void Tolva_RUVO_QuadRenderer::Shutdown()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    ForgetFrame();
    g_pxVertexBuffer.reset();
    g_pxIndexBuffer.reset();
    for (mtl::Pipeline*& rpx : g_auPipeline)
        rpx = nullptr;
    g_auBrightnessTexturePipeline = nullptr;
    // The mapped address belongs to the vertex buffer just released, so it is forgotten together
    // with it.
    s_pxMappedVertexBuffer = nullptr;
}

void* Tolva_RUVO_QuadRenderer::Platform_MapVertexBuffer()
{
    // The address returned here is what Platform_RecordBatches later compares with the buffer's
    // mapping, to be sure the quads were written into it.
    return Tolva_Apple_QuadRenderer_Local::g_pxVertexBuffer ? Tolva_Apple_QuadRenderer_Local::g_pxVertexBuffer->Map()
                                                            : nullptr;
}

void Tolva_RUVO_QuadRenderer::Platform_RecordBatches(uint32_t uOrder, Tolva_RUVO_QuadBufferDesc const* pxBatches,
                                                     uint32_t uLastBatch)
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    // Quads written to host memory (no device when they were added) have no
    // buffer to be drawn from.
    if (!g_pxVertexBuffer || !g_pxIndexBuffer || uOrder >= kuRenderOrders ||
        s_pxMappedVertexBuffer != g_pxVertexBuffer->MapUnsafe())
        return;
    // Opened before the batches are looked at, so a call whose batches are all empty still starts
    // the order's command buffer.
    mtl::CommandBuffer* const pxBuffer = OrderBuffer(uOrder);
    if (!pxBuffer)
        return;
    bool bStreamBound = false;
    // uLastBatch is inclusive: 0 means one batch. The second test keeps the loop inside
    // kuMaxBatches whatever is passed.
    for (uint32_t u = 0; u <= uLastBatch && u < kuMaxBatches; ++u)
    {
        Tolva_RUVO_QuadBufferDesc const& rxBatch = pxBatches[u];
        // Empty batches are passed over without ending the loop, as later ones may hold quads.
        if (!rxBatch.m_uQuadCount)
            continue;
        // The batch's state, pipeline included, is set before the vertex and index buffers are
        // bound. Those are bound once per call, after the first batch that has quads, since the
        // batches share them.
        rxBatch.SetRenderState(pxBuffer, rxBatch.m_bBrightness);
        if (!bStreamBound)
        {
            pxBuffer->CmdSetVertexBuffer(*g_pxVertexBuffer, 0);
            pxBuffer->CmdSetIndexBuffer(*g_pxIndexBuffer);
            bStreamBound = true;
        }
        // Only the vertex range moves; the index range starts at 0 for each batch because the
        // index pattern is the same for every quad. A batch of 3 quads starting at quad 10 uses 12
        // vertices from vertex 40 and the first 18 indices, whose values 0 to 11 count from that
        // vertex.
        pxBuffer->CmdSetVertexRange(rxBatch.m_uFirstQuad * 4, rxBatch.m_uQuadCount * 4);
        pxBuffer->CmdSetIndexRange(0, rxBatch.m_uQuadCount * 6);
        pxBuffer->CmdBindSampler(0, kxQuadSampler);
        pxBuffer->CmdDraw(1);
    }
}

void Tolva_RUVO_QuadRenderer::Platform_SubmitFrame()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    // Goes through the orders upwards, and the array index is also the render order given to the
    // interface. Without an interface the recordings are still ended, but not submitted.
    for (uint32_t u = 0; u < kuRenderOrders; ++u)
    {
        if (mtl::CommandBuffer* const pxBuffer = g_renderQueue[u])
        {
            pxBuffer->EndRecording(false, true, true);
            if (Tolva_RUVO::GetInterface())
                Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, u, kuGPUProfileIndex);
        }
    }
    // Comes last so that the next frame opens new command buffers instead of recording into ones
    // already submitted.
    ForgetFrame();
}

void Tolva_RUVO_QuadBufferDesc::SetRenderState(mtl::CommandBuffer* pxBuffer, bool bBrightness) const
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    if (!pxBuffer)
        return;
    uint32_t const uBlend = BlendOf(m_iTranslucencyMode);
    // kiDistanceFieldTexture only marks the batch as text; the glyph page to bind is the index
    // inside m_xDistanceField. This branch returns early, so the radial clip and brightness
    // settings have no effect on text.
    if (m_iTextureIndex == kiDistanceFieldTexture)
    {
        Tolva_Platform_Font_DistanceFieldSettings const& x = m_xDistanceField;
        // The block is laid out by byte offset and has to agree with the shader: outline colour 0,
        // glow colour 16, page size 32, glow start and end 40, outline width 48, softening width
        // 52, glow strength and edge threshold 56, three flags 64. It begins as zeros, so a
        // feature that is off leaves zeros in its place.
        unsigned char aucBlock[kuConstantBytes] = {};
        auto const fnPut = [&aucBlock](size_t uOffset, void const* p, size_t uBytes) {
            std::memcpy(aucBlock + uOffset, p, uBytes);
        };
        if (x.m_bOutline)
        {
            fnPut(0, x.m_afOutlineColour, 16);
            fnPut(48, &x.m_fOutlineWidth, 4);
        }
        if (x.m_bGlow)
        {
            fnPut(16, x.m_afGlowColour, 16);
            float const afGlow[2] = {x.m_fGlowStart, x.m_fGlowEnd};
            fnPut(40, afGlow, 8);
        }
        float const afPage[2] = {static_cast<float>(x.m_uPageWidth), static_cast<float>(x.m_uPageHeight)};
        fnPut(32, afPage, 8);
        if (x.m_bSoftening)
            fnPut(52, &x.m_fSofteningWidth, 4);
        float const afStrength[2] = {x.m_fGlowStrength, x.m_fEdgeThreshold};
        fnPut(56, afStrength, 8);
        // Flags are written as 32-bit integers, in the order outline, softening, glow. Twelve
        // bytes from offset 64 end at 76, the length copied below.
        int32_t const aiFlags[3] = {x.m_bOutline ? 1 : 0, x.m_bSoftening ? 1 : 0, x.m_bGlow ? 1 : 0};
        fnPut(64, aiFlags, 12);
        mtl::MtlBufferAndOffset const xBlock = WriteConstants(*pxBuffer, aucBlock, 76);
        SetPipeline(*pxBuffer, g_auPipeline[kuDistanceField + uBlend]);
        pxBuffer->CmdBeginBind(0, 0);
        if (Tolva_RUVO_Resource_Texture* const pxGlyphs = Tolva_RUVO::GetTextureIndex(x.m_iTextureIndex, false))
            pxBuffer->CmdBindTexture(*pxGlyphs, kxGlyphSampler);
        pxBuffer->CmdBindConstantBuffer_Unsafe(xBlock, kuConstantBytes);
        return;
    }
    int32_t const iSlot = GetRadialClipSlot();
    // The first batch of the frame that uses a slot writes its block, and later ones bind the same
    // block, in other render orders too. A slot's parameters are therefore fixed for the frame at
    // that first use.
    if (iSlot >= 0 && !g_bRadialClipUpdated[iSlot])
    {
        float afClip[4] = {};
        // The first two outputs go into the second half of the array and the last two into the
        // first half, which is the order the constants are uploaded in.
        Tolva_Overlay_Quad_RadialClip::GetRadialClipParams(iSlot, afClip[2], afClip[3], afClip[0], afClip[1]);
        g_xRadialClipConstants[iSlot] = WriteConstants(*pxBuffer, afClip, sizeof afClip);
        g_bRadialClipUpdated[iSlot] = true;
    }
    uint32_t const uSet = iSlot >= 0 ? kuRadialClipSet : 0;
    // Clipped and unclipped quads both get a constant buffer, the slot's block or the empty one,
    // so the bind sequence after the texture is the same for both.
    auto const fnBindClipOrEmpty = [&]() {
        if (iSlot >= 0)
            pxBuffer->CmdBindConstantBuffer_Unsafe(g_xRadialClipConstants[iSlot], kuConstantBytes);
        else
            Tolva_RUVO_Graphics::BindEmptyCB(*pxBuffer);
    };
    // The range is tested before GetLoaded is asked, so an index outside the table is never looked
    // up. The video texture is accepted ahead of that, as its index is negative. Anything else
    // that is out of range or not loaded is drawn untextured.
    bool const bTextured = m_iTextureIndex == kiVideoTexture ||
                           (m_iTextureIndex >= 0 &&
                            m_iTextureIndex < static_cast<int32_t>(Tolva_Texture_Management::kuMaxTextures) &&
                            Tolva_Texture_Management::GetLoaded(m_iTextureIndex) >= 1);
    if (!bTextured)
    {
        SetPipeline(*pxBuffer, g_auPipeline[uSet + kuNoTexture + uBlend]);
        pxBuffer->CmdBeginBind(0, 0);
        // The untextured pipelines still get a texture bind, of the blank one, ahead of the clip
        // constants.
        if (Tolva_RUVO_Resource_Texture* const pxBlank = Tolva_RUVO::GetBlankTextureIndex())
            pxBuffer->CmdBindTexture(*pxBlank, kxBlankSampler);
        fnBindClipOrEmpty();
        return;
    }
    // Brightness applies to textured quads only, and its single pipeline takes no account of blend
    // mode or clip set. Gamma goes to its own slot first; the CmdBeginBind that follows starts the
    // texture and clip binds common to both cases.
    if (bBrightness)
    {
        SetPipeline(*pxBuffer, g_auBrightnessTexturePipeline);
        pxBuffer->CmdBeginBind(1, 0);
        float const afGamma[2] = {Tolva_RUVO_Graphics::GetCurrentGamma(), 0.0f};
        mtl::MtlBufferAndOffset const xGamma = WriteConstants(*pxBuffer, afGamma, sizeof afGamma);
        pxBuffer->SetUniformBindPoint(kuGammaConstantSlot);
        pxBuffer->CmdBindConstantBuffer_Unsafe(xGamma, kuConstantBytes);
    }
    else
        SetPipeline(*pxBuffer, g_auPipeline[uSet + kuTexture + uBlend]);
    pxBuffer->CmdBeginBind(0, 0);
    // The video texture (-3) is the playing full-screen movie's frame; with
    // none (yet) its index binds the blank placeholder.
    Tolva_RUVO_Resource_Texture* pxTexture = m_iTextureIndex == kiVideoTexture ? GetFullScreenFrameTextureObjC() : nullptr;
    if (!pxTexture)
        pxTexture = Tolva_RUVO::GetTextureIndex(m_iTextureIndex, false);
    if (pxTexture)
        pxBuffer->CmdBindTexture(*pxTexture, kxQuadSampler);
    fnBindClipOrEmpty();
}

// ---------------------------------------------------------------------------
// The menus' off-screen target.

namespace Tolva_Apple_QuadRenderer_Local
{
namespace
{
// Used both to create the target and to work out its memory, so the two figures agree. The size is
// fixed by the menu system and does not follow the screen resolution.
Tolva_RUVO_SurfaceCreateInfo GUITargetInfo()
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = Tolva_GUIMenu_System::kuGUIRenderTargetWidth;
    xInfo.m_uHeight = Tolva_GUIMenu_System::kuGUIRenderTargetHeight;
    xInfo.m_uDepth = 1;
    xInfo.m_bViewportDependent = false;
    xInfo.m_uCreationFlags = 0x1;
    xInfo.m_uMipCount = 1;
    xInfo.m_uDimension = 2;
    xInfo.m_uArraySize = 1;
    return xInfo;
}
}  // namespace
}  // namespace Tolva_Apple_QuadRenderer_Local

unsigned int Tolva_GUIMenu_System::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo = Tolva_Apple_QuadRenderer_Local::GUITargetInfo();
    return xDevice.RenderTargetSize(xInfo);
}

void Tolva_GUIMenu_System::Platform_InitGUIRenderToTexture()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    if (!Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo const xInfo = GUITargetInfo();
    g_xGUIRenderTarget = std::make_unique<Tolva_RUVO_RenderTarget>();
    if (!g_xGUIRenderTarget->CreateTarget(0, xInfo, "g_xGUIRenderTarget"))
        Tolva_CommandConsole::Printf("Menus: the render target of %ux%u could not be made\n", xInfo.m_uWidth,
                                     xInfo.m_uHeight);
    int const iIndex = Tolva_Texture_Management::AddTextureWithResetGroup("\\GUIMenu_Output.bmp", 2);
    // The menu output is entered as a named texture and marked loaded with 2. That passes the test
    // for at least 1 in SetRenderState, so a quad using this index is drawn textured. The range is
    // checked first because adding the texture can yield an unusable index.
    if (iIndex >= 0 && iIndex < static_cast<int>(Tolva_Texture_Management::kuMaxTextures))
        Tolva_Texture_Management::SetLoaded(iIndex, 2);
    g_pxGUIRing = std::make_unique<mtl::CommandBufferRing>();
    g_pxGUIRing->Create("GUI - render to textures", *Tolva_RUVO::GetDevice(), 16384, mtl::kSubResourceRenderer,
                        static_cast<uint8_t>(mtl::CommandType::Render));
}

void Tolva_GUIMenu_System::Platform_ShutdownGUIRenderToTexture()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    g_xGUIRenderTarget.reset();
    g_pxGUIRing.reset();
}

bool Tolva_GUIMenu_System::HasGUIRenderTarget() { return Tolva_Apple_QuadRenderer_Local::g_xGUIRenderTarget != nullptr; }

void Tolva_GUIMenu_System::Platform_BeginRender()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    // Flushed before the order changes, so quads queued earlier still go to the order they were
    // added under.
    Tolva_Render::FlushDisplay();
    if (!s_bRenderingToTexture)
        return;
    if (g_pxGUIRing && g_xGUIRenderTarget && Tolva_RUVO::GetInterface())
    {
        // The clear has its own command buffer, submitted here, while the page's quads wait until
        // Platform_SubmitFrame. At the same render order, the clear is thus submitted before them.
        // Transparent black leaves the places no menu quad covers see-through.
        mtl::CommandBuffer* const pxBuffer = g_pxGUIRing->Next();
        pxBuffer->BeginRecording("GUI - render to textures", false);
        float const afTransparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        pxBuffer->SubmitTargetSetup(g_xGUIRenderTarget->GetTargetSetup(), mtl::CommandBuffer::kuClearColour,
                                    afTransparent, false, false, false, false);
        pxBuffer->EndRecording();
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, QR::kuGUIRenderOrder, QR::kuGPUProfileIndex);
    }
    // The result tells whether the order was really set, and the offset is kept so that
    // Platform_EndRender can hand it back.
    s_bGUIOrderSet = QR::SetCurrentOrder(QR::kuGUIRenderOrder, g_uGUIRenderOrderOffset);
}

void Tolva_GUIMenu_System::Platform_EndRender()
{
    using namespace Tolva_Apple_QuadRenderer_Local;
    // Must come before the order is given back: quads still queued belong to the menu page and
    // would otherwise be drawn under the restored order.
    Tolva_Render::FlushDisplay();
    // Only an order this menu render set is given back.
    if (s_bGUIOrderSet)
    {
        // Only there to be passed to ResetCurrentOrder; its value is not read afterwards.
        uint32_t uOrder = 0;
        QR::ResetCurrentOrder(uOrder, g_uGUIRenderOrderOffset);
        s_bGUIOrderSet = false;
    }
    g_uGUIRenderOrderOffset = 0;
}

// The menus' render target as the menu system uses it. The drawing goes to
// "g_xGUIRenderTarget" through render order 3 (Platform_BeginRender), so the
// target data has no device work of its own here, and menus are never drawn
// on another thread.
bool Tolva_GUIMenu_System::Platform_InitialiseRenderTarget(int, unsigned int, unsigned int)
{
    // The previous data is deleted first, so repeated calls do not leak; deleting null is
    // harmless. The id and size arguments are ignored, and the result is always true.
    delete s_pxRenderTarget;
    s_pxRenderTarget = new Tolva_RUVO_GUIMenu_RenderTargetData();
    return true;
}

void Tolva_GUIMenu_System::Platform_BeginRenderToTarget() {}
void Tolva_GUIMenu_System::Platform_EndRenderToTarget() {}
void Tolva_GUIMenu_System::Platform_InitialiseRenderToTargetMultithreaded() {}
void Tolva_GUIMenu_System::Platform_ShutdownRenderToTargetMultithreaded() {}

// These stay empty for the same reason as the functions above, but are defined so that calls from
// the platform-independent half link.
void Tolva_RUVO_GUIMenu_RenderTargetData::Platform_SwitchToUsingRenderTarget() {}
void Tolva_RUVO_GUIMenu_RenderTargetData::Platform_SwitchToUsingPlaceHolderTexture() {}
void Tolva_RUVO_GUIMenu_RenderTargetData::Platform_SetRenderTarget(Tolva_RGBA&) {}
void Tolva_RUVO_GUIMenu_RenderTargetData::Platform_ResolveRenderTarget() {}
void Tolva_RUVO_GUIMenu_RenderTargetData::Platform_Shutdown() {}
