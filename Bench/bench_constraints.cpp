// Joint rows on a jointed chain: 64 links (boxes 1 x 0.4 x 0.4 along x,
// inverse mass 1) in one island, link 0 held to the world by a one-body
// joint and each further link joined to the one before by a two-body joint
// with swing limits 0.4 and 0.5 and a twist limit 0.3 (the elliptical cone on
// every other joint). The joints are bound straight, then every link is
// turned by 0.6 rad about y, alternately either way, so that every joint is
// past its swing limit and its anchors apart. Each side solves the same
// bodies and joints for one step, no contacts, from the same start:
//   Constraints (setup+solve): Tolva_Physics_Solver::SolveIsland on the
//                   chain's island: solver bodies, the rows set up by the
//                   constraint records (anchors, angles, limit rows,
//                   effective masses), 20 iterations, write-back;
//   Bullet cone-twist: btSequentialImpulseConstraintSolver::solveGroup on
//                   the same bodies with btConeTwistConstraint joints at the
//                   same anchors and limits (the one-body joint fixed to the
//                   world), 20 iterations, no warm start.
// The chain lies along x and turns about y, which Bullet's y-up world sees
// the same way.
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace bench_constraints
{
using Body = Tolva_Physics_RigidBodyInstance;
using AV = Tolva_AVector3;

constexpr int kiLinks = 64;
constexpr float kfSpacing = 1.05f;
constexpr float kfBend = 0.6f;
constexpr float kfSwing1 = 0.4f;
constexpr float kfSwing2 = 0.5f;
constexpr float kfTwist = 0.3f;

float LinkX(int i) { return kfSpacing * float(i); }
// The joint ahead of link i (joint 0 holds link 0 to the world).
float JointX(int i) { return LinkX(i) - 0.5f * kfSpacing; }
float Bend(int i) { return i % 2 ? -kfBend : kfBend; }

struct Chain
{
    std::vector<Body*> apxLinks;
    std::vector<Tolva_Physics_BodyState> axStart;
    Tolva_Physics_Island* pxIsland = nullptr;

    Chain()
    {
        Body::Initialise();
        Tolva_Physics_Solver::Initialise();
        // The joint frame's twist axis (row 2) along the chain.
        const Tolva_AMatrix3x3 xFrame(AV(0, 1, 0), AV(0, 0, 1), AV(1, 0, 0));
        constexpr uint32_t uLimits = Tolva_Physics_Constraint::uLIMIT_SWING_1 | Tolva_Physics_Constraint::uLIMIT_SWING_2 |
                                     Tolva_Physics_Constraint::uLIMIT_TWIST;
        for (int i = 0; i < kiLinks; ++i)
        {
            Body* pxLink = Tolva_Physics_SolverTestScene::MakeBox({LinkX(i), 0.0f, 0.0f}, {0.5f, 0.2f, 0.2f});
            const AV xAnchor(JointX(i), 0.0f, 0.0f);
            if (i == 0)
            {
                Tolva_Physics_Constraint_OneBody* pxJoint =
                    Tolva_Physics_Constraint_System::FindOneBody(Tolva_Physics_Constraint_System::CreateOneBody());
                pxJoint->SetLimits(kfSwing1, kfSwing2, kfTwist);
                pxJoint->SetLimitFlags(uLimits);
                pxJoint->Initialise(xAnchor, xFrame, pxLink->GetHandle());
                pxJoint->SetAsleep(false);
            }
            else
            {
                Tolva_Physics_Constraint_TwoBody* pxJoint =
                    Tolva_Physics_Constraint_System::FindTwoBody(Tolva_Physics_Constraint_System::CreateTwoBody());
                pxJoint->SetLimits(kfSwing1, kfSwing2, kfTwist);
                pxJoint->SetLimitFlags(uLimits | (i % 2 ? Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE : 0u));
                pxJoint->Initialise(xAnchor, xFrame, apxLinks.back()->GetHandle(), pxLink->GetHandle());
                pxJoint->SetAsleep(false);
            }
            apxLinks.push_back(pxLink);
        }
        for (int i = 0; i < kiLinks; ++i)
        {
            Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), Bend(i)).ToMatrix(apxLinks[i]->GetBodyState().m_xOrientation);
            apxLinks[i]->CalculateWorldInvInertiaTensor();
            axStart.push_back(apxLinks[i]->GetBodyState());
        }
        // The constraints put the chain in one island, as the step does.
        Tolva_Physics_Island::EmptyArena();
        Tolva_Physics_Constraint_System::Update();
        pxIsland = apxLinks[0]->GetIsland();
    }

    void Restore()
    {
        for (int i = 0; i < kiLinks; ++i)
            apxLinks[i]->GetBodyState() = axStart[i];
    }
};

