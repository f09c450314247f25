/*
 * Checks the coarse bounding sphere that a bounds object derives from an animated instance. Box
 * and sphere are cached separately: a new pose version makes the box be worked out again, while
 * the sphere is redone when the box or the placement changes. The tests therefore run the timers
 * to get a new pose, call the update, and compare the two update counters as well as the geometry.
 * Attachments are passed to the update as an array and can enlarge the sphere. The last test uses
 * a controller group instead, to check how a null controller takes away weight.
 */
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoundsData.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_animation_boundsdata_test
{
// Builds a one-bone skin: parent -1 marks the root, and the rest pose is the identity. The parent
// and pose arrays must be filled before CalculateRestPose reads them.
void FillSkin(Tolva_Hierarchy_Skin& rxSkin, Tolva_Bounding_Box const& rxBox)
{
    rxSkin.Initialise(0, 1);
    rxSkin.m_piParents[0] = -1;
    rxSkin.m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    rxSkin.CalculateRestPose();
    rxSkin.m_xBB = rxBox;
}

// Returns whatever sphere the test has set and counts the update calls. It writes centre and
// radius even when it answers false, so a caller that ignored the answer would show up in the
// result.
class FakeAttachment : public Tolva_Animation_BoundsData::Attachment
{
public:
    void UpdateCoarseBoundingSphere() override { ++m_iUpdates; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        rxCentre = m_xCentre;
        rfRadius = m_fRadius;
        return m_bHasSphere;
    }
    Tolva_Vector_3 m_xCentre{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    bool m_bHasSphere = true;
    int m_iUpdates = 0;
};

class Tolva_Animation_BoundsDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two boxes differ only in minY, -2 against -5, so a box's minY tells whether the hat
        // was counted.
        FillSkin(m_xBody, Tolva_Bounding_Box(-1, 1, -2, 0, -1, 1));
        FillSkin(m_xHat, Tolva_Bounding_Box(-1, 1, -5, 0, -1, 1));
        m_xAnimation.SetSkinSlot(0, &m_xBody);
    }
    // A new pose version (the timers ran).
    void NewPose() { m_xAnimation.GetControllerData().UpdateTimers(&m_xAnimation, 0.0f); }

    // The skins are declared before the instance so that they outlive it, since it holds pointers
    // to them.
    Tolva_Hierarchy_Skin m_xBody, m_xHat;
    Tolva_Animation m_xAnimation;
    Tolva_Animation_BoundsData m_xBounds;
};

TEST_F(Tolva_Animation_BoundsDataTest, SphereFollowsTheBoxAndThePlacement)
{
    // A radius of -1 means that no sphere has been computed yet.
    EXPECT_FLOAT_EQ(m_xBounds.GetRadius(), -1.0f);
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_FLOAT_EQ(m_xBounds.GetBox().minY, -2.0f);
    EXPECT_NEAR(m_xBounds.GetRadius(), std::sqrt(12.0f) * 0.5f, 1e-5f); // half the (2, 2, 2) diagonal
    EXPECT_FLOAT_EQ(m_xBounds.GetCentre().y, -1.0f);
    unsigned int const uBoxes = m_xBounds.GetNumBoxUpdates(), uSpheres = m_xBounds.GetNumSphereUpdates();

    // Nothing changed: nothing redone.
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_EQ(m_xBounds.GetNumSphereUpdates(), uSpheres);
    // A move without a new pose: the sphere only, at the new place.
    m_xAnimation.SetPositionAndOrientation(Tolva_Vector_3(10, 0, 0), Tolva_Matrix_3x3(1, 0, 0, 0, -1, 0, 0, 0, -1));
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_EQ(m_xBounds.GetNumBoxUpdates(), uBoxes);
    EXPECT_EQ(m_xBounds.GetNumSphereUpdates(), uSpheres + 1);
    EXPECT_FLOAT_EQ(m_xBounds.GetCentre().x, 10.0f);
    // The matrix is a half turn about x: the box centre (0, -1, 0) becomes (0, 1, 0), and the move
    // then gives (10, 1, 0).
    EXPECT_FLOAT_EQ(m_xBounds.GetCentre().y, 1.0f);
    // A new pose with the same box keeps the sphere.
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_EQ(m_xBounds.GetNumBoxUpdates(), uBoxes + 1);
    EXPECT_EQ(m_xBounds.GetNumSphereUpdates(), uSpheres + 1);
    // An IK solver's offset moves the box.
    NewPose();
    Tolva_Vector_3 const xIK(0, 0, 3);
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation, nullptr, 0, &xIK);
    // The offset shifts the z range from -1..1 to 2..4, so the box centre is at z = 3 before the
    // instance turns it to -3.
    EXPECT_FLOAT_EQ(m_xBounds.GetBox().maxZ, 4.0f);
    EXPECT_FLOAT_EQ(m_xBounds.GetCentre().z, -3.0f); // turned by the instance
}

