// ZT_Lobby_SearchFilters and the game's answers to the engine lobby's hooks.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

// Fills, changes and reads out one shared array of five search values. The SetAll methods start
// from the defaults, so nothing of an earlier search survives them; SetAttrib then adjusts single
// values. PopulateSearchCriterion turns what is set into criteria for the engine. Calling a SetAll
// method after SetAttrib discards the adjustment.
void ZT_Lobby_SearchFilters::SetAllFromDefaults()
{
    s_aiLobbySearchFilters[0] = static_cast<int>(ZT_Lobby_Neighbours::Get().GetSearchSpace());
    for (unsigned int u = 1; u < kuNumFilters; ++u)
        s_aiLobbySearchFilters[u] = kiUnfiltered;
}

void ZT_Lobby_SearchFilters::SetAllFromMode(int iMode)
{
    SetAllFromDefaults();
    s_aiLobbySearchFilters[1] = iMode;
    // The sign is tested before the cast, since -1 as unsigned would become a huge mode number.
    // With iMode -1 the mode stays unfiltered, but the flag becomes 0 and is still searched for.
    s_aiLobbySearchFilters[3] = iMode >= 0 && ZT_GameMode::IsAdversarialMP(static_cast<unsigned int>(iMode)) ? 1 : 0;
}

void ZT_Lobby_SearchFilters::SetAllFromType(bool bAdversarial)
{
    SetAllFromDefaults();
    s_aiLobbySearchFilters[3] = bAdversarial ? 1 : 0;
}

void ZT_Lobby_SearchFilters::SetAttrib(unsigned int uIndex, int iValue)
{
    if (uIndex < kuNumFilters)
        s_aiLobbySearchFilters[uIndex] = iValue;
}

int ZT_Lobby_SearchFilters::GetAttrib(unsigned int uIndex) { return uIndex < kuNumFilters ? s_aiLobbySearchFilters[uIndex] : kiUnfiltered; }

unsigned int ZT_Lobby_SearchFilters::PopulateSearchCriterion(unsigned int, Tolva_Lobby_SearchCriterion* pxCriteria, unsigned int uCapacity)
{
    if (!pxCriteria)
        return 0;
    unsigned int uWritten = 0;
    for (unsigned int u = 0; u < kuNumFilters && uWritten < uCapacity; ++u)
    {
        // Unfiltered values are skipped and the criteria stay packed. Values {3, -1, 77, -1, -1}
        // write attribute 0 with 3 and attribute 2 with 77, and return 2; with a capacity of 1
        // only the first is written.
        if (s_aiLobbySearchFilters[u] == kiUnfiltered)
            continue;
        pxCriteria[uWritten].uAttribute = u;
        pxCriteria[uWritten].uComparison = 0;
        pxCriteria[uWritten].uValue = static_cast<unsigned int>(s_aiLobbySearchFilters[u]);
        ++uWritten;
    }
    return uWritten;
}

// ---- the engine lobby's hooks -------------------------------------------------------

bool Tolva_Lobby_System::Project_IsTeamChangeAllowed(unsigned int uTeam)
{
    ZT_Lobby_Neighbours const& rxWorld = ZT_Lobby_Neighbours::Get();
    // Without a lobby each change is allowed. With one, a team of five still passes and a team of
    // six is refused.
    return !rxWorld.HasLobby() || rxWorld.GetNumPlayersInTeam(uTeam) <= 5;
}
int Tolva_Lobby_System::Project_GetSlotRules() { return 1; }
bool Tolva_Lobby_System::Project_IsUsingSlots() { return false; }
bool Tolva_Lobby_System::Project_ShouldSkipRound() { return false; }
bool Tolva_Lobby_System::Project_OpenPlayerCard(unsigned int) { return false; }
