// Pose output for the renderer: 1,000 instances of a 60-bone skin (five
// limbs of twelve bones hanging from bone 0), each frame from the blended
// bone data in the tween store to the render bone data: the base transform
// (world x bone 0), every bone's model-space matrix from its parent's, the
// skinning matrix (x the inverse rest pose) and the 3x4 rows with the
// damage slot, through Tolva_Animation_ModelSpaceTransforms. Against the
// same work hand-written over plain arrays, in the same run, on one thread.
// Target: within 1.5x of the baseline.
//
// End to end: the same instances each cross-fading two looping 30-key clips
// through the instance's worker update (playback controllers, blend, tween
// store, model-space transforms) and the renderer's bone data
// (FillRenderBoneData); against Debian's character-animation library on the
// same keys (two blended cycles, skeleton update, 3x4 rows from each bone's
// transform) when it is installed (TOLVA_BENCH_HAVE_CAL3D). Target: under
// the library.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bench/bench_AnimationClips.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#if TOLVA_BENCH_HAVE_CAL3D
#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>
#endif

namespace bench_pose_output
{
constexpr unsigned int kuInstances = 1000;
// Taken from the clip helper so that the skin, the tweens, the clips and the output buffers agree
// on one bone count.
constexpr unsigned int kuBones = bench_AnimationClips::kuBones;
constexpr unsigned int kuFrameStep = 547; // key-time units per frame (about 1/120 of the clip)

struct Scene
{
    // Builds the fixed poses that BM_PoseOutput and BM_HandWritten both read. Neither changes the
    // tweens, so each frame repeats the same work on the same input and no blending is timed.
    Scene()
    {
        bench_AnimationClips::FillSkin(m_xSkin);
        m_axTweens.reset(new Tolva_Hierarchy_Tween[kuInstances]);
        m_axTransforms.resize(kuInstances);
        m_afDamage.assign(kuBones, 0.25f);
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            Tolva_Hierarchy_Tween& rxTween = m_axTweens[u];
            rxTween.SetNumberOfBones(kuBones);
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                // Angles run from 0 to 0.99 radian and differ between neighbouring bones and
                // instances: instance 1, bone 2 gives 13 + 14 = 27, so 0.27.
                float const fAngle = 0.01f * static_cast<float>((u * 13 + b * 7) % 100);
                // The axis has unit length (0.36 + 0.64 = 1), which makes the quaternion below
                // unit length as well. Rigid depends on that, since it does not normalise.
                float const afAxis[3] = {0.6f, 0.0f, 0.8f};
                float const fSin = std::sin(0.5f * fAngle);
                // Position comes first, then the rotation as x, y, z, w, the order in which Rigid
                // reads it.
                rxTween.GetBoneData()[b] = {{0.1f, 0.02f * static_cast<float>(b % 5), 0.0f},
                                            {afAxis[0] * fSin, afAxis[1] * fSin, afAxis[2] * fSin, std::cos(0.5f * fAngle)}};
                rxTween.SetBoneValid(b, true);
            }
        }
        // Room for a single instance: twelve floats per bone, 720 for 60 bones. Each instance
        // overwrites the one before it, so the buffer holds only the last one after a frame.
        m_afOut.assign(kuBones * 12, 0.0f);
        // Sixteen floats are set aside per bone although the baseline fills twelve, so bone b
        // starts at b * 16.
        m_afModel.assign(kuBones * 16, 0.0f);
    }
    Tolva_Hierarchy_Skin m_xSkin;
    std::unique_ptr<Tolva_Hierarchy_Tween[]> m_axTweens;
    std::vector<Tolva_Animation_ModelSpaceTransforms> m_axTransforms;
    std::vector<float> m_afDamage;
    std::vector<float> m_afOut;
    std::vector<float> m_afModel; // the baseline's model matrices
};

// The scene is built by whichever benchmark asks first, before its timed loop, and is never
// deleted, so nothing is torn down at exit.
Scene& GetScene()
{
    static Scene* ls_pxScene = new Scene();
    return *ls_pxScene;
}

