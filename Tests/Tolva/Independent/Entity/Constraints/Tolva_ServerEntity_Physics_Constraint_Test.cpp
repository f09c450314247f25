// Physics-constraint entities: their constraint in the constraint system,
// binding to physical objects and container mesh groups, message 2 and the
// records.
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_TestPhysicalObjects.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tolva_ServerEntity_Physics_Constraint_Test
{
using OneBody = Tolva_ServerEntity_Physics_Constraint_OneBody;
using TwoBody = Tolva_ServerEntity_Physics_Constraint_TwoBody;
using System = Tolva_Physics_Constraint_System;
using Body = Tolva_Physics_RigidBodyInstance;

// Physical objects 10 and 11 with bodies of their own, container 20 whose
// mesh groups answer body 10's handle, object 12 without a physics object.
class ConstraintEntityTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // The resets come before the boxes are made, since they clear bodies and constraints and would
    // void any handle taken earlier. The member handles then tie the fake objects to those bodies.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Body::Test_Reset();
        System::Reset();
        m_iBodyA = Tolva_Physics_SolverTestScene::MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f})->GetHandle();
        m_iBodyB = Tolva_Physics_SolverTestScene::MakeBox({2, 0, 0}, {0.5f, 0.5f, 0.5f})->GetHandle();
        m_xObjects.AddObject(10, m_iBodyA);
        m_xObjects.AddObject(11, m_iBodyB);
        // A handle of -1 marks an object that exists but has no body to bind.
        m_xObjects.AddObject(12, -1);
        m_xObjects.AddContainer(20, m_iBodyA);
    }
    // Takes things down from the dependent side: entities first, then the constraints they hold,
    // then the bodies those constraints bind.
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        System::Reset();
        Body::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // The write position becomes the length of the new stream. This keeps a reader to the bytes
    // really written, which the tests of cut-off records depend on.
    static Tolva_Chunk_Memory_Stream Reading(Tolva_Chunk_Memory_Stream const& rxOut)
    {
        return Tolva_Chunk_Memory_Stream(rxOut.GetBuffer(), rxOut.GetPosition());
    }

    int m_iBodyA = -1;
    int m_iBodyB = -1;
    Tolva_TestPhysicalObjects::Fake m_xObjects;
};

TEST_F(ConstraintEntityTest, EachEntityHoldsADefaultConstraintFromConstruction)
{
    OneBody* const pxOne = new OneBody(100);
    TwoBody* const pxTwo = new TwoBody(101);
    EXPECT_NE(System::FindOneBody(pxOne->GetConstraintHandle()), nullptr);
    EXPECT_NE(System::FindTwoBody(pxTwo->GetConstraintHandle()), nullptr);
    EXPECT_NE(pxOne->GetConstraintHandle(), pxTwo->GetConstraintHandle());
    // A two-body entity is listed twice, in the list common to constraint entities and in that of
    // its own class.
    EXPECT_EQ(Tolva_ServerEntity_Physics_Constraint::s_xList.FindEntity(101, true), pxTwo);
    EXPECT_EQ(TwoBody::s_xList.FindEntity(101, true), pxTwo);
    // Construction gives the entity a valid handle, but the constraint behind it has no body yet.
    EXPECT_FALSE(pxOne->FindConstraint()->IsBound());
}

TEST_F(ConstraintEntityTest, ATwoBodyConstraintStaysUnboundUntilBodyBIsSet)
{
    TwoBody* const pxTwo = new TwoBody(101);
    // With body A alone there is nothing to join, so the binding waits. Setting body B completes
    // the pair and binds without a further call.
    pxTwo->SetBodyAGuid(10);
    EXPECT_FALSE(pxTwo->FindConstraint()->IsBound());
    pxTwo->SetBodyBGuid(11);
    Tolva_Physics_Constraint_TwoBody const* const pxJoint = System::FindTwoBody(pxTwo->GetConstraintHandle());
    ASSERT_NE(pxJoint, nullptr);
    EXPECT_TRUE(pxJoint->IsBound());
    EXPECT_EQ(pxJoint->GetBodyA().GetHandle(), m_iBodyA);
    EXPECT_EQ(pxJoint->GetBodyB().GetHandle(), m_iBodyB);
    EXPECT_TRUE(pxTwo->IsConnectedToEntity(11));
    EXPECT_FALSE(pxTwo->IsConnectedToEntity(12));
}

