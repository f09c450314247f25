// The environment renderer on the Metal device layer: loading the
// environment's buffers, the six command-buffer lists and pipelines, and the
// strip hooks of Tolva_Environment_Renderer.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <type_traits>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_ShaderHash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Apple_Environment_Renderer_Local
{
namespace
{
using Renderer = Tolva_RUVO_Environment_Renderer;
using Front = Tolva_Environment_Renderer;
using Material = Tolva_MaterialResponse const*;
using Setting = RUVO::Sampler::Setting;

// The two profile numbers are passed to SubmitCommandBuffer with the finished buffer. The three
// water command buffers share one number; the transparent pass has its own.
constexpr uint32_t kuProfileTransparent = 15;
constexpr uint32_t kuProfileWater = 17;
// Added to the shader variation key when the first material's mode word is 3. It has to match the
// key the pipeline stores its variations under.
constexpr uint64_t kuModeWord3Bit = 1ull << 43;
// Sampler settings are named by where they are bound. Only the light-map setting has a non-zero
// second value.
constexpr Setting kxSamplerOpaque{13, 0};
constexpr Setting kxSamplerStrip{5, 0};
constexpr Setting kxSamplerPoint{2, 0};
constexpr Setting kxSamplerLinear{6, 0};
constexpr Setting kxSamplerShadow{15, 0};
constexpr Setting kxSamplerCube{10, 0};
constexpr Setting kxSamplerWater{9, 0};
constexpr Setting kxSamplerShadowAlpha{7, 0};
constexpr Setting kxSamplerLightMap{6, 2};
// The irradiance texture has a fixed bind point, set explicitly before the bind so that it does
// not depend on how many textures were bound earlier.
constexpr uint32_t kuIrradianceBindPoint = 17;
// Largest buffer piece read at once: a buffer's memory grows only with the
// bytes that actually arrive.
constexpr uint64_t kuReadPiece = 1u << 20;

// The recording state of the pass the calling thread records.
struct PassState
{
    // The buffer for transparent, shadow and water strips. The water cleanup points it at each new
    // command buffer in turn, and the bind hooks follow it. Null means there is nothing to record
    // into.
    mtl::CommandBuffer* m_pxPrimary = nullptr;
    // The two child buffers come from the links and are only borrowed: this code records into them
    // and neither begins, ends nor submits them.
    mtl::ChildCommandBuffer* m_pxOpaqueChild = nullptr;
    mtl::ChildCommandBuffer* m_pxDecalChild = nullptr;
    // The last pipeline recorded, used to skip repeated sets. It describes one command buffer
    // only, so whoever moves on to another buffer must set the pipeline again or null this field.
    mtl::Pipeline* m_pxCurrentPipeline = nullptr;
    // Whether the last strip handled by Platform_PerStripRender was a decal. A change forces a new
    // choice of pipeline.
    bool m_bRenderDecals = false;
    // Set once the water setup has really opened its command buffer. The setup also returns true
    // when there is no water, so the cleanup needs this flag to tell the two cases apart.
    bool m_bWaterBegun = false;
};
// One state for each thread, so passes can be recorded in parallel. It also means that the setup,
// strip and cleanup calls of one pass must run on the same thread.
thread_local PassState g_xPass;

// Entries of the link table may be null, so the small helpers below test each one before the call
// and supply a fallback or do nothing.
Tolva_RUVO_EnvironmentLinks const& Links() { return Renderer::GetLinks(); }

// An unlinked getter gives 0, which selects the first transparent pipeline and the first pair of
// decal pipelines.
uint32_t BlendMode(Tolva_MaterialResponse const& rxMaterial)
{
    return Links().m_pfnGetBlendMode ? Links().m_pfnGetBlendMode(rxMaterial) : 0;
}

// An unlinked getter gives 0, so the extra bit of the variation key stays clear.
uint32_t ModeWord(Tolva_MaterialResponse const& rxMaterial)
{
    return Links().m_pfnGetModeWord ? Links().m_pfnGetModeWord(rxMaterial) : 0;
}

bool IsDecalMaterial(Tolva_MaterialResponse const& rxMaterial) { return (rxMaterial.m_uFlags & 1u) != 0; }
// Tested by the water surface and depth-only loops, which walk the visible strips themselves.
bool MustNotRender(Tolva_MaterialResponse const& rxMaterial) { return rxMaterial.m_uRenderMode == 2; }
// Bit 7 of the flags decides whether a water strip is drawn a second time, in the depth-only pass.
bool WaterWritesDepth(Tolva_MaterialResponse const& rxMaterial) { return (rxMaterial.m_uFlags & 0x80u) != 0; }

// Passes null through, so a missing engine texture becomes a missing device texture instead of a
// crash.
mtl::Texture const* DeviceTexture(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    return pxTexture ? pxTexture->GetDeviceTexture() : nullptr;
}

mtl::Texture const* Blank() { return DeviceTexture(Tolva_RUVO::GetBlankTextureIndex()); }
// A linked texture, blank when not linked or missing.
mtl::Texture const* Linked(Tolva_RUVO_EnvironmentLinks::TextureGetter pfnTexture)
{
    // The getter runs at each bind and its result is not kept, so a target made again after a
    // resolution change is picked up by the next pass.
    mtl::Texture const* const pxTexture = pfnTexture ? pfnTexture() : nullptr;
    return pxTexture ? pxTexture : Blank();
}

// The texture in one of a material's slots (blank for an empty slot).
mtl::Texture const* SlotTexture(Material pxMaterial, uint32_t uSlot, bool bCubemap)
{
    // A null material counts as an empty slot. The water surface relies on this for strips without
    // a second material: it still binds a texture there, and the textures after it keep their
    // places.
    if (!pxMaterial || uSlot >= Tolva_MaterialResponse::kuNumTextures || pxMaterial->m_aiTextureSlots[uSlot] == -1)
        return bCubemap ? DeviceTexture(Tolva_RUVO::GetBlankCubemapTextureIndex()) : Blank();
    return DeviceTexture(Tolva_RUVO::GetTextureIndex(pxMaterial->m_aiTextureSlots[uSlot], bCubemap));
}

// The level's irradiance texture (its first irradiance hash), blank when the
// texture manager does not know it.
mtl::Texture const* IrradianceTexture()
{
    // An empty hash list and an unknown hash both end as index -1 and give the blank texture.
    std::vector<unsigned int> const& rxHashes = Front::s_xIrradianceTextureHashes;
    int const iIndex = rxHashes.empty() ? -1 : Tolva_Texture_Management::FindTexture(rxHashes[0]);
    return iIndex < 0 ? Blank() : DeviceTexture(Tolva_RUVO::GetTextureIndex(iIndex, false));
}

using Commands = Tolva_RUVO_EnvironmentCommands;
// Wraps either kind of buffer so that links and hooks take one type. Exactly one of the two
// pointers is set, and Visit hands the concrete buffer to a generic lambda.
Commands Of(mtl::CommandBuffer& rxBuffer) { return {&rxBuffer, nullptr}; }
Commands Of(mtl::ChildCommandBuffer& rxChild) { return {nullptr, &rxChild}; }
// The child wins when there is one. The result is null when neither pointer is set, which happens
// when a strip hook runs without a successful setup, so callers test it.
mtl::BindingCommands* Binding(Commands const& rxCommands)
{
    if (rxCommands.m_pxChild)
        return rxCommands.m_pxChild;
    return rxCommands.m_pxBuffer;
}

// Leaves the texture bind point at 1, not at its earlier value. Textures bound afterwards without
// a new bind point continue from there, so the setups call this last.
void BindIrradiance(mtl::BindingCommands& rxBuffer)
{
    rxBuffer.SetTextureBindPoint(kuIrradianceBindPoint);
    rxBuffer.CmdBindTexture(IrradianceTexture(), kxSamplerLightMap);
    rxBuffer.SetTextureBindPoint(1);
}

// Calls a link that needs only the command buffer. With a null link nothing is bound.
void Bind(void (*pfnBind)(Commands const&), Commands const& rxCommands)
{
    if (pfnBind)
        pfnBind(rxCommands);
}

// pxSecond may be null here, as a strip need not have a second material. The 0 is the constant
// group handed on to the material system.
void SetDualMaterialConstants(Commands const& rxBuffer, Material pxFirst, Material pxSecond)
{
    if (Links().m_pfnSetDualMaterialConstants)
        Links().m_pfnSetDualMaterialConstants(rxBuffer, 0, pxFirst, pxSecond);
}

// bUseSecond is true for the water surface and false for the reflection and depth-only strips,
// which go through Platform_RenderWaterStrip.
void BindWaterProperties(Commands const& rxBuffer, Material pxFirst, Material pxSecond, bool bUseSecond)
{
    if (Links().m_pfnBindWaterPropertiesConstants)
        Links().m_pfnBindWaterPropertiesConstants(rxBuffer, pxFirst, pxSecond, bUseSecond);
}

// Called at the end of each opaque, decal or transparent setup, so the first strip of a pass does
// not start with the lighting left by the pass before.
void ClearSphericalHarmonics()
{
    if (Links().m_pfnClearSphericalHarmonics)
        Links().m_pfnClearSphericalHarmonics();
}

// The shader variation of a material pair on the current pipeline.
void BindVariation(mtl::BindingCommands& rxBuffer, Material pxFirst, Material pxSecond)
{
    // The key joins the shader hashes of both materials, and mode word 3 of the first adds bit 43.
    // The variation is looked up on the current pipeline, so SetPipeline must come first; with no
    // pipeline set nothing is bound.
    uint64_t uKey = CombineShaderHashes(pxFirst, pxSecond, false, true);
    if (pxFirst && ModeWord(*pxFirst) == 3)
        uKey |= kuModeWord3Bit;
    if (g_xPass.m_pxCurrentPipeline)
        g_xPass.m_pxCurrentPipeline->BindShaderVariation(&rxBuffer, uKey);
}

// Keeps the record in g_xPass in step with what the buffer holds. A null pipeline is ignored and
// leaves the earlier one in force, so a failed pipeline lookup does not clear the state.
void SetPipeline(mtl::BindingCommands& rxBuffer, mtl::Pipeline* pxPipeline)
{
    if (!pxPipeline || pxPipeline == g_xPass.m_pxCurrentPipeline)
        return;
    rxBuffer.CmdSetPipeline(*pxPipeline);
    g_xPass.m_pxCurrentPipeline = pxPipeline;
}

// A template because the draw is made on the concrete buffer type. Callers that hold a Commands
// pick the primary or the child first. The index and vertex buffers must already be bound, as only
// the ranges are set here.
template <class B>
void DrawStrip(B& rxBuffer, Tolva_EnvironmentRenderer_Strip const& rxStrip, Setting xSampler)
{
    rxBuffer.CmdBindSampler(0, xSampler);
    rxBuffer.CmdSetIndexRange(rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount);
    rxBuffer.CmdSetVertexRange(rxStrip.m_uFirstVertex, rxStrip.m_uVertexCount);
    rxBuffer.CmdDraw(1);
}

// The command buffer strips of a render type are recorded into.
Commands PassBuffer(uint32_t uType)
{
    if (uType == Front::TOLVA_ENV_RENDER_OPAQUE && g_xPass.m_pxOpaqueChild)
        return Of(*g_xPass.m_pxOpaqueChild);
    if (uType == Front::TOLVA_ENV_RENDER_DECALS && g_xPass.m_pxDecalChild)
        return Of(*g_xPass.m_pxDecalChild);
    return {g_xPass.m_pxPrimary, nullptr};
}

// Recording is ended even without an interface to submit to, so the buffer is not left open.
// uOrder places it among the other command buffers, whatever the order of the calls.
void Submit(mtl::CommandBuffer& rxBuffer, uint32_t uOrder, uint32_t uProfile)
{
    rxBuffer.EndRecording();
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, uOrder, uProfile);
}

// Without a target setup the buffer is still begun, and recording can go on. The callers pass 0 as
// clear flags, since they draw over an image or depth that earlier passes filled.
void OpenPass(mtl::CommandBuffer& rxBuffer, char const* szLabel, Tolva_RUVO_TargetSetup const* pxTargets,
              uint32_t uClearFlags)
{
    rxBuffer.BeginRecording(szLabel, false);
    float const afClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (pxTargets)
        rxBuffer.SubmitTargetSetup(*pxTargets, uClearFlags, afClear, false, false, false, true);
}

// Update gives memory for this command buffer, the value is copied in, and the block is bound at
// the running bind point. The caller has to open the right bind beforehand.
template <class T>
void BindBlock(mtl::CommandBuffer& rxBuffer, T const& xValue)
{
    mtl::DynamicConstantBuffer<T> xBlock;
    if (T* const pxCopy = xBlock.Update(rxBuffer))
        *pxCopy = xValue;
    rxBuffer.CmdBindConstantBuffer(xBlock);
}

// Binds a water strip's buffers when they differ from the last strip's.
struct BufferTracker
{
    // No loaded strip can name buffer 0xFFFFFFFF, because a strip's buffer number must be below a
    // 32-bit count. The first strip therefore binds both buffers. Each command buffer needs a new
    // tracker, as bindings do not carry over.
    uint32_t m_uIndexBuffer = 0xFFFFFFFFu;
    uint32_t m_uVertexBuffer = 0xFFFFFFFFu;
    void Use(Tolva_EnvironmentRenderer_Strip const& rxStrip)
    {
        // The assignment inside the call remembers the number and passes it on. The transparent
        // type is used because PassBuffer sends it to the primary, so g_xPass.m_pxPrimary must
        // already be the buffer being recorded.
        if (rxStrip.m_uIndexBuffer != m_uIndexBuffer)
            Front::Platform_BindIndexBuffer(m_uIndexBuffer = rxStrip.m_uIndexBuffer, Front::TOLVA_ENV_RENDER_TRANSPARENT);
        if (rxStrip.m_uVertexBuffer != m_uVertexBuffer)
            Front::Platform_BindVertexBuffer(m_uVertexBuffer = rxStrip.m_uVertexBuffer,
                                             Front::TOLVA_ENV_RENDER_TRANSPARENT, 0);
    }
};

// Null means that the link is missing or the material is not known. The water loops skip a strip
// whose first material is null, but accept a null second one.
Material Resolve(uint32_t uHash) { return Links().m_pfnResolveMaterial ? Links().m_pfnResolveMaterial(uHash) : nullptr; }

// ---------------------------------------------------------------------------
// Reading the environment chunk.

bool Refuse(char const* szWhat, unsigned long long uA = 0, unsigned long long uB = 0)
{
    char acText[160];
    std::snprintf(acText, sizeof acText, szWhat, uA, uB);
    Tolva_CommandConsole::Printf("Environment: chunk refused: %s\n", acText);
    return false;
}

bool ReadCounts(Tolva_RecordReader& rxIn, std::vector<uint32_t>& rxCounts)
{
    uint32_t uCount = 0;
    // The room test comes before the resize, so a damaged count is refused instead of asking for a
    // huge allocation.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    rxCounts.resize(uCount);
    for (uint32_t& ru : rxCounts)
        rxIn.Read(ru);
    // The reads in the loop are not tested one by one; the reader's state afterwards tells whether
    // one of them failed.
    return rxIn.IsOk();
}

bool ReadBytes(Tolva_RecordReader& rxIn, std::vector<unsigned char>& rxBytes, uint64_t uSize)
{
    rxBytes.clear();
    // Takes at most 1 MiB at a time: a size of 2.5 MiB is read as 1, 1 and 0.5 MiB. A size of 0
    // reads nothing and succeeds. On failure the vector holds a partial result that must not be
    // used.
    while (rxBytes.size() < uSize)
    {
        uint64_t const uPiece = std::min<uint64_t>(uSize - rxBytes.size(), kuReadPiece);
        size_t const uOld = rxBytes.size();
        rxBytes.resize(uOld + uPiece);
        if (!rxIn.ReadBytes(rxBytes.data() + uOld, static_cast<unsigned int>(uPiece)))
            return false;
    }
    return true;
}

// Every index a strip draws, added to its first vertex, must name a vertex of its
// vertex buffer: the device reads through them unchecked.
bool IndicesStayInTheirVertexBuffers(uint32_t uIndexBuffer, std::vector<unsigned char> const& rxIndexBytes,
                                     std::vector<Tolva_EnvironmentRenderer_Strip> const& rxStrips,
                                     std::vector<uint32_t> const& rxStripsByIndexBuffer,
                                     std::vector<uint32_t> const& rxVertexCounts)
{
    // The strip numbers are sorted by index buffer, so a binary search finds the first strip of
    // this buffer and the loop stops at the first strip of another. A buffer that no strip uses
    // passes at once.
    auto xFirst = std::lower_bound(rxStripsByIndexBuffer.begin(), rxStripsByIndexBuffer.end(), uIndexBuffer,
                                   [&rxStrips](uint32_t uStrip, uint32_t uBuffer) { return rxStrips[uStrip].m_uIndexBuffer < uBuffer; });
    for (auto xIt = xFirst; xIt != rxStripsByIndexBuffer.end() && rxStrips[*xIt].m_uIndexBuffer == uIndexBuffer; ++xIt)
    {
        Tolva_EnvironmentRenderer_Strip const& rxStrip = rxStrips[*xIt];
        uint16_t usHighest = 0;
        for (uint32_t u = 0; u < rxStrip.m_uIndexCount; ++u)
        {
            uint16_t usIndex = 0;
            // Copied byte by byte because the vector holds raw bytes, not 16-bit values. The range
            // was tested against the buffer's count earlier, so this read stays inside the vector.
            std::memcpy(&usIndex, rxIndexBytes.data() + (size_t(rxStrip.m_uFirstIndex) + u) * Renderer::kuIndexBytes, sizeof usIndex);
            usHighest = std::max(usHighest, usIndex);
        }
        // With first vertex 100 and highest index 49 the strip reaches vertex 149, so its vertex
        // buffer needs at least 150. A strip without indices draws nothing and is skipped: its
        // first vertex may lie right at the end of the buffer. The sum is 64-bit so it cannot
        // wrap.
        if (rxStrip.m_uIndexCount != 0 &&
            uint64_t(rxStrip.m_uFirstVertex) + usHighest >= rxVertexCounts[rxStrip.m_uVertexBuffer])
            return Refuse("strip %llu draws vertex %llu, past its vertex buffer", *xIt,
                          uint64_t(rxStrip.m_uFirstVertex) + usHighest);
    }
    return true;
}

// Reads the buffers back to back from the stream, one for each count, and appends them to rxOut in
// that order, so a buffer's place in rxOut is the number the strips use. The optional check sees
// the bytes before a device buffer is made from them.
bool MakeBuffers(Tolva_RecordReader& rxIn, std::vector<uint32_t> const& rxCounts, uint32_t uElementBytes,
                 mtl::ResourceType eType, std::vector<Renderer::BufferPtr>& rxOut,
                 std::function<bool(uint32_t, std::vector<unsigned char> const&)> const& rxCheck = {})
{
    std::vector<unsigned char> axBytes;
    for (uint32_t const uCount : rxCounts)
    {
        uint64_t const uSize = uint64_t(uCount) * uElementBytes;
        if (!ReadBytes(rxIn, axBytes, uSize))
            return Refuse("a buffer of %llu bytes is cut short", uSize);
        // The size of rxOut is the number of the buffer now being read, since each earlier count
        // added exactly one entry. The check reports its own failure.
        if (rxCheck && !rxCheck(static_cast<uint32_t>(rxOut.size()), axBytes))
            return false;
        // An empty buffer keeps its place as a null entry, otherwise later buffers would move down
        // and strips would draw from the wrong one. The bind hooks skip null entries.
        if (uSize == 0)
        {
            rxOut.emplace_back();
            continue;
        }
        auto* const pxBuffer = new mtl::Buffer(*Tolva_RUVO::GetDevice(), eType, Renderer::kuSubResourceType,
                                               static_cast<uint32_t>(uSize), axBytes.data());
        // Stored before the test below, so that the owning pointer also releases a buffer whose
        // memory could not be had.
        rxOut.emplace_back(pxBuffer);
        if (!pxBuffer->GetMTLBuffer())
            return Refuse("no memory for a buffer of %llu bytes", uSize);
    }
    return true;
}
} // namespace
}  // namespace Tolva_Apple_Environment_Renderer_Local

