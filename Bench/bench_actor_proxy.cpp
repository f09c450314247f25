// The actors' per-frame animation and physics share: 200 actors.
//   Handlers: the physics proxy alone: 200 local-player handlers, each
//             standing on a 30-degree floor (one environment report) and
//             handed a wanted walk of 2 m/s in its own direction, climbing
//             for half of them; every handler's
//             CalculateMovementUsingOrientationAndLinVelocity (the floor
//             search, the turn onto the floor, the slope factor, the player
//             constraints, the orientation, gravity and velocity written to
//             the body), on one thread;
//   Plain:    a loop over an array of structs doing the same arithmetic (the
//             same floor test, rotation and factor) and writing the same
//             three values into each struct.
//   Floor:    the plain loop plus what a proxy cannot skip on its real body:
//             the floor read from the body's report, the orientation, gravity
//             and velocity written to the body and the speed read back.
//   Frame:    the whole share of 200 standing AI actors (client halves with
//             their vertebrate animation handlers), each paired with one of
//             the proxies above, over 6,000 frames: the actor's aim (one of
//             32 swept directions) handed to its body rig, the rig's update
//             (the facts read from the actor, the clamps, the aim and head
//             smoothing and their parametrics) and its turning (the turn to
//             the aim an AI starts, waits for and finishes), the handler's
//             movement parametrics (the target move angle and the lean
//             banks, at rest for a standing actor), then the proxy;
//   FramePlain: the same maths on an array of plain structs holding the
//             rig's state and the facts it reads.
//   FrameFloor: FramePlain plus what the frame cannot skip on the real
//             objects: the facts the NPC rig reads, read from each actor
//             before its update and again before its turning, and the
//             proxy's body reads and writes of Floor.
// Counters: the sum of the resulting speeds (Handlers, Plain, Floor), and of
// the speeds, the rig's parametrics, its turn angle and the banks (the Frame
// rows); each group must agree.
// Target: 1.5x or better.
//
//   taskset -c 10 build/bench/Bench/bench_actor_proxy --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench_actor_proxy
{
constexpr int kiActors = 200;
constexpr float kfSpeed = 2.0f;
constexpr float kfDt = 1.0f / 30.0f;

struct Neighbours : ZT_Actor_PhysicsObjectHandler_Neighbours
{
    bool HasClientHalf(unsigned int, Tolva_EntityFindCache&) const override { return true; }
    bool IsVaultingAndFalling(unsigned int) const override { return false; }
    bool IsAIControlled(unsigned int) const override { return false; }
    bool IsNetworkedGame() const override { return false; }
    bool ArePlayerControlsLocked() const override { return false; }
    bool GetAirlockBlock(Tolva_Vector_3&) const override { return false; }
    unsigned int GetLocalPlayerGuid() const override { return 0; }
};

Tolva_Vector_3 Floor()
{
    float const fSlope = 30.0f * 3.14159265f / 180.0f;
    return Tolva_Vector_3(-std::sin(fSlope), -std::cos(fSlope), 0.0f);
}

Tolva_Vector_3 Wanted(int i)
{
    float const fAngle = 6.2831853f * static_cast<float>(i) / kiActors;
    return Tolva_Vector_3(std::cos(fAngle), 0.0f, std::sin(fAngle)) * kfSpeed;
}

struct World
{
    World()
    {
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Object::Test_Reset();
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(&xNeighbours);
        for (int i = 0; i < kiActors; ++i)
        {
            axHandlers.push_back(std::make_unique<ZT_Actor_PhysicsObjectHandler>(6000u + i, ZT_Actor_PhysicsObjectHandler::TYPE_LOCAL_PLAYER, 2, 0));
            Tolva_Physics_RigidBodyInstance& rxBody = *axHandlers.back()->GetPhysicsObject()->GetInstance();
            rxBody.SetFlags(rxBody.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_REPORT_ENVIRONMENT_COLLISIONS);
            rxBody.AddEnvironmentCollisionReport(7, Tolva_AVector3(Floor()), Tolva_AVector3());
        }
    }
    ~World()
    {
        axHandlers.clear();
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(nullptr);
        Tolva_Physics_Object::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
    }
    Neighbours xNeighbours;
    std::vector<std::unique_ptr<ZT_Actor_PhysicsObjectHandler>> axHandlers;
};

void BM_Handlers(benchmark::State& state)
{
    World xWorld;
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<Tolva_Vector_3> axWanted;
    for (int i = 0; i < kiActors; ++i)
        axWanted.push_back(Wanted(i));
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = 0.0f;
        for (int i = 0; i < kiActors; ++i)
        {
            ZT_Actor_PhysicsObjectHandler& rxHandler = *xWorld.axHandlers[i];
            rxHandler.CalculateMovementUsingOrientationAndLinVelocity(kfDt, xFacing, axWanted[i], true);
            fSum += rxHandler.GetPhysicsObject()->GetLinVelocity().Magnitude();
        }
        benchmark::DoNotOptimize(fSum);
    }
    state.counters["speed_sum"] = fSum;
}
BENCHMARK(BM_Handlers);

