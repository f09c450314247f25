// Sampling a frame of cross-fades: 1,000 animations of a 60-bone skin, each
// blending two 30-key clips bone by bone, with the clips' cached samplers
// (forward key scan from each track's cached keys, half-float decode,
// normalised blend) and a normalised blend of the two results. Against the
// same work hand-written over plain arrays (same key layout, same scan,
// decode and blend), in the same run, on one thread. Target: within 1.5x of
// the baseline. BM_InstanceUpdate does the frame through the instances'
// own worker update: two looping playback controllers cross-faded by a
// blend in each instance's root group, mixed into its tween store, and the
// model-space bone transforms that follow; BM_HandWrittenWithTransforms is
// its like-for-like floor (the hand-written frame and the same transform
// build by hand).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Bench/bench_AnimationClips.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

namespace bench_animation_sampling
{
using bench_AnimationClips::kuBones;
using bench_AnimationClips::FillClip;
constexpr unsigned int kuInstances = 1000;
constexpr unsigned int kuFrameStep = 547; // key-time units per frame (about 1/120 of the clip)

struct Pose
{
    float afPosition[3];
    float afRotation[4];
};

struct Scene
{
    Scene()
    {
        FillClip(m_axClips[0], 1);
        FillClip(m_axClips[1], 5);
        m_axCaches.resize(kuInstances * kuBones * 2);
        m_auTimes.resize(kuInstances);
        m_afWeights.resize(kuInstances);
        m_axPoses.resize(kuInstances * kuBones);
        m_auLeft.assign(kuInstances * kuBones * 2 * 2, 0);
        m_auLast.assign(kuInstances * 2, 0);
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            m_auTimes[u] = (u * 7919u) % 65536u;
            m_afWeights[u] = static_cast<float>(u % 100) / 99.0f;
            for (unsigned int b = 0; b < kuBones; ++b)
                for (unsigned int c = 0; c < 2; ++c)
                    m_axClips[c].PreFillCache(b, m_axCaches[(u * kuBones + b) * 2 + c]);
        }
    }
    Tolva_Hierarchy_Anim m_axClips[2];
    std::vector<Tolva_Hierarchy_Anim_Cache_TimeAndIndex> m_axCaches;
    std::vector<unsigned int> m_auTimes;
    std::vector<float> m_afWeights;
    std::vector<Pose> m_axPoses;
    // The baseline's own scan state: left keys per instance, bone, clip and
    // kind; last key time per instance and clip.
    std::vector<unsigned int> m_auLeft;
    std::vector<unsigned int> m_auLast;
};

Scene& GetScene()
{
    static Scene* ls_pxScene = new Scene();
    return *ls_pxScene;
}

// Normalised linear blend along the short arc.
inline void NLerp(float const* pfA, float const* pfB, float w, float* pfOut)
{
    float const fSign = pfA[0] * pfB[0] + pfA[1] * pfB[1] + pfA[2] * pfB[2] + pfA[3] * pfB[3] < 0.0f ? -1.0f : 1.0f;
    float fLengthSq = 0.0f;
    for (int c = 0; c < 4; ++c)
    {
        pfOut[c] = pfA[c] + (fSign * pfB[c] - pfA[c]) * w;
        fLengthSq += pfOut[c] * pfOut[c];
    }
    float const fScale = 1.0f / std::sqrt(fLengthSq);
    for (int c = 0; c < 4; ++c)
        pfOut[c] *= fScale;
}

inline void Blend(float const* pfPosA, float const* pfRotA, float const* pfPosB, float const* pfRotB, float w, Pose& rxOut)
{
    NLerp(pfRotA, pfRotB, w, rxOut.afRotation);
    for (int c = 0; c < 3; ++c)
        rxOut.afPosition[c] = pfPosA[c] * (1.0f - w) + pfPosB[c] * w;
}

