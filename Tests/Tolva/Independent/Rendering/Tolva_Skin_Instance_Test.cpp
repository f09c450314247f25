#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tolva_skin_instance_test
{
unsigned int const kuSkinA = Tolva_GetHashID("skin_a");
unsigned int const kuSkinB = Tolva_GetHashID("skin_b");
unsigned int const kuIdle = Tolva_GetHashID("idle");
unsigned int const kuRun = Tolva_GetHashID("run");
unsigned int const kuMissing = Tolva_GetHashID("missing");

class Tolva_Skin_InstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_Shadow_System::Reset();
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        ASSERT_TRUE(Tolva_Animation_System::NewSkin("skin_a", pxSkin));
        ASSERT_TRUE(Tolva_Animation_System::NewSkin("skin_b", pxSkin));
        ASSERT_TRUE(Tolva_Animation_System::NewAnimation("idle", pxClip));
        ASSERT_TRUE(Tolva_Animation_System::NewAnimation("run", pxClip));
    }
    void TearDown() override
    {
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuAnimationSwitch, true);
        Tolva_Animation_System::Test_Reset();
        Tolva_Shadow_System::Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // An instance showing skin A and playing idle.
    void Start(Tolva_Skin_Instance& rxInstance)
    {
        rxInstance.SetSkinAndAnimID(kuSkinA, kuIdle, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
        ASSERT_NE(rxInstance.GetAnimation(), nullptr);
        // A shadow needs a body: casters without a sphere are not taken.
        rxInstance.GetAnimation()->m_fBoundingSphereRadius = 1.0f;
    }
    static float Weight(Tolva_Skin_Instance const& rxInstance)
    {
        Tolva_AnimationController_Animation const* pxController = rxInstance.GetCurrentAnimController();
        if (!pxController)
            return -1.0f;
        // The first child of its group has no blend: nothing lies under it.
        return pxController->GetBlend() ? pxController->GetBlend()->GetWeight() : 1.0f;
    }
};

// Tint and render-list flags by instance flags: a fresh instance (0x20) tints
// black under 0x1 until a colour is stored and 0x20 cleared; 0x80 tints grey
// alone; shadow bits and 0x2000000 pass on.
TEST_F(Tolva_Skin_InstanceTest, RenderTintsAndPassesFlagsOn)
{
    struct Case
    {
        uint32_t uFlags;
        bool bTinted;
        float afRGB[3];
        uint32_t uRenderFlags;
    };
    Case const axCases[] = {
        {0x20, false, {}, 0},
        {0x20 | 0x1, true, {0.0f, 0.0f, 0.0f}, 0x4000000},
        {0x1, true, {1.0f, 128.0f / 255.0f, 64.0f / 255.0f}, 0x4000000},
        {0x80, true, {0.5f, 0.5f, 0.5f}, 0x4000000},
        {0x80 | 0x20 | 0x1, true, {0.5f, 0.5f, 0.5f}, 0x4000000},
        {0x2 | 0x4 | 0x2000000 | 0x10, false, {}, 0x40000000 | 0x20000000 | 0x2000000},
    };
    Tolva_Skin_Instance xFresh;
    EXPECT_EQ(xFresh.GetRenderFlags(), 0x20u);
    EXPECT_EQ(xFresh.GetAlpha(), 1.0f);
    for (Case const& rxCase : axCases)
    {
        Tolva_Skin_Instance xInstance;
        Start(xInstance);
        xInstance.SetColour(0xAAFF8040); // the top byte is not read
        xInstance.SetRenderFlags(rxCase.uFlags);
        xInstance.GetAnimation()->SetRGB(7.0f, 7.0f, 7.0f, false);
        Tolva_Animation_System::Test_Reset();
        xInstance.Render();
        ASSERT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u) << std::hex << rxCase.uFlags;
        EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(0), xInstance.GetAnimation());
        EXPECT_EQ(Tolva_Animation_System::GetRenderListFlags(0), rxCase.uRenderFlags) << std::hex << rxCase.uFlags;
        float const* pfRGB = xInstance.GetAnimation()->GetRGB();
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(pfRGB[c], rxCase.bTinted ? rxCase.afRGB[c] : 7.0f) << std::hex << rxCase.uFlags;
    }

    Tolva_Skin_Instance xInstance;
    Start(xInstance);
    Tolva_Animation_System::Test_Reset();
    Tolva_Render::SetSystemEnabled(Tolva_Render::kuAnimationSwitch, false);
    xInstance.Render();
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);
}

