#pragma once
// The lobby's wire records: raw little-endian images exchanged over the
// lobby's reliable stream connections (see Tolva_Lobby_System.h for the
// message table). Every record has its exact size; padding carries no
// meaning. Names are 33 wide characters (4-byte code units), terminated.
//
// Threads: any (plain data).

#include <cstddef>
#include <cstring>

static_assert(sizeof(wchar_t) == 4, "lobby names travel as 4-byte code units");

// The searchable description of a lobby (56 bytes).
struct Tolva_Lobby_Attributes
{
    unsigned int auValues[5] = {};
    unsigned char aucBinaryData[32] = {};
    unsigned char aucZero[4] = {};

    // Copies exactly 32 bytes.
    void SetBinaryData(void const* pData) { std::memcpy(aucBinaryData, pData, sizeof aucBinaryData); }
    bool operator==(Tolva_Lobby_Attributes const& rxOther) const { return std::memcmp(this, &rxOther, sizeof *this) == 0; }
};
static_assert(sizeof(Tolva_Lobby_Attributes) == 56);

// The lobby's shared state (80 bytes, message 0).
struct Tolva_Lobby_LobbyData
{
    unsigned int uHostConnectionID = 0;
    unsigned int uPrivateSlots = 0;   // bit n: slot n is private
    unsigned int uUsedSlots = 0;      // bit n: slot n is taken
    unsigned char ucGameState = 0;
    unsigned char ucMaxPlayers = 0;
    unsigned char ucNumTeams = 0;
    unsigned char ucAutomatch = 0;    // bit 7 on, bits 0-6 players awaited
    unsigned char ucRound = 0;
    unsigned char ucReserved = 0;
    unsigned short usGamePort = 0;
    unsigned char ucJoinInProgress = 0;
    unsigned char aucPad[3] = {};
    Tolva_Lobby_Attributes xAttributes;
};
static_assert(sizeof(Tolva_Lobby_LobbyData) == 80);
static_assert(offsetof(Tolva_Lobby_LobbyData, usGamePort) == 18 && offsetof(Tolva_Lobby_LobbyData, xAttributes) == 24);

// One player's full record (576 bytes, message 3).
struct Tolva_Lobby_PlayerData
{
    unsigned char aucPlayerID[16] = {};
    unsigned int uGuid = 999;
    wchar_t awcName[33] = {};
    unsigned char ucReady = 0;
    unsigned char ucInActiveGameplay = 0;
    unsigned char aucPad0[2] = {};
    unsigned int uInGameState = 0;
    unsigned char ucRegistered = 0;
    unsigned char ucGuidAssigned = 0;
    unsigned char ucTeam = 2;
    unsigned char aucClientData[20] = {};
    unsigned char aucServerData[336] = {};
    unsigned char ucPad1 = 0;
    unsigned char aucChatData[8] = {};
    unsigned char aucMicrophone[4] = {};
    unsigned char ucHostScore = 0;
    unsigned char ucPartySlotsReserved = 0;
    unsigned char ucPartySize = 1;
    unsigned char ucPad2 = 0;
    unsigned int uConnectionID = 0;
    unsigned char aucPad3[4] = {};
    unsigned char aucBackendData[16] = {};
    int iAllowedSlotType = -1;
    unsigned char ucSlot = 255;
    unsigned char aucPad4[3] = {};
    unsigned int uJoinKind = 0;   // 1 host's own player, 2 by search, 3 by invitation
    unsigned char aucPad5[4] = {};
};
static_assert(sizeof(Tolva_Lobby_PlayerData) == 576);
static_assert(offsetof(Tolva_Lobby_PlayerData, awcName) == 20 && offsetof(Tolva_Lobby_PlayerData, ucTeam) == 162 &&
              offsetof(Tolva_Lobby_PlayerData, aucServerData) == 183 && offsetof(Tolva_Lobby_PlayerData, aucChatData) == 520 &&
              offsetof(Tolva_Lobby_PlayerData, uConnectionID) == 536 && offsetof(Tolva_Lobby_PlayerData, ucSlot) == 564 &&
              offsetof(Tolva_Lobby_PlayerData, uJoinKind) == 568);

// The changeable part of a player (392 bytes, message 4).
struct Tolva_Lobby_PlayerStatusMsg
{
    unsigned int uGuid = 999;
    unsigned char ucGuidAssigned = 0;
    unsigned char ucReady = 0;
    unsigned char ucInActiveGameplay = 0;
    unsigned char ucPad0 = 0;
    unsigned int uInGameState = 0;
    unsigned char ucRegistered = 0;
    unsigned char ucTeam = 2;
    unsigned char aucClientData[20] = {};
    unsigned char aucServerData[336] = {};
    unsigned short usZero = 0;
    unsigned char aucChatData[8] = {};
    unsigned char aucMicrophone[4] = {};
    unsigned int uConnectionID = 0;
    unsigned char ucHostScore = 0;
    unsigned char ucPartySlotsReserved = 0;
    unsigned char ucPartySize = 1;
    unsigned char ucPad1 = 0;
};
static_assert(sizeof(Tolva_Lobby_PlayerStatusMsg) == 392);
static_assert(offsetof(Tolva_Lobby_PlayerStatusMsg, aucServerData) == 34 &&
              offsetof(Tolva_Lobby_PlayerStatusMsg, aucChatData) == 372 &&
              offsetof(Tolva_Lobby_PlayerStatusMsg, uConnectionID) == 384);

