// This platform's half of Tolva_RenderToTexture_System; nothing to do until the system exists.
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"

void Tolva_RenderToTexture_System::Platform_Initialise() {}
void Tolva_RenderToTexture_System::Platform_Shutdown() {}
