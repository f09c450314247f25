/*
 * Drives the set-up of cone-twist joint rows and checks both the rows and the motion they cause. A
 * test binds a joint while its bodies are in place, moves or turns a body, fills a row in the
 * solver block and usually solves it. Bodies must be in the block before a row can refer to them,
 * and a row is accepted and the header written before the solve. The last test instead steps whole
 * chains through the physics system, with one and with several threads, and compares hashes of the
 * final states.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_JointLimit.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_SetupConeTwistConstraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tolva_physics_setupconetwistconstraint_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Constraint = Tolva_Physics_Constraint;
using OneBody = Tolva_Physics_Constraint_OneBody;
using TwoBody = Tolva_Physics_Constraint_TwoBody;
using Limit = Tolva_Physics_JointLimit;
using ConeTwist = Tolva_Physics_Solver_ConeTwistConstraint;
using SingleRow = Tolva_Physics_Solver_SingleBodyConstraint;

constexpr uint32_t uSWING_1 = Constraint::uLIMIT_SWING_1;
constexpr uint32_t uSWING_2 = Constraint::uLIMIT_SWING_2;
constexpr uint32_t uTWIST = Constraint::uLIMIT_TWIST;
constexpr uint32_t uCONE = Constraint::uLIMIT_ELLIPTICAL_CONE;

Tolva_AMatrix3x3 Turn(const Tolva_Vector_3& rxAxis, float fAngle)
{
    // Normalised here because callers may pass any non-zero axis, such as {1, 1, 0}.
    Tolva_AMatrix3x3 xRows;
    Tolva_Quat::FromAxisAngle(rxAxis.GetNormalised(), fAngle).ToMatrix(xRows);
    return xRows;
}

// The world inverse inertia depends on the orientation. Writing the orientation alone would leave
// rows to be built from the tensor of the old pose.
void Orient(Body& rxBody, const Tolva_AMatrix3x3& rxOrientation)
{
    rxBody.GetBodyState().m_xOrientation = rxOrientation;
    rxBody.CalculateWorldInvInertiaTensor();
}

// Bodies, constraints, broadphase and solver are static state shared by all tests in the process,
// so the fixture clears the world on both sides of each test. The solver block is borrowed from
// the solver: it is fetched after Initialise and not used after Shutdown.
class Tolva_Physics_SetupConeTwistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        Tolva_Physics_Solver::Initialise();
        m_pxBlock = Tolva_Physics_Solver::Platform_GetSolverBuffer();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_pxBlock
        // without checking it.
        ASSERT_NE(m_pxBlock, nullptr);
        m_pxBlock->Clear();
    }
    void TearDown() override
    {
        Tolva_Physics_Solver::Shutdown();
        ResetWorld();
    }
    static void ResetWorld()
    {
        Tolva_Physics_Constraint_System::Test_Reset();
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }
    static Body& Box(const Tolva_Vector_3& rxCentre, bool bStatic = false)
    {
        // Half extents of 0.5 make a cube of side 1.
        return *Tolva_Physics_SolverTestScene::MakeBox(rxCentre, {0.5f, 0.5f, 0.5f}, bStatic);
    }

    // Sets up the joint's row in the block (its bodies added first) and
    // solves the block; false when the set-up gave no row.
    bool SetUpAndSolve(const TwoBody& rxJoint, Body& rxA, Body& rxB, ConeTwist*& rpxRow)
    {
        // In a cleared block this order makes A the body at index 0 and B the one at index 1,
        // which the point-row test checks through the row's body pointers.
        m_pxBlock->FindSolverBody(&rxA, true);
        m_pxBlock->FindSolverBody(&rxB, true);
        rpxRow = m_pxBlock->GetNextConeTwistConstraint();
        // A refused row is never accepted, and nothing is solved. The copy in m_xRowBeforeSolve
        // then still holds its earlier contents, so callers must test the result first.
        if (rpxRow == nullptr || !rxJoint.SetupConeTwist(*rpxRow, m_pxBlock))
            return false;
        // rpxRow points into the block the solver works on. The copy keeps what the set-up wrote,
        // whatever the solve does to the row.
        m_xRowBeforeSolve = *rpxRow;
        m_pxBlock->AcceptConeTwistConstraint();
        m_pxBlock->WriteHeader();
        Tolva_Physics_Solver::Reference_SolveAllContacts(m_pxBlock);
        return true;
    }

    Tolva_Physics_Solver_Data* m_pxBlock = nullptr;
    ConeTwist m_xRowBeforeSolve{};
};

// Both boxes sit at the origin with the joint between them, so the anchors never part and only the
// angular rows matter. The joint frame is the identity: a turn about y is swing 1, a turn about x
// is swing 2 and a turn about z is twist.
TEST_F(Tolva_Physics_SetupConeTwistTest, SwingAndTwistRowsComeOnPastTheirLimitsAndPushTheJointBack)
{
    struct Case
    {
        const char* szWhat;
        uint32_t uFlags;
        float fSwing1, fSwing2, fTwist;
        Tolva_Vector_3 xTurnAxis;   // B turned about it by fAngle after binding
        float fAngle;
        uint8_t ucRows;   // the rows that come on (bits 0 to 2)
    };
    // In the first case the limits 0.5 and 0.9 are within a factor of two, so the cone takes over
    // and reports in row 0, even though the turn about x is a swing 2: (1.2 / 0.9)^2 is about
    // 1.78, outside the ellipse. With 0.4 and 0.9 the factor is 2.25, so the rows stay separate
    // and row 1 comes on.
    const Case axCases[] = {
        {"one cone carries the swing", uSWING_1 | uSWING_2 | uCONE, 0.5f, 0.9f, 3.0f, {1, 0, 0}, 1.2f, 0x1},
        {"inside the cone", uSWING_1 | uSWING_2 | uCONE, 0.5f, 0.9f, 3.0f, {1, 0, 0}, 0.3f, 0x0},
        {"limits too far apart: swing 2 alone", uSWING_1 | uSWING_2 | uCONE, 0.4f, 0.9f, 3.0f, {1, 0, 0}, 1.2f, 0x2},
        {"swing 1 towards the frame's x", uSWING_1 | uSWING_2, 0.5f, 0.9f, 3.0f, {0, 1, 0}, 0.7f, 0x1},
        {"swing 1 the other way", uSWING_1 | uSWING_2, 0.5f, 0.9f, 3.0f, {0, 1, 0}, -0.7f, 0x1},
        {"swing 2 unlimited", uSWING_1, 0.5f, 0.5f, 3.0f, {1, 0, 0}, 1.2f, 0x0},
        {"twist", uTWIST, 3.0f, 3.0f, 0.2f, {0, 0, 1}, 0.5f, 0x4},
        {"twist the other way", uTWIST, 3.0f, 3.0f, 0.2f, {0, 0, 1}, -0.5f, 0x4},
        {"a twist limit of 0 acts as pi/128", uTWIST, 3.0f, 3.0f, 0.0f, {0, 0, 1}, 0.1f, 0x4},
        {"within the twist limit", uTWIST, 3.0f, 3.0f, 0.2f, {0, 0, 1}, 0.1f, 0x0},
        {"no limits", 0, 0.1f, 0.1f, 0.1f, {1, 1, 0}, 1.0f, 0x0},
    };
    for (const Case& rxCase : axCases)
    {
        // Each case starts from an empty world and block, so its boxes again take the first two
        // places. The solver is not initialised again, and m_pxBlock stays in use.
        ResetWorld();
        m_pxBlock->Clear();
        Body& rxA = Box({0, 0, 0});
        Body& rxB = Box({0, 0, 0});
        TwoBody xJoint(Tolva_AVector3(), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
        xJoint.SetLimits(rxCase.fSwing1, rxCase.fSwing2, rxCase.fTwist);
        xJoint.SetLimitFlags(rxCase.uFlags);
        // The turn must follow the binding. The joint records its frames relative to the bodies
        // when it is built, so a turn made earlier would count as the rest pose and give no error.
        Orient(rxB, Turn(rxCase.xTurnAxis, rxCase.fAngle));

        ConeTwist* pxRow = nullptr;
        ASSERT_TRUE(SetUpAndSolve(xJoint, rxA, rxB, pxRow)) << rxCase.szWhat;
        const ConeTwist& rxRow = m_xRowBeforeSolve;
        EXPECT_EQ(rxRow.m_ucFlags & 0x7, rxCase.ucRows) << rxCase.szWhat;
        // A two-body joint claims its row during set-up, which exempts its errors from the range
        // scaling tested further down.
        EXPECT_TRUE(rxRow.m_ucFlags & ConeTwist::ucFLAG_OWNED_BY_SETUP) << rxCase.szWhat;
        for (unsigned k = 0; k < 3; ++k)
        {
            if (!(rxCase.ucRows & (1u << k)))
            {
                // A row that is off must also carry no error, not merely a cleared bit.
                EXPECT_EQ(rxRow.m_axAngularRows[k].m_fError, 0.0f) << rxCase.szWhat << ", row " << k;
            }
        }
        if (rxCase.ucRows == 0)
            continue;
        // The solve turns B back about the axis it was turned about.
        const Tolva_AVector3 xTurn = Tolva_AVector3(rxCase.xTurnAxis.GetNormalised()) * (rxCase.fAngle > 0 ? 1.0f : -1.0f);
        // Both boxes can move, so the correction is split between them and only the relative spin
        // is meaningful. xTurn carries the sign of the angle: for -0.7 about y it is (0, -1, 0),
        // and a negative dot product means the joint is turning back.
        const Tolva_AVector3 xRelative =
            rxB.GetBodyState().m_xAngularVelocity - rxA.GetBodyState().m_xAngularVelocity;
        EXPECT_LT(xRelative.Dot(xTurn), 0.0f) << rxCase.szWhat;
    }
}

// Calls Tolva_Physics_FillConeTwistRow directly, because TwoBody::SetupConeTwist leaves its row
// owned and so cannot show the scaling.
TEST_F(Tolva_Physics_SetupConeTwistTest, ErrorsAreShapedAndTheRangeCheckScalesThemUntilAllAreInRange)
{
    Body& rxA = Box({0, 0, 0});
    Body& rxB = Box({0, 0, 0});
    m_pxBlock->FindSolverBody(&rxA, true);
    m_pxBlock->FindSolverBody(&rxB, true);
    // B's twist axis turned by 1.0 about x: swing 2 measures it.
    Orient(rxB, Turn({1, 0, 0}, 1.0f));
    // The limit is later set to this measured angle minus the wanted excess. The approximation
    // error cancels out, and the excess is 0.6 or 0.5 as the table says. The sign of the sine does
    // not matter, as only its magnitude is used.
    const float fSwing2 = Limit::ApproximateAngle(-std::sin(1.0f), std::cos(1.0f));
    const Tolva_AMatrix3x3 xIdentity;
    const Tolva_AVector3 xZero;
    struct Case
    {
        float fExcess;
        bool bOwnedOnEntry;
        float fError;
        bool bOwnedAfter;
    };
    // With alpha at 1.2, an excess of 0.6 is shaped to 0.125. An unowned row that is out of range
    // is multiplied by 0.4, giving 0.05, and stays unowned.
    const Case axCases[] = {
        // 0.125 is not in range: scaled by 0.4, still not owned.
        {0.6f, false, 0.125f * 0.4f, false},
        // (0.5 / 1.2)^3 = 0.0723 is: kept as it is, and the row is owned.
        {0.5f, false, 0.072337963f, true},
        // An owned row (a two-body constraint's) is never scaled.
        {0.6f, true, 0.125f, true},
    };
    for (const Case& rxCase : axCases)
    {
        // The joint holds pointers to the frames and anchors, so xIdentity and xZero have to
        // outlive the call below. The limits stand in the order swing 1, swing 2, twist. Only
        // swing 2 is flagged, which leaves the two values of 3.0 without effect.
        const Tolva_Physics_ConeTwistJoint xJoint{&xIdentity, &xZero,  &xIdentity,        &xZero, 0.001f,
                                                  3.0f,       fSwing2 - rxCase.fExcess, 3.0f,   uSWING_2};
        ConeTwist xRow{};
        xRow.m_ucFlags = rxCase.bOwnedOnEntry ? ConeTwist::ucFLAG_OWNED_BY_SETUP : 0;
        Tolva_Physics_FillConeTwistRow(xRow, xJoint, rxA.GetBodyState(), m_pxBlock->GetBodies(), rxB.GetBodyState(),
                                       m_pxBlock->GetBodies() + 1);
        EXPECT_EQ(xRow.m_ucFlags & 0x7, 0x2) << rxCase.fExcess;
        EXPECT_NEAR(xRow.m_axAngularRows[SOLVER_AXIS_SWING_2].m_fError, rxCase.fError, 2e-6f) << rxCase.fExcess;
        // Ownership passes to the row only when its errors were in range without scaling, or when
        // it was owned already.
        EXPECT_EQ((xRow.m_ucFlags & ConeTwist::ucFLAG_OWNED_BY_SETUP) != 0, rxCase.bOwnedAfter) << rxCase.fExcess;
    }
    // A limit below pi/128 acts as pi/128.
    const Tolva_Physics_ConeTwistJoint xLocked{&xIdentity, &xZero, &xIdentity, &xZero, 0.001f, 3.0f, -1.0f, 3.0f, uSWING_2};
    ConeTwist xRow{};
    // Owned on entry, so the 0.4 scaling stays out of the comparison with ShapeError.
    xRow.m_ucFlags = ConeTwist::ucFLAG_OWNED_BY_SETUP;
    Tolva_Physics_FillConeTwistRow(xRow, xLocked, rxA.GetBodyState(), m_pxBlock->GetBodies(), rxB.GetBodyState(),
                                   m_pxBlock->GetBodies() + 1);
    EXPECT_NEAR(xRow.m_axAngularRows[SOLVER_AXIS_SWING_2].m_fError,
                Limit::ShapeError(fSwing2 - Limit::fSMALLEST_LIMIT), 1e-6f);
}

TEST_F(Tolva_Physics_SetupConeTwistTest, ThePointRowHoldsTheAnchorsBeyondTheSlack)
{
    Body& rxA = Box({0, 0, 0});
    Body& rxB = Box({2, 0, 0});
    // B is turned before the binding, so its anchor is stored in B's turned axes rather than as
    // (-1, 0, 0). The check on m_xRB passes only if the set-up rotates it back to world space.
    Orient(rxB, Turn({0, 0, 1}, 1.5707964f));
    TwoBody xJoint(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
    xJoint.SetSlack(0.1f);
    // Moving B after the binding opens the gap: A's anchor stays at (1, 0, 0) while B's goes to
    // (1, 0.5, 0).
    rxB.GetBodyState().m_xCentreOfMass = Tolva_AVector3(2, 0.5f, 0);
    ConeTwist* pxRow = nullptr;
    ASSERT_TRUE(SetUpAndSolve(xJoint, rxA, rxB, pxRow));
    const ConeTwist& rxRow = m_xRowBeforeSolve;
    EXPECT_NEAR(rxRow.m_xRA.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rxRow.m_xRB.x, -1.0f, 1e-6f);
    EXPECT_NEAR(rxRow.m_xRB.y, 0.0f, 1e-6f);
    EXPECT_NEAR(rxRow.m_xLinearError.y, 0.4f, 1e-6f) << "0.5 apart, 0.1 of it tolerated";
    EXPECT_EQ(rxRow.m_pxBodyA, m_pxBlock->GetBodies());
    EXPECT_EQ(rxRow.m_pxBodyB, m_pxBlock->GetBodies() + 1);
    // The solve draws the anchors together: B up, A down.
    EXPECT_LT(rxB.GetBodyState().m_xLinearVelocity.y, 0.0f);
    EXPECT_GT(rxA.GetBodyState().m_xLinearVelocity.y, 0.0f);
}

TEST_F(Tolva_Physics_SetupConeTwistTest, ATwoBodyRowNeedsABoundRecordAndBothBodiesInTheBlock)
{
    Body& rxA = Box({0, 0, 0});
    Body& rxB = Box({2, 0, 0});
    Body& rxStatic = Box({0, -2, 0}, true);
    Body& rxStranger = Box({9, 0, 0});
    ConeTwist xRow{};

    TwoBody xUnbound;
    EXPECT_FALSE(xUnbound.SetupConeTwist(xRow, m_pxBlock));
    // The test counts on 55 being the handle of no live body, so the joint is bound but its second
    // body cannot be found.
    TwoBody xStale(Tolva_AVector3(), Tolva_AMatrix3x3(), rxA.GetHandle(), 55);
    EXPECT_FALSE(xStale.SetupConeTwist(xRow, m_pxBlock));

    // Not in the block: no row rather than a row on the block's first body.
    m_pxBlock->FindSolverBody(&rxA, true);
    m_pxBlock->FindSolverBody(&rxB, true);
    TwoBody xToStranger(Tolva_AVector3(), Tolva_AMatrix3x3(), rxA.GetHandle(), rxStranger.GetHandle());
    EXPECT_FALSE(xToStranger.SetupConeTwist(xRow, m_pxBlock));

    // An asleep moving body is kept awake by its joint; a static one is not
    // written.
    rxB.SetFlags(rxB.GetFlags() | Body::uFLAG_ASLEEP);
    TwoBody xJoint(Tolva_AVector3(1, 0, 0), Tolva_AMatrix3x3(), rxA.GetHandle(), rxB.GetHandle());
    EXPECT_TRUE(xJoint.SetupConeTwist(xRow, m_pxBlock));
    EXPECT_TRUE(rxB.GetFlags() & Body::uFLAG_KEPT_AWAKE);
    EXPECT_FALSE(rxA.GetFlags() & Body::uFLAG_KEPT_AWAKE);
    m_pxBlock->FindSolverBody(&rxStatic, true);
    // Read after the static box joined the block, so the comparison covers the joint set-up alone.
    const uint32_t uStaticFlags = rxStatic.GetFlags();
    TwoBody xToStatic(Tolva_AVector3(0, -1, 0), Tolva_AMatrix3x3(), rxStatic.GetHandle(), rxA.GetHandle());
    EXPECT_TRUE(xToStatic.SetupConeTwist(xRow, m_pxBlock));
    EXPECT_EQ(rxStatic.GetFlags(), uStaticFlags);
}

// One-body rows store the plain excess instead of the cubed one, capped at 0.3 for swing and at 1
// for twist. Turning 1.0 against a limit of 0.2 exceeds it by 0.8 and is stored as 0.3; a twist of
// 2.5 against 0.5 exceeds it by 2 and is stored as 1.
TEST_F(Tolva_Physics_SetupConeTwistTest, OneBodyRowsCapTheirErrorsAndALockedTwistHoldsBothWays)
{
    struct Case
    {
        const char* szWhat;
        uint32_t uFlags;
        float fSwing1, fSwing2, fTwist;
        Tolva_Vector_3 xTurnAxis;
        float fAngle;
        uint8_t ucRows;   // bits 0 to 3
        unsigned uRow;    // the row whose error is checked
        float fError;
    };
    // In the cone case only swing 2 is non-zero, so the ellipse is crossed at 0.9 and a swing of
    // 1.0 is 0.1 beyond. For the locked twists, 0xC is the twist row plus bit 3, which marks it as
    // two-sided. Their limit is not raised to pi/128: 0.2 - 0.005 leaves 0.195.
    const Case axCases[] = {
        {"swing 1 about the frame's y, capped at 0.3", uSWING_1, 0.2f, 3.0f, 3.0f, {0, 1, 0}, 1.0f, 0x1, 0, 0.3f},
        {"swing 1 just past", uSWING_1, 0.8f, 3.0f, 3.0f, {0, 1, 0}, -0.9f, 0x1, 0, 0.1f},
        {"swing 2 about the frame's x", uSWING_2, 3.0f, 0.5f, 3.0f, {1, 0, 0}, 0.6f, 0x2, 1, 0.1f},
        {"the cone", uSWING_1 | uSWING_2 | uCONE, 0.5f, 0.9f, 3.0f, {1, 0, 0}, 1.0f, 0x1, 0, 0.1f},
        {"inside the cone", uSWING_1 | uSWING_2 | uCONE, 0.5f, 0.9f, 3.0f, {1, 0, 0}, 0.8f, 0x0, 0, 0.0f},
        {"twist, capped at 1", uTWIST, 3.0f, 3.0f, 0.5f, {0, 0, 1}, 2.5f, 0x4, 2, 1.0f},
        {"twist the other way", uTWIST, 3.0f, 3.0f, 0.5f, {0, 0, 1}, -0.75f, 0x4, 2, 0.25f},
        {"twist locked at 0: two-sided and on with no twist", uTWIST, 3.0f, 3.0f, 0.0f, {0, 0, 1}, 0.0f, 0xC, 2, 0.0f},
        {"twist locked at 0.005", uTWIST, 3.0f, 3.0f, 0.005f, {0, 0, 1}, 0.2f, 0xC, 2, 0.195f},
    };
    for (const Case& rxCase : axCases)
    {
        ResetWorld();
        m_pxBlock->Clear();
        Body& rxBody = Box({0, 0, 0});
        OneBody xJoint(Tolva_AVector3(), Tolva_AMatrix3x3(), rxBody.GetHandle());
        xJoint.SetLimits(rxCase.fSwing1, rxCase.fSwing2, rxCase.fTwist);
        xJoint.SetLimitFlags(rxCase.uFlags);
        Orient(rxBody, Turn(rxCase.xTurnAxis, rxCase.fAngle));
        Tolva_Physics_Solver_Body* pxSolverBody = m_pxBlock->FindSolverBody(&rxBody, true);
        SingleRow* pxRow = m_pxBlock->GetNextSingleBodyConstraint();
        ASSERT_NE(pxRow, nullptr);
        xJoint.SetupConeTwist(*pxRow, pxSolverBody);
        EXPECT_EQ(pxRow->m_ucFlags & 0xF, rxCase.ucRows) << rxCase.szWhat;
        EXPECT_NEAR(pxRow->m_axAngularRows[rxCase.uRow].m_fError, rxCase.fError, 2e-5f) << rxCase.szWhat;
        // A row locked at 0 is on even without a twist, but its error is 0 and the body is at
        // rest, so there is no turning back to observe.
        if (!(rxCase.ucRows & 0x7) || rxCase.fAngle == 0.0f)
            continue;
        m_pxBlock->AcceptSingleBodyConstraint();
        m_pxBlock->WriteHeader();
        Tolva_Physics_Solver::Reference_SolveAllContacts(m_pxBlock);
        const Tolva_AVector3 xTurn =
            Tolva_AVector3(rxCase.xTurnAxis.GetNormalised()) * (rxCase.fAngle > 0 ? 1.0f : -1.0f);
        EXPECT_LT(rxBody.GetBodyState().m_xAngularVelocity.Dot(xTurn), 0.0f) << rxCase.szWhat << ": turned back";
    }
}

// The body moves one unit along z after the binding. Its anchor leaves the fixed point by that
// much while the lever arm stays (0, 0.5, 0).
TEST_F(Tolva_Physics_SetupConeTwistTest, AOneBodyRowHoldsTheAnchorToTheFixedPointAndIsEmptyWithoutABody)
{
    Body& rxBody = Box({0, 0, 0});
    OneBody xJoint(Tolva_AVector3(0, 0.5f, 0), Tolva_AMatrix3x3(), rxBody.GetHandle());
    rxBody.GetBodyState().m_xCentreOfMass = Tolva_AVector3(0, 0, 1);
    Tolva_Physics_Solver_Body* pxSolverBody = m_pxBlock->FindSolverBody(&rxBody, true);
    SingleRow* pxRow = m_pxBlock->GetNextSingleBodyConstraint();
    ASSERT_NE(pxRow, nullptr);
    // Every bit is set beforehand so that the check below can tell cleared bits from bits that
    // were never touched.
    pxRow->m_ucFlags = 0xFF;
    xJoint.SetupConeTwist(*pxRow, pxSolverBody);
    EXPECT_EQ(pxRow->m_pxBody, pxSolverBody);
    EXPECT_NEAR(pxRow->m_xR.y, 0.5f, 1e-6f);
    // No slack was set on this joint, so the 0.001 taken off the gap of 1 is the slack it has by
    // default.
    EXPECT_NEAR(pxRow->m_xLinearError.z, 1.0f - 0.001f, 1e-6f);
    EXPECT_EQ(pxRow->m_ucFlags, 0xF0) << "rows 0 to 3 cleared, the rest untouched";
    m_pxBlock->AcceptSingleBodyConstraint();
    m_pxBlock->WriteHeader();
    Tolva_Physics_Solver::Reference_SolveAllContacts(m_pxBlock);
    EXPECT_LT(rxBody.GetBodyState().m_xLinearVelocity.z, 0.0f) << "pulled back to the fixed point";

    SingleRow xEmpty{};
    // Non-zero values go in first, because a value-initialised row would pass the checks even if
    // the set-up wrote nothing.
    xEmpty.m_xR = Tolva_AVector3(1, 1, 1);
    xEmpty.m_ucFlags = 0x5;
    xJoint.SetupConeTwist(xEmpty, nullptr);
    EXPECT_EQ(xEmpty.m_pxBody, nullptr);
    EXPECT_EQ(xEmpty.m_xR, Tolva_AVector3());
    EXPECT_EQ(xEmpty.m_xLinearError, Tolva_AVector3());
    EXPECT_EQ(xEmpty.m_ucFlags, 0);

    // The reset puts the angular matrix back to identity rows, not zeros, while the axes,
    // effective masses and point mass become zero.
    OneBody::ResetConeTwistConstraint(xEmpty);
    for (unsigned k = 0; k < 3; ++k)
    {
        EXPECT_EQ(xEmpty.m_axAngular[k], Tolva_AMatrix3x3().row[k]);
        EXPECT_EQ(xEmpty.m_axAxes[k], Tolva_AVector3());
        EXPECT_EQ(xEmpty.m_axAngularRows[k].m_fEffectiveMass, 0.0f);
    }
    EXPECT_EQ(xEmpty.m_xInvPointMass.row[1], Tolva_AVector3());
}

// A jointed chain: links hang from a static bar on two-body joints with swing
// and twist limits, and from a fixed world frame on a one-body joint, all
// pushed sideways; the whole world stepped by the physics system.
uint64_t RunChains(unsigned uHardwareThreads, unsigned uSteps, float& rfWorstGap)
{
    using namespace Tolva_Physics_SolverTestScene;
    // The workers start before the world is built and stop after it is torn down. With one
    // hardware thread the task system is not started at all.
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    Tolva_Physics_Constraint_System::Test_Reset();
    Body::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_System::Initialise();
    GravityMotion xMotion;
    // xMotion is a local handed over by address. Shutdown runs before it leaves scope.
    Tolva_Physics_System::SetNeighbours(&xMotion);

    constexpr unsigned uCHAINS = 6;
    constexpr unsigned uLINKS = 5;
    std::vector<Body*> xLinks;
    std::vector<int> xJoints;
    for (unsigned c = 0; c < uCHAINS; ++c)
    {
        const float fX = 4.0f * float(c);
        // Odd chains hang from a static box and even ones start with no previous body, so their
        // first link gets the one-body joint. Six chains of five links make 30 joints: 3 with one
        // body and 27 with two.
        Body* pxPrevious = c % 2 ? MakeBox({fX, -1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, true) : nullptr;
        for (unsigned k = 0; k < uLINKS; ++k)
        {
            // Links one unit long along y (down), a little apart.
            Body* pxLink = MakeBox({fX, 0.05f + 1.05f * float(k), 0.0f}, {0.2f, 0.5f, 0.2f});
            // The sideways speed grows with the chain index, from 0.02 to 0.12, so no two chains
            // move alike.
            pxLink->SetVelocitiesOfBody(Tolva_AVector3(0.02f * float(c + 1), 0, 0.01f), Tolva_AVector3(0, 0.01f, 0));
            // The anchor lies on the end face of the previous body. For k = 1 it is at y = 0.55,
            // where link 0 (centre 0.05, half length 0.5) ends; link 1 itself begins at 0.6.
            const Tolva_AVector3 xAnchor(fX, 1.05f * float(k) - 0.5f, 0.0f);
            // The third row, the twist axis, runs along the chain, so twist is spin about a link's
            // length and the swings are bending. The rows stay right-handed: x cross (0, 0, 1) is
            // (0, -1, 0).
            const Tolva_AMatrix3x3 xFrame(Tolva_AVector3(1, 0, 0), Tolva_AVector3(0, 0, 1), Tolva_AVector3(0, -1, 0));
            if (pxPrevious == nullptr)
            {
                const int iKey = Tolva_Physics_Constraint_System::CreateOneBody();
                OneBody* pxJoint = Tolva_Physics_Constraint_System::FindOneBody(iKey);
                pxJoint->SetLimits(0.4f, 0.6f, 0.3f);
                pxJoint->SetLimitFlags(uSWING_1 | uSWING_2 | uTWIST | uCONE);
                pxJoint->Initialise(xAnchor, xFrame, pxLink->GetHandle());
                pxJoint->SetAsleep(false);
                xJoints.push_back(iKey);
            }
            else
            {
                const int iKey = Tolva_Physics_Constraint_System::CreateTwoBody();
                TwoBody* pxJoint = Tolva_Physics_Constraint_System::FindTwoBody(iKey);
                pxJoint->SetLimits(0.3f, 0.5f, 0.2f);
                // 0.3 and 0.5 are within a factor of two, so the flag alone decides: odd links use
                // the cone and even ones two separate swing rows.
                pxJoint->SetLimitFlags(uSWING_1 | uSWING_2 | uTWIST | (k % 2 ? uCONE : 0u));
                pxJoint->Initialise(xAnchor, xFrame, pxPrevious->GetHandle(), pxLink->GetHandle());
                pxJoint->SetAsleep(false);
                xJoints.push_back(iKey);
            }
            xLinks.push_back(pxLink);
            pxPrevious = pxLink;
        }
    }
    for (unsigned uStep = 0; uStep < uSteps; ++uStep)
    {
        // Each frame feeds in exactly one time step, so neither run depends on the real clock.
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }

    uint64_t uHash = 14695981039346656037ull;
    // Links are hashed in the order they were made, and so are the vectors of each state. The hash
    // depends on order, so both runs must visit them alike.
    for (const Body* pxLink : xLinks)
    {
        const Tolva_Physics_BodyState& rxState = pxLink->GetBodyState();
        HashVector(uHash, rxState.m_xCentreOfMass);
        for (const Tolva_AVector3& rxRow : rxState.m_xOrientation.row)
            HashVector(uHash, rxRow);
        HashVector(uHash, rxState.m_xLinearVelocity);
        HashVector(uHash, rxState.m_xAngularVelocity);
    }
    // How far each two-body joint's anchors ended apart.
    rfWorstGap = 0.0f;
    // Keys that FindTwoBody does not find are skipped. The anchors are rebuilt in world space from
    // each body's centre, orientation and local anchor.
    for (int iKey : xJoints)
        if (const TwoBody* pxJoint = Tolva_Physics_Constraint_System::FindTwoBody(iKey))
        {
            const Body* pxA = pxJoint->GetBodyA().FindRigidBodyInstance();
            const Body* pxB = pxJoint->GetBodyB().FindRigidBodyInstance();
            const Tolva_AVector3 xA = pxA->GetCentreOfMass() + pxA->GetOrientation().Transform(pxJoint->GetBodyA().GetLocalAnchor());
            const Tolva_AVector3 xB = pxB->GetCentreOfMass() + pxB->GetOrientation().Transform(pxJoint->GetBodyB().GetLocalAnchor());
            const float fGap = (xB - xA).Magnitude();
            // A gap that is not finite becomes 1e30, and later finite gaps cannot lower it. A
            // plain maximum could lose a NaN, since comparisons with NaN are false, and the test
            // would then pass on a world that had blown up.
            rfWorstGap = std::isfinite(fGap) && fGap < rfWorstGap ? rfWorstGap : (std::isfinite(fGap) ? fGap : 1e30f);
        }

    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_Constraint_System::Test_Reset();
    Body::Test_Reset();
    if (uHardwareThreads > 1)
    {
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    return uHash;
}

// Equal hashes demand the same result whatever the number of threads, which a tolerance would not.
// The gap check is needed beside it, because two runs could fall apart in exactly the same way.
TEST(Tolva_Physics_SetupConeTwistThreads, JointedChainsEndBitIdenticalOnOneAndManyWorkersAndHoldTogether)
{
    float fGapAlone = 0.0f, fGapShared = 0.0f;
    const uint64_t uAlone = RunChains(1, 150, fGapAlone);
    const uint64_t uShared = RunChains(5, 150, fGapShared);
    EXPECT_EQ(uAlone, uShared);
    EXPECT_LT(fGapAlone, 0.05f) << "the joints hold their anchors together";
}
} // namespace tolva_physics_setupconetwistconstraint_test
