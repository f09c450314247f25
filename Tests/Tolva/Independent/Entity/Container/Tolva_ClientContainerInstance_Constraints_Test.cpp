/*
 * Checks how the constraint parts of a container tree find their mesh bodies, bind a joint to them
 * and report its health. The fixture builds a small tree round one constraint part, runs a
 * container update so that the binding can take place, and hands that part to the test. Each test
 * then compares what the part says of itself with the constraint or mesh it acts on. With a server
 * message handler installed the parts own physics constraints; without one the one-body part marks
 * its mesh instead.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace tolva_client_container_instance_constraints_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using M = Tolva_Container_Mesh;
using TwoBody = Tolva_ClientContainerInstance_TwoBodyConstraint;
using OneBody = Tolva_ClientContainerInstance_OneBodyConstraint;

// Only its presence matters here: a non-null handler lets the parts make physics constraints,
// while a null one sends them down the client path.
inline bool AnyMessage(Tolva_Message const*)
{
    return true;
}

// A body is found by matching these values against a mesh's m_uAnimTimerKey, not against the
// mesh's own hash of 3 or 4.
constexpr unsigned int kuGroupA = 0xA0u;
constexpr unsigned int kuGroupB = 0xB0u;

// Bodies and constraints sit in static systems that outlive a fixture object, so both are reset
// before and after each test.
class ContainerConstraintsTest : public S::TreeFixture
{
protected:
    void SetUp() override
    {
        S::TreeFixture::SetUp();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_Constraint_System::Test_Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        // Installed anew for each test, so a test that clears the handler does not change the next
        // one of this fixture.
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    }
    void TearDown() override
    {
        // The tree's fixture is torn down first, then the constraints, then the bodies those
        // constraints refer to.
        S::TreeFixture::TearDown();
        Tolva_Physics_Constraint_System::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
    }
    static M* AddDynamicMesh(unsigned int uHash, unsigned int uGroup)
    {
        M* const pxMesh = AddMesh(uHash, M::kuFlagDynamic);
        pxMesh->m_uAnimTimerKey = uGroup;
        return pxMesh;
    }
    // Root 1: a physics part, meshes 3 and 4 (groups A and B when asked for)
    // and the constraint (hash 9) last; built, placed, and the binding timer run.
    template <class T>
    T* Build(unsigned int uKind, bool bMeshB, unsigned int uOptionWord)
    {
        // The order of the list fixes the child slots: 0 is the physics part, 1 is mesh 3, 2 is
        // mesh 4 and 3 is the constraint. MeshHandle and the cast at the end of Build rely on it.
        AddCollection(1u, {2u, 3u, 4u, 9u});
        Add<Tolva_Container_Physics>(CK::kuPhysics, 2u);
        AddDynamicMesh(3u, kuGroupA);
        // 0x77 matches neither group, so mesh 4 still exists but a search for body B finds
        // nothing.
        AddDynamicMesh(4u, bMeshB ? kuGroupB : 0x77u);
        // The definition type follows from T, but uKind is passed separately and must name the
        // same class, because the final static_cast is not checked.
        auto* const pxDefinition = Add<std::conditional_t<std::is_same_v<T, TwoBody>, Tolva_Container_TwoBodyConstraint,
                                                          Tolva_Container_OneBodyConstraint>>(uKind, 9u);
        pxDefinition->m_xParam.m_fStrength = 40.0f;
        pxDefinition->m_xParam.m_uOptionWord = uOptionWord;
        // The two definitions have different field names, so the branch must be chosen at compile
        // time; an ordinary if would not compile for either type.
        if constexpr (std::is_same_v<T, TwoBody>)
        {
            pxDefinition->m_uBodyAMeshID = kuGroupA;
            pxDefinition->m_uBodyBMeshID = kuGroupB;
        }
        else
            pxDefinition->m_uBodyMeshID = kuGroupA;
        // The qualified name is needed because the Build template hides the base class's Build.
        if (!S::TreeFixture::Build())
            return nullptr;
        Tolva_Container_System::Update();
        return static_cast<T*>(m_pxRoot->GetChild(3));
    }
    // Gives -1 when the slot has no mesh or the mesh has no body, the same value an unbound
    // constraint reports.
    int MeshHandle(unsigned int uSlot) const
    {
        auto const* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh const*>(m_pxRoot->GetChild(uSlot));
        return pxMesh && pxMesh->GetBody() ? pxMesh->GetBody()->GetInstanceHandle() : -1;
    }

    S::RecordingMeshAnimation m_xModels;
};

TEST_F(ContainerConstraintsTest, TwoBodyPartsBindOnceBothBodiesExist)
{
    struct Row
    {
        char const* pszCase;
        bool bMeshB;
        unsigned int uOption;
        bool bHandlesSet, bBoundOnce;
    };
    // Health is 40 in all three rows, since it comes from the definition's strength even while a
    // body is missing.
    Row const axRows[] = {
        {"body B missing, no bit: never bound", false, 0u, false, false},
        {"body B missing, bit set: bound with B -1", false, Tolva_ServerEntity_Physics_Constraint::kuBindWithoutBodyFlag, true, false},
        {"both bodies: bound once", true, 0u, true, true},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.pszCase);
        // The fixture was already set up before the test body ran, so each row first discards that
        // world and starts from an empty one.
        TearDown();
        SetUp();
        TwoBody* const pxPart = Build<TwoBody>(CK::kuTwoBodyConstraint, rxRow.bMeshB, rxRow.uOption);
        ASSERT_NE(pxPart, nullptr);
        // Without this check a missing body A would give -1 on both sides of the handle
        // comparisons below, and they would pass for the wrong reason.
        ASSERT_NE(MeshHandle(1), -1);
        Tolva_Physics_Constraint_TwoBody* const pxConstraint = pxPart->FindConstraint();
        ASSERT_NE(pxConstraint, nullptr);
        // Only the first binding with both bodies fixes the joint.
        EXPECT_EQ(pxConstraint->IsBound(), rxRow.bBoundOnce);
        EXPECT_EQ(pxPart->IsBoundOnce(), rxRow.bBoundOnce);
        EXPECT_EQ(pxConstraint->GetBodyA().GetHandle(), rxRow.bHandlesSet ? MeshHandle(1) : -1);
        EXPECT_EQ(pxConstraint->GetBodyB().GetHandle(), rxRow.bMeshB ? MeshHandle(2) : -1);
        EXPECT_EQ(pxPart->GetHealth(), 40.0f);
        // The constraint sleeps until it has been given handles; in the second row body A alone is
        // enough to wake it.
        EXPECT_EQ(pxConstraint->IsAsleep(), !rxRow.bHandlesSet);
    }
}

TEST_F(ContainerConstraintsTest, TeleportingABoundPartKeepsItsJointFrame)
{
    TwoBody* const pxPart = Build<TwoBody>(CK::kuTwoBodyConstraint, true, 0u);
    ASSERT_NE(pxPart, nullptr);
    Tolva_Physics_Constraint_TwoBody* const pxConstraint = pxPart->FindConstraint();
    ASSERT_NE(pxConstraint, nullptr);
    // Copied before the move, so that the later comparison is with the old value.
    Tolva_AVector3 const xAnchor = pxConstraint->GetBodyA().GetLocalAnchor();
    m_pxRoot->TeleportAndInitialise(Tolva_Vector_3(0.0f, 5.0f, 0.0f), Tolva_Matrix_3x3());
    // Gives a binding timer the chance to run after the teleport; the local anchor must stay the
    // same although the root moved to y = 5.
    Tolva_Container_System::Update();
    EXPECT_EQ(pxConstraint->GetBodyA().GetHandle(), MeshHandle(1));
    EXPECT_EQ(pxConstraint->GetBodyB().GetHandle(), MeshHandle(2));
    EXPECT_EQ(pxConstraint->GetBodyA().GetLocalAnchor().y, xAnchor.y);
}

TEST_F(ContainerConstraintsTest, HandlesAreNeverReusedAndAForeignDestroyIsRefused)
{
    // Read before the build, so the test does not depend on which number the system starts from.
    uint32_t const uFirst = Tolva_Physics_Constraint_System::GetNextFreeHandle();
    OneBody* const pxPart = Build<OneBody>(CK::kuOneBodyConstraint, false, 0u);
    ASSERT_NE(pxPart, nullptr);
    EXPECT_EQ(pxPart->GetConstraintHandle(), static_cast<int>(uFirst));
    EXPECT_TRUE(pxPart->IsBoundOnce());
    ASSERT_NE(pxPart->FindConstraint(), nullptr);
    EXPECT_EQ(pxPart->FindConstraint()->GetBody().GetHandle(), MeshHandle(1));
    // A constraint removed behind the part's back: the part keeps its handle.
    int const iHandle = pxPart->GetConstraintHandle();
    Tolva_Physics_Constraint_System::Destroy(iHandle);
    // The part still holds a handle, but no constraint answers to it, so the call reports failure
    // and leaves the handle as it was.
    EXPECT_FALSE(pxPart->DestroyConstraint());
    EXPECT_EQ(pxPart->GetConstraintHandle(), iHandle);
    EXPECT_EQ(pxPart->GetHealth(), -1.0f);
    DestroyTree();
    // The next part takes the next handle.
    Tolva_Container_System::Reset();
    // The constraint system is not reset between the two builds, so its count runs on: if the
    // first handle was n, this one is n + 1 even though n was destroyed.
    OneBody* const pxNext = Build<OneBody>(CK::kuOneBodyConstraint, false, 0u);
    ASSERT_NE(pxNext, nullptr);
    EXPECT_EQ(pxNext->GetConstraintHandle(), static_cast<int>(uFirst) + 1);
}

TEST_F(ContainerConstraintsTest, ABrokenConstraintReportsNoHealth)
{
    TwoBody* const pxPart = Build<TwoBody>(CK::kuTwoBodyConstraint, true, 0u);
    ASSERT_NE(pxPart, nullptr);
    // Before the break this part would report 40, its strength; -1 is also the answer when the
    // constraint is gone.
    pxPart->FindConstraint()->Break();
    EXPECT_EQ(pxPart->GetHealth(), -1.0f);
}

TEST_F(ContainerConstraintsTest, PureClientsAnchorTheMeshInstead)
{
    // Must come before Build, because the update inside Build already chooses between a constraint
    // and a mesh mark.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    OneBody* const pxPart = Build<OneBody>(CK::kuOneBodyConstraint, false, 0u);
    ASSERT_NE(pxPart, nullptr);
    EXPECT_EQ(pxPart->GetConstraintHandle(), -1);
    auto* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh*>(m_pxRoot->GetChild(1));
    auto* const pxOther = static_cast<Tolva_ClientContainerInstance_Mesh*>(m_pxRoot->GetChild(2));
    EXPECT_TRUE(pxMesh->HasOneBodyConstraintClientData());
    EXPECT_FALSE(pxOther->HasOneBodyConstraintClientData());
    EXPECT_EQ(pxPart->GetAnchoredMeshID(), pxMesh->GetUniqueID());
    // The group's mesh disappears: its mark goes with the part's hold.
    static_cast<M*>(Tolva_Container_System::FindContainer(3u))->m_uAnimTimerKey = 0x55u;
    // Run again by hand to repeat the search: no mesh carries group A now, so the old mark is
    // cleared and the anchored ID returns to none.
    pxPart->InitialiseConstraint(Tolva_Vector_3(), Tolva_Matrix_3x3());
    EXPECT_FALSE(pxMesh->HasOneBodyConstraintClientData());
    EXPECT_EQ(pxPart->GetAnchoredMeshID(), Tolva_ContainerUID::kuNone);
    // Another mesh of the group takes the mark.
    static_cast<M*>(Tolva_Container_System::FindContainer(4u))->m_uAnimTimerKey = kuGroupA;
    // Mesh 4 now carries group A. The part holds one mark at a time, so mesh 3 must stay unmarked.
    pxPart->InitialiseConstraint(Tolva_Vector_3(), Tolva_Matrix_3x3());
    EXPECT_TRUE(pxOther->HasOneBodyConstraintClientData());
    EXPECT_FALSE(pxMesh->HasOneBodyConstraintClientData());
}
} // namespace tolva_client_container_instance_constraints_test
