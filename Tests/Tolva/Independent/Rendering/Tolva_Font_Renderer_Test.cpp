// Glyph quads, the front half's render methods and the per-method batch.
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"

namespace Tolva_Font_Renderer_Test
{
using QR = Tolva_RUVO_QuadRenderer;

// Runs the font renderer without the font system, so the tests build quads and render methods by
// hand. Corner depends on the 400 x 200 viewport set here; change both together.
class Tolva_FontRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(400, 200);
        QR::Test_Reset();
        Tolva_Font_Renderer::Initialise();
    }
    void TearDown() override
    {
        Tolva_Font_Renderer::Shutdown();
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    // Corner i of a quad back in pixels.
    static Tolva_Vector_2 Corner(Tolva_Platform_Font_Quad2D const& rxQuad, int i)
    {
        // Vertices are in clip space, -1 to 1 with y upwards, so each axis is scaled by half the
        // viewport and y is turned over: (-0.45, 0.4) comes back as (110, 60).
        return Tolva_Vector_2((rxQuad.m_axVertices[i].m_fX + 1.0f) * 200.0f, (1.0f - rxQuad.m_axVertices[i].m_fY) * 100.0f);
    }
};

TEST_F(Tolva_FontRendererTest, QuadsTurnAboutTheirPivotOnlyWithARotationAndAPivot)
{
    Tolva_Vector_2 const xPivot(100.0f, 50.0f);
    struct Case
    {
        float fRotation;
        Tolva_Vector_2 const* pxPivot;
        // Corners run top left, top right, bottom right, bottom left. In the turned case corner 2
        // is at (130, 70), an offset of (30, 20) from the pivot; that becomes (-20, 30), so it
        // lands at (80, 80).
        float afX[4];
        float afY[4];
    };
    Case const axCases[] = {
        {0.0f, &xPivot, {110, 130, 130, 110}, {60, 60, 70, 70}},
        {1.5707964f, nullptr, {110, 130, 130, 110}, {60, 60, 70, 70}},
        // A quarter turn: (dx, dy) becomes (-dy, dx) about the pivot.
        {1.5707964f, &xPivot, {90, 90, 80, 80}, {60, 80, 80, 60}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Font_Quad2D xQuad{};
        xQuad.Set(110, 60, 20, 10, 0.25f, 0.5f, 0.125f, 0.25f, 0xFF102030u, rxCase.fRotation, rxCase.pxPivot);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(Corner(xQuad, i).x, rxCase.afX[i], 1e-3f) << rxCase.fRotation << " corner " << i;
            EXPECT_NEAR(Corner(xQuad, i).y, rxCase.afY[i], 1e-3f) << rxCase.fRotation << " corner " << i;
            EXPECT_EQ(xQuad.m_axVertices[i].m_uColour, 0xFF102030u);
        }
        // Corner 2 is the far corner, so it carries the start plus the extent: 0.25 + 0.125 and
        // 0.5 + 0.25. Turning the quad doesn't change them.
        EXPECT_FLOAT_EQ(xQuad.m_axVertices[2].m_fU, 0.375f);
        EXPECT_FLOAT_EQ(xQuad.m_axVertices[2].m_fV, 0.75f);
    }
}

