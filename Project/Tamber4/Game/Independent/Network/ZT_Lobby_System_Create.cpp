// ZT_Lobby_System: making a lobby from game settings (and the engine's
// request for one, Project_CreateLobby), the game's settings
// taken from the lobby on the way into its game, the host's setup check,
// the time and score limits, the player's skin, the co-op campaign's end on
// a terminated rotate, and the chat box on the return to the lobby.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <vector>

namespace ZT_Lobby_System_Create_Local
{
namespace
{
constexpr unsigned int kuRifleVersusMachineGunMode = 15;
constexpr unsigned int kuRifleVersusMachineGunMinPlayers = 3;
constexpr unsigned int kuLevelPlayFinishing = 13;
constexpr unsigned int kuLevelPlayEndGame = 14;
constexpr unsigned int kuHostAddressBytes = 40;
ZT_Lobby_Neighbours& World() { return ZT_Lobby_Neighbours::Get(); }
} // namespace
} // namespace ZT_Lobby_System_Create_Local

void ZT_Lobby_System::CreateLobby(ZT_Game_Settings const& rxSettings, bool bPublic)
{
    using namespace ZT_Lobby_System_Create_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (!rxWorld.IsLinkConnected())
        return;
    rxWorld.CopyToCurrentSettings(rxSettings);
    ClearTimers();
    unsigned int const uMaxPlayers = rxWorld.GetSettingsMaxPlayers();
    if (rxWorld.GetGameMode() == kuRifleVersusMachineGunMode)
        rxWorld.SetMatchmakingPlayers(kuRifleVersusMachineGunMinPlayers, uMaxPlayers);
    rxWorld.ForceTeamBalancing(true, false);
    unsigned int auValues[5] = {};
    unsigned char aucBinary[32] = {};
    CopyGameSettingsToAttributes(auValues, aucBinary);
    rxWorld.SetServerNameToLocalPlayer();
    rxWorld.CreateEngineLobby(uMaxPlayers, bPublic ? 0u : uMaxPlayers, rxWorld.GetSettingsNumTeams(), auValues, aucBinary);
    SetupTeamNames();
    rxWorld.SetupTeamIcons();
    SetPlayerSkin();
}

void ZT_Lobby_System::ApplyLobbyAttributes()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Create_Local::World();
    unsigned int auValues[5];
    for (unsigned int u = 0; u < 5; ++u)
        auValues[u] = rxWorld.GetLobbyAttribute(u);
    unsigned char aucBinary[32];
    rxWorld.GetLobbyBinaryData(aucBinary);
    SetupGameFromLobbyAttributes(auValues, aucBinary);
}

void ZT_Lobby_System::InitialiseGameSettings()
{
    using namespace ZT_Lobby_System_Create_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (!rxWorld.HasLobby())
        return;
    rxWorld.SetMaxNetPlayers(rxWorld.GetLobbyMaxPlayers());
    ApplyLobbyAttributes();
    bool const bHost = rxWorld.IsHost();
    rxWorld.SetNetworkRole(bHost);
    char acAddress[kuHostAddressBytes] = {};
    if (!bHost && rxWorld.GetHostAddress(acAddress, sizeof(acAddress)))
    {
        acAddress[sizeof(acAddress) - 1] = '\0';
        rxWorld.SetAddressToConnectTo(acAddress);
    }
    rxWorld.SetupVoiceChannels();
}

void ZT_Lobby_System::ValidateCurrentSetup()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Create_Local::World();
    if (!s_bIsInitialised)
        return;
    if (s_uDedicatedMapHash != 0)
    {
        rxWorld.SetMapHash(s_uDedicatedMapHash);
        s_uDedicatedMapHash = 0;
    }
    if (char const* const szFile = rxWorld.GetMissionFileName(rxWorld.GetMapHash()))
        rxWorld.SetLevelName(szFile);
    rxWorld.SetPreset(kuCustomPreset);
    rxWorld.ForceTeamBalancing(true, false);
    rxWorld.ChangeLobbyNumTeams(rxWorld.GetSettingsNumTeams());
    rxWorld.RebalanceTeams();
    UpdateLobbyAttributes();
}

