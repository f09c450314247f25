// This platform's half of Tolva_VolumeTexture_System; nothing to do until the pass exists.
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

void Tolva_VolumeTexture_System::Platform_Initialise() {}
void Tolva_VolumeTexture_System::Platform_Reset() {}
void Tolva_VolumeTexture_System::Platform_Shutdown() {}
