/*
 * Moves pointers over a 1000 x 500 view the way input does, steps a frame of a chosen length, and
 * checks what the queries answer: pixels, movement, velocity, idle time, hit tests, the drawn quad
 * and the view direction. The cursor, the viewport, the frame time and camera 0 are static state,
 * so the fixture puts them back around each test. Moves made before a frame step belong to that
 * frame, and deltas and velocity are read after it. Queries that take no index answer for the
 * selected pointer.
 */
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

namespace tolva_cursor_test
{

// Every pointer at its start state over a 1000 x 500 view; pointer 0 selected.
class Tolva_CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Initialise comes last, with the view size and a frame time of 1/60 s already in place.
        // The tests count on pointer 0 then standing at the middle of the view, (500, 250).
        Tolva_Cursor::Test_Reset();
        Tolva_Viewport::Test_SetSize(1000, 500);
        Tolva_TimersTestAccess::SetFrameTime(1.0f / 60.0f);
        Tolva_Cursor::Initialise();
    }
    void TearDown() override
    {
        Tolva_Cursor::Shutdown();
        Tolva_Cursor::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        Tolva_Camera::GetCameraStorage(0) = Tolva_CameraData();
    }
    // The length is set before the update, which takes its time step from the timers. It stays set
    // until the next call.
    static void Frame(float fSeconds)
    {
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
        Tolva_Cursor::OncePerFrameUpdate();
    }
    static Tolva_Vector_2 Pixels()
    {
        float fX = 0.0f;
        float fY = 0.0f;
        Tolva_Cursor::GetScreenSpaceCoords(fX, fY);
        return Tolva_Vector_2(fX, fY);
    }
    static Tolva_Vector_2 Deltas()
    {
        int iX = 0;
        int iY = 0;
        Tolva_Cursor::GetScreenSpaceDeltas(iX, iY);
        return Tolva_Vector_2(static_cast<float>(iX), static_cast<float>(iY));
    }
    static Tolva_Vector_2 Velocity()
    {
        Tolva_Vector_2 xVelocity;
        Tolva_Cursor::GetScreenSpaceVelocity(xVelocity.x, xVelocity.y);
        return xVelocity;
    }
};

TEST_F(Tolva_CursorTest, AbsolutePositionsClampToTheDisplayAndOnlyTheClampedChangeCounts)
{
    EXPECT_EQ(Pixels(), Tolva_Vector_2(500, 250));
    // Both coordinates leave the display and are pulled to (1000, 0). The step that counts is
    // (+500, -250), not the raw (+700, -290), so with the next step of (-100, +100) the frame sums
    // to (400, -150).
    Tolva_Cursor::UpdateAbs(1200.0f, -40.0f, 0);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(1000, 0));
    Tolva_Cursor::UpdateAbs(900.0f, 100.0f, 0);
    Frame(1.0f / 60.0f);
    // (500, 250) -> (1000, 0) -> (900, 100): the frame's movement is the sum.
    EXPECT_EQ(Deltas(), Tolva_Vector_2(400, -150));

    // Ignored: a pointer index above 4, and any update without a view.
    Tolva_Cursor::UpdateAbs(10.0f, 10.0f, 5);
    // A width of 0 alone counts as no view; the height stays 500. The width must be back before
    // Pixels is read, since the stored position is a fraction of it.
    Tolva_Viewport::Test_SetSize(0, Tolva_Viewport::GetHeight());
    Tolva_Cursor::UpdateAbs(10.0f, 10.0f, 0);
    Tolva_Cursor::Update(10.0f, 10.0f, 0);
    Tolva_Cursor::SetScreenSpaceCoords(10, 10);
    Tolva_Viewport::Test_SetSize(1000, Tolva_Viewport::GetHeight());
    EXPECT_EQ(Pixels(), Tolva_Vector_2(900, 100));
}

