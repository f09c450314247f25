/*
 * Holds the state of one lobby and leaves the platform's part to virtual methods. Each team names
 * its players by their index in the lobby's player array, so a removal has to renumber the teams
 * as well. Each player points back at its lobby and carries its own record, flags and latency.
 * Changes are noted in two separate places: a flag says that the lobby data changed, and a bit
 * mask collects the aspects the back end has still to be told about. Setting up takes two steps,
 * the constructor and then PostCreate.
 */
#pragma once
// Tolva_Lobby: the current lobby (at most 8 players, 2 teams, 32-bit slot
// masks), its players (Tolva_Lobby_Player, the 576-byte record and what
// the machine keeps beside it) and its two team lists (Tolva_Lobby_Team).
// A back end creates the lobby as a subclass (Tolva_Lobby_System's create
// slot) and the 8 player objects through CreatePlayerObject; everything
// else is portable. The first GetNumPlayers() entries of the player array
// are the players, in join order; the other objects wait for reuse.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/Tolva_Lobby_HostScore.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"

class Tolva_Lobby;

enum TOLVA_LOBBY_SLOT_TYPE : int
{
    TOLVA_LOBBY_SLOT_TYPE_INVALID = -1,
    TOLVA_LOBBY_SLOT_TYPE_PUBLIC = 0,
    TOLVA_LOBBY_SLOT_TYPE_PRIVATE = 1,
};

enum TOLVA_LOBBY_NATTYPE : int
{
    TOLVA_LOBBY_NATTYPE_UNKNOWN = 0,
    TOLVA_LOBBY_NATTYPE_OPEN = 1,
    TOLVA_LOBBY_NATTYPE_MODERATE = 2,
    TOLVA_LOBBY_NATTYPE_STRICT = 3,
};

// Single bits, so that several pending aspects fit into one mask: slots and automatch together are
// 2 | 8 = 10.
enum TOLVA_LOBBY_BACKEND_UPDATE_ASPECT : unsigned int
{
    TOLVA_LOBBY_BACKEND_UPDATE_ATTRIBUTES = 1,
    TOLVA_LOBBY_BACKEND_UPDATE_SLOTS = 2,
    TOLVA_LOBBY_BACKEND_UPDATE_GAME_RUNNING = 4,
    TOLVA_LOBBY_BACKEND_UPDATE_AUTOMATCH = 8,
};

class Tolva_Lobby_Player
{
public:
    enum FLAG : unsigned char
    {
        FLAG_LOCAL = 1,
        FLAG_CHANGED = 2,
        FLAG_NEW = 4,
        FLAG_MUTED = 8,
    };

    explicit Tolva_Lobby_Player(Tolva_Lobby* pxLobby) : m_pxLobby(pxLobby) {}
    // Virtual, so that an object of the back end's class can be deleted through this base type.
    virtual ~Tolva_Lobby_Player() = default;
    // Back-end slots.
    virtual void OnInitialised() = 0;
    virtual TOLVA_LOBBY_SLOT_TYPE GetBackendAllowedSlotType() = 0;
    virtual void DoPlayerListAction() = 0;
    virtual TOLVA_LOBBY_NATTYPE GetBackendNATType() = 0;

    void Initialise(Tolva_Lobby_PlayerData const& rxData);
    // A host's record from a client's status; a client's from the host's status message.
    void UpdateData(Tolva_Lobby_ClientStatusMsg const& rxStatus);
    void UpdateData(Tolva_Lobby_PlayerStatusMsg const& rxStatus);
    void SetTeam(unsigned char ucTeam);
    // Writes the record only: FLAG_CHANGED is not raised here, nor by a write through the
    // non-const GetData.
    void SetConnectionID(Tolva_ReliableConnectionID uID) { m_xData.uConnectionID = uID; }
    void SetProjectClientData(unsigned char const (&aucData)[20]);
    void SetProjectServerData(unsigned char const (&aucData)[336]);
    bool GetReadyStatus() const;
    bool GetInActiveGameplay() const;
    short GetLatencyRaw() const;
    // Worked out from the raw latency at each call and not stored, so it cannot lag behind
    // SetLatency.
    short GetLatencyQuantised() const { return Tolva_Lobby_QuantiseLatency(GetLatencyRaw()); }
    void SetLatency(short sLatency) { m_sLatency = sLatency; }
    bool IsHost() const;
    bool IsABestHost() const;
    bool IsBetterHost(Tolva_Lobby_Player const* pxOther) const;
    TOLVA_LOBBY_NATTYPE GetNATType();
    void SetNATType(TOLVA_LOBBY_NATTYPE eType) { m_eNATType = eType; }
    void CalculateAllowedSlotType();