void ZT_Lobby_System::RequestTimeLimit(unsigned int uMinutes)
{
    ZT_Lobby_System_Create_Local::World().SetTimeLimit(uMinutes);
    RequestAttributesUpdate();
}

void ZT_Lobby_System::RequestScoreLimit(unsigned int uLimit)
{
    ZT_Lobby_System_Create_Local::World().SetScoreLimit(uLimit);
    RequestAttributesUpdate();
}

void ZT_Lobby_System::SetPlayerSkin()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Create_Local::World();
    unsigned int const uMode = rxWorld.GetGameMode();
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(uMode);
    if (!bAdversarial && !rxWorld.SupportsSkinSelection())
    {
        if (uMode == GAMEMODE_OVERWATCH)
            rxWorld.SetActorSkin(rxWorld.GetLocalProjectData().GetRole() == 0 ? kuSkinRole0 : kuSkinRole1);
        else
            rxWorld.SetActorSkin(rxWorld.HasLobby() && !rxWorld.IsHost() ? kuSkinRole1 : kuSkinRole0);
        return;
    }
    unsigned int const uSkin = rxWorld.GetProfileSkin(bAdversarial);
    rxWorld.SelectSkin(uSkin ? uSkin : kuSkinRole0);
}

// A co-op campaign client told to rotate into the next grouping's level: the
// mission it leaves counts as played (unless it was already finishing), and
// the campaign's end runs before the switch.
void ZT_Lobby_System::EndCoopCampaignMission()
{
    using namespace ZT_Lobby_System_Create_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    unsigned int const uState = rxWorld.GetLevelPlayState();
    if (uState != kuLevelPlayFinishing && uState != kuLevelPlayEndGame)
    {
        unsigned int const uCurrent = rxWorld.GetMapHash();
        if (rxWorld.GetLevelVisibleName(uCurrent) != 0)
            rxWorld.RecordMissionCompleted(uCurrent, rxWorld.GetGameMode(), rxWorld.GetCompletionDifficulty());
        rxWorld.RecordMissionEndStatistics();
    }
    rxWorld.EndCoopCampaign();
    rxWorld.ClearCheckpointBlock();
}

void ZT_Lobby_System::OnReturningToLobby()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Create_Local::World();
    rxWorld.ClearSpamMessages();
    if (!rxWorld.IsConnectedToDedicatedServer())
        return;
    if (wchar_t const* const wszMessage = rxWorld.GetMessageOfTheDay(); wszMessage && wszMessage[0])
        rxWorld.AddSpamMessage(wszMessage);
}

// The engine asks the game for a lobby of its own: type 1 (hosting on an
// invitation) is always a team deathmatch lobby; type 0 takes the mode the
// attributes name (a mode the game does not have leaves the current one).
// The settings are fresh ones of that mode on its first level.
void Tolva_Lobby_System::Project_CreateLobby(int iCreateType, Tolva_Lobby_Attributes const* pxAttributes)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Create_Local::World();
    if (!ZT_Lobby_System::IsInitialised())
        return;
    unsigned int uMode = 0;
    if (iCreateType == 1)
        uMode = GAMEMODE_TEAM_DEATHMATCH;
    else if (iCreateType == 0 && pxAttributes && pxAttributes->auValues[1] != 0 && pxAttributes->auValues[1] <= GAMEMODE_CAMPAIGN)
        uMode = pxAttributes->auValues[1];
    if (uMode != 0)
    {
        rxWorld.ResetLobbyScreenGameMode();
        rxWorld.SetGameMode(uMode);
    }
    uMode = rxWorld.GetGameMode();
    ZT_Game_Settings xSettings;
    xSettings.Reset();
    rxWorld.ResetActiveLevelFilters();
    if (ZT_GameMode::IsAdversarialMP(uMode))
        xSettings.ResetForAMP();
    else
        xSettings.ResetForNonAMP();
    xSettings.m_uGameMode = uMode;
    xSettings.UpdateGameModeBasedSettings();
    std::vector<unsigned int> axLevels;
    xSettings.m_uLevelHash = rxWorld.GetLevelFilter(uMode, axLevels) && !axLevels.empty() ? axLevels.front() : 0u;
    ZT_Lobby_System::CreateLobby(xSettings, true);
}
