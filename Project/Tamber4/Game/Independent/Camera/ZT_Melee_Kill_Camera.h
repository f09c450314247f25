#pragma once
// ZT_Melee_Kill_Camera: the camera that shows a melee kill. Placeholder: only
// its current time scale, which the game time scale follows while it is
// below 1.
//
// Threads: main thread.

class ZT_Melee_Kill_Camera
{
public:
    static inline float s_fCurrentTimeScale = 1.0f;
};
