#pragma once
// Tolva_RUVO_Environment_Renderer: the renderer-core half of the environment
// (the level's static geometry). It loads the environment's vertex buffers
// (52-byte vertices) and index buffers (16-bit indices) from the level's
// resource file, owns the six command-buffer lists and the pipelines of the
// environment passes, and records every strip draw through the Platform_
// hooks of Tolva_Environment_Renderer: opaque and decal strips into the
// deferred pass's children, transparent strips with refraction and
// irradiance, the water (screen-space reflections at order 29, the surface at
// 30, depth only at 31) and shadow strips.
//
// Environment chunk (version 10, flags bit 0 set; little-endian u32 words):
// [flags bit 1: irradiance hash count, hashes] V, V vertex counts, I, I index
// counts, S, S 64-byte strips, the V vertex buffers (count x 52 bytes), the I
// index buffers (count x 2 bytes). Every count and size is checked against
// the bytes left, and every strip's buffers and ranges against the buffers,
// before anything is made: a damaged chunk is refused whole (console line)
// and leaves what was loaded before.
//
// Threads: life cycle and loading on the main thread; each pass records on
// the thread that runs it (the opaque and decal children in parallel: the
// recording state is per thread).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_EnvironmentRenderer_Strip.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_EnvironmentLinks.h"

namespace mtl
{
class Buffer;
class CommandBufferRing;
class Pipeline;
}  // namespace mtl
// Owning pointer of a device-layer resource (released through the device's
// deferred deleter).
struct Tolva_RUVO_EnvironmentBufferDeleter
{
    void operator()(mtl::Buffer* pxBuffer) const;
};
class Tolva_Chunk_Stream;
class Tolva_Environment_Renderer;

class Tolva_RUVO_Environment_Renderer
{
public:
    static constexpr uint32_t kuVersion = 10;
    static constexpr uint32_t kuVertexBytes = 52;
    static constexpr uint32_t kuIndexBytes = 2;
    static constexpr uint8_t kuSubResourceType = 16;
    static constexpr uint32_t kuAllowDecalsPipelineHash = 0x73353765u;
    static constexpr uint32_t kauTransparentPipelineHashes[3] = {0x424283E7u, 0xAAFC5C20u, 0x3CFF631Cu};
    static constexpr uint32_t kauDecalPipelineHashes[4] = {0x5E9FC83Bu, 0x5A30D32Fu, 0x9E0AEB7Eu, 0xCC26FEB2u};
    // Water, water reflections, water depth only.
    static constexpr uint32_t kauWaterPipelineHashes[3] = {0x5063E0CAu, 0xEDAEE67Du, 0x5BA84C1Au};
    static constexpr uint32_t kuOtherShadowsPipelineHash = 0x07183A95u;
    static constexpr uint32_t kuOtherShadowsAlphaTestPipelineHash = 0x0FE97CFFu;

    static constexpr uint32_t kuOrderWaterReflections = 29;
    static constexpr uint32_t kuOrderWater = 30;
    static constexpr uint32_t kuOrderWaterDepthOnly = 31;
    static constexpr uint32_t kuOrderTransparent = 33;

    // Creates the six lists and looks up the pipelines.
    static void Initialise();
    // Releases every vertex and index buffer.
    static void Reset();
    static void Shutdown();
    // True when the chunk was accepted. Another version or flags without bit
    // 0: false, nothing read. Damage: false with a console line.
    static bool ReadFromChunkStream(uint32_t uVersion, uint32_t uFlags, Tolva_Chunk_Stream& rxStream);

    // Water blocks, filled from the links (and the cascaded-shadow size).
    struct WaterReflectionParams
    {
        float m_afWords[29];
    };
    struct WaterShadowParams
    {
        float m_afWords[38];
    };
    static void FillWaterReflectionParams(Tolva_RUVO_EnvironmentLinks const& rxLinks, WaterReflectionParams& rxOut);
    static void FillWaterShadowParams(Tolva_RUVO_EnvironmentLinks const& rxLinks, WaterShadowParams& rxOut);
    // Pipeline entry of a decal strip: 0 for blend mode 0, else 2; plus 1 when
    // the material's texture slot 1 is empty.
    static uint32_t DecalPipelineEntry(Tolva_MaterialResponse const& rxMaterial);

    // The links to the material side: material constants, water blocks, the
    // UV-animation block, blend mode, mode word and materials by hash.
    static Tolva_RUVO_EnvironmentLinks MaterialLinks();
    // The material links and the graphics set-up's: frame constants (the
    // screen-space block) and the empty block at the running bind point, the
    // refraction copy, the HDR lighting and scene-depth target set-ups, the
    // refraction and scene-depth textures.
    static Tolva_RUVO_EnvironmentLinks DefaultLinks();
    // What the passes take from outside the renderer core (the default links
    // from the start). The systems that own an entry fill it in place
    // through EditLinks (each its own fields).
    static Tolva_RUVO_EnvironmentLinks const& GetLinks() { return s_xLinks; }
    static Tolva_RUVO_EnvironmentLinks& EditLinks() { return s_xLinks; }
    static void SetLinks(Tolva_RUVO_EnvironmentLinks const& rxLinks) { s_xLinks = rxLinks; }

