// Camera motion blur: the history blend, the cuts that restart the history
// and the probe test that decides whether a frame is blurred.
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tolva_FSFX_MotionBlur_Test
{
using MB = Tolva_FSFX_MotionBlur;

// The expected weight is exp(-20 / (fT x rate)): 0.5 at 30 per second gives exp(-1.333), about
// 0.264, and 2.0 at the same rate gives exp(-0.333), so a longer time constant keeps more of the
// old view. Rates of 20, 10 and 0 share exp(-2), about 0.135, because the step is held at 0.05.
// That hold also gives a rate of 0 a finite answer. An fT of 0 has to be a case of its own, since
// the formula divides by it.
TEST(Tolva_FSFX_MotionBlurTest, HistoryBlendFollowsTheTimeConstantAndCapsTheStep)
{
    struct Case
    {
        float fT, fRate, fExpected;
    };
    Case const axCases[] = {
        {0.5f, 30.0f, std::exp(-40.0f / 30.0f)}, // about 0.264
        {0.5f, 60.0f, std::exp(-40.0f / 60.0f)},
        {0.5f, 20.0f, std::exp(-2.0f)},
        {0.5f, 10.0f, std::exp(-2.0f)}, // below 20 per second the step stays 0.05
        {0.5f, 0.0f, std::exp(-2.0f)},
        {2.0f, 30.0f, std::exp(-10.0f / 30.0f)},
        {0.0f, 30.0f, 0.0f}, // no history kept at all
    };
    for (Case const& c : axCases)
        EXPECT_NEAR(c.fExpected, MB::HistoryBlend(c.fT, c.fRate), 1e-5f) << c.fT << " " << c.fRate;
    // Checked against a plain number as well, because the table computes its expectations with the
    // same exponential form.
    EXPECT_NEAR(0.264f, MB::HistoryBlend(0.5f, 30.0f), 0.001f);
}

// A camera at vPosition turned fYawDegrees about the vertical axis, on a
// 1280 x 720 screen with a 90-degree vertical field of view.
MB::Frame CameraFrame(float fYawDegrees, Tolva_AVector3 const& xPosition)
{
    float const fA = fYawDegrees * 3.14159265f / 180.0f;
    float const fC = std::cos(fA), fS = std::sin(fA);
    // The third vector, (sin, 0, cos), is the viewing direction: +z at 0 degrees and +x at 90, so
    // a positive yaw turns the camera towards +x.
    Tolva_AMatrix3x3 const xRotation(Tolva_AVector3(fC, 0.0f, -fS), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                                     Tolva_AVector3(fS, 0.0f, fC));
    MB::Frame xFrame;
    Tolva_AMatrix4x4 const xWorld(xRotation, xPosition);
    // The view matrix is the inverse of the camera's placement in the world, so it has to be
    // derived after rotation and position are both in xWorld.
    xWorld.Invert(xFrame.m_xView);
    // With these planes fQ is 1000 / 999.9. Depth after the divide is fQ x (z - 0.1) / z, which is
    // 0 at the near plane and 1 at the far one.
    float const fAspect = 16.0f / 9.0f, fNear = 0.1f, fFar = 1000.0f, fQ = fFar / (fFar - fNear);
    // Vectors multiply from the left, so translation sits in the last row and the 1 in the third
    // row copies view depth into w. The y scale of 1 is 1 / tan(45 degrees).
    xFrame.m_xProjection = Tolva_AMatrix4x4(Tolva_AVector4(1.0f / fAspect, 0, 0, 0), Tolva_AVector4(0, 1.0f, 0, 0),
                                            Tolva_AVector4(0, 0, fQ, 1.0f), Tolva_AVector4(0, 0, -fQ * fNear, 0));
    xFrame.m_xPosition = xPosition;
    xFrame.m_xOrientation = Tolva_Quat(xRotation);
    // At 30 per second the step is about 0.033, below the 0.05 cap, so the camera tests run in the
    // uncapped part of the blend.
    xFrame.m_fSmoothedFrameRate = 30.0f;
    // Has to agree with the y scale of the projection above: a tangent of 1 is half of the
    // 90-degree field.
    xFrame.m_fTanHalfVerticalFOV = 1.0f;
    xFrame.m_fAspect = fAspect;
    xFrame.m_fRenderWidth = 1280.0f;
    xFrame.m_fRenderHeight = 720.0f;
    xFrame.m_fScreenHeight = 720.0f;
    return xFrame;
}

// The tolerance absorbs rounding and still separates the smallest move tested: a 0.2-degree turn
// changes a rotation element by sin(0.2 degrees), about 0.0035, which is 35 times the limit.
bool SameView(Tolva_AMatrix4x4 const& xA, Tolva_AMatrix4x4 const& xB)
{
    return xA.ApproximatelyEquals(xB, 1e-4f);
}

TEST(Tolva_FSFX_MotionBlurTest, StillCameraNeverBlurs)
{
    MB xBlur;
    MB::Params const xParams;
    int const iInstance = 0;
    // Yaw and position are both non-zero, so a history left at the identity could not pass the
    // comparison at the end.
    MB::Frame const xFrame = CameraFrame(20.0f, Tolva_AVector3(1.0f, 2.0f, 3.0f));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(xBlur.Step(&iInstance, xParams, xFrame)) << i;
    EXPECT_TRUE(SameView(xBlur.GetHistoryView(), xFrame.m_xView));
}

// After a few still frames, one frame moves the camera: which moves restart
// the history from the current view (so the move is not blurred) and which
// blur.
TEST(Tolva_FSFX_MotionBlurTest, CutsRestartTheHistoryAndSmallerMovesBlur)
{
    struct Case
    {
        char const* szName;
        float fYaw;
        Tolva_AVector3 xPosition;
        bool bOtherInstance;
        bool bRestarted, bBlurred;
    };
    // The rows bracket the limits: a turn becomes a cut somewhere between 30 and 52 degrees, a
    // jump between 2 and 3.5 units. The 0.2-degree row is neither cut nor blur: the history keeps
    // its mix while the frame stays sharp. The last row repeats the 30-degree turn that blurs
    // above, so the change of instance alone explains the restart.
    Case const axCases[] = {
        {"a 52-degree turn is a cut", 52.0f, Tolva_AVector3(0, 0, 0), false, true, false},
        {"a 90-degree turn is a cut", 90.0f, Tolva_AVector3(0, 0, 0), false, true, false},
        {"a 30-degree turn blurs", 30.0f, Tolva_AVector3(0, 0, 0), false, false, true},
        {"a 3.5-unit jump is a cut", 0.0f, Tolva_AVector3(3.5f, 0, 0), false, true, false},
        {"a 2-unit step sideways blurs", 0.0f, Tolva_AVector3(2.0f, 0, 0), false, false, true},
        {"a small turn does not blur", 0.2f, Tolva_AVector3(0, 0, 0), false, false, false},
        {"another instance restarts", 30.0f, Tolva_AVector3(0, 0, 0), true, true, false},
    };
    // Two array elements have two different addresses, and the address is what Step receives as
    // the instance.
    int const aiInstances[2] = {0, 1};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // A new object per row, otherwise the history left by one move would be the starting point
        // of the next.
        MB xBlur;
        MB::Params const xParams;
        MB::Frame const xStill = CameraFrame(0.0f, Tolva_AVector3(0, 0, 0));
        for (int i = 0; i < 3; ++i)
            ASSERT_FALSE(xBlur.Step(&aiInstances[0], xParams, xStill));
        MB::Frame const xMoved = CameraFrame(c.fYaw, c.xPosition);
        // Step both updates the history and returns the verdict, so it has to run before the
        // history is compared below.
        EXPECT_EQ(c.bBlurred, xBlur.Step(&aiInstances[c.bOtherInstance ? 1 : 0], xParams, xMoved));
        // After a restart the history equals the moved view. Without one it still holds part of
        // the still view, so the comparison fails.
        EXPECT_EQ(c.bRestarted, SameView(xBlur.GetHistoryView(), xMoved.m_xView));
    }
}

