// The vehicle animation handlers for 200 crewed tanks: each frame every
// handler's threaded update (idle, move, wheels, steering, tracks, tilt,
// effect records) and its animation's bone-data modifiers as the animation
// runs them (the four wheels: half the wheels cast a ground ray a frame,
// then smoothing and the bone write), vs a
// hand-written loop doing the same rays and arithmetic on plain arrays. A
// second row adds the rest of the vehicle's threaded work (timers, sounds,
// movement effect) to the handler's. The hand loop also runs without its
// rays (its arithmetic alone), and two floor rows give what no code over the
// engine's animations avoids: the rays with each wheel found through its
// animation, and those with the animation data each handler reads and writes
// a frame (pose, modifier list, wheel, steering and move controllers).
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using H = ZT_Vehicle_AnimationHandler;
constexpr unsigned int kuVehicles = 200;
constexpr unsigned short kusTank = 0x8017;
constexpr unsigned int kuBlueprint = 0x7400;
constexpr int kiBones = 8;
constexpr int kaiWheelBones[4] = {2, 3, 5, 6};

// A vehicle's skeleton: every bone hangs off the root, the wheels at the
// four corners below it.
struct VehicleSkin : Tolva_TestSkin
{
    VehicleSkin() : Tolva_TestSkin(kiBones)
    {
        for (int i = 1; i < kiBones; ++i)
        {
            m_piParents[i] = 0;
            m_pxRestPose[i].m_afPosition[0] = (i & 1) ? 1.2f : -1.2f;
            m_pxRestPose[i].m_afPosition[1] = 0.4f;
            m_pxRestPose[i].m_afPosition[2] = static_cast<float>(i % 4) - 1.5f;
        }
    }
};

unsigned int Clip(char const* szName)
{
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    Tolva_Animation_System::NewAnimation(szName, pxClip);
    Tolva_TestClip xBuilder;
    for (int b = 0; b < kiBones; ++b)
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.05f)}},
                          {{0, {b == 0 ? 0.0f : ((b & 1) ? 1.2f : -1.2f), b == 0 ? 0.0f : 0.4f, b == 0 ? 0.0f : static_cast<float>(b % 4) - 1.5f}}});
    xBuilder.BuildInto(*pxClip, false, 1.0f);
    return pxClip->m_uNameHash;
}

struct World
{
    std::vector<std::unique_ptr<ZT_ClientEntity_Vehicle>> apxVehicles;
    std::vector<ZT_Vehicle_BoneDataModifier_Tracks*> apxModifiers;
    std::vector<Tolva_Hierarchy_TweenStore_BoneData*> apxStores;
    std::vector<Tolva_Animation const*> apxAnimations;
    std::vector<Tolva_Hierarchy_TweenStore_BoneData> axMixed;

    // Each animation's bone-data modifiers, as its bone update runs them.
    void RunBoneDataModifiers()
    {
        for (Tolva_Animation const* pxAnimation : apxAnimations)
            pxAnimation->RunBoneDataModifiers(0, kiBones - 1);
    }

    void RestorePoses()
    {
        for (size_t u = 0; u < apxStores.size(); ++u)
            std::memcpy(apxStores[u], &axMixed[u * kiBones], sizeof(Tolva_Hierarchy_TweenStore_BoneData) * kiBones);
    }

