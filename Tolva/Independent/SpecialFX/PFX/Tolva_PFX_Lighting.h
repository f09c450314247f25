#pragma once
// Tolva_PFX_Lighting: the lighting of an effect with lit particles, sampled
// once where the effect is first seen (Tolva_PFX_Effect::UpdateLighting).
//
// Threads: the thread that updates its effect.
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"

#include <cstdint>

class Tolva_Photon;

struct Tolva_PFX_Lighting
{
    Tolva_RGBA m_xColourWithSun{1.0f, 1.0f, 1.0f, 1.0f};
    Tolva_RGBA m_xColourWithoutSun{1.0f, 1.0f, 1.0f, 1.0f};
    // With the sun added when the effect is lit by it.
    Tolva_SphericalHarmonics_Order2_RGB m_xSH;
    // The solution's harmonics without the sun term.
    Tolva_SphericalHarmonics_Order2_RGB m_xSHWithoutSun;
    Tolva_Lighting_Solution m_xSolution;
    uint32_t m_uComputed = 0;

    // Computes on the first call only: the solution at the position, and
    // with the sun, the sun light added unblocked (4/17 of its colour to
    // each channel's constant term, -8/17 of colour x direction to the
    // linear terms).
    void Update(float fDesaturation, Tolva_Vector_3 const& rxPosition, bool bUseSun, Tolva_Photon const* pxSun);

    // Desaturates a copy; each channel is 2 x the sum of the absolute values
    // of its four coefficients; alpha 1. With the clamp, a luminance
    // (0.3 R + 0.59 G + 0.11 B) above the particle system's maximum scales
    // R, G and B down to it.
    static Tolva_RGBA FillInLightingValues(Tolva_SphericalHarmonics_Order2_RGB xSH, float fDesaturation, bool bClamp);
    // x clamped to 0 to 1; each coefficient k moves to L_k x + itself (1 - x),
    // L_k = 0.3 R_k + 0.59 G_k + 0.11 B_k.
    static void Desaturate(Tolva_SphericalHarmonics_Order2_RGB& rxSH, float fAmount);
    // Adds the sun light of this colour and direction without a blocking test.
    static void AddSun(Tolva_SphericalHarmonics_Order2_RGB& rxSH, Tolva_Vector_3 const& rxColour, Tolva_Vector_3 const& rxDirection);
};
