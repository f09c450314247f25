// Hot-path maths: each engine operation next to a plain textbook form of the
// same result, run over the same 1024 inputs.
//   Quaternion rotation: Tolva_Quat::Rotate vs q (v, 0) q* as two Hamilton
//   products.
//   4x4 product: Tolva_AMatrix4x4 operator* vs a triple loop over float[4][4].
//   Normalise: Tolva_AVector3::Normalise vs dividing each component by the
//   length.
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// The matrix benchmarks multiply neighbours i and i + 1, so this count yields 1023 products per
// pass and must stay at least 2.
constexpr int kCount = 1024;

// Parallel arrays: index i in each one derives from the same i, so an engine operation and its
// baseline see identical values. The benchmarks only read them through a const reference.
struct Inputs
{
    std::vector<Tolva_Quat> quats;
    std::vector<Tolva_Vector_3> vectors;
    std::vector<Tolva_AVector3> avectors;
    std::vector<Tolva_AMatrix4x4> matrices;

    // For i = 2 the Euler angles are 0.02, 0.04 and -0.06, the plain vector is (2, -1, 1) and the
    // aligned one (3, -2, 0.5).
    Inputs()
    {
        for (int i = 0; i < kCount; ++i)
        {
            const float f = static_cast<float>(i);
            quats.push_back(Tolva_Quat(Tolva_Euler_3(f * 0.01f, f * 0.02f, f * -0.03f)));
            vectors.emplace_back(f, 1.0f - f, 0.5f * f);
            // The + 1 keeps x at 1 or more, so no input has zero length, not even at i = 0.
            avectors.emplace_back(f + 1.0f, -f, 0.25f * f);
            Tolva_AMatrix3x3 rotation;
            quats.back().ToMatrix(rotation);
            // Uses the elements just appended for this i, so both pushes must come first.
            matrices.emplace_back(rotation, avectors.back());
        }
    }
};

// Built on the first call. Callers fetch the reference before their timed loop, which keeps
// construction out of the measurement.
const Inputs& GetInputs()
{
    static const Inputs ls_xInputs;
    return ls_xInputs;
}

void BM_QuatRotate(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            benchmark::DoNotOptimize(in.quats[i].Rotate(in.vectors[i]));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_QuatRotate_Baseline(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            const Tolva_Quat& q = in.quats[i];
            const Tolva_Vector_3& v = in.vectors[i];
            // The conjugate equals the inverse only for a unit quaternion, so this matches a
            // rotation only while the inputs have unit length. The w of the product is dropped.
            const Tolva_Quat r = q * Tolva_Quat(v.x, v.y, v.z, 0.0f) * q.GetConjugate();
            benchmark::DoNotOptimize(Tolva_Vector_3(r.x, r.y, r.z));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AMatrix4x4Multiply(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i + 1 < kCount; ++i)
            benchmark::DoNotOptimize(in.matrices[i] * in.matrices[i + 1]);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_AMatrix4x4Multiply_Baseline(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i + 1 < kCount; ++i)
        {
            float a[4][4], b[4][4], r[4][4];
            // Copies the first 64 bytes of each matrix as 16 floats. Both copies run inside the
            // timed loop and count towards the baseline.
            std::memcpy(a, &in.matrices[i], sizeof(a));
            std::memcpy(b, &in.matrices[i + 1], sizeof(b));
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 4; ++column)
                {
                    float f = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        f += a[row][k] * b[k][column];
                    r[row][column] = f;
                }
            }
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_AVector3Normalise(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            // Normalise changes its object in place, so each pass starts from a fresh copy; the
            // baseline pays for the same copy.
            Tolva_AVector3 v = in.avectors[i];
            v.Normalise();
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AVector3Normalise_Baseline(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            Tolva_AVector3 v = in.avectors[i];
            const float fLength = v.Magnitude();
            // A zero vector is left unchanged instead of being divided by zero. The present inputs
            // always take the branch.
            if (fLength != 0.0f)
            {
                v.x /= fLength;
                v.y /= fLength;
                v.z /= fLength;
            }
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
} // namespace

// Benchmarks run in registration order, so each baseline reports directly below its engine
// counterpart.
BENCHMARK(BM_QuatRotate);
BENCHMARK(BM_QuatRotate_Baseline);
BENCHMARK(BM_AMatrix4x4Multiply);
BENCHMARK(BM_AMatrix4x4Multiply_Baseline);
BENCHMARK(BM_AVector3Normalise);
BENCHMARK(BM_AVector3Normalise_Baseline);
BENCHMARK_MAIN();
