#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_animationcontroller_group_test
{
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;

Tolva_TestPoseLeaf* Leaf(unsigned int uKey, float fX = 0.0f, bool bDelta = false)
{
    return new Tolva_TestPoseLeaf(uKey, kuActive, uKey, BoneData{{fX, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}, bDelta);
}

// The keys of the chain, first to last, checking that both sides of every
// link agree and that the ends have no outer blends.
std::vector<unsigned int> Keys(Tolva_AnimationController_Group const& rxGroup)
{
    std::vector<unsigned int> auKeys;
    Tolva_AnimationController const* pxPrevious = nullptr;
    for (Tolva_AnimationController const* pxChild = rxGroup.GetFirstChild(); pxChild;
         pxChild = pxChild->GetNextController())
    {
        EXPECT_EQ(pxChild->GetPreviousController(), pxPrevious);
        EXPECT_EQ(pxPrevious == nullptr, pxChild->GetPreviousBlend() == nullptr);
        EXPECT_EQ(pxChild->GetParentID(), rxGroup.GetID());
        auKeys.push_back(pxChild->GetOrderKey());
        pxPrevious = pxChild;
    }
    EXPECT_EQ(pxPrevious, rxGroup.GetLastChild());
    if (pxPrevious)
    {
        EXPECT_EQ(pxPrevious->GetNextBlend(), nullptr);
    }
    EXPECT_EQ(rxGroup.GetNumChildren(), auKeys.size());
    return auKeys;
}

Tolva_AnimationController* Child(Tolva_AnimationController_Group const& rxGroup, unsigned int uIndex)
{
    Tolva_AnimationController* pxChild = rxGroup.GetFirstChild();
    while (pxChild && uIndex--)
        pxChild = pxChild->GetNextController();
    return pxChild;
}

class Tolva_AnimationController_GroupTest : public ::testing::Test
{
protected:
    Tolva_AnimationController_Group m_xGroup{77, kuActive, 0, nullptr};
};

// Keys 5, 3, 1, 4 give 5, 4, 3, 1; a 6 goes first, joined to the old first
// child by a plain full blend; an equal key goes after its equals.
TEST_F(Tolva_AnimationController_GroupTest, ChainKeepsDescendingKeys)
{
    for (unsigned int uKey : {5u, 3u, 1u, 4u})
        ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(uKey), new Tolva_AnimationBlend(0.5f)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{5, 4, 3, 1}));
    Tolva_AnimationBlend* pxInserted = Child(m_xGroup, 1)->GetPreviousBlend();
    EXPECT_EQ(pxInserted->GetPreviousController(), Child(m_xGroup, 0));

    ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(6), new Tolva_AnimationBlend_Tween(0, 0.2f, 0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{6, 5, 4, 3, 1}));
    Tolva_AnimationBlend const* pxPlain = Child(m_xGroup, 1)->GetPreviousBlend();
    EXPECT_FALSE(pxPlain->IsTween());
    EXPECT_EQ(pxPlain->GetWeight(), 1.0f);
    EXPECT_EQ(pxPlain->GetLODWeight(), 1.0f);
    EXPECT_EQ(pxPlain->GetLODFarDistance(), 1e30f);
    EXPECT_EQ(pxPlain->GetBlendFlags(), 0u);

    Tolva_TestPoseLeaf* pxSecondFour = Leaf(4);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxSecondFour, new Tolva_AnimationBlend(0.5f)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{6, 5, 4, 4, 3, 1}));
    EXPECT_EQ(Child(m_xGroup, 3), pxSecondFour);
}

// A child without a blend replaces the chain; a controller that already
// leads somewhere is refused.
TEST_F(Tolva_AnimationController_GroupTest, AddingWithoutABlendReplacesTheChain)
{
    for (unsigned int uKey : {3u, 2u, 1u})
        ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(uKey), new Tolva_AnimationBlend(0.5f)));
    Tolva_TestPoseLeaf* pxOnly = Leaf(9);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxOnly, nullptr));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{9}));

    Tolva_AnimationController_Group xOther(78, kuActive, 0, nullptr);
    Tolva_TestPoseLeaf* pxA = Leaf(2);
    ASSERT_TRUE(xOther.AddChildController(*pxA, nullptr));
    ASSERT_TRUE(xOther.AddChildController(*Leaf(1), new Tolva_AnimationBlend(0.5f)));
    EXPECT_FALSE(m_xGroup.AddChildController(*pxA, new Tolva_AnimationBlend(0.5f)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{9}));

    // The trying form leaves a refused blend with the caller, who deletes it
    // once (the sanitizer sees a second delete).
    auto* const pxKept = new Tolva_AnimationBlend(0.5f);
    EXPECT_FALSE(m_xGroup.TryAddChildController(*pxA, pxKept));
    EXPECT_EQ(pxKept->GetWeight(), 0.5f);
    delete pxKept;
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{9}));
}