// A quarter turn about the y axis. BM_HandWritten spells the same nine numbers out in afWorld, so
// a change here must be made there too or the two benchmarks stop using the same world transform.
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
            // The base transform, the bone transforms and the output rows are made in this order
            // for one instance before moving to the next, as in the baseline's loop.
            rxTransforms.UpdateBaseTransform(rxScene.m_axTweens[u], kxPosition, kxOrientation);
            rxTransforms.UpdateBoneTransforms(rxScene.m_xSkin, rxScene.m_axTweens[u]);
            rxTransforms.WriteRenderBoneData(rxScene.m_afOut.data(), rxScene.m_xSkin, rxScene.m_afDamage.data(), kuBones, true);
            benchmark::DoNotOptimize(rxScene.m_afOut.data());
        }
    }
    // An item is one bone of one instance, 60,000 per iteration. The cast comes first so that the
    // product is formed in 64 bits.
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// The baseline: the same matrices, straight over arrays.
inline void Rigid(float const* pfQ, float const* pfP, float* pf)
{
    // Turns a unit quaternion and a position into three rows of four floats with the translation
    // in the last column. For example (0, 0.7071, 0, 0.7071) gives the rows 0 0 1, 0 1 0 and -1 0
    // 0, the quarter turn of kxOrientation.
    float const x = pfQ[0], y = pfQ[1], z = pfQ[2], w = pfQ[3];
    pf[0] = 1 - 2 * (y * y + z * z), pf[1] = 2 * (x * y - w * z), pf[2] = 2 * (x * z + w * y), pf[3] = pfP[0];
    pf[4] = 2 * (x * y + w * z), pf[5] = 1 - 2 * (x * x + z * z), pf[6] = 2 * (y * z - w * x), pf[7] = pfP[1];
    pf[8] = 2 * (x * z - w * y), pf[9] = 2 * (y * z + w * x), pf[10] = 1 - 2 * (x * x + y * y), pf[11] = pfP[2];
}

// Multiplies two 3x4 matrices as if each had a fourth row 0 0 0 1, which is why only the last
// column adds a term of a alone. Two plain shifts along x by 1 and 2 give 2 + 1 = 3. The output
// must not overlap either input, because it is written while they are still being read.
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
            // Bone 0 goes into the base transform alone and is not multiplied into the other
            // bones. Nothing later reads afBase, so DoNotOptimize keeps this work from being
            // removed.
            Rigid(pxData[0].m_afRotation, pxData[0].m_afPosition, afLocal);
            Mul(afWorld, afLocal, afBase);
            benchmark::DoNotOptimize(afBase);
            float* pfModel = rxScene.m_afModel.data();
            float const afIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
            // Bone 0 is the identity in model space because its own transform already sits in the
            // base. The remaining bones are therefore placed relative to bone 0.
            std::memcpy(pfModel, afIdentity, sizeof afIdentity);
            // One forward pass works only if each parent has a lower index than its child, since
            // the parent's matrix must be finished before it is used. Starting at 1 also means the
            // parent entry of bone 0 is never used as an index.
            for (unsigned int b = 1; b < kuBones; ++b)
            {
                Rigid(pxData[b].m_afRotation, pxData[b].m_afPosition, afLocal);
                Mul(pfModel + rxScene.m_xSkin.m_piParents[b] * 16, afLocal, pfModel + b * 16);
            }
            float* pfOut = rxScene.m_afOut.data();
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                // Mul touches twelve floats of each matrix, so the input with a stride of 16 comes
                // out packed with a stride of 12.
                Mul(pfModel + b * 16, rxScene.m_xSkin.m_pafRestMatrices[b][1], pfOut + b * 12);
                // Index 10 is the third column of the third row (2 * 4 + 2). Mul writes that
                // element too, so the damage value has to be stored after it; a damage of 0.25
                // leaves 0.75 here.
                pfOut[b * 12 + 10] = 1.0f - rxScene.m_afDamage[b];
            }
            benchmark::DoNotOptimize(rxScene.m_afOut.data());
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