// The same arithmetic on plain structs.
struct PlainActor
{
    Tolva_Vector_3 xFloor;
    Tolva_Vector_3 xWanted;
    Tolva_Vector_3 xVelocity;
    Tolva_Quat xOrientation;
    float fGravityScale = 1.0f;
    bool bFeelsGravity = false;
};

Tolva_Quat RotationBetween(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const xCross = a.Cross(b);
    Tolva_Quat q(xCross.x, xCross.y, xCross.z, 1.0f + a.Dot(b));
    q.Normalise();
    return q;
}

// The proxy's arithmetic on one struct: the plain rows' whole proxy step.
float PlainProxy(PlainActor& rxActor, Tolva_Quat const& rxFacing)
{
    Tolva_Vector_3 const xUp(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 const xGravityDirection(0.0f, 1.0f, 0.0f);
    Tolva_Vector_3 xResult = rxActor.xWanted;
    Tolva_Vector_3 xNormal = rxActor.xFloor;
    if (xNormal.y < -0.642f && xNormal.Normalise() > 0.0f)
    {
        xResult = RotationBetween(xUp, xNormal).Rotate(rxActor.xWanted);
        float const fLength = xResult.Magnitude();
        if (xNormal.y > -0.9962f && xResult.y < 0.0f && fLength > 0.1f)
        {
            float const fGravity = Tolva_Physics_System::GetPhysicsGravityScalar() * rxActor.fGravityScale *
                                   Tolva_Physics_System::GetActorTimeDelta() * Tolva_Physics_System::GetPhysicsTime() *
                                   Tolva_Physics_System::GetGameTimeScale();
            Tolva_Vector_3 xSlope = xNormal.Cross(xNormal.Cross(xGravityDirection));
            if (xSlope.Normalise() > 0.0f)
            {
                float const fSin = std::sqrt(std::max(0.0f, 1.0f - xNormal.y * xNormal.y));
                float const fFactor = 1.0f + fSin * fGravity * (xResult.Dot(xSlope) / fLength) / fLength;
                xResult *= std::clamp(fFactor, 1.0f, 3.0f);
            }
        }
    }
    rxActor.xOrientation = rxFacing.GetNormalised();
    rxActor.bFeelsGravity = true;
    rxActor.xVelocity = xResult;
    return rxActor.xVelocity.Magnitude();
}

void BM_Plain(benchmark::State& state)
{
    std::vector<PlainActor> axActors(kiActors);
    for (int i = 0; i < kiActors; ++i)
    {
        axActors[i].xFloor = Floor();
        axActors[i].xWanted = Wanted(i);
    }
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = 0.0f;
        for (PlainActor& rxActor : axActors)
            fSum += PlainProxy(rxActor, xFacing);
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(axActors.data());
    }
    state.counters["speed_sum"] = fSum;
}
BENCHMARK(BM_Plain);

// ---------------------------------------------------------------------------
// The whole share: rig, parametrics and proxy of 200 standing AI actors.
constexpr int kiFrames = 6000;
constexpr int kiAimFrames = 32;

// Actor i aims around its own heading (spread all round), sweeping 0.9 rad
// either way and a little up and down over 32 frames.
Tolva_Vector_3 Aim(int i, int iFrame)
{
    float const fSweep = 6.2831853f * static_cast<float>(iFrame) / kiAimFrames;
    float const fYaw = 6.2831853f * static_cast<float>(i) / kiActors - 3.14159265f + 0.9f * std::sin(fSweep);
    float const fPitch = 0.25f * std::sin(fSweep + static_cast<float>(i));
    return Tolva_Vector_3(std::sin(fYaw) * std::cos(fPitch), std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch));
}

