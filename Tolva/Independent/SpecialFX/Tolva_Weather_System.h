#pragma once
// Tolva_Weather_System: weather. It has the life cycle of an effect system
// and no work of its own on this platform; the level's weather chunk only
// resets it. Reset counts as "weather cleared" for whoever asks.
//
// Threads: the life cycle on the main thread; the chunk's reset on the
// thread that loads archives, between frames; not locked.
class Tolva_Weather_System
{
public:
    static void Initialise() { Platform_Initialise(); }
    static void Reset()
    {
        ++s_uResetCount;
        Platform_Reset();
    }
    static void Shutdown() { Platform_Shutdown(); }
    static void Update() {}
    static void Render() {}
    // The platform half: nothing to do on this platform.
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    static unsigned int s_uResetCount;
};
