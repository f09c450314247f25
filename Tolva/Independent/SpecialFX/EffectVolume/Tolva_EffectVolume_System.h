#pragma once
// Tolva_EffectVolume_System: the look of the world around the camera: the
// effect volumes it is in (Tolva_EffectVolume_Camera) and the world's
// full-screen effect (from the level's "WOFX" chunk) for whatever strength
// the volumes leave over. Their FSFX templates blend in one interpolated
// template in the default full-screen effect handler, active while any of
// them has an intensity.
//
// Threads: the world values are filled by the thread that loads archives and
// read by the main thread between loads; everything else main thread only.
#include "Tolva/Independent/FSFX/Tolva_FSFX_InterpolatedTemplate.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Camera.h"

class Tolva_EffectVolume_System
{
public:
    static void Initialise() { Reset(); }
    static void Reset();
    static void Shutdown();
    // Between the fog's effect update's start and end.
    static void Update();
    static void Render() {}
    static void AddToInterpolatedFSFX(unsigned int uTemplateHash, float fWeight, float fIntensity);

    static Tolva_EffectVolume_Camera const& GetCamera() { return s_xCamera; }
    static Tolva_FSFX_InterpolatedTemplate const& GetInterpolatedFSFX() { return s_xInterpolatedFSFX; }
    static float GetFSFXVolumeStrength() { return s_fFSFXVolumeStength; }

    static unsigned int s_uWorldFSFX;
    static float s_fWorldFSFXIntensity;

private:
    static inline Tolva_EffectVolume_Camera s_xCamera;
    static inline Tolva_FSFX_InterpolatedTemplate s_xInterpolatedFSFX{"Interpolated Effect Volume"};
    static inline float s_fFSFXVolumeStength = 0.0f;
};
