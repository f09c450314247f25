// Clipped decal strips are not drawn on this platform: every projected
// decal goes through the deferred decals.
#include "Tolva/Independent/Decals/Tolva_Decal_Handler.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"

void Tolva_Decal_System::Platform_Initialise() {}
void Tolva_Decal_System::Platform_Reset() {}
void Tolva_Decal_System::Platform_Shutdown() {}

void Tolva_Decal_Handler::Platform_Render() {}
void Tolva_Decal_Handler::Platform_AddStrip(Tolva_Decal_Vertex const*, uint32_t, Tolva_SphericalHarmonics_Order2_RGB const&,
                                            Tolva_Decal_Template const*)
{
}
