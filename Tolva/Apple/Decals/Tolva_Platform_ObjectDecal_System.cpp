/*
 * Keeps the CPU rings that hold the skin decals' vertices and indices, copies them to GPU buffers
 * and records the state the decal draws need. Update uploads the rings when told that something
 * changed, and GetIndexBuffer lends an index ring to an animation and skin slot. In a pass,
 * BeginDecalRendering takes the child command buffer first, SetupRenderStateForAnimation then
 * binds the bones, and BindDecalMaterial binds one decal's constants, pipeline and material. The
 * last two do nothing while there is no child buffer.
 */
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_System.h"

#include "Tolva/Apple/Decals/Tolva_Platform_SkinDecal_Instance.h"
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include <cmath>

namespace
{
// Lend's result is used directly as an index into s_apxIndexBuffers, so there must be as many
// rings as cache entries.
Tolva_Platform_ObjectDecal_BufferCache g_xBufferCacheManager;
}

void Tolva_Platform_ObjectDecal_System::Initialise()
{
    Shutdown();
    for (uint32_t u = 0; u < 4; ++u)
        s_apxPipelines[u] = Tolva_RUVO::GetPipeline(kauPipelineHashes[u], 0);
    // The CPU rings exist even without a device; Update then has no GPU buffer and returns early.
    s_pxVertexBuffer = new VertexRing;
    for (uint32_t u = 0; u < kuIndexRings; ++u)
    {
        s_apxIndexBuffers[u] = new IndexRing;
        // The number links a ring to its GPU copy: ring 2 is uploaded to s_apxGPUIndexBuffers[2].
        s_apxIndexBuffers[u]->m_uNumber = u;
    }
    // The rings are new and empty, so pairs lent a ring in an earlier run must not be matched
    // again.
    g_xBufferCacheManager.Reset();
    if (!Tolva_RUVO::GetDevice())
        return;
    s_pxGPUVertexBuffer = new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                          mtl::kSubResourceRenderer, sizeof s_pxVertexBuffer->m_axElements, nullptr);
    for (uint32_t u = 0; u < kuIndexRings; ++u)
        s_apxGPUIndexBuffers[u] =
            new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::IndexBuffer, mtl::kSubResourceRenderer,
                            sizeof s_apxIndexBuffers[u]->m_axElements, nullptr);
}

void Tolva_Platform_ObjectDecal_System::Shutdown()
{
    // Counts up on every call, including the one from Initialise, so a generation noted before a
    // restart no longer matches.
    ++s_uGeneration;
    // The CPU rings go at once, which ends the life of pointers obtained from GetIndexBuffer.
    delete s_pxVertexBuffer;
    s_pxVertexBuffer = nullptr;
    // GPU copies may still be read for up to three frames.
    if (s_pxGPUVertexBuffer)
        mtl::DeferredDeleteResource::DeleteResource(s_pxGPUVertexBuffer);
    s_pxGPUVertexBuffer = nullptr;
    for (uint32_t u = 0; u < kuIndexRings; ++u)
    {
        delete s_apxIndexBuffers[u];
        s_apxIndexBuffers[u] = nullptr;
        if (s_apxGPUIndexBuffers[u])
            mtl::DeferredDeleteResource::DeleteResource(s_apxGPUIndexBuffers[u]);
        s_apxGPUIndexBuffers[u] = nullptr;
    }
    // Only the pointers are dropped, since the pipelines are not owned here.
    for (mtl::Pipeline*& rpxPipeline : s_apxPipelines)
        rpxPipeline = nullptr;
    s_pxContext = nullptr;
}

void Tolva_Platform_ObjectDecal_System::Update(bool bChanged)
{
    // The vertex buffer stands for the index buffers too: Initialise creates them together and
    // Shutdown drops them together.
    if (!bChanged || !s_pxGPUVertexBuffer)
        return;
    // The whole array is sent, not just the changed blocks, so an offset in the ring is the same
    // offset in the GPU buffer.
    s_pxGPUVertexBuffer->Update(sizeof s_pxVertexBuffer->m_axElements, s_pxVertexBuffer->m_axElements);
    for (uint32_t u = 0; u < kuIndexRings; ++u)
        s_apxGPUIndexBuffers[u]->Update(sizeof s_apxIndexBuffers[u]->m_axElements, s_apxIndexBuffers[u]->m_axElements);
}

mtl::Buffer* Tolva_Platform_ObjectDecal_System::GetVertexBufferIndex()
{
    return s_pxGPUVertexBuffer;
}

