#pragma once
// Tolva_Platform_ObjectDecal_System: the renderer's side of skin decals:
// the vertex ring (32,768 decal vertices) and the four index rings (8,192
// 16-bit indices each) every decal shares, their GPU copies, the four
// pipelines, the lending of index rings to (animation, skin slot) pairs,
// and the per-animation and per-material binding of the skin-decal pass.
//
// Threads: main thread only (rings, uploads and drawing).
#include <cstdint>

#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_BufferCache.h"
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_RingBuffer.h"

namespace mtl
{
class Buffer;
class ChildCommandBuffer;
class DynamicConstantBuffer_Base;
class Pipeline;
}
class Tolva_Animation;
struct Tolva_MaterialResponse;
struct Tolva_ObjectDecal_Material;

// One vertex of a skin decal as the GPU reads it (52 bytes).
struct Tolva_Platform_SkinDecal_Vertex
{
    float m_afPosition[3];      // in the skin's own space
    float m_fOne;               // 1.0
    uint16_t m_auAxisU[4];      // first in-plane axis in model space (half floats), 0
    uint16_t m_auAxisV[4];      // second in-plane axis, negated, 0
    uint16_t m_auNormal[4];     // packed normal as three values in [0, 1], 0
    uint16_t m_auUV[2];         // decal texture coordinates
    uint8_t m_auBone[4];        // bone index, 0, 0, 0
    float m_fCreationTime;      // the engine's local scaled time
};
static_assert(sizeof(Tolva_Platform_SkinDecal_Vertex) == 52);

class Tolva_Platform_ObjectDecal_System
{
public:
    static constexpr uint32_t kuIndexRings = 4;
    static constexpr uint32_t kauPipelineHashes[4] = {0x961FF85Fu, 0xDEEAD05Au, 0xBE9A641Eu, 0x4839AB23u};

    using VertexRing = Tolva_Platform_ObjectDecal_RingBuffer<32768, Tolva_Platform_SkinDecal_Vertex>;
    struct IndexRing : Tolva_Platform_ObjectDecal_RingBuffer<8192, uint16_t>
    {
        uint32_t m_uNumber = 0;
    };

    // Rings, the ring lending, pipelines; GPU buffers when a device exists.
    static void Initialise();
    static void Shutdown();
    // Copies the vertex ring and every index ring to the GPU when bChanged.
    static void Update(bool bChanged);

    static mtl::Buffer* GetVertexBufferIndex();
    static mtl::Buffer* GetIndexBufferIndex(uint32_t uRing);
    // The index ring lent to the pair (null before Initialise).
    static IndexRing* GetIndexBuffer(Tolva_Animation const* pxAnimation, uint32_t uSlot);
    static VertexRing* GetVertexRing() { return s_pxVertexBuffer; }
    // Changes with every Shutdown: blocks taken under another generation
    // belong to rings that no longer exist.
    static uint32_t GetGeneration() { return s_uGeneration; }

    // The pass: the geometry pass's skin-decal child, the frame constants.
    static void BeginDecalRendering();
    static void EndDecalRendering() {}
    static mtl::ChildCommandBuffer* GetCurrentContext() { return s_pxContext; }
    // The animation's bone block (nothing for an animation without a skin).
    static void SetupRenderStateForAnimation(Tolva_Animation const* pxAnimation);
    static void BindDecalMaterial(mtl::DynamicConstantBuffer_Base const& rxConstants, mtl::Pipeline const* pxPipeline,
                                  Tolva_MaterialResponse const& rxMaterial);
    static bool ShouldBatchRenderCalls() { return true; }
    static bool ShouldBackFaceCull() { return true; }
    static uint32_t GetPipelineIndex(bool bBlendModeIs2, bool bSlot1Filled)
    {
        return (bSlot1Filled ? 0u : 1u) + (bBlendModeIs2 ? 2u : 0u);
    }
    static mtl::Pipeline* GetPipeline(uint32_t uEntry) { return s_apxPipelines[uEntry % 4]; }
    // The decal constants (8 words) of a decal material at fTime.
    static void FillDecalConstants(Tolva_ObjectDecal_Material const& rxMaterial, float fTime, float afWords[8]);

    // Looked up by Initialise (null for a hash the data file lacks).
    static inline mtl::Pipeline* s_apxPipelines[4] = {};

private:
    static inline VertexRing* s_pxVertexBuffer = nullptr;
    static inline IndexRing* s_apxIndexBuffers[kuIndexRings] = {};
    static inline mtl::Buffer* s_pxGPUVertexBuffer = nullptr;
    static inline mtl::Buffer* s_apxGPUIndexBuffers[kuIndexRings] = {};
    static inline mtl::ChildCommandBuffer* s_pxContext = nullptr;
    static inline uint32_t s_uGeneration = 0;
};
