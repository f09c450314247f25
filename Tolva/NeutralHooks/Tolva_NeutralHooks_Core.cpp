// Neutral game hooks of the engine life cycle.
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK void Project_EarlyInitialise() {}
TOLVA_NEUTRAL_HOOK void Project_LateInitialise() {}
TOLVA_NEUTRAL_HOOK bool Project_MainLoop() { return true; }
TOLVA_NEUTRAL_HOOK void Project_Shutdown() {}
TOLVA_NEUTRAL_HOOK void Project_HandleEnterBackground() {}
TOLVA_NEUTRAL_HOOK void PlatformProject_EarlyInitialise() {}
TOLVA_NEUTRAL_HOOK void PlatformProject_LateInitialise() {}
TOLVA_NEUTRAL_HOOK const char* PlatformProject_GetVersionString() { return ""; }
