#pragma once
// Tolva_Timers: the engine's clock.
//
// Threads: main thread only; other threads read.
//
// Once per frame the game calls HandlePrimaryTimer, which measures the
// platform ticks since the previous call and derives:
//   - the frame time and rate, clamped so that a frame never counts more than
//     0.2 s (rate at least 5), or replaced by a fixed frame time when set;
//   - the game time (frame time × game time scale, 0 while paused) and the
//     local unscaled and scaled running times;
//   - milliseconds since start, a frame rate smoothed over 120 frames and
//     per-second frame-time statistics over the last 8 seconds;
//   - the server-absolute time that network peers keep in step
//     (UpdateServerAbsoluteTime feeds it samples).
// All times are seconds unless named otherwise.
//
// The platform half supplies the tick counter. Tests replace it with
// Platform_SetTickSource so that they step time by hand.

#include <cstdint>

class Tolva_Timers
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();

    static void SetGameTimeScale(float fScale);   // below 0.000001 stores 0
    static void HandlePrimaryTimer();

    // Seconds since the last HandlePrimaryTimer, at most 0.2.
    static float GetTimeInFrame();
    static float GetTimeInFrame_Uncapped();
    static unsigned GetMSecsSinceStart_Continuous();
    // The fixed frame time when set, else 1 / s_fMaxFrameRate when set, else 0.
    static float GetEffectiveMinFrameTime();
    static float GetLocalScaledTime() { return s_fLocalScaledTime; }

    struct StatBucket
    {
        uint32_t m_uFrameCount;
        float m_fMinFrameTime;
        float m_fMaxFrameTime;
        float m_fTotalFrameTime;
    };
    static constexpr unsigned kNumStatBuckets = 8;
    static StatBucket const& GetStatBucketForSecondsAgo(unsigned uSeconds);

    // Server clock. The latency argument is not used.
    static void UpdateServerAbsoluteTime(float fServerTime, float fLatency, bool bForce);
    static void UpdateServerAbsoluteEpoch(uint32_t uEpoch);
    static void NeedToResyncServerAbsoluteTime();
    // The server clock set where a restored checkpoint's was (the samples
    // taken so far move with it); the frame clocks keep running.
    static void RestoreServerAbsoluteTime(float fServerTime);
    static bool HasServerAbsoluteTimeBeenSynchronised();

    // ---- platform half ----
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static void Platform_Update();
    static int64_t Platform_GetTicksThisFrame();   // ticks since the last call; restarts the frame
    static int64_t Platform_GetTicksInFrame();     // the same, without restarting
    static float Platform_GetTickFrequency();      // ticks per second
    static float Platform_GetDefaultFrameRate();
    static int64_t Platform_GetCurTicks();
    static int64_t Platform_GetElapsedTicks(int64_t iStart);
    static float Platform_TicksToSeconds(int64_t iTicks);
    static int64_t Platform_SecondsToTicks(float fSeconds);
    // Replaces the monotonic counter with pfnNow (null restores it); the
    // frequency is read by the next Platform_Initialise.
    static void Platform_SetTickSource(int64_t (*pfnNow)(), double dTicksPerSecond);

    // ---- the clock as of the last HandlePrimaryTimer ----
    static float GetFrameTime() { return s_fFrameTime; }
    static float GetFrameRate() { return s_fFrameRate; }
    static float GetActualFrameTime() { return s_fActualFrameTime; }
    static float GetActualFrameRate() { return s_fActualFrameRate; }
    static float GetPreviousFrameTime() { return s_fPreviousFrameTime; }
    static float GetSmoothedFrameRate() { return s_fSmoothedFrameRate; }
    static float GetGameTime() { return s_fGameTime; }
    static float GetGameTimeScale() { return s_fGameTimeScale; }
    static float GetLocalUnscaledTime() { return s_fLocalUnscaledTime; }
    static uint32_t GetFrameNumber() { return s_uFrameNumber; }
    static uint32_t GetMilliSecondsSinceStart() { return s_uMilliSecondsSinceStart; }
    // The milliseconds the frames have counted: with a fixed frame time, the
    // fixed frames' time so far (it follows the frame count alone), else
    // GetMilliSecondsSinceStart. For game work timed in milliseconds that
    // must play the same on a loaded machine.
    static uint32_t GetFrameClockMilliSeconds()
    {
        return IsFrameTimeFixed() ? static_cast<uint32_t>(s_uFixedClockMicroSeconds / 1000u) : s_uMilliSecondsSinceStart;
    }
    static float GetServerAbsoluteTime() { return s_fServerAbsoluteTime; }
    static float GetMaxFrameRate() { return s_fMaxFrameRate; }
    static bool IsSystemPaused() { return s_bSystemPause; }

    // A system pause stops game time; the cap (0 for none) feeds
    // GetEffectiveMinFrameTime.
    static void SetSystemPause(bool bPause) { s_bSystemPause = bPause; }
    // Every frame then counts 1 / fRate seconds whatever the ticks say, so
    // that a run's game time depends on its frame count alone (0, or a rate
    // that is not a positive number, measures the ticks again).
    static void SetFixedFrameRate(float fRate);
    // A fixed frame time marks a run that must play the same on any machine
    // and worker count: work cut by the wall clock (the AI's time budgets)
    // is not cut then.
    static bool IsFrameTimeFixed() { return s_fFixedFrameTime > 0.0f; }
    static void SetMaxFrameRate(float fRate) { s_fMaxFrameRate = fRate; }

    // Puts every clock back as a fresh process has it (tests only).
    static void Test_Reset();

private:
    friend struct Tolva_TimersTestAccess;
    struct Impl;

    static float s_fFrameTime;
    static float s_fFrameRate;
    static float s_fActualFrameTime;
    static float s_fActualFrameRate;
    static float s_fPreviousFrameTime;
    static float s_fSmoothedFrameRate;
    static float s_fGameTime;
    static float s_fGameTimeScale;
    static float s_fLocalUnscaledTime;
    static float s_fLocalScaledTime;
    static float s_fTickFrequency;
    static float s_fTicksPerMilliSecond;
    static float s_fTicksPerMicroSecond;
    static uint32_t s_uFrameNumber;
    static uint32_t s_uMilliSecondsSinceStart;
    static uint32_t s_uMicroSecondsRemainder;
    static uint64_t s_uFixedClockMicroSeconds;   // fixed frames only
    static float s_fFixedFrameRate;
    static float s_fFixedFrameTime;
    static float s_fMaxFrameRate;
    static bool s_bSystemPause;
    static StatBucket s_axStatBuckets[kNumStatBuckets];
    static uint32_t s_uCurrentStatBucketEntry;
    static float s_fServerAbsoluteTime;
    static uint32_t s_uServerAbsoluteEpoch;
    static bool s_bInitialised;
};

constexpr unsigned kTolva_NumFPSTableEntries = 120;
constexpr unsigned kTolva_NumGlobalTimeEntries = 30;
extern float g_afFPSTable[kTolva_NumFPSTableEntries];
extern uint32_t g_uCurFPSTableEntry;
extern float g_afGlobalTimeTable[kTolva_NumGlobalTimeEntries];
extern uint32_t g_uCurGlobalTimeEntry;
extern float g_fGlobalTimeSyncOffset;
extern bool g_bGlobalTimeHasBeenSynchronised;
