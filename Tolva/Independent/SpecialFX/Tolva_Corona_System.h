#pragma once
// Tolva_Corona_System: the coronas' shared settings. So far only the defaults
// that level data lacking a field takes.
//
// Threads: any (constants).
class Tolva_Corona_System
{
public:
    static float GetDefaultVolumetricDepthScale() { return 0.0f; }
    static float GetDefaultMaximumAngle() { return -64.0f / 255.0f; }
};
