#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"

namespace Tolva_RUVO_DRS_Test
{
// Five scales, on, at 30 frames per second (target 32.333 ms), the clock
// at 10 s, the camera moving every frame unless told otherwise.
class Tolva_RUVO_DRSTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_RUVO_DRS::Initialise();
        for (int i = 0; i < 4; ++i)
            Tolva_RUVO_DRS::Test_Settings().AddScale({0.9f - 0.1f * float(i), 0.9f - 0.1f * float(i)});
        Tolva_RUVO_DRS_IndexRange xRange;
        xRange.m_auHighest[0] = 4;
        Tolva_RUVO_DRS::SetDRSIndexRange(xRange);
        Tolva_RUVO_DRS::Test_SetEnabled(true);
        Tolva_RUVO_DRS::Test_SetPreviousDRSSwitchTime(0);
        Tolva_TestClock::Run(10.0);
        m_xSavedCamera = Tolva_Camera::GetCurrentCamera();
        // The controller has seen this camera before.
        Tolva_RUVO_DRS::Test_SetPrevCameraFOV(2.0f * Tolva_Camera::GetCurrentCamera().m_fHalfHorizontalFOV);
        Tolva_RUVO_DRS::Test_SetOverrideResSwitchFrames(0);
    }
    void TearDown() override
    {
        Tolva_Camera::GetCurrentCamera() = m_xSavedCamera;
        Tolva_RUVO_DRS::Test_Reset();
        Tolva_RUVO_DRS::Initialise();
        Fixture::TearDown();
    }
    // One frame with the camera moved by 1 unit (unless still).
    static void Frame(float fMs, bool bMove = true)
    {
        if (bMove)
            Tolva_Camera::GetCurrentCamera().m_xPosition.x += 1.0f;
        Tolva_RUVO_DRS::UpdateWithGPUTime(fMs);
    }
    static void Frames(float fMs, int iCount, bool bMove = true)
    {
        for (int i = 0; i < iCount; ++i)
            Frame(fMs, bMove);
    }
    Tolva_TestClock m_xClock;
    Tolva_CameraData m_xSavedCamera;
};

TEST_F(Tolva_RUVO_DRSTest, MeanFrameTimeMovesTheIndexBySteps)
{
    struct Case
    {
        float fMs;
        uint32_t uStart;
        uint32_t uSinceSwitch;   // ms since the last switch
        uint32_t uExpected;
    };
    Case const axCases[] = {
        {40.0f, 0, 10000, 2},  // 7.667 ms over: 2 steps smaller
        {34.0f, 0, 10000, 1},  // just outside the dead band: 1 step
        {33.0f, 0, 10000, 0},  // inside the dead band
        {30.0f, 3, 10000, 2},  // fast enough, 750 ms after the last switch: 1 step larger
        {30.0f, 3, 750, 3},    // not yet 750 ms after the last switch
        {30.0f, 0, 10000, 0},  // already the largest
        {80.0f, 4, 10000, 4},  // already the smallest
        {200.0f, 3, 10000, 4}, // 55 ms over: clamped at the highest index
    };
    for (Case const& x : axCases)
    {
        Tolva_RUVO_DRS::ClearFrameTimes();
        Tolva_RUVO_DRS::Test_SetScaleIndex(x.uStart);
        Tolva_RUVO_DRS::Test_SetRequestedIndex(x.uStart);
        Tolva_RUVO_DRS::Test_SetPreviousDRSSwitchTime(Tolva_Timers::GetMilliSecondsSinceStart() - x.uSinceSwitch);
        Frames(x.fMs, 3);
        EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), x.uExpected) << x.fMs << " ms from " << x.uStart;
    }
}

TEST_F(Tolva_RUVO_DRSTest, NoSwitchUntilASetOfNewSamples)
{
    Frames(40.0f, 3);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 2u);
    Tolva_TestClock::Frame(0.001);  // a switch needs time to have passed, even 0 ms of delay
    Frames(40.0f, 2);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 2u);
    Frame(40.0f);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 4u);
}

TEST_F(Tolva_RUVO_DRSTest, AStillCameraKeepsTheIndexUnlessTheFieldOfViewChanged)
{
    Frame(40.0f);  // the camera's place is now known
    Frames(40.0f, 5, false);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 0u);
    Tolva_Camera::GetCurrentCamera().m_fHalfHorizontalFOV += 0.1f;
    Frame(40.0f, false);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 2u);
}

TEST_F(Tolva_RUVO_DRSTest, AnImplausibleGPUTimeResetsToTheLowestIndex)
{
    for (float fMs : {0.0f, 250.0f})
    {
        Tolva_RUVO_DRS::Test_SetScaleIndex(3);
        Tolva_RUVO_DRS::Test_SetRequestedIndex(3);
        Frame(fMs);
        EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 0u) << fMs;
    }
}

TEST_F(Tolva_RUVO_DRSTest, RangesRequestsAndTheTableLimit)
{
    Tolva_RUVO_DRS_IndexRange xRange;
    xRange.m_auLowest[1] = 2;
    xRange.m_auHighest[1] = 4;
    Tolva_RUVO_DRS::SetDRSIndexRangeType(Tolva_RUVO_DRS_IndexRange::TYPE_FRONTEND);
    Tolva_RUVO_DRS::SetDRSIndexRange(xRange);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 2u);
    EXPECT_FALSE(Tolva_RUVO_DRS::ScaleResolution(true, 1));
    EXPECT_TRUE(Tolva_RUVO_DRS::ScaleResolution(false, 9));
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 4u);
    EXPECT_TRUE(Tolva_RUVO_DRS::ScaleResolution(true, 9));  // never wraps past 0
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 2u);
    Tolva_RUVO_DRS::SetDRSIndexRangeType(Tolva_RUVO_DRS_IndexRange::TYPE_LEVEL);

    EXPECT_TRUE(Tolva_RUVO_DRS::SetDRSIndex(4));
    EXPECT_FALSE(Tolva_RUVO_DRS::SetDRSIndex(5));  // five scales
    Tolva_RUVO_DRS::Test_SetEnabled(false);
    Frame(32.0f);
    EXPECT_EQ(Tolva_RUVO_DRS::GetCurrentIndex(), 4u);
    EXPECT_FLOAT_EQ(Tolva_RUVO_DRS::GetScaleWidth(), 0.6f);

    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f}));
    EXPECT_FALSE(Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f}));
    EXPECT_EQ(Tolva_RUVO_DRS::GetSettings().m_uScaleCount, 20u);
}

TEST_F(Tolva_RUVO_DRSTest, PlatformSetUpIsOneFullScaleAtThirtyFPS)
{
    Tolva_RUVO_DRS::Initialise();
    EXPECT_FALSE(Tolva_RUVO_DRS::IsEnabled());
    EXPECT_EQ(Tolva_RUVO_DRS::GetSettings().m_uScaleCount, 1u);
    EXPECT_EQ(Tolva_RUVO_DRS::GetTargetFramerate(), 30u);
    EXPECT_NEAR(Tolva_RUVO_DRS::GetSettings().m_fTargetFrameTime, 32.333f, 0.001f);
    EXPECT_FLOAT_EQ(Tolva_RUVO_DRS::GetScaleWidth(), 1.0f);
}
}  // namespace Tolva_RUVO_DRS_Test