std::vector<Tolva_Vector_3> AimTable()
{
    std::vector<Tolva_Vector_3> axAims;
    for (int f = 0; f < kiAimFrames; ++f)
        for (int i = 0; i < kiActors; ++i)
            axAims.push_back(Aim(i, f));
    return axAims;
}

struct FrameWorld : World
{
    FrameWorld()
    {
        bench_EntityWorld::Ensure();
        Tolva_TimersTestAccess::SetGameTime(kfDt);
        Tolva_TimersTestAccess::SetFrameTime(kfDt);
        for (int i = 0; i < kiActors; ++i)
        {
            axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 7000u + i));
            axActors.back()->InitialiseHealth(100.0f);
            axActors.back()->MakeAI(8000u + i);
            axAnimation.push_back(std::make_unique<ZT_Vertebrate_AnimationHandler>(*axActors.back()));
        }
    }
    ~FrameWorld()
    {
        axAnimation.clear();
        axActors.clear();
    }
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> axActors;
    std::vector<std::unique_ptr<ZT_Vertebrate_AnimationHandler>> axAnimation;
};

void BM_Frame(benchmark::State& state)
{
    FrameWorld xWorld;
    std::vector<Tolva_Vector_3> const axAims = AimTable();
    std::vector<Tolva_Vector_3> axWanted;
    for (int i = 0; i < kiActors; ++i)
        axWanted.push_back(Wanted(i));
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    ZT_Actor_AnimationFacts const xAnimationFacts;
    int iFrame = 0;
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = 0.0f;
        Tolva_Vector_3 const* const pxAims = &axAims[static_cast<size_t>(iFrame % kiAimFrames) * kiActors];
        for (int i = 0; i < kiActors; ++i)
        {
            ZT_Vertebrate_AnimationHandler& rxAnimation = *xWorld.axAnimation[i];
            ZT_Animation_BodyRig& rxRig = *rxAnimation.GetBodyRig();
            rxRig.SetAimDirection(pxAims[i], 0.0f);
            rxRig.Update(kfDt);
            rxRig.UpdateTurning(kfDt);
            rxAnimation.UpdateMovementParametrics(xAnimationFacts);
            ZT_Actor_PhysicsObjectHandler& rxProxy = *xWorld.axHandlers[i];
            rxProxy.CalculateMovementUsingOrientationAndLinVelocity(kfDt, xFacing, axWanted[i], true);
            fSum += rxProxy.GetPhysicsObject()->GetLinVelocity().Magnitude();
            fSum += rxRig.GetAimYawParametric() + rxRig.GetAimPitchParametric() + rxRig.GetHeadYawParametric() +
                    rxRig.GetHeadPitchParametric() + rxRig.GetLerpedTurnAngle();
            fSum += rxAnimation.GetBankManager().GetLeftBank() + rxAnimation.GetBankManager().GetRightBank();
        }
        ++iFrame;
        benchmark::DoNotOptimize(fSum);
    }
    state.counters["sum"] = fSum;
}
BENCHMARK(BM_Frame)->Iterations(kiFrames)->Unit(benchmark::kMicrosecond);
// The same frame on plain structs: the rig's state, the facts it reads
// (copied once from the actor's rig) and the proxy's struct.
struct PlainRig
{
    ZT_BodyRig_Facts xFacts;
    Tolva_Vector_3 xDesiredAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xCurrentAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xApparentAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xAimStart, xAimTarget, xAimCurrent;
    Tolva_Quat xAimRotation;
    float fAimElapsed = 0.0f, fAimDuration = 0.0f;
    float fHeightStart = 0.0f, fHeightTarget = 0.0f, fHeightCurrent = 0.0f, fHeightElapsed = 0.0f, fHeightDuration = 0.0f;
    Tolva_Vector_3 xHeadTarget, xHeadCurrent, xApparentHead;
    float fHeadElapsed = 0.0f, fHeadDuration = 0.0f;
    float fApparentYaw = 0.0f, fApparentPitch = 0.0f, fAimYawParametric = 0.5f, fAimPitchParametric = 0.5f;
    float fHeadYaw = 0.0f, fHeadPitch = 0.0f, fHeadYawParametric = 0.0f, fHeadPitchParametric = 0.0f;
    Tolva_Matrix_3x3 xLastOrientation, xTurnStartOrientation;
    Tolva_Vector_3 xTurnTarget{0.0f, 0.0f, 1.0f};
    int iTurnType = 0, iTurnAngleClass = 0;
    float fTurnTime = 0.0f, fIntended = 0.0f, fLerped = 0.0f, fWaitTime = 0.0f, fTurnValue = 0.0f, fTurnStartSpeed = 0.0f;
    bool bTurnActive = false, bTurnFinished = false, bTurningPositive = false, bIntendedPositive = false, bTurnRequested = false;
    Tolva_Vector_3 xTargetMove;
    unsigned int uMovementSpeed = 0;
    float fLeftBank = 0.0f, fRightBank = 0.0f;
    PlainActor xProxy;
};

