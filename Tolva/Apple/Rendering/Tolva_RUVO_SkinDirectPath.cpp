// The direct skin path on the Metal device layer: one animation's skins
// drawn strip by strip into a caller's child command buffer through the
// recording thread's cached binding state.
#include <algorithm>
#include <atomic>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinCachedState.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinDrawing.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

namespace Tolva_RUVO_SkinDirectPath_Local
{
namespace
{
using Renderer = Tolva_RUVO_Skin_Renderer;
using Material = Tolva_MaterialResponse const*;
using Materials = Tolva_RUVO_MaterialResponse_System;

// Passed to CopyHDRColourToRefractionTexture by the one skin that wins the copy in
// RenderTransparentSkin; the skins that lose the exchange never use it.
constexpr uint32_t kuRefractionCopyOrder = 34;
// Entry of g_auSkinPipelineIndices that every depth pre-pass strip shares. Main transparent draws
// pick entries 0 to 2 and decals 16 to 19, so this one must stay apart from both ranges.
constexpr uint32_t kuPrePassPipeline = 3;

// Both tables hold pipeline pointers, despite their names. InitialiseDirectPath fills them and
// ShutdownDirectPath nulls them, with no lock, so neither may run while another thread is
// recording skins.
mtl::Pipeline* g_auOpaqueSkinPipelineIndices[Renderer::kuNumOpaqueSkinPipelines] = {};
mtl::Pipeline* g_auSkinPipelineIndices[Renderer::kuNumSkinPipelines] = {};
// Refraction copies since the last opaque-phase bracket: the first
// refracting skin takes it from 0 to 1.
std::atomic<uint32_t> g_uTransparentSkinsOrderOffset{0};
// Each recording thread binds through its own record: parallel recorders
// of different buffers never re-target each other's.
thread_local SkinCachedState g_xSkinStripCachedState;

bool InTransparentPass() { return Tolva_SortedRender::IsTransparentPass(); }

// True for a non-null material with flag 0x10 set, flag 0x1 clear and a non-zero blend mode. Flags
// 0x10 with blend mode 2 pass; flags 0x11, or 0x10 with blend mode 0, do not.
bool Refracts(Material pxMaterial)
{
    return pxMaterial && (pxMaterial->m_uFlags & 0x10u) && !(pxMaterial->m_uFlags & 0x1u) &&
           pxMaterial->GetBlendMode() != 0;
}

// Flushes the pending groups before the draw, because the setters only record values. The first
// strip of a skin therefore pays for geometry, bones and SH, and later strips rebind just what
// their own setup flagged.
void DrawStrip(mtl::ChildCommandBuffer& rxBuffer, Tolva_RUVO_Skin_Strip const& rxStrip)
{
    g_xSkinStripCachedState.BindConstantsWithCaching(rxBuffer);
    rxBuffer.CmdSetIndexRange(rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount);
    rxBuffer.CmdDraw(1);
}

// Takes the first three floats of the root transform's fourth row, as the translation is stored in
// a row and not in a column. A fourth row of 5, 2, 7, 1 gives (5, 2, 7).
Tolva_Vector_3 PositionOf(Tolva_Animation const& rxAnimation)
{
    float const* const pf = rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
    return Tolva_Vector_3(pf[0], pf[1], pf[2]);
}

// Binds at the buffer's current position, so the caller must issue CmdBeginBind first. Bones go
// before unpack constants, and a null argument skips its part. The per-skin and transparent groups
// both rely on this order.
template <class B>
void BindBones(B& rxBuffer, Tolva_Animation const* pxAnimation, mtl::ImmutableConstantBuffer_Base const* pxUnpack)
{
    if (pxAnimation)
        pxAnimation->m_xRenderCache.UpdateAndBind(rxBuffer, *pxAnimation, true);
    if (pxUnpack)
        rxBuffer.CmdBindConstantBuffer(*pxUnpack);
}

// Starts a run of skin draws on one buffer. Retarget must come first, since it clears the flags
// that the setters below raise. Outside the transparent pass it also re-arms the refraction copy
// by returning the counter to 0; inside the pass the counter is left alone, so later brackets do
// not trigger a second copy.
template <class B>
void BeginBracket(B& rxBuffer)
{
    SkinCachedState& rxState = g_xSkinStripCachedState;
    rxState.Retarget(rxBuffer);
    if (InTransparentPass())
        rxState.SetMaterial(rxBuffer, 1, nullptr, nullptr, nullptr);
    else
        g_uTransparentSkinsOrderOffset.store(0, std::memory_order_relaxed);
    rxState.SetFrameConstants(rxBuffer, 2);
}
} // namespace
}  // namespace Tolva_RUVO_SkinDirectPath_Local

