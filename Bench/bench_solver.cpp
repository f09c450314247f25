// The island solver, at 90 Hz.
//
// Solver rows: two stacked scenes that stand, each one island on a floor of
// 24 x 24 unit quads: /0 the sample level's pyramid (10 layers, 385 unit
// boxes, faces touching, the bottom layer on the floor) and /1 the same
// pyramid of 15 layers (1,240 boxes). Each scene's contacts are recorded
// once, at its second step, as the island solver is handed them: every pair
// contact its pairings hand the solver and every environment contact of the
// bodies' fresh clusters, with the block size the island's solve asks for.
// Each side then solves that same set for one step:
//   Solver setup+solve: the block taken and grown as an island's solve
//                  grows it (Tolva_Physics_Solver::HoldBlockForPack with the
//                  recorded need), solver bodies appended, every pair contact
//                  appended as a pairing appends it (each body found by its
//                  state), the environment contacts, the three-quarter rule
//                  after each, then Reference_SolveAllContacts (20
//                  iterations, position passes, write-back); the counters
//                  say how many records went in (the whole island);
//   Solver solve:  Reference_SolveAllContacts alone on the set-up block;
//   Solver floor:  what no solve of these records can skip: each record read
//                  whole and its bodies' velocities read and written once per
//                  iteration (20), with adds alone (the memory traffic);
//   Bullet solver: btSequentialImpulseConstraintSolver::solveGroup on the
//                  same bodies and points (a manifold per pair and per body
//                  against the floor, at most four points each), 20
//                  iterations, two friction directions per point, no warm
//                  start, split impulse on.
// Every solver row carries "standing": the boxes within 0.1 of where they
// were put after 90 steps of that side's whole world (the engine's
// Tolva_Physics_System on one worker, Bullet's btDiscreteDynamicsWorld),
// bodies kept awake on both.
//
// Whole steps: Engine step (pyramid) is the engine's fixed step of the
// 1,240-box pyramid of turned boxes sunk 0.01 into their neighbours (it does
// not stand: a load test of a collapsing pile), beside Bullet step
// (pyramid), Bullet's world stepping the same boxes on the same floor (its
// own broad phase, contacts and solver, 20 iterations, its defaults else).
//
// Stacks: 16 x 16 stacks of 5 boxes on the floor, 256 islands that each fit
// a block, settled for 30 steps first. Bodies on both sides are kept awake:
//   Engine step/N: Tolva_Physics_System's fixed step (bodies' motion, broad
//                  phase, pairings, contact generation, solver) on a pool of N
//                  workers, the step's caller helping with its queues as it
//                  waits (/1 runs on the caller alone: one worker runs tasks
//                  inline). /3 is the program's own pool on four processors
//                  (a worker fewer than the processors, the caller the
//                  fourth thread); /4 runs five threads, so on four cores one
//                  of them always waits for a processor;
//   Engine step floor/N: the same steps on a pool of N workers, each step
//                  timed by the step's own clock (Tolva_Physics_StepTimes):
//                  the row's time is what no number of workers takes below,
//                  the step's serial part (all it does on its own thread
//                  besides the parts its passes share out) plus its largest
//                  island's own set-up and solve (less its wait for pair
//                  tests worked out on the workers). /1 times them with
//                  everything on the caller, /3 on the program's own pool
//                  (its serial stages then read what the workers wrote);
//                  counters: serial_us, island_us (the largest island),
//                  shared_us (the shared parts' time on the step's thread),
//                  step_us (the whole step);
//   Bullet stacks: btDiscreteDynamicsWorld::stepSimulation of the same stacks
//                  on the same floor (one thread, 20 iterations).
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_CPU.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Bench/bench_BoxPyramid.h"
#include "Bench/bench_EnvironmentMesh.h"
#include "Bench/bench_RandomShapes.h"

