// Seeds of the lobby_messages harness (part of tolva_fuzz_seeds): each lobby
// message of its exact length to the side that takes it, and a few of the
// wrong length.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Frames lobby messages as a three-byte head (host flag, message ID, connection) followed by the
// raw memory of the record, and passes them to Put. Message builds the head for records held in a
// struct, array or scalar; messages without a record, or with a body of odd length, are spelled
// out as byte lists at the end.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LobbyMessages_Local
{
namespace
{
constexpr char kszHarness[] = "lobby_messages";

// T must be plain data, since its memory is copied as it lies, padding included. Arrays bind by
// reference and keep their full size. The removed ID 2 gives 3 + 4 = 7 bytes.
template <class T>
Bytes Message(bool bHost, unsigned char ucID, unsigned char ucConnection, T const& rxRecord)
{
    Bytes xBytes{static_cast<unsigned char>(bHost ? 1 : 0), ucID, ucConnection};
    unsigned char const* pucRecord = reinterpret_cast<unsigned char const*>(&rxRecord);
    xBytes.insert(xBytes.end(), pucRecord, pucRecord + sizeof rxRecord);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_LobbyMessages_Local

void LobbyMessages()
{
    using namespace Tolva_FuzzSeeds_LobbyMessages_Local;
    Tolva_Lobby_LobbyData xLobby;
    xLobby.ucMaxPlayers = 4;
    xLobby.ucNumTeams = 2;
    xLobby.ucGameState = 6;
    Put(kszHarness, "seed_lobby_data", Message(false, 0, 0, xLobby));
    // The elements after the text are zero, and all 65 are sent, not just the text.
    wchar_t awcName[65] = L"Lobby of the seeds";
    Put(kszHarness, "seed_lobby_name", Message(false, 1, 0, awcName));
    Tolva_Lobby_ClientStatusMsg xStatus;
    xStatus.ucRequestedTeam = 1;
    xStatus.ucHostScore = 200;
    // The host flag is true because a client sends this to the host, with connection 2 as the
    // sender.
    Put(kszHarness, "seed_client_status", Message(true, 2, 2, xStatus));
    Tolva_Lobby_PlayerData xPlayer;
    xPlayer.uConnectionID = 5;
    xPlayer.ucTeam = 1;
    Put(kszHarness, "seed_player_data", Message(false, 3, 0, xPlayer));
    Tolva_Lobby_PlayerStatusMsg xPlayerStatus;
    xPlayerStatus.uConnectionID = 2;
    xPlayerStatus.ucTeam = 0;
    Put(kszHarness, "seed_player_status", Message(false, 4, 0, xPlayerStatus));
    unsigned int const uRemoved = 2;
    Put(kszHarness, "seed_player_removed", Message(false, 5, 0, uRemoved));
    Tolva_Lobby_TeamsChangedMsg xTeams;
    xTeams.ucNumTeams = 2;
    xTeams.axEntries[0].uConnectionID = 2;
    xTeams.axEntries[0].ucTeam = 1;
    Put(kszHarness, "seed_teams_changed", Message(false, 6, 0, xTeams));
    Tolva_Lobby_TimeUpdateMsg xTime;
    xTime.fServerTime = 12.5f;
    xTime.asLatencies[0] = -1;
    xTime.asLatencies[1] = 90;
    Put(kszHarness, "seed_time_update", Message(false, 7, 0, xTime));
    float const fEcho = -1.0e30f;
    Put(kszHarness, "seed_latency_reply_far_future", Message(true, 8, 1, fEcho));
    unsigned char aucBlock[128] = {};
    Put(kszHarness, "seed_password", Message(false, 9, 0, aucBlock));
    // Head alone: host side, ID 10, connection 3, and no body.
    Put(kszHarness, "seed_round_skip", Bytes{1, 10, 3});
    Put(kszHarness, "seed_reset_guids", Bytes{0, 11, 0});
    // The body is the two letters without a terminating zero.
    Put(kszHarness, "seed_project_message", Bytes{1, 30, 1, 'h', 'i'});
    // ID 0 again, but with a body of just three bytes after the head.
    Put(kszHarness, "seed_lobby_data_short", Bytes{0, 0, 0, 4, 0, 0});
    Put(kszHarness, "seed_nonce_request", Bytes{1, 12, 1});
}
} // namespace Tolva_FuzzSeeds