// Releases through the device layer's deferred delete instead of a plain delete, because the GPU
// may still be reading a buffer when the level that owned it goes.
void Tolva_RUVO_EnvironmentBufferDeleter::operator()(mtl::Buffer* pxBuffer) const
{
    mtl::DeferredDeleteResource::PtrDeleter()(pxBuffer);
}

// ---------------------------------------------------------------------------
// Links to the material side.

Tolva_RUVO_EnvironmentLinks Tolva_RUVO_Environment_Renderer::MaterialLinks()
{
    using System = Tolva_RUVO_MaterialResponse_System;
    using Commands = Tolva_RUVO_EnvironmentCommands;
    using Material = Tolva_MaterialResponse const*;
    Tolva_RUVO_EnvironmentLinks xLinks;
    // The links take either kind of command buffer. Visit calls the generic lambda with the
    // concrete one, and B names that type for the material system's template.
    xLinks.m_pfnSetDualMaterialConstants = [](Commands const& rxCommands, uint32_t uGroup, Material pxFirst,
                                              Material pxSecond) {
        rxCommands.Visit([&](auto& rxBuffer) {
            using B = std::remove_reference_t<decltype(rxBuffer)>;
            System::SetDualMaterialConstants<B>(rxBuffer, uGroup, pxFirst, pxSecond, nullptr, nullptr);
        });
    };
    // The callback parameters are fixed by the link table; the material pointers go on unchanged
    // and may be null.
    xLinks.m_pfnBindWaterPropertiesConstants = [](Commands const& rxCommands, Material pxFirst, Material pxSecond,
                                                  bool bUseSecond) {
        rxCommands.Visit([&](auto& rxBuffer) { System::BindWaterPropertiesConstants(rxBuffer, pxFirst, pxSecond, bUseSecond); });
    };
    xLinks.m_pfnBindUVAnimationConstants = [](Commands const& rxCommands, Material pxMaterial) {
        rxCommands.Visit([&](auto& rxBuffer) { System::UpdateAndBindUVAnimationParams(rxBuffer, pxMaterial, nullptr, nullptr); });
    };
    xLinks.m_pfnGetBlendMode = [](Tolva_MaterialResponse const& rxMaterial) -> uint32_t { return rxMaterial.GetBlendMode(); };
    xLinks.m_pfnGetModeWord = [](Tolva_MaterialResponse const& rxMaterial) -> uint32_t { return rxMaterial.GetModeWord(); };
    // A lookup by hash at the time of each call, so strips store hashes and not pointers to
    // materials.
    xLinks.m_pfnResolveMaterial = [](uint32_t uHash) -> Material { return Tolva_MaterialResponse_System::GetMaterial(uHash); };
    return xLinks;
}