#include "Bench/bench_BulletWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace bench_solver
{
using Body = Tolva_Physics_RigidBodyInstance;
using AV = Tolva_AVector3;

constexpr float kfStep = 1.0f / 90.0f;
constexpr float kfFloorDepth = 0.02f;   // of the pyramid's bottom layer
constexpr unsigned int kuNoBody = 0xFFFFFFFFu;

const bench_EnvironmentMesh::Quads& GetPyramidFloor()
{
    static const bench_EnvironmentMesh::Quads ls_xFloor = bench_EnvironmentMesh::MakeFloor(12);
    return ls_xFloor;
}

const std::vector<Tolva_OBB>& GetPyramidBoxes()
{
    static const std::vector<Tolva_OBB> ls_axBoxes = []
    {
        bench_RandomShapes xRandom(59u);
        return bench_BoxPyramid::MakeTurnedBoxes(xRandom, kfFloorDepth - 0.5f, -1.0f);
    }();
    return ls_axBoxes;
}

// A clean world (started when bStart is set: the step's task queues, the
// solver's blocks) with the floor installed and the boxes as awake bodies.
std::vector<Body*> MakeWorld(const bench_EnvironmentMesh::Quads& rxFloor, const std::vector<Tolva_OBB>& rxBoxes,
                             bool bStart)
{
    Body::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    if (bStart)
        Tolva_Physics_System::Initialise();
    bench_EnvironmentMesh::Install(rxFloor);
    std::vector<Body*> apxBodies = bench_BoxPyramid::MakeBodies(rxBoxes);
    for (Body* pxBody : apxBodies)
    {
        pxBody->WakeUp();
        pxBody->ZeroMomentum();
        pxBody->MoveBase();   // the mesh's previous vertices where it stands
    }
    return apxBodies;
}

void EmptyWorld(bool bStarted)
{
    if (bStarted)
        Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Body::Test_Reset();
}

// One fixed step of the world with every body kept awake, as Bullet's are
// (DISABLE_DEACTIVATION): the body's touched-by-an-awake-body flag lasts a
// step only (the step's moves clear it), so a still body would fall asleep
// after its sleep delay and the steps after that would skip its solve. Each
// body's sleep clock is started again after the step instead.
void StepAwake(const std::vector<Body*>& rapxBodies)
{
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, kfStep);
    Tolva_Physics_System::LateUpdateStart();
    Tolva_Physics_System::LateUpdateEnd();
    for (Body* pxBody : rapxBodies)
        pxBody->WakeUp();
}

// --- The standing scenes ---

// The sample level's pyramid of uLayers: unit boxes with faces touching,
// the bottom layer standing on the floor (y = 0, up is -y).
std::vector<Tolva_OBB> MakeStandingPyramid(unsigned int uLayers)
{
    std::vector<Tolva_OBB> axBoxes;
    for (unsigned int uLayer = 0; uLayer < uLayers; ++uLayer)
    {
        const unsigned int uSide = uLayers - uLayer;
        const float fOrigin = -0.5f * float(uSide - 1);
        for (unsigned int i = 0; i < uSide; ++i)
            for (unsigned int j = 0; j < uSide; ++j)
            {
                Tolva_OBB xBox;
                xBox.halfExtents = AV(0.5f, 0.5f, 0.5f);
                xBox.centre = AV(fOrigin + float(i), -0.5f - float(uLayer), fOrigin + float(j));
                axBoxes.push_back(xBox);
            }
    }
    return axBoxes;
}

const std::vector<Tolva_OBB>& GetSceneBoxes(int64_t iScene)
{
    static const std::vector<Tolva_OBB> ls_axSmall = MakeStandingPyramid(10);
    static const std::vector<Tolva_OBB> ls_axLarge = MakeStandingPyramid(15);
    return iScene == 0 ? ls_axSmall : ls_axLarge;
}

const char* GetSceneName(int64_t iScene) { return iScene == 0 ? "pyramid 10 layers" : "pyramid 15 layers"; }

// Boxes within 0.1 of where they were put.
template <class Position>
unsigned int CountStanding(const std::vector<Tolva_OBB>& rxBoxes, Position&& rxPosition)
{
    unsigned int uStanding = 0;
    for (size_t i = 0; i < rxBoxes.size(); ++i)
        uStanding += (rxPosition(i) - rxBoxes[i].centre).Magnitude() < 0.1f ? 1u : 0u;
    return uStanding;
}

// --- The recorded scenes ---

struct Contact
{
    unsigned int uA, uB;   // body indexes; uB kuNoBody against the floor
    AV xRA, xRB, xNormal;
    float fDepth;
};

struct Recorded
{
    std::vector<Tolva_Physics_BodyState> axStates;   // as the solve finds them
    std::vector<float> afInvMass, afElasticity, afFriction;
    std::vector<Contact> axPairs;
    std::vector<Contact> axSingles;
    uint64_t uNeed = 0;   // the block bytes the island's solve asks for
};

