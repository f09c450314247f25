#pragma once
// Tolva_Weather_System: weather. Only the reset the old "WTHR" chunk asks for
// exists yet; Reset counts as "weather cleared" for whoever asks.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
class Tolva_Weather_System
{
public:
    static void Reset() { ++s_uResetCount; }
    // The platform half: nothing to do on this platform.
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static unsigned int s_uResetCount;
};