// ---------------------------------------------------------------------------
// Cached binding state.

SkinCachedState& SkinCachedState::Get() { return Tolva_RUVO_SkinDirectPath_Local::g_xSkinStripCachedState; }

// Values are kept when the record moves to another buffer; only the flags are cleared. A stale
// pointer is therefore never bound unless its setter runs again, but anything still pending for
// the previous buffer is dropped.
void SkinCachedState::Target(mtl::CommandBuffer* pxBuffer, mtl::ChildCommandBuffer* pxChild, bool bAlways)
{
    // Read once and stored below as the same value. If ResetAll runs on another thread after this
    // load, the stored number is already behind and the next Own re-targets again, so the reset is
    // not lost.
    uint32_t const uGeneration = s_uGeneration.load(std::memory_order_acquire);
    // One of the two pointers is null for any real target, so both are compared: a move from a
    // command buffer to a child buffer changes both.
    if (!bAlways && pxBuffer == m_pxBuffer && pxChild == m_pxChild && uGeneration == m_uGeneration)
        return;
    m_pxBuffer = pxBuffer;
    m_pxChild = pxChild;
    m_uGeneration = uGeneration;
    for (bool& rbChanged : m_abChanged)
        rbChanged = false;
}

// Like the other setters, takes ownership of the buffer before raising its flag; the other order
// would let Target clear the flag just raised. No setter compares old and new values, so setting
// the same value again still causes a rebind.
template <class B>
void SkinCachedState::SetFrameConstants(B& rxBuffer, uint32_t uSlot)
{
    Own(rxBuffer);
    m_uFrameSlot = uSlot;
    m_abChanged[kFrameConstants] = true;
}

// The record keeps raw pointers and reads them when the group is bound, so the animation and the
// unpack buffer must live until the next BindConstantsWithCaching. SetTransparent writes the same
// two fields, so the later call decides what both groups bind.
template <class B>
void SkinCachedState::SetPerSkin(B& rxBuffer, Tolva_Animation const* pxAnimation,
                                 mtl::ImmutableConstantBuffer_Base const* pxUnpack)
{
    Own(rxBuffer);
    m_pxBonesAnimation = pxAnimation;
    m_pxUnpack = pxUnpack;
    m_abChanged[kPerSkin] = true;
}

// Unlike the other setters this one does its work at once: m_xSH is filled from the given buffer
// here. Call it before the draw that binds the transparent group, which reads m_xSH without
// checking the SH flag.
template <class B>
void SkinCachedState::SetSH(B& rxBuffer, Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                            Tolva_SphericalHarmonics_Order2_RGB const& rxSecond, Tolva_Vector_3 const& rxFirstDirection,
                            Tolva_Vector_3 const& rxSecondDirection, int32_t iCubemapIndex)
{
    Own(rxBuffer);
    Tolva_RUVO_MaterialResponse_System::FillSHParams(rxBuffer, m_xSH, rxFirst, rxSecond, rxFirstDirection,
                                                     rxSecondDirection, iCubemapIndex);
    m_abChanged[kSH] = true;
}

