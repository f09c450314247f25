#pragma once
// ZT_MP_Vote_Descriptor_Map: the map vote: three candidate levels, a 12-byte
// payload (the three level hashes, little-endian, in candidate order), a
// 30-second vote, counting with ties to the lower candidate and a random
// candidate when nobody voted. ZT_FrontEnd_Lobby2_Voting starts map votes
// from the current mode's level filter.
//
//   ZT_MP_Vote_Descriptor_Map xVote;
//   if (!xVote.ReadPayload(pucPeerBytes, uBytes)) { /* refused, logged */ }
//
// It is a Tolva_MP_VoteDescriptor of category "Map": the voting system
// rebuilds it on every machine through the class factory by its class hash
// and counts, ends and acts through it. ZT_FrontEnd_Lobby2_Voting reaches
// the voting system, the game's lobby logic and the levels through
// ZT_FrontEnd_Lobby2_Voting_Neighbours (installable; by default the real ones).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include <cstddef>
#include <vector>

struct ZT_MP_Vote_Record
{
    unsigned int uVote = 0;
};

class ZT_MP_Vote_Descriptor_Map : public Tolva_MP_VoteDescriptor
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("ZT_MP_Vote_Descriptor_Map");
    static constexpr unsigned int kuCategory = 0x0001A55Cu; // "Map"
    static constexpr unsigned int kuCandidates = 3;
    static constexpr unsigned int kuPayloadBytes = 12;
    static constexpr float kfVoteDuration = 30.0f;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    unsigned int GetCategory() const override { return kuCategory; }
    wchar_t const* GetVoteTypeString() const override { return L"Map"; }
    float GetVoteDuration() const override { return kfVoteDuration; }
    bool IsVoteFinished(float fElapsed) const { return GetVoteDuration() < fElapsed; }
    // The number of answers never ends a map vote early.
    bool IsVoteFinished(unsigned int, Tolva_MP_VoteRecords const&, float fElapsed) const override { return IsVoteFinished(fElapsed); }
    // The winning candidate's level hash (answers 1 to 3 name candidates).
    unsigned int CountVotes(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords) const override;
    void WritePayload(unsigned char* pucBuffer, unsigned int uSize) const override;
    void ReadPayload(unsigned char const* pucBuffer, unsigned int uSize) override;

    void SetMapOption(unsigned int uMap, unsigned int uIndex);
    unsigned int GetMapOption(unsigned int uIndex) const;

    // The winning candidate (1 to 3) of the records.
    static unsigned int CountWinner(std::vector<ZT_MP_Vote_Record> const& rxRecords);
    // The winning candidate's level hash.
    unsigned int CountVotes(std::vector<ZT_MP_Vote_Record> const& rxRecords) const;
    // Requests the winning map, unless it is a level the mode's filter does
    // not hold (a peer's payload names any hash it likes).
    void OnVoteFinished(unsigned int uResult) override;

    // Writes the 12 bytes; false when the buffer is smaller.
    bool WritePayload(unsigned char* pucBuffer, std::size_t uSize) const;
    // Reads the 12 bytes; a shorter payload is refused with a console line
    // and leaves the candidates as they were.
    bool ReadPayload(unsigned char const* pucBuffer, std::size_t uSize);

private:
    unsigned int m_auMapOptions[kuCandidates] = {};
};

class ZT_FrontEnd_Lobby2_Voting_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Lobby2_Voting_Neighbours() = default;
    static ZT_FrontEnd_Lobby2_Voting_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Lobby2_Voting_Neighbours* pxNeighbours);

    // The current mode's active level filter, in its order.
    virtual std::vector<unsigned int> GetFilterLevels() const;
    // The voting system's map vote: the active one (null for none), a call
    // (a copy of the descriptor goes to the voting system) and a cancel.
    virtual ZT_MP_Vote_Descriptor_Map const* GetActiveMapVote() const;
    // The active map vote's current result (0 without one).
    virtual unsigned int GetActiveMapVoteResult() const;
    virtual bool IsMapVoteActive() const { return GetActiveMapVote() != nullptr; }
    virtual void CallVote(ZT_MP_Vote_Descriptor_Map const& rxVote);
    virtual void CancelMapVote();
    virtual void RequestMap(unsigned int uMap);
    virtual unsigned int DrawRandom() const;
    // The lobby exists and is in its pre-game state.
    virtual bool IsLobbyInPreGame() const;
    // A started vote is now active: the lobby's timers are cleared and its
    // attributes are published again.
    virtual void OnMapVoteStarted();
    // A level's localised name (null for none) and its first mission image
    // shown by the executing image element (false when it has none).
    virtual wchar_t const* GetLevelName(unsigned int uLevel) const;
    virtual bool ShowLevelImage(unsigned int uLevel);
};

class ZT_FrontEnd_Lobby2_Voting
{
public:
    static void RequestMapVote();
    // An active map vote is cancelled and a new one requested; else nothing.
    static void RestartActiveMapVote();
    // "Lobby.RequestMapVote": a map vote on a player's request.
    static void RequestMapVoteFromUser();
    static void AddConsoleCmdsAndVars();

private:
    // The voting system's names for category "Map", then the candidates' and result's.
    static void AddMapVoteCmds();
};
