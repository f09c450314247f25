// Circular progress fans: angles, the fan from a centre inside the
// rectangle, whole and empty sectors, and a centre outside it, as the quads
// the quad renderer receives.
#include "Tolva/Independent/Rendering/Tolva_Overlay_CircularProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace Tolva_Overlay_CircularProgress_Test
{
using QR = Tolva_RUVO_QuadRenderer;
constexpr float kfPi = 3.14159265358979f;

// The fixture turns on the quad renderer's capture, so a test reads back the corners, texture
// coordinates and colours a fan hands over. The shared quad covers (100, 100) to (200, 200) with u
// and v running 0 to 1, which puts its middle at (150, 150). The renderer and viewport state is
// static, so TearDown has to put it back for the next test.
class Tolva_OverlayCircularProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        m_xQuad = Tolva_Overlay_Quad{};
        m_xQuad.SetRectXY(100, 100, 100, 100);
        m_xQuad.SetRectUV(0, 0, 1, 1);
        m_xQuad.m_auColour[0] = 0xFFFFFFFF;
        m_xQuad.m_iTextureIndex = 3;
    }
    void TearDown() override
    {
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    // The distinct corners of the captured quads, in order (the fan's
    // vertices, each quad repeating the centre).
    static std::vector<Tolva_Vector_2> FanPoints()
    {
        // A corner is added only if no earlier one lies within 1e-3 of it in both x and y, so a
        // triangle sent as a quad with a repeated corner counts as three points. The order is that
        // of first appearance, which the quarter test relies on when it compares by index.
        std::vector<Tolva_Vector_2> axPoints;
        for (uint32_t q = 0; q < QR::GetQuadCount(); ++q)
            for (int c = 0; c < 4; ++c)
            {
                Tolva_Vector_2 const xPoint(QR::GetQuad(q)->m_afX[c], QR::GetQuad(q)->m_afY[c]);
                bool bKnown = false;
                for (Tolva_Vector_2 const& rx : axPoints)
                    bKnown |= std::fabs(rx.x - xPoint.x) < 1e-3f && std::fabs(rx.y - xPoint.y) < 1e-3f;
                if (!bKnown)
                    axPoints.push_back(xPoint);
            }
        return axPoints;
    }
    Tolva_Overlay_Quad m_xQuad;
};

TEST_F(Tolva_OverlayCircularProgressTest, AnglesAreOrderedAndWrapped)
{
    struct Case
    {
        float fA, fB;
        float fStart, fEnd, fSweep;
    };
    // Neither a NaN nor an infinite angle may leak into the fan: either one leaves start, end and
    // sweep all at 0.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    // The smaller angle becomes the start, and the sweep is their difference before wrapping: 5
    // and 1 give start 1, end 5, sweep 4. Start and end are then wrapped into one turn each, so
    // the end may be below the start: -1 and 1 give start 2 pi - 1, end 1, sweep 2. A sweep above
    // a whole turn is kept as it is.
    Case const axCases[] = {
        {5.0f, 1.0f, 1.0f, 5.0f, 4.0f},
        {-1.0f, 1.0f, 2 * kfPi - 1.0f, 1.0f, 2.0f},
        {0.0f, 2 * kfPi + 0.5f, 0.0f, 0.5f, 2 * kfPi + 0.5f},
        {fNaN, 1.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, fInf, 0.0f, 0.0f, 0.0f},
    };
    for (Case const& c : axCases)
    {
        Tolva_Overlay_CircularProgress xFan;
        float const fReturned = xFan.SetAngles(c.fA, c.fB);
        EXPECT_NEAR(xFan.GetStartAngle(), c.fStart, 1e-5f) << c.fA << ", " << c.fB;
        EXPECT_NEAR(xFan.GetEndAngle(), c.fEnd, 1e-5f) << c.fA << ", " << c.fB;
        EXPECT_NEAR(xFan.GetSweep(), c.fSweep, 1e-5f) << c.fA << ", " << c.fB;
        EXPECT_EQ(fReturned, xFan.GetEndAngle());
    }
}

