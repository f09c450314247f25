// Overlay quads: the setters (clipped, rotated, Gouraud colours), visibility,
// Render's radial-clip tag and resets, and the radial-clip slots.
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

namespace Tolva_Overlay_Quad_Test
{
using Clip = Tolva_Overlay_Quad_RadialClip;

// Radial-clip slots, captured quads and viewport size are static and outlive a test, so they are
// reset both before and after each one. The 640 by 480 viewport is what the visibility cases are
// measured against.
class Tolva_OverlayQuadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Viewport::Test_SetSize(640, 480);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_RUVO_QuadRenderer::Test_SetCapture(true);
        Clip::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_RUVO_QuadRenderer::Test_SetCapture(false);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Clip::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
};

// A quad over (0, 0)-(100, 50) with u 0..1 and v 0..1.
Tolva_Overlay_Quad UnitQuad()
{
    // Only the texture coordinates matter here, since the tests using this quad set its position
    // themselves. The braces zero the remaining plain fields, so no test starts from leftover
    // values.
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    return xQuad;
}

TEST_F(Tolva_OverlayQuadTest, ClippedRectanglesCutPositionsAndTextureCoordinatesInProportion)
{
    struct Case
    {
        char const* szName;
        float afRect[4];      // x, y, w, h
        float afExpect[8];    // left, top, right, bottom, u0, v0, u1, v1
        bool bRectangle;
    };
    // The clip area is (0, 0) to (640, 480), and the share cut from a side is also cut from u or
    // v. A quad from x = 600 to 700 keeps 40 of its 100 units, so u1 is 0.4; from y = -25 to 75 it
    // loses 25 of 100, so v0 is 0.25. A quad wholly outside has positions and texture coordinates
    // zeroed and loses its rectangle flag. With no width there is no proportion to take, so inside
    // the area the coordinates stay 0 to 1.
    Case const axCases[] = {
        {"inside", {10, 10, 100, 50}, {10, 10, 110, 60, 0, 0, 1, 1}, true},
        {"half past the left edge", {-50, 10, 100, 50}, {0, 10, 50, 60, 0.5f, 0, 1, 1}, true},
        {"past the top and the right", {600, -25, 100, 100}, {600, 0, 640, 75, 0, 0.25f, 0.4f, 1}, true},
        {"wholly left", {-200, 10, 100, 50}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"wholly below", {10, 500, 100, 50}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"no width, inside: kept as given", {10, 10, 0, 50}, {10, 10, 10, 60, 0, 0, 1, 1}, true},
        {"no width, past the left edge", {-10, 10, 0, 50}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Overlay_Quad xQuad = UnitQuad();
        xQuad.SetClippedRectXY(c.afRect[0], c.afRect[1], c.afRect[2], c.afRect[3], 0, 0, 640, 480);
        SCOPED_TRACE(c.szName);
        // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
        // bottom left. Corners 0 and 3 therefore share the left edge and u0, while 0 and 1 share
        // v0.
        EXPECT_FLOAT_EQ(xQuad.m_afX[0], c.afExpect[0]);
        EXPECT_FLOAT_EQ(xQuad.m_afX[3], c.afExpect[0]);
        EXPECT_FLOAT_EQ(xQuad.m_afY[0], c.afExpect[1]);
        EXPECT_FLOAT_EQ(xQuad.m_afX[2], c.afExpect[2]);
        EXPECT_FLOAT_EQ(xQuad.m_afY[2], c.afExpect[3]);
        EXPECT_FLOAT_EQ(xQuad.m_afU[0], c.afExpect[4]);
        EXPECT_FLOAT_EQ(xQuad.m_afU[3], c.afExpect[4]);
        EXPECT_FLOAT_EQ(xQuad.m_afV[0], c.afExpect[5]);
        EXPECT_FLOAT_EQ(xQuad.m_afV[1], c.afExpect[5]);
        EXPECT_FLOAT_EQ(xQuad.m_afU[1], c.afExpect[6]);
        EXPECT_FLOAT_EQ(xQuad.m_afU[2], c.afExpect[6]);
        EXPECT_FLOAT_EQ(xQuad.m_afV[2], c.afExpect[7]);
        EXPECT_FLOAT_EQ(xQuad.m_afV[3], c.afExpect[7]);
        EXPECT_EQ(xQuad.m_bRectangle, c.bRectangle);
    }
}

TEST_F(Tolva_OverlayQuadTest, RotatedAndOtherSettersPlaceTheCornersInClockwiseOrder)
{
    Tolva_Overlay_Quad xQuad{};
    float const fQuarter = std::acos(-1.0f) / 2.0f;
    // A quarter turn about the centre: the top-left corner goes to the top right.
    xQuad.SetRotatedRectXY(50.0f, 50.0f, 20.0f, 10.0f, fQuarter);
    // Without a pivot the first two arguments are the centre. With y pointing down, a quarter turn
    // takes an offset (x, y) to (-y, x), so the top-left offset (-10, -5) becomes (5, -10) and
    // lands at (55, 40).
    EXPECT_NEAR(xQuad.m_afX[0], 55.0f, 1e-4f);
    EXPECT_NEAR(xQuad.m_afY[0], 40.0f, 1e-4f);
    EXPECT_NEAR(xQuad.m_afX[2], 45.0f, 1e-4f);
    EXPECT_NEAR(xQuad.m_afY[2], 60.0f, 1e-4f);
    EXPECT_FALSE(xQuad.m_bRectangle);
    // About a pivot at the top-left corner: the bottom-right corner swings left.
    Tolva_Vector_2 const xPivot(10.0f, 10.0f);
    // With a pivot the first two arguments are the top-left corner instead. The bottom-right
    // corner is (20, 10) away from the pivot, turns to (-10, 20) and ends at (0, 30).
    xQuad.SetRotatedRectXY(10.0f, 10.0f, 20.0f, 10.0f, fQuarter, &xPivot);
    EXPECT_NEAR(xQuad.m_afX[2], 0.0f, 1e-4f);
    EXPECT_NEAR(xQuad.m_afY[2], 30.0f, 1e-4f);

    xQuad.SetRectXY(Tolva_Bounding_Rectangle(30.0f, 40.0f, 10.0f, 20.0f));   // corners given reversed
    EXPECT_EQ(xQuad.m_afX[0], 30.0f);
    EXPECT_EQ(xQuad.m_afX[1], 50.0f);
    EXPECT_EQ(xQuad.m_afY[2], 60.0f);
    EXPECT_TRUE(xQuad.m_bRectangle);
    // The offset is added to the present x positions, moving both sides alike: 30 becomes 25 and
    // 50 becomes 45.
    xQuad.ApplyStereoscopicXOffset(-5.0f);
    EXPECT_EQ(xQuad.m_afX[0], 25.0f);
    EXPECT_EQ(xQuad.m_afX[2], 45.0f);

    // The arguments go top left, top right, bottom left, bottom right, but storage is clockwise,
    // so the third lands in corner 3 and the fourth in corner 2.
    xQuad.SetGouraudColour(0xA, 0xB, 0xC, 0xD);
    EXPECT_TRUE(xQuad.m_bPerCornerColour);
    EXPECT_EQ(xQuad.m_auColour[0], 0xAu);
    EXPECT_EQ(xQuad.m_auColour[1], 0xBu);
    EXPECT_EQ(xQuad.m_auColour[2], 0xDu);
    EXPECT_EQ(xQuad.m_auColour[3], 0xCu);
}

TEST_F(Tolva_OverlayQuadTest, VisibilityNeedsSomeCornerOnEachSideOfEveryViewportEdge)
{
    struct Case
    {
        float afRect[4];
        bool bVisible;
    };
    // Each viewport edge is tested on its own: the quad is hidden only if all its corners lie
    // beyond the same edge. That is why a quad around the whole viewport counts as visible
    // although none of its corners is inside. Touching counts too: x = -20 with width 20 ends
    // exactly at 0 and is visible.
    Case const axCases[] = {
        {{-10, -10, 20, 20}, true},    // straddles the top-left corner
        {{630, 470, 20, 20}, true},    // straddles the bottom-right corner
        {{10, -30, 20, 20}, false},    // wholly above
        {{10, 481, 20, 20}, false},    // wholly below
        {{-30, 10, 20, 20}, false},    // wholly left
        {{641, 10, 20, 20}, false},    // wholly right
        {{0, 0, 640, 480}, true},
        {{-10, -10, 700, 500}, true},  // every corner outside, around the viewport
        {{-20, 10, 20, 20}, true},     // touches the left edge
        {{640, 480, 20, 20}, true},    // touches the bottom-right corner
    };
    for (Case const& c : axCases)
    {
        Tolva_Overlay_Quad xQuad{};
        xQuad.SetRectXY(c.afRect[0], c.afRect[1], c.afRect[2], c.afRect[3]);
        EXPECT_EQ(xQuad.IsVisible(), c.bVisible) << c.afRect[0] << ", " << c.afRect[1];
    }
}

TEST_F(Tolva_OverlayQuadTest, RadialClipSlotsKeepTheirLimitsAndTagRenderedQuads)
{
    // The outer radius must stay above the inner one: an outer 2 with an inner 5 is raised to
    // 5.001. A negative inner radius, as in slot 1, becomes 0.
    Clip::SetRadialClipParams(0, 100.0f, 50.0f, 5.0f, 2.0f);
    Clip::SetRadialClipParams(1, 1.0f, 2.0f, -4.0f, 8.0f);
    Clip::SetRadialClipParams(4, 9.0f, 9.0f, 9.0f, 9.0f);   // no such slot
    float fX = -1, fY = -1, fInner = -1, fOuter = -1;
    Clip::GetRadialClipParams(0, fX, fY, fInner, fOuter);
    EXPECT_EQ(fX, 100.0f);
    EXPECT_EQ(fY, 50.0f);
    EXPECT_EQ(fInner, 5.0f);
    EXPECT_FLOAT_EQ(fOuter, 5.001f);
    Clip::GetRadialClipParams(1, fX, fY, fInner, fOuter);
    EXPECT_EQ(fInner, 0.0f);
    EXPECT_EQ(fOuter, 8.0f);
    // For an index out of range the output arguments are left alone, so the outer radius still
    // holds the 8 read from slot 1.
    Clip::GetRadialClipParams(-1, fX, fY, fInner, fOuter);   // unchanged
    EXPECT_EQ(fOuter, 8.0f);

    // A slot number out of range does not switch clipping on.
    Clip::EnableRadialClip(7);
    EXPECT_FALSE(Clip::IsEnabled());
    Clip::EnableRadialClip(2);
    Tolva_Overlay_Quad xQuad = UnitQuad();
    xQuad.SetRectXY(0, 0, 10, 10);
    xQuad.m_bBrightness = true;
    xQuad.Render(false);
    EXPECT_EQ(xQuad.m_iRadialClipTag, 12);
    // Disabling clears the enabled state but keeps the slot index, so the current index is still
    // 2.
    Clip::DisableRadialClip();
    EXPECT_EQ(Clip::GetCurrentIndex(), 2);
    xQuad.Render(false);   // the tag stays on the quad until a reset
    // The reset comes after the quad has been handed over: this third quad still carries tag 12,
    // and only then does the tag on xQuad drop to 0. The brightness flag survives the reset.
    xQuad.Render(true);
    EXPECT_EQ(xQuad.m_iRadialClipTag, 0);
    EXPECT_TRUE(xQuad.m_bBrightness);
    ASSERT_EQ(Tolva_RUVO_QuadRenderer::GetQuadCount(), 3u);
    for (uint32_t u = 0; u < 3; ++u)
        EXPECT_EQ(Tolva_RUVO_QuadRenderer::GetQuad(u)->m_iRadialClipTag, 12) << u;
}
}  // namespace Tolva_Overlay_Quad_Test