Tolva_RUVO_EnvironmentLinks Tolva_RUVO_Environment_Renderer::DefaultLinks()
{
    using Commands = Tolva_RUVO_EnvironmentCommands;
    using Graphics = Tolva_RUVO_Graphics;
    // Starts from the material links and adds the graphics, fog, lighting and reflection ones. An
    // entry that nobody fills keeps its default, and the code that uses it falls back to a blank
    // texture or skips the step.
    Tolva_RUVO_EnvironmentLinks xLinks = MaterialLinks();
    // The graphics set-up: its blocks at the pass's running bind point, the
    // refraction copy, the lit-image and scene-depth targets and the views
    // of the spare and depth targets (asked for at each pass: a resolution
    // change makes them again).
    xLinks.m_pfnBindFrameConstants = [](Commands const& rxCommands) {
        rxCommands.Visit([](auto& rxBuffer) { Graphics::BindSSFrameConstantsCB(rxBuffer); });
    };
    xLinks.m_pfnBindEmptyConstants = [](Commands const& rxCommands) {
        rxCommands.Visit([](auto& rxBuffer) { Graphics::BindEmptyCB(rxBuffer); });
    };
    xLinks.m_pfnCopyHDRColourToRefraction = &Graphics::CopyHDRColourToRefractionTexture;
    xLinks.m_pfnFinishEffectsAndRenderParticles = &Tolva_PFX_System::FinishEffectsAndRenderParticles;
    // Only the address is kept, so the set-up object must stay where it is for as long as the
    // links are in use.
    xLinks.m_pxHDRLightingTargetSetup = &Graphics::GetHDRLightingTargetSetup();
    xLinks.m_pxSceneDepthTargetSetup = &Graphics::GetDepthStencilTarget().GetTargetSetup();
    xLinks.m_pfnRefractionTexture = []() -> mtl::Texture const* {
        return Graphics::GetRefractionTextureIndex() ? Graphics::GetRefractionTextureIndex()->GetDeviceTexture() : nullptr;
    };
    xLinks.m_pfnSceneDepthTexture = []() -> mtl::Texture const* {
        auto const& pxView = Graphics::GetDepthStencilTarget().GetSRV();
        return pxView ? pxView->GetDeviceTexture() : nullptr;
    };
    // The fog pass's block of this frame and its density table.
    xLinks.m_pfnBindFogConstants = [](Commands const& rxCommands) {
        rxCommands.Visit([](auto& rxBuffer) { rxBuffer.CmdBindConstantBuffer(Tolva_RUVO_Fog::GetPSConstantBuffer()); });
    };
    xLinks.m_pfnFogTexture = []() -> mtl::Texture const* {
        auto const& pxTable = Tolva_RUVO_Fog::GetFogTexture();
        return pxTable ? pxTable->GetDeviceTexture() : nullptr;
    };
    // Transparent strips are lit by the dynamic irradiance at their centre,
    // over the static lighting published for the pass.
    xLinks.m_pfnClearSphericalHarmonics = []() {
        // All three are cleared together, as the combined value is the sum of the static and
        // dynamic ones and would otherwise disagree with them.
        Tolva_GI_Solution::s_xSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
        Tolva_GI_Solution::s_xStaticSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
        Tolva_GI_Solution::s_xDynamicSHForCurrentRender = Tolva_SphericalHarmonics_Order2_RGB();
    };
    xLinks.m_pfnSampleIrradiance = [](float const afCentre[3]) {
        Tolva_Vector_3 const xCentre(afCentre[0], afCentre[1], afCentre[2]);
        Tolva_GI_Solution::s_xHandler.GetDynamicIrradiance(Tolva_GI_Solution::s_xDynamicSHForCurrentRender, xCentre);
        // The sum is restarted from the static part for each strip. Adding straight to the old sum
        // would pile the dynamic light of every earlier strip onto the next one.
        Tolva_GI_Solution::s_xSHForCurrentRender = Tolva_GI_Solution::s_xStaticSHForCurrentRender;
        Tolva_GI_Solution::s_xSHForCurrentRender += Tolva_GI_Solution::s_xDynamicSHForCurrentRender;
    };
    // The shared reflection buffers and the water-reflection depth.
    Tolva_RUVO_SharedReflectionsBuffers::FillEnvironmentLinks(xLinks);
    // The cascaded shadow maps stay empty until their system links them.
    return xLinks;
}

