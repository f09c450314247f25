// ZT_Lobby_System: the game's project messages on the host and on a client.
// Every reader checks the exact payload size before it looks inside; a
// message that fails is dropped (reported handled, so the engine does not
// pass it on either).
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace ZT_Lobby_System_Messages_Local
{
namespace
{
ZT_Lobby_Neighbours& World() { return ZT_Lobby_Neighbours::Get(); }

// Builds the value byte by byte, lowest first, so the payload needs no alignment and the machine's
// byte order does not matter: bytes 01 02 00 00 give 513. The caller must already know that four
// bytes exist from uOffset on.
unsigned int ReadU32(void const* pData, unsigned int uOffset)
{
    unsigned char const* const puc = static_cast<unsigned char const*>(pData) + uOffset;
    return static_cast<unsigned int>(puc[0]) | static_cast<unsigned int>(puc[1]) << 8 |
           static_cast<unsigned int>(puc[2]) << 16 | static_cast<unsigned int>(puc[3]) << 24;
}

// A checkpoint file name from a peer: NUL-terminated within its 14 bytes, not
// empty, no folder separator, no drive colon and no "..".
bool IsPlainCheckpointName(char const* szName, unsigned int uBytes)
{
    // The search stops at uBytes, so a name without a terminator is refused before the loop below,
    // which relies on finding one.
    void const* const pNul = std::memchr(szName, 0, uBytes);
    if (!pNul || szName[0] == 0)
        return false;
    for (char const* pc = szName; *pc; ++pc)
    {
        if (*pc == '/' || *pc == '\\' || *pc == ':')
            return false;
        // Reading pc[1] stays inside the name: pc[0] is not the terminator, so pc[1] is at worst
        // the terminator itself. A single dot passes, as in "a.b", while "a..b" is refused.
        if (pc[0] == '.' && pc[1] == '.')
            return false;
    }
    return true;
}
} // namespace
} // namespace ZT_Lobby_System_Messages_Local

// Stores a client's end-of-level statistics, relays them, and closes the exchange once enough
// different connections have reported. Every path returns true, so a dropped message also counts
// as handled.
bool ZT_Lobby_System::HandleStatistics(unsigned int uConnection, unsigned int uID, unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    if (!pData || uSize == 0)
        return true;
    // LobbyServerMessageCallback routes only the two statistics identifiers here, so whatever is
    // not the campaign one must have the survival size.
    if (uSize != (uID == kuMsgCampaignStats ? 24u : 28u))
    {
        Tolva_CommandConsole::Printf("Lobby: statistics message %u of %u bytes ignored\n", uID, uSize);
        return true;
    }
    ZT_Lobby_Neighbours& rxWorld = World();
    rxWorld.StoreMissionCompleteStats(uID, uConnection, pData, uSize);
    rxWorld.SendProjectMessage(uID, pData, uSize, nullptr);
    // A repeat from the same connection is stored and relayed again above, but must not be counted
    // twice, or the exchange would end before the other clients have reported.
    bool bCounted = false;
    for (unsigned int u = 0; u < s_uStatSyncClients; ++u)
        bCounted = bCounted || s_auStatSyncConnections[u] == uConnection;
    if (!bCounted && s_uStatSyncClients < sizeof(s_auStatSyncConnections) / sizeof(s_auStatSyncConnections[0]))
        s_auStatSyncConnections[s_uStatSyncClients++] = uConnection;
    unsigned int const uPlayers = rxWorld.GetNumPlayers();
    // One player is left out of the count for the host, so four players need three different
    // connections. Testing for zero first keeps the unsigned subtraction from wrapping to a huge
    // number.
    if (uPlayers > 0 && s_uStatSyncClients >= uPlayers - 1)
    {
        ZT_Multiplayer_Game::SetEndGameMessageReceived();
        // Resetting the count is enough to start the next exchange, since entries at or beyond it
        // are not read.
        s_uStatSyncClients = 0;
    }
    return true;
}

