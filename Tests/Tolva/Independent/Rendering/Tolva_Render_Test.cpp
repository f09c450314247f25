// The render front's own work without a device: the size request answer,
// the frame-rate buckets, the camera copy, the debug boxes and axes, the
// screen clear and the test card.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_LineRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace tolva_render_test
{
struct Line
{
    Tolva_Vector_3 xFrom, xTo;
    uint32_t uColour;
};
// Global because the observer lambda captures nothing. Tests that draw several times clear it
// before each count.
std::vector<Line> g_axLines;

class Tolva_RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Render::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetToDefaults();
        // This size is behind the expected numbers below: the aspect 1024 / 768 = 1.3333334, the
        // full-screen quad and the test card layout.
        Tolva_Viewport::Test_SetSize(1024, 768);
        Tolva_RUVO_QuadRenderer::EndFrame();
        Tolva_RUVO_QuadRenderer::Test_SetCapture(true);
        g_axLines.clear();
        Tolva_RUVO_LineRenderer::s_pfnTestLineObserver = [](Tolva_Vector_3 const& a, Tolva_Vector_3 const& b,
                                                            uint32_t c) { g_axLines.push_back({a, b, c}); };
    }
    void TearDown() override
    {
        // The observer is a static pointer, so it is taken down here; otherwise later tests would
        // go on filling g_axLines.
        Tolva_RUVO_LineRenderer::s_pfnTestLineObserver = nullptr;
        Tolva_RUVO_QuadRenderer::Test_SetCapture(false);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Render::Test_Reset();
    }
};

TEST_F(Tolva_RenderTest, VideoModeNeedsBothSides)
{
    // Taken before the refused calls, both to prove that they leave the requested size alone and
    // to put it back at the end, which TearDown does not do.
    uint32_t const uWidth = Tolva_RUVO_SwapChain::GetRequestedSwapChainWidth();
    uint32_t const uHeight = Tolva_RUVO_SwapChain::GetRequestedSwapChainHeight();
    EXPECT_FALSE(Tolva_Render::SetVideoMode(0, 720, false, 0, 0));
    EXPECT_FALSE(Tolva_Render::SetVideoMode(1280, 0, false, 0, 0));
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainWidth(), uWidth);
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainHeight(), uHeight);
    EXPECT_TRUE(Tolva_Render::SetVideoMode(1280, 720, false, 0, 0));
    EXPECT_EQ(Tolva_RUVO_SwapChain::GetRequestedSwapChainWidth(), 1280u);
    Tolva_RUVO_SwapChain::RequestSizeChange(uWidth, uHeight, 0, 0);
}

TEST_F(Tolva_RenderTest, FrameRateBuckets)
{
    // AddFrameToFrameRate returns the number of frames in the bucket it closes, and the closing
    // frame counts in it. Two frames of 0.03 s stay open together, so the long third frame gives
    // 3.
    Tolva_Render::AddFrameToFrameRate(0.03f);
    Tolva_Render::AddFrameToFrameRate(0.03f);
    EXPECT_EQ(Tolva_Render::GetFramesInOpenBucket(), 2u);
    // 0.06 + 0.35: the open bucket closes with this frame, two empty ones
    // follow and 0.01 s stays open.
    EXPECT_EQ(Tolva_Render::AddFrameToFrameRate(0.35f), 3u);
    EXPECT_EQ(Tolva_Render::GetFrameRateBucket(0), 3u);
    EXPECT_EQ(Tolva_Render::GetFrameRateBucket(1), 0u);
    EXPECT_EQ(Tolva_Render::GetFrameRateBucket(2), 0u);
    EXPECT_EQ(Tolva_Render::GetFramesInOpenBucket(), 0u);
    EXPECT_NEAR(Tolva_Render::GetTimeInOpenBucket(), 0.01f, 1e-5f);

    // A frame of 0.35 s from an empty bucket leaves 0.05 s open.
    Tolva_Render::Test_Reset();
    Tolva_Render::AddFrameToFrameRate(0.35f);
    EXPECT_EQ(Tolva_Render::GetFrameRateBucket(0), 1u);
    EXPECT_NEAR(Tolva_Render::GetTimeInOpenBucket(), 0.05f, 1e-5f);

    // Huge and endless frames close ten buckets at most and leave a time
    // the counter can go on with.
    for (float const fTime : {1e30f, std::numeric_limits<float>::infinity(), 12.34f})
    {
        // Each round starts with one frame of 0.05 s, so the long frame is the second in its
        // bucket and the call returns 2. For 12.34 s, ten closed buckets of 0.1 s take only 1 s of
        // the 12.39 s, so the rest has to be dropped to stay within 0.1. Infinity has to be
        // dropped as well, since subtracting from it never makes it finite. The last 0.2 s frame
        // shows that counting goes on from zero frames.
        Tolva_Render::Test_Reset();
        Tolva_Render::AddFrameToFrameRate(0.05f);
        EXPECT_EQ(Tolva_Render::AddFrameToFrameRate(fTime), 2u) << fTime;
        EXPECT_TRUE(std::isfinite(Tolva_Render::GetTimeInOpenBucket())) << fTime;
        EXPECT_LE(Tolva_Render::GetTimeInOpenBucket(), 0.1f) << fTime;
        EXPECT_EQ(Tolva_Render::AddFrameToFrameRate(0.2f), 1u) << fTime;
    }
}

