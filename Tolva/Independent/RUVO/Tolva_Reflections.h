#pragma once
// Tolva_Reflections: the reflection pass (platform half). Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include <cstdint>
#include <memory>

struct Tolva_RUVO_Resource_TargetSRV;

class Tolva_Reflections
{
public:
    // The screen-space reflection map of this frame and its index; false
    // (nothing written) when there is none.
    static bool Platform_GetReflectionMap(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>& rxMap, uint32_t& ruIndex);
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
};