void BM_ClipSamplers(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            unsigned int const k = rxScene.m_auTimes[u] = (rxScene.m_auTimes[u] + kuFrameStep) % 65536u;
            float const w = rxScene.m_afWeights[u];
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                float const* pfPos[2];
                float const* pfRot[2];
                for (unsigned int c = 0; c < 2; ++c)
                    rxScene.m_axClips[c].SampleCached(b, k, rxScene.m_axCaches[(u * kuBones + b) * 2 + c], pfPos[c], pfRot[c]);
                Blend(pfPos[0], pfRot[0], pfPos[1], pfRot[1], w, rxScene.m_axPoses[u * kuBones + b]);
            }
        }
        benchmark::DoNotOptimize(rxScene.m_axPoses.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// The baseline: the same keys read straight from the arrays.
inline float HalfToFloat(unsigned short us)
{
    unsigned int const uSign = (us & 0x8000u) << 16;
    unsigned int const uExponent = (us >> 10) & 0x1Fu;
    unsigned int const uMantissa = us & 0x3FFu;
    unsigned int uBits;
    if (uExponent == 0x1F)
        uBits = uSign | 0x7F800000u | (uMantissa << 13);
    else if (uExponent)
        uBits = uSign | ((uExponent + 112) << 23) | (uMantissa << 13);
    else if (!uMantissa)
        uBits = uSign;
    else
    {
        float const f = static_cast<float>(uMantissa) * (1.0f / 16777216.0f);
        return uSign ? -f : f;
    }
    float f;
    std::memcpy(&f, &uBits, 4);
    return f;
}

inline void SampleByHand(Tolva_Hierarchy_Anim const& rxAnim, unsigned int b, unsigned int k, unsigned int uLast, unsigned int* puLeft,
                         float* pfPos, float* pfRot)
{
    Tolva_Hierarchy_Anim_Track const& rxTrack = rxAnim.m_pxTracks[b];
    unsigned short const* pusTimes = rxAnim.m_pusRotFrames + rxTrack.m_uFirstRotKey;
    unsigned int const n = rxTrack.m_usNumRotKeys;
    if (k == 0)
    {
        for (int c = 0; c < 4; ++c)
            pfRot[c] = HalfToFloat(rxAnim.m_pausRotKeys[rxTrack.m_uFirstRotKey][c]);
        std::memcpy(pfPos, rxAnim.m_pafPositions[rxTrack.m_uFirstPosKey], 12);
        puLeft[0] = puLeft[1] = 0;
        return;
    }
    unsigned int uLeft = k >= uLast ? puLeft[0] : 0u;
    while (uLeft + 2 < n && pusTimes[uLeft + 1] < k)
        ++uLeft;
    puLeft[0] = uLeft;
    float const w = static_cast<float>(k - pusTimes[uLeft]) / static_cast<float>(pusTimes[uLeft + 1] - pusTimes[uLeft]);
    float afA[4], afB[4];
    for (int c = 0; c < 4; ++c)
    {
        afA[c] = HalfToFloat(rxAnim.m_pausRotKeys[rxTrack.m_uFirstRotKey + uLeft][c]);
        afB[c] = HalfToFloat(rxAnim.m_pausRotKeys[rxTrack.m_uFirstRotKey + uLeft + 1][c]);
    }
    NLerp(afA, afB, w, pfRot);
    unsigned short const* pusPosTimes = rxAnim.m_pusPosFrames + rxTrack.m_uFirstPosKey;
    unsigned int uPos = k >= uLast ? puLeft[1] : 0u;
    while (uPos + 2 < rxTrack.m_usNumPosKeys && pusPosTimes[uPos + 1] < k)
        ++uPos;
    puLeft[1] = uPos;
    float const wp = static_cast<float>(k - pusPosTimes[uPos]) / static_cast<float>(pusPosTimes[uPos + 1] - pusPosTimes[uPos]);
    float const* pfA = rxAnim.m_pafPositions[rxTrack.m_uFirstPosKey + uPos];
    float const* pfB = rxAnim.m_pafPositions[rxTrack.m_uFirstPosKey + uPos + 1];
    for (int c = 0; c < 3; ++c)
        pfPos[c] = pfA[c] * (1.0f - wp) + pfB[c] * wp;
}

void BM_HandWritten(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            unsigned int const k = rxScene.m_auTimes[u] = (rxScene.m_auTimes[u] + kuFrameStep) % 65536u;
            float const w = rxScene.m_afWeights[u];
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                float afPos[2][3], afRot[2][4];
                for (unsigned int c = 0; c < 2; ++c)
                    SampleByHand(rxScene.m_axClips[c], b, k, rxScene.m_auLast[u * 2 + c], &rxScene.m_auLeft[((u * kuBones + b) * 2 + c) * 2],
                                 afPos[c], afRot[c]);
                Blend(afPos[0], afRot[0], afPos[1], afRot[1], w, rxScene.m_axPoses[u * kuBones + b]);
            }
            rxScene.m_auLast[u * 2] = rxScene.m_auLast[u * 2 + 1] = k;
        }
        benchmark::DoNotOptimize(rxScene.m_axPoses.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// The floor for the instance row: the hand-written frame, then the transform
// build the instance does, by hand: each bone's rigid matrix from its pose,
// composed onto its parent's from bone 0 (bone 0's own matrix the identity),
// the base (place x bone 0) and its inverse, and the row form (bone 0 x each
// bone's matrix) render code reads.
struct Rigid
{
    float af[12]; // three rows of four
};

inline void RigidFromPose(Pose const& rxPose, Rigid& rxOut)
{
    float const x = rxPose.afRotation[0], y = rxPose.afRotation[1], z = rxPose.afRotation[2], w = rxPose.afRotation[3];
    float* const pf = rxOut.af;
    pf[0] = 1.0f - 2.0f * (y * y + z * z);
    pf[1] = 2.0f * (x * y - w * z);
    pf[2] = 2.0f * (x * z + w * y);
    pf[3] = rxPose.afPosition[0];
    pf[4] = 2.0f * (x * y + w * z);
    pf[5] = 1.0f - 2.0f * (x * x + z * z);
    pf[6] = 2.0f * (y * z - w * x);
    pf[7] = rxPose.afPosition[1];
    pf[8] = 2.0f * (x * z - w * y);
    pf[9] = 2.0f * (y * z + w * x);
    pf[10] = 1.0f - 2.0f * (x * x + y * y);
    pf[11] = rxPose.afPosition[2];
}

inline void Multiply(Rigid const& rxA, Rigid const& rxB, Rigid& rxOut)
{
    for (int r = 0; r < 3; ++r)
    {
        float const* a = rxA.af + r * 4;
        float const* b = rxB.af;
        rxOut.af[r * 4] = a[0] * b[0] + a[1] * b[4] + a[2] * b[8];
        rxOut.af[r * 4 + 1] = a[0] * b[1] + a[1] * b[5] + a[2] * b[9];
        rxOut.af[r * 4 + 2] = a[0] * b[2] + a[1] * b[6] + a[2] * b[10];
        rxOut.af[r * 4 + 3] = a[0] * b[3] + a[1] * b[7] + a[2] * b[11] + a[3];
    }
}

inline void Invert(Rigid const& rxIn, Rigid& rxOut)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rxOut.af[r * 4 + c] = rxIn.af[c * 4 + r];
    for (int r = 0; r < 3; ++r)
        rxOut.af[r * 4 + 3] = -(rxOut.af[r * 4] * rxIn.af[3] + rxOut.af[r * 4 + 1] * rxIn.af[7] + rxOut.af[r * 4 + 2] * rxIn.af[11]);
}