    World()
    {
        using namespace tolva_testblueprints;
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_TimersTestAccess::SetFrameTime(1.0f / 30.0f);
        Tolva_Timers::SetGameTimeScale(1.0f);
        VehicleSkin* const pxSkin = new VehicleSkin();
        pxSkin->m_uNameHash = 0x7401;
        Tolva_Animation_System::AddSkin(pxSkin);
        Tolva_Blueprint& rxTank = Add(ZT_ClientEntity_Vehicle::kuBlueprintType, kuBlueprint);
        Set(rxTank, H::kuParamSkin, pxSkin->m_uNameHash);
        Set(rxTank, H::kuParamIdle, Clip("tank_idle"));
        Set(rxTank, H::kuParamMove, Clip("tank_move"));
        Set(rxTank, H::kuParamWheelsFrontRotate, Clip("tank_wheels_front"));
        Set(rxTank, H::kuParamWheelsBackRotate, Clip("tank_wheels_back"));
        Set(rxTank, H::kuParamWheelsFrontTurn, Clip("tank_wheels_turn"));
        for (unsigned int u = 0; u < 4; ++u)
            Set(rxTank, H::kauParamSingleWheelBones[u], kaiWheelBones[u]);
        for (unsigned int u = 0; u < kuVehicles; ++u)
        {
            auto pxVehicle = std::make_unique<ZT_ClientEntity_Vehicle>(kusTank, 60000 + u);
            pxVehicle->SetBlueprint(ZT_ClientEntity_Vehicle::kuBlueprintType, kuBlueprint);
            pxVehicle->InitialiseFromBlueprint(rxTank);
            ZT_Vehicle_ClientCreateData xData;
            xData.auPassengerGuids[0] = 61000 + 3 * u;
            xData.auPassengerGuids[1] = 61001 + 3 * u;
            xData.auPassengerGuids[2] = 61002 + 3 * u;
            Tolva_Chunk_Memory_Stream xStream(256u);
            xStream << 0u;
            xData.Write(xStream);
            Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), static_cast<unsigned int>(xStream.GetPosition()));
            pxVehicle->ReadFromClientCreateStream(xIn, 0.0f);
            // Within the camera's ray distance, in a ring around it.
            float const fAngle = 6.2831853f * static_cast<float>(u) / kuVehicles;
            pxVehicle->TeleportTo(Tolva_Vector_3(8.0f * std::cos(fAngle), 0.0f, 8.0f * std::sin(fAngle)), Tolva_Matrix_3x3());
            pxVehicle->PostCreateInitialise();
            ZT_Message_Vehicle_ClientUpdate xUpdate;
            xUpdate.uMovementState = ZT_ClientEntity_Vehicle::kuStateDriving;
            xUpdate.fSpeed = 5.0f;
            pxVehicle->ProcessClientUpdate(&xUpdate, -1.0f, false);
            H* const pxHandler = pxVehicle->GetVehicleAnimationHandler();
            if (!pxHandler || !pxHandler->GetAnimation())
                std::abort();
            pxHandler->GetAnimation()->DeprecatedAnimationUpdate(0.0f, false);
            Tolva_Vector_3 xWheel;
            if (!pxHandler->GetAnimation()->GetBoneLocation(kaiWheelBones[0], &xWheel, nullptr, true))
                std::abort();
            for (unsigned int w = 0; w < 4; ++w)
                if (ZT_Vehicle_BoneDataModifier_Tracks* pxModifier = pxHandler->GetSingleWheelModifier(w))
                    apxModifiers.push_back(pxModifier);
            apxAnimations.push_back(pxHandler->GetAnimation());
            apxVehicles.push_back(std::move(pxVehicle));
        }
        if (apxModifiers.size() != 4 * kuVehicles)
            std::abort();
        // The poses as mixed: each frame starts from them again, as the
        // animation's own bone update would.
        for (auto const& rpxVehicle : apxVehicles)
        {
            Tolva_Hierarchy_Tween* const pxStore = rpxVehicle->GetVehicleAnimationHandler()->GetAnimation()->GetControllerData().GetRootGroup()->GetTweenStore();
            apxStores.push_back(pxStore->GetBoneData());
            axMixed.insert(axMixed.end(), pxStore->GetBoneData(), pxStore->GetBoneData() + kiBones);
        }
    }
};

World& GetWorld()
{
    static World s_xWorld;
    return s_xWorld;
}

// What the hand-written loop keeps per vehicle and per wheel.
struct PlainVehicle
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    unsigned int uState;
    float fSpeed, fMaxVelocity, fAngle, fMaxSteer, fWheelLength;
    float fWheelDuration, fSteer, afTrackSpeeds[2];
    float afPitch[5];
    unsigned int auDestroyed[5], auBefore[5];
    Tolva_Vector_3 xAnimationPosition;
    Tolva_Quat xAnimationOrientation;
    Tolva_Hierarchy_TweenStore_BoneData* pxBones;
    Tolva_Vector_3 axPrevious[4];
    float afRaw[4], afCurrent[4];
};