// ---------------------------------------------------------------------------
// Life cycle.

void Tolva_RUVO_Environment_Renderer::Initialise()
{
    Shutdown();
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        struct List
        {
            // A reference to the static ring pointer, so the loop below can fill all six from one
            // table. They are made together or not at all, which lets the water setup test just
            // one of its three.
            mtl::CommandBufferRing*& m_rpxRing;
            char const* m_szName;
            mtl::CommandBufferSize m_eSize;
        } const axLists[] = {
            {g_pxOpaqueContext, "Environment - opaque", mtl::CommandBufferSize::Medium},
            {g_pxDecalContext, "Environment - decals", mtl::CommandBufferSize::Medium},
            {g_pxTransparentContext, "Environment - transparent", mtl::CommandBufferSize::Medium},
            {g_pxWaterReflectionsContext, "Environment - water reflections", mtl::CommandBufferSize::Small},
            {g_pxWaterContext, "Environment - water", mtl::CommandBufferSize::Small},
            {g_pxWaterDepthOnlyContext, "Environment - water depth only", mtl::CommandBufferSize::Small},
        };
        for (List const& rxList : axLists)
        {
            rxList.m_rpxRing = new mtl::CommandBufferRing;
            rxList.m_rpxRing->Create(rxList.m_szName, *pxDevice,
                                     mtl::g_constantMemorySizes[static_cast<uint32_t>(rxList.m_eSize)],
                                     kuSubResourceType, static_cast<uint8_t>(mtl::CommandType::Render));
        }
    }

    // Pipelines are found by hash. Entries that were not found may be null, which SetPipeline
    // ignores.
    g_uEnvPipe_AllowDecals = Tolva_RUVO::GetPipeline(kuAllowDecalsPipelineHash, 0);
    for (uint32_t u = 0; u < 4; ++u)
    {
        // The names differ only in the cascade number, so the hash is computed from the text: u =
        // 2 gives "EnvironmentShadowPipeline_CSM2".
        char acName[64];
        std::snprintf(acName, sizeof acName, "EnvironmentShadowPipeline_CSM%u", u);
        g_auEnvShadowsPipelines[u] = Tolva_RUVO::GetPipeline(Tolva_GetHashID(acName), 0);
        std::snprintf(acName, sizeof acName, "EnvironmentShadowAlphaTestPipeline_CSM%u", u);
        g_auEnvShadowsAlphaTestPipelines[u] = Tolva_RUVO::GetPipeline(Tolva_GetHashID(acName), 0);
    }
    // Entry 4, after the four cascades, serves the other shadow passes. Platform_ShadowSetupPass
    // indexes both arrays with the same number.
    g_auEnvShadowsPipelines[4] = Tolva_RUVO::GetPipeline(kuOtherShadowsPipelineHash, 0);
    g_auEnvShadowsAlphaTestPipelines[4] = Tolva_RUVO::GetPipeline(kuOtherShadowsAlphaTestPipelineHash, 0);
    for (uint32_t u = 0; u < 3; ++u)
    {
        g_auTransparentPipelineIndices[u] = Tolva_RUVO::GetPipeline(kauTransparentPipelineHashes[u], 0);
        g_auWaterPipelineIndices[u] = Tolva_RUVO::GetPipeline(kauWaterPipelineHashes[u], 0);
    }
    for (uint32_t u = 0; u < 4; ++u)
        g_auEnvDecalPipelines[u] = Tolva_RUVO::GetPipeline(kauDecalPipelineHashes[u], 0);
}

// Drops the level's data and keeps the rings and pipelines. Strips refer to the buffers by number,
// so both have to go together.
void Tolva_RUVO_Environment_Renderer::Reset()
{
    g_puVertexBuffers.clear();
    g_puIndexBuffers.clear();
    Tolva_Environment_Renderer::FreeStripInformation();
}

// Puts back the default links as well, so callbacks replaced by one test do not reach the next.
void Tolva_RUVO_Environment_Renderer::Test_Reset()
{
    Reset();
    s_xLinks = DefaultLinks();
    g_uWaterStripOrderCount = 0;
}

void Tolva_RUVO_Environment_Renderer::Shutdown()
{
    Reset();
    g_uEnvPipe_AllowDecals = nullptr;
    // Inside the braces the arrays decay to pointers and lose their length, so the 5 is written
    // out and must match the size of both arrays.
    for (mtl::Pipeline** ppxList : {g_auEnvShadowsPipelines, g_auEnvShadowsAlphaTestPipelines})
        std::fill(ppxList, ppxList + 5, nullptr);
    std::fill(std::begin(g_auTransparentPipelineIndices), std::end(g_auTransparentPipelineIndices), nullptr);
    std::fill(std::begin(g_auEnvDecalPipelines), std::end(g_auEnvDecalPipelines), nullptr);
    std::fill(std::begin(g_auWaterPipelineIndices), std::end(g_auWaterPipelineIndices), nullptr);
    for (mtl::CommandBufferRing** ppxRing : {&g_pxOpaqueContext, &g_pxDecalContext, &g_pxTransparentContext,
                                             &g_pxWaterReflectionsContext, &g_pxWaterContext,
                                             &g_pxWaterDepthOnlyContext})
    {
        delete *ppxRing;
        *ppxRing = nullptr;
    }
    // The pass state may still point at a ring's buffer or at a pipeline. It is thread_local, so
    // this clears the state of the calling thread.
    Tolva_Apple_Environment_Renderer_Local::g_xPass = {};
}

