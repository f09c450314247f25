// The layer transition search: 10,000 searches between seeded pairs of
// states of a 200-state, 800-link layer graph (a ring through every state
// and random links, costs 0.5 to 4.5). Against a plain Dijkstra with
// std::priority_queue over the same state and link arrays, in the same run,
// on one thread. Target: within 1.5x.
// And the layer update: 512 handlers, each re-planning its layer on that
// graph every frame (its property value alternates between two states), on
// one thread and on one per core the process may use; then the same with
// the engine's own handlers playing their states: every state a clip, each
// handler's owner changing its property every eighth frame, the
// animations' timers stepped outside the timing between frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <queue>
#include <sched.h>
#include <utility>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <string>

namespace bench_animation_layers
{
// State numbers are held in uint16_t throughout, and 0xFFFF is kept as a "none" marker, so this
// count has to stay below 65,535.
constexpr unsigned int kuStates = 200;
constexpr unsigned int kuLinks = 800;
constexpr unsigned int kuSearches = 10000;

// The inputs the search benchmarks share: one graph and one list of start and goal pairs, built
// from fixed seeds so that both searches face the same work on every run.
struct Scene
{
    Tolva_Animation_Layer_Graph m_xGraph;
    std::vector<std::pair<uint16_t, uint16_t>> m_axPairs;
    Scene()
    {
        Tolva_TestLayerGraphs::MakeRandomGraph(m_xGraph, kuStates, kuLinks, 12345u);
        uint32_t uState = 99u;
        for (unsigned int u = 0; u < kuSearches; ++u)
        {
            // A linear congruential step that wraps at 32 bits. The low bits of such a generator
            // repeat quickly, so the low eight are shifted out before the modulo. Start and goal
            // take separate steps and may come out equal.
            uState = uState * 1664525u + 1013904223u;
            uint16_t const uStart = static_cast<uint16_t>((uState >> 8) % kuStates);
            uState = uState * 1664525u + 1013904223u;
            m_axPairs.push_back({uStart, static_cast<uint16_t>((uState >> 8) % kuStates)});
        }
    }
};

Scene const& GetScene()
{
    // Built on the first call and reused by every later one. Each benchmark calls this before its
    // timed loop, so the construction is never measured.
    static Scene const s_xScene;
    return s_xScene;
}

void BM_TransitionSearch(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    // One search object serves all the pairs, so a path length must be read before the next search
    // begins. A failed search adds 0 to the total.
    Tolva_AnimLayer_AStar xSearch;
    for (auto _ : rxState)
    {
        unsigned int uTotal = 0;
        for (auto const& [uStart, uGoal] : rxScene.m_axPairs)
            uTotal += xSearch.Search(rxScene.m_xGraph, uStart, uGoal, {}) ? xSearch.GetPathLength() : 0;
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearches);
}
BENCHMARK(BM_TransitionSearch)->Unit(benchmark::kMillisecond);

// The baseline: textbook Dijkstra, stopping at the goal, with lazy deletion.
void BM_PlainDijkstra(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    Tolva_Animation_Layer_Graph const& rxGraph = rxScene.m_xGraph;
    std::vector<float> afCost(kuStates);
    std::vector<uint16_t> auParent(kuStates);
    using Entry = std::pair<float, uint16_t>;
    for (auto _ : rxState)
    {
        unsigned int uTotal = 0;
        for (auto const& [uStart, uGoal] : rxScene.m_axPairs)
        {
            // Any real path costs far less than 1e30: even one through all 200 states at 4.5 a
            // link stays under 900. The parents need no such reset, because the walk back from the
            // goal only visits states whose parent this search has written.
            std::fill(afCost.begin(), afCost.end(), 1e30f);
            // std::greater turns the queue into a min-heap on cost, with ties going to the lower
            // state number.
            std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> xOpen;
            afCost[uStart] = 0.0f;
            auParent[uStart] = 0xFFFF;
            xOpen.push({0.0f, uStart});
            while (!xOpen.empty())
            {
                auto const [fCost, uNode] = xOpen.top();
                xOpen.pop();
                // A state is pushed again whenever its cost improves, and the older entry stays
                // queued. If a state was pushed at 5.0 and then at 3.0, the 3.0 entry is expanded
                // first and the 5.0 one is dropped here. Exact comparison is right, since the same
                // float went into both the queue and the array.
                if (fCost != afCost[uNode])
                    continue;
                // Link costs are positive, so the first current entry popped for the goal holds
                // its final cost. The walk counts both ends, giving 1 when start and goal are the
                // same state.
                if (uNode == uGoal)
                {
                    for (uint16_t uAt = uNode; uAt != 0xFFFF; uAt = auParent[uAt])
                        ++uTotal;
                    break;
                }
                Tolva_Animation_Layer_State const& rxNode = rxGraph.m_xStates[uNode];
                if (rxNode.m_uFirstLink == 0xFFFF)
                    continue;
                // The link range includes its last index, hence the <= and the separate test above
                // for a state without links.
                for (unsigned int uLink = rxNode.m_uFirstLink; uLink <= rxNode.m_uLastLink; ++uLink)
                {
                    Tolva_Animation_Layer_Link const& rxLink = rxGraph.m_xLinks[uLink];
                    float const fNew = fCost + rxLink.m_fCost;
                    uint16_t const uTarget = static_cast<uint16_t>(rxLink.m_iTarget);
                    if (fNew < afCost[uTarget])
                    {
                        afCost[uTarget] = fNew;
                        auParent[uTarget] = uNode;
                        xOpen.push({fNew, uTarget});
                    }
                }
            }
        }
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearches);
}
BENCHMARK(BM_PlainDijkstra)->Unit(benchmark::kMillisecond);
// Replaces the handler's update with planning alone: it picks a new property value, has the layer
// system plan towards it, then marks the goal as reached. It reports an animation although it sets
// none.
class PlanningHandler final : public Tolva_Animation_Layer_Handler
{
public:
    explicit PlanningHandler(int16_t iFirst) : m_iValue(iFirst) {}
    bool IsActive() const override { return true; }
    bool HasAnimation() const override { return true; }
    void Update() override
    {
        // Keeps the value within 0 to 199; from 0 it runs 11, 18, 77. No value maps to itself
        // under this step, so every frame asks for a different state from the last.
        m_iValue = static_cast<int16_t>((m_iValue * 37 + 11) % kuStates);
        Tolva_AnimLayer_AStar::Context xContext;
        xContext.m_piPropertyValues = &m_iValue;
        xContext.m_uNumPropertyValues = 1;
        Tolva_Animation_Layer_System::UpdateAnimationLayerData(m_xData, xContext);
        // Arrive at once so that the next frame plans from the goal.
        m_xData.m_auStates[1] = m_xData.GetDesired();
    }
    int16_t m_iValue;
    Tolva_Animation_Layer_Data m_xData;
};

void BM_LayerUpdate512(benchmark::State& rxState)
{
    unsigned int uThreads = static_cast<unsigned int>(rxState.range(0));
    if (!uThreads)
    {
        // All the cores this process may run on (taskset), not the machine's.
        cpu_set_t xSet;
        CPU_ZERO(&xSet);
        // Passing 0 asks about the calling thread. A process held to four cores gets four here; if
        // the call fails, one thread is used.
        uThreads = sched_getaffinity(0, sizeof(xSet), &xSet) == 0 ? static_cast<unsigned int>(CPU_COUNT(&xSet)) : 1u;
    }
    // The library may call this function several times while it settles on an iteration count, so
    // everything set up here is torn down again at the end.
    Tolva_Task_System::InitialiseForHardwareThreads(uThreads);
    Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 0);
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(GetScene().m_xGraph);
    Tolva_Animation_Layer_Graph& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[0];
    rxGraph.m_xLookupTable.m_xKeys.PushBack({0x1u, 0, static_cast<int>(kuStates - 1)});
    rxGraph.m_xLookupTable.m_xStorage.CreateTable(kuStates, true);
    // Entry u holds state u, so the handlers' property values can be read directly as state
    // numbers.
    for (uint16_t u = 0; u < kuStates; ++u)
        rxGraph.m_xLookupTable.m_xStorage.SetTableState(u, u);
    std::vector<std::unique_ptr<PlanningHandler>> axHandlers;
    for (unsigned int u = 0; u < 512; ++u)
        axHandlers.push_back(std::make_unique<PlanningHandler>(static_cast<int16_t>(u % kuStates)));
    for (auto _ : rxState)
    {
        for (auto const& pxHandler : axHandlers)
            Tolva_Animation_Layer_System::AddToUpdateList(pxHandler.get());
        Tolva_Animation_Layer_System::Update();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * 512);
    Tolva_Animation_Layer_System::Shutdown();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
// 0: one thread per core of the affinity mask.
BENCHMARK(BM_LayerUpdate512)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
// An owner whose one property picks the layer's state.
class PropertyOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity is a virtual base, so this most derived class has to initialise it itself.
    explicit PropertyOwner(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    // Gives the same value whichever property is asked for.
    bool GetPropertyValue(unsigned int, unsigned int& ruValue) const override
    {
        ruValue = m_uValue;
        return true;
    }
    unsigned int m_uValue = 0;
};

// The handler is given pointers to the other two members, so an entity must stay at one address;
// the benchmark holds each through a unique_ptr. Members are destroyed in reverse order, so the
// handler goes before the owner and animation it was given.
struct PlayingEntity
{
    explicit PlayingEntity(unsigned int uGuid, Tolva_Hierarchy_Skin const* pxSkin) : m_xOwner(uGuid), m_xAnimation(pxSkin)
    {
        m_xHandler.GetFullBodyData().SetOwner(&m_xOwner);
        m_xHandler.SetAnimation(&m_xAnimation, 0);
        m_xHandler.Initialise();
    }
    PropertyOwner m_xOwner;
    Tolva_Animation m_xAnimation;
    Tolva_Animation_Layer_Handler m_xHandler;
};

void BM_HandlerFrame512(benchmark::State& rxState)
{
    unsigned int uThreads = static_cast<unsigned int>(rxState.range(0));
    if (!uThreads)
    {
        cpu_set_t xSet;
        CPU_ZERO(&xSet);
        uThreads = sched_getaffinity(0, sizeof(xSet), &xSet) == 0 ? static_cast<unsigned int>(CPU_COUNT(&xSet)) : 1u;
    }
    Tolva_Task_System::InitialiseForHardwareThreads(uThreads);
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 0);
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(GetScene().m_xGraph);
    Tolva_Animation_Layer_Graph& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[0];
    rxGraph.m_xName = "BenchBody";
    rxGraph.m_uNameHash = Tolva_GetHashID("BenchBody");
    rxGraph.m_xLookupTable.m_xKeys.PushBack({0x1u, 0, static_cast<int>(kuStates - 1)});
    rxGraph.m_xLookupTable.m_xIndices.PushBack({0x1u, 0, 0});
    rxGraph.m_xLookupTable.m_xStorage.CreateTable(kuStates, true);
    for (uint16_t u = 0; u < kuStates; ++u)
    {
        rxGraph.m_xLookupTable.m_xStorage.SetTableState(u, u);
        std::string const xName = "bench_layer_clip_" + std::to_string(u);
        Tolva_TestClip xBuilder;
        // Two tracks, one for each bone of the two-bone skin created below.
        for (int b = 0; b < 2; ++b)
            xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        if (Tolva_Animation_System::NewAnimation(xName.c_str(), pxClip))
            xBuilder.BuildInto(*pxClip, false, 1.0f);
        // The hash is taken from the same string the clip was registered under, which is what ties
        // state u to its own clip.
        rxGraph.m_xStates[u].m_uContentHash = Tolva_GetHashID(xName.c_str());
    }
    // Runs once the lookup table, the clips and the states' content hashes are all filled in, and
    // before any handler is initialised.
    Tolva_Animation_Layer_System::PostLoadInitialise();
    Tolva_TestSkin const xSkin(2);
    std::vector<std::unique_ptr<PlayingEntity>> axEntities;
    for (unsigned int u = 0; u < 512; ++u)
        axEntities.push_back(std::make_unique<PlayingEntity>(5000 + u, &xSkin));
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        for (auto const& pxEntity : axEntities)
            Tolva_Animation_Layer_System::AddToUpdateList(&pxEntity->m_xHandler);
        Tolva_Animation_Layer_System::Update();
        // Stepping the timers and changing the properties stand in for the rest of a game frame
        // and stay out of the measurement.
        rxState.PauseTiming();
        ++uFrame;
        for (unsigned int u = 0; u < axEntities.size(); ++u)
        {
            axEntities[u]->m_xAnimation.UpdateTimers(1.0f / 30.0f, true);
            // Runs on frames 8, 16 and so on. All owners start at 0, and adding u separates them:
            // the first change takes owner 0 to 11 and owner 1 to 12.
            if ((uFrame & 7u) == 0)
                axEntities[u]->m_xOwner.m_uValue = (axEntities[u]->m_xOwner.m_uValue * 37u + 11u + u) % kuStates;
        }
        rxState.ResumeTiming();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * 512);
    // The entities must go while the systems are still up; left to the end of the function, they
    // would be destroyed after the shutdowns below.
    axEntities.clear();
    Tolva_Animation_Layer_System::Shutdown();
    Tolva_Animation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
// Wall time is what counts here, since the work is spread over threads whose CPU time the main
// thread's clock does not include.
BENCHMARK(BM_HandlerFrame512)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace bench_animation_layers

BENCHMARK_MAIN();
