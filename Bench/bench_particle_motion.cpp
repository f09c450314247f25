// 25,000 particles (1,000 sources of 25) through one frame's motion (flight,
// bounces on a plane, gravity, constant drag toward the wind) and quad maths
// (size, angle, camera-facing axes, rotated corners), the engine's passes
// against one hand-written loop of the same rules over the same records,
// reading the same graphs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace bench_particle_motion
{
// Both benchmarks work on one static Scene and call Reset before timing, so they start from the
// same positions, velocities, ages and random values. Within a run the particles are not reset, so
// each iteration moves on from the state the last one left. The engine side goes source by source,
// updating 25 particles and then building their quads; the hand-written side does everything for
// one particle before the next. Both write four corners per particle to the same slots of
// m_xCorners.
constexpr uint32_t kuSources = 1000;
constexpr uint32_t kuPerSource = 25;
constexpr float kfDt = 1.0f / 30.0f;

struct Scene
{
    Tolva_PFX_Source_Template m_xSource;
    Tolva_PFX_Particle_Template m_xParticle;
    // Particles and extended records run in parallel by index, source after source; particle u
    // owns the corners from 4 * u to 4 * u + 3.
    std::vector<Tolva_PFX_Particle> m_xParticles = std::vector<Tolva_PFX_Particle>(kuSources * kuPerSource);
    std::vector<Tolva_PFX_Particle_Extended> m_xExtended = std::vector<Tolva_PFX_Particle_Extended>(kuSources * kuPerSource);
    std::vector<Tolva_Vector_3> m_xCorners = std::vector<Tolva_Vector_3>(4 * kuSources * kuPerSource);
    Tolva_Vector_3 m_xWind{1.0f, 0.0f, 0.5f};
    Tolva_Vector_3 m_xRight{1.0f, 0.0f, 0.0f}, m_xUp{0.0f, 1.0f, 0.0f};

    Scene()
    {
        namespace SF = Tolva_PFX_SourceFlags;
        // The flags pick the rules the engine applies. The hand-written loop has the same four
        // built in and does not read the flags, so a change here needs one there too.
        m_xSource.m_uFlags = SF::kuBounce | SF::kuGravity | SF::kuDrag | SF::kuWind;
        m_xSource.m_xGravity = Tolva_Vector_3(0.0f, -9.8f, 0.0f);
        m_xSource.m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 0.5f, 0.0f, 1.0f);
        m_xSource.m_xDragGraph.Initialise(2, 3.0f, 3.0f, 0.0f, 1.0f);
        m_xParticle.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.5f, 0.5f), Tolva_Vector_2(2.0f, 2.0f), 0.0f, 1.0f);
        m_xParticle.m_xSizeRandomnessGraph.Initialise(2, 0.2f, 0.2f, 0.0f, 1.0f);
        m_xParticle.m_xRotationGraph.Initialise(2, 0.0f, 0.5f, 0.0f, 1.0f);
        Reset();
    }
    // Every value follows from the index, so the start is repeatable. Particle 0 starts on the
    // plane at y = 0 with a speed of -1, and reaches y = -0.033 in its first frame: some bounces
    // happen at once.
    void Reset()
    {
        for (uint32_t u = 0; u < m_xParticles.size(); ++u)
        {
            Tolva_PFX_Particle& rx = m_xParticles[u];
            rx.m_xPosition = Tolva_Vector_3(static_cast<float>(u % 101) * 0.1f, 0.05f * static_cast<float>(u % 7), 2.0f);
            rx.m_xVelocity = Tolva_Vector_3(0.3f, -1.0f + 0.01f * static_cast<float>(u % 200), 0.0f);
            rx.m_fAge = static_cast<float>(u % 100) * 0.01f;
            rx.m_fRandom = static_cast<float>(u % 997) / 997.0f;
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_ParticleMotion_Engine(benchmark::State& rxState)
{
    Scene& rx = GetScene();
    rx.Reset();
    Tolva_Vector_3 const xPlanePoint(0.0f, 0.0f, 0.0f), xPlaneNormal(0.0f, 1.0f, 0.0f);
    for (auto _ : rxState)
    {
        for (uint32_t s = 0; s < kuSources; ++s)
        {
            Tolva_PFX_Particle* px = &rx.m_xParticles[s * kuPerSource];
            Tolva_PFX_Effect::UpdateParticles(px, &rx.m_xExtended[s * kuPerSource], kuPerSource, rx.m_xSource, true, xPlanePoint,
                                              xPlaneNormal, false, Tolva_Vector_3(), rx.m_xWind, 1.0f, kfDt, 0.0f, &rx.m_xParticle,
                                              Tolva_Matrix_3x3(), nullptr);
            // Runs after the update because the quads are built from the moved positions and the
            // new ages.
            for (uint32_t u = 0; u < kuPerSource; ++u)
            {
                Tolva_Vector_2 const xSize = Tolva_PFX_Effect::CalculateParticleSize(1.0f, px[u], rx.m_xParticle);
                float const fAngle = Tolva_PFX_Effect::CalculateParticleAngle(px[u], rx.m_xParticle);
                Tolva_Vector_3 xRight, xUp;
                Tolva_PFX_Effect::CalculateParticleDimensions(Tolva_Matrix_3x3(), px[u], rx.m_xParticle, rx.m_xRight, rx.m_xUp, xRight, xUp,
                                                              fAngle);
                // Particle 3 of source 2 is number 53, so its corners start at 212, where the
                // hand-written loop also puts them.
                Tolva_PFX_Effect::CalculateParticlePosition_Rotated(&rx.m_xCorners[4 * (s * kuPerSource + u)], px[u], rx.m_xParticle, fAngle,
                                                                    xSize, xRight, xUp, false, Tolva_Vector_3());
            }
        }
        benchmark::DoNotOptimize(rx.m_xCorners.data());
        // Makes the compiler treat the corner writes as seen, so it cannot drop them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParticleMotion_Engine)->Unit(benchmark::kMicrosecond);

void BM_ParticleMotion_HandWritten(benchmark::State& rxState)
{
    Scene& rx = GetScene();
    rx.Reset();
    Tolva_PFX_Source_Template const& rxS = rx.m_xSource;
    Tolva_PFX_Particle_Template const& rxP = rx.m_xParticle;
    // The plane is data, as the engine's is.
    Tolva_Vector_3 xPlanePoint(0.0f, 0.0f, 0.0f), xPlaneNormal(0.0f, 1.0f, 0.0f);
    // Hides the plane's values from the optimiser, which could otherwise reduce the dot products
    // with (0, 1, 0) to a single component.
    benchmark::DoNotOptimize(xPlanePoint);
    benchmark::DoNotOptimize(xPlaneNormal);
    for (auto _ : rxState)
    {
        // The values down to xTarget are the same for every particle, so they are worked out once
        // a frame. The cap at 0.99 keeps a bounce from removing all of the speed that friction
        // acts on.
        float const fFriction = std::fmin(kfDt * rxS.m_fBounceFriction, 0.99f);
        // The share of velocity kept over 1/30 s, not below zero. A drag of 3 gives 1 - 3 / 30 =
        // 0.9.
        float const q = std::fmax(1.0f - rxS.m_xDragGraph.GetValueAtTime(0.0f) / 30.0f, 0.0f);
        // Adapts that share to the frame time. At 1/30 s D is 1 and fKeep stays 0.9; at 1/60 s D
        // would be 0.5 + 0.9 - 0.45 = 0.95 and fKeep about 0.947.
        float const D = 30.0f * kfDt + q - 30.0f * kfDt * q;
        float const fKeep = D > 0.0f ? q / D : 0.0f;
        Tolva_Vector_3 const xGravity =
            Tolva_Quat::RotationFromAToB(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_PFX_Effect::GetGravityDirection()).Rotate(rxS.m_xGravity);
        Tolva_Vector_3 const xTarget = rx.m_xWind * rxS.m_fWindFactor;
        for (uint32_t u = 0; u < rx.m_xParticles.size(); ++u)
        {
            Tolva_PFX_Particle& rxQ = rx.m_xParticles[u];
            rxQ.m_xPosition += rxQ.m_xVelocity * kfDt;
            // Signed distance to the plane, negative once the particle has passed through.
            float const d = (rxQ.m_xPosition - xPlanePoint).Dot(xPlaneNormal);
            if (d < 0.0f)
            {
                float const vn = rxQ.m_xVelocity.Dot(xPlaneNormal);
                // Mirrors the position in the plane: d = -0.033 puts the particle 0.033 above it.
                rxQ.m_xPosition -= xPlaneNormal * (2.0f * d);
                // Only a particle still moving into the plane is turned round. With vn = -1 and a
                // restitution of 0.5, adding 1.5 along the normal leaves +0.5.
                if (vn < 0.0f)
                    rxQ.m_xVelocity -= xPlaneNormal * (vn * (rxS.m_fBounceRestitution + 1.0f));
                rxQ.m_xVelocity -= (rxQ.m_xVelocity - xPlaneNormal * vn) * fFriction;
                Tolva_PFX_Particle_Extended& rxE = rx.m_xExtended[u];
                // Stops at 255, as one more would wrap the byte to zero.
                if (rxE.m_ucBounces != 255)
                    ++rxE.m_ucBounces;
                // Unsigned arithmetic makes a limit of 0 mean no limit, since 0 - 1 wraps to the
                // largest value. With a limit of 3, the third bounce satisfies 2 < 3 and sets the
                // age to 1.
                if (rxS.m_uMaxBounces - 1u < rxE.m_ucBounces)
                    rxQ.m_fAge = 1.0f;
            }
            rxQ.m_xVelocity += xGravity * (kfDt * rxS.m_xAccelerationStrengthGraph.GetValueAtTime(rxQ.m_fAge));
            // Only the difference from the target velocity shrinks: with a target of 1 and a keep
            // of 0.9, a speed of 0.3 becomes 0.37. It follows gravity, so this frame's
            // acceleration is damped too.
            rxQ.m_xVelocity = xTarget + (rxQ.m_xVelocity - xTarget) * fKeep;
            // Randomness only shrinks: at 0.2, a random value of 0.5 gives a factor of 0.9.
            float const fSizeRandom = 1.0f - rxQ.m_fRandom * rxP.m_xSizeRandomnessGraph.GetValueAtTime_Discrete(rxQ.m_fAge);
            Tolva_Vector_2 const xSize = rxP.m_xSizeGraph.GetValueAtTime_Discrete(rxQ.m_fAge) * fSizeRandom;
            // Both terms are in turns, converted to radians: the random value sets a fixed
            // starting angle and the graph adds to it.
            float const fAngle = 6.2831853f * rxQ.m_fRandom + rxP.m_xRotationGraph.GetValueAtTime_Discrete(rxQ.m_fAge) * 6.2831853f;
            float const sn = std::sin(fAngle), cs = std::cos(fAngle);
            float const aafOffsets[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
            for (int i = 0; i < 4; ++i)
            {
                // Rotates the corner in the plane of the right and up axes. The offsets are -1 and
                // 1, so xSize is the distance from centre to side, half the quad's width or
                // height.
                float const x = aafOffsets[i][0], y = aafOffsets[i][1];
                rx.m_xCorners[4 * u + i] = rxQ.m_xPosition + rx.m_xRight * (cs * xSize.x * x - sn * xSize.y * y) +
                                           rx.m_xUp * (sn * xSize.x * x + cs * xSize.y * y);
            }
        }
        benchmark::DoNotOptimize(rx.m_xCorners.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParticleMotion_HandWritten)->Unit(benchmark::kMicrosecond);
} // namespace bench_particle_motion

BENCHMARK_MAIN();