// Reads in stream order: optional irradiance hashes, vertex counts, index counts, strips, vertex
// data, index data. Everything is read and checked in local variables first, and the renderer's
// own state changes only at the end, so a refused chunk leaves the loaded environment as it was.
bool Tolva_RUVO_Environment_Renderer::ReadFromChunkStream(uint32_t uVersion, uint32_t uFlags,
                                                          Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // Another version, or a chunk without flag bit 0, is turned away without a message. Bit 1
    // tells whether a hash list comes first.
    if (uVersion != kuVersion || !(uFlags & 1u))
        return false;
    Tolva_RecordReader xIn(rxStream);

    std::vector<uint32_t> auIrradiance;
    if ((uFlags & 2u) && !ReadCounts(xIn, auIrradiance))
        return Refuse("irradiance texture hashes do not fit");
    std::vector<uint32_t> auVertexCounts, auIndexCounts;
    if (!ReadCounts(xIn, auVertexCounts))
        return Refuse("vertex-buffer counts do not fit");
    if (!ReadCounts(xIn, auIndexCounts))
        return Refuse("index-buffer counts do not fit");
    uint32_t uStrips = 0;
    // Tested before the strip vector is allocated. The strips are then read straight into their
    // structs, so the struct's layout is the file's layout and cannot change without a new
    // version.
    if (!xIn.Read(uStrips) || !xIn.HasRoomFor(uStrips, sizeof(Tolva_EnvironmentRenderer_Strip)))
        return Refuse("%llu strips do not fit", uStrips);
    std::vector<Tolva_EnvironmentRenderer_Strip> axStrips(uStrips);
    for (Tolva_EnvironmentRenderer_Strip& rxStrip : axStrips)
        xIn.ReadBytes(&rxStrip, sizeof rxStrip);
    if (!xIn.IsOk())
        return Refuse("strips cut short");

    // Adds up in 64 bits what all buffers need, so an impossible total is refused before the first
    // one is allocated.
    uint64_t uBufferBytes = 0;
    for (uint32_t const uCount : auVertexCounts)
        uBufferBytes += uint64_t(uCount) * kuVertexBytes;
    for (uint32_t const uCount : auIndexCounts)
        uBufferBytes += uint64_t(uCount) * kuIndexBytes;
    // A remaining count of 0xFFFFFFFF switches this test off. A short stream is then found by
    // ReadBytes, piece by piece.
    if (xIn.GetRemaining() != 0xFFFFFFFFu && uBufferBytes > xIn.GetRemaining())
        return Refuse("buffers of %llu bytes pass the %llu bytes left", uBufferBytes, xIn.GetRemaining());

    for (uint32_t u = 0; u < uStrips; ++u)
    {
        Tolva_EnvironmentRenderer_Strip const& rxStrip = axStrips[u];
        // Has to come before the range test, which uses both numbers to look up a count.
        if (rxStrip.m_uVertexBuffer >= auVertexCounts.size() || rxStrip.m_uIndexBuffer >= auIndexCounts.size())
            return Refuse("strip %llu names a missing buffer", u);
        // The sums are 64-bit: first vertex 0xFFFFFFFF with a count of 2 gives 0x100000001 and is
        // refused, where a 32-bit sum would wrap to 1 and pass. A range ending exactly at the
        // count is allowed.
        if (uint64_t(rxStrip.m_uFirstVertex) + rxStrip.m_uVertexCount > auVertexCounts[rxStrip.m_uVertexBuffer] ||
            uint64_t(rxStrip.m_uFirstIndex) + rxStrip.m_uIndexCount > auIndexCounts[rxStrip.m_uIndexBuffer])
            return Refuse("strip %llu reaches past its buffers", u);
    }
    if (!Tolva_Environment_Renderer::VerifyStripGroups(axStrips))
        return false;
    // MakeBuffers dereferences the device without a test of its own, so it must not be reached
    // without one.
    if (!Tolva_RUVO::GetDevice())
        return Refuse("no render device");

    // Sorts strip numbers, not the strips, whose order must stay. With index buffers 1, 0, 1 for
    // strips 0, 1, 2 the list becomes 1, 0, 2. Each index buffer then visits its own strips and
    // not the whole list, and equal ones keep file order.
    std::vector<uint32_t> auStripsByIndexBuffer(uStrips);
    std::iota(auStripsByIndexBuffer.begin(), auStripsByIndexBuffer.end(), 0u);
    std::stable_sort(auStripsByIndexBuffer.begin(), auStripsByIndexBuffer.end(), [&axStrips](uint32_t uA, uint32_t uB) {
        return axStrips[uA].m_uIndexBuffer < axStrips[uB].m_uIndexBuffer;
    });
    // Captures by reference, so it may only be used while these local vectors are alive and before
    // the strips are moved away.
    auto const CheckIndices = [&](uint32_t uIndexBuffer, std::vector<unsigned char> const& rxBytes) {
        return IndicesStayInTheirVertexBuffers(uIndexBuffer, rxBytes, axStrips, auStripsByIndexBuffer, auVertexCounts);
    };
    std::vector<BufferPtr> axVertexBuffers, axIndexBuffers;
    // Vertex buffers come first because that is their order in the stream. Only the index buffers
    // need a check of their contents; the vertex side of it uses just the counts. On failure the
    // buffers made so far are released with the local vectors.
    if (!MakeBuffers(xIn, auVertexCounts, kuVertexBytes, mtl::ResourceType::VertexBuffer, axVertexBuffers) ||
        !MakeBuffers(xIn, auIndexCounts, kuIndexBytes, mtl::ResourceType::IndexBuffer, axIndexBuffers, CheckIndices))
        return false;

    // The buffers come in with the strips, on the main thread (the render
    // task binds them); the front keeps the strips it has, and these and the
    // hashes stay out, when it cannot take the new ones. The hashes go in as
    // a hash chunk's do, so the load's last list wins.
    class Buffers final : public Tolva_Environment_Renderer::StripCompanion
    {
    public:
        std::vector<BufferPtr> m_axVertexBuffers, m_axIndexBuffers;
        // Moving in the new lists releases the previous level's buffers through their deleter.
        void Install() override
        {
            g_puVertexBuffers = std::move(m_axVertexBuffers);
            g_puIndexBuffers = std::move(m_axIndexBuffers);
        }
    };
    // The companion owns the new buffers until Install runs. If the strips are not accepted, they
    // are freed along with it.
    auto pxBuffers = std::make_unique<Buffers>();
    pxBuffers->m_axVertexBuffers = std::move(axVertexBuffers);
    pxBuffers->m_axIndexBuffers = std::move(axIndexBuffers);
    if (!Tolva_Environment_Renderer::SetStripInformation(std::move(axStrips), std::move(pxBuffers)))
        return false;
    if (uFlags & 2u)
        Tolva_Environment_Renderer::SetIrradianceTextureHashes(std::vector<unsigned int>(auIrradiance.begin(), auIrradiance.end()));
    return true;
}

// ---------------------------------------------------------------------------
// Blocks and choices.

void Tolva_RUVO_Environment_Renderer::FillWaterReflectionParams(Tolva_RUVO_EnvironmentLinks const& rxLinks,
                                                                WaterReflectionParams& rxOut)
{
    // Turns a division by zero into 0, so unset sizes, clip planes or view scales give zeros in
    // the block and not infinities.
    auto const Inverse = [](float f) { return f != 0.0f ? 1.0f / f : 0.0f; };
    float fW = static_cast<float>(rxLinks.m_uWaterReflectionWidth);
    float fH = static_cast<float>(rxLinks.m_uWaterReflectionHeight);
    // At index 0 the linked size is used as it is. At another index, a size of 1920 with a width
    // scale of 0.75 becomes 1440, and every word derived from it follows.
    if (rxLinks.m_bWaterReflectionFollowsDRS && Tolva_RUVO_DRS::GetCurrentIndex() != 0)
    {
        fW *= Tolva_RUVO_DRS::GetScaleWidth();
        fH *= Tolva_RUVO_DRS::GetScaleHeight();
    }
    Tolva_ViewingArea const& rxArea = rxLinks.m_xViewingArea;
    float const fN = rxLinks.m_fNearClip;
    float const fF = rxLinks.m_fFarClip;
    float const fC = Inverse(std::tan(rxLinks.m_fFieldOfView));
    float const fDepth = Inverse(fF - fN);
    // Words 8 to 23 are a matrix for row vectors that takes view space to pixels. After the
    // division by depth the view axis lands on the middle, (480, 270) for 960 by 540. With clip
    // planes 1 and 101, fDepth is 0.01 and depth gets 1.01 * z - 1.01: 0 at the near plane and,
    // divided by 101, 1 at the far one.
    float const afWords[29] = {
        fW, fH, Inverse(fW), Inverse(fH),
        2.0f * Inverse(rxArea.m_fWidthScale * fW), 2.0f * Inverse(rxArea.m_fHeightScale * fH),
        -fW * rxArea.m_fXOffset, -fH * rxArea.m_fYOffset,
        fW / 2.0f * fC * Inverse(rxLinks.m_fAspect), 0.0f, 0.0f, 0.0f,
        0.0f, fH / 2.0f * fC, 0.0f, 0.0f,
        fW / 2.0f, fH / 2.0f, fF * fDepth, 1.0f,
        0.0f, 0.0f, -fN * fF * fDepth, 0.0f,
        fN, 8.0f, 9999.0f, 3000.0f, 0.7f,
    };
    // The order of the words is the shader's block layout, so a value can only be added or moved
    // together with the shader.
    std::memcpy(rxOut.m_afWords, afWords, sizeof afWords);
}

