// The platform lighting renderer's hooks still empty (the geometry-buffer
// pass and static lighting are in Tolva_RUVO_DeferredShading).
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

void Tolva_DeferredShading::Platform_Reset() {}
void Tolva_DeferredShading::Platform_RenderDebugOutput() {}
void Tolva_DeferredShading::Platform_EndRender() {}
