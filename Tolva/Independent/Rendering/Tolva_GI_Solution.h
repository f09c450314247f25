#pragma once
// Tolva_GI_Solution: the irradiance solution: the handler holding the level's
// baked samples (filled by the "GISN" chunk), the lighting published for the
// object being drawn, and the light level game code asks for. Every
// life-cycle step releases the samples.
//
// Threads: life cycle on the main thread. The three published values are
// per thread: animations light themselves from their own update tasks, and
// each draws what its own thread published.
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution_Handler.h"

class Tolva_GI_Solution
{
public:
    static void Initialise() { s_xHandler.Reset(); }
    static void Reset() { s_xHandler.Reset(); }
    static void Shutdown() { s_xHandler.Reset(); }

    // The light level at p for game logic: dynamic lights that see p, the
    // active sun when nothing (instances, environment, entities matched by
    // the mask and flags) blocks it, scaled for irradiance, plus the static
    // irradiance; 2 x the luminance-weighted sums of the coefficients'
    // magnitudes.
    static float GetLuminanceAtPoint(Tolva_Vector_3 const& xPoint, unsigned int uEntityMask,
                                     unsigned int uEntityFlags);

    static inline Tolva_GI_Solution_Handler s_xHandler;
    // The lighting of the object about to be drawn (static plus dynamic, and
    // the two parts), written by its lighting solution.
    static inline thread_local Tolva_SphericalHarmonics_Order2_RGB s_xSHForCurrentRender;
    static inline thread_local Tolva_SphericalHarmonics_Order2_RGB s_xStaticSHForCurrentRender;
    static inline thread_local Tolva_SphericalHarmonics_Order2_RGB s_xDynamicSHForCurrentRender;
};
