#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_FSFX_Component* Tolva_FSFX_Component::Project_CreateOfType(unsigned int) { return nullptr; }
