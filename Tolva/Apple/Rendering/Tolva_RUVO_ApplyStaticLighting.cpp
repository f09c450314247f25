/*
 * Lights the scene from reflection probes: the sky's pixels first, then each cube-map volume from
 * the highest index down to volume 0, and last a separate specular pass when there is a reflection
 * map. The stencil buffer ties the draws together: a box first marks its pixels, then lights the
 * marked ones and claims them, so that no later box takes them. The cube maps, bounding boxes and
 * meshes are file-level data, filled when a chunk is read and indexed by volume number. Render
 * reads them through the volume count, which stays zero until every cube map has loaded.
 */
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"

#include <cstring>
#include <vector>

#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

// Set by the constructor and cleared by the destructor of the same object.
Tolva_RUVO_ApplyStaticLighting* Tolva_RUVO_ApplyStaticLighting::m_pxInstance = nullptr;

namespace Tolva_RUVO_ApplyStaticLighting_Local
{
namespace
{
using ASL = Tolva_RUVO_ApplyStaticLighting;
// Each volume owns eight corners in the shared vertex buffer, and one list of 36 indices, twelve
// triangles, serves them all.
constexpr uint32_t kuCubeCorners = 8;
constexpr uint32_t kuCubeIndexCount = 36;
constexpr uint32_t kuCubemapSlot = 5;
constexpr uint32_t kuReflectionSlot = 6;
constexpr RUVO::Sampler::Setting kxReflectionSampler{6, 0};
constexpr RUVO::Sampler::Setting kxCubemapSampler{0, 0};
constexpr RUVO::Sampler::Setting kxTargetSampler{2, 0};
constexpr float kfSpecularScale = 0.2f;
constexpr uint16_t kuCubemapFormat = 1286;

// Buffers are handed to the deferred deleter rather than deleted on the spot.
struct BufferDeleter
{
    void operator()(mtl::Buffer* pxBuffer) const { mtl::DeferredDeleteResource::PtrDeleter()(pxBuffer); }
};
using BufferPtr = std::unique_ptr<mtl::Buffer, BufferDeleter>;

// The volumes' platform data.
uint32_t g_uNumCubeMaps = 0;
// Runs parallel to g_axCubemapBoundingBoxes and to the system's own volumes: the same index names
// the same volume in all three. An entry can be null when there was no device.
std::shared_ptr<Tolva_RUVO_Resource_Texture> g_apCubemapArrayTextures[Tolva_PBRCubemapVolume_System::kuMaxVolumes];
Tolva_Bounding_Box g_axCubemapBoundingBoxes[Tolva_PBRCubemapVolume_System::kuMaxVolumes];
BufferPtr g_pxVertexBuffer;
BufferPtr g_pxIndexBuffer;

// The renderer's blocks and the reflection map the last pass chose.
mtl::DynamicConstantBuffer<ASL::Constants> g_xConstants;
mtl::DynamicConstantBuffer<ASL::SpecularConstants> g_xSpecularConstants;
// Written by Render and read by ApplySpecular, so that both use the same map. Holding a reference
// keeps the map alive between the two; null when the last pass had none.
std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> s_uLastReflectionMapIndex;

// A template because it serves both the child buffer and the specular pass's own buffer. On false
// the buffer keeps whatever pipeline it had, so the caller must skip its draw.
template <class B>
bool SetPipeline(B& rxBuffer, uint32_t uHash, uint32_t uVariant)
{
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, uVariant);
    if (!pxPipeline)
        return false;
    rxBuffer.CmdSetPipeline(*pxPipeline);
    return true;
}

void SetStage(mtl::ChildCommandBuffer& rxChild, ASL::Stage eStage)
{
    Tolva_RUVO_DepthStencilState const xState = ASL::GetStageState(eStage);
    rxChild.SetDepthStencilState(xState);
    rxChild.SetStencilRef(xState.m_uStencilReference);
    // The sky is a full-screen triangle and not a box, so culling and winding are left as they are
    // for it.
    if (eStage != ASL::kSky)
    {
        rxChild.SetCullMode(ASL::GetStageCullMode(eStage));
        rxChild.SetWinding(MTL::Winding::Clockwise);
    }
}

// One draw with the pipeline; none when the renderer data lacks it.
uint32_t Draw(mtl::ChildCommandBuffer& rxChild, uint32_t uHash, uint32_t uVariant)
{
    if (!SetPipeline(rxChild, uHash, uVariant))
        return 0;
    rxChild.CmdDraw(1);
    return 1;
}
}  // namespace
}  // namespace Tolva_RUVO_ApplyStaticLighting_Local

