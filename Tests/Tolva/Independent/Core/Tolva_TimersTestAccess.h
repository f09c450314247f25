#pragma once
// Test-only setters of the frame clock (Tolva_Timers) and readers of its
// bookkeeping, for the clock's own tests. A test that only needs time to pass
// steps the tick source instead (Tolva_TestClock in Tolva_TestTickSource.h).
// Outside the clock's tests these setters serve readings the clock never
// produces: a single frame longer than its 0.2 s cap (the cursor's and the
// interpolator's per-frame steps of 0.25 s and 1 s), a zero frame time in the
// middle of a run (the cursor's "no clock yet"), and an actual frame time that
// disagrees with the actual frame rate (the voice's Doppler fixture).
// Tolva_Timers::Test_Reset puts everything back.

#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cstdint>

struct Tolva_TimersTestAccess
{
    using T = Tolva_Timers;

    static void SetFrameTime(float fSeconds) { T::s_fFrameTime = fSeconds; }
    static void SetActualFrame(float fSeconds, float fRate)
    {
        T::s_fActualFrameTime = fSeconds;
        T::s_fActualFrameRate = fRate;
    }
    static void SetFixedFrame(float fSeconds, float fRate)
    {
        T::s_fFixedFrameTime = fSeconds;
        T::s_fFixedFrameRate = fRate;
    }
    static void SetLocalUnscaledTime(float fSeconds) { T::s_fLocalUnscaledTime = fSeconds; }
    static void SetLocalScaledTime(float fSeconds) { T::s_fLocalScaledTime = fSeconds; }
    static void SetGameTime(float fSeconds) { T::s_fGameTime = fSeconds; }
    static void SetServerAbsoluteTime(float fSeconds) { T::s_fServerAbsoluteTime = fSeconds; }
    static void SetFrameNumber(uint32_t uFrame) { T::s_uFrameNumber = uFrame; }
    static void SetFrameRate(float fRate) { T::s_fFrameRate = fRate; }
    static void SetMilliSecondsSinceStart(uint32_t uMs) { T::s_uMilliSecondsSinceStart = uMs; }
    static void AdvanceMilliSeconds(uint32_t uMs) { T::s_uMilliSecondsSinceStart += uMs; }
    static void SetFixedClockMilliSeconds(uint32_t uMs) { T::s_uFixedClockMicroSeconds = uint64_t(uMs) * 1000u; }

    static uint32_t MicroSecondsRemainder() { return T::s_uMicroSecondsRemainder; }
    static uint32_t CurrentStatBucketEntry() { return T::s_uCurrentStatBucketEntry; }
    static T::StatBucket const& StatBucket(uint32_t u) { return T::s_axStatBuckets[u]; }
    static uint32_t ServerAbsoluteEpoch() { return T::s_uServerAbsoluteEpoch; }
};
