/*
 * Drives ragdolls from single collision objects up to a whole world stepped on several workers,
 * and compares the resulting velocities, contacts, counts and hashes with worked figures. Most
 * tests make their ragdolls through the fixture, whose recording animation supplies the bones,
 * then step one by ThreadedUpdate or Update, or step them together through the system's trigger
 * and finish pair. Time scale, gravity, the ragdoll system, the broad phase, islands, rest frames
 * and rigid bodies are state shared by the whole process, so tests that add bodies or frames clear
 * them again at their end. Gravity pulls along +y, so a smaller y is higher up, and velocities are
 * distances per step, not per second.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_physics_ragdoll_test
{
using Ragdoll = Tolva_Physics_Ragdoll;
using System = Tolva_Physics_Ragdoll_System;
using Object = Tolva_Physics_Ragdoll_CollisionObject;
using Tolva_Physics_RagdollTestScene::MakeChain;
using Tolva_Physics_RagdollTestScene::RecordingAnimations;

class Tolva_Physics_RagdollTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    // The bone count is matched to the description first, because creation refuses a skin whose
    // count differs from the number of hierarchy nodes. Each ragdoll made here starts at the same
    // place, so two of them overlap unless one is moved.
    Ragdoll* Create(const Tolva_Physics_Ragdoll_Description& rxDescription, bool bAttachment = false)
    {
        m_xAnimations.iBones = static_cast<int>(rxDescription.GetNumHierarchyNodes());
        return System::GetRagdoll(
            System::CreateRagdoll(rxDescription, &m_xAnimation, {0.0f, -5.0f, 0.0f}, Tolva_Matrix_3x3(), 0.0f, bAttachment));
    }
};

// --- Collision objects ---

TEST_F(Tolva_Physics_RagdollTest, IntegrationCapsSpeedAndSpinAndKeepsOnlyTheScaledShareOfASolverPush)
{
    Tolva_Physics_Ragdoll_Desc_CollisionObject xRecord;
    xRecord.m_afDimensions[0] = 0.2f;
    xRecord.CalculateInvInertiaTensorDiagonal();
    struct Case
    {
        const char* szName;
        float fTimeScale;
        Tolva_AVector3 xLinear, xAngular;
        Tolva_AVector3 xWantLinear, xWantAngular;
    };
    // Speed and spin are limited in different ways. A speed of 6 is cut to the limit of 5 and goes
    // on, while a spin of 8.1, past the limit of 8, drops to zero instead of to 8.
    const Case axCases[] = {
        {"slowed to 5", 1.0f, {0.0f, 6.0f, 0.0f}, {}, {0.0f, 5.0f, 0.0f}, {}},
        {"under 5 kept", 1.0f, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 7.9f}, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 7.9f}},
        {"spin past 8 stops", 1.0f, {}, {8.1f, 0.0f, 0.0f}, {}, {}},
        // The solver pushed a resting object by 0.4; half a step of game
        // time keeps half of it.
        {"scale 0.5", 0.5f, {0.4f, 0.0f, 0.0f}, {}, {0.2f, 0.0f, 0.0f}, {}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Physics_System::SetGameTimeScale(rxCase.fTimeScale);
        Object xObject;
        xObject.SetRecord(&xRecord);
        // A retention of 1 takes nothing away, so the wanted velocities show the limits and the
        // time scale alone.
        xObject.ResetDrag(1.0f);
        xObject.GetState().m_xOrientation = Tolva_AMatrix3x3();
        // The object is set at rest first and the case's velocity is then written straight into
        // the state, as a solver would leave it. The 0.5 case needs this order: it is the 0.4
        // gained since rest that is halved to 0.2.
        xObject.SetVelocities({}, {});
        xObject.GetState().m_xLinearVelocity = rxCase.xLinear;
        xObject.GetState().m_xAngularVelocity = rxCase.xAngular;
        xObject.Integrate(Tolva_AVector3());
        EXPECT_NEAR((xObject.GetState().m_xLinearVelocity - rxCase.xWantLinear).MagnitudeSqd(), 0.0f, 1e-10f);
        EXPECT_NEAR((xObject.GetState().m_xAngularVelocity - rxCase.xWantAngular).MagnitudeSqd(), 0.0f, 1e-10f);
        // The position moves by the limited velocity times the time scale, with no further factor
        // for the length of a step. In the first case that is 5 * 1 = 5, not the 6 that was
        // written in.
        EXPECT_NEAR(xObject.GetPosition().y, rxCase.xWantLinear.y * rxCase.fTimeScale, 1e-6f);
    }
    // Retention per step becomes retention^t.
    Tolva_Physics_System::SetGameTimeScale(0.5f);
    Object xObject;
    xObject.SetRecord(&xRecord);
    xObject.ResetDrag(0.81f);
    xObject.Integrate(Tolva_AVector3());
    // 0.81 to the power 0.5 is 0.9, so two half steps keep 0.9 * 0.9 = 0.81, as much as one full
    // step does.
    EXPECT_FLOAT_EQ(xObject.GetScaledRetention(), 0.9f);
    EXPECT_FLOAT_EQ(xObject.GetCachedTimeScale(), 0.5f);
}

TEST_F(Tolva_Physics_RagdollTest, ACapsuleNoLongerThanItsRadiusIsASphere)
{
    Tolva_Physics_Ragdoll_Desc_CollisionObject xRecord;
    xRecord.m_iShapeKind = 2;
    xRecord.m_afDimensions[0] = 0.25f;
    xRecord.m_afDimensions[2] = 0.25f;
    Object xObject;
    xObject.SetRecord(&xRecord);
    xObject.GetState().m_xOrientation = Tolva_AMatrix3x3();
    // The third dimension reaches from the centre to the tip, cap included. The half length of the
    // core is what is left after the radius, here 0.25 - 0.25 = 0.
    EXPECT_EQ(xObject.GetHalfLength(), 0.0f);
    const Tolva_AVector3 xDown(0.0f, 0.0f, 1.0f);
    // The support point is the farthest one against the direction passed in: for +z the answer
    // lies at z = -0.25.
    EXPECT_NEAR(xObject.GetSupportPoint(xDown).z, -0.25f, 1e-6f);
    // The record is changed after SetRecord and the next answer follows it, so the object reads
    // the caller's record through the pointer and the record must outlive it. The tip is now at a
    // core of 0.25 plus a radius of 0.25, which gives -0.5.
    xRecord.m_afDimensions[2] = 0.5f;
    EXPECT_NEAR(xObject.GetSupportPoint(xDown).z, -0.5f, 1e-6f);
}

// A floor triangle at y = 0 (gravity pulls along +y), wound so that its face
// normal points up (-y) or down, with face flag 0x1 or not.
TEST_F(Tolva_Physics_RagdollTest, ABackFacingTriangleTurnsItsFaceOrTheContactByItsFaceFlag)
{
    struct Case
    {
        const char* szName;
        bool bFacesUp;
        uint16_t usFlags;
        float fWantNormalY;
        bool bWantPushedOut;
    };
    // The wanted normal is that of the contact. With flag 0x1 a triangle met from behind acts as
    // if it faced the object, so the second case ends as the first does. Without the flag the
    // contact points down through the floor and the object is not moved back.
    const Case axCases[] = {
        {"front", true, 0, -1.0f, true},
        {"back, face turned", false, 0x1, -1.0f, true},
        {"back, contact turned", false, 0, 1.0f, false},
    };
    Tolva_Physics_Ragdoll_Desc_CollisionObject xRecord;
    xRecord.m_afDimensions[0] = 0.5f;
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Taken in the order 0, 1, 2 the edges from the first corner are (20, 0, 0) and (10, 0,
        // 20), whose cross product (0, -400, 0) points up. Swapping the last two corners turns it
        // down without moving the triangle.
        const std::vector<float> xVertices = {-10, 0, -10, 10, 0, -10, 0, 0, 10};
        tolva_test::SetMesh(xVertices,
                            {rxCase.bFacesUp ? tolva_test::MakePoly(0, 1, 2, Tolva_Physics_Environment::kuNoCorner, rxCase.usFlags)
                                             : tolva_test::MakePoly(0, 2, 1, Tolva_Physics_Environment::kuNoCorner, rxCase.usFlags)},
                            {});
        Object xObject;
        xObject.SetRecord(&xRecord);
        Tolva_Physics_BodyState& rxState = xObject.GetState();
        rxState.m_xOrientation = Tolva_AMatrix3x3();
        // With a radius of 0.5 the sphere starts 0.05 clear of the floor and ends 0.05 into it,
        // and first touches with its centre at y = -0.5. The limit of -0.46 below tells an object
        // set back to about -0.5 from one left at -0.45.
        rxState.m_xPreviousCentreOfMass = Tolva_AVector3(0.0f, -0.55f, 0.0f);
        rxState.m_xCentreOfMass = Tolva_AVector3(0.0f, -0.45f, 0.0f);
        // The centres were written by hand, so the box around the sweep has to be brought up to
        // date before contacts are looked for with it.
        xObject.UpdateSweptBox();
        xObject.FindEnvironmentContacts(nullptr);
        const Tolva_Physics_ContactCluster* pxCluster = xObject.GetContactClusters();
        ASSERT_NE(pxCluster, nullptr);
        EXPECT_EQ(pxCluster->pxNext, nullptr);
        EXPECT_NEAR(pxCluster->normal.y, rxCase.fWantNormalY, 1e-4f);
        // Moving into a face it is in front of, the object backs out to the
        // first touch.
        EXPECT_EQ(rxState.m_xCentreOfMass.y < -0.46f, rxCase.bWantPushedOut);
    }
}

// --- The system ---

TEST_F(Tolva_Physics_RagdollTest, CreationRefusesWhatItCannotDriveWithMinusOne)
{
    const Tolva_Physics_Ragdoll_Description xTwenty = MakeChain(20, 4);
    // One bone more than the 20 nodes of the description is enough for a refusal.
    m_xAnimations.iBones = 21;
    EXPECT_EQ(System::CreateRagdoll(xTwenty, &m_xAnimation, {}, {}, 0.0f, false), -1);
    EXPECT_EQ(System::CreateRagdoll(xTwenty, nullptr, {}, {}, 0.0f, false), -1);
    m_xAnimations.iBones = -1;   // no skin
    EXPECT_EQ(System::CreateRagdoll(xTwenty, &m_xAnimation, {}, {}, 0.0f, false), -1);

    // Made in code, the loader's checks never ran.
    m_xAnimations.iBones = 20;
    // Each of the three descriptions is wrong in one way. Eight objects have the indices 0 to 7,
    // so a joint to object 8 points one past the end. 65 joints are one more than a 64-bit word of
    // joint state has bits for. Node 12 keeps its local transform and so depends on its parent,
    // but parent 20 is past the last bone, 19.
    Tolva_Physics_Ragdoll_Description xBadJoint = MakeChain(20, 8);
    xBadJoint.m_xJoints[0].m_uObjectB = 8;
    Tolva_Physics_Ragdoll_Description xMany = MakeChain(20, 8);
    xMany.m_xJoints.resize(65);
    Tolva_Physics_Ragdoll_Description xParent = MakeChain(20, 8);
    xParent.m_xNodes[12].m_uDrivingObject = Tolva_Physics_Ragdoll_Description::kuKeepsLocalTransform;
    m_xAnimations.xParents.assign(20, 0);
    m_xAnimations.xParents[12] = 20;
    Tolva_CommandConsole_TestSupport::ClearStore();
    for (const Tolva_Physics_Ragdoll_Description* pxBad : {&xBadJoint, &xMany, &xParent})
        EXPECT_EQ(System::CreateRagdoll(*pxBad, &m_xAnimation, {}, {}, 0.0f, false), -1);
    // One line is written for each refusal. The store was cleared just before the loop, so lines
    // from the earlier refusals are not counted.
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 3u);
    EXPECT_EQ(System::GetNumberOfRagdolls(), 0u);

    // Only the parent index changes, and the same description is now accepted, which shows that
    // the parent was the cause of the refusal.
    m_xAnimations.xParents[12] = 11;
    const int iGood = System::CreateRagdoll(xParent, &m_xAnimation, {}, {}, 0.0f, false);
    EXPECT_NE(iGood, -1);
    System::DestroyRagdoll(iGood);
    System::DestroyRagdoll(iGood);   // stale: nothing
    EXPECT_EQ(System::GetRagdoll(iGood), nullptr);
}

TEST_F(Tolva_Physics_RagdollTest, CountsTellAttachmentsAndSleepersApart)
{
    // The four ragdolls cover each pairing of plain or attachment with awake or asleep. The total
    // takes in all four, the active count leaves attachments out, and the attachment count
    // includes the sleeping one.
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxAwake = Create(xChain);
    Create(xChain)->Sleep();
    Ragdoll* pxAttachment = Create(xChain, true);
    Create(xChain, true)->Sleep();
    ASSERT_NE(pxAwake, nullptr);
    ASSERT_NE(pxAttachment, nullptr);
    EXPECT_EQ(pxAttachment->GetFlags() & (Ragdoll::usFLAG_ATTACHMENT | Ragdoll::usFLAG_LOCAL_SPACE),
              Ragdoll::usFLAG_ATTACHMENT | Ragdoll::usFLAG_LOCAL_SPACE);
    EXPECT_EQ(System::GetNumberOfRagdolls(), 4u);
    EXPECT_EQ(System::GetNumberOfActiveRagdolls(), 1u);
    EXPECT_EQ(System::GetNumberOfAttachmentRagdolls(), 2u);
    EXPECT_EQ(System::GetNumberOfActiveAttachmentRagdolls(), 1u);
    System::WakeAll();
    EXPECT_EQ(System::GetNumberOfActiveRagdolls(), 2u);
    EXPECT_EQ(System::GetNumberOfActiveAttachmentRagdolls(), 2u);
}

TEST_F(Tolva_Physics_RagdollTest, TheTaskTakes512AndTheRestRunOnTheTriggeringThread)
{
    System::TriggerRagdollUpdate();   // none: nothing submitted
    EXPECT_EQ(System::GetNumRagdollsInUpdateList(), 0u);
    System::FinishRagdollUpdate();

    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(2, 2);
    // 600 ragdolls are 88 more than the 512 the task takes. The surplus is not put off to a later
    // frame but stepped during the trigger call.
    for (int i = 0; i < 600; ++i)
        ASSERT_NE(Create(xChain), nullptr);
    System::TriggerRagdollUpdate();
    EXPECT_EQ(System::GetNumRagdollsInUpdateList(), 512u);
    EXPECT_EQ(System::GetNumRagdollsUpdatedInline(), 88u);
    System::FinishRagdollUpdate();
    EXPECT_EQ(System::GetNumRagdollsInUpdateList(), 0u);
    // Every one stepped once.
    unsigned int uStepped = 0;
    // Ages are read after FinishRagdollUpdate, since the task may still be stepping ragdolls
    // before it returns. A handle with no ragdoll gives null and is passed over, so the range may
    // run past the 600 in use.
    for (int iHandle = 0; iHandle < 608; ++iHandle)
        if (const Ragdoll* pxRagdoll = System::GetRagdoll(iHandle))
            uStepped += pxRagdoll->GetAge() > 0.0f ? 1u : 0u;
    EXPECT_EQ(uStepped, 600u);
}

TEST_F(Tolva_Physics_RagdollTest, ResetShutsRagdollsDownSoTheirRestFrameLinksGo)
{
    const int iPlatform = Tolva_Physics_SolverTestScene::MakeBox({0, 0, 0}, {1, 1, 1})->GetHandle();
    Tolva_Physics_RestFrame* pxFrame = Tolva_Physics_RestFrame::Create(Tolva_Physics_RigidBodyInstance::GetInstance(iPlatform));
    ASSERT_NE(pxFrame, nullptr);
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    for (int i = 0; i < 3; ++i)
    {
        Ragdoll* pxRagdoll = Create(xChain);
        // Put to sleep first, because an awake ragdoll drops its rest frame at its next step.
        pxRagdoll->Sleep();
        pxRagdoll->LinkToRestFrame(pxFrame);
        pxRagdoll->LinkToRestFrame(pxFrame);   // the same frame: one link
    }
    EXPECT_EQ(pxFrame->GetLinkCount(), 3u);
    // Reset has to unlink each ragdoll rather than just forget it. Otherwise the frame would keep
    // a count of 3 for ragdolls that no longer exist.
    System::Reset();
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
    EXPECT_EQ(System::GetNumberOfRagdolls(), 0u);
    EXPECT_EQ(Tolva_Physics_RestFrame::GetUnlinkMiscounts(), 0u);
    // Cleared from the user down to what is used: the ragdolls that point at the frame are already
    // gone, then the frame goes, then the body it was made on.
    Tolva_Physics_RestFrame::Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
}

// --- Ragdolls ---

TEST_F(Tolva_Physics_RagdollTest, ANewRagdollStartsFromThePoseWithItsShareOfTheBoneMotion)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    m_xAnimations.xBoneStep = Tolva_Vector_3(0.1f, 0.0f, 0.0f);
    Ragdoll* pxRagdoll = Create(xChain);
    ASSERT_NE(pxRagdoll, nullptr);
    // The list is compared whole, so order and number of calls both matter. The pose is taken once
    // as it stands and once a step ahead, and the bones' movement between the two gives the
    // starting velocities.
    EXPECT_EQ(m_xAnimations.xCalls,
              (std::vector<std::string>{"SetPositionAndOrientation", "UpdatePose", "SetPositionAndOrientation",
                                        "AdvancePose", "DeactivateController", "SetPositionAndOrientation"}));
    for (unsigned int j = 0; j < 3; ++j)
    {
        const Tolva_Physics_BodyState& rxState = pxRagdoll->GetCollisionObject(j).GetState();
        // The default share is 0.3: a bone step of 0.1 gives 0.1 * 0.3 = 0.03 per step. With the
        // factor set to 0.5 further down, the same bone step gives 0.05.
        EXPECT_NEAR(rxState.m_xLinearVelocity.x, 0.03f, 1e-6f);
        EXPECT_NEAR(rxState.m_xCentreOfMass.z, 0.6f * float(j), 1e-6f);
        // The previous centre is set one step of the inherited velocity behind, not on the current
        // centre, so position and velocity agree from the first step on.
        EXPECT_NEAR(rxState.m_xCentreOfMass.x - rxState.m_xPreviousCentreOfMass.x, 0.03f, 1e-6f);
    }
    EXPECT_FALSE(pxRagdoll->IsAsleep());
    EXPECT_EQ(pxRagdoll->GetFlags(), Ragdoll::usFLAG_IGNORE_DYNAMIC | Ragdoll::usFLAG_IGNORE_ACTORS |
                                         Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS | Ragdoll::usFLAG_WAKE_ON_CONTACT |
                                         Ragdoll::usFLAG_NO_SELF_COLLISION);
    EXPECT_FALSE(pxRagdoll->GetBroadphaseAABB().IsEmpty());

    System::SetAnimationInheritanceFactor(0.5f);
    EXPECT_NEAR(Create(xChain)->GetCollisionObject(0).GetState().m_xLinearVelocity.x, 0.05f, 1e-6f);
    m_xAnimations.xBoneStep = Tolva_Vector_3();
    Ragdoll* pxStill = Create(xChain);
    EXPECT_EQ(pxStill->GetCollisionObject(0).GetState().m_xLinearVelocity.MagnitudeSqd(), 0.0f);
}

TEST_F(Tolva_Physics_RagdollTest, StillRagdollsSleepAfterHalfASecondOfScaledTime)
{
    // Without gravity the speed given below is not added to, so it alone decides whether the
    // ragdoll counts as still.
    Tolva_Physics_System::SetPhysicsGravityScalar(0.0f);
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    struct Case
    {
        float fTimeScale;
        float fSpeed;   // per step
        unsigned int uSleepsBy;   // 0: never
    };
    // The speed limit lies between 0.0039 and 0.0041 per step and does not shrink with the time
    // scale, as 0.0039 still sleeps at 0.5. The timer does scale: half a second takes about 45
    // steps at full speed and 90 at half, and one step more gives 46 and 91.
    const Case axCases[] = {{1.0f, 0.0039f, 46}, {1.0f, 0.0041f, 0}, {0.5f, 0.0039f, 91}, {0.5f, 0.0042f, 0}};
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTimeScale);
        SCOPED_TRACE(rxCase.fSpeed);
        Tolva_Physics_System::SetGameTimeScale(rxCase.fTimeScale);
        Ragdoll* pxRagdoll = Create(xChain);
        for (unsigned int j = 0; j < 3; ++j)
            pxRagdoll->GetCollisionObject(j).SetVelocities({rxCase.fSpeed, 0.0f, 0.0f}, {});
        unsigned int uSteps = 0;
        // The cap of 300 ends the cases that do not fall asleep and is well above the 91 steps of
        // the slowest one that does.
        while (!pxRagdoll->IsAsleep() && uSteps < 300)
        {
            pxRagdoll->ThreadedUpdate();
            ++uSteps;
        }
        if (rxCase.uSleepsBy == 0)
            EXPECT_FALSE(pxRagdoll->IsAsleep());
        else
        {
            EXPECT_NEAR(float(uSteps), float(rxCase.uSleepsBy), 1.0f);
            EXPECT_EQ(pxRagdoll->GetCollisionObject(0).GetState().m_xLinearVelocity.MagnitudeSqd(), 0.0f);
        }
    }
}

TEST_F(Tolva_Physics_RagdollTest, TenSecondsInContactSleepsARagdollThatStillMoves)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(2, 2);
    Ragdoll* pxRagdoll = Create(xChain);
    // The quotient is cut to a whole number, so rounding may leave it one step short. The
    // tolerance at the end makes room for that.
    const unsigned int uTenSeconds = unsigned(10.0f / Tolva_Physics_System::GetTimeStep());
    unsigned int uSteps = 0;
    while (!pxRagdoll->IsAsleep() && uSteps < 2000)
    {
        // Touched a body in every solve; falling all the while.
        pxRagdoll->SetFlags(pxRagdoll->GetFlags() | Ragdoll::usFLAG_TOUCHED_RIGID_BODY);
        pxRagdoll->ThreadedUpdate();
        ++uSteps;
    }
    EXPECT_NEAR(float(uSteps), float(uTenSeconds + 2), 2.0f);
}

TEST_F(Tolva_Physics_RagdollTest, JointDragSharesTheRelativeSpin)
{
    Tolva_Physics_System::SetPhysicsGravityScalar(0.0f);
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(2, 2);
    Ragdoll* pxRagdoll = Create(xChain);
    pxRagdoll->GetCollisionObject(1).SetVelocities({}, {1.0f, 0.0f, 0.0f});
    pxRagdoll->Update();
    // The joint moves 0.4 of the spin from object 1 to object 0. Their sum stays 1 while the
    // difference falls from 1 to 0.2, so the drag slows the bending of the joint and not the
    // turning of the pair.
    EXPECT_NEAR(pxRagdoll->GetCollisionObject(0).GetState().m_xAngularVelocity.x, 0.4f, 1e-6f);
    EXPECT_NEAR(pxRagdoll->GetCollisionObject(1).GetState().m_xAngularVelocity.x, 0.6f, 1e-6f);
}

TEST_F(Tolva_Physics_RagdollTest, ImpulsesWakeAndQueueTheirStepChangeForTheNextUpdate)
{
    Tolva_Physics_System::SetPhysicsGravityScalar(0.0f);
    Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    // A mass different from its neighbours' makes the two meanings of the last argument show on
    // object 1. With true the push is a change of velocity whatever the mass, and with false it is
    // multiplied by the inverse mass.
    xChain.m_xObjects[1].m_fInverseMass = 0.25f;
    Ragdoll* pxRagdoll = Create(xChain);
    const float h = Tolva_Physics_System::GetTimeStep();
    pxRagdoll->Sleep();
    pxRagdoll->ApplyImpulseToAll({9.0f, 0.0f, 0.0f}, true);
    EXPECT_FALSE(pxRagdoll->IsAsleep());
    for (unsigned int j = 0; j < 3; ++j)
        EXPECT_FLOAT_EQ(pxRagdoll->GetCollisionObject(j).GetPendingLinearImpulse().x, 9.0f * h);
    pxRagdoll->Update();
    // The push is given per second and queued per step, hence the factor h. One Update moves it
    // into the velocity and empties the queue, so it is not applied twice.
    EXPECT_FLOAT_EQ(pxRagdoll->GetCollisionObject(1).GetState().m_xLinearVelocity.x, 9.0f * h);
    EXPECT_EQ(pxRagdoll->GetCollisionObject(1).GetPendingLinearImpulse().x, 0.0f);

    pxRagdoll->ApplyImpulseToAll({9.0f, 0.0f, 0.0f}, false);
    EXPECT_FLOAT_EQ(pxRagdoll->GetCollisionObject(1).GetPendingLinearImpulse().x, 9.0f * h * 0.25f);
    // Uses up the queued push, so that the checks on nearby nodes start from an empty queue.
    pxRagdoll->Update();

    // Exactly one dimensions-length from object 0's centre: left alone.
    const Tolva_AVector3 xCentre = pxRagdoll->GetObjectPosition(0);
    // The reach is the length of the object's dimensions taken as a vector, sqrt(0.01 + 0.01 +
    // 0.09), about 0.332. The bound itself is outside: at 0.99 of it, about 0.328, the push
    // arrives.
    const float fReach = std::sqrt(0.1f * 0.1f + 0.1f * 0.1f + 0.3f * 0.3f);
    pxRagdoll->ApplyImpulseToNearbyNodes(xCentre - Tolva_AVector3(0.0f, fReach, 0.0f), {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(pxRagdoll->GetCollisionObject(0).GetPendingLinearImpulse().y, 0.0f);
    pxRagdoll->ApplyImpulseToNearbyNodes(xCentre - Tolva_AVector3(0.0f, fReach * 0.99f, 0.0f), {0.0f, 1.0f, 0.0f});
    EXPECT_GT(pxRagdoll->GetCollisionObject(0).GetPendingLinearImpulse().y, 0.0f);
    EXPECT_EQ(pxRagdoll->FindNearestObject(pxRagdoll->GetObjectPosition(2)), 2u);

    // Accessors answer neutral values past the objects.
    EXPECT_EQ(pxRagdoll->GetDrag(3), 0.998f);
    // Index 3 is one past the last of the three objects, so this write must have no effect.
    pxRagdoll->SetDrag(0.5f, 3);
    EXPECT_EQ(pxRagdoll->GetObjectPosition(3), Tolva_AVector3());

    Ragdoll* pxAttachment = Create(xChain, true);
    const Tolva_AVector3 xBefore = pxAttachment->GetObjectPosition(0);
    // An attachment keeps its bodies in local space, and a shift in the world leaves them as they
    // are.
    pxAttachment->Displace({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(pxAttachment->GetObjectPosition(0), xBefore);
    const Tolva_AVector3 xAt = pxRagdoll->GetObjectPosition(0);
    const float fBoxMin = pxRagdoll->GetBroadphaseAABB().minX;
    pxRagdoll->Displace({1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(pxRagdoll->GetObjectPosition(0).x, xAt.x + 1.0f);
    // The box is shifted together with the bodies, with no step in between. Left behind, it would
    // have the broad phase look for neighbours in the old place.
    EXPECT_FLOAT_EQ(pxRagdoll->GetBroadphaseAABB().minX, fBoxMin + 1.0f);
}

TEST_F(Tolva_Physics_RagdollTest, ASleeperWakesWhenTheBodiesNearItChange)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(2, 2);
    Ragdoll* pxRagdoll = Create(xChain);
    pxRagdoll->Sleep();
    pxRagdoll->CheckForObjectsWakingUs();   // remembers 1
    // The number is one more than the count of neighbours, so an empty list is remembered as 1 and
    // 0 is left to mean that nothing has been remembered yet. The first check after falling asleep
    // therefore records and does not wake.
    EXPECT_EQ(pxRagdoll->GetRememberedNeighbourCount(), 1u);
    pxRagdoll->CheckForObjectsWakingUs();
    EXPECT_TRUE(pxRagdoll->IsAsleep());
    Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_SolverTestScene::MakeBox({0, 0, 0}, {1, 1, 1});
    // One body makes the number 2 against the remembered 1, and the difference wakes the ragdoll.
    // Waking sets it back to 0.
    pxRagdoll->GetNearbyBodies().AddEntry(pxBody);
    pxRagdoll->CheckForObjectsWakingUs();
    EXPECT_FALSE(pxRagdoll->IsAsleep());
    EXPECT_EQ(pxRagdoll->GetRememberedNeighbourCount(), 0u);

    // An awake ragdoll never rides a rest frame.
    Tolva_Physics_RestFrame* pxFrame = Tolva_Physics_RestFrame::Create(pxBody);
    pxRagdoll->LinkToRestFrame(pxFrame);
    pxRagdoll->ThreadedUpdate();
    EXPECT_EQ(pxRagdoll->GetRestFrame(), nullptr);
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
    // The list still names the body, so it is emptied before the bodies are reset.
    pxRagdoll->GetNearbyBodies().Reset();
    Tolva_Physics_RestFrame::Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
}

TEST_F(Tolva_Physics_RagdollTest, AJointKeepsItsInRangeBitFromStepToStep)
{
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxRagdoll = Create(xChain);
    Tolva_Physics_Solver_Body axBodies[3] = {};
    for (unsigned int j = 0; j < 3; ++j)
        axBodies[j].Initialise(&pxRagdoll->GetCollisionObject(j).GetState(), 1.0f, 0.0f, 4.0f);
    const Tolva_Physics_Ragdoll_Description& rxDescription = *pxRagdoll->GetDescription();
    // Zeroed, so that a row SetupConeTwist has not filled can be told by its null body pointers.
    Tolva_Physics_Solver_ConeTwistConstraint xRow{};
    // Straight: in range at once, and remembered.
    pxRagdoll->SetupConeTwist(xRow, rxDescription.GetJoint(1), axBodies, 1);
    // Joint j has bit j, so joint 1 alone gives 1 << 1 = 2. The row takes its bodies from the
    // array by object index, which is why the array must be in the order of the ragdoll's objects.
    EXPECT_EQ(pxRagdoll->GetJointStateBits(), uint64_t(2));
    EXPECT_EQ(xRow.m_pxBodyA, axBodies + 1);
    EXPECT_EQ(xRow.m_pxBodyB, axBodies + 2);
    // A joint naming no object leaves the row and the bits alone.
    Tolva_Physics_Ragdoll_Desc_Joint xNone = rxDescription.GetJoint(0);
    xNone.m_uObjectB = Tolva_Physics_Ragdoll_Description::kuNone;
    Tolva_Physics_Solver_ConeTwistConstraint xUntouched{};
    pxRagdoll->SetupConeTwist(xUntouched, xNone, axBodies, 0);
    EXPECT_EQ(xUntouched.m_pxBodyA, nullptr);
    EXPECT_EQ(pxRagdoll->GetJointStateBits(), uint64_t(2));
}
TEST_F(Tolva_Physics_RagdollTest, TheBroadPhaseListsNearbyBodiesAndSharesIslandsByTheIgnoreRules)
{
    using Broadphase = Tolva_Physics_Broadphase_System;
    Broadphase::Test_Reset();
    Tolva_Physics_Island::EmptyArena();
    const Tolva_Physics_Ragdoll_Description xChain = MakeChain(3, 3);
    Ragdoll* pxFirst = Create(xChain);
    Ragdoll* pxSecond = Create(xChain);   // in the same place
    Ragdoll* pxIgnoring = Create(xChain);
    // The first ragdoll accepts both dynamic bodies and other ragdolls, the second only other
    // ragdolls, and the third dynamic bodies but no ragdolls. Each result below follows from one
    // of these differences.
    pxFirst->SetFlags(pxFirst->GetFlags() & ~(Ragdoll::usFLAG_IGNORE_DYNAMIC | Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS));
    pxSecond->SetFlags(pxSecond->GetFlags() & ~Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS);
    pxIgnoring->SetFlags(pxIgnoring->GetFlags() & ~Ragdoll::usFLAG_IGNORE_DYNAMIC);   // refuses other ragdolls
    // Names the box before it is made. The check on handle 0 below makes sure that it is this box
    // which is ignored.
    pxIgnoring->SetHandleToIgnore(0);
    Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_SolverTestScene::MakeBox({0.0f, -5.0f, 0.5f}, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(pxBody->GetHandle(), 0);
    Broadphase::ResetDynamicBroadphase();
    Broadphase::AddObjectToDynamicBroadphase(pxBody, false, true);
    pxFirst->SetFlags(pxFirst->GetFlags() | Ragdoll::usFLAG_TOUCHED_RIGID_BODY);
    // The boxes of their bodies, as after a step (without bone data a new
    // ragdoll's box is zero).
    for (Ragdoll* pxRagdoll : {pxFirst, pxSecond, pxIgnoring})
        pxRagdoll->UpdateBroadphaseAABB();
    System::UpdateBroadphaseAndIslands();

    ASSERT_NE(pxFirst->GetNearbyBodies().GetFirst(), nullptr);
    EXPECT_EQ(pxFirst->GetNearbyBodies().GetFirst()->GetBody(), pxBody);
    EXPECT_EQ(pxSecond->GetNearbyBodies().GetFirst(), nullptr);   // ignores dynamic bodies
    EXPECT_EQ(pxIgnoring->GetNearbyBodies().GetFirst(), nullptr);   // the handle it ignores
    ASSERT_NE(pxFirst->GetIsland(), nullptr);
    EXPECT_EQ(pxBody->GetIsland(), pxFirst->GetIsland());
    // The second ragdoll ignores the box and still shares its island, because the first one links
    // the two. Whatever can affect one another through a third must be solved together.
    EXPECT_EQ(pxSecond->GetIsland(), pxFirst->GetIsland());   // met in the ragdoll hash
    EXPECT_NE(pxIgnoring->GetIsland(), nullptr);               // awake: an island of its own
    EXPECT_NE(pxIgnoring->GetIsland(), pxFirst->GetIsland());
    // Set by hand before the update, the touch flag is cleared by it, so that it tells of contacts
    // since the last broad phase.
    EXPECT_FALSE(pxFirst->GetFlags() & Ragdoll::usFLAG_TOUCHED_RIGID_BODY);
    unsigned int uRagdolls = 0;
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxFirst->GetIsland()->GetRagdolls(); pxNode; pxNode = pxNode->m_pxNext)
        ++uRagdolls;
    EXPECT_EQ(uRagdolls, 2u);

    for (Ragdoll* pxRagdoll : {pxFirst, pxSecond, pxIgnoring})
        pxRagdoll->GetNearbyBodies().Reset();
    Broadphase::Test_Reset();
    Tolva_Physics_Island::EmptyArena();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
}

TEST(Tolva_Physics_RagdollWorldTest, RagdollsDroppedOnAFloorComeToRestAndHashEqualOnOneAndManyWorkers)
{
    // The arguments are workers, ragdolls and steps. The two runs differ in the number of workers
    // alone, so a result that hung on which worker finished first would show as a different hash.
    const Tolva_Physics_RagdollTestScene::DropResult xOne = Tolva_Physics_RagdollTestScene::DropOnFloor(1, 12, 180);
    const Tolva_Physics_RagdollTestScene::DropResult xMany = Tolva_Physics_RagdollTestScene::DropOnFloor(6, 12, 180);
    EXPECT_EQ(xOne.uHash, xMany.uHash);
    EXPECT_EQ(xOne.uAsleep, xMany.uAsleep);
    // On the floor (capsules of radius 0.1), none sunk into it, most asleep
    // after two seconds.
    EXPECT_GT(xOne.fHighest, -0.5f);
    // The lowest centre has the largest y. A capsule of radius 0.1 at rest on the floor at y = 0
    // has its centre at -0.1, so the limit allows a sink of 0.001.
    EXPECT_LT(xOne.fLowest, -0.099f);
    EXPECT_GT(xOne.uAsleep, 6u);
}
TEST(Tolva_Physics_RagdollWorldTest, ASleeperRidesItsRestFrameOnceAFrame)
{
    Tolva_Physics_RagdollTestScene::DropWorld xWorld(1, 1);
    Tolva_Physics_System::SetPhysicsGravityScalar(0.0f);
    Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(xWorld.GetHandles()[0]);
    ASSERT_NE(pxRagdoll, nullptr);
    pxRagdoll->Sleep();
    // Placed 100 away along x, so that the platform cannot touch the ragdoll and wake it. The link
    // to its frame is what ties the two together.
    Tolva_Physics_RigidBodyInstance* pxPlatform = Tolva_Physics_SolverTestScene::MakeBox({100, -1, 0}, {1, 1, 1});
    pxPlatform->SetUseAsRestFrame(true);
    Tolva_Physics_RestFrame* pxFrame = pxPlatform->GetOwnedRestFrame();
    ASSERT_NE(pxFrame, nullptr);
    pxRagdoll->LinkToRestFrame(pxFrame);
    // A step with the platform standing still comes first, so that the move below is the only one
    // the frame has to pass on.
    xWorld.Step();
    const Tolva_AVector3 xBefore = pxRagdoll->GetObjectPosition(0);
    pxPlatform->GetBodyState().m_xCentreOfMass += Tolva_AVector3(0.0f, 0.0f, 1.0f);
    xWorld.Step();
    // Exactly one unit is carried over. A ragdoll moved twice in the same frame would stand 2
    // further on.
    EXPECT_NEAR(pxRagdoll->GetObjectPosition(0).z, xBefore.z + 1.0f, 1e-5f);
    EXPECT_TRUE(pxRagdoll->IsAsleep());
    EXPECT_EQ(pxRagdoll->GetRestFrame(), pxFrame);
    // A frame in which the platform stays put carries nothing.
    xWorld.Step();
    EXPECT_NEAR(pxRagdoll->GetObjectPosition(0).z, xBefore.z + 1.0f, 1e-5f);
    // Woken, it leaves the frame on its next step.
    pxRagdoll->WakeUp();
    xWorld.Step();
    EXPECT_EQ(pxRagdoll->GetRestFrame(), nullptr);
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
}
} // namespace tolva_physics_ragdoll_test
