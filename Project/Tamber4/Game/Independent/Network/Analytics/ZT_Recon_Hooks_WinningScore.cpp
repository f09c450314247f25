// The analytics' winning score: the best score among the lobby's players,
// read from each player's copy of the lobby server data. In a team game a
// player's score is its team's score as that player's record holds it (a
// player on no team counts nothing); otherwise its total with bonuses. The
// scores compare as unsigned numbers. Without a lobby, 0.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstdint>

int Tolva_Recon_Base::Project_GetWinningScore()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return 0;
    bool const bTeamGame = ZT_Settings::GetGameModeRules().IsTeamBased();
    std::uint32_t uBest = 0;
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        if (!pxPlayer)
            continue;
        Tolva_Lobby_PlayerData const& rxData = pxPlayer->GetData();
        ZT_Lobby_Server_Data const xServer = ZT_Lobby_Server_Data::FromBytes(rxData.aucServerData, sizeof(rxData.aucServerData));
        std::uint32_t uScore = 0;
        if (!bTeamGame)
            uScore = xServer.GetTotalScore(true);
        else if (rxData.ucTeam < 2)
            uScore = static_cast<std::uint32_t>(xServer.m_aiTeamScores[rxData.ucTeam]);
        if (uScore > uBest)
            uBest = uScore;
    }
    return static_cast<int>(uBest);
}
