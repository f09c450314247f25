#pragma once
// Tolva_EffectVolume_System: the world's full-screen effect (from the level's
// "WOFX" chunk) and its intensity. The effect volumes themselves are the
// entities of Tolva_EffectVolume_Entity.h.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
class Tolva_EffectVolume_System
{
public:
    static unsigned int s_uWorldFSFX;
    static float s_fWorldFSFXIntensity;
};
