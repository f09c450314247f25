// The lobby system's queries and small setters for the game, the menus and
// the console: state groups, players for the UI, names, guids by player.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstdio>
#include <new>

// A null pointer asks about the current state, and a given pointer tests that state instead.
bool Tolva_Lobby_System::IsStableState(TOLVA_LOBBY_STATE const* peState)
{
    TOLVA_LOBBY_STATE const eState = peState ? *peState : s_eLobbyState;
    return eState == TOLVA_LOBBY_STATE_NONE || eState == TOLVA_LOBBY_STATE_PREGAME || eState == TOLVA_LOBBY_STATE_PLAYINGGAME;
}

// The range test relies on the enum order from WAITINGFORPLAYERS to PLAYINGGAME, and a state
// inserted between them counts as starting. PLAYINGGAME itself is included.
bool Tolva_Lobby_System::IsStartingGame()
{
    return s_eLobbyState == TOLVA_LOBBY_STATE_MIGRATING_GAMESTART ||
           (s_eLobbyState >= TOLVA_LOBBY_STATE_WAITINGFORPLAYERS && s_eLobbyState <= TOLVA_LOBBY_STATE_PLAYINGGAME);
}

// Also depends on enum order: everything from ENDINGGAME up to RETURNINGTOLOBBY counts.
bool Tolva_Lobby_System::IsEndingGame()
{
    return s_eLobbyState >= TOLVA_LOBBY_STATE_ENDINGGAME && s_eLobbyState <= TOLVA_LOBBY_STATE_RETURNINGTOLOBBY;
}

bool Tolva_Lobby_System::IsReadyToLoadGame()
{
    return s_eLobbyState == TOLVA_LOBBY_STATE_STARTINGGAME || s_eLobbyState == TOLVA_LOBBY_STATE_PLAYINGGAME;
}

// Becomes true earlier than IsReadyToLoadGame, as soon as the platform's part of the game
// connection is done.
bool Tolva_Lobby_System::IsReadyToJoinGame()
{
    return IsReadyToLoadGame() ||
           (s_eLobbyState == TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION && s_bPlatformInitialisingGameConnectionDone);
}

// Returns one shared static buffer, so the next call overwrites the text. ID 12 gives "[misc
// (12)]", and even the longest negative number fits in 32 characters.
char const* Tolva_Lobby_System::GetMessageDebugText(unsigned int uID)
{
    static char ls_acText[32];
    std::snprintf(ls_acText, sizeof ls_acText, "[misc (%d)]", static_cast<int>(uID));
    return ls_acText;
}

// The identifier comes from the backend and is asked for only while a lobby exists. 0 stands for
// no lobby.
unsigned long long Tolva_Lobby_System::GetLobbyID()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    return s_pxLobby && pxInstance ? pxInstance->GetCurrentLobbyIdentifier() : 0ull;
}

void Tolva_Lobby_System::GetDefaultLocalPlayerName(wchar_t* pwcBuffer, unsigned int uCapacity)
{
    if (Tolva_Lobby_System* const pxInstance = GetInstance())
        pxInstance->GetBackendDefaultLocalPlayerName(pwcBuffer, uCapacity);
    else if (pwcBuffer && uCapacity)
        pwcBuffer[0] = 0;
}

// The buffer is allocated on first use and kept until FreeMOTD. Null text stores an empty message
// and does not free it. False means the allocation failed and nothing was stored.
bool Tolva_Lobby_System::SetMOTD(wchar_t const* wszText, unsigned char ucChannel)
{
    if (!s_pwcMOTD)
        s_pwcMOTD = new (std::nothrow) wchar_t[128];
    if (!s_pwcMOTD)
        return false;
    unsigned int u = 0;
    // Stops at 127 characters, which leaves the last of the 128 places for the terminator. Longer
    // text is cut.
    for (; wszText && u + 1 < 128 && wszText[u]; ++u)
        s_pwcMOTD[u] = wszText[u];
    s_pwcMOTD[u] = 0;
    s_ucMOTDChannel = ucChannel;
    return true;
}

void Tolva_Lobby_System::FreeMOTD()
{
    delete[] s_pwcMOTD;
    s_pwcMOTD = nullptr;
}

// ---- players -------------------------------------------------------------------------------

unsigned int Tolva_Lobby_System::GetMaxPlayers()
{
    return s_pxLobby ? s_pxLobby->GetData().ucMaxPlayers : 0u;
}

unsigned int Tolva_Lobby_System::GetNumPlayers()
{
    return s_pxLobby ? s_pxLobby->GetNumPlayers() : 0u;
}

