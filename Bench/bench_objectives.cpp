// Objectives with running timers: 10,000 run-time objective entities next to
// a plain baseline doing the same work on a std::vector of structs (one
// thread on both sides):
//   Build: 10,000 objectives constructed (server table, objective table,
//   updateable and periodic client-update lists), given a 600 s limit and
//   their timer started by message 139 (which makes them ready), vs
//   push_back of 10,000 structs whose timer is started the same way.
//   Update: one entity update pass at 60 frames a second; every objective
//   counts its timer down by game time x timer speed, checks expiry, clamps
//   to the limit and compares its effective speed, vs the same count-down
//   over the vector. No timer runs out during the run.
// Run pinned: taskset -c 7-8 build/bench/Bench/bench_objectives --benchmark_repetitions=3
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned int kCount = 10000;
constexpr float kfLimit = 600.0f;
constexpr float kfFrame = 1.0f / 60.0f;

struct PlainObjective
{
    unsigned int uGuid;
    unsigned int uState;
    float fTimeLimit;
    float fRemaining;
    float fTimerSpeed;
    float fEffectiveSpeed;
    float fEndTime;
    bool bRunning;
};

bool AnyMessage(Tolva_Message const*) { return true; }

struct World
{
    World()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_System::Initialise();
        Tolva_Network::Initialise(false, true, &AnyMessage, nullptr, 1, 1, 1, nullptr);
        Tolva_Network::SetReadyForMessages(true);
        Tolva_Timers::SetGameTimeScale(1.0f);
    }
};

void EnsureWorld() { static World s_xWorld; }

void MakeObjectives()
{
    Tolva_Message xStart;
    xStart.usMsgID = Tolva_ServerEntity_Objective::kusMsgStartTimer;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        Tolva_ServerEntity_Objective* const pxObjective =
            static_cast<Tolva_ServerEntity_Objective*>(Tolva_ServerEntity_Objective::Create(TOLVA_GUID_NONE));
        pxObjective->SetEntityActive(true);
        pxObjective->RequestObjectiveState(TOLVA_OBJECTIVE_STATE_PENDING);
        pxObjective->SetTimeLimit(kfLimit);
        pxObjective->HandleMessage(&xStart);
    }
}

void StartTimer(PlainObjective& rxObjective)
{
    rxObjective.fRemaining = rxObjective.fTimeLimit;
    rxObjective.fEffectiveSpeed = (Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale()) * rxObjective.fTimerSpeed;
    rxObjective.fEndTime = rxObjective.fEffectiveSpeed != 0.0f
                               ? Tolva_Timers::GetServerAbsoluteTime() + rxObjective.fRemaining / rxObjective.fEffectiveSpeed
                               : rxObjective.fRemaining;
    rxObjective.bRunning = true;
    rxObjective.uState = 1;
}

std::vector<PlainObjective> MakePlain()
{
    std::vector<PlainObjective> xObjectives;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        xObjectives.push_back(PlainObjective{10000000u + u, 0, kfLimit, 0.0f, 1.0f, 1.0f, 0.0f, false});
        StartTimer(xObjectives.back());
    }
    return xObjectives;
}

void BM_Build_Objectives(benchmark::State& state)
{
    EnsureWorld();
    for (auto _ : state)
    {
        MakeObjectives();
        state.PauseTiming();
        Tolva_Entity_System::DestroyAllEntities();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Build_Objectives);

void BM_Build_Vector(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<PlainObjective> xObjectives = MakePlain();
        benchmark::DoNotOptimize(xObjectives.data());
    }
}
BENCHMARK(BM_Build_Vector);

void BM_Update_Objectives(benchmark::State& state)
{
    EnsureWorld();
    MakeObjectives();
    Tolva_TimersTestAccess::SetGameTime(kfFrame);
    for (auto _ : state)
        Tolva_Entity_System::Update();
    state.counters["updating"] = static_cast<double>(Tolva_Entity_System::GetNumServerEntitiesUpdating());
    Tolva_Entity_System::DestroyAllEntities();
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}
BENCHMARK(BM_Update_Objectives);

void BM_Update_Vector(benchmark::State& state)
{
    std::vector<PlainObjective> xObjectives = MakePlain();
    Tolva_TimersTestAccess::SetGameTime(kfFrame);
    unsigned int uExpired = 0;
    for (auto _ : state)
    {
        float const fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
        float const fGameTime = Tolva_Timers::GetGameTime();
        for (PlainObjective& rxObjective : xObjectives)
        {
            if (!rxObjective.bRunning)
                continue;
            if (fScale != 0.0f)
            {
                rxObjective.fRemaining -= fGameTime * rxObjective.fTimerSpeed;
                if (rxObjective.fRemaining <= 0.0f)
                {
                    rxObjective.uState = 3;
                    rxObjective.bRunning = false;
                    ++uExpired;
                }
                if (rxObjective.fRemaining > rxObjective.fTimeLimit)
                    rxObjective.fRemaining = rxObjective.fTimeLimit;
            }
            if (fScale * rxObjective.fTimerSpeed != rxObjective.fEffectiveSpeed)
                rxObjective.fEffectiveSpeed = fScale * rxObjective.fTimerSpeed;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uExpired);
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}
BENCHMARK(BM_Update_Vector);
} // namespace

BENCHMARK_MAIN();
