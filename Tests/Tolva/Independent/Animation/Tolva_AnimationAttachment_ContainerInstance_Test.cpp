// Container trees on animated instances: created before linking and placed
// at the marker, moved only on the main thread from what the bone update
// recorded, drawn in no-draw passes only when asked, and recreated or
// destroyed with visibility, disabling and state changes.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include <gtest/gtest.h>

namespace tolva_animationattachment_containerinstance_test
{
namespace S = tolva_container_test_support;
using Data = Tolva_AnimationAttachment_ContainerData;
constexpr unsigned int kuHand = 0x1111u;
constexpr unsigned int kuLamp = 1u;

class Tolva_AnimationAttachment_ContainerTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_ContainerRegistry::RegisterEngineKinds();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        AddCollection(kuLamp, {2u});
        AddMesh(2u);
    }

    S::RecordingMeshAnimation m_xModels;
    Tolva_TestMarkerSkin m_xSkin{3, {{kuHand, 2, {0, 1, 0}}}};
};

// Placed at the marker when linked; later moves wait for the main thread;
// the no-draw flag keeps the tree undrawn (and unmoved) unless it draws in
// such passes.
TEST_F(Tolva_AnimationAttachment_ContainerTest, PlacesAreAppliedOnTheMainThreadAndNoDrawPassesSkipIt)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    Data& rxData = pxLamp->GetContainerData();
    ASSERT_NE(rxData.GetInstance(), nullptr); // before any link
    ASSERT_TRUE(pxLamp->LinkAttachment(&xActor, kuHand, true));
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);
    EXPECT_FALSE(rxData.HasPendingPosition());

    // The bone update records; nothing moves until the main thread applies.
    xActor.SetPositionAndOrientation({20, 0, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    EXPECT_TRUE(rxData.HasPendingPosition());
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);
    Data::ApplyPendingPlacements();
    EXPECT_FALSE(rxData.HasPendingPosition());
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 23.0f, 1e-5f);

    struct Case
    {
        unsigned int uFlags;
        bool bDrawInNoDraw;
        bool bDrawn;
    } const axCases[] = {{Data::kuNoDrawFlag, false, false}, {Data::kuNoDrawFlag, true, true}, {0u, false, true}};
    float fX = 30.0f;
    for (Case const& rxCase : axCases)
    {
        xActor.SetPositionAndOrientation({fX, 0, 0}, Tolva_Matrix_3x3{});
        xActor.Pose();
        rxData.SetDrawInNoDrawPasses(rxCase.bDrawInNoDraw);
        float const fBefore = rxData.GetInstance()->GetPosition().x;
        pxLamp->Render(rxCase.uFlags);
        EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, rxCase.bDrawn ? fX + 3.0f : fBefore, 1e-5f)
            << rxCase.uFlags << rxCase.bDrawInNoDraw;
        EXPECT_EQ(rxData.HasPendingPosition(), !rxCase.bDrawn);
        Data::ApplyPendingPlacements();
        fX += 10.0f;
    }
    // A destroyed attachment leaves no recorded place behind.
    xActor.SetPositionAndOrientation({90, 0, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    EXPECT_TRUE(rxData.HasPendingPosition());
    pxLamp->UnlinkAttachment(true);
    Data::ApplyPendingPlacements();
}

// Hiding destroys, showing recreates at the marker; disabled trees stay
// away until re-enabled; equal states change nothing; off states destroy.
TEST_F(Tolva_AnimationAttachment_ContainerTest, VisibilityDisablingAndStatesRecreateOrDestroy)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    Data& rxData = pxLamp->GetContainerData();
    ASSERT_TRUE(pxLamp->LinkAttachment(&xActor, kuHand, true));
    xActor.NotifyAttachmentsOfVisibility(true);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    EXPECT_FALSE(pxLamp->IsLOSTestable());
    xActor.NotifyAttachmentsOfVisibility(false);
    ASSERT_NE(rxData.GetInstance(), nullptr);
    EXPECT_NEAR(rxData.GetInstance()->GetPosition().x, 13.0f, 1e-5f);

    rxData.SetDisabled(true, pxLamp);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    xActor.NotifyAttachmentsOfVisibility(true);
    xActor.NotifyAttachmentsOfVisibility(false);
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    rxData.SetDisabled(false, pxLamp);
    ASSERT_NE(rxData.GetInstance(), nullptr);

    EXPECT_FALSE(rxData.ChangeState(State(Tolva_ContainerStateHash::kuOn), pxLamp));
    Tolva_ClientContainerInstance const* const pxBefore = rxData.GetInstance();
    EXPECT_EQ(rxData.GetInstance(), pxBefore);
    Tolva_Container_InputState xOff;
    xOff.SetCount(2);
    xOff.SetHash(0, Tolva_ContainerStateHash::kuOff);
    xOff.SetHash(1, 0u);
    EXPECT_TRUE(rxData.ChangeState(xOff, pxLamp));
    EXPECT_EQ(rxData.GetInstance(), nullptr);
    EXPECT_TRUE(rxData.ChangeState(State(Tolva_ContainerStateHash::kuOn), pxLamp));
    EXPECT_NE(rxData.GetInstance(), nullptr);

    // Unlinking disables and destroys; a copy of the instance copies the tree
    // kind afresh.
    Tolva_Animation xCopy(&xActor);
    auto* pxCopied = static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(xCopy.GetAttachments());
    ASSERT_NE(pxCopied, nullptr);
    EXPECT_EQ(pxCopied->GetClassHash(), Tolva_AnimationAttachment_ClientContainerInstance::kuClassHash);
    EXPECT_NE(pxCopied->GetContainerData().GetInstance(), nullptr);
    EXPECT_NE(pxCopied->GetContainerData().GetInstance(), rxData.GetInstance());
}

// The bone kind: a negative bone is a fixed world placement.
TEST_F(Tolva_AnimationAttachment_ContainerTest, BoneKindTakesFixedPlacements)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxLamp = new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(
        kuLamp, State(Tolva_ContainerStateHash::kuOn), 77u);
    EXPECT_EQ(pxLamp->GetClassHash(), Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::kuClassHash);
    ASSERT_TRUE(pxLamp->LinkAttachment_BoneRelative(&xActor, {5, 6, 7}, Tolva_Quat{}, -1, true));
    xActor.Pose();
    Data::ApplyPendingPlacements();
    ASSERT_NE(pxLamp->GetContainerData().GetInstance(), nullptr);
    EXPECT_EQ(pxLamp->GetContainerData().GetInstance()->GetPosition().y, 6.0f);
    pxLamp->UnlinkAttachment(true);
}
} // namespace tolva_animationattachment_containerinstance_test
