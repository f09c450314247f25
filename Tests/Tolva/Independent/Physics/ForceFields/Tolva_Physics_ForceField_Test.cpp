// Force fields: the registry's guids and walks, the owners' release before
// ResetAll, and the conveyor carrying bodies and ragdolls by position alone.
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tolva_Physics_ForceField_Test
{
using Field = Tolva_Physics_ForceField;
using Conveyor = Tolva_Physics_ForceField_Conveyor;
using Body = Tolva_Physics_RigidBodyInstance;

// Global because destructors write to it as well as updates, so one list shows the order of events
// across fields and owners. SetUp clears it only after its ResetAll, which keeps deletions of
// leftover fields out of a test's expectations.
inline std::vector<std::string> g_xLog;

// Logs its updates; may delete or mark itself or another field.
class Probe final : public Field
{
public:
    void Update() override
    {
        // Logged before anything else, so an update that marks or deletes still leaves its own
        // entry ahead of the entries it causes.
        g_xLog.push_back("update " + std::to_string(GetGuid()));
        if (m_bMarkSelf)
            SetToBeDeleted();
        if (m_pxDeleteOther)
            delete m_pxDeleteOther;
        // Forgotten after the delete, so a second UpdateAll that reaches this probe does not free
        // the same field twice.
        m_pxDeleteOther = nullptr;
    }
    void DebugRender() const override {}
    // The guid can still be read here because the base part of an object is destroyed after the
    // body of the derived destructor.
    ~Probe() override { g_xLog.push_back("deleted " + std::to_string(GetGuid())); }

    bool m_bMarkSelf = false;
    Field* m_pxDeleteOther = nullptr;
};

class Holder final : public Field::Owner
{
public:
    void ReleaseForceField(Field* pxField) override
    {
        // Reads the guid through the pointer, so the field must still be alive when its owner is
        // told to release it.
        g_xLog.push_back("released " + std::to_string(pxField->GetGuid()));
        if (pxField == m_pxField)
            m_pxField = nullptr;
    }
    // Frees whatever the holder still points to. After a release the pointer is null and the
    // delete does nothing; had ReleaseForceField left it set, the field would be deleted a second
    // time here.
    ~Holder() override { delete m_pxField; }
    Field* m_pxField = nullptr;
};

class ForceFieldTest : public tolva_test::PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        tolva_test::PhysicsWorldTest::SetUp();
        Field::ResetAll();
        g_xLog.clear();
    }
    void TearDown() override
    {
        // Deletes the fields a test left behind while the world is still up; the base TearDown
        // comes last.
        Field::ResetAll();
        // A test may register an object local to its body, which is already destroyed when
        // TearDown runs, so the pointer must not be carried into the next test.
        Field::SetRagdollNeighbours(nullptr);
        tolva_test::PhysicsWorldTest::TearDown();
    }
    // An axis-aligned conveyor box, turned about y by fYaw radians.
    static Tolva_OBB Box(const Tolva_Vector_3& rxCentre, const Tolva_Vector_3& rxHalf, float fYaw = 0.0f)
    {
        Tolva_OBB xBox;
        xBox.centre = Tolva_AVector3(rxCentre);
        xBox.halfExtents = Tolva_AVector3(rxHalf);
        Tolva_AMatrix3x3 xRows;
        Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), fYaw).ToMatrix(xRows);
        // Each matrix row becomes one box axis. With the default yaw of 0 the rotation is the
        // identity and the axes are world x, y and z.
        for (int i = 0; i < 3; ++i)
            xBox.axes[i] = xRows.row[i];
        return xBox;
    }
};

TEST_F(ForceFieldTest, GuidsCountUpAndRestartAfterResetAll)
{
    Probe* const pxA = new Probe;
    Probe* const pxB = new Probe;
    EXPECT_EQ(pxA->GetGuid(), 0u);
    EXPECT_EQ(pxB->GetGuid(), 1u);
    EXPECT_TRUE(pxA->IsActive());
    EXPECT_FALSE(pxA->IsToBeDeleted());
    EXPECT_EQ(Field::Find(1), pxB);
    delete pxA;
    // A deleted field leaves a gap: its guid finds nothing, and the other probe keeps guid 1
    // although only one field remains.
    EXPECT_EQ(Field::Find(0), nullptr);
    EXPECT_EQ(Field::GetCount(), 1u);
    Field::ResetAll();
    EXPECT_EQ(Field::GetCount(), 0u);
    // Numbering starts again at 0 once the registry has been emptied. The test keeps no pointer to
    // this probe; ResetAll in TearDown deletes it.
    EXPECT_EQ((new Probe)->GetGuid(), 0u);
}

