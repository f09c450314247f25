// Cascade culling of 100,000 world boxes against four cascade volumes.
//   Precomputed: Tolva_CSM_Culling, whose per-frame set-up projects every
//   cascade box on the 15 separating axes once, so a box costs a centre and
//   a reach per axis compared with stored intervals.
//   Direct: the textbook box-against-oriented-box separating-axis test per
//   box and cascade, deriving the axes and both projections each time.
// Both sides test the same boxes and must give the same masks.
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Shadows/Tolva_CSM_Culling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kBoxes = 100000;
constexpr unsigned int kCascades = 4;

// A box aligned to the world axes, held as centre c and half extents e, the form both tests take.
struct Box
{
    Tolva_Vector_3 c, e;
};

// The oriented boxes are kept beside the culling object set up from them, so the direct test reads
// the very volumes that Initialise was given.
struct Scene
{
    Tolva_OBB axCascades[kCascades];
    Tolva_CSM_Culling xCulling;
    std::vector<Box> axBoxes;
};

// Built on the first call and then shared unchanged. Callers fetch it before their timed loop, so
// neither the set-up nor the box generation is measured.
Scene const& GetScene()
{
    static Scene const s_xScene = [] {
        Scene x;
        Tolva_Vector_3 L(0.3f, -0.9f, 0.2f);
        L.Normalise();
        Tolva_Matrix_3x3 B;
        Tolva_Maths::OrientationFromDirection(B, L);
        const float afRadii[kCascades] = {2.66f, 12.0f, 50.0f, 150.0f};
        for (unsigned int i = 0; i < kCascades; ++i)
        {
            const float R = afRadii[i];
            const Tolva_Vector_3 xCentre(0.0f, 0.0f, 1.5f * R);
            // The depth and the shifted centre belong together. Taking the third axis along L, R =
            // 12 gives a half depth of 143 about a point 119 behind xCentre, so the volume runs
            // from 262 behind it to 24 past it, that is from -(250 + R) to 2R.
            x.axCascades[i].halfExtents = Tolva_AVector3(R, R, (R + 250.0f) * 0.5f + R);
            x.axCascades[i].centre = Tolva_AVector3(xCentre - L * ((250.0f - R) * 0.5f));
            for (int a = 0; a < 3; ++a)
                x.axCascades[i].axes[a] = Tolva_AVector3(B.GetColumn(a));
        }
        Tolva_CameraData xCamera;
        x.xCulling.Initialise(x.axCascades, kCascades, L, 250.0f, xCamera);
        // A fixed seed repeats the same boxes on each run with the same build, which keeps timings
        // and counters comparable.
        std::srand(7);
        auto Random = [](float fLow, float fHigh) {
            return fLow + (fHigh - fLow) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
        };
        for (int i = 0; i < kBoxes; ++i)
            x.axBoxes.push_back({Tolva_Vector_3(Random(-400, 400), Random(-100, 100), Random(-400, 400)),
                                 Tolva_Vector_3(Random(0.2f, 8), Random(0.2f, 8), Random(0.2f, 8))});
        return x;
    }();
    return s_xScene;
}

// Two convex boxes are apart exactly when some candidate axis separates their projections, so one
// such axis ends the test. The comparison is strict, so boxes that just touch count as meeting.
bool DirectIntersects(const Tolva_OBB& rxBox, const Tolva_Vector_3& c, const Tolva_Vector_3& e)
{
    const Tolva_Vector_3 axBoxAxes[3] = {Tolva_Vector_3(rxBox.axes[0]), Tolva_Vector_3(rxBox.axes[1]),
                                         Tolva_Vector_3(rxBox.axes[2])};
    const Tolva_Vector_3 axWorld[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Tolva_Vector_3 d = Tolva_Vector_3(rxBox.centre) - c;
    auto Separates = [&](const Tolva_Vector_3& a) {
        // The cross product of nearly parallel axes is too short to give a reliable direction. For
        // unit axes the limit of 0.01 drops pairs within about 6 degrees. Skipping an axis can
        // only keep a box, never reject one.
        if (a.MagnitudeSqd() < 0.01f)
            return false;
        float fObb = 0.0f;
        for (int k = 0; k < 3; ++k)
            fObb += rxBox.halfExtents[k] * std::fabs(axBoxAxes[k].Dot(a));
        const float fAabb = e.x * std::fabs(a.x) + e.y * std::fabs(a.y) + e.z * std::fabs(a.z);
        // The axis need not have unit length, because the distance and both reaches scale with it
        // alike.
        return std::fabs(d.Dot(a)) > fObb + fAabb;
    };
    // The six face axes come before the nine edge products, so a box they reject never pays for
    // the cross products.
    for (int i = 0; i < 3; ++i)
        if (Separates(axBoxAxes[i]) || Separates(axWorld[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (Separates(axBoxAxes[i].Cross(axWorld[j])))
                return false;
    return true;
}

void BM_CSMCull_PrecomputedIntervals(benchmark::State& state)
{
    Scene const& x = GetScene();
    for (auto _ : state)
    {
        // The sum only gives the masks a use, so that the calls cannot be removed. It means
        // nothing as a count.
        unsigned int uSum = 0;
        for (const Box& b : x.axBoxes)
            uSum += x.xCulling.IntersectsCascades(b.c, b.e, kCascades);
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CSMCull_PrecomputedIntervals)->Unit(benchmark::kMillisecond);

void BM_CSMCull_DirectBoxAgainstOrientedBox(benchmark::State& state)
{
    Scene const& x = GetScene();
    for (auto _ : state)
    {
        unsigned int uSum = 0;
        for (const Box& b : x.axBoxes)
        {
            // Bit i stands for cascade i, so a box meeting cascades 1 and 3 gives 10.
            // BM_CSMCull_Agreement relies on IntersectsCascades using the same layout.
            unsigned int uMask = 0;
            for (unsigned int i = 0; i < kCascades; ++i)
                if (DirectIntersects(x.axCascades[i], b.c, b.e))
                    uMask |= 1u << i;
            uSum += uMask;
        }
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CSMCull_DirectBoxAgainstOrientedBox)->Unit(benchmark::kMillisecond);

// Both sides agree on every box (checked once, outside the timing).
void BM_CSMCull_Agreement(benchmark::State& state)
{
    Scene const& x = GetScene();
    int iDisagree = 0, iHits = 0;
    for (const Box& b : x.axBoxes)
    {
        unsigned int uDirect = 0;
        for (unsigned int i = 0; i < kCascades; ++i)
            if (DirectIntersects(x.axCascades[i], b.c, b.e))
                uDirect |= 1u << i;
        const unsigned int uMask = x.xCulling.IntersectsCascades(b.c, b.e, kCascades);
        // Whole masks are compared, so a box that differs in two cascades still counts once.
        iDisagree += uDirect != uMask;
        iHits += uMask != 0;
    }
    // The comparison is already done; the loop is here because the library needs one to run. A
    // disagreement shows up only in the counter and does not fail the benchmark.
    for (auto _ : state)
        benchmark::DoNotOptimize(iDisagree);
    state.counters["disagreements"] = iDisagree;
    state.counters["boxes_met"] = iHits;
}
BENCHMARK(BM_CSMCull_Agreement)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