bool ZT_Lobby_System::LobbyServerMessageCallback(unsigned int uConnection, unsigned int uID, unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    switch (uID)
    {
    // Claimed without any effect: on the host these messages change nothing when a client sends
    // them. Identifiers with no case here, such as 33, return false instead.
    case kuMsgRestart:
    case kuMsgMatchStartTime:
    case kuMsgEndOfGame:
    case kuMsgEndLevelDataRequest:
    case kuMsgContinueFromCheckpoint:
        return true;
    case kuMsgFileLoadPriority:
        // Relayed only once the host's own reader took it.
        if (pData && uSize && World().HandleFileLoadPriority(pData, uSize))
            World().SendProjectMessage(uID, pData, uSize, nullptr);
        return true;
    case kuMsgCampaignStats:
    case kuMsgSurvivalStats:
        return HandleStatistics(uConnection, uID, uSize, pData);
    default:
        return false;
    }
}

void ZT_Lobby_System::HandleTerminatedRotate(unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    if (!pData || uSize != 8)
        return;
    unsigned char const ucFlag = *static_cast<unsigned char const*>(pData);
    unsigned int const uMission = ReadU32(pData, 4);
    ZT_Lobby_Neighbours& rxWorld = World();
    // A zero hash or the current level leaves the settings as they are, but the switch at the end
    // is still made.
    if (uMission != 0 && uMission != rxWorld.GetMapHash())
    {
        unsigned int const uMode = rxWorld.GetGameMode();
        // Must come before SetMapHash: EndCoopCampaignMission reads the current map hash to record
        // the mission being left, and would otherwise credit the new one.
        if (uMode == GAMEMODE_CAMPAIGN && !rxWorld.IsGameServer() && rxWorld.IsInCoopCampaignGrouping(uMission))
            EndCoopCampaignMission();
        rxWorld.SetMapHash(uMission);
        rxWorld.SetProfileCurrentMission(uMode, uMission);
        if (char const* const szFile = rxWorld.GetMissionFileName(uMission))
            rxWorld.SetLevelName(szFile);
    }
    // Only the lowest bit of the flag byte counts: 3 passes true, 2 passes false.
    rxWorld.SwitchMission(uMission, (ucFlag & 1u) != 0);
}

void ZT_Lobby_System::HandleDifficulty(unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    // The host is the sender of this message and keeps its own settings; without a lobby there is
    // nothing to follow.
    if (!pData || uSize != 36 || !rxWorld.HasLobby() || rxWorld.IsHost())
        return;
    unsigned int const uIndex = ReadU32(pData, 0);
    // Checked before anything is applied, so a refused index leaves both the binary settings and
    // the difficulty unchanged.
    if (uIndex >= ZT_Difficulty::kuNumPresets)
    {
        Tolva_CommandConsole::Printf("Lobby: difficulty %u out of range ignored\n", uIndex);
        return;
    }
    unsigned char aucBinary[32];
    std::memcpy(aucBinary, static_cast<unsigned char const*>(pData) + 4, sizeof(aucBinary));
    rxWorld.ApplyBinarySettings(aucBinary);
    rxWorld.SetDifficulty(uIndex);
}

void ZT_Lobby_System::HandleContinueFromCheckpoint(unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    // The size is fixed whatever the name's length: a five-character name still arrives as 14
    // bytes, and those after its terminator are not examined. The longest name has 13 characters.
    if (!pData || uSize != kuCheckpointNameBytes)
        return;
    char acName[kuCheckpointNameBytes];
    std::memcpy(acName, pData, sizeof(acName));
    if (!IsPlainCheckpointName(acName, sizeof(acName)))
    {
        Tolva_CommandConsole::Printf("Lobby: checkpoint name refused\n");
        return;
    }
    World().ContinueFromCheckpoint(acName);
}

