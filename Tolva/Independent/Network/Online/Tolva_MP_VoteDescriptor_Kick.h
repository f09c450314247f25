#pragma once
// The lobby's kick vote: the players of a lobby vote on removing one
// player, named by the name hash of its lobby name (bytes 0-3 of the
// payload). Category "Lobby", type "Kick", 120 s between one machine's
// calls. The host refuses it with two players or fewer, or when the target
// is no lobby player; the target's own machine does not offer it.
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

class Tolva_MP_VoteDescriptor_Kick : public Tolva_MP_VoteDescriptor
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Tolva_MP_VoteDescriptor_Kick");
    static constexpr unsigned int kuCategory = 0x0625DBD6u;   // "Lobby"
    static constexpr wchar_t const* wszVOTE_TYPE_STRING = L"Kick";

    Tolva_MP_VoteDescriptor_Kick() = default;
    explicit Tolva_MP_VoteDescriptor_Kick(unsigned int uTarget) : m_uTarget(uTarget) {}

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    unsigned int GetCategory() const override { return kuCategory; }
    wchar_t const* GetVoteTypeString() const override { return wszVOTE_TYPE_STRING; }
    unsigned int CountVotes(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords) const override;
    bool IsAllowed() const override;
    bool IsHidden() const override { return TargetIsLocalPlayer(); }
    void WritePayload(unsigned char* pucBuffer, unsigned int uSize) const override;
    void ReadPayload(unsigned char const* pucData, unsigned int uSize) override;
    bool IsVoteFinished(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords, float fElapsed) const override;
    void OnVoteFinished(unsigned int uResult) override;
    float GetMinRevoteTime() const override { return 120.0f; }

    bool TargetIsLocalPlayer() const;
    Tolva_Lobby_Player* GetTargetLobbyPlayer() const;
    unsigned int GetTarget() const { return m_uTarget; }
    // The name hash a player's lobby name gives as a target.
    static unsigned int HashPlayerName(wchar_t const* wszName, unsigned int uMaxBytes);

    // "Network.Vote.Lobby.Kick" and its "PrintTarget".
    static void AddConsoleCmdsAndVars();

private:
    unsigned int m_uTarget = 0;
};
