// ZT_Multiplayer_Neighbours' default answers: the network, the game
// settings, the timers, the current game mode and the game core. No lobby;
// the player infos' answers are in ZT_Multiplayer_Neighbours_Players.cpp.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <cwchar>

namespace ZT_Multiplayer_Neighbours_Local
{
namespace
{
// The same number as the default guid of the player structs in the header.
constexpr unsigned int kuNoPlayer = 999;
ZT_Multiplayer_Neighbours s_xDefault;
// Starts at the default object, so Get has an answer before any Install.
ZT_Multiplayer_Neighbours* s_pxInstalled = &s_xDefault;

// Looked up anew on each call, so a change of mode is followed. The result can be null, and each
// caller here has its own answer for that.
ZT_GameMode* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
} // namespace
} // namespace ZT_Multiplayer_Neighbours_Local

// Null puts the default answers back. Only the pointer is kept and nothing is deleted here, so the
// installed object must outlive its use or be replaced first.
void ZT_Multiplayer_Neighbours::Install(ZT_Multiplayer_Neighbours* pxNeighbours)
{
    ZT_Multiplayer_Neighbours_Local::s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Multiplayer_Neighbours_Local::s_xDefault;
}
ZT_Multiplayer_Neighbours& ZT_Multiplayer_Neighbours::Get() { return *ZT_Multiplayer_Neighbours_Local::s_pxInstalled; }

bool ZT_Multiplayer_Neighbours::IsServer() const { return Tolva_Network::IsServer(); }
// By default the host and the server are the same machine; the two are asked separately so that
// installed neighbours can tell them apart.
bool ZT_Multiplayer_Neighbours::IsHost() const { return Tolva_Network::IsServer(); }
bool ZT_Multiplayer_Neighbours::IsDedicatedServer() const { return Tolva_Network::IsDedicatedServer(); }
bool ZT_Multiplayer_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }
bool ZT_Multiplayer_Neighbours::IsSoloSurvival() const { return ZT_Settings::IsSoloSurvival(); }
bool ZT_Multiplayer_Neighbours::IsCampaignCoop() const { return ZT_Settings::IsCampaignCoop(); }
// Read from the single-player setting alone, not from the state of a connection.
bool ZT_Multiplayer_Neighbours::IsNetworkConnected() const { return !ZT_Settings::s_bIsSinglePlayer; }
unsigned int ZT_Multiplayer_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }

bool ZT_Multiplayer_Neighbours::IsSuddenDeathOn() const { return ZT_Settings::s_xGame.m_bSuddenDeath; }
void ZT_Multiplayer_Neighbours::QueueAMPNotification(unsigned int uNotification)
{
    ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uNotification, ZT_Multiplayer_Neighbours_Local::kuNoPlayer, 0.0f);
}
bool ZT_Multiplayer_Neighbours::IsAutoBalanceOn() const { return ZT_Settings::s_xGame.m_bAutoBalanceTeams; }
bool ZT_Multiplayer_Neighbours::IsSideSwappingOn() const { return ZT_Settings::s_xGame.m_bSideSwapping; }
unsigned int ZT_Multiplayer_Neighbours::GetTimeLimitMins() const { return ZT_Settings::s_xGame.m_uTimeLimitMins; }

float ZT_Multiplayer_Neighbours::GetFrameTime() const { return Tolva_Timers::GetGameTime(); }
float ZT_Multiplayer_Neighbours::GetServerTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }
float ZT_Multiplayer_Neighbours::GetLocalTime() const { return Tolva_Timers::GetLocalUnscaledTime(); }
float ZT_Multiplayer_Neighbours::GetGameStartTime() const { return ZT_Game_Core::GetGameStartTime(); }
float ZT_Multiplayer_Neighbours::GetMatchTimeElapsed() const { return ZT_Game_Core::GetMatchTimeElapsed(); }

// The limit and the elapsed time are asked through the virtual methods, so an override of either
// counts here too. A limit of 10 minutes is reached at 600 seconds exactly.
bool ZT_Multiplayer_Neighbours::CheckMatchTimeLimit() const
{
    unsigned int const uMins = GetTimeLimitMins();
    // A limit of 0 means no limit; without this check the match would be over at once.
    if (uMins == 0)
        return false;
    ZT_GameMode const* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode();
    // A mode may hold the end back after the time has run out. Without a mode nothing holds it.
    if (pxMode && pxMode->IsHoldingMatchEnd())
        return false;
    return GetMatchTimeElapsed() >= static_cast<float>(uMins) * 60.0f;
}

void ZT_Multiplayer_Neighbours::SetGameEnding() { ZT_Settings::SetIsGameEnding(true); }

// Only the server advances the mode's rules; on a client, or without a current mode, this does
// nothing.
void ZT_Multiplayer_Neighbours::RunModeUpdate()
{
    if (!IsServer())
        return;
    if (ZT_GameMode* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode())
        pxMode->ServerUpdate(Tolva_Timers::GetGameTime());
}

unsigned int ZT_Multiplayer_Neighbours::GetWaveCounter() const
{
    ZT_GameMode const* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode();
    return pxMode ? pxMode->GetCurrentWave() : 0u;
}

// Callers reduce the draw to their own range with a modulo, so they must make sure that their
// count is not 0.
unsigned int ZT_Multiplayer_Neighbours::DrawRandom() { return Tolva_Random::s_xSharedGenerator.GetIntBelow(0x7FFFFFFFu); }

