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
//   Floor: the baseline's maths plus what the frame cannot skip on the real
//   objects: each half found once per update by guid (through a kept
//   lookup, as the actors find theirs), the gates of every step read where
//   the actors keep them, the actor tree refitted once, and each server
//   half's crowding test: the actor bodies near its grown box through the
//   broad phase's lookup and the narrow phase against them until one meets
//   it.
//   SerialInCache, FloorInCache: the Serial and Floor rows on 50 pairs,
//   whose objects stay in the second-level cache from frame to frame: per
//   pair, what the frame costs without the misses of the large rows.
//
//   taskset -c 4-7 build/bench/Bench/bench_actor_frame --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"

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

Actors MakeActors(unsigned int uCount = kuActors)
{
    bench_EntityWorld::Ensure();
    ZT_Settings::s_bIsServer = true;
    ZT_ClientActor_FrameNeighbours::Set(&g_xWalking);
    Tolva_TimersTestAccess::SetGameTime(kfStep);
    Tolva_TimersTestAccess::SetFrameTime(kfStep);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Actors xActors;
    for (unsigned int u = 0; u < uCount; ++u)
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
    // The game's step before the next frame's workers: what the server
    // halves read of their client halves.
    ZT_ClientEntity_Actor::SetAsideAllServerFacts();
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

void RunSerial(benchmark::State& state, unsigned int uCount)
{
    Actors xActors = MakeActors(uCount);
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
    state.SetItemsProcessed(state.iterations() * uCount);
}

void BM_ActorFrame_Serial(benchmark::State& state) { RunSerial(state, kuActors); }
BENCHMARK(BM_ActorFrame_Serial)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr unsigned int kuActorsInCache = 50;
void BM_ActorFrame_SerialInCache(benchmark::State& state) { RunSerial(state, kuActorsInCache); }
BENCHMARK(BM_ActorFrame_SerialInCache)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The maths both the baseline and the floor do per actor: the velocity
// turned into world space, the direction's two samples blended, the body
// turned toward it (capped) and the target angle.
struct PlainMotion
{
    Tolva_Vector_3 xVelocity;
    Tolva_Vector_3 xDirection;
    float fAngle = 0.0f;
};

inline void StepPlainMotion(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const (&raxDirections)[2], float const (&rafTimes)[2],
                            float fTime, PlainMotion& rxOut)
{
    rxOut.xVelocity = rxOrientation * Tolva_Vector_3(0.0f, 0.0f, 1.5f);
    Tolva_Vector_3 xBlend;
    ZT_BlendTwoSamples(raxDirections, rafTimes, 1u, fTime, 5.0f,
                       [](Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float t) { return a * (1.0f - t) + b * t; }, xBlend);
    if (xBlend.MagnitudeSqd() > 0.0f)
        xBlend.Normalise();
    Tolva_Vector_3 const xLocal = rxOrientation.TransformByTranspose(xBlend);
    float const fTurn = std::fmin(std::fmax(10.0f * std::atan2(xLocal.x, xLocal.z), -12.566371f), 12.566371f) * kfStep;
    float const c = std::cos(fTurn), s = std::sin(fTurn);
    Tolva_Vector_3 const xForward = rxOrientation.GetColumn(2);
    rxOut.xDirection = Tolva_Vector_3(xForward.x * c + xForward.z * s, 0.0f, -xForward.x * s + xForward.z * c);
    float const fAngle = std::fmod(6.2831855f - std::atan2(xLocal.x, xLocal.z), 6.2831855f);
    rxOut.fAngle = -(fAngle < 0.0f ? fAngle + 6.2831855f : fAngle);
}

// The same maths on plain structs: the server pose copied, the velocity
// turned into world space, the body turned toward the smoothed direction
// (capped), the direction's two samples blended and the target angle.
struct PlainActor
{
    Tolva_Vector_3 xServerPosition;
    Tolva_Matrix_3x3 xServerOrientation;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 axDirections[2];
    float afTimes[2];
    PlainMotion xMotion;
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
            StepPlainMotion(rxActor.xOrientation, rxActor.axDirections, rxActor.afTimes, fTime, rxActor.xMotion);
        }
        benchmark::DoNotOptimize(axActors.data());
    }
    state.SetItemsProcessed(state.iterations() * kuActors);
}
BENCHMARK(BM_ActorFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the frame writes per actor pair (the real objects are only read).
struct FloorOut
{
    Tolva_Vector_3 axDirections[2];
    float afTimes[2];
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    PlainMotion xMotion;
    float fYawSpeed = 0.0f;
    float afCountdowns[2] = {};
    unsigned int uGates = 0;
    // The lookups of the other halves, kept as the actors keep theirs.
    Tolva_EntityFindCache xServerLookup;
    Tolva_EntityFindCache xClientLookup;
};

// The client's threaded update: its driver, timers and handler gates, the
// server pose (found by guid), the velocity, turn and target angle.
void FloorClientThreaded(ZT_ClientEntity_Actor const& rxClient, FloorOut& rxOut, float fTime)
{
    unsigned int uGates = rxClient.GetRoleFlags() ^ rxClient.GetStateFlags() ^ rxClient.GetInteractionFlags();
    uGates += rxClient.GetParentGuid() + rxClient.GetTraversalState() + (rxClient.IsRagdollKnown() ? 1u : 0u);
    uGates += rxClient.GetNoSpeedChangeTimer() != 0.0f ? 1u : 0u;
    uGates += rxClient.GetHealth() > 0.0f ? 1u : 0u;
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(rxClient.GetGuid(), rxOut.xServerLookup);
    if (!pxServer)
        return;
    ZT_ServerEntity_Actor::PoseSnapshot const& rxPose = pxServer->GetPublishedPose();
    rxOut.xPosition = rxPose.xPosition;
    rxOut.xOrientation = rxPose.xOrientation;
    StepPlainMotion(rxOut.xOrientation, rxOut.axDirections, rxOut.afTimes, fTime, rxOut.xMotion);
    rxOut.uGates = uGates;
}

// The server's threaded update: the client half found by guid, the movement
// mode's gates and the turn toward the aim, the threaded steps' gates and
// both countdowns.
void FloorServerThreaded(ZT_ServerEntity_Actor const& rxServer, FloorOut& rxOut)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxServer.GetGuid(), rxOut.xClientLookup);
    unsigned int uGates = rxServer.GetParentGuid() + (rxServer.HasPhysicsHandler() ? 1u : 0u) + rxServer.GetFlags();
    uGates += static_cast<unsigned int>(rxServer.GetCurrentStance() + rxServer.GetTraversalState()) + rxServer.GetVehicleGuid();
    uGates += rxServer.GetMarkupVolumeGuid() + rxServer.GetAnchorPointGuid() + (rxServer.IsStillSettling() ? 1u : 0u);
    uGates += pxClient ? pxClient->GetStance() + pxClient->GetVehicleType() : 0u;
    Tolva_Matrix_3x3 const& rxOrientation = rxServer.GetOrientation();
    Tolva_Vector_3 const xAim = rxServer.GetMovementDirection();
    float const fError = std::atan2(xAim.Dot(rxOrientation.GetColumn(0)), xAim.Dot(rxOrientation.GetColumn(2)));
    rxOut.fYawSpeed = std::fmin(std::fmax(fError / kfStep, -12.566371f), 12.566371f);
    rxOut.afCountdowns[0] = std::fmax(0.0f, rxServer.GetInvulnerabilityTime() - kfStep);
    rxOut.afCountdowns[1] = std::fmax(0.0f, rxServer.GetSecondInvulnerabilityTime() - kfStep);
    rxOut.uGates += uGates + (rxServer.GetHealth() > 0.0f ? 1u : 0u);
}

