// ZT_Server_Neighbours' default answers: the network, the game settings'
// mode, the game core, the player infos and the spawn system.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

namespace ZT_Server_Neighbours_Local
{
namespace
{
ZT_Server_Neighbours s_xDefault;
// Never null: it starts at the default object and Install replaces null with that same object, so
// Get can dereference it without a test.
ZT_Server_Neighbours* s_pxInstalled = &s_xDefault;
} // namespace
} // namespace ZT_Server_Neighbours_Local

// Redirects later calls of Get to another implementation; null goes back to the default. Only the
// pointer is kept and nothing here deletes it, so the object must live for as long as it is
// installed.
void ZT_Server_Neighbours::Install(ZT_Server_Neighbours* pxNeighbours)
{
    ZT_Server_Neighbours_Local::s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Server_Neighbours_Local::s_xDefault;
}
ZT_Server_Neighbours& ZT_Server_Neighbours::Get() { return *ZT_Server_Neighbours_Local::s_pxInstalled; }

// Being the server is not stored here but read from the network: it holds exactly while a project
// server message handler is set.
bool ZT_Server_Neighbours::IsServer() const { return Tolva_Network::GetProjectServerMessageHandler() != nullptr; }
bool ZT_Server_Neighbours::IsDedicatedServer() const { return Tolva_Network::IsDedicatedServer(); }
unsigned int ZT_Server_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
bool ZT_Server_Neighbours::IsLocalPlayer(unsigned int uGuid) const { return ZT_Game_Core::IsLocalPlayer(uGuid); }
// Without a local player the answer is kuNoGuid, and ZT_Game_Core is not asked for a guid.
unsigned int ZT_Server_Neighbours::GetLocalPlayerGuid() const
{
    return ZT_Game_Core::GetLocalPlayer() ? ZT_Game_Core::GetPlayerGuid() : Tolva_Network::kuNoGuid;
}
bool ZT_Server_Neighbours::HasPlayerInfo(unsigned int uGuid) const { return ZT_ServerEntity_PlayerInfo::Find(uGuid) != nullptr; }
// Decides whether a message may speak for a player, by comparing the machine it came from with the
// player's machine. The pause, team and loadout handling rely on it. A message from machine 3, for
// example, passes only for a player the network places on machine 3.
bool ZT_Server_Neighbours::IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const
{
    // A message raised on this machine covers the local player and also players the network places
    // on machine 0.
    if (rxMessage.sFromMachine == Tolva_Message::kiThisMachine)
        return IsLocalPlayer(uGuid) || Tolva_Network::GetMachineForPlayer(uGuid, false) == 0;
    // The test above zero keeps a zero or other negative machine number from matching a lookup
    // that returns the same number.
    return rxMessage.sFromMachine > 0 && Tolva_Network::GetMachineForPlayer(uGuid, false) == rxMessage.sFromMachine;
}
float ZT_Server_Neighbours::GetServerTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }
float ZT_Server_Neighbours::GetGameStartTime() const { return ZT_Game_Core::GetGameStartTime(); }
void ZT_Server_Neighbours::SetGameStartTime(float fTime) { ZT_Game_Core::SetGameStartTime(fTime); }
bool ZT_Server_Neighbours::IsHostInFinalCampaignCutscene() const { return ZT_Game_Core::IsHostInFinalCampaignCutscene(); }
void ZT_Server_Neighbours::EndPlayerInitialisation() { ZT_Game_Core::EndPlayerInitialisation(); }
// Registers all players again on each call, not just the new one. In overwatch the teleport index
// is the player's slot, elsewhere the network index: an overwatch player at network index 0 with
// slot 1 is registered at 1. An overwatch player without an info, or with a slot above 1, is
// skipped.
void ZT_Server_Neighbours::OnPlayerConnected()
{
    bool const bOverwatch = GetGameMode() == GAMEMODE_OVERWATCH;
    for (unsigned int u = 0; u < Tolva_Network::GetNumberOfPlayers(); ++u)
    {
        unsigned int const uGuid = Tolva_Network::GetPlayerGuid(u);
        unsigned int uSlot = 0;
        if (!bOverwatch)
            Tolva_Teleport_System::RegisterPlayerGuid(u, uGuid);
        else if (GetPlayerSlot(uGuid, uSlot) && uSlot <= 1)
            Tolva_Teleport_System::RegisterPlayerGuid(uSlot, uGuid);
    }
    Kovo_Project_System::GetInvestigationManager().OnPlayerConnected();
}
void ZT_Server_Neighbours::Send(Tolva_Message* pxMessage) { Tolva_Network::Send(pxMessage, true, true); }
void ZT_Server_Neighbours::Forward(Tolva_Message const& rxMessage, unsigned int uTarget, unsigned int uGuid, bool bDirect)
{
    Tolva_Network::Forward(&rxMessage, uTarget, uGuid, bDirect, true);
}
void ZT_Server_Neighbours::RemovePlayerFromNetwork(unsigned int uGuid, unsigned int uReason) { Tolva_Network::RemovePlayer(uGuid, uReason); }
void ZT_Server_Neighbours::RegisterClientForCreateMessages(unsigned int uGuid) { Tolva_Network::RegisterClientForCreateMessages(uGuid); }
void ZT_Server_Neighbours::SetIgnoreUpdates(unsigned int uGuid, bool bIgnore)
{
    if (bIgnore)
        Tolva_Network::AddClientToIgnoreNetMsgUpdatesList(uGuid);
    else
        Tolva_Network::RemoveClientFromIgnoreNetMsgUpdatesList(uGuid);
}
float ZT_Server_Neighbours::GetWarmupTime() const { return static_cast<float>(ZT_Settings::s_xGame.m_uWarmupTimeSecs); }
// A result of -1 means there is no swap to wait for, either because the player has no info or
// because it is not marked as swapping. ProcessTeamChangeRequest tests for exactly that value.
float ZT_Server_Neighbours::GetLastTeamSwapTime(unsigned int uGuid) const
{
    ZT_ServerEntity_PlayerInfo const* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    return pxInfo && pxInfo->IsSwappingTeam() ? pxInfo->GetTeamSwapTime() : -1.0f;
}
// False means the player has no info, and rxFlags is then left untouched.
bool ZT_Server_Neighbours::GetPauseFlags(unsigned int uGuid, PauseFlags& rxFlags) const
{
    ZT_ServerEntity_PlayerInfo const* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    if (!pxInfo)
        return false;
    rxFlags.bPaused = pxInfo->IsPaused();
    rxFlags.bUnpauseRequested = pxInfo->IsReadyToResume();
    rxFlags.bGUIMovie = pxInfo->IsMoviePause();
    return true;
}
// Writes the three flags together, so to change one of them a caller first reads all with
// GetPauseFlags. A player without an info is passed over silently.
void ZT_Server_Neighbours::SetPauseFlags(unsigned int uGuid, PauseFlags const& rxFlags)
{
    if (ZT_ServerEntity_PlayerInfo* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid))
        pxInfo->SetPauseState(rxFlags.bPaused, rxFlags.bUnpauseRequested, rxFlags.bGUIMovie);
}
// Appends to the vector without clearing it, so a caller that wants only these guids passes an
// empty one.
void ZT_Server_Neighbours::GetPlayerInfoGuids(std::vector<unsigned int>& rauGuids) const
{
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) { rauGuids.push_back(pxInfo->GetGuid()); });
}
// ruSlot is written only when the result is true; OnPlayerConnected tests the result before it
// uses the slot.
bool ZT_Server_Neighbours::GetPlayerSlot(unsigned int uGuid, unsigned int& ruSlot) const
{
    ZT_ServerEntity_PlayerInfo const* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    if (!pxInfo)
        return false;
    ruSlot = pxInfo->GetPlayerSlot();
    return true;
}

void ZT_Server_Neighbours::SpawnPlayer(unsigned int uGuid, bool bInPlay)
{
    ZT_SpawnSystem::SpawnPlayer(uGuid, false, bInPlay, Tolva_Vector_3(), Tolva_Matrix_3x3());
}
