/*
 * Checks what a ragdoll writes into the bone records of its animation, and when it writes them.
 * The usual path is that Create gives the recording neighbours bone data and makes a ragdoll,
 * Update steps its bodies, UpdateAnimation writes the bones, and the test reads the records, flags
 * and counters that m_xAnimations has kept. The neighbours are set on the ragdoll system as a
 * whole, so a test that resets the system or sets other neighbours puts m_xAnimations back. The
 * last two tests use the default neighbours and a posed instance instead of the recorder.
 */
#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_physics_ragdoll_writeback_test
{
using Ragdoll = Tolva_Physics_Ragdoll;
using System = Tolva_Physics_Ragdoll_System;
using Neighbours = Tolva_Physics_Ragdoll_System::Neighbours;
using Tolva_Physics_RagdollTestScene::MakeChain;
using Tolva_Physics_RagdollTestScene::RecordingAnimations;

// Holds the two chains that several tests share and the helpers for creating a ragdoll and
// comparing its bones. The recorder m_xAnimations stands between the ragdoll and m_xAnimation:
// what a ragdoll writes shows up in its records.
class Tolva_Physics_RagdollWriteBackTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    // A ragdoll of the description with bone data of one record per node,
    // at (0, -5, 0) unturned: its bones hang along +z, 0.6 apart.
    Ragdoll* Create(const Tolva_Physics_Ragdoll_Description& rxDescription, float fBlendTime = 0.0f,
                    bool bAttachment = false, Tolva_Vector_3 xAt = {0.0f, -5.0f, 0.0f})
    {
        m_xAnimations.iBones = static_cast<int>(rxDescription.GetNumHierarchyNodes());
        // Bone data that a test has set up before the call is kept, with its records and flags. A
        // test that wants fresh records clears bBoneData first.
        if (!m_xAnimations.bBoneData)
            m_xAnimations.GiveBoneData(rxDescription.GetNumHierarchyNodes());
        // CreateRagdoll returns a handle and GetRagdoll turns it into the pointer, which the tests
        // check for null before they go on.
        return System::GetRagdoll(System::CreateRagdoll(rxDescription, &m_xAnimation, xAt, Tolva_Matrix_3x3(),
                                                        fBlendTime, bAttachment));
    }
    // Takes the position alone; the tests check a record's orientation on its own, through its
    // quaternion with w at index 3.
    static Tolva_Vector_3 RecordPosition(const Neighbours::BoneRecord& rxRecord)
    {
        return {rxRecord.m_afPosition[0], rxRecord.m_afPosition[1], rxRecord.m_afPosition[2]};
    }
    // The tolerance is absolute and applies to each component by itself, so 0.0f asks for equal
    // values.
    static void ExpectNear(const Tolva_Vector_3& a, const Tolva_Vector_3& b, float fTolerance)
    {
        EXPECT_NEAR(a.x, b.x, fTolerance);
        EXPECT_NEAR(a.y, b.y, fTolerance);
        EXPECT_NEAR(a.z, b.z, fTolerance);
    }

    // Ragdolls keep their description: these outlive them.
    const Tolva_Physics_Ragdoll_Description m_xChain1 = MakeChain(1, 1);
    const Tolva_Physics_Ragdoll_Description m_xChain3 = MakeChain(3, 3);
};

// --- World bones ---

