// The client projectiles' blend: 2,000 client projectiles each take one
// blend step (the drawn position from the predicted flight toward the
// replicated one along curve 2, the drawn orientation slerped from the
// start toward the replicated one, written back as a matrix), at elapsed
// times spread over the blend.
//   ProjectileBlend/Entities: ZT_ClientEntity_Projectile::Blend on each.
//   ProjectileBlend/EngineLoop: the floor: the same formulas through the
//   blend's own maths (ZT_ProjectileBlendMaths) in a plain loop over an
//   array of structs.
//   ProjectileBlend/SharedMathsLoop: the same through the engine's shared
//   conversion, slerp and quaternion-to-matrix (what the blend used before).
//   ProjectileBlend/GlmLoop: the same formulas in a plain loop over an array
//   of structs, the orientations through glm's quat_cast, slerp and
//   mat3_cast (libglm-dev, bench only: without it the row is left out).
// Target: the entities within 1.1x of the glm loop. Measured (taskset -c
// 6-9, medians of 3): entities 82 us, engine loop 59 us, shared maths loop
// 127 us, glm loop 83 us (with the shared maths the entities took 181 us).
// The entities' distance from their floor (1.4x) is the replicated pose's
// queries through the physical object's layers (its body, parent, sequence
// and movement, then the Renderable's pose: 1.3x at 400 projectiles, in L2)
// and their memory: each 752-byte projectile's blend reads about 8 of its
// cache lines, 1.5 MB for 2,000, past a 512 KB L2.
// Run pinned: taskset -c 2-3 build/bench/Bench/bench_projectile_blend --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ProjectileBlendMaths.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <benchmark/benchmark.h>

