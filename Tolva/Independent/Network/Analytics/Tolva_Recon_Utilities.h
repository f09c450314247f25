#pragma once
// Tolva_Recon_Utilities: the analytics clocks. Every time is a 32-bit
// millisecond reading of the engine's continuous clock (GetTime); elapsed
// times are unsigned differences, so they stay right when the clock wraps.
//
//   DurationTimer        start to now, in whole seconds (0 start: stopped)
//   UpdateTimer          due every interval seconds (0: never)
//   ActivityDetector     a key, button or touch since the last read
//   ActiveDurationTimer  time in 15-second windows, counting only windows in
//                        which the player did something
//
//   Tolva_Recon_Utilities::UpdateTimer xTimer;
//   xTimer.Initialise(60, true);            // first due in 1-60 s
//   if (xTimer.CheckForUpdate()) Report...  // then every 60 s
//
// Threads: main thread only.

#include <cstdint>

class Tolva_Recon_Report;
struct Tolva_Recon_Identifier;

class Tolva_Recon_Utilities
{
public:
    static unsigned int GetTime();
    // Any key, button or touch pressed this frame.
    static bool IsAnyKeyPressed();

    // Tests: the clock and the key state come from these instead (null: the engine's).
    static void Test_SetClock(unsigned int (*pfnClock)()) { s_pfnTestClock = pfnClock; }
    static void Test_SetKeys(bool (*pfnKeys)()) { s_pfnTestKeys = pfnKeys; }

    class DurationTimer
    {
    public:
        virtual ~DurationTimer() = default;
        void Start();
        void Stop() { m_uStart = 0; }
        bool IsRunning() const { return m_uStart != 0; }
        unsigned int CalculateDuration() const;
        // AddInt of the seconds while running; a stopped timer adds nothing.
        void Read(Tolva_Recon_Report& rxReport, Tolva_Recon_Identifier const& rxId) const;

    private:
        unsigned int m_uStart = 0;
    };

    class UpdateTimer
    {
    public:
        virtual ~UpdateTimer() = default;
        // The first delay is the interval, or with bRandomise 1 to interval seconds.
        void Initialise(unsigned int uIntervalSeconds, bool bRandomise);
        // Due: true once and rescheduled an interval from now.
        bool CheckForUpdate();
        bool CheckForUpdate(unsigned int uNow);
        unsigned int GetTimeUntilUpdate() const;
        unsigned int GetInterval() const { return m_uInterval; }
        // A new interval from the next firing on (the due time stays).
        void SetInterval(unsigned int uIntervalSeconds) { m_uInterval = uIntervalSeconds; }

    private:
        unsigned int m_uNextDue = 0;
        unsigned int m_uInterval = 0;
    };

    class ActivityDetector
    {
    public:
        virtual ~ActivityDetector() = default;
        void Update();
        // The flag, cleared by reading.
        bool GetResult();
        void Reset() { m_bActive = false; }

    private:
        bool m_bActive = false;
    };

    class ActiveDurationTimer
    {
    public:
        static constexpr unsigned int kuMaxTimers = 8;
        static constexpr unsigned int kuWindowSeconds = 15;

        virtual ~ActiveDurationTimer() { Deactivate(); }
        void Start();
        void Stop() { Deactivate(); }
        void Deactivate();
        bool IsRunning() const { return m_uWindowStart != 0; }
        unsigned int CalculateDuration() const;
        void Read(Tolva_Recon_Report& rxReport, Tolva_Recon_Identifier const& rxId) const;
        void Update(bool bActivity, unsigned int uNow);
        // Every registered timer, with one key reading and one clock reading.
        static void Update();
        static unsigned int GetRegisteredCount() { return s_uRegistered; }

    private:
        unsigned int m_uAccumulated = 0;
        bool m_bActive = false;
        unsigned int m_uWindowStart = 0;
        UpdateTimer m_xWindow;

        static ActiveDurationTimer* s_apxTimers[kuMaxTimers];
        static unsigned int s_uRegistered;
    };

private:
    static inline unsigned int (*s_pfnTestClock)() = nullptr;
    static inline bool (*s_pfnTestKeys)() = nullptr;
};