void Tolva_RUVO_Environment_Renderer::FillWaterShadowParams(Tolva_RUVO_EnvironmentLinks const& rxLinks,
                                                            WaterShadowParams& rxOut)
{
    // Clears the block first: words not written below must be zero, and without a sun the whole
    // block stays zero, the strength in word 36 included.
    rxOut = {};
    if (!rxLinks.m_bHasSun)
        return;
    Tolva_RUVO_EnvironmentLinks::Sun const& rxSun = rxLinks.m_xSun;
    float* const pf = rxOut.m_afWords;
    std::memcpy(pf, rxSun.m_afCascade3Matrix, sizeof rxSun.m_afCascade3Matrix);
    for (int i = 0; i < 3; ++i)
    {
        // The direction is negated, so it points towards the sun if the stored one points away
        // from it. The colour goes in at twice its value.
        pf[16 + i] = -rxSun.m_afDirection[i];
        pf[24 + i] = rxSun.m_afColour[i] * 2.0f;
    }
    // Radii of 10 for the first cascade and 80 for the last give 0.125. A last radius of 0 gives 0
    // instead of a division by zero.
    pf[20] = rxSun.m_afCascadeRadius[3] != 0.0f ? rxSun.m_afCascadeRadius[0] / rxSun.m_afCascadeRadius[3] : 0.0f;
    // Four times the shadow texture size, at most 4096: 512 gives 2048, while 1024 and 2048 both
    // give 4096. The product is taken in 64 bits so a large size cannot wrap before the limit
    // applies. The offsets below are multiples of one over this size.
    float const fG = static_cast<float>(std::min<uint64_t>(uint64_t(Tolva_CSM::s_uTextureSize) * 4, 4096));
    float const fInverse = fG != 0.0f ? 1.0f / fG : 0.0f;
    pf[30] = pf[31] = -fInverse;
    pf[32] = 1.366f * fInverse;
    pf[33] = -0.366f * fInverse;
    pf[34] = -0.366f * fInverse;
    pf[35] = 1.366f * fInverse;
    pf[36] = rxSun.m_fStrength;
    pf[37] = fG;
}

uint32_t Tolva_RUVO_Environment_Renderer::DecalPipelineEntry(Tolva_MaterialResponse const& rxMaterial)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // Blend mode 0 picks entries 0 and 1, any other mode 2 and 3; an empty texture slot 1 adds
    // one. A blended decal with no texture there gives 2 + 1 = 3. The result always fits the four
    // decal pipelines.
    return (BlendMode(rxMaterial) == 0 ? 0u : 2u) + (rxMaterial.m_aiTextureSlots[1] == -1 ? 1u : 0u);
}

// ---------------------------------------------------------------------------
// Opaque, decal and transparent passes.

bool Tolva_Environment_Renderer::Platform_PreRenderSetup(uint32_t uType)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // Starts clean, so a pipeline remembered from another command buffer cannot make SetPipeline
    // skip the first set of this one.
    g_xPass = {};
    if (uType == TOLVA_ENV_RENDER_OPAQUE || uType == TOLVA_ENV_RENDER_DECALS)
    {
        mtl::ChildCommandBuffer* const pxChild =
            uType == TOLVA_ENV_RENDER_OPAQUE ? Links().m_pxEnvironmentChild : Links().m_pxEnvironmentDecalsChild;
        // Without a child buffer the pass is refused, and the empty state makes later strip calls
        // do nothing.
        if (!pxChild)
            return false;
        (uType == TOLVA_ENV_RENDER_OPAQUE ? g_xPass.m_pxOpaqueChild : g_xPass.m_pxDecalChild) = pxChild;
        SetPipeline(*pxChild, Renderer::g_uEnvPipe_AllowDecals);
        pxChild->CmdBeginBind(2, 0);
        Bind(Links().m_pfnBindFrameConstants, Of(*pxChild));
        BindIrradiance(*pxChild);
    }
    else if (uType == TOLVA_ENV_RENDER_TRANSPARENT)
    {
        // The ring is null when no device was there at Initialise.
        if (!Renderer::g_pxTransparentContext)
            return false;
        mtl::CommandBuffer& rxBuffer = *Renderer::g_pxTransparentContext->Next();
        g_xPass.m_pxPrimary = &rxBuffer;
        OpenPass(rxBuffer, "Transparent Environment", Links().m_pxHDRLightingTargetSetup, 0);
        // The copy of the lit image is only made when a refractive strip is visible. Otherwise
        // blank textures take the places of the copy and the scene depth, so the textures after
        // them keep their bind points.
        bool const bRefraction = s_bRefractiveStripsVisible;
        if (bRefraction && Links().m_pfnCopyHDRColourToRefraction)
            Links().m_pfnCopyHDRColourToRefraction(Renderer::kuOrderTransparent);
        // The first transparent pipeline is the start value, and it stays for the whole pass while
        // refractive strips are visible. Otherwise each material pair chooses by blend mode.
        SetPipeline(rxBuffer, Renderer::g_auTransparentPipelineIndices[0]);
        rxBuffer.CmdBeginBind(2, 0);
        Bind(Links().m_pfnBindFogConstants, Of(rxBuffer));
        rxBuffer.CmdBindTexture(Linked(Links().m_pfnFogTexture), kxSamplerStrip);
        rxBuffer.CmdBindTexture(bRefraction ? Linked(Links().m_pfnRefractionTexture) : Blank(), kxSamplerLinear);
        rxBuffer.CmdBindTexture(bRefraction ? Linked(Links().m_pfnSceneDepthTexture) : Blank(), kxSamplerPoint);
        rxBuffer.CmdBindTexture(Blank(), kxSamplerStrip);
        rxBuffer.CmdBeginBind(3, 0);
        Bind(Links().m_pfnBindFrameConstants, Of(rxBuffer));
        BindIrradiance(rxBuffer);
    }
    else
        return false;
    ClearSphericalHarmonics();
    return true;
}

void Tolva_Environment_Renderer::Platform_RenderOpaqueStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip,
                                                            Material pxFirst, Material pxSecond,
                                                            Material& rpxLastFirst, Material& rpxLastSecond,
                                                            uint32_t)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    mtl::ChildCommandBuffer* const pxChild = g_xPass.m_pxOpaqueChild;
    if (!pxFirst || !pxStrip || !pxChild)
        return;
    // The last pair belongs to the caller and is updated here. Strips that follow each other with
    // the same pair reuse the constants and the variation, so the caller's sorting decides how
    // many binds are made. It must forget the pair when a new command buffer starts.
    if (pxFirst != rpxLastFirst || pxSecond != rpxLastSecond)
    {
        SetDualMaterialConstants(Of(*pxChild), pxFirst, pxSecond);
        rpxLastFirst = pxFirst;
        rpxLastSecond = pxSecond;
        BindVariation(*pxChild, pxFirst, pxSecond);
    }
    DrawStrip(*pxChild, *pxStrip, kxSamplerOpaque);
}

void Tolva_Environment_Renderer::Platform_PerStripRender(uint32_t uType, Tolva_EnvironmentRenderer_Strip const* pxStrip,
                                                         Material pxFirst, Material pxSecond, Material& rpxLastFirst,
                                                         Material& rpxLastSecond, uint32_t)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    if (!pxFirst || !pxStrip)
        return;
    bool const bDecal = IsDecalMaterial(*pxFirst);
    // Decal materials are left to the decal pass. Ordinary materials may still turn up in that
    // pass and are handled below.
    if (bDecal && uType != TOLVA_ENV_RENDER_DECALS)
        return;
    Commands const xCommands = PassBuffer(uType);
    mtl::BindingCommands* const pxBuffer = Binding(xCommands);
    if (!pxBuffer)
        return;
    bool const bTransparent = uType == TOLVA_ENV_RENDER_TRANSPARENT;
    float afCentre[3];
    pxStrip->GetCentre(afCentre);
    // Must run before the constants are set and the strip is drawn, since it publishes the light
    // at this strip's centre in shared variables.
    if (bTransparent && Links().m_pfnSampleIrradiance)
        Links().m_pfnSampleIrradiance(afCentre);

    // The pipeline depends only on the materials, the decal state and the pass, so it is chosen
    // again only when one of these has changed.
    bool const bPairChanged = pxFirst != rpxLastFirst || pxSecond != rpxLastSecond;
    bool const bDecalChanged = bDecal != g_xPass.m_bRenderDecals;
    if (bPairChanged || bDecalChanged)
    {
        mtl::Pipeline* pxPipeline = g_xPass.m_pxCurrentPipeline;
        if (bDecalChanged)
        {
            g_xPass.m_bRenderDecals = bDecal;
            // Coming back from a decal, the ordinary pipeline has to be restored. Otherwise this
            // strip would be drawn with the decal's blend state.
            if (!bDecal)
                pxPipeline = Renderer::g_uEnvPipe_AllowDecals;
        }
        // The transparent choice swaps two entries: blend mode 1 takes pipeline 2, mode 2 takes
        // pipeline 1, and the rest take 0. A decal uses DecalPipelineEntry instead.
        uint32_t const uBlend = BlendMode(*pxFirst);
        if (bDecal)
            pxPipeline = Renderer::g_auEnvDecalPipelines[Renderer::DecalPipelineEntry(*pxFirst)];
        else if (bTransparent && !s_bRefractiveStripsVisible)
            pxPipeline = Renderer::g_auTransparentPipelineIndices[uBlend == 1 ? 2 : uBlend == 2 ? 1 : 0];
        SetPipeline(*pxBuffer, pxPipeline);
    }

    if (bTransparent)
    {
        // The primary cannot be null here, because PassBuffer returns nothing else for this type
        // and an empty result has already left the method.
        mtl::CommandBuffer& rxPrimary = *g_xPass.m_pxPrimary;
        // Set for each transparent strip, even when the pair is the same: the light is sampled at
        // the strip's centre and differs between two strips of one material.
        SetDualMaterialConstants(Of(rxPrimary), pxFirst, pxSecond);
        if (Links().m_pfnBindStripLighting)
            Links().m_pfnBindStripLighting(rxPrimary, afCentre);
        rpxLastFirst = pxFirst;
        rpxLastSecond = pxSecond;
    }
    else if (bPairChanged)
    {
        SetDualMaterialConstants(xCommands, pxFirst, pxSecond);
        rpxLastFirst = pxFirst;
        rpxLastSecond = pxSecond;
    }
    // Bound for each strip and after the pipeline choice, because a variation belongs to the
    // pipeline that is current at the time.
    BindVariation(*pxBuffer, pxFirst, pxSecond);
    if (xCommands.m_pxChild)
        DrawStrip(*xCommands.m_pxChild, *pxStrip, kxSamplerStrip);
    else
        DrawStrip(*xCommands.m_pxBuffer, *pxStrip, kxSamplerStrip);
}