TEST_F(Tolva_OverlayCircularProgressTest, AQuarterFromTheMiddleIsTheTopRightQuarter)
{
    // Angle 0 is straight up: a sine of exactly 0 finds the top edge.
    Tolva_Overlay_CircularProgress xFan;
    xFan.SetAngles(0.0f, kfPi / 2);
    xFan.Render(m_xQuad, Tolva_Vector_2(150, 150));
    std::vector<Tolva_Vector_2> const axPoints = FanPoints();
    ASSERT_EQ(axPoints.size(), 4u);
    // Angles grow clockwise on screen, so pi / 2 points right. The fan starts at its centre, meets
    // the top edge at (150, 100), picks up the rectangle's corner (200, 100) and ends on the right
    // edge at (200, 150).
    Tolva_Vector_2 const axExpect[4] = {{150, 150}, {150, 100}, {200, 100}, {200, 150}};
    for (size_t u = 0; u < 4; ++u)
    {
        EXPECT_NEAR(axPoints[u].x, axExpect[u].x, 1e-3f) << u;
        EXPECT_NEAR(axPoints[u].y, axExpect[u].y, 1e-3f) << u;
    }
    // Texture coordinates follow the positions.
    EXPECT_NEAR(QR::GetQuad(0)->m_afU[1], 0.5f, 1e-5f);
    // Corner 0 of the quad is the fan's centre, halfway across and down the rectangle, hence 0.5
    // for both u and v.
    EXPECT_NEAR(QR::GetQuad(0)->m_afU[0], 0.5f, 1e-5f);
    EXPECT_NEAR(QR::GetQuad(0)->m_afV[0], 0.5f, 1e-5f);
    EXPECT_EQ(QR::GetQuad(0)->m_iTextureIndex, 3);
}

TEST_F(Tolva_OverlayCircularProgressTest, SectorSizesAndCentresDecideHowMuchIsDrawn)
{
    struct Case
    {
        char const* szName;
        float fA, fB;
        Tolva_Vector_2 xCentre;
        float fWidth;          // of the rectangle
        uint32_t uQuads;       // quads handed to the renderer
        uint32_t uPoints;      // distinct corners among them
    };
    // Two fan triangles share one quad. Three quarters has the centre and five rim points, (150,
    // 100), (200, 100), (200, 200), (100, 200) and (100, 150): four triangles, so two quads and
    // six points. A whole turn is just the rectangle, without a centre point. From (0, 150) the
    // rays at 0.1 either side of straight right cut the left edge about 10 above and below the
    // middle and the right edge about 20, which makes one four-cornered piece.
    Case const axCases[] = {
        {"whole turn", 0.0f, 2 * kfPi, {150, 150}, 100, 1, 4},
        {"no sweep", 1.0f, 1.0f, {150, 150}, 100, 0, 0},
        {"no width", 0.0f, 1.0f, {150, 150}, 0, 0, 0},
        {"one edge: a triangle", 0.2f, 0.4f, {150, 150}, 100, 1, 3},
        {"three quarters", 0.0f, 1.5f * kfPi, {150, 150}, 100, 2, 6},
        {"centre far left, sector holds the rectangle", 1.0f, 2.0f, {-1000, 150}, 100, 1, 4},
        {"centre far left, sector misses it", 3.0f, 4.0f, {-1000, 150}, 100, 0, 0},
        {"centre left, rays cut it", kfPi / 2 - 0.1f, kfPi / 2 + 0.1f, {0, 150}, 100, 1, 4},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        m_xQuad.SetRectXY(100, 100, c.fWidth, 100);
        Tolva_Overlay_CircularProgress xFan;
        xFan.SetAngles(c.fA, c.fB);
        xFan.Render(m_xQuad, c.xCentre);
        EXPECT_EQ(QR::GetQuadCount(), c.uQuads);
        EXPECT_EQ(FanPoints().size(), c.uPoints);
    }
}

TEST_F(Tolva_OverlayCircularProgressTest, PerCornerColoursAreInterpolatedAlongTheEdges)
{
    // The arguments run top left, top right, bottom left, bottom right, so both left corners are
    // black and both right ones red. Red then depends on x alone, and at x = 150 it is 255 / 2 =
    // 127.5, cut to 0x7F.
    m_xQuad.SetGouraudColour(0xFF000000, 0xFFFF0000, 0xFF000000, 0xFFFF0000);
    Tolva_Overlay_CircularProgress xFan;
    xFan.SetAngles(0.0f, kfPi / 2);
    xFan.Render(m_xQuad, Tolva_Vector_2(150, 150));
    ASSERT_EQ(QR::GetQuadCount(), 1u);
    Tolva_RUVO_QuadRenderer::Quad const& rxQuad = *QR::GetQuad(0);
    // The middle of the top edge is half red (truncated), the top-right corner red.
    EXPECT_EQ(rxQuad.m_auColour[1], 0xFF7F0000u);
    EXPECT_EQ(rxQuad.m_auColour[2], 0xFFFF0000u);
    EXPECT_EQ(rxQuad.m_auColour[0], 0xFF7F0000u);   // the centre
}
}  // namespace Tolva_Overlay_CircularProgress_Test