TEST_F(Tolva_RenderTest, CameraCopyIsValidUntilReset)
{
    EXPECT_FALSE(Tolva_Render::GetFrameRenderData().m_bValid);
    Tolva_Camera::SetPosition(Tolva_Vector_3(4, 5, 6));
    Tolva_Camera::SetNearClip(0.5f);
    Tolva_TestClock const xClock;
    // Steps the test clock until the frame number is 7, which gives 7 % 3 = 1 for the modulo
    // field.
    while (Tolva_Timers::GetFrameNumber() < 7)
        Tolva_TestClock::Frame(1.0 / 60.0);
    Tolva_Render::UpdateRenderCameraData();
    // A reference, not a copy: the later checks see through it that moving the camera changes
    // nothing and that Reset clears the valid flag.
    Tolva_FrameRenderData const& x = Tolva_Render::GetFrameRenderData();
    EXPECT_TRUE(x.m_bValid);
    EXPECT_EQ(x.m_uFrameNumber, 7u);
    EXPECT_EQ(x.m_uFrameNumberMod3, 1u);
    EXPECT_EQ(x.m_xCamera.m_xPosition, Tolva_Vector_3(4, 5, 6));
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    EXPECT_EQ(rxLinks.m_fNearClip, 0.5f);
    EXPECT_EQ(rxLinks.m_fFieldOfView, x.m_xCamera.m_fHalfVerticalFOV);
    EXPECT_EQ(rxLinks.m_fAspect, 1.3333334f);
    // The copy stays when the live camera moves on.
    Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
    EXPECT_EQ(x.m_xCamera.m_xPosition, Tolva_Vector_3(4, 5, 6));
    Tolva_Render::Reset();
    EXPECT_FALSE(x.m_bValid);
}