    // Environment data.
    using BufferPtr = std::unique_ptr<mtl::Buffer, Tolva_RUVO_EnvironmentBufferDeleter>;
    static uint32_t GetNumVertexBuffers() { return static_cast<uint32_t>(g_puVertexBuffers.size()); }
    static uint32_t GetNumIndexBuffers() { return static_cast<uint32_t>(g_puIndexBuffers.size()); }
    // Null past the end and for a buffer of no elements.
    static mtl::Buffer* GetVertexBuffer(uint32_t uIndex)
    {
        return uIndex < g_puVertexBuffers.size() ? g_puVertexBuffers[uIndex].get() : nullptr;
    }
    static mtl::Buffer* GetIndexBuffer(uint32_t uIndex)
    {
        return uIndex < g_puIndexBuffers.size() ? g_puIndexBuffers[uIndex].get() : nullptr;
    }

    // Command-buffer lists (owned: made by Initialise, released by Shutdown).
    static mtl::CommandBufferRing* GetOpaqueContext() { return g_pxOpaqueContext; }
    static mtl::CommandBufferRing* GetDecalContext() { return g_pxDecalContext; }
    static mtl::CommandBufferRing* GetTransparentContext() { return g_pxTransparentContext; }
    static mtl::CommandBufferRing* GetWaterReflectionsContext() { return g_pxWaterReflectionsContext; }
    static mtl::CommandBufferRing* GetWaterContext() { return g_pxWaterContext; }
    static mtl::CommandBufferRing* GetWaterDepthOnlyContext() { return g_pxWaterDepthOnlyContext; }

    // Pipelines (null where the data archive has none): shadows by cascade
    // entry (below 5), transparent and water by the entries of their hashes
    // above, decals by DecalPipelineEntry.
    static mtl::Pipeline* GetAllowDecalsPipeline() { return g_uEnvPipe_AllowDecals; }
    static mtl::Pipeline* GetEnvShadowsPipeline(uint32_t uEntry) { return g_auEnvShadowsPipelines[uEntry]; }
    static mtl::Pipeline* GetEnvShadowsAlphaTestPipeline(uint32_t uEntry) { return g_auEnvShadowsAlphaTestPipelines[uEntry]; }
    static mtl::Pipeline* GetTransparentPipeline(uint32_t uEntry) { return g_auTransparentPipelineIndices[uEntry]; }
    static mtl::Pipeline* GetEnvDecalPipeline(uint32_t uEntry) { return g_auEnvDecalPipelines[uEntry]; }
    static mtl::Pipeline* GetWaterPipeline(uint32_t uEntry) { return g_auWaterPipelineIndices[uEntry]; }

    // Water strips recorded into the reflections since the last water set-up.
    static uint32_t GetWaterStripOrderCount() { return g_uWaterStripOrderCount; }

    // Tests and benches only: a pipeline for the strips that allow decals,
    // and one vertex and one index buffer more. Test_Reset releases the
    // buffers and puts the default links back.
    static void Test_SetAllowDecalsPipeline(mtl::Pipeline* pxPipeline) { g_uEnvPipe_AllowDecals = pxPipeline; }
    static void Test_AddBuffers(BufferPtr pxVertices, BufferPtr pxIndices)
    {
        g_puIndexBuffers.push_back(std::move(pxIndices));
        g_puVertexBuffers.push_back(std::move(pxVertices));
    }
    static void Test_Reset();

private:
    // The environment renderer's platform half records with the lists,
    // pipelines and buffers.
    friend class Tolva_Environment_Renderer;

    static inline Tolva_RUVO_EnvironmentLinks s_xLinks = DefaultLinks();
    static inline std::vector<BufferPtr> g_puVertexBuffers;
    static inline std::vector<BufferPtr> g_puIndexBuffers;
    static inline mtl::CommandBufferRing* g_pxOpaqueContext = nullptr;
    static inline mtl::CommandBufferRing* g_pxDecalContext = nullptr;
    static inline mtl::CommandBufferRing* g_pxTransparentContext = nullptr;
    static inline mtl::CommandBufferRing* g_pxWaterReflectionsContext = nullptr;
    static inline mtl::CommandBufferRing* g_pxWaterContext = nullptr;
    static inline mtl::CommandBufferRing* g_pxWaterDepthOnlyContext = nullptr;
    static inline mtl::Pipeline* g_uEnvPipe_AllowDecals = nullptr;
    static inline mtl::Pipeline* g_auEnvShadowsPipelines[5] = {};
    static inline mtl::Pipeline* g_auEnvShadowsAlphaTestPipelines[5] = {};
    static inline mtl::Pipeline* g_auTransparentPipelineIndices[3] = {};
    static inline mtl::Pipeline* g_auEnvDecalPipelines[4] = {};
    static inline mtl::Pipeline* g_auWaterPipelineIndices[3] = {};
    static inline uint32_t g_uWaterStripOrderCount = 0;
};