constexpr float kfDegrees = 3.14159265f / 180.0f;

Tolva_Vector_3 PlainNormalised(Tolva_Vector_3 xV)
{
    if (std::fabs(xV.MagnitudeSqd() - 1.0f) >= 0.00001f)
        xV.Normalise();
    return xV;
}

float PlainParametric(float fAngle, float fLimitDegrees)
{
    return std::clamp(0.5f - fAngle / (2.0f * (fLimitDegrees * kfDegrees)), 0.0f, 1.0f);
}

float PlainApproach(float fCurrent, float fTarget, float fFraction)
{
    return std::fabs(fTarget - fCurrent) < 0.001f ? fTarget : fCurrent + (fTarget - fCurrent) * fFraction;
}

ZT_BodyRig_Clamps PlainAimClamps(ZT_BodyRig_Facts const& rxFacts)
{
    return rxFacts.bIncapacitated ? ZT_Animation_BodyRig::s_xIncapacitatedAimClamps
                                  : (rxFacts.bAimingOverLedge ? ZT_Animation_BodyRig::s_xAimOverLedgeClamps : ZT_Animation_BodyRig::s_xDefaultAimClamps);
}

Tolva_Vector_3 PlainBodyFrame(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxV)
{
    Tolva_Vector_3 const xFacing = rxOrientation.GetColumn(2);
    float const fYaw = std::atan2(xFacing.x, xFacing.z);
    float const fCos = std::cos(fYaw);
    float const fSin = std::sin(fYaw);
    Tolva_Vector_3 xLocal(rxV.x * fCos - rxV.z * fSin, rxV.y, rxV.x * fSin + rxV.z * fCos);
    if (xLocal.MagnitudeSqd() > 0.0f)
        xLocal.Normalise();
    return xLocal;
}

Tolva_Vector_3 PlainApparent(Tolva_Matrix_3x3 const& rxOrientation, float fYaw, float fPitch)
{
    return rxOrientation.Transform(
        Tolva_Vector_3(std::sin(fYaw) * std::cos(fPitch), std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch)));
}

void PlainSetAim(PlainRig& r, Tolva_Vector_3 const& rxAim)
{
    if (std::isnan(rxAim.x) || std::isnan(rxAim.y) || std::isnan(rxAim.z) || !(rxAim.MagnitudeSqd() > 0.0f))
        return;
    r.xDesiredAim = PlainNormalised(rxAim);
    Tolva_Vector_3 xHorizontal(rxAim.x, 0.0f, rxAim.z);
    if (xHorizontal.Magnitude() < 0.01f && r.xFacts.bAI)
        xHorizontal = r.xFacts.xOrientation.GetColumn(2);
    if (xHorizontal.MagnitudeSqd() > 0.0f)
    {
        r.fAimElapsed = 0.0f;
        r.fAimDuration = ZT_Animation_BodyRig::kfAimSmoothTime;
        r.xAimStart = r.xAimCurrent;
        r.xAimTarget = PlainNormalised(xHorizontal);
        r.xAimRotation = Tolva_Quat::RotationFromAToB(r.xAimStart, r.xAimTarget);
    }
    r.fHeightStart = r.fHeightCurrent;
    r.fHeightTarget = rxAim.y;
    r.fHeightElapsed = 0.0f;
    r.fHeightDuration = ZT_Animation_BodyRig::kfAimSmoothTime;
}

