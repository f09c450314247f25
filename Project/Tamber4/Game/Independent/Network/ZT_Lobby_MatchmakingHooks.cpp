// The game's answers to matchmaking's hooks: the search uses the game
// lobby's search filters; a lobby either matches every filter in use (1) or
// is ranked out (0); skill plays no part; games may be created, another host
// that finds this lobby joins it, and the engine's tuning is kept.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

unsigned int Tolva_MetaMatchmaking::Project_GetSearchFilters(unsigned int uSkillThreshold, Tolva_Lobby_SearchCriterion* pxCriteria,
                                                             unsigned int uCapacity)
{
    if (!ZT_Lobby_System::IsInitialised())
        return 0;
    return ZT_Lobby_SearchFilters::PopulateSearchCriterion(uSkillThreshold, pxCriteria, uCapacity);
}

int Tolva_MetaMatchmaking::Project_GetLobbySkill(Tolva_Lobby_Attributes const&) { return 0; }

float Tolva_MetaMatchmaking::Project_GetMatchQualityScale(Tolva_Lobby_Attributes const& rxAttributes)
{
    for (unsigned int u = 0; u < ZT_Lobby_SearchFilters::kuNumFilters; ++u)
    {
        if (ZT_Lobby_SearchFilters::IsAttribValid(u) && static_cast<unsigned int>(ZT_Lobby_SearchFilters::GetAttrib(u)) != rxAttributes.auValues[u])
            return 0.0f;
    }
    return 1.0f;
}

bool Tolva_MetaMatchmaking::Project_CanCreateGame() { return true; }
bool Tolva_MetaMatchmaking::Project_OtherHostShouldJoinUs(Tolva_Lobby_Attributes const&) { return true; }
void Tolva_Matchmaking_System::Project_ApplyConfigSettings() {}
