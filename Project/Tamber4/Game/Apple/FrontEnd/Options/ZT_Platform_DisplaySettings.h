#pragma once
// ZT_Platform_DisplaySettings: what the game knows of this device's display.
// The application shell stores the screen's aspect ratio at launch.
//
// Threads: written once at launch on the main thread, read afterwards by
// anyone.

class ZT_Platform_DisplaySettings
{
public:
    // Pixel width / pixel height of the main screen; 0 until launch.
    static inline float s_fAspectRatio = 0.0f;
};
