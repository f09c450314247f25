// Inverse kinematics for a crowd: 200 characters, each a model-space pose of
// 8 bones (root, pelvis, two legs of hip, knee and ankle) and a solver with
// two three-bone leg chains whose targets sit a little off the animated feet.
// A frame restores each pose and runs the solver: pose read, blends and
// distance fade, target, two-bone solve, smoothing, slerp write into the
// tween store. Against a hand-written two-bone solve and slerp write over the
// same poses, in the same run, on one thread. Target: within 2x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

namespace bench_ik
{
constexpr unsigned int kuCharacters = 200;
constexpr unsigned int kuBones = 8;
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;

// A leg whose target is its animated ankle moved by a fixed step.
class LegChain : public Tolva_Animation_IK_Chain
{
public:
    LegChain(int const* piBones, Tolva_AVector3 const& rxStep) : Tolva_Animation_IK_Chain(piBones, nullptr, 3), m_xStep(rxStep) {}
    // The target is taken from the animated ankle and not from the solved one, so the step does
    // not add up from frame to frame.
    bool CalculateTarget() override
    {
        m_xTargetPosition = m_pxLastLink->m_xAnimatedPosition + m_xStep;
        return true;
    }

private:
    Tolva_AVector3 m_xStep;
};

// The store keeps rotations as four floats in the order x, y, z, w; Store below writes them back
// in the same order.
Tolva_Quat ToQuat(float const* pf) { return {pf[0], pf[1], pf[2], pf[3]}; }
Tolva_AVector3 ToVector(float const* pf) { return {pf[0], pf[1], pf[2]}; }
void Store(Tolva_Quat const& q, float* pf)
{
    pf[0] = q.x;
    pf[1] = q.y;
    pf[2] = q.z;
    pf[3] = q.w;
}

// xPoses keeps the animated poses untouched, while the tweens are the working copies that a solve
// overwrites. The tweens get their bones only from Restore, so call it before each solve.
struct Crowd
{
    std::vector<BoneData> xPoses; // kuBones per character, as animated
    std::vector<std::unique_ptr<Tolva_Hierarchy_Tween>> xTweens;

