// The actor frame: 1,000 client AI actors and the 1,000 server AI actors
// they present, in the process that runs both halves, with the neighbours
// that are not built yet answering a walking animation. One frame is the
// threaded updates of both halves (the client: presentation, the copy of the
// server pose, the target move direction and its angle; the server:
// movement, environment queries, weapon carriage, countdowns), then the
// serial updates of both halves (the server actors set their poses aside).
//   Threaded/N: the threaded updates on the worker pool of N hardware
//   threads (N - 1 workers and the waiting main thread), then the serial pass.
//   Serial: every update on the main thread.
//   Baseline: a hand-written loop over plain structs doing the same velocity,
//   turn and two-sample interpolation maths per actor.
//
//   taskset -c 4-7 build/bench/Bench/bench_actor_frame --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench_actor_frame_Local
{
constexpr unsigned int kuActors = 1000;
constexpr float kfStep = 1.0f / 30.0f;

class Walking final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 1.5f);
        return true;
    }
};
Walking g_xWalking;

struct Actors
{
    Actors() = default;
    Actors(Actors&&) = default;
    ~Actors()
    {
        for (auto& rpxServer : axServers)
            Tolva_Entity_MultiThreadSystem::RemoveFromList(rpxServer.get());
    }
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> axServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> axClients;
};

Actors MakeActors()
{
    bench_EntityWorld::Ensure();
    ZT_Settings::s_bIsServer = true;
    ZT_ClientActor_FrameNeighbours::Set(&g_xWalking);
    Tolva_TimersTestAccess::SetGameTime(kfStep);
    Tolva_TimersTestAccess::SetFrameTime(kfStep);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Actors xActors;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        unsigned int const uGuid = 300000u + u;
        xActors.axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        xActors.axServers.back()->TeleportTo(Tolva_Vector_3(static_cast<float>(u % 40), 0.0f, static_cast<float>(u / 40)), Tolva_Matrix_3x3(), false);
        xActors.axServers.back()->PublishPose();
        Tolva_Entity_MultiThreadSystem::AddToList(xActors.axServers.back().get());
        xActors.axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        xActors.axClients.back()->InitialiseHealth(100.0f);
        xActors.axClients.back()->MakeAI(400000u + u);
        xActors.axClients.back()->SetMovementDirection(Tolva_Vector_3(0.6f, 0.0f, 0.8f), 9.0f);
        xActors.axClients.back()->SetMovementDirection(Tolva_Vector_3(0.8f, 0.0f, 0.6f), 9.5f);
    }
    return xActors;
}

void NextFrame(uint32_t& ruFrame, float& rfTime)
{
    ++ruFrame;
    rfTime += kfStep;
    Tolva_TimersTestAccess::SetFrameNumber(ruFrame);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(rfTime);
}

void SerialPass(Actors& rxActors)
{
    for (auto& rpxServer : rxActors.axServers)
        rpxServer->Update();
    for (auto& rpxClient : rxActors.axClients)
        rpxClient->Update();
}

void BM_ActorFrame_Threaded(benchmark::State& state)
{
    Tolva_Task_System::Test_Reset();
    Tolva_Task_System::InitialiseForHardwareThreads(static_cast<unsigned>(state.range(0)));
    Tolva_Entity_MultiThreadSystem::Initialise();
    {
        Actors xActors = MakeActors();
        uint32_t uFrame = 100;
        float fTime = 10.0f;
        for (auto _ : state)
        {
            NextFrame(uFrame, fTime);
            Tolva_Entity_MultiThreadSystem::DoThreadedUpdate();
            Tolva_Entity_MultiThreadSystem::WaitForThreadedUpdate();
            SerialPass(xActors);
        }
        benchmark::DoNotOptimize(xActors.axClients.front()->GetTargetMoveDirectionAngle());
    }
    Tolva_Entity_MultiThreadSystem::Shutdown();
    Tolva_Task_System::Shutdown();
    state.SetItemsProcessed(state.iterations() * kuActors);
}
BENCHMARK(BM_ActorFrame_Threaded)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ActorFrame_Serial(benchmark::State& state)
{
    Actors xActors = MakeActors();
    uint32_t uFrame = 100;
    float fTime = 10.0f;
    for (auto _ : state)
    {
        NextFrame(uFrame, fTime);
        for (auto& rpxClient : xActors.axClients)
            rpxClient->ThreadedUpdate();
        for (auto& rpxServer : xActors.axServers)
            rpxServer->ThreadedUpdate();
        SerialPass(xActors);
    }
    benchmark::DoNotOptimize(xActors.axClients.front()->GetTargetMoveDirectionAngle());
    state.SetItemsProcessed(state.iterations() * kuActors);
}
BENCHMARK(BM_ActorFrame_Serial)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same maths on plain structs: the server pose copied, the velocity
// turned into world space, the body turned toward the smoothed direction
// (capped), the direction's two samples blended and the target angle.
struct PlainActor
{
    Tolva_Vector_3 xServerPosition;
    Tolva_Matrix_3x3 xServerOrientation;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xVelocity;
    Tolva_Vector_3 axDirections[2];
    float afTimes[2];
    Tolva_Vector_3 xDirection;
    float fAngle = 0.0f;
};

void BM_ActorFrame_Baseline(benchmark::State& state)
{
    std::vector<PlainActor> axActors(kuActors);
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        axActors[u].xServerPosition = Tolva_Vector_3(static_cast<float>(u % 40), 0.0f, static_cast<float>(u / 40));
        axActors[u].axDirections[0] = Tolva_Vector_3(0.6f, 0.0f, 0.8f);
        axActors[u].axDirections[1] = Tolva_Vector_3(0.8f, 0.0f, 0.6f);
        axActors[u].afTimes[0] = 9.0f;
        axActors[u].afTimes[1] = 9.5f;
    }
    float fTime = 10.0f;
    for (auto _ : state)
    {
        fTime += kfStep;
        for (PlainActor& rxActor : axActors)
        {
            rxActor.xPosition = rxActor.xServerPosition;
            rxActor.xOrientation = rxActor.xServerOrientation;
            rxActor.xVelocity = rxActor.xOrientation * Tolva_Vector_3(0.0f, 0.0f, 1.5f);
            Tolva_Vector_3 xBlend;
            ZT_BlendTwoSamples(rxActor.axDirections, rxActor.afTimes, 1u, fTime, 5.0f,
                               [](Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float t) { return a * (1.0f - t) + b * t; }, xBlend);
            if (xBlend.MagnitudeSqd() > 0.0f)
                xBlend.Normalise();
            Tolva_Vector_3 const xLocal = rxActor.xOrientation.TransformByTranspose(xBlend);
            float const fTurn = std::fmin(std::fmax(10.0f * std::atan2(xLocal.x, xLocal.z), -12.566371f), 12.566371f) * kfStep;
            float const c = std::cos(fTurn), s = std::sin(fTurn);
            Tolva_Vector_3 const xForward = rxActor.xOrientation.GetColumn(2);
            rxActor.xDirection = Tolva_Vector_3(xForward.x * c + xForward.z * s, 0.0f, -xForward.x * s + xForward.z * c);
            float fAngle = std::fmod(6.2831855f - std::atan2(xLocal.x, xLocal.z), 6.2831855f);
            rxActor.fAngle = -(fAngle < 0.0f ? fAngle + 6.2831855f : fAngle);
        }
        benchmark::DoNotOptimize(axActors.data());
    }
    state.SetItemsProcessed(state.iterations() * kuActors);
}
BENCHMARK(BM_ActorFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace bench_actor_frame_Local

BENCHMARK_MAIN();