mtl::Buffer* Tolva_Platform_ObjectDecal_System::GetIndexBufferIndex(uint32_t uRing)
{
    return uRing < kuIndexRings ? s_apxGPUIndexBuffers[uRing] : nullptr;
}

Tolva_Platform_ObjectDecal_System::IndexRing* Tolva_Platform_ObjectDecal_System::GetIndexBuffer(
    Tolva_Animation const* pxAnimation, uint32_t uSlot)
{
    // The vertex ring exists exactly while the index rings do, so this covers calls before
    // Initialise and after Shutdown.
    if (!s_pxVertexBuffer)
        return nullptr;
    // The frame number marks the ring as used. With rings last used in frames 10, 7, 9 and 7, a
    // new pair gets ring 1. The ring is not emptied when it changes hands.
    return s_apxIndexBuffers[g_xBufferCacheManager.Lend(pxAnimation, uSlot, Tolva_Timers::GetFrameNumber())];
}

void Tolva_Platform_ObjectDecal_System::BeginDecalRendering()
{
    // Taken anew for each pass; a null here turns the binding calls below into no-ops.
    s_pxContext = Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild;
    if (!s_pxContext)
        return;
    s_pxContext->CmdBeginBind(2, 0);
    Tolva_RUVO_DecalPassHooks::BindScreenSpaceFrameConstants(*s_pxContext);
}

void Tolva_Platform_ObjectDecal_System::SetupRenderStateForAnimation(Tolva_Animation const* pxAnimation)
{
    if (!s_pxContext || !pxAnimation || !pxAnimation->GetSkin())
        return;
    // This frame's bone block (built by the first pass that needs it), then
    // bound in group 0; a refused skin binds an empty slot.
    Tolva_Platform_Animation_RenderCache& rxCache = pxAnimation->m_xRenderCache;
    rxCache.UpdateAndBind(*s_pxContext, *pxAnimation, false);
    s_pxContext->CmdBeginBind(0, 0);
    rxCache.UpdateAndBind(*s_pxContext, *pxAnimation, true);
}

void Tolva_Platform_ObjectDecal_System::BindDecalMaterial(mtl::DynamicConstantBuffer_Base const& rxConstants,
                                                          mtl::Pipeline const* pxPipeline,
                                                          Tolva_MaterialResponse const& rxMaterial)
{
    if (!s_pxContext)
        return;
    // Starts at 1 so that the bone block, bound at 0 by SetupRenderStateForAnimation, stays in
    // place from decal to decal.
    s_pxContext->CmdBeginBind(0, 1);
    s_pxContext->CmdBindConstantBuffer(rxConstants);
    if (pxPipeline)
        s_pxContext->CmdSetPipeline(*pxPipeline);
    Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(*s_pxContext, 1, &rxMaterial, false);
}

void Tolva_Platform_ObjectDecal_System::FillDecalConstants(Tolva_ObjectDecal_Material const& rxMaterial, float fTime,
                                                           float afWords[8])
{
    afWords[0] = fTime;
    afWords[1] = rxMaterial.m_afDurations[0];
    afWords[2] = rxMaterial.m_afDurations[1];
    // A negative duration such as -1 is sent as 10000, while zero is passed on unchanged.
    afWords[3] = rxMaterial.m_afDurations[2] < 0.0f ? 10000.0f : rxMaterial.m_afDurations[2];
    // Without this test a material with both frequencies at zero would be shifted by its full
    // second amplitude, as cos(0) is 1. One positive frequency is enough to enable both words.
    bool const bWobbles = rxMaterial.m_afFrequencies[0] > 0.0f || rxMaterial.m_afFrequencies[1] > 0.0f;
    afWords[4] = bWobbles ? std::sin(fTime * rxMaterial.m_afFrequencies[0]) * rxMaterial.m_afAmplitudes[0] : 0.0f;
    afWords[5] = bWobbles ? std::cos(fTime * rxMaterial.m_afFrequencies[1]) * rxMaterial.m_afAmplitudes[1] : 0.0f;
    // The last two words carry nothing but are set, so the block of eight has no undefined values.
    afWords[6] = afWords[7] = 0.0f;
}

Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_System::Platform_CreateInstance(
    Tolva_ObjectDecal_CreationParams const& rxParams)
{
    // Every object decal on this platform is a skin decal; the new instance passes to the caller.
    return new Tolva_Platform_SkinDecal_Instance(rxParams);
}

void Tolva_ObjectDecal_System::Platform_Update(bool bChanged)
{
    Tolva_Platform_ObjectDecal_System::Update(bChanged);
}