// Records what the island solver would be handed, in the order it would be.
struct Recorder : Tolva_Physics_Pairing::Neighbours, Tolva_Physics_System::Neighbours
{
    std::map<const Body*, unsigned int> xIndexes;
    Recorded* pxRecorded = nullptr;
    void AddPairingContact(Tolva_Physics_Solver_Data*, Body* pxA, const AV& rxRA, Body* pxB, const AV& rxRB,
                           const AV& rxNormal, float fDepth) override
    {
        pxRecorded->axPairs.push_back({xIndexes[pxA], xIndexes[pxB], rxRA, rxRB, rxNormal, fDepth});
    }
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        pxRecorded->uNeed = Tolva_Physics_Solver::CalculateIslandNeed(pxIsland);
        for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
            pxNode->m_pxPairing->Update(nullptr);
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
        {
            Body* pxBody = pxNode->m_pxBody;
            pxBody->GetContactClusterList().DestroyAll();
            pxBody->TestForNewContacts();
            const AV& rxCentre = pxBody->GetCentreOfMass();
            for (const Tolva_Physics_ContactCluster* pxCluster = pxBody->GetContactClusters(); pxCluster;
                 pxCluster = pxCluster->pxNext)
                for (unsigned int i = 0; i < pxCluster->uContactCount; ++i)
                    pxRecorded->axSingles.push_back({xIndexes[pxBody], kuNoBody,
                                                     pxCluster->axContactPositions[i] - rxCentre, AV(),
                                                     pxCluster->normal,
                                                     pxCluster->fDeepest - pxCluster->normal.Dot(rxCentre)});
        }
    }
};

Recorded Record(const std::vector<Tolva_OBB>& rxBoxes)
{
    Recorded x;
    const std::vector<Body*> apxBodies = MakeWorld(GetPyramidFloor(), rxBoxes, false);
    Recorder xRecorder;
    xRecorder.pxRecorded = &x;
    for (unsigned int i = 0; i < apxBodies.size(); ++i)
        xRecorder.xIndexes[apxBodies[i]] = i;
    Tolva_Physics_Pairing::SetNeighbours(&xRecorder);
    Tolva_Physics_System::SetNeighbours(&xRecorder);
    // The first step grows the island arena to hold the whole scene and
    // finds the first clusters; the second records.
    for (int iStep = 0; iStep < 2; ++iStep)
    {
        x.axPairs.clear();
        x.axSingles.clear();
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, kfStep);
        Tolva_Physics_System::UpdateThread();
    }
    Tolva_Physics_System::SetNeighbours(nullptr);
    Tolva_Physics_Pairing::SetNeighbours(nullptr);
    for (Body* pxBody : apxBodies)
    {
        x.axStates.push_back(pxBody->GetBodyState());
        x.afInvMass.push_back(pxBody->GetInvMass());
        x.afElasticity.push_back(pxBody->GetElasticity());
        x.afFriction.push_back(pxBody->GetFriction());
    }
    EmptyWorld(false);
    return x;
}

const Recorded& GetRecorded(int64_t iScene)
{
    static const Recorded ls_xSmall = Record(GetSceneBoxes(0));
    static const Recorded ls_xLarge = Record(GetSceneBoxes(1));
    return iScene == 0 ? ls_xSmall : ls_xLarge;
}

// The engine's world stepped 90 times on one worker, bodies kept awake:
// the boxes still standing.
unsigned int EngineStanding(int64_t iScene)
{
    static unsigned int ls_auStanding[2] = {kuNoBody, kuNoBody};
    unsigned int& ruStanding = ls_auStanding[iScene == 0 ? 0 : 1];
    if (ruStanding != kuNoBody)
        return ruStanding;
    const std::vector<Tolva_OBB>& rxBoxes = GetSceneBoxes(iScene);
    Tolva_Task_System::InitialiseForHardwareThreads(2);
    const std::vector<Body*> apxBodies = MakeWorld(GetPyramidFloor(), rxBoxes, true);
    for (int i = 0; i < 90; ++i)
        StepAwake(apxBodies);
    ruStanding = CountStanding(rxBoxes, [&](size_t i) { return AV(apxBodies[i]->GetCentreOfMass()); });
    EmptyWorld(true);
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
    return ruStanding;
}

// The island's solve as the program packs it, from the recorded contacts.
struct ProgramBlock
{
    const Recorded& rxRecorded;
    std::vector<Tolva_Physics_BodyState> axStates;   // the sources
    Tolva_Physics_Solver_Data* pxData = nullptr;

    explicit ProgramBlock(const Recorded& rxSource) : rxRecorded(rxSource), axStates(rxSource.axStates)
    {
        Tolva_Physics_Solver_CPU::Initialise();
    }
    ~ProgramBlock()
    {
        Tolva_Physics_Solver::ReleasePackedBlock();
        Tolva_Physics_Solver_CPU::Shutdown();
    }
    ProgramBlock(const ProgramBlock&) = delete;
    ProgramBlock& operator=(const ProgramBlock&) = delete;

    void RestoreStates() { axStates = rxRecorded.axStates; }

