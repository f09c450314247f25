// The game's half of the special-effects system: only the late pass has
// work, the transparent passes of the skin effects.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

void Tolva_SpecialFX_System::Project_Initialise() {}
void Tolva_SpecialFX_System::Project_Shutdown() {}
void Tolva_SpecialFX_System::Project_Reset() {}
void Tolva_SpecialFX_System::Project_Update() {}
void Tolva_SpecialFX_System::Project_Render() {}
void Tolva_SpecialFX_System::Project_RenderLate() { ZT_SkinEffect::RenderTransparentPasses(); }
void Tolva_SpecialFX_System::Project_RenderPostToneMap() {}
