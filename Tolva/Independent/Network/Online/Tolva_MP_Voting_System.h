#pragma once
// Tolva_MP_Voting_System: votes among the players of a lobby. A player
// calls a vote of some kind (a Tolva_MP_VoteDescriptor subclass, rebuilt
// on every machine through the class factory by its class hash), the lobby
// host opens it for everybody, each player answers, the host decides when
// it is over and what won, and the descriptor acts on the result. At most
// one vote per category (a name hash such as "Lobby") is active at a time.
//
// Messages on the lobby's reliable connections (identifier, exact length):
// 17 call 37 (caller to host), 18 refused 0 (host to caller), 19 vote open
// 37, 20 answer 5 (voter to host), 21 answer recorded 9, 22 result 5, 23
// cancelled 4 (host to all). Other lengths and unknown vote identifiers
// are ignored. The host takes a call's caller from the connection it came
// on: a call naming another player is refused.
//
// Threads: main thread only (the lobby's update and its message handlers).

#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"

#include <memory>
#include <vector>

enum TOLVA_LOBBY_EVENT : int;
class Tolva_Lobby;
class Tolva_Lobby_Player;
template <class T>
class Tolva_AbstractClassFactory;

inline constexpr unsigned int kuTolva_MP_Vote_Yes = 0x0001D2E7u;
inline constexpr unsigned int kuTolva_MP_Vote_No = 0x00000DC1u;
inline constexpr unsigned int kuTolva_MP_Vote_None = 0x1BF5F373u;

enum TOLVA_MP_VOTE_STATUS : int
{
    TOLVA_MP_VOTE_STATUS_CREATED = 0,
    TOLVA_MP_VOTE_STATUS_IN_PROGRESS = 1,
    TOLVA_MP_VOTE_STATUS_FINISHED = 2,
    TOLVA_MP_VOTE_STATUS_EXPIRED = 3,
};

// One player's answer: the voter's connection (0: a dedicated host's own).
struct Tolva_MP_VoteRecord
{
    unsigned int uConnectionID = 0;
    unsigned int uVote = kuTolva_MP_Vote_None;
};

// The answers of one vote (room for 32; answers beyond it are dropped).
class Tolva_MP_VoteRecords
{
public:
    static constexpr unsigned int kuCapacity = 32;
    unsigned int Size() const { return m_uCount; }
    Tolva_MP_VoteRecord const& operator[](unsigned int u) const { return m_axRecords[u]; }
    // Replaces the connection's answer or appends it; false when full.
    bool Set(unsigned int uConnectionID, unsigned int uVote);
    // Removes the connection's answer; later records move up.
    void Remove(unsigned int uConnectionID);
    unsigned int Count(unsigned int uVote) const;
    void Clear() { m_uCount = 0; }

private:
    Tolva_MP_VoteRecord m_axRecords[kuCapacity] = {};
    unsigned int m_uCount = 0;
};

// A vote kind: reference counted, made through its class factory.
class Tolva_MP_VoteDescriptor
{
public:
    static constexpr unsigned int kuPayloadBytes = 16;

    Tolva_MP_VoteDescriptor() = default;
    Tolva_MP_VoteDescriptor(Tolva_MP_VoteDescriptor const&) : m_uReferences(0) {}
    Tolva_MP_VoteDescriptor& operator=(Tolva_MP_VoteDescriptor const&) = delete;
    virtual ~Tolva_MP_VoteDescriptor() = default;

    virtual unsigned int GetClassHash() const = 0;
    // A copy made through the class factory (null when not registered).
    virtual Tolva_MP_VoteDescriptor* Duplicate() const;
    virtual bool MatchClassHash(unsigned int) const { return false; }
    virtual unsigned int GetCategory() const = 0;
    virtual wchar_t const* GetVoteTypeString() const = 0;
    // "yes" when the "yes" answers of real connections exceed players / 2.
    virtual unsigned int CountVotes(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords) const;
    virtual bool IsAllowed() const { return true; }
    virtual bool IsHidden() const { return false; }
    virtual void WritePayload(unsigned char* pucBuffer, unsigned int uSize) const;
    virtual void ReadPayload(unsigned char const*, unsigned int) {}
    // Every player answered, or the duration is over.
    virtual bool IsVoteFinished(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords, float fElapsed) const;
    virtual void OnVoteFinished(unsigned int uResult) = 0;
    virtual float GetVoteDuration() const { return 22.0f; }
    virtual float GetMinRevoteTime() const { return 0.0f; }

