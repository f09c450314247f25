// Sampling a frame of cross-fades: 1,000 animations of a 60-bone skin, each
// blending two 30-key clips bone by bone, with the clips' cached samplers
// (forward key scan from each track's cached keys, half-float decode,
// normalised blend) and a normalised blend of the two results. Against the
// same work hand-written over plain arrays (same key layout, same scan,
// decode and blend), in the same run, on one thread. Target: within 1.5x of
// the baseline. BM_InstanceUpdate does the frame through the instances'
// own worker update: two looping playback controllers cross-faded by a
// blend in each instance's root group, mixed into its tween store, and the
// model-space bone transforms that follow.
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
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

namespace bench_animation_sampling
{
constexpr unsigned int kuInstances = 1000;
constexpr unsigned int kuBones = 60;
constexpr unsigned int kuKeys = 30;
constexpr unsigned int kuFrameStep = 547; // key-time units per frame (about 1/120 of the clip)

struct Pose
{
    float afPosition[3];
    float afRotation[4];
};

// Deterministic key values: turns about a bone-dependent axis.
void FillClip(Tolva_Hierarchy_Anim& rxAnim, unsigned int uSeed)
{
    unsigned int const uTotal = kuBones * kuKeys;
    rxAnim.m_iNumBones = static_cast<int>(kuBones);
    rxAnim.m_uNumTracks = kuBones;
    rxAnim.m_fDuration = 1.0f;
    rxAnim.m_pxTracks = new Tolva_Hierarchy_Anim_Track[kuBones];
    rxAnim.m_uNumRotKeys = rxAnim.m_uNumPosKeys = rxAnim.m_uNumPosFrames = uTotal;
    rxAnim.m_pausRotKeys = new unsigned short[uTotal][4];
    rxAnim.m_pusRotFrames = new unsigned short[uTotal];
    rxAnim.m_pafPositions = new float[uTotal][3];
    rxAnim.m_pusPosFrames = new unsigned short[uTotal];
    for (unsigned int b = 0; b < kuBones; ++b)
    {
        rxAnim.m_pxTracks[b] = {static_cast<unsigned short>(kuKeys), static_cast<unsigned short>(kuKeys), b * kuKeys, b * kuKeys};
        for (unsigned int k = 0; k < kuKeys; ++k)
        {
            unsigned int const i = b * kuKeys + k;
            float const fAngle = 0.3f * static_cast<float>((k * 7 + b * 3 + uSeed) % 17) - 2.0f;
            float afAxis[3] = {std::sin(static_cast<float>(b + uSeed)), 0.5f, std::cos(static_cast<float>(b))};
            float const fLength = std::sqrt(afAxis[0] * afAxis[0] + afAxis[1] * afAxis[1] + afAxis[2] * afAxis[2]);
            float const fSin = std::sin(0.5f * fAngle) / fLength;
            float const afQuat[4] = {afAxis[0] * fSin, afAxis[1] * fSin, afAxis[2] * fSin, std::cos(0.5f * fAngle)};
            for (int c = 0; c < 4; ++c)
                rxAnim.m_pausRotKeys[i][c] = Tolva_FloatToHalf(afQuat[c]);
            rxAnim.m_pusRotFrames[i] = rxAnim.m_pusPosFrames[i] = static_cast<unsigned short>(k * 65535u / (kuKeys - 1));
            for (int c = 0; c < 3; ++c)
                rxAnim.m_pafPositions[i][c] = static_cast<float>((i * (c + 3) + uSeed) % 11) * 0.1f;
        }
    }
}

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
        m_xSkin.Initialise(static_cast<int>(kuBones), static_cast<int>(kuBones));
        // A skeleton's shape: five limbs of up to twelve bones hang from bone
        // 0 (bones 1 to 12, 13 to 24, ...), about as deep as a figure's
        // hierarchy; each bone's transform composes onto its parent's.
        for (unsigned int b = 0; b < kuBones; ++b)
        {
            m_xSkin.m_piParents[b] = b == 0 ? -1 : (b % 12 == 1 ? 0 : static_cast<int>(b) - 1);
            m_xSkin.m_pxRestPose[b] = Tolva_Hierarchy_RestPose{{0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        }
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
} // namespace bench_animation_sampling

BENCHMARK_MAIN();
