// Recording the environment's opaque pass: 10,000 opaque strips into the
// deferred pass's child command buffer through the strip hook, with the
// material pair changing every 8th strip, against the same strips with one
// pair throughout (baseline in the same run). A material change sets the
// material constants through the material side (material texture, dynamic
// block, both materials' constants and textures) and the shader variation.
// Target: the changing pairs stay within twice the baseline.
#include <benchmark/benchmark.h>

#include "Bench/bench_EnvironmentPass.h"
#include "Bench/bench_MaterialScene.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

namespace bench_environment
{
using Renderer = Tolva_RUVO_Environment_Renderer;
using Front = Tolva_Environment_Renderer;
constexpr uint32_t kuStrips = 10000;
constexpr uint32_t kuStripsPerPair = 8;
constexpr uint32_t kuPairs = kuStrips / kuStripsPerPair;
constexpr uint32_t kuShapes = 64;   // distinct strips of the one buffer pair

// The material scene of 2 x 1,250 materials, the environment's pipeline and
// one vertex and one index buffer with 64 strips over them.
struct Scene : bench_MaterialScene
{
    Scene() : bench_MaterialScene(kuPairs * 2)
    {
        bench_EnvironmentPass::MakeStrips(*this, kuShapes);
        for (uint32_t u = 0; u < m_axMaterials.size(); ++u)
            m_axMaterials[u].m_ullShaderBits = u * 0x10001ull;
    }
    ~Scene() { Renderer::Shutdown(); }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// What a pair change records in the changing run: 16 fragment textures
// (the material texture is already bound) and three constant blocks, each
// moved in the vertex and the fragment stage.
constexpr uint32_t kuChangeTextures = 16;
constexpr uint32_t kuChangeBlocks = 3;

// One opaque pass; bChanging: the pair changes every 8th strip. With
// bRecordingFloor the pair stays, and every 8th strip the change's Metal
// calls are recorded straight on the encoder (textures made once, nothing
// resolved or filled): the part of a change no binding code can remove.
void RecordPass(benchmark::State& xState, bool bChanging, bool bRecordingFloor = false)
{
    Scene& xScene = GetScene();
    std::vector<MTL::Texture*> apxTextures;
    if (bRecordingFloor)
        for (uint32_t u = 0; u < 2 * kuChangeTextures; ++u)
            apxTextures.push_back(new MTL::Texture(MTL::TextureDescriptor(), nullptr, nullptr, 0));
    mtl::CommandBuffer xParent("Deferred", xScene.m_xDevice, mtl::CommandBufferSize::Huge, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    size_t uCommands = 0;
    for (auto _ : xState)
    {
        uCommands = bench_EnvironmentPass::Record(xParent, xScene, [&](mtl::ChildCommandBuffer& xChild) {
            Tolva_MaterialResponse const* pxLastFirst = nullptr;
            Tolva_MaterialResponse const* pxLastSecond = nullptr;
            for (uint32_t u = 0; u < kuStrips; ++u)
            {
                uint32_t const uPair = bChanging ? u / kuStripsPerPair : 0;
                if (bRecordingFloor && u % kuStripsPerPair == 0 && u != 0)
                {
                    MTL::RenderCommandEncoder* const pxEncoder = xChild.GetEncoder();
                    uint32_t const uSet = (u / kuStripsPerPair) & 1u;
                    for (uint32_t t = 0; t < kuChangeTextures; ++t)
                        pxEncoder->setFragmentTexture(apxTextures[uSet * kuChangeTextures + t], t + 1);
                    for (uint32_t b = 0; b < kuChangeBlocks; ++b)
                    {
                        pxEncoder->setVertexBufferOffset(256u * (u & 255u), b + 1);
                        pxEncoder->setFragmentBufferOffset(256u * (u & 255u), b + 1);
                    }
                }
                Front::Platform_RenderOpaqueStrip(&Front::s_axStrips[u % kuShapes], &xScene.m_axMaterials[uPair * 2],
                                                  &xScene.m_axMaterials[uPair * 2 + 1], pxLastFirst, pxLastSecond, u);
            }
        });
        benchmark::DoNotOptimize(uCommands);
    }
    for (MTL::Texture* pxTexture : apxTextures)
        pxTexture->release();
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuStrips);
    xState.counters["commands"] = static_cast<double>(uCommands);
}

void BM_OpaqueStrips_OnePair(benchmark::State& xState) { RecordPass(xState, false); }
void BM_OpaqueStrips_PairEvery8th(benchmark::State& xState) { RecordPass(xState, true); }
void BM_OpaqueStrips_OnePair_PlusChangeRecordingOnly(benchmark::State& xState) { RecordPass(xState, false, true); }
BENCHMARK(BM_OpaqueStrips_OnePair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpaqueStrips_PairEvery8th)->Unit(benchmark::kMillisecond);
// For reference only: the recording floor of a pair change.
BENCHMARK(BM_OpaqueStrips_OnePair_PlusChangeRecordingOnly)->Unit(benchmark::kMillisecond);
}  // namespace bench_environment

BENCHMARK_MAIN();