// Rows follow the values of Stage, so the two must be kept in step. Bit 0x20 means "inside the
// current box" and 0x40 "already lit". A pixel at 0x00 that passes the first row becomes 0x20, and
// the lighting draw makes it 0x60. The next box's marking then fails on 0x40 and zeroes 0x20,
// leaving 0x40, so that box cannot light it. The sky row takes pixels with 0x04 set and gives them
// 0x40, which shuts out every box.
Tolva_RUVO_DepthStencilState Tolva_RUVO_ApplyStaticLighting::GetStageState(Stage eStage)
{
    using CF = MTL::CompareFunction;
    using SO = MTL::StencilOperation;
    struct Row
    {
        CF eDepth;
        uint8_t uReference, uRead, uWrite;
        SO eStencilFail, eDepthFail, ePass;
        CF eStencil;
    };
    static constexpr Row kaxRows[] = {
        {CF::Greater, 0x60, 0x40, 0x20, SO::Zero, SO::Zero, SO::Replace, CF::NotEqual},
        {CF::LessEqual, 0x60, 0x20, 0x40, SO::Keep, SO::Keep, SO::Replace, CF::Equal},
        {CF::Greater, 0x60, 0x20, 0x40, SO::Keep, SO::Keep, SO::Replace, CF::Equal},
        {CF::Always, 0x44, 0x04, 0x40, SO::Keep, SO::Keep, SO::Replace, CF::Equal},
    };
    // A stage beyond the last falls back to the sky's row instead of reading past the table.
    Row const& rx = kaxRows[eStage <= kSky ? eStage : kSky];
    Tolva_RUVO_DepthStencilState xState;
    xState.m_uDepthTestEnable = 1;
    // Depth is tested but not written, so the scene's own depth stays as it was for later draws.
    xState.m_uDepthWriteEnable = 0;
    xState.m_uDepthCompareFunction = static_cast<uint8_t>(rx.eDepth);
    xState.m_uStencilEnable = 1;
    xState.m_uStencilReadMask = rx.uRead;
    xState.m_uStencilWriteMask = rx.uWrite;
    xState.m_uStencilReference = rx.uReference;
    // Front and back faces get the same operations, so the culling of a stage can change without
    // touching the stencil logic.
    xState.m_uFrontStencilFail = xState.m_uBackStencilFail = static_cast<uint8_t>(rx.eStencilFail);
    xState.m_uFrontDepthFail = xState.m_uBackDepthFail = static_cast<uint8_t>(rx.eDepthFail);
    xState.m_uFrontDepthStencilPass = xState.m_uBackDepthStencilPass = static_cast<uint8_t>(rx.ePass);
    xState.m_uFrontStencilCompare = xState.m_uBackStencilCompare = static_cast<uint8_t>(rx.eStencil);
    return xState;
}

// Only kOutside draws the front faces. The other box stages draw the back ones, which are still
// ahead of the eye when it stands within the box, where the front faces would be behind it.
MTL::CullMode Tolva_RUVO_ApplyStaticLighting::GetStageCullMode(Stage eStage)
{
    return eStage == kOutside ? MTL::CullMode::Back : MTL::CullMode::Front;
}

void Tolva_RUVO_ApplyStaticLighting::GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight)
{
    float const fScale = Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale;
    uint32_t const uIndex = Tolva_RUVO_DRS::GetCurrentIndex();
    ruWidth = static_cast<uint32_t>(static_cast<float>(static_cast<uint32_t>(
                                        fScale * static_cast<float>(Tolva_RUVO_Graphics::GetMaxMRTWidth()))) *
                                    Tolva_RUVO_DRS::GetScaleWidth(uIndex));
    ruHeight = static_cast<uint32_t>(static_cast<float>(static_cast<uint32_t>(
                                         fScale * static_cast<float>(Tolva_RUVO_Graphics::GetMaxMRTHeight()))) *
                                     Tolva_RUVO_DRS::GetScaleHeight(uIndex));
}

