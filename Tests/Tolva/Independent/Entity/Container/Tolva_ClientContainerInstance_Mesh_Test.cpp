/*
 * Tests mesh parts of a container: when they are hidden, which physics body they get, how model
 * and body follow the container, and when they answer a line of sight test. The fixture replaces
 * the animation layer with a recorder, builds a small tree from definitions and hands back the
 * mesh instance. Whether the process counts as a server depends on the project's message handler,
 * which has to be set before the tree is built. Tests that loop over cases call TearDown and SetUp
 * themselves to start each one afresh.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_client_container_instance_mesh_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using M = Tolva_Container_Mesh;

// Its return value hardly matters here; having any handler installed is what makes the process
// count as a server.
inline bool AnyMessage(Tolva_Message const*) { return true; }

class ContainerMeshTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
    }
    // Also called from inside the tests, so it may meet a fixture without a tree and must leave
    // one behind. The root is destroyed before the interface that it was created with.
    void TearDown() override
    {
        if (m_pxRoot)
            Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        m_pxRoot = nullptr;
        m_pxInterface.reset();
        S::ContainerFixture::TearDown();
    }
    // The tree of the definitions added (root hash 1), built and
    // initialised; the mesh in slot uSlot.
    Tolva_ClientContainerInstance_Mesh* BuildTree(unsigned int uSlot)
    {
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        m_pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(
            Tolva_Container_System::CreateClientInstance(1u, m_pxInterface.get(), nullptr));
        if (!m_pxRoot)
            return nullptr;
        m_pxInterface->SetRoot(m_pxRoot);
        m_pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn));
        Tolva_ContainerInstance_Properties xProperties;
        m_pxRoot->Initialise(nullptr, xProperties);
        // Copied after Initialise, since the parts add their counts of bodies and line of sight
        // meshes to it there.
        m_xProperties = xProperties;
        return static_cast<Tolva_ClientContainerInstance_Mesh*>(m_pxRoot->GetChild(uSlot));
    }
    // A root collection holding one mesh of those flags, built and placed.
    Tolva_ClientContainerInstance_Mesh* Build(unsigned int uMeshFlags, Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        AddCollection(1u, {2u, 3u});
        m_pxMesh = AddMesh(2u, uMeshFlags);
        m_pxPhysics = Add<Tolva_Container_Physics>(CK::kuPhysics, 3u);
        Tolva_ClientContainerInstance_Mesh* const pxMesh = BuildTree(0);
        if (m_pxRoot)
            m_pxRoot->TeleportAndInitialise(rxAt, Tolva_Matrix_3x3());
        return pxMesh;
    }

    S::RecordingMeshAnimation m_xModels;
    // The definition and not the instance. Tests that call AddMesh themselves do not set it.
    Tolva_Container_Mesh* m_pxMesh = nullptr;
    Tolva_Container_Physics* m_pxPhysics = nullptr;
    std::unique_ptr<Tolva_ContainerInterface_ClientInstance> m_pxInterface;
    Tolva_ClientContainerInstance_Collection* m_pxRoot = nullptr;
    // The properties as the last BuildTree left them, with the counts added by the parts.
    Tolva_ContainerInstance_Properties m_xProperties;
};
} // namespace tolva_client_container_instance_mesh_test

using Tolva_ContainerMeshTest = tolva_client_container_instance_mesh_test::ContainerMeshTest;
using tolva_client_container_instance_mesh_test::M;
namespace CK = Tolva_ContainerClass;

// From the delay on, the mesh is hidden if flag 0x4000 is set; before it, the state is the
// opposite. With a delay of 2 the flagged mesh is visible at time 1 and hidden at exactly 2, while
// the unflagged one is still hidden at 1.
TEST_F(Tolva_ContainerMeshTest, VisibilityDelayDecidesTheHiddenFlag)
{
    struct Case
    {
        unsigned int uFlags;
        float fDelay, fNow;
        bool bHidden;
    };
    for (Case const& rxCase : {Case{0x4000u, 0.0f, 0.0f, true}, Case{0u, 0.0f, 0.0f, false}, Case{0x4000u, 2.0f, 1.0f, false},
                               Case{0x4000u, 2.0f, 2.0f, true}, Case{0u, 2.0f, 1.0f, true}})
    {
        TearDown();
        SetUp();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_ClientContainerInstance_Mesh* const pxMesh = Build(rxCase.uFlags | M::kuFlagNoPhysics);
        ASSERT_NE(pxMesh, nullptr);
        // Set after the build, so the part has to read the delay from its definition each time it
        // is asked.
        m_pxMesh->m_fVisibilitySwitchDelay = rxCase.fDelay;
        Tolva_TimersTestAccess::SetLocalScaledTime(rxCase.fNow);
        EXPECT_EQ(pxMesh->GetDontRenderFlag(), rxCase.bHidden) << std::hex << rxCase.uFlags << " " << rxCase.fDelay;
        pxMesh->Render(0, {});
        ASSERT_EQ(m_xModels.m_xModels.size(), 1u);
        // A hidden mesh is still passed on to its model; 0x2000000 in the render flags is what
        // tells the model not to show.
        EXPECT_EQ((m_xModels.m_xModels.begin()->second.uLastRenderFlags & 0x2000000u) != 0, rxCase.bHidden);
    }
}

// A dynamic mesh is simulated on the server, while a client gets an externally controlled body
// that keeps the dynamic flag. The last case differs from the first in animation bit 0x1000000
// alone, root motion, which makes the body externally controlled without counting as dynamic.
TEST_F(Tolva_ContainerMeshTest, BodyTypesFollowFlagsAndTheServer)
{
    struct Case
    {
        unsigned int uFlags;
        int iAnimationFlags;
        bool bServer;
        int iType;
        bool bDynamicBit;
    };
    for (Case const& rxCase : {Case{0u, 0xD, false, Tolva_Physics_Object::TYPE_STATIC, false},
                               Case{M::kuFlagDynamic, 0xD, true, Tolva_Physics_Object::TYPE_DYNAMIC, true},
                               Case{M::kuFlagDynamic, 0xD, false, Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED, true},
                               Case{0u, 0x100000D, false, Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED, false}})
    {
        TearDown();
        SetUp();
        // Has to precede BuildTree, because the body's type is settled while the tree is
        // initialised.
        Tolva_Network::SetProjectServerMessageHandler(rxCase.bServer ? &tolva_client_container_instance_mesh_test::AnyMessage : nullptr);
        AddCollection(1u, {2u});
        AddMesh(2u, rxCase.uFlags)->m_iAnimationFlags = rxCase.iAnimationFlags;
        Tolva_ClientContainerInstance_Mesh* const pxMesh = BuildTree(0);
        ASSERT_NE(pxMesh, nullptr);
        ASSERT_NE(pxMesh->GetBody(), nullptr);
        EXPECT_EQ(pxMesh->GetBody()->GetType(), rxCase.iType) << std::hex << rxCase.uFlags;
        EXPECT_EQ(pxMesh->HasFlag(Tolva_ClientContainerInstance::kuFlagDynamicBody), rxCase.bDynamicBit);
        // One body is counted whatever its type, and the dynamic count follows the mesh's flag,
        // not the type: the client's externally controlled body still counts as dynamic.
        EXPECT_EQ(m_xProperties.m_uPhysicsObjects, 1u);
        EXPECT_EQ(m_xProperties.m_uDynamicPhysics, rxCase.bDynamicBit ? 1u : 0u);
        // A dynamic mesh sharing its collection's block drives it.
        EXPECT_EQ(pxMesh->HasFlag(Tolva_ClientContainerInstance::kuFlagDriver), rxCase.bDynamicBit);
        EXPECT_TRUE(pxMesh->HasFlag(Tolva_ClientContainerInstance::kuFlagAttachmentBase));
    }
}

// A mass of 4 gives 1 / 4 = 0.25. Zero and negative masses have no usable reciprocal and get an
// inverse mass of 10 instead.
TEST_F(Tolva_ContainerMeshTest, InverseMassFromThePhysicsPart)
{
    struct Case
    {
        float fMass, fInvMass;
    };
    for (Case const& rxCase : {Case{4.0f, 0.25f}, Case{0.0f, 10.0f}, Case{-1.0f, 10.0f}})
    {
        TearDown();
        SetUp();
        Tolva_Network::SetProjectServerMessageHandler(&tolva_client_container_instance_mesh_test::AnyMessage);
        // The physics part is listed first here, so the mesh is slot 1.
        AddCollection(1u, {3u, 2u});
        AddMesh(2u, M::kuFlagDynamic);
        Add<Tolva_Container_Physics>(CK::kuPhysics, 3u)->m_xParam.m_fMass = rxCase.fMass;
        Tolva_ClientContainerInstance_Mesh* const pxMesh = BuildTree(1);
        ASSERT_NE(pxMesh, nullptr);
        ASSERT_NE(pxMesh->GetBody(), nullptr);
        EXPECT_FLOAT_EQ(pxMesh->GetBody()->GetInvMass(false), rxCase.fInvMass) << rxCase.fMass;
    }
}

// Each case starts where the previous one ended: 1 to 6 is a move of 5, 6 to 21 one of 15, and the
// last one of 14.9 along y. The switch to teleporting thus lies above 14.9 and no higher than 15.
TEST_F(Tolva_ContainerMeshTest, FarMovesTeleportNearOnesSlide)
{
    // An externally controlled, non-dynamic body (root motion) is moved by
    // the container.
    AddCollection(1u, {2u});
    AddMesh(2u, 0u)->m_iAnimationFlags = 0x100000D;
    Tolva_ClientContainerInstance_Mesh* const pxMesh = BuildTree(0);
    ASSERT_NE(pxMesh, nullptr);
    Tolva_Physics_Object* const pxBody = pxMesh->GetBody();
    ASSERT_NE(pxBody, nullptr);
    ASSERT_NE(pxBody->GetInstance(), nullptr);
    // A shape, so that a move can leave a trail.
    pxBody->GetInstance()->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
    pxBody->GetInstance()->InitialiseFromDefinition();
    // Gives the body a known start, from which the first case measures its distance.
    m_pxRoot->TeleportAndInitialise(Tolva_Vector_3(1, 0, 0), Tolva_Matrix_3x3());
    EXPECT_EQ(pxBody->GetPosition(), Tolva_Vector_3(1, 0, 0));
    // A teleport leaves no trail: the previous centre of mass is the current one.
    auto const fnTeleported = [&] {
        Tolva_Physics_RigidBodyInstance const& rxRigid = *pxBody->GetInstance();
        // Compared exactly, as a teleport copies the value, while even a short slide leaves the
        // two apart.
        return Tolva_Vector_3(rxRigid.GetPreviousCentreOfMass()) == Tolva_Vector_3(rxRigid.GetCentreOfMass());
    };
    struct Case
    {
        Tolva_Vector_3 xTo;
        bool bTeleported;
    };
    for (Case const& rxCase : {Case{Tolva_Vector_3(6, 0, 0), false}, Case{Tolva_Vector_3(21, 0, 0), true}, Case{Tolva_Vector_3(21, 14.9f, 0), false}})
    {
        m_pxRoot->OnPositionChange(rxCase.xTo, Tolva_Matrix_3x3(), true);
        EXPECT_EQ(pxBody->GetPosition(), rxCase.xTo);
        EXPECT_EQ(fnTeleported(), rxCase.bTeleported) << rxCase.xTo.x << "," << rxCase.xTo.y;
    }
}

// Root motion: the model is placed at the transform plus its clips' offset
// (the translation turned by the orientation), stays put when the clips
// report none, and each tick carries model and body along by the offset.
TEST_F(Tolva_ContainerMeshTest, RootMotionMovesModelAndBody)
{
    AddCollection(1u, {2u});
    AddMesh(2u, 0u)->m_iAnimationFlags = 0x100000D;
    Tolva_ClientContainerInstance_Mesh* const pxMesh = BuildTree(0);
    ASSERT_NE(pxMesh, nullptr);
    ASSERT_NE(pxMesh->GetAnimation(), nullptr);
    Tolva_Physics_Object* const pxBody = pxMesh->GetBody();
    ASSERT_NE(pxBody, nullptr);
    Tolva_Animation const& rxModel = *pxMesh->GetAnimation();
    // A quarter turn about y: local +z is world +x.
    Tolva_Matrix_3x3 const xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
    m_xModels.m_bHasOffset = true;
    m_xModels.m_xOffset = Tolva_Vector_3(0, 0, 2);
    m_pxRoot->OnPositionChange(Tolva_Vector_3(1, 0, 0), xTurned, true);
    // The model stands at (1, 0, 0) + (2, 0, 0) = (3, 0, 0), ahead of the body, which stays at the
    // container's transform until the tick.
    EXPECT_EQ(rxModel.GetPosition(), Tolva_Vector_3(3, 0, 0));
    EXPECT_EQ(pxBody->GetPosition(), Tolva_Vector_3(1, 0, 0));

    pxMesh->OnTick();
    // The model already includes the offset, so the tick must not add it a second time; the body
    // catches up from 1 to 3.
    EXPECT_EQ(rxModel.GetPosition(), Tolva_Vector_3(3, 0, 0));
    EXPECT_EQ(pxBody->GetPosition(), Tolva_Vector_3(3, 0, 0));

    m_xModels.m_bHasOffset = false;
    m_pxRoot->OnPositionChange(Tolva_Vector_3(5, 0, 0), Tolva_Matrix_3x3(), true);
    // Without an offset from the clips the model ignores the container's move to 5 and keeps its
    // place, and the tick below does not change that.
    EXPECT_EQ(rxModel.GetPosition(), Tolva_Vector_3(3, 0, 0));
    pxMesh->OnTick();
    EXPECT_EQ(rxModel.GetPosition(), Tolva_Vector_3(3, 0, 0));
}

// A mesh that answers on request is not counted among the line of sight meshes and ignores an
// ordinary test. Flag 0x20 in the input is the request.
TEST_F(Tolva_ContainerMeshTest, LineOfSightFlags)
{
    Tolva_ClientContainerInstance_Mesh* const pxMesh = Build(M::kuFlagNoPhysics | M::kuFlagLOSOnRequest);
    ASSERT_NE(pxMesh, nullptr);
    EXPECT_EQ(m_xProperties.m_uLOSMeshes, 0u);
    Tolva_LOS_InputData xInput;
    Tolva_LOS_OutputData xOutput;
    EXPECT_FALSE(pxMesh->LOSTest(&xInput, &xOutput));
    xInput.uFlags = 0x20u;
    EXPECT_TRUE(pxMesh->LOSTest(&xInput, &xOutput));
    EXPECT_EQ(xOutput.aiPartIndex[0], 1);
    // Static bodies only: this mesh has none.
    xInput.uFlags = 0x30u;
    EXPECT_FALSE(pxMesh->LOSTest(&xInput, &xOutput));
}
