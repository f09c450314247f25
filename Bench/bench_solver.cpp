// The island solver on the pyramid of 1,240 boxes (15 square layers, 15 x 15
// at the bottom, every box sunk 0.01 into its neighbours) on a static floor
// box, all one island. The contacts are recorded once from the pairings'
// own narrow phase (every pair contact a pairing hands the solver), and
// each side solves that same set of bodies and contacts for one step:
//   Solver (setup+solve): solver bodies from the instances, every pair
//                   contact set up as the pairing path does (each object's
//                   solver body found by the block's linear search), then
//                   Reference_SolveAllContacts (20 iterations, position
//                   passes, write-back);
//   Solver (solve):  Reference_SolveAllContacts alone on the set-up block;
//   Bullet solver:   btSequentialImpulseConstraintSolver::solveGroup on the
//                   same bodies and points (one manifold per pair, at most
//                   four points each), 20 iterations, two friction directions
//                   per point, no warm start, split impulse on;
//   Bullet step:     btDiscreteDynamicsWorld::stepSimulation of the same
//                   pyramid at 1/90 s (its own broad phase, contacts and
//                   solver: the whole-step figure the solver rows sit in).
// The whole island is far larger than one 128 KiB solver block, so the bench
// lays it out in a block of its own size (the solve reads only the counts and
// the arrays); a step of the engine would solve only what fits.
//
// Steps of many small islands (stacks of boxes on the floor, pair contacts
// from the pairings, gravity motion of the test scene) show how the island
// queue spreads over workers:
//   Stacks step/N:   Tolva_Physics_System's fixed step on a pool of N workers
//                    (16 x 16 stacks of 5 boxes, 256 islands, settled for 30
//                    steps first);
//   Bullet stacks:   btDiscreteDynamicsWorld::stepSimulation of the same
//                    stacks (one thread, 20 iterations, its defaults else).
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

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

constexpr int kiLayers = 15;   // 15^2 + 14^2 + ... + 1 = 1,240 boxes
constexpr float kfSunk = 0.01f;

struct Contact
{
    unsigned int uA, uB;   // body indexes; the floor is the last
    AV xRA, xRB, xNormal;
    float fDepth;
};

struct Scene
{
    std::vector<Body*> apxBodies;   // the boxes, then the floor
    std::vector<Tolva_Physics_BodyState> axStates;
    std::vector<Contact> axContacts;
};

// Records every contact the pairings hand the solver.
struct Recorder : Tolva_Physics_Pairing::Neighbours, Tolva_Physics_System::Neighbours
{
    std::map<const Body*, unsigned int> xIndexes;
    std::vector<Contact>* pxContacts = nullptr;
    void AddPairingContact(Tolva_Physics_Solver_Data*, Body* pxA, const AV& rxRA, Body* pxB, const AV& rxRB,
                           const AV& rxNormal, float fDepth) override
    {
        pxContacts->push_back({xIndexes[pxA], xIndexes[pxB], rxRA, rxRB, rxNormal, fDepth});
    }
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
            pxNode->m_pxPairing->Update(nullptr);
    }
};

const Scene& GetScene()
{
    static const Scene ls_xScene = []
    {
        Scene x;
        Body::Initialise();
        const float fStep = 1.0f - kfSunk;
        // Up is -y: layer L's centres at -(0.5 - sunk + step L).
        for (int iLayer = 0; iLayer < kiLayers; ++iLayer)
        {
            const int iSide = kiLayers - iLayer;
            const float fOrigin = -0.5f * fStep * float(iSide - 1);
            for (int i = 0; i < iSide; ++i)
                for (int j = 0; j < iSide; ++j)
                    x.apxBodies.push_back(Tolva_Physics_SolverTestScene::MakeBox(
                        {fOrigin + fStep * float(i), -(0.5f - kfSunk) - fStep * float(iLayer), fOrigin + fStep * float(j)},
                        {0.5f, 0.5f, 0.5f}));
        }
        x.apxBodies.push_back(Tolva_Physics_SolverTestScene::MakeBox({0, 0.5f, 0}, {20, 0.5f, 20}, true));

        Recorder xRecorder;
        xRecorder.pxContacts = &x.axContacts;
        for (unsigned int i = 0; i < x.apxBodies.size(); ++i)
            xRecorder.xIndexes[x.apxBodies[i]] = i;
        Tolva_Physics_Pairing::SetNeighbours(&xRecorder);
        Tolva_Physics_System::SetNeighbours(&xRecorder);
        // The first step grows the island arena to hold the whole pyramid;
        // the second records.
        for (int iStep = 0; iStep < 2; ++iStep)
        {
            x.axContacts.clear();
            Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
            Tolva_Physics_System::UpdateThread();
        }
        Tolva_Physics_System::SetNeighbours(nullptr);
        Tolva_Physics_Pairing::SetNeighbours(nullptr);

        // The state after motion: one step of gravity on every box.
        for (Body* pxBody : x.apxBodies)
        {
            if (!pxBody->IsStatic())
                pxBody->GetBodyState().m_xLinearVelocity = AV(0.0f, 10.0f / (90.0f * 90.0f), 0.0f);
            x.axStates.push_back(pxBody->GetBodyState());
        }
        return x;
    }();
    return ls_xScene;
}

