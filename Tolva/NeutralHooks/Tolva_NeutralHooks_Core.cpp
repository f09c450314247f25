// Neutral game hooks of the engine life cycle.
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// Each hook is a weak symbol of its own, so a game can replace one and keep the empty bodies of
// the others.
TOLVA_NEUTRAL_HOOK void Tolva_Core::Project_EarlyInitialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_Core::Project_LateInitialise() {}
TOLVA_NEUTRAL_HOOK bool Tolva_Core::Project_MainLoop() { return true; }
TOLVA_NEUTRAL_HOOK void Tolva_Core::Project_Shutdown() {}
TOLVA_NEUTRAL_HOOK void Tolva_Core::Project_HandleEnterBackground() {}
TOLVA_NEUTRAL_HOOK void Tolva_Core::Project_HandleBecomeActive() {}
TOLVA_NEUTRAL_HOOK void Tolva_Core::PlatformProject_EarlyInitialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_Core::PlatformProject_LateInitialise() {}
// An empty string and not null, so a caller can read it as text without a test.
TOLVA_NEUTRAL_HOOK char const* Tolva_Core::PlatformProject_GetVersionString() { return ""; }
// Builds that keep this hook all report 0, so the number cannot tell them apart.
TOLVA_NEUTRAL_HOOK unsigned Tolva_NetTransport_System::Project_GetVersionID() { return 0; }

// Movies: no game input of its own while one plays.
TOLVA_NEUTRAL_HOOK void Tolva_FMV::PlatformProject_UpdateInput() {}