// Turns tiles of 16 pixels into view-space offsets at unit depth. For 1920x1080 there are 120 by
// 67.5 tiles; with a one-over-tangent of 1 and an aspect of 16/9, both scales are 1/67.5, about
// 0.0148. The first and last x are then -121/67.5 and -119/67.5, one scale either side of the left
// edge at -1.778. Neither size may be zero, as both are divided by.
void Tolva_RUVO_ApplyStaticLighting::FillConstants(float fReflectionMapIndex, uint32_t uWidth, uint32_t uHeight,
                                                   Constants& rxOut)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fTilesX = static_cast<float>(uWidth) / 16.0f;
    float const fTilesY = static_cast<float>(uHeight) / 16.0f;
    float const fC = rxCamera.m_fOneOverTanHalfVerticalFOV;
    float const fCOverA = fC / rxCamera.m_fAspectRatio;
    float const fSX = 1.0f / (fTilesX * fCOverA);
    float const fSY = 1.0f / (fTilesY * fC);
    rxOut.m_fReflectionMapIndex = fReflectionMapIndex;
    rxOut.m_fSpecularScale = Tolva_RUVO_ApplyStaticLighting_Local::kfSpecularScale;
    rxOut.m_fFarClipMinus50 = rxCamera.m_fFarClipDistance - 50.0f;
    rxOut.m_uOne = 1;
    rxOut.m_afTileScale[0] = rxOut.m_afTileScaleAgain[0] = fSX;
    rxOut.m_afTileScale[1] = rxOut.m_afTileScaleAgain[1] = fSY;
    rxOut.m_afFirstTile[0] = (-1.0f - fTilesX) * fSX;
    rxOut.m_afFirstTile[1] = (-1.0f - fTilesY) * fSY;
    rxOut.m_afLastTile[0] = (1.0f - fTilesX) * fSX;
    rxOut.m_afLastTile[1] = (1.0f - fTilesY) * fSY;
    rxOut.m_uOneToo = 1;
}

// Without a device the specular ring stays null and ApplySpecular returns at once; Render does not
// depend on it.
Tolva_RUVO_ApplyStaticLighting::Tolva_RUVO_ApplyStaticLighting()
{
    m_pxInstance = this;
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        m_pxSpecularList = std::make_unique<mtl::CommandBufferRing>();
        m_pxSpecularList->Create("ApplySpecular", *pxDevice,
                                 mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Medium)], 24,
                                 static_cast<uint8_t>(mtl::CommandType::Render));
    }
}

Tolva_RUVO_ApplyStaticLighting::~Tolva_RUVO_ApplyStaticLighting()
{
    // Cleared only if still this object, so that destroying an old one does not unregister a newer
    // one.
    if (m_pxInstance == this)
        m_pxInstance = nullptr;
}