// Instances of the skin, each with two looping controllers of the two clips
// at staggered times, the second blended over the first.
struct InstanceScene
{
    InstanceScene()
    {
        // Both systems are started before the first clip is made, because the clips are created
        // through the animation system.
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Hierarchy_Anim* apxClips[2] = {};
        Tolva_Animation_System::NewAnimation("bench_pose_clip_a", apxClips[0]);
        Tolva_Animation_System::NewAnimation("bench_pose_clip_b", apxClips[1]);
        // The numbers 1 and 5 pick the key sets. LibraryScene passes the same two to Key, so a
        // change here has to be matched there.
        bench_AnimationClips::FillClip(*apxClips[0], 1);
        bench_AnimationClips::FillClip(*apxClips[1], 5);
        bench_AnimationClips::FillSkin(m_xSkin);
        unsigned int const uFlags = Tolva_AnimationController::kuFlagActive | Tolva_AnimationController_Animation::kuFlagLoop;
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            // The animations share the scene's one skin. They are never deleted, and neither is
            // the scene that holds the skin.
            auto* pxAnimation = new Tolva_Animation(&m_xSkin);
            for (unsigned int c = 0; c < 2; ++c)
            {
                // The first controller has no blend. The second gets a weight from 0 to 1
                // inclusive that repeats every 100 instances: 0 for instance 0, about 0.505 for 50
                // and 1 for 99.
                auto* pxBlend = c ? new Tolva_AnimationBlend(static_cast<float>(u % 100) / 99.0f) : nullptr;
                Tolva_AnimationController_Animation* pxController = pxAnimation->GetControllerData().CreateControllerAnimation(
                    uFlags, 1, apxClips[c]->m_uNameHash, pxBlend, nullptr, pxAnimation);
                // Spreads the start times over the clip: instance 10 gives 79190 - 65536 = 13654,
                // about 0.208. As 7919 is odd, no two of the 1,000 instances share a start, while
                // the two controllers of one instance do.
                pxController->SetParametricTimer(static_cast<float>((u * 7919u) % 65536u) / 65535.0f, false);
                pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
            }
            m_apxAnimations.push_back(pxAnimation);
        }
        // About 0.00835, set once and left alone by the timed loop. BM_Library passes the same
        // fraction to its update as the step.
        Tolva_TimersTestAccess::SetGameTime(static_cast<float>(kuFrameStep) / 65535.0f);
        m_afOut.assign(kuBones * 12, 0.0f);
    }
    Tolva_Hierarchy_Skin m_xSkin;
    std::vector<Tolva_Animation*> m_apxAnimations;
    std::vector<float> m_afOut;
};

