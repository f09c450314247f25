// The AI's attractor search: 1,000 "Vault", "Ledge" and "Vault Ledge"
// attractors within 20 m of a soldier, all inside the search box, searched
// by ZT_Attractors_AICallbackData (the attractor tree, member callbacks, the
// linked far-side search, locks, the drop ray and the stand test) against a
// plain loop over an array of the same segments applying the same tests with
// the same ray and stand test, in the same run, on one thread. Both must
// choose the same landing point.
// Target: 1.3x or better.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace bench_attractor_search
{
constexpr int kiAttractors = 1000;
// Segment starts lie within 20 m of the soldier on x and z and run at most 2.2 m further, so no
// coordinate passes 22.2 and this radius takes in every attractor.
constexpr float kfRadius = 25.0f;
Tolva_Vector_3 const kxSoldier(0.0f, 0.0f, 0.0f);

// Flat ground at y = 0 (y down) for the drop ray.
bool FloorRay(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    // A level or rising ray cannot come down on the floor, and the test also keeps the division
    // below away from zero.
    if (pxQuery->direction.y <= 0.0f)
        return false;
    float const fDistance = (0.0f - pxQuery->origin.y) / pxQuery->direction.y;
    // Rejects a floor behind the origin, one at or past the reach, and one no nearer than the hit
    // already in the answer. On a miss the answer is left untouched.
    if (fDistance < 0.0f || fDistance >= pxQuery->fReach || fDistance >= pxAnswer->fHitDistance)
        return false;
    pxAnswer->fHitDistance = fDistance;
    return true;
}

// An open world for the stand test: its boxes exist and nothing is in the way.
class OpenProbes final : public ZT_Actor_MoveTestsHandler_Probes
{
public:
    Hit Sweep(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, Filter const&) const override { return {}; }
    bool IsBoxFree(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, Filter const&) const override { return true; }
    bool GetBox(uint32_t, Box& rxOut) const override
    {
        // With y down, the feet are at 0 and the head at -1.8: a box 0.6 m wide and 1.8 m high.
        rxOut = {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}};
        return true;
    }
    int GetPlayerBodyHandles(int32_t aiOut[4]) const override
    {
        (void)aiOut;
        return 0;
    }
    bool IsCoopSurvival() const override { return false; }
};

// The plain loop's own copy of an attractor. It must hold the same type, ends and normal as the
// compiled entry built beside it, or the two searches would work on different worlds.
struct Segment
{
    unsigned int uType;
    Tolva_Vector_3 xStart, xEnd, xNormal;
};
std::vector<Segment> g_axSegments;

// Both benchmarks call this, but the world is built once. A second pass would append another 1,000
// segments to the list and leave it out of step with the attractor system.
void BuildWorld()
{
    static bool s_bBuilt = false;
    if (s_bBuilt)
        return;
    s_bBuilt = true;
    // Static because its address is installed here and used by stand tests long after this
    // function has returned.
    static OpenProbes s_xProbes;
    ZT_Actor_MoveTestsHandler_Probes::Install(&s_xProbes);
    Tolva_LOS::s_xPopulations.pfnEnvironment = &FloorRay;
    // Fixed seeds give the same world on each run, so timings can be compared. Adding or moving a
    // draw below changes all the segments after it.
    Tolva_RandomGenerator xRandom(2468u, 1357u);
    unsigned int const auKinds[] = {ZT_Attractors_System::kuTypeVault, ZT_Attractors_System::kuTypeLedge,
                                    ZT_Attractors_System::kuTypeVaultLedge};
    auto* const pxCompiled = new Tolva_Attractor_Compiled[kiAttractors];
    for (int i = 0; i < kiAttractors; ++i)
    {
        // Heights run from -0.5 to -1.5, which with y down is 0.5 to 1.5 m above the soldier's
        // feet.
        Tolva_Vector_3 const xAt((xRandom.GetUnitFloat() * 2.0f - 1.0f) * 20.0f, -0.5f - xRandom.GetUnitFloat(),
                                 (xRandom.GetUnitFloat() * 2.0f - 1.0f) * 20.0f);
        // Lengths run from 0.2 to 2.2 m, so a few segments fall under the 0.3 m minimum and
        // exercise the length test.
        float const fLength = 0.2f + xRandom.GetUnitFloat() * 2.0f;
        bool const bAlongX = (xRandom.Step() & 2u) != 0;
        float const fSide = (xRandom.Step() & 2u) ? 1.0f : -1.0f;
        // The types take turns by i % 3, giving 334 vaults, 333 ledges and 333 vault ledges. The
        // normal is a unit vector along the other horizontal axis, so it is square to the segment.
        Segment xSegment{auKinds[i % 3], xAt, xAt + (bAlongX ? Tolva_Vector_3(fLength, 0, 0) : Tolva_Vector_3(0, 0, fLength)),
                         bAlongX ? Tolva_Vector_3(0, 0, fSide) : Tolva_Vector_3(fSide, 0, 0)};
        g_axSegments.push_back(xSegment);
        Tolva_Attractor_Compiled& rx = pxCompiled[i];
        rx.m_uAttractorWord = xSegment.uType;
        // Counts from 1, so each attractor has its own nonzero word.
        rx.m_uAttractorWord2 = 1u + static_cast<unsigned int>(i);
        rx.m_xStart = xSegment.xStart;
        rx.m_xEnd = xSegment.xEnd;
        rx.m_xNormal = xSegment.xNormal;
        rx.m_uState = Tolva_Attractor_Compiled::kuStateEnabled;
    }
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, kiAttractors, nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();
}

