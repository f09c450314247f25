// Level-logic entities over 10,000 run-time entities, each next to a plain
// baseline doing the same work on a std::vector of structs (one thread on
// both sides):
//   UpdateMixed: one entity update pass over a third each of look-at
//   triggers (sampling phase, look timer, trigger test), console-variable
//   entities watching a bool variable for edges (the variable found by its
//   name hash through the client half, as the entity does) and flow graph
//   blocks whose graph waits in a pause node; vs one switch over structs
//   holding the same fields, the variable's storage and three node states.
//   LookAtChecks: one sample of every look-at client half against one
//   camera (distance, field-of-view scaling, view cone, facing), vs the same
//   vector maths over structs.
// Run pinned: taskset -c 5-6 build/bench/Bench/bench_level_logic --benchmark_repetitions=3
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kCount = 10000;
// One frame at 30 updates a second. The baseline advances its clock and timers by it, and the
// world's game time is set to it once.
constexpr float kStep = 1.0f / 30.0f;

bool AnyMessage(Tolva_Message const*) { return true; }

class BenchPlayer final : public Tolva_Entity_Player
{
public:
    // Tolva_Entity is a virtual base, so the most derived class has to construct it. The arguments
    // are repeated to keep both calls in agreement.
    BenchPlayer() : Tolva_Entity(9, 1000u), Tolva_Entity_Player(9, 1000u, false) {}
};

// Sets up the engine services that the entities use. The systems come up before the player, which
// is an entity, and the camera count is set before camera 0 is filled in and selected.
struct World
{
    World()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_System::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
        Tolva_Network::SetReadyForMessages(true);
        Tolva_Camera::SetNumberOfCameras(1);
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
        rxCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxCamera.m_xOrientation = Tolva_Matrix_3x3();
        Tolva_Camera::SelectCamera(0);
        Tolva_TimersTestAccess::SetGameTime(kStep);
        static BenchPlayer s_xPlayer;
    }
};

// The benchmark library may call a benchmark function several times, and the local static makes
// sure the world is set up only once.
void EnsureWorld()
{
    static World s_xWorld;
}

// The point of look-at i: spread over a half space ahead of the camera, so
// that about half of them pass each test.
Tolva_Vector_3 PointOf(unsigned int u)
{
    // One degree per index, turned into radians, while the distance cycles through 2 to 14. Index
    // 90 gives 90 % 13 = 12, so a distance of 14 along x and almost 0 along z.
    float const fAngle = static_cast<float>(u % 360) * 0.0174533f;
    float const fDistance = 2.0f + static_cast<float>(u % 13);
    return {std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance};
}

// The entities belong to the entity system (DestroyAllEntities).
void MakeMixed()
{
    // The kinds alternate by u % 3, giving 3,334 look-at triggers and 3,333 of each other kind.
    // The baseline uses the same order, so both sides meet the same pattern of branches.
    for (unsigned int u = 0; u < kCount; ++u)
    {
        unsigned int const uGuid = 20000000u + u;
        switch (u % 3)
        {
        case 0:
        {
            auto* const pxLookAt = new Tolva_ServerEntity_LookAtTrigger(Tolva_ServerEntity_LookAtTrigger::kusClassID, uGuid);
            Tolva_ServerEntity_LookAtTrigger::Settings xSettings;
            xSettings.uMode = 2;   // no client half: the server side alone
            xSettings.fLookTime = 0.5f;
            pxLookAt->SetSettings(xSettings);
            pxLookAt->SetEntityActive(true);
            break;
        }
        case 1:
        {
            auto* const pxServer = new Tolva_ServerEntity_ConsoleVar(Tolva_ServerEntity_ConsoleVar::kusClassID, uGuid);
            // The client half has the same identifier as its server half. Each pair watches a
            // variable of its own, because the index is part of the name.
            auto* const pxClient = new Tolva_ClientEntity_ConsoleVar(uGuid);
            pxClient->ChangeVarName(("Bench.Flag" + std::to_string(u)).c_str(), Tolva_ClientEntity_ConsoleVar::TYPE_BOOL);
            pxServer->SetEntityActive(true);
            break;
        }
        default:
        {
            auto* const pxBlock = new Tolva_ServerEntity_FlowGraphBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, uGuid);
            Tolva_FlowGraph& rxGraph = *pxBlock->GetGraph();
            auto* const pxPause =
                static_cast<Tolva_FlowGraph_PauseNode*>(rxGraph.GetNode(rxGraph.CreateNode(Tolva_FlowGraph_PauseNode::kuTypeHash)));
            // The duration is long enough for the node to be still waiting on every update.
            pxPause->SetDuration(1e9f, false);
            Tolva_FlowGraph_Node* const pxStart = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
            // The start node's existing outputs are removed first, so that the only path is start,
            // pause, end.
            pxStart->ClearOutputs();
            pxStart->AddOutput(pxPause);
            pxPause->AddOutput(rxGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
            pxBlock->SetEntityActive(true);
            // Triggering comes last, once the graph is wired and the entity active, and it sends
            // the graph into the pause that the timed updates then poll.
            pxBlock->OnTrigger();
            break;
        }
        }
    }
}