// The local player's status as a client reports it (48 bytes, message 2).
struct Tolva_Lobby_ClientStatusMsg
{
    unsigned char ucReady = 0;
    unsigned char aucPad0[3] = {};
    unsigned int uInGameState = 0;
    unsigned char ucRequestedTeam = 2;
    unsigned char ucRegistered = 0;
    unsigned char aucClientData[20] = {};
    unsigned char aucPad1[2] = {};
    unsigned char aucChatData[8] = {};
    unsigned char aucChatWord[4] = {};   // first byte: microphone attached
    unsigned char ucHostScore = 0;
    unsigned char ucInActiveGameplay = 0;
    unsigned char aucPad2[2] = {};
};
static_assert(sizeof(Tolva_Lobby_ClientStatusMsg) == 48);
static_assert(offsetof(Tolva_Lobby_ClientStatusMsg, aucChatData) == 32 && offsetof(Tolva_Lobby_ClientStatusMsg, ucHostScore) == 44);

// The host's clock and every player's latency (24 bytes, message 7).
struct Tolva_Lobby_TimeUpdateMsg
{
    float fServerTime = 0.0f;
    short asLatencies[8] = {};   // milliseconds in lobby order; -1 the host's own player
    unsigned int uEpoch = 0;
};
static_assert(sizeof(Tolva_Lobby_TimeUpdateMsg) == 24);

// Every player's team (68 bytes, message 6); an entry with connection 0 ends the list.
struct Tolva_Lobby_TeamsChangedMsg
{
    struct Entry
    {
        unsigned char ucTeam = 0;
        unsigned char aucPad[3] = {};
        unsigned int uConnectionID = 0;
    };
    unsigned char ucNumTeams = 0;
    unsigned char aucPad[3] = {};
    Entry axEntries[8];
};
static_assert(sizeof(Tolva_Lobby_TeamsChangedMsg) == 68);

// What a joining client sends with its connection request (336 bytes).
struct Tolva_Lobby_ConnectData
{
    unsigned char aucPlayerID[16] = {};
    wchar_t awcName[33] = {};
    unsigned char ucHostScore = 0;
    unsigned char ucPartySlotsRequested = 0;
    unsigned char aucPad0[2] = {};
    unsigned char aucChatData[8] = {};
    unsigned char ucMicrophone = 0;
    unsigned char aucPad1[3] = {};
    unsigned char aucClientData[20] = {};
    unsigned char aucBackendData[16] = {};
    unsigned char aucPassword[128] = {};   // the enciphered password block
    unsigned int uJoinKind = 2;
    unsigned int uZero = 0;
};
static_assert(sizeof(Tolva_Lobby_ConnectData) == 336);
static_assert(offsetof(Tolva_Lobby_ConnectData, ucHostScore) == 148 && offsetof(Tolva_Lobby_ConnectData, aucClientData) == 164 &&
              offsetof(Tolva_Lobby_ConnectData, aucPassword) == 200 && offsetof(Tolva_Lobby_ConnectData, uJoinKind) == 328);

// What a client sends to a new host during a host migration (48 bytes).
struct Tolva_Lobby_ReconnectData
{
    unsigned char aucPlayerID[16] = {};
    unsigned char aucUnused[24] = {};
    unsigned int uInGameState = 0;
    unsigned char aucPad[4] = {};
};
static_assert(sizeof(Tolva_Lobby_ReconnectData) == 48 && offsetof(Tolva_Lobby_ReconnectData, uInGameState) == 40);

// One found lobby (604 bytes).
struct Tolva_Lobby_ListEntry
{
    unsigned char aucBackendData[512] = {};   // the back end's description (opaque)
    unsigned int uOccupied = 0;
    unsigned int uMaxPlayers = 0;
    unsigned int uRoom = 0;
    unsigned int uPublic = 0;
    unsigned char ucRanked = 0;
    unsigned char ucMarked = 0;
    short sPing = -1;
    unsigned char ucPasswordRequired = 0;
    unsigned char aucPad0[3] = {};
    unsigned int uConnectionKind = 1;
    unsigned int uZero = 0;
    unsigned char ucStatus544 = 0;
    unsigned char aucPad1[3] = {};
    Tolva_Lobby_Attributes xAttributes;

    // Occupied, maximum, room, public, ranked, marked, ping -1, password,
    // connection kind 1, the byte at 544 and the back end's word at 256.
    void ClearStatus();
    short GetPingRaw() const { return sPing; }
    short GetPingQuantised() const;
};
static_assert(sizeof(Tolva_Lobby_ListEntry) == 604 && offsetof(Tolva_Lobby_ListEntry, sPing) == 530 &&
              offsetof(Tolva_Lobby_ListEntry, uConnectionKind) == 536 && offsetof(Tolva_Lobby_ListEntry, xAttributes) == 548);

// A search criterion (12 bytes): attribute value index 0-4, comparison 0 equal, 1 at least, 2 at most.
struct Tolva_Lobby_SearchCriterion
{
    unsigned int uAttribute = 0;
    unsigned int uComparison = 0;
    unsigned int uValue = 0;
};
static_assert(sizeof(Tolva_Lobby_SearchCriterion) == 12);

// The password block (128 bytes, in the connect data and message 9): the
// password as at most 32 wide characters with terminator, enciphered whole
// under the engine's default key (obfuscation, not protection).
namespace Tolva_Lobby_PasswordBlock
{
constexpr unsigned int kuSize = 128;
constexpr unsigned int kuMaxChars = 32;   // terminator included
// Formats and enciphers; null or empty text gives the block of an empty password.
void Write(wchar_t const* wszPassword, unsigned char (&aucBlock)[kuSize]);
// Deciphers into at most 32 characters, always terminated.
void Read(unsigned char const (&aucBlock)[kuSize], wchar_t (&awcOut)[kuMaxChars]);
// Compares at most 32 characters without an early exit.
bool Matches(wchar_t const* wszA, wchar_t const* wszB);
} // namespace Tolva_Lobby_PasswordBlock
