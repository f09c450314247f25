/*
 * Checks that building a container tree on the server gives the owning physical object the skin
 * and animation of one mesh in it. The fixture defines a small tree with meshes at three depths,
 * and the input state decides which of them are switched on. Create picks the shallowest of these
 * and writes its hashes to the owner. A wrapper keeps its tree until Destroy, so a different tree
 * or state needs Destroy before the next Create.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ServerInstance.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <gtest/gtest.h>

namespace tolva_container_wrapper_server_instance_test
{
namespace S = tolva_container_test_support;

inline constexpr unsigned int kuOpen = Tolva_GetHashID("open");

inline Tolva_Container_InputState Single(unsigned int uHash)
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, uHash);
    return xState;
}

class ContainerWrapperServerInstanceTest : public S::ContainerFixture
{
protected:
    // Root 0x100: mesh 0x202 (depth 1, off in "open"), collection 0x200
    // holding collection 0x300 (mesh 0x301, depth 3) and mesh 0x201 (depth 2).
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x202u, 0x200u});
        // The state lists only 0x200, and leaving 0x202 out is what switches that mesh off.
        AddState(*pxRoot, kuOpen, {0x200u});
        AddCollection(0x200u, {0x300u, 0x201u});
        AddCollection(0x300u, {0x301u});
        AddMesh(0x202u)->m_uSkinHash = 0xA0u;
        Tolva_Container_Mesh* const pxChosen = AddMesh(0x201u);
        pxChosen->m_uSkinHash = 0xB0u;
        // No other mesh here has an animation hash, so the owner's value also tells which mesh was
        // chosen: 0xB1 for this one, 0 for 0x202.
        pxChosen->m_uAnimationHash = 0xB1u;
        AddMesh(0x301u)->m_uSkinHash = 0xD0u;
    }

    Tolva_ServerEntity_PhysicalObject m_xOwner{Tolva_ServerEntity_PhysicalObject::kusClassID, 3000u};
};
} // namespace tolva_container_wrapper_server_instance_test

using Tolva_ContainerWrapperServerInstanceTest = tolva_container_wrapper_server_instance_test::ContainerWrapperServerInstanceTest;

TEST_F(Tolva_ContainerWrapperServerInstanceTest, ShallowestSwitchedOnMeshGivesTheOwnerItsSkin)
{
    namespace T = tolva_container_wrapper_server_instance_test;
    Tolva_ContainerWrapper_ServerInstance xWrapper(&m_xOwner);
    EXPECT_EQ(xWrapper.GetContainerHash(), 0u);
    EXPECT_EQ(xWrapper.GetInputState(), Tolva_Container_InputState::s_xOffState);

    xWrapper.Create(0x100u, T::Single(T::kuOpen), true);
    ASSERT_NE(xWrapper.GetRoot(), nullptr);
    EXPECT_EQ(xWrapper.GetRoot()->GetUniqueID(), 0u);
    EXPECT_EQ(xWrapper.GetContainerHash(), 0x100u);
    EXPECT_EQ(xWrapper.GetInputState(), T::Single(T::kuOpen));
    // The depth-1 mesh is off; depth 2 beats depth 3.
    EXPECT_EQ(m_xOwner.GetSkinID(0), 0xB0u);
    EXPECT_EQ(m_xOwner.GetAnimHash(), 0xB1u);

    // A tree is built once.
    Tolva_ServerContainerInstance* const pxRoot = xWrapper.GetRoot();
    xWrapper.Create(0x200u, T::Single(Tolva_ContainerStateHash::kuOn), true);
    EXPECT_EQ(xWrapper.GetRoot(), pxRoot);

    // Destroy also resets the container hash and input state, and it clears the way for the next
    // Create, which would otherwise be ignored.
    xWrapper.Destroy();
    EXPECT_EQ(xWrapper.GetRoot(), nullptr);
    EXPECT_EQ(xWrapper.GetContainerHash(), 0u);
    EXPECT_EQ(xWrapper.GetInputState(), Tolva_Container_InputState::s_xOffState);

    // "on" switches the depth-1 mesh on: it wins.
    xWrapper.Create(0x100u, T::Single(Tolva_ContainerStateHash::kuOn), true);
    EXPECT_EQ(m_xOwner.GetSkinID(0), 0xA0u);
    // Mesh 0x202 has a skin but no animation, and its 0 replaces the 0xB1 left by the first build.
    EXPECT_EQ(m_xOwner.GetAnimHash(), 0u);
}

TEST_F(Tolva_ContainerWrapperServerInstanceTest, NothingIsBuiltWithoutOwnerRequestOrDefinition)
{
    namespace T = tolva_container_wrapper_server_instance_test;
    Tolva_ContainerWrapper_ServerInstance xNoOwner;
    xNoOwner.Create(0x100u, T::Single(T::kuOpen), true);
    EXPECT_EQ(xNoOwner.GetRoot(), nullptr);

    Tolva_ContainerWrapper_ServerInstance xWrapper(&m_xOwner);
    // A false last argument and an unknown container hash both build nothing, and neither keeps
    // this wrapper from building later.
    xWrapper.Create(0x100u, T::Single(T::kuOpen), false);
    EXPECT_EQ(xWrapper.GetRoot(), nullptr);
    xWrapper.Create(0x999u, T::Single(T::kuOpen), true);
    EXPECT_EQ(xWrapper.GetRoot(), nullptr);

    // A chosen mesh without a skin leaves the owner's skin and animation.
    m_xOwner.SetSkinID(0, 0x55u);
    m_xOwner.SetAnimHash(0x56u);
    // The definition is changed before Create, which reads it while choosing. Mesh 0x201 at depth
    // 2 is still the choice; the search does not move on to 0x301, so the owner keeps 0x55 and
    // does not get 0xD0.
    static_cast<Tolva_Container_Mesh*>(Tolva_Container_System::FindContainer(0x201u))->m_uSkinHash = 0;
    xWrapper.Create(0x100u, T::Single(T::kuOpen), true);
    ASSERT_NE(xWrapper.GetRoot(), nullptr);
    EXPECT_EQ(m_xOwner.GetSkinID(0), 0x55u);
    EXPECT_EQ(m_xOwner.GetAnimHash(), 0x56u);
}