// Destroying the middle child rejoins its neighbours with its outgoing
// blend; destroying the first leaves the next without an incoming blend.
TEST_F(Tolva_AnimationController_GroupTest, DestroyingAChildRelinks)
{
    for (unsigned int uKey : {3u, 2u, 1u})
        ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(uKey), new Tolva_AnimationBlend(0.1f * uKey)));
    Tolva_AnimationBlend* pxMiddleOut = Child(m_xGroup, 1)->GetNextBlend();
    ASSERT_TRUE(m_xGroup.DestroyChildController(Child(m_xGroup, 1)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{3, 1}));
    EXPECT_EQ(Child(m_xGroup, 0)->GetNextBlend(), pxMiddleOut);

    ASSERT_TRUE(m_xGroup.DestroyChildController(Child(m_xGroup, 0)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{1}));

    Tolva_TestPoseLeaf xStranger(5, kuActive, 5, BoneData{});
    EXPECT_FALSE(m_xGroup.DestroyChildController(&xStranger));
    EXPECT_FALSE(m_xGroup.DestroyChildController(nullptr));
    ASSERT_TRUE(m_xGroup.DestroyChildController(Child(m_xGroup, 0)));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{}));
    EXPECT_TRUE(m_xGroup.IsFinished());
}

// Message 4 carrying the third child reaches the first two only, without
// its payload; the group flag ignores bare destroys; answers are ORed.
TEST_F(Tolva_AnimationController_GroupTest, DestroyMessageStopsBeforeItsPayload)
{
    std::vector<Tolva_TestPoseLeaf*> apxLeaves;
    for (unsigned int uKey : {4u, 3u, 2u, 1u})
    {
        apxLeaves.push_back(Leaf(uKey));
        ASSERT_TRUE(m_xGroup.AddChildController(*apxLeaves.back(), new Tolva_AnimationBlend(0.5f)));
        apxLeaves.back()->m_bAnswer = false;
    }
    apxLeaves[1]->m_bAnswer = true;
    EXPECT_TRUE(m_xGroup.HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, apxLeaves[2]));
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(apxLeaves[u]->m_axMessages.size(), u < 2 ? 1u : 0u) << u;
    EXPECT_EQ(apxLeaves[0]->m_apvPayloads[0], nullptr);

    int iSync = 0;
    EXPECT_TRUE(m_xGroup.HandleMessage(Tolva_AnimationController::MESSAGE_SYNCHRONISE, &iSync));
    EXPECT_EQ(apxLeaves[3]->m_apvPayloads.back(), &iSync);

    m_xGroup.SetControllerFlags(kuActive | Tolva_AnimationController_Group::kuFlagIgnoreBareDestroy);
    EXPECT_FALSE(m_xGroup.HandleMessage(Tolva_AnimationController::MESSAGE_FINISH_AND_DESTROY, nullptr));
    EXPECT_FALSE(m_xGroup.HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, nullptr));
    EXPECT_EQ(apxLeaves[0]->m_axMessages.size(), 2u);
    EXPECT_TRUE(m_xGroup.HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, apxLeaves[3]));
    EXPECT_EQ(apxLeaves[2]->m_axMessages.size(), 2u);
}

