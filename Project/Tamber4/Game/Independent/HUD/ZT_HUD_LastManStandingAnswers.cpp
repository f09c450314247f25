// The HUD console's default last-man-standing answers: the HUD handler's
// display flags, and the last player's name from the current mode's last
// man of a team and the match's scoreboard.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

ZT_HUD_ConsoleNeighbours::LMSFacts ZT_HUD_ConsoleNeighbours::GetLMSFacts()
{
    LMSFacts xFacts;
    xFacts.bAmILastManStanding = ZT_Actor_HUDHandler::AmILastManStanding();
    xFacts.bDisplayOpposing = ZT_Actor_HUDHandler::IsDisplayingOpposingLastManStanding();
    xFacts.bDisplayMyTeam = ZT_Actor_HUDHandler::IsDisplayingMyTeamLastManStanding();
    return xFacts;
}

// Gives null unless there is a local player, a player info, a game mode, a raised display flag and
// a last man found for the chosen side, so callers must handle null.
wchar_t const* ZT_HUD_ConsoleNeighbours::GetLastManStandingName()
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return nullptr;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    LMSFacts const xFlags = GetLMSFacts();
    if (!pxInfo || !pxMode || (!xFlags.bDisplayOpposing && !xFlags.bDisplayMyTeam))
        return nullptr;
    unsigned int const uTeam = pxInfo->GetMultiplayerTeam();
    bool bFound = false;
    // The second argument is true for the local player's own team and false for the opposing one.
    // When both display flags are set, the opposing side wins here and in the team choice below,
    // which must agree or the index would be looked up in the wrong team.
    int const iIndex = pxMode->GetTeamLastManStanding(uTeam, !xFlags.bDisplayOpposing, bFound);
    // The index is signed, so negative values are turned away before the cast to unsigned below.
    if (!bFound || iIndex < 0)
        return nullptr;
    unsigned int uNameTeam = 0;
    // For the opposing side, team 0 maps to 1 and any other team maps to 0.
    if (xFlags.bDisplayOpposing)
        uNameTeam = uTeam == 0 ? 1u : 0u;
    else if (xFlags.bDisplayMyTeam)
        uNameTeam = uTeam;
    return ZT_Multiplayer_ScoreBoard::GetNameFromScoreBoard(uNameTeam, static_cast<unsigned int>(iIndex));
}
