// This platform's half of Tolva_AmbientOcclusion; nothing to do until the pass exists.
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"

void Tolva_AmbientOcclusion::Platform_Initialise() {}
void Tolva_AmbientOcclusion::Platform_Reset() {}
void Tolva_AmbientOcclusion::Platform_Shutdown() {}
