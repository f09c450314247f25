// Neutral game hooks of the renderer.
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// The viewport state arrives by non-const reference and the empty body leaves it unchanged, so the
// scissor keeps the extent it had on entry.
TOLVA_NEUTRAL_HOOK void Tolva_RUVO_Graphics::PlatformProject_NarrowScissorToScope(Tolva_RUVO_ViewportState&, unsigned int) {}
TOLVA_NEUTRAL_HOOK void Tolva_Texture_Management::PlatformProject_Initialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_TiledTextureManagement::PlatformProject_Initialise() {}
