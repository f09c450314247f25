/*
 * Drives the frame timing: HandlePrimaryTimer, meant to run once per frame, reads the platform's
 * ticks and derives from them the frame time and rate, the local and game clocks, per-second
 * statistics and a server clock. All state is static or global. Initialise or Reset must run
 * first, as they set the tick frequency that turns ticks into time. UpdateServerAbsoluteTime feeds
 * in samples of the server's time, and later frames work the clock gradually towards them.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"

float Tolva_Timers::s_fFrameTime = 0.0f;
float Tolva_Timers::s_fFrameRate = 0.0f;
float Tolva_Timers::s_fActualFrameTime = 0.0f;
float Tolva_Timers::s_fActualFrameRate = 0.0f;
float Tolva_Timers::s_fPreviousFrameTime = 0.0f;
float Tolva_Timers::s_fSmoothedFrameRate = 0.0f;
float Tolva_Timers::s_fGameTime = 0.0f;
float Tolva_Timers::s_fGameTimeScale = 1.0f;
float Tolva_Timers::s_fLocalUnscaledTime = 0.0f;
float Tolva_Timers::s_fLocalScaledTime = 0.0f;
float Tolva_Timers::s_fTickFrequency = 0.0f;
float Tolva_Timers::s_fTicksPerMilliSecond = 0.0f;
float Tolva_Timers::s_fTicksPerMicroSecond = 0.0f;
uint32_t Tolva_Timers::s_uFrameNumber = 0;
uint32_t Tolva_Timers::s_uMilliSecondsSinceStart = 0;
uint32_t Tolva_Timers::s_uMicroSecondsRemainder = 0;
uint64_t Tolva_Timers::s_uFixedClockMicroSeconds = 0;
float Tolva_Timers::s_fFixedFrameRate = 0.0f;
float Tolva_Timers::s_fFixedFrameTime = 0.0f;
float Tolva_Timers::s_fMaxFrameRate = 0.0f;
bool Tolva_Timers::s_bSystemPause = false;
Tolva_Timers::StatBucket Tolva_Timers::s_axStatBuckets[Tolva_Timers::kNumStatBuckets] = {};
uint32_t Tolva_Timers::s_uCurrentStatBucketEntry = 0;
float Tolva_Timers::s_fServerAbsoluteTime = 0.0f;
uint32_t Tolva_Timers::s_uServerAbsoluteEpoch = 0;
bool Tolva_Timers::s_bInitialised = false;

float g_afFPSTable[kTolva_NumFPSTableEntries] = {};
uint32_t g_uCurFPSTableEntry = 0;
float g_afGlobalTimeTable[kTolva_NumGlobalTimeEntries] = {};
uint32_t g_uCurGlobalTimeEntry = 0;
// Positive when the server clock kept here is ahead of the estimate from the samples, negative
// when it is behind.
float g_fGlobalTimeSyncOffset = 0.0f;
bool g_bGlobalTimeHasBeenSynchronised = false;

namespace Tolva_Timers_Local
{
namespace
{
float Abs(float f) { return f < 0.0f ? -f : f; }
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
// The whole units of a count, wrapping at 32 bits as the millisecond
// counters do: a frame whose start was never marked counts from the clock's
// zero and may pass 32 bits. Negative or not a number: 0.
uint32_t WrappedWhole(float fUnits)
{
    // The upper bound lies just below 2^64, so the 64-bit cast stays defined, and the second cast
    // keeps the low 32 bits: 4294967808 gives 512. A NaN fails the comparisons.
    return fUnits >= 0.0f && fUnits < 1.8e19f ? static_cast<uint32_t>(static_cast<uint64_t>(fUnits)) : 0u;
}

// The slowest frame rate a frame counts as: a frame never counts more than 0.2 s.
constexpr float kMinFrameRate = 5.0f;
// How fast a gap between the server clock and its samples is worked off,
// as a share of each frame's game time (ahead, behind).
constexpr float kCatchUpWhenAhead = 0.99f;
constexpr float kCatchUpWhenBehind = 1.01f;
constexpr float kSyncDeadZone = 0.01f;

} // namespace
}

// The phases of HandlePrimaryTimer, in order.
struct Tolva_Timers::Impl
{
    static void CountMilliSeconds(float fTicks);
    static void RecordFrameStatistics();
    static void MeasureFrameTime(float fTicks);
    static void AdvanceFrameClocks();
    static void AdvanceServerClock(float fTicks);
};

void Tolva_Timers::Initialise()
{
    Platform_Initialise();
    s_uFrameNumber = 0;
    s_uMilliSecondsSinceStart = 0;
    s_uFixedClockMicroSeconds = 0;
    s_fFixedFrameRate = 0.0f;
    s_fFixedFrameTime = 0.0f;
    // Set to 0 before Reset adds one, so the epoch is 1 afterwards. Reset alone would keep the
    // frame number, millisecond count and fixed rate cleared above.
    s_uServerAbsoluteEpoch = 0;
    Reset();
    s_bInitialised = true;
}

void Tolva_Timers::Reset()
{
    Platform_Reset();
    s_fTickFrequency = Platform_GetTickFrequency();
    // Divided rather than multiplied by 0.001: the product rounds, and a
    // millisecond of ticks would then read as 0.99999 ms.
    s_fTicksPerMilliSecond = s_fTickFrequency / 1000.0f;
    s_fTicksPerMicroSecond = s_fTickFrequency / 1000000.0f;

    // Must be above 0, as its inverse becomes the frame time. It also fills the rate table, so the
    // smoothed rate starts from it.
    float const fRate = Platform_GetDefaultFrameRate();
    s_fFrameRate = s_fSmoothedFrameRate = s_fActualFrameRate = fRate;
    s_fFrameTime = s_fPreviousFrameTime = s_fActualFrameTime = 1.0f / fRate;
    s_fLocalUnscaledTime = 0.0f;
    s_fLocalScaledTime = 0.0f;
    for (float& fEntry : g_afFPSTable)
        fEntry = fRate;
    for (StatBucket& xBucket : s_axStatBuckets)
        xBucket = StatBucket{};
    s_uCurrentStatBucketEntry = 0;
    s_fGameTimeScale = 1.0f;
    s_fServerAbsoluteTime = 0.0f;
    ++s_uServerAbsoluteEpoch;
    g_fGlobalTimeSyncOffset = 0.0f;
    g_bGlobalTimeHasBeenSynchronised = false;
}

void Tolva_Timers::Shutdown() { Platform_Shutdown(); }

void Tolva_Timers::SetFixedFrameRate(float fRate)
{
    // Other methods read a fixed frame time of 0 as off, so a rate out of range ends the mode. 50
    // gives 0.02 s a frame.
    bool const bFixed = fRate > 0.0f && fRate < 100000.0f;   // false for NaN too
    s_fFixedFrameRate = bFixed ? fRate : 0.0f;
    s_fFixedFrameTime = bFixed ? 1.0f / fRate : 0.0f;
}

void Tolva_Timers::Test_Reset()
{
    s_fFrameTime = s_fFrameRate = s_fActualFrameTime = s_fActualFrameRate = 0.0f;
    s_fPreviousFrameTime = s_fSmoothedFrameRate = 0.0f;
    s_fGameTime = 0.0f;
    s_fGameTimeScale = 1.0f;
    s_fLocalUnscaledTime = s_fLocalScaledTime = 0.0f;
    s_uFrameNumber = 0;
    s_uMilliSecondsSinceStart = 0;
    s_uMicroSecondsRemainder = 0;
    s_uFixedClockMicroSeconds = 0;
    s_fFixedFrameRate = s_fFixedFrameTime = 0.0f;
    s_fMaxFrameRate = 0.0f;
    s_bSystemPause = false;
    s_fServerAbsoluteTime = 0.0f;
}

void Tolva_Timers::SetGameTimeScale(float fScale) { s_fGameTimeScale = fScale < 0.000001f ? 0.0f : fScale; }

void Tolva_Timers::HandlePrimaryTimer()
{
    using namespace Tolva_Timers_Local;
    Platform_Update();
    int64_t iTicks = Platform_GetTicksThisFrame();
    if (iTicks < 0)
        iTicks = 0;   // a counter that steps back gives an empty frame
    float const fTicks = static_cast<float>(iTicks);

    // The order matters: the statistics pick their bucket by the new millisecond count and record
    // the previous frame's time before MeasureFrameTime replaces it, and the server clock needs
    // the game time set by AdvanceFrameClocks.
    Impl::CountMilliSeconds(fTicks);
    s_fPreviousFrameTime = s_fFrameTime;
    Impl::RecordFrameStatistics();
    Impl::MeasureFrameTime(fTicks);
    Impl::AdvanceFrameClocks();
    Impl::AdvanceServerClock(fTicks);
}

// Whole milliseconds since start, carrying the microseconds left over.
void Tolva_Timers::Impl::CountMilliSeconds(float fTicks)
{
    using namespace Tolva_Timers_Local;
    using T = Tolva_Timers;
    if (T::s_fTicksPerMilliSecond <= 0.0f || T::s_fTicksPerMicroSecond <= 0.0f)
        return;
    uint32_t uMilliSeconds = WrappedWhole(fTicks / T::s_fTicksPerMilliSecond);
    // The microseconds past the whole milliseconds. The two divisions round separately, hence the
    // clamp to 0...999, which also makes one carry enough. At 10 ticks a microsecond, 166667 ticks
    // give 16 ms and 666 microseconds; a second such frame brings the rest to 1332, so it counts
    // 17 ms and keeps 332.
    int64_t iMicroSeconds = static_cast<int64_t>(fTicks / T::s_fTicksPerMicroSecond) - 1000 * int64_t(uMilliSeconds);
    iMicroSeconds = iMicroSeconds < 0 ? 0 : (iMicroSeconds > 999 ? 999 : iMicroSeconds);
    T::s_uMicroSecondsRemainder += static_cast<uint32_t>(iMicroSeconds);
    if (T::s_uMicroSecondsRemainder >= 1000)
    {
        T::s_uMicroSecondsRemainder -= 1000;
        ++uMilliSeconds;
    }
    T::s_uMilliSecondsSinceStart += uMilliSeconds;
}

// Per-second statistics of the frame time computed by the previous frame.
void Tolva_Timers::Impl::RecordFrameStatistics()
{
    using namespace Tolva_Timers_Local;
    using T = Tolva_Timers;
    uint32_t const uBucket = (T::s_uMilliSecondsSinceStart / 1000u) % T::kNumStatBuckets;
    // Empties the buckets after the last one used, up to the current one, so seconds without a
    // frame don't show data from an earlier trip round the ring. Within one second nothing is
    // cleared.
    for (uint32_t u = T::s_uCurrentStatBucketEntry; u != uBucket;)
    {
        u = (u + 1) % T::kNumStatBuckets;
        T::s_axStatBuckets[u] = T::StatBucket{};
    }
    T::StatBucket& xBucket = T::s_axStatBuckets[uBucket];
    float const fFrameTime = T::s_fFrameTime;
    ++xBucket.m_uFrameCount;
    // 0 marks an empty bucket; without the test it would stay the minimum for good.
    xBucket.m_fMinFrameTime = xBucket.m_fMinFrameTime == 0.0f ? fFrameTime : Min(xBucket.m_fMinFrameTime, fFrameTime);
    xBucket.m_fMaxFrameTime = Max(xBucket.m_fMaxFrameTime, fFrameTime);
    xBucket.m_fTotalFrameTime += fFrameTime;
    T::s_uCurrentStatBucketEntry = uBucket;
}

// This frame's rate and time, measured (at least kMinFrameRate), then
// replaced by the fixed ones when a fixed frame time is set.
void Tolva_Timers::Impl::MeasureFrameTime(float fTicks)
{
    using namespace Tolva_Timers_Local;
    using T = Tolva_Timers;
    if (fTicks > 0.0f)
    {
        // A one-second stall has a rate of 1, is raised to 5 and so counts as 0.2 s.
        T::s_fFrameRate = Max(T::s_fTickFrequency / fTicks, kMinFrameRate);
        T::s_fFrameTime = 1.0f / T::s_fFrameRate;
    }
    else
    {
        T::s_fFrameRate = T::Platform_GetDefaultFrameRate();
        T::s_fFrameTime = 0.0f;
    }
    T::s_fActualFrameRate = T::s_fFrameRate;
    T::s_fActualFrameTime = T::s_fFrameTime;
    if (T::s_fFixedFrameTime > 0.0f)
    {
        T::s_fFrameTime = T::s_fFixedFrameTime;
        T::s_fFrameRate = T::s_fFixedFrameRate;
    }
}

// The local clocks, the game time of the frame, the frame number and the
// smoothed frame rate.
void Tolva_Timers::Impl::AdvanceFrameClocks()
{
    using namespace Tolva_Timers_Local;
    using T = Tolva_Timers;
    T::s_fLocalUnscaledTime += T::s_fFrameTime;
    // Rounded to whole microseconds each frame, so the sum does not lose precision as a growing
    // float does. A rate of 60 adds 16667 each time.
    if (T::s_fFixedFrameTime > 0.0f)
        T::s_uFixedClockMicroSeconds += static_cast<uint64_t>(static_cast<double>(T::s_fFixedFrameTime) * 1000000.0 + 0.5);
    // Pausing stops game time and with it s_fLocalScaledTime, while the unscaled clock above goes
    // on.
    T::s_fGameTime = T::s_bSystemPause ? 0.0f : T::s_fFrameTime * T::s_fGameTimeScale;
    T::s_fLocalScaledTime += T::s_fGameTime;
    ++T::s_uFrameNumber;

    g_afFPSTable[g_uCurFPSTableEntry] = T::s_fFrameRate;
    g_uCurFPSTableEntry = (g_uCurFPSTableEntry + 1) % kTolva_NumFPSTableEntries;
    float fSum = 0.0f;
    for (float fEntry : g_afFPSTable)
        fSum += fEntry;
    T::s_fSmoothedFrameRate = fSum * (1.0f / kTolva_NumFPSTableEntries);
}

// The server clock: the real elapsed time, nudged towards the samples.
void Tolva_Timers::Impl::AdvanceServerClock(float fTicks)
{
    using namespace Tolva_Timers_Local;
    using T = Tolva_Timers;
    // Without a fixed rate this takes the raw tick time, not the capped frame time: a one-second
    // stall moves this clock by 1 s but the unscaled local clock by only 0.2 s.
    float fDelta = T::s_fFixedFrameTime > 0.0f ? T::s_fFixedFrameTime
                                                : (T::s_fTickFrequency > 0.0f ? fTicks / T::s_fTickFrequency : 0.0f);
    if (g_bGlobalTimeHasBeenSynchronised)
    {
        // Ageing the samples along with the clock lets old and new ones be averaged as if all were
        // taken now.
        for (float& fSample : g_afGlobalTimeTable)
            fSample += fDelta;
        float& fOffset = g_fGlobalTimeSyncOffset;
        // Ahead, so part of the frame is held back. With 0.02 s of game time and an offset of 0.5
        // the step is 0.0198: the clock moves 0.0002 and 0.4802 is left. While paused the step is
        // 0 and the gap stays.
        if (fOffset > kSyncDeadZone)
        {
            float const fStep = Min(fOffset, kCatchUpWhenAhead * T::s_fGameTime);
            fDelta -= fStep;
            fOffset -= fStep;
        }
        if (fOffset < -kSyncDeadZone)
        {
            // Behind, so the clock hurries: with 0.02 s of game time it moves up to 0.02 + 0.0202
            // = 0.0402 s.
            float const fStep = Min(-fOffset, kCatchUpWhenBehind * T::s_fGameTime);
            fDelta += fStep;
            fOffset += fStep;
        }
    }
    T::s_fServerAbsoluteTime += fDelta;
}

float Tolva_Timers::GetTimeInFrame()
{
    float const fTime = GetTimeInFrame_Uncapped();
    return fTime > 0.2f ? 0.2f : fTime;
}

float Tolva_Timers::GetTimeInFrame_Uncapped()
{
    if (!(s_fTickFrequency > 0.0f))
        return 0.0f;
    return static_cast<float>(Platform_GetTicksInFrame()) / s_fTickFrequency;
}

// Adds the time already spent in the current frame without storing it, so the result can move on
// between two calls in one frame.
unsigned Tolva_Timers::GetMSecsSinceStart_Continuous()
{
    if (!(s_fTickFrequency > 0.0f) || !(s_fTicksPerMilliSecond > 0.0f))
        return s_uMilliSecondsSinceStart;
    int64_t const iTicks = Platform_GetTicksInFrame();
    if (iTicks <= 0)
        return s_uMilliSecondsSinceStart;
    return s_uMilliSecondsSinceStart + Tolva_Timers_Local::WrappedWhole(static_cast<float>(iTicks) / s_fTicksPerMilliSecond);
}

float Tolva_Timers::GetEffectiveMinFrameTime()
{
    if (s_fFixedFrameTime > 0.0f)
        return s_fFixedFrameTime;
    if (s_fMaxFrameRate > 0.0f)
        return 1.0f / s_fMaxFrameRate;
    return 0.0f;
}

Tolva_Timers::StatBucket const& Tolva_Timers::GetStatBucketForSecondsAgo(unsigned uSeconds)
{
    // 0 is the current second, and seconds beyond the ring come round to newer buckets again. The
    // ring size is added before subtracting to keep the unsigned index from wrapping.
    unsigned const uBack = uSeconds % kNumStatBuckets;
    return s_axStatBuckets[(s_uCurrentStatBucketEntry + kNumStatBuckets - uBack) % kNumStatBuckets];
}

void Tolva_Timers::RestoreServerAbsoluteTime(float fServerTime)
{
    using namespace Tolva_Timers_Local;
    // The samples move with the clock, so their distance from it, and the stored offset, stay
    // right.
    float const fShift = fServerTime - s_fServerAbsoluteTime;
    for (float& fSample : g_afGlobalTimeTable)
        fSample += fShift;
    s_fServerAbsoluteTime = fServerTime;
}

void Tolva_Timers::UpdateServerAbsoluteTime(float fServerTime, float, bool bForce)
{
    using namespace Tolva_Timers_Local;
    // The first sample, or a forced one, sets the clock outright and fills the table, so later
    // means are not pulled towards old entries. Other samples replace the oldest entry and
    // normally just set the offset that AdvanceServerClock works off.
    if (bForce || !g_bGlobalTimeHasBeenSynchronised)
    {
        g_bGlobalTimeHasBeenSynchronised = true;
        s_fServerAbsoluteTime = fServerTime;
        g_fGlobalTimeSyncOffset = 0.0f;
        for (float& fSample : g_afGlobalTimeTable)
            fSample = fServerTime;
        return;
    }

    g_afGlobalTimeTable[g_uCurGlobalTimeEntry] = fServerTime;
    g_uCurGlobalTimeEntry = (g_uCurGlobalTimeEntry + 1) % kTolva_NumGlobalTimeEntries;

    float fMin = 1e30f, fMax = 0.0f, fSum = 0.0f;
    for (float fSample : g_afGlobalTimeTable)
    {
        fMin = Min(fMin, fSample);
        fMax = Max(fMax, fSample);
        fSum += fSample;
    }
    float const fMean = fSum * (1.0f / kTolva_NumGlobalTimeEntries);

    // Samples near the mean count most; the outermost count nothing.
    float fEstimate = fMean;
    // The largest distance from the mean scales the weights to 0...1. If there were four samples,
    // 10.0, 10.0, 10.0 and 10.4, the mean would be 10.1 and the spread 0.3, giving weights of 0.67
    // three times and 0, and an estimate of 10.0.
    float const fSpread = Max(Abs(fMin - fMean), Abs(fMax - fMean));
    if (fSpread > 0.0f)
    {
        float fWeightSum = 0.0f, fWeighted = 0.0f;
        for (float fSample : g_afGlobalTimeTable)
        {
            float const fWeight = 1.0f - Abs(fSample - fMean) / fSpread;
            fWeightSum += fWeight;
            fWeighted += fWeight * fSample;
        }
        // If every sample is equally far from the mean, all weights are 0 and the mean stands.
        if (fWeightSum > 0.0f)
            fEstimate = fWeighted / fWeightSum;
    }

    g_fGlobalTimeSyncOffset = s_fServerAbsoluteTime - fEstimate;
    if (Abs(s_fServerAbsoluteTime - fEstimate) > 1.0f && fMax - fMin < 0.1f)
    {
        // The samples agree and the clock is far off: jump.
        s_fServerAbsoluteTime = fEstimate;
        g_fGlobalTimeSyncOffset = 0.0f;
    }
}

void Tolva_Timers::UpdateServerAbsoluteEpoch(uint32_t uEpoch)
{
    // The same epoch again changes nothing. A new one voids the old samples, and the next
    // UpdateServerAbsoluteTime starts over from its own.
    if (uEpoch == s_uServerAbsoluteEpoch)
        return;
    s_uServerAbsoluteEpoch = uEpoch;
    g_bGlobalTimeHasBeenSynchronised = false;
}

// Until the next sample arrives, the server clock runs on by elapsed time alone, without
// correction.
void Tolva_Timers::NeedToResyncServerAbsoluteTime() { g_bGlobalTimeHasBeenSynchronised = false; }

bool Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised() { return g_bGlobalTimeHasBeenSynchronised; }
