// This platform's half of Tolva_MetalFX; nothing to do until the pass exists.
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"

void Tolva_MetalFX::Platform_Initialise() {}
void Tolva_MetalFX::Platform_Reset() {}
void Tolva_MetalFX::Platform_Shutdown() {}
