#include "Tests/Tolva/Independent/Animation/Tolva_TestDrawableAnimation.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_sortedrender_customrenderer_test
{
std::string g_sDrawn;

// Logs its draws as "<name>o" and "<name>t"; may destroy another renderer
// (or itself) while drawing.
class LoggingRenderer : public Tolva_SortedRender_CustomRenderer
{
public:
    explicit LoggingRenderer(char cName, bool bReplace = true) : m_cName(cName), m_bReplace(bReplace) {}
    bool ShouldReplaceTolvaRender(Tolva_Animation*) override { return m_bReplace; }
    void RenderOpaque() override
    {
        g_sDrawn += std::string(1, m_cName) + "o ";
        if (m_pxDestroyInOpaque)
            delete m_pxDestroyInOpaque;
    }
    void RenderTransparent() override { g_sDrawn += std::string(1, m_cName) + "t "; }

    LoggingRenderer* m_pxDestroyInOpaque = nullptr;

private:
    char m_cName;
    bool m_bReplace;
};

class Tolva_SortedRender_CustomRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_sDrawn.clear();
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_System::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuAnimationSwitch, true);
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_System::Test_Reset();
    }
    // A frame: the animations with their renderers on the render list, then
    // the animation render step.
    static void Frame(std::initializer_list<Tolva_Animation*> axAnimations)
    {
        for (Tolva_Animation* pxAnimation : axAnimations)
            Tolva_Animation_System::AddToRenderList(pxAnimation, 0);
        Tolva_Animation_System::Render();
    }
};

// Newest first, every opaque part before any transparent part; a renderer
// shared by two animations draws once; one that does not replace the
// engine's rendering is not listed; afterwards all can be listed again.
TEST_F(Tolva_SortedRender_CustomRendererTest, DrawsListedRenderersOnceNewestFirst)
{
    LoggingRenderer xA('A'), xB('B'), xC('C'), xNo('N', false);
    // The render step draws what passes the pixel cut.
    tolva_test_drawable_animation::DrawableAnimation axAnimations[5];
    LoggingRenderer* apxRenderers[5] = {&xA, &xB, &xB, &xNo, &xC};
    for (int i = 0; i < 5; ++i)
        axAnimations[i]->SetCustomRenderer(apxRenderers[i]);
    Frame({&axAnimations[0].Get(), &axAnimations[1].Get(), &axAnimations[2].Get(), &axAnimations[3].Get(), &axAnimations[4].Get()});
    EXPECT_EQ(g_sDrawn, "Co Bo Ao Ct Bt At ");
    for (LoggingRenderer const* pxRenderer : {&xA, &xB, &xC, &xNo})
    {
        EXPECT_FALSE(pxRenderer->IsInList());
        EXPECT_EQ(pxRenderer->GetNext(), nullptr);
    }
    EXPECT_EQ(Tolva_Hierarchy_System::GetCustomRendererList(), nullptr);

    g_sDrawn.clear();
    Frame({&axAnimations[4].Get(), &axAnimations[0].Get()});
    EXPECT_EQ(g_sDrawn, "Ao Co At Ct ");

    // The animation render switch off: nothing is listed.
    g_sDrawn.clear();
    Tolva_Render::SetSystemEnabled(Tolva_Render::kuAnimationSwitch, false);
    Frame({&axAnimations[0].Get()});
    EXPECT_EQ(g_sDrawn, "");
}

// AddToRenderList and ClearFromRender on a list of one's own.
TEST_F(Tolva_SortedRender_CustomRendererTest, ListLinksNewestFirstAndClears)
{
    LoggingRenderer xA('A'), xB('B');
    Tolva_SortedRender_CustomRenderer* pxHead = nullptr;
    xA.AddToRenderList(pxHead);
    xB.AddToRenderList(pxHead);
    xA.AddToRenderList(pxHead);
    EXPECT_EQ(pxHead, &xB);
    EXPECT_EQ(xB.GetNext(), &xA);
    EXPECT_EQ(xA.GetNext(), nullptr);
    EXPECT_TRUE(xA.IsInList() && xB.IsInList());
    pxHead->ClearFromRender();
    EXPECT_FALSE(xA.IsInList() || xB.IsInList());
    EXPECT_EQ(xB.GetNext(), nullptr);
}

// A renderer destroyed while it is listed leaves the list: before the
// drawing, or by the drawing of the renderer before it.
TEST_F(Tolva_SortedRender_CustomRendererTest, DestroyedRendererLeavesTheList)
{
    auto* pxB = new LoggingRenderer('B');
    auto* pxC = new LoggingRenderer('C');
    LoggingRenderer xA('A'), xD('D');
    Tolva_Animation axAnimations[4];
    axAnimations[0].SetCustomRenderer(&xA);
    axAnimations[1].SetCustomRenderer(pxB);
    axAnimations[2].SetCustomRenderer(pxC);
    axAnimations[3].SetCustomRenderer(&xD);
    xD.m_pxDestroyInOpaque = pxC;
    for (Tolva_Animation& rxAnimation : axAnimations)
        Tolva_Animation_System::AddToRenderList(&rxAnimation, 0);
    // Walk the render list, then lose B before the custom renderers draw.
    Tolva_Hierarchy_System::Render(&axAnimations[0], 0);
    Tolva_Hierarchy_System::Render(&axAnimations[1], 0);
    Tolva_Hierarchy_System::Render(&axAnimations[2], 0);
    Tolva_Hierarchy_System::Render(&axAnimations[3], 0);
    Tolva_Animation_System::Test_Reset();
    axAnimations[1].SetCustomRenderer(nullptr);
    axAnimations[2].SetCustomRenderer(nullptr);
    delete pxB;
    Tolva_Hierarchy_System::RenderSkinEffects();
    EXPECT_EQ(g_sDrawn, "Do Ao Dt At ");
    EXPECT_FALSE(xA.IsInList() || xD.IsInList());
}

// The frame sequence's animation render step draws the custom renderers.
TEST_F(Tolva_SortedRender_CustomRendererTest, AnimationRenderStepDrawsThem)
{
    Tolva_MainLoop::s_xSequence.Clear();
    Tolva_MainLoop::CreateDefaultSequence();
    auto const* pxStep = Tolva_MainLoop::s_xSequence.Find(Tolva_MainLoop_StepID::kuAnimationRender);
    ASSERT_NE(pxStep, nullptr);
    LoggingRenderer xA('A');
    tolva_test_drawable_animation::DrawableAnimation xAnimation;
    xAnimation->SetCustomRenderer(&xA);
    Tolva_Animation_System::AddToRenderList(&xAnimation.Get(), 0);
    pxStep->m_xCallback.Execute();
    EXPECT_EQ(g_sDrawn, "Ao At ");
    Tolva_MainLoop::s_xSequence.Clear();
}
} // namespace tolva_sortedrender_customrenderer_test
