#pragma once
// Tolva_RUVO_Skin_Renderer: the renderer side of skinned meshes. It loads one
// Tolva_RUVO_Skin record (GPU vertex and index buffers, strips, unpack
// constants) for every skin entry of a resource file, keeps the records by
// the skin's name hash, answers the animation system's questions about a
// skin's strips and materials, and holds what every skin pass shares: the
// per-strip visibility and material tests and the strip material cache.
//
// Skin record (resource entries of kinds 1 and 2; version 6 only;
// little-endian u32 words unless said): strip count S, vertex count V, index
// count I, an unused word, trailing block count T; S strips of 24 bytes
// (material hash, second material hash, index count, element i32, reserved,
// a dropped word); two unpack vectors of 3 floats; V stored vertices of 40
// bytes; I 16-bit indices, strips in order; T trailing blocks (word count n,
// then n words), skipped. A strip's first index is the sum of the index
// counts before it. A stored vertex becomes a 32-byte GPU vertex by dropping
// its bytes 8 to 15.
//
// A damaged record (counts past the entry, strips whose index counts pass
// I, an index at or past V, a trailing block past the entry) is refused
// whole with a console line and nothing is kept.
//
// Threads: loading on the thread that loads archives; queries and the
// strip tests from the render workers once loaded (records do not change
// then, except strip distances and the material cache, which any worker may
// refill: see Tolva_MaterialCacheSlot).
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialCacheSlot.h"

namespace mtl
{
class Buffer;
class ChildCommandBuffer;
class CommandBuffer;
class ImmutableConstantBuffer_Base;
class Pipeline;
}  // namespace mtl
class Tolva_Animation;
class Tolva_Chunk_Stream;
class Tolva_Hierarchy_Skin;
struct Tolva_MaterialResponse;

// Releases a skin's device buffers through the device's deferred deletion.
struct Tolva_RUVO_SkinBufferDeleter
{
    void operator()(mtl::Buffer* pxBuffer) const;
    void operator()(mtl::ImmutableConstantBuffer_Base* pxBuffer) const;
};

// Called with each non-zero material hash of a skin's strips; true stops.
class Tolva_RUVO_Skin_Material_Functor
{
public:
    virtual bool operator()(uint32_t uMaterialHash) = 0;

protected:
    ~Tolva_RUVO_Skin_Material_Functor() = default;
};

// One batch of triangles with one material pair.
struct Tolva_RUVO_Skin_Strip
{
    using Material = Tolva_MaterialResponse const*;

    float m_fDistance = 0.0f;   // camera distance, written each frame by the instanced renderer
    uint32_t m_uMaterialHash = 0;
    uint32_t m_uSecondMaterialHash = 0;
    uint32_t m_uIndexCount = 0;   // 0: never drawn
    uint32_t m_uFirstIndex = 0;
    int32_t m_iElement = -1;   // skin element that shows or hides it; negative: always shown
    uint32_t m_uReserved = 0;

    // False for a strip without indices; else the animation's visibility of
    // the strip's element.
    bool ShouldRenderStrip(Tolva_Animation const& rxAnimation) const;
    // False for no material. With bCheckPass, an opaque material (blend mode
    // 0) fails in the sorted-render transparent pass, and any other passes
    // only in the transparent pass without the decal flag (bit 0) and only
    // outside it with the flag. Then false when the material must not render.
    static bool ShouldRenderStripMaterial(Material pxMaterial, bool bCheckPass);
    static bool RenderSetupInstanced(Tolva_Animation const*, bool, bool) { return true; }

    // Direct path. Chooses the G-buffer pipeline and sets the material group
    // (slot 1); false (nothing set) for a strip without indices or with a
    // hidden element.
    bool RenderOpaqueSetup(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation, bool,
                           Material pxMaterial, Material pxSecondMaterial) const;
    // False for a strip without indices or with a hidden element; else sets
    // the skybox-objects viewport state while skybox rendering is on, and
    // the material group (slot 1).
    bool RenderTransparentSetup(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation,
                                Material pxMaterial, Material pxSecondMaterial) const;
    // The skin pipeline of a decal material: 17, 16 with a slot-1 texture,
    // 18 for mode A 2, 19 for both.
    static uint32_t DecalPipelineEntry(Tolva_MaterialResponse const& rxMaterial);
    // The opaque pipeline entry (0 to 5) of any other material: family B
    // (entries 3 to 5) for mode B 4; the variant without parallax (1 or 4)
    // for a material without a slot-7 texture when bNoParallax holds; else
    // the damage-map variant (2 or 5) or the plain one (0 or 3).
    static uint32_t OpaquePipelineEntry(Tolva_MaterialResponse const& rxMaterial, bool bNoParallax, bool bDamageMap);
};