// Records into the child buffer that deferred shading provides and does nothing without it. Sky,
// boxes and volume 0 go into that buffer in this order, and the specular pass goes into one of its
// own.
void Tolva_RUVO_ApplyStaticLighting::Render()
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    mtl::ChildCommandBuffer* const pxChild =
        Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kApplyStaticLighting);
    // Zeroed before the test below, so that a frame with no child buffer counts no draws.
    m_uLastDraws = 0;
    if (!pxChild)
        return;
    mtl::ChildCommandBuffer& rxChild = *pxChild;

    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> pxMap;
    uint32_t uMapIndex = 0;
    bool const bReflections = Tolva_Render::IsSystemEnabled(kuReflectionsSwitch) && !Tolva_Render::IsWireframe();
    // The call may leave something in pxMap even when it returns false, so the line below keeps
    // the map only if bMap holds.
    bool const bMap = bReflections && Tolva_Reflections::Platform_GetReflectionMap(pxMap, uMapIndex) && pxMap;
    s_uLastReflectionMapIndex = bMap ? pxMap : nullptr;
    // Variant 0 of each pipeline reads the reflection map and variant 1 does without. The same
    // value decides at the end whether the specular pass runs.
    uint32_t const uVariant = bMap ? 0 : 1;

    uint32_t uWidth = 0, uHeight = 0;
    GetRenderSize(uWidth, uHeight);
    Tolva_RUVO_TargetSetup const& rxSetup = Tolva_RUVO_Graphics::GetHDRLightingTargetSetup();
    if (Tolva_RUVO_ViewportState const* const pxViewport =
            rxSetup.m_apxColour[0] ? rxSetup.m_apxColour[0]->GetViewport(Tolva_RUVO_DRS::GetCurrentIndex()) : nullptr)
    {
        // A copy, since the scissor is narrowed for this pass and the target's own viewport must
        // not change.
        Tolva_RUVO_ViewportState xViewport = *pxViewport;
        Tolva_RUVO_Graphics::PlatformProject_NarrowScissorToScope(xViewport, uWidth);
        rxChild.CmdSetViewportState(xViewport);
    }

    rxChild.CmdBeginBind(0, 0);
    if (Constants* const pxConstants = g_xConstants.Update(rxChild))
        FillConstants(static_cast<float>(uMapIndex), uWidth, uHeight, *pxConstants);
    rxChild.CmdBindConstantBuffer(g_xConstants);
    if (bMap)
    {
        rxChild.SetTextureBindPoint(kuReflectionSlot);
        Tolva_RUVO_Resource_Texture const* const pxBlack = Tolva_RUVO::GetBlackBlankTextureIndex();
        // In a frame where the resolution changed, black stands in for the reflection map; if
        // there is no black texture, the map itself is bound. Either way the slot that variant 0
        // reads is filled.
        if (Tolva_GraphicsOptions::s_bResolutionChanged && pxBlack)
            rxChild.CmdBindTexture(*pxBlack, kxReflectionSampler);
        else
            rxChild.CmdBindTexture(*pxMap, kxReflectionSampler);
    }
    rxChild.CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
    rxChild.CmdBindSampler(0, kxReflectionSampler);

    // The sky's pixels: a full-screen triangle.
    rxChild.CmdSetIndexRange(0, 0);
    rxChild.CmdSetVertexRange(0, 3);
    if (SetPipeline(rxChild, kuSkyPipeline, uVariant))
    {
        // The sky goes first because its stage sets the "already lit" bit, which makes the boxes
        // pass over those pixels.
        SetStage(rxChild, kSky);
        rxChild.CmdDraw(1);
        ++m_uLastDraws;
    }

    // The volumes, highest first: each pixel keeps the first that lights it.
    Tolva_Vector_3 const& xEye = Tolva_Camera::GetCurrentCamera().m_xPosition;
    // The test comes before the decrement, so three volumes run as 2, 1, 0, and a count of zero
    // ends at once without wrapping.
    for (uint32_t u = g_uNumCubeMaps; u-- > 0;)
    {
        Tolva_PBRCubemapVolume const* const pxVolume = Tolva_PBRCubemapVolume_System::GetVolume(u);
        // The meshes are null when the chunk was read without a device.
        if (!pxVolume || !g_pxVertexBuffer || !g_pxIndexBuffer)
            continue;
        // An eye within the box makes the visibility test unnecessary, and also picks the pipeline
        // and the stage used to light the box below.
        bool const bInside = pxVolume->Contains(xEye);
        if (!bInside && !Tolva_Visibility_System::IsAABBVisible(g_axCubemapBoundingBoxes[u], true, true))
            continue;
        rxChild.CmdBeginBind(0, 0);
        rxChild.SetTextureBindPoint(kuCubemapSlot);
        if (Tolva_RUVO_Resource_Texture const* const pxCube = Tolva_RUVO_PBRCubemapVolume_Helper::GetCubemapArrayIndex(int(u)))
            rxChild.CmdBindTexture(*pxCube, kxCubemapSampler);
        rxChild.CmdSetVertexBuffer(*g_pxVertexBuffer, 0);
        rxChild.CmdSetIndexBuffer(*g_pxIndexBuffer);
        // Volume 0 covers the whole screen with one triangle instead of a box, so it needs no
        // marking draw. Being index 0, it comes last.
        if (u == 0)
        {
            rxChild.CmdSetIndexRange(0, 0);
            rxChild.CmdSetVertexRange(0, 3);
            m_uLastDraws += Draw(rxChild, kuWorldPipeline, uVariant);
            continue;
        }
        // All the boxes share the index list, so the first vertex selects the box: volume 3 uses
        // corners 24 to 31.
        rxChild.CmdSetVertexRange(kuCubeCorners * u, kuCubeCorners);
        rxChild.CmdSetIndexRange(0, kuCubeIndexCount);
        // With no marking pipeline the lighting draw is skipped too, since it would test marks
        // that this box had not made.
        if (!SetPipeline(rxChild, kuStencilPassPipeline, uVariant))
            continue;
        SetStage(rxChild, kMarkVolume);
        rxChild.CmdDraw(1);
        ++m_uLastDraws;
        if (!SetPipeline(rxChild, bInside ? kuInsidePipeline : kuVolumePipeline, uVariant))
            continue;
        SetStage(rxChild, bInside ? kInside : kOutside);
        rxChild.CmdDraw(1);
        ++m_uLastDraws;
    }
    if (uVariant == 0)
        ApplySpecular(uMapIndex);
}

