// The island solver, at 90 Hz.
//
// The 1,240-box pyramid (Bench/bench_BoxPyramid.h: boxes slightly turned,
// sunk 0.01 into their neighbours, the bottom layer 0.02 deep in a floor of
// 24 x 24 unit quads), all one island. Its contacts are recorded once, as
// the island solver asks for them: every pair contact its pairings hand the
// solver and every environment contact of the bodies' fresh clusters. Each
// side then solves that same set for one step:
//   Solver (setup+solve): solver bodies from the instances, every contact set
//                  up as the solver's set-up does (pair contacts through the
//                  block's search for each object's solver body), then
//                  Reference_SolveAllContacts (20 iterations, position
//                  passes, write-back);
//   Solver (solve): Reference_SolveAllContacts alone on the set-up block;
//   Bullet solver: btSequentialImpulseConstraintSolver::solveGroup on the
//                  same bodies and points (a manifold per pair and per body
//                  against the floor, at most four points each), 20
//                  iterations, two friction directions per point, no warm
//                  start, split impulse on.
// The island is far larger than one 128 KiB solver block, so the bench lays
// it out in a block of its own size (the solve reads only the counts and the
// arrays). In a step of the engine the set-up stops at the block's three
// quarters and the rest of the island goes unsolved: Engine step (pyramid)
// is that step as it stands, beside Bullet step (pyramid), Bullet's world
// stepping the same pyramid on the same floor (its own broad phase,
// contacts and solver, 20 iterations, its defaults else).
//
// Stacks: 16 x 16 stacks of 5 boxes on the floor, 256 islands that each fit
// a block, settled for 30 steps first. Bodies on both sides are kept awake:
//   Engine step/N: Tolva_Physics_System's fixed step (bodies' motion, broad
//                  phase, pairings, contact generation, solver) on a pool of N
//                  workers;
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

// --- The recorded pyramid ---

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

const Recorded& GetRecorded()
{
    static const Recorded ls_xRecorded = []
    {
        Recorded x;
        const std::vector<Body*> apxBodies = MakeWorld(GetPyramidFloor(), GetPyramidBoxes(), false);
        Recorder xRecorder;
        xRecorder.pxRecorded = &x;
        for (unsigned int i = 0; i < apxBodies.size(); ++i)
            xRecorder.xIndexes[apxBodies[i]] = i;
        Tolva_Physics_Pairing::SetNeighbours(&xRecorder);
        Tolva_Physics_System::SetNeighbours(&xRecorder);
        // The first step grows the island arena to hold the whole pyramid;
        // the second records.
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
    }();
    return ls_xRecorded;
}

// A block the size of the whole island, laid out as a thread's block is.
struct BigBlock
{
    struct Free
    {
        void operator()(unsigned char* puc) const { ::operator delete(puc, std::align_val_t(16)); }
    };
    const Recorded& rxRecorded;
    std::vector<Tolva_Physics_BodyState> axStates;   // the sources
    std::unique_ptr<unsigned char, Free> xMemory;
    Tolva_Physics_Solver_Data* pxData = nullptr;
    std::unique_ptr<unsigned char, Free> xScratch;
    Tolva_Physics_Solver_Data* pxScratch = nullptr;

    explicit BigBlock(const Recorded& rxSource) : rxRecorded(rxSource), axStates(rxSource.axStates)
    {
        const size_t uSize = Tolva_Physics_Solver_Data::uHEADER_SIZE +
                             axStates.size() * Tolva_Physics_Solver_Data::uBODY_SIZE +
                             rxSource.axPairs.size() * Tolva_Physics_Solver_Data::uPAIRING_CONTACT_SIZE +
                             rxSource.axSingles.size() * Tolva_Physics_Solver_Data::uSINGLE_BODY_CONTACT_SIZE;
        xMemory.reset(static_cast<unsigned char*>(::operator new(uSize, std::align_val_t(16))));
        std::memset(xMemory.get(), 0, uSize);
        pxData = reinterpret_cast<Tolva_Physics_Solver_Data*>(xMemory.get());
        xScratch.reset(static_cast<unsigned char*>(
            ::operator new(Tolva_Physics_Solver_Data::uBUFFER_SIZE, std::align_val_t(16))));
        pxScratch = reinterpret_cast<Tolva_Physics_Solver_Data*>(xScratch.get());
    }

