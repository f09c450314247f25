// The throw preview's sweep over the sample level's environment: one
// ZT_Projectile_Arc::UpdateArc of a 5 s arc (20 quarter-second sweeps of the
// projectile's box that meet nothing, then its 45 points) against the same
// 20 movement queries issued directly (the same starts, displacements and
// query settings, worked out once). Both count the sweeps that met
// something (0). Argument 0 is the shown arc (its points rebuilt), 1 the
// fading one (the sweep alone). Target: the shown arc within 1.1x of the
// queries alone.
#include "Bench/bench_EnvironmentMesh.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_projectile_arc
{
// Low along the floor from one corner toward the far wall, 7.5 units a
// second with no gravity: 37.5 units in 5 s, 1.5 short of the wall.
Tolva_Vector_3 const kxStart(-10.0f, -0.5f, -19.0f);
Tolva_Vector_3 const kxVelocity(0.0f, 0.0f, 7.5f);

void Install()
{
    static bool s_bInstalled = false;
    if (s_bInstalled)
        return;
    bench_EnvironmentMesh::Install(bench_EnvironmentMesh::MakeSampleLevel());
    s_bInstalled = true;
}

ZT_Projectile_Arc_Data ArcData()
{
    ZT_Projectile_Arc_Data x;
    x.m_fGravity = 0.0f;
    x.m_fTriggerTimer = 5.0f;
    return x;
}

// The arc's own 20 sweeps, as the arc issues them.
struct Sweeps
{
    std::vector<Tolva_AVector3> axStarts, axMoves;
};

Sweeps const& GetSweeps()
{
    static Sweeps const s_xSweeps = [] {
        Sweeps x;
        for (unsigned int u = 0; u < 20; ++u)
        {
            float const t = 0.25f * static_cast<float>(u);
            Tolva_Vector_3 const xP0 = ZT_Projectile_Arc::GetArcPosAtTime(kxStart, kxVelocity, t, 0.0f, 0.0f);
            Tolva_Vector_3 const xPm = ZT_Projectile_Arc::GetArcPosAtTime(kxStart, kxVelocity, t + 0.125f, 0.0f, 0.0f);
            Tolva_Vector_3 const xP1 = ZT_Projectile_Arc::GetArcPosAtTime(kxStart, kxVelocity, t + 0.25f, 0.0f, 0.0f);
            x.axStarts.emplace_back(xP0 - ((xP0 + xP1) * 0.5f - xPm) * 0.5f);
            x.axMoves.emplace_back(xP1 - xP0);
        }
        return x;
    }();
    return s_xSweeps;
}

void Arc_UpdateArc(benchmark::State& state)
{
    Install();
    ZT_Projectile_Arc_Data const xData = ArcData();
    ZT_Projectile_Arc xArc(&xData);
    xArc.SetLaunchParameters(kxStart, Tolva_Matrix_3x3(), kxVelocity);
    xArc.SetFadeState(ZT_Projectile_Arc::FADE_IN, 1.0f);
    unsigned int uHits = 0;
    for (auto _ : state)
    {
        xArc.UpdateArc(state.range(0) != 0);
        uHits += xArc.GetLandingNormal().MagnitudeSqd() > 0.0f ? 1u : 0u;
        benchmark::DoNotOptimize(xArc.GetPoint(44));
    }
    state.counters["hits"] = uHits;
    state.counters["sweep_s"] = xArc.GetSweepTime();
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(Arc_UpdateArc)->Arg(0)->Arg(1);

void Queries_Direct(benchmark::State& state)
{
    Install();
    Sweeps const& rxSweeps = GetSweeps();
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(0.1f, 0.1f, 0.1f);
    Tolva_Physics_MovementQuery xQuery(rxSweeps.axStarts[0], rxSweeps.axMoves[0], xBox, Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE,
                                       0x204, true, true, true, true, true, true, ZT_Projectile_Arc::kuBoxGroups, 0xFFFFFFFFu);
    xQuery.SetBackFaceCulling(true);
    unsigned int uHits = 0;
    for (auto _ : state)
    {
        for (size_t u = 0; u < rxSweeps.axStarts.size(); ++u)
        {
            xQuery.SetStartPosition(rxSweeps.axStarts[u]);
            xQuery.SetDisplacement(rxSweeps.axMoves[u]);
            Tolva_Physics_MovementQuery_Results const xResults(xQuery);
            uHits += Tolva_Vector_3(xResults.m_xCollisionNormal).MagnitudeSqd() > 0.0001f * 0.0001f ? 1u : 0u;
        }
    }
    state.counters["hits"] = uHits;
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(Queries_Direct);
} // namespace bench_projectile_arc

BENCHMARK_MAIN();