TEST(Tolva_FSFX_MotionBlurTest, ResetRestartsTheHistory)
{
    MB xBlur;
    MB::Params const xParams;
    int const iInstance = 0;
    for (int i = 0; i < 3; ++i)
        xBlur.Step(&iInstance, xParams, CameraFrame(0.0f, Tolva_AVector3(0, 0, 0)));
    xBlur.Reset();
    EXPECT_FALSE(xBlur.IsHistoryValid());
    // The same 30-degree turn blurs in the table of cuts. Here it must not, which shows that Reset
    // dropped the history and not that the move was too small.
    MB::Frame const xTurned = CameraFrame(30.0f, Tolva_AVector3(0, 0, 0));
    EXPECT_FALSE(xBlur.Step(&iInstance, xParams, xTurned));
    EXPECT_TRUE(SameView(xBlur.GetHistoryView(), xTurned.m_xView));
}
} // namespace Tolva_FSFX_MotionBlur_Test

namespace Tolva_FSFX_MotionBlur_Test
{
TEST(Tolva_FSFX_MotionBlurTest, MainConstantsSizesDepthBandAndMatrices)
{
    MB::Frame const xFrame = CameraFrame(10.0f, Tolva_AVector3(1.0f, 0.0f, 0.0f));
    Tolva_AMatrix4x4 xHistory = xFrame.m_xView;
    // Element (3, 0) is the x translation. Shifting it gives a history that differs from the
    // current view in position alone.
    xHistory(3, 0) += 0.5f;
    MB::Params xParams;
    xParams.m_fDepth1 = 1.2f;
    xParams.m_fDepth2 = 0.8f;
    float af[Tolva_FSFX_Component_SM30_MotionBlur::kuMainConstants] = {};
    Tolva_FSFX_Component_SM30_MotionBlur::FillMainConstants(xParams, xFrame, xHistory, 0.75f, af);
    // 160 for a height of 720, so entries 64 to 67 are 8, 4.5, 0.125 and about 0.222.
    float const fBand = 2.0f * 720.0f / 9.0f;
    struct Entry
    {
        int iIndex;
        float fValue;
    };
    // Entry 61 is 1.2 - 0.8 + 0.00001, and entry 69 is the blend weight passed in. Entry 68 works
    // out as 0.7 x 1.0001 / 0.8, about 0.8751.
    Entry const axExpected[] = {{0, 1280.0f}, {1, 720.0f}, {2, 1.0f / 1280.0f}, {3, 1.0f / 720.0f},
                                {4, 640.0f}, {5, 360.0f}, {6, 2.0f / 1280.0f}, {7, 2.0f / 720.0f},
                                {56, 16.0f / 9.0f}, {57, 1.0f}, {58, 4.0f / 1280.0f}, {59, 4.0f / 720.0f},
                                {60, 0.8f}, {61, 0.40001f}, {62, 0.0f}, {63, 0.0f},
                                {64, 1280.0f / fBand}, {65, 720.0f / fBand}, {66, fBand / 1280.0f}, {67, fBand / 720.0f},
                                // z / w of view depth 0.8 under the test projection.
                                {68, (0.8f - 0.1f) * (1000.0f / 999.9f) / 0.8f}, {69, 0.75f}, {70, 40.0f}, {71, 18.0f / 720.0f}};
    // The tolerance grows with the value: about 0.013 for 1280, 0.000005 for entry 61, which is
    // tight enough to notice its added 0.00001, and 0.000001 for the zeros.
    for (Entry const& e : axExpected)
        EXPECT_NEAR(e.fValue, af[e.iIndex], 1e-5f * std::fabs(e.fValue) + 1e-6f) << e.iIndex;
    // The three matrices are stored transposed: element (row, column) at column x 4 + row.
    Tolva_AMatrix4x4 xInverse;
    xFrame.m_xView.Invert(xInverse);
    // The blocks follow each other from entry 8: inverse view at 8 to 23, current view-projection
    // at 24 to 39, the history's view with the current projection at 40 to 55.
    Tolva_AMatrix4x4 const axMatrices[3] = {xInverse, xFrame.m_xView * xFrame.m_xProjection, xHistory * xFrame.m_xProjection};
    for (int m = 0; m < 3; ++m)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(axMatrices[m](r, c), af[8 + 16 * m + 4 * c + r]) << m << r << c;
    // Both entries are element (3, 0) of their matrix. The 0.5 shift times the x scale of 0.5625
    // makes them differ by about 0.281, so passing the current matrix twice would be caught.
    EXPECT_NE(af[40 + 3], af[24 + 3]) << "the history's translation differs";
}
} // namespace Tolva_FSFX_MotionBlur_Test