// Null materials are accepted and passed on at bind time; BeginBracket uses this to put slot 1 in
// a known state in the transparent pass.
template <class B>
void SkinCachedState::SetMaterial(B& rxBuffer, uint32_t uSlot, Material pxMaterial, Material pxSecondMaterial,
                                  Tolva_Animation const* pxAnimation)
{
    Own(rxBuffer);
    m_uMaterialSlot = uSlot;
    m_pxMaterial = pxMaterial;
    m_pxSecondMaterial = pxSecondMaterial;
    m_pxMaterialAnimation = pxAnimation;
    m_abChanged[kMaterial] = true;
}

// Replaces the animation and unpack pointers that SetPerSkin stored. The SH constants are not
// passed here, because the group reuses whatever SetSH last wrote.
template <class B>
void SkinCachedState::SetTransparent(B& rxBuffer, mtl::Texture const* pxRefraction, mtl::Texture const* pxDepth,
                                     mtl::Texture const* pxCubemap, Tolva_Animation const* pxAnimation,
                                     mtl::ImmutableConstantBuffer_Base const* pxUnpack)
{
    Own(rxBuffer);
    m_pxRefraction = pxRefraction;
    m_pxDepth = pxDepth;
    m_pxCubemap = pxCubemap;
    m_pxBonesAnimation = pxAnimation;
    m_pxUnpack = pxUnpack;
    m_abChanged[kTransparent] = true;
}

template <class B>
void SkinCachedState::SetGeometry(B& rxBuffer, mtl::Buffer const* pxVertices, mtl::Buffer const* pxIndices)
{
    Own(rxBuffer);
    m_pxVertices = pxVertices;
    m_pxIndices = pxIndices;
    m_abChanged[kGeometry] = true;
}

template <class B>
void SkinCachedState::SetPipeline(B& rxBuffer, mtl::Pipeline* pxPipeline)
{
    Own(rxBuffer);
    m_pxPipeline = pxPipeline;
    m_abChanged[kPipeline] = true;
}

// Issues one group's commands from the stored values. Geometry and pipeline pointers may be null,
// in which case nothing is issued and the buffer keeps what it had bound.
template <class B>
void SkinCachedState::BindGroup(B& rxBuffer, Group eGroup)
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    switch (eGroup)
    {
    case kFrameConstants:
        rxBuffer.CmdBeginBind(m_uFrameSlot, 0);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
        break;
    case kPerSkin:
        rxBuffer.CmdBeginBind(0, 0);
        BindBones(rxBuffer, m_pxBonesAnimation, m_pxUnpack);
        break;
    // Starts at 2 where the per-skin group starts at 0, so binding the SH constants alone does not
    // begin again over the bones.
    case kSH:
        rxBuffer.CmdBeginBind(0, 2);
        rxBuffer.CmdBindConstantBuffer(m_xSH);
        break;
    // The dual or skin form is chosen from the pass state at bind time, not when SetMaterial ran.
    // The set and the draw must therefore happen in the same pass.
    case kMaterial:
        if (InTransparentPass() || Tolva_Render::IsSkyboxRendering())
            Materials::SetDualMaterialConstants<B>(rxBuffer, m_uMaterialSlot, m_pxMaterial, m_pxSecondMaterial,
                                                   m_pxMaterialAnimation, nullptr);
        else
            Materials::SetSkinMaterialConstants<B>(rxBuffer, m_uMaterialSlot, m_pxMaterial, m_pxSecondMaterial,
                                                   m_pxMaterialAnimation, nullptr);
        break;
    // Textures, bones, unpack and SH constants follow a single CmdBeginBind, so their sequence
    // matters. Depth goes before refraction, the reverse of SetTransparent's parameters. This
    // group starts at the same place as the per-skin group and comes after it, so it has the last
    // word when both are flagged.
    case kTransparent:
        rxBuffer.CmdBeginBind(0, 0);
        Tolva_RUVO_SkinDrawing::BindTableTextures(rxBuffer, m_pxDepth, m_pxRefraction, m_pxCubemap);
        BindBones(rxBuffer, m_pxBonesAnimation, m_pxUnpack);
        rxBuffer.CmdBindConstantBuffer(m_xSH);
        rxBuffer.CmdBeginBind(3, 0);
        rxBuffer.CmdBindConstantBuffer(Tolva_RUVO_Fog::GetPSConstantBuffer());
        break;
    case kGeometry:
        if (m_pxVertices)
            rxBuffer.CmdSetVertexBuffer(*m_pxVertices, 0);
        if (m_pxIndices)
            rxBuffer.CmdSetIndexBuffer(*m_pxIndices);
        break;
    case kPipeline:
        if (m_pxPipeline)
            rxBuffer.CmdSetPipeline(*m_pxPipeline);
        break;
    case kNumGroups:
        break;
    }
}