void RestoreStates(const Scene& rxScene)
{
    for (size_t i = 0; i < rxScene.apxBodies.size(); ++i)
        rxScene.apxBodies[i]->GetBodyState() = rxScene.axStates[i];
}

// A block the size of the whole island, laid out as a thread's block is.
struct BigBlock
{
    struct Free
    {
        void operator()(unsigned char* puc) const { ::operator delete(puc, std::align_val_t(16)); }
    };
    std::unique_ptr<unsigned char, Free> xMemory;
    Tolva_Physics_Solver_Data* pxData = nullptr;
    std::unique_ptr<unsigned char, Free> xScratch;
    Tolva_Physics_Solver_Data* pxScratch = nullptr;

    explicit BigBlock(const Scene& rxScene)
    {
        const size_t uSize = Tolva_Physics_Solver_Data::uHEADER_SIZE +
                             rxScene.apxBodies.size() * Tolva_Physics_Solver_Data::uBODY_SIZE +
                             rxScene.axContacts.size() * Tolva_Physics_Solver_Data::uPAIRING_CONTACT_SIZE;
        xMemory.reset(static_cast<unsigned char*>(::operator new(uSize, std::align_val_t(16))));
        std::memset(xMemory.get(), 0, uSize);
        pxData = reinterpret_cast<Tolva_Physics_Solver_Data*>(xMemory.get());
        xScratch.reset(static_cast<unsigned char*>(
            ::operator new(Tolva_Physics_Solver_Data::uBUFFER_SIZE, std::align_val_t(16))));
        pxScratch = reinterpret_cast<Tolva_Physics_Solver_Data*>(xScratch.get());
    }

    // The counts are the block's first words (its pinned layout).
    void SetCounts(uint32_t uBodies, uint32_t uPairs)
    {
        const uint32_t auCounts[5] = {uBodies, uPairs, 0, 0, 0};
        std::memcpy(xMemory.get(), auCounts, sizeof(auCounts));
    }

    // The set-up of a step: bodies in island order, then each contact as the
    // pairing path appends it (objects found by a linear search).
    void SetUp(const Scene& rxScene)
    {
        const uint32_t uBodies = uint32_t(rxScene.apxBodies.size());
        SetCounts(uBodies, 0);
        Tolva_Physics_Solver_Body* pxBodies = pxData->GetBodies();
        for (uint32_t i = 0; i < uBodies; ++i)
            pxBodies[i].Initialise(rxScene.apxBodies[i]);
        Tolva_Physics_Solver_PairingContact* pxPairs = pxData->GetPairingContacts();
        uint32_t uPairs = 0;
        for (const Contact& rxContact : rxScene.axContacts)
        {
            Tolva_Physics_Solver_Body* pxA = pxData->FindSolverBody(rxScene.apxBodies[rxContact.uA], false);
            Tolva_Physics_Solver_Body* pxB = pxData->FindSolverBody(rxScene.apxBodies[rxContact.uB], false);
            pxScratch->Clear();
            const Tolva_Physics_Solver_PairingContact* pxMade =
                pxScratch->AddPairingContact(pxA, rxContact.xRA, pxB, rxContact.xRB, rxContact.xNormal, rxContact.fDepth);
            if (pxMade)
                pxPairs[uPairs++] = *pxMade;
        }
        SetCounts(uBodies, uPairs);
        pxData->WriteHeader();
    }
};

void BM_Solver_SetupAndSolve_Pyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    BigBlock xBlock(rxScene);
    for (auto _ : state)
    {
        state.PauseTiming();
        RestoreStates(rxScene);
        state.ResumeTiming();
        xBlock.SetUp(rxScene);
        Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    state.counters["bodies"] = double(rxScene.apxBodies.size());
    state.counters["contacts"] = double(rxScene.axContacts.size());
}

void BM_Solver_SolveOnly_Pyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    BigBlock xBlock(rxScene);
    for (auto _ : state)
    {
        state.PauseTiming();
        RestoreStates(rxScene);
        xBlock.SetUp(rxScene);
        state.ResumeTiming();
        Tolva_Physics_Solver::Reference_SolveAllContacts(xBlock.pxData);
    }
    state.counters["contacts"] = double(rxScene.axContacts.size());
}