TEST_F(ForceFieldTest, UpdateAllWalksActiveFieldsInGuidOrderAndDeletesThoseThatMarkThemselves)
{
    Probe* const pxA = new Probe;
    Probe* const pxB = new Probe;
    Probe* const pxC = new Probe;
    Probe* const pxD = new Probe;
    pxA->m_bMarkSelf = true;
    pxB->SetActive(false);
    pxC->m_pxDeleteOther = pxD;   // an update that deletes a later field
    Field::UpdateAll();
    // Probe 0 is deleted straight after its own update, before the next field is updated. Probe 1
    // is inactive and skipped. Probe 2 deletes probe 3 in the middle of the walk, so the walk must
    // not go on to a field that has just been freed. Probes 1 and 2 remain.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"update 0", "deleted 0", "update 2", "deleted 3"}));
    EXPECT_EQ(Field::GetCount(), 2u);

    // A field already marked is skipped by every walk and by ResetAll.
    g_xLog.clear();
    pxC->SetToBeDeleted();
    Field::UpdateAll();
    Field::ResetAll();
    // Only probe 1 is deleted, by ResetAll, which takes inactive fields too. Probe 2 was marked
    // from outside an update, so the walk neither updates nor deletes it.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"deleted 1"}));
    // ResetAll passes over a marked field, so TearDown would not free this one; the test has to.
    delete pxC;
}

// An owner keeps a pointer to its field: ResetAll must let it forget the
// field before deleting it, or the owner frees it a second time later.
TEST_F(ForceFieldTest, ResetAllReleasesEachFieldFromItsOwnerBeforeDeletingIt)
{
    Holder xHolder;
    xHolder.m_pxField = new Probe;
    xHolder.m_pxField->SetOwner(&xHolder);
    Field::ResetAll();
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"released 0", "deleted 0"}));
    EXPECT_EQ(xHolder.m_pxField, nullptr);
}

TEST_F(ForceFieldTest, ThePhysicsStepAndResetReachTheFields)
{
    Probe* const pxProbe = new Probe;
    Tolva_Physics_System::Neighbours xDefault;
    // Calls the step's force field hook on a default Neighbours object, which must lead to
    // Field::UpdateAll without any setup by the test.
    xDefault.UpdateForceFields();
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"update 0"}));
    ASSERT_EQ(Field::Find(0), pxProbe);
    Tolva_Physics_System::Reset();
    EXPECT_EQ(Field::GetCount(), 0u);
}

