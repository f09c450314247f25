// The special effects' 2D pass.
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

void Tolva_SpecialFX_System::Render2DEffects() { Tolva_Cutscene_System::RenderSpecialEffects2D(); }
