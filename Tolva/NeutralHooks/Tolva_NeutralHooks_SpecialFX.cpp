/*
 * Gives the special effects system empty game hooks for its start, reset, update, three render
 * stages and shutdown, so they hold no state, draw nothing and depend on no call order.
 */
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_Initialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_Shutdown() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_Reset() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_Update() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_Render() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_RenderLate() {}
TOLVA_NEUTRAL_HOOK void Tolva_SpecialFX_System::Project_RenderPostToneMap() {}