TEST_F(ForceFieldTest, AConveyorMovesAnOverlappingCrateByItsStepAndLeavesItsVelocity)
{
    Body* const pxCrate = Tolva_Physics_SolverTestScene::MakeBox({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    pxCrate->GetBodyState().m_xLinearVelocity = Tolva_AVector3(0.0f, 0.25f, 0.0f);
    // The belt spans y 0.2 to 0.6 and so cuts into the crate around the origin.
    new Conveyor(Tolva_AVector3(2.0f, 0.0f, 0.0f), Box({0.0f, 0.4f, 0.0f}, {2.0f, 0.2f, 2.0f}));
    for (int i = 1; i <= 3; ++i)
    {
        Field::UpdateAll();
        pxCrate->CalculateRenderingPosition();
        // One update moves a body by velocity / 90: at speed 2 that is about 0.0222, and 0.0667
        // after three. Y stays 0 despite the upward velocity, because only the fields are updated
        // here and no solver step runs.
        tolva_test::ExpectNear(pxCrate->GetPosition(), Tolva_AVector3(2.0f / 90.0f * float(i), 0.0f, 0.0f));
    }
    // Compared with zero tolerance: the conveyor must not touch the velocity at all, not even by
    // rounding.
    tolva_test::ExpectNear(pxCrate->GetBodyState().m_xLinearVelocity, Tolva_AVector3(0.0f, 0.25f, 0.0f), 0.0f);
}

// Which bodies a conveyor carries, and that a carried sleeper wakes.
TEST_F(ForceFieldTest, OnlyDynamicBodiesThatMeetTheTurnedBoxItselfAreCarriedAndWoken)
{
    // Turned 45 degrees: its enclosing box reaches out to the corners where
    // the box itself is not.
    new Conveyor(Tolva_AVector3(9.0f, 0.0f, 0.0f), Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.785398f));
    // The turned box reaches 1.414 along x and z, so its enclosing box contains this crate.
    // Measured along the diagonal, however, the crate's centre lies (1.25 + 1.25) / 1.414 = 1.77
    // out, while the face is at 1.
    Body* const pxCorner = Tolva_Physics_SolverTestScene::MakeBox({1.25f, 0.0f, 1.25f}, {0.1f, 0.1f, 0.1f});
    Body* const pxSleeper = Tolva_Physics_SolverTestScene::MakeBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
    pxSleeper->SetFlags(pxSleeper->GetFlags() | Body::uFLAG_ASLEEP);
    // Placed inside the conveyor, so it is being static, not missing the box, that keeps it in
    // place.
    Body* const pxStatic = Tolva_Physics_SolverTestScene::MakeBox({0.0f, 0.5f, 0.0f}, {0.1f, 0.1f, 0.1f}, true);
    Field::UpdateAll();
    for (Body* pxBody : {pxCorner, pxSleeper, pxStatic})
        pxBody->CalculateRenderingPosition();
    tolva_test::ExpectNear(pxCorner->GetPosition(), Tolva_AVector3(1.25f, 0.0f, 1.25f));
    // Speed 9 over one update gives 9 / 90 = 0.1.
    tolva_test::ExpectNear(pxSleeper->GetPosition(), Tolva_AVector3(0.1f, 0.0f, 0.0f));
    EXPECT_FALSE(pxSleeper->IsAsleep());
    tolva_test::ExpectNear(pxStatic->GetPosition(), Tolva_AVector3(0.0f, 0.5f, 0.0f));
}

TEST_F(ForceFieldTest, AtTimeScaleZeroNothingMovesButOverlappingBodiesWake)
{
    // With the scale at zero the displacement is 9 * 0 = 0, which shows that waking depends on the
    // overlap and not on having been moved.
    Tolva_Physics_System::SetGameTimeScale(0.0f);
    Body* const pxSleeper = Tolva_Physics_SolverTestScene::MakeBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
    pxSleeper->SetFlags(pxSleeper->GetFlags() | Body::uFLAG_ASLEEP);
    Conveyor* const pxConveyor = new Conveyor(Tolva_AVector3(9.0f, 0.0f, 0.0f), Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}));
    Field::UpdateAll();
    pxSleeper->CalculateRenderingPosition();
    tolva_test::ExpectNear(pxSleeper->GetPosition(), Tolva_AVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pxSleeper->IsAsleep());

    // Setters act from the next update.
    Tolva_Physics_System::SetGameTimeScale(1.0f);
    pxConveyor->SetVelocity(Tolva_AVector3(0.0f, 0.0f, 9.0f));
    Field::UpdateAll();
    pxSleeper->CalculateRenderingPosition();
    // The new velocity gives 9 / 90 = 0.1 along z, and x stays 0, so nothing of the old velocity
    // is left.
    tolva_test::ExpectNear(pxSleeper->GetPosition(), Tolva_AVector3(0.0f, 0.0f, 0.1f));
}

// Ragdolls come from the ragdoll system; the conveyor tests each one's
// broad-phase box against its own box.
TEST_F(ForceFieldTest, RagdollsWhoseBoxesMeetTheConveyorAreDisplacedAndWoken)
{
    struct Ragdolls final : Field::RagdollNeighbours
    {
        // The two ints only lend their addresses: the cast pointers are compared as identities,
        // and this stub never reads through them.
        int aiRagdolls[2] = {};
        std::vector<std::string> xLog;
        Tolva_Physics_Ragdoll* Ragdoll(int i) { return reinterpret_cast<Tolva_Physics_Ragdoll*>(&aiRagdolls[i]); }
        void QueryRagdolls(const Tolva_Bounding_Box&, std::vector<Tolva_Physics_Ragdoll*>& rxOut) override
        {
            // Returns both ragdolls whatever box is asked for, so leaving out ragdoll 1 is up to
            // the conveyor's own box test.
            rxOut = {Ragdoll(0), Ragdoll(1)};
        }
        Tolva_Bounding_Box GetBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll) override
        {
            // Ragdoll 1 sits in a corner of the enclosing box only.
            return pxRagdoll == Ragdoll(0) ? Tolva_Bounding_Box(-0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f)
                                           : Tolva_Bounding_Box(1.2f, 1.3f, -0.1f, 0.1f, 1.2f, 1.3f);
        }
        void DisplaceAndWake(Tolva_Physics_Ragdoll* pxRagdoll, const Tolva_AVector3& rxDelta) override
        {
            // Multiplying by 90 turns the step of 0.1 back into the speed 9, and the check below
            // compares only the leading digit.
            xLog.push_back((pxRagdoll == Ragdoll(0) ? "0 by " : "1 by ") + std::to_string(rxDelta.x * 90.0f));
        }
    } xRagdolls;
    Field::SetRagdollNeighbours(&xRagdolls);
    new Conveyor(Tolva_AVector3(9.0f, 0.0f, 0.0f), Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.785398f));
    Field::UpdateAll();
    ASSERT_EQ(xRagdolls.xLog.size(), 1u);
    EXPECT_EQ(xRagdolls.xLog[0].substr(0, 6), "0 by 9");
}
} // namespace Tolva_Physics_ForceField_Test
