/*
 * Keeps a lobby's players, their slots and the team lists in step as players join, change and
 * leave. Player objects come from a pool that PostCreate fills: the first m_uNumPlayers entries of
 * m_apxPlayers are in the lobby, the rest wait for reuse. Team lists hold indices into that array,
 * so a removal has to renumber them. Host and clients share the code, but the host allocates slots
 * and may refuse a player, while a client takes the data it is given. PostCreate has to run before
 * AddPlayer, and PreDestruction before deletion so that chat and PlayerRemoved hear of the players
 * still present.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cwctype>

// ---- team ------------------------------------------------------------------------

void Tolva_Lobby_Team::AddPlayer(unsigned int uIndex)
{
    // A full team ignores the player without telling the caller.
    if (m_uCount < kuCapacity)
        m_auPlayers[m_uCount++] = uIndex;
}

// Closes the gap so that the order of the others is kept: {4, 7, 9} without 7 becomes {4, 9}. An
// index that is not in the team changes nothing.
void Tolva_Lobby_Team::RemovePlayer(unsigned int uIndex)
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_auPlayers[u] == uIndex)
        {
            for (unsigned int v = u + 1; v < m_uCount; ++v)
                m_auPlayers[v - 1] = m_auPlayers[v];
            --m_uCount;
            return;
        }
}

// Follows the shift of the player array when the player at uIndex leaves: for uIndex 2 the list
// {0, 3, 5} becomes {0, 2, 4}. The comparison leaves uIndex itself alone, as RemovePlayer takes
// that entry out.
void Tolva_Lobby_Team::UpdateMappingsForPlayerRemoval(unsigned int uIndex)
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_auPlayers[u] > uIndex)
            --m_auPlayers[u];
}

void Tolva_Lobby_Team::SetName(wchar_t const* wszName)
{
    unsigned int u = 0;
    // Stops one short of the array size to leave room for the terminator, so longer names are cut.
    // A null name gives an empty one.
    for (; wszName && u + 1 < sizeof m_awcName / sizeof m_awcName[0] && wszName[u]; ++u)
        m_awcName[u] = wszName[u];
    m_awcName[u] = 0;
}

// ---- player ----------------------------------------------------------------------

void Tolva_Lobby_Player::Initialise(Tolva_Lobby_PlayerData const& rxData)
{
    // The object may have served another player before, so latency, NAT type and flags are set
    // back along with the data.
    m_xData = rxData;
    m_uJoinTime = Tolva_Timers::GetMilliSecondsSinceStart();
    m_sLatency = -1;
    m_eNATType = TOLVA_LOBBY_NATTYPE_UNKNOWN;
    Tolva_NetPlayerID xID;
    std::memcpy(xID.aucBytes, rxData.aucPlayerID, sizeof rxData.aucPlayerID);
    m_ucFlags = 0;
    // Settled before OnInitialised, so that hook sees the final local flag. While hosting a
    // dedicated server, no player counts as local.
    SetFlag(FLAG_LOCAL, !Tolva_Lobby_System::s_bIsHostingDedicatedServer && Tolva_NetworkUtilities::IsLocalPlayerID(xID));
    OnInitialised();
    bool const bHost = Tolva_Lobby_System::IsHost();
    // On the host AddPlayer calls AllocateSlot after Initialise, so the allowed slot type is
    // worked out by then.
    if (bHost)
        CalculateAllowedSlotType();
    SetFlag(FLAG_NEW, bHost);
}

// Takes over what a client reports about itself. FLAG_CHANGED is set even if the values are the
// same as before.
void Tolva_Lobby_Player::UpdateData(Tolva_Lobby_ClientStatusMsg const& rxStatus)
{
    m_xData.ucReady = rxStatus.ucReady;
    m_xData.ucInActiveGameplay = rxStatus.ucInActiveGameplay;
    m_xData.uInGameState = rxStatus.uInGameState;
    m_xData.ucRegistered = rxStatus.ucRegistered;
    std::memcpy(m_xData.aucChatData, rxStatus.aucChatData, sizeof m_xData.aucChatData);
    m_xData.aucMicrophone[0] = rxStatus.aucChatWord[0];
    if (std::memcmp(m_xData.aucClientData, rxStatus.aucClientData, sizeof m_xData.aucClientData) != 0)
        std::memcpy(m_xData.aucClientData, rxStatus.aucClientData, sizeof m_xData.aucClientData);
    // The score decides who is the better host in IsBetterHost, so a reported 25 counts as 10.
    m_xData.ucHostScore = rxStatus.ucHostScore > 10 ? 10 : rxStatus.ucHostScore;
    SetFlag(FLAG_CHANGED, true);
    // A client may ask for team 0 or 1. The value 2, which SetTeam takes as no team, is ignored
    // here, and ranked lobbies ignore the request altogether.
    if (rxStatus.ucRequestedTeam < 2 && !Tolva_Lobby_System::s_bUseRankedLobbies &&
        Tolva_Lobby_System::Project_IsTeamChangeAllowed(rxStatus.ucRequestedTeam))
        SetTeam(rxStatus.ucRequestedTeam);
}

// Takes over the state sent for a player, including the guid and the team, without the team checks
// made for a client's request. SetTeam may raise FLAG_CHANGED, so the flag has to be cleared after
// it.
void Tolva_Lobby_Player::UpdateData(Tolva_Lobby_PlayerStatusMsg const& rxStatus)
{
    m_xData.uGuid = rxStatus.uGuid;
    m_xData.ucGuidAssigned = rxStatus.ucGuidAssigned;
    m_xData.uInGameState = rxStatus.uInGameState;
    m_xData.ucReady = rxStatus.ucReady;
    m_xData.ucInActiveGameplay = rxStatus.ucInActiveGameplay;
    m_xData.ucRegistered = rxStatus.ucRegistered;
    SetTeam(rxStatus.ucTeam);
    std::memcpy(m_xData.aucChatData, rxStatus.aucChatData, sizeof m_xData.aucChatData);
    m_xData.aucMicrophone[0] = rxStatus.aucMicrophone[0];
    std::memcpy(m_xData.aucClientData, rxStatus.aucClientData, sizeof m_xData.aucClientData);
    std::memcpy(m_xData.aucServerData, rxStatus.aucServerData, sizeof m_xData.aucServerData);
    m_xData.ucHostScore = rxStatus.ucHostScore > 10 ? 10 : rxStatus.ucHostScore;
    m_xData.ucPartySlotsReserved = rxStatus.ucPartySlotsReserved;
    // A client never sends player status on.
    SetFlag(FLAG_CHANGED, false);
}

// Teams are 0 and 1, and 2 means no team; larger values are ignored. Going from 0 to 1 moves the
// player's index between the two lists, and going from 1 to 2 just removes it. A player that the
// lobby does not find still gets the new value, but no list changes.
void Tolva_Lobby_Player::SetTeam(unsigned char ucTeam)
{
    if (ucTeam > 2 || ucTeam == m_xData.ucTeam)
        return;
    unsigned int uIndex = 0;
    if (m_pxLobby && m_pxLobby->FindPlayerIndex(m_xData.uConnectionID, uIndex))
    {
        if (m_xData.ucTeam < 2)
            m_pxLobby->RemovePlayerFromTeam(uIndex, m_xData.ucTeam);
        if (ucTeam < 2)
            m_pxLobby->AddPlayerToTeam(uIndex, ucTeam);
    }
    m_xData.ucTeam = ucTeam;
    SetFlag(FLAG_CHANGED, true);
}

// Equal data returns early, so FLAG_CHANGED is raised only for a real difference.
// SetProjectServerData works the same way.
void Tolva_Lobby_Player::SetProjectClientData(unsigned char const (&aucData)[20])
{
    if (std::memcmp(m_xData.aucClientData, aucData, sizeof aucData) == 0)
        return;
    std::memcpy(m_xData.aucClientData, aucData, sizeof aucData);
    SetFlag(FLAG_CHANGED, true);
}

void Tolva_Lobby_Player::SetProjectServerData(unsigned char const (&aucData)[336])
{
    if (std::memcmp(m_xData.aucServerData, aucData, sizeof aucData) == 0)
        return;
    std::memcpy(m_xData.aucServerData, aucData, sizeof aucData);
    SetFlag(FLAG_CHANGED, true);
}

// For the local player the system's own flag is the source, not the copy in m_xData that status
// messages fill. GetInActiveGameplay makes the same choice.
bool Tolva_Lobby_Player::GetReadyStatus() const
{
    return IsLocal() ? Tolva_Lobby_System::s_bLocalPlayerReady : m_xData.ucReady != 0;
}

bool Tolva_Lobby_Player::GetInActiveGameplay() const
{
    return IsLocal() ? Tolva_Lobby_System::s_bLocalPlayerInActiveGameplay : m_xData.ucInActiveGameplay != 0;
}

// Gives -1 for the player who is the known host, whatever is stored. -1 is also the value
// Initialise sets before a latency has been stored.
short Tolva_Lobby_Player::GetLatencyRaw() const
{
    if (m_pxLobby && m_pxLobby->GetData().uHostConnectionID != 0 &&
        m_pxLobby->GetData().uHostConnectionID == m_xData.uConnectionID)
        return -1;
    return m_sLatency;
}

// While the host's connection ID is 0, no host is known and the best candidate counts as host. On
// a dedicated server connection no player is the host.
bool Tolva_Lobby_Player::IsHost() const
{
    if (Tolva_Lobby_System::s_bConnectedToDedicatedServer || !m_pxLobby)
        return false;
    if (m_pxLobby->GetData().uHostConnectionID != 0)
        return m_pxLobby->GetData().uHostConnectionID == m_xData.uConnectionID;
    return m_pxLobby->FindUniqueBestHost() == this;
}

// The higher score wins and a tie goes to the lower connection ID: with 7 points each, ID 9 beats
// ID 12. Distinct IDs thus leave no draw, which FindUniqueBestHost relies on for a single winner.
bool Tolva_Lobby_Player::IsBetterHost(Tolva_Lobby_Player const* pxOther) const
{
    if (!pxOther)
        return false;
    if (m_xData.ucHostScore != pxOther->m_xData.ucHostScore)
        return m_xData.ucHostScore > pxOther->m_xData.ucHostScore;
    return m_xData.uConnectionID < pxOther->m_xData.uConnectionID;
}

// True for several players when scores tie: with 8, 8 and 5 both players with 8 qualify.
// FindUniqueBestHost picks one of them.
bool Tolva_Lobby_Player::IsABestHost() const
{
    if (!m_pxLobby)
        return false;
    for (unsigned int u = 0; u < m_pxLobby->GetNumPlayers(); ++u)
        if (m_pxLobby->FindPlayerByIndex(u)->m_xData.ucHostScore > m_xData.ucHostScore)
            return false;
    return true;
}

// Caches the back end's answer. As long as that answer is UNKNOWN, the next call asks again.
TOLVA_LOBBY_NATTYPE Tolva_Lobby_Player::GetNATType()
{
    if (m_eNATType == TOLVA_LOBBY_NATTYPE_UNKNOWN)
        m_eNATType = GetBackendNATType();
    return m_eNATType;
}

// Join kind 3 depends on the slot rules: 1 gives a private slot and 0 leaves the choice to the
// back end. Other kinds or rules keep the type that came with the player's data.
void Tolva_Lobby_Player::CalculateAllowedSlotType()
{
    switch (m_xData.uJoinKind)
    {
    case 1:
        m_xData.iAllowedSlotType = TOLVA_LOBBY_SLOT_TYPE_PRIVATE;
        break;
    case 2:
        m_xData.iAllowedSlotType = TOLVA_LOBBY_SLOT_TYPE_PUBLIC;
        break;
    case 3:
        if (Tolva_Lobby_System::s_eSlotRules == 1)
            m_xData.iAllowedSlotType = TOLVA_LOBBY_SLOT_TYPE_PRIVATE;
        else if (Tolva_Lobby_System::s_eSlotRules == 0)
            m_xData.iAllowedSlotType = GetBackendAllowedSlotType();
        break;
    default:
        break;
    }
    // Turns a type that is still invalid into public, so the function does not end with INVALID.
    if (m_xData.iAllowedSlotType == TOLVA_LOBBY_SLOT_TYPE_INVALID)
        m_xData.iAllowedSlotType = TOLVA_LOBBY_SLOT_TYPE_PUBLIC;
}

// ---- lobby: life --------------------------------------------------------------------

Tolva_Lobby::Tolva_Lobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, Tolva_Lobby_Attributes const* pxAttributes,
                         Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems, bool bJoinInProgress)
    : m_xHostScore(ppxItems, 1.0f, 2.0f, 10.0f)
{
    m_xData.ucJoinInProgress = bJoinInProgress ? 1 : 0;
    // Both 0 and a number above kuMaxPlayers mean the full kuMaxPlayers.
    m_xData.ucMaxPlayers = static_cast<unsigned char>(uMaxPlayers == 0 || uMaxPlayers > kuMaxPlayers ? kuMaxPlayers : uMaxPlayers);
    m_xData.ucRound = 1;
    // Has to follow the line that sets ucMaxPlayers, which limits the count. The lowest slots
    // become private, one bit each: 3 private slots give the mask 7.
    unsigned int const uPrivate = uPrivateSlots < m_xData.ucMaxPlayers ? uPrivateSlots : m_xData.ucMaxPlayers;
    for (unsigned int u = 0; u < uPrivate; ++u)
        m_xData.uPrivateSlots |= 1u << u;
    m_xData.usGamePort = Tolva_NetworkUtilities::GetNetSocketDefaultPort();
    if (pxAttributes)
        m_xData.xAttributes = *pxAttributes;
    Tolva_Chat_System::SetLobby(this);
}

Tolva_Lobby::~Tolva_Lobby()
{
    // Chat never keeps a lobby that is gone, destroyed in order or not.
    if (Tolva_Chat_System::GetLobby() == this)
        Tolva_Chat_System::SetLobby(nullptr);
    for (Tolva_Lobby_Player*& rpxPlayer : m_apxPlayers)
    {
        delete rpxPlayer;
        rpxPlayer = nullptr;
    }
    s_uNumTeams = 0;
}

// Fills the empty entries of the pool and goes on after a failure, so false means that at least
// one object is absent. AddPlayer then refuses players once it reaches an empty entry.
bool Tolva_Lobby::PostCreate()
{
    Tolva_Recon_Base::CreateLobby();
    bool bAll = true;
    for (Tolva_Lobby_Player*& rpxPlayer : m_apxPlayers)
        if (!rpxPlayer)
        {
            rpxPlayer = CreatePlayerObject();
            bAll = bAll && rpxPlayer;
        }
    // A client announces the attributes the lobby was constructed with; the host does not fire the
    // event here.
    if (!Tolva_Lobby_System::IsHost())
        Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_ATTRIBUTES_CHANGED, &m_xData.xAttributes, nullptr);
    return bAll;
}

// Takes the players out of chat and reports them to PlayerRemoved, but fires no PLAYER_REMOVING or
// PLAYER_REMOVED event.
void Tolva_Lobby::PreDestruction()
{
    Tolva_Recon_Base::DestroyLobby();
    if (Tolva_Chat_System::GetLobby() == this)
        Tolva_Chat_System::SetLobby(nullptr);
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
    {
        Tolva_Chat_System::RemovePlayer(m_apxPlayers[u]->GetData().aucPlayerID);
        PlayerRemoved(m_apxPlayers[u], TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_LISTENER_CLOSED);
    }
    // Empties the lobby but not the pool: the objects stay in m_apxPlayers until the destructor
    // deletes them.
    m_uNumPlayers = 0;
    m_pxLocalPlayer = nullptr;
}

// ---- lobby: players -----------------------------------------------------------------

Tolva_Lobby_Player* Tolva_Lobby::AddPlayer(Tolva_Lobby_PlayerData const& rxData)
{
    // Refuses a connection ID that is already present, a full lobby and a pool entry without an
    // object.
    if (FindPlayerByID(rxData.uConnectionID) || m_uNumPlayers >= m_xData.ucMaxPlayers || !m_apxPlayers[m_uNumPlayers])
        return nullptr;
    unsigned int const uIndex = m_uNumPlayers;
    // The count grows before Initialise, so the find methods already see the player during the
    // steps below. A refusal lowers it again, which returns the object to the pool at the same
    // place.
    Tolva_Lobby_Player* const pxPlayer = m_apxPlayers[m_uNumPlayers++];
    pxPlayer->Initialise(rxData);
    bool const bHost = Tolva_Lobby_System::IsHost();
    if (bHost)
    {
        // 255 means no slot. The host overrides the slot in the received data and allocates its
        // own, while a client keeps the received one.
        pxPlayer->GetData().ucSlot = 255;
        if (AllocateSlot(pxPlayer) < 0)
        {
            --m_uNumPlayers;
            return nullptr;
        }
    }
    if (pxPlayer->IsLocal())
        m_pxLocalPlayer = pxPlayer;
    // AcceptPlayer runs on clients too, but its refusal counts only on the host. The slot and the
    // local player pointer have been set by now, so both are undone.
    if (!AcceptPlayer(pxPlayer) && bHost)
    {
        SetSlotUsed(pxPlayer->GetData().ucSlot, false);
        if (m_pxLocalPlayer == pxPlayer)
            m_pxLocalPlayer = nullptr;
        --m_uNumPlayers;
        return nullptr;
    }
    // Chat comes after the last refusal, so the paths above have no chat entry to take back.
    Tolva_Chat_System::AddPlayer(pxPlayer->GetData().aucPlayerID);
    if (pxPlayer->GetData().ucTeam < 2)
        m_axTeams[pxPlayer->GetData().ucTeam].AddPlayer(uIndex);
    Tolva_Chat_System::RefreshLocalMuteFlags();
    if (!bHost)
        Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_PLAYER_ADDED, pxPlayer, nullptr);
    return pxPlayer;
}

void Tolva_Lobby::RemovePlayerAtIndex(unsigned int uIndex, int iSocketReason)
{
    if (uIndex >= m_uNumPlayers)
        return;
    Tolva_Lobby_Player* const pxPlayer = m_apxPlayers[uIndex];
    // Copied because the last event passes its address when the player has already left the list.
    unsigned int uGuid = pxPlayer->GetData().uGuid;
    PlayerRemoved(pxPlayer, iSocketReason);
    Tolva_Chat_System::RemovePlayer(pxPlayer->GetData().aucPlayerID);
    if (pxPlayer->GetData().ucTeam < 2)
        m_axTeams[pxPlayer->GetData().ucTeam].RemovePlayer(uIndex);
    // Team lists hold array indices, so those above uIndex go down by one to match the shift of
    // the array further down.
    UpdateTeamMappingsForPlayerRemoval(uIndex);
    bool bMayMigrate = false;
    int iReason = Tolva_Lobby_System::ConvertRSDRtoNDR(iSocketReason, bMayMigrate);
    // Listeners get the player object here while it is still in the list and has its slot.
    // PLAYER_REMOVED below passes only the guid.
    Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_PLAYER_REMOVING, pxPlayer, &iReason);
    if (pxPlayer->GetData().ucSlot != 255)
        SetSlotUsed(pxPlayer->GetData().ucSlot, false);
    pxPlayer->GetData().ucSlot = 255;
    if (m_pxLocalPlayer == pxPlayer)
        m_pxLocalPlayer = nullptr;
    // The object moves to the end for reuse.
    for (unsigned int u = uIndex + 1; u < kuMaxPlayers; ++u)
        m_apxPlayers[u - 1] = m_apxPlayers[u];
    // The loop shifted the whole pool, not just the players present, so no pointer is lost or
    // doubled: A, B, C, D without A becomes B, C, D, A.
    m_apxPlayers[kuMaxPlayers - 1] = pxPlayer;
    --m_uNumPlayers;
    Tolva_Chat_System::RefreshLocalMuteFlags();
    Tolva_Lobby_System::FireEvent(TOLVA_LOBBY_EVENT_PLAYER_REMOVED, &uGuid, nullptr);
}

bool Tolva_Lobby::RemovePlayer(Tolva_ReliableConnectionID uID, int iSocketReason)
{
    unsigned int uIndex = 0;
    if (!FindPlayerIndex(uID, uIndex))
        return false;
    RemovePlayerAtIndex(uIndex, iSocketReason);
    return true;
}

// A status for a connection ID that is not in the lobby is dropped.
void Tolva_Lobby::UpdatePlayer(Tolva_Lobby_PlayerStatusMsg const& rxStatus)
{
    if (Tolva_Lobby_Player* const pxPlayer = FindPlayerByID(rxStatus.uConnectionID))
        pxPlayer->UpdateData(rxStatus);
}

Tolva_Lobby_Player* Tolva_Lobby::FindPlayerByID(Tolva_ReliableConnectionID uID) const
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u]->GetConnectionID() == uID)
            return m_apxPlayers[u];
    return nullptr;
}

Tolva_Lobby_Player* Tolva_Lobby::FindPlayerByNetID(unsigned char const (&aucID)[16]) const
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (std::memcmp(m_apxPlayers[u]->GetData().aucPlayerID, aucID, sizeof aucID) == 0)
            return m_apxPlayers[u];
    return nullptr;
}

// A guid counts only while ucGuidAssigned is set, so after ResetAllClientGuids this finds no one
// until guids are assigned again.
Tolva_Lobby_Player* Tolva_Lobby::FindPlayerByGuid(unsigned int uGuid) const
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u]->GetData().ucGuidAssigned && m_apxPlayers[u]->GetData().uGuid == uGuid)
            return m_apxPlayers[u];
    return nullptr;
}

// ruIndex is written only on success, so the result has to be checked before it is used.
bool Tolva_Lobby::FindPlayerIndex(Tolva_ReliableConnectionID uID, unsigned int& ruIndex) const
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u]->GetConnectionID() == uID)
        {
            ruIndex = u;
            return true;
        }
    return false;
}

bool Tolva_Lobby::FindPlayerIndex(Tolva_Lobby_Player const* pxPlayer, unsigned int& ruIndex) const
{
    for (unsigned int u = 0; pxPlayer && u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u] == pxPlayer)
        {
            ruIndex = u;
            return true;
        }
    return false;
}

Tolva_Lobby_Player* Tolva_Lobby::FindPlayerBySlot(unsigned int uSlot) const
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u]->GetData().ucSlot == uSlot)
            return m_apxPlayers[u];
    return nullptr;
}

// ID 0 means that no host is known. The test is needed because InvalidateAllPlayers gives players
// the ID 0, and a search for 0 would return one of them.
Tolva_Lobby_Player* Tolva_Lobby::FindCurrentHost() const
{
    return m_xData.uHostConnectionID ? FindPlayerByID(m_xData.uHostConnectionID) : nullptr;
}

// Considers the current host as well, unlike FindBestHost; null only for an empty lobby.
Tolva_Lobby_Player* Tolva_Lobby::FindUniqueBestHost() const
{
    Tolva_Lobby_Player* pxBest = nullptr;
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (!pxBest || m_apxPlayers[u]->IsBetterHost(pxBest))
            pxBest = m_apxPlayers[u];
    return pxBest;
}

// Leaves out the current host, so it names the best replacement. Null when no other player is
// present.
Tolva_Lobby_Player* Tolva_Lobby::FindBestHost() const
{
    Tolva_Lobby_Player* pxBest = nullptr;
    Tolva_Lobby_Player const* const pxHost = FindCurrentHost();
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        if (m_apxPlayers[u] != pxHost && (!pxBest || m_apxPlayers[u]->IsBetterHost(pxBest)))
            pxBest = m_apxPlayers[u];
    return pxBest;
}

// An empty lobby is not ready, although 0 of 0 players would match.
bool Tolva_Lobby::AreAllPlayersReady() const
{
    return m_uNumPlayers > 0 && GetNumPlayersReady() == m_uNumPlayers;
}

unsigned int Tolva_Lobby::GetNumPlayersReady() const
{
    unsigned int uReady = 0;
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        uReady += m_apxPlayers[u]->GetReadyStatus() ? 1u : 0u;
    return uReady;
}

// Marks the players with connection ID 0. Those given a new ID before RemoveInvalidPlayers runs
// stay in the lobby with their object.
void Tolva_Lobby::InvalidateAllPlayers()
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
    {
        m_apxPlayers[u]->SetConnectionID(0);
        m_apxPlayers[u]->SetFlag(Tolva_Lobby_Player::FLAG_NEW, false);
    }
}

void Tolva_Lobby::RemoveInvalidPlayers()
{
    // Runs from the end because a removal shifts later players down. Going forwards, with players
    // 1 and 2 both invalid, removing 1 would move 2 into its place and skip it.
    for (unsigned int u = m_uNumPlayers; u-- > 0;)
        if (m_apxPlayers[u]->GetConnectionID() == 0)
            RemovePlayerAtIndex(u, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_TIMED_OUT);
}

// Clears just the assigned mark; the old number stays in uGuid but no longer counts in
// FindPlayerByGuid.
void Tolva_Lobby::ResetAllClientGuids()
{
    for (unsigned int u = 0; u < m_uNumPlayers; ++u)
        m_apxPlayers[u]->GetData().ucGuidAssigned = 0;
}
