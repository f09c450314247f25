// Ragdoll attachments: the constraint blueprint (rotation order, limits
// under 180), enabling and the constraint, culling only after 0.6 s, the
// inertia filter (clamp, pauses, teleports), re-skinning, copies, and the
// engine kind pinning an existing ragdoll (never copied).
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Ragdoll.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Constraint.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_animationattachment_ragdoll_test
{
using Kind = Tolva_AnimationAttachment_AnimationRagdoll;
constexpr unsigned int kuTail = 0x7A11u;
constexpr unsigned int kuGrip = 0x6219u;
constexpr unsigned int kuBlueprint = 0xB100u;
constexpr float kfPi = 3.14159265f;

class Tolva_AnimationAttachment_RagdollTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SetPosition(Tolva_Vector_3{0.0f, 0.0f, 0.0f});
        Tolva_TimersTestAccess::SetFrameNumber(10);
        Tolva_TimersTestAccess::SetGameTime(1.0f / 60.0f);
        Tolva_Physics_Ragdoll_Description* pxDescription =
            Tolva_Physics_Ragdoll_System::CreateNewRagdollDescription(Tolva_String("tail"));
        ASSERT_NE(pxDescription, nullptr);
        *pxDescription = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
        pxDescription->m_xName = "tail";
        m_xAnimations.iBones = 3;
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_TimersTestAccess::SetFrameNumber(0);
        Tolva_Camera::Test_Reset();
        Fixture::TearDown();
    }
    // A constraint blueprint with the parameters given (absent ones take
    // their defaults).
    static void AddBlueprint(std::initializer_list<std::pair<unsigned int, float>> axFloats, bool bSwitch)
    {
        auto* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(kuBlueprint, 0);
        for (auto const& rxEntry : axFloats)
        {
            Tolva_Value xValue;
            xValue.SetValue(rxEntry.second);
            pxBlueprint->AddParameter(rxEntry.first, xValue);
        }
        Tolva_Value xSwitch;
        xSwitch.SetValue(bSwitch);
        pxBlueprint->AddParameter(Kind::kuParamExtraSwitch, xSwitch);
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("constraint"));
        pxType->GetBlueprints().AllocateBuckets(4);
        pxType->GetBlueprints().Insert(kuBlueprint, pxBlueprint);
    }
    // A tail hung from the actor's marker, its description set.
    Kind* MakeTail(Tolva_Animation& rxActor)
    {
        auto* pxTail = new Kind(new Tolva_Animation(), true);
        pxTail->SetRagdollDescriptionHash(Tolva_GetHashID("tail"));
        EXPECT_TRUE(pxTail->LinkAttachment(&rxActor, kuTail, true));
        return pxTail;
    }

    Tolva_TestMarkerSkin m_xSkin{2, {{kuTail, 1, {0, -1, 0}}, {kuGrip, 0xFFFFFFFFu, {}}}};
};

