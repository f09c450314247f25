// ZT_Multiplayer_Game: the local player's kills and kill-camera flag in its
// lobby data, and the lobby data resets of a new match.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

// Each method takes a copy of the lobby data, changes it and publishes it back, since a change to
// the copy alone reaches nobody. The client methods write the local player's own data, while the
// server reset clears every lobby player's server data, on the host only and not in survival,
// where that data is kept.
void ZT_Multiplayer_Game::UpdatePlayerLobbyStats()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    m_bResetLocalPlayerLobbyStats = false;
    ZT_Lobby_Player_Data xData = rxWorld.GetLocalProjectData();
    if (!ZT_GameMode::IsAdversarialMP(rxWorld.GetGameMode()))
    {
        // The count saturates because the lobby field is one byte: 300 kills are stored as 255,
        // where the bare cast would give 44. Adversarial modes keep the kills already in the data.
        unsigned int const uKills = rxWorld.GetEnemiesKilled();
        xData.m_ucKills = static_cast<std::uint8_t>(uKills > 255u ? 255u : uKills);
    }
    if (xData.m_ucKills > s_uMaxKills)
        s_uMaxKills = xData.m_ucKills;
    if (rxWorld.IsKillCamOptionOn())
        xData.m_uFlags |= ZT_Lobby_Player_Data::kuFlagKillCamOption;
    else
        xData.m_uFlags &= ~ZT_Lobby_Player_Data::kuFlagKillCamOption;
    rxWorld.PublishLocalProjectData(xData);
}

void ZT_Multiplayer_Game::ResetClientAuthPlayerData()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Lobby_Player_Data xData = rxWorld.GetLocalProjectData();
    xData.m_ucKills = 0;
    rxWorld.PublishLocalProjectData(xData);
}

void ZT_Multiplayer_Game::ResetServerAuthPlayerData()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    if (!rxWorld.IsHost() || rxWorld.GetGameMode() == GAMEMODE_SURVIVAL)
        return;
    unsigned int const uCount = rxWorld.GetLobbyPlayerCount();
    for (unsigned int u = 0; u < uCount; ++u)
        rxWorld.ClearLobbyServerData(u);
}