TEST_F(Tolva_CursorTest, RelativeMovesScaleAndOnlyMoveActivePointers)
{
    Tolva_Cursor_PosInfo& xSecond = Tolva_Cursor::Test_PosInfo(1);
    // The scale multiplies both axes: (50, -25) becomes (100, -50), which takes the pointer from
    // (500, 250) to (600, 200).
    xSecond.m_fScale = 2.0f;
    Tolva_Cursor::Update(50.0f, -25.0f, 1);
    Tolva_Cursor::SetCursorIndex(1);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(600, 200));

    // An inactive pointer stays put, but the update still counts as real input.
    xSecond.m_bActive = false;
    // Set by hand so that the update has something to clear; the flag going false is the only
    // trace the ignored move leaves here.
    xSecond.m_bWarped = true;
    Tolva_Cursor::Update(50.0f, 0.0f, 1);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(600, 200));
    EXPECT_FALSE(xSecond.m_bWarped);

    // Pointer 0 did not move; an index of 5 moves nothing.
    Tolva_Cursor::Update(50.0f, 0.0f, 5);
    Tolva_Cursor::SetCursorIndex(0);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(500, 250));
}

TEST_F(Tolva_CursorTest, VelocityIsMeasuredOverAtLeastTheFrameAndAtMostASixtiethAndForgottenAfterIt)
{
    // 3 pixels in a frame of 1/120 s.
    Tolva_Cursor::Update(3.0f, 0.0f, 0);
    Frame(1.0f / 120.0f);
    // 3 pixels over the frame's own 1/120 s are 360 pixels a second; a fixed 1/60 s would have
    // given 180.
    EXPECT_NEAR(Velocity().x, 3.0f * 120.0f, 0.01f);
    EXPECT_EQ(Velocity().y, 0.0f);

    // Still frames within 1/60 s keep it; standing longer forgets it.
    Frame(0.006f);
    EXPECT_NEAR(Velocity().x, 360.0f, 0.01f);
    Frame(0.006f);
    EXPECT_NEAR(Velocity().x, 360.0f, 0.01f);
    // The still time is now 0.018 s, past 1/60 s (about 0.0167). The two frames before reached
    // only 0.006 and 0.012.
    Frame(0.006f);
    EXPECT_EQ(Velocity().x, 0.0f);

    // After standing still a while the move is measured over 1/60 s, not the
    // whole wait.
    Frame(1.0f);
    Tolva_Cursor::Update(6.0f, 0.0f, 0);
    Frame(1.0f / 120.0f);
    // The one-second wait is cut to 1/60 s, giving 360. The frame's 1/120 s alone would give 720,
    // and the whole wait only about 6.
    EXPECT_NEAR(Velocity().x, 6.0f * 60.0f, 0.01f);

    // A long frame is its own interval.
    Tolva_Cursor::Update(10.0f, 0.0f, 0);
    Frame(0.1f);
    // 0.1 s is longer than 1/60 s, so the frame is the divisor: 10 / 0.1 = 100.
    EXPECT_NEAR(Velocity().x, 100.0f, 0.01f);

    // No clock yet (frame time 0): a move leaves the last velocity.
    Tolva_Cursor::Update(10.0f, 0.0f, 0);
    // The stored time is cleared as well as the frame time, so no interval is left to divide the
    // 10 pixels by.
    Tolva_Cursor::Test_PosInfo(0).m_fVelocityTime = 0.0f;
    Frame(0.0f);
    EXPECT_NEAR(Velocity().x, 100.0f, 0.01f);
}

TEST_F(Tolva_CursorTest, IdleTimeGrowsWhileStillAndRestartsOnRealMoves)
{
    // A reference to the live state: the reads below see each frame's result without fetching it
    // again.
    Tolva_Cursor_PosInfo const& xCursor = Tolva_Cursor::GetCursorPosInfo(0);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(xCursor.m_fIdleTime, 0.5f);
    // Below a thousandth of the view is standing still.
    Tolva_Cursor::Update(0.5f, 0.0f, 0);
    // Half a pixel is 0.0005 of the 1000-pixel width, under the limit. The 5 pixels of the next
    // move are 0.005 and restart the count.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(xCursor.m_fIdleTime, 0.75f);
    Tolva_Cursor::Update(5.0f, 0.0f, 0);
    Frame(0.25f);
    EXPECT_EQ(xCursor.m_fIdleTime, 0.0f);

    // Placing the pointer marks it warped; only a real change restarts idling.
    Frame(0.25f);
    int iX = 0;
    int iY = 0;
    Tolva_Cursor::GetScreenSpaceCoords(iX, iY);
    // The moves above left the pointer near 505.5, so putting back the whole-pixel value shifts it
    // by about half a pixel at most. Idle time has to survive that, while the 20 pixels further
    // down reset it.
    Tolva_Cursor::SetScreenSpaceCoords(iX, iY);
    EXPECT_TRUE(xCursor.m_bWarped);
    EXPECT_FLOAT_EQ(xCursor.m_fIdleTime, 0.25f);
    Tolva_Cursor::SetScreenSpaceCoords(iX + 20, iY);
    EXPECT_EQ(xCursor.m_fIdleTime, 0.0f);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(static_cast<float>(iX + 20), static_cast<float>(iY)));
    // Placing is not movement of the frame.
    Frame(0.25f);
    EXPECT_EQ(Deltas(), Tolva_Vector_2(0, 0));
}