void ZT_Lobby_System::HandleEndLevelDataRequest(unsigned int uSize, void const* pData)
{
    unsigned int const uMode = ZT_Lobby_System_Messages_Local::World().GetGameMode();
    bool const bLost = pData && uSize > 0 && *static_cast<unsigned char const*>(pData) != 0;
    // In any other mode the request is dropped without an answer.
    if (uMode == GAMEMODE_CAMPAIGN || uMode == GAMEMODE_OVERWATCH || ZT_GameMode::IsSurvival(uMode))
        ZT_Multiplayer_Game::SendEndLevelStatsForLobby(bLost);
}

// Client side of the project messages. True means handled, even where a handler dropped the
// payload; false leaves an identifier to the engine. The end-of-game and statistics cases return
// whatever ZT_Multiplayer_Game answers.
bool ZT_Lobby_System::LobbyClientMessageCallback(unsigned int uID, unsigned int uSize, void const* pData)
{
    using namespace ZT_Lobby_System_Messages_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    switch (uID)
    {
    case kuMsgRestart:
        rxWorld.RestartGame();
        return true;
    case kuMsgMatchStartTime:
        // A payload of the wrong size keeps the previous start time. The bytes are copied rather
        // than read through a float pointer, as the payload may not be aligned for one.
        if (pData && uSize == sizeof(float))
            std::memcpy(&s_fMatchStartTime, pData, sizeof(float));
        return true;
    case kuMsgFileLoadPriority:
        // The list's message even when its reader refuses the list.
        if (!pData || !uSize)
            return false;
        rxWorld.HandleFileLoadPriority(pData, uSize);
        return true;
    case kuMsgEndOfGame:
    case kuMsgCampaignStats:
    case kuMsgSurvivalStats:
        return ZT_Multiplayer_Game::LobbyClientMessageCallback(uID, uSize, pData);
    case kuMsgTerminatedRotate:
        HandleTerminatedRotate(uSize, pData);
        return true;
    case kuMsgEndLevelDataRequest:
        HandleEndLevelDataRequest(uSize, pData);
        return true;
    case kuMsgSkipMovie:
        rxWorld.SetHostRequestedMovieSkip();
        return true;
    case kuMsgDifficulty:
        HandleDifficulty(uSize, pData);
        return true;
    case kuMsgContinueFromCheckpoint:
        HandleContinueFromCheckpoint(uSize, pData);
        return true;
    case kuMsgBroadcast:
        if (pData && uSize)
            rxWorld.HandleBroadcast(pData, uSize);
        return true;
    default:
        return false;
    }
}

// Sends the host's s_fMatchStartTime, which a client's message callback copies into its own.
// Called on a client it does nothing, so the host remains the one source of the countdown.
void ZT_Lobby_System::SendTimerUpdateMessage()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Messages_Local::World();
    if (rxWorld.IsHost())
        rxWorld.SendProjectMessage(kuMsgMatchStartTime, &s_fMatchStartTime, sizeof(float), nullptr);
}

void ZT_Lobby_System::UpdateLobbyDifficulty(unsigned int uIndex)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Messages_Local::World();
    // Comes first because the binary settings sent below are read back from the lobby, not from
    // the game settings. The index is only sent here; setting it on this machine is left to the
    // caller.
    UpdateLobbyAttributes();
    if (!rxWorld.HasLobby())
        return;
    // Four bytes of index and 32 of binary settings make the exact 36 that HandleDifficulty
    // accepts, so a change of layout must be made in both places.
    unsigned char aucMessage[36];
    std::memcpy(aucMessage, &uIndex, 4);
    unsigned char aucBinary[32];
    rxWorld.GetLobbyBinaryData(aucBinary);
    std::memcpy(aucMessage + 4, aucBinary, sizeof(aucBinary));
    rxWorld.SendProjectMessage(kuMsgDifficulty, aucMessage, sizeof(aucMessage), nullptr);
}