// If the record belongs to another buffer or a reset has happened, Own clears every flag and
// nothing is bound. Setters and draw must therefore name the same buffer.
template <class B>
void SkinCachedState::BindConstantsWithCaching(B& rxBuffer)
{
    Own(rxBuffer);
    // Enumerator order is bind order, whatever order the setters were called in. A new group must
    // be placed in the enum with that in mind.
    for (uint32_t uGroup = 0; uGroup < kNumGroups; ++uGroup)
        if (m_abChanged[uGroup])
        {
            BindGroup(rxBuffer, static_cast<Group>(uGroup));
            // Cleared once the commands are recorded, so a second draw with no setter in between
            // binds nothing.
            m_abChanged[uGroup] = false;
        }
}

// The member templates are defined in this .cpp, so callers elsewhere link only against the forms
// instantiated here. A new public template setter needs a line in this list; BindGroup does not,
// as BindConstantsWithCaching instantiates it.
#define TOLVA_SKIN_CACHED_STATE_FORMS(B)                                                                           \
    template void SkinCachedState::SetFrameConstants(B&, uint32_t);                                              \
    template void SkinCachedState::SetPerSkin(B&, Tolva_Animation const*, mtl::ImmutableConstantBuffer_Base const*); \
    template void SkinCachedState::SetSH(B&, Tolva_SphericalHarmonics_Order2_RGB const&,                          \
                                         Tolva_SphericalHarmonics_Order2_RGB const&, Tolva_Vector_3 const&,        \
                                         Tolva_Vector_3 const&, int32_t);                                          \
    template void SkinCachedState::SetMaterial(B&, uint32_t, Material, Material, Tolva_Animation const*);         \
    template void SkinCachedState::SetTransparent(B&, mtl::Texture const*, mtl::Texture const*, mtl::Texture const*, \
                                                  Tolva_Animation const*, mtl::ImmutableConstantBuffer_Base const*); \
    template void SkinCachedState::SetGeometry(B&, mtl::Buffer const*, mtl::Buffer const*);                       \
    template void SkinCachedState::SetPipeline(B&, mtl::Pipeline*);                                               \
    template void SkinCachedState::BindConstantsWithCaching(B&);
TOLVA_SKIN_CACHED_STATE_FORMS(mtl::CommandBuffer)
TOLVA_SKIN_CACHED_STATE_FORMS(mtl::ChildCommandBuffer)
#undef TOLVA_SKIN_CACHED_STATE_FORMS

// ---------------------------------------------------------------------------
// Renderer: brackets, tables and the slots of an animation.

void Tolva_RUVO_Skin_Renderer::InitialiseDirectPath()
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    // The opaque table is laid out as families of three: entry 5 uses family hash 5 / 3 = 1 and
    // offset 5 % 3 = 2. OpaquePipelineEntry computes its result for this layout, so the two must
    // change together.
    for (uint32_t u = 0; u < kuNumOpaqueSkinPipelines; ++u)
        g_auOpaqueSkinPipelineIndices[u] = Tolva_RUVO::GetPipeline(kauOpaqueFamilyHashes[u / 3], kauOpaqueFamilyOffsets[u % 3]);
    // A zero hash marks an entry without a pipeline, which stays null and is not looked up.
    for (uint32_t u = 0; u < kuNumSkinPipelines; ++u)
        g_auSkinPipelineIndices[u] = kauSkinPipelineHashes[u] ? Tolva_RUVO::GetPipeline(kauSkinPipelineHashes[u], 0) : nullptr;
    g_uTransparentSkinsOrderOffset.store(0, std::memory_order_relaxed);
}