    // Bodies in island order, each pair contact as a pairing appends it
    // (both bodies found by their states), then the environment contacts;
    // the three-quarter rule after each, as the island's set-up has it.
    void SetUp()
    {
        pxData = Tolva_Physics_Solver::HoldBlockForPack(rxRecorded.uNeed);
        if (pxData == nullptr)
            return;
        pxData->Clear();
        const uint32_t uBodies = uint32_t(axStates.size());
        for (uint32_t i = 0; i < uBodies; ++i)
            if (Tolva_Physics_Solver_Body* pxBody = pxData->AddBody())
                pxBody->Initialise(&axStates[i], rxRecorded.afInvMass[i], rxRecorded.afElasticity[i],
                                   rxRecorded.afFriction[i]);
        for (const Contact& rxContact : rxRecorded.axPairs)
        {
            Tolva_Physics_Solver_Body* pxA = pxData->FindSolverBodyBySource(&axStates[rxContact.uA]);
            Tolva_Physics_Solver_Body* pxB = pxData->FindSolverBodyBySource(&axStates[rxContact.uB]);
            if (pxA && pxB)
                pxData->AddPairingContact(pxA, rxContact.xRA, pxB, rxContact.xRB, rxContact.xNormal,
                                          rxContact.fDepth);
            if (!Tolva_Physics_Solver::HasSpace(pxData))
                break;
        }
        Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
        for (const Contact& rxContact : rxRecorded.axSingles)
        {
            if (rxContact.uA >= pxData->GetNumBodies())
                continue;
            Tolva_Physics_Solver_SingleBodyContact* pxContact = pxData->AddSingleBodyContact();
            if (pxContact == nullptr)
                break;
            Tolva_Physics_Solver::AddContact(*pxContact, pxBodies + rxContact.uA, rxContact.xRA, rxContact.xNormal,
                                             rxContact.fDepth);
            if (!Tolva_Physics_Solver::HasSpace(pxData))
                break;
        }
        pxData->WriteHeader();
    }
};

void Report(benchmark::State& state, const Recorded& rxRecorded, const Tolva_Physics_Solver_Data* pxData,
            unsigned int uStanding)
{
    state.SetLabel(GetSceneName(state.range(0)));
    state.counters["bodies"] = double(rxRecorded.axStates.size());
    state.counters["pair_contacts"] = double(rxRecorded.axPairs.size());
    state.counters["floor_contacts"] = double(rxRecorded.axSingles.size());
    if (pxData)
    {
        state.counters["solved_pairs"] = double(pxData->GetNumPairingContacts());
        state.counters["solved_floor"] = double(pxData->GetNumSingleBodyContacts());
        state.counters["block_kb"] = double(Tolva_Physics_Solver::GetBlockSize(pxData)) / 1024.0;
    }
    state.counters["standing"] = double(uStanding);
}

