// This platform's tick counter: the system's monotonic clock in nanoseconds.
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <time.h>

// Ready before Platform_Initialise, for code that measures time early.
namespace
{
float g_fTicksPerSecond = 1000000000.0f;
// The tick at which the current frame began. It is 0 until Platform_Reset or the first
// Platform_GetTicksThisFrame sets it.
int64_t g_lLastTickCount = 0;
} // namespace

namespace Tolva_Apple_Timers_Local
{
namespace
{
// When set, it replaces the system clock for every reading, since they all go through Now.
int64_t (*g_pfnInjectedNow)() = nullptr;
double g_dInjectedTicksPerSecond = 0.0;

// Time base of the counter as a fraction: ticks × numerator / denominator
// gives nanoseconds.
constexpr double kTimebaseNumerator = 1.0;
constexpr double kTimebaseDenominator = 1.0;

int64_t Now()
{
    if (g_pfnInjectedNow)
        return g_pfnInjectedNow();
    timespec xNow{};
    clock_gettime(CLOCK_MONOTONIC, &xNow);
    // The seconds are widened before the multiplication, so the product is formed in 64 bits: 2 s
    // and 5 ns give 2000000005.
    return static_cast<int64_t>(xNow.tv_sec) * 1000000000 + xNow.tv_nsec;
}
} // namespace
}

void Tolva_Timers::Platform_SetTickSource(int64_t (*pfnNow)(), double dTicksPerSecond)
{
    Tolva_Apple_Timers_Local::g_pfnInjectedNow = pfnNow;
    // A null function restores the system clock. The new rate reaches the conversions only at the
    // next Platform_Initialise, and the frame mark still holds the old source's value until
    // Platform_Reset.
    Tolva_Apple_Timers_Local::g_dInjectedTicksPerSecond = pfnNow ? dTicksPerSecond : 0.0;
}

void Tolva_Timers::Platform_Initialise()
{
    using namespace Tolva_Apple_Timers_Local;
    double const dTicksPerSecond = g_pfnInjectedNow ? g_dInjectedTicksPerSecond
                                                    : (kTimebaseDenominator / kTimebaseNumerator) * 1000000000.0;
    g_fTicksPerSecond = static_cast<float>(dTicksPerSecond);
}

void Tolva_Timers::Platform_Reset() { g_lLastTickCount = Tolva_Apple_Timers_Local::Now(); }
void Tolva_Timers::Platform_Shutdown() {}
void Tolva_Timers::Platform_Update() {}

int64_t Tolva_Timers::Platform_GetTicksThisFrame()
{
    int64_t const iNow = Tolva_Apple_Timers_Local::Now();
    // Both uses take the same reading, so no time is lost between one frame and the next.
    int64_t const iTicks = iNow - g_lLastTickCount;
    g_lLastTickCount = iNow;
    return iTicks;
}

// Leaves the frame mark alone, so it can be called repeatedly within a frame.
int64_t Tolva_Timers::Platform_GetTicksInFrame() { return Tolva_Apple_Timers_Local::Now() - g_lLastTickCount; }
float Tolva_Timers::Platform_GetTickFrequency() { return g_fTicksPerSecond; }
float Tolva_Timers::Platform_GetDefaultFrameRate() { return 60.0f; }
int64_t Tolva_Timers::Platform_GetCurTicks() { return Tolva_Apple_Timers_Local::Now(); }
int64_t Tolva_Timers::Platform_GetElapsedTicks(int64_t iStart) { return Tolva_Apple_Timers_Local::Now() - iStart; }

float Tolva_Timers::Platform_TicksToSeconds(int64_t iTicks)
{
    // A float keeps about seven digits, so this suits differences rather than absolute counts:
    // 1500000000 ticks at the default rate give 1.5.
    return g_fTicksPerSecond > 0.0f ? static_cast<float>(iTicks) / g_fTicksPerSecond : 0.0f;
}

int64_t Tolva_Timers::Platform_SecondsToTicks(float fSeconds)
{
    return static_cast<int64_t>(g_fTicksPerSecond * fSeconds);
}
