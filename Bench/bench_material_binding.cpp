// Recording 10,000 opaque strips through the material binding path: each
// strip sets up its material pair (material texture, dynamic block, both
// materials' constants and textures), its mesh and draws. One run changes the
// pair every 8th strip, the baseline keeps one pair for the whole frame.
// Target: the changing pairs stay within twice the baseline.
#include <benchmark/benchmark.h>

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
constexpr int kiTextures = 64;
constexpr int kiFirstIndex = 200;

using System = Tolva_RUVO_MaterialResponse_System;

// The renderer core with the material side up, 2 x 1,250 materials whose
// slots name 64 textures, and one mesh.
struct Scene
{
    Scene()
    {
        Tolva_RUVO::s_pDevice = &m_xDevice;
        Tolva_RUVO::Initialise();
        System::Initialise();
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = xInfo.m_uHeight = 4;
        for (int i = 0; i < kiTextures; ++i)
            Tolva_RUVO::SetTextureIndex(kiFirstIndex + i, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
        m_axMaterials.resize(kuPairs * 2);
        for (uint32_t u = 0; u < m_axMaterials.size(); ++u)
        {
            Tolva_MaterialResponse& rx = m_axMaterials[u];
            rx.m_uHash = 0x1000 + u;
            for (int s = 0; s < 13; ++s)
                rx.m_aiTextureSlots[s] = kiFirstIndex + static_cast<int>((u * 13 + s) % kiTextures);
            System::InitialiseMaterial(rx);
        }
        m_xPipeline.m_pxRenderPipelineState = new MTL::RenderPipelineState;
        m_pxMesh = m_xDevice.GetMTLDevice()->newBuffer(256, 0);
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        m_xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
    }
    ~Scene()
    {
        m_pxMesh->release();
        m_pxTarget->release();
        System::Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_RUVO::s_pDevice = nullptr;
    }

    mtl::Device m_xDevice;
    mtl::Pipeline m_xPipeline;
    std::vector<Tolva_MaterialResponse> m_axMaterials;
    MTL::Buffer* m_pxMesh = nullptr;
    MTL::Texture* m_pxTarget = nullptr;
    Tolva_RUVO_TargetSetup m_xSetup;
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
        benchmark::DoNotOptimize(xBuffer.GetMTLCommandBuffer()->StandIn_Commands().size());
    }
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuStrips);
}

void BM_StripsWithOnePair(benchmark::State& xState) { RecordStrips(xState, 0); }
BENCHMARK(BM_StripsWithOnePair)->Unit(benchmark::kMillisecond);

void BM_StripsWithThePairChangingEvery8th(benchmark::State& xState) { RecordStrips(xState, kuStripsPerPair); }
BENCHMARK(BM_StripsWithThePairChangingEvery8th)->Unit(benchmark::kMillisecond);
}  // namespace bench_material_binding

BENCHMARK_MAIN();