    Crowd()
    {
        xPoses.resize(kuCharacters * kuBones);
        for (unsigned int c = 0; c < kuCharacters; ++c)
        {
            // Characters stand in rows of 20, ten rows deep. Character 41 is in column 1 of row 2,
            // at x = 0.3 - 3 = -2.7 and z = 1.2 - 3 = -1.8.
            Tolva_AVector3 const xBase(0.3f * static_cast<float>(c % 20) - 3.0f, 0.0f, 0.6f * static_cast<float>(c / 20) - 3.0f);
            BoneData* pxPose = &xPoses[c * kuBones];
            Set(pxPose[0], xBase + Tolva_AVector3(0.0f, -0.05f, 0.0f), Tolva_Quat());
            Set(pxPose[1], xBase + Tolva_AVector3(0.0f, -1.0f, 0.0f), Tolva_Quat());
            for (unsigned int uLeg = 0; uLeg < 2; ++uLeg)
            {
                float const fSide = uLeg ? 0.15f : -0.15f;
                // Raises the ankle by 0 to 0.12 in seven steps, so the shin length and the bend
                // differ between characters.
                float const fLift = 0.02f * static_cast<float>(c % 7);
                Tolva_AVector3 const xHip = xBase + Tolva_AVector3(fSide, -0.95f, 0.0f);
                // The knee sits 0.06 out of the line from hip to ankle. SolveLeg takes its bending
                // plane from that offset; with a straight leg the direction would have zero
                // length.
                Tolva_AVector3 const xKnee = xBase + Tolva_AVector3(fSide, -0.5f, 0.06f);
                Tolva_AVector3 const xAnkle = xBase + Tolva_AVector3(fSide, -0.08f - fLift, 0.0f);
                Tolva_AVector3 const xX(1.0f, 0.0f, 0.0f);
                // Each leg fills three consecutive bones, 2 to 4 and 5 to 7. Hip and knee are
                // turned so that their local x axis points at the next joint; the ankle has none
                // and keeps the default rotation.
                Set(pxPose[2 + 3 * uLeg], xHip, Tolva_Quat::RotationFromAToB(xX, (xKnee - xHip).GetNormalised()));
                Set(pxPose[3 + 3 * uLeg], xKnee, Tolva_Quat::RotationFromAToB(xX, (xAnkle - xKnee).GetNormalised()));
                Set(pxPose[4 + 3 * uLeg], xAnkle, Tolva_Quat());
            }
            auto pxTween = std::make_unique<Tolva_Hierarchy_Tween>();
            pxTween->SetNumberOfBones(kuBones);
            pxTween->SetStatusBits(Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID | Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE);
            xTweens.push_back(std::move(pxTween));
        }
    }
    static void Set(BoneData& rxBone, Tolva_AVector3 const& rxPosition, Tolva_Quat const& rxRotation)
    {
        rxBone.m_afPosition[0] = rxPosition.x;
        rxBone.m_afPosition[1] = rxPosition.y;
        rxBone.m_afPosition[2] = rxPosition.z;
        Store(rxRotation, rxBone.m_afRotation);
    }
    void Restore(unsigned int c)
    {
        // Copies all eight bones as raw bytes, so BoneData has to stay trivially copyable. Both
        // benchmarks do this inside the timed loop, so its cost is on both sides.
        std::memcpy(xTweens[c]->GetBoneData(), &xPoses[c * kuBones], kuBones * sizeof(BoneData));
    }
};

// Both sides use this one step. In these poses y grows from hip to foot, so the 0.12 moves the
// target away from the hip and stretches the leg.
Tolva_AVector3 const kxStep(0.02f, 0.12f, 0.05f);

// Fixes the game's time step at 1/30 so that work in the solver that depends on time does not vary
// with the speed of the machine.
void StartClock()
{
    Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
    Tolva_TimersTestAccess::SetFrameRate(30.0f);
}

void BM_IKSolver(benchmark::State& state)
{
    StartClock();
    Crowd xCrowd;
    Tolva_Animation xAnimation;
    // These indices must agree with the bone layout that Crowd writes.
    int const aiLeft[3] = {2, 3, 4}, aiRight[3] = {5, 6, 7};
    std::vector<std::unique_ptr<Tolva_Animation_IK_Solver>> xSolvers;
    std::vector<std::unique_ptr<LegChain>> xChains;
    for (unsigned int c = 0; c < kuCharacters; ++c)
    {
        xSolvers.push_back(std::make_unique<Tolva_Animation_IK_Solver>());
        // AddChain is given a reference, so each chain has its own heap allocation: the vector may
        // grow without moving the chains. Two chains are stored for each character.
        xChains.push_back(std::make_unique<LegChain>(aiLeft, kxStep));
        xSolvers.back()->AddChain(*xChains.back(), 1);
        xChains.push_back(std::make_unique<LegChain>(aiRight, kxStep));
        xSolvers.back()->AddChain(*xChains.back(), 2);
    }
    uint32_t uFrame = 1;
    for (auto _ : state)
    {
        // Every iteration counts as a new frame, starting at 2, and all 200 solvers run under the
        // same number.
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        for (unsigned int c = 0; c < kuCharacters; ++c)
        {
            xCrowd.Restore(c);
            xSolvers[c]->UpdateBones(xAnimation, *xCrowd.xTweens[c]);
        }
        benchmark::DoNotOptimize(xCrowd.xTweens[kuCharacters - 1]->GetBoneData()[4].m_afRotation[0]);
    }
    // One item is one leg, 400 per iteration, in both benchmarks.
    state.SetItemsProcessed(state.iterations() * kuCharacters * 2);
    // xChains is declared after xSolvers and so destroyed first. Clearing the solvers here comes
    // before the chains they were given go away.
    for (auto& rxSolver : xSolvers)
        rxSolver->Clear();
}
BENCHMARK(BM_IKSolver);

// The same legs solved by hand: law of cosines in the plane of the current
// bend, rotations from axis and angle, slerp into the store at full weight.
void SolveLeg(BoneData* pxBones, unsigned int uHip)
{
    // All three positions are read before anything is written, and only rotations are stored at
    // the end; the joint positions in the pose stay as animated.
    Tolva_AVector3 const xHip = ToVector(pxBones[uHip].m_afPosition);
    Tolva_AVector3 const xKnee = ToVector(pxBones[uHip + 1].m_afPosition);
    Tolva_AVector3 const xAnkle = ToVector(pxBones[uHip + 2].m_afPosition);
    Tolva_AVector3 const xTarget = xAnkle + kxStep;
    float const fL1 = (xKnee - xHip).Magnitude(), fL2 = (xAnkle - xKnee).Magnitude();
    Tolva_AVector3 const xD = xTarget - xHip;
    // Limits the reach to 0.05 short of a straight leg, so the triangle can always be formed. With
    // no lift the bones measure 0.454 and 0.424 and the target is 0.991 away, so fL becomes 0.828.
    float const fL = std::fmin(xD.Magnitude(), fL1 + fL2 - 0.05f);
    Tolva_AVector3 const xDir = xD.GetNormalised();
    Tolva_AVector3 xPole = xKnee - xHip;
    // Removes the part of the thigh that lies along the target direction. What remains is at right
    // angles to it and points to the side where the knee already bends.
    xPole = (xPole - xDir * xPole.Dot(xDir)).GetNormalised();
    // The angle at the hip between the target direction and the thigh. For the lengths above the
    // cosine is about 0.947, an angle of about 19 degrees. The clamp keeps rounding from pushing
    // acos outside its domain.
    float const fAlpha = std::acos(std::fmax(-1.0f, std::fmin(1.0f, (fL1 * fL1 + fL * fL - fL2 * fL2) / (2.0f * fL1 * fL))));
    Tolva_AVector3 const xAxis = xDir.Cross(xPole).GetNormalised();
    Tolva_Quat const xTilt = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(xAxis), -fAlpha);
    Tolva_AVector3 const xThigh = xTilt.Rotate(xDir);
    Tolva_AVector3 const xNewKnee = xHip + xThigh * fL1;
    // Aims at the point fL along the target direction and not at the target itself, which may be
    // out of reach, so that the shin keeps its length.
    Tolva_AVector3 const xShin = (xHip + xDir * fL - xNewKnee).GetNormalised();
    // The turn from the old bone direction to the new one. Dividing by the bone length gives a
    // unit vector without another square root.
    Tolva_Quat const xHipTurn = Tolva_Quat::RotationFromAToB((xKnee - xHip) / fL1, xThigh);
    Tolva_Quat const xKneeTurn = Tolva_Quat::RotationFromAToB((xAnkle - xKnee) / fL2, xShin);
    float* pfHip = pxBones[uHip].m_afRotation;
    float* pfKnee = pxBones[uHip + 1].m_afRotation;
    // Each turn is applied to the animated rotation still in the store, so the pose must be
    // freshly restored; a second solve on the same pose would start from turned bones.
    Store(Tolva_Quat::Slerp(ToQuat(pfHip), (xHipTurn * ToQuat(pfHip)).GetNormalised(), 1.0f).GetNormalised(), pfHip);
    Store(Tolva_Quat::Slerp(ToQuat(pfKnee), (xKneeTurn * ToQuat(pfKnee)).GetNormalised(), 1.0f).GetNormalised(), pfKnee);
    // The ankle blends to its own rotation and so keeps its animated orientation, but the read,
    // slerp and write are still paid for, giving three bone writes per leg.
    float* pfAnkle = pxBones[uHip + 2].m_afRotation;
    Store(Tolva_Quat::Slerp(ToQuat(pfAnkle), ToQuat(pfAnkle), 1.0f).GetNormalised(), pfAnkle);
}

void BM_HandWrittenTwoBone(benchmark::State& state)
{
    StartClock();
    Crowd xCrowd;
    for (auto _ : state)
    {
        for (unsigned int c = 0; c < kuCharacters; ++c)
        {
            xCrowd.Restore(c);
            BoneData* pxBones = xCrowd.xTweens[c]->GetBoneData();
            // 2 and 5 are the hip bones; SolveLeg takes the two bones after each as knee and
            // ankle.
            SolveLeg(pxBones, 2);
            SolveLeg(pxBones, 5);
        }
        // Reads the same value as the solver benchmark, an ankle rotation of the last character,
        // so the writes to the poses must really happen.
        benchmark::DoNotOptimize(xCrowd.xTweens[kuCharacters - 1]->GetBoneData()[4].m_afRotation[0]);
    }
    state.SetItemsProcessed(state.iterations() * kuCharacters * 2);
}
BENCHMARK(BM_HandWrittenTwoBone);
} // namespace bench_ik

BENCHMARK_MAIN();