struct TransformScene
{
    TransformScene() : m_axBones(kuInstances * kuBones), m_axRows(kuInstances * kuBones), m_axBase(kuInstances * 2)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
            m_axPlaces.push_back(Rigid{{1, 0, 0, static_cast<float>(u), 0, 1, 0, 0, 0, 0, 1, 0}});
    }
    std::vector<Rigid> m_axBones;
    std::vector<Rigid> m_axRows;
    std::vector<Rigid> m_axBase;
    std::vector<Rigid> m_axPlaces;
};

void BM_HandWrittenWithTransforms(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    static TransformScene* ls_pxTransforms = new TransformScene();
    TransformScene& rxT = *ls_pxTransforms;
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            unsigned int const k = rxScene.m_auTimes[u] = (rxScene.m_auTimes[u] + kuFrameStep) % 65536u;
            float const w = rxScene.m_afWeights[u];
            Pose* const pxPoses = &rxScene.m_axPoses[u * kuBones];
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                float afPos[2][3], afRot[2][4];
                for (unsigned int c = 0; c < 2; ++c)
                    SampleByHand(rxScene.m_axClips[c], b, k, rxScene.m_auLast[u * 2 + c], &rxScene.m_auLeft[((u * kuBones + b) * 2 + c) * 2],
                                 afPos[c], afRot[c]);
                Blend(afPos[0], afRot[0], afPos[1], afRot[1], w, pxPoses[b]);
            }
            rxScene.m_auLast[u * 2] = rxScene.m_auLast[u * 2 + 1] = k;

            Rigid* const pxBones = &rxT.m_axBones[u * kuBones];
            Rigid* const pxRows = &rxT.m_axRows[u * kuBones];
            Rigid xBone0;
            RigidFromPose(pxPoses[0], xBone0);
            Multiply(rxT.m_axPlaces[u], xBone0, rxT.m_axBase[u * 2]);
            Invert(rxT.m_axBase[u * 2], rxT.m_axBase[u * 2 + 1]);
            pxBones[0] = Rigid{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
            pxRows[0] = xBone0;
            for (unsigned int b = 1; b < kuBones; ++b)
            {
                Rigid xLocal;
                RigidFromPose(pxPoses[b], xLocal);
                Multiply(pxBones[bench_AnimationClips::Parent(b) > 0 ? bench_AnimationClips::Parent(b) : 0], xLocal, pxBones[b]);
                Multiply(xBone0, pxBones[b], pxRows[b]);
            }
        }
        benchmark::DoNotOptimize(rxT.m_axRows.data());
        benchmark::DoNotOptimize(rxT.m_axBase.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// Instances of a 60-bone skin, each with two looping controllers of the two
// clips at staggered times, the second blended over the first.
struct InstanceScene
{
    InstanceScene()
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Hierarchy_Anim* apxClips[2] = {};
        Tolva_Animation_System::NewAnimation("bench_clip_a", apxClips[0]);
        Tolva_Animation_System::NewAnimation("bench_clip_b", apxClips[1]);
        FillClip(*apxClips[0], 1);
        FillClip(*apxClips[1], 5);
        // Five limbs of twelve bones from bone 0, about as deep as a figure's
        // hierarchy; each bone's transform composes onto its parent's.
        bench_AnimationClips::FillSkin(m_xSkin);
        unsigned int const uFlags = Tolva_AnimationController::kuFlagActive | Tolva_AnimationController_Animation::kuFlagLoop;
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            auto* pxAnimation = new Tolva_Animation(&m_xSkin);
            Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
            for (unsigned int c = 0; c < 2; ++c)
            {
                auto* pxBlend = c ? new Tolva_AnimationBlend(static_cast<float>(u % 100) / 99.0f) : nullptr;
                Tolva_AnimationController_Animation* pxController =
                    rxData.CreateControllerAnimation(uFlags, 1, apxClips[c]->m_uNameHash, pxBlend, nullptr, pxAnimation);
                pxController->SetParametricTimer(static_cast<float>((u * 7919u) % 65536u) / 65535.0f, false);
                pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
            }
            m_apxAnimations.push_back(pxAnimation);
        }
        // About 1/120 of the clip per frame, as the rows above.
        Tolva_TimersTestAccess::SetGameTime(static_cast<float>(kuFrameStep) / 65535.0f);
    }
    Tolva_Hierarchy_Skin m_xSkin;
    std::vector<Tolva_Animation*> m_apxAnimations;
};

void BM_InstanceUpdate(benchmark::State& rxState)
{
    static InstanceScene* ls_pxScene = new InstanceScene();
    for (auto _ : rxState)
    {
        // Frame number and last drawn frame stay 0: every instance counts as
        // drawn, so every update poses every bone.
        for (Tolva_Animation* pxAnimation : ls_pxScene->m_apxAnimations)
            pxAnimation->ThreadedUpdate();
        benchmark::DoNotOptimize(ls_pxScene->m_apxAnimations.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

BENCHMARK(BM_ClipSamplers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstanceUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWrittenWithTransforms)->Unit(benchmark::kMicrosecond);
} // namespace bench_animation_sampling

BENCHMARK_MAIN();