TEST_F(Tolva_Animation_BoundsDataTest, SlotsUpToTheFirstEmptyOne)
{
    ASSERT_TRUE(m_xAnimation.SetSkinSlot(2, &m_xHat));
    ASSERT_EQ(m_xAnimation.GetSkinSlot(1), nullptr);
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_FLOAT_EQ(m_xBounds.GetBox().minY, -2.0f); // slot 0's only
    // Filling the gap makes the run of used slots reach the hats, so minY becomes min(-2, -5) =
    // -5.
    ASSERT_TRUE(m_xAnimation.SetSkinSlot(1, &m_xHat));
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    EXPECT_FLOAT_EQ(m_xBounds.GetBox().minY, -5.0f);
}

TEST_F(Tolva_Animation_BoundsDataTest, AttachmentsGrowTheSphereAndAreTakenInOnceWhenStill)
{
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation);
    float const fRadius = m_xBounds.GetRadius();
    FakeAttachment xAttachment;
    xAttachment.m_xCentre = Tolva_Vector_3(0.0f, -1.0f, 4.0f);
    xAttachment.m_fRadius = 1.0f;
    // The null second entry checks that an empty place in the array is skipped.
    Tolva_Animation_BoundsData::Attachment* apxAttachments[2] = {&xAttachment, nullptr};
    // Still, same pose: the first update with attachments takes them in.
    ASSERT_TRUE(m_xBounds.IsAttachmentsPending());
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation, apxAttachments, 2);
    EXPECT_FALSE(m_xBounds.IsAttachmentsPending());
    EXPECT_EQ(xAttachment.m_iUpdates, 1);
    // d = 4, r = 1: grows by (4 + 1 - R) / 2 towards the attachment.
    float const fGrowth = (4.0f + 1.0f - fRadius) * 0.5f;
    // With R about 1.732 the growth is about 1.634, giving a radius of 3.366. The sphere then
    // spans z from -1.732, its old far side, to 5, the attachment's far side.
    EXPECT_NEAR(m_xBounds.GetRadius(), fRadius + fGrowth, 1e-5f);
    EXPECT_NEAR(m_xBounds.GetCentre().z, fGrowth, 1e-5f);
    // Only once.
    NewPose();
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation, apxAttachments, 2);
    EXPECT_EQ(xAttachment.m_iUpdates, 1);
    // An attachment inside the sphere, or without one, changes nothing.
    m_xAnimation.SetPositionAndOrientation(Tolva_Vector_3(0, 0, 1), Tolva_Matrix_3x3());
    xAttachment.m_xCentre = Tolva_Vector_3(0.0f, -1.0f, 1.0f);
    xAttachment.m_fRadius = 0.1f;
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation, apxAttachments, 1);
    // The move rebuilds the sphere from the box, so the earlier growth is not carried over.
    EXPECT_NEAR(m_xBounds.GetRadius(), fRadius, 1e-5f);
    xAttachment.m_bHasSphere = false;
    // A radius this large would dominate the result if the false answer were ignored.
    xAttachment.m_fRadius = 100.0f;
    m_xAnimation.SetPositionAndOrientation(Tolva_Vector_3(1, 0, 0), Tolva_Matrix_3x3());
    m_xBounds.UpdateCoarseBoundingSphere(m_xAnimation, apxAttachments, 1);
    EXPECT_NEAR(m_xBounds.GetRadius(), fRadius, 1e-5f);
}

TEST(Tolva_AnimationController_Null, FullyBlendedNullLeavesTheGroupNoWeight)
{
    constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;
    Tolva_AnimationController_Group xGroup(77, kuActive, 0, nullptr);
    ASSERT_TRUE(xGroup.AddChildController(*new Tolva_TestPoseLeaf(3, kuActive, 3, {{0, 0, 0}, {0, 0, 0, 1}}), nullptr));
    ASSERT_TRUE(xGroup.AddChildController(*new Tolva_TestPoseLeaf(2, kuActive, 2, {{1, 0, 0}, {0, 0, 0, 1}}),
                                          new Tolva_AnimationBlend(0.5f)));
    auto* pxNull = new Tolva_AnimationController_Null(1, kuActive | Tolva_AnimationController::kuFlagDestroyable, 1, false);
    ASSERT_TRUE(xGroup.AddChildController(*pxNull, new Tolva_AnimationBlend(1.0f)));
    xGroup.UpdateTimers(0.1f);
    // Coverage runs 1, then 1 * 0.5 + 0.5 = 1, then 1 * (1 - 1) + 0 = 0, because the null adds
    // nothing of its own.
    EXPECT_EQ(xGroup.GetTotalWeight(), 0.0f);
    EXPECT_EQ(pxNull->GetWeightScale(), 0.0f);
    // A destroy message marks a destroyable null; the group drops it.
    EXPECT_TRUE(pxNull->HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, nullptr));
    // The null is only marked here. It stays in the chain, and the pointer stays valid, because no
    // timer update runs after the message.
    EXPECT_TRUE(pxNull->IsReadyForDestruction());
}
} // namespace tolva_animation_boundsdata_test
