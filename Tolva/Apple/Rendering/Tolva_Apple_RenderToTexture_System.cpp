// This platform's half of Tolva_RenderToTexture_System: render-to-texture
// produces no images here, so every hook does nothing.
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"

void Tolva_RenderToTexture_System::Platform_Initialise() {}
void Tolva_RenderToTexture_System::Platform_Shutdown() {}
void Tolva_RenderToTexture_System::Platform_InitialiseTexture(int, uint32_t, uint32_t) {}
void Tolva_RenderToTexture_System::Platform_RenderAnimation(int, Tolva_Animation&) {}
