/*
 * Without a game no component is created, whatever type is asked for, and initialising, resetting
 * and shutting down add no step.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_FSFX_Component* Tolva_FSFX_Component::Project_CreateOfType(unsigned int) { return nullptr; }
TOLVA_NEUTRAL_HOOK void Tolva_FSFX_System::PlatformProject_Initialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_FSFX_System::PlatformProject_Reset() {}
TOLVA_NEUTRAL_HOOK void Tolva_FSFX_System::PlatformProject_Shutdown() {}
