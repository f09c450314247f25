// A flock of 256 drones updated each frame: the Shoal neighbourhood (eight
// nearest others per drone) and five steering rules (FollowPoint,
// Separation, Cohesion and Alignment with neighbours, MaintainRadius),
// through Shared_Flock::Update on the calling thread and on 4 workers, next
// to a hand-written serial loop doing the same work on the same arrays.
// Items are drones updated.
#include "Project/Shared/Independent/Flocking/Shared_Flock.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Both the flock and the hand-written loop start from the positions Scatter writes into a
// Shared_DroneCache, so their timings cover the same layout. RunFlock builds a blueprint naming
// the rules, hands it to a BenchFlock and times Update, with or without the task system. The hand
// loop fills each drone's neighbour list with HandNeighbours, then HandSteer turns those lists
// into headings and offsets. HandSteer relies on that order, since it reads the stored neighbour
// indices and counts.
constexpr unsigned int kuDrones = 256;

void Scatter(Shared_DroneCache& rxCache)
{
    rxCache.m_uCount = kuDrones;
    rxCache.m_xCentre = Tolva_Vector_3(0, 0, 0);
    for (unsigned int i = 0; i < kuDrones; ++i)
    {
        const float f = static_cast<float>(i);
        // Sines and cosines of the index give a repeatable scatter within 6, 2 and 8 units of the
        // centre on x, y and z; drone 0 lands at (0, 2, 0).
        rxCache.m_axPositions[i] = Tolva_Vector_3(std::sin(f * 1.7f) * 6.0f, std::cos(f * 0.9f) * 2.0f,
                                                  std::sin(f * 0.37f) * 8.0f);
        rxCache.m_axVelocities[i] = Tolva_Vector_3(0, 0, 1);
        rxCache.m_axTargets[i] = Tolva_Vector_3(0, 0, 50);
    }
}

class BenchFlock : public Shared_Flock
{
public:
    void UpdateCache() override
    {
        // Scatter sets a non-zero count, so a filled cache is left alone on later calls.
        if (!m_xCache.m_uCount)
            Scatter(m_xCache);
    }
    void ProcessOutput() override {}
};