TEST_F(ConstraintEntityTest, BodiesAreFoundAsPhysicalObjectsOrContainerMeshGroups)
{
    OneBody* const pxOne = new OneBody(100);
    pxOne->SetBodyGuid(12);   // an object without a physics object
    EXPECT_FALSE(pxOne->FindConstraint()->IsBound());
    pxOne->SetBodyGuid(13);   // nothing at all
    EXPECT_FALSE(pxOne->FindConstraint()->IsBound());
    // Neither failed lookup may have involved the container; its log has to be empty for the exact
    // comparison further down.
    EXPECT_TRUE(m_xObjects.m_xLog.empty());

    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << 1u << 20u << 3u;   // container 20, part 3, default constraint record follows
    Tolva_Physics_Constraint_OneBody().WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn = Reading(xOut);
    ASSERT_TRUE(pxOne->ReadFromChunkStream(xIn));
    // The record supplies guid 20 and part 3. The constraint is looked at only after this step,
    // which follows loading and resolves the guid to a body.
    pxOne->PostLoadInitialise();
    // The container first notes entity 100 as attached to it and is then asked for the body of
    // part 3, in that order.
    EXPECT_EQ(m_xObjects.m_xLog, (std::vector<std::string>{"container 20 keeps 100", "container 20 part 3 which 0"}));
    Tolva_Physics_Constraint_OneBody const* const pxJoint = System::FindOneBody(pxOne->GetConstraintHandle());
    ASSERT_NE(pxJoint, nullptr);
    EXPECT_TRUE(pxJoint->IsBound());
    // The fake container answers with body A's handle, so this proves the binding went by way of
    // the container and not through an object of its own.
    EXPECT_EQ(pxJoint->GetBody().GetHandle(), m_iBodyA);
}

TEST_F(ConstraintEntityTest, DestroyMessageRemovesTheConstraintBeforeTheEntityGoes)
{
    TwoBody* const pxTwo = new TwoBody(101);
    int const iKey = pxTwo->GetConstraintHandle();
    Tolva_Message xMessage;
    xMessage.usMsgID = 5;
    // An unrelated message is reported as unhandled and must leave the constraint alone.
    EXPECT_FALSE(pxTwo->HandleMessage(&xMessage));
    xMessage.usMsgID = Tolva_Entity::kusMsgDestroy;
    EXPECT_TRUE(pxTwo->HandleMessage(&xMessage));
    EXPECT_EQ(System::FindTwoBody(iKey), nullptr);
    EXPECT_EQ(pxTwo->GetConstraintHandle(), -1);
    EXPECT_TRUE(pxTwo->IsDestroyed());
    // The handle is already -1, so a second destroy finds nothing and says so instead of failing.
    EXPECT_FALSE(pxTwo->DestroyConstraint());
}