// The blueprint's rotation is q(y) q(x) q(z); limits in [0, 180) are used,
// 180 and above or below 0 leave that axis free; hash 0 only clears.
TEST_F(Tolva_AnimationAttachment_RagdollTest, BlueprintRotationAndLimits)
{
    AddBlueprint({{Kind::kuParamRotationX, 90.0f}, {Kind::kuParamRotationY, 90.0f},
                  {Kind::kuParamLimit0, 0.0f}, {Kind::kuParamLimit1, 180.0f}, {Kind::kuParamLimit2, -5.0f}},
                 true);
    Kind xTail(nullptr, false);
    xTail.InitialiseFromBlueprint(kuBlueprint);
    // q(y 90) q(x 90): (0.5, 0.5, -0.5, 0.5).
    Tolva_Quat const& rxQ = xTail.GetRelativeConstraintOrientation();
    EXPECT_NEAR(rxQ.x, 0.5f, 1e-5f);
    EXPECT_NEAR(rxQ.y, 0.5f, 1e-5f);
    EXPECT_NEAR(rxQ.z, -0.5f, 1e-5f);
    EXPECT_NEAR(rxQ.w, 0.5f, 1e-5f);
    uint16_t const usFlags = xTail.GetRagdollFlags();
    EXPECT_TRUE(usFlags & Kind::kusLimit0);
    EXPECT_FALSE(usFlags & Kind::kusLimit1);
    EXPECT_FALSE(usFlags & Kind::kusLimit2);
    EXPECT_TRUE(usFlags & Kind::kusExtraSwitch);
    EXPECT_TRUE(usFlags & Kind::kusLocalSpace);
    EXPECT_EQ(xTail.GetAngleLimit(0), 0.0f);
    EXPECT_NEAR(xTail.GetAngleLimit(1), kfPi, 1e-5f);
    EXPECT_NEAR(xTail.GetAngleLimit(2), kfPi, 1e-5f);

    // An absent limit is 180 (free); 179 is used.
    Tolva_Blueprint_System::Shutdown();
    AddBlueprint({{Kind::kuParamLimit2, 179.0f}}, false);
    xTail.InitialiseFromBlueprint(kuBlueprint);
    EXPECT_FALSE(xTail.GetRagdollFlags() & Kind::kusLimit0);
    EXPECT_TRUE(xTail.GetRagdollFlags() & Kind::kusLimit2);
    EXPECT_NEAR(xTail.GetAngleLimit(2), 179.0f * kfPi / 180.0f, 1e-5f);
    EXPECT_NEAR(xTail.GetRelativeConstraintOrientation().w, 1.0f, 1e-6f);
    xTail.InitialiseFromBlueprint(0u);
    EXPECT_FALSE(xTail.GetRagdollFlags() & Kind::kusLimit2);
    xTail.SetRelativeConstraintOrientation(Tolva_Quat(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(xTail.GetRelativeConstraintOrientation().w, 1.0f);
}

// Enabling creates the ragdoll and its constraint with the limits; culling
// never puts it to sleep in the first 0.6 s however far the camera is.
TEST_F(Tolva_AnimationAttachment_RagdollTest, EnabledRagdollsSleepWhenCulledOnlyAfterTheirFirstMoments)
{
    AddBlueprint({{Kind::kuParamLimit0, 45.0f}}, false);
    Tolva_TestPosedAnimation xActor(m_xSkin);
    Kind* pxTail = MakeTail(xActor);
    pxTail->InitialiseFromBlueprint(kuBlueprint);
    pxTail->SetEnable(true);
    ASSERT_NE(pxTail->GetRagdoll(), nullptr);
    ASSERT_NE(pxTail->GetPhysicsConstraint(), nullptr);
    EXPECT_TRUE(pxTail->GetRagdollFlags() & Kind::kusEnabled);
    EXPECT_EQ(pxTail->GetRagdoll()->GetFlags() & 0x20F0u, 0x20F0u);
    Tolva_Physics_Ragdoll_Constraint const& rxConstraint = pxTail->GetPhysicsConstraint()->m_xValue;
    EXPECT_NEAR(rxConstraint.GetSwingLimit1(), 45.0f * kfPi / 180.0f, 1e-5f);
    EXPECT_EQ(rxConstraint.GetLimitFlags() & Tolva_Physics_Constraint::uLIMIT_SWING_1, Tolva_Physics_Constraint::uLIMIT_SWING_1);
    EXPECT_EQ(rxConstraint.GetLimitFlags() & Tolva_Physics_Constraint::uLIMIT_SWING_2, 0u);

    Tolva_Camera::SetPosition(Tolva_Vector_3{1000.0f, 0.0f, 0.0f});
    float const afAges[] = {0.0f, 0.25f, 0.5f};
    for (float fAge : afAges)
    {
        EXPECT_NEAR(pxTail->GetAge(), fAge, 1e-6f);
        pxTail->Update(0.25f, true);
        EXPECT_FALSE(pxTail->GetRagdoll()->IsAsleep()) << fAge;
    }
    pxTail->Update(0.25f, true);
    EXPECT_TRUE(pxTail->GetRagdoll()->IsAsleep());
    // Near again: woken.
    Tolva_Camera::SetPosition(Tolva_Vector_3{0.0f, 0.0f, 0.0f});
    pxTail->Update(0.25f, true);
    EXPECT_FALSE(pxTail->GetRagdoll()->IsAsleep());

    // Disabling destroys the ragdoll; enabling again creates a new one.
    pxTail->SetEnable(false);
    EXPECT_EQ(pxTail->GetRagdoll(), nullptr);
    EXPECT_EQ(pxTail->GetPhysicsConstraint(), nullptr);
    EXPECT_FALSE(pxTail->GetRagdollFlags() & Kind::kusEnabled);
    pxTail->SetEnable(true);
    EXPECT_NE(pxTail->GetRagdoll(), nullptr);
    // A new skin leaves it disabled until enabled again.
    pxTail->SetSkin(0u);
    EXPECT_EQ(pxTail->GetRagdoll(), nullptr);
    EXPECT_FALSE(pxTail->GetRagdollFlags() & Kind::kusEnabled);
    EXPECT_EQ(Tolva_Physics_Ragdoll_System::GetNumberOfRagdolls(), 0u);
}

// The filter keeps 0.8^(60 dt); the acceleration is clamped to 20 before
// smoothing; a paused game changes nothing but the last place; a teleport
// skips its frame and the next.
TEST_F(Tolva_AnimationAttachment_RagdollTest, InertiaFilterClampsPausesAndSkipsTeleports)
{
    Tolva_TestPosedAnimation xActor(m_xSkin);
    Kind* pxTail = MakeTail(xActor);
    pxTail->SetWorldRelativePosition({0, 0, 0});
    pxTail->CalculateAcceleration();
    EXPECT_EQ(pxTail->GetSmoothedVelocity().x, 0.0f);
    // One unit in 1/60 s: velocity 0.2 x 60 = 12, acceleration 720 clamped
    // to 20, a fifth of it kept.
    pxTail->SetWorldRelativePosition({1, 0, 0});
    pxTail->CalculateAcceleration();
    EXPECT_NEAR(pxTail->GetSmoothedVelocity().x, 12.0f, 1e-3f);
    EXPECT_NEAR(pxTail->GetSmoothedAcceleration().x, 4.0f, 1e-4f);
    EXPECT_EQ(pxTail->GetLastWorldPosition().x, 1.0f);
    // Paused.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    pxTail->SetWorldRelativePosition({3, 0, 0});
    pxTail->CalculateAcceleration();
    EXPECT_NEAR(pxTail->GetSmoothedVelocity().x, 12.0f, 1e-3f);
    EXPECT_NEAR(pxTail->GetSmoothedAcceleration().x, 4.0f, 1e-4f);
    EXPECT_EQ(pxTail->GetLastWorldPosition().x, 3.0f);

    // With a ragdoll, the updates carry the teleport bits along.
    Tolva_TimersTestAccess::SetGameTime(1.0f / 60.0f);
    pxTail->SetEnable(true);
    ASSERT_NE(pxTail->GetPhysicsConstraint(), nullptr);
    xActor.NotifyAttachmentsOfTeleport();
    Tolva_Vector_3 const xBefore = pxTail->GetSmoothedVelocity();
    pxTail->SetWorldRelativePosition({10, 0, 0});
    pxTail->Update(1.0f / 60.0f, true); // the teleport frame
    pxTail->SetWorldRelativePosition({20, 0, 0});
    pxTail->Update(1.0f / 60.0f, true); // the frame after
    EXPECT_EQ(pxTail->GetSmoothedVelocity().x, xBefore.x);
    EXPECT_EQ(pxTail->GetLastWorldPosition().x, 20.0f);
    pxTail->SetWorldRelativePosition({20.5f, 0, 0});
    pxTail->Update(1.0f / 60.0f, true);
    EXPECT_NE(pxTail->GetSmoothedVelocity().x, xBefore.x);
}

// Copies start disabled, without ragdoll or age, keeping the set-up; an
// engine ragdoll attachment ends a copied list, and as the head leaves it
// empty.
TEST_F(Tolva_AnimationAttachment_RagdollTest, CopiesStartDisabledAndStopAtEngineRagdolls)
{
    AddBlueprint({{Kind::kuParamLimit1, 30.0f}}, false);
    Tolva_TestPosedAnimation xActor(m_xSkin);
    Kind* pxTail = MakeTail(xActor);
    pxTail->InitialiseFromBlueprint(kuBlueprint);
    pxTail->SetEnable(true);
    pxTail->Update(0.5f, true);
    Tolva_Animation xCopy(&xActor);
    auto* pxCopied = static_cast<Kind*>(xCopy.GetAttachments());
    ASSERT_NE(pxCopied, nullptr);
    ASSERT_EQ(pxCopied->GetClassHash(), Kind::kuClassHash);
    EXPECT_EQ(pxCopied->GetRagdollHandle(), -1);
    EXPECT_EQ(pxCopied->GetPhysicsConstraint(), nullptr);
    EXPECT_EQ(pxCopied->GetAge(), 0.0f);
    EXPECT_FALSE(pxCopied->GetRagdollFlags() & Kind::kusEnabled);
    EXPECT_TRUE(pxCopied->GetRagdollFlags() & Kind::kusLimit1);
    EXPECT_EQ(pxCopied->GetRagdollDescriptionHash(), Tolva_GetHashID("tail"));
    EXPECT_NE(pxCopied->GetAttachedAnimation(), pxTail->GetAttachedAnimation());
    EXPECT_EQ(pxCopied->GetAttachedAnimation()->GetAttachedTo(), &xCopy);

    // The engine kind at the head: nothing is copied.
    auto* pxPin = new Tolva_AnimationAttachment_Ragdoll(pxTail->GetRagdollHandle(), kuGrip, false);
    ASSERT_TRUE(pxPin->LinkAttachment(&xActor, kuGrip, true));
    Tolva_Animation xSecond(&xActor);
    EXPECT_EQ(xSecond.GetAttachments(), nullptr);
}

// The engine kind holds the existing ragdoll's body nearest its marker and
// follows the parent's marker; unlinking removes only the constraint.
TEST_F(Tolva_AnimationAttachment_RagdollTest, EngineKindPinsAnExistingRagdoll)
{
    Tolva_TestPosedAnimation xRagdollAnimation(m_xSkin);
    int const iHandle = Tolva_Physics_Ragdoll_System::CreateRagdoll(
        *Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_GetHashID("tail")), &xRagdollAnimation, {}, {},
        0.0f, false);
    ASSERT_NE(iHandle, -1);
    Tolva_Physics_Ragdoll* const pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
    Tolva_TestPosedAnimation xActor(m_xSkin, {0, 5, 0});
    auto* pxPin = new Tolva_AnimationAttachment_Ragdoll(iHandle, kuGrip, false);
    EXPECT_EQ(pxPin->GetClassHash(), Tolva_AnimationAttachment_Ragdoll::kuClassHash);
    ASSERT_TRUE(pxPin->LinkAttachment(&xActor, kuGrip, true));
    ASSERT_NE(pxPin->GetPhysicsConstraint(), nullptr);
    EXPECT_EQ(pxRagdoll->GetConstraints().GetHead(), pxPin->GetPhysicsConstraint());

    pxRagdoll->Sleep();
    xActor.SetPositionAndOrientation({0, 9, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    pxPin->Update(0.1f, true);
    EXPECT_FALSE(pxRagdoll->IsAsleep());
    EXPECT_NEAR(pxPin->GetPhysicsConstraint()->m_xValue.GetWorldPosition().y, 9.0f, 1e-5f);
    // At rest: no reposition, no wake.
    pxRagdoll->Sleep();
    pxPin->Update(0.1f, true);
    EXPECT_TRUE(pxRagdoll->IsAsleep());

    pxPin->UnlinkAttachment(true);
    EXPECT_EQ(pxRagdoll->GetConstraints().GetHead(), nullptr);
    EXPECT_EQ(Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle), pxRagdoll);
    Tolva_Physics_Ragdoll_System::DestroyRagdoll(iHandle);
}
} // namespace tolva_animationattachment_ragdoll_test
