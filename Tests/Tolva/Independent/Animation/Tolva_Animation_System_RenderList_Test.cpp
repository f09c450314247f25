#include "Tests/Tolva/Independent/Animation/Tolva_TestDrawableAnimation.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

#include <gtest/gtest.h>

namespace tolva_animation_system_renderlist_test
{
// Counts the animations it is asked about; may put another animation on the
// render list while it is asked (as drawing code may).
class AskedRenderer : public Tolva_SortedRender_CustomRenderer
{
public:
    bool ShouldReplaceTolvaRender(Tolva_Animation*) override
    {
        ++m_uAsked;
        if (Tolva_Animation* pxLate = m_pxAddWhenAsked)
        {
            m_pxAddWhenAsked = nullptr;
            Tolva_Animation_System::AddToRenderList(pxLate, 0);
        }
        return false;
    }
    unsigned int m_uAsked = 0;
    Tolva_Animation* m_pxAddWhenAsked = nullptr;
};

class Tolva_Animation_System_RenderListTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Animation_System::Test_Reset(); }
    void TearDown() override
    {
        Tolva_Render::SetSkyboxRendering(false);
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_System::Test_Reset();
    }
};

// 1536 entries a frame: the next is dropped, and taken again once the list
// has been walked.
TEST_F(Tolva_Animation_System_RenderListTest, HoldsAFrameOf1536)
{
    AskedRenderer xRenderer;
    tolva_test_drawable_animation::DrawableAnimation xDrawable;
    Tolva_Animation& xAnimation = xDrawable.Get();
    xAnimation.SetCustomRenderer(&xRenderer);
    for (unsigned int i = 0; i <= Tolva_Animation_System::kuMaxRenderListEntries; ++i)
        Tolva_Animation_System::AddToRenderList(&xAnimation, i);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1536u);
    EXPECT_EQ(Tolva_Animation_System::GetRenderListFlags(1535), 1535u);
    Tolva_Animation_System::AddToRenderList(nullptr, 0);
    Tolva_Animation_System::Render();
    EXPECT_EQ(xRenderer.m_uAsked, 1536u);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);
    Tolva_Animation_System::AddToRenderList(&xAnimation, 7);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u);
}

// While the sky box is drawn, or while the list is walked, an animation is
// rendered at once instead of listed.
TEST_F(Tolva_Animation_System_RenderListTest, RendersAtOnceDuringSkyboxOrWalk)
{
    AskedRenderer xFirst, xLate;
    tolva_test_drawable_animation::DrawableAnimation xDrawable, xLateDrawable;
    Tolva_Animation& xAnimation = xDrawable.Get();
    Tolva_Animation& xLateAnimation = xLateDrawable.Get();
    xAnimation.SetCustomRenderer(&xFirst);
    xLateAnimation.SetCustomRenderer(&xLate);

    Tolva_Render::SetSkyboxRendering(true);
    Tolva_Animation_System::AddToRenderList(&xAnimation, 0);
    EXPECT_EQ(xFirst.m_uAsked, 1u);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);
    Tolva_Render::SetSkyboxRendering(false);

    xFirst.m_pxAddWhenAsked = &xLateAnimation;
    Tolva_Animation_System::AddToRenderList(&xAnimation, 0);
    Tolva_Animation_System::Render();
    EXPECT_EQ(xFirst.m_uAsked, 2u);
    EXPECT_EQ(xLate.m_uAsked, 1u);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 0u);
}
} // namespace tolva_animation_system_renderlist_test
