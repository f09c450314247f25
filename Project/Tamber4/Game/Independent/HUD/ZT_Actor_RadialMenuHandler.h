#pragma once
// ZT_Actor_RadialMenuHandler: the radial item menu. Placeholder: only the
// factor by which the open menu slows single-player time (1 while closed).
//
// Threads: main thread.

class ZT_Actor_RadialMenuHandler
{
public:
    static inline float s_fTimescaleMultiplier = 1.0f;
};
