#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEvents.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tolva_server_entity_container_lifecycle_test
{
namespace S = tolva_container_test_support;
namespace K = Tolva_ContainerClass;
using E = Tolva_ServerEntity_Container;
using M = Tolva_Container_Mesh;

inline constexpr unsigned int kuGuid = 3500u;
inline constexpr unsigned int kuGroupA = 0xA0u;
inline constexpr unsigned int kuGroupB = 0xB0u;
// Unique ids of the tree below.
inline constexpr unsigned int kuMeshA = 1u;
inline constexpr unsigned int kuMeshB = 2u;
inline constexpr unsigned int kuTwoBody = 3u;
inline constexpr unsigned int kuOneBody = 4u;
inline constexpr unsigned int kuHealthID = 5u;

using NotingClient = tolva_server_container_entity_test_support::NotingClient;

// Root 0x600 "on": dynamic meshes of groups A and B with their own bodies, a
// two-body constraint between them, a one-body constraint on A (both of
// strength 40) and a health part; the server runs here. The root's one
// event damages it by 50 whenever it is handled.
class LifecycleTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_Constraint_System::Test_Reset();
        Tolva_ContainerServerSeam::Test_Reset();
        E::InstallServerSeam();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        Tolva_Container_Collection* const pxRoot = AddCollection(0x600u, {0x601u, 0x602u, 0x609u, 0x60Au, 0x610u});
        AddState(*pxRoot, Tolva_ContainerStateHash::kuOn, {0x601u, 0x602u, 0x609u, 0x60Au, 0x610u});
        pxRoot->GetEvents().resize(1);
        pxRoot->GetEvents()[0].SetAction(new Tolva_EventAction_ContainerCollectionApplyDamageTo);
        AddMesh(0x601u, 0x8000u | M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock)->m_uAnimTimerKey = kuGroupA;
        AddMesh(0x602u, 0x8000u | M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock)->m_uAnimTimerKey = kuGroupB;
        auto* const pxTwo = Add<Tolva_Container_TwoBodyConstraint>(K::kuTwoBodyConstraint, 0x609u);
        pxTwo->m_xParam.m_fStrength = 40.0f;
        pxTwo->m_uBodyAMeshID = kuGroupA;
        pxTwo->m_uBodyBMeshID = kuGroupB;
        auto* const pxOne = Add<Tolva_Container_OneBodyConstraint>(K::kuOneBodyConstraint, 0x60Au);
        pxOne->m_xParam.m_fStrength = 40.0f;
        pxOne->m_uBodyMeshID = kuGroupA;
        AddHealth(0x610u);
        m_pxEntity = MakeEntity();
    }
    void TearDown() override
    {
        m_pxClient.reset();
        m_pxEntity.reset();
        Tolva_Container_System::Test_Reset();
        Tolva_ContainerServerSeam::Test_Reset();
        EntityFixture::TearDown();
        Tolva_Physics_Constraint_System::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
    }
    static std::unique_ptr<E> MakeEntity()
    {
        auto pxEntity = std::make_unique<E>(kuGuid);
        pxEntity->SetContainerHash(0x600u);
        pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
        pxEntity->CreateInstance(true);
        return pxEntity;
    }
    // The client half built "on"; with bBind the container timers run, so
    // its constraints bind to the bodies where they are then.
    void MakeClient(bool bBind)
    {
        m_pxClient.reset();
        m_pxClient = std::make_unique<NotingClient>(kuGuid);
        m_pxClient->SetContainerHash(0x600u);
        m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
        ASSERT_NE(m_pxClient->GetRoot(), nullptr);
        ASSERT_NE(m_pxClient->GetPhysicsObject_Internal(kuMeshA), nullptr);
        if (bBind)
            Tolva_Container_System::Update();
    }
    Tolva_ClientContainerInstance_TwoBodyConstraint* ClientTwoBody() const
    {
        return static_cast<Tolva_ClientContainerInstance_TwoBodyConstraint*>(m_pxClient->FindFromUniqueID(kuTwoBody));
    }
    Tolva_ClientContainerInstance_OneBodyConstraint* ClientOneBody() const
    {
        return static_cast<Tolva_ClientContainerInstance_OneBodyConstraint*>(m_pxClient->FindFromUniqueID(kuOneBody));
    }
    static Tolva_ServerContainerInstance_TwoBodyConstraint* ServerTwoBody(E const& rxEntity)
    {
        return static_cast<Tolva_ServerContainerInstance_TwoBodyConstraint*>(rxEntity.FindFromUniqueID(kuTwoBody));
    }
    static Tolva_ServerContainerInstance_BaseConstraint* ServerOneBody(E const& rxEntity)
    {
        return static_cast<Tolva_ServerContainerInstance_BaseConstraint*>(rxEntity.FindFromUniqueID(kuOneBody));
    }
    static void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_AVector3 const& rxB)
    {
        EXPECT_NEAR(rxA.x, rxB.x, 1e-5f);
        EXPECT_NEAR(rxA.y, rxB.y, 1e-5f);
        EXPECT_NEAR(rxA.z, rxB.z, 1e-5f);
    }
    float Health() const { return m_pxEntity->GetHealth(kuHealthID); }

    S::RecordingMeshAnimation m_xModels;
    std::unique_ptr<E> m_pxEntity;
    std::unique_ptr<NotingClient> m_pxClient;
};
} // namespace tolva_server_entity_container_lifecycle_test