// Replacing a blend keeps both neighbours linked through the new one; a
// side without a blend deletes the offered one.
TEST_F(Tolva_AnimationController_GroupTest, ReplacingBlends)
{
    for (unsigned int uKey : {3u, 2u, 1u})
        ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(uKey), new Tolva_AnimationBlend(0.5f)));
    Tolva_AnimationController* pxMiddle = Child(m_xGroup, 1);
    auto* pxNext = new Tolva_AnimationBlend(0.25f);
    pxMiddle->ReplaceBlendToNextController(pxNext);
    EXPECT_EQ(pxMiddle->GetNextBlend(), pxNext);
    EXPECT_EQ(Child(m_xGroup, 2)->GetPreviousBlend(), pxNext);
    auto* pxPrevious = new Tolva_AnimationBlend(0.75f);
    pxMiddle->ReplaceBlendToPreviousController(pxPrevious);
    EXPECT_EQ(Child(m_xGroup, 0)->GetNextBlend(), pxPrevious);
    EXPECT_EQ(pxMiddle->GetPreviousBlend(), pxPrevious);
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{3, 2, 1}));
    pxMiddle->ReplaceBlendToNextController(nullptr);
    EXPECT_EQ(pxMiddle->GetNextBlend(), pxNext);
    Child(m_xGroup, 2)->ReplaceBlendToNextController(new Tolva_AnimationBlend(1.0f));
    Child(m_xGroup, 0)->ReplaceBlendToPreviousController(new Tolva_AnimationBlend(1.0f));
    EXPECT_EQ(Keys(m_xGroup), (std::vector<unsigned int>{3, 2, 1}));
}

// Shares (0.2, 0.3, 0.5) give the last blend 0.5 and the second 0.6; counts
// that do not match the chain set nothing.
TEST_F(Tolva_AnimationController_GroupTest, WeightsFromShares)
{
    for (unsigned int uKey : {3u, 2u, 1u})
        ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(uKey), new Tolva_AnimationBlend(0.0f)));
    float const afShares[] = {0.2f, 0.3f, 0.5f};
    EXPECT_FALSE(m_xGroup.SetControllerWeights(afShares, 2));
    EXPECT_EQ(Child(m_xGroup, 2)->GetPreviousBlend()->GetWeight(), 0.0f);
    ASSERT_TRUE(m_xGroup.SetControllerWeights(afShares, 3));
    EXPECT_FLOAT_EQ(Child(m_xGroup, 2)->GetPreviousBlend()->GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(Child(m_xGroup, 1)->GetPreviousBlend()->GetWeight(), 0.6f);

    float const afBlends[] = {0.25f, 0.75f};
    EXPECT_FALSE(m_xGroup.SetBlendWeights(afBlends, 3));
    ASSERT_TRUE(m_xGroup.SetBlendWeights(afBlends, 2));
    EXPECT_EQ(Child(m_xGroup, 1)->GetPreviousBlend()->GetWeight(), 0.25f);
    EXPECT_EQ(Child(m_xGroup, 2)->GetPreviousBlend()->GetWeight(), 0.75f);
}

// The child count is 16 bits: the 65,536th child is refused. The full
// chain is deleted in a loop, not by nested destructors.
TEST_F(Tolva_AnimationController_GroupTest, ChildCountIsBoundedAndLongChainsDelete)
{
    auto* pxGroup = new Tolva_AnimationController_Group(1, kuActive, 0, nullptr);
    for (unsigned int u = 0; u < Tolva_AnimationController_Group::kuMaxChildren; ++u)
        ASSERT_TRUE(pxGroup->AddChildController(*Leaf(1), new Tolva_AnimationBlend(0.5f))) << u;
    EXPECT_EQ(pxGroup->GetNumChildren(), 65535u);
    Tolva_TestPoseLeaf* pxOneTooMany = Leaf(1);
    EXPECT_FALSE(pxGroup->AddChildController(*pxOneTooMany, new Tolva_AnimationBlend(0.5f)));
    EXPECT_EQ(pxGroup->GetNumChildren(), 65535u);
    auto* const pxKept = new Tolva_AnimationBlend(0.5f);
    EXPECT_FALSE(pxGroup->TryAddChildController(*pxOneTooMany, pxKept));
    delete pxKept;
    delete pxOneTooMany;
    delete pxGroup;
}