// The crowding query's narrow phase: the placed box against one body's
// shape (actors' bodies are single hulls).
struct FloorNarrowPhase
{
    Tolva_ConvexHull_OBB const* pxPlaced = nullptr;
    bool bHit = false;
    template <class B>
    void Execute(B const& rxShape)
    {
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        bHit = Tolva_ConvexHull::Intersects(*pxPlaced, rxShape, xNormal, fDepth);
    }
    void Execute(Tolva_ConvexHullUnion_CollisionMesh const&) {}
    void Execute(Tolva_ConvexHullUnion_CompoundProxy const&) {}
};

// What the crowding query of a moving actor cannot skip: its body's box
// grown as the query grows it (by the walking speed's growth), the actor
// bodies whose boxes meet it through the broad phase's lookup of the
// dynamic list (as the query asks it), and the narrow phase against each
// other one, in the lookup's order, until one meets the box.
void FloorCrowding(ZT_ServerEntity_Actor const& rxServer, Tolva_Physics_Broadphase_Query& rxQuery, FloorOut& rxOut)
{
    ZT_Actor_PhysicsObjectHandler const* const pxHandler = rxServer.GetOwnPhysicsHandler();
    Tolva_Physics_Object const* const pxBody = pxHandler ? pxHandler->GetPhysicsObject() : nullptr;
    Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr;
    if (!pxShape)
        return;
    float const fGrowth = rxServer.GetMovementSpeed() > 1 ? 0.5f : 0.25f;
    Tolva_Bounding_Box const& rxBox = pxShape->GetBoundingBox();
    Tolva_Vector_3 const xPosition = rxServer.GetPosition();
    Tolva_Vector_3 const xMin = Tolva_Vector_3(rxBox.minX - fGrowth, rxBox.minY - fGrowth, rxBox.minZ) + xPosition;
    Tolva_Vector_3 const xMax = Tolva_Vector_3(rxBox.maxX + fGrowth, rxBox.maxY + fGrowth, rxBox.maxZ) + xPosition;
    Tolva_Vector_3 const xHalf = (xMax - xMin) * 0.5f;
    Tolva_ConvexHull_OBB xPlaced;
    xPlaced.centre = (xMin + xMax) * 0.5f;
    xPlaced.axes[0] = Tolva_Vector_3(xHalf.x, 0.0f, 0.0f);
    xPlaced.axes[1] = Tolva_Vector_3(0.0f, xHalf.y, 0.0f);
    xPlaced.axes[2] = Tolva_Vector_3(0.0f, 0.0f, std::fmax(xHalf.z, 0.001f));
    rxQuery.MakeQuery(Tolva_Bounding_Box(xMin, xMax), false, false, true, false);
    FloorNarrowPhase xNarrow;
    xNarrow.pxPlaced = &xPlaced;
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = rxQuery.GetFirst(); pxEntry && !xNarrow.bHit; pxEntry = pxEntry->GetNext())
        if (pxEntry->GetBody() != pxBody->GetInstance())
            pxEntry->GetBody()->ProcessConvexHull(xNarrow, Tolva_AVector3());
    rxOut.uGates += xNarrow.bHit ? 1u : 0u;
}

