#pragma once
// Test-only setters of the frame clock (Tolva_Timers), for tests that need a
// given frame time or clock reading without stepping the tick source
// (Tolva_TestTickSource), and readers of its bookkeeping for its own tests.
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
    static void SetServerAbsoluteTime(float fSeconds) { T::s_fServerAbsoluteTime = fSeconds; }
    static void SetFrameNumber(uint32_t uFrame) { T::s_uFrameNumber = uFrame; }
    static void SetMilliSecondsSinceStart(uint32_t uMs) { T::s_uMilliSecondsSinceStart = uMs; }
    static void AdvanceMilliSeconds(uint32_t uMs) { T::s_uMilliSecondsSinceStart += uMs; }

    static uint32_t MicroSecondsRemainder() { return T::s_uMicroSecondsRemainder; }
    static uint32_t CurrentStatBucketEntry() { return T::s_uCurrentStatBucketEntry; }
    static T::StatBucket const& StatBucket(uint32_t u) { return T::s_axStatBuckets[u]; }
    static uint32_t ServerAbsoluteEpoch() { return T::s_uServerAbsoluteEpoch; }
};