    void AddReference() { ++m_uReferences; }
    // Destroys the descriptor when the last reference goes.
    void RemoveReference();
    unsigned int GetReferences() const { return m_uReferences; }
    unsigned int GetVoteTypeHash() const;

    static Tolva_AbstractClassFactory<Tolva_MP_VoteDescriptor>& GetClassFactory();

private:
    unsigned int m_uReferences = 0;
};

// The call message (37 bytes on the wire).
struct Tolva_CallVote_Msg
{
    static constexpr unsigned int kuBytes = 37;
    unsigned char aucPayload[16] = {};
    unsigned int uClassHash = 0;
    unsigned char aucCallerID[16] = {};
    unsigned char ucVoteID = 0;

    void Write(unsigned char (&aucOut)[kuBytes]) const;
    static Tolva_CallVote_Msg Read(unsigned char const* pucData);
};

class Tolva_MP_ActiveVote
{
public:
    explicit Tolva_MP_ActiveVote(Tolva_MP_VoteDescriptor* pxDescriptor);
    Tolva_MP_ActiveVote(Tolva_MP_ActiveVote const& rxOther);
    Tolva_MP_ActiveVote& operator=(Tolva_MP_ActiveVote const&) = delete;
    ~Tolva_MP_ActiveVote();

    void CastVote(unsigned int uAnswer);
    TOLVA_MP_VOTE_STATUS GetStatus() const { return m_eStatus; }
    bool HasVoted() const { return m_bHasVoted; }
    unsigned int GetClientVote() const { return m_uClientVote; }
    unsigned char const* GetCurrentVote_CallerID() const { return m_aucCallerID; }
    wchar_t const* GetCurrentVote_CallerName() const { return m_awcCallerName; }
    bool CallerIsLocalPlayer() const;
    unsigned int GetVoteResult() const { return m_uResult; }
    unsigned int GetDescriptorType() const { return m_pxDescriptor ? m_pxDescriptor->GetVoteTypeHash() : 0; }
    float GetTimeRemaining() const;
    float GetTimeRemainingNormalised() const;
    unsigned int GetCurrentVoteTally(unsigned int uAnswer) const { return m_xRecords.Count(uAnswer); }
    unsigned char GetVoteID() const { return m_ucVoteID; }
    unsigned int GetPlayersAtStart() const { return m_uPlayersAtStart; }
    Tolva_MP_VoteDescriptor* GetDescriptor() const { return m_pxDescriptor; }
    Tolva_MP_VoteRecords const& GetRecords() const { return m_xRecords; }

private:
    friend class Tolva_MP_Voting_System;
    void SetStatus(TOLVA_MP_VOTE_STATUS eStatus);
    void Update();
    void CheckSendPendingVote();

    unsigned char m_ucVoteID = 0;
    unsigned char m_aucCallerID[16] = {};
    wchar_t m_awcCallerName[64] = {};
    TOLVA_MP_VOTE_STATUS m_eStatus = TOLVA_MP_VOTE_STATUS_CREATED;
    float m_fStatusTime = 0.0f;
    Tolva_MP_VoteDescriptor* m_pxDescriptor = nullptr;
    unsigned int m_uResult = kuTolva_MP_Vote_None;
    Tolva_MP_VoteRecords m_xRecords;
    unsigned int m_uPlayersAtStart = 0;
    bool m_bHasVoted = false;
    unsigned int m_uClientVote = kuTolva_MP_Vote_None;
    float m_fPendingVoteTime = -1000.0f;
    unsigned int m_uPendingVote = kuTolva_MP_Vote_None;
};