void PlainAimAnims(PlainRig& r, float fDt)
{
    ZT_BodyRig_Facts const& f = r.xFacts;
    if (f.bReducedAnimation && !f.bAimingDownSights)
        return;
    Tolva_Vector_3 const xLocal = PlainBodyFrame(f.xOrientation, r.xDesiredAim);
    ZT_BodyRig_Clamps const xClamps = PlainAimClamps(f);
    float const fPitchLimit = xClamps.fPitch * kfDegrees;
    float const fYawLimit = xClamps.fYaw * kfDegrees;
    float const fTargetPitch = std::clamp(std::asin(std::clamp(xLocal.y, -1.0f, 1.0f)) + f.fRecoilBounce, -fPitchLimit, fPitchLimit);
    float const fTargetYaw = std::clamp(std::atan2(xLocal.x, xLocal.z), -fYawLimit, fYawLimit);
    float const fFraction = std::min(15.0f * fDt, 1.0f);
    r.fApparentYaw = PlainApproach(r.fApparentYaw, fTargetYaw, fFraction);
    r.fApparentPitch = PlainApproach(r.fApparentPitch, fTargetPitch, fFraction);
    if (!f.xOrientation.ApproximatelyEquals(r.xLastOrientation, 0.000001f) && f.bAnimationTurning)
    {
        // The aim stays on target while the animation turns the body.
        Tolva_Vector_3 const xFacing = f.xOrientation.GetColumn(2);
        Tolva_Vector_3 const xLast = r.xLastOrientation.GetColumn(2);
        float fTurned = std::atan2(xFacing.x, xFacing.z) - std::atan2(xLast.x, xLast.z);
        while (fTurned > ZT_Animation_BodyRig::kfPi)
            fTurned -= 2.0f * ZT_Animation_BodyRig::kfPi;
        while (fTurned < -ZT_Animation_BodyRig::kfPi)
            fTurned += 2.0f * ZT_Animation_BodyRig::kfPi;
        r.fApparentYaw += r.bTurningPositive ? -std::fabs(fTurned) : std::fabs(fTurned);
    }
    r.fAimYawParametric = PlainParametric(r.fApparentYaw, xClamps.fYaw);
    r.fAimPitchParametric = PlainParametric(r.fApparentPitch, xClamps.fPitch);
    r.xApparentAim = PlainApparent(f.xOrientation, r.fApparentYaw, r.fApparentPitch);
}

void PlainHeadAndSmoothing(PlainRig& r, float fDt)
{
    ZT_BodyRig_Facts const& f = r.xFacts;
    if (r.fHeadDuration > 0.0f)
        r.fHeadElapsed += fDt;
    r.xHeadCurrent = r.xHeadTarget;   // the head's target is reached: it is not steered here
    Tolva_Vector_3 const xLocal = PlainBodyFrame(f.xOrientation, r.xHeadCurrent);
    float const fPitchLimit = ZT_Animation_BodyRig::s_xHeadClamps.fPitch * kfDegrees;
    float const fYawLimit = ZT_Animation_BodyRig::s_xHeadClamps.fYaw * kfDegrees;
    r.fHeadYaw = std::clamp(std::atan2(xLocal.x, xLocal.z), -fYawLimit, fYawLimit);
    r.fHeadPitch = std::clamp(std::asin(std::clamp(-xLocal.y, -1.0f, 1.0f)), -fPitchLimit, fPitchLimit);
    r.fHeadYawParametric = PlainParametric(r.fHeadYaw, ZT_Animation_BodyRig::s_xHeadClamps.fYaw);
    r.fHeadPitchParametric = PlainParametric(r.fHeadPitch, ZT_Animation_BodyRig::s_xHeadClamps.fPitch);
    r.xApparentHead = PlainApparent(f.xOrientation, r.fHeadYaw, r.fHeadPitch);
    // The aim's horizontal turn and its height, over their smoothing time.
    if (r.fAimDuration > 0.0f)
    {
        r.fAimElapsed += fDt;
        if (r.fAimElapsed > r.fAimDuration)
            r.fAimElapsed = r.fAimDuration = 0.0f;
    }
    if (r.fAimDuration > 0.0f)
        r.xAimCurrent = Tolva_Quat::Slerp(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), r.xAimRotation, r.fAimElapsed / r.fAimDuration).Rotate(r.xAimStart);
    else
        r.xAimCurrent = r.xAimTarget;
    if (r.fHeightDuration > 0.0f)
    {
        r.fHeightElapsed += fDt;
        if (r.fHeightElapsed > r.fHeightDuration)
            r.fHeightElapsed = r.fHeightDuration = 0.0f;
    }
    r.fHeightCurrent = r.fHeightDuration > 0.0f ? Tolva_Interpolator_Lerp<float>::Interpolate(r.fHeightStart, r.fHeightTarget, r.fHeightElapsed / r.fHeightDuration)
                                                : r.fHeightTarget;
    r.xCurrentAim = Tolva_Vector_3(r.xAimCurrent.x, r.fHeightCurrent, r.xAimCurrent.z);
    r.xLastOrientation = f.xOrientation;
}