// Own store: each child's weight is 1 / coverage so far, the total the last
// coverage. Shared store: weight 1, a null fades the children before it.
// Children ready for destruction go during the update.
TEST_F(Tolva_AnimationController_GroupTest, TimersWeighByCoverage)
{
    Tolva_TestPoseLeaf* pxA = Leaf(3);
    pxA->m_fWeightScale = 0.5f;
    pxA->m_bSubset = true;
    Tolva_TestPoseLeaf* pxB = Leaf(2);
    pxB->m_bSubset = true;
    auto* pxNull = new Tolva_AnimationController_Null(1, kuActive, 1, false);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxA, nullptr));
    ASSERT_TRUE(m_xGroup.AddChildController(*pxB, new Tolva_AnimationBlend(0.5f)));
    ASSERT_TRUE(m_xGroup.AddChildController(*pxNull, new Tolva_AnimationBlend(0.5f)));
    m_xGroup.UpdateTimers(0.25f);
    EXPECT_EQ(pxA->m_fTime, 0.25f);
    EXPECT_FLOAT_EQ(pxA->GetWeight(), 2.0f);          // coverage 0.5
    EXPECT_FLOAT_EQ(pxB->GetWeight(), 1.0f / 0.75f);  // 0.5 * 0.5 + 0.5
    EXPECT_FLOAT_EQ(pxNull->GetWeight(), 1.0f / 0.375f);
    EXPECT_FLOAT_EQ(m_xGroup.GetTotalWeight(), 0.375f);
    EXPECT_FALSE(m_xGroup.IsUsingSubsetOfBones()); // the null uses all bones

    Tolva_AnimationController_Group xShared(79, kuActive | Tolva_AnimationController_Group::kuFlagSharedStore, 0,
                                            &m_xGroup);
    EXPECT_EQ(xShared.GetTweenStore(), m_xGroup.GetTweenStore());
    Tolva_TestPoseLeaf* pxC = Leaf(3);
    Tolva_TestPoseLeaf* pxD = Leaf(2);
    ASSERT_TRUE(xShared.AddChildController(*pxC, nullptr));
    ASSERT_TRUE(xShared.AddChildController(*pxD, new Tolva_AnimationBlend(0.5f)));
    ASSERT_TRUE(xShared.AddChildController(*new Tolva_AnimationController_Null(1, kuActive, 1, false),
                                           new Tolva_AnimationBlend(0.5f)));
    xShared.UpdateTimers(0.0f);
    EXPECT_FLOAT_EQ(pxD->GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(pxC->GetWeight(), 0.25f);
    EXPECT_EQ(xShared.GetTotalWeight(), 1.0f);

    pxD->m_bReady = true;
    xShared.UpdateTimers(0.0f);
    EXPECT_EQ(Keys(xShared), (std::vector<unsigned int>{3, 1}));
}

// Coverage sums what the chain mixes with: each blend's weight times its
// distance fade (here half faded: the instance at the camera, range -1 to 1).
TEST_F(Tolva_AnimationController_GroupTest, CoverageUsesTheFadedWeight)
{
    Tolva_TestSkin xSkin(2);
    Tolva_Animation xAnimation(&xSkin);
    Tolva_Camera::SetPosition(Tolva_Vector_3{0.0f, 0.0f, 0.0f});
    Tolva_TestPoseLeaf* pxA = Leaf(3);
    pxA->m_fWeightScale = 0.5f;
    Tolva_TestPoseLeaf* pxB = Leaf(2);
    pxA->SetAnimation(&xAnimation);
    pxB->SetAnimation(&xAnimation);
    auto* pxBlend = new Tolva_AnimationBlend(1.0f);
    pxBlend->SetLODRange(-1.0f, 1.0f);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxA, nullptr));
    ASSERT_TRUE(m_xGroup.AddChildController(*pxB, pxBlend));
    m_xGroup.UpdateTimers(0.0f);
    EXPECT_FLOAT_EQ(pxBlend->GetEffectiveWeight(), 0.5f);
    EXPECT_FLOAT_EQ(m_xGroup.GetTotalWeight(), 0.75f); // 0.5 * (1 - 0.5) + 0.5
    EXPECT_FLOAT_EQ(pxB->GetWeight(), 1.0f / 0.75f);
}

