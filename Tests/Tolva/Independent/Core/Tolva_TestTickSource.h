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
    // Also puts the platform's tick frequency back, so that code converting
    // the platform's ticks to seconds after this reads the real rate.
    static void Uninstall()
    {
        Tolva_Timers::Platform_SetTickSource(nullptr, 0.0);
        Tolva_Timers::Platform_Initialise();
    }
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

// The frame clock on the tick source, for tests that only need time to pass.
// Construction starts a fresh clock (Test_Reset, Initialise and one empty
// frame: frame time 0, local times 0, frame number 1); destruction gives the
// platform clock back and resets the clock. Frames of kStep (1/8 s) add up
// exactly, so a whole number of them lands on an exact clock reading.
//
//   Tolva_TestClock m_xClock;                         // a fixture member
//   Tolva_TestClock::Frame(0.05);                     // one frame of 0.05 s
//   Tolva_TestClock::Run(2.5, [] { System::Update(); });   // 2.5 s of frames
class Tolva_TestClock
{
public:
    static constexpr double kStep = 0.125;

    Tolva_TestClock()
    {
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::Initialise();
        Tolva_Timers::HandlePrimaryTimer();
    }
    ~Tolva_TestClock()
    {
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        Tolva_Timers::Test_Reset();
    }
    Tolva_TestClock(Tolva_TestClock const&) = delete;
    Tolva_TestClock& operator=(Tolva_TestClock const&) = delete;

    // One frame of dSeconds (the clock counts no frame as more than 0.2 s).
    static void Frame(double dSeconds)
    {
        Tolva_TestTickSource::Advance(dSeconds);
        Tolva_Timers::HandlePrimaryTimer();
    }

    // dSeconds as frames of kStep and a shorter one for the rest, with
    // fnEachFrame called after each frame.
    template <typename EachFrame>
    static void Run(double dSeconds, EachFrame&& fnEachFrame)
    {
        int64_t const iStep = static_cast<int64_t>(kStep * Tolva_TestTickSource::kTicksPerSecond);
        int64_t iLeft = static_cast<int64_t>(dSeconds * Tolva_TestTickSource::kTicksPerSecond + 0.5);
        while (iLeft > 0)
        {
            int64_t const iTicks = iLeft < iStep ? iLeft : iStep;
            Tolva_TestTickSource::AdvanceTicks(iTicks);
            Tolva_Timers::HandlePrimaryTimer();
            fnEachFrame();
            iLeft -= iTicks;
        }
    }
    static void Run(double dSeconds)
    {
        Run(dSeconds, [] {});
    }
};
