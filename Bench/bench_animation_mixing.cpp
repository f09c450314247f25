// Mixing a frame of cross-fades through controller trees: 1,000 trees, each
// a root group over two leaves joined by a blend, each leaf writing a
// 60-bone pose it already holds into the root's tween store in one call
// (the first at full weight, the second over it by the blend: position
// lerp, normalised short-arc rotation blend), then the root completing its
// store. Against the same blend hand-written over plain arrays, in the same
// run, on one thread (run with --benchmark_enable_random_interleaving on a
// busy machine).
// Sampling the clips is measured by bench_animation_sampling; this isolates
// what the tree adds: timers, coverage weights, the chain walk, the store's
// masks and the completion pass. Target: within 1.5x of the baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

namespace bench_animation_mixing
{
constexpr unsigned int kuInstances = 1000;
constexpr unsigned int kuBones = 60;
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;

// A leaf that writes the pose it holds.
class PoseLeaf : public Tolva_AnimationController
{
public:
    PoseLeaf(unsigned int uKey, BoneData const* pxPose) : Tolva_AnimationController(uKey, kuFlagActive, uKey), m_pxPose(pxPose) {}
    uint64_t GetFlagsForLastFrame() const override { return 0; }
    void TweenBoneZero(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*,
                       Tolva_Bounding_Box&) override
    {
    }
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const&, unsigned int uFirst, unsigned int uLast, unsigned int,
                               float fWeight, bool, Tolva_AnimationController_Group* pxParent) override
    {
        pxParent->GetTweenStore()->BlendBoneSamples(uFirst, uLast, m_pxPose + uFirst, false, fWeight);
        return 1;
    }
    unsigned int TweenBoundingBox(Tolva_Bounding_Box&) override { return 0; }
    void TweenVelocity(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*) override {}
    bool HandleMessage(unsigned int, void*) override { return false; }
    void UpdateTimers(float) override {}
    bool AreAllBonesUsingDeltas() const override { return false; }
    bool IsUsingSubsetOfBones() const override { return false; }
    bool IsFinished() const override { return false; }
    bool IsReadyForDestruction() const override { return false; }
    float GetTimeUntilFinished() const override { return 1e30f; }
    Tolva_AnimationController* Duplicate(Tolva_Animation*) const override { return nullptr; }
    void GetAffectedBones(unsigned int*) const override {}

private:
    BoneData const* m_pxPose;
};

struct Scene
{
    Scene()
    {
        m_xSkin.Initialise(kuBones, kuBones);
        for (unsigned int b = 0; b < kuBones; ++b)
            m_xSkin.m_pxRestPose[b] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        m_axPoses.resize(2 * kuInstances * kuBones);
        for (unsigned int i = 0; i < m_axPoses.size(); ++i)
        {
            float const fAngle = 0.37f * static_cast<float>(i % 23) - 4.0f;
            float afAxis[3] = {std::sin(static_cast<float>(i)), 0.5f, std::cos(static_cast<float>(i % 7))};
            float const fLength = std::sqrt(afAxis[0] * afAxis[0] + afAxis[1] * afAxis[1] + afAxis[2] * afAxis[2]);
            float const fSin = std::sin(0.5f * fAngle) / fLength;
            m_axPoses[i] = {{0.1f * static_cast<float>(i % 11), 0.2f, -0.1f * static_cast<float>(i % 5)},
                            {afAxis[0] * fSin, afAxis[1] * fSin, afAxis[2] * fSin, std::cos(0.5f * fAngle)}};
        }
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            auto pxRoot = std::make_unique<Tolva_AnimationController_Group>(1, Tolva_AnimationController::kuFlagActive, 0, nullptr);
            pxRoot->AddChildController(*new PoseLeaf(2, &m_axPoses[(2 * u) * kuBones]), nullptr);
            m_afWeights.push_back(0.1f + 0.8f * static_cast<float>(u % 97) / 96.0f);
            pxRoot->AddChildController(*new PoseLeaf(1, &m_axPoses[(2 * u + 1) * kuBones]),
                                       new Tolva_AnimationBlend(m_afWeights.back()));
            m_apxTrees.push_back(std::move(pxRoot));
        }
        m_axOut.resize(kuInstances * kuBones);
    }
    Tolva_Hierarchy_Skin m_xSkin;
    std::vector<BoneData> m_axPoses;
    std::vector<float> m_afWeights;
    std::vector<std::unique_ptr<Tolva_AnimationController_Group>> m_apxTrees;
    std::vector<BoneData> m_axOut;
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_ControllerTrees(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (auto& rpxRoot : rxScene.m_apxTrees)
        {
            rpxRoot->UpdateTimers(1.0f / 30.0f);
            rpxRoot->TweenBoneData(rxScene.m_xSkin, 0, kuBones - 1, kuBones - 1, 1.0f, false, nullptr);
        }
        benchmark::DoNotOptimize(rxScene.m_apxTrees.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

void BM_HandWritten(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            float const w = rxScene.m_afWeights[u];
            BoneData const* pxA = &rxScene.m_axPoses[(2 * u) * kuBones];
            BoneData const* pxB = &rxScene.m_axPoses[(2 * u + 1) * kuBones];
            BoneData* pxOut = &rxScene.m_axOut[u * kuBones];
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                float const* pfA = pxA[b].m_afRotation;
                float const* pfB = pxB[b].m_afRotation;
                float const fDot = pfA[0] * pfB[0] + pfA[1] * pfB[1] + pfA[2] * pfB[2] + pfA[3] * pfB[3];
                float const fWB = fDot < 0.0f ? -w : w;
                float afQ[4];
                for (int c = 0; c < 4; ++c)
                    afQ[c] = (1.0f - w) * pfA[c] + fWB * pfB[c];
                float const fLength = afQ[0] * afQ[0] + afQ[1] * afQ[1] + afQ[2] * afQ[2] + afQ[3] * afQ[3];
                float const fInverse = fLength > 0.0f ? 1.0f / std::sqrt(fLength) : 1.0f;
                for (int c = 0; c < 4; ++c)
                    pxOut[b].m_afRotation[c] = afQ[c] * fInverse;
                for (int c = 0; c < 3; ++c)
                    pxOut[b].m_afPosition[c] = (1.0f - w) * pxA[b].m_afPosition[c] + w * pxB[b].m_afPosition[c];
            }
        }
        benchmark::DoNotOptimize(rxScene.m_axOut.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

BENCHMARK(BM_ControllerTrees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMicrosecond);
} // namespace bench_animation_mixing

BENCHMARK_MAIN();
