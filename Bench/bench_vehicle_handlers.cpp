// The vehicle animation handlers for 200 crewed tanks: each frame every
// handler's threaded update (idle, move, wheels, steering, tracks, tilt,
// effect records) and its four wheel modifiers' bone pass (half the wheels
// cast a ground ray a frame, then smoothing and the bone write), vs a
// hand-written loop doing the same rays and arithmetic on plain arrays. A
// second row adds the rest of the vehicle's threaded work (timers, sounds,
// movement effect) to the handler's.
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

unsigned int Clip(char const* szName)
{
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    Tolva_Animation_System::NewAnimation(szName, pxClip);
    Tolva_TestClip xBuilder;
    for (int b = 0; b < kiBones; ++b)
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}}, {{0, {static_cast<float>(b), 0.0f, 0.0f}}});
    xBuilder.BuildInto(*pxClip, false, 1.0f);
    return pxClip->m_uNameHash;
}

struct World
{
    std::vector<std::unique_ptr<ZT_ClientEntity_Vehicle>> apxVehicles;
    std::vector<ZT_Vehicle_BoneDataModifier_Tracks*> apxModifiers;

    World()
    {
        using namespace tolva_testblueprints;
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_TimersTestAccess::SetFrameTime(1.0f / 30.0f);
        Tolva_Timers::SetGameTimeScale(1.0f);
        Tolva_TestSkin* const pxSkin = new Tolva_TestSkin(kiBones);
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
            pxVehicle->TeleportTo(Tolva_Vector_3(20.0f * std::cos(fAngle), 0.0f, 20.0f * std::sin(fAngle)), Tolva_Matrix_3x3());
            pxVehicle->PostCreateInitialise();
            ZT_Message_Vehicle_ClientUpdate xUpdate;
            xUpdate.uMovementState = ZT_ClientEntity_Vehicle::kuStateDriving;
            xUpdate.fSpeed = 5.0f;
            pxVehicle->ProcessClientUpdate(&xUpdate, -1.0f, false);
            H* const pxHandler = pxVehicle->GetVehicleAnimationHandler();
            if (!pxHandler || !pxHandler->GetAnimation())
                std::abort();
            pxHandler->GetAnimation()->DeprecatedAnimationUpdate(0.0f, false);
            for (unsigned int w = 0; w < 4; ++w)
                if (ZT_Vehicle_BoneDataModifier_Tracks* pxModifier = pxHandler->GetSingleWheelModifier(w))
                    apxModifiers.push_back(pxModifier);
            apxVehicles.push_back(std::move(pxVehicle));
        }
        if (apxModifiers.size() != 4 * kuVehicles)
            std::abort();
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
    Tolva_Vector_3 axWheels[4];
    float afRaw[4], afCurrent[4], afBone[4];
};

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
        for (unsigned int w = 0; w < 4; ++w)
        {
            if ((w & 1u) != (uFrame & 1u))
                continue;
            Tolva_Vector_3 const& xPoint = v.axWheels[w];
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
            ZT_LOS::TestAgainstAlmostEverything(&xRay, &xHit);
            v.afRaw[w] = std::clamp(xHit.fHitDistance - 2.0f * fHeight, -0.5f, 0.5f);
        }
        for (unsigned int w = 0; w < 4; ++w)
        {
            float const fGap = v.afRaw[w] - v.afCurrent[w];
            v.afCurrent[w] = std::fabs(fGap) < fDt ? v.afRaw[w] : v.afCurrent[w] + (fGap > 0.0f ? fDt : -2.5f * fDt);
            v.afBone[w] = v.axWheels[w].y + v.afCurrent[w];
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
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->GetVehicleAnimationHandler()->Update();
        for (ZT_Vehicle_BoneDataModifier_Tracks* pxModifier : rxWorld.apxModifiers)
            pxModifier->UpdateBoneData(0, kiBones - 1);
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
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->ThreadedUpdate();
        for (ZT_Vehicle_BoneDataModifier_Tracks* pxModifier : rxWorld.apxModifiers)
            pxModifier->UpdateBoneData(0, kiBones - 1);
        for (auto const& rpxVehicle : rxWorld.apxVehicles)
            rpxVehicle->GetVehicleAnimationHandler()->FlushEffects();
    }
}
BENCHMARK(BM_VehicleHandlers_WithVehicleThreadedWork)->Unit(benchmark::kMicrosecond);

void BM_VehicleHandlers_HandWritten(benchmark::State& rxState)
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
        for (unsigned int w = 0; w < 4; ++w)
            rxWorld.apxVehicles[u]->GetVehicleAnimationHandler()->GetAnimation()->GetBoneLocation(kaiWheelBones[w], &v.axWheels[w], nullptr, true);
    }
    uint32_t uFrame = 1;
    for (auto _ : rxState)
    {
        HandWritten(axPlain, ++uFrame);
        benchmark::DoNotOptimize(axPlain.data());
    }
}
BENCHMARK(BM_VehicleHandlers_HandWritten)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
