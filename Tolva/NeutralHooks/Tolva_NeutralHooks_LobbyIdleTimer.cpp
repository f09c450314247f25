// Neutral game hooks of the lobby's idle timer: it may always start and the
// game never pauses it.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_IdleTimer::Project_CanStart() const { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_IdleTimer::Project_IsPaused() const { return false; }
