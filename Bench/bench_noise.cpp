// Noise vectors at 1,000,000 points: the engine's Perlin noise vector (three
// two-dimensional noises a point, and the timed form's three three-dimensional
// ones) against a hand-written gradient noise of the same lattice (period
// 16, the same permutation and gradients, floor and mask per coordinate),
// written the plain way. Both read the same points into the same outputs;
// the time is read at run time, so that neither folds its lattice cell.
// With libnoise-dev (bench only, from scripts/bench.sh) a third row is the
// library's GradientCoherentNoise3D, three a point (its noise is
// three-dimensional only, so each takes the point's third coordinate as 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Tolva/Independent/Core/Tolva_Random.h"
#if TOLVA_BENCH_LIBNOISE
#include <libnoise/noisegen.h>
#endif
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

namespace bench_noise
{
// Times several ways of turning a million fixed points into noise vectors, one benchmark per row.
// GetPoints builds the shared input and output arrays on its first call and initialises the
// engine's noise tables with them. HandNoise copies those tables, so it must be constructed after
// GetPoints has run. Each timing loop then overwrites the same output array, which carries nothing
// from one row to the next.
constexpr uint32_t kuPoints = 1000000;

struct Points
{
    // Both arrays get their full size here, so the timed loops write by index and never allocate.
    std::vector<Tolva_Vector_3> m_xIn = std::vector<Tolva_Vector_3>(kuPoints);
    std::vector<Tolva_Vector_3> m_xOut = std::vector<Tolva_Vector_3>(kuPoints);
    Points()
    {
        // Seeding comes before Initialise so that any draw it makes from the shared generator
        // starts from a fixed state.
        Tolva_Random::s_xSharedGenerator.Seed(7u, 11u);
        Tolva_PerlinNoise_System::Initialise();
        // A generator of its own keeps the inputs independent of how many numbers the shared one
        // has handed out. A draw of 0.25 gives x = -50, so negative coordinates are covered too.
        Tolva_RandomGenerator xRandom(3u, 5u);
        for (Tolva_Vector_3& rx : m_xIn)
            rx = Tolva_Vector_3(xRandom.GetUnitFloat() * 200.0f - 100.0f, xRandom.GetUnitFloat() * 50.0f,
                                xRandom.GetUnitFloat() * 200.0f - 100.0f);
    }
};

float g_fTime = 3.25f;

// The static is built by whichever benchmark runs first, before its timing loop, so any row can be
// run alone and setup is not timed.
Points& GetPoints()
{
    static Points s_xPoints;
    return s_xPoints;
}

// The baseline: gradient noise of the same lattice, written directly.
struct HandNoise
{
    // Lookups reach at most a permutation entry + 15 + 1, so entries must not exceed 17 to stay
    // inside 34.
    int32_t m_ai[34];
    float m_af[34][3];
    HandNoise()
    {
        for (int32_t i = 0; i < 34; ++i)
        {
            m_ai[i] = Tolva_PerlinNoise_System::GetPermutation(i);
            Tolva_Vector_3 const& rx = Tolva_PerlinNoise_System::GetGradient(i);
            m_af[i][0] = rx.x;
            m_af[i][1] = rx.y;
            m_af[i][2] = rx.z;
        }
    }
    // Smoothstep weight: 0 at 0, 1 at 1 and flat at both ends, so neighbouring cells join without
    // a crease; 0.25 gives 0.15625.
    static float S(float f) { return f * f * (3.0f - 2.0f * f); }
    static float L(float s, float a, float b) { return a + s * (b - a); }
    float Noise2(float a, float b) const
    {
        float const fa = std::floor(a), fb = std::floor(b);
        // Floor before the cast matters below zero: -0.25 floors to -1, which masks to cell 15
        // with remainder 0.75, whereas a bare cast would truncate to cell 0.
        int32_t const ia = static_cast<int32_t>(fa) & 15, ib = static_cast<int32_t>(fb) & 15;
        float const ra = a - fa, rb = b - fb;
        int32_t const i = m_ai[ia], j = m_ai[ia + 1];
        // Each corner's gradient comes from permuting the first coordinate, adding the second and
        // permuting again. Only the gradient's x and y are used here.
        float const* g00 = m_af[m_ai[i + ib]];
        float const* g10 = m_af[m_ai[j + ib]];
        float const* g01 = m_af[m_ai[i + ib + 1]];
        float const* g11 = m_af[m_ai[j + ib + 1]];
        float const sa = S(ra), sb = S(rb);
        // Each corner contributes its gradient dotted with the offset from that corner, hence the
        // -1 on the far sides. On a lattice point the result is 0.
        float const x0 = L(sa, ra * g00[0] + rb * g00[1], (ra - 1.0f) * g10[0] + rb * g10[1]);
        float const x1 = L(sa, ra * g01[0] + (rb - 1.0f) * g01[1], (ra - 1.0f) * g11[0] + (rb - 1.0f) * g11[1]);
        return L(sb, x0, x1);
    }
    float Dot(int32_t k, float x, float y, float z) const { return x * m_af[k][0] + y * m_af[k][1] + z * m_af[k][2]; }
    float Noise3(float a, float b, float c) const
    {
        float const fa = std::floor(a), fb = std::floor(b), fc = std::floor(c);
        int32_t const ia = static_cast<int32_t>(fa) & 15, ib = static_cast<int32_t>(fb) & 15, ic = static_cast<int32_t>(fc) & 15;
        float const ra = a - fa, rb = b - fb, rc = c - fc;
        int32_t const i = m_ai[ia], j = m_ai[ia + 1];
        // The first two coordinates are hashed once for the four columns; the third is added in
        // the final lookup, so both layers share this work.
        int32_t const b00 = m_ai[i + ib], b10 = m_ai[j + ib], b01 = m_ai[i + ib + 1], b11 = m_ai[j + ib + 1];
        float const sa = S(ra), sb = S(rb), sc = S(rc);
        // n0 blends the four corners of the lower layer, n1 those of the layer above. With a third
        // coordinate of 3.25 the layers are 3 and 4, and n1 gets weight 0.15625.
        float const n0 = L(sb, L(sa, Dot(m_ai[b00 + ic], ra, rb, rc), Dot(m_ai[b10 + ic], ra - 1, rb, rc)),
                           L(sa, Dot(m_ai[b01 + ic], ra, rb - 1, rc), Dot(m_ai[b11 + ic], ra - 1, rb - 1, rc)));
        float const n1 = L(sb, L(sa, Dot(m_ai[b00 + ic + 1], ra, rb, rc - 1), Dot(m_ai[b10 + ic + 1], ra - 1, rb, rc - 1)),
                           L(sa, Dot(m_ai[b01 + ic + 1], ra, rb - 1, rc - 1), Dot(m_ai[b11 + ic + 1], ra - 1, rb - 1, rc - 1)));
        return L(sc, n0, n1);
    }
};

void BM_Noise_EngineVector(benchmark::State& rxState)
{
    Points& rxP = GetPoints();
    for (auto _ : rxState)
    {
        for (uint32_t u = 0; u < kuPoints; ++u)
            Tolva_PerlinNoise_System::CalculateNoiseVector(rxP.m_xIn[u], rxP.m_xOut[u]);
        // Exposing the pointer and clobbering memory makes the compiler carry out the stores in
        // every iteration.
        benchmark::DoNotOptimize(rxP.m_xOut.data());
        benchmark::ClobberMemory();
    }
}
// One iteration covers a million points, so the milliseconds shown also read as nanoseconds per
// point.
BENCHMARK(BM_Noise_EngineVector)->Unit(benchmark::kMillisecond);

void BM_Noise_HandWrittenVector(benchmark::State& rxState)
{
    Points& rxP = GetPoints();
    HandNoise const xNoise;
    for (auto _ : rxState)
    {
        for (uint32_t u = 0; u < kuPoints; ++u)
        {
            Tolva_Vector_3 const& rx = rxP.m_xIn[u];
            // Each output component is computed from the other two coordinates, so output x does
            // not depend on input x.
            rxP.m_xOut[u] = Tolva_Vector_3(xNoise.Noise2(rx.y, rx.z), xNoise.Noise2(rx.z, rx.x), xNoise.Noise2(rx.x, rx.y));
        }
        benchmark::DoNotOptimize(rxP.m_xOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Noise_HandWrittenVector)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_LIBNOISE
void BM_Noise_LibraryGradientVector(benchmark::State& rxState)
{
    Points& rxP = GetPoints();
    for (auto _ : rxState)
    {
        for (uint32_t u = 0; u < kuPoints; ++u)
        {
            Tolva_Vector_3 const& rx = rxP.m_xIn[u];
            // Arguments widen to double and results narrow to float, so this row includes those
            // conversions. The library has its own gradient table, so only times are comparable,
            // not values.
            rxP.m_xOut[u] = Tolva_Vector_3(static_cast<float>(noise::GradientCoherentNoise3D(rx.y, rx.z, 0.0)),
                                           static_cast<float>(noise::GradientCoherentNoise3D(rx.z, rx.x, 0.0)),
                                           static_cast<float>(noise::GradientCoherentNoise3D(rx.x, rx.y, 0.0)));
        }
        benchmark::DoNotOptimize(rxP.m_xOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Noise_LibraryGradientVector)->Unit(benchmark::kMillisecond);
#endif

void BM_Noise_EngineTimedVector(benchmark::State& rxState)
{
    Points& rxP = GetPoints();
    for (auto _ : rxState)
    {
        float fTime = g_fTime;
        // Passing the local copy through here hides its value from the compiler, so the cell and
        // fraction of 3.25 are not worked out in advance.
        benchmark::DoNotOptimize(fTime);
        for (uint32_t u = 0; u < kuPoints; ++u)
            Tolva_PerlinNoise_System::CalculateNoiseVector(rxP.m_xIn[u], fTime, rxP.m_xOut[u]);
        benchmark::DoNotOptimize(rxP.m_xOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Noise_EngineTimedVector)->Unit(benchmark::kMillisecond);

void BM_Noise_HandWrittenTimedVector(benchmark::State& rxState)
{
    Points& rxP = GetPoints();
    HandNoise const xNoise;
    for (auto _ : rxState)
    {
        float fTime = g_fTime;
        benchmark::DoNotOptimize(fTime);
        for (uint32_t u = 0; u < kuPoints; ++u)
        {
            Tolva_Vector_3 const& rx = rxP.m_xIn[u];
            // Time takes the third coordinate in all three noises, so its floor and weight are
            // recomputed on each call.
            rxP.m_xOut[u] = Tolva_Vector_3(xNoise.Noise3(rx.y, rx.z, fTime), xNoise.Noise3(rx.z, rx.x, fTime),
                                           xNoise.Noise3(rx.x, rx.y, fTime));
        }
        benchmark::DoNotOptimize(rxP.m_xOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Noise_HandWrittenTimedVector)->Unit(benchmark::kMillisecond);
} // namespace bench_noise

BENCHMARK_MAIN();