// Two float4: (first unpack vector, 1) and (second unpack vector, 0).
struct Tolva_RUVO_SkinUnpackConsts
{
    float m_afFirst[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afSecond[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class Tolva_RUVO_Skin
{
public:
    using Material = Tolva_MaterialResponse const*;
    static constexpr uint32_t kuVersion = 6;
    static constexpr uint32_t kuStoredStripBytes = 24;
    static constexpr uint32_t kuStoredVertexBytes = 40;
    static constexpr uint32_t kuVertexBytes = 32;
    static constexpr uint32_t kuIndexBytes = 2;
    static constexpr uint8_t kuSubResourceType = 17;

    ~Tolva_RUVO_Skin();
    Tolva_RUVO_Skin(Tolva_RUVO_Skin const&) = delete;
    Tolva_RUVO_Skin& operator=(Tolva_RUVO_Skin const&) = delete;

    // Reads a record and files it under uHash in the current resource bank.
    // False when nothing was kept: another version or a hash that has a
    // record (nothing read), or damage (console line).
    static bool CreateSkinFromChunkStream(uint32_t uHash, Tolva_Chunk_Stream& rxStream, uint32_t uVersion);
    // Destroys every resource bank of the skin records.
    static void Reset();
    static Tolva_RUVO_Skin* Get(uint32_t uHash);
    // The bank mask of a hash's record (0 without one).
    static uint32_t GetBankMask(uint32_t uHash);
    static uint32_t GetNumSkins();

    uint32_t GetStripCount() const { return static_cast<uint32_t>(m_axStrips.size()); }
    Tolva_RUVO_Skin_Strip const& GetStrip(uint32_t uStrip) const { return m_axStrips[uStrip]; }
    Tolva_RUVO_Skin_Strip& GetStrip(uint32_t uStrip) { return m_axStrips[uStrip]; }
    uint32_t GetVertexCount() const { return m_uVertexCount; }
    uint32_t GetIndexCount() const { return m_uIndexCount; }
    Tolva_RUVO_SkinUnpackConsts const& GetUnpackConsts() const { return m_xUnpackConsts; }

    // Device buffers (null for a buffer of no elements).
    mtl::Buffer* GetVertexBuffer() const { return m_pxVertexBuffer.get(); }
    mtl::Buffer* GetIndexBuffer() const { return m_pxIndexBuffer.get(); }
    mtl::ImmutableConstantBuffer_Base* GetUnpackConstantBuffer() const { return m_pxUnpackBuffer.get(); }
    // CPU copies of the converted vertices and the indices, kept only for a
    // skin whose hierarchy skin is loaded and has no auxiliary records.
    unsigned char const* GetCPUVertices() const { return m_pucCPUVertices.get(); }
    uint16_t const* GetCPUIndices() const { return m_pusCPUIndices.get(); }

    // Writes the strips' non-zero material hashes (material, then second
    // material, strip by strip); at most uCapacity, and answers how many.
    uint32_t GetMaterials(uint32_t uCapacity, uint32_t* puOut) const;
    // Calls the functor with the same hashes; true at the first true.
    bool TraverseMaterials(Tolva_RUVO_Skin_Material_Functor& rxFunctor) const;

    // A strip's material (layer 0) or second material (layer 1) through the
    // strip's cache, in the column for lookups that respect material
    // overrides or for those that do not. Null for a strip or layer out of
    // range or no material.
    Material GetStripMaterial(uint32_t uStrip, uint32_t uLayer, bool bRespectOverrides);
    // The column the animation's respect-material-overrides switch picks.
    Material GetStripMaterial(uint32_t uStrip, uint32_t uLayer, Tolva_Animation const& rxAnimation);
    // What the cache holds (tests).
    // Direct path: draws the record's strips into the caller's child (the
    // transparent strips while the sorted-render transparent pass is on,
    // while skybox rendering is on or for the depth pre-pass).
    void Render(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation, bool bDepthPrePass);
    void RenderTransparentSkin(mtl::ChildCommandBuffer* pxBuffer, Tolva_Animation const* pxAnimation,
                               bool bDepthPrePass);

    Tolva_MaterialCacheSlot const& GetMaterialCacheSlot(uint32_t uStrip, uint32_t uLayer,
                                                        bool bRespectOverrides) const
    {
        return m_pxMaterialCache[uStrip].m_axSlots[uLayer][bRespectOverrides ? 1 : 0];
    }

private:
    friend class Tolva_RUVO_SkinTestAccess;
    // Per strip: [layer][respects overrides].
    struct MaterialCacheEntry
    {
        Tolva_MaterialCacheSlot m_axSlots[2][2];
    };
    Tolva_RUVO_Skin() = default;

    std::vector<Tolva_RUVO_Skin_Strip> m_axStrips;
    std::unique_ptr<MaterialCacheEntry[]> m_pxMaterialCache;
    std::unique_ptr<unsigned char[]> m_pucCPUVertices;
    std::unique_ptr<uint16_t[]> m_pusCPUIndices;
    std::unique_ptr<mtl::Buffer, Tolva_RUVO_SkinBufferDeleter> m_pxVertexBuffer;
    std::unique_ptr<mtl::Buffer, Tolva_RUVO_SkinBufferDeleter> m_pxIndexBuffer;
    Tolva_RUVO_SkinUnpackConsts m_xUnpackConsts;
    std::unique_ptr<mtl::ImmutableConstantBuffer_Base, Tolva_RUVO_SkinBufferDeleter> m_pxUnpackBuffer;
    uint32_t m_uVertexCount = 0;
    uint32_t m_uIndexCount = 0;

    static Tolva_ResourceSet<Tolva_RUVO_Skin, unsigned int, 10u> s_xSkins;
};

class Tolva_RUVO_Skin_Renderer
{
public:
    // Fills the direct path's pipeline tables, builds the viewport states and
    // has them rebuilt on every resolution change.
    static void Initialise();
    // Frees the viewport states and empties the direct path's tables.
    static void Shutdown();
    // Rebuilds the skybox-objects state (depth 0.999 to 1) and the G-buffer
    // objects state (depth 0 to 1): one viewport at (0, 0), scissor alike,
    // of the dynamic-resolution scale times the render scale times the
    // largest G-buffer side (that product truncated first).
    static void UpdateViewportStates();
    static uint32_t GetSkyboxObjViewportIndex() { return g_uSkyboxObjViewportIndex; }
    static uint32_t GetMRTObjViewportIndex() { return g_uMRTObjViewportIndex; }

    // Hashes the entry's name with the engine's name hash and creates its
    // record; false when nothing was created.
    static bool ReadFromChunkStream(char const* szName, Tolva_Chunk_Stream& rxStream, uint32_t uVersion, uint32_t);
    // The record of the hierarchy skin's name hash; null for none.
    static Tolva_RUVO_Skin* GetSkin(Tolva_Hierarchy_Skin const* pxSkin);
    static Tolva_RUVO_Skin* GetSkin(uint32_t uHash) { return Tolva_RUVO_Skin::Get(uHash); }
    // As the record's; 0 or false for an unknown skin.
    static uint32_t GetMaterials(Tolva_Hierarchy_Skin const* pxSkin, uint32_t uCapacity, uint32_t* puOut);
    static bool TraverseMaterials(Tolva_Hierarchy_Skin const* pxSkin, Tolva_RUVO_Skin_Material_Functor& rxFunctor);
    static bool AnyMaterialMatchesProperty(Tolva_Hierarchy_Skin const* pxSkin, bool (*pfnPredicate)(uint32_t));
    static bool ShouldTessellate(Tolva_Animation const*, bool) { return false; }

    // The direct path: skins drawn into a caller's child command buffer
    // between BeginExternalSkinRender and EndExternalSkinRender, through
    // the recording thread's cached binding state. Outside the sorted-render
    // transparent pass a bracket also allows the next refraction copy.
    static void BeginExternalSkinRender(mtl::CommandBuffer& rxBuffer);
    static void BeginExternalSkinRender(mtl::ChildCommandBuffer& rxBuffer);
    static void EndExternalSkinRender() {}
    // The animation's skins of slots [first, first + count), clipped to its
    // slot limit (its skin count when that is 0 or 1, else six); in the
    // transparent pass every slot's depth pre-pass first; then its object
    // decals. Nothing without a buffer.
    static void RenderSkins(Tolva_Animation const* pxAnimation, mtl::ChildCommandBuffer* pxBuffer,
                            uint32_t uFirstSlot, uint32_t uSlotCount);
    // Clears every cached binding state's flags and buffers.
    static void Reset();
    static void BeginSortedRender() {}
    static void EndSortedRender() {}
    static void RenderInstancedSkin(Tolva_Animation const*, bool) {}

    // The direct path's pipeline tables (filled by InitialiseDirectPath).
    static constexpr uint32_t kuNumOpaqueSkinPipelines = 6;
    static constexpr uint32_t kuNumSkinPipelines = 20;
    static constexpr uint32_t kauOpaqueFamilyHashes[2] = {0x067822FBu, 0xFB08FAA6u};
    static constexpr uint32_t kauOpaqueFamilyOffsets[3] = {0, 3, 4};
    static constexpr uint32_t kauSkinPipelineHashes[kuNumSkinPipelines] = {
        0x41A13D57u, 0x96606D90u, 0xBE1D7FACu, 0x9674C57Cu, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xD2657BCAu, 0xCB003285u, 0x75438A1Cu, 0xF93149A1u};
    static void InitialiseDirectPath();
    static void ShutdownDirectPath();
    static mtl::Pipeline* GetOpaqueSkinPipeline(uint32_t uEntry);
    static mtl::Pipeline* GetSkinPipeline(uint32_t uEntry);
    // Refraction copies since the last opaque-phase bracket (0 or 1).
    static uint32_t GetTransparentSkinsOrderOffset();

private:
    static constexpr uint32_t kuNoViewportState = 0xFFFFFFFFu;
    static inline uint32_t g_uSkyboxObjViewportIndex = kuNoViewportState;
    static inline uint32_t g_uMRTObjViewportIndex = kuNoViewportState;
};
