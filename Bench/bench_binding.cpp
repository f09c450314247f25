// Binding one 10,000-draw frame on a render command buffer: the same
// sequence of binds through the command buffer's binding caches, and with
// every bind sent straight to the render encoder. Most binds repeat: the
// pipeline changes every 100 draws (a variant of the same pipeline every 50),
// material constants and four textures every 50, the mesh every 20; frame
// constants and two samplers never. Both record the draws themselves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace bench_binding
{
// The material and mesh counts are derived from this one, so they follow when it changes. At
// 10,000 draws there are 200 materials and 500 meshes, and the last draw, 9,999, uses material 199
// and mesh 499.
constexpr uint32_t kuDraws = 10000;
// Counts distinct pipeline identifiers; the scene makes two pipeline objects for each, 20 in all.
constexpr uint32_t kuPipelines = 10;
// The 50 here and the 20 for meshes must match the divisors in MaterialOf and MeshOf, which index
// without wrapping.
constexpr uint32_t kuMaterials = kuDraws / 50;
constexpr uint32_t kuTextures = 64;
constexpr uint32_t kuMeshes = kuDraws / 20;

struct Constants
{
    float m_afValues[16];
};

// Everything a frame binds, made once.
struct Scene
{
    Scene()
    {
        // The device and the interface are registered globally before any resource is made, and
        // stay registered until the destructor has dropped the textures.
        Tolva_RUVO::SetDevice(&m_xDevice);
        m_pxInterface = std::make_unique<mtl::RUVOInterface>(m_xDevice);
        Tolva_RUVO::Test_SetInterface(m_pxInterface.get());
        // Each description and variant gets its own sampler object, so the two settings the
        // benchmarks use are different pointers.
        for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
            for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
                m_pxInterface->SetSamplerState(d, v, new MTL::SamplerState);
        for (uint32_t u = 0; u < kuPipelines * 2; ++u)
        {
            auto pxPipeline = std::make_unique<mtl::Pipeline>();
            // Objects 0 and 1 share identifier 0, objects 2 and 3 identifier 1, and so on, while
            // each object has its own render and depth-stencil state. A step to the odd object of
            // a pair changes the state pointers but not the identifier.
            pxPipeline->m_uPipelineIdentifier = u / 2;  // pairs of variants
            pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
            pxPipeline->m_pxDepthStencilState = new MTL::DepthStencilState;
            pxPipeline->m_eCullMode = MTL::CullMode::Back;
            m_apxPipelines.push_back(std::move(pxPipeline));
        }
        m_pxFrame = std::make_unique<mtl::ImmutableConstantBuffer<Constants>>(m_xDevice, Constants{});
        // The contents are the same zeros throughout; a change of material is a change of buffer
        // object, not of data.
        for (uint32_t u = 0; u < kuMaterials; ++u)
            m_apxMaterials.push_back(std::make_unique<mtl::ImmutableConstantBuffer<Constants>>(m_xDevice, Constants{}));
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = 64;
        xInfo.m_uHeight = 64;
        for (uint32_t u = 0; u < kuTextures; ++u)
            m_apxTextures.emplace_back(mtl::Texture::CreateMemorylessTarget(xInfo));
        for (uint32_t u = 0; u < kuMeshes; ++u)
            m_apxMeshes.push_back(m_xDevice.GetMTLDevice()->newBuffer(256, 0));
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        m_xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
    }
    ~Scene()
    {
        // The textures go first, while the interface and device are still registered; left to the
        // member destructors, they would go after both had been cleared.
        m_apxTextures.clear();
        for (MTL::Buffer* pxMesh : m_apxMeshes)
            pxMesh->release();
        m_pxTarget->release();
        // Unregistered before the reset, so that the global pointer never refers to a destroyed
        // interface.
        Tolva_RUVO::Test_SetInterface(nullptr);
        m_pxInterface.reset();
        Tolva_RUVO::SetDevice(nullptr);
    }
    // Draws 0 to 49 use object 0, 50 to 99 object 1 and 100 to 149 object 2; after 20 objects, at
    // draw 1,000, it wraps to object 0.
    mtl::Pipeline const& PipelineOf(uint32_t uDraw) const { return *m_apxPipelines[(uDraw / 50) % (kuPipelines * 2)]; }
    mtl::ImmutableConstantBuffer_Base const& MaterialOf(uint32_t uDraw) const { return *m_apxMaterials[uDraw / 50]; }
    // Each group of 50 draws takes the next four textures: draw 0 uses 0 to 3, draw 50 uses 4 to
    // 7. Draw 800 starts at 64, which wraps to 0, so neighbouring groups share none.
    mtl::Texture const* TextureOf(uint32_t uDraw, uint32_t uSlot) const
    {
        return m_apxTextures[(uDraw / 50 * 4 + uSlot) % kuTextures].get();
    }
    MTL::Buffer* MeshOf(uint32_t uDraw) const { return m_apxMeshes[uDraw / 20]; }

    // Declared first and so destroyed last, after the members that were built from it.
    mtl::Device m_xDevice;
    std::unique_ptr<mtl::RUVOInterface> m_pxInterface;
    std::vector<std::unique_ptr<mtl::Pipeline>> m_apxPipelines;
    std::unique_ptr<mtl::ImmutableConstantBuffer<Constants>> m_pxFrame;
    std::vector<std::unique_ptr<mtl::ImmutableConstantBuffer<Constants>>> m_apxMaterials;
    std::vector<std::unique_ptr<mtl::Texture>> m_apxTextures;
    std::vector<MTL::Buffer*> m_apxMeshes;
    MTL::Texture* m_pxTarget = nullptr;
    Tolva_RUVO_TargetSetup m_xSetup;
};

// Built on the first call and kept until exit. Both benchmarks call it before their timed loop, so
// the setup is not measured and both bind the same objects.
Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// Runs inside the timed loop of both benchmarks, so its cost falls on both alike. It must come
// before the binds of each frame.
void Begin(mtl::CommandBuffer& xBuffer, Scene& xScene)
{
    xBuffer.BeginRecording("Bench", false);
    xBuffer.SubmitTargetSetup(xScene.m_xSetup, 0, nullptr, false, false, false, false);
}

void BM_BindThroughCaches(benchmark::State& xState)
{
    Scene& xScene = GetScene();
    mtl::CommandBuffer xBuffer("Bench", xScene.m_xDevice, mtl::CommandBufferSize::Small, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    // The same description and variant pairs as the GetSamplerState calls in the direct benchmark;
    // change them together.
    RUVO::Sampler::Setting const xLinear{5, 0}, xPoint{1, 0};
    for (auto _ : xState)
    {
        Begin(xBuffer, xScene);
        for (uint32_t u = 0; u < kuDraws; ++u)
        {
            xBuffer.CmdSetPipeline(xScene.PipelineOf(u));
            xBuffer.CmdBeginBind(0, 0);
            // These calls pass no slot number. Keep the order frame, then material, to match
            // buffer slots 1 and 2 in the direct benchmark, where the material goes to the
            // fragment stage only.
            xBuffer.CmdBindConstantBuffer(*xScene.m_pxFrame);
            xBuffer.CmdBindConstantBuffer(xScene.MaterialOf(u), false, true);
            for (uint32_t t = 0; t < 4; ++t)
                xBuffer.CmdBindTexture(xScene.TextureOf(u, t), xLinear);
            xBuffer.CmdBindSampler(0, xLinear);
            xBuffer.CmdBindSampler(1, xPoint);
            xBuffer.SetVertexBuffer(xScene.MeshOf(u), 0, 0);
            xBuffer.CmdSetVertexRange(0, 36);
            xBuffer.CmdDraw(1);
        }
        xBuffer.EndRecording();
        // Using the recorded command count keeps the compiler from treating the frame's result as
        // unused.
        benchmark::DoNotOptimize(xBuffer.GetMTLCommandBuffer()->StandIn_CommandCount());
    }
    // Makes the reported rate draws per second rather than frames; the cast comes first so that
    // the product is formed in 64 bits.
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuDraws);
}
BENCHMARK(BM_BindThroughCaches)->Unit(benchmark::kMillisecond);

void BM_BindEveryCallToTheEncoder(benchmark::State& xState)
{
    Scene& xScene = GetScene();
    mtl::CommandBuffer xBuffer("Bench", xScene.m_xDevice, mtl::CommandBufferSize::Small, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    // Looked up once, outside the timed loop, so the direct path pays only for the encoder calls.
    MTL::SamplerState* const pxLinear = xScene.m_pxInterface->GetSamplerState(5, 0);
    MTL::SamplerState* const pxPoint = xScene.m_pxInterface->GetSamplerState(1, 0);
    for (auto _ : xState)
    {
        Begin(xBuffer, xScene);
        // Fetched anew for each frame, after Begin, because a Metal encoder cannot be used again
        // once its encoding has ended.
        MTL::RenderCommandEncoder* const pxEncoder = xBuffer.GetRenderEncoder();
        for (uint32_t u = 0; u < kuDraws; ++u)
        {
            mtl::Pipeline const& xPipeline = xScene.PipelineOf(u);
            // Eight state calls for every draw, changed or not, which makes 80,000 a frame. With
            // buffers, textures and samplers, each draw makes 18 binding calls.
            pxEncoder->setCullMode(xPipeline.m_eCullMode);
            pxEncoder->setTriangleFillMode(xPipeline.m_eFillMode);
            pxEncoder->setFrontFacingWinding(xPipeline.m_eWinding);
            pxEncoder->setDepthBias(xPipeline.m_fDepthBias, xPipeline.m_fSlopeScale, xPipeline.m_fClamp);
            pxEncoder->setDepthClipMode(xPipeline.m_eDepthClipMode);
            pxEncoder->setStencilReferenceValue(xPipeline.m_uStencilReference);
            pxEncoder->setDepthStencilState(xPipeline.m_pxDepthStencilState);
            pxEncoder->setRenderPipelineState(xPipeline.m_pxRenderPipelineState);
            mtl::ImmutableConstantBuffer_Base const& xFrame = *xScene.m_pxFrame;
            // Vertex slot 0 is left for the mesh, so the frame constants sit at slot 1 in both
            // stages.
            pxEncoder->setVertexBuffer(xFrame.GetBuffer(), xFrame.GetOffset(), 1);
            pxEncoder->setFragmentBuffer(xFrame.GetBuffer(), xFrame.GetOffset(), 1);
            mtl::ImmutableConstantBuffer_Base const& xMaterial = xScene.MaterialOf(u);
            pxEncoder->setFragmentBuffer(xMaterial.GetBuffer(), xMaterial.GetOffset(), 2);
            for (uint32_t t = 0; t < 4; ++t)
                pxEncoder->setFragmentTexture(xScene.TextureOf(u, t)->GetCurrentEntry().m_pxTexture, t);
            pxEncoder->setFragmentSamplerState(pxLinear, 0);
            pxEncoder->setFragmentSamplerState(pxPoint, 1);
            pxEncoder->setVertexBuffer(xScene.MeshOf(u), 0, 0);
            // The range and the draw go through the command buffer here too, so the two benchmarks
            // differ only in how they bind.
            xBuffer.CmdSetVertexRange(0, 36);
            xBuffer.CmdDraw(1);
        }
        xBuffer.EndRecording();
        benchmark::DoNotOptimize(xBuffer.GetMTLCommandBuffer()->StandIn_CommandCount());
    }
    xState.SetItemsProcessed(static_cast<int64_t>(xState.iterations()) * kuDraws);
}
BENCHMARK(BM_BindEveryCallToTheEncoder)->Unit(benchmark::kMillisecond);
}  // namespace bench_binding

BENCHMARK_MAIN();