TEST_F(Tolva_CursorTest, PixelsRoundHalfAwayFromZero)
{
    // With a width of 16, 0.65625 is exactly 10.5 pixels and goes to 11, and -0.03125 is exactly
    // -0.5 and goes to -1. The other cases land on whole pixels or, like 0, need no rounding.
    Tolva_Viewport::Test_SetSize(16, Tolva_Viewport::GetHeight());
    struct Case
    {
        float fNormalised;
        int iPixel;
    };
    // Exact binary fractions, so the products are exact.
    Case const axCases[] = {{0.65625f, 11}, {0.625f, 10}, {0.6875f, 11}, {-0.03125f, -1}, {-0.0625f, -1}, {0.0f, 0}};
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.fNormalised);
        int iX = 0;
        int iY = 0;
        Tolva_Cursor::ConvertCoordsToScreenSpace(xCase.fNormalised, 0.0f, iX, iY);
        EXPECT_EQ(iX, xCase.iPixel);
    }
    // Written straight into the state to get an exact half. It shows that the query with float
    // results rounds too, and does not hand out 10.5.
    Tolva_Cursor::Test_PosInfo(0).m_fX = 0.65625f;   // 10.5 pixels
    EXPECT_EQ(Pixels().x, 11.0f);

    float fX = 0.0f;
    float fY = 0.0f;
    // The way back clamps to the range 0 to 1: -4 pixels become 0, and 600 of a height of 500
    // becomes 1.
    Tolva_Cursor::ConvertCoordsFromScreenSpace(-4, 600, fX, fY);
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fY, 1.0f);
}

TEST_F(Tolva_CursorTest, InsideScreenSpaceIncludesEveryEdge)
{
    Tolva_Cursor::UpdateAbs(300.0f, 200.0f, 0);
    // The pointer at (300, 200) is on the far corner of this rectangle and on the near corner of
    // the next. The two after that miss it by one pixel, on the right edge (299) and on the top
    // edge (201).
    EXPECT_TRUE(Tolva_Cursor::InsideScreenSpace(Tolva_Bounding_Rectangle(100, 150, 300, 200)));
    EXPECT_TRUE(Tolva_Cursor::InsideScreenSpace(Tolva_Bounding_Rectangle(300, 200, 400, 400)));
    EXPECT_FALSE(Tolva_Cursor::InsideScreenSpace(Tolva_Bounding_Rectangle(100, 150, 299, 200)));
    EXPECT_FALSE(Tolva_Cursor::InsideScreenSpace(Tolva_Bounding_Rectangle(100, 201, 300, 300)));
    // This form takes a centre and half extents: 250 + 50 reaches 300 exactly, 250 + 49 stops a
    // pixel short.
    EXPECT_TRUE(Tolva_Cursor::InsideScreenSpace(Tolva_Vector_2(250, 200), 50.0f, 10.0f));
    EXPECT_FALSE(Tolva_Cursor::InsideScreenSpace(Tolva_Vector_2(250, 200), 49.0f, 10.0f));
}

