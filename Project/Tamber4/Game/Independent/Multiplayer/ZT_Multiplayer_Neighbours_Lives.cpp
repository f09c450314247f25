// The match's default last-man-standing lives of a player: its record on
// the scoreboard, counted by the current mode's rules.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

// Searches the scoreboard team by team for the player, then asks the current mode's rules for the
// lives at that team and index. Missing teams are skipped and the first match ends the search. A
// player on no team gets 0.
unsigned int ZT_Multiplayer_Neighbours::GetLMSRemainingLives(unsigned int uPlayerGuid) const
{
    for (ZT_Team_Index eTeam = 0; eTeam < ZT_Multiplayer_ScoreBoard::kuTeams; ++eTeam)
    {
        ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(eTeam);
        if (!pxTeam)
            continue;
        unsigned int const uIndex = pxTeam->GetIndexOf(uPlayerGuid);
        ZT_Team_Player_Score_Data const* const pxEntry = pxTeam->GetCurrentEntry(uIndex);
        // The rules take a position, not a guid, so the entry there must carry the guid asked for.
        if (uIndex < pxTeam->GetNumPlayers() && pxEntry && pxEntry->uGuid == uPlayerGuid)
            return ZT_Settings::GetGameModeRules().GetLMSRemainingLives(eTeam, uIndex);
    }
    return 0;
}