void SetHash(Tolva_Blueprint& rxBlueprint, char const* szName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

void MakeBlueprint(Tolva_Blueprint& rxBlueprint)
{
    SetHash(rxBlueprint, "Flocking", Tolva_GetHashID("FollowPoint"));
    SetHash(rxBlueprint, "Flocking2", Tolva_GetHashID("Separation With Neighbours"));
    SetHash(rxBlueprint, "Flocking3", Tolva_GetHashID("Cohesion With Neighbours"));
    SetHash(rxBlueprint, "Flocking4", Tolva_GetHashID("Alignment With Neighbours"));
    SetHash(rxBlueprint, "Flocking5", Tolva_GetHashID("MaintainRadius"));
    SetHash(rxBlueprint, "Flocking.Neighbourhood", Tolva_GetHashID("Shoal"));
}

void RunFlock(benchmark::State& rxState, unsigned int uHardwareThreads)
{
    // A count of 1 leaves the task system unstarted, and Update is then called with its second
    // argument false.
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    Tolva_Blueprint xBlueprint;
    MakeBlueprint(xBlueprint);
    BenchFlock xFlock;
    xFlock.InitialiseFromBlueprint(&xBlueprint);
    for (auto _ : rxState)
    {
        xFlock.Update(true, uHardwareThreads > 1);
        benchmark::DoNotOptimize(xFlock.GetCache().m_axHeadings[kuDrones - 1]);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuDrones);
    if (uHardwareThreads > 1)
    {
        // The library may call a benchmark function several times with different iteration counts,
        // so each call takes down what it started.
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

void BM_Flock_Update_Serial(benchmark::State& rxState) { RunFlock(rxState, 1); }
BENCHMARK(BM_Flock_Update_Serial);
void BM_Flock_Update_4Workers(benchmark::State& rxState) { RunFlock(rxState, 5); }
// Wall time is used because the main thread's CPU time would miss work done on the workers.
BENCHMARK(BM_Flock_Update_4Workers)->UseRealTime();

// ---- the same rules written out by hand ----

Tolva_Vector_3 Norm(Tolva_Vector_3 v)
{
    v.Normalise();
    return v;
}

void HandNeighbours(Shared_DroneCache& c, unsigned int i)
{
    float afDistances[8];
    int iCount = 0;
    for (unsigned int j = 0; j < kuDrones; ++j)
    {
        if (j == i)
            continue;
        const float d = (c.m_axPositions[j] - c.m_axPositions[i]).MagnitudeSqd();
        int iAt = iCount;
        // Walks back past farther entries to keep the list sorted nearest first; on a tie the
        // lower index stays ahead.
        while (iAt > 0 && afDistances[iAt - 1] > d)
            --iAt;
        if (iAt >= 8)
            continue;
        // With 8 held and iAt 6, slot 6 moves to 7 and the old farthest drops out; with 3 held,
        // the shift starts at the new slot 3.
        for (int n = iCount < 8 ? iCount : 7; n > iAt; --n)
        {
            afDistances[n] = afDistances[n - 1];
            c.m_aasNeighbours[i][n] = c.m_aasNeighbours[i][n - 1];
        }
        afDistances[iAt] = d;
        c.m_aasNeighbours[i][iAt] = static_cast<short>(j);
        iCount += iCount < 8 ? 1 : 0;
    }
    c.m_aiNeighbourCounts[i] = iCount;
}

void HandSteer(Shared_DroneCache& c, unsigned int i)
{
    const Tolva_Vector_3 p = c.m_axPositions[i];
    Tolva_Vector_3 h = Norm(c.m_axTargets[i] - p) * 10.0f;
    Tolva_Vector_3 xPush, xSum;
    unsigned int uPushes = 0, uNear = 0;
    for (int n = 0; n < c.m_aiNeighbourCounts[i]; ++n)
    {
        const Tolva_Vector_3 q = c.m_axPositions[c.m_aasNeighbours[i][n]];
        const Tolva_Vector_3 e = q - p;
        const float d = e.MagnitudeSqd();
        // Distances here are squared; the zero test keeps coincident drones out of the division
        // below.
        if (d > 0.0f && d < 1.0f)
        {
            // Dividing by the squared distance makes nearer drones push harder: at 0.5 units the
            // term has length 2.
            xPush += e / d;
            ++uPushes;
        }
        if (d <= 4.0f)
        {
            xSum += q;
            ++uNear;
        }
    }
    if (uPushes)
        h += Norm(xPush * (-1.0f / static_cast<float>(uPushes))) * 3.0f;
    if (uNear)
    {
        const Tolva_Vector_3 m = xSum / static_cast<float>(uNear);
        h += Norm(m - p) * 2.0f + Norm(m) * 2.0f;
    }
    const Tolva_Vector_3 e = c.m_xCentre - p;
    const float d = e.Magnitude();
    // The pull grows from zero at radius 5; at 7.5 units its length is 0.5.
    c.m_axVelocityOffsets[i] = d > 5.0f ? Norm(e) * (d / 5.0f - 1.0f) : Tolva_Vector_3();
    c.m_axHeadings[i] = Norm(h);
    c.m_afSpeeds[i] = 1.0f;
}

void BM_HandLoop_Serial(benchmark::State& rxState)
{
    static Shared_DroneCache s_xCache;
    Scatter(s_xCache);
    for (auto _ : rxState)
    {
        for (unsigned int i = 0; i < kuDrones; ++i)
            HandNeighbours(s_xCache, i);
        for (unsigned int i = 0; i < kuDrones; ++i)
            HandSteer(s_xCache, i);
        benchmark::DoNotOptimize(s_xCache.m_axHeadings[kuDrones - 1]);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuDrones);
}
BENCHMARK(BM_HandLoop_Serial);
} // namespace

BENCHMARK_MAIN();