TEST_F(Tolva_RenderTest, BoxesDrawTheirEdgesWhenSeenAndLeaveTheCameraCurrent)
{
    // The camera looks along +z from z = -10, so a box at the origin is ahead of it and one at z =
    // -40 behind it.
    Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, -10));
    Tolva_Bounding_Box const xUnit(-1, 1, -1, 1, -1, 1);
    // A box is drawn with 12 edges or not at all. Without extent on an axis, or with minimum and
    // maximum swapped, it draws nothing even where the camera could see it.
    struct Case
    {
        char const* szWhat;
        Tolva_Bounding_Box xBox;
        Tolva_Vector_3 xPosition;
        size_t uLines;
    } const axCases[] = {
        {"ahead", xUnit, Tolva_Vector_3(0, 0, 0), 12},
        {"flat in x", Tolva_Bounding_Box(1, 1, -1, 1, -1, 1), Tolva_Vector_3(0, 0, 0), 0},
        {"flat in z", Tolva_Bounding_Box(-1, 1, -1, 1, 2, 2), Tolva_Vector_3(0, 0, 0), 0},
        {"inside out", Tolva_Bounding_Box(1, -1, -1, 1, -1, 1), Tolva_Vector_3(0, 0, 0), 0},
        {"behind", xUnit, Tolva_Vector_3(0, 0, -40), 0},
        {"far to the side", xUnit, Tolva_Vector_3(500, 0, 0), 0},
    };
    for (Case const& c : axCases)
    {
        g_axLines.clear();
        Tolva_Render::RenderBB(c.xBox, c.xPosition, Tolva_Matrix_3x3(), 0xFF00FF00u);
        EXPECT_EQ(g_axLines.size(), c.uLines) << c.szWhat;
    }
    // The first edge runs from corner 0 (all minimum) to corner 2 (max y).
    g_axLines.clear();
    // Moved by 1 in z, so the corner (-1, -1, -1) lands on (-1, -1, 0), which shows that the
    // position is added to the box corners.
    Tolva_Render::RenderBB(xUnit, Tolva_Vector_3(0, 0, 1), Tolva_Matrix_3x3(), 0xFF00FF00u);
    ASSERT_EQ(g_axLines.size(), 12u);
    EXPECT_EQ(g_axLines[0].xFrom, Tolva_Vector_3(-1, -1, 0));
    EXPECT_EQ(g_axLines[0].xTo, Tolva_Vector_3(-1, 1, 0));
    EXPECT_EQ(g_axLines[11].xFrom, Tolva_Vector_3(1, -1, 2));
    EXPECT_EQ(g_axLines[0].uColour, 0xFF00FF00u);

    // Two cameras, only camera 1 sees the box: it is drawn and camera 0
    // stays current.
    ASSERT_TRUE(Tolva_Camera::SetNumberOfCameras(2));
    // Copied from camera 0, so the two differ only in position and the box at x = 500 is in view
    // of camera 1 alone.
    Tolva_Camera::GetCameraStorage(1) = Tolva_Camera::GetCameraStorage(0);
    Tolva_Camera::GetCameraStorage(1).SetPosition(Tolva_Vector_3(500, 0, -10));
    g_axLines.clear();
    Tolva_Render::RenderBB(xUnit, Tolva_Vector_3(500, 0, 0), Tolva_Matrix_3x3(), 0xFFFFFFFFu);
    EXPECT_EQ(g_axLines.size(), 12u);
    // Index and reference are both checked, because RenderBB has to look through camera 1 without
    // leaving it selected.
    EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 0u);
    EXPECT_EQ(&Tolva_Camera::GetCurrentCamera(), &Tolva_Camera::GetCameraStorage(0));
    // An inactive camera sees nothing.
    Tolva_Camera::GetCameraStorage(1).m_bActive = false;
    g_axLines.clear();
    Tolva_Render::RenderBB(xUnit, Tolva_Vector_3(500, 0, 0), Tolva_Matrix_3x3(), 0xFFFFFFFFu);
    EXPECT_TRUE(g_axLines.empty());
}

TEST_F(Tolva_RenderTest, AxesAreRedGreenBlueWithTheirAlpha)
{
    // A quarter turn about y (pi / 2), which takes the forward axis from +z to +x.
    Tolva_Matrix_3x3 const xTurned = Tolva_Euler_3(0.0f, 1.5707964f, 0.0f).GetMatrix();
    Tolva_Render::RenderAxes(Tolva_Vector_3(1, 2, 3), xTurned, 2.0f, 0.5f);
    Tolva_Render::RenderAxes(Tolva_AVector3(1, 2, 3), Tolva_AMatrix3x3(), 1.0f, 1.0f);
    ASSERT_EQ(g_axLines.size(), 6u);
    // Alpha is scaled to 255 and cut off, not rounded: 0.5 gives 127.5 and so 0x7F, while 1.0
    // gives 0xFF. The first three lines come from the first call, the last three from the other
    // overload.
    uint32_t const auColours[6] = {0x7FFF0000u, 0x7F00FF00u, 0x7F0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(g_axLines[i].uColour, auColours[i]) << i;
        EXPECT_EQ(g_axLines[i].xFrom, Tolva_Vector_3(1, 2, 3)) << i;
    }
    // The third line of the first call is the forward axis; its length is the size argument, 2.
    Tolva_Vector_3 const xEnd = g_axLines[2].xTo - Tolva_Vector_3(1, 2, 3);  // forward, turned to +x
    EXPECT_NEAR(xEnd.x, 2.0f, 1e-5f);
    EXPECT_NEAR(xEnd.z, 0.0f, 1e-5f);
}

