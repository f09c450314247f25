#pragma once
// The device objects of the deferred decals: the unit cube (8 corners of
// three floats, 36 16-bit indices), the four pipelines (by name hash, null
// when the data file has none) and the recording state of the open pass.
//
// Threads: the thread that records the decal pass.
#include <cstdint>

namespace mtl
{
class Buffer;
class ChildCommandBuffer;
class Pipeline;
}
struct Tolva_MaterialResponse;

namespace Tolva_Apple_DeferredDecals
{
inline constexpr uint32_t kauPipelineHashes[4] = {0xC4DC34FFu, 0x7ACDB4FAu, 0x5591B70Cu, 0xBF265647u};
inline constexpr float kafCubeVertices[24] = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,
                                              -1, -1, 1,  1, -1, 1,  1, 1, 1,  -1, 1, 1};
inline constexpr uint16_t kauCubeIndices[36] = {0, 1, 2, 2, 3, 0, 1, 5, 6, 6, 2, 1, 7, 6, 5, 5, 4, 7,
                                                0, 3, 7, 7, 4, 0, 4, 5, 1, 1, 0, 4, 7, 3, 2, 2, 6, 7};

// Entry n of the pipelines is [n - 1].
inline mtl::Pipeline* g_apxPipelines[4] = {};
inline mtl::Buffer* g_pxVertexBuffer = nullptr;
inline mtl::Buffer* g_pxIndexBuffer = nullptr;
inline mtl::ChildCommandBuffer* g_pxContext = nullptr;
inline Tolva_MaterialResponse const* g_pxLastMaterialDrawn = nullptr;

// The shader variation a material draws its decals with: its own shader
// hash, with bit 43 when its mode word is 3.
uint64_t GetShaderVariation(Tolva_MaterialResponse const& rxMaterial);
}  // namespace Tolva_Apple_DeferredDecals