Chain& GetChain()
{
    static Chain ls_xChain;
    return ls_xChain;
}

void BM_Constraints_SetupAndSolve_Chain(benchmark::State& state)
{
    Chain& rxChain = GetChain();
    for (auto _ : state)
    {
        state.PauseTiming();
        rxChain.Restore();
        state.ResumeTiming();
        Tolva_Physics_Solver::SolveIsland(rxChain.pxIsland);
    }
    Tolva_Physics_Solver_Data* pxBlock = Tolva_Physics_Solver::Platform_GetSolverBuffer();
    state.counters["rows"] = pxBlock ? double(pxBlock->GetNumConeTwistConstraints() +
                                              pxBlock->GetNumSingleBodyConstraints())
                                     : 0.0;
}
BENCHMARK(BM_Constraints_SetupAndSolve_Chain)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
struct BulletChain
{
    btBoxShape xShape{btVector3(0.5f, 0.2f, 0.2f)};
    std::vector<std::unique_ptr<btRigidBody>> axLinks;
    std::vector<std::unique_ptr<btTypedConstraint>> axJoints;
    std::vector<btTransform> axStart;

    BulletChain()
    {
        btVector3 xInertia(0, 0, 0);
        xShape.calculateLocalInertia(1.0f, xInertia);
        for (int i = 0; i < kiLinks; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo xInfo(1.0f, nullptr, &xShape, xInertia);
            xInfo.m_startWorldTransform.setIdentity();
            xInfo.m_startWorldTransform.setOrigin(btVector3(LinkX(i), 0.0f, 0.0f));
            axLinks.push_back(std::make_unique<btRigidBody>(xInfo));
        }
        // Frames bound straight: x (the twist axis) along the chain.
        btTransform xAhead, xBehind;
        xAhead.setIdentity();
        xAhead.setOrigin(btVector3(-0.5f * kfSpacing, 0, 0));
        xBehind.setIdentity();
        xBehind.setOrigin(btVector3(0.5f * kfSpacing, 0, 0));
        auto Limit = [](btConeTwistConstraint* pxJoint) { pxJoint->setLimit(kfSwing1, kfSwing2, kfTwist); };
        {
            auto pxJoint = std::make_unique<btConeTwistConstraint>(*axLinks[0], xAhead);
            Limit(pxJoint.get());
            axJoints.push_back(std::move(pxJoint));
        }
        for (int i = 1; i < kiLinks; ++i)
        {
            auto pxJoint = std::make_unique<btConeTwistConstraint>(*axLinks[i - 1], *axLinks[i], xBehind, xAhead);
            Limit(pxJoint.get());
            axJoints.push_back(std::move(pxJoint));
        }
        for (int i = 0; i < kiLinks; ++i)
        {
            btTransform xStart;
            xStart.setIdentity();
            xStart.setOrigin(btVector3(LinkX(i), 0.0f, 0.0f));
            xStart.setRotation(btQuaternion(btVector3(0, 1, 0), Bend(i)));
            axStart.push_back(xStart);
        }
    }

    void Restore()
    {
        for (int i = 0; i < kiLinks; ++i)
        {
            axLinks[i]->setWorldTransform(axStart[i]);
            axLinks[i]->updateInertiaTensor();
            axLinks[i]->setLinearVelocity(btVector3(0, 0, 0));
            axLinks[i]->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
};

void BM_Bullet_ConeTwist_Chain(benchmark::State& state)
{
    BulletChain xChain;
    btSequentialImpulseConstraintSolver xSolver;
    btContactSolverInfo xInfo;
    xInfo.m_numIterations = 20;
    xInfo.m_timeStep = 1.0f / 90.0f;
    xInfo.m_solverMode = SOLVER_SIMD;
    std::vector<btCollisionObject*> apxBodies;
    for (const std::unique_ptr<btRigidBody>& rxLink : xChain.axLinks)
        apxBodies.push_back(rxLink.get());
    std::vector<btTypedConstraint*> apxJoints;
    for (const std::unique_ptr<btTypedConstraint>& rxJoint : xChain.axJoints)
        apxJoints.push_back(rxJoint.get());
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    for (auto _ : state)
    {
        state.PauseTiming();
        xChain.Restore();
        state.ResumeTiming();
        xSolver.solveGroup(apxBodies.data(), int(apxBodies.size()), nullptr, 0, apxJoints.data(), int(apxJoints.size()),
                           xInfo, nullptr, &xDispatcher);
    }
    state.counters["rows"] = double(apxJoints.size());
}
BENCHMARK(BM_Bullet_ConeTwist_Chain)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_constraints

BENCHMARK_MAIN();