    Tolva_Lobby_PlayerData& GetData() { return m_xData; }
    Tolva_Lobby_PlayerData const& GetData() const { return m_xData; }
    Tolva_ReliableConnectionID GetConnectionID() const { return m_xData.uConnectionID; }
    bool HasFlag(FLAG eFlag) const { return (m_ucFlags & eFlag) != 0; }
    // The arithmetic runs in int, hence the cast back to a byte. With flags 5 (local and new),
    // clearing FLAG_NEW gives 5 & ~4 = 1, which leaves the local bit alone.
    void SetFlag(FLAG eFlag, bool bOn) { m_ucFlags = static_cast<unsigned char>(bOn ? m_ucFlags | eFlag : m_ucFlags & ~eFlag); }
    bool IsLocal() const { return HasFlag(FLAG_LOCAL); }
    Tolva_Lobby* GetLobby() const { return m_pxLobby; }

private:
    Tolva_Lobby_PlayerData m_xData;
    Tolva_Lobby* m_pxLobby = nullptr;
    unsigned int m_uJoinTime = 0;
    unsigned char m_ucFlags = 0;
    // Stays at -1 until SetLatency stores a value.
    short m_sLatency = -1;
    TOLVA_LOBBY_NATTYPE m_eNATType = TOLVA_LOBBY_NATTYPE_UNKNOWN;
};

// The entries are indices into the lobby's player array, not pointers, so they go stale when a
// player leaves and the array closes up. For a team holding 0, 2 and 5, the loss of player 2 takes
// both steps: RemovePlayer leaves 0 and 5, and the mapping update turns the 5 into 4. A team that
// did not hold the player needs the second step too.
class Tolva_Lobby_Team
{
public:
    static constexpr unsigned int kuCapacity = 8;
    // Ignored when full.
    void AddPlayer(unsigned int uIndex);
    // Removes the entry equal to the index, closing the gap.
    void RemovePlayer(unsigned int uIndex);
    // Every entry above the index goes down by 1.
    void UpdateMappingsForPlayerRemoval(unsigned int uIndex);
    // A position past the end gives 0xFFFFFFFF. Passed on to the lobby's FindPlayerByIndex, that
    // value fails the range test and yields null, so it never reaches the array.
    unsigned int GetPlayerMapping(unsigned int u) const { return u < m_uCount ? m_auPlayers[u] : 0xFFFFFFFFu; }
    unsigned int GetCount() const { return m_uCount; }
    // The caller's text is copied (at most 64 characters).
    void SetName(wchar_t const* wszName);
    // Points into this object: the text changes with the next SetName and the pointer dies with
    // the team.
    wchar_t const* GetName() const { return m_awcName; }

private:
    // 64 characters and the terminator.
    wchar_t m_awcName[65] = {};
    // Only the first m_uCount entries mean anything; a 0 beyond them is not player 0.
    unsigned int m_auPlayers[kuCapacity] = {};
    unsigned int m_uCount = 0;
};

class Tolva_Lobby
{
public:
    static constexpr unsigned int kuMaxPlayers = 8;
    static constexpr unsigned int kuBackendUpdateIntervalMs = 2000;