// Forgets the pipelines without destroying them. The reset matters as well, because a record may
// still have a flagged pipeline from these tables waiting to be bound.
void Tolva_RUVO_Skin_Renderer::ShutdownDirectPath()
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    std::fill(std::begin(g_auOpaqueSkinPipelineIndices), std::end(g_auOpaqueSkinPipelineIndices), nullptr);
    std::fill(std::begin(g_auSkinPipelineIndices), std::end(g_auSkinPipelineIndices), nullptr);
    Reset();
}

// The bumped generation reaches other threads' records only at their next use. The calling
// thread's record is cleared at once, after the bump, so that it takes the new generation and its
// getters report no buffer immediately.
void Tolva_RUVO_Skin_Renderer::Reset()
{
    SkinCachedState::ResetAll();
    SkinCachedState::Get().Forget();
}

// Uses the numbering of OpaquePipelineEntry. Returns null when the entry is out of range, and also
// before initialisation and after shutdown.
mtl::Pipeline* Tolva_RUVO_Skin_Renderer::GetOpaqueSkinPipeline(uint32_t uEntry)
{
    return uEntry < kuNumOpaqueSkinPipelines ? Tolva_RUVO_SkinDirectPath_Local::g_auOpaqueSkinPipelineIndices[uEntry]
                                             : nullptr;
}

// Null can mean an entry out of range, an entry with a zero hash or a table that is not filled.
mtl::Pipeline* Tolva_RUVO_Skin_Renderer::GetSkinPipeline(uint32_t uEntry)
{
    return uEntry < kuNumSkinPipelines ? Tolva_RUVO_SkinDirectPath_Local::g_auSkinPipelineIndices[uEntry] : nullptr;
}

// Returns 0 until a refracting skin has claimed the copy and 1 afterwards. The relaxed read gives
// the number only and orders no other memory.
uint32_t Tolva_RUVO_Skin_Renderer::GetTransparentSkinsOrderOffset()
{
    return Tolva_RUVO_SkinDirectPath_Local::g_uTransparentSkinsOrderOffset.load(std::memory_order_relaxed);
}

// Call on the thread that will record the skins, with the buffer they will use. The frame
// constants are only pending after this call, and drawing into a different buffer drops them.
void Tolva_RUVO_Skin_Renderer::BeginExternalSkinRender(mtl::CommandBuffer& rxBuffer)
{
    Tolva_RUVO_SkinDirectPath_Local::BeginBracket(rxBuffer);
}

void Tolva_RUVO_Skin_Renderer::BeginExternalSkinRender(mtl::ChildCommandBuffer& rxBuffer)
{
    Tolva_RUVO_SkinDirectPath_Local::BeginBracket(rxBuffer);
}

// Gathers the records for a range of slots and draws them in one or two passes, then renders the
// animation's object decals, even when no slot gave a record. A null buffer or animation does
// nothing at all.
void Tolva_RUVO_Skin_Renderer::RenderSkins(Tolva_Animation const* pxAnimation, mtl::ChildCommandBuffer* pxBuffer,
                                           uint32_t uFirstSlot, uint32_t uSlotCount)
{
    if (!pxBuffer || !pxAnimation)
        return;
    uint32_t const uSkins = pxAnimation->GetSkinCount();
    // With zero or one skin the count itself is the limit. With more, every slot up to the maximum
    // is visited, and the null checks in the loop skip those that have no skin or no record.
    uint64_t const uLimit = uSkins <= 1 ? uSkins : Tolva_Animation::kuMaxSkinSlots;
    // The sum is made in 64 bits so that a huge count cannot wrap: first slot 1 with count
    // 0xFFFFFFFF gives 0x100000000, which is cut to the limit, where 32 bits would give 0 and draw
    // nothing.
    uint32_t const uEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(uFirstSlot) + uSlotCount, uLimit));
    Tolva_RUVO_Skin* apxRecords[Tolva_Animation::kuMaxSkinSlots] = {};
    uint32_t uRecords = 0;
    for (uint32_t uSlot = uFirstSlot; uSlot < uEnd; ++uSlot)
        if (Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation->GetSkinLOD(uSlot))
            if (Tolva_RUVO_Skin* const pxRecord = GetSkin(pxSkin))
                apxRecords[uRecords++] = pxRecord;
    // All records finish their depth pre-pass before any of them makes its main draws, so
    // overlapping skins of one animation share the same depth. Merging the two loops would lose
    // that.
    if (Tolva_SortedRender::IsTransparentPass())
        for (uint32_t u = 0; u < uRecords; ++u)
            apxRecords[u]->Render(pxBuffer, pxAnimation, true);
    for (uint32_t u = 0; u < uRecords; ++u)
        apxRecords[u]->Render(pxBuffer, pxAnimation, false);
    Tolva_ObjectDecal_System::Render(pxAnimation);
}

