#pragma once
// Tolva_FullScreenSFX_System: full-screen effects drawn over the finished frame. Frame step only; the system itself is still to be built here.

class Tolva_FullScreenSFX_System
{
public:
    // Frame step; empty until the system is built.
    static void RenderScreen() {}
};
