// Neutral game hooks of matchmaking: no search filters (no search starts),
// skill 0, every lobby scales 1, the game may create games, another host of
// the same size never joins this one.
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK unsigned int Tolva_MetaMatchmaking::Project_GetSearchFilters(unsigned int, Tolva_Lobby_SearchCriterion*,
                                                                                unsigned int)
{
    return 0;
}
TOLVA_NEUTRAL_HOOK int Tolva_MetaMatchmaking::Project_GetLobbySkill(Tolva_Lobby_Attributes const&) { return 0; }
TOLVA_NEUTRAL_HOOK float Tolva_MetaMatchmaking::Project_GetMatchQualityScale(Tolva_Lobby_Attributes const&) { return 1.0f; }
TOLVA_NEUTRAL_HOOK bool Tolva_MetaMatchmaking::Project_CanCreateGame() { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_MetaMatchmaking::Project_OtherHostShouldJoinUs(Tolva_Lobby_Attributes const&) { return false; }

#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

// The game reads no tuning blueprint of its own.
TOLVA_NEUTRAL_HOOK void Tolva_Matchmaking_System::Project_ApplyConfigSettings() {}