// ---------------------------------------------------------------------------
// Records and strips.

uint32_t Tolva_RUVO_Skin_Strip::DecalPipelineEntry(Tolva_MaterialResponse const& rxMaterial)
{
    static constexpr uint32_t kauEntries[4] = {17, 16, 18, 19};
    return kauEntries[(rxMaterial.GetBlendMode() == 2 ? 2u : 0u) + (rxMaterial.HasTexture(1) ? 1u : 0u)];
}

// Returns the family base, 3 for mode word 4 and otherwise 0, plus a variant from 0 to 2. The
// no-parallax variant is tested first and wins over the damage map: mode word 4 with bNoParallax,
// no parallax texture and a damage map gives 4, not 5.
uint32_t Tolva_RUVO_Skin_Strip::OpaquePipelineEntry(Tolva_MaterialResponse const& rxMaterial, bool bNoParallax,
                                                    bool bDamageMap)
{
    uint32_t const uFamily = rxMaterial.GetModeWord() == 4 ? 3u : 0u;
    if (bNoParallax && !rxMaterial.HasTexture(Tolva_RUVO_MaterialResponse_System::kuParallaxSlot))
        return uFamily + 1;
    return uFamily + (bDamageMap ? 2u : 0u);
}

// Returns false, with nothing recorded, when the strip must not be drawn; the caller has to skip
// the draw then. All refusals come before the setters, so a rejected strip leaves no pipeline or
// material pending for the next one.
bool Tolva_RUVO_Skin_Strip::RenderOpaqueSetup(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation,
                                              bool, Material pxMaterial, Material pxSecondMaterial) const
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    if (!pxBuffer || !pxAnimation || !pxMaterial || !ShouldRenderStrip(*pxAnimation))
        return false;
    mtl::Pipeline* pxPipeline = nullptr;
    // Flag 0x1 selects the decal entries in the general skin table; all other strips use the
    // opaque table.
    if (pxMaterial->m_uFlags & 0x1u)
        pxPipeline = g_auSkinPipelineIndices[DecalPipelineEntry(*pxMaterial)];
    else
    {
        bool const bDamageMap = pxAnimation->GetDamageMapActive();
        Tolva_Hierarchy_Skin const* const pxFirstSkin = pxAnimation->GetSkinSlot(0);
        // Set when the strip has no second material, or when the first skin has records and no
        // damage map is active. With a second material and an active damage map it is false, so
        // the damage variant can be chosen.
        bool const bNoParallax =
            m_uSecondMaterialHash == 0 || (pxFirstSkin && pxFirstSkin->m_iNumRecords != 0 && !bDamageMap);
        pxPipeline = g_auOpaqueSkinPipelineIndices[OpaquePipelineEntry(*pxMaterial, bNoParallax, bDamageMap)];
    }
    SkinCachedState& rxState = g_xSkinStripCachedState;
    rxState.SetPipeline(*pxBuffer, pxPipeline);
    rxState.SetMaterial(*pxBuffer, 1, pxMaterial, pxSecondMaterial, pxAnimation);
    return true;
}

