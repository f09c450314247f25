// The move tests' attractor search: 10,000 attractors of which 500 lie around
// the actor. Collecting the ones that meet the forward detection box and
// ranking them by the handler's rules (closest point to the probe ray,
// detection distance, climb reach, facing cone, ladders against the rest)
// against a loop that ranks every attractor by the same rules, in the same
// run, on one thread. Both must pick the same attractor.
// Target: 0.1x or better.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace bench_move_tests
{
constexpr int kiAttractors = 10000;
constexpr int kiNear = 500;
constexpr float kfMaxDetection = 1.5f;

struct Best
{
    Tolva_Attractor_Compiled const* pxBest = nullptr;
    float fDistance = 1e30f;
    bool bPreferNonLadder = true;   // the context control held
};

// The actor stands at the origin and probes along +z.
Tolva_Vector_3 const kxProbe(0.0f, 0.0f, 1.0f);

// The point of the attractor's segment nearest to the probe ray from the
// actor (the closest points of a segment and a ray); one behind the actor is
// out of reach, as the detection box reaches forward only.
inline Tolva_Vector_3 Closest(Tolva_Attractor_Compiled const& rx)
{
    Tolva_Vector_3 const xStart = rx.GetStart();
    Tolva_Vector_3 const xAxis = rx.GetEnd() - xStart;
    float const fA = xAxis.Dot(xAxis);
    float const fB = xAxis.Dot(kxProbe);
    float const fD = xAxis.Dot(xStart);
    float const fE = kxProbe.Dot(xStart);
    float const fDenominator = fA - fB * fB;
    float fS = fDenominator > 1e-8f ? (fB * fE - fD) / fDenominator : 0.0f;
    fS = fS < 0.0f ? 0.0f : (fS > 1.0f ? 1.0f : fS);
    Tolva_Vector_3 xPoint = xStart + xAxis * fS;
    if (xPoint.Dot(kxProbe) < 0.0f)
        return Tolva_Vector_3(0.0f, 1e30f, 0.0f);   // behind the actor: outside the forward detection box
    return xPoint;
}

inline void Rank(Tolva_Attractor_Compiled const& rx, Best& rxBest)
{
    Tolva_Vector_3 const xPoint = Closest(rx);
    float const fDistance = std::sqrt(xPoint.x * xPoint.x + xPoint.z * xPoint.z);
    if (fDistance > kfMaxDetection || !ZT_Actor_MoveTestsHandler::IsWithinClimbReach(xPoint.y))
        return;
    // The hook facing cone (45 degrees) for kinds other than ledges.
    bool const bLadder = ZT_Actor_Enums::IsEnvHookLadder(rx.GetTypeHash());
    if (rx.GetTypeHash() != Tolva_GetHashID("Ledge") && fDistance > 0.0f &&
        (xPoint.x * kxProbe.x + xPoint.z * kxProbe.z) / fDistance <= 0.70710678f)
        return;
    if (!rxBest.pxBest ||
        ZT_Actor_MoveTestsHandler::ReplacesBestAttractor(bLadder, fDistance, ZT_Actor_Enums::IsEnvHookLadder(rxBest.pxBest->GetTypeHash()),
                                                         rxBest.fDistance, rxBest.bPreferNonLadder))
    {
        rxBest.pxBest = &rx;
        rxBest.fDistance = fDistance;
    }
}

struct Ranker final : Tolva_Callback_Impl<Ranker, void, Tolva_Attractor_Compiled&>
{
    explicit Ranker(Best* pxBest) : m_pxBest(pxBest) {}
    void Execute(Tolva_Attractor_Compiled& rx) const override { Rank(rx, *m_pxBest); }
    bool IsNull() const override { return m_pxBest == nullptr; }
    Best* m_pxBest;
};

void BuildWorld()
{
    static bool s_bBuilt = false;
    if (s_bBuilt)
        return;
    s_bBuilt = true;
    Tolva_RandomGenerator xRandom(1234u, 5678u);
    auto* pxCompiled = new Tolva_Attractor_Compiled[kiAttractors];
    unsigned int const auKinds[] = {Tolva_GetHashID("Vault"), Tolva_GetHashID("Ledge"), ZT_AttractorKind::kuCylinderLadder};
    for (int i = 0; i < kiAttractors; ++i)
    {
        bool const bNear = i < kiNear;
        float const fSpread = bNear ? 1.4f : 400.0f;
        Tolva_Vector_3 xAt((xRandom.GetUnitFloat() * 2.0f - 1.0f) * fSpread, -xRandom.GetUnitFloat() * 3.0f,
                           (xRandom.GetUnitFloat() * 2.0f - 1.0f) * fSpread);
        if (!bNear && std::fabs(xAt.x) < 10.0f && std::fabs(xAt.z) < 10.0f)
            xAt.x += 20.0f;
        Tolva_Attractor_Compiled& rx = pxCompiled[i];
        rx.m_uAttractorWord = auKinds[i % 3];
        rx.m_uAttractorWord2 = 1000u + static_cast<unsigned int>(i);
        rx.m_xStart = xAt;
        rx.m_xEnd = xAt + Tolva_Vector_3(0.3f, 0.0f, 0.0f);
        rx.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        rx.m_uState = Tolva_Attractor_Compiled::kuStateEnabled;
    }
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, kiAttractors, nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();
}

Tolva_Bounding_Box DetectionBox()
{
    ZT_Actor_MoveTestsHandler::Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    float const fReach = rxTuning.fClimbHeight + rxTuning.fAllowanceFromMetric;
    return Tolva_Bounding_Box(Tolva_Vector_3(-kfMaxDetection, -fReach, 0.0f), Tolva_Vector_3(kfMaxDetection, fReach, kfMaxDetection));
}

Best Collected()
{
    Best xBest;
    Tolva_Attractor_System::CollectAttractors(DetectionBox(), Ranker(&xBest), true);
    return xBest;
}

Best BruteForce()
{
    Best xBest;
    Tolva_Attractor_Compiled const* const pxAll = Tolva_Attractor_System::GetCompiledAttractors();
    for (int i = 0; i < Tolva_Attractor_System::GetNumCompiledAttractors(); ++i)
        Rank(pxAll[i], xBest);
    return xBest;
}

void BM_MoveTests_CollectAttractors(benchmark::State& rxState)
{
    BuildWorld();
    if (Collected().pxBest != BruteForce().pxBest || !Collected().pxBest)
    {
        rxState.SkipWithError("the two searches disagree");
        return;
    }
    for (auto _ : rxState)
        benchmark::DoNotOptimize(Collected().pxBest);
}
BENCHMARK(BM_MoveTests_CollectAttractors);

void BM_MoveTests_BruteForce(benchmark::State& rxState)
{
    BuildWorld();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(BruteForce().pxBest);
}
BENCHMARK(BM_MoveTests_BruteForce);
}  // namespace bench_move_tests

BENCHMARK_MAIN();
