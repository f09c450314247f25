// Ragdolls at rest on a floor: 20 chains of 10 capsules (radius 0.1, 0.6
// long, inverse mass 1), each jointed end to end with swing limits 0.5 and a
// twist limit 0.3, dropped from 1.5 onto a static floor of two triangles and
// settled for 90 steps of 1/90 s. Every timed step does the whole work:
//   Engine step (workers): the physics system's fixed step on a pool of that
//                   many workers (0: no pool, all on the stepping
//                   thread): the ragdoll task (integration, environment
//                   contacts, joint drag, boxes), the ragdolls' broad phase
//                   and islands, and the island solve of every ragdoll
//                   (contacts and cone-twist rows, 20 iterations); the
//                   ragdolls are woken before each step so none sleeps;
//   Bullet step:    btDiscreteDynamicsWorld::stepSimulation of the same
//                   capsules (btCapsuleShapeZ) joined by btConeTwistConstraint
//                   at the same pivots and limits, on the same two triangles
//                   (btBvhTriangleMeshShape), 20 iterations, deactivation
//                   off; the ragdolls do not collide with each other or
//                   themselves on either side.
// Ragdolls on the pyramid: the same 20 chains lifted 15.5 and dropped onto
// the 1,240-box pyramid (Bench/bench_BoxPyramid.h) standing on the floor,
// colliding with the boxes and with each other (not with themselves), the
// boxes and ragdolls kept awake, timed after 90 settling steps:
//   Engine step (workers): as above, with the pair contacts of ragdolls
//                   against boxes and ragdolls in the island solve;
//   Bullet step:    the same capsules and joints among the same boxes
//                   (btBoxShape, friction 1), every pair colliding but a
//                   joint's two bodies.
// Bullet's world is y up: positions and axes are mirrored in y.
#include "Bench/bench_BoxPyramid.h"
#include "Bench/bench_BulletWorld.h"
#include "Bench/bench_EnvironmentMesh.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bench_ragdolls
{
constexpr unsigned int kuRagdolls = 20;
constexpr unsigned int kuObjects = 10;
constexpr int kiSettle = 90;
constexpr float kfStep = 1.0f / 90.0f;

void BM_EngineStep_Ragdolls(benchmark::State& state)
{
    const unsigned int uWorkers = unsigned(state.range(0));
    Tolva_Physics_RagdollTestScene::DropWorld xWorld(uWorkers ? uWorkers + 1 : 1, kuRagdolls, kuObjects);
    for (int i = 0; i < kiSettle; ++i)
        xWorld.Step();
    for (auto _ : state)
    {
        Tolva_Physics_Ragdoll_System::WakeAll();
        xWorld.Step();
    }
    const Tolva_Physics_RagdollTestScene::DropResult xResult = xWorld.GetResult();
    state.counters["lowest"] = double(xResult.fLowest);
}
BENCHMARK(BM_EngineStep_Ragdolls)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr float kfPyramidLift = -15.5f;

const std::vector<Tolva_OBB>& GetPyramidBoxes()
{
    static const std::vector<Tolva_OBB> ls_axBoxes = [] {
        bench_RandomShapes xRandom(59u);
        return bench_BoxPyramid::MakeTurnedBoxes(xRandom, 0.02f - 0.5f, -1.0f);
    }();
    return ls_axBoxes;
}

// The chains of DropWorld lifted over the pyramid, taking boxes and each
// other.
struct PyramidWorld
{
    Tolva_Physics_RagdollTestScene::DropWorld xWorld;
    std::vector<Tolva_Physics_RigidBodyInstance*> apxBoxes;

    explicit PyramidWorld(unsigned int uHardwareThreads) : xWorld(uHardwareThreads, kuRagdolls, kuObjects)
    {
        apxBoxes = bench_BoxPyramid::MakeBodies(GetPyramidBoxes());
        for (int iHandle : xWorld.GetHandles())
        {
            Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
            pxRagdoll->SetFlags(pxRagdoll->GetFlags() & ~(Tolva_Physics_Ragdoll::usFLAG_IGNORE_DYNAMIC |
                                                          Tolva_Physics_Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS));
            pxRagdoll->Displace(Tolva_AVector3(0.0f, kfPyramidLift, 0.0f));
            pxRagdoll->UpdateBroadphaseAABB();
        }
    }
    void Step()
    {
        Tolva_Physics_Ragdoll_System::WakeAll();
        for (Tolva_Physics_RigidBodyInstance* pxBox : apxBoxes)
            pxBox->WakeUp();
        xWorld.Step();
    }
};

void BM_EngineStep_RagdollsOnPyramid(benchmark::State& state)
{
    const unsigned int uWorkers = unsigned(state.range(0));
    PyramidWorld xWorld(uWorkers ? uWorkers + 1 : 1);
    for (int i = 0; i < kiSettle; ++i)
        xWorld.Step();
    for (auto _ : state)
        xWorld.Step();
    const Tolva_Physics_RagdollTestScene::DropResult xResult = xWorld.xWorld.GetResult();
    state.counters["highest"] = double(xResult.fHighest);
    state.counters["lowest"] = double(xResult.fLowest);
}
BENCHMARK(BM_EngineStep_RagdollsOnPyramid)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

#if TOLVA_BENCH_HAVE_BULLET
inline btVector3 Mirror(const Tolva_AVector3& v) { return btVector3(v.x, -v.y, v.z); }

// The engine's chains where they were made (lifted by fLift), as Bullet
// bodies jointed the same way in xWorld.
struct BulletChains
{
    btCapsuleShapeZ xCapsule{0.1f, 0.4f};
    std::vector<std::unique_ptr<btRigidBody>> axBodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> axJoints;
    btDiscreteDynamicsWorld& rxWorld;

    BulletChains(btDiscreteDynamicsWorld& rxBulletWorld, float fLift, int iGroup, int iMask) : rxWorld(rxBulletWorld)
    {
        std::vector<btTransform> axStarts;
        {
            Tolva_Physics_RagdollTestScene::DropWorld xWorld(1, kuRagdolls, kuObjects);
            for (int iHandle : xWorld.GetHandles())
            {
                const Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
                for (unsigned int j = 0; j < pxRagdoll->GetNumberOfObjects(); ++j)
                {
                    const Tolva_Physics_BodyState& rxState = pxRagdoll->GetCollisionObject(j).GetState();
                    const btVector3 a[3] = {Mirror(rxState.m_xOrientation.row[0]),
                                            -Mirror(rxState.m_xOrientation.row[1]),
                                            Mirror(rxState.m_xOrientation.row[2])};
                    axStarts.emplace_back(btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(),
                                                      a[0].z(), a[1].z(), a[2].z()),
                                          Mirror(rxState.m_xCentreOfMass + Tolva_AVector3(0.0f, fLift, 0.0f)));
                }
            }
        }
        btVector3 xInertia(0, 0, 0);
        xCapsule.calculateLocalInertia(1.0f, xInertia);
        // The joint frames: the twist axis (x) along the capsule's axis (z).
        const btTransform xFrameA(btMatrix3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), btVector3(0, 0, 0.3f));
        const btTransform xFrameB(btMatrix3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), btVector3(0, 0, -0.3f));
        for (size_t i = 0; i < axStarts.size(); ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xCapsule, xInertia);
            xInfo.m_startWorldTransform = axStarts[i];
            xInfo.m_friction = 1.0f;
            xInfo.m_linearDamping = 0.0f;
            axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
            axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
            rxWorld.addRigidBody(axBodies.back().get(), iGroup, iMask);
            if (i % kuObjects != 0)
            {
                axJoints.push_back(
                    std::make_unique<btConeTwistConstraint>(*axBodies[i - 1], *axBodies[i], xFrameA, xFrameB));
                axJoints.back()->setLimit(0.5f, 0.5f, 0.3f);
                rxWorld.addConstraint(axJoints.back().get(), true);
            }
        }
    }
    ~BulletChains()
    {
        for (const std::unique_ptr<btConeTwistConstraint>& rxJoint : axJoints)
            rxWorld.removeConstraint(rxJoint.get());
        for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
            rxWorld.removeRigidBody(rxBody.get());
    }
    BulletChains(const BulletChains&) = delete;
    BulletChains& operator=(const BulletChains&) = delete;
    // The largest engine y (lowest point) of any capsule.
    float GetLowest() const
    {
        float fLowest = -1e30f;
        for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
            fLowest = std::max(fLowest, -rxBody->getWorldTransform().getOrigin().y());
        return fLowest;
    }
};