// One struct serves all three kinds: iKind selects the group of fields that the switch works on,
// and the others lie idle.
struct PlainMixed
{
    int iKind;
    // Look-at.
    float fPhase;
    float fLookTimer;
    float fLookTime;
    // The count as last sampled. The tests use this copy, which is refreshed from iTotal only when
    // the phase runs out.
    int iSnapshot;
    int iTotal;
    int iRequired;
    // Bit 4 refills the look timer while too few are looking, and bit 16 records that the trigger
    // is on.
    unsigned int uFlags;
    // Console variable.
    bool* pbVar;
    bool bLast;
    // Flow graph: three node states and the pause node's start time.
    int aiState[3];
    float fStarted;
};

void BM_UpdateMixed_Entities(benchmark::State& state)
{
    EnsureWorld();
    MakeMixed();
    for (auto _ : state)
        Tolva_Entity_System::Update();
    Tolva_Entity_System::DestroyAllEntities();
}
BENCHMARK(BM_UpdateMixed_Entities);

void BM_UpdateMixed_Vector(benchmark::State& state)
{
    std::vector<PlainMixed> xItems(kCount);
    // The trailing parentheses set every flag to false. A bool array is used because each item
    // keeps a pointer to its flag, which std::vector<bool> could not supply.
    std::unique_ptr<bool[]> pbVars(new bool[kCount]());
    for (unsigned int u = 0; u < kCount; ++u)
    {
        PlainMixed& r = xItems[u];
        // The total is 0 and one looker is required, so look-at items keep sampling and refilling
        // their timers without firing. Of the three node states, only the last is 3, the waiting
        // one.
        r = PlainMixed{static_cast<int>(u % 3), 0.1f, 0.0f, 0.5f, 0, 0, 1, 0x0C, &pbVars[u], false, {0, 0, 3}, 0.0f};
    }
    unsigned int uEvents = 0;
    float fNow = 0.0f;
    for (auto _ : state)
    {
        fNow += kStep;
        for (PlainMixed& r : xItems)
        {
            switch (r.iKind)
            {
            case 0:
                r.fPhase -= kStep;
                if (r.fPhase < 0.0f)
                {
                    // Adding the period, and not assigning it, carries the overshoot into the next
                    // one. At 1/30 a step, a sample is taken about every six steps.
                    r.fPhase += 0.2f;
                    r.iSnapshot = r.iTotal;
                }
                if (r.iSnapshot >= r.iRequired)
                    r.fLookTimer -= kStep;
                else if (r.uFlags & 4u)
                    r.fLookTimer = r.fLookTime;
                // The event is raised on the change only: bit 16 blocks a repeat while the
                // condition holds, and the branch below clears it and counts once more when the
                // condition ends.
                if (!(r.uFlags & 16u) && r.iSnapshot >= r.iRequired && r.fLookTimer <= 0.0f)
                {
                    r.uFlags |= 16u;
                    ++uEvents;
                }
                else if ((r.uFlags & 16u) && (r.iSnapshot < r.iRequired || r.fLookTimer > 0.0f))
                {
                    r.uFlags &= ~16u;
                    ++uEvents;
                }
                break;
            case 1:
                if (*r.pbVar != r.bLast)
                {
                    r.bLast = *r.pbVar;
                    ++uEvents;
                }
                break;
            default:
                for (int& iState : r.aiState)
                    if (iState == 3 && fNow - r.fStarted >= 1e9f)
                        iState = 0;
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uEvents);
}
BENCHMARK(BM_UpdateMixed_Vector);

void BM_LookAtChecks_Entities(benchmark::State& state)
{
    EnsureWorld();
    std::vector<Tolva_ClientEntity_LookAtTrigger*> xClients;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        // The server half exists only to write its settings as create data. The client half is
        // then set up from a message carrying those bytes, and the server goes at the end of each
        // turn.
        Tolva_ServerEntity_LookAtTrigger xServer(Tolva_ServerEntity_LookAtTrigger::kusClassID, true);
        Tolva_ServerEntity_LookAtTrigger::Settings xSettings;
        xSettings.xPosition = PointOf(u);
        xSettings.xDirection = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        xSettings.fFacingThreshold = 0.5f;
        xServer.SetSettings(xSettings);
        unsigned char aucData[Tolva_ServerEntity_LookAtTrigger::kuCreateDataBytes];
        xServer.WriteCreateData(aucData);
        auto* const pxClient = new Tolva_ClientEntity_LookAtTrigger(Tolva_ClientEntity_LookAtTrigger::kusClassID, 30000000u + u);
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
        xMessage.pData = aucData;
        xMessage.uDataSize = sizeof aucData;
        pxClient->HandleMessage(&xMessage);
        xClients.push_back(pxClient);
    }
    int iLookers = 0;
    for (auto _ : state)
    {
        for (Tolva_ClientEntity_LookAtTrigger const* pxClient : xClients)
            iLookers += pxClient->CountLookers();
        benchmark::ClobberMemory();
    }
    // The sum covers all iterations, so it is divided by their number. The result is lookers per
    // pass, to be compared with the same counter of the vector version.
    state.counters["lookers"] = benchmark::Counter(iLookers, benchmark::Counter::kAvgIterations);
    Tolva_Entity_System::DestroyAllEntities();
}
BENCHMARK(BM_LookAtChecks_Entities);

struct PlainLookAt
{
    Tolva_Vector_3 xPoint;
    Tolva_Vector_3 xDirection;
    float fMax;
    float fMin;
    // Lowest and highest cosine allowed between the camera's forward vector and the direction to
    // the point. The lower limit of 0.866 corresponds to about 30 degrees.
    float afRange[2];
    float fFacing;
};

void BM_LookAtChecks_Vector(benchmark::State& state)
{
    EnsureWorld();
    std::vector<PlainLookAt> xItems;
    for (unsigned int u = 0; u < kCount; ++u)
        xItems.push_back(PlainLookAt{PointOf(u), Tolva_Vector_3(0.0f, 0.0f, -1.0f), 10.0f, 0.0f, {0.866f, 1.0f}, 0.5f});
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    int iLookers = 0;
    for (auto _ : state)
    {
        for (PlainLookAt const& r : xItems)
        {
            Tolva_Vector_3 d = r.xPoint - rxCamera.m_xPosition;
            float const fDistance = d.Magnitude();
            // A point exactly at the camera has no direction. Its vector stays zero, the cosine
            // becomes 0, and the view cone test rejects it.
            if (fDistance != 0.0f)
                d *= 1.0f / fDistance;
            // The distance limits are divided by this scale, so a narrower view reaches further:
            // at a scale of 0.5 the maximum of 10 becomes 20.
            float const fScale = 2.0f * rxCamera.m_fHalfVerticalFOV * 0.9758202f;
            if (fDistance > r.fMax / fScale || fDistance < r.fMin / fScale)
                continue;
            Tolva_Vector_3 xForward;
            rxCamera.GetForwardVector(xForward, false);
            float const c = xForward.Dot(d);
            if (c < r.afRange[0] || c > r.afRange[1])
                continue;
            // The trigger's direction must point back towards the camera. With a direction of (0,
            // 0, -1) the left side is simply d.z, so a point 20 degrees off the z axis gives 0.94
            // and passes the 0.5 limit.
            if (-r.xDirection.Dot(d) < r.fFacing)
                continue;
            ++iLookers;
        }
        benchmark::ClobberMemory();
    }
    state.counters["lookers"] = benchmark::Counter(iLookers, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookAtChecks_Vector);
} // namespace

BENCHMARK_MAIN();
