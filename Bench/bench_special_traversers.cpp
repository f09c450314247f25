// The actor movement's special-link detection: 1,000 walking actor
// movements (each with its actor brain) on a 128 x 64 grid of 1 m cells,
// each 0.8 m along its own 8-point row of waypoints; 5% have a special link
// (waypoint flag 0x100, link flag 0x200, move type 27 or 1) from their
// second point to their third. One timed iteration asks every movement's
// look-ahead, ladder, environment-hook and flinch traversers ShouldStart
// (the actor facts come from installed neighbours: walking, 2.5 m/s
// animation speed, no flinch).
//   Traversers: the four ShouldStart calls;
//   Hand loop:  the same brain position, nearest-point look-ups on the
//               same paths and the same waypoint, link and move-type
//               look-ups, written out directly;
//   Floor:      the hand loop reaching the movement through each traverser
//               object's owner, as any four such objects must.
// One thread. Target: Traversers within 1.2x of the hand loop.
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bench_special_traversers
{
constexpr unsigned int kuWidth = 128;
constexpr unsigned int kuHeight = 64;
constexpr unsigned int kuAgents = 1000;
constexpr unsigned int kuCells = 8;
constexpr unsigned int kuSpecialEvery = 20;
constexpr float kfAlong = 0.8f;
constexpr float kfAnimSpeed = 2.5f;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    Tolva_Vector_3 m_xPosition;
    unsigned int m_uGuid;
};

// Every actor walks, its animation at 2.5 m/s; nobody flinches.
class Walking : public ZT_LinkTraverser_Neighbours
{
public:
    bool GetActor(Kovo_Project_Brain const&, Actor& rxOut) const override
    {
        rxOut.bServer = true;
        rxOut.iSpeed = kiSpeedWalk;
        rxOut.fHealth = 100.0f;
        return true;
    }
    bool IsPlayingStartTransition(Kovo_Project_Brain const&) const override { return false; }
    bool IsPlayingDressing(Kovo_Project_Brain const&) const override { return false; }
    bool IsClientFlinching(Kovo_Project_Brain const&) const override { return false; }
    bool GetAnimVelocity(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = Tolva_Vector_3(kfAnimSpeed, 0.0f, 0.0f);
        return true;
    }
    bool HasTuning() const override { return false; }
};

struct Agent
{
    std::unique_ptr<Owner> pxOwner;
    std::unique_ptr<Kovo_Project_Brain> pxBrain;
    std::unique_ptr<ZT_Behaviour_Movement> pxMove;
};

