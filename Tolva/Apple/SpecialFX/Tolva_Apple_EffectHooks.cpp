// This platform's halves of the special-effects and weather systems: the
// effects draw through their own passes, so these hooks have nothing to do.
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Weather_System.h"

void Tolva_SpecialFX_System::Platform_Initialise() {}
void Tolva_SpecialFX_System::Platform_Update() {}
void Tolva_SpecialFX_System::Platform_BeginRender(uint32_t) {}
void Tolva_SpecialFX_System::Platform_Render() {}
void Tolva_SpecialFX_System::Platform_EndRender(uint32_t) {}
void Tolva_SpecialFX_System::Platform_Reset() {}
void Tolva_SpecialFX_System::Platform_Shutdown() {}

void Tolva_Weather_System::Platform_Initialise() {}
void Tolva_Weather_System::Platform_Reset() {}
void Tolva_Weather_System::Platform_Shutdown() {}