void Tolva_Environment_Renderer::Platform_PostRenderCleanup(uint32_t uType)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // Only the transparent pass owns its command buffer. The opaque and decal child buffers are
    // left open for whoever supplied them.
    if (uType == TOLVA_ENV_RENDER_TRANSPARENT && g_xPass.m_pxPrimary)
        Submit(*g_xPass.m_pxPrimary, Renderer::kuOrderTransparent, kuProfileTransparent);
    g_xPass = {};
}

void Tolva_Environment_Renderer::Platform_BindIndexBuffer(uint32_t uIndex, uint32_t uType)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    mtl::BindingCommands* const pxBuffer = Binding(PassBuffer(uType));
    // A number out of range or a null entry for an empty buffer binds nothing. The type only picks
    // the command buffer.
    if (pxBuffer && uIndex < Renderer::g_puIndexBuffers.size() && Renderer::g_puIndexBuffers[uIndex])
        pxBuffer->CmdSetIndexBuffer(*Renderer::g_puIndexBuffers[uIndex]);
}

void Tolva_Environment_Renderer::Platform_BindVertexBuffer(uint32_t uIndex, uint32_t uType, uint32_t)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    mtl::BindingCommands* const pxBuffer = Binding(PassBuffer(uType));
    if (pxBuffer && uIndex < Renderer::g_puVertexBuffers.size() && Renderer::g_puVertexBuffers[uIndex])
        pxBuffer->CmdSetVertexBuffer(*Renderer::g_puVertexBuffers[uIndex], 0);
}

// ---------------------------------------------------------------------------
// Shadows.

bool Tolva_Environment_Renderer::Platform_ShadowPreRenderSetup(Tolva_RenderPhotonData const*, Tolva_AMatrix4x4 const*,
                                                               bool)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    g_xPass = {};
    // Records into the shadow system's current command buffer. It is borrowed: no hook here begins
    // or submits it, and the shadow system has to set it before this call.
    g_xPass.m_pxPrimary = Tolva_RUVO_Shadows::g_pxCurrentShadowContext;
    return true;
}

bool Tolva_Environment_Renderer::Platform_ShadowSetupPass(uint32_t uVertexType, bool, Tolva_AMatrix4x4 const*)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // 0 to 3 are the cascades and 4 the other shadows. A higher number would read past the arrays,
    // so the pipeline is left as it was. The result is true in either case.
    uint32_t const uEntry = Tolva_RUVO_Shadows::g_uPipelineRasterOffset;
    if (!g_xPass.m_pxPrimary || uEntry > 4)
        return true;
    SetPipeline(*g_xPass.m_pxPrimary, uVertexType == TOLVA_ENV_VERTEX_ALPHATEST
                                          ? Renderer::g_auEnvShadowsAlphaTestPipelines[uEntry]
                                          : Renderer::g_auEnvShadowsPipelines[uEntry]);
    return true;
}

void Tolva_Environment_Renderer::Platform_RenderShadowStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip,
                                                            Material pxMaterial, uint32_t, uint32_t uVertexType, bool)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    mtl::CommandBuffer* const pxBuffer = g_xPass.m_pxPrimary;
    if (!pxBuffer || !pxStrip)
        return;
    pxBuffer->CmdBeginBind(0, 0);
    // Alpha-tested strips need the material's animated texture coordinates and its texture in slot
    // 3 to cut out holes. Solid strips bind an empty block and the blank texture in the same
    // places.
    if (uVertexType == TOLVA_ENV_VERTEX_ALPHATEST)
    {
        if (Links().m_pfnBindUVAnimationConstants)
            Links().m_pfnBindUVAnimationConstants(Of(*pxBuffer), pxMaterial);
        pxBuffer->CmdBindTexture(SlotTexture(pxMaterial, 3, false), kxSamplerShadowAlpha);
    }
    else
    {
        Bind(Links().m_pfnBindEmptyConstants, Of(*pxBuffer));
        pxBuffer->CmdBindTexture(Blank(), kxSamplerStrip);
    }
    pxBuffer->CmdBindSampler(0, kxSamplerStrip);
    pxBuffer->CmdSetIndexRange(pxStrip->m_uFirstIndex, pxStrip->m_uIndexCount);
    pxBuffer->CmdSetVertexRange(pxStrip->m_uFirstVertex, 0);
    pxBuffer->CmdDraw(1);
}

void Tolva_Environment_Renderer::Platform_RenderShadowCleanup(bool, bool)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    if (mtl::CommandBuffer* const pxBuffer = g_xPass.m_pxPrimary)
    {
        // Clears the ranges, since the shadow system goes on using this command buffer and its
        // next draw should not inherit those of the last strip.
        pxBuffer->CmdSetVertexRange(0, 0);
        pxBuffer->CmdSetIndexRange(0, 0);
    }
    g_xPass = {};
}

// ---------------------------------------------------------------------------
// Water.

bool Tolva_Environment_Renderer::Platform_RenderWaterSetup()
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    g_xPass = {};
    // True with an empty state: Platform_RenderWaterStrip then finds no buffer and returns false,
    // and the cleanup leaves at once.
    if (s_apxWaterStrips.empty() || !Renderer::g_pxWaterReflectionsContext)
        return true;   // no water in this level: no water passes
    if (Links().m_pfnFinishEffectsAndRenderParticles)
        Links().m_pfnFinishEffectsAndRenderParticles();
    // Restarts for each frame's water and reaches 1 once the refraction step is done.
    Renderer::g_uWaterStripOrderCount = 0;

    mtl::CommandBuffer& rxBuffer = *Renderer::g_pxWaterReflectionsContext->Next();
    g_xPass.m_pxPrimary = &rxBuffer;
    g_xPass.m_bWaterBegun = true;
    // Not opened through OpenPass, as the refraction copy and the depth refresh must come between
    // the start of recording and the target set-up: the strips read both results.
    rxBuffer.BeginRecording("Environment Water Reflections", false);
    if (Links().m_pfnCopyHDRColourToRefraction)
        Links().m_pfnCopyHDRColourToRefraction(Renderer::kuOrderWaterReflections);
    ++Renderer::g_uWaterStripOrderCount;

    if (Links().m_pfnRefreshWaterReflectionDepth)
        Links().m_pfnRefreshWaterReflectionDepth();
    if (Tolva_RUVO_TargetSetup const* const pxTargets = Links().m_pxWaterReflectionTargetSetup)
    {
        float const afClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // This target is cleared to zero, unlike those of the other water passes, so pixels that
        // no water strip covers do not keep last frame's reflection.
        rxBuffer.SubmitTargetSetup(*pxTargets, mtl::CommandBuffer::kuClearColour, afClear, false, false, false, true);
    }
    // Of the three water pipelines, 1 draws the reflections, 0 the surface and 2 the depth-only
    // pass.
    SetPipeline(rxBuffer, Renderer::g_auWaterPipelineIndices[1]);

    rxBuffer.CmdBeginBind(1, 0);
    Renderer::WaterReflectionParams xParams;
    Renderer::FillWaterReflectionParams(Links(), xParams);
    BindBlock(rxBuffer, xParams);
    rxBuffer.CmdBindTexture(Linked(Links().m_pfnWaterReflectionDepthTexture), kxSamplerPoint);
    rxBuffer.CmdBindTexture(Linked(Links().m_pfnRefractionTexture), kxSamplerPoint);
    rxBuffer.CmdBeginBind(2, 0);
    Bind(Links().m_pfnBindFrameConstants, Of(rxBuffer));
    return true;
}