bool Tolva_Lobby_System::IsFull()
{
    // A lobby above its limit also counts as full, while having no lobby does not.
    return s_pxLobby && s_pxLobby->GetNumPlayers() >= s_pxLobby->GetData().ucMaxPlayers;
}

bool Tolva_Lobby_System::ChangeMaxPlayers(unsigned int uMax)
{
    return IsHost() && s_pxLobby && s_pxLobby->ChangeMaxPlayers(uMax);
}

// Returns 1 or 0 for the lobby's setting and -1 when there is no lobby, so the result must not be
// used as a plain boolean.
int Tolva_Lobby_System::GetVisibility()
{
    return s_pxLobby ? (s_pxLobby->GetVisibility() ? 1 : 0) : -1;
}

int Tolva_Lobby_System::ToggleVisibility()
{
    return s_pxLobby ? s_pxLobby->ToggleVisibility() : -1;
}

// The menu's index means a slot when slots are in use, and otherwise a position in the player
// list. A slot may be empty, so callers must expect null.
Tolva_Lobby_Player* Tolva_Lobby_System::FindPlayerForUI(unsigned int uIndex)
{
    if (!s_pxLobby)
        return nullptr;
    return s_bUsingSlots ? s_pxLobby->FindPlayerBySlot(uIndex) : s_pxLobby->FindPlayerByIndex(uIndex);
}

bool Tolva_Lobby_System::IsLastPlayerForUI(unsigned int uIndex)
{
    if (!s_pxLobby)
        return false;
    if (!s_bUsingSlots)
        return uIndex < s_pxLobby->GetNumPlayers();
    return s_pxLobby->IsValidSlot(uIndex) && !s_pxLobby->IsAnySlotUsed(uIndex);
}

// Falls back from the lobby's own name to the current host's name and then to the local player's.
// The returned pointer refers to storage owned elsewhere and must not be freed or kept beyond the
// lobby.
wchar_t const* Tolva_Lobby_System::GetLobbyName()
{
    if (!s_pxLobby)
        return nullptr;
    if (s_pxLobby->GetName()[0])
        return s_pxLobby->GetName();
    if (Tolva_Lobby_Player const* const pxHost = s_pxLobby->FindCurrentHost())
        return pxHost->GetData().awcName;
    return s_awcLocalPlayerName;
}

// Has effect only on the host. The array reference makes the compiler reject blocks of any size
// other than 336 bytes.
void Tolva_Lobby_System::SetPlayersProjectServerData(unsigned char const (&aucData)[336], unsigned int uIndex)
{
    if (!IsHost() || !s_pxLobby)
        return;
    if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(uIndex))
        pxPlayer->SetProjectServerData(aucData);
}

// Works on the host only, and an unknown guid is ignored. The guid stays tied to the player,
// whereas an index is just a place in the list.
void Tolva_Lobby_System::SetPlayerTeamByGuid(unsigned int uGuid, unsigned char ucTeam)
{
    if (!IsHost() || !s_pxLobby)
        return;
    if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByGuid(uGuid))
        pxPlayer->SetTeam(ucTeam);
}

bool Tolva_Lobby_System::PlayerIsInLobby(Tolva_NetPlayerID const& rxPlayer)
{
    if (!s_pxLobby)
        return false;
    unsigned char aucID[16];
    std::memcpy(aucID, rxPlayer.aucBytes, sizeof aucID);
    return s_pxLobby->FindPlayerByNetID(aucID) != nullptr;
}

void Tolva_Lobby_System::RemovePlayerByIndex(unsigned int uIndex, int iReason)
{
    if (s_pxLobby)
        RemovePlayer(s_pxLobby->FindPlayerByIndex(uIndex), iReason);
}

void Tolva_Lobby_System::RemoveLocalPlayer()
{
    // Does nothing on the host. The lobby removes players by connection ID, so the ID is read from
    // the local player's entry first.
    if (!IsHost() && s_pxLobby && s_pxLobby->GetLocalPlayer())
        s_pxLobby->RemovePlayer(s_pxLobby->GetLocalPlayer()->GetConnectionID(), TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_REMOTE);
}

void Tolva_Lobby_System::SetNumPlayersBeingWaitedFor(unsigned int uCount)
{
    if (s_pxLobby)
        s_pxLobby->SetAutomatchNumPlayersAwaited(uCount);
}

unsigned int Tolva_Lobby_System::GetNumPlayersBeingWaitedFor()
{
    return s_pxLobby ? s_pxLobby->GetAutomatchPlayersAwaited() : 0u;
}