    // CreatePlayerObject is pure virtual and cannot reach the subclass while this constructor
    // runs. The player objects therefore come from PostCreate, which must wait until the subclass
    // is fully built.
    Tolva_Lobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, Tolva_Lobby_Attributes const* pxAttributes,
                Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems, bool bJoinInProgress);
    virtual ~Tolva_Lobby();
    // Not copyable: the array holds plain pointers to player objects that point back at this
    // lobby, so a copy would share players who still name the first lobby as theirs.
    Tolva_Lobby(Tolva_Lobby const&) = delete;
    Tolva_Lobby& operator=(Tolva_Lobby const&) = delete;

    // Back-end slots.
    virtual Tolva_Lobby_Player* CreatePlayerObject() = 0;
    virtual bool AcceptPlayer(Tolva_Lobby_Player* pxPlayer) = 0;
    virtual void PlayerRemoved(Tolva_Lobby_Player* pxPlayer, int iSocketReason) = 0;
    virtual void Unused() = 0;
    // The aspects handled.
    virtual unsigned int UpdateBackendAspects(unsigned int uAspects) = 0;

    // Makes the 8 player objects (false when the back end made none).
    bool PostCreate();
    void PreDestruction();

    // Players.
    Tolva_Lobby_Player* AddPlayer(Tolva_Lobby_PlayerData const& rxData);
    bool RemovePlayer(Tolva_ReliableConnectionID uID, int iSocketReason);
    void RemovePlayerAtIndex(unsigned int uIndex, int iSocketReason);
    void UpdatePlayer(Tolva_Lobby_PlayerStatusMsg const& rxStatus);
    Tolva_Lobby_Player* FindPlayerByID(Tolva_ReliableConnectionID uID) const;
    Tolva_Lobby_Player* FindPlayerByNetID(unsigned char const (&aucID)[16]) const;
    Tolva_Lobby_Player* FindPlayerByGuid(unsigned int uGuid) const;
    bool FindPlayerIndex(Tolva_ReliableConnectionID uID, unsigned int& ruIndex) const;
    // The index of that very player among the lobby's players (false for
    // none, or one the lobby does not hold).
    bool FindPlayerIndex(Tolva_Lobby_Player const* pxPlayer, unsigned int& ruIndex) const;
    // Bounded by the player count and not by the array size, so an object waiting for reuse is not
    // mistaken for a player. An index is a position, not an identity: after a removal it may name
    // someone else, so keep the connection ID to find a player again.
    Tolva_Lobby_Player* FindPlayerByIndex(unsigned int uIndex) const { return uIndex < m_uNumPlayers ? m_apxPlayers[uIndex] : nullptr; }
    Tolva_Lobby_Player* FindPlayerBySlot(unsigned int uSlot) const;
    Tolva_Lobby_Player* GetLocalPlayer() const { return m_pxLocalPlayer; }
    Tolva_Lobby_Player* FindCurrentHost() const;
    Tolva_Lobby_Player* FindUniqueBestHost() const;
    Tolva_Lobby_Player* FindBestHost() const;
    unsigned int GetNumPlayers() const { return m_uNumPlayers; }
    bool AreAllPlayersReady() const;
    unsigned int GetNumPlayersReady() const;
    void InvalidateAllPlayers();
    void RemoveInvalidPlayers();
    void ResetAllClientGuids();

    // Slots.
    bool IsValidSlot(unsigned int uSlot) const { return uSlot < 32 && uSlot < m_xData.ucMaxPlayers; }
    bool SetSlotType(unsigned int uSlot, TOLVA_LOBBY_SLOT_TYPE eType);
    TOLVA_LOBBY_SLOT_TYPE GetSlotType(unsigned int uSlot) const;
    unsigned int GetNumSlots(TOLVA_LOBBY_SLOT_TYPE eType) const;
    unsigned int GetNumEmptySlots(TOLVA_LOBBY_SLOT_TYPE eType) const;
    int GetEmptySlot(int iType) const;
    int AllocateSlot(Tolva_Lobby_Player* pxPlayer);
    bool SetSlotUsed(unsigned int uSlot, bool bUsed);
    bool IsSlotUsed(unsigned int uSlot) const;
    bool IsAnySlotUsed(unsigned int uSlot) const;
    bool GetVisibility() const;
    int ToggleVisibility();
    bool ChangeMaxPlayers(unsigned int uMax);
    unsigned int GetNumPartySlotsReserved() const;
    unsigned int GetNumPartySlotsUnreserved() const;

    // Teams.
    void SetNumTeams(unsigned int uTeams);
    // This lobby's own count, held in its data; GetStaticNumTeams reads a separate value shared by
    // all lobbies.
    unsigned int GetNumTeams() const { return m_xData.ucNumTeams; }
    unsigned int GetTeamMaxSize() const;
    // There are two fixed lists whatever GetNumTeams says; a team number of 2 or more counts as
    // empty.
    unsigned int GetNumPlayersForTeam(unsigned int uTeam) const { return uTeam < 2 ? m_axTeams[uTeam].GetCount() : 0; }
    unsigned int GetTeamPlayerIndex(unsigned int uTeam, unsigned int u) const;
    Tolva_Lobby_Player* GetTeamPlayerByIndex(unsigned int uTeam, unsigned int u) const;
    wchar_t const* GetTeamName(unsigned int uTeam) const;
    void SetTeamName(unsigned int uTeam, wchar_t const* wszName);
    void AddPlayerToTeam(unsigned int uIndex, unsigned int uTeam);
    void RemovePlayerFromTeam(unsigned int uIndex, unsigned int uTeam);
    void UpdateTeamMappingsForPlayerRemoval(unsigned int uIndex);

    // Lobby data.
    Tolva_Lobby_LobbyData const& GetData() const { return m_xData; }
    void SetHostID(Tolva_ReliableConnectionID uID);
    void SetGameState(unsigned int uState);
    unsigned int GetGameState() const { return m_xData.ucGameState; }
    // Raises the change flag together with the new round, so that IsDataChanged reports it.
    void SetNextRound() { ++m_xData.ucRound; m_bDataChanged = true; }
    unsigned int GetRound() const { return m_xData.ucRound; }
    void SetJoinInProgress(bool bOn);
    void SetAttributes(Tolva_Lobby_Attributes const& rxAttributes);
    // A client takes the host's data over.
    void SetData(Tolva_Lobby_LobbyData const& rxData);
    void SetName(wchar_t const* wszName);
    wchar_t const* GetName() const { return m_awcName; }
    bool SetAutomatching(bool bOn);
    // ucAutomatch packs two values: the top bit says whether automatching is on, the low 7 bits
    // how many players are awaited (0 to 127). 0x83 means on, with 3 awaited. Code that writes one
    // part has to preserve the other.
    bool IsAutomatching() const { return (m_xData.ucAutomatch & 0x80) != 0; }
    void SetAutomatchNumPlayersAwaited(unsigned int uCount);
    unsigned int GetAutomatchPlayersAwaited() const { return m_xData.ucAutomatch & 0x7F; }
    bool IsDataChanged() const { return m_bDataChanged; }
    void SetDataChanged(bool bChanged) { m_bDataChanged = bChanged; }
    // Adds to what is already pending, so marks made between two updates pile up and a repeated
    // mark changes nothing.
    void MarkBackendUpdatePending(unsigned int uAspect) { m_uBackendAspects |= uAspect; }
    // Drops every pending aspect at once, whether or not it has been handled.
    void ClearBackendUpdateFlag() { m_uBackendAspects = 0; }
    unsigned int GetBackendAspects() const { return m_uBackendAspects; }
    void StampBackendTime(unsigned int uNowMs) { m_uLastBackendUpdateMs = uNowMs; }
    bool ShouldUpdateBackend(unsigned int uNowMs) const;
    void UpdateBackend(unsigned int uNowMs);
    Tolva_Lobby_HostScoreCalculator& GetHostScoreCalculator() { return m_xHostScore; }
    Tolva_Lobby_HostScoreCalculator const& GetHostScoreCalculator() const { return m_xHostScore; }

    static unsigned int GetStaticNumTeams() { return s_uNumTeams; }
    // "Network.Lobby.NumTeams" (once).
    static void AddConsoleCmdsAndVars();

private:
    Tolva_Lobby_HostScoreCalculator m_xHostScore;
    Tolva_Lobby_LobbyData m_xData;
    // Divides m_apxPlayers: entries below it are players, entries from it on are spare objects.
    unsigned int m_uNumPlayers = 0;
    Tolva_Lobby_Player* m_apxPlayers[kuMaxPlayers] = {};
    Tolva_Lobby_Team m_axTeams[2];
    bool m_bDataChanged = false;
    unsigned int m_uBackendAspects = 0;
    unsigned int m_uLastBackendUpdateMs = 0;
    Tolva_Lobby_Player* m_pxLocalPlayer = nullptr;
    wchar_t m_awcName[65] = {};

    static inline unsigned int s_uNumTeams = 0;
    // The system can write the private members directly, so the rules kept by the setters here
    // depend on that class too.
    friend class Tolva_Lobby_System;
};