// Without its rays (kbRays false) the loop is the arithmetic alone.
template <bool kbRays>
void HandWritten(std::vector<PlainVehicle>& raxVehicles, uint32_t uFrame)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fLimit = ZT_Vehicle_BoneDataModifier::kfDistanceFovScale / (2.0f * rxCamera.m_fHalfVerticalFOV);
    float const fDt = Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    for (PlainVehicle& v : raxVehicles)
    {
        if (v.uState == 4 && v.fSpeed != 0.0f && v.fMaxVelocity != 0.0f)
            v.fWheelDuration = v.fWheelLength / (v.fSpeed / v.fMaxVelocity);
        v.fSteer = std::clamp(-(v.fAngle / v.fMaxSteer) * 0.5f + 0.5f, 0.0f, 1.0f);
        v.afTrackSpeeds[0] = v.afTrackSpeeds[1] = v.fSpeed / v.fMaxVelocity;
        for (int i = 0; i < 5; ++i)
            if (v.auDestroyed[i] != v.auBefore[i])
                v.afPitch[i] = std::min(std::max(v.afPitch[i] + 0.01f * fDt, 0.0f), 0.02f);
        Tolva_Vector_3 const xUp = v.xOrientation.GetColumn(1);
        Tolva_Hierarchy_TweenStore_BoneData const& rxRoot = v.pxBones[0];
        Tolva_Quat const xRoot(rxRoot.m_afRotation[0], rxRoot.m_afRotation[1], rxRoot.m_afRotation[2], rxRoot.m_afRotation[3]);
        Tolva_Vector_3 const xRootAt(rxRoot.m_afPosition[0], rxRoot.m_afPosition[1], rxRoot.m_afPosition[2]);
        Tolva_Vector_3 axModel[4];
        for (unsigned int w = 0; w < 4; ++w)
        {
            float const* const pf = v.pxBones[kaiWheelBones[w]].m_afPosition;
            axModel[w] = xRootAt + xRoot.Rotate(Tolva_Vector_3(pf[0], pf[1], pf[2]));
            Tolva_Vector_3 const xPoint = v.xAnimationPosition + v.xAnimationOrientation.Rotate(axModel[w]);
            Tolva_Vector_3 const xMoved = xPoint - v.axPrevious[w];
            if (xMoved.MagnitudeSqd() < 100.0f)
            {
                v.afRaw[w] -= xMoved.Dot(xUp);
                v.afCurrent[w] -= xMoved.Dot(xUp);
            }
            v.afRaw[w] = std::clamp(v.afRaw[w], -0.5f, 0.5f);
            v.afCurrent[w] = std::clamp(v.afCurrent[w], -0.5f, 0.5f);
            v.axPrevious[w] = xPoint;
            if ((w & 1u) != (uFrame & 1u))
                continue;
            if ((rxCamera.m_xPosition - xPoint).MagnitudeSqd() >= fLimit)
            {
                v.afRaw[w] = 0.0f;
                continue;
            }
            float const fHeight = xUp.Dot(v.xPosition - xPoint);
            Tolva_LOS_InputData xRay;
            xRay.Initialise(Tolva_Vector_3(xPoint.x, xPoint.y - fHeight, xPoint.z), xUp, 1, 2.0f * fHeight + 1.0f, false, 0x20);
            xRay.uFlags = 0x8001;
            Tolva_LOS_OutputData xHit;
            xHit.Reset(xRay.fReach);
            if constexpr (kbRays)
                ZT_LOS::TestAgainstAlmostEverything(&xRay, &xHit);
            v.afRaw[w] = std::clamp(xHit.fHitDistance - 2.0f * fHeight, -0.5f, 0.5f);
        }
        for (unsigned int w = 0; w < 4; ++w)
        {
            float const fTarget = v.afRaw[w];
            float const fGap = fTarget - v.afCurrent[w];
            float const fStep = fGap > 0.0f ? fDt : 2.5f * fDt;
            v.afCurrent[w] = std::fabs(fGap) < fStep ? fTarget : v.afCurrent[w] + (fGap > 0.0f ? fStep : -fStep);
            float* const pf = v.pxBones[kaiWheelBones[w]].m_afPosition;
            pf[0] = axModel[w].x - xRootAt.x;
            pf[1] = axModel[w].y + v.afCurrent[w] - xRootAt.y;
            pf[2] = axModel[w].z - xRootAt.z;
        }
    }
}