TEST_F(Tolva_RenderTest, ClearScreenCoversTheViewport)
{
    Tolva_Render::ClearScreen(0xFF123456u);
    ASSERT_EQ(Tolva_RUVO_QuadRenderer::GetQuadCount(), 1u);
    Tolva_RUVO_QuadRenderer::Quad const& x = *Tolva_RUVO_QuadRenderer::GetQuad(0);
    EXPECT_EQ(x.m_afX[0], 0.0f);
    // Corner 2 lies opposite corner 0, so its coordinates equal the viewport's width and height.
    EXPECT_EQ(x.m_afX[2], 1024.0f);
    EXPECT_EQ(x.m_afY[2], 768.0f);
    EXPECT_EQ(x.m_auColour[0], 0xFF123456u);
    EXPECT_EQ(x.m_iTextureIndex, -1);
    EXPECT_EQ(x.m_iTranslucencyMode, 0);
}

TEST_F(Tolva_RenderTest, TestCardRectangles)
{
    Tolva_Render::RenderTestCard();
    // Quads are looked up by drawing order, so these groups fix the indices: 0 to 9 background and
    // panels, 10 to 1033 ramps, 1034 and 1035 black squares, 1036 to 1291 stripes, 1292 and 1293
    // grey centres.
    ASSERT_EQ(Tolva_RUVO_QuadRenderer::GetQuadCount(), 10u + 1024u + 2u + 256u + 2u);
    // The ramps are 16 by 16 cells of four quads each, so cell (0, 1) starts at quad 14 and its
    // red is quad 15, at x = 376 + 10 + 8 = 394. Stripes come in pairs, one vertical and one
    // horizontal, and each pair moves on by 2 pixels: the last, pair 127, stands at x = 50 + 254 =
    // 304 and y = 356 + 254 = 610. The grey centres leave (276 - 128) / 2 = 74 pixels on each
    // side, hence 40 + 74 = 114.
    struct Case
    {
        uint32_t uQuad;
        float fX, fY, fW, fH;
        uint32_t uColour;
    } const axCases[] = {
        {0, 0, 0, 1024, 768, 0xFF000000u},
        {1, 35, 35, 954, 698, 0xFF7F7F7Fu},
        {2, 40, 50, 276, 138, 0xFF000000u},
        {3, 40, 188, 276, 138, 0xFFFFFFFFu},
        {5, 376, 188, 148, 138, 0xFFFF0000u},
        {7, 554, 188, 148, 138, 0xFF00FF00u},
        {9, 732, 188, 148, 138, 0xFF0000FFu},
        // Ramps: cell (0, 0), then cell (0, 1)'s red, then the last cell's blue.
        {10, 50, 50, 16, 16, 0xFF000000u},
        {15, 394, 50, 8, 16, 0xFF010000u},
        {10 + 1023, 742 + 8 * 15, 50 + 16 * 15, 8, 16, 0xFF0000FFu},
        {1034, 40, 346, 276, 276, 0xFF000000u},
        {1035, 346, 346, 276, 276, 0xFF000000u},
        {1036, 50, 356, 1, 256, 0xFFFFFFFFu},
        {1037, 356, 356, 256, 1, 0xFFFFFFFFu},
        {1036 + 254, 304, 356, 1, 256, 0xFFFFFFFFu},
        {1036 + 255, 356, 610, 256, 1, 0xFFFFFFFFu},
        {1292, 114, 420, 128, 128, 0xFFBEBEBEu},
        {1293, 420, 420, 128, 128, 0xFFBEBEBEu},
    };
    for (Case const& c : axCases)
    {
        Tolva_RUVO_QuadRenderer::Quad const* px = Tolva_RUVO_QuadRenderer::GetQuad(c.uQuad);
        // An assertion that ends the test, since the lines below read through the pointer.
        ASSERT_NE(px, nullptr) << c.uQuad;
        EXPECT_EQ(px->m_afX[0], c.fX) << c.uQuad;
        EXPECT_EQ(px->m_afY[0], c.fY) << c.uQuad;
        // Width and height are the differences between the opposite corners 2 and 0. Exact
        // comparison works because the expected values are whole numbers that a float holds
        // exactly.
        EXPECT_EQ(px->m_afX[2] - px->m_afX[0], c.fW) << c.uQuad;
        EXPECT_EQ(px->m_afY[2] - px->m_afY[0], c.fH) << c.uQuad;
        EXPECT_EQ(px->m_auColour[0], c.uColour) << c.uQuad;
        EXPECT_EQ(px->m_iTextureIndex, -1) << c.uQuad;
    }
}
}  // namespace tolva_render_test