using Tolva_ServerEntityContainerLifecycleTest = tolva_server_entity_container_lifecycle_test::LifecycleTest;
namespace SECLT = tolva_server_entity_container_lifecycle_test;

// The client parts own the simulated constraints: what a save keeps of them
// (health, a broken joint, the bodies' joint frames) comes from there, and a
// rebuilt client binds its joint with the frames the record brought back,
// not where its bodies happen to be.
TEST_F(Tolva_ServerEntityContainerLifecycleTest, ASavedContainerKeepsItsConstraintsState)
{
    // Before the binding nothing is bound: health only, no frames.
    MakeClient(false);
    m_pxEntity->UpdateStoredConstraintData();
    Tolva_Container_PosOrient xA, xB;
    EXPECT_FALSE(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetRelativePosOri(xA, xB)) << "an unbound joint hands over no frames";
    EXPECT_EQ(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetConstraintHealth(), 40.0f);

    // Bound, the joint holds frames of its own (as after the bodies moved
    // apart from where it was first bound).
    MakeClient(true);
    Tolva_Physics_Constraint_TwoBody* const pxJoint = ClientTwoBody()->FindConstraint();
    ASSERT_NE(pxJoint, nullptr);
    ASSERT_TRUE(pxJoint->IsBound());
    Tolva_AMatrix3x3 xTurnA, xTurnB;
    Tolva_Quat(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)).ToMatrix(xTurnA);
    Tolva_Quat(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)).ToMatrix(xTurnB);
    pxJoint->GetBodyA().SetLocalFrameAndAnchor(xTurnA, Tolva_AVector3(1.0f, 2.0f, 3.0f));
    pxJoint->GetBodyB().SetLocalFrameAndAnchor(xTurnB, Tolva_AVector3(-0.5f, 0.0f, 0.25f));
    Tolva_Physics_Constraint_RigidBodyData const xSavedA = pxJoint->GetBodyA();
    Tolva_Physics_Constraint_RigidBodyData const xSavedB = pxJoint->GetBodyB();
    pxJoint->SetStrength(25.0f);
    ASSERT_NE(ClientOneBody()->FindConstraint(), nullptr);
    ClientOneBody()->FindConstraint()->Break();

    Tolva_Chunk_Memory_Stream xOut(4096u);
    m_pxEntity->WriteToChunkStream(xOut);
    m_pxClient.reset();
    m_pxEntity.reset();

    m_pxEntity = std::make_unique<SECLT::E>(SECLT::kuGuid);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(m_pxEntity->ReadFromChunkStream(xIn));
    m_pxEntity->PostLoadInitialise();
    EXPECT_EQ(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetConstraintHealth(), 25.0f);
    EXPECT_EQ(SECLT::LifecycleTest::ServerOneBody(*m_pxEntity)->GetConstraintHealth(), -1.0f) << "a broken joint stays broken";
    ASSERT_TRUE(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetRelativePosOri(xA, xB));
    ExpectNear(xA.xPosition, xSavedA.GetLocalAnchor());
    ExpectNear(xB.xPosition, xSavedB.GetLocalAnchor());

    // Bound afresh, the rebuilt client's joint would take frames from where
    // its bodies stand; it takes the saved ones.
    MakeClient(true);
    Tolva_Physics_Constraint_TwoBody const* const pxRebound = ClientTwoBody()->FindConstraint();
    ASSERT_NE(pxRebound, nullptr);
    ExpectNear(Tolva_Vector_3(pxRebound->GetBodyA().GetLocalAnchor()), xSavedA.GetLocalAnchor());
    ExpectNear(Tolva_Vector_3(pxRebound->GetBodyB().GetLocalAnchor()), xSavedB.GetLocalAnchor());
    EXPECT_TRUE(pxRebound->GetBodyA().GetLocalFrame().ApproximatelyEquals(xSavedA.GetLocalFrame(), 1e-5f));
    EXPECT_TRUE(pxRebound->GetBodyB().GetLocalFrame().ApproximatelyEquals(xSavedB.GetLocalFrame(), 1e-5f));
}

