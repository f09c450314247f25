#pragma once
// Test-only access to the entity class registry: its millisecond clock.
//
// Threads: test main thread only.
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

struct Tolva_EntityClass_RegistryTestAccess
{
    // Null restores the engine's clock.
    static void SetClock(unsigned int (*pfnMilliseconds)()) { Tolva_EntityClass_Registry::s_pfnMilliseconds = pfnMilliseconds; }
};