// Serves two passes: the reflections between setup and cleanup, and the depth-only loop in the
// cleanup. The vertex and index buffers must be bound beforehand. False means that nothing was
// drawn.
bool Tolva_Environment_Renderer::Platform_RenderWaterStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip,
                                                           Material pxFirst, Material pxSecond, uint32_t)
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    mtl::CommandBuffer* const pxBuffer = g_xPass.m_pxPrimary;
    if (!pxBuffer || !pxStrip || !pxFirst)
        return false;
    pxBuffer->CmdBeginBind(0, 0);
    BindWaterProperties(Of(*pxBuffer), pxFirst, pxSecond, false);
    // The depth-only pipeline is used without a material variation.
    if (g_xPass.m_pxCurrentPipeline != Renderer::g_auWaterPipelineIndices[2])
        BindVariation(*pxBuffer, pxFirst, pxSecond);
    pxBuffer->CmdSetIndexRange(pxStrip->m_uFirstIndex, pxStrip->m_uIndexCount);
    pxBuffer->CmdSetVertexRange(pxStrip->m_uFirstVertex, pxStrip->m_uVertexCount);
    pxBuffer->CmdDraw(1);
    return true;
}

void Tolva_Environment_Renderer::Platform_RenderWaterCleanup()
{
    using namespace Tolva_Apple_Environment_Renderer_Local;
    // Leaves when the setup skipped the water, so no unopened buffer is submitted.
    if (!g_xPass.m_bWaterBegun || !g_xPass.m_pxPrimary)
        return;
    // The reflections are complete at this point. Their order number, not this call's place, sets
    // when they run against the surface pass that reads them.
    Submit(*g_xPass.m_pxPrimary, Renderer::kuOrderWaterReflections, kuProfileWater);

    // The water surface.
    mtl::CommandBuffer& rxWater = *Renderer::g_pxWaterContext->Next();
    // Moves the state on to the surface buffer, so the bind hooks called by the tracker record
    // into it.
    g_xPass.m_pxPrimary = &rxWater;
    OpenPass(rxWater, "Environment Water", Links().m_pxHDRLightingTargetSetup, 0);
    // Recorded directly because SetPipeline would take it for already set, though this is a new
    // command buffer. It remains in force if surface pipeline 0 is missing.
    if (mtl::Pipeline* const pxCurrent = g_xPass.m_pxCurrentPipeline)
        rxWater.CmdSetPipeline(*pxCurrent);
    rxWater.CmdBeginBind(2, 0);
    Bind(Links().m_pfnBindFrameConstants, Of(rxWater));
    // The shadow block goes in at place 2. The bind then starts again at 0 for the fog block and
    // the resolution divisor.
    rxWater.CmdBeginBind(1, 2);
    Renderer::WaterShadowParams xShadow;
    Renderer::FillWaterShadowParams(Links(), xShadow);
    BindBlock(rxWater, xShadow);
    rxWater.CmdBeginBind(1, 0);
    Bind(Links().m_pfnBindFogConstants, Of(rxWater));
    BindBlock(rxWater, Tolva_RUVO_SharedReflectionsBuffers::GetResolutionDivisor());
    // The six textures of the pass start at bind point 4, as each strip binds four of its own
    // below. Their order is the shader's, so a missing one is replaced by the blank texture and
    // never left out.
    rxWater.SetTextureBindPoint(4);
    rxWater.CmdBindTexture(Linked(Links().m_pfnFogTexture), kxSamplerStrip);
    rxWater.CmdBindTexture(Linked(Links().m_pfnSceneDepthTexture), kxSamplerPoint);
    rxWater.CmdBindTexture(Linked(Links().m_pfnRefractionTexture), kxSamplerPoint);
    rxWater.CmdBindTexture(Linked(Links().m_pfnReflectionColourTexture), kxSamplerLinear);
    rxWater.CmdBindTexture(IrradianceTexture(), kxSamplerLightMap);
    rxWater.CmdBindTexture(Links().m_bHasSun ? Linked(Links().m_pfnLastCascadeShadowMap) : Blank(), kxSamplerShadow);
    SetPipeline(rxWater, Renderer::g_auWaterPipelineIndices[0]);
    rxWater.CmdBindSampler(0, kxSamplerStrip);
    rxWater.CmdBindSampler(1, kxSamplerLinear);
    rxWater.CmdBindSampler(2, kxSamplerShadow);

    BufferTracker xBuffers;
    for (Tolva_EnvironmentRenderer_Strip const* pxStrip : s_apxVisibleWaterStrips)
    {
        // Skips null strips, unknown first materials and materials marked as not to be drawn. The
        // second material may be missing: its texture is then blank.
        Material const pxFirst = pxStrip ? Resolve(pxStrip->m_uMaterialHash) : nullptr;
        if (!pxFirst || MustNotRender(*pxFirst))
            continue;
        Material const pxSecond = Resolve(pxStrip->m_uSecondMaterialHash);
        xBuffers.Use(*pxStrip);
        rxWater.CmdBeginBind(0, 0);
        BindWaterProperties(Of(rxWater), pxFirst, pxSecond, true);
        // Cube map from slot 5, slot 1 of the first and of the second material, then slot 3 of the
        // first. The order sets the bind points and has to match the shader.
        rxWater.CmdBindTexture(SlotTexture(pxFirst, 5, true), kxSamplerCube);
        rxWater.CmdBindTexture(SlotTexture(pxFirst, 1, false), kxSamplerWater);
        rxWater.CmdBindTexture(SlotTexture(pxSecond, 1, false), kxSamplerWater);
        rxWater.CmdBindTexture(SlotTexture(pxFirst, 3, false), kxSamplerWater);
        BindVariation(rxWater, pxFirst, pxSecond);
        rxWater.CmdSetIndexRange(pxStrip->m_uFirstIndex, pxStrip->m_uIndexCount);
        rxWater.CmdSetVertexRange(pxStrip->m_uFirstVertex, pxStrip->m_uVertexCount);
        rxWater.CmdDraw(1);
    }
    Submit(rxWater, Renderer::kuOrderWater, kuProfileWater);

    // Depth only.
    mtl::CommandBuffer& rxDepth = *Renderer::g_pxWaterDepthOnlyContext->Next();
    g_xPass.m_pxPrimary = &rxDepth;
    // Forgotten on purpose: this is another command buffer, so the SetPipeline below must record
    // even if the pointer is the same.
    g_xPass.m_pxCurrentPipeline = nullptr;
    OpenPass(rxDepth, "Water Depth Only", Links().m_pxSceneDepthTargetSetup, 0);
    rxDepth.CmdBeginBind(1, 0);
    Bind(Links().m_pfnBindFrameConstants, Of(rxDepth));
    SetPipeline(rxDepth, Renderer::g_auWaterPipelineIndices[2]);
    // A new tracker, because the buffers bound for the surface pass do not apply to this command
    // buffer.
    BufferTracker xDepthBuffers;
    for (Tolva_EnvironmentRenderer_Strip const* pxStrip : s_apxVisibleWaterStrips)
    {
        Material const pxFirst = pxStrip ? Resolve(pxStrip->m_uMaterialHash) : nullptr;
        // The same tests as for the surface, plus the depth flag, so a strip that was not drawn
        // there cannot leave depth behind.
        if (!pxFirst || MustNotRender(*pxFirst) || !WaterWritesDepth(*pxFirst))
            continue;
        xDepthBuffers.Use(*pxStrip);
        Platform_RenderWaterStrip(pxStrip, pxFirst, Resolve(pxStrip->m_uSecondMaterialHash), 0);
    }
    Submit(rxDepth, Renderer::kuOrderWaterDepthOnly, kuProfileWater);
    // Drops the pointers to the submitted buffer, so a late strip call does nothing.
    g_xPass = {};
}