void BM_EndToEnd(benchmark::State& rxState)
{
    // Built on the first call only. The benchmark library may call this function several times
    // while it settles on an iteration count, and the instances then play on from where they
    // stopped.
    static InstanceScene* ls_pxScene = new InstanceScene();
    for (auto _ : rxState)
    {
        for (Tolva_Animation* pxAnimation : ls_pxScene->m_apxAnimations)
        {
            // The update runs directly on the benchmark's own thread and must come first, so that
            // the render data is filled from this frame's pose.
            pxAnimation->ThreadedUpdate();
            Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(ls_pxScene->m_afOut.data(), *pxAnimation, false);
            benchmark::DoNotOptimize(ls_pxScene->m_afOut.data());
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}

#if TOLVA_BENCH_HAVE_CAL3D
// The same skeleton and keys in the library's own terms.
struct LibraryScene
{
    LibraryScene() : m_xCore("bench")
    {
        auto* pxSkeleton = new CalCoreSkeleton();
        for (unsigned int b = 0; b < kuBones; ++b)
        {
            std::string xName("b");
            xName += std::to_string(b);
            auto* pxBone = new CalCoreBone(xName);
            // The parent id is set before the bone is added to the skeleton, and a negative parent
            // marks a root.
            pxBone->setParentId(bench_AnimationClips::Parent(b));
            pxBone->setTranslation(CalVector(0.1f, 0.0f, 0.0f));
            pxBone->setRotation(CalQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
            pxBone->setCoreSkeleton(pxSkeleton);
            int const iID = pxSkeleton->addCoreBone(pxBone);
            // The link is also needed from parent to child. The parent is looked up by its id, so
            // it must have been added already, which again requires parents to come before their
            // children.
            if (bench_AnimationClips::Parent(b) >= 0)
                pxSkeleton->getCoreBone(bench_AnimationClips::Parent(b))->addChildId(iID);
        }
        // Works its way down through the child links, so it has to wait until the loop has
        // connected the bones.
        pxSkeleton->calculateState();
        m_xCore.setCoreSkeleton(pxSkeleton);
        for (unsigned int uSeed : {1u, 5u})
        {
            auto* pxAnimation = new CalCoreAnimation();
            pxAnimation->setDuration(1.0f);
            for (unsigned int b = 0; b < kuBones; ++b)
            {
                auto* pxTrack = new CalCoreTrack();
                pxTrack->create();
                pxTrack->setCoreBoneId(static_cast<int>(b));
                for (unsigned int k = 0; k < bench_AnimationClips::kuKeys; ++k)
                {
                    float afQuat[4], afPosition[3];
                    bench_AnimationClips::Key(b, k, uSeed, afQuat, afPosition);
                    auto* pxKey = new CalCoreKeyframe();
                    pxKey->create();
                    // Spaces the keys evenly so that the last one falls exactly on the duration of
                    // 1. With 30 keys, key 15 sits at 15 / 29, about 0.517.
                    pxKey->setTime(static_cast<float>(k) / static_cast<float>(bench_AnimationClips::kuKeys - 1));
                    pxKey->setRotation(CalQuaternion(afQuat[0], afQuat[1], afQuat[2], afQuat[3]));
                    pxKey->setTranslation(CalVector(afPosition[0], afPosition[1], afPosition[2]));
                    pxTrack->addCoreKeyframe(pxKey);
                }
                pxAnimation->addCoreTrack(pxTrack);
            }
            // The ids are stored in seed order, so entry 0 is the clip of seed 1 and entry 1 that
            // of seed 5, as the blendCycle calls below expect.
            m_aiAnimations.push_back(m_xCore.addCoreAnimation(pxAnimation));
        }
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            auto* pxModel = new CalModel(&m_xCore);
            float const fWeight = static_cast<float>(u % 100) / 99.0f;
            // The two weights add up to 1, and the second clip gets the same share as in
            // InstanceScene: instance 25 has about 0.747 and 0.253. A zero delay means no fade-in.
            pxModel->getMixer()->blendCycle(m_aiAnimations[0], 1.0f - fWeight, 0.0f);
            pxModel->getMixer()->blendCycle(m_aiAnimations[1], fWeight, 0.0f);
            // One large first step puts the model at its staggered start. With a duration of 1,
            // seconds and clip fraction are the same number, so it matches the parametric timer in
            // InstanceScene.
            pxModel->update(static_cast<float>((u * 7919u) % 65536u) / 65535.0f);
            m_apxModels.push_back(pxModel);
        }
        m_afOut.assign(kuBones * 12, 0.0f);
    }
    CalCoreModel m_xCore;
    std::vector<int> m_aiAnimations;
    std::vector<CalModel*> m_apxModels;
    std::vector<float> m_afOut;
};

void BM_Library(benchmark::State& rxState)
{
    static LibraryScene* ls_pxScene = new LibraryScene();
    // With a duration of 1 this moves each model about 1/120 of the clip per frame.
    float const fStep = static_cast<float>(kuFrameStep) / 65535.0f;
    for (auto _ : rxState)
    {
        for (CalModel* pxModel : ls_pxScene->m_apxModels)
        {
            pxModel->update(fStep);
            std::vector<CalBone*>& rapxBones = pxModel->getSkeleton()->getVectorBone();
            float* pfOut = ls_pxScene->m_afOut.data();
            for (CalBone* pxBone : rapxBones)
            {
                CalMatrix const& rxM = pxBone->getTransformMatrix();
                CalVector const& rxT = pxBone->getTranslationBoneSpace();
                // Each row is three matrix terms followed by one translation term, so a bone takes
                // twelve floats and the pointer moves on by twelve. No damage value is written
                // here, unlike in BM_HandWritten.
                float const afRows[12] = {rxM.dxdx, rxM.dydx, rxM.dzdx, rxT.x, rxM.dxdy, rxM.dydy, rxM.dzdy, rxT.y,
                                          rxM.dxdz, rxM.dydz, rxM.dzdz, rxT.z};
                std::memcpy(pfOut, afRows, sizeof afRows);
                pfOut += 12;
            }
            benchmark::DoNotOptimize(ls_pxScene->m_afOut.data());
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuBones);
}
// Registered inside the conditional block, since the function exists only when the library is
// available.
BENCHMARK(BM_Library)->Unit(benchmark::kMicrosecond);
#endif

// An iteration covers 1,000 instances, so the microseconds reported per iteration read directly as
// nanoseconds per instance.
BENCHMARK(BM_PoseOutput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndToEnd)->Unit(benchmark::kMicrosecond);
} // namespace bench_pose_output

BENCHMARK_MAIN();