// Shadow flags by instance flags: 0x2 alone still reaches the cascades (it
// only leaves the light shadows), 0x4 leaves the cascades, both together
// register nothing.
TEST_F(Tolva_Skin_InstanceTest, RenderShadowRegistersWithShadowFlags)
{
    struct Case
    {
        uint32_t uFlags;
        bool bLights;
        bool bCascades;
    };
    Case const axCases[] = {
        {0x20, true, true}, {0x2, false, true}, {0x4, true, false}, {0x2 | 0x4, false, false},
    };
    Tolva_Photon xSun;
    for (Case const& rxCase : axCases)
    {
        Tolva_Skin_Instance xInstance;
        Start(xInstance);
        xInstance.SetRenderFlags(rxCase.uFlags);
        Tolva_Shadow_System::Reset();
        Tolva_CSM::Test_Reset();
        Tolva_CSMTestAccess::SetActiveSun(&xSun);
        xInstance.RenderShadow();
        ASSERT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), rxCase.bLights ? 1u : 0u) << rxCase.uFlags;
        if (rxCase.bLights)
        {
            EXPECT_EQ(Tolva_Shadow_System::GetShadowCaster(0)->m_pxAnimation, xInstance.GetAnimation());
        }
        EXPECT_EQ(Tolva_CSM::GetNumObjectShadows(), rxCase.bCascades ? 1u : 0u) << rxCase.uFlags;
        Tolva_CSM::Test_Reset();
    }
}