TEST_F(Tolva_CursorTest, QueriesFollowTheSelectedPointer)
{
    Tolva_Cursor::UpdateAbs(100.0f, 100.0f, 4);
    // Selecting past the last pointer picks the last one, 4. Updates differ: an index that is too
    // high is dropped, not clamped.
    Tolva_Cursor::SetCursorIndex(7);
    EXPECT_EQ(Tolva_Cursor::GetCursorIndex(), 4u);
    EXPECT_EQ(Pixels(), Tolva_Vector_2(100, 100));

    // Coming back on screen is a jump, not a drag; going off is not.
    Tolva_Cursor::SetCursorOffscreen(true, 4);
    EXPECT_TRUE(Tolva_Cursor::IsCursorOffscreen());
    EXPECT_FALSE(Tolva_Cursor::GetCursorPosInfo(4).m_bWarped);
    Tolva_Cursor::SetCursorOffscreen(false, 4);
    EXPECT_FALSE(Tolva_Cursor::IsCursorOffscreen());
    EXPECT_TRUE(Tolva_Cursor::GetCursorPosInfo(4).m_bWarped);
    Tolva_Cursor::SetCursorOffscreen(true, 9);

    Tolva_Cursor::SetConsumedByControlMap(true);
    EXPECT_TRUE(Tolva_Cursor::IsConsumedByControlMap());
    Tolva_Cursor::SetCursorIndex(0);
    EXPECT_FALSE(Tolva_Cursor::IsConsumedByControlMap());
    // Pointer 4 was marked above and pointer 0 is marked here, so the loop below checks that the
    // reset covers every pointer and not just the selected one.
    Tolva_Cursor::SetConsumedByControlMap(true);
    Tolva_Cursor::ResetConsumedByControlMap();
    for (unsigned int u = 0; u < Tolva_Cursor::kuNumCursors; ++u)
        EXPECT_FALSE(Tolva_Cursor::GetCursorPosInfo(u).m_bConsumedByControlMap);
}

TEST_F(Tolva_CursorTest, ImageTypesKeepTheFirstOfAHashAndSelectionIgnoresUnknownHashes)
{
    Tolva_Cursor_RenderInfo const xArrow{2, 3, 32, 32, 0, 0, 0.5f, 0.5f, 11};
    Tolva_Cursor_RenderInfo const xHand{0, 0, 16, 16, 0.5f, 0.5f, 1, 1, 12};
    Tolva_Cursor_RenderInfo const* pxArrow = Tolva_Cursor::AddCursorType(1, xArrow);
    ASSERT_NE(pxArrow, nullptr);
    // A hash already taken answers null and leaves the first image alone, so the pointer handed
    // out earlier still shows texture 11.
    EXPECT_EQ(Tolva_Cursor::AddCursorType(1, xHand), nullptr);
    EXPECT_EQ(pxArrow->m_iTextureHandle, 11);

    Tolva_Cursor::SetTypeByHash(1);
    EXPECT_EQ(Tolva_Cursor::GetCurrentCursor(), pxArrow);
    Tolva_Cursor::SetTypeByHash(99);
    EXPECT_EQ(Tolva_Cursor::GetCurrentCursorHash(), 1u);
    Tolva_Cursor::SetTypeByHash(0);
    EXPECT_EQ(Tolva_Cursor::GetCurrentCursor(), nullptr);

    // Shutdown forgets the images.
    Tolva_Cursor::Shutdown();
    // Hash 1 is unknown again after the shutdown, so this selects nothing, and the same hash can
    // then be added anew.
    Tolva_Cursor::SetTypeByHash(1);
    EXPECT_EQ(Tolva_Cursor::GetCurrentCursor(), nullptr);
    EXPECT_NE(Tolva_Cursor::AddCursorType(1, xHand), nullptr);
}