float PlainIntendedAngle(PlainRig& r)
{
    if (!r.bTurnActive || r.bTurnFinished)
        r.iTurnType = ZT_Animation_BodyRig::TURN_NONE;
    r.fTurnStartSpeed = 0.0f;
    r.xTurnTarget = r.xDesiredAim;
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    ZT_Animation_BodyRig::GetPitchAndYawFromVector(r.xDesiredAim, r.xFacts.xOrientation, fPitch, fYaw);
    r.bIntendedPositive = fYaw > 0.0f;
    return fYaw;
}

// A standing AI's turn to its aim: started past 60 degrees (or past 30 after
// two seconds), finished within 30.
void PlainTurn(PlainRig& r, float fDt)
{
    ZT_BodyRig_Facts const& f = r.xFacts;
    constexpr float kfPi = ZT_Animation_BodyRig::kfPi;
    if (r.bTurnActive && !r.bTurnFinished)
    {
        float fAngle = PlainIntendedAngle(r);
        if (r.bTurningPositive && fAngle < 0.0f)
            fAngle += 2.0f * kfPi;
        else if (!r.bTurningPositive && fAngle > 0.0f)
            fAngle -= 2.0f * kfPi;
        r.fIntended = r.fLerped = fAngle;
        float fWrapped = std::fmod(fAngle + kfPi, 2.0f * kfPi);
        if (fWrapped < 0.0f)
            fWrapped += 2.0f * kfPi;
        if (std::fabs(fWrapped - kfPi) < 30.0f * kfDegrees || f.bLayerTurnDone)
        {
            r.bTurnFinished = true;
            r.fWaitTime = 0.0f;
        }
        return;
    }
    r.bTurnActive = r.bTurnFinished = false;
    bool const bTurnToAim = !f.bTurnBlocked && !f.bReducedAnimation && !r.bTurnRequested && !f.bFlinching &&
                            f.xVelocity.MagnitudeSqd() < 0.05f && f.uServerMovementSpeed == 0 && f.uPreviousMovementSpeed == 0;
    r.fIntended = std::clamp(PlainIntendedAngle(r), -ZT_Animation_BodyRig::kfMaxTurnAngle, ZT_Animation_BodyRig::kfMaxTurnAngle);
    r.fLerped = r.fIntended;
    r.bTurnRequested = false;
    if (!bTurnToAim || !f.bAI)
        return;
    float const fSize = std::fabs(r.fIntended);
    if (fSize < 30.0f * kfDegrees)
        r.fWaitTime = 0.0f;
    else if (r.fWaitTime > 2.0f || fSize >= 60.0f * kfDegrees)
    {
        r.bTurningPositive = r.fLerped > 0.0f;
        r.iTurnType = ZT_Animation_BodyRig::TURN_TO_AIM;
        r.xTurnStartOrientation = f.xOrientation;
        r.fTurnTime = 0.0f;
        r.bTurnActive = true;
        r.iTurnAngleClass = fSize > 135.0f * kfDegrees ? 180 : (fSize > 67.5f * kfDegrees ? 90 : 45);
        r.fTurnValue = 0.0f;
    }
    else
        r.fWaitTime += fDt;
}

// The same with what the proxy cannot skip on a real body: its floor read
// from the body's environment report, and the orientation, gravity and
// velocity written to the body (as the body keeps them: a matrix, and the
// velocity per physics step), the speed read back from it.
float FloorProxy(PlainActor& rxActor, Tolva_Physics_Object& rxBody, Tolva_Quat const& rxFacing)
{
    if (Tolva_Physics_EnvironmentCollisionReport const* const pxReport = rxBody.GetEnvironmentCollisionReportList())
        rxActor.xFloor = Tolva_Vector_3(pxReport->xNormal);
    PlainProxy(rxActor, rxFacing);
    rxBody.SetOrientation(rxActor.xOrientation);
    rxBody.SetFeelsGravity(rxActor.bFeelsGravity);
    rxBody.SetLinVelocity(rxActor.xVelocity);
    return rxBody.GetLinVelocity().Magnitude();
}

