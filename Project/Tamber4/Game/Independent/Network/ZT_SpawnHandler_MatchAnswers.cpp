// The spawn handler's default round facts: the current mode's round-over
// flag, and in Last Man Standing whether the local player has used every
// life its scoreboard record allows.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

bool ZT_SpawnHandler_Neighbours::IsRoundOver() const { return ZT_Settings::GetGameModeRules().IsRoundOver(); }

bool ZT_SpawnHandler_Neighbours::IsLocalPlayerOutOfLives() const
{
    ZT_GameMode const& rxMode = ZT_Settings::GetGameModeRules();
    if (rxMode.GetMode() != GAMEMODE_LAST_MAN_STANDING || !ZT_Game_Core::GetLocalPlayer())
        return false;
    unsigned int const uGuid = ZT_Game_Core::GetPlayerGuid();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true);
    if (!pxInfo)
        return false;
    unsigned int const uTeam = pxInfo->GetMultiplayerTeam();
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(uTeam);
    if (!pxTeam)
        return false;
    // A player the team's records do not hold has lost nothing yet.
    unsigned int const uIndex = pxTeam->GetIndexOf(uGuid);
    ZT_Team_Player_Score_Data const* const pxEntry = pxTeam->GetCurrentEntry(uIndex);
    if (uIndex >= pxTeam->GetNumPlayers() || !pxEntry || pxEntry->uGuid != uGuid)
        return false;
    return rxMode.GetLMSRemainingLives(uTeam, uIndex) == 0;
}