TEST_F(Tolva_FontRendererTest, SettersMarkAMethodDirtyOnlyWhenAValueChangesAndBeginClearsIt)
{
    Tolva_Font_RenderMethod_Normal xNormal;
    Tolva_Font_RenderMethod_DistanceField xField;
    float const afRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    Tolva_DF_Font_Settings xGlow;
    xGlow.m_bGlow = true;
    struct Case
    {
        char const* szName;
        // The cases share two method objects and keep what earlier cases set, so each begins by
        // clearing the dirty mark, and each setter needs a value the object doesn't hold yet.
        Tolva_Font_RenderMethod& rxMethod;
        std::function<void()> fnSet;
    };
    Case const axCases[] = {
        {"texture", xNormal, [&] { xNormal.SetTextureIndex(7); }},
        {"mode", xNormal, [&] { xNormal.SetTranslucencyMode(3); }},
        {"srgb", xNormal, [&] { xNormal.SetSRGB(true); }},
        {"field texture", xField, [&] { xField.SetTextureIndex(7); }},
        {"size", xField, [&] { xField.SetTextureSize(256, 128); }},
        {"outline colour", xField, [&] { xField.SetOutlineColour(afRed); }},
        {"glow colour", xField, [&] { xField.SetOuterGlowColour(afRed); }},
        {"effects", xField, [&] { xField.SetEffects(xGlow); }},
        {"edge", xField, [&] { xField.SetEdgeThreshold(0.4f); }},
    };
    for (Case const& rxCase : axCases)
    {
        rxCase.rxMethod.Begin();
        rxCase.fnSet();
        EXPECT_TRUE(rxCase.rxMethod.IsDirty()) << rxCase.szName;
        rxCase.rxMethod.Begin();
        EXPECT_FALSE(rxCase.rxMethod.IsDirty()) << rxCase.szName;
        rxCase.fnSet();
        EXPECT_FALSE(rxCase.rxMethod.IsDirty()) << rxCase.szName << ": the same value again";
    }
    EXPECT_TRUE(xField.GetPlatform().m_xSettings.m_bGlow);
    // The outline case had set red, 1.0; the later effects case replaced it with the outline
    // colour in xGlow, whose first component is 0. The result therefore depends on the order of
    // the table.
    EXPECT_EQ(xField.GetPlatform().m_xSettings.m_afOutlineColour[0], 0.0f) << "the record's outline colour came last";
}

TEST_F(Tolva_FontRendererTest, AMethodChangeOrAFullBatchSubmitsTheQuadsUnderTheirOwnMethod)
{
    Tolva_Font_RenderMethod_Normal xPageA;
    xPageA.SetTextureIndex(11);
    Tolva_Font_RenderMethod_Normal xPageB;
    xPageB.SetTextureIndex(12);

    Tolva_Font_Renderer::LazyManageRM(xPageA);
    // One quad more than a batch holds. AddQuad submits the full 1,024 before it hands out the
    // next, which leaves a single quad waiting.
    for (uint32_t u = 0; u < 1025; ++u)
        Tolva_Font_Renderer::AddQuad().Set(0, 0, 1, 1, 0, 0, 1, 1, u, 0.0f, nullptr);
    EXPECT_EQ(QR::GetVertexBufferPosition(), 1024u) << "the full batch went before the 1,025th quad";
    EXPECT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), 1u);

    Tolva_Font_Renderer::LazyManageRM(xPageA);
    EXPECT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), 1u) << "the same clean method keeps the batch";
    xPageA.SetTranslucencyMode(2);
    Tolva_Font_Renderer::LazyManageRM(xPageA);
    EXPECT_EQ(Tolva_Font_Renderer::GetNumBatchedQuads(), 0u) << "a changed method submits";
    EXPECT_EQ(QR::GetVertexBufferPosition(), 1025u);

    // The colours 0xB and 0xC tell the two pages' quads apart in the vertex buffer. This one waits
    // under page A until the switch to page B submits it.
    Tolva_Font_Renderer::AddQuad().Set(0, 0, 1, 1, 0, 0, 1, 1, 0xB, 0.0f, nullptr);
    Tolva_Font_Renderer::LazyManageRM(xPageB);
    Tolva_Font_Renderer::AddQuad().Set(0, 0, 1, 1, 0, 0, 1, 1, 0xC, 0.0f, nullptr);
    Tolva_Font_Renderer::LazyFlush();
    EXPECT_EQ(Tolva_Font_Renderer::GetRenderMethod(), nullptr);
    EXPECT_EQ(Tolva_Font_Renderer::GetNumRenderMethods(), 0u);
    ASSERT_EQ(QR::GetVertexBufferPosition(), 1027u);
    // Every change flushes the display, so page B's quad is alone in batch 0.
    EXPECT_EQ(QR::GetBatch(0).m_iTextureIndex, 12);
    EXPECT_EQ(QR::GetBatch(0).m_uQuadCount, 1u);
    // A quad has four vertices, so 4 x 1026 is the first vertex of the 1,027th and last quad. The
    // one before it is page A's: the vertices stay in the buffer although the batch list starts
    // again.
    EXPECT_EQ(QR::GetVertices()[4 * 1026].m_uColour, 0xCu);
    EXPECT_EQ(QR::GetVertices()[4 * 1025].m_uColour, 0xBu);
}
} // namespace Tolva_Font_Renderer_Test
