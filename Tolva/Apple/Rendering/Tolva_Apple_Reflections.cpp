// This platform's half of Tolva_Reflections; nothing to do until the pass exists.
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"

void Tolva_Reflections::Platform_Initialise() {}
void Tolva_Reflections::Platform_Reset() {}
void Tolva_Reflections::Platform_Shutdown() {}
bool Tolva_Reflections::Platform_GetReflectionMap(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>&, uint32_t&)
{
    return false;
}
