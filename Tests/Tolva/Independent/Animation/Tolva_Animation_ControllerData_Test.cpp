/*
 * Checks the per-instance store of animation controllers: a root group that holds the blend chain,
 * plus one id table for each kind of controller. Creating a controller enters it in its kind's
 * table and links it into a group, the root when no group is given; destroying it undoes both.
 * Evaluation runs in steps tied together by version numbers: UpdateTimers raises the bone-data
 * version, and UpdateBones and UpdateVelocities then catch up with it. Tests that expect fresh
 * bones must therefore run the timers first. Recording leaves placed on the root show which bones
 * were asked for.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_animation_controllerdata_test
{
using Data = Tolva_Animation_ControllerData;
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;
// Clips are named by hash, so this finds the clip that SetUp registers as "run".
unsigned int const kuRun = Tolva_GetHashID("run");

// Members are constructed before SetUp and destroyed after TearDown, so the instance must be able
// to start and end while the systems are not running.
class Tolva_Animation_ControllerDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        ASSERT_TRUE(Tolva_Animation_System::NewAnimation("run", pxClip));
    }
    // Shuts down in the reverse order of SetUp, with the chunk handlers unregistered before the
    // resource system goes.
    void TearDown() override
    {
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    Data& ControllerData() { return m_xAnimation.GetControllerData(); }
    // A recording leaf on the root.
    Tolva_TestPoseLeaf* AddLeaf(unsigned int uKey)
    {
        // The leaf goes straight into the root's chain rather than through a Create call. The root
        // owns it, so the returned pointer is only borrowed.
        auto* pxLeaf = new Tolva_TestPoseLeaf(uKey, kuActive, uKey, Tolva_Hierarchy_TweenStore_BoneData{});
        EXPECT_TRUE(ControllerData().GetRootGroup()->AddChildController(*pxLeaf, new Tolva_AnimationBlend(1.0f)));
        return pxLeaf;
    }

    // Eight bones make 7 the last bone index in the tests below. The skin is declared first
    // because the instance points at it.
    Tolva_TestSkin m_xSkin{8};
    Tolva_Animation m_xAnimation{&m_xSkin};
};

// The root: "Root" hashed, active and keeping its store, key 0x4000, not in
// the group table; versions start at 1, 0 and 0.
TEST_F(Tolva_Animation_ControllerDataTest, RootAndStartingState)
{
    Tolva_AnimationController_Group const* pxRoot = ControllerData().GetRootGroup();
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_EQ(pxRoot->GetID(), Tolva_GetHashID("Root"));
    // The literal pins the hash value itself, which the comparison above cannot do: a changed hash
    // function would alter both of its sides alike.
    EXPECT_EQ(pxRoot->GetID(), 3506402u);
    EXPECT_EQ(pxRoot->GetControllerFlags(), 0x20001u);
    EXPECT_EQ(pxRoot->GetOrderKey(), 0x4000u);
    EXPECT_EQ(pxRoot->GetAnimation(), &m_xAnimation);
    // The root is reached through GetRootGroup, not by looking up its id.
    EXPECT_EQ(ControllerData().FindControllerGroup(pxRoot->GetID()), nullptr);
    // The instance already has its root from construction, so a second one is refused.
    EXPECT_FALSE(ControllerData().CreateRootGroup(&m_xAnimation));
    EXPECT_EQ(ControllerData().GetBoneDataVersion(), 1u);
    EXPECT_EQ(ControllerData().GetBonesUpdatedVersion(), 0u);
    EXPECT_EQ(ControllerData().GetVelocitiesVersion(), 0u);
}

// Automatic ids start from the clip hash (0xC1FF0752 for hash 0) and take the
// next free one; explicit ids must be non-zero and free in their kind's table
// only; a refused creation takes no blend.
TEST_F(Tolva_Animation_ControllerDataTest, IdsPerKind)
{
    auto* pxFirst = ControllerData().CreateControllerAnimation(kuActive, 0, kuRun, nullptr, nullptr, &m_xAnimation);
    // The first controller may come without a blend because the root is empty. This one needs a
    // blend: without it, the new child would replace the chain and destroy pxFirst.
    auto* pxSecond =
        ControllerData().CreateControllerAnimation(kuActive, 0, kuRun, new Tolva_AnimationBlend(1.0f), nullptr, &m_xAnimation);
    ASSERT_NE(pxFirst, nullptr);
    ASSERT_NE(pxSecond, nullptr);
    EXPECT_EQ(pxFirst->GetID(), kuRun);
    EXPECT_EQ(pxSecond->GetID(), kuRun + 1);
    // The form without an id argument adds the automatic flag itself, as only kuActive was passed.
    EXPECT_EQ(pxSecond->GetControllerFlags(), kuActive | Tolva_AnimationController::kuFlagAutomaticID);
    auto* pxNoClip = ControllerData().CreateControllerAnimation(0, 0, 0, new Tolva_AnimationBlend(1.0f), nullptr, &m_xAnimation);
    ASSERT_NE(pxNoClip, nullptr);
    EXPECT_EQ(pxNoClip->GetID(), 0xC1FF0752u);
    EXPECT_EQ(ControllerData().GetNumControllers(), 3u);

    // Wrapping past the top skips 0.
    ASSERT_NE(ControllerData().CreateControllerAnimation(0xFFFFFFFFu, 0, 0, 0, new Tolva_AnimationBlend(1.0f), nullptr,
                                                         &m_xAnimation), nullptr);
    // With the automatic flag the given id is just where the search starts. 0xFFFFFFFF is taken,
    // adding one wraps to 0, which is skipped, and 1 is free.
    auto* pxWrapped = ControllerData().CreateControllerAnimation(
        0xFFFFFFFFu, Tolva_AnimationController::kuFlagAutomaticID, 0, 0, new Tolva_AnimationBlend(1.0f), nullptr, &m_xAnimation);
    ASSERT_NE(pxWrapped, nullptr);
    EXPECT_EQ(pxWrapped->GetID(), 1u);

    // This blend lives on the stack, so a refused creation that deleted or kept it would corrupt
    // the test.
    Tolva_AnimationBlend xNotTaken(0.5f);
    // Three refusals follow: id 0, an id already used by an animation, and a clip hash that is not
    // registered. Hash 0 is different: it was accepted above as a controller without a clip.
    EXPECT_EQ(ControllerData().CreateControllerAnimation(0, 0, 0, kuRun, &xNotTaken, nullptr, &m_xAnimation), nullptr);
    EXPECT_EQ(ControllerData().CreateControllerAnimation(kuRun, 0, 0, kuRun, &xNotTaken, nullptr, &m_xAnimation), nullptr);
    EXPECT_EQ(ControllerData().CreateControllerAnimation(5, 0, 0, Tolva_GetHashID("missing"), &xNotTaken, nullptr,
                                                         &m_xAnimation), nullptr);
    EXPECT_EQ(xNotTaken.GetNextController(), nullptr);

    // Another kind may hold the same id.
    auto* pxNull = ControllerData().CreateControllerNull(kuRun, kuActive, 0, false, new Tolva_AnimationBlend(1.0f),
                                                        nullptr, &m_xAnimation);
    ASSERT_NE(pxNull, nullptr);
    EXPECT_EQ(ControllerData().FindControllerNull(kuRun), pxNull);
    EXPECT_EQ(ControllerData().FindControllerAnimation(kuRun), pxFirst);
    // The null table now holds this id too, so a second null with it is refused.
    EXPECT_EQ(ControllerData().CreateControllerNull(kuRun, kuActive, 0, false, &xNotTaken, nullptr, &m_xAnimation),
              nullptr);
    auto* pxModifier = ControllerData().CreateControllerPoseModifier(kuRun, kuActive, 0, 7, new Tolva_AnimationBlend(1.0f),
                                                                    nullptr, &m_xAnimation);
    ASSERT_NE(pxModifier, nullptr);
    EXPECT_EQ(pxModifier->GetTemplateHash(), 7u);
}

// Destroying by id looks in the group table first; a group takes its
// children (and their table entries) with it; a moved id follows.
TEST_F(Tolva_Animation_ControllerDataTest, DestroyAndRenumber)
{
    auto* pxGroup = ControllerData().CreateControllerGroup(40, kuActive, 2, new Tolva_AnimationBlend(1.0f), nullptr,
                                                          &m_xAnimation);
    ASSERT_NE(pxGroup, nullptr);
    auto* pxInGroup = ControllerData().CreateControllerAnimation(41, kuActive, 1, kuRun, nullptr, pxGroup, &m_xAnimation);
    ASSERT_NE(pxInGroup, nullptr);
    EXPECT_EQ(pxInGroup->GetParentID(), 40u);
    // This animation shares id 40 with the group, which is allowed across kinds. Its blend keeps
    // the group in the root's chain, and its lower key places it after the group.
    auto* pxOnRoot = ControllerData().CreateControllerAnimation(40, kuActive, 1, kuRun, new Tolva_AnimationBlend(1.0f),
                                                               nullptr, &m_xAnimation);
    ASSERT_NE(pxOnRoot, nullptr);

    EXPECT_TRUE(ControllerData().SetControllerAnimationID(41, 42));
    EXPECT_EQ(pxInGroup->GetID(), 42u);
    EXPECT_EQ(ControllerData().FindControllerAnimation(41), nullptr);
    // The old id left the table with the renumbering, so there is nothing to move.
    EXPECT_FALSE(ControllerData().SetControllerAnimationID(41, 43));
    // Id 40 is held by the animation on the root, so the move is refused and 42 stays as it is.
    EXPECT_FALSE(ControllerData().SetControllerAnimationID(42, 40));

    // The same call is made three times: the first removes the group and its child 42, the second
    // finds the animation, and the third finds nothing.
    EXPECT_TRUE(ControllerData().DestroyController(40)); // the group, not the animation
    EXPECT_EQ(ControllerData().FindControllerGroup(40), nullptr);
    EXPECT_EQ(ControllerData().FindControllerAnimation(42), nullptr);
    EXPECT_EQ(ControllerData().FindControllerAnimation(40), pxOnRoot);
    EXPECT_TRUE(ControllerData().DestroyController(40));
    EXPECT_FALSE(ControllerData().DestroyController(40));
    EXPECT_EQ(ControllerData().GetNumControllers(), 0u);
    EXPECT_EQ(ControllerData().GetRootGroup()->GetNumChildren(), 0u);
}

// Traversals stop when the function answers false.
TEST_F(Tolva_Animation_ControllerDataTest, TraversalsStopOnFalse)
{
    for (unsigned int uID = 1; uID <= 3; ++uID)
        ASSERT_NE(ControllerData().CreateControllerAnimation(uID, kuActive, 0, kuRun, new Tolva_AnimationBlend(1.0f),
                                                             nullptr, &m_xAnimation), nullptr);
    std::vector<unsigned int> auSeen;
    ControllerData().TraverseControllerAnimations(
        [](unsigned int uID, Tolva_AnimationController_Animation*, void* pvUser) {
            // The lambda captures nothing, so the vector reaches it through the user pointer. Id 2
            // is recorded before the function answers false, which is why it is in the result and
            // 3 is not.
            static_cast<std::vector<unsigned int>*>(pvUser)->push_back(uID);
            return uID != 2;
        },
        &auSeen);
    EXPECT_EQ(auSeen, (std::vector<unsigned int>{1, 2})); // bucket order
}

// Timer updates raise the bone-data version only with an active root; bones
// are computed once per version, and how many depends on the level.
TEST_F(Tolva_Animation_ControllerDataTest, BoneUpdatesFollowVersionsAndLevels)
{
    Tolva_TestPoseLeaf* pxLeaf = AddLeaf(1);
    // No timer update is needed here: the bone-data version starts at 1 and the updated version at
    // 0, so the bones count as out of date.
    ControllerData().UpdateBones(&m_xAnimation, Data::LOD_ALL);
    ASSERT_EQ(pxLeaf->m_axCalls.size(), 1u);
    // UpdateBones starts at bone 1; bone 0 has its own call, UpdateZerothBone.
    EXPECT_EQ(pxLeaf->m_axCalls[0].uFirst, 1u);
    EXPECT_EQ(pxLeaf->m_axCalls[0].uLastComputed, 7u);
    ControllerData().UpdateBones(&m_xAnimation, Data::LOD_ALL);
    EXPECT_EQ(pxLeaf->m_axCalls.size(), 1u) << "same version";

    // Three distance bands with falling bone limits. The cases below reach the last one, whose
    // limit of 2 comes back as the last computed bone.
    m_xSkin.SetBoneLODLevel(0, {10.0f, 6});
    m_xSkin.SetBoneLODLevel(1, {20.0f, 4});
    m_xSkin.SetBoneLODLevel(2, {100.0f, 2});
    // With the camera at the origin, the x of the sphere centre is the viewing distance.
    Tolva_Camera::SetPosition(Tolva_Vector_3{0.0f, 0.0f, 0.0f});
    struct Case
    {
        Data::Tolva_AnimationLODLevel eLevel;
        float fDistance;
        unsigned int uLastComputed;
    };
    // LOD_ALL ignores a distance of 10,000 and LOD_BAND_2 ignores a distance of 0. LOD_DISTANCE
    // follows the distance: all bones at 0, and the last band at 10,000, which is past 100.
    Case const axCases[] = {
        {Data::LOD_ALL, 1e4f, 7}, {Data::LOD_BAND_2, 0.0f, 2}, {Data::LOD_DISTANCE, 0.0f, 7}, {Data::LOD_DISTANCE, 1e4f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        m_xAnimation.m_xBoundingSphereCentre = Tolva_Vector_3{rxCase.fDistance, 0.0f, 0.0f};
        unsigned int const uVersion = ControllerData().GetBoneDataVersion();
        // Raises the version so that UpdateBones computes again. Without it the leaf would get no
        // new call, and back() would still show the previous case.
        ControllerData().UpdateTimers(&m_xAnimation, 0.1f);
        EXPECT_EQ(ControllerData().GetBoneDataVersion(), uVersion + 1);
        ControllerData().UpdateBones(&m_xAnimation, rxCase.eLevel);
        EXPECT_EQ(pxLeaf->m_axCalls.back().uLastComputed, rxCase.uLastComputed) << rxCase.eLevel << " " << rxCase.fDistance;
        // The requested range stays whole at each level; only the computed part shrinks. The
        // leaf's pose has x = 0 and bone 7 rests at x = 7, which tells the two sources apart
        // below.
        EXPECT_EQ(pxLeaf->m_axCalls.back().uLastRequested, 7u);
        EXPECT_EQ(ControllerData().GetBonesUpdatedVersion(), ControllerData().GetBoneDataVersion());
        // Bones past the computed ones hold the rest pose.
        EXPECT_FLOAT_EQ(ControllerData().GetRootGroup()->GetTweenStore()->GetBoneData()[7].m_afPosition[0],
                        rxCase.uLastComputed == 7 ? 0.0f : 7.0f);
    }

    // The leaf is asked for bone 0 even though UpdateBones has already caught up with this
    // version.
    ControllerData().UpdateZerothBone(&m_xAnimation);
    EXPECT_EQ(pxLeaf->m_axCalls.back().uLastComputed, 0u);
    ControllerData().UpdateVelocities(&m_xAnimation);
    EXPECT_EQ(ControllerData().GetVelocitiesVersion(), ControllerData().GetBoneDataVersion());

    ControllerData().GetRootGroup()->Deactivate();
    unsigned int const uVersion = ControllerData().GetBoneDataVersion();
    ControllerData().UpdateTimers(&m_xAnimation, 0.1f);
    EXPECT_EQ(ControllerData().GetBoneDataVersion(), uVersion);
    ControllerData().UpdateAnimFlags();
    EXPECT_EQ(ControllerData().GetFlagsForLastFrame(), 0u);
}

// A controller marked by a destroy message is removed by its group's next
// timer update, and its id leaves the table.
TEST_F(Tolva_Animation_ControllerDataTest, MarkedControllersGoOneUpdateLater)
{
    // A has the higher key, so it comes first in the chain, and only A carries the destroyable
    // flag.
    auto* pxA = ControllerData().CreateControllerAnimation(1, kuActive | Tolva_AnimationController::kuFlagDestroyable, 2,
                                                          kuRun, nullptr, nullptr, &m_xAnimation);
    auto* pxB = ControllerData().CreateControllerAnimation(2, kuActive, 1, kuRun, new Tolva_AnimationBlend(1.0f), nullptr,
                                                          &m_xAnimation);
    ASSERT_NE(pxA, nullptr);
    ASSERT_NE(pxB, nullptr);
    // Passing B as the payload stops the message before B, so only A receives it, and the true
    // result is A's answer.
    EXPECT_TRUE(ControllerData().GetRootGroup()->HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, pxB));
    EXPECT_FALSE(pxB->IsFinished());
    // A candidate in the first update, ready (and destroyed) in the next.
    ControllerData().UpdateTimers(&m_xAnimation, 0.1f);
    EXPECT_EQ(ControllerData().FindControllerAnimation(1), pxA);
    // This update deletes A, so pxA must not be used afterwards; the check looks the id up
    // instead.
    ControllerData().UpdateTimers(&m_xAnimation, 0.1f);
    EXPECT_EQ(ControllerData().FindControllerAnimation(1), nullptr);
    EXPECT_EQ(ControllerData().GetRootGroup()->GetFirstChild(), pxB);
    // B is now the only child, so the blend that joined it to A is gone.
    EXPECT_EQ(pxB->GetBlend(), nullptr);
}

// A group copied onto another instance keeps its id, flags, key and store.
TEST_F(Tolva_Animation_ControllerDataTest, GroupDuplicatesOntoAnotherInstance)
{
    auto* pxGroup = ControllerData().CreateControllerGroup(40, kuActive, 2, nullptr, nullptr, &m_xAnimation);
    ASSERT_NE(pxGroup, nullptr);
    int iUser = 0;
    pxGroup->SetUserPointer(&iUser);
    // Three bones differ from the other instance's eight-bone skin, so the count checked at the
    // end must come from the source store.
    ASSERT_TRUE(pxGroup->GetTweenStore()->SetNumberOfBones(3));
    Tolva_TestSkin xSkin(8);
    Tolva_Animation xOther(&xSkin);
    auto* pxCopy = static_cast<Tolva_AnimationController_Group*>(pxGroup->Duplicate(&xOther));
    ASSERT_NE(pxCopy, nullptr);
    // Each instance has its own tables, so id 40 is free on the other one and the copy can keep
    // it.
    EXPECT_EQ(xOther.GetControllerData().FindControllerGroup(40), pxCopy);
    // No group was named for the copy, and it ends up under the other instance's root.
    EXPECT_EQ(pxCopy->GetParentID(), Data::kuRootID);
    EXPECT_EQ(pxCopy->GetOrderKey(), 2u);
    EXPECT_EQ(pxCopy->GetUserPointer(), &iUser);
    EXPECT_EQ(pxCopy->GetTweenStore()->GetNumBones(), 3u);
}
} // namespace tolva_animation_controllerdata_test
