// Recording 10,000 opaque strips through the material binding path: each
// strip sets up its material pair (material texture, dynamic block, both
// materials' constants and textures), its mesh and draws. One run changes the
// pair every 8th strip, the baseline keeps one pair for the whole frame.
// Target: the changing pairs stay within twice the baseline.
#include <benchmark/benchmark.h>

#include "Bench/bench_MaterialScene.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

namespace bench_material_binding
{
constexpr uint32_t kuStrips = 10000;
constexpr uint32_t kuStripsPerPair = 8;
constexpr uint32_t kuPairs = kuStrips / kuStripsPerPair;

using System = Tolva_RUVO_MaterialResponse_System;

// The material scene of 2 x 1,250 materials and one mesh.
struct Scene : bench_MaterialScene
{
    Scene() : bench_MaterialScene(kuPairs * 2) { m_pxMesh = m_xDevice.GetMTLDevice()->newBuffer(256, 0); }
    ~Scene() { m_pxMesh->release(); }

    MTL::Buffer* m_pxMesh = nullptr;
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void RecordStrips(benchmark::State& xState, uint32_t uStripsPerPair)
{
    Scene& xScene = GetScene();
    mtl::CommandBuffer xBuffer("Bench", xScene.m_xDevice, mtl::CommandBufferSize::Huge, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    size_t uCommands = 0;
    for (auto _ : xState)
    {
        xBuffer.ResetUniformBuffer();
        xBuffer.BeginRecording("Bench", false);
        xBuffer.SubmitTargetSetup(xScene.m_xSetup, 0, nullptr, false, false, false, false);
        xBuffer.CmdSetPipeline(xScene.m_xPipeline);
        for (uint32_t u = 0; u < kuStrips; ++u)
        {
            uint32_t const uPair = uStripsPerPair ? u / uStripsPerPair : 0;
            System::SetDualMaterialConstants<mtl::CommandBuffer>(xBuffer, 0, &xScene.m_axMaterials[uPair * 2],
                                                                 &xScene.m_axMaterials[uPair * 2 + 1], nullptr, nullptr);
            xBuffer.SetVertexBuffer(xScene.m_pxMesh, 0, 0);
            xBuffer.CmdSetVertexRange(0, 24);
            xBuffer.CmdDraw(1);
        }
        xBuffer.EndRecording();
        uCommands = xBuffer.GetMTLCommandBuffer()->StandIn_CommandCount();
        benchmark::DoNotOptimize(uCommands);
    }
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuStrips);
    xState.counters["commands"] = static_cast<double>(uCommands);
}

void BM_StripsWithOnePair(benchmark::State& xState) { RecordStrips(xState, 0); }
BENCHMARK(BM_StripsWithOnePair)->Unit(benchmark::kMillisecond);

void BM_StripsWithThePairChangingEvery8th(benchmark::State& xState) { RecordStrips(xState, kuStripsPerPair); }
BENCHMARK(BM_StripsWithThePairChangingEvery8th)->Unit(benchmark::kMillisecond);
}  // namespace bench_material_binding

BENCHMARK_MAIN();
