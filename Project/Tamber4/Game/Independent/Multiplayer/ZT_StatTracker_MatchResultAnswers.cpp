// The statistics' default match result at the exit from play: the local
// lobby player's score from its server data (0 without a lobby player),
// whether the match counts the local player the winner, a team draw (no
// winning team), a free-for-all leader's score held, the match's end-game
// state and whether the player left play by choice.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

ZT_StatTracker_SurvivalNeighbours::MatchResult ZT_StatTracker_SurvivalNeighbours::GetMatchResult() const
{
    MatchResult xResult;
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr)
    {
        Tolva_Lobby_PlayerData const& rxData = pxLocal->GetData();
        xResult.m_iScore = ZT_Lobby_Server_Data::FromBytes(rxData.aucServerData, sizeof rxData.aucServerData).m_iScore;
    }
    xResult.m_bWon = ZT_Multiplayer_Game::GetLocalPlayerWon();
    xResult.m_bDraw = ZT_Multiplayer_ScoreBoard::GetWinningTeam() == ZT_Multiplayer_ScoreBoard::kuNoTeam;
    xResult.m_bLeaderScore = ZT_Multiplayer_ScoreBoard::GetHasLocalPlayerLeaderScore();
    xResult.m_iEndGameState = static_cast<int>(ZT_Multiplayer_Game::GetEndGameState());
    xResult.m_bExitedManually = ZT_Core::IsManualExitGame();
    return xResult;
}
