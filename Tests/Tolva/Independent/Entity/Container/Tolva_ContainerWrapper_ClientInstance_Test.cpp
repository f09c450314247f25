/*
 * Checks how a wrapper hangs a container's instance tree on the animation of a client physical
 * object, by marker or by bone, and how it lets go again. The fixture defines container 1 with
 * mesh 2 as its child, installs a recorder for mesh animation, and creates an owner that already
 * has an animation. A test then builds a local wrapper around that owner, links the container, and
 * reads the result through the attachment, its common data, the owner's flags or the recorder.
 * Linking comes before state, flag and clip changes, since these act on the linked tree.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ClientInstance.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_container_wrapper_client_instance_test
{
namespace S = tolva_container_test_support;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using W = Tolva_ContainerWrapper_ClientInstance;
using Data = Tolva_AnimationAttachment_ContainerData;

inline constexpr unsigned int kuLamp = 1u;
inline constexpr unsigned int kuMeshSkin = 0x5C1Du;

// The count of two matches the SetNumInputs(2) that SetUp gives to the state machine of container
// kuLamp.
inline Tolva_Container_InputState Inputs(unsigned int uA, unsigned int uB)
{
    Tolva_Container_InputState xState;
    xState.SetCount(2);
    xState.SetHash(0, uA);
    xState.SetHash(1, uB);
    return xState;
}

class ContainerWrapperClientInstanceTest : public S::ContainerFixture
{
protected:
    // The base fixture goes first because AddCollection and AddMesh come from it. A failed ASSERT
    // here makes gtest skip the test body, so the tests can use the owner's animation without
    // checking it again.
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_ContainerRegistry::RegisterEngineKinds();
        // The recorder is a member of the fixture, and gtest builds a new fixture object for every
        // test, so no clip recorded in one test is seen in the next.
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        AddCollection(kuLamp, {2u})->GetStateMachine().SetNumInputs(2);
        // Although the definition names this skin, the model built from it shows skin hash 0. The
        // animation change test depends on that when it passes 0 as the old skin.
        AddMesh(2u)->m_uSkinHash = kuMeshSkin;
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        m_pxOwner = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, 4000u);
        ASSERT_TRUE(m_pxOwner->SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f),
                                                Tolva_Matrix_3x3()));
        ASSERT_NE(m_pxOwner->GetAnimation(), nullptr);
    }
    void TearDown() override
    {
        // The owner is released before the store that supplied its skin and animation. Wrappers
        // are locals of the test bodies, so they are already gone by now.
        m_pxOwner.reset();
        m_pxStore.reset();
        S::ContainerFixture::TearDown();
    }

    // Entries are looked up by animation pointer. They hold the clip last put on that model and a
    // state for its controller IDs.
    S::RecordingMeshAnimation m_xModels;
    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Tolva_ClientEntity_PhysicalObject> m_pxOwner;
};
} // namespace tolva_container_wrapper_client_instance_test

using Tolva_ContainerWrapperClientInstanceTest = tolva_container_wrapper_client_instance_test::ContainerWrapperClientInstanceTest;

TEST_F(Tolva_ContainerWrapperClientInstanceTest, MarkerLinksNeedAMarkerTheAnimationHas)
{
    namespace T = tolva_container_wrapper_client_instance_test;
    T::W xWrapper(m_pxOwner.get());
    Tolva_Container_InputState const xState = T::Inputs(Tolva_ContainerStateHash::kuOn, Tolva_GetHashID("lit"));
    // Marker 0 and a marker the animation lacks are both refused with null. A refusal leaves the
    // wrapper empty, with input hashes reading 0, so the same wrapper can still link successfully
    // further down.
    EXPECT_EQ(xWrapper.CreateAndLinkToMarker(T::kuLamp, xState, 0u), nullptr);
    EXPECT_EQ(xWrapper.CreateAndLinkToMarker(T::kuLamp, xState, 0x5151u), nullptr);
    EXPECT_EQ(xWrapper.GetAttachment(), nullptr);
    EXPECT_EQ(xWrapper.GetCommonData(), nullptr);
    EXPECT_EQ(xWrapper.GetInputStateHash(0), 0u);

    Tolva_AnimationAttachment* const pxAttachment = xWrapper.CreateAndLinkToMarker(T::kuLamp, xState, T::Store::Marker());
    ASSERT_NE(pxAttachment, nullptr);
    EXPECT_TRUE(xWrapper.IsMarkerLinked());
    EXPECT_EQ(pxAttachment->GetParent(), m_pxOwner->GetAnimation());
    ASSERT_NE(xWrapper.GetCommonData(), nullptr);
    EXPECT_EQ(xWrapper.GetCommonData()->GetOwnerGuid(), 4000u);
    EXPECT_EQ(xWrapper.GetInputStateHash(1), Tolva_GetHashID("lit"));
    // An index past the two inputs in use answers 0.
    EXPECT_EQ(xWrapper.GetInputStateHash(8), 0u);
    // One attachment at a time.
    EXPECT_EQ(xWrapper.CreateAndLinkToMarker(T::kuLamp, xState, T::Store::Marker()), nullptr);
    EXPECT_EQ(xWrapper.GetAttachment(), pxAttachment);

    // The linked tree changes state in place, without a new link: input 0 goes from kuOn to kuOff.
    xWrapper.ChangeState(T::Inputs(Tolva_ContainerStateHash::kuOff, Tolva_ContainerStateHash::kuOn));
    EXPECT_EQ(xWrapper.GetInputStateHash(0), Tolva_ContainerStateHash::kuOff);
    xWrapper.SetModifyDontRenderFlag(true, true);
    // Comparing the masked value with both bits demands that both are set; a plain truth test
    // would pass with just one of them.
    EXPECT_EQ(xWrapper.GetCommonData()->GetFlags() & (T::Data::kucDoNotDraw | T::Data::kucDrawInNoDrawPasses),
              T::Data::kucDoNotDraw | T::Data::kucDrawInNoDrawPasses);

    xWrapper.Destroy();
    EXPECT_EQ(xWrapper.GetAttachment(), nullptr);
    EXPECT_FALSE(xWrapper.IsMarkerLinked());
    // Destroying an already empty wrapper has to be harmless, as an owner may do it again during
    // its own teardown.
    xWrapper.Destroy();
}

TEST_F(Tolva_ContainerWrapperClientInstanceTest, BoneLinksHideMeshesWhileTheOwnerLiesFree)
{
    namespace T = tolva_container_wrapper_client_instance_test;
    T::W xWrapper(m_pxOwner.get());
    // The last argument turns on hiding while free. The owner's hide flag is set by the link
    // itself, before any Update has run.
    ASSERT_NE(xWrapper.CreateAndLinkToBone(T::kuLamp, T::Inputs(Tolva_ContainerStateHash::kuOn, 0u), 0, true), nullptr);
    EXPECT_FALSE(xWrapper.IsMarkerLinked());
    EXPECT_TRUE(xWrapper.IsHiddenWhileFree());
    EXPECT_TRUE(m_pxOwner->GetObjectFlags() & T::W::kuOwnerFlagHideMeshes);

    // Free (no parent): bit 25 set, drawn only in no-draw passes; while
    // hiding, SetHideMeshes leaves the render bits alone.
    m_pxOwner->SetObjectFlag(T::W::kuOwnerFlagHideMeshes, false);
    xWrapper.SetDisableWhileParented(true);
    xWrapper.Update();
    // The flag was cleared by hand after linking, so finding it here shows that Update sets it
    // again and that it is not left over from the link.
    EXPECT_TRUE(m_pxOwner->GetObjectFlags() & T::W::kuOwnerFlagHideMeshes);
    unsigned int const uBits = T::Data::kucDoNotDraw | T::Data::kucDrawInNoDrawPasses;
    EXPECT_EQ(xWrapper.GetCommonData()->GetFlags() & uBits, T::Data::kucDrawInNoDrawPasses);
    // Disabling while parented is switched on, but the owner has no parent, so the wrapper stays
    // enabled.
    EXPECT_FALSE(xWrapper.IsDisabled());
    xWrapper.SetHideMeshes();
    EXPECT_EQ(xWrapper.GetCommonData()->GetFlags() & uBits, T::Data::kucDrawInNoDrawPasses);

    // A disable made by hand lasts only until the next Update, which enables the wrapper again
    // because the owner is unparented.
    xWrapper.SetDisabled(true);
    EXPECT_TRUE(xWrapper.IsDisabled());
    xWrapper.Update();
    EXPECT_FALSE(xWrapper.IsDisabled());
    xWrapper.Destroy();

    // Without an owner nothing is made.
    T::W xNoOwner;
    EXPECT_EQ(xNoOwner.CreateAndLinkToBone(T::kuLamp, T::Inputs(Tolva_ContainerStateHash::kuOn, 0u), 0, true), nullptr);
    xNoOwner.Update();
}

TEST_F(Tolva_ContainerWrapperClientInstanceTest, AnAttachmentOutlivesTheOwnersAnimation)
{
    namespace T = tolva_container_wrapper_client_instance_test;
    T::W xWrapper(m_pxOwner.get());
    ASSERT_NE(xWrapper.CreateAndLinkToMarker(T::kuLamp, T::Inputs(Tolva_ContainerStateHash::kuOn, 0u), T::Store::Marker()), nullptr);
    // The owner's animation goes first (a skin change, or the owner's own
    // teardown): the wrapper still owns its attachment and deletes it once.
    m_pxOwner.reset();
    EXPECT_EQ(xWrapper.GetAttachment()->GetParent(), nullptr);
    // The wrapper was given a raw pointer to the owner, which has just been deleted. Clearing it
    // first keeps Destroy from working with a dead object.
    xWrapper.SetOwner(nullptr);
    xWrapper.Destroy();
    EXPECT_EQ(xWrapper.GetAttachment(), nullptr);
}

// Both calls filter by the old skin, their first argument: a mesh reacts only while its model
// shows that skin. A changed controller ID is the sign that a new clip was started.
TEST_F(Tolva_ContainerWrapperClientInstanceTest, AnimationChangesReachMeshesShowingTheOldSkin)
{
    namespace T = tolva_container_wrapper_client_instance_test;
    T::W xWrapper(m_pxOwner.get());
    xWrapper.ChangeAnim(0u, 0xC1u); // no attachment: nothing
    ASSERT_NE(xWrapper.CreateAndLinkToMarker(T::kuLamp, T::Inputs(Tolva_ContainerStateHash::kuOn, 0u), T::Store::Marker()), nullptr);
    ASSERT_NE(xWrapper.GetCommonData()->GetInstance(), nullptr);
    // The lookup goes by container hash, and the cast relies on SetUp having defined container 2
    // as a mesh.
    auto* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh*>(xWrapper.GetCommonData()->GetInstance()->FindFromHash(2u));
    ASSERT_NE(pxMesh, nullptr);
    ASSERT_NE(pxMesh->GetAnimation(), nullptr);
    Tolva_Animation const* const pxModel = pxMesh->GetAnimation();
    unsigned int const uFirst = pxMesh->GetControllerID();

    // The model shows no skin (hash 0): another old skin changes nothing.
    xWrapper.ChangeSkinAndAnim(0x77u, 0x77u, 0xC1u);
    EXPECT_EQ(pxMesh->GetControllerID(), uFirst);

    // Same skin: the clip starts (and plays), once.
    xWrapper.ChangeAnim(0u, 0xC1u);
    unsigned int const uPlaying = pxMesh->GetControllerID();
    EXPECT_NE(uPlaying, uFirst);
    EXPECT_EQ(m_xModels.m_xModels.at(pxModel).uClip, 0xC1u);
    EXPECT_EQ(m_xModels.m_xModels.at(pxModel).xStates.at(uPlaying), 2);
    xWrapper.ChangeAnim(0u, 0xC1u);
    EXPECT_EQ(pxMesh->GetControllerID(), uPlaying);

    // A skin that is not loaded leaves the model without one: no clip.
    xWrapper.ChangeSkinAndAnim(0u, 0xDEADu, 0xC2u);
    // The controller started for clip 0xC1 stays in place. The model also still counts as showing
    // skin 0, since the next call matches it with 0 once more.
    EXPECT_EQ(pxMesh->GetControllerID(), uPlaying);
    // A loaded skin is put on and the clip starts at once.
    xWrapper.ChangeSkinAndAnim(0u, T::Store::Skin(), 0xC3u);
    EXPECT_EQ(pxModel->GetSkinHashID(), T::Store::Skin());
    EXPECT_EQ(m_xModels.m_xModels.at(pxModel).uClip, 0xC3u);
    EXPECT_NE(pxMesh->GetControllerID(), uPlaying);
    // The old skin is gone from the model now.
    unsigned int const uNow = pxMesh->GetControllerID();
    xWrapper.ChangeAnim(0u, 0xC4u);
    // The model now shows the store's skin, so old skin 0 no longer matches and clip 0xC4 is
    // ignored.
    EXPECT_EQ(pxMesh->GetControllerID(), uNow);
    xWrapper.Destroy();
}
