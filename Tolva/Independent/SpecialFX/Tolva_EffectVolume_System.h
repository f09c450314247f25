#pragma once
// Tolva_EffectVolume_System: the world's full-screen effect (from the level's
// "WOFX" chunk) and its intensity. Effect volumes themselves are still to be
// built here.
class Tolva_EffectVolume_System
{
public:
    static unsigned int s_uWorldFSFX;
    static float s_fWorldFSFXIntensity;
};