// Sets the material but no pipeline, which RenderTransparentSkin picks from the blend state after
// this returns true. A null material is not refused here.
bool Tolva_RUVO_Skin_Strip::RenderTransparentSetup(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation,
                                                   Material pxMaterial, Material pxSecondMaterial) const
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    if (!pxBuffer || !pxAnimation || !ShouldRenderStrip(*pxAnimation))
        return false;
    // The viewport goes straight into the buffer and not through the cached record, so it is
    // issued again for each skybox strip. If no state is found, the current viewport stays.
    if (Tolva_Render::IsSkyboxRendering())
        if (Tolva_RUVO_ViewportState const* const pxState =
                Tolva_RUVO_StateBlockManager::GetViewportState(Renderer::GetSkyboxObjViewportIndex()))
            pxBuffer->CmdSetViewportState(*pxState);
    g_xSkinStripCachedState.SetMaterial(*pxBuffer, 1, pxMaterial, pxSecondMaterial, pxAnimation);
    return true;
}

// Sends transparent, skybox and pre-pass work to RenderTransparentSkin and draws the rest here.
// Skin-wide groups are set once before the loop; each strip then adds its pipeline and material,
// and DrawStrip binds whatever is pending.
void Tolva_RUVO_Skin::Render(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation, bool bDepthPrePass)
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    if (!pxBuffer || !pxAnimation || m_axStrips.empty())
        return;
    if (InTransparentPass() || Tolva_Render::IsSkyboxRendering() || bDepthPrePass)
    {
        RenderTransparentSkin(pxBuffer, pxAnimation, bDepthPrePass);
        return;
    }
    SkinCachedState& rxState = g_xSkinStripCachedState;
    rxState.SetGeometry(*pxBuffer, GetVertexBuffer(), GetIndexBuffer());
    rxState.SetPerSkin(*pxBuffer, pxAnimation, GetUnpackConstantBuffer());
    Tolva_SphericalHarmonics_Order2_RGB const& rxStatic = Tolva_GI_Solution::s_xStaticSHForCurrentRender;
    Tolva_Vector_3 xDirection;
    rxStatic.GetBrightestDirection(xDirection);
    // The opaque path passes a zero direction for the dynamic SH and -1 as the cubemap index,
    // where the transparent path looks up a real volume.
    rxState.SetSH(*pxBuffer, rxStatic, Tolva_GI_Solution::s_xDynamicSHForCurrentRender, xDirection,
                  Tolva_Vector_3(0.0f, 0.0f, 0.0f), -1);
    for (uint32_t uStrip = 0; uStrip < GetStripCount(); ++uStrip)
    {
        Material const pxMaterial = GetStripMaterial(uStrip, 0, *pxAnimation);
        if (!Tolva_RUVO_Skin_Strip::ShouldRenderStripMaterial(pxMaterial, true))
            continue;
        Material const pxSecond = GetStripMaterial(uStrip, 1, *pxAnimation);
        Tolva_RUVO_Skin_Strip const& rxStrip = m_axStrips[uStrip];
        if (rxStrip.RenderOpaqueSetup(pxBuffer, pxAnimation, false, pxMaterial, pxSecond))
            DrawStrip(*pxBuffer, rxStrip);
    }
}