void BM_Floor(benchmark::State& state)
{
    World xWorld;
    std::vector<PlainActor> axActors(kiActors);
    for (int i = 0; i < kiActors; ++i)
        axActors[i].xWanted = Wanted(i);
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = 0.0f;
        for (int i = 0; i < kiActors; ++i)
            fSum += FloorProxy(axActors[i], *xWorld.axHandlers[i]->GetPhysicsObject(), xFacing);
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(axActors.data());
    }
    state.counters["speed_sum"] = fSum;
}
BENCHMARK(BM_Floor);

std::vector<PlainRig> PlainRigs(FrameWorld const& rxWorld)
{
    std::vector<PlainRig> axRigs(kiActors);
    for (int i = 0; i < kiActors; ++i)
    {
        ZT_Animation_BodyRig const& rxRig = *rxWorld.axAnimation[i]->GetBodyRig();
        PlainRig& r = axRigs[i];
        r.xFacts = rxRig.GetFacts();
        Tolva_Vector_3 const xFacing = rxRig.GetFacts().xOrientation.GetColumn(2);
        r.xCurrentAim = r.xAimCurrent = r.xAimTarget = xFacing;
        r.fHeightCurrent = r.fHeightTarget = xFacing.y;
        r.xHeadTarget = r.xHeadCurrent = xFacing;
        r.xTargetMove = rxWorld.axActors[i]->GetTargetMoveDirection();
        r.uMovementSpeed = rxWorld.axActors[i]->GetMovementSpeed();
        r.xProxy.xFloor = Floor();
        r.xProxy.xWanted = Wanted(i);
    }
    return axRigs;
}

// One frame of the plain structs; with the actors, each rig's facts are read
// from its actor (the NPC rig's share, through the rig's own reader) before
// its update and again before its turning, as the rigs read them, and the
// proxy's floor comes from its body and its results go to it (FloorProxy).
float PlainFrame(std::vector<PlainRig>& raxRigs, Tolva_Vector_3 const* pxAims, FrameWorld const* pxActors)
{
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    float fSum = 0.0f;
    for (int i = 0; i < kiActors; ++i)
    {
        PlainRig& r = raxRigs[i];
        if (pxActors)
            ZT_BodyRig_Neighbours::GatherFactsInto(*pxActors->axActors[i], r.xFacts, false);
        PlainSetAim(r, pxAims[i]);
        PlainAimAnims(r, kfDt);
        PlainHeadAndSmoothing(r, kfDt);
        if (pxActors)
            ZT_BodyRig_Neighbours::GatherFactsInto(*pxActors->axActors[i], r.xFacts, false);
        PlainTurn(r, kfDt);
        // The movement parametrics: a standing actor's banks at rest.
        if (!(r.xTargetMove.MagnitudeSqd() > 0.001f) && r.uMovementSpeed == 0 && r.fLeftBank + r.fRightBank <= 0.001f)
            r.fLeftBank = r.fRightBank = 0.0f;
        fSum += pxActors ? FloorProxy(r.xProxy, *pxActors->axHandlers[i]->GetPhysicsObject(), xFacing) : PlainProxy(r.xProxy, xFacing);
        fSum += r.fAimYawParametric + r.fAimPitchParametric + r.fHeadYawParametric + r.fHeadPitchParametric + r.fLerped;
        fSum += r.fLeftBank + r.fRightBank;
    }
    return fSum;
}

void RunPlainFrames(benchmark::State& state, bool bReadActors)
{
    FrameWorld xWorld;
    std::vector<PlainRig> axRigs = PlainRigs(xWorld);
    std::vector<Tolva_Vector_3> const axAims = AimTable();
    int iFrame = 0;
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = PlainFrame(axRigs, &axAims[static_cast<size_t>(iFrame % kiAimFrames) * kiActors], bReadActors ? &xWorld : nullptr);
        ++iFrame;
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(axRigs.data());
    }
    state.counters["sum"] = fSum;
}

void BM_FramePlain(benchmark::State& state) { RunPlainFrames(state, false); }
BENCHMARK(BM_FramePlain)->Iterations(kiFrames)->Unit(benchmark::kMicrosecond);

void BM_FrameFloor(benchmark::State& state) { RunPlainFrames(state, true); }
BENCHMARK(BM_FrameFloor)->Iterations(kiFrames)->Unit(benchmark::kMicrosecond);
} // namespace bench_actor_proxy

BENCHMARK_MAIN();