BENCHMARK(BM_Solver_SetupAndSolve_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solver_SolveOnly_Pyramid)->Unit(benchmark::kMillisecond);

// --- Steps of many islands on 1, 2 and 4 workers ---

void BM_StacksStep(benchmark::State& state)
{
    const unsigned int uWorkers = unsigned(state.range(0));
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_System::Initialise();
    Tolva_Physics_SolverTestScene::GravityMotion xMotion;
    Tolva_Physics_System::SetNeighbours(&xMotion);
    Tolva_Physics_SolverTestScene::MakeBox({0.0f, 0.5f, 0.0f}, {100.0f, 0.5f, 100.0f}, true);
    // 16 x 16 stacks of 5: 1,280 boxes in 256 islands.
    for (unsigned int cx = 0; cx < 16; ++cx)
        for (unsigned int cz = 0; cz < 16; ++cz)
            for (unsigned int k = 0; k < 5; ++k)
                Tolva_Physics_SolverTestScene::MakeBox({3.0f * float(cx), -0.495f - 0.995f * float(k), 3.0f * float(cz)},
                                                       {0.5f, 0.5f, 0.5f});
    auto Step = []
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    };
    for (int i = 0; i < 30; ++i)
        Step();
    for (auto _ : state)
        Step();
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

#if TOLVA_BENCH_HAVE_BULLET
// Bullet's world is y up: positions and normals mirrored in y.
inline btVector3 Mirror(const AV& v) { return btVector3(v.x, -v.y, v.z); }

struct BulletScene
{
    btBoxShape xBox{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape xFloorShape{btVector3(20.0f, 0.5f, 20.0f)};
    std::vector<std::unique_ptr<btRigidBody>> axBodies;   // as the scene's, the floor last
    std::vector<std::unique_ptr<btPersistentManifold>> axManifolds;

    explicit BulletScene(const Scene& rxScene)
    {
        for (size_t i = 0; i < rxScene.apxBodies.size(); ++i)
        {
            const bool bFloor = rxScene.apxBodies[i]->IsStatic();
            btVector3 xInertia(0, 0, 0);
            if (!bFloor)
                xBox.calculateLocalInertia(1.0f, xInertia);
            btRigidBody::btRigidBodyConstructionInfo xInfo(bFloor ? 0.0f : 1.0f, nullptr,
                                                           bFloor ? static_cast<btCollisionShape*>(&xFloorShape) : &xBox,
                                                           xInertia);
            xInfo.m_startWorldTransform.setIdentity();
            xInfo.m_startWorldTransform.setOrigin(Mirror(rxScene.axStates[i].m_xCentreOfMass));
            xInfo.m_restitution = rxScene.apxBodies[i]->GetElasticity();
            xInfo.m_friction = rxScene.apxBodies[i]->GetFriction();
            axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
            axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
        }
        // One manifold per pair, up to four points each.
        std::map<std::pair<unsigned int, unsigned int>, btPersistentManifold*> xByPair;
        for (const Contact& rxContact : rxScene.axContacts)
        {
            btPersistentManifold*& rpxManifold = xByPair[{rxContact.uA, rxContact.uB}];
            if (rpxManifold == nullptr || rpxManifold->getNumContacts() == 4)
            {
                axManifolds.push_back(std::make_unique<btPersistentManifold>(
                    axBodies[rxContact.uA].get(), axBodies[rxContact.uB].get(), 0, 0.02f, 0.02f));
                rpxManifold = axManifolds.back().get();
            }
            const btVector3 xPointA = Mirror(rxScene.axStates[rxContact.uA].m_xCentreOfMass + rxContact.xRA);
            const btVector3 xPointB = Mirror(rxScene.axStates[rxContact.uB].m_xCentreOfMass + rxContact.xRB);
            btManifoldPoint xPoint(axBodies[rxContact.uA]->getWorldTransform().invXform(xPointA),
                                   axBodies[rxContact.uB]->getWorldTransform().invXform(xPointB),
                                   Mirror(rxContact.xNormal), -rxContact.fDepth);
            xPoint.m_positionWorldOnA = xPointA;
            xPoint.m_positionWorldOnB = xPointB;
            xPoint.m_combinedFriction = axBodies[rxContact.uA]->getFriction() * axBodies[rxContact.uB]->getFriction();
            xPoint.m_combinedRestitution =
                axBodies[rxContact.uA]->getRestitution() * axBodies[rxContact.uB]->getRestitution();
            rpxManifold->addManifoldPoint(xPoint);
        }
    }

    void Restore()
    {
        for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
            if (rxBody->getInvMass() != 0.0f)
            {
                rxBody->setLinearVelocity(btVector3(0.0f, -10.0f / 90.0f, 0.0f));
                rxBody->setAngularVelocity(btVector3(0, 0, 0));
            }
        for (const std::unique_ptr<btPersistentManifold>& rxManifold : axManifolds)
            for (int i = 0; i < rxManifold->getNumContacts(); ++i)
                rxManifold->getContactPoint(i).m_appliedImpulse = 0.0f;
    }
};

void BM_Bullet_Solver_Pyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    BulletScene xScene(rxScene);
    btSequentialImpulseConstraintSolver xSolver;
    btContactSolverInfo xInfo;
    xInfo.m_numIterations = 20;
    xInfo.m_timeStep = 1.0f / 90.0f;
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
        xScene.Restore();
        state.ResumeTiming();
        xSolver.solveGroup(apxBodies.data(), int(apxBodies.size()), apxManifolds.data(), int(apxManifolds.size()),
                           nullptr, 0, xInfo, nullptr, &xDispatcher);
    }
    state.counters["manifolds"] = double(apxManifolds.size());
}