// The nearest point of a segment, 0.15 in from each end, and its distance.
inline Tolva_Vector_3 Nearest(Segment const& rx, Tolva_Vector_3 const& rxPoint, float& rfDistance)
{
    Tolva_Vector_3 const xAxis = rx.xEnd - rx.xStart;
    float const fLength = xAxis.Magnitude();
    // A segment of no length gets a zero axis instead of a division by zero; its nearest point is
    // then its start.
    Tolva_Vector_3 const xDirection = fLength > 0.0f ? xAxis / fLength : Tolva_Vector_3(0, 0, 0);
    // The upper bound is raised to 0.15 because std::clamp needs its bounds in order. A 2 m
    // segment allows 0.15 to 1.85; a 0.2 m one would give an upper bound of 0.05, so its answer is
    // fixed at 0.15.
    float const fAlong = std::clamp((rxPoint - rx.xStart).Dot(xDirection), 0.15f, std::max(fLength - 0.15f, 0.15f));
    Tolva_Vector_3 const xNearest = rx.xStart + xDirection * fAlong;
    rfDistance = (rxPoint - xNearest).Magnitude();
    return xNearest;
}

// The result both searches return. A type of 0 means nothing was found.
struct Found
{
    unsigned int uType = 0;
    Tolva_Vector_3 xAt;
};

