// The client actor's default match answers at a death: the match hears of
// the killed actor, and a player's death goes to the respawn queues on its
// player info's team (no player info: no team, nothing queued); the local
// player's death releases the full-screen scoreboard of a mode that has one;
// the lobby's host is never respawn protected.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

void ZT_ClientActor_DamageNeighbours::OnMultiplayerActorKilled(ZT_ClientEntity_Actor& rxActor, unsigned int, unsigned int)
{
    ZT_Multiplayer_Game::OnActorKilled(rxActor.GetGuid());
}

void ZT_ClientActor_DamageNeighbours::QueueRespawn(ZT_ClientEntity_Actor& rxActor)
{
    unsigned int const uPlayer = rxActor.GetPlayerInfoGuid();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayer, true);
    if (pxInfo)
        ZT_Multiplayer_Game::OnPlayerDied(pxInfo->GetMultiplayerTeam(), uPlayer);
}

bool ZT_ClientActor_DamageNeighbours::IsLobbyHost(ZT_ClientEntity_Actor const& rxActor)
{
    unsigned int const uHost = ZT_SpawnSystem::GetLobbyHostGuid();
    return uHost != ZT_SpawnSystem::kuNoGuid && uHost == rxActor.GetPlayerInfoGuid();
}

bool ZT_ClientActor_DamageNeighbours::IsRespawnProtected(ZT_ClientEntity_Actor const& rxActor)
{
    return IsWithinRespawnProtection(rxActor) && !IsLobbyHost(rxActor);
}

void ZT_ClientActor_DamageNeighbours::ReleaseFullScreenScoreboard()
{
    if (ZT_Settings::GetGameModeRules().HasFullscreenScoreboard())
        ZT_FrontEnd_Multiplayer::ReleaseScoreboardMenu(false);
}
