// Recording the frame's instanced skins: 500 animations over two skins whose
// opaque strips fill the draw list (32,768 records), added, sorted far to
// near, turned into keyed records and sorted (on the calling thread: no
// worker pool; the block fill that follows is left out), against sorting the same 32,768 64-bit
// keys alone (baseline in the same run). Target: within 4x of the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

namespace bench_instanced_skins
{
using ISR = Tolva_RUVO_InstancedSkinRenderer;
constexpr uint32_t kuAnimations = 500;
constexpr uint32_t kuMaterials = 8;
// 268 animations of 66 strips and 232 of 65: 32,768 records.
constexpr uint32_t kauStrips[2] = {66, 65};
constexpr uint32_t kuFirstSkinAnimations = 268;
constexpr uint32_t kuBones = 24;

std::vector<unsigned char> Record(uint32_t uStrips)
{
    std::vector<unsigned char> axOut;
    auto const Word = [&axOut](uint32_t u) {
        for (int i = 0; i < 4; ++i)
            axOut.push_back(static_cast<unsigned char>(u >> (8 * i)));
    };
    for (uint32_t const u : {uStrips, 4u, uStrips * 3, 0u, 0u})
        Word(u);
    for (uint32_t s = 0; s < uStrips; ++s)
        for (uint32_t const u : {0xB000u + s % kuMaterials, 0u, 3u, 0xFFFFFFFFu, 0u, 0u})
            Word(u);
    for (int i = 0; i < 6; ++i)
        Word(0);
    axOut.insert(axOut.end(), 4 * Tolva_RUVO_Skin::kuStoredVertexBytes, 0);
    for (uint32_t u = 0; u < uStrips * 3; ++u)
        axOut.insert(axOut.end(), {static_cast<unsigned char>(u % 4), 0});
    return axOut;
}

struct Scene
{
    mtl::Device m_xDevice;
    Tolva_Hierarchy_Skin m_axSkins[2];
    std::vector<std::unique_ptr<Tolva_Animation>> m_apxAnimations;
    std::vector<uint64_t> m_auKeys;

    Scene()
    {
        Tolva_RUVO::SetDevice(&m_xDevice);
        Tolva_Resource_System::Initialise();
        bool bDefaultExisted = false;
        Tolva_MaterialResponse_System::CreateNewMaterial(Tolva_MaterialResponse_System::kuDefaultMaterialHash,
                                                         bDefaultExisted);
        for (uint32_t u = 0; u < kuMaterials; ++u)
        {
            bool bExisted = false;
            Tolva_MaterialResponse_System::CreateNewMaterial(0xB000u + u, bExisted)->m_auParameters[1] = u % 5;
        }
        for (uint32_t s = 0; s < 2; ++s)
        {
            m_axSkins[s].Initialise(1, kuBones);
            m_axSkins[s].CalculateRestPose();
            m_axSkins[s].m_uNameHash = 0x5000u + s;
            std::vector<unsigned char> const axRecord = Record(kauStrips[s]);
            Tolva_Chunk_Memory_Stream xStream(axRecord.data(), static_cast<unsigned>(axRecord.size()));
            Tolva_RUVO_Skin::CreateSkinFromChunkStream(0x5000u + s, xStream, Tolva_RUVO_Skin::kuVersion);
        }
        for (uint32_t u = 0; u < kuAnimations; ++u)
        {
            m_apxAnimations.push_back(std::make_unique<Tolva_Animation>(&m_axSkins[u < kuFirstSkinAnimations ? 0 : 1]));
            float* const pfTranslation = m_apxAnimations.back()->GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
            pfTranslation[0] = float((u * 37) % 101);
            pfTranslation[2] = float((u * 53) % 97);
        }
        ISR::Initialise();
        Frame();
        // The keys in the order the records were added (as the sort finds them).
        m_auKeys.resize(ISR::GetNumberOfOpaqueStripsRendered());
        for (uint32_t u = 0; u < m_auKeys.size(); ++u)
            m_auKeys[ISR::GetOpaqueStrip(u).m_uInsertionPosition] = ISR::GetOpaqueStrip(u).m_uSortKey;
        FinishFrame();
    }
    ~Scene()
    {
        ISR::Shutdown();
        m_apxAnimations.clear();
        Tolva_RUVO_Skin::Reset();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_Resource_System::Shutdown();
        Tolva_RUVO::SetDevice(nullptr);
    }
    // One frame's recording, stopped before the end of the frame so that the
    // records stay readable.
    void Frame()
    {
        Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();
        ISR::BeginFrame();
        for (auto const& rpxAnimation : m_apxAnimations)
            ISR::AddAnimation(rpxAnimation.get(), false, 0, 0, 1);
        ISR::KickOffThreadedProcessing();
    }
    // The fill task array and the end of the frame (not part of the recording).
    void FinishFrame()
    {
        // The device moves on a frame, so that the instance buffer's copies are reused.
        m_xDevice.BeginFrame();
        ISR::SubmitFillBufferTask();
        ISR::WaitFillBufferTask();
        ISR::EndFrame();
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_RecordInstancedSkins(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        rxScene.Frame();
        rxState.PauseTiming();
        rxScene.FinishFrame();
        rxState.ResumeTiming();
    }
    rxState.counters["records"] = double(rxScene.m_auKeys.size());
}

void BM_SortKeysOnly(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    std::vector<uint64_t> auKeys;
    for (auto _ : rxState)
    {
        auKeys = rxScene.m_auKeys;
        std::sort(auKeys.begin(), auKeys.end());
        benchmark::DoNotOptimize(auKeys.data());
    }
    rxState.counters["records"] = double(rxScene.m_auKeys.size());
}
}  // namespace bench_instanced_skins

BENCHMARK(bench_instanced_skins::BM_SortKeysOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_instanced_skins::BM_RecordInstancedSkins)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
