// Glyph quads and the font renderer's batches into the quad renderer.
#include "Tolva/Independent/Rendering/Tolva_Platform_Font.h"

#include <gtest/gtest.h>

#include <memory>

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

namespace Tolva_Platform_Font_Test
{
using QR = Tolva_RUVO_QuadRenderer;

// Viewport and quad renderer are static, so they are reset around each test; the font renderer is
// new each time, so no open batch carries over.
class Tolva_PlatformFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At 400 by 200 a pixel is 1/200 of clip space across and 1/100 down.
        Tolva_Viewport::Test_SetSize(400, 200);
        QR::Test_Reset();
        m_pxRenderer = std::make_unique<Tolva_Platform_Font_Renderer>();
    }
    void TearDown() override
    {
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    std::unique_ptr<Tolva_Platform_Font_Renderer> m_pxRenderer;
};

TEST_F(Tolva_PlatformFontTest, GlyphQuadsAreInClipSpaceWithColoursInCornerOrder)
{
    Tolva_Platform_Font_Quad2D xQuad{};
    // Left 100 maps to 2 * 100 / 400 - 1 = -0.5 and right 200 to 0. Clip y points up, so top 50
    // maps to 0.5 and bottom 100 to 0.
    xQuad.SetPosition(100, 50, 100, 50);
    xQuad.SetUV(0.25f, 0.5f, 0.25f, 0.5f);
    xQuad.SetColour(0xA, 0xB, 0xC, 0xD);
    float const afX[4] = {-0.5f, 0.0f, 0.0f, -0.5f};
    float const afY[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    // Vertices run around the quad, while colours are given row by row, so the last two swap.
    uint32_t const auColour[4] = {0xA, 0xB, 0xD, 0xC};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(xQuad.m_axVertices[i].m_fX, afX[i]) << i;
        EXPECT_FLOAT_EQ(xQuad.m_axVertices[i].m_fY, afY[i]) << i;
        EXPECT_EQ(xQuad.m_axVertices[i].m_uColour, auColour[i]) << i;
    }
    EXPECT_EQ(xQuad.m_axVertices[2].m_fU, 0.5f);
    EXPECT_EQ(xQuad.m_axVertices[2].m_fV, 1.0f);
    // A rotated glyph by its edges: a quarter turn.
    xQuad.SetPosition(Tolva_Vector_2(200, 100), Tolva_Vector_2(0, 20), Tolva_Vector_2(-40, 0));
    EXPECT_NEAR(xQuad.m_axVertices[2].m_fX, -0.2f, 1e-6f);
    EXPECT_NEAR(xQuad.m_axVertices[2].m_fY, -0.2f, 1e-6f);
}

TEST_F(Tolva_PlatformFontTest, BatchesOpenTheirMethodsBatchAndDrawOncePerMethod)
{
    // 1023 quads is the most a batch accepts; one more is refused with null.
    EXPECT_EQ(m_pxRenderer->BeginBatchedQuad2D(1024), nullptr);
    Tolva_Platform_Font_Quad2D* const pxQuads = m_pxRenderer->BeginBatchedQuad2D(1023);
    ASSERT_NE(pxQuads, nullptr);
    // Replaces the open batch but keeps its storage, so pxQuads remains usable and two quads are
    // drawn, not 1025.
    m_pxRenderer->BeginBatchedQuad2D(2);
    pxQuads[0].SetColour(1);
    pxQuads[1].SetColour(2);
    Tolva_Platform_Font_RenderMethod_Normal xPlain;
    xPlain.m_iTextureIndex = 40;
    xPlain.m_uTranslucencyMode = 1;
    Tolva_Platform_Font_RenderMethod_DistanceField xField;
    xField.m_xSettings.m_bGlow = true;
    Tolva_Font_RenderMethod* apxMethods[2] = {&xPlain, &xField};
    m_pxRenderer->EndMultiBatchedQuad2D(2, apxMethods);
    // Two quads are copied once for each of the two methods.
    EXPECT_EQ(QR::GetVertexBufferPosition(), 4u);
    EXPECT_EQ(QR::GetBatch(0).m_iTextureIndex, 40);
    EXPECT_EQ(QR::GetBatch(0).m_uQuadCount, 2u);
    EXPECT_EQ(QR::GetBatch(1).m_iTextureIndex, -2);
    EXPECT_TRUE(QR::GetBatch(1).m_xDistanceField.m_bGlow);
    EXPECT_EQ(QR::GetBatch(1).m_uFirstQuad, 2u);
    // Quad 3 is the second glyph in the second method's copy, at four vertices per quad.
    EXPECT_EQ(QR::GetVertices()[4 * 3].m_uColour, 2u);
}
}  // namespace Tolva_Platform_Font_Test