    void RestoreStates() { axStates = rxRecorded.axStates; }

    // The counts are the block's first words (its pinned layout).
    void SetCounts(uint32_t uBodies, uint32_t uPairs, uint32_t uSingles)
    {
        const uint32_t auCounts[5] = {uBodies, uPairs, uSingles, 0, 0};
        std::memcpy(xMemory.get(), auCounts, sizeof(auCounts));
    }

    // The set-up of a step: bodies in island order, each pair contact as a
    // pairing appends it (each object's body found by the block's search),
    // then the environment contacts.
    void SetUp()
    {
        const uint32_t uBodies = uint32_t(axStates.size());
        SetCounts(uBodies, 0, 0);
        Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
        for (uint32_t i = 0; i < uBodies; ++i)
            pxBodies[i].Initialise(&axStates[i], rxRecorded.afInvMass[i], rxRecorded.afElasticity[i],
                                   rxRecorded.afFriction[i]);
        Tolva_Physics_Solver_PairingContact* pxPairs = pxData->GetPairingContacts();
        uint32_t uPairs = 0;
        for (const Contact& rxContact : rxRecorded.axPairs)
        {
            Tolva_Physics_Solver_Body* pxA = pxData->FindSolverBodyBySource(&axStates[rxContact.uA]);
            Tolva_Physics_Solver_Body* pxB = pxData->FindSolverBodyBySource(&axStates[rxContact.uB]);
            pxScratch->Clear();
            const Tolva_Physics_Solver_PairingContact* pxMade =
                pxScratch->AddPairingContact(pxA, rxContact.xRA, pxB, rxContact.xRB, rxContact.xNormal, rxContact.fDepth);
            if (pxMade)
                pxPairs[uPairs++] = *pxMade;
        }
        SetCounts(uBodies, uPairs, 0);
        Tolva_Physics_Solver_SingleBodyContact* pxSingles = pxData->GetSingleBodyContacts();
        uint32_t uSingles = 0;
        for (const Contact& rxContact : rxRecorded.axSingles)
            Tolva_Physics_Solver::AddContact(pxSingles[uSingles++], pxBodies + rxContact.uA, rxContact.xRA,
                                             rxContact.xNormal, rxContact.fDepth);
        SetCounts(uBodies, uPairs, uSingles);
        pxData->WriteHeader();
    }
};

void Report(benchmark::State& state, const Recorded& rxRecorded)
{
    state.counters["bodies"] = double(rxRecorded.axStates.size());
    state.counters["pair_contacts"] = double(rxRecorded.axPairs.size());
    state.counters["floor_contacts"] = double(rxRecorded.axSingles.size());
}

