#pragma once
// The engine clock (Tolva_Timers) on a hand-stepped tick source, for network
// tests that need time to pass or a given clock reading: whole milliseconds,
// single frames of a given length and the local time in exact steps.
//
// Threads: test main thread only.
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tolva_TestNetwork
{
// The engine clock (Tolva_Timers) from a hand-stepped tick source, started
// at 0 ms; StopSteppedEngineClock gives the platform clock back.
inline void StartSteppedEngineClock()
{
    Tolva_TestTickSource::Install(1000000);
    Tolva_Timers::Initialise();
}
inline void StopSteppedEngineClock()
{
    Tolva_Timers::Shutdown();
    Tolva_TestTickSource::Uninstall();
}
// Moves the stepped engine clock on by whole milliseconds, a frame at most
// every 100 ms.
inline void AdvanceEngineClockMs(unsigned int uMs)
{
    unsigned int const uTarget = Tolva_Timers::GetMilliSecondsSinceStart() + uMs;
    while (Tolva_Timers::GetMilliSecondsSinceStart() < uTarget)
    {
        unsigned int const uStep = uTarget - Tolva_Timers::GetMilliSecondsSinceStart();
        Tolva_TestTickSource::AdvanceTicks(static_cast<int64_t>(uStep < 100 ? uStep : 100) * 1000);
        Tolva_Timers::HandlePrimaryTimer();
    }
    ASSERT_EQ(uTarget, Tolva_Timers::GetMilliSecondsSinceStart());
}
// One frame of the stepped engine clock, uMicroSeconds long: milliseconds
// and the server time move by all of it, the frame time is one over the
// frame rate it gives (at most 0.2 s), and the local times move by that. So
// a frame of 50,000 gives a frame time of 0.05 s, and from the start one
// frame of 42,000,000 puts the server time at exactly 42 s.
inline void StepEngineFrame(uint32_t uMicroSeconds)
{
    Tolva_TestTickSource::AdvanceTicks(static_cast<int64_t>(uMicroSeconds));
    Tolva_Timers::HandlePrimaryTimer();
}
// Moves the local times (and the server time) on by whole eighths of a
// second, one frame of 0.125 s each, so every reading on the way is exact:
// from the start, 100 frames read 12.5 s.
inline void AdvanceLocalTimeInEighths(unsigned int uEighths)
{
    for (unsigned int u = 0; u < uEighths; ++u)
        StepEngineFrame(125000);
}
} // namespace Tolva_TestNetwork