TEST_F(Tolva_Physics_RagdollWriteBackTest, WorldBonesChainParentsOrTakeWorldRecordsAsTheyAre)
{
    // Bone 0 a quarter turn about z at (1, 0, 0); bone 1 one along its
    // parent's y; bone 2 one along z of bone 1.
    const float fHalf = std::sqrt(0.5f);
    // -1 marks the root. The parents matter just in the first case, as world-space records are not
    // chained.
    m_xAnimations.xParents = {-1, 0, 1};
    struct Case
    {
        const char* szName;
        uint16_t usFlags;
        Tolva_Vector_3 axWant[3];
    };
    // The parent-relative numbers, with an offset of (0, 0, 1) and a position of (0, -5, 0): the
    // root is (1, 0, 0) + (0, 0, 1) + (0, -5, 0) = (1, -5, 1). Its quarter turn takes bone 1's y
    // to -x, which gives (0, -5, 1), and bone 2's z is not changed by the turn, which gives (0,
    // -5, 2). In world space neither offset nor position is added.
    const Case axCases[] = {
        // Root: orientation (p + offset) + position; children by their parent.
        {"parent-relative", 0, {{1.0f, -5.0f, 1.0f}, {0.0f, -5.0f, 1.0f}, {0.0f, -5.0f, 2.0f}}},
        {"world space", Neighbours::kusBONES_IN_WORLD_SPACE, {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xAnimations.GiveBoneData(3, rxCase.usFlags);
        // The quaternion is (0, 0, sin 45, cos 45) with w last: half the angle of a quarter turn
        // about z.
        m_xAnimations.xRecords[0] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, fHalf, fHalf}};
        m_xAnimations.xRecords[1] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        m_xAnimations.xRecords[2] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        Tolva_Matrix_3x3 axMatrices[3];
        Tolva_Vector_3 axPositions[3];
        // The qualified name calls the implementation in Neighbours itself, even where a derived
        // class overrides it.
        m_xAnimations.Neighbours::GetWorldSpaceBones(&m_xAnimation, {0.0f, 0.0f, 1.0f}, {0.0f, -5.0f, 0.0f},
                                                     Tolva_Matrix_3x3(), axMatrices, axPositions, 3);
        for (int i = 0; i < 3; ++i)
            ExpectNear(axPositions[i], rxCase.axWant[i], 1e-5f);
        // Parent-relative, the root's quarter turn takes bone 2's x to y.
        ExpectNear(axMatrices[2].GetColumn(0), rxCase.usFlags ? Tolva_Vector_3(1.0f, 0.0f, 0.0f) : Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                   1e-5f);
    }

    // Without bone data nothing is written.
    m_xAnimations.bBoneData = false;
    // The outputs start with values that a real result would not have, a scale of 2 and a position
    // of sevens, so that a write of zeros or of an identity would show as well.
    Tolva_Matrix_3x3 xMatrix(2, 0, 0, 0, 2, 0, 0, 0, 2);
    Tolva_Vector_3 xPosition(7.0f, 7.0f, 7.0f);
    m_xAnimations.Neighbours::GetWorldSpaceBones(&m_xAnimation, {}, {}, Tolva_Matrix_3x3(), &xMatrix, &xPosition, 1);
    EXPECT_EQ(xPosition, Tolva_Vector_3(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(xMatrix.m[0], 2.0f);
}

// --- Write-back ---

TEST_F(Tolva_Physics_RagdollWriteBackTest, DrivenBonesTakeTheirBodiesAndLocalBonesFollowTheirParent)
{
    // Bones 0 and 1 driven, bone 2 kept relative to bone 1, bone 3 left alone.
    Tolva_Physics_Ragdoll_Description xChain = MakeChain(4, 2);
    // Node 2 has no body of its own but is still written, from its parent's new transform. Node 3
    // gets no such mark, and its record has to stay as it is.
    xChain.m_xNodes[2].m_uDrivingObject = Tolva_Physics_Ragdoll_Description::kuKeepsLocalTransform;
    m_xAnimations.xParents = {-1, 0, 1, 2};
    m_xAnimations.GiveBoneData(4);
    // A place far from the chain: if bone 3 were overwritten the record would change, and if it
    // were counted in the ragdoll's box the box would reach to 9.
    m_xAnimations.xRecords[3] = {{9.0f, 9.0f, 9.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    Ragdoll* pxRagdoll = Create(xChain);
    ASSERT_NE(pxRagdoll, nullptr);

    const std::vector<Neighbours::BoneRecord>& rxRecords = m_xAnimations.xRecords;
    for (unsigned int j = 0; j < 2; ++j)
    {
        SCOPED_TRACE(j);
        // The bodies have not been stepped since creation, so the records come from the write that
        // creation does itself.
        const Tolva_AVector3& rxCentre = pxRagdoll->GetCollisionObject(j).GetPosition();
        ExpectNear(RecordPosition(rxRecords[j]), {rxCentre.x, rxCentre.y, rxCentre.z}, 1e-6f);
        EXPECT_NEAR(rxRecords[j].m_afOrientation[3], 1.0f, 1e-6f);
    }
    // The parent-relative bone (identity, no offset) sits on its parent.
    ExpectNear(RecordPosition(rxRecords[2]), RecordPosition(rxRecords[1]), 1e-6f);
    ExpectNear(RecordPosition(rxRecords[3]), {9.0f, 9.0f, 9.0f}, 0.0f);
    // One bit per bone: 0x7 is bones 0, 1 and 2, and bit 3 stays clear for the bone left alone.
    EXPECT_EQ(m_xAnimations.auWrittenBones[0], 0x7u);
    // The mask keeps the high byte, so the low bits of the flags do not take part. The records now
    // hold world positions and must be marked so, or a reader would chain them by their parents
    // again.
    EXPECT_EQ(m_xAnimations.usBoneFlags & 0xFF00,
              Neighbours::kusBONES_WRITTEN_BY_RAGDOLL | Neighbours::kusBONES_IN_WORLD_SPACE);
    // One write and one refresh, both from creation, as UpdateAnimation is not called here.
    EXPECT_EQ(m_xAnimations.uPoseChanges, 1u);
    EXPECT_EQ(m_xAnimations.uRefreshes, 1u);

    // The ragdoll's box holds the driven bones (not bone 3), and is the
    // broad-phase box of a new ragdoll; the animation's is about bone 0.
    const Tolva_Bounding_Box xWant(0.0f, 0.0f, -5.0f, -5.0f, 0.0f, 0.6f);
    // The arguments are the minimum and maximum of x, then y, then z. Bone 0 is at (0, -5, 0) and
    // bone 1 at (0, -5, 0.6), and bone 2 sits on bone 1 and adds nothing. Less bone 0's position
    // this becomes the animation's box below, with y at 0.
    EXPECT_EQ(pxRagdoll->GetBoundingBox(), xWant);
    EXPECT_EQ(pxRagdoll->GetBroadphaseAABB(), xWant);
    EXPECT_EQ(m_xAnimations.xAnimationBox, Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.6f));

    // Without bone data the box is all zero.
    m_xAnimations.bBoneData = false;
    pxRagdoll->UpdateBoundingBox();
    EXPECT_EQ(pxRagdoll->GetBoundingBox(), Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

// The steps build on one another: the ragdoll's state carries over from one to the next, and the
// wanted counts are totals since creation, which made the first write.
TEST_F(Tolva_Physics_RagdollWriteBackTest, AnAsleepRagdollWritesOnceUntilItWakes)
{
    Ragdoll* pxRagdoll = Create(m_xChain3);
    ASSERT_NE(pxRagdoll, nullptr);
    EXPECT_EQ(m_xAnimations.uPoseChanges, 1u);
    pxRagdoll->Sleep();
    struct Step
    {
        const char* szName;
        bool bWake;
        unsigned int uWant;
    };
    // The first update after Sleep still writes, so that the records hold the pose the ragdoll
    // came to rest in. After that the count stays at 2 until WakeUp. The last row writes again
    // although no body has been stepped since, so being awake is enough.
    const Step axSteps[] = {{"falls asleep: written", false, 2u},
                            {"still asleep: not written", false, 2u},
                            {"again not", false, 2u},
                            {"woken: written", true, 3u},
                            {"awake: every frame", false, 4u}};
    for (const Step& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szName);
        if (rxStep.bWake)
            pxRagdoll->WakeUp();
        pxRagdoll->UpdateAnimation();
        EXPECT_EQ(m_xAnimations.uPoseChanges, rxStep.uWant);
    }
}

// The written position is a straight mix of the start position and the body's present one,
// weighted by the ragdoll's age over the blend time. When the blend is over the start arrays are
// gone and the bodies' bones are written as they are.
TEST_F(Tolva_Physics_RagdollWriteBackTest, ABlendIsHalfwayAtHalfItsTimeAndEndsThere)
{
    Ragdoll* pxRagdoll = Create(m_xChain3, 0.5f);
    ASSERT_NE(pxRagdoll, nullptr);
    ASSERT_NE(pxRagdoll->GetBlendStartPositions(), nullptr);
    // Copied by value, because GetBlendStartPositions returns null once the blend has ended.
    const Tolva_Vector_3 xStart = pxRagdoll->GetBlendStartPositions()[1];
    // 0.25 s of physics time lies between steps 22 and 23 at 90 Hz.
    for (unsigned int u = 1; u <= 45; ++u)
    {
        // Update comes first: it moves the bodies and the age on, and UpdateAnimation then writes
        // the bones for that age.
        pxRagdoll->Update();
        pxRagdoll->UpdateAnimation();
        const float t = pxRagdoll->GetScaledAge() / 0.5f;
        if (u == 22 || u == 23)
        {
            SCOPED_TRACE(u);
            // At 90 Hz a blend of 0.5 s takes 45 steps, so t is 22/45 = 0.489 or 23/45 = 0.511.
            // Both lie 0.011 from the middle, just within the tolerance.
            EXPECT_NEAR(t, 0.5f, 0.012f);
            ASSERT_NE(pxRagdoll->GetBlendStartPositions(), nullptr);
            // The target is the bone's place after this step, not where it was at creation, since
            // the body goes on moving during the blend.
            const Tolva_Vector_3 xNow = pxRagdoll->GetBonePositions()[1];
            ExpectNear(RecordPosition(m_xAnimations.xRecords[1]), xStart * (1.0f - t) + xNow * t, 1e-5f);
        }
        // Step 44 is the last one clearly inside the blend. At step 45 the age equals the blend
        // time but for rounding, so nothing is checked there, and the end is checked one step
        // later.
        if (u == 44)
        {
            EXPECT_NE(pxRagdoll->GetBlendStartPositions(), nullptr);
        }
    }
    pxRagdoll->Update();
    pxRagdoll->UpdateAnimation();
    EXPECT_EQ(pxRagdoll->GetBlendStartPositions(), nullptr);
    EXPECT_EQ(pxRagdoll->GetBlendStartMatrices(), nullptr);
    // No tolerance: after the blend no share of the start pose may be left in the record.
    ExpectNear(RecordPosition(m_xAnimations.xRecords[1]), pxRagdoll->GetBonePositions()[1], 0.0f);
}

TEST_F(Tolva_Physics_RagdollWriteBackTest, ABlendTurnsTheShortWayAtItsMidpoint)
{
    // The body turned a quarter about x after creation: halfway is an
    // eighth; near-equal turns blend linearly, still normalised.
    const float afAngles[] = {1.5707963f, 0.05f};
    for (float fAngle : afAngles)
    {
        SCOPED_TRACE(fAngle);
        Ragdoll* pxRagdoll = Create(m_xChain1, 0.5f);
        ASSERT_NE(pxRagdoll, nullptr);
        // A reference into the body's own state, so assigning to it turns the body without going
        // through a step.
        Tolva_AMatrix3x3& rxRows = pxRagdoll->GetCollisionObject(0).GetState().m_xOrientation;
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        rxRows = Tolva_AMatrix3x3(Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, c, s), Tolva_AVector3(0.0f, -s, c));
        // 23 steps give t = 23/45 = 0.511, a little past the middle.
        for (unsigned int u = 0; u < 23; ++u)
            pxRagdoll->Update();
        // Set once more after the steps, so that whatever they did to the orientation, the blend
        // ends at exactly fAngle.
        rxRows = Tolva_AMatrix3x3(Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, c, s), Tolva_AVector3(0.0f, -s, c));
        pxRagdoll->UpdateAnimation();
        const float t = pxRagdoll->GetScaledAge() / 0.5f;
        const float* q = m_xAnimations.xRecords[0].m_afOrientation;
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
        // The angle is read back from the quaternion as 2 atan2(|x|, w), where fabs makes the
        // direction of the turn irrelevant. For the quarter turn that is 0.511 * 1.5708 = 0.803.
        // The tolerance grows with the angle, so the small turn is held to 0.0001.
        EXPECT_NEAR(2.0f * std::atan2(std::fabs(q[0]), q[3]), t * fAngle, 2e-3f * fAngle);
        // With y and z at zero the axis is still x, so the blend took no detour about another one.
        EXPECT_NEAR(q[1], 0.0f, 1e-6f);
        EXPECT_NEAR(q[2], 0.0f, 1e-6f);
        // The next angle starts with an empty system, and the recorder is set again so that the
        // next ragdoll writes into m_xAnimations.
        System::Test_Reset();
        System::Initialise();
        System::SetNeighbours(&m_xAnimations);
    }
}

TEST_F(Tolva_Physics_RagdollWriteBackTest, AnAttachmentEndsParentRelativeAndRefreshesItsAttachments)
{
    Tolva_Animation xChild, xGrandChild;
    m_xAnimations.xParents = {-1, 0, 1};
    // The null entry has to be passed over, and the grandchild hangs on the child, so reaching it
    // takes a walk down the tree and not just over the first level.
    m_xAnimations.xAttachments = {{&m_xAnimation, {&xChild, nullptr}}, {&xChild, {&xGrandChild}}};
    Ragdoll* pxRagdoll = Create(m_xChain3, 0.0f, true);
    ASSERT_NE(pxRagdoll, nullptr);
    // An attachment does not move its animation.
    EXPECT_EQ(m_xAnimations.xCalls.back(), "DeactivateController");
    const std::vector<Neighbours::BoneRecord>& rxRecords = m_xAnimations.xRecords;
    // The root of an attachment is written relative to itself, at the origin, although its body is
    // at (0, -5, 0).
    ExpectNear(RecordPosition(rxRecords[0]), {}, 0.0f);
    for (unsigned int i = 1; i < 3; ++i)
    {
        // Each child holds its offset from its parent. For bone 2 that is 1.2 - 0.6 = 0.6 along z,
        // where a world-space record would hold (0, -5, 1.2).
        ExpectNear(RecordPosition(rxRecords[i]), {0.0f, 0.0f, 0.6f}, 1e-5f);
        EXPECT_NEAR(rxRecords[i].m_afOrientation[3], 1.0f, 1e-6f);
    }
    EXPECT_EQ(m_xAnimations.usBoneFlags & Neighbours::kusBONES_IN_WORLD_SPACE, 0);
    EXPECT_NE(m_xAnimations.usBoneFlags & Neighbours::kusBONES_WRITTEN_BY_RAGDOLL, 0);
    // The order counts too: an animation comes before the ones attached to it.
    EXPECT_EQ(m_xAnimations.xAttachmentUpdates,
              (std::vector<Tolva_Animation*>{&m_xAnimation, &xChild, &xGrandChild}));
}

// --- Initial intersection ---

TEST_F(Tolva_Physics_RagdollWriteBackTest, ARagdollStartingInTheFloorIsPushedOutWithinTheLimitsOrNotAtAll)
{
    Tolva_Physics_RagdollTestScene::SetFloor(0.0f, 20.0f);
    struct Case
    {
        const char* szName;
        float fSystemLimit;
        float fLimit;   // 0: the system's tunables
        bool bMoves;
    };
    // The capsules reach 0.05 into the floor, so getting out takes a push of at least that much. A
    // limit of 0.5 leaves room for it, 0.001 and 0.05 do not, and a negative limit turns the
    // removal off.
    const Case axCases[] = {
        {"default 0.5 and 0.2", 0.5f, 0.0f, true},
        {"tunable at 0.001: nothing", 0.001f, 0.0f, false},
        {"push reaching the limit: nothing", 0.5f, 0.05f, false},
        {"no limit: nothing", 0.5f, -1.0f, false},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Set anew in each case, so that no case runs with the tunable of the one before.
        System::SetIntersectionMaxDisplacement(rxCase.fSystemLimit);
        // Capsules of radius 0.1 lying along z with their axis 0.05 above
        // the floor (+y is down): half their radius in it.
        m_xAnimations.bBoneData = false;
        Ragdoll* pxRagdoll = Create(m_xChain3, 0.0f, false, {0.0f, -0.05f, 0.0f});
        float afBefore[3];
        for (unsigned int j = 0; j < 3; ++j)
            afBefore[j] = pxRagdoll->GetCollisionObject(j).GetPosition().y;
        ASSERT_NE(pxRagdoll, nullptr);
        // Put to sleep first, so that being awake afterwards can come from the push alone.
        pxRagdoll->Sleep();
        if (rxCase.fLimit == 0.0f)
            pxRagdoll->RemoveInitialIntersectionWithEnvironment(Tolva_AVector3());
        else
            pxRagdoll->RemoveInitialIntersection(rxCase.fLimit, 0.2f, Tolva_AVector3());
        for (unsigned int j = 0; j < 3; ++j)
        {
            const Tolva_AVector3& rxCentre = pxRagdoll->GetCollisionObject(j).GetPosition();
            if (!rxCase.bMoves)
            {
                // Compared without tolerance: a push over the limit is dropped whole, not cut down
                // to the limit.
                EXPECT_EQ(rxCentre.y, afBefore[j]);
                continue;
            }
            // Out of the floor, all together (along the summed push-out
            // direction), by less than 0.5.
            EXPECT_LT(rxCentre.y, -0.1f);
            // The bodies began at x = 0 and z = 0.6 * j, so taking off these values and the old y
            // leaves the push itself.
            const Tolva_Vector_3 xMoved(rxCentre.x, rxCentre.y - afBefore[j], rxCentre.z - 0.6f * float(j));
            EXPECT_LT(xMoved.Magnitude(), 0.5f);
            const Tolva_AVector3& rxFirst = pxRagdoll->GetCollisionObject(0).GetPosition();
            // The push must be the same for all three bodies, or the chain's joints would be
            // pulled apart. Body 0 began at x = 0, so its present x is its push along x.
            EXPECT_NEAR(xMoved.x, rxFirst.x, 1e-5f);
            EXPECT_NEAR(xMoved.y, rxFirst.y - afBefore[0], 1e-5f);
            // The previous centre of mass is moved along with the present one, so the push leaves
            // no difference between the two.
            EXPECT_EQ(rxCentre.y, pxRagdoll->GetCollisionObject(j).GetState().m_xPreviousCentreOfMass.y);
        }
        EXPECT_EQ(pxRagdoll->IsAsleep(), !rxCase.bMoves);
        if (rxCase.bMoves)
        {
            // The ragdoll was created without a blend. The push starts one, so that the drawn
            // bones move over to the new place instead of jumping there.
            EXPECT_GE(pxRagdoll->GetBlendTime(), 0.2f);
            EXPECT_NE(pxRagdoll->GetBlendStartPositions(), nullptr);
            EXPECT_EQ(pxRagdoll->GetBroadphaseAABB(), pxRagdoll->GetBoundingBox());
        }
        System::Test_Reset();
        System::Initialise();
        System::SetNeighbours(&m_xAnimations);
    }
}

// A sleeping ragdoll normally skips its write. Carried by a rest frame it still changes place, so
// it has to write in the frames in which the platform moves, and it must do so without waking.
TEST(Tolva_Physics_RagdollWriteBackWorldTest, ASleeperOnAMovingPlatformIsWrittenEveryFrameItMoves)
{
    Tolva_Physics_RagdollTestScene::DropWorld xWorld(1, 1);
    // Without gravity the platform's motion is the one thing that can move the ragdoll here.
    Tolva_Physics_System::SetPhysicsGravityScalar(0.0f);
    RecordingAnimations& rxAnimations = xWorld.GetAnimations();
    Ragdoll* pxRagdoll = System::GetRagdoll(xWorld.GetHandles()[0]);
    ASSERT_NE(pxRagdoll, nullptr);
    pxRagdoll->Sleep();
    // The box is 100 away along x and does not touch the ragdoll; the link made below is what ties
    // the two together.
    Tolva_Physics_RigidBodyInstance* pxPlatform = Tolva_Physics_SolverTestScene::MakeBox({100, -1, 0}, {1, 1, 1});
    pxPlatform->SetUseAsRestFrame(true);
    ASSERT_NE(pxPlatform->GetOwnedRestFrame(), nullptr);
    pxRagdoll->LinkToRestFrame(pxPlatform->GetOwnedRestFrame());
    // These steps take the one write that falling asleep still causes, so that the counts below
    // start from a settled state.
    xWorld.Step();
    xWorld.Step();
    const unsigned int uStill = rxAnimations.uPoseChanges;
    const float fZ = rxAnimations.xRecords[0].m_afPosition[2];
    struct Frame
    {
        const char* szName;
        float fMove;
        unsigned int uWrites;
    };
    // uWrites is the total since uStill. The moves are 0.1 each, so the same number also gives the
    // expected z: after two moves it is fZ + 0.2.
    const Frame axFrames[] = {{"still", 0.0f, 0u}, {"moved", 0.1f, 1u}, {"moved again", 0.1f, 2u}, {"still again", 0.0f, 2u}};
    for (const Frame& rxFrame : axFrames)
    {
        SCOPED_TRACE(rxFrame.szName);
        // Moved by hand before the step, which then finds the platform in a new place and carries
        // the ragdoll along.
        pxPlatform->GetBodyState().m_xCentreOfMass += Tolva_AVector3(0.0f, 0.0f, rxFrame.fMove);
        xWorld.Step();
        EXPECT_TRUE(pxRagdoll->IsAsleep());
        EXPECT_EQ(rxAnimations.uPoseChanges, uStill + rxFrame.uWrites);
        EXPECT_NEAR(rxAnimations.xRecords[0].m_afPosition[2], fZ + 0.1f * float(rxFrame.uWrites), 1e-5f);
    }
}

// --- Determinism ---

TEST_F(Tolva_Physics_RagdollWriteBackTest, WrittenBonesOfADropAreTheSameOnOneAndManyWorkers)
{
    // The two runs differ in the first argument alone, so a difference in the hash comes from how
    // the work was shared out.
    const Tolva_Physics_RagdollTestScene::DropResult xOne = Tolva_Physics_RagdollTestScene::DropOnFloor(1, 8, 120);
    const Tolva_Physics_RagdollTestScene::DropResult xMany = Tolva_Physics_RagdollTestScene::DropOnFloor(6, 8, 120);
    EXPECT_EQ(xOne.uBoneHash, xMany.uBoneHash);
    // Two runs that hashed nothing would agree as well; a hash unlike the default one rules that
    // out.
    EXPECT_NE(xOne.uBoneHash, Tolva_Physics_RagdollTestScene::DropResult().uBoneHash);
    System::SetNeighbours(&m_xAnimations);
}
// With the default neighbours a ragdoll reads a posed instance's own bones
// (its root group's tween store) and writes its bodies back into them: a
// chain on a three-bone skin (bone 2 three along x) placed at (10, 0, 0)
// starts on the instance's bones, which are then the bodies' in world space.
TEST_F(Tolva_Physics_RagdollWriteBackTest, TheDefaultNeighboursReadAndWriteTheInstancesBones)
{
    // Null selects the default neighbours in place of the recorder.
    System::SetNeighbours(nullptr);
    Tolva_TestMarkerSkin const xSkin(3, {});
    Tolva_TestPosedAnimation xInstance(xSkin, {10.0f, 0.0f, 0.0f});
    Neighbours::BoneData xData;
    ASSERT_TRUE(System::GetNeighbours().GetBoneData(&xInstance, xData));
    EXPECT_EQ(3u, xData.GetNumRecords());
    Ragdoll* const pxRagdoll =
        System::GetRagdoll(System::CreateRagdoll(MakeChain(3, 3), &xInstance, {10.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3(), 0.0f, false));
    ASSERT_NE(nullptr, pxRagdoll);
    Tolva_Vector_3 xRoot;
    pxRagdoll->GetRenderingPosition(xRoot);
    ExpectNear(xRoot, {10.0f, 0.0f, 0.0f}, 1e-3f);
    // The instance is at x = 10 and its bone 2 three further along x. The chain's own layout would
    // run along z, 0.6 apart, so 13 shows that the start pose was read from the instance.
    ExpectNear(pxRagdoll->GetBonePositions()[2], {13.0f, 0.0f, 0.0f}, 1e-3f);
    // xData was filled before the ragdoll existed, but it holds a pointer to the flags and so
    // shows their present value.
    EXPECT_TRUE(*xData.m_pusFlags & Neighbours::kusBONES_IN_WORLD_SPACE) << "written back";
    Tolva_Vector_3 xBone;
    ASSERT_TRUE(xInstance.GetBoneLocation(2, &xBone, nullptr, true));
    ExpectNear(xBone, {13.0f, 0.0f, 0.0f}, 1e-3f);
    // The ragdoll refers to xInstance, a local, and so has to go before it does.
    System::DestroyRagdoll(System::GetRagdollHandle(pxRagdoll));
    System::SetNeighbours(&m_xAnimations);
}

// The instance's posed bones (its model-space transforms, what it draws and
// is hashed by) follow the falling bodies after every write-back, not only
// the store's records; its bone data has a new version for each write and
// its bounds are the ragdoll's box around the written bones.
TEST_F(Tolva_Physics_RagdollWriteBackTest, TheInstancesPosedBonesFollowTheBodiesAfterAStep)
{
    System::SetNeighbours(nullptr);
    Tolva_TestMarkerSkin const xSkin(3, {});
    Tolva_TestPosedAnimation xInstance(xSkin, {10.0f, 0.0f, 0.0f});
    Ragdoll* const pxRagdoll =
        System::GetRagdoll(System::CreateRagdoll(m_xChain3, &xInstance, {10.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3(), 0.0f, false));
    ASSERT_NE(nullptr, pxRagdoll);
    // Row 3 of a bone's rows is its translation in model space. The instance's orientation and
    // position take it to world space, where the ragdoll keeps its bone positions.
    auto const PosedBone = [&](unsigned int uBone) {
        float const(&afRows)[4][3] = xInstance.GetModelSpaceTransforms().m_axBones.at(uBone).m_aafRows;
        return xInstance.GetOrientation().Transform(Tolva_Vector_3(afRows[3][0], afRows[3][1], afRows[3][2])) + xInstance.GetPosition();
    };
    Tolva_Vector_3 const xStart = PosedBone(2);
    // Read after creation, whose own write is thereby left out of the count: step 1 has to give
    // uVersion + 1.
    unsigned int const uVersion = xInstance.GetControllerData().GetBoneDataVersion();
    for (unsigned int uStep = 1; uStep <= 10; ++uStep)
    {
        SCOPED_TRACE(uStep);
        pxRagdoll->Update();
        pxRagdoll->UpdateAnimation();
        EXPECT_EQ(uVersion + uStep, xInstance.GetControllerData().GetBoneDataVersion());
        // Equal versions mean that the posed bones were brought up to date with the records in the
        // same call, not at some later use.
        EXPECT_EQ(xInstance.GetControllerData().GetBoneDataVersion(), xInstance.GetControllerData().GetBonesUpdatedVersion());
        for (unsigned int uBone = 0; uBone < 3; ++uBone)
            ExpectNear(PosedBone(uBone), pxRagdoll->GetBonePositions()[uBone], 1e-4f);
    }
    // Without this check, a chain that stayed in place would pass the loop above too.
    EXPECT_GT((PosedBone(2) - xStart).Magnitude(), 0.01f) << "the chain moved from its start";
    // The box about bone 0 (unturned here) around the driven bones.
    Tolva_Bounding_Box xWant = pxRagdoll->GetBoundingBox();
    // The ragdoll's box is in world space and the instance's is about bone 0, so bone 0's position
    // is taken off before comparing.
    xWant.Translate(-pxRagdoll->GetBonePositions()[0]);
    Tolva_Bounding_Box const& rxBox = xInstance.GetBoundsData().GetBox();
    EXPECT_NEAR(xWant.maxX, rxBox.maxX, 1e-3f);
    EXPECT_NEAR(xWant.minY, rxBox.minY, 1e-3f);
    System::DestroyRagdoll(System::GetRagdollHandle(pxRagdoll));
    System::SetNeighbours(&m_xAnimations);
}
} // namespace tolva_physics_ragdoll_writeback_test
