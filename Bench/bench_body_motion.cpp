// One fixed step's motion of the 1,240 boxes of the pyramid (1/90 s, one
// thread), each box awake, drifting and turning slowly under gravity as
// boxes that were just pushed apart by their contacts do:
//   Tolva:   the step's gravity added to the velocity change, then MoveBase:
//            drag raised to the time scale, the velocity change, the centre
//            of mass moved (short steps: no sweep), the orientation turned
//            and re-made orthonormal, the world inverse inertia and the
//            collision test box.
//   Bullet:  Bullet's own integration of a rigid body, as its discrete world
//            runs it outside the solver: gravity applied and integrated into
//            the velocities, damping, the predicted transform taken, the
//            world inverse inertia updated and the body's box recomputed.
// The velocities are set again before every step on both sides, so that the
// scene stays the same however many steps run.
#include "Bench/bench_BoxPyramid.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#endif

namespace bench_body_motion
{
using bench_BoxPyramid::kfHalf;

constexpr float kfStep = 1.0f / 90.0f;
constexpr float kfGravity = 10.0f;
// Per step: a drift of 0.001 and a turn of 0.001 radians.
constexpr float kfDrift = 0.001f;
constexpr float kfTurn = 0.001f;

void BM_Tolva(benchmark::State& rxState)
{
    Tolva_Physics_RigidBodyInstance::Initialise();
    const Tolva_Collision_Box xShape(Tolva_Bounding_Box(-kfHalf, kfHalf, -kfHalf, kfHalf, -kfHalf, kfHalf));
    std::vector<Tolva_Physics_RigidBodyInstance*> xBodies;
    for (const Tolva_Vector_3& rxCentre : bench_BoxPyramid::Centres())
    {
        Tolva_Physics_RigidBodyInstance* pxBody =
            Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
        pxBody->SetDefinition(new Tolva_Physics_RigidBodyDefinition(&xShape));
        pxBody->GetBodyState().m_xCentreOfMass = Tolva_AVector3(rxCentre);
        pxBody->InitialiseFromDefinition();
        pxBody->WakeUp();
        xBodies.push_back(pxBody);
    }
    const Tolva_AVector3 xGravity(0.0f, kfGravity * kfStep * kfStep, 0.0f);
    const Tolva_AVector3 xDrift(kfDrift, 0.0f, 0.0f), xTurn(0.0f, kfTurn, kfTurn);
    for (auto _ : rxState)
        for (Tolva_Physics_RigidBodyInstance* pxBody : xBodies)
        {
            pxBody->SetVelocitiesOfBody(xDrift, xTurn);
            pxBody->SetVelocityChange(pxBody->GetVelocityChange() + xGravity);
            pxBody->MoveBase();
            pxBody->SetVelocityChange(Tolva_AVector3());
            benchmark::DoNotOptimize(pxBody->GetBodyState());
        }
    rxState.counters["bodies"] = static_cast<double>(xBodies.size());
    Tolva_Physics_RigidBodyInstance::Reset();
}
BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
void BM_Bullet(benchmark::State& rxState)
{
    btBoxShape xShape(btVector3(kfHalf, kfHalf, kfHalf));
    btVector3 xInertia;
    xShape.calculateLocalInertia(1.0f, xInertia);
    std::vector<std::unique_ptr<btRigidBody>> xBodies;
    for (const Tolva_Vector_3& rxCentre : bench_BoxPyramid::Centres())
    {
        btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xShape, xInertia);
        xInfo.m_startWorldTransform.setOrigin(btVector3(rxCentre.x, rxCentre.y, rxCentre.z));
        // The per-second damping of keeping 0.999 and 0.99 a step at 90 Hz.
        xInfo.m_linearDamping = 0.0860f;
        xInfo.m_angularDamping = 0.5952f;
        xBodies.push_back(std::make_unique<btRigidBody>(xInfo));
        xBodies.back()->setGravity(btVector3(0.0f, kfGravity, 0.0f));
        xBodies.back()->setActivationState(DISABLE_DEACTIVATION);
    }
    const btVector3 xDrift(kfDrift / kfStep, 0.0f, 0.0f), xTurn(0.0f, kfTurn / kfStep, kfTurn / kfStep);
    for (auto _ : rxState)
        for (const std::unique_ptr<btRigidBody>& rxBody : xBodies)
        {
            rxBody->setLinearVelocity(xDrift);
            rxBody->setAngularVelocity(xTurn);
            rxBody->applyGravity();
            rxBody->integrateVelocities(kfStep);
            rxBody->applyDamping(kfStep);
            btTransform xPredicted;
            rxBody->predictIntegratedTransform(kfStep, xPredicted);
            rxBody->proceedToTransform(xPredicted);
            btVector3 xMin, xMax;
            xShape.getAabb(rxBody->getWorldTransform(), xMin, xMax);
            rxBody->clearForces();
            benchmark::DoNotOptimize(xMin);
            benchmark::DoNotOptimize(xMax);
        }
    rxState.counters["bodies"] = static_cast<double>(xBodies.size());
}
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_body_motion

BENCHMARK_MAIN();