// Mixing at the top: the first contributor writes at full weight, the next
// over it by its blend; bones past the computed range come from the rest
// pose; an empty group leaves every requested bone at rest.
TEST_F(Tolva_AnimationController_GroupTest, MixingAtTheTop)
{
    Tolva_TestSkin xSkin(4);
    Tolva_TestPoseLeaf* pxA = Leaf(2, 10.0f);
    Tolva_TestPoseLeaf* pxB = Leaf(1, 30.0f);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxA, nullptr));
    auto* pxAdditive = new Tolva_AnimationBlend(0.5f, Tolva_AnimationBlend::kuFlagAdditive);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxB, pxAdditive));
    pxB->m_bDelta = true;
    pxB->m_xSample.m_afPosition[0] = 4.0f;
    m_xGroup.UpdateTimers(0.0f);
    EXPECT_EQ(m_xGroup.TweenBoneData(xSkin, 0, 1, 3, 1.0f, false, nullptr), 2u);
    ASSERT_EQ(pxB->m_axCalls.size(), 1u);
    EXPECT_FLOAT_EQ(pxA->m_axCalls[0].fWeight, 1.0f);
    EXPECT_FALSE(pxA->m_axCalls[0].bAdditive);
    EXPECT_FLOAT_EQ(pxB->m_axCalls[0].fWeight, 0.5f);
    EXPECT_TRUE(pxB->m_axCalls[0].bAdditive);
    Tolva_Hierarchy_Tween const& rxStore = *m_xGroup.GetTweenStore();
    EXPECT_FLOAT_EQ(rxStore.GetBoneData()[0].m_afPosition[0], 12.0f); // 10 + half of a delta of 4
    EXPECT_FLOAT_EQ(rxStore.GetBoneData()[3].m_afPosition[0], 3.0f);  // rest
    EXPECT_NE(rxStore.GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID, 0);
    EXPECT_FALSE(m_xGroup.AreAllBonesUsingDeltas());

    Tolva_AnimationController_Group xEmpty(80, kuActive, 0, nullptr);
    xEmpty.UpdateTimers(0.0f);
    EXPECT_EQ(xEmpty.TweenBoneData(xSkin, 0, 3, 3, 1.0f, false, nullptr), 0u);
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_TRUE(xEmpty.GetTweenStore()->IsBoneValid(u));
        EXPECT_FLOAT_EQ(xEmpty.GetTweenStore()->GetBoneData()[u].m_afPosition[0], static_cast<float>(u));
    }
}

// A nested group mixes its children into its own store and merges that into
// its parent's with the weight it was called with.
TEST_F(Tolva_AnimationController_GroupTest, NestedGroupsMerge)
{
    Tolva_TestSkin xSkin(2);
    ASSERT_TRUE(m_xGroup.AddChildController(*Leaf(2, 10.0f), nullptr));
    auto* pxNested = new Tolva_AnimationController_Group(81, kuActive, 1, &m_xGroup);
    ASSERT_TRUE(m_xGroup.AddChildController(*pxNested, new Tolva_AnimationBlend(0.25f)));
    Tolva_TestPoseLeaf* pxInner = Leaf(1, 30.0f);
    pxInner->m_afVelocity[0] = 8.0f;
    ASSERT_TRUE(pxNested->AddChildController(*pxInner, nullptr));
    m_xGroup.UpdateTimers(0.0f);
    EXPECT_EQ(m_xGroup.TweenBoneData(xSkin, 0, 1, 1, 1.0f, false, nullptr), 2u);
    EXPECT_FLOAT_EQ(pxInner->m_axCalls[0].fWeight, 1.0f);
    EXPECT_FLOAT_EQ(pxNested->GetTweenStore()->GetBoneData()[1].m_afPosition[0], 30.0f);
    EXPECT_FLOAT_EQ(m_xGroup.GetTweenStore()->GetBoneData()[1].m_afPosition[0], 15.0f);

    // Velocity: the outer leaf has none, the nested one's is merged at 0.25.
    m_xGroup.GetTweenStore()->SetBoneDelta(0, false);
    m_xGroup.TweenVelocity(xSkin, 1.0f, false, false, nullptr);
    Tolva_Vector_3 xVelocity;
    ASSERT_TRUE(m_xGroup.GetVelocity(xVelocity));
    EXPECT_FLOAT_EQ(xVelocity.x, 2.0f);
    float fSpeed = 0.0f;
    EXPECT_FALSE(m_xGroup.GetAngularVelocity(xVelocity, fSpeed));

    // Deactivating drops the store unless the group keeps it.
    pxNested->Deactivate();
    EXPECT_EQ(pxNested->GetTweenStore()->GetNumBones(), 0u);
    EXPECT_FALSE(pxNested->IsActive());
}
} // namespace tolva_animationcontroller_group_test
