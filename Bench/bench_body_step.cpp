// A fixed step's own work on the bodies of the 1,240-box pyramid (Bench/
// bench_BoxPyramid.h, its bottom layer 0.02 deep in the floor) standing on a
// floor of 24 x 24 unit quads, at 90 Hz:
//   Contacts:         every body's environment contacts, as the island solver
//                     asks for them: its clusters emptied, then
//                     TestForNewContacts (the object-mesh passes of a box);
//   MovesAndContacts: every body moved first (MoveBase, with a velocity of
//                     0.01 per step that turns round each step, so the
//                     pyramid bobs in the floor by 0.01), then the contacts;
//   Bullet:           the same boxes as Bullet rigid bodies and the floor's
//                     triangles as a static btBvhTriangleMeshShape, boxes
//                     filtered to meet only the floor (the environment
//                     contacts alone, as on our side): the collision
//                     world's dispatch (boxes, broad phase, box-against-mesh
//                     manifolds), and with the integration before it
//                     (predictUnconstraintMotion, integrateTransforms, with
//                     the same turning velocity). Bullet's default box
//                     margin (0.04 inside the box's own size).
// Counters: contact points per step (cluster points on our side, manifold
// points on Bullet's) and the bottom layer's boxes that have any.
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Bench/bench_EnvironmentMesh.h"
#include "Bench/bench_BoxPyramid.h"
#include "Bench/bench_RandomShapes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#endif

namespace bench_body_step
{
using Body = Tolva_Physics_RigidBodyInstance;

constexpr int kiFloorHalf = 12;          // quads from -12 to 12 in x and z
constexpr float kfFloorDepth = 0.02f;    // of the bottom layer in the floor
constexpr float kfBob = 0.01f;           // per step
constexpr float kfStep = 1.0f / 90.0f;

float Bob(long long llStep)
{
    return (llStep & 1) ? kfBob : -kfBob;
}

// The floor at y = 0, facing up (-y).
const bench_EnvironmentMesh::Quads& GetFloor()
{
    static const bench_EnvironmentMesh::Quads ls_xFloor = bench_EnvironmentMesh::MakeFloor(kiFloorHalf);
    return ls_xFloor;
}

// Stacked up from the floor (along -y).
const std::vector<Tolva_OBB>& GetBoxes()
{
    static const std::vector<Tolva_OBB> ls_axBoxes = []
    {
        bench_RandomShapes xRandom(58u);
        return bench_BoxPyramid::MakeTurnedBoxes(xRandom, kfFloorDepth - 0.5f, -1.0f);
    }();
    return ls_axBoxes;
}

// Our bodies in the installed floor, awake, their last move behind them.
const std::vector<Body*>& GetBodies()
{
    static const std::vector<Body*> ls_apxBodies = []
    {
        bench_EnvironmentMesh::Install(GetFloor());
        std::vector<Body*> apxBodies = bench_BoxPyramid::MakeBodies(GetBoxes());
        for (Body* pxBody : apxBodies)
        {
            pxBody->WakeUp();
            pxBody->ZeroMomentum();
            pxBody->MoveBase();   // the mesh's previous vertices where it stands
        }
        return apxBodies;
    }();
    return ls_apxBodies;
}

void Report(benchmark::State& state, long long llPoints, long long llTouching, size_t uBodies)
{
    state.counters["points"] = double(llPoints);
    state.counters["boxes_touching"] = double(llTouching);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(uBodies));
}

// Each body's contacts afresh; the points found and the bodies with any.
void FindContacts(const std::vector<Body*>& rapxBodies, long long& rllPoints, long long& rllTouching)
{
    rllPoints = rllTouching = 0;
    for (Body* pxBody : rapxBodies)
    {
        pxBody->GetContactClusterList().DestroyAll();
        pxBody->TestForNewContacts();
        unsigned int uPoints = 0;
        for (const Tolva_Physics_ContactCluster* pxCluster = pxBody->GetContactClusters(); pxCluster;
             pxCluster = pxCluster->pxNext)
            uPoints += pxCluster->uContactCount;
        rllPoints += uPoints;
        rllTouching += uPoints ? 1 : 0;
    }
}

void BM_Contacts_Pyramid(benchmark::State& state)
{
    const std::vector<Body*>& rapxBodies = GetBodies();
    long long llPoints = 0, llTouching = 0;
    for (auto _ : state)
        FindContacts(rapxBodies, llPoints, llTouching);
    Report(state, llPoints, llTouching, rapxBodies.size());
}