// A full-screen pass into the lighting target, recorded in its own command buffer and submitted at
// its own render order. It reads the map that Render stored, so it must be called after that
// choice is made.
void Tolva_RUVO_ApplyStaticLighting::ApplySpecular(uint32_t uReflectionMapIndex)
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    if (!m_pxSpecularList)
        return;
    mtl::CommandBuffer* const pxBuffer = m_pxSpecularList->Next();
    if (!pxBuffer)
        return;
    mtl::CommandBuffer& rxBuffer = *pxBuffer;
    rxBuffer.BeginRecording("Apply Specular", false);
    float const afColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afColour, false, false, false, true);
    rxBuffer.SetUniformBindPoint(1);
    if (SpecularConstants* const pxConstants = g_xSpecularConstants.Update(rxBuffer))
        *pxConstants = SpecularConstants{static_cast<float>(uReflectionMapIndex), kfSpecularScale};
    rxBuffer.CmdBindConstantBuffer(g_xSpecularConstants);
    rxBuffer.SetUniformBindPoint(5);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
    Tolva_RUVO_RenderTarget const& rxMRT = Tolva_RUVO_Graphics::GetMRTTargets();
    // Two of the scene's colour targets feed the pass; one that does not exist is passed over.
    for (uint32_t uSlot : {5u, 6u})
        if (std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxTarget = rxMRT.GetColourTexture(uSlot))
            rxBuffer.CmdBindTexture(*pxTarget, kxTargetSampler);
    if (s_uLastReflectionMapIndex)
        rxBuffer.CmdBindTexture(*s_uLastReflectionMapIndex, kxReflectionSampler);
    rxBuffer.CmdSetVertexRange(0, 3);
    // Without the pipeline nothing is drawn, but the buffer is still ended, and submitted if there
    // is an interface.
    if (SetPipeline(rxBuffer, kuSpecularPipeline, 0))
        rxBuffer.CmdDraw(1);
    rxBuffer.EndRecording(false, true, true);
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, kuSpecularRenderOrder, kuSpecularGPUProfileIndex);
}

// ---------------------------------------------------------------------------
// The volumes' platform data.

Tolva_RUVO_Resource_Texture const* Tolva_RUVO_PBRCubemapVolume_Helper::GetCubemapArrayIndex(int iVolume)
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    // -1 stands for volume 0. Anything lower is rejected by the signed test, and an index past the
    // count or an entry with no texture gets the blank cube map. With three maps, -1 gives the
    // first and 3 gives the blank.
    uint32_t const uVolume = iVolume == -1 ? 0u : static_cast<uint32_t>(iVolume);
    if (iVolume >= -1 && uVolume < g_uNumCubeMaps && g_apCubemapArrayTextures[uVolume])
        return g_apCubemapArrayTextures[uVolume].get();
    return Tolva_RUVO::GetBlankCubemapTextureIndex();
}

uint32_t Tolva_RUVO_PBRCubemapVolume_Helper::GetNumCubeMaps()
{
    return Tolva_RUVO_ApplyStaticLighting_Local::g_uNumCubeMaps;
}

// The pointer leads into the static array, whose boxes are rewritten by the next chunk; null for
// an index past the count.
Tolva_Bounding_Box const* Tolva_RUVO_PBRCubemapVolume_Helper::GetBoundingBox(uint32_t uVolume)
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    return uVolume < g_uNumCubeMaps ? &g_axCubemapBoundingBoxes[uVolume] : nullptr;
}