// What the voting system reaches of the lobby; the lobby system's own by
// default (tests install a recording one).
struct Tolva_MP_Voting_Link
{
    Tolva_Lobby* (*pfnGetLobby)() = nullptr;
    bool (*pfnIsHost)() = nullptr;
    bool (*pfnIsDedicatedHost)() = nullptr;
    // Over the client connection; false when there is none.
    bool (*pfnSendToHost)(unsigned short usID, unsigned short usLength, void const* pData) = nullptr;
    void (*pfnSendToAll)(unsigned short usID, unsigned short usLength, void const* pData) = nullptr;
    void (*pfnSendToConnection)(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                void const* pData) = nullptr;
    void (*pfnRemovePlayer)(Tolva_Lobby_Player* pxPlayer, int iReason) = nullptr;
    void (*pfnLeaveLobby)(int iReason) = nullptr;
};

class Tolva_MP_Voting_System
{
public:
    using RejectedCallback = void (*)();

    static void Initialise();
    static void Shutdown();
    static void Reset();
    static void Update();
    static void CallVote(Tolva_MP_VoteDescriptor* pxDescriptor);
    static void SetVoteRejectedCallback(RejectedCallback pfn) { s_pfnVoteRejected = pfn; }
    static void CastVote(unsigned int uCategory, unsigned int uAnswer);
    static void CastVoteString(unsigned int uCategory, wchar_t const* wszAnswer);
    static void CancelVote(unsigned int uCategory);
    static void CancelAllVotes();
    static Tolva_MP_ActiveVote* GetActiveVote(unsigned int uCategory);
    static bool HasActiveVote(unsigned int uCategory) { return GetActiveVote(uCategory) != nullptr; }
    static unsigned int GetNumActiveVotes() { return static_cast<unsigned int>(s_apxActiveVotes.size()); }

    static void ServerMessageHandler(unsigned short usID, unsigned short usLength, void const* pData,
                                     Tolva_ReliableConnectionID uConnection);
    static void ClientMessageHandler(unsigned short usID, unsigned short usLength, void const* pData,
                                     Tolva_ReliableConnectionID uConnection);
    // Inserts a vote for the message's descriptor; null when refused.
    static Tolva_MP_ActiveVote* InsertActiveVoteFromMessage(Tolva_CallVote_Msg const& rxMsg);
    static void ForwardMessageToActiveVotes(unsigned short usID, unsigned short usLength, void const* pData,
                                            Tolva_ReliableConnectionID uConnection);
    static void Callback_LobbyEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond);

    static void AddConsoleCmdsAndVars();
    static void AddConsoleCmdsAndVarsForCategory(wchar_t const* wszCategory);

    // The lobby link; null restores the lobby system's.
    static void SetLink(Tolva_MP_Voting_Link const* pxLink);
    static Tolva_MP_Voting_Link const& GetLink() { return s_xLink; }
    // The caller identifier this machine puts in a call.
    static void GetLocalCallerID(unsigned char (&aucOut)[16]);

    struct VoteCallTimeStamp
    {
        unsigned int uKey = 0;
        unsigned int uCallTimeMs = 0;
        unsigned int uNextAllowedMs = 0;
    };
    static VoteCallTimeStamp const* FindStamp(unsigned int uCategory, unsigned int uTypeHash);
    // Back to the start (tests): no votes, no stamps, no callback.
    static void Test_Reset();

private:
    friend class Tolva_MP_ActiveVote;
    static void Refuse();
    static void HandleCall(unsigned char const* pucData, Tolva_ReliableConnectionID uConnection);
    static bool CallerMatchesConnection(Tolva_CallVote_Msg const& rxMsg, Tolva_ReliableConnectionID uConnection);
    static void OpenVote(Tolva_MP_ActiveVote& rxVote, Tolva_CallVote_Msg const& rxMsg);
    static void HandleVoteOpened(unsigned char const* pucData);
    static void HandleAnswer(unsigned short usID, unsigned char const* pucData, Tolva_ReliableConnectionID uConnection);
    static void HandleResult(unsigned char const* pucData);
    static void RemoveVote(unsigned int uCategory);
    static void ClearAll();
    static void OnPlayerLeaving(Tolva_Lobby_Player const* pxPlayer);

    static inline std::vector<std::unique_ptr<Tolva_MP_ActiveVote>> s_apxActiveVotes;
    static inline std::vector<VoteCallTimeStamp> s_axVoteCallTimestamps;
    static inline RejectedCallback s_pfnVoteRejected = nullptr;
    static inline bool s_bDeferredReset = false;
    static inline bool s_bInitialised = false;
    static inline Tolva_MP_Voting_Link s_xLink;
};