void BM_Bullet_Step_Ragdolls(benchmark::State& state)
{
    bench_EnvironmentMesh::Quads xFloor;
    xFloor.afVertices = {-40, 0, -40, -40, 0, 40, 40, 0, 40, 40, 0, -40};
    xFloor.auQuads = {0, 1, 2, 3};
    bench_BulletWorld::FloorWorld xFloorWorld(xFloor, 1, 2);
    btDiscreteDynamicsWorld& xWorld = xFloorWorld.xWorld;
    BulletChains xChains(xWorld, 0.0f, 2, 1);
    for (int i = 0; i < kiSettle; ++i)
        xWorld.stepSimulation(kfStep, 0);
    for (auto _ : state)
        xWorld.stepSimulation(kfStep, 0);
    unsigned int uSunk = 0;
    for (const std::unique_ptr<btRigidBody>& rxBody : xChains.axBodies)
        uSunk += rxBody->getWorldTransform().getOrigin().y() < 0.05f ? 1u : 0u;
    state.counters["lowest"] = double(xChains.GetLowest());
    state.counters["sunk"] = double(uSunk);
}
BENCHMARK(BM_Bullet_Step_Ragdolls)->Unit(benchmark::kMicrosecond);

void BM_Bullet_Step_RagdollsOnPyramid(benchmark::State& state)
{
    bench_EnvironmentMesh::Quads xFloor;
    xFloor.afVertices = {-40, 0, -40, -40, 0, 40, 40, 0, 40, 40, 0, -40};
    xFloor.auQuads = {0, 1, 2, 3};
    bench_BulletWorld::FloorWorld xFloorWorld(xFloor);
    btDiscreteDynamicsWorld& xWorld = xFloorWorld.xWorld;
    btBoxShape xBox(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 xInertia(0, 0, 0);
    xBox.calculateLocalInertia(1.0f, xInertia);
    std::vector<std::unique_ptr<btRigidBody>> axBoxes;
    for (const Tolva_OBB& rxBox : GetPyramidBoxes())
    {
        const btVector3 a[3] = {Mirror(rxBox.axes[0]), -Mirror(rxBox.axes[1]), Mirror(rxBox.axes[2])};
        btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xBox, xInertia);
        xInfo.m_startWorldTransform = btTransform(
            btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(), a[0].z(), a[1].z(), a[2].z()),
            Mirror(rxBox.centre));
        xInfo.m_friction = 1.0f;
        axBoxes.push_back(std::make_unique<btRigidBody>(xInfo));
        axBoxes.back()->setActivationState(DISABLE_DEACTIVATION);
        xWorld.addRigidBody(axBoxes.back().get());
    }
    {
        BulletChains xChains(xWorld, kfPyramidLift, 1, -1);
        for (int i = 0; i < kiSettle; ++i)
            xWorld.stepSimulation(kfStep, 0);
        for (auto _ : state)
            xWorld.stepSimulation(kfStep, 0);
        state.counters["lowest"] = double(xChains.GetLowest());
    }
    for (const std::unique_ptr<btRigidBody>& rxBody : axBoxes)
        xWorld.removeRigidBody(rxBody.get());
}
BENCHMARK(BM_Bullet_Step_RagdollsOnPyramid)->Unit(benchmark::kMillisecond);
#endif
} // namespace bench_ragdolls

BENCHMARK_MAIN();