void BM_Solver_SetupAndSolve(benchmark::State& state)
{
    // The world steps first: they start and stop the solver's blocks.
    const unsigned int uStanding = EngineStanding(state.range(0));
    const Recorded& rxRecorded = GetRecorded(state.range(0));
    ProgramBlock xBlock(rxRecorded);
    for (auto _ : state)
    {
        state.PauseTiming();
        xBlock.RestoreStates();
        state.ResumeTiming();
        xBlock.SetUp();
        if (xBlock.pxData)
            Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    Report(state, rxRecorded, xBlock.pxData, uStanding);
}

void BM_Solver_SolveOnly(benchmark::State& state)
{
    // The world steps first: they start and stop the solver's blocks.
    const unsigned int uStanding = EngineStanding(state.range(0));
    const Recorded& rxRecorded = GetRecorded(state.range(0));
    ProgramBlock xBlock(rxRecorded);
    for (auto _ : state)
    {
        state.PauseTiming();
        xBlock.RestoreStates();
        xBlock.SetUp();
        state.ResumeTiming();
        if (xBlock.pxData)
            Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    Report(state, rxRecorded, xBlock.pxData, uStanding);
}

// The floor: what no solve of these records can do without. Per iteration,
// every contact record is read whole and its bodies' velocities are read
// and written once, the record's vectors folded into them by adds alone (no
// dot products, clamping, coupling or position pass): the memory traffic of
// 20 sequential-impulse passes with next to no arithmetic.
void FloorPass(Tolva_Physics_Solver_Data* pxData)
{
    Tolva_Physics_Solver_PairingContact* const pxPairs = pxData->GetPairingContacts();
    Tolva_Physics_Solver_SingleBodyContact* const pxSingles = pxData->GetSingleBodyContacts();
    const uint32_t uPairs = pxData->GetNumPairingContacts();
    const uint32_t uSingles = pxData->GetNumSingleBodyContacts();
    for (unsigned int uIteration = 0; uIteration < Tolva_Physics_Solver::uITERATIONS; ++uIteration)
    {
        for (uint32_t i = 0; i < uPairs; ++i)
        {
            Tolva_Physics_Solver_PairingContact& c = pxPairs[i];
            Tolva_Physics_Solver_Body& a = *c.m_pxBodyA;
            Tolva_Physics_Solver_Body& b = *c.m_pxBodyB;
            const AV xLinear = (c.m_xNormal + c.m_xT1 + c.m_xT2 + c.m_xRA - c.m_xRB) *
                               (c.m_fNormalEffectiveMass + c.m_fT1EffectiveMass + c.m_fT2EffectiveMass);
            a.m_xLinearVelocity += xLinear * a.m_fInvMass;
            a.m_xAngularVelocity += c.m_xAngularA_N + c.m_xAngularA_T1 + c.m_xAngularA_T2;
            b.m_xLinearVelocity -= xLinear * b.m_fInvMass;
            b.m_xAngularVelocity -= c.m_xAngularB_N + c.m_xAngularB_T1 + c.m_xAngularB_T2;
        }
        for (uint32_t i = 0; i < uSingles; ++i)
        {
            Tolva_Physics_Solver_SingleBodyContact& c = pxSingles[i];
            Tolva_Physics_Solver_Body& a = *c.m_pxBody;
            a.m_xLinearVelocity += (c.m_xNormal + c.m_xT1 + c.m_xT2 + c.m_xR) *
                                   (c.m_fNormalEffectiveMass * a.m_fInvMass);
            a.m_xAngularVelocity += c.m_xAngular_N + c.m_xAngular_T1 + c.m_xAngular_T2;
        }
    }
}

void BM_Solver_Floor(benchmark::State& state)
{
    // The world steps first: they start and stop the solver's blocks.
    const unsigned int uStanding = EngineStanding(state.range(0));
    const Recorded& rxRecorded = GetRecorded(state.range(0));
    ProgramBlock xBlock(rxRecorded);
    for (auto _ : state)
    {
        state.PauseTiming();
        xBlock.RestoreStates();
        xBlock.SetUp();
        state.ResumeTiming();
        if (xBlock.pxData)
            FloorPass(xBlock.pxData);
        benchmark::ClobberMemory();
    }
    Report(state, rxRecorded, xBlock.pxData, uStanding);
}

BENCHMARK(BM_Solver_SetupAndSolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solver_SolveOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solver_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Whole steps of the engine ---

// The world's fixed step on a pool of uWorkers, after 30 settling steps.
void RunEngineSteps(benchmark::State& state, const bench_EnvironmentMesh::Quads& rxFloor,
                    const std::vector<Tolva_OBB>& rxBoxes, unsigned int uWorkers)
{
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    // Kept awake, as Bullet's bodies are: every step does the whole work.
    const std::vector<Body*> apxBodies = MakeWorld(rxFloor, rxBoxes, true);
    auto Step = [&apxBodies] { StepAwake(apxBodies); };
    for (int i = 0; i < 30; ++i)
        Step();
    for (auto _ : state)
        Step();
    // Boxes still within 0.1 of where they were put (the scene stands).
    state.counters["standing"] =
        double(CountStanding(rxBoxes, [&](size_t i) { return AV(apxBodies[i]->GetCentreOfMass()); }));
    EmptyWorld(true);
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

const bench_EnvironmentMesh::Quads& GetStacksFloor()
{
    static const bench_EnvironmentMesh::Quads ls_xFloor = bench_EnvironmentMesh::MakeFloor(26);
    return ls_xFloor;
}

// 16 x 16 stacks of 5 unit boxes, 3 apart, each box 0.005 into the one
// below and the bottom one 0.005 into the floor.
const std::vector<Tolva_OBB>& GetStacksBoxes()
{
    static const std::vector<Tolva_OBB> ls_axBoxes = []
    {
        std::vector<Tolva_OBB> axBoxes;
        for (int cx = -8; cx < 8; ++cx)
            for (int cz = -8; cz < 8; ++cz)
                for (int k = 0; k < 5; ++k)
                {
                    Tolva_OBB xBox;
                    xBox.halfExtents = AV(0.5f, 0.5f, 0.5f);
                    xBox.centre = AV(3.0f * float(cx), -0.495f - 0.995f * float(k), 3.0f * float(cz));
                    axBoxes.push_back(xBox);
                }
        return axBoxes;
    }();
    return ls_axBoxes;
}

void BM_EngineStep_Pyramid(benchmark::State& state)
{
    RunEngineSteps(state, GetPyramidFloor(), GetPyramidBoxes(), 1);
}

// The pyramid's steps on the program's pool (one worker, three): one island
// whose pair tests are worked out on the workers while its pairings update.
void BM_EngineStep_PyramidOnWorkers(benchmark::State& state)
{
    RunEngineSteps(state, GetPyramidFloor(), GetPyramidBoxes(), unsigned(state.range(0)));
}

void BM_EngineStep_Stacks(benchmark::State& state)
{
    RunEngineSteps(state, GetStacksFloor(), GetStacksBoxes(), unsigned(state.range(0)));
}

// The stacks' steps as above, each iteration's time the step's floor.
void BM_EngineStep_StacksFloor(benchmark::State& state)
{
    Tolva_Task_System::InitialiseForHardwareThreads(unsigned(state.range(0)) + 1);
    const std::vector<Body*> apxBodies = MakeWorld(GetStacksFloor(), GetStacksBoxes(), true);
    for (int i = 0; i < 30; ++i)
        StepAwake(apxBodies);
    Tolva_Physics_StepTimes::SetOn(true);
    Tolva_Physics_StepTimes::Totals xSum;
    for (auto _ : state)
    {
        Tolva_Physics_StepTimes::Reset();
        StepAwake(apxBodies);
        const Tolva_Physics_StepTimes::Totals xStep = Tolva_Physics_StepTimes::Get();
        state.SetIterationTime(double(Tolva_Physics_StepTimes::GetFloorNanoseconds(xStep)) * 1e-9);
        xSum.iUpdateNanoseconds += xStep.iUpdateNanoseconds;
        xSum.iSharedNanoseconds += xStep.iSharedNanoseconds;
        xSum.iLargestIslandNanoseconds += xStep.iLargestIslandNanoseconds;
    }
    Tolva_Physics_StepTimes::SetOn(false);
    const double dPerStep = 1e-3 / double(state.iterations() ? state.iterations() : 1);
    state.counters["serial_us"] = double(Tolva_Physics_StepTimes::GetSerialNanoseconds(xSum)) * dPerStep;
    state.counters["island_us"] = double(xSum.iLargestIslandNanoseconds) * dPerStep;
    state.counters["shared_us"] = double(xSum.iSharedNanoseconds) * dPerStep;
    state.counters["step_us"] = double(xSum.iUpdateNanoseconds) * dPerStep;
    state.counters["standing"] =
        double(CountStanding(GetStacksBoxes(), [&](size_t i) { return AV(apxBodies[i]->GetCentreOfMass()); }));
    EmptyWorld(true);
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

#if TOLVA_BENCH_HAVE_BULLET
// Bullet's world is y up: positions, axes and normals mirrored in y.
inline btVector3 Mirror(const AV& v) { return btVector3(v.x, -v.y, v.z); }

// The solver's own view of the recorded pyramid: rigid bodies where the
// states are, moving as they do, and one manifold per pair (and per body
// against the floor) of at most four points.
struct BulletSolverScene
{
    btBoxShape xBox{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape xFloorShape{btVector3(12.0f, 0.5f, 12.0f)};
    std::vector<std::unique_ptr<btRigidBody>> axBodies;   // as the recorded, the floor last
    std::vector<std::unique_ptr<btPersistentManifold>> axManifolds;

    explicit BulletSolverScene(const Recorded& rxRecorded)
    {
        for (size_t i = 0; i < rxRecorded.axStates.size(); ++i)
        {
            // The engine's mass, so both sides move the same bodies.
            const float fMass = rxRecorded.afInvMass[i] > 0.0f ? 1.0f / rxRecorded.afInvMass[i] : 0.0f;
            btVector3 xInertia(0, 0, 0);
            xBox.calculateLocalInertia(fMass, xInertia);
            btRigidBody::btRigidBodyConstructionInfo xInfo(fMass, nullptr, &xBox, xInertia);
            const Tolva_AMatrix3x3& rxAxes = rxRecorded.axStates[i].m_xOrientation;
            const btVector3 a[3] = {Mirror(rxAxes.row[0]), -Mirror(rxAxes.row[1]), Mirror(rxAxes.row[2])};
            xInfo.m_startWorldTransform = btTransform(
                btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(), a[0].z(), a[1].z(), a[2].z()),
                Mirror(rxRecorded.axStates[i].m_xCentreOfMass));
            xInfo.m_restitution = rxRecorded.afElasticity[i];
            xInfo.m_friction = rxRecorded.afFriction[i];
            axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
            axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
        }
        btRigidBody::btRigidBodyConstructionInfo xFloorInfo(0.0f, nullptr, &xFloorShape, btVector3(0, 0, 0));
        xFloorInfo.m_startWorldTransform.setIdentity();
        xFloorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        xFloorInfo.m_friction = 1.0f;
        axBodies.push_back(std::make_unique<btRigidBody>(xFloorInfo));
        const unsigned int uFloor = unsigned(axBodies.size() - 1);

        std::map<std::pair<unsigned int, unsigned int>, btPersistentManifold*> xByPair;
        auto Add = [&](unsigned int uA, unsigned int uB, const btVector3& rxPointA, const btVector3& rxPointB,
                       const AV& rxNormal, float fDepth)
        {
            btPersistentManifold*& rpxManifold = xByPair[{uA, uB}];
            if (rpxManifold == nullptr || rpxManifold->getNumContacts() == 4)
            {
                axManifolds.push_back(std::make_unique<btPersistentManifold>(axBodies[uA].get(), axBodies[uB].get(),
                                                                             0, 0.02f, 0.02f));
                rpxManifold = axManifolds.back().get();
            }
            btManifoldPoint xPoint(axBodies[uA]->getWorldTransform().invXform(rxPointA),
                                   axBodies[uB]->getWorldTransform().invXform(rxPointB), Mirror(rxNormal), -fDepth);
            xPoint.m_positionWorldOnA = rxPointA;
            xPoint.m_positionWorldOnB = rxPointB;
            xPoint.m_combinedFriction = axBodies[uA]->getFriction() * axBodies[uB]->getFriction();
            xPoint.m_combinedRestitution = axBodies[uA]->getRestitution() * axBodies[uB]->getRestitution();
            rpxManifold->addManifoldPoint(xPoint);
        };
        for (const Contact& rxContact : rxRecorded.axPairs)
            Add(rxContact.uA, rxContact.uB,
                Mirror(rxRecorded.axStates[rxContact.uA].m_xCentreOfMass + rxContact.xRA),
                Mirror(rxRecorded.axStates[rxContact.uB].m_xCentreOfMass + rxContact.xRB), rxContact.xNormal,
                rxContact.fDepth);
        for (const Contact& rxContact : rxRecorded.axSingles)
        {
            const AV xPoint = rxRecorded.axStates[rxContact.uA].m_xCentreOfMass + rxContact.xRA;
            Add(rxContact.uA, uFloor, Mirror(xPoint), Mirror(xPoint + rxContact.xNormal * rxContact.fDepth),
                rxContact.xNormal, rxContact.fDepth);
        }
    }

    void Restore(const Recorded& rxRecorded)
    {
        for (size_t i = 0; i < rxRecorded.axStates.size(); ++i)
        {
            axBodies[i]->setLinearVelocity(Mirror(rxRecorded.axStates[i].m_xLinearVelocity) / kfStep);
            axBodies[i]->setAngularVelocity(-Mirror(rxRecorded.axStates[i].m_xAngularVelocity) / kfStep);
        }
        for (const std::unique_ptr<btPersistentManifold>& rxManifold : axManifolds)
            for (int i = 0; i < rxManifold->getNumContacts(); ++i)
                rxManifold->getContactPoint(i).m_appliedImpulse = 0.0f;
    }
};

// Bullet's world of the boxes on the floor's triangles (mirrored into its
// y up), each box of the engine's mass for such a box.
struct BulletBoxWorld
{
    bench_EnvironmentMesh::Quads xMirroredFloor;
    std::unique_ptr<bench_BulletWorld::FloorWorld> pxFloorWorld;
    btBoxShape xBox{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> axBodies;

    BulletBoxWorld(const bench_EnvironmentMesh::Quads& rxFloor, const std::vector<Tolva_OBB>& rxBoxes, float fMass)
        : xMirroredFloor(rxFloor)
    {
        for (size_t i = 1; i < xMirroredFloor.afVertices.size(); i += 3)
            xMirroredFloor.afVertices[i] = -xMirroredFloor.afVertices[i];
        // Mirroring turns the winding over: each quad read the other way round.
        for (size_t q = 0; q < xMirroredFloor.auQuads.size(); q += 4)
            std::swap(xMirroredFloor.auQuads[q + 1], xMirroredFloor.auQuads[q + 3]);
        pxFloorWorld = std::make_unique<bench_BulletWorld::FloorWorld>(xMirroredFloor);
        btVector3 xInertia(0, 0, 0);
        xBox.calculateLocalInertia(fMass, xInertia);
        for (const Tolva_OBB& rxBox : rxBoxes)
        {
            const btVector3 a[3] = {Mirror(rxBox.axes[0]), -Mirror(rxBox.axes[1]), Mirror(rxBox.axes[2])};
            btRigidBody::btRigidBodyConstructionInfo xInfo(fMass, nullptr, &xBox, xInertia);
            xInfo.m_startWorldTransform = btTransform(
                btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(), a[0].z(), a[1].z(), a[2].z()),
                Mirror(rxBox.centre));
            xInfo.m_restitution = 0.5f;
            xInfo.m_friction = 1.0f;
            axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
            axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
            pxFloorWorld->xWorld.addRigidBody(axBodies.back().get());
        }
    }
    ~BulletBoxWorld()
    {
        for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
            pxFloorWorld->xWorld.removeRigidBody(rxBody.get());
    }
    BulletBoxWorld(const BulletBoxWorld&) = delete;
    BulletBoxWorld& operator=(const BulletBoxWorld&) = delete;

    void Step() { pxFloorWorld->xWorld.stepSimulation(kfStep, 0); }
    unsigned int CountStanding(const std::vector<Tolva_OBB>& rxBoxes) const
    {
        unsigned int uStanding = 0;
        for (size_t i = 0; i < axBodies.size(); ++i)
            uStanding +=
                (axBodies[i]->getWorldTransform().getOrigin() - Mirror(rxBoxes[i].centre)).length() < 0.1f ? 1u : 0u;
        return uStanding;
    }
};

// Bullet's world of the scene stepped 90 times: the boxes still standing.
unsigned int BulletStanding(int64_t iScene)
{
    static unsigned int ls_auStanding[2] = {kuNoBody, kuNoBody};
    unsigned int& ruStanding = ls_auStanding[iScene == 0 ? 0 : 1];
    if (ruStanding == kuNoBody)
    {
        const Recorded& rxRecorded = GetRecorded(iScene);
        BulletBoxWorld xWorld(GetPyramidFloor(), GetSceneBoxes(iScene), 1.0f / rxRecorded.afInvMass[0]);
        for (int i = 0; i < 90; ++i)
            xWorld.Step();
        ruStanding = xWorld.CountStanding(GetSceneBoxes(iScene));
    }
    return ruStanding;
}

void BM_Bullet_Solver(benchmark::State& state)
{
    const Recorded& rxRecorded = GetRecorded(state.range(0));
    BulletSolverScene xScene(rxRecorded);
    btSequentialImpulseConstraintSolver xSolver;
    btContactSolverInfo xInfo;
    xInfo.m_numIterations = 20;
    xInfo.m_timeStep = kfStep;
    xInfo.m_solverMode = SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS;
    xInfo.m_splitImpulse = 1;
    std::vector<btCollisionObject*> apxBodies;
    for (const std::unique_ptr<btRigidBody>& rxBody : xScene.axBodies)
        if (rxBody->getInvMass() != 0.0f)
            apxBodies.push_back(rxBody.get());
    std::vector<btPersistentManifold*> apxManifolds;
    for (const std::unique_ptr<btPersistentManifold>& rxManifold : xScene.axManifolds)
        apxManifolds.push_back(rxManifold.get());
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    for (auto _ : state)
    {
        state.PauseTiming();
        xScene.Restore(rxRecorded);
        state.ResumeTiming();
        xSolver.solveGroup(apxBodies.data(), int(apxBodies.size()), apxManifolds.data(), int(apxManifolds.size()),
                           nullptr, 0, xInfo, nullptr, &xDispatcher);
    }
    state.SetLabel(GetSceneName(state.range(0)));
    state.counters["bodies"] = double(rxRecorded.axStates.size());
    state.counters["manifolds"] = double(apxManifolds.size());
    state.counters["standing"] = double(BulletStanding(state.range(0)));
}

// Bullet's world stepping the boxes on the floor's triangles.
void RunBulletSteps(benchmark::State& state, const bench_EnvironmentMesh::Quads& rxFloor,
                    const std::vector<Tolva_OBB>& rxBoxes)
{
    BulletBoxWorld xWorld(rxFloor, rxBoxes, 1.0f);
    for (int i = 0; i < 30; ++i)
        xWorld.Step();
    for (auto _ : state)
        xWorld.Step();
    state.counters["manifolds"] = double(xWorld.pxFloorWorld->xDispatcher.getNumManifolds());
    state.counters["standing"] = double(xWorld.CountStanding(rxBoxes));
}

void BM_Bullet_Step_Pyramid(benchmark::State& state) { RunBulletSteps(state, GetPyramidFloor(), GetPyramidBoxes()); }
void BM_Bullet_Step_Stacks(benchmark::State& state) { RunBulletSteps(state, GetStacksFloor(), GetStacksBoxes()); }

BENCHMARK(BM_Bullet_Solver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Stacks)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_EngineStep_Pyramid)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EngineStep_PyramidOnWorkers)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(BM_EngineStep_Stacks)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_EngineStep_StacksFloor)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
} // namespace bench_solver

BENCHMARK_MAIN();