// The volumes themselves must already be in place, since their number and box matrices are used
// here. Reads the cube maps in volume order, then builds the bounds and the mesh. When it returns
// false, no volume is left for Render to draw.
bool Tolva_PBRCubemapVolume_System::Platform_ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int)
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    // Old data goes first, so that each early return below leaves a count of zero.
    Platform_DestroyData();
    uint32_t const uVolumes = GetNumVolumes();
    if (uVolumes > kuMaxVolumes)
        return false;
    // Words the platform data carries and nothing reads.
    uint32_t uPairs = 0;
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // Not every stream knows its length. If this one does not, the checks made ahead are skipped
    // and a short read shows up in the number of bytes returned.
    bool const bKnown = uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft;
    // Three pairs mean 28 bytes to skip: two words for each and one more. The length check works
    // in 64 bits, as a count of 0x20000000 would come to only 4 in 32 bits. The bytes left are
    // asked for again, after the count itself has been read.
    if (rxStream.Read(sizeof uPairs, &uPairs) != sizeof uPairs ||
        (bKnown && uint64_t(uPairs) * 8 + 4 > rxStream.GetBytesLeft()) ||
        rxStream.Skip(uPairs * 8u + 4u) != uPairs * 8u + 4u)
    {
        Tolva_CommandConsole::Printf("Cube-map volumes: the platform words are cut short; refused\n");
        return false;
    }
    uint64_t const uImageBytes = GetCubemapImageBytes();
    if (bKnown && uImageBytes * uVolumes > rxStream.GetBytesLeft())
    {
        Tolva_CommandConsole::Printf("Cube-map volumes: %u cube maps of %llu bytes run past the chunk; refused\n",
                                     uVolumes, static_cast<unsigned long long>(uImageBytes));
        return false;
    }
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    // The low byte is the channel format and the high byte the numeric one: 1286 splits into 6 and
    // 5.
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(kuCubemapFormat & 0xFF, kuCubemapFormat >> 8);
    xInfo.m_uWidth = xInfo.m_uHeight = s_uWidth;
    xInfo.m_uMipCount = s_uNumMips;
    xInfo.m_uFaces = 6;
    // All the cube maps have the same size, so one buffer is reused for each in turn.
    std::vector<unsigned char> aucImage(static_cast<size_t>(uImageBytes));
    for (uint32_t u = 0; u < uVolumes; ++u)
    {
        if (rxStream.Read(static_cast<unsigned int>(aucImage.size()), aucImage.data()) != aucImage.size())
        {
            Tolva_CommandConsole::Printf("Cube-map volumes: cube map %u is cut short; refused\n", u);
            // Needed although the count is still zero: the cube maps made before this one already
            // hold textures.
            Platform_DestroyData();
            return false;
        }
        // Without a device the image has still been read, so the stream stays in step; the entry
        // stays null and look-ups give the blank cube map.
        if (Tolva_RUVO::GetDevice())
            g_apCubemapArrayTextures[u] =
                Tolva_RUVO::CreateTexture(xInfo, aucImage.data(), static_cast<uint32_t>(aucImage.size()));
    }
    // Set only once every cube map has been read, so a partial load is never visible through the
    // count.
    g_uNumCubeMaps = uVolumes;

    // Each box's corners in the world: the mesh its stencil pass draws.
    std::vector<Tolva_Vector_3> axCorners(size_t(kuCubeCorners) * uVolumes);
    Tolva_Vector_3 const* const pxCube = Tolva_DeferredShading::GetCubeVertices();
    for (uint32_t u = 0; u < uVolumes; ++u)
    {
        float const* m = s_xVolumes[u].m_afBox;
        Tolva_Bounding_Box& rxBox = g_axCubemapBoundingBoxes[u];
        // An inside-out box, with each minimum above its maximum, so that the first corner added
        // sets all six sides.
        rxBox = Tolva_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
        for (uint32_t c = 0; c < kuCubeCorners; ++c)
        {
            Tolva_Vector_3 const& p = pxCube[c];
            // The corner is a row vector times the matrix, with the translation in elements 12 to
            // 14. If m[0] is 10, m[12] is 5 and the other terms for x are zero, a corner at x = 1
            // lands at 15.
            Tolva_Vector_3 const xWorld(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                                        p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                                        p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
            axCorners[size_t(kuCubeCorners) * u + c] = xWorld;
            rxBox.Expand(xWorld);
        }
    }
    // The corners are already in world space, so one vertex buffer holds every box and no matrix
    // is needed for each draw.
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        g_pxVertexBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::VertexBuffer, 24,
                                               static_cast<uint32_t>(axCorners.size() * sizeof(Tolva_Vector_3)),
                                               axCorners.data()));
        g_pxIndexBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::IndexBuffer, 24,
                                              kuCubeIndexCount * sizeof(uint16_t),
                                              Tolva_DeferredShading::GetCubeIndices()));
    }
    return true;
}

void Tolva_PBRCubemapVolume_System::Platform_DestroyData()
{
    using namespace Tolva_RUVO_ApplyStaticLighting_Local;
    // Walks the whole array and not just up to the count, because a load that stops halfway leaves
    // textures behind while the count is still zero.
    for (std::shared_ptr<Tolva_RUVO_Resource_Texture>& rpxTexture : g_apCubemapArrayTextures)
        rpxTexture.reset();
    // The box meshes go with the volumes: kept, they would outlive the device
    // that made them.
    g_pxVertexBuffer.reset();
    g_pxIndexBuffer.reset();
    g_uNumCubeMaps = 0;
}
