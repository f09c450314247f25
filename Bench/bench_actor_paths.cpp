// Actor movements following their paths: 1,000 actor movement behaviours
// (each with its actor brain) on a 64 x 64 grid of 1 m cells, each walking
// a 30-point path (15 cells across and 14 down from a fixed random start
// cell, the raw waypoint route), their owners carried along their routes at
// 1.4 m/s; one timed iteration is 60 threaded updates of every movement at
// 30 Hz from the start of the paths (set up again, paths found, untimed,
// before each).
//   Movement: ZT_Behaviour_Movement::ThreadedUpdate (deferred requests,
//             locks, the route walk, the traversers: look-ahead scan,
//             standard traverser);
//   Crowd:    dtCrowd::update over the same cells as a navigation mesh, 1,000
//             agents moving to the same path ends (turn anticipation only:
//             no obstacle avoidance or separation).
// One thread. Target: Movement within 1.0x of Crowd.
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_DETOUR_CROWD
#include "Bench/bench_DetourGrid.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#endif

namespace bench_actor_paths
{
constexpr unsigned int kuSide = 64;
constexpr unsigned int kuAgents = 1000;
constexpr unsigned int kuUpdates = 60;
constexpr float kfStep = 1.0f / 30.0f;
constexpr float kfSpeed = 1.4f;

struct Corridor
{
    uint16_t usFrom, usTo;
};

std::vector<Corridor> const& GetCorridors()
{
    static std::vector<Corridor> s_xCorridors = [] {
        std::vector<Corridor> x;
        std::mt19937 xRandom(83u);
        std::uniform_int_distribution<unsigned int> xX(0, kuSide - 16), xZ(0, kuSide - 15);
        for (unsigned int u = 0; u < kuAgents; ++u)
        {
            unsigned int const uX = xX(xRandom), uZ = xZ(xRandom);
            x.push_back({static_cast<uint16_t>(uX + kuSide * uZ), static_cast<uint16_t>(uX + 15 + kuSide * (uZ + 14))});
        }
        return x;
    }();
    return s_xCorridors;
}

Tolva_Vector_3 CellPosition(uint16_t usCell) { return Tolva_Vector_3(float(usCell % kuSide), 0.0f, float(usCell / kuSide)); }

// An owner carried along its movement's route at a constant speed.
class Walker : public Kovo_Brain_OwnerInterface
{
public:
    explicit Walker(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void Advance(Tolva_Navigation::Path const& rxRoute, float fDistance)
    {
        m_fWalked += fDistance;
        float fLeft = m_fWalked;
        for (Tolva_Navigation::PathElt const* pxElt = rxRoute.GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
        {
            Tolva_Vector_3 const xSegment = pxElt->m_pNext->m_xData.m_xPosition - pxElt->m_xData.m_xPosition;
            float const fLength = xSegment.Magnitude();
            if (fLeft <= fLength && fLength > 0.0f)
            {
                m_xPosition = pxElt->m_xData.m_xPosition + xSegment * (fLeft / fLength);
                return;
            }
            fLeft -= fLength;
        }
    }
    Tolva_Vector_3 m_xPosition;
    float m_fWalked = 0.0f;

private:
    unsigned int m_uGuid;
};

struct Agent
{
    std::unique_ptr<Walker> pxOwner;
    std::unique_ptr<Kovo_Project_Brain> pxBrain;
    std::unique_ptr<ZT_Behaviour_Movement> pxMove;
};

struct Scene
{
    std::vector<Agent> axAgents;
    Tolva_Navigation::FromToPathFindFunctor xSearch;
    unsigned int uPoints = 0;
    Scene()
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(kuSide, kuSide);
        ZT_LockSpace::Initialise();
        for (unsigned int u = 0; u < kuAgents; ++u)
        {
            Agent xAgent;
            xAgent.pxOwner = std::make_unique<Walker>(20000 + u);
            xAgent.pxBrain = std::make_unique<Kovo_Project_Brain>(xAgent.pxOwner.get());
            xAgent.pxMove = std::make_unique<ZT_Behaviour_Movement>(*xAgent.pxBrain);
            xAgent.pxMove->Activate();
            axAgents.push_back(std::move(xAgent));
        }
    }
    // Every movement back at the start of its corridor, walking it.
    void Reset()
    {
        uPoints = 0;
        std::vector<Corridor> const& rxCorridors = GetCorridors();
        for (unsigned int u = 0; u < kuAgents; ++u)
        {
            Agent& rxAgent = axAgents[u];
            rxAgent.pxMove->StopPathTraversal();
            rxAgent.pxOwner->m_xPosition = CellPosition(rxCorridors[u].usFrom);
            rxAgent.pxOwner->m_fWalked = 0.0f;
            xSearch.SetFromToPosAndWPID(CellPosition(rxCorridors[u].usFrom), rxCorridors[u].usFrom, CellPosition(rxCorridors[u].usTo),
                                        rxCorridors[u].usTo);
            if (rxAgent.pxMove->FindPath(&xSearch, nullptr))
                rxAgent.pxMove->StartPathTraversal();
            uPoints += rxAgent.pxMove->GetRoute().GetCount();
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_Movement(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    unsigned int uWalking = 0;
    for (auto _ : rxState)
    {
        rxState.PauseTiming();
        rxScene.Reset();
        rxState.ResumeTiming();
        for (unsigned int uUpdate = 0; uUpdate < kuUpdates; ++uUpdate)
            for (Agent& rxAgent : rxScene.axAgents)
            {
                rxAgent.pxOwner->Advance(rxAgent.pxMove->GetRoute(), kfSpeed * kfStep);
                rxAgent.pxMove->ThreadedUpdate(kfStep);
            }
        uWalking = 0;
        for (Agent const& rxAgent : rxScene.axAgents)
            uWalking += rxAgent.pxMove->IsTraversing() ? 1u : 0u;
        benchmark::DoNotOptimize(uWalking);
    }
    rxState.counters["points"] = static_cast<double>(rxScene.uPoints);
    rxState.counters["walking"] = static_cast<double>(uWalking);
}
BENCHMARK(BM_Movement)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_HAVE_DETOUR_CROWD
struct CrowdScene
{
    dtNavMesh* pxMesh = nullptr;
    dtNavMeshQuery* pxQuery = nullptr;
    dtCrowd* pxCrowd = nullptr;
    dtPolyRef uBase = 0;
    CrowdScene()
    {
        pxMesh = bench_DetourGrid::BuildGridMesh(kuSide, [](unsigned int, unsigned int) { return true; });
        if (!pxMesh)
            return;
        pxQuery = dtAllocNavMeshQuery();
        pxQuery->init(pxMesh, 2048);
        uBase = pxMesh->getPolyRefBase(pxMesh->getTileAt(0, 0, 0));
    }
    // A new crowd: every agent at the start of its corridor, moving to its end.
    bool Reset()
    {
        dtFreeCrowd(pxCrowd);
        pxCrowd = dtAllocCrowd();
        if (!pxCrowd->init(static_cast<int>(kuAgents), 0.3f, pxMesh))
            return false;
        dtCrowdAgentParams xParams = {};
        xParams.radius = 0.3f;
        xParams.height = 1.8f;
        xParams.maxAcceleration = 8.0f;
        xParams.maxSpeed = kfSpeed;
        xParams.collisionQueryRange = 1.2f;
        xParams.pathOptimizationRange = 6.0f;
        xParams.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
        for (Corridor const& rxCorridor : GetCorridors())
        {
            Tolva_Vector_3 const xFrom = CellPosition(rxCorridor.usFrom), xTo = CellPosition(rxCorridor.usTo);
            float const afFrom[3] = {xFrom.x, 0.0f, xFrom.z}, afTo[3] = {xTo.x, 0.0f, xTo.z};
            int const iAgent = pxCrowd->addAgent(afFrom, &xParams);
            if (iAgent < 0 || !pxCrowd->requestMoveTarget(iAgent, uBase | rxCorridor.usTo, afTo))
                return false;
        }
        // Their paths found before the clock runs (the movements' are too):
        // updates of no time serve the path queue and move nobody.
        for (unsigned int u = 0; u < 200 && CountWalking() < static_cast<int>(kuAgents); ++u)
            pxCrowd->update(0.0f, nullptr);
        return CountWalking() == static_cast<int>(kuAgents);
    }
    int CountWalking() const
    {
        int iMoving = 0;
        for (int i = 0; i < pxCrowd->getAgentCount(); ++i)
            iMoving += pxCrowd->getAgent(i)->targetState == DT_CROWDAGENT_TARGET_VALID ? 1 : 0;
        return iMoving;
    }
};

void BM_Crowd(benchmark::State& rxState)
{
    static CrowdScene s_xCrowd;
    if (!s_xCrowd.pxQuery)
    {
        rxState.SkipWithError("navigation mesh not built");
        return;
    }
    int iMoving = 0;
    for (auto _ : rxState)
    {
        rxState.PauseTiming();
        bool const bReady = s_xCrowd.Reset();
        rxState.ResumeTiming();
        if (!bReady)
        {
            rxState.SkipWithError("crowd not set up");
            return;
        }
        for (unsigned int uUpdate = 0; uUpdate < kuUpdates; ++uUpdate)
            s_xCrowd.pxCrowd->update(kfStep, nullptr);
        iMoving = s_xCrowd.CountWalking();
        benchmark::DoNotOptimize(iMoving);
    }
    rxState.counters["walking"] = static_cast<double>(iMoving);
}
BENCHMARK(BM_Crowd)->Unit(benchmark::kMillisecond);
#endif
} // namespace bench_actor_paths

BENCHMARK_MAIN();
