// Neutral game hook of the collision effects: no system, so contacts make no effect.
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_CollisionFX_System* Tolva_CollisionFX_System::Project_CreateCFXSystem() { return nullptr; }
