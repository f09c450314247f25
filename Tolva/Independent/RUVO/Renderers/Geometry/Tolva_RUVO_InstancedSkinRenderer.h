#pragma once
// Tolva_RUVO_InstancedSkinRenderer: draws every skinned animation of the
// frame. Each animation added during the render steps gets a block of the
// frame's shared instance buffer (lighting, model transform, bone rows);
// KickOffThreadedProcessing then sorts the animations far to near (on the
// main thread, beside the physics step), collects their opaque
// strips into one draw list sorted to change state as rarely as possible,
// records it into the geometry-buffer child "GBuffer Instanced Skins", and
// draws each animation's transparent strips at once through the transparent
// forward skin context. A task array fills the instance blocks. Shadow views
// draw the same animations through BeginShadow / RenderShadow, reusing (or
// allocating) their blocks; what an animation carries casts with it.
//
// Frame:
//   BeginFrame()                       start of deferred rendering
//   AddAnimation(...)                  animation render step, main thread
//   KickOffThreadedProcessing()        after the deferred shading render
//   ... shadow views: BeginShadow / RenderShadow ...
//   SubmitFillBufferTask()             after the sorted transparent items
//   WaitFillBufferTask()               end of the physics late update
//   EndFrame()                         end of frame, before the commit
//
// Instance block of an animation (float4 rows from its offset): 0-2 static
// lighting (the animation's UpdateStaticLighting with the render flags it
// was added with, per colour channel c1, c2, c3, c0), 3 its brightest
// direction (both zero for a block filled unlit), 4-6
// model transform (x, y, z of its four rows), 7 onward three rows per bone.
// It takes 7 + 3 x bones rows rounded up to 16; a draw binds 112 + 48 x
// bones bytes of it. Blocks are valid for the frame of the bone frame count
// they were stamped with. A block allocated after the fill task array was
// submitted is filled at the end of the frame, before the commit.
//
// Limits: 1536 animations added a frame (more are ignored), 1536 instance
// blocks and 131072 float4 rows (no block: not drawn), 32768 opaque strip
// records (an animation that would pass them stops adding strips), 64
// transparent strips per animation.
//
// Threads: AddAnimation, the frame steps, Initialise and Shutdown on the
// main thread. Block allocation (GetInstanceBufferOffset)
// may run on any recording thread: it is serialised by a mutex after a
// lock-free check of the block's frame stamp. BeginShadow / RenderShadow on
// the thread recording that shadow view (one at a time).
#include <cstdint>

namespace MTL
{
class Buffer;
}
namespace mtl
{
class Buffer;
class CommandBuffer;
class Pipeline;
}  // namespace mtl
class Tolva_Animation;
class Tolva_RUVO_ForwardSkinContext;
class Tolva_RUVO_Skin;
struct Tolva_MaterialResponse;
struct Tolva_RUVO_Skin_Strip;

// One animation added this frame.
struct Tolva_RUVO_AnimationSortItem
{
    Tolva_Animation const* m_pxAnimation = nullptr;
    float m_fCameraDistance = 0.0f;
    uint32_t m_uRenderFlags = 0;
    uint16_t m_uFirstSlot = 0;
    uint16_t m_uEndSlot = 0;   // exclusive
};
static_assert(sizeof(Tolva_RUVO_AnimationSortItem) == 24, "sort items are 24 bytes");

// One opaque strip of the frame's draw list.
struct Tolva_RUVO_InstanceSkinRendererStrip
{
    using Material = Tolva_MaterialResponse const*;
    // Bit 63: decal material (after all others); bit 62: not tessellated;
    // bits 0-31: the camera distance's bit pattern.
    uint64_t m_uSortKey = 0;
    uint32_t m_uInsertionPosition = 0;
    mtl::Pipeline const* m_pxPipeline = nullptr;
    // The record's 64-byte dynamic material constants in the child's
    // per-frame memory (null buffer: none could be allocated).
    MTL::Buffer* m_pxDynamicConstantsBuffer = nullptr;
    uint32_t m_uDynamicConstantsOffset = 0;
    Material m_pxMaterial = nullptr;
    Material m_pxSecondMaterial = nullptr;
    Tolva_RUVO_Skin_Strip const* m_pxStrip = nullptr;
    Tolva_Animation const* m_pxAnimation = nullptr;
    Tolva_RUVO_Skin const* m_pxSkin = nullptr;
    uint32_t m_uInstanceOffset = 0;   // float4 rows
    // The distance of the animation that added the record.
    float m_fDistance = 0.0f;
};