void BM_VehicleHandlers_Engine(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    uint32_t uFrame = 1;
    unsigned long long const uRaysBefore = ZT_Vehicle_BoneDataModifier::GetNumGroundRays();
    for (auto _ : rxState)
    {
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        rxWorld.RestorePoses();
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->GetVehicleAnimationHandler()->Update();
        rxWorld.RunBoneDataModifiers();
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->GetVehicleAnimationHandler()->FlushEffects();
    }
    rxState.counters["rays/frame"] = static_cast<double>(ZT_Vehicle_BoneDataModifier::GetNumGroundRays() - uRaysBefore) / static_cast<double>(rxState.iterations());
}
BENCHMARK(BM_VehicleHandlers_Engine)->Unit(benchmark::kMicrosecond);

void BM_VehicleHandlers_WithVehicleThreadedWork(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    uint32_t uFrame = 1;
    for (auto _ : rxState)
    {
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        rxWorld.RestorePoses();
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->ThreadedUpdate();
        rxWorld.RunBoneDataModifiers();
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->GetVehicleAnimationHandler()->FlushEffects();
    }
}
BENCHMARK(BM_VehicleHandlers_WithVehicleThreadedWork)->Unit(benchmark::kMicrosecond);

template <bool kbRays>
void RunHandWritten(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    std::vector<PlainVehicle> axPlain(kuVehicles);
    for (unsigned int u = 0; u < kuVehicles; ++u)
    {
        ZT_ClientEntity_Vehicle const& rxVehicle = *rxWorld.apxVehicles[u];
        PlainVehicle& v = axPlain[u];
        v = PlainVehicle{};
        v.xPosition = rxVehicle.GetCurrentPosition();
        v.xOrientation = rxVehicle.GetCurrentOrientation();
        v.uState = 4;
        v.fSpeed = 5.0f;
        v.fMaxVelocity = rxVehicle.GetMaxVelocity();
        v.fMaxSteer = 1.0471976f;
        v.fWheelLength = 1.0f;
        Tolva_Animation const* const pxAnimation = rxWorld.apxVehicles[u]->GetVehicleAnimationHandler()->GetAnimation();
        v.xAnimationPosition = pxAnimation->GetPosition();
        v.xAnimationOrientation = pxAnimation->GetOrientationQuat();
        v.pxBones = pxAnimation->GetControllerData().GetRootGroup()->GetTweenStore()->GetBoneData();
    }
    uint32_t uFrame = 1;
    for (auto _ : rxState)
    {
        rxWorld.RestorePoses();
        HandWritten<kbRays>(axPlain, ++uFrame);
        benchmark::DoNotOptimize(axPlain.data());
    }
}
void BM_VehicleHandlers_HandWritten(benchmark::State& rxState) { RunHandWritten<true>(rxState); }
BENCHMARK(BM_VehicleHandlers_HandWritten)->Unit(benchmark::kMicrosecond);
// The hand loop's own arithmetic: the same loop with its ray calls left out
// (the rays' inputs are still made).
void BM_VehicleHandlers_HandWritten_WithoutRays(benchmark::State& rxState) { RunHandWritten<false>(rxState); }
BENCHMARK(BM_VehicleHandlers_HandWritten_WithoutRays)->Unit(benchmark::kMicrosecond);
// The floors' rays: each of the vehicle's wheels due this frame found
// through its animation (the bone walk over the animation's bone data) as any
// code over the engine's animations must, and its ground ray; the hit
// distances summed.
float FloorWheelRays(ZT_ClientEntity_Vehicle const& rxVehicle, uint32_t uFrame, Tolva_CameraData const& rxCamera, float fLimit)
{
    Tolva_Animation const* const pxAnimation = rxVehicle.GetVehicleAnimationHandler()->GetAnimation();
    Tolva_Vector_3 const xUp = rxVehicle.GetCurrentOrientation().GetColumn(1);
    Tolva_Vector_3 const xAt = rxVehicle.GetCurrentPosition();
    float fSum = 0.0f;
    for (unsigned int w = 0; w < 4; ++w)
    {
        Tolva_Vector_3 xPoint;
        if ((w & 1u) != (uFrame & 1u) || !pxAnimation->GetBoneLocation(kaiWheelBones[w], &xPoint, nullptr, true) ||
            (rxCamera.m_xPosition - xPoint).MagnitudeSqd() >= fLimit)
            continue;
        float const fHeight = xUp.Dot(xAt - xPoint);
        Tolva_LOS_InputData xRay;
        xRay.Initialise(Tolva_Vector_3(xPoint.x, xPoint.y - fHeight, xPoint.z), xUp, 1, 2.0f * fHeight + 1.0f, false, 0x20);
        xRay.uFlags = 0x8001;
        Tolva_LOS_OutputData xHit;
        xHit.Reset(xRay.fReach);
        ZT_LOS::TestAgainstAlmostEverything(&xRay, &xHit);
        fSum += xHit.fHitDistance;
    }
    return fSum;
}

