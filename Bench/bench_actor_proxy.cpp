// The actors' physics proxy: 200 local-player handlers, each standing on a
// 30-degree floor (one environment report) and handed a wanted walk of
// 2 m/s in its own direction, climbing for half of them:
//   Handlers: every handler's CalculateMovementUsingOrientationAndLinVelocity
//             (the floor search, the turn onto the floor, the slope factor,
//             the player constraints, the orientation, gravity and velocity
//             written to the body), on one thread;
//   Plain:    a loop over an array of structs doing the same arithmetic (the
//             same floor test, rotation and factor) and writing the same
//             three values into each struct.
// Counter: the sum of the resulting speeds (both must agree).
// Target: 1.5x or better.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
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

void BM_Plain(benchmark::State& state)
{
    std::vector<PlainActor> axActors(kiActors);
    for (int i = 0; i < kiActors; ++i)
    {
        axActors[i].xFloor = Floor();
        axActors[i].xWanted = Wanted(i);
    }
    Tolva_Quat const xFacing(0.0f, 0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const xUp(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 const xGravityDirection(0.0f, 1.0f, 0.0f);
    float fSum = 0.0f;
    for (auto _ : state)
    {
        fSum = 0.0f;
        for (PlainActor& rxActor : axActors)
        {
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
            rxActor.xOrientation = xFacing.GetNormalised();
            rxActor.bFeelsGravity = true;
            rxActor.xVelocity = xResult;
            fSum += rxActor.xVelocity.Magnitude();
        }
        benchmark::DoNotOptimize(fSum);
        benchmark::DoNotOptimize(axActors.data());
    }
    state.counters["speed_sum"] = fSum;
}
BENCHMARK(BM_Plain);
} // namespace bench_actor_proxy

BENCHMARK_MAIN();
