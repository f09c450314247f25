/*
 * Drives the quad renderer through overlay quads, a textured quad and ready-made vertices, then
 * reads back the recorded quads, batch records and vertices. Quads pile up in static state until
 * the frame ends, and neighbouring quads of equal state share one batch. The renderer and the
 * viewport are both static, so the fixture clears them around each test and fixes a 640 by 480
 * viewport. Positions enter in pixels and come out as clip-space vertices that depend on the
 * viewport size at the moment of the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

namespace tolva_ruvo_quadrenderer_test
{
class Tolva_RUVO_QuadRendererTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Drops quads an earlier test may have left, so that the first quad of this test has index
        // 0.
        Tolva_RUVO_QuadRenderer::EndFrame();
        Tolva_RUVO_QuadRenderer::Test_SetCapture(true);
        Tolva_Viewport::Test_SetSize(640, 480);
    }
    void TearDown() override
    {
        Tolva_RUVO_QuadRenderer::Test_SetCapture(false);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Fixture::TearDown();
    }
    // Counts console lines that contain the word, not its occurrences: each comparison adds 0 or
    // 1.
    static size_t RefusalLines()
    {
        size_t uCount = 0;
        for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
            uCount += strLine.find(L"refused") != std::wstring::npos;
        return uCount;
    }
};

TEST_F(Tolva_RUVO_QuadRendererTest, QuadsAreBatchedInOrderWithTheirColoursUpToTheFrameLimit)
{
    Tolva_Overlay_Quad xQuad{};
    // The arguments are x, y, width and height: corner 1 lies at x = 10 + 30 = 40 and corner 3 at
    // y = 20 + 40 = 60.
    xQuad.SetRectXY(10, 20, 30, 40);
    xQuad.SetRectUV(0, 0, 1, 1);
    // Only corners 0 and 2 get a colour. Without the per-corner flag, corner 0 is spread over the
    // quad, so corner 2 of the first quad reads 0xFF0000FF and that of the second its own
    // 0xFF00FF00.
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

    // The count has to stop the test here, because the pointers from GetQuad are dereferenced next
    // and an index at or past the count gives null.
    ASSERT_EQ(2u, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::Quad const& rxFirst = *Tolva_RUVO_QuadRenderer::GetQuad(0);
    Tolva_RUVO_QuadRenderer::Quad const& rxSecond = *Tolva_RUVO_QuadRenderer::GetQuad(1);
    EXPECT_EQ(40.0f, rxFirst.m_afX[1]);
    EXPECT_EQ(60.0f, rxFirst.m_afY[3]);
    EXPECT_EQ(0xFF0000FFu, rxFirst.m_auColour[2]);
    EXPECT_EQ(0xFF00FF00u, rxSecond.m_auColour[2]);
    EXPECT_EQ(12, rxSecond.m_iTextureIndex);
    EXPECT_EQ(1, rxSecond.m_iTranslucencyMode);
    // The recorded quad keeps tag 13 although the overlay quad's own tag is already 0: the state
    // is taken before the flags are cleared.
    EXPECT_EQ(13, rxSecond.m_iRadialClipTag);
    EXPECT_EQ(nullptr, Tolva_RUVO_QuadRenderer::GetQuad(2));

    // Starts at 2 because two quads are already in the frame; the loop then fills it exactly.
    for (uint32_t u = 2; u < Tolva_RUVO_QuadRenderer::kuMaxQuadsPerFrame; ++u)
        EXPECT_TRUE(Tolva_RUVO_QuadRenderer::Render(xQuad));
    EXPECT_FALSE(Tolva_RUVO_QuadRenderer::Render(xQuad));   // the 4,097th is dropped
    EXPECT_EQ(Tolva_RUVO_QuadRenderer::kuMaxQuadsPerFrame, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::EndFrame();
    EXPECT_EQ(0u, Tolva_RUVO_QuadRenderer::GetQuadCount());
}

TEST_F(Tolva_RUVO_QuadRendererTest, TheTexturedQuadCoversTheWholeViewport)
{
    // Differs from the fixture's size, so the corners can only match if the quad reads the
    // viewport when it renders.
    Tolva_Viewport::Test_SetSize(1920, 1080);
    Tolva_Textured_Quad xTextured;
    xTextured.m_iTextureIndex = 42;
    xTextured.Platform_Render();
    ASSERT_EQ(1u, Tolva_RUVO_QuadRenderer::GetQuadCount());
    Tolva_RUVO_QuadRenderer::Quad const& rxQuad = *Tolva_RUVO_QuadRenderer::GetQuad(0);
    EXPECT_EQ(42, rxQuad.m_iTextureIndex);
    EXPECT_EQ(0.0f, rxQuad.m_afX[0]);
    // Corner 2 is diagonally opposite corner 0, so these two corners fix the whole rectangle.
    EXPECT_EQ(1920.0f, rxQuad.m_afX[2]);
    EXPECT_EQ(1080.0f, rxQuad.m_afY[2]);
    EXPECT_EQ(1.0f, rxQuad.m_afU[2]);
    EXPECT_EQ(1.0f, rxQuad.m_afV[2]);
}

using QR = Tolva_RUVO_QuadRenderer;

// Builds quads with identical geometry that differ only in the state that decides batching.
Tolva_Overlay_Quad StateQuad(int iTexture, int iMode, int iTag, bool bBrightness = false)
{
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(0, 0, 10, 10);
    xQuad.SetRectUV(0, 0, 1, 1);
    xQuad.m_iTextureIndex = iTexture;
    xQuad.m_iTranslucencyMode = iMode;
    xQuad.m_iRadialClipTag = iTag;
    xQuad.m_bBrightness = bBrightness;
    return xQuad;
}

TEST_F(Tolva_RUVO_QuadRendererTest, ConsecutiveQuadsShareABatchUntilTheirStateChanges)
{
    struct Case
    {
        char const* szName;
        Tolva_Overlay_Quad axQuads[3];
        uint32_t auBatchSizes[3];   // quads per batch, 0 after the last
    };
    // Only the latest batch is open to a new quad. In the mode case the third quad has the state
    // of the first, yet it gets a third batch, which keeps the drawing order.
    Case const axCases[] = {
        {"same state", {StateQuad(4, 1, 0), StateQuad(4, 1, 0), StateQuad(4, 1, 0)}, {3, 0, 0}},
        {"texture changes", {StateQuad(4, 1, 0), StateQuad(5, 1, 0), StateQuad(5, 1, 0)}, {1, 2, 0}},
        {"mode changes", {StateQuad(4, 1, 0), StateQuad(4, 2, 0), StateQuad(4, 1, 0)}, {1, 1, 1}},
        {"clip tag changes", {StateQuad(4, 1, 0), StateQuad(4, 1, 10), StateQuad(4, 1, 10)}, {1, 2, 0}},
        {"a brightness quad alone", {StateQuad(4, 1, 0), StateQuad(4, 1, 0, true), StateQuad(4, 1, 0)}, {1, 1, 1}},
    };
    // The brightness case has to stay last, since the checks after the loop read the batches it
    // leaves behind.
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        QR::Test_Reset();
        for (Tolva_Overlay_Quad const& rxQuad : c.axQuads)
            ASSERT_TRUE(QR::Render(rxQuad));
        uint32_t uFirst = 0;
        for (uint32_t u = 0; u < 3; ++u)
        {
            // Unused records are read too and must show a count of 0, which relies on the reset
            // before each case.
            EXPECT_EQ(QR::GetBatch(u).m_uQuadCount, c.auBatchSizes[u]) << u;
            if (c.auBatchSizes[u])
            {
                EXPECT_EQ(QR::GetBatch(u).m_uFirstQuad, uFirst) << u;
            }
            // Batches are contiguous: sizes 1 and 2 put the first quads at 0 and 1.
            uFirst += c.auBatchSizes[u];
        }
    }
    // The brightness mark stays on its own batch only.
    EXPECT_TRUE(QR::GetBatch(1).m_bBrightness);
    EXPECT_FALSE(QR::GetBatch(2).m_bBrightness);
}

TEST_F(Tolva_RUVO_QuadRendererTest, VerticesAreWrittenInClipSpaceWithTheCornerColours)
{
    Tolva_Overlay_Quad xQuad = StateQuad(-1, 0, 0);
    // Covers x 160 to 480 and y 120 to 360. On 640 by 480, x = 160 gives 2 * 160 / 640 - 1 = -0.5,
    // and y = 120 gives 1 - 2 * 120 / 480 = 0.5, as y points up in clip space.
    xQuad.SetRectXY(160, 120, 320, 240);
    xQuad.SetGouraudColour(1, 2, 3, 4);
    ASSERT_TRUE(QR::Render(xQuad));
    QR::Vertex const* pxVertices = QR::GetVertices();
    ASSERT_NE(pxVertices, nullptr);
    float const afX[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    float const afY[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    // Vertices run around the rectangle from the top left, while the third colour argument belongs
    // to the bottom left; hence 4 comes before 3.
    uint32_t const auColour[4] = {1, 2, 4, 3};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(pxVertices[i].m_fX, afX[i]) << i;
        EXPECT_FLOAT_EQ(pxVertices[i].m_fY, afY[i]) << i;
        EXPECT_EQ(pxVertices[i].m_uColour, auColour[i]) << i;
    }
    EXPECT_EQ(pxVertices[2].m_fU, 1.0f);
    // A viewport with no area has nowhere to place a quad.
    Tolva_Viewport::Test_SetSize(0, 480);
    EXPECT_FALSE(QR::Render(xQuad));
    // The position counts quads, not vertices, and the refused quad has not moved it.
    EXPECT_EQ(QR::GetVertexBufferPosition(), 1u);
}

TEST_F(Tolva_RUVO_QuadRendererTest, AViewportResizedWithinABatchPlacesTheNextQuadInTheNewSize)
{
    // The same state twice, so the second quad joins the first one's batch;
    // one colour for all corners, and u, v that differ at every corner.
    Tolva_Overlay_Quad xQuad = StateQuad(-1, 0, 0);
    xQuad.SetRectXY(160, 120, 320, 240);
    xQuad.SetRectUV(0.25f, 0.5f, 0.5f, 0.25f);
    xQuad.m_auColour[0] = 0xFF102030u;
    ASSERT_TRUE(QR::Render(xQuad));
    // Half the size in both directions: x = 160 now gives 2 * 160 / 320 - 1 = 0 and x = 480 gives
    // 2. Values outside -1 to 1 are kept, not clamped.
    Tolva_Viewport::Test_SetSize(320, 240);
    ASSERT_TRUE(QR::Render(xQuad));
    // The viewport size is not part of the batch state, so each quad must be converted with the
    // size in force at its own call.
    EXPECT_EQ(QR::GetBatch(0).m_uQuadCount, 2u);
    QR::Vertex const* pxVertices = QR::GetVertices();
    ASSERT_NE(pxVertices, nullptr);
    struct Corner
    {
        float m_fX, m_fY, m_fU, m_fV;
    };
    Corner const aaxExpected[2][4] = {
        {{-0.5f, 0.5f, 0.25f, 0.5f}, {0.5f, 0.5f, 0.75f, 0.5f}, {0.5f, -0.5f, 0.75f, 0.75f}, {-0.5f, -0.5f, 0.25f, 0.75f}},
        {{0.0f, 0.0f, 0.25f, 0.5f}, {2.0f, 0.0f, 0.75f, 0.5f}, {2.0f, -2.0f, 0.75f, 0.75f}, {0.0f, -2.0f, 0.25f, 0.75f}}};
    for (int iQuad = 0; iQuad < 2; ++iQuad)
        for (int i = 0; i < 4; ++i)
        {
            QR::Vertex const& rxVertex = pxVertices[iQuad * 4 + i];
            Corner const& rxExpected = aaxExpected[iQuad][i];
            EXPECT_FLOAT_EQ(rxVertex.m_fX, rxExpected.m_fX) << iQuad << " " << i;
            EXPECT_FLOAT_EQ(rxVertex.m_fY, rxExpected.m_fY) << iQuad << " " << i;
            EXPECT_EQ(rxVertex.m_fU, rxExpected.m_fU) << iQuad << " " << i;
            EXPECT_EQ(rxVertex.m_fV, rxExpected.m_fV) << iQuad << " " << i;
            EXPECT_EQ(rxVertex.m_uColour, 0xFF102030u) << iQuad << " " << i;
        }
}

TEST_F(Tolva_RUVO_QuadRendererTest, WithEveryBatchRecordUsedTheBatchesAreFlushedBeforeANewOne)
{
    // Alternating textures 0 and 1 make every quad open a batch, one quad per record.
    for (uint32_t u = 0; u < QR::kuMaxBatches; ++u)
        ASSERT_TRUE(QR::Render(StateQuad(static_cast<int>(u % 2), 0, 0)));
    EXPECT_EQ(QR::GetCurrentBatch(), QR::kuMaxBatches - 1);
    // The 513th change of state: the last record keeps its quad (recorded by
    // the flush), the new batch starts at record 0 after it.
    ASSERT_TRUE(QR::Render(StateQuad(7, 0, 0)));
    EXPECT_EQ(QR::GetCurrentBatch(), 0u);
    // Record numbers restart after the flush, but quad positions run on through the frame.
    EXPECT_EQ(QR::GetBatch(0).m_uFirstQuad, QR::kuMaxBatches);
    EXPECT_EQ(QR::GetBatch(0).m_uQuadCount, 1u);
    EXPECT_EQ(QR::GetBatch(0).m_iTextureIndex, 7);
    // Text batches open the same way.
    for (uint32_t u = 1; u < QR::kuMaxBatches; ++u)
        ASSERT_TRUE(QR::Render(StateQuad(static_cast<int>(u % 2), 0, 0)));
    QR::BeginBatch(9, 1);
    EXPECT_EQ(QR::GetCurrentBatch(), 0u);
    EXPECT_EQ(QR::GetBatch(0).m_uFirstQuad, 2 * QR::kuMaxBatches);
    EXPECT_EQ(QR::GetBatch(0).m_iTextureIndex, 9);
}

TEST_F(Tolva_RUVO_QuadRendererTest, ReadyMadeQuadsAreAddedWholeOrNotAtAll)
{
    // Eight vertices make two quads of four, with positions already in clip space.
    std::vector<QR::Vertex> axQuads(8, QR::Vertex{0.25f, -0.25f, 0.5f, 0.75f, 0xFF00FF00u});
    QR::BeginBatch(3, 1);
    ASSERT_TRUE(QR::AddVertices(axQuads.data(), 2));
    EXPECT_EQ(QR::GetBatch(0).m_uQuadCount, 2u);
    EXPECT_EQ(QR::GetVertices()[7].m_uColour, 0xFF00FF00u);
    // A count that would wrap the position sum, and one past the frame, add nothing.
    EXPECT_FALSE(QR::AddVertices(axQuads.data(), 0xFFFFFFFFu));
    // Two quads are in, so this request ends one past the limit. The array holds only two quads,
    // so both refusals must come before any vertex is read.
    EXPECT_FALSE(QR::AddVertices(axQuads.data(), QR::kuMaxQuadsPerFrame - 1));
    EXPECT_EQ(QR::GetVertexBufferPosition(), 2u);
    Tolva_Platform_Font_DistanceFieldSettings xMethod;
    xMethod.m_uPageWidth = 256;
    QR::BeginBatch(xMethod, 2);
    EXPECT_EQ(QR::GetCurrentBatch(), 1u);
    // A batch opened with distance-field settings carries -2 as its texture index and keeps the
    // settings in its record.
    EXPECT_EQ(QR::GetBatch(1).m_iTextureIndex, -2);
    EXPECT_EQ(QR::GetBatch(1).m_xDistanceField.m_uPageWidth, 256u);
    EXPECT_EQ(QR::GetBatch(1).m_uFirstQuad, 2u);
}

TEST_F(Tolva_RUVO_QuadRendererTest, RenderOrdersSaveOneLevelAndRefuseOrdersPastTheTable)
{
    EXPECT_EQ(QR::GetCurrentOrder(), QR::kuInitialRenderOrder);
    EXPECT_FALSE(QR::SetCurrentOrder(66, 0));
    EXPECT_TRUE(QR::SetCurrentOrder(3, 7));
    EXPECT_FALSE(QR::SetCurrentOrder(20, 1));   // a second save would lose order 61
    EXPECT_EQ(QR::GetCurrentOrder(), 3u);
    uint32_t uOrder = 0, uOffset = 0;
    // Hands back the order and offset that were in force, then restores the saved order, which
    // frees the single save slot for the next call.
    QR::ResetCurrentOrder(uOrder, uOffset);
    EXPECT_EQ(uOrder, 3u);
    EXPECT_EQ(uOffset, 7u);
    EXPECT_EQ(QR::GetCurrentOrder(), QR::kuInitialRenderOrder);
    EXPECT_EQ(QR::GetCurrentOrderOffset(), 0u);
    EXPECT_TRUE(QR::SetCurrentOrder(20, 1));
    // One line for order 66, past the table, and one for the second save.
    EXPECT_EQ(RefusalLines(), 2u);
}
}  // namespace tolva_ruvo_quadrenderer_test
