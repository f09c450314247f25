// The HUD console's default match answers: the match flow, the scoreboard,
// the current mode, the game settings and the engine lobby's game state; the
// local player's client info, its triangulation and its special items.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_HUD_MatchAnswers_Local
{
namespace
{
// The local player's client info, looked up again on every call. Null without a local player or
// when the list holds no entry for its guid, so each caller tests the result.
ZT_ClientEntity_PlayerInfo const* LocalInfo()
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return nullptr;
    return ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
}

// Copies the facts that only a mode object can give; GetMatchFacts calls it only when the mode
// exists. The flag timer is asked for the opposing team: team 0 reads flag 1 and team 1 reads flag
// 0. Any other team number would give no valid opponent, so the timer then keeps its default.
void FillModeFacts(ZT_GameMode const& rxMode, unsigned int uLocalTeam, ZT_HUD_ConsoleNeighbours::MatchFacts& rxFacts)
{
    rxFacts.fRoundTimeRemaining = rxMode.GetRoundTimeRemaining();
    rxFacts.bRoundOver = rxMode.IsRoundOver();
    rxFacts.fRoundOverTimer = rxMode.GetRoundOverTimer();
    rxFacts.bSurvival = rxMode.IsSurvival();
    rxFacts.bAdversarial = rxMode.IsAdversarialMP();
    rxFacts.iRemainingEnemies = rxMode.GetEnemiesRemaining();
    rxFacts.uWaveNumber = rxMode.GetCurrentWave();
    rxFacts.bFlagMode = rxMode.IsFlagBased();
    // The flag the local player goes for: the other team's.
    if (uLocalTeam < 2)
        rxFacts.fFlagRespawnTimer = rxMode.GetFlagRespawnCountdown(1 - uLocalTeam);
}
} // namespace
} // namespace ZT_HUD_MatchAnswers_Local

bool ZT_HUD_ConsoleNeighbours::HasPlayerInfo() { return ZT_HUD_MatchAnswers_Local::LocalInfo() != nullptr; }

int ZT_HUD_ConsoleNeighbours::GetTriangulationPercentage()
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_HUD_MatchAnswers_Local::LocalInfo();
    // Missing info also reads as 0 here; HasPlayerInfo tells that case from a real zero.
    return pxInfo ? pxInfo->GetPlayerTriangulationPercentage() : 0;
}

unsigned int ZT_HUD_ConsoleNeighbours::GetSpecialItemCount()
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_HUD_MatchAnswers_Local::LocalInfo();
    return pxInfo ? static_cast<unsigned int>(pxInfo->GetSpecialItems().size()) : 0u;
}

// Builds a fresh snapshot on each call. The game mode, the lobby flag and the winning team must be
// set before the later steps, which read them back from xFacts.
ZT_HUD_ConsoleNeighbours::MatchFacts ZT_HUD_ConsoleNeighbours::GetMatchFacts()
{
    using namespace ZT_HUD_MatchAnswers_Local;
    MatchFacts xFacts;
    xFacts.uGameMode = ZT_Settings::GetGameMode();
    xFacts.iTimeLimitMinutes = static_cast<int>(ZT_Settings::s_xGame.m_uTimeLimitMins);
    xFacts.iGameState = static_cast<int>(Tolva_Lobby_System::GetGameState());
    xFacts.bHasLobby = Tolva_Lobby_System::GetLobby() != nullptr;
    xFacts.fMatchTimeRemaining = ZT_Multiplayer_Game::GetMatchTimeRemaining();
    xFacts.fSuddenDeathRemaining = ZT_Multiplayer_Game::GetSuddenDeathTimeRemaining();
    xFacts.bSuddenDeath = ZT_Multiplayer_Game::IsInSuddenDeathMode();
    xFacts.uWinningTeam = ZT_Multiplayer_ScoreBoard::GetWinningTeam();
    ZT_ClientEntity_PlayerInfo const* const pxLocal = LocalInfo();
    // Without client info the local team is kuNoTeam.
    unsigned int const uLocalTeam = pxLocal ? pxLocal->GetMultiplayerTeam() : ZT_Multiplayer_ScoreBoard::kuNoTeam;
    // The kuNoTeam test matters when nobody has won: a local player without a team would otherwise
    // equal the missing winner and be reported as winning.
    xFacts.bLocalTeamIsWinner = pxLocal && xFacts.uWinningTeam != ZT_Multiplayer_ScoreBoard::kuNoTeam && uLocalTeam == xFacts.uWinningTeam;
    // With no object for this mode, the round, wave and flag facts keep their MatchFacts defaults.
    if (ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(xFacts.uGameMode))
        FillModeFacts(*pxMode, uLocalTeam, xFacts);
    // Lives are asked for by the local player's guid, so this needs pxLocal as well as a lobby; in
    // other modes the default stays.
    if (xFacts.uGameMode == GAMEMODE_LAST_MAN_STANDING && xFacts.bHasLobby && pxLocal)
        xFacts.iLMSRemainingLives = static_cast<int>(ZT_Multiplayer_Neighbours::Get().GetLMSRemainingLives(pxLocal->GetGuid()));
    return xFacts;
}

void ZT_HUD_ConsoleNeighbours::SetDeathMatchTimerNearlyComplete(bool bNearly) { ZT_Multiplayer_Game::SetDeathMatchTimerNearlyComplete(bNearly); }

wchar_t const* ZT_HUD_ConsoleNeighbours::GetWinningTeamName()
{
    // Asks the scoreboard again instead of using an earlier snapshot, so the name follows the
    // winner at the time of this call.
    return ZT_Multiplayer_Neighbours::Get().GetTeamName(ZT_Multiplayer_ScoreBoard::GetWinningTeam());
}
