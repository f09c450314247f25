#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"

bool Tolva_PFX_System::s_bSkinIndexLookupValid = false;
bool Tolva_PFX_System::s_bHighEndSystem = true;

void Tolva_PFX_System::FinishEffectsAndRenderParticles()
{
    // The water reflections' particles; the update's writing ends here.
    Render(kuWaterReflectionRenderType);
    Tolva_PFX_RenderData::Unmap();
}
