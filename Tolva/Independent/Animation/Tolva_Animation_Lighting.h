#pragma once
// Tolva_Animation_Lighting: the spherical-harmonics lighting an animated
// instance is drawn with, sampled by its lighting solution at one point: the
// instance position (render flag kuFlagSampleAtPosition) or the centre of its
// bounding sphere. With kuFlagFlatTint the instance is lit flat by its tint
// alone. Attached instances are lit where the instance at the top of their
// chain is.
//
//   Tolva_Animation_Lighting::UpdateLighting(xAnimation, xSolution, uRenderFlags);
//
// Threads: main thread, or the render worker drawing the instance (the
// published harmonics are per thread).
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;
class Tolva_Lighting_Solution;

class Tolva_Animation_Lighting
{
public:
    static constexpr unsigned int kuFlagSampleAtPosition = 0x400000u;
    static constexpr unsigned int kuFlagFlatTint = 0x4000000u;
    // One character of one mission is lit from a fixed point: its own place
    // there samples light from inside a wall.
    static constexpr unsigned int kuFixedSampleOwnerGuid = 6500025u;
    static constexpr unsigned int kuFixedSampleMissionHash = 0x9A80E36Du;

    // The name hash of the mission being played (the game installs it; null:
    // none).
    static unsigned int (*s_pfnGetCurrentMissionHash)();

    // Publishes the lighting for the draw (Tolva_GI_Solution's per-thread
    // harmonics).
    static void UpdateLighting(Tolva_Animation const& rxAnimation, Tolva_Lighting_Solution& rxSolution, unsigned int uFlags);
    static void UpdateLighting(Tolva_Lighting_Solution& rxSolution, Tolva_Vector_3 const& rxPoint);
    // The static part at the sample point, from a copy of the solution.
    static Tolva_SphericalHarmonics_Order2_RGB UpdateStaticLighting(Tolva_Animation const& rxAnimation, Tolva_Lighting_Solution const& rxSolution,
                                                                    unsigned int uFlags);
    static void UpdateDynamicLighting(Tolva_Animation const& rxAnimation, Tolva_Lighting_Solution& rxSolution,
                                      Tolva_SphericalHarmonics_Order2_RGB& rxOut, unsigned int uFlags);

    // Zero except the constant terms, which are the tint.
    static Tolva_SphericalHarmonics_Order2_RGB FlatTint(Tolva_Animation const& rxAnimation);
    static Tolva_Vector_3 GetSamplePoint(Tolva_Animation const& rxAnimation, unsigned int uFlags);
};
