// Recording the environment's opaque pass: 10,000 opaque strips into the
// deferred pass's child command buffer through the strip hook, with the
// material pair changing every 8th strip, against the same strips with one
// pair throughout (baseline in the same run). A material change sets the
// material constants (here a stand-in binding of one constant block and four
// textures, the shape of a material's binding) and the shader variation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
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
constexpr uint32_t kuMaterials = kuStrips / kuStripsPerPair;
constexpr uint32_t kuShapes = 64;   // distinct strips of the one buffer pair
constexpr uint32_t kuTextures = 64;

struct Constants
{
    float m_afValues[32];
};

struct Scene
{
    Scene()
    {
        Tolva_RUVO::s_pDevice = &m_xDevice;
        m_pxInterface = std::make_unique<mtl::RUVOInterface>(m_xDevice);
        Tolva_RUVO::s_pInterface = m_pxInterface.get();
        for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
            for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
                m_pxInterface->SetSamplerState(d, v, new MTL::SamplerState);
        m_xPipeline.m_pxRenderPipelineState = new MTL::RenderPipelineState;
        Renderer::g_uEnvPipe_AllowDecals = &m_xPipeline;

        std::vector<uint16_t> auIndices(kuShapes * 6);
        for (uint32_t u = 0; u < auIndices.size(); ++u)
            auIndices[u] = static_cast<uint16_t>(u % 4);
        std::vector<unsigned char> aucVertices(kuShapes * 4 * Renderer::kuVertexBytes, 1);
        Renderer::g_puIndexBuffers.emplace_back(new mtl::Buffer(m_xDevice, mtl::ResourceType::IndexBuffer,
                                                                Renderer::kuSubResourceType,
                                                                uint32_t(auIndices.size() * 2), auIndices.data()));
        Renderer::g_puVertexBuffers.emplace_back(new mtl::Buffer(m_xDevice, mtl::ResourceType::VertexBuffer,
                                                                 Renderer::kuSubResourceType,
                                                                 uint32_t(aucVertices.size()), aucVertices.data()));
        for (uint32_t u = 0; u < kuShapes; ++u)
        {
            Tolva_EnvironmentRenderer_Strip xStrip;
            xStrip.m_uFirstIndex = u * 6;
            xStrip.m_uIndexCount = 6;
            xStrip.m_uFirstVertex = u * 4;
            xStrip.m_uVertexCount = 4;
            Front::s_axStrips.push_back(xStrip);
        }
        m_axMaterials.resize(kuMaterials);
        for (uint32_t u = 0; u < kuMaterials; ++u)
        {
            m_axMaterials[u].m_uHash = u;
            m_axMaterials[u].m_ullShaderBits = u * 0x10001ull;
            m_apxConstants.push_back(std::make_unique<mtl::ImmutableConstantBuffer<Constants>>(m_xDevice, Constants{}));
        }
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = 64;
        xInfo.m_uHeight = 64;
        for (uint32_t u = 0; u < kuTextures; ++u)
            m_apxTextures.emplace_back(mtl::Texture::CreateMemorylessTarget(xInfo));
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        m_xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
        Renderer::s_xLinks.m_pfnSetDualMaterialConstants = &BindMaterial;
    }
    ~Scene()
    {
        Renderer::Shutdown();
        Renderer::s_xLinks = {};
        m_apxTextures.clear();
        m_pxTarget->release();
        Tolva_RUVO::s_pInterface = nullptr;
        m_pxInterface.reset();
        Tolva_RUVO::s_pDevice = nullptr;
    }
    // A material's binding: its constant block and four textures.
    static void BindMaterial(Tolva_RUVO_EnvironmentCommands const& rxCommands, uint32_t uGroup,
                             Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const*);

    mtl::Device m_xDevice;
    std::unique_ptr<mtl::RUVOInterface> m_pxInterface;
    mtl::Pipeline m_xPipeline;
    std::vector<Tolva_MaterialResponse> m_axMaterials;
    std::vector<std::unique_ptr<mtl::ImmutableConstantBuffer<Constants>>> m_apxConstants;
    std::vector<std::unique_ptr<mtl::Texture>> m_apxTextures;
    MTL::Texture* m_pxTarget = nullptr;
    Tolva_RUVO_TargetSetup m_xSetup;
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void Scene::BindMaterial(Tolva_RUVO_EnvironmentCommands const& rxCommands, uint32_t uGroup,
                         Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const*)
{
    Scene& xScene = GetScene();
    rxCommands.Visit([&](auto& rxBuffer) {
        rxBuffer.CmdBeginBind(uGroup, 0);
        rxBuffer.CmdBindConstantBuffer(*xScene.m_apxConstants[pxFirst->m_uHash]);
        for (uint32_t t = 0; t < 4; ++t)
            rxBuffer.CmdBindTexture(xScene.m_apxTextures[(pxFirst->m_uHash * 4 + t) % kuTextures].get(),
                                    RUVO::Sampler::Setting{5, 0});
    });
}

// One opaque pass; bChanging: the pair changes every 8th strip.
void RecordPass(benchmark::State& xState, bool bChanging)
{
    Scene& xScene = GetScene();
    mtl::CommandBuffer xParent("Deferred", xScene.m_xDevice, mtl::CommandBufferSize::Small, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    for (auto _ : xState)
    {
        xParent.BeginRecording("Deferred", false);
        xParent.SubmitTargetSetup(xScene.m_xSetup, 0, nullptr, true, false, false, false);
        mtl::ChildCommandBuffer xChild;
        xParent.CreateChild(xChild, "Environment");
        Renderer::s_xLinks.m_pxEnvironmentChild = &xChild;
        Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_OPAQUE);
        Front::Platform_BindIndexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE);
        Front::Platform_BindVertexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE, 0);
        Tolva_MaterialResponse const* pxLastFirst = nullptr;
        Tolva_MaterialResponse const* pxLastSecond = nullptr;
        for (uint32_t u = 0; u < kuStrips; ++u)
        {
            Tolva_MaterialResponse const* pxFirst = &xScene.m_axMaterials[bChanging ? u / kuStripsPerPair : 0];
            Front::Platform_RenderOpaqueStrip(&Front::s_axStrips[u % kuShapes], pxFirst, nullptr, pxLastFirst,
                                              pxLastSecond, u);
        }
        Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_OPAQUE);
        xChild.EndChildEncoding();
        xParent.EndRecording(false, false, false);
        benchmark::DoNotOptimize(xParent.GetMTLCommandBuffer()->StandIn_Commands().size());
    }
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuStrips);
}

void BM_OpaqueStrips_OnePair(benchmark::State& xState) { RecordPass(xState, false); }
void BM_OpaqueStrips_PairEvery8th(benchmark::State& xState) { RecordPass(xState, true); }
BENCHMARK(BM_OpaqueStrips_OnePair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpaqueStrips_PairEvery8th)->Unit(benchmark::kMillisecond);
}  // namespace bench_environment

BENCHMARK_MAIN();
