#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

bool Tolva_PFX_System::s_bSkinIndexLookupValid = false;
bool Tolva_PFX_System::s_bHighEndSystem = true;
