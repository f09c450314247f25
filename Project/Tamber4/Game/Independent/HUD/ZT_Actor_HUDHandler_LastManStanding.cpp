// The HUD handler's answers from the client player infos: the last-man-
// standing place (with a lobby, in game mode 13, the local player's team from
// its client player info and its index in that team's scoreboard) and an
// actor's triangulation.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_Actor_HUDHandler_Neighbours::GetLastManStandingPlace(unsigned int& ruTeam, unsigned int& ruIndex)
{
    if (ZT_Settings::GetGameMode() != GAMEMODE_LAST_MAN_STANDING || !Tolva_Lobby_System::GetLobby())
        return false;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    ruIndex = ZT_Multiplayer_ScoreBoard::GetIndexInTeam(ruTeam, pxPlayer->GetPlayerGuid());
    return true;
}

ZT_Actor_HUDHandler_Neighbours::TriangulationFacts ZT_Actor_HUDHandler_Neighbours::GetTriangulation(ZT_ClientEntity_Actor const& rxActor)
{
    TriangulationFacts xFacts;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(rxActor.GetPlayerInfoGuid(), true);
    if (!pxInfo)
        return xFacts;
    xFacts.bFound = true;
    xFacts.fLKPPercentage = static_cast<float>(pxInfo->GetLKPTriangulationPercentage());
    xFacts.fPlayerPercentage = static_cast<float>(pxInfo->GetPlayerTriangulationPercentage());
    return xFacts;
}
