// The platform lighting renderer's hooks, empty until that renderer is built
// (the geometry-buffer pass's start and end are in Tolva_RUVO_DeferredShading).
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

void Tolva_DeferredShading::Platform_Reset() {}
void Tolva_DeferredShading::Platform_RenderDebugOutput() {}
void Tolva_DeferredShading::Platform_BeginRender() {}
void Tolva_DeferredShading::Platform_EndRender() {}
void Tolva_DeferredShading::Platform_RenderSunlight(const Tolva_Photon&) {}
void Tolva_DeferredShading::Platform_BeginPhotonAndProjectorRender() {}
void Tolva_DeferredShading::Platform_EndPhotonAndProjectorRender() {}
