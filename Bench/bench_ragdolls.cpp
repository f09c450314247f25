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
// Bullet's world is y up: positions and axes are mirrored in y.
#include "Bench/bench_BulletWorld.h"
#include "Bench/bench_EnvironmentMesh.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <benchmark/benchmark.h>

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

#if TOLVA_BENCH_HAVE_BULLET
inline btVector3 Mirror(const Tolva_AVector3& v) { return btVector3(v.x, -v.y, v.z); }

void BM_Bullet_Step_Ragdolls(benchmark::State& state)
{
    // The engine's ragdolls where they were made, then handed to Bullet.
    std::vector<btTransform> axStarts;
    {
        Tolva_Physics_RagdollTestScene::DropWorld xWorld(1, kuRagdolls, kuObjects);
        for (int iHandle : xWorld.GetHandles())
        {
            const Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
            for (unsigned int j = 0; j < pxRagdoll->GetNumberOfObjects(); ++j)
            {
                const Tolva_Physics_BodyState& rxState = pxRagdoll->GetCollisionObject(j).GetState();
                const btVector3 a[3] = {Mirror(rxState.m_xOrientation.row[0]), -Mirror(rxState.m_xOrientation.row[1]),
                                        Mirror(rxState.m_xOrientation.row[2])};
                axStarts.emplace_back(btMatrix3x3(a[0].x(), a[1].x(), a[2].x(), a[0].y(), a[1].y(), a[2].y(), a[0].z(),
                                                  a[1].z(), a[2].z()),
                                      Mirror(rxState.m_xCentreOfMass));
            }
        }
    }
    bench_EnvironmentMesh::Quads xFloor;
    xFloor.afVertices = {-40, 0, -40, -40, 0, 40, 40, 0, 40, 40, 0, -40};
    xFloor.auQuads = {0, 1, 2, 3};
    bench_BulletWorld::FloorWorld xFloorWorld(xFloor, 1, 2);
    btDiscreteDynamicsWorld& xWorld = xFloorWorld.xWorld;
    btCapsuleShapeZ xCapsule(0.1f, 0.4f);
    btVector3 xInertia(0, 0, 0);
    xCapsule.calculateLocalInertia(1.0f, xInertia);
    std::vector<std::unique_ptr<btRigidBody>> axBodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> axJoints;
    // The joint frames: the twist axis (x) along the capsule's axis (z).
    btTransform xFrameA(btMatrix3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), btVector3(0, 0, 0.3f));
    btTransform xFrameB(btMatrix3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), btVector3(0, 0, -0.3f));
    for (size_t i = 0; i < axStarts.size(); ++i)
    {
        btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xCapsule, xInertia);
        xInfo.m_startWorldTransform = axStarts[i];
        xInfo.m_friction = 1.0f;
        xInfo.m_linearDamping = 0.0f;
        axBodies.push_back(std::make_unique<btRigidBody>(xInfo));
        axBodies.back()->setActivationState(DISABLE_DEACTIVATION);
        xWorld.addRigidBody(axBodies.back().get(), 2, 1);
        if (i % kuObjects != 0)
        {
            axJoints.push_back(std::make_unique<btConeTwistConstraint>(*axBodies[i - 1], *axBodies[i], xFrameA, xFrameB));
            axJoints.back()->setLimit(0.5f, 0.5f, 0.3f);
            xWorld.addConstraint(axJoints.back().get(), true);
        }
    }
    for (int i = 0; i < kiSettle; ++i)
        xWorld.stepSimulation(kfStep, 0);
    for (auto _ : state)
        xWorld.stepSimulation(kfStep, 0);
    float fLowest = -1e30f;
    unsigned int uSunk = 0;
    for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
    {
        fLowest = std::max(fLowest, -rxBody->getWorldTransform().getOrigin().y());
        uSunk += rxBody->getWorldTransform().getOrigin().y() < 0.05f ? 1u : 0u;
    }
    state.counters["lowest"] = double(fLowest);
    state.counters["sunk"] = double(uSunk);
    for (const std::unique_ptr<btConeTwistConstraint>& rxJoint : axJoints)
        xWorld.removeConstraint(rxJoint.get());
    for (const std::unique_ptr<btRigidBody>& rxBody : axBodies)
        xWorld.removeRigidBody(rxBody.get());
}
BENCHMARK(BM_Bullet_Step_Ragdolls)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_ragdolls

BENCHMARK_MAIN();