void BM_Bullet_Step_Pyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    btDbvtBroadphase xBroadphase;
    btSequentialImpulseConstraintSolver xSolver;
    btDiscreteDynamicsWorld xWorld(&xDispatcher, &xBroadphase, &xSolver, &xConfiguration);
    xWorld.setGravity(btVector3(0, -10, 0));
    xWorld.getSolverInfo().m_numIterations = 20;
    BulletScene xScene(rxScene);
    for (const std::unique_ptr<btRigidBody>& rxBody : xScene.axBodies)
        xWorld.addRigidBody(rxBody.get());
    // Settled into resting contact first, as the engine's pyramid would be.
    for (int i = 0; i < 30; ++i)
        xWorld.stepSimulation(1.0f / 90.0f, 0);
    for (auto _ : state)
        xWorld.stepSimulation(1.0f / 90.0f, 0);
    state.counters["manifolds"] = double(xDispatcher.getNumManifolds());
    for (const std::unique_ptr<btRigidBody>& rxBody : xScene.axBodies)
        xWorld.removeRigidBody(rxBody.get());
}

// The stacks scene of BM_StacksStep, stepped by Bullet's world (one thread).
void BM_Bullet_Step_Stacks(benchmark::State& state)
{
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    btDbvtBroadphase xBroadphase;
    btSequentialImpulseConstraintSolver xSolver;
    btDiscreteDynamicsWorld xWorld(&xDispatcher, &xBroadphase, &xSolver, &xConfiguration);
    xWorld.setGravity(btVector3(0, -10, 0));
    xWorld.getSolverInfo().m_numIterations = 20;
    btBoxShape xBox(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape xFloorShape(btVector3(100.0f, 0.5f, 100.0f));
    std::vector<std::unique_ptr<btRigidBody>> axBodies;
    auto Add = [&](btCollisionShape* pxShape, float fMass, const btVector3& rxAt)
    {
        btVector3 xInertia(0, 0, 0);
        if (fMass != 0.0f)
            pxShape->calculateLocalInertia(fMass, xInertia);
        btRigidBody::btRigidBodyConstructionInfo xInfo(fMass, nullptr, pxShape, xInertia);
        xInfo.m_startWorldTransform.setIdentity();
        xInfo.m_startWorldTransform.setOrigin(rxAt);
        xInfo.m_restitution = 0.5f;
        xInfo.m_friction = 1.0f;
        axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
        axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
        xWorld.addRigidBody(axBodies.back().get());
    };
    Add(&xFloorShape, 0.0f, btVector3(0.0f, -0.5f, 0.0f));
    for (unsigned int cx = 0; cx < 16; ++cx)
        for (unsigned int cz = 0; cz < 16; ++cz)
            for (unsigned int k = 0; k < 5; ++k)
                Add(&xBox, 1.0f, btVector3(3.0f * float(cx), 0.495f + 0.995f * float(k), 3.0f * float(cz)));
    for (int i = 0; i < 30; ++i)
        xWorld.stepSimulation(1.0f / 90.0f, 0);
    for (auto _ : state)
        xWorld.stepSimulation(1.0f / 90.0f, 0);
    state.counters["manifolds"] = double(xDispatcher.getNumManifolds());
    for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
        xWorld.removeRigidBody(rxBody.get());
}

BENCHMARK(BM_Bullet_Solver_Pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Stacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bullet_Step_Pyramid)->Unit(benchmark::kMillisecond);
#endif

// Last: it empties the body pool the pyramid's scene lives in.
BENCHMARK(BM_StacksStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
} // namespace bench_solver

BENCHMARK_MAIN();