#if __has_include(<glm/glm.hpp>)
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#define BENCH_HAVE_GLM 1
#endif

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace bench_projectile_blend
{
constexpr unsigned int kuProjectiles = 2000;
constexpr float kfBlendTime = 1.5f;
constexpr float kfOrientationBlendTime = 1.0f;

// A client projectile whose elapsed time the bench sets.
class Projectile final : public ZT_ClientEntity_Projectile
{
public:
    explicit Projectile(unsigned int uGuid)
        : Tolva_Entity(0x800B, uGuid), Tolva_ClientEntity_PhysicalObject(0x800B, uGuid), ZT_ClientEntity_Projectile(0x800B, uGuid)
    {
    }
    void SetElapsed(float fElapsed) { m_fElapsed = fElapsed; }
};

struct Start
{
    Tolva_Vector_3 xPosition, xVelocity;
    Tolva_Quat xOrientation;
    float fElapsed;
};

std::vector<Start> const& Starts()
{
    static std::vector<Start> const s_axStarts = [] {
        std::mt19937 xRandom(77);
        std::uniform_real_distribution<float> xSpread(-1.0f, 1.0f);
        std::vector<Start> ax;
        for (unsigned int u = 0; u < kuProjectiles; ++u)
        {
            Tolva_Vector_3 xAxis(xSpread(xRandom), xSpread(xRandom), xSpread(xRandom));
            float const fLength = std::sqrt(xAxis.Dot(xAxis));
            xAxis = fLength > 1e-3f ? xAxis * (1.0f / fLength) : Tolva_Vector_3(0.0f, 1.0f, 0.0f);
            float const fHalf = 0.5f * 3.0f * xSpread(xRandom);
            Tolva_Quat const xTurn(xAxis.x * std::sin(fHalf), xAxis.y * std::sin(fHalf), xAxis.z * std::sin(fHalf), std::cos(fHalf));
            ax.push_back({Tolva_Vector_3(10.0f * xSpread(xRandom), -1.0f, 10.0f * xSpread(xRandom)),
                          Tolva_Vector_3(4.0f * xSpread(xRandom), -6.0f, 8.0f), xTurn,
                          0.5f * (1.0f + xSpread(xRandom)) * kfBlendTime * 0.999f});
        }
        return ax;
    }();
    return s_axStarts;
}

Tolva_Vector_3 const kxGravity(0.0f, 9.81f, 0.0f);

void Entities(benchmark::State& rxState)
{
    bench_EntityWorld::Ensure();
    std::vector<std::unique_ptr<Projectile>> axProjectiles;
    for (unsigned int u = 0; u < kuProjectiles; ++u)
    {
        Start const& rxStart = Starts()[u];
        axProjectiles.emplace_back(new Projectile(30000 + u));
        axProjectiles.back()->InitPositionAndVelocity(rxStart.xPosition, rxStart.xVelocity, rxStart.xOrientation);
        axProjectiles.back()->SetAcceleration(kxGravity);
        axProjectiles.back()->SetBlendTimes(kfBlendTime, kfOrientationBlendTime);
        axProjectiles.back()->SetElapsed(rxStart.fElapsed);
    }
    for (auto _ : rxState)
    {
        for (std::unique_ptr<Projectile> const& rxProjectile : axProjectiles)
            rxProjectile->Blend();
        benchmark::DoNotOptimize(axProjectiles.back()->GetCurrentPosition());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuProjectiles);
}
BENCHMARK(Entities)->Name("ProjectileBlend/Entities");

// The floor: the entities' own maths (the blend's scaled quaternion of the
// replicated rotation, its slerp and drawn matrix) in a plain loop over an
// array, with no entity around them.
struct EngineFlight
{
    Tolva_Vector_3 xStartPosition, xStartVelocity, xAcceleration, xReplicatedPosition, xDrawnPosition;
    Tolva_Quat xStartOrientation;
    Tolva_Matrix_3x3 xReplicatedOrientation, xDrawnOrientation;
    float fElapsed;
};

std::vector<EngineFlight> EngineFlights()
{
    std::vector<EngineFlight> axFlights;
    for (Start const& rxStart : Starts())
    {
        EngineFlight x;
        x.xStartPosition = rxStart.xPosition;
        x.xStartVelocity = rxStart.xVelocity;
        x.xAcceleration = kxGravity;
        x.xStartOrientation = rxStart.xOrientation;
        x.fElapsed = rxStart.fElapsed;
        axFlights.push_back(x);
    }
    return axFlights;
}

// One blend step of each flight, the orientation's through Orientation(start,
// replicated matrix, t, drawn matrix).
template <typename Orientation>
void EngineBlend(benchmark::State& rxState, Orientation xOrientation)
{
    std::vector<EngineFlight> axFlights = EngineFlights();
    for (auto _ : rxState)
    {
        for (EngineFlight& rxFlight : axFlights)
        {
            float const fT = rxFlight.fElapsed;
            if (fT < kfBlendTime)
            {
                Tolva_Vector_3 const xPredicted =
                    rxFlight.xStartPosition + rxFlight.xStartVelocity * fT + rxFlight.xAcceleration * (0.5f * fT * fT);
                float const fW = Tolva_Interpolate::GetCurveValue(fT / kfBlendTime, 2);
                rxFlight.xDrawnPosition = rxFlight.xReplicatedPosition * fW + xPredicted * (1.0f - fW);
            }
            if (fT < kfOrientationBlendTime)
                xOrientation(rxFlight.xStartOrientation, rxFlight.xReplicatedOrientation, fT / kfOrientationBlendTime,
                             rxFlight.xDrawnOrientation);
        }
        benchmark::DoNotOptimize(axFlights.back().xDrawnPosition);
        benchmark::DoNotOptimize(axFlights.back().xDrawnOrientation);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuProjectiles);
}

void EngineLoop(benchmark::State& rxState)
{
    EngineBlend(rxState, [](Tolva_Quat const& rxStart, Tolva_Matrix_3x3 const& rxReplicated, float fT, Tolva_Matrix_3x3& rxDrawn) {
        Tolva_Quat xDrawn;
        ZT_ProjectileBlendMaths::Slerp(rxStart, ZT_ProjectileBlendMaths::ScaledQuatFromRotation(rxReplicated), fT, xDrawn, rxDrawn);
        benchmark::DoNotOptimize(xDrawn);
    });
}
BENCHMARK(EngineLoop)->Name("ProjectileBlend/EngineLoop");

// The same through the engine's shared conversion and slerp (three
// divisions and a normalisation, a division by sin theta), for comparison.
void SharedMathsLoop(benchmark::State& rxState)
{
    EngineBlend(rxState, [](Tolva_Quat const& rxStart, Tolva_Matrix_3x3 const& rxReplicated, float fT, Tolva_Matrix_3x3& rxDrawn) {
        Tolva_Quat::Slerp(rxStart, Tolva_Quat(rxReplicated), fT).ToMatrix(rxDrawn);
    });
}
BENCHMARK(SharedMathsLoop)->Name("ProjectileBlend/SharedMathsLoop");

#ifdef BENCH_HAVE_GLM
struct Flight
{
    glm::vec3 xStartPosition, xStartVelocity, xAcceleration, xReplicatedPosition, xDrawnPosition;
    glm::quat xStartOrientation;
    glm::mat3 xReplicatedOrientation, xDrawnOrientation;
    float fElapsed;
};

void GlmLoop(benchmark::State& rxState)
{
    std::vector<Flight> axFlights;
    for (Start const& rxStart : Starts())
    {
        Flight x;
        x.xStartPosition = glm::vec3(rxStart.xPosition.x, rxStart.xPosition.y, rxStart.xPosition.z);
        x.xStartVelocity = glm::vec3(rxStart.xVelocity.x, rxStart.xVelocity.y, rxStart.xVelocity.z);
        x.xAcceleration = glm::vec3(kxGravity.x, kxGravity.y, kxGravity.z);
        x.xReplicatedPosition = glm::vec3(0.0f);
        x.xStartOrientation = glm::quat(rxStart.xOrientation.w, rxStart.xOrientation.x, rxStart.xOrientation.y, rxStart.xOrientation.z);
        x.xReplicatedOrientation = glm::mat3(1.0f);
        x.fElapsed = rxStart.fElapsed;
        axFlights.push_back(x);
    }
    for (auto _ : rxState)
    {
        for (Flight& rxFlight : axFlights)
        {
            float const fT = rxFlight.fElapsed;
            if (fT < kfBlendTime)
            {
                glm::vec3 const xPredicted =
                    rxFlight.xStartPosition + rxFlight.xStartVelocity * fT + rxFlight.xAcceleration * (0.5f * fT * fT);
                float const fW = Tolva_Interpolate::GetCurveValue(fT / kfBlendTime, 2);
                rxFlight.xDrawnPosition = rxFlight.xReplicatedPosition * fW + xPredicted * (1.0f - fW);
            }
            if (fT < kfOrientationBlendTime)
            {
                glm::quat const xReplicated = glm::quat_cast(rxFlight.xReplicatedOrientation);
                rxFlight.xDrawnOrientation = glm::mat3_cast(glm::slerp(rxFlight.xStartOrientation, xReplicated, fT / kfOrientationBlendTime));
            }
        }
        benchmark::DoNotOptimize(axFlights.back().xDrawnPosition);
        benchmark::DoNotOptimize(axFlights.back().xDrawnOrientation);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuProjectiles);
}
BENCHMARK(GlmLoop)->Name("ProjectileBlend/GlmLoop");
#endif
} // namespace bench_projectile_blend

BENCHMARK_MAIN();
