// Neutral game hook of downloadable content: no bookkeeping.
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK void Tolva_DLC_System::Project_AddResourceHashToLastFile(unsigned int) {}
