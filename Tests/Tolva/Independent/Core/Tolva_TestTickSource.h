#pragma once
// A hand-stepped tick source for the frame clock (Tolva_Timers), for tests
// of everything that reads time: ticks are microseconds, moved only by the
// test, plus an optional fixed step on every reading (a real clock never
// reads the same twice; some tests rely on that).
//
//   Tolva_TestTickSource::Install(5000000);      // in SetUp, before Tolva_Timers::Initialise
//   Tolva_TestTickSource::Advance(1.0 / 60.0);
//   Tolva_TestTickSource::Uninstall();           // in TearDown: back to the platform clock

#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cstdint>

class Tolva_TestTickSource
{
public:
    static constexpr double kTicksPerSecond = 1000000.0;

    static void Install(int64_t iStart, int64_t iTicksPerReading = 0)
    {
        s_iNow = iStart;
        s_iTicksPerReading = iTicksPerReading;
        Tolva_Timers::Platform_SetTickSource(&Read, kTicksPerSecond);
    }
    static void Uninstall() { Tolva_Timers::Platform_SetTickSource(nullptr, 0.0); }
    static void Advance(double dSeconds) { s_iNow += static_cast<int64_t>(dSeconds * kTicksPerSecond + 0.5); }
    static void AdvanceTicks(int64_t iTicks) { s_iNow += iTicks; }

private:
    static int64_t Read()
    {
        int64_t const iNow = s_iNow;
        s_iNow += s_iTicksPerReading;
        return iNow;
    }

    static inline int64_t s_iNow = 0;
    static inline int64_t s_iTicksPerReading = 0;
};