void BM_Solver_SetupAndSolve_Pyramid(benchmark::State& state)
{
    BigBlock xBlock(GetRecorded());
    for (auto _ : state)
    {
        state.PauseTiming();
        xBlock.RestoreStates();
        state.ResumeTiming();
        xBlock.SetUp();
        Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    Report(state, GetRecorded());
}

void BM_Solver_SolveOnly_Pyramid(benchmark::State& state)
{
    BigBlock xBlock(GetRecorded());
    for (auto _ : state)
    {
        state.PauseTiming();
        xBlock.RestoreStates();
        xBlock.SetUp();
        state.ResumeTiming();
        Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    Report(state, GetRecorded());
}

BENCHMARK(BM_Solver_SetupAndSolve_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solver_SolveOnly_Pyramid)->Unit(benchmark::kMillisecond);

// --- Whole steps of the engine ---

// The world's fixed step on a pool of uWorkers, after 30 settling steps.
void RunEngineSteps(benchmark::State& state, const bench_EnvironmentMesh::Quads& rxFloor,
                    const std::vector<Tolva_OBB>& rxBoxes, unsigned int uWorkers)
{
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    // Kept awake, as Bullet's bodies are: every step does the whole work.
    const std::vector<Body*> apxBodies = MakeWorld(rxFloor, rxBoxes, true);
    for (Body* pxBody : apxBodies)
        pxBody->SetFlags(pxBody->GetFlags() | Body::uFLAG_KEPT_AWAKE);
    auto Step = []
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, kfStep);
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    };
    for (int i = 0; i < 30; ++i)
        Step();
    for (auto _ : state)
        Step();
    // Boxes still within 0.1 of where they were put (the scene stands).
    unsigned int uStanding = 0;
    for (size_t i = 0; i < apxBodies.size(); ++i)
        uStanding += (apxBodies[i]->GetCentreOfMass() - rxBoxes[i].centre).Magnitude() < 0.1f ? 1u : 0u;
    state.counters["standing"] = double(uStanding);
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

void BM_EngineStep_Stacks(benchmark::State& state)
{
    RunEngineSteps(state, GetStacksFloor(), GetStacksBoxes(), unsigned(state.range(0)));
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
        btVector3 xInertia(0, 0, 0);
        xBox.calculateLocalInertia(1.0f, xInertia);
        for (size_t i = 0; i < rxRecorded.axStates.size(); ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xBox, xInertia);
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

void BM_Bullet_Solver_Pyramid(benchmark::State& state)
{
    const Recorded& rxRecorded = GetRecorded();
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
    state.counters["manifolds"] = double(apxManifolds.size());
}

// Bullet's world stepping the boxes on the floor's triangles.
void RunBulletSteps(benchmark::State& state, const bench_EnvironmentMesh::Quads& rxFloor,
                    const std::vector<Tolva_OBB>& rxBoxes)
{
    bench_EnvironmentMesh::Quads xMirroredFloor = rxFloor;
    for (size_t i = 1; i < xMirroredFloor.afVertices.size(); i += 3)
        xMirroredFloor.afVertices[i] = -xMirroredFloor.afVertices[i];
    // Mirroring turns the winding over: each quad read the other way round.
    for (size_t q = 0; q < xMirroredFloor.auQuads.size(); q += 4)
        std::swap(xMirroredFloor.auQuads[q + 1], xMirroredFloor.auQuads[q + 3]);
    bench_BulletWorld::FloorWorld xFloorWorld(xMirroredFloor);
    btDiscreteDynamicsWorld& xWorld = xFloorWorld.xWorld;
    btCollisionDispatcher& xDispatcher = xFloorWorld.xDispatcher;
    btBoxShape xBox(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 xInertia(0, 0, 0);
    xBox.calculateLocalInertia(1.0f, xInertia);
    std::vector<std::unique_ptr<btRigidBody>> axBodies;
    for (const Tolva_OBB& rxBox : rxBoxes)
    {
        const btVector3 a[3] = {Mirror(rxBox.axes[0]), -Mirror(rxBox.axes[1]), Mirror(rxBox.axes[2])};
        btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xBox, xInertia);
        xInfo.m_startWorldTransform = btTransform(
            btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(), a[0].z(), a[1].z(), a[2].z()),
            Mirror(rxBox.centre));
        xInfo.m_restitution = 0.5f;
        xInfo.m_friction = 1.0f;
        axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
        axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
        xWorld.addRigidBody(axBodies.back().get());
    }
    for (int i = 0; i < 30; ++i)
        xWorld.stepSimulation(kfStep, 0);
    for (auto _ : state)
        xWorld.stepSimulation(kfStep, 0);
    state.counters["manifolds"] = double(xDispatcher.getNumManifolds());
    unsigned int uStanding = 0;
    for (size_t i = 0; i < axBodies.size(); ++i)
        uStanding += (axBodies[i]->getWorldTransform().getOrigin() - Mirror(rxBoxes[i].centre)).length() < 0.1f ? 1u : 0u;
    state.counters["standing"] = double(uStanding);
    for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
        xWorld.removeRigidBody(rxBody.get());
}

void BM_Bullet_Step_Pyramid(benchmark::State& state) { RunBulletSteps(state, GetPyramidFloor(), GetPyramidBoxes()); }
void BM_Bullet_Step_Stacks(benchmark::State& state) { RunBulletSteps(state, GetStacksFloor(), GetStacksBoxes()); }

BENCHMARK(BM_Bullet_Solver_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Stacks)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_EngineStep_Pyramid)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EngineStep_Stacks)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
} // namespace bench_solver

BENCHMARK_MAIN();
