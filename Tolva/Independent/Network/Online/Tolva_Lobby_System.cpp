/*
 * Translates disconnect reasons, answers who hosts and who is connected, and handles player guids,
 * team choice, player removal and event listeners for the static lobby system. While a lobby
 * exists, guids live in its player records; without one, a small local table takes over, and 999
 * is the answer when no guid is known. Choosing a team, removing a player and setting a latency
 * work only on the host. A removal passes through the reason conversion, the lobby and then the
 * host's listener, which informs the others before it disconnects the player.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <new>

namespace Tolva_Lobby_System_Local
{
namespace
{
struct PlayerGuid
{
    Tolva_NetPlayerID xPlayer;
    unsigned int uGuid = 999;
};
// Only the first g_uPlayerGuidCount entries are live, so lowering the count is enough to empty the
// table.
PlayerGuid g_axPlayerGuids[Tolva_Lobby_System::kuMaxPlayerGuids];
unsigned int g_uPlayerGuidCount = 0;

PlayerGuid* Find(Tolva_NetPlayerID const& rxPlayer)
{
    for (unsigned int u = 0; u < g_uPlayerGuidCount; ++u)
        if (std::memcmp(g_axPlayerGuids[u].xPlayer.aucBytes, rxPlayer.aucBytes, sizeof rxPlayer.aucBytes) == 0)
            return &g_axPlayerGuids[u];
    return nullptr;
}

} // namespace
} // namespace Tolva_Lobby_System_Local

void Tolva_Lobby_System::ResetGuidTable()
{
    Tolva_Lobby_System_Local::g_uPlayerGuidCount = 0;
}

void Tolva_Lobby_System::OnClientSocketDisconnect(Tolva_ReliableConnectionID, int iReason, void*)
{
    ClientDisconnected(iReason);
}

// ---- reasons ---------------------------------------------------------------------------

int Tolva_Lobby_System::ConvertRSDRtoNDR(int iSocketReason, bool& rbMayMigrate)
{
    struct Row
    {
        int iSocket, iLobby;
        bool bMigrate;
    };
    // Each row holds the socket reason, the lobby reason and whether migration may follow. Socket
    // reason 6 gives 8 without migration; only rows 2 and 4 allow it.
    static constexpr Row kaxRows[] = {{2, 2, true},   {3, 3, false},   {4, 11, true},   {6, 8, false},  {7, 10, false},
                                      {8, 23, false}, {9, 24, false},  {10, 22, false}, {11, 9, false}, {12, 26, false},
                                      {13, 19, false}, {17, 30, false}, {18, 32, false}, {19, 31, false}, {20, 33, false},
                                      {21, 4, false}};
    for (Row const& rxRow : kaxRows)
        if (rxRow.iSocket == iSocketReason)
        {
            rbMayMigrate = rxRow.bMigrate;
            return rxRow.iLobby;
        }
    // Unlisted reasons, such as 1 or 5, end as 20 with migration allowed, so the output flag is
    // set on every path.
    rbMayMigrate = true;
    return 20;
}

// Not an exact inverse of ConvertRSDRtoNDR: 0, 2 and 27 all become 2, and unlisted reasons become
// 1, which converts back to 20.
int Tolva_Lobby_System::ConvertNDRtoRSDR(int iReason, Tolva_Lobby_Player const* pxPlayer)
{
    // For the host's own player, reasons 3 and 4 are sent as 2 instead of their usual codes.
    bool const bLocalHost = pxPlayer && pxPlayer->IsLocal() && IsHost();
    switch (iReason)
    {
    case 0: case 2: case 27: return 2;
    case 3: return bLocalHost ? 2 : 3;
    case 4: return bLocalHost ? 2 : 21;
    case 8: return 6;
    case 10: return 7;
    case 11: return 4;
    case 19: return 13;
    case 20: return 5;
    case 22: return 10;
    case 23: return 8;
    case 26: return 12;
    case 30: return 17;
    case 31: return 19;
    case 32: return 18;
    case 33: return 20;
    default: return 1;
    }
}

// ---- queries ---------------------------------------------------------------------------

bool Tolva_Lobby_System::IsHost()
{
    return s_pxHostSocket && s_pxHostSocket->GetState() != 0;
}

bool Tolva_Lobby_System::IsConnected()
{
    // The range test depends on the order of the enum: a state added between these two counts as
    // connected.
    return s_eLobbyState == TOLVA_LOBBY_STATE_PREGAME ||
           (s_eLobbyState >= TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST && s_eLobbyState <= TOLVA_LOBBY_STATE_RETURNINGTOLOBBY);
}

bool Tolva_Lobby_System::IsPlayingOnline()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    // The back end is asked only once the system is initialised; until then, or without an
    // instance, the stored flag answers.
    if (pxInstance && s_bInitialised)
        return pxInstance->BackendIsPlayingOnline();
    return s_bPlayingOnline;
}

unsigned short Tolva_Lobby_System::GetBoundTCPPort()
{
    return s_pxHostSocket ? s_pxHostSocket->GetListenPort() : 0;
}

void Tolva_Lobby_System::ClearErrorCode()
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_NONE)
        s_iNetworkDisconnectReason = 0;
}

// The password is fixed once a lobby exists. Longer text is cut to 31 characters and still returns
// true; null clears it.
bool Tolva_Lobby_System::SetPassword(wchar_t const* wszPassword)
{
    if (s_pxLobby)
        return false;
    unsigned int u = 0;
    for (; wszPassword && u + 1 < 32 && wszPassword[u]; ++u)
        s_wszPassword[u] = wszPassword[u];
    // Zeroing the whole rest ends the string and removes the tail of a longer earlier password.
    for (; u < 32; ++u)
        s_wszPassword[u] = 0;
    return true;
}

// ---- guids ------------------------------------------------------------------------------

unsigned int Tolva_Lobby_System::FindHighestPlayerGuid()
{
    if (!s_pxLobby)
        return s_uHighestPlayerGuid;
    // Starting at 999 means an empty lobby, or one without assigned guids, returns 999. With 1000
    // and 1003 assigned and an unassigned 1010, the result is 1003.
    unsigned int uHighest = 999;
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_PlayerData const& rxData = s_pxLobby->FindPlayerByIndex(u)->GetData();
        if (rxData.ucGuidAssigned && rxData.uGuid > uHighest)
            uHighest = rxData.uGuid;
    }
    return uHighest;
}

unsigned int Tolva_Lobby_System::GetLocalPlayerGuid()
{
    Tolva_Lobby_Player* const pxLocal = s_pxLobby ? s_pxLobby->GetLocalPlayer() : nullptr;
    return pxLocal ? pxLocal->GetData().uGuid : s_uLocalPlayerGuid;
}

void Tolva_Lobby_System::SetLocalPlayerGuid(unsigned int uGuid)
{
    // Stored even when there is a player record, so the guid can still be read once the lobby is
    // gone.
    s_uLocalPlayerGuid = uGuid;
    if (Tolva_Lobby_Player* const pxLocal = s_pxLobby ? s_pxLobby->GetLocalPlayer() : nullptr)
    {
        pxLocal->GetData().uGuid = uGuid;
        pxLocal->GetData().ucGuidAssigned = 1;
        pxLocal->SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, true);
    }
}

unsigned int Tolva_Lobby_System::GetPlayerGuid(Tolva_NetPlayerID const& rxPlayer)
{
    if (s_pxLobby)
    {
        // With a lobby, only the host answers from the player records; a client gets 999 even for
        // a player it knows.
        if (!IsHost())
            return 999;
        unsigned char aucID[16];
        std::memcpy(aucID, rxPlayer.aucBytes, sizeof aucID);
        Tolva_Lobby_Player const* const pxPlayer = s_pxLobby->FindPlayerByNetID(aucID);
        return pxPlayer && pxPlayer->GetData().ucGuidAssigned ? pxPlayer->GetData().uGuid : 999u;
    }
    Tolva_Lobby_System_Local::PlayerGuid const* const pxEntry = Tolva_Lobby_System_Local::Find(rxPlayer);
    return pxEntry ? pxEntry->uGuid : 999u;
}

void Tolva_Lobby_System::SetPlayerGuid(Tolva_NetPlayerID const& rxPlayer, unsigned int uGuid)
{
    using namespace Tolva_Lobby_System_Local;
    // With a lobby, only the player record is written: an unknown player is ignored and the table
    // stays as it was.
    if (s_pxLobby)
    {
        unsigned char aucID[16];
        std::memcpy(aucID, rxPlayer.aucBytes, sizeof aucID);
        if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByNetID(aucID))
        {
            pxPlayer->GetData().uGuid = uGuid;
            pxPlayer->GetData().ucGuidAssigned = 1;
            pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, true);
        }
        return;
    }
    PlayerGuid* pxEntry = Find(rxPlayer);
    if (!pxEntry)
    {
        // A full table drops a seventeenth identity silently, while known ones can still be
        // updated.
        if (g_uPlayerGuidCount == kuMaxPlayerGuids)
            return;
        pxEntry = &g_axPlayerGuids[g_uPlayerGuidCount++];
        pxEntry->xPlayer = rxPlayer;
    }
    pxEntry->uGuid = uGuid;
}

void Tolva_Lobby_System::SetPlayerLatencyByGuid(unsigned int uGuid, unsigned int uLatency)
{
    if (!s_pxLobby || !IsHost())
        return;
    if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByGuid(uGuid))
        pxPlayer->SetLatency(static_cast<short>(uLatency > 32767 ? 32767 : uLatency));
}

// Picks the team with the fewest players, drawing at random between equals. 2 means no team: off
// the host, without a lobby, or with every team full.
unsigned char Tolva_Lobby_System::AllocateTeam(unsigned int uPartySize, bool bFlag)
{
    if (!IsHost() || !s_pxLobby)
        return 2;
    unsigned int const uTeams = s_pxLobby->GetNumTeams();
    // With fewer than two teams the answer is team 0, except in ranked play, where a party of two
    // or more, or bFlag, gets 2.
    if (uTeams < 2)
        return s_bUseRankedLobbies && (uPartySize >= 2 || bFlag) ? 2 : 0;
    unsigned int const uCapacity = (s_pxLobby->GetData().ucMaxPlayers + uTeams - 1) / uTeams;
    unsigned char aucCandidates[2] = {};
    // Starting at the capacity, rounded up, keeps full teams out, since a team must be below it to
    // become the first candidate. With a capacity of 4, counts of 4 and 3 give team 1.
    unsigned int uCandidates = 0, uSmallest = uCapacity;
    for (unsigned int uTeam = 0; uTeam < uTeams && uTeam < 2; ++uTeam)
    {
        unsigned int const uCount = s_pxLobby->GetNumPlayersForTeam(uTeam);
        if (uCount < uSmallest)
        {
            uSmallest = uCount;
            uCandidates = 0;
            aucCandidates[uCandidates++] = static_cast<unsigned char>(uTeam);
        }
        else if (uCount == uSmallest && uCandidates > 0)
            aucCandidates[uCandidates++] = static_cast<unsigned char>(uTeam);
    }
    if (uCandidates == 0)
        return 2;
    unsigned int const uDraw = Tolva_Random::s_xSharedGenerator.Step();
    return aucCandidates[(uDraw >> 1) % uCandidates];
}

void Tolva_Lobby_System::RemovePlayer(Tolva_Lobby_Player* pxPlayer, int iReason)
{
    if (!IsHost() || !s_pxLobby || !pxPlayer)
        return;
    int const iSocketReason = ConvertNDRtoRSDR(iReason, pxPlayer);
    // Copied before the removal, because the message and the disconnect need the ID after the
    // player has left the lobby.
    Tolva_ReliableConnectionID const uID = pxPlayer->GetConnectionID();
    // If the lobby refuses the removal, nobody is told and the connection stays open.
    if (!s_pxLobby->RemovePlayer(uID, iSocketReason))
        return;
    // Message 5 carries the removed player's connection ID; its 4 bytes must match the length the
    // protocol expects.
    s_pxHostSocket->SendMessageToAllExcept(5, 4, &uID, uID);
    s_pxHostSocket->Disconnect(uID, iSocketReason);
}

// ---- events -----------------------------------------------------------------------------

void Tolva_Lobby_System::AddLobbyEventCallback(EventCallback pfn)
{
    // A callback is registered once at most, so adding it again does not make it run twice per
    // event. Null, or one more than the array holds, is ignored without notice.
    for (unsigned int u = 0; u < s_uNumEventCallbacks; ++u)
        if (s_apfnEventCallbacks[u] == pfn)
            return;
    if (pfn && s_uNumEventCallbacks < sizeof s_apfnEventCallbacks / sizeof s_apfnEventCallbacks[0])
        s_apfnEventCallbacks[s_uNumEventCallbacks++] = pfn;
}

void Tolva_Lobby_System::RemoveLobbyEventCallback(EventCallback pfn)
{
    for (unsigned int u = 0; u < s_uNumEventCallbacks; ++u)
        if (s_apfnEventCallbacks[u] == pfn)
        {
            // Moves the later callbacks down by one, which leaves no gap and keeps their calling
            // order.
            for (unsigned int v = u + 1; v < s_uNumEventCallbacks; ++v)
                s_apfnEventCallbacks[v - 1] = s_apfnEventCallbacks[v];
            --s_uNumEventCallbacks;
            return;
        }
}

// Calls the listeners directly, in order of registration. The pointers may refer to the caller's
// locals, as in Tolva_Lobby::SetGameState, so a listener must copy what it wants to keep.
void Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond)
{
    for (unsigned int u = 0; u < s_uNumEventCallbacks; ++u)
        s_apfnEventCallbacks[u](eEvent, pFirst, pSecond);
}