// Handles both the pre-pass and the main draws. The refraction inputs stay null unless this is a
// main draw in the transparent pass, outside wireframe, with at least one refracting strip.
void Tolva_RUVO_Skin::RenderTransparentSkin(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation,
                                            bool bDepthPrePass)
{
    using namespace Tolva_RUVO_SkinDirectPath_Local;
    namespace Drawing = Tolva_RUVO_SkinDrawing;
    if (!pxBuffer || !pxAnimation)
        return;
    bool const bTransparentPass = InTransparentPass();
    mtl::Texture const* pxRefraction = nullptr;
    mtl::Texture const* pxDepth = nullptr;
    if (bTransparentPass && !bDepthPrePass && !m_axStrips.empty())
    {
        bool bRefracts = false;
        for (uint32_t uStrip = 0; uStrip < GetStripCount() && !bRefracts; ++uStrip)
            bRefracts = Refracts(GetStripMaterial(uStrip, 0, *pxAnimation));
        // One refracting strip is enough to leave out the whole skin during skybox rendering,
        // including its other strips.
        if (bRefracts && Tolva_Render::IsSkyboxRendering())
            return;
        if (bRefracts && !Tolva_Render::IsWireframe())
        {
            uint32_t uExpected = 0;
            // Several threads may reach this together. Only the one that changes 0 to 1 issues the
            // copy; the others fail the exchange and go on to use the same texture. The next
            // bracket outside the transparent pass allows a new copy.
            if (g_uTransparentSkinsOrderOffset.compare_exchange_strong(uExpected, 1, std::memory_order_acq_rel))
                Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture(kuRefractionCopyOrder);
            pxRefraction = Drawing::RefractionTexture();
            pxDepth = Drawing::DepthView();
        }
    }
    // The same index goes into the SH constants and selects the cubemap texture below, so that the
    // two agree.
    int32_t const iVolume = Tolva_PBRCubemapVolume_System::GetCubeMapIndexForPosition(PositionOf(*pxAnimation));
    Tolva_SphericalHarmonics_Order2_RGB const& rxStatic = Tolva_GI_Solution::s_xStaticSHForCurrentRender;
    Tolva_SphericalHarmonics_Order2_RGB const& rxDynamic = Tolva_GI_Solution::s_xDynamicSHForCurrentRender;
    Tolva_Vector_3 xStaticDirection, xDynamicDirection(0.0f, 0.0f, 0.0f);
    rxStatic.GetBrightestDirection(xStaticDirection);
    // Outside the transparent pass the dynamic direction keeps its zero value.
    if (bTransparentPass)
        rxDynamic.GetBrightestDirection(xDynamicDirection);

    SkinCachedState& rxState = g_xSkinStripCachedState;
    rxState.SetSH(*pxBuffer, rxStatic, rxDynamic, xStaticDirection, xDynamicDirection, iVolume);
    rxState.SetTransparent(*pxBuffer, pxRefraction, pxDepth, Drawing::CubemapTexture(iVolume), pxAnimation,
                           GetUnpackConstantBuffer());
    rxState.SetGeometry(*pxBuffer, GetVertexBuffer(), GetIndexBuffer());
    // Set once for all strips, since the pre-pass does not vary by material. Main draws choose a
    // pipeline per strip instead, which also replaces this one when they follow on the same
    // buffer.
    if (bDepthPrePass)
        rxState.SetPipeline(*pxBuffer, g_auSkinPipelineIndices[kuPrePassPipeline]);
    for (uint32_t uStrip = 0; uStrip < GetStripCount(); ++uStrip)
    {
        Material const pxMaterial = GetStripMaterial(uStrip, 0, *pxAnimation);
        if (!Tolva_RUVO_Skin_Strip::ShouldRenderStripMaterial(pxMaterial, true))
            continue;
        Tolva_RUVO_Skin_Strip const& rxStrip = m_axStrips[uStrip];
        // Only strips whose material has flag 0x2 write to the pre-pass. They set no material
        // group, so consecutive strips differ only in their index range.
        if (bDepthPrePass)
        {
            if (rxStrip.ShouldRenderStrip(*pxAnimation) && (pxMaterial->m_uFlags & 0x2u))
                DrawStrip(*pxBuffer, rxStrip);
            continue;
        }
        if (!rxStrip.RenderTransparentSetup(pxBuffer, pxAnimation, pxMaterial, GetStripMaterial(uStrip, 1, *pxAnimation)))
            continue;
        uint32_t const uBlend = Materials::GetMaterialBlendState(pxMaterial);
        // Blend state 1 takes entry 1, blend state 4 takes entry 2 and everything else takes entry
        // 0; a state of 2, for instance, gives entry 0, not 2.
        rxState.SetPipeline(*pxBuffer, g_auSkinPipelineIndices[uBlend == 1 ? 1 : uBlend == 4 ? 2 : 0]);
        DrawStrip(*pxBuffer, rxStrip);
    }
}