// One pass over all segments, keeping the nearest that passes every test. The best distance
// shrinks only after the last test, so a close segment with a blocked landing does not hide a
// farther usable one.
Found PlainLoop()
{
    Found xFound;
    float fBest = 1e30f;
    for (Segment const& rx : g_axSegments)
    {
        // Vault ledges are never chosen themselves; they serve only as the far side of a vault
        // below. The negated comparison also drops a length that is not a number.
        if ((rx.uType != ZT_Attractors_System::kuTypeVault && rx.uType != ZT_Attractors_System::kuTypeLedge) ||
            !((rx.xEnd - rx.xStart).Magnitude() >= 0.3f))
            continue;
        float fDistance = 0.0f;
        Tolva_Vector_3 const xNearest = Nearest(rx, kxSoldier, fDistance);
        // The cheap tests come before the locks and the ray. On equal distances the earlier
        // segment stays, and with y down a larger y means the point is below the soldier.
        if (!(fDistance < fBest) || xNearest.y > kxSoldier.y)
            continue;
        // A ledge is landed on against its stored normal, a vault along it.
        Tolva_Vector_3 const xNormal = rx.uType == ZT_Attractors_System::kuTypeLedge ? rx.xNormal * -1.0f : rx.xNormal;
        float fReach = 1.5f;
        if (rx.uType == ZT_Attractors_System::kuTypeVault)
        {
            // Zero stands for no far side found yet. If none turns up the reach is 1.25 m; a far
            // side 0.5 m away makes it 0.75 m.
            float fLinked = 0.0f;
            for (Segment const& rxLinked : g_axSegments)
            {
                // Only segments facing the other way count, to within about 8 degrees. Normals
                // here lie on the axes, so the product is -1, 0 or 1.
                if (rxLinked.uType != ZT_Attractors_System::kuTypeVaultLedge || !(rxLinked.xNormal.Dot(xNormal) < -0.99f) ||
                    !((rxLinked.xEnd - rxLinked.xStart).Magnitude() > 0.3f))
                    continue;
                // The linked segment's bounds must overlap a box reaching 2 m each way from the
                // nearest point; touching counts as overlap.
                Tolva_Vector_3 const xLow = xNearest - Tolva_Vector_3(2, 2, 2), xHigh = xNearest + Tolva_Vector_3(2, 2, 2);
                if (std::max(rxLinked.xStart.x, rxLinked.xEnd.x) < xLow.x || std::min(rxLinked.xStart.x, rxLinked.xEnd.x) > xHigh.x ||
                    std::max(rxLinked.xStart.y, rxLinked.xEnd.y) < xLow.y || std::min(rxLinked.xStart.y, rxLinked.xEnd.y) > xHigh.y ||
                    std::max(rxLinked.xStart.z, rxLinked.xEnd.z) < xLow.z || std::min(rxLinked.xStart.z, rxLinked.xEnd.z) > xHigh.z)
                    continue;
                float fLinkedDistance = 0.0f;
                Nearest(rxLinked, xNearest, fLinkedDistance);
                if (fLinked == 0.0f || fLinkedDistance < fLinked)
                    fLinked = fLinkedDistance;
            }
            fReach = 1.25f - fLinked;
        }
        Tolva_Vector_3 xCandidate = xNearest + xNormal * fReach;
        // Subtracting lifts the point, as y is down.
        xCandidate.y -= 0.25f;
        ZT_Attractors_Neighbours& rxLocks = ZT_Attractors_Neighbours::Get();
        if (rxLocks.IsLocked(xCandidate, 5, 247, rxLocks.GetLockSizeStandard()))
            continue;
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xCandidate, Tolva_Vector_3(0, 1, 0), 0, 2.0f);
        Tolva_LOS_OutputData xHit;
        Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
        // Edge points are at -0.5 to -1.5 and lifted by 0.25, so the floor is 0.75 to 1.75 m below
        // and inside the 2 m ray.
        if (!(xHit.fHitDistance < 2.0f))
            continue;
        Tolva_Vector_3 xGround = xCandidate;
        xGround.y += xHit.fHitDistance;
        // The lock is tested again on the ground, since the landing point is not the point in the
        // air tested above.
        if (rxLocks.IsLocked(xGround, 5, 247, rxLocks.GetLockSizeStandard()) || !ZT_Actor_MoveTestsHandler::CanAIStand(xGround))
            continue;
        xFound = {rx.uType, xGround};
        fBest = fDistance;
    }
    return xFound;
}

// Each call uses a new search object, so no result carries over from the call before.
Found Search()
{
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackData xSearch;
    xSearch.CollectAttractors(5, kxSoldier, Tolva_Vector_3(0, 0, 0), kfRadius);
    return {xSearch.m_uFoundType, xSearch.m_xFoundPosition};
}

void BM_AttractorSearch_System(benchmark::State& rxState)
{
    BuildWorld();
    // Compared once, before the timed loop. Finding nothing counts as a failure too, as two empty
    // answers would agree without proving anything.
    Found const xSearch = Search(), xPlain = PlainLoop();
    if (xSearch.uType == 0 || xSearch.uType != xPlain.uType || (xSearch.xAt - xPlain.xAt).Magnitude() > 1e-4f)
    {
        rxState.SkipWithError("the two searches disagree");
        return;
    }
    for (auto _ : rxState)
        benchmark::DoNotOptimize(Search().uType);
}
BENCHMARK(BM_AttractorSearch_System);

void BM_AttractorSearch_PlainLoop(benchmark::State& rxState)
{
    // Needed here as well, so that this benchmark has its segments when a filter runs it alone.
    BuildWorld();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(PlainLoop().uType);
}
BENCHMARK(BM_AttractorSearch_PlainLoop);
}  // namespace bench_attractor_search

BENCHMARK_MAIN();