// Starting skins and clips: a new skin switches at once, the same skin and
// clip start nothing, another clip on the same skin blends over 0.2 s, a
// swapped skin switches at once, skin 0 destroys the animation.
TEST_F(Tolva_Skin_InstanceTest, SetSkinAndAnimIDStartsClips)
{
    Tolva_Skin_Instance xInstance;
    xInstance.SetSkinAndAnimID(kuSkinA, kuIdle, 0x100, 0.5f, Tolva_Vector_3{1.0f, 2.0f, 3.0f}, Tolva_Matrix_3x3{});
    ASSERT_NE(xInstance.GetAnimation(), nullptr);
    Tolva_Animation const& rxAnimation = *xInstance.GetAnimation();
    EXPECT_EQ(xInstance.GetSkinHashID(), kuSkinA);
    EXPECT_EQ(rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3][2], 3.0f);
    Tolva_AnimationController_Animation const* pxFirst = xInstance.GetCurrentAnimController();
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(xInstance.GetCurrentHierarchyAnimID(), kuIdle);
    EXPECT_EQ(xInstance.GetAnimFlags(), 0x109u | 0x4u); // with the automatic-id flag
    // A negative delay starts the clip that far in at once (a clip of no
    // length stays at its start); playing is requested for the next update.
    EXPECT_EQ(pxFirst->GetTimeDelay(), 0.0f);
    EXPECT_EQ(pxFirst->GetParametricTimer(), 0.0f);
    EXPECT_EQ(pxFirst->GetPendingState(), 2);
    EXPECT_EQ(Weight(xInstance), 1.0f);
    EXPECT_FALSE(xInstance.HasAnimFinished());

    uint32_t const uFirstID = xInstance.GetCurrentController();
    unsigned int const uControllers = rxAnimation.GetControllerData().GetNumControllers();
    xInstance.SetSkinAndAnimID(kuSkinA, kuIdle, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_EQ(xInstance.GetCurrentController(), uFirstID);
    EXPECT_EQ(rxAnimation.GetControllerData().GetNumControllers(), uControllers);

    xInstance.SetSkinAndAnimID(kuSkinA, kuRun, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_NE(xInstance.GetCurrentController(), uFirstID);
    EXPECT_EQ(xInstance.GetCurrentHierarchyAnimID(), kuRun);
    EXPECT_EQ(Weight(xInstance), 0.0f);
    ASSERT_NE(xInstance.GetCurrentAnimController()->GetBlend(), nullptr);

    // A clip that cannot start keeps the controller on an unchanged skin.
    uint32_t const uRunID = xInstance.GetCurrentController();
    xInstance.SetSkinAndAnimID(kuSkinA, kuMissing, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_EQ(xInstance.GetCurrentController(), uRunID);

    xInstance.SetSkinAndAnimID(kuSkinB, kuIdle, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_EQ(xInstance.GetAnimation(), &rxAnimation);
    EXPECT_EQ(xInstance.GetSkinHashID(), kuSkinB);
    EXPECT_EQ(xInstance.GetCurrentHierarchyAnimID(), kuIdle);
    EXPECT_EQ(Weight(xInstance), 1.0f);

    xInstance.SetSkinAndAnimID(0, kuIdle, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_EQ(xInstance.GetAnimation(), nullptr);
    EXPECT_EQ(xInstance.GetSkinHashID(), 0u);
    EXPECT_EQ(xInstance.GetCurrentController(), 0u);
    EXPECT_TRUE(xInstance.HasAnimFinished());

    xInstance.SetSkinAndAnimID(kuMissing, kuIdle, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    EXPECT_EQ(xInstance.GetAnimation(), nullptr);
    xInstance.SetSkinAndAnimID(kuSkinA, 0, 0, 0.0f, Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    ASSERT_NE(xInstance.GetAnimation(), nullptr);
    EXPECT_EQ(xInstance.GetCurrentController(), 0u);
}

// Blend times: below 0.00001 either way the new clip is in at once.
TEST_F(Tolva_Skin_InstanceTest, ChangeAnimationBlendsOrSwitches)
{
    struct Case
    {
        float fBlend;
        float fWeight;
    };
    Case const axCases[] = {{0.000005f, 1.0f}, {-0.000005f, 1.0f}, {0.0f, 1.0f}, {0.00002f, 0.0f}, {0.3f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Skin_Instance xInstance;
        Start(xInstance);
        xInstance.ChangeAnimation(kuRun, 0x40, rxCase.fBlend);
        EXPECT_EQ(xInstance.GetCurrentHierarchyAnimID(), kuRun) << rxCase.fBlend;
        EXPECT_EQ(xInstance.GetAnimFlags(), 0x4Du) << rxCase.fBlend;
        EXPECT_EQ(xInstance.GetCurrentAnimController()->GetPendingState(), 2) << rxCase.fBlend;
        EXPECT_EQ(Weight(xInstance), rxCase.fWeight) << rxCase.fBlend;
    }
    Tolva_Skin_Instance xInstance;
    Start(xInstance);
    xInstance.ChangeAnimation(kuMissing, 0, 0.2f);
    EXPECT_EQ(xInstance.GetCurrentController(), 0u);
    EXPECT_TRUE(xInstance.HasAnimFinished());
}

// Fraction ranges: a range that runs backwards is mirrored (0.8 to 0.2 runs
// from 0.2 to 0.8 reversed); caller flag 0x2 drops 0x8, 0x10000 keeps the
// controller's own target.
TEST_F(Tolva_Skin_InstanceTest, ChangeAnimationPlaysFractionRanges)
{
    struct Case
    {
        int iFlags;
        float fStart, fEnd;
        uint32_t uControllerFlags;
        float fTimer, fTarget;
    };
    Case const axCases[] = {
        {0, 0.8f, 0.2f, 0x3000D, 0.2f, 0.8f},
        {0, 0.2f, 0.8f, 0x1000D, 0.2f, 0.8f},
        {0x2, 0.25f, 0.5f, 0x10007, 0.25f, 0.5f},
        {0x10000, 0.9f, 0.3f, 0x3000D, 0.1f, 1.0f},
        {0, 0.5f, 0.5f, 0x1000D, 0.5f, 0.5f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Skin_Instance xInstance;
        Start(xInstance);
        xInstance.ChangeAnimation(kuRun, rxCase.iFlags, 0.0f, rxCase.fStart, rxCase.fEnd);
        Tolva_AnimationController_Animation const* pxController = xInstance.GetCurrentAnimController();
        ASSERT_NE(pxController, nullptr);
        EXPECT_EQ(pxController->GetFlags(), rxCase.uControllerFlags) << rxCase.fStart << " " << rxCase.fEnd;
        EXPECT_FLOAT_EQ(pxController->GetParametricTimer(), rxCase.fTimer) << rxCase.fStart;
        // The jump to the start raises nothing: the previous played position jumps too.
        EXPECT_FLOAT_EQ(pxController->GetPreviousAnimPlayed(), pxController->GetAnimPlayed()) << rxCase.fStart;
        EXPECT_EQ(pxController->HasTarget(), !(rxCase.iFlags & 0x10000)) << rxCase.fStart;
        if (pxController->HasTarget())
        {
            EXPECT_FLOAT_EQ(pxController->GetParametricTargetTime(), rxCase.fTarget) << rxCase.fStart;
        }
        EXPECT_EQ(pxController->GetPendingState(), 2);
    }
}

// Without an animation every operation does nothing and every getter
// answers its neutral value; a controller that is gone does the same.
TEST_F(Tolva_Skin_InstanceTest, NeutralWithoutAnimationOrController)
{
    Tolva_Skin_Instance xEmpty;
    xEmpty.ChangeAnimation(kuRun, 0, 0.0f);
    xEmpty.ChangeAnimation(kuRun, 0, 0.0f, 0.2f, 0.8f);
    xEmpty.SetSkinID(kuSkinA, 0);
    xEmpty.SetNewPosAndOri(Tolva_Vector_3{}, Tolva_Matrix_3x3{});
    xEmpty.SetAnimEndTime(0.5f);
    xEmpty.SetTextureAnimSequence(3);
    xEmpty.SetTextureAnimSpeed(2.0f);
    xEmpty.SetAlpha(0.25f);
    xEmpty.Render();
    xEmpty.RenderShadow();
    EXPECT_EQ(xEmpty.GetAlpha(), 0.25f);
    EXPECT_EQ(xEmpty.GetAnimation(), nullptr);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);
    EXPECT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), 0u);

    Tolva_Skin_Instance xGone;
    Start(xGone);
    // The current controller is destroyed behind the instance's back.
    ASSERT_TRUE(xGone.GetAnimation()->GetControllerData().DestroyController(xGone.GetCurrentController()));
    for (Tolva_Skin_Instance const* pxInstance : {&xEmpty, &xGone})
    {
        EXPECT_EQ(pxInstance->GetTextureIndex(), -1);
        EXPECT_EQ(pxInstance->GetCurrentAnimController(), nullptr);
        EXPECT_EQ(pxInstance->GetCurrentHierarchyAnimID(), 0u);
        EXPECT_EQ(pxInstance->GetAnimEndTime(), 0.0f);
        EXPECT_EQ(pxInstance->GetAnimFlags(), 0u);
        EXPECT_TRUE(pxInstance->HasAnimFinished());
    }
    EXPECT_EQ(xEmpty.GetSkinHashID(), 0u);

    xGone.SetAlpha(0.5f);
    xGone.SetTextureAnimSequence(4);
    xGone.SetTextureAnimSpeed(2.0f);
    EXPECT_EQ(xGone.GetAnimation()->GetAlpha(), 0.5f);
    EXPECT_EQ(xGone.GetAnimation()->m_xTextureAnimationController.m_uSequence, 4u);
    EXPECT_EQ(xGone.GetAnimation()->m_xTextureAnimationController.m_fSpeed, 2.0f);
}

// An animation replaced or destroyed while it is on the frame's render list
// and among the shadow casters leaves both; the list is then walked safely.
TEST_F(Tolva_Skin_InstanceTest, DestroyedAnimationLeavesTheFrameLists)
{
    auto* pxDoomed = new Tolva_Skin_Instance;
    Tolva_Skin_Instance xKept, xReplaced;
    Start(*pxDoomed);
    Start(xKept);
    Start(xReplaced);
    for (Tolva_Skin_Instance* pxInstance : {pxDoomed, &xKept, &xReplaced})
    {
        pxInstance->Render();
        pxInstance->RenderShadow();
    }
    xReplaced.SetAnimationPointer(new Tolva_Animation(kuSkinB, Tolva_Vector_3{}, Tolva_Matrix_3x3{}));
    EXPECT_EQ(xReplaced.GetCurrentController(), 0u);
    EXPECT_EQ(xReplaced.GetSkinHashID(), kuSkinB);
    delete pxDoomed;

    ASSERT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 3u);
    EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(0), nullptr);
    EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(1), xKept.GetAnimation());
    EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(2), nullptr);
    ASSERT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), 1u);
    EXPECT_EQ(Tolva_Shadow_System::GetShadowCaster(0)->m_pxAnimation, xKept.GetAnimation());
    Tolva_Animation_System::Render();
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);

    // Attaching the animation it already holds keeps it.
    Tolva_Animation* pxHeld = xKept.GetAnimation();
    xKept.SetAnimationPointer(pxHeld);
    EXPECT_EQ(xKept.GetAnimation(), pxHeld);
    EXPECT_EQ(xKept.GetCurrentController(), 0u);
}
} // namespace tolva_skin_instance_test
