// Neutral game hooks of the lobby: no slot rules, no slots, no lobby made
// by the game, no round skipped, no active gameplay, every team change
// allowed, no player card.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK int Tolva_Lobby_System::Project_GetSlotRules() { return 0; }
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_System::Project_IsUsingSlots() { return false; }
TOLVA_NEUTRAL_HOOK void Tolva_Lobby_System::Project_CreateLobby(int, Tolva_Lobby_Attributes const*) {}
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_System::Project_ShouldSkipRound() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_System::Project_IsLocalPlayerInActiveGameplay() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_System::Project_IsTeamChangeAllowed(unsigned int) { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_Lobby_System::Project_OpenPlayerCard(unsigned int) { return false; }
