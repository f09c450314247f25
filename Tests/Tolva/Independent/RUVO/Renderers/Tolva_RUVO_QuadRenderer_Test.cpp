#include <gtest/gtest.h>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

namespace tolva_ruvo_quadrenderer_test
{
class Tolva_RUVO_QuadRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_RUVO_QuadRenderer::EndFrame(); }
    void TearDown() override
    {
        Tolva_RUVO_QuadRenderer::EndFrame();
        Tolva_Viewport::Test_Reset();
    }
};

TEST_F(Tolva_RUVO_QuadRendererTest, QuadsAreBatchedInOrderWithTheirColoursUpToTheFrameLimit)
{
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(10, 20, 30, 40);
    xQuad.SetRectUV(0, 0, 1, 1);
    xQuad.m_auColour[0] = 0xFF0000FF;
    xQuad.m_auColour[2] = 0xFF00FF00;
    xQuad.m_iTextureIndex = 12;
    xQuad.m_iTranslucencyMode = 1;
    xQuad.m_iRadialClipTag = 13;
    xQuad.Render(false);   // one colour for all corners
    EXPECT_TRUE(xQuad.m_bRectangle);
    xQuad.m_bPerCornerColour = true;
    xQuad.Render(true);    // a colour per corner; flags cleared after
    EXPECT_FALSE(xQuad.m_bPerCornerColour);
    EXPECT_FALSE(xQuad.m_bRectangle);
    EXPECT_EQ(0, xQuad.m_iRadialClipTag);

    ASSERT_EQ(2u, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::Quad const& rxFirst = *Tolva_RUVO_QuadRenderer::GetQuad(0);
    Tolva_RUVO_QuadRenderer::Quad const& rxSecond = *Tolva_RUVO_QuadRenderer::GetQuad(1);
    EXPECT_EQ(40.0f, rxFirst.m_afX[1]);
    EXPECT_EQ(60.0f, rxFirst.m_afY[3]);
    EXPECT_EQ(0xFF0000FFu, rxFirst.m_auColour[2]);
    EXPECT_EQ(0xFF00FF00u, rxSecond.m_auColour[2]);
    EXPECT_EQ(12, rxSecond.m_iTextureIndex);
    EXPECT_EQ(1, rxSecond.m_iTranslucencyMode);
    EXPECT_EQ(13, rxSecond.m_iRadialClipTag);
    EXPECT_EQ(nullptr, Tolva_RUVO_QuadRenderer::GetQuad(2));

    for (uint32_t u = 2; u < Tolva_RUVO_QuadRenderer::kuMaxQuadsPerFrame; ++u)
        EXPECT_TRUE(Tolva_RUVO_QuadRenderer::Render(xQuad));
    EXPECT_FALSE(Tolva_RUVO_QuadRenderer::Render(xQuad));   // the 4,097th is dropped
    EXPECT_EQ(Tolva_RUVO_QuadRenderer::kuMaxQuadsPerFrame, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::EndFrame();
    EXPECT_EQ(0u, Tolva_RUVO_QuadRenderer::GetQuadCount());
}

TEST_F(Tolva_RUVO_QuadRendererTest, TheTexturedQuadCoversTheWholeViewport)
{
    Tolva_Viewport::Test_SetSize(1920, 1080);
    Tolva_Textured_Quad xTextured;
    xTextured.m_iTextureIndex = 42;
    xTextured.Platform_Render();
    ASSERT_EQ(1u, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::Quad const& rxQuad = *Tolva_RUVO_QuadRenderer::GetQuad(0);
    EXPECT_EQ(42, rxQuad.m_iTextureIndex);
    EXPECT_EQ(0.0f, rxQuad.m_afX[0]);
    EXPECT_EQ(1920.0f, rxQuad.m_afX[2]);
    EXPECT_EQ(1080.0f, rxQuad.m_afY[2]);
    EXPECT_EQ(1.0f, rxQuad.m_afU[2]);
    EXPECT_EQ(1.0f, rxQuad.m_afV[2]);
}
}  // namespace tolva_ruvo_quadrenderer_test