// rxOut is also the working copy of the walk, so after a false answer it may hold some other
// player and must not be used. The first match in lobby order wins.
bool ZT_Multiplayer_Neighbours::FindLobbyPlayer(unsigned int uGuid, ZT_Multiplayer_LobbyPlayer& rxOut) const
{
    unsigned int const uCount = GetLobbyPlayerCount();
    for (unsigned int u = 0; u < uCount; ++u)
        if (GetLobbyPlayer(u, rxOut) && rxOut.uGuid == uGuid)
            return true;
    return false;
}

// Walks like FindLobbyPlayer, with the same rule that rxOut means nothing after a false answer.
bool ZT_Multiplayer_Neighbours::GetLocalLobbyPlayer(ZT_Multiplayer_LobbyPlayer& rxOut) const
{
    unsigned int const uCount = GetLobbyPlayerCount();
    for (unsigned int u = 0; u < uCount; ++u)
        if (GetLobbyPlayer(u, rxOut) && rxOut.bLocal)
            return true;
    return false;
}

bool ZT_Multiplayer_Neighbours::TracksElimination() const
{
    ZT_GameMode const* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode();
    return pxMode && pxMode->TracksElimination();
}

unsigned int ZT_Multiplayer_Neighbours::GetNumberOfLMSLives() const
{
    ZT_GameMode const* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode();
    return pxMode ? pxMode->GetNumberOfLMSLives() : 0u;
}

// Without a local player the answer is the network's kuNoGuid, so the guid should not be taken as
// proof that a player exists.
unsigned int ZT_Multiplayer_Neighbours::GetLocalPlayerGuid() const
{
    return ZT_Game_Core::GetLocalPlayer() ? ZT_Game_Core::GetPlayerGuid() : Tolva_Network::kuNoGuid;
}
unsigned int ZT_Multiplayer_Neighbours::GetLocalPlayerTeam() const
{
    // Team 2 is the answer for no team, given both without a local player and when the player has
    // no client info yet. Callers that index by team or take 1 minus it must rule it out first.
    if (!ZT_Game_Core::GetLocalPlayer())
        return 2;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    return pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
}

// The payload is copied into the message before it is sent, so callers may pass a local buffer, as
// RequestTeamChange does with its one byte.
void ZT_Multiplayer_Neighbours::SendGameMessage(unsigned int uId, unsigned int uTarget, unsigned int uGuid, void const* pData,
                                                unsigned int uSize)
{
    // The id is narrowed to 16 bits, so ids must stay below 0x10000.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(static_cast<unsigned short>(uId), uSize, 0, nullptr);
    // If no message can be made, the send is dropped and the caller is not told.
    if (!pxMessage)
        return;
    // Both checks are needed: an empty vector may give a null pointer, and memcpy must not be
    // given one.
    if (uSize && pData)
        std::memcpy(pxMessage->pData, pData, uSize);
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uGuid;
    // These fields must be filled before Send is called, as the message is handed over there.
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_Multiplayer_Neighbours::SendGameMessagesNow() { Tolva_Network::SendBufferedMessagesNow(); }

void ZT_Multiplayer_Neighbours::SpawnMPFlags() { ZT_MPFlag_Placement::SpawnMPFlags(); }

// Both hashes are in and out: the caller sets its fallback values first, and each stays as it was
// when the blueprints or its own entry are missing.
void ZT_Multiplayer_Neighbours::GetTeamIconHashes(unsigned int uTeam, unsigned int& ruIcon, unsigned int& ruSmallIcon) const
{
    constexpr unsigned int kuType = Tolva_GetHashID("Multiplayer");
    if (!Tolva_Blueprint_System::TypeExists(kuType))
        return;
    Tolva_Blueprint const* const pxIcons = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, Tolva_GetHashID("TeamIcons"));
    if (!pxIcons)
        return;
    // Twelve characters just hold "Team1_Small" and its closing nul, so the names fit for team
    // numbers of one digit.
    char acName[12];
    // Teams count from 0 but their names from 1, so team 0 reads "Team1" and "Team1_Small".
    Tolva_PrintfToBfr(acName, "Team%d", sizeof(acName), Tolva_ForceNul::Yes, static_cast<int>(uTeam + 1));
    ruIcon = pxIcons->GetParameterAsHash(Tolva_GetHashID(acName), ruIcon);
    // The buffer is reused, which works because the first name has already been hashed.
    Tolva_PrintfToBfr(acName, "Team%d_Small", sizeof(acName), Tolva_ForceNul::Yes, static_cast<int>(uTeam + 1));
    ruSmallIcon = pxIcons->GetParameterAsHash(Tolva_GetHashID(acName), ruSmallIcon);
}

bool ZT_Multiplayer_Neighbours::IsCoop() const { return ZT_Settings::IsCoop(); }

unsigned int ZT_Multiplayer_Neighbours::GetClampedWaveIndex() const
{
    // Goes through the virtual wave counter, so an override of that is followed. Without a mode
    // the counter is 0.
    return ZT_Lobby_Server_Data::WaveIndex(static_cast<int>(GetWaveCounter()));
}

bool ZT_Multiplayer_Neighbours::IsWaveComplete() const
{
    ZT_GameMode const* const pxMode = ZT_Multiplayer_Neighbours_Local::CurrentMode();
    return pxMode && pxMode->IsWaveComplete();
}
