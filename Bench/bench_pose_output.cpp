// Pose output for the renderer: 1,000 instances of a 60-bone skin (five
// limbs of twelve bones hanging from bone 0), each frame from the blended
// bone data in the tween store to the render bone data: the base transform
// (world x bone 0), every bone's model-space matrix from its parent's, the
// skinning matrix (x the inverse rest pose) and the 3x4 rows with the
// damage slot, through Tolva_Animation_ModelSpaceTransforms. Against the
// same work hand-written over plain arrays, in the same run, on one thread.
// Target: within 1.5x of the baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace bench_pose_output
{
constexpr unsigned int kuInstances = 1000;
constexpr unsigned int kuBones = 60;

struct Scene
{
    Scene()
    {
        m_xSkin.Initialise(1, static_cast<int>(kuBones));
        for (unsigned int b = 0; b < kuBones; ++b)
        {
            m_xSkin.m_piParents[b] = b == 0 ? -1 : (b % 12 == 1 ? 0 : static_cast<int>(b) - 1);
            m_xSkin.m_pxRestPose[b] = Tolva_Hierarchy_RestPose{{0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        }
        m_xSkin.CalculateRestPose();
        m_axTweens.reset(new Tolva_Hierarchy_Tween[kuInstances]);
        m_axTransforms.resize(kuInstances);
        m_afDamage.assign(kuBones, 0.25f);
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            Tolva_Hierarchy_Tween& rxTween = m_axTweens[u];
            rxTween.SetNumberOfBones(kuBones);
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                float const fAngle = 0.01f * static_cast<float>((u * 13 + b * 7) % 100);
                float const afAxis[3] = {0.6f, 0.0f, 0.8f};
                float const fSin = std::sin(0.5f * fAngle);
                rxTween.GetBoneData()[b] = {{0.1f, 0.02f * static_cast<float>(b % 5), 0.0f},
                                            {afAxis[0] * fSin, afAxis[1] * fSin, afAxis[2] * fSin, std::cos(0.5f * fAngle)}};
                rxTween.SetBoneValid(b, true);
            }
        }
        m_afOut.assign(kuBones * 12, 0.0f);
        m_afModel.assign(kuBones * 16, 0.0f);
    }
    Tolva_Hierarchy_Skin m_xSkin;
    std::unique_ptr<Tolva_Hierarchy_Tween[]> m_axTweens;
    std::vector<Tolva_Animation_ModelSpaceTransforms> m_axTransforms;
    std::vector<float> m_afDamage;
    std::vector<float> m_afOut;
    std::vector<float> m_afModel; // the baseline's model matrices
};

Scene& GetScene()
{
    static Scene* ls_pxScene = new Scene();
    return *ls_pxScene;
}

Tolva_Matrix_3x3 const kxOrientation(0, 0, 1, 0, 1, 0, -1, 0, 0);
Tolva_Vector_3 const kxPosition(3.0f, 0.0f, 7.0f);

void BM_PoseOutput(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            Tolva_Animation_ModelSpaceTransforms& rxTransforms = rxScene.m_axTransforms[u];
            rxTransforms.UpdateBaseTransform(rxScene.m_axTweens[u], kxPosition, kxOrientation);
            rxTransforms.UpdateBoneTransforms(rxScene.m_xSkin, rxScene.m_axTweens[u]);
            rxTransforms.WriteRenderBoneData(rxScene.m_afOut.data(), rxScene.m_xSkin, rxScene.m_afDamage.data(), kuBones, true);
            benchmark::DoNotOptimize(rxScene.m_afOut.data());
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// The baseline: the same matrices, straight over arrays.
inline void Rigid(float const* pfQ, float const* pfP, float* pf)
{
    float const x = pfQ[0], y = pfQ[1], z = pfQ[2], w = pfQ[3];
    pf[0] = 1 - 2 * (y * y + z * z), pf[1] = 2 * (x * y - w * z), pf[2] = 2 * (x * z + w * y), pf[3] = pfP[0];
    pf[4] = 2 * (x * y + w * z), pf[5] = 1 - 2 * (x * x + z * z), pf[6] = 2 * (y * z - w * x), pf[7] = pfP[1];
    pf[8] = 2 * (x * z - w * y), pf[9] = 2 * (y * z + w * x), pf[10] = 1 - 2 * (x * x + y * y), pf[11] = pfP[2];
}

inline void Mul(float const* a, float const* b, float* o)
{
    for (int r = 0; r < 3; ++r)
    {
        o[r * 4] = a[r * 4] * b[0] + a[r * 4 + 1] * b[4] + a[r * 4 + 2] * b[8];
        o[r * 4 + 1] = a[r * 4] * b[1] + a[r * 4 + 1] * b[5] + a[r * 4 + 2] * b[9];
        o[r * 4 + 2] = a[r * 4] * b[2] + a[r * 4 + 1] * b[6] + a[r * 4 + 2] * b[10];
        o[r * 4 + 3] = a[r * 4] * b[3] + a[r * 4 + 1] * b[7] + a[r * 4 + 2] * b[11] + a[r * 4 + 3];
    }
}

void BM_HandWritten(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    float const afWorld[12] = {0, 0, 1, kxPosition.x, 0, 1, 0, kxPosition.y, -1, 0, 0, kxPosition.z};
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            Tolva_Hierarchy_TweenStore_BoneData const* pxData = rxScene.m_axTweens[u].GetBoneData();
            float afLocal[12], afBase[12];
            Rigid(pxData[0].m_afRotation, pxData[0].m_afPosition, afLocal);
            Mul(afWorld, afLocal, afBase);
            benchmark::DoNotOptimize(afBase);
            float* pfModel = rxScene.m_afModel.data();
            float const afIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
            std::memcpy(pfModel, afIdentity, sizeof afIdentity);
            for (unsigned int b = 1; b < kuBones; ++b)
            {
                Rigid(pxData[b].m_afRotation, pxData[b].m_afPosition, afLocal);
                Mul(pfModel + rxScene.m_xSkin.m_piParents[b] * 16, afLocal, pfModel + b * 16);
            }
            float* pfOut = rxScene.m_afOut.data();
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                Mul(pfModel + b * 16, rxScene.m_xSkin.m_pafRestMatrices[b][1], pfOut + b * 12);
                pfOut[b * 12 + 10] = 1.0f - rxScene.m_afDamage[b];
            }
            benchmark::DoNotOptimize(rxScene.m_afOut.data());
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

BENCHMARK(BM_PoseOutput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMicrosecond);
} // namespace bench_pose_output

BENCHMARK_MAIN();