TEST_F(ConstraintEntityTest, RecordsRoundTripAndReplaceTheConstraint)
{
    TwoBody xTwo(101);
    Tolva_Physics_Constraint_TwoBody* const pxJoint = System::FindTwoBody(xTwo.GetConstraintHandle());
    // Three different values, each exact in binary, so a swapped or lost limit shows up in a plain
    // equality check.
    pxJoint->SetLimits(0.5f, 0.25f, 0.125f);
    pxJoint->SetLimitFlags(Tolva_Physics_Constraint::uLIMIT_TWIST);
    Tolva_Chunk_Memory_Stream xOut(512u);
    // Header by hand: version 1, guids 10 and 11, then parts 4 and 5. The constraint's own record
    // follows it.
    xOut << 1u << 10u << 11u << 4u << 5u;
    pxJoint->WriteToChunkStream(xOut);

    TwoBody xCopy(102);
    // The copy already holds a default constraint from its construction. Reading must remove that
    // one, or it would linger in the system with no entity referring to it.
    int const iOldKey = xCopy.GetConstraintHandle();
    Tolva_Chunk_Memory_Stream xIn = Reading(xOut);
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(System::FindTwoBody(iOldKey), nullptr);
    EXPECT_EQ(xCopy.GetBodyAGuid(), 10u);
    EXPECT_EQ(xCopy.GetBodyBPart(), 5u);
    Tolva_Physics_Constraint const* const pxRead = xCopy.FindConstraint();
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetSwingLimit2(), 0.25f);
    EXPECT_EQ(pxRead->GetLimitFlags(), Tolva_Physics_Constraint::uLIMIT_TWIST);

    Tolva_Chunk_Memory_Stream xAgain(512u);
    xCopy.WriteToChunkStream(xAgain);
    // Sizes are compared first, which keeps the memcmp below within both buffers.
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(0, std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()));

    // Without a constraint the writer leaves its record out.
    xCopy.DestroyConstraint();
    Tolva_Chunk_Memory_Stream xBare(64u);
    xCopy.WriteToChunkStream(xBare);
    // What remains is the version, two guids and two parts: 5 words of 4 bytes, 20 in all.
    EXPECT_EQ(xBare.GetPosition(), 5u * 4u);
}

TEST_F(ConstraintEntityTest, OlderVersionsReadWithoutPartsAndUnknownOnesLeaveTheConstraint)
{
    OneBody xOne(100);
    Tolva_Chunk_Memory_Stream xOld(256u);
    // Version 0 goes straight from the guid to the constraint record, so the part falls back to 0.
    xOld << 0u << 10u;
    Tolva_Physics_Constraint_OneBody().WriteToChunkStream(xOld);
    Tolva_Chunk_Memory_Stream xOldIn = Reading(xOld);
    ASSERT_TRUE(xOne.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xOne.GetBodyGuid(), 10u);
    EXPECT_EQ(xOne.GetBodyPart(), 0u);
    EXPECT_EQ(xOldIn.GetPosition(), xOld.GetPosition());

    int const iKey = xOne.GetConstraintHandle();
    Tolva_Chunk_Memory_Stream xNew(16u);
    // An unknown version is not an error: the read returns true, yet the guid stays 10 and the
    // constraint keeps its handle.
    xNew << 2u << 11u;
    Tolva_Chunk_Memory_Stream xNewIn = Reading(xNew);
    EXPECT_TRUE(xOne.ReadFromChunkStream(xNewIn));
    EXPECT_EQ(xOne.GetBodyGuid(), 10u);
    EXPECT_EQ(xOne.GetConstraintHandle(), iKey);

    Tolva_Chunk_Memory_Stream xShort(16u);
    // Version 1 needs a part after the guid and the data ends before it. The read fails, and the
    // 11 already read must not replace the stored 10.
    xShort << 1u << 11u;
    Tolva_Chunk_Memory_Stream xShortIn = Reading(xShort);
    EXPECT_FALSE(xOne.ReadFromChunkStream(xShortIn));
    EXPECT_EQ(xOne.GetBodyGuid(), 10u);
}

TEST_F(ConstraintEntityTest, TheClassesAreRegistered)
{
    // The registry has to be filled before anything can be created by class ID, and it is shut
    // down again at the end so that other tests start without it.
    Tolva_EntityClass_Registry::Initialise();
    for (unsigned short usClass : {OneBody::kusClassID, TwoBody::kusClassID})
    {
        // Adding the class ID to 300 gives the two entities different guids.
        Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(usClass, 300 + usClass);
        ASSERT_NE(pxEntity, nullptr);
        EXPECT_EQ(pxEntity->GetClassID(), usClass);
    }
    Tolva_EntityClass_Registry::Shutdown();
}
} // namespace Tolva_ServerEntity_Physics_Constraint_Test
