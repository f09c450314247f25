/*
 * Drives the frame clock with hand-stepped ticks and checks what each frame makes of them: clamped
 * and fixed frame times, game time, millisecond counts, the smoothed rate, statistics buckets and
 * the server clock. A test moves the tick source, calls HandlePrimaryTimer through Frame, then
 * reads the getters; Tolva_TimersTestAccess supplies values and bookkeeping the public calls do
 * not give. The clock is static state shared by all the tests, so the fixture rebuilds it for each
 * one. The last two tests do without the fixture and select the platform clock themselves.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

#include <gtest/gtest.h>

namespace tolva_timers_test
{

class Tolva_TimersTest : public ::testing::Test
{
protected:
    // The tick source goes in first so that Initialise already reads the test's ticks. No step per
    // reading is given, so time stands still between calls to Frame and exact expectations hold.
    void SetUp() override
    {
        Tolva_TestTickSource::Install(5000000);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::Initialise();
    }
    void TearDown() override
    {
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        // The pause is static and GameTimeFollowsScaleAndPause ends with it on; left set, it could
        // hold game time at 0 in a later test.
        Tolva_Timers::SetSystemPause(false);
    }
    // Advances the clock by the given time and runs one frame.
    static void Frame(double dSeconds)
    {
        Tolva_TestTickSource::Advance(dSeconds);
        Tolva_Timers::HandlePrimaryTimer();
    }
};

TEST_F(Tolva_TimersTest, FrameTimeIsMeasuredAndClamped)
{
    EXPECT_FLOAT_EQ(Tolva_Timers::GetFrameRate(), 60.0f);   // before any frame
    struct Case
    {
        double dSeconds;
        float fRate;
        float fTime;
    };
    // The order of the cases matters. Steps above 0.2 s count as 0.2 s, hence a rate of 5, while a
    // zero step gives frame time 0 and the rate falls back to 60 instead of dividing by zero. The
    // previous frame time checked after the loop is the clamped 3.0 s case.
    for (Case xCase : {Case{0.025, 40.0f, 0.025f}, Case{1.0, 5.0f, 0.2f}, Case{0.2, 5.0f, 0.2f}, Case{3.0, 5.0f, 0.2f},
                       Case{0.0, 60.0f, 0.0f}})
    {
        Frame(xCase.dSeconds);
        EXPECT_FLOAT_EQ(Tolva_Timers::GetFrameRate(), xCase.fRate) << xCase.dSeconds;
        EXPECT_FLOAT_EQ(Tolva_Timers::GetFrameTime(), xCase.fTime) << xCase.dSeconds;
        EXPECT_FLOAT_EQ(Tolva_Timers::GetActualFrameTime(), xCase.fTime) << xCase.dSeconds;
    }
    EXPECT_EQ(Tolva_Timers::GetFrameNumber(), 5u);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetPreviousFrameTime(), 0.2f);

    // A fixed frame time replaces the measured one; the actual values stay.
    Tolva_TimersTestAccess::SetFixedFrame(0.05f, 20.0f);
    Frame(0.025);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetFrameTime(), 0.05f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetFrameRate(), 20.0f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetActualFrameTime(), 0.025f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetEffectiveMinFrameTime(), 0.05f);
    // A fixed time of 0 switches the fixed frame off even with its rate still at 20, so the
    // maximum rate then decides the minimum: 1/30 s, or 0 when that is 0 too.
    Tolva_TimersTestAccess::SetFixedFrame(0.0f, 20.0f);
    Tolva_Timers::SetMaxFrameRate(30.0f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetEffectiveMinFrameTime(), 1.0f / 30.0f);
    Tolva_Timers::SetMaxFrameRate(0.0f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetEffectiveMinFrameTime(), 0.0f);
}

TEST_F(Tolva_TimersTest, GameTimeFollowsScaleAndPause)
{
    Frame(0.1);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetGameTime(), 0.1f);
    Tolva_Timers::SetGameTimeScale(2.0f);
    Frame(0.1);
    // Game time is the step of the current frame, not a total: 0.1 s at scale 2 gives 0.2. Local
    // scaled time is the running sum, 0.1 + 0.2 = 0.3.
    EXPECT_FLOAT_EQ(Tolva_Timers::GetGameTime(), 0.2f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetLocalScaledTime(), 0.3f);

    Tolva_Timers::SetSystemPause(true);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetGameTime(), 0.0f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetLocalScaledTime(), 0.3f);
    // Unscaled time ignores both scale and pause: three frames of 0.1 s.
    EXPECT_FLOAT_EQ(Tolva_Timers::GetLocalUnscaledTime(), 0.3f);

    // A scale this close to zero is stored as exactly 0.
    Tolva_Timers::SetGameTimeScale(0.0000005f);
    EXPECT_EQ(Tolva_Timers::GetGameTimeScale(), 0.0f);
    Tolva_Timers::Reset();
    EXPECT_EQ(Tolva_Timers::GetGameTimeScale(), 1.0f);
    EXPECT_EQ(Tolva_Timers::GetLocalScaledTime(), 0.0f);
}

TEST_F(Tolva_TimersTest, MillisecondsCarryTheMicrosecondRemainder)
{
    Frame(0.0015);
    EXPECT_EQ(Tolva_Timers::GetMilliSecondsSinceStart(), 1u);
    // 1500 us give 1 ms with 500 us kept. The next 1500 us make 2000 with that remainder, so the
    // count reaches 3; dropping the remainder would leave it at 2.
    EXPECT_EQ(Tolva_TimersTestAccess::MicroSecondsRemainder(), 500u);
    Frame(0.0015);
    EXPECT_EQ(Tolva_Timers::GetMilliSecondsSinceStart(), 3u);
    EXPECT_EQ(Tolva_TimersTestAccess::MicroSecondsRemainder(), 0u);

    // Time within the frame, read without ending it.
    Tolva_TestTickSource::AdvanceTicks(250000);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetTimeInFrame_Uncapped(), 0.25f);
    EXPECT_FLOAT_EQ(Tolva_Timers::GetTimeInFrame(), 0.2f);
    // The continuous reading adds the 250 ms since the last frame to the 3 ms stored, without the
    // 0.2 s cap and without changing the stored count.
    EXPECT_EQ(Tolva_Timers::GetMSecsSinceStart_Continuous(), 253u);
    EXPECT_EQ(Tolva_Timers::GetMilliSecondsSinceStart(), 3u);
    EXPECT_EQ(Tolva_Timers::Platform_SecondsToTicks(0.5f), 500000);
    EXPECT_FLOAT_EQ(Tolva_Timers::Platform_TicksToSeconds(250000), 0.25f);
}

// The frames' millisecond clock reads the real milliseconds until the frame
// time is fixed; from then on it counts the fixed frames alone, however
// long each took (a loaded machine's frames come late and uneven).
TEST_F(Tolva_TimersTest, FrameClockCountsFixedFramesNotTicks)
{
    Frame(0.25);
    Frame(0.0015);
    // 250 + 1.5 ms: the millisecond clock takes the real 0.25 s, not the clamped 0.2 s.
    EXPECT_EQ(Tolva_Timers::GetFrameClockMilliSeconds(), 251u);
    EXPECT_EQ(Tolva_Timers::GetFrameClockMilliSeconds(), Tolva_Timers::GetMilliSecondsSinceStart());

    Tolva_Timers::SetFixedFrameRate(30.0f);
    // Uneven on purpose, with a zero step and one above the cap, so that a clock still following
    // the ticks could not match the expected counts.
    double const adSeconds[] = {0.001, 0.5, 0.0334, 0.0, 0.19};
    for (int i = 0; i < 30; ++i)
        Frame(adSeconds[i % 5]);
    // The fixed count starts from zero, not from the 251 ms already passed: 30 * 33333 = 999990
    // us, which is 999 whole milliseconds.
    EXPECT_EQ(Tolva_Timers::GetFrameClockMilliSeconds(), 999u);   // 30 frames of 33 333 us
    for (int i = 0; i < 30; ++i)
        Frame(0.001);
    // 60 * 33333 = 1999980 us. The microseconds are summed before dividing; 60 frames of 33 ms
    // would give only 1980.
    EXPECT_EQ(Tolva_Timers::GetFrameClockMilliSeconds(), 1999u);
    EXPECT_NE(Tolva_Timers::GetMilliSecondsSinceStart(), 1999u);

    Tolva_Timers::SetFixedFrameRate(0.0f);
    EXPECT_EQ(Tolva_Timers::GetFrameClockMilliSeconds(), Tolva_Timers::GetMilliSecondsSinceStart());
}

TEST_F(Tolva_TimersTest, SmoothedRateIsTheMeanOfTheLast120Frames)
{
    for (int i = 0; i < 60; ++i)
        Frame(0.025);
    // The window starts out full of 60s, so after 60 frames at 40 the mean is 50; only after 120
    // frames is it 40.
    EXPECT_NEAR(Tolva_Timers::GetSmoothedFrameRate(), (60.0f * 60.0f + 60.0f * 40.0f) / 120.0f, 0.01f);
    for (int i = 0; i < 60; ++i)
        Frame(0.025);
    EXPECT_NEAR(Tolva_Timers::GetSmoothedFrameRate(), 40.0f, 0.01f);
}

TEST_F(Tolva_TimersTest, StatisticsBucketsClearOnlyWhatTheyPassOver)
{
    // Four frames of 0.25 s per second fill every bucket over 8 seconds.
    for (int i = 0; i < 32; ++i)
        Frame(0.25);
    uint32_t const uCurrent = Tolva_TimersTestAccess::CurrentStatBucketEntry();
    for (unsigned u = 0; u < Tolva_Timers::kNumStatBuckets; ++u)
        EXPECT_GT(Tolva_TimersTestAccess::StatBucket(u).m_uFrameCount, 0u) << u;

    // A frame of exactly 8 s lands on the same bucket and clears nothing.
    uint32_t const uCountBefore = Tolva_TimersTestAccess::StatBucket(uCurrent).m_uFrameCount;
    // Buckets follow real time, not the clamped 0.2 s: 8 s is one full turn of the eight buckets,
    // so it ends where it began.
    Frame(8.0);
    EXPECT_EQ(Tolva_TimersTestAccess::CurrentStatBucketEntry(), uCurrent);
    EXPECT_EQ(Tolva_TimersTestAccess::StatBucket(uCurrent).m_uFrameCount, uCountBefore + 1);
    for (unsigned u = 0; u < Tolva_Timers::kNumStatBuckets; ++u)
        EXPECT_GT(Tolva_TimersTestAccess::StatBucket(u).m_uFrameCount, 0u) << u;

    // Two seconds on: the two buckets passed over restart, the others keep.
    Frame(2.0);
    uint32_t const uNext = (uCurrent + 1) % 8, uNew = (uCurrent + 2) % 8;
    EXPECT_EQ(Tolva_TimersTestAccess::CurrentStatBucketEntry(), uNew);
    EXPECT_EQ(Tolva_TimersTestAccess::StatBucket(uNext).m_uFrameCount, 0u);
    EXPECT_EQ(Tolva_TimersTestAccess::StatBucket(uNew).m_uFrameCount, 1u);
    // The frame time recorded is the previous frame's (the clamped 0.2 s).
    EXPECT_FLOAT_EQ(Tolva_TimersTestAccess::StatBucket(uNew).m_fMinFrameTime, 0.2f);
    EXPECT_GT(Tolva_TimersTestAccess::StatBucket((uCurrent + 3) % 8).m_uFrameCount, 0u);

    EXPECT_EQ(&Tolva_Timers::GetStatBucketForSecondsAgo(0), &Tolva_TimersTestAccess::StatBucket(uNew));
    // Seconds ago wrap around the ring, so 9 means the same bucket as 1. Comparing addresses shows
    // that the bucket itself is returned, not a copy.
    EXPECT_EQ(&Tolva_Timers::GetStatBucketForSecondsAgo(9), &Tolva_Timers::GetStatBucketForSecondsAgo(1));
    EXPECT_EQ(&Tolva_Timers::GetStatBucketForSecondsAgo(2), &Tolva_TimersTestAccess::StatBucket(uCurrent));
}

TEST_F(Tolva_TimersTest, ServerTimeSetsJumpsAndCatchesUp)
{
    EXPECT_FALSE(Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised());
    Tolva_Timers::UpdateServerAbsoluteTime(100.0f, 0.0f, false);   // the first sample sets the clock
    EXPECT_TRUE(Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised());
    EXPECT_FLOAT_EQ(Tolva_Timers::GetServerAbsoluteTime(), 100.0f);
    Frame(0.1);
    EXPECT_NEAR(Tolva_Timers::GetServerAbsoluteTime(), 100.1f, 1e-4f);

    // Samples that agree, 2 s away from the clock: the clock jumps.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(102.1f);
    // The first sample was 100.0 and 0.1 s has passed, so 100.1 agrees with it and the clock can
    // be moved at once, leaving no offset to work off.
    Tolva_Timers::UpdateServerAbsoluteTime(100.1f, 0.0f, false);
    EXPECT_NEAR(Tolva_Timers::GetServerAbsoluteTime(), 100.1f, 1e-4f);
    EXPECT_EQ(g_fGlobalTimeSyncOffset, 0.0f);

    // A wide sample window: the gap is worked off, 99 % of game time per frame when ahead...
    Tolva_Timers::UpdateServerAbsoluteTime(100.6f, 0.0f, false);   // spread 0.5: no jump
    Tolva_TimersTestAccess::SetServerAbsoluteTime(Tolva_Timers::GetServerAbsoluteTime() + (2.0f));
    // The 0.5 spread is still in the window, so the 2 s gap goes into g_fGlobalTimeSyncOffset,
    // positive when the clock is ahead.
    Tolva_Timers::UpdateServerAbsoluteTime(100.1f, 0.0f, false);
    float const fOffset = g_fGlobalTimeSyncOffset;
    // ASSERT, because the next frame shows the full 0.099 s correction only while more than that
    // remains to work off.
    ASSERT_GT(fOffset, 1.0f);
    float const fBefore = Tolva_Timers::GetServerAbsoluteTime();
    Frame(0.1);
    // The clock still creeps forward by 0.001 s, so it slows down without running backwards.
    EXPECT_NEAR(Tolva_Timers::GetServerAbsoluteTime() - fBefore, 0.1f - 0.099f, 1e-4f);
    EXPECT_NEAR(g_fGlobalTimeSyncOffset, fOffset - 0.099f, 1e-4f);

    // ...and 101 % when behind.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(Tolva_Timers::GetServerAbsoluteTime() - (4.0f));
    Tolva_Timers::UpdateServerAbsoluteTime(Tolva_Timers::GetServerAbsoluteTime() + 2.0f, 0.0f, false);
    ASSERT_LT(g_fGlobalTimeSyncOffset, -1.0f);
    float const fBehind = Tolva_Timers::GetServerAbsoluteTime();
    Frame(0.1);
    // Behind, the frame's own 0.1 s and the 0.101 s correction add up, so the clock runs at about
    // double speed.
    EXPECT_NEAR(Tolva_Timers::GetServerAbsoluteTime() - fBehind, 0.1f + 0.101f, 1e-4f);

    // A forced sample sets the clock exactly; a new epoch asks for a new sync.
    Tolva_Timers::UpdateServerAbsoluteTime(7.0f, 0.0f, true);
    EXPECT_EQ(Tolva_Timers::GetServerAbsoluteTime(), 7.0f);
    uint32_t const uEpoch = Tolva_TimersTestAccess::ServerAbsoluteEpoch();
    Tolva_Timers::UpdateServerAbsoluteEpoch(uEpoch);
    EXPECT_TRUE(Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised());
    // Passing the current epoch again changed nothing; a different one drops the synchronised
    // state. Reset then moves the epoch on by one more, which gives uEpoch + 6.
    Tolva_Timers::UpdateServerAbsoluteEpoch(uEpoch + 5);
    EXPECT_FALSE(Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised());
    Tolva_Timers::Reset();
    EXPECT_EQ(Tolva_TimersTestAccess::ServerAbsoluteEpoch(), uEpoch + 6);
    EXPECT_EQ(Tolva_Timers::GetServerAbsoluteTime(), 0.0f);
}

TEST(Tolva_Timers, RealClockAdvances)
{
    Tolva_Timers::Platform_SetTickSource(nullptr, 0.0);
    Tolva_Timers::Platform_Initialise();
    EXPECT_FLOAT_EQ(Tolva_Timers::Platform_GetTickFrequency(), 1e9f);
    int64_t const iStart = Tolva_Timers::Platform_GetCurTicks();
    // GE rather than GT, since two readings of a real clock may be equal.
    EXPECT_GE(Tolva_Timers::Platform_GetElapsedTicks(iStart), 0);
    EXPECT_GE(Tolva_Timers::Platform_GetCurTicks(), iStart);
}

// The hand-stepped clock the other tests let time pass on.
TEST(Tolva_TestClockTest, RunsWholeStepsToExactReadingsAndGivesThePlatformRateBack)
{
    Tolva_Timers::Platform_SetTickSource(nullptr, 0.0);
    Tolva_Timers::Platform_Initialise();
    float const fPlatformRate = Tolva_Timers::Platform_GetTickFrequency();
    // If the platform also ran at one million ticks a second, the check after the block could not
    // tell a restored rate from one left behind.
    ASSERT_NE(fPlatformRate, 1000000.0f);
    {
        // Run and Frame are static; the object is there for its lifetime, as its destructor at the
        // closing brace gives the platform clock back.
        Tolva_TestClock const xClock;
        EXPECT_EQ(Tolva_Timers::Platform_GetTickFrequency(), 1000000.0f);
        EXPECT_EQ(Tolva_Timers::GetFrameTime(), 0.0f);
        EXPECT_EQ(Tolva_Timers::GetFrameNumber(), 1u);
        int iFrames = 0;
        Tolva_TestClock::Run(100.5, [&] { ++iFrames; });
        // 100.5 / 0.125 = 804 whole steps. An eighth of a second is exact in binary, so the sums
        // below can be compared with EQ.
        EXPECT_EQ(iFrames, 804);
        EXPECT_EQ(Tolva_Timers::GetLocalUnscaledTime(), 100.5f);
        EXPECT_EQ(Tolva_Timers::GetLocalScaledTime(), 100.5f);
        EXPECT_EQ(Tolva_Timers::GetMilliSecondsSinceStart(), 100500u);
        Tolva_TestClock::Run(0.3);   // two whole steps and 0.05 s
        // The constructor's empty frame, 804 frames and then 3 more: 1 + 804 + 3 = 808.
        EXPECT_EQ(Tolva_Timers::GetFrameNumber(), 808u);
        EXPECT_EQ(Tolva_Timers::GetFrameTime(), 0.05f);
        Tolva_TestClock::Frame(0.001);
        EXPECT_EQ(Tolva_Timers::GetMilliSecondsSinceStart(), 100801u);
    }
    // Ticks measured after the test clock is gone convert at the platform's rate.
    EXPECT_EQ(Tolva_Timers::Platform_GetTickFrequency(), fPlatformRate);
    // The destructor's Test_Reset clears the 100.801 s run up inside the block.
    EXPECT_EQ(Tolva_Timers::GetLocalUnscaledTime(), 0.0f);
}

}  // namespace tolva_timers_test