// The serial updates: the server's client half found again, its steps'
// gates and the pose set aside; the client's steps' gates.
void FloorSerial(ZT_ServerEntity_Actor const& rxServer, ZT_ClientEntity_Actor const& rxClient, FloorOut& rxOut)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxServer.GetGuid(), rxOut.xClientLookup);
    unsigned int uGates = rxServer.GetFlags() + rxServer.GetCarrierGuid() + rxServer.GetLockSpaceLock() + rxServer.GetSoundMaskVolumeGuid();
    uGates += (rxServer.IsFalling() || rxServer.IsFallPending() ? 1u : 0u) + (rxServer.HaveWeaponsDropped() ? 1u : 0u);
    uGates += rxServer.GetRespawnTimer() > 0.0f ? 1u : 0u;
    uGates += pxClient && pxClient->IsEntityActive() ? 1u : 0u;
    rxOut.xPosition = rxServer.GetPosition();
    rxOut.xMotion.xVelocity = rxServer.GetVelocity();
    uGates += rxClient.GetStateFlags() + rxClient.GetInteractState() + rxClient.GetSnuffBoxGuid() + rxClient.GetPassengerType();
    uGates += rxClient.GetCarryState() + rxClient.GetMeleeTarget() + (rxClient.IsInWater() ? 1u : 0u);
    uGates += rxClient.GetStanceTimer() > 0.0f ? 1u : 0u;
    uGates += rxClient.GetGlintCooldown() > 0.0f ? 1u : 0u;
    uGates += rxClient.GetNextWaterCheckTime() > 0.0f ? 1u : 0u;
    rxOut.uGates += uGates;
}

void RunFloor(benchmark::State& state, unsigned int uCount)
{
    Actors xActors = MakeActors(uCount);
    std::vector<FloorOut> axOut(uCount);
    for (FloorOut& rxOut : axOut)
    {
        rxOut.axDirections[0] = Tolva_Vector_3(0.6f, 0.0f, 0.8f);
        rxOut.axDirections[1] = Tolva_Vector_3(0.8f, 0.0f, 0.6f);
        rxOut.afTimes[0] = 9.0f;
        rxOut.afTimes[1] = 9.5f;
    }
    Tolva_Physics_Broadphase_Query xQuery;
    uint32_t uFrame = 100;
    float fTime = 10.0f;
    for (auto _ : state)
    {
        NextFrame(uFrame, fTime);
        for (unsigned int u = 0; u < uCount; ++u)
            FloorClientThreaded(*xActors.axClients[u], axOut[u], fTime);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            FloorServerThreaded(*xActors.axServers[u], axOut[u]);
            FloorCrowding(*xActors.axServers[u], xQuery, axOut[u]);
        }
        for (unsigned int u = 0; u < uCount; ++u)
            FloorSerial(*xActors.axServers[u], *xActors.axClients[u], axOut[u]);
        benchmark::DoNotOptimize(&ZT_ClientEntity_Actor::GetActorBVH());
        benchmark::DoNotOptimize(axOut.data());
    }
    state.SetItemsProcessed(state.iterations() * uCount);
}

void BM_ActorFrame_Floor(benchmark::State& state) { RunFloor(state, kuActors); }
BENCHMARK(BM_ActorFrame_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ActorFrame_FloorInCache(benchmark::State& state) { RunFloor(state, kuActorsInCache); }
BENCHMARK(BM_ActorFrame_FloorInCache)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace bench_actor_frame_Local

BENCHMARK_MAIN();
