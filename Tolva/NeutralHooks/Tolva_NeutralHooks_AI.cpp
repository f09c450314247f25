// Neutral hooks of AI navigation: a plain engine system.
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_AI_Navigation_System* Tolva_AI_Navigation_System::Project_CreateSystem()
{
    return new Tolva_AI_Navigation_System;
}
