#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

#include <gtest/gtest.h>

namespace tolva_hierarchy_tween_test
{
TEST(Tolva_Hierarchy_Tween, ResizingResetsAndTheSameCountKeepsEverything)
{
    Tolva_Hierarchy_Tween xTween;
    EXPECT_EQ(xTween.GetNumBones(), 0u);
    ASSERT_TRUE(xTween.SetNumberOfBones(60));
    EXPECT_EQ(xTween.GetNumBones(), 60u);
    EXPECT_TRUE(xTween.IsBoneDelta(59));
    EXPECT_FALSE(xTween.IsBoneValid(0));
    EXPECT_EQ(xTween.m_afAngularVelocityAxis[2], 1.0f);
    EXPECT_EQ(xTween.m_afMovementRotation[3], 1.0f);

    xTween.GetBoneData()[5].m_afPosition[0] = 3.0f;
    xTween.SetBoneValid(5, true);
    xTween.SetBoneDelta(5, false);
    xTween.SetBoneValid(60, true); // past the count: ignored
    xTween.SetStatusBits(Tolva_Hierarchy_Tween::STATUS_MISSING_BASE | 0x00FF);
    xTween.m_afVelocity[1] = 2.0f;
    ASSERT_TRUE(xTween.SetNumberOfBones(60));
    EXPECT_EQ(xTween.GetBoneData()[5].m_afPosition[0], 3.0f);
    EXPECT_TRUE(xTween.IsBoneValid(5));
    EXPECT_FALSE(xTween.IsBoneDelta(5));
    EXPECT_FALSE(xTween.IsBoneValid(60));
    EXPECT_EQ(xTween.GetStatus(), Tolva_Hierarchy_Tween::STATUS_MISSING_BASE | 60); // the count stays its own
    EXPECT_EQ(xTween.m_afVelocity[1], 2.0f);

    Tolva_Hierarchy_Tween xCopy;
    ASSERT_TRUE(xCopy.Copy(xTween));
    EXPECT_EQ(xCopy.GetStatus(), xTween.GetStatus());
    EXPECT_EQ(xCopy.GetBoneData()[5].m_afPosition[0], 3.0f);
    EXPECT_NE(xCopy.GetBoneData(), xTween.GetBoneData());
    EXPECT_FALSE(xCopy.IsBoneDelta(5));

    ASSERT_TRUE(xTween.SetNumberOfBones(10));
    EXPECT_FALSE(xTween.IsBoneValid(5));
    EXPECT_TRUE(xTween.IsBoneDelta(5));
    EXPECT_EQ(xTween.GetStatus(), 10);
    EXPECT_EQ(xTween.m_afVelocity[1], 0.0f);
}

// A remade store's bones are the identity before anything writes them, the
// same whatever the heap held before (the sanitizers fill fresh memory with
// a pattern; a store made over a freed one of junk shows it too).
TEST(Tolva_Hierarchy_Tween, ARemadeStoresBonesAreTheIdentityUntilWritten)
{
    Tolva_Hierarchy_Tween xTween;
    for (unsigned int uCount : {7u, 40u, 7u})
    {
        ASSERT_TRUE(xTween.SetNumberOfBones(uCount));
        for (unsigned int u = 0; u < uCount; ++u)
        {
            const Tolva_Hierarchy_TweenStore_BoneData& rxBone = xTween.GetBoneData()[u];
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(rxBone.m_afPosition[i], 0.0f) << uCount << " bones, bone " << u;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(rxBone.m_afRotation[i], 0.0f) << uCount << " bones, bone " << u;
            EXPECT_EQ(rxBone.m_afRotation[3], 1.0f) << uCount << " bones, bone " << u;
        }
        // Junk in every bone, left for the heap when the store is remade.
        for (unsigned int u = 0; u < uCount; ++u)
            xTween.GetBoneData()[u] = Tolva_Hierarchy_TweenStore_BoneData{{5.0f, -2.0f, 9.0f}, {0.5f, 0.5f, 0.5f, -0.5f}};
    }
}

TEST(Tolva_Hierarchy_Tween, MoreBonesThanTheMasksHoldAreRefused)
{
    Tolva_Hierarchy_Tween xTween;
    ASSERT_TRUE(xTween.SetNumberOfBones(Tolva_Hierarchy_Tween::kuMaxBones));
    xTween.SetBoneValid(159, true);
    EXPECT_TRUE(xTween.IsBoneValid(159));
    EXPECT_FALSE(xTween.SetNumberOfBones(161));
    EXPECT_EQ(xTween.GetNumBones(), 0u);
    EXPECT_EQ(xTween.GetBoneData(), nullptr);
    xTween.DeleteTweenStore();
    EXPECT_EQ(xTween.GetStatus(), 0);
}
} // namespace tolva_hierarchy_tween_test
