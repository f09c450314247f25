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
// The online voting system that runs votes is reached through
// ZT_FrontEnd_Lobby2_Voting_Neighbours (installable; the voting system and
// the game lobby are not built yet: no vote is ever active, a called vote is
// dropped, no map is requested).
//
// Threads: main thread only.
#include <cstddef>
#include <vector>

struct ZT_MP_Vote_Record
{
    unsigned int uVote = 0;
};

class ZT_MP_Vote_Descriptor_Map
{
public:
    static constexpr unsigned int kuCategory = 0x0001A55Cu; // "Map"
    static constexpr unsigned int kuCandidates = 3;
    static constexpr unsigned int kuPayloadBytes = 12;
    static constexpr float kfVoteDuration = 30.0f;

    unsigned int GetCategory() const { return kuCategory; }
    wchar_t const* GetVoteTypeString() const { return L"Map"; }
    float GetVoteDuration() const { return kfVoteDuration; }
    bool IsVoteFinished(float fElapsed) const { return GetVoteDuration() < fElapsed; }

    void SetMapOption(unsigned int uMap, unsigned int uIndex);
    unsigned int GetMapOption(unsigned int uIndex) const;

    // The winning candidate (1 to 3) of the records.
    static unsigned int CountWinner(std::vector<ZT_MP_Vote_Record> const& rxRecords);
    // The winning candidate's level hash.
    unsigned int CountVotes(std::vector<ZT_MP_Vote_Record> const& rxRecords) const;
    // Requests the winning map, unless it is a level the mode's filter does
    // not hold (a peer's payload names any hash it likes).
    void OnVoteFinished(unsigned int uResult) const;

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
    virtual bool IsMapVoteActive() const { return false; }
    virtual void CallVote(ZT_MP_Vote_Descriptor_Map const& /*rxVote*/) {}
    virtual void CancelMapVote() {}
    virtual void RequestMap(unsigned int /*uMap*/) {}
    virtual unsigned int DrawRandom() const;
    // The lobby (not built: none) and its pre-game state.
    virtual bool IsLobbyInPreGame() const { return false; }
    // A started vote is now active: the lobby's timers are cleared and its
    // attributes are published again (not built: nothing).
    virtual void OnMapVoteStarted() {}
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
};