struct Scene
{
    Walking xWorld;
    std::vector<Agent> axAgents;
    Tolva_Navigation::FromToPathFindFunctor xSearch;
    Scene()
    {
        ZT_LinkTraverser_Neighbours::Install(&xWorld);
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(kuWidth, kuHeight);
        ZT_LockSpace::Initialise();
        Tolva_AI_NavVertex* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
        for (unsigned int u = 0; u < kuAgents; ++u)
        {
            unsigned int const uFrom = (u / kuHeight) * kuCells + kuWidth * (u % kuHeight);
            unsigned int const uTo = uFrom + kuCells - 1;
            if (u % kuSpecialEvery == 0)
            {
                pxWaypoints[uFrom + 1].m_usFlags = 0x100;
                Tolva_AI_Navigation_System::GetWaypointLink(uFrom + 1, uFrom + 2)->m_usFlags = 0x200;
                ZT_AttractorWaypointRecord xRecord;
                xRecord.uLookUpID = ZT_AttractorWaypointData::GetUniqueLookUpID(uFrom + 1, uFrom + 2);
                xRecord.iMoveType = (u / kuSpecialEvery) % 2 ? 27 : 1;
                xRecord.uBlueprintHash = 1;
                ZT_Navigation_System::Test_AttractorWaypointData().Insert(xRecord);
            }
            Agent xAgent;
            xAgent.pxOwner = std::make_unique<Owner>(20000 + u);
            Tolva_AI_NavVertex const& rxStart = pxWaypoints[uFrom];
            Tolva_Vector_3 const xStart(rxStart.m_afPosition[0], 0.0f, rxStart.m_afPosition[2]);
            Tolva_AI_NavVertex const& rxEnd = pxWaypoints[uTo];
            Tolva_Vector_3 const xEnd(rxEnd.m_afPosition[0], 0.0f, rxEnd.m_afPosition[2]);
            xAgent.pxOwner->m_xPosition = xStart + Tolva_Vector_3(kfAlong, 0.0f, 0.0f);
            xAgent.pxBrain = std::make_unique<Kovo_Project_Brain>(xAgent.pxOwner.get());
            xAgent.pxMove = std::make_unique<ZT_Behaviour_Movement>(*xAgent.pxBrain);
            xSearch.SetFromToPosAndWPID(xStart, static_cast<uint16_t>(uFrom), xEnd, static_cast<uint16_t>(uTo));
            xAgent.pxMove->FindPath(&xSearch, nullptr);
            xAgent.pxMove->SetCurrentPathPoint(xAgent.pxMove->GetRefinedPathToEdit().GetHead());
            axAgents.push_back(std::move(xAgent));
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// Runs xPerActor over every actor in each timed iteration, summing the
// starts it counts.
template <class PerActor>
void RunActors(benchmark::State& rxState, PerActor xPerActor)
{
    Scene& rxScene = GetScene();
    unsigned int uStarts = 0;
    for (auto _ : rxState)
    {
        uStarts = 0;
        for (Agent& rxAgent : rxScene.axAgents)
            uStarts += xPerActor(rxScene, rxAgent);
        benchmark::DoNotOptimize(uStarts);
    }
    rxState.counters["starts"] = static_cast<double>(uStarts);
}

void BM_Traversers(benchmark::State& rxState)
{
    RunActors(rxState, [](Scene&, Agent& rxAgent) {
        ZT_Behaviour_Movement& rxMove = *rxAgent.pxMove;
        unsigned int uStarts = rxMove.GetFlinchTraverser().ShouldStart() ? 1u : 0u;
        rxMove.GetLookAheadTraverser().ShouldStart();
        uStarts += rxMove.GetLadderTraverser().ShouldStart() ? 1u : 0u;
        uStarts += rxMove.GetEnvHookTraverser().ShouldStart() ? 1u : 0u;
        return uStarts;
    });
}
BENCHMARK(BM_Traversers)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The hand loop.

bool IsSpecial(Tolva_Navigation::PathElt const* pxElt, unsigned short usLinkFlags)
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(pxElt->m_xData.m_usWaypoint);
    if (!pxWaypoint || !(pxWaypoint->m_usFlags & 0x100) || !pxElt->m_pNext)
        return false;
    Tolva_AI_NavConnection const* const pxLink =
        Tolva_AI_Navigation_System::GetWaypointLink(pxElt->m_xData.m_usWaypoint, pxElt->m_pNext->m_xData.m_usWaypoint);
    return pxLink && (pxLink->m_usFlags & usLinkFlags);
}

int MoveTypeOf(Tolva_Navigation::PathElt const* pxElt)
{
    return ZT_Navigation_System::GetAttractorWaypointData().GetMoveTypeFromWPLookUpID(
        ZT_AttractorWaypointData::GetUniqueLookUpID(pxElt->m_xData.m_usWaypoint, pxElt->m_pNext->m_xData.m_usWaypoint));
}

// The first special point up to and including pxBound.
Tolva_Navigation::PathElt const* FindSpecial(Tolva_Navigation::PathElt const* pxFrom, Tolva_Navigation::PathElt const* pxBound,
                                             unsigned short usLinkFlags)
{
    for (Tolva_Navigation::PathElt const* pxElt = pxFrom; pxElt; pxElt = pxElt->m_pNext)
    {
        if (IsSpecial(pxElt, usLinkFlags))
            return pxElt;
        if (pxElt == pxBound)
            break;
    }
    return nullptr;
}

Tolva_Navigation::PathElt const* Reach(Tolva_Navigation::PathElt const* pxFrom, Tolva_Vector_3 const& rxAt, float fAhead)
{
    Tolva_Vector_3 xOut;
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxReached = nullptr;
    return Tolva_Navigation::GetNearestPositionOnPath(pxFrom, rxAt, fAhead, xOut, bEnd, &pxReached) ? pxReached : nullptr;
}

// One actor's hand-written checks from its current path point: how many
// starts they find.
[[gnu::always_inline]] inline unsigned int HandStarts(Kovo_Project_Brain const& rxBrain, Tolva_Navigation::PathElt const* pxCurrent,
                                                      Walking const& rxWorld)
{
    unsigned int uStarts = 0;
    uStarts += rxWorld.IsPlayingDressing(rxBrain) || rxWorld.IsClientFlinching(rxBrain) ? 1u : 0u;
    Tolva_Vector_3 xAt;
    rxBrain.GetPosition(xAt, 0);
    Tolva_Navigation::PathElt const* const pxBound = Reach(pxCurrent, xAt, 1.5f);
    Tolva_Navigation::PathElt const* const pxAhead = pxBound ? FindSpecial(pxCurrent, pxBound, 0x600) : nullptr;
    int const iMove = pxAhead ? MoveTypeOf(pxAhead) : 0;
    if (iMove == 27)
    {
        Tolva_Navigation::PathElt const* const pxStart = FindSpecial(pxCurrent, Reach(pxCurrent, xAt, 0.45f), 0x600);
        uStarts += pxStart && MoveTypeOf(pxStart) == 27 && Reach(pxCurrent, xAt, 0.45f) == pxStart ? 1u : 0u;
    }
    else if (iMove == 1)
    {
        Tolva_Navigation::PathElt const* const pxStart = FindSpecial(pxCurrent, Reach(pxCurrent, xAt, 1.0f), 0x200);
        Tolva_Vector_3 xVelocity;
        rxWorld.GetAnimVelocity(rxBrain, xVelocity);
        float const fAhead = std::clamp(xVelocity.Magnitude() * 0.4f, 1.0f, 4.0f);
        uStarts += pxStart && MoveTypeOf(pxStart) != 27 && Reach(pxCurrent, xAt, fAhead) == pxStart ? 1u : 0u;
    }
    return uStarts;
}

void BM_HandLoop(benchmark::State& rxState)
{
    RunActors(rxState, [](Scene& rxScene, Agent& rxAgent) {
        return HandStarts(*rxAgent.pxBrain, rxAgent.pxMove->GetCurrentPathPoint(), rxScene.xWorld);
    });
}
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMicrosecond);

// The floor: the hand loop as four traverser objects must run it, each
// reaching the movement through the owner it holds (the look-ahead's path
// point, the ladder's and flinch's flags, the hook's owner).
void BM_Floor(benchmark::State& rxState)
{
    RunActors(rxState, [](Scene& rxScene, Agent& rxAgent) {
        ZT_Behaviour_Movement& rxMove = *rxAgent.pxMove;
        auto const* const pxLadderOwner = static_cast<ZT_Behaviour_Movement const*>(rxMove.GetLadderTraverser().GetOwner());
        auto const* const pxFlinchOwner = static_cast<ZT_Behaviour_Movement const*>(rxMove.GetFlinchTraverser().GetOwner());
        Kovo_Behaviour_Movement const* const pxHookOwner = rxMove.GetEnvHookTraverser().GetOwner();
        benchmark::DoNotOptimize(pxHookOwner);
        unsigned int const uFlags = pxLadderOwner->IsLadderActive() || pxFlinchOwner->IsStopRequested() ? 1u : 0u;
        Tolva_Navigation::PathElt const* const pxCurrent = rxMove.GetLookAheadTraverser().GetOwner()->GetCurrentPathPoint();
        return uFlags + HandStarts(*rxAgent.pxBrain, pxCurrent, rxScene.xWorld);
    });
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
} // namespace bench_special_traversers

BENCHMARK_MAIN();
