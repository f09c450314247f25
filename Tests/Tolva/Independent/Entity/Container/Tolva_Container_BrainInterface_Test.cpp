/*
 * Checks the interface through which a brain reads and drives a server container entity. Most
 * calls pass straight to the entity, so the tests change one side and read the other: identity,
 * position, orientation and pending velocity. Whether behaviours may run depends as well on a
 * client entity with the same guid. For features a container lacks, the interface returns neutral
 * answers and resets the caller's output variables.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_BrainInterface.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tolva_container_brain_interface_test
{
namespace S = tolva_container_test_support;

inline constexpr unsigned int kuGuid = 3300u;

class ContainerBrainInterfaceTest : public S::ContainerFixture
{
protected:
    // The interface is built on a reference to the entity, so the entity has to exist first, and
    // TearDown releases the two in the opposite order.
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        m_pxEntity = std::make_unique<Tolva_ServerEntity_Container>(kuGuid);
        m_pxInterface = std::make_unique<Tolva_Container_BrainInterface>(*m_pxEntity);
    }
    void TearDown() override
    {
        m_pxInterface.reset();
        m_pxEntity.reset();
        S::ContainerFixture::TearDown();
    }

    std::unique_ptr<Tolva_ServerEntity_Container> m_pxEntity;
    std::unique_ptr<Tolva_Container_BrainInterface> m_pxInterface;
};
} // namespace tolva_container_brain_interface_test

using Tolva_ContainerBrainInterfaceTest = tolva_container_brain_interface_test::ContainerBrainInterfaceTest;

TEST_F(Tolva_ContainerBrainInterfaceTest, IdentityComesFromTheEntity)
{
    unsigned int uGuid = 0;
    m_pxInterface->GetGuid(uGuid);
    EXPECT_EQ(uGuid, tolva_container_brain_interface_test::kuGuid);
    EXPECT_EQ(m_pxInterface->GetOwnerGuid(), tolva_container_brain_interface_test::kuGuid);
    unsigned short usClass = 0;
    m_pxInterface->GetClassification(usClass);
    EXPECT_EQ(usClass, Tolva_ServerEntity_Container::kusClassID);
    // The reference starts with values of its own, so a getter that wrote nothing would be
    // noticed.
    Tolva_Blueprint_Reference xRef{7u, 8u};
    m_pxInterface->GetBlueprintRef(xRef);
    EXPECT_EQ(xRef.m_uTypeHash, m_pxEntity->GetBlueprintTypeHash());
    EXPECT_EQ(xRef.m_uBlueprintHash, m_pxEntity->GetBlueprintHash());
}

// An entity that the client update lists hold waits for its client half.
TEST_F(Tolva_ContainerBrainInterfaceTest, BehavioursWaitForTheClientHalfOnlyWhenClientsAreUpdated)
{
    bool bCan = false;
    m_pxInterface->CanUpdateBehaviours(bCan);
    EXPECT_TRUE(bCan);
    // This puts the entity into the client update lists. From then on the missing client half
    // blocks behaviours.
    m_pxEntity->SetUpdateClientEveryFrame(true);
    ASSERT_TRUE(m_pxEntity->IsInClientUpdateLists());
    m_pxInterface->CanUpdateBehaviours(bCan);
    EXPECT_FALSE(bCan);
    {
        // Nothing hands this client to the interface; the shared guid is the link between them.
        // When the scope ends and the client is destroyed, the answer falls back to false, so it
        // is worked out anew on each call.
        Tolva_ClientEntity_Container xClient(tolva_container_brain_interface_test::kuGuid);
        m_pxInterface->CanUpdateBehaviours(bCan);
        EXPECT_TRUE(bCan);
    }
    m_pxInterface->CanUpdateBehaviours(bCan);
    EXPECT_FALSE(bCan);
}

TEST_F(Tolva_ContainerBrainInterfaceTest, MovesGoThroughTheEntity)
{
    Tolva_Vector_3 xPosition(9.0f, 9.0f, 9.0f);
    // The hash makes no difference to the result: the container answers with the entity's own
    // position.
    m_pxInterface->GetPosition(xPosition, 0x1234u);
    EXPECT_EQ(xPosition, m_pxEntity->GetPosition());

    EXPECT_TRUE(m_pxInterface->SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f), false));
    EXPECT_EQ(m_pxEntity->GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    m_pxInterface->GetPosition(xPosition, 0x1234u);
    EXPECT_EQ(xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));

    // A quarter turn about y, given as a matrix and read back as one.
    Tolva_Matrix_3x3 xTurn;
    // A turn by 90 degrees uses the sine and cosine of half the angle: sin 45 = cos 45 = 0.7071,
    // placed in y and w.
    Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f).ToMatrix(xTurn);
    m_pxInterface->SetOrientation(xTurn);
    Tolva_Matrix_3x3 xRead;
    m_pxInterface->GetOrientation(xRead);
    Tolva_Matrix_3x3 xExpected;
    m_pxEntity->GetOrientation().ToMatrix(xExpected);
    // An exact comparison works because the expected matrix is made from the quaternion the entity
    // really stores, not from the matrix passed in.
    EXPECT_EQ(xRead, xExpected);
    // A quaternion and its negative describe the same rotation, and the conversion from a matrix
    // may give either, so the sign is dropped. The tolerance covers rounding in that conversion.
    EXPECT_NEAR(std::fabs(m_pxEntity->GetOrientation().y), 0.70710678f, 1e-5f);

    Tolva_Matrix_3x3 xIdentity;
    Tolva_Quat().ToMatrix(xIdentity);
    m_pxInterface->TeleportTo(Tolva_Vector_3(-4.0f, 0.0f, 5.0f), xIdentity, false);
    EXPECT_EQ(m_pxEntity->GetPosition(), Tolva_Vector_3(-4.0f, 0.0f, 5.0f));
    EXPECT_NEAR(std::fabs(m_pxEntity->GetOrientation().w), 1.0f, 1e-6f);
}

// The velocity a brain sets waits for the client's bodies; once they took
// it the container reads as still.
TEST_F(Tolva_ContainerBrainInterfaceTest, VelocityIsThePendingOneUntilTaken)
{
    Tolva_Vector_3 xVelocity(5.0f, 5.0f, 5.0f);
    m_pxInterface->GetVelocity(xVelocity);
    EXPECT_EQ(xVelocity, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // The second vector is set along with the first, but GetVelocity reports the first one alone.
    m_pxInterface->SetVelocity(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(0.0f, 4.0f, 0.0f));
    ASSERT_TRUE(m_pxEntity->HasPendingVelocity());
    m_pxInterface->GetVelocity(xVelocity);
    EXPECT_EQ(xVelocity, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // Reporting the velocity as used is followed by an Update before the test expects it to be
    // gone, so both steps belong to the sequence.
    m_pxEntity->OnPendingVelocityUsed();
    m_pxEntity->Update();
    ASSERT_FALSE(m_pxEntity->HasPendingVelocity());
    m_pxInterface->GetVelocity(xVelocity);
    EXPECT_EQ(xVelocity, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

TEST_F(Tolva_ContainerBrainInterfaceTest, PhysicsObjectTypeIsExternalControl)
{
    int iType = 0;
    m_pxInterface->GetPhysicsObjectType(iType);
    // With nothing set the type reads 4. Type 3 is kept when set, while 1 is not: it reads as 4
    // again, even straight after 3.
    EXPECT_EQ(iType, 4);
    m_pxInterface->SetPhysicsObjectType(3);
    m_pxInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, 3);
    m_pxInterface->SetPhysicsObjectType(1);
    m_pxInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, 4);
}

// What a container does not have answers false and clears what it fills.
TEST_F(Tolva_ContainerBrainInterfaceTest, AbsentFeaturesAnswerNeutrally)
{
    // Outputs are filled with non-zero values before the calls, and the vector is refilled each
    // time because the previous call has cleared it. Otherwise a call that left its output
    // untouched would go unnoticed.
    Tolva_Vector_3 xVector(1.0f, 1.0f, 1.0f);
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    m_pxInterface->GetLookDirection(xVector);
    EXPECT_EQ(xVector, xZero);
    xVector = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_pxInterface->GetAnimLinearVelocity(xVector));
    EXPECT_EQ(xVector, xZero);
    float fAmount = 2.0f;
    xVector = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_pxInterface->GetAnimAngularVelocity(xVector, fAmount));
    EXPECT_EQ(xVector, xZero);
    EXPECT_EQ(fAmount, 0.0f);
    Tolva_Quat xRotation(0.5f, 0.5f, 0.5f, 0.5f);
    xVector = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_pxInterface->GetAnimMovementOffset(xVector, xRotation));
    EXPECT_EQ(xVector, xZero);
    // The rotation is reset to identity, with w at 1, because a quaternion of four zeros would not
    // be a rotation.
    EXPECT_EQ(xRotation.w, 1.0f);
    EXPECT_EQ(xRotation.x, 0.0f);
    EXPECT_EQ(m_pxInterface->GetAnimTemplateHander(), nullptr);

    // The box starts with a real extent and must come back collapsed to a point at the origin.
    Tolva_Bounding_Box xBox(-1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f);
    EXPECT_FALSE(m_pxInterface->GetBoundingBox(xBox));
    EXPECT_EQ(xBox.GetMin(), xZero);
    EXPECT_EQ(xBox.GetMax(), xZero);
    Kovo_PhysicsObjectData xData;
    xData.iCollisionProxy = 6;
    EXPECT_FALSE(m_pxInterface->GetPhysicsObjectData(xData));
    EXPECT_EQ(xData.iCollisionProxy, 0);

    // The setters accept true without effect, so the queries still answer false.
    m_pxInterface->SetShouldReactToEnvironmentCollisions(true);
    m_pxInterface->SetShouldReactToObjectCollisions(true);
    EXPECT_FALSE(m_pxInterface->ShouldReactToEnvironmentCollisions());
    EXPECT_FALSE(m_pxInterface->ShouldReactToObjectCollisions());
    // Both events are requested first, so the false answers below show that the requests start
    // nothing the interface would report as playing.
    m_pxInterface->PlaySoundEvent(0x55u);
    m_pxInterface->PlayDialogueEvent(0x56u);
    EXPECT_FALSE(m_pxInterface->IsPlayingSoundEvent(0x55u));
    EXPECT_FALSE(m_pxInterface->IsPlayingDialogueEvent(0x56u));
}
