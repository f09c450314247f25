// The game's texture set-up on this platform: nothing to add to the
// engine's texture and tiled-texture management.
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

void Tolva_Texture_Management::PlatformProject_Initialise() {}
void Tolva_TiledTextureManagement::PlatformProject_Initialise() {}