// Deactivation destroys the client half (and its constraints): the server
// keeps their state first.
TEST_F(Tolva_ServerEntityContainerLifecycleTest, DeactivationKeepsTheConstraintsStateBeforeTheClientGoes)
{
    MakeClient(true);
    m_pxEntity->SetEntityActive(true);
    ASSERT_TRUE(m_pxEntity->IsEntityActive());
    ClientTwoBody()->FindConstraint()->SetStrength(30.0f);
    m_pxEntity->SetEntityActive(false);
    EXPECT_EQ(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetConstraintHealth(), 30.0f);
    EXPECT_EQ(SECLT::LifecycleTest::ServerOneBody(*m_pxEntity)->GetConstraintHealth(), 40.0f);
    Tolva_Container_PosOrient xA, xB;
    EXPECT_TRUE(SECLT::LifecycleTest::ServerTwoBody(*m_pxEntity)->GetRelativePosOri(xA, xB));
}

// A placed container announces itself the first time it becomes active;
// later activations send only what the base sends for every activation,
// and a run-time container (announced when made) adds nothing either.
TEST_F(Tolva_ServerEntityContainerLifecycleTest, TheFirstActivationSendsTheCreateMessage)
{
    MakeClient(false);
    size_t const uBase = m_pxEntity->GetHasCreateMessage() ? 1u : 0u;
    ASSERT_FALSE(m_pxEntity->GetFlags() & SECLT::E::kuFlagCreateSent);
    // Made active, a placed container first becomes active at the level's
    // first status report; the pair below stands for it.
    m_pxEntity->SetEntityActive(false);
    Tolva_LevelLogicTestSupport::g_xClientHandled.clear();
    m_pxEntity->SetEntityActive(true);
    ASSERT_TRUE(m_pxEntity->IsEntityActive());
    EXPECT_EQ(Sent(SECLT::E::kusMsgCreateWithPayload).size(), 1u + uBase);
    EXPECT_TRUE(m_pxEntity->GetFlags() & SECLT::E::kuFlagCreateSent);

    m_pxEntity->SetEntityActive(false);
    Tolva_LevelLogicTestSupport::g_xClientHandled.clear();
    m_pxEntity->SetEntityActive(true);
    EXPECT_EQ(Sent(SECLT::E::kusMsgCreateWithPayload).size(), uBase);
}

// Events the tree registers run through the container system's update for
// an active container only; a part the culling names is forced off and
// the client told.
TEST_F(Tolva_ServerEntityContainerLifecycleTest, TheContainerSystemReachesTheEntityForEventsAndCulling)
{
    MakeClient(false);
    ASSERT_EQ(Tolva_Container_System::GetNumServerEntityEvents(), 1u) << "switching the root on registered its event";
    m_pxEntity->SetEntityActive(false);
    Tolva_Container_System::Update();
    EXPECT_EQ(Health(), 100.0f) << "an inactive container handles no events";
    EXPECT_EQ(m_pxEntity->GetEventContexts().GetCount(), 0u);

    m_pxEntity->SetEntityActive(true);
    m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOff), false);
    m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
    ASSERT_EQ(Tolva_Container_System::GetNumServerEntityEvents(), 1u);
    Tolva_Container_System::Update();
    EXPECT_EQ(Health(), 50.0f);
    EXPECT_EQ(m_pxEntity->GetEventContexts().GetCount(), 4u);
    EXPECT_EQ(m_pxEntity->GetInstanceInterface().GetNumPendingEvents(), 0u);

    Tolva_LevelLogicTestSupport::g_xClientHandled.clear();
    Tolva_Container_System::AddToCullList(SECLT::kuGuid, SECLT::kuMeshB);
    Tolva_Container_System::UpdateCulling();
    EXPECT_TRUE(m_pxEntity->FindFromUniqueID(SECLT::kuMeshB)->IsForcedOff());
    ASSERT_EQ(Sent(SECLT::E::kusMsgForceOff).size(), 1u);
    EXPECT_EQ(m_pxEntity->GetNumForcedOff(), 1u);
}

// Every server container is on the threaded entity update while it lives.
TEST_F(Tolva_ServerEntityContainerLifecycleTest, ContainersJoinTheThreadedUpdateForTheirLife)
{
    unsigned int const uBefore = Tolva_Entity_MultiThreadSystem::GetNumEntities();
    {
        SECLT::E const xOther(SECLT::kuGuid + 1u);
        EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), uBefore + 1u);
    }
    EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), uBefore);
}