class Tolva_RUVO_InstancedSkinRenderer
{
public:
    static constexpr uint32_t kuMaxAnimations = 1536;
    static constexpr uint32_t kuInstanceBufferRows = 0x20000;   // float4 rows (2 MiB)
    static constexpr uint32_t kuRowBytes = 16;
    static constexpr uint32_t kuInstanceBufferBytes = kuInstanceBufferRows * kuRowBytes;
    static constexpr uint32_t kuMaxOpaqueStrips = 32768;
    static constexpr uint32_t kuMaxTransparentStrips = 64;
    static constexpr uint32_t kuMultiSkinSlots = 6;
    static constexpr uint32_t kuFillBatch = 16;
    static constexpr uint32_t kuCPUProfileIndex = 53;
    static constexpr uint32_t kuHeaderRows = 7;
    static constexpr uint32_t kuRowsPerBone = 3;
    static constexpr uint64_t kuKeyDecal = 1ull << 63;
    static constexpr uint64_t kuKeyNotTessellated = 1ull << 62;
    static constexpr float kfFarOpaqueDistance = 10.0f;
    static constexpr uint8_t kuSubResourceType = 4;
    static constexpr char const* kszTransparentMarker = "Instanced Transparent Skin";
    // The pipelines it asks the renderer data file for: four opaque families
    // of two slots each (plain, far), four decal pipelines, and per shadow
    // row a near and a far pipeline (rows 2-6 and 7-11 are the cascades,
    // their near hashes one apart).
    static constexpr uint32_t kauOpaquePipelineHashes[4] = {0xC8B5DCF0u, 0xFEF227F3u, 0x8FCEA4D2u, 0x3A69E051u};
    static constexpr uint32_t kauDecalPipelineHashes[4] = {0x78BCE5B6u, 0x03C226BBu, 0x7F1D3D0Bu, 0xF369FCD0u};
    static constexpr uint32_t kuShadowPipelineRows = 12;
    static constexpr uint32_t kauShadowPipelineHashes[kuShadowPipelineRows][2] = {
        {0x56A00A7Fu, 0x3484EA44u}, {0x0A64FA55u, 0x854EE12Eu}, {0xBBF72393u, 0xE2889BB0u},
        {0xBBF72394u, 0xA71A7DCFu}, {0xBBF72395u, 0x6BAC5FEEu}, {0xBBF72396u, 0x303E420Du},
        {0xBBF72397u, 0xF4D0242Cu}, {0xE03A6B82u, 0x668E4FA1u}, {0xE03A6B83u, 0x2B2031C0u},
        {0xE03A6B84u, 0xEFB213DFu}, {0xE03A6B85u, 0xB443F5FEu}, {0xE03A6B86u, 0x78D5D81Du}};

    // Rows a block of that many bones takes (7 + 3 x bones rounded up to
    // 16) and the bytes a draw binds from its start.
    static constexpr uint32_t GetBlockRows(uint32_t uBones) { return (uBones * kuRowsPerBone + 22u) & ~15u; }
    static constexpr uint32_t GetBindBytes(uint32_t uBones)
    {
        return (kuHeaderRows + kuRowsPerBone * uBones) * kuRowBytes;
    }
    // The sort key of an opaque strip at a distance.
    static uint64_t MakeSortKey(bool bDecal, bool bTessellated, float fDistance);
    // The draw-list order: key, pipeline, material, second material, strip,
    // then insertion position.
    static bool StripOrder(Tolva_RUVO_InstanceSkinRendererStrip const& rxA,
                           Tolva_RUVO_InstanceSkinRendererStrip const& rxB);
    // Stamps each record with its insertion position and writes to puOrder
    // the records' positions in that order (the records stay in place).
    static void SortStrips(Tolva_RUVO_InstanceSkinRendererStrip* pxStrips, uint32_t uCount, uint32_t* puOrder);

    // Life cycle (through the skin renderer's).
    static void Initialise();
    static void Shutdown();

    // Frame.
    static void BeginFrame();
    static void AddAnimation(Tolva_Animation const* pxAnimation, bool bSkybox, uint32_t uRenderFlags,
                             uint32_t uFirstSlot, uint32_t uSlotCount);
    static void RenderAll() {}
    static void KickOffThreadedProcessing();
    static void SubmitFillBufferTask();
    static void WaitFillBufferTask();
    static void EndFrame();
    // Drops an animation that is destroyed from the frame's lists.
    static void RemoveAnimation(Tolva_Animation const* pxAnimation);
    static void SetTextureStreamingPriorities();

    // Shadow views: once per view (view -1: a light's shadow map, else the
    // cascade), then each caster; a caster's attachments draw after it,
    // each with all its slots.
    static void BeginShadow(mtl::CommandBuffer& rxBuffer, Tolva_Animation* pxAnimation, int32_t iView);
    static void RenderShadow(Tolva_Animation const* pxAnimation);
    static void RenderShadow(Tolva_Animation const* pxAnimation, uint32_t uFirstSlot, uint32_t uSlotCount);
    // The slot count the animation system passes for an animation.
    static uint32_t GetSlotCount(Tolva_Animation const& rxAnimation);

    // State (the passes and tests).
    static bool IsSafeToAddAnimations();
    static bool IsFillBufferTaskSubmitted();
    static uint32_t GetNumberOfAnimsRendered();
    static uint32_t GetNumberOfOpaqueStripsRendered();
    static uint32_t GetNumberOfAnimsInInstanceBuffer();
    static uint32_t GetInstanceBufferOffset();
    static Tolva_RUVO_AnimationSortItem const& GetSortItem(uint32_t uIndex);
    // The frame's opaque records in draw order (once the fill-contexts task ran).
    static Tolva_RUVO_InstanceSkinRendererStrip const& GetOpaqueStrip(uint32_t uIndex);
    static mtl::Buffer* GetInstanceBuffer();
    // This frame's mapped instance buffer (null outside a frame).
    static float const* GetMappedInstanceBuffer();
    static mtl::Pipeline* GetOpaquePipeline(uint32_t uEntry);
    static mtl::Pipeline* GetDecalPipeline(uint32_t uEntry);
    static mtl::Pipeline* GetShadowPipeline(uint32_t uEntry);
    static Tolva_RUVO_ForwardSkinContext& GetTransparentContext();
    static Tolva_RUVO_ForwardSkinContext& GetSkyboxContext();

    static void Test_Reset();

private:
    friend class Tolva_Platform_Animation_RenderCache;
    // Block allocation for the render cache: false when no block is left.
    static bool AllocateInstanceBlock(Tolva_Animation const& rxAnimation, uint32_t& ruOffset);
    static void FillContexts();
    static void FillInstanceBufferTask(unsigned uFirst, unsigned uCount, unsigned uTotal, void* pUser);
};
