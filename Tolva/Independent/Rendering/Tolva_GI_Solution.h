#pragma once
// Tolva_GI_Solution: the irradiance solution: the handler holding the level's
// baked samples (filled by the "GISN" chunk). Every life-cycle step releases
// the samples.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Rendering/Tolva_GI_Solution_Handler.h"

class Tolva_GI_Solution
{
public:
    static void Initialise() { s_xHandler.Reset(); }
    static void Reset() { s_xHandler.Reset(); }
    static void Shutdown() { s_xHandler.Reset(); }

    static inline Tolva_GI_Solution_Handler s_xHandler;
};