void BM_MovesAndContacts_Pyramid(benchmark::State& state)
{
    const std::vector<Body*>& rapxBodies = GetBodies();
    long long llPoints = 0, llTouching = 0, llStep = 0;
    for (auto _ : state)
    {
        const Tolva_AVector3 xVelocity(0.0f, Bob(llStep++), 0.0f);
        for (Body* pxBody : rapxBodies)
        {
            pxBody->SetLinearVelocityOfBody(xVelocity);
            pxBody->MoveBase();
        }
        FindContacts(rapxBodies, llPoints, llTouching);
    }
    // Back where they stood, for the next run: the step that brings them
    // down again, then one that leaves them still.
    for (const float fBob : {llStep & 1 ? Bob(llStep) : 0.0f, 0.0f})
        for (Body* pxBody : rapxBodies)
        {
            pxBody->SetLinearVelocityOfBody(Tolva_AVector3(0.0f, fBob, 0.0f));
            pxBody->MoveBase();
        }
    Report(state, llPoints, llTouching, rapxBodies.size());
}

BENCHMARK(BM_Contacts_Pyramid);
BENCHMARK(BM_MovesAndContacts_Pyramid);

#if TOLVA_BENCH_HAVE_BULLET
btVector3 Bt(const Tolva_AVector3& v) { return btVector3(v.x, v.y, v.z); }

// The step's parts, which the world keeps to itself.
struct StepWorld : btDiscreteDynamicsWorld
{
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Integrate(btScalar fStep)
    {
        predictUnconstraintMotion(fStep);
        integrateTransforms(fStep);
    }
};

struct BulletScene
{
    static constexpr int kiFloorGroup = 1;
    static constexpr int kiBoxGroup = 2;

    bench_EnvironmentMesh::BulletMesh xMesh{GetFloor()};
    btCollisionObject xFloor;
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher{&xConfiguration};
    btDbvtBroadphase xBroadphase;
    btSequentialImpulseConstraintSolver xSolver;
    StepWorld xWorld{&xDispatcher, &xBroadphase, &xSolver, &xConfiguration};
    btBoxShape xBox{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> apxBodies;

    BulletScene()
    {
        xWorld.setGravity(btVector3(0, 0, 0));
        xFloor.setCollisionShape(xMesh.pxShape.get());
        xWorld.addCollisionObject(&xFloor, kiFloorGroup, kiBoxGroup);
        btVector3 xInertia;
        xBox.calculateLocalInertia(1.0f, xInertia);
        for (const Tolva_OBB& rxBox : GetBoxes())
        {
            const Tolva_AVector3* a = rxBox.axes;
            btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xBox, xInertia);
            // Columns are the box's axes.
            xInfo.m_startWorldTransform = btTransform(
                btMatrix3x3(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z), Bt(rxBox.centre));
            apxBodies.push_back(std::make_unique<btRigidBody>(xInfo));
            apxBodies.back()->setActivationState(DISABLE_DEACTIVATION);
            xWorld.addRigidBody(apxBodies.back().get(), kiBoxGroup, kiFloorGroup);
        }
    }
    ~BulletScene()
    {
        for (const auto& pxBody : apxBodies)
            xWorld.removeRigidBody(pxBody.get());
        xWorld.removeCollisionObject(&xFloor);
    }

    void CountContacts(long long& rllPoints, long long& rllTouching)
    {
        rllPoints = rllTouching = 0;
        for (int i = 0; i < xDispatcher.getNumManifolds(); ++i)
        {
            const int iPoints = xDispatcher.getManifoldByIndexInternal(i)->getNumContacts();
            rllPoints += iPoints;
            rllTouching += iPoints ? 1 : 0;
        }
    }
};

BulletScene& GetBulletScene()
{
    static BulletScene ls_xScene;
    return ls_xScene;
}

void BM_Bullet_Dispatch_Pyramid(benchmark::State& state)
{
    BulletScene& rxScene = GetBulletScene();
    long long llPoints = 0, llTouching = 0;
    for (auto _ : state)
    {
        rxScene.xWorld.performDiscreteCollisionDetection();
        rxScene.CountContacts(llPoints, llTouching);
    }
    Report(state, llPoints, llTouching, rxScene.apxBodies.size());
}

void BM_Bullet_IntegrateAndDispatch_Pyramid(benchmark::State& state)
{
    BulletScene& rxScene = GetBulletScene();
    long long llPoints = 0, llTouching = 0, llStep = 0;
    for (auto _ : state)
    {
        const btVector3 xVelocity(0, Bob(llStep++) / kfStep, 0);
        for (const auto& pxBody : rxScene.apxBodies)
            pxBody->setLinearVelocity(xVelocity);
        rxScene.xWorld.Integrate(kfStep);
        rxScene.xWorld.performDiscreteCollisionDetection();
        rxScene.CountContacts(llPoints, llTouching);
    }
    // Back where they stood, and still.
    for (const float fBob : {llStep & 1 ? Bob(llStep) : 0.0f, 0.0f})
    {
        for (const auto& pxBody : rxScene.apxBodies)
            pxBody->setLinearVelocity(btVector3(0, fBob / kfStep, 0));
        rxScene.xWorld.Integrate(kfStep);
    }
    Report(state, llPoints, llTouching, rxScene.apxBodies.size());
}

BENCHMARK(BM_Bullet_Dispatch_Pyramid);
BENCHMARK(BM_Bullet_IntegrateAndDispatch_Pyramid);
#endif
} // namespace bench_body_step

BENCHMARK_MAIN();