TEST_F(Tolva_CursorTest, RenderPlacesTheImageOnThePointedPixelLessTheHotSpot)
{
    Tolva_Overlay_Quad& xQuad = Tolva_Render::Overlay;
    auto Untouched = []() {
        return Tolva_Render::Overlay.m_iTextureIndex == -7 && Tolva_Render::Overlay.m_afX[0] == -1.0f;
    };
    // Puts in marks that no image of this test would produce, so Untouched can tell whether Render
    // wrote to the quad. Assigning in place keeps the reference xQuad good.
    auto Reset = []() {
        Tolva_Render::Overlay = Tolva_Overlay_Quad{};
        Tolva_Render::Overlay.m_iTextureIndex = -7;
        Tolva_Render::Overlay.m_afX[0] = -1.0f;
    };

    // Nothing without an image, or while hidden.
    Reset();
    Tolva_Cursor::Render();
    EXPECT_TRUE(Untouched());
    Tolva_Cursor::AddCursorType(5, Tolva_Cursor_RenderInfo{4, 6, 32, 24, 0.25f, 0.5f, 0.75f, 1.0f, 42});
    Tolva_Cursor::SetTypeByHash(5);
    Tolva_Cursor::SetHideCursor(true);
    Tolva_Cursor::Render();
    EXPECT_TRUE(Untouched());
    Tolva_Cursor::SetHideCursor(false);

    // Off screen: the quad takes the image's colour and texture, but no place.
    Tolva_Cursor::SetCursorOffscreen(true, 0);
    // The marks from Reset are still in the quad, as both earlier renders wrote nothing. That is
    // why an x of -1 here proves the corners were skipped although the texture was set.
    Tolva_Cursor::Render();
    EXPECT_EQ(xQuad.m_iTextureIndex, 42);
    EXPECT_EQ(xQuad.m_auColour[0], 0xFFFFFFFFu);
    EXPECT_EQ(xQuad.m_afX[0], -1.0f);
    Tolva_Cursor::SetCursorOffscreen(false, 0);

    // At (100.7, 50.9) pixels: truncated to (100, 50), less the hot spot.
    Reset();
    Tolva_Cursor::UpdateAbs(100.7f, 50.9f, 0);
    Tolva_Cursor::Render();
    // Left is 100 - 4 = 96 and top 50 - 6 = 44; adding the size of 32 x 24 gives the opposite
    // corner, index 2, at (128, 68).
    EXPECT_FLOAT_EQ(xQuad.m_afX[0], 96.0f);
    EXPECT_FLOAT_EQ(xQuad.m_afY[0], 44.0f);
    EXPECT_FLOAT_EQ(xQuad.m_afX[2], 128.0f);
    EXPECT_FLOAT_EQ(xQuad.m_afY[2], 68.0f);
    EXPECT_FLOAT_EQ(xQuad.m_afU[0], 0.25f);
    EXPECT_FLOAT_EQ(xQuad.m_afV[0], 0.5f);
    EXPECT_FLOAT_EQ(xQuad.m_afU[2], 0.75f);
    EXPECT_FLOAT_EQ(xQuad.m_afV[2], 1.0f);
}

TEST_F(Tolva_CursorTest, ViewDirectionGoesThroughThePointerWithinTheCamerasArea)
{
    Tolva_CameraData& xCamera = Tolva_Camera::GetCameraStorage(0);
    Tolva_Camera::SelectCamera(0);
    // The raw direction is ((x - 0.5) * 2, (y - 0.5) * 1, 0.5) with these values. For (0.25, 0)
    // that is (-0.5, -0.5, 0.5).
    xCamera.m_fTanHalfHorizontalFOV = 2.0f;
    xCamera.m_fTanHalfVerticalFOV = 1.0f;
    struct Case
    {
        float fX, fY;
        Tolva_Vector_3 xRaw;   // before normalising
    };
    Case const axCases[] = {
        {0.5f, 0.5f, {0.0f, 0.0f, 0.5f}},
        {1.0f, 0.5f, {1.0f, 0.0f, 0.5f}},
        {0.25f, 0.0f, {-0.5f, -0.5f, 0.5f}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << xCase.fX << ", " << xCase.fY);
        Tolva_Vector_3 xDirection;
        Tolva_Cursor::GetLOSDirectionFromCoords(xCase.fX, xCase.fY, xDirection);
        Tolva_Vector_3 const xExpected = xCase.xRaw.GetNormalised();
        EXPECT_NEAR(xDirection.x, xExpected.x, 1e-6f);
        EXPECT_NEAR(xDirection.y, xExpected.y, 1e-6f);
        EXPECT_NEAR(xDirection.z, xExpected.z, 1e-6f);
    }

    // A camera drawing into the right half: the pointer at its centre looks ahead.
    xCamera.m_xViewingArea = Tolva_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
    // 750 pixels are 0.75 of the view. Less the area's offset of 0.5 and divided by its width of
    // 0.5 that is 0.5, the area's own centre.
    Tolva_Cursor::UpdateAbs(750.0f, 250.0f, 0);
    Tolva_Vector_3 xDirection;
    Tolva_Cursor::GetLOSDirection(xDirection);
    EXPECT_NEAR(xDirection.x, 0.0f, 1e-6f);
    EXPECT_NEAR(xDirection.z, 1.0f, 1e-6f);

    // An empty viewing area looks straight ahead.
    xCamera.m_xViewingArea.m_fWidthScale = 0.0f;
    // With a width of 0 the division above has no result, so the direction has to be exactly (0,
    // 0, 1).
    Tolva_Cursor::GetLOSDirectionFromCoords(0.9f, 0.9f, xDirection);
    EXPECT_EQ(xDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
}

}  // namespace tolva_cursor_test