// What any handler over the engine's animations reads and writes of one
// vehicle's animation each frame that the hand loop keeps in plain arrays:
// the pose through the animation's controller tree, its modifier list, the
// wheel and steering controllers set (to the values the handlers set) and the
// move controller's state read; something of each summed.
float FloorAnimationData(ZT_ClientEntity_Vehicle const& rxVehicle)
{
    H const* const pxHandler = rxVehicle.GetVehicleAnimationHandler();
    Tolva_Animation const* const pxAnimation = pxHandler->GetAnimation();
    for (Tolva_AnimationController_Animation* pxWheels : {pxHandler->GetFrontWheelController(), pxHandler->GetBackWheelController()})
        pxWheels->SetDuration(pxWheels->GetDuration());
    pxHandler->GetSteeringController()->SetParametricTimer(
        std::clamp(-(rxVehicle.GetMovementAngle() / pxHandler->GetMaxSteeringAngle()) * 0.5f + 0.5f, 0.0f, 1.0f), false);
    ZT_Vehicle_BoneDataModifier_Tracks::Pass const xPass = ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(pxAnimation);
    return static_cast<float>(pxHandler->GetMoveController()->GetState()) + static_cast<float>(pxAnimation->GetUpdateBoneDataModifiers().size()) +
           (xPass.pxBones ? xPass.pxBones[0].m_afPosition[1] : 0.0f);
}

// The floor: only the ground rays, the rest of the arithmetic left out. The
// second floor adds the animation data's reads and writes.
template <bool kbAnimationData>
void RunFloor(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    uint32_t uFrame = 1;
    float fSum = 0.0f;
    for (auto _ : rxState)
    {
        ++uFrame;
        rxWorld.RestorePoses();
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
        float const fLimit = ZT_Vehicle_BoneDataModifier::kfDistanceFovScale / (2.0f * rxCamera.m_fHalfVerticalFOV);
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
        {
            if constexpr (kbAnimationData)
                fSum += FloorAnimationData(*rpxVehicle);
            fSum += FloorWheelRays(*rpxVehicle, uFrame, rxCamera, fLimit);
        }
        benchmark::DoNotOptimize(fSum);
    }
}
void BM_VehicleHandlers_Floor_RaysThroughAnimations(benchmark::State& rxState) { RunFloor<false>(rxState); }
BENCHMARK(BM_VehicleHandlers_Floor_RaysThroughAnimations)->Unit(benchmark::kMicrosecond);
void BM_VehicleHandlers_Floor_RaysAndAnimationData(benchmark::State& rxState) { RunFloor<true>(rxState); }
BENCHMARK(BM_VehicleHandlers_Floor_RaysAndAnimationData)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
