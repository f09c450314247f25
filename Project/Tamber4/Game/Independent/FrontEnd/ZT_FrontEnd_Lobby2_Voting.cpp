/*
 * Runs the lobby's map vote from the choice of candidates to the request for the winning level.
 * RequestMapVote draws up to three levels from the mode's filter into a descriptor and calls the
 * vote; the descriptor then carries the candidates as bytes, counts the answers and, when the vote
 * finishes, checks the result against the filter before it requests the map. Everything outside
 * the vote is reached through the installable neighbours object, which is shared state for all of
 * these functions. At most one map vote runs at a time: a request made during an active vote does
 * nothing, so a restart has to cancel first.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

namespace ZT_FrontEnd_Lobby2_Voting_Local
{
namespace
{
// Not owned; null means that the built-in default is used.
ZT_FrontEnd_Lobby2_Voting_Neighbours* g_pxVotingNeighbours = nullptr;
ZT_FrontEnd_Lobby2_Voting_Neighbours& VotingWorld() { return ZT_FrontEnd_Lobby2_Voting_Neighbours::Get(); }
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Voting_Local

ZT_FrontEnd_Lobby2_Voting_Neighbours& ZT_FrontEnd_Lobby2_Voting_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so Get has a valid object to return
    // even if Set was never called.
    static ZT_FrontEnd_Lobby2_Voting_Neighbours s_xDefault;
    return ZT_FrontEnd_Lobby2_Voting_Local::g_pxVotingNeighbours ? *ZT_FrontEnd_Lobby2_Voting_Local::g_pxVotingNeighbours : s_xDefault;
}

void ZT_FrontEnd_Lobby2_Voting_Neighbours::Set(ZT_FrontEnd_Lobby2_Voting_Neighbours* pxNeighbours)
{
    // Only the pointer is kept, so the installed object must stay alive until another one or null
    // is set.
    ZT_FrontEnd_Lobby2_Voting_Local::g_pxVotingNeighbours = pxNeighbours;
}

std::vector<unsigned int> ZT_FrontEnd_Lobby2_Voting_Neighbours::GetFilterLevels() const
{
    std::vector<unsigned int> xLevels;
    if (ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(ZT_Settings::GetGameMode()))
        for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
            xLevels.push_back(pxFilter->GetLevel(u));
    return xLevels;
}

unsigned int ZT_FrontEnd_Lobby2_Voting_Neighbours::DrawRandom() const { return Tolva_Random::s_xSharedGenerator.Step(); }

// ---- The map vote -----------------------------------------------------------------------

void ZT_MP_Vote_Descriptor_Map::SetMapOption(unsigned int uMap, unsigned int uIndex)
{
    // An index past the last candidate is ignored without a message.
    if (uIndex < kuCandidates)
        m_auMapOptions[uIndex] = uMap;
}

// 0 means either that the candidate was never filled or that the index is out of range.
unsigned int ZT_MP_Vote_Descriptor_Map::GetMapOption(unsigned int uIndex) const { return uIndex < kuCandidates ? m_auMapOptions[uIndex] : 0u; }

unsigned int ZT_MP_Vote_Descriptor_Map::CountWinner(std::vector<ZT_MP_Vote_Record> const& rxRecords)
{
    // Only an empty list draws at random. The draw loses its lowest bit and is brought into 1 to
    // 3: a draw of 10 gives 5, 5 % 3 = 2, and so candidate 3.
    if (rxRecords.empty())
        return (ZT_FrontEnd_Lobby2_Voting_Local::VotingWorld().DrawRandom() >> 1) % kuCandidates + 1;
    // One slot more than there are candidates, so answers 1 to 3 index it directly and slot 0
    // stays unused. Answers outside that range are not counted; if no answer is valid, all counts
    // are 0 and candidate 1 wins.
    unsigned int auCounts[kuCandidates + 1] = {};
    for (ZT_MP_Vote_Record const& rxRecord : rxRecords)
        if (rxRecord.uVote >= 1 && rxRecord.uVote <= kuCandidates)
            ++auCounts[rxRecord.uVote];
    unsigned int uWinner = 1;
    // The strict comparison gives ties to the lower candidate: counts of 1, 2, 2 select candidate
    // 2.
    for (unsigned int u = 2; u <= kuCandidates; ++u)
        if (auCounts[u] > auCounts[uWinner])
            uWinner = u;
    return uWinner;
}

unsigned int ZT_MP_Vote_Descriptor_Map::CountVotes(std::vector<ZT_MP_Vote_Record> const& rxRecords) const
{
    // CountWinner returns 1 to 3, so subtracting 1 always gives a valid array index.
    return m_auMapOptions[CountWinner(rxRecords) - 1];
}

unsigned int ZT_MP_Vote_Descriptor_Map::CountVotes(unsigned int, Tolva_MP_VoteRecords const& rxRecords) const
{
    std::vector<ZT_MP_Vote_Record> xRecords;
    xRecords.reserve(rxRecords.Size());
    for (unsigned int u = 0; u < rxRecords.Size(); ++u)
        xRecords.push_back(ZT_MP_Vote_Record{rxRecords[u].uVote});
    return CountVotes(xRecords);
}

void ZT_MP_Vote_Descriptor_Map::WritePayload(unsigned char* pucBuffer, unsigned int uSize) const
{
    // The cast selects the std::size_t overload, which does the work. Without it this function
    // would call itself without end. The overload's success flag is dropped, as the voting
    // system's interface returns nothing.
    WritePayload(pucBuffer, static_cast<std::size_t>(uSize));
}

void ZT_MP_Vote_Descriptor_Map::ReadPayload(unsigned char const* pucBuffer, unsigned int uSize)
{
    ReadPayload(pucBuffer, static_cast<std::size_t>(uSize));
}

void ZT_MP_Vote_Descriptor_Map::OnVoteFinished(unsigned int uResult)
{
    ZT_FrontEnd_Lobby2_Voting_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Voting_Local::VotingWorld();
    if (uResult != 0)
    {
        bool bInFilter = false;
        // The candidates can come from another machine's payload, so the result is looked up in
        // this machine's own filter before it is used.
        for (unsigned int uLevel : rxWorld.GetFilterLevels())
            bInFilter = bInFilter || uLevel == uResult;
        if (!bInFilter)
        {
            Tolva_CommandConsole::Printf("Map vote: result 0x%08X is not a level of this game mode; no map requested", uResult);
            return;
        }
    }
    // A result of 0 (fewer than three levels) is the lobby logic's to handle.
    rxWorld.RequestMap(uResult);
}

bool ZT_MP_Vote_Descriptor_Map::WritePayload(unsigned char* pucBuffer, std::size_t uSize) const
{
    if (!pucBuffer || uSize < kuPayloadBytes)
        return false;
    // Bytes are written by shifting, lowest first, so the layout does not depend on the machine's
    // byte order. Candidate u starts at byte 4 * u, and 0x0A0B0C0D is stored as 0D 0C 0B 0A.
    for (unsigned int u = 0; u < kuCandidates; ++u)
        for (unsigned int b = 0; b < 4; ++b)
            pucBuffer[u * 4 + b] = static_cast<unsigned char>(m_auMapOptions[u] >> (8 * b));
    return true;
}

bool ZT_MP_Vote_Descriptor_Map::ReadPayload(unsigned char const* pucBuffer, std::size_t uSize)
{
    // Checked before anything is stored, so a refused payload cannot leave the candidates half
    // updated. A longer payload is accepted and its extra bytes are ignored.
    if (!pucBuffer || uSize < kuPayloadBytes)
    {
        Tolva_CommandConsole::Printf("Map vote: payload of %u bytes refused (12 expected)", static_cast<unsigned int>(uSize));
        return false;
    }
    for (unsigned int u = 0; u < kuCandidates; ++u)
    {
        unsigned int uMap = 0;
        // Each byte is widened to unsigned before the shift, because shifting a high byte by 24 as
        // a signed int could run into the sign bit.
        for (unsigned int b = 0; b < 4; ++b)
            uMap |= static_cast<unsigned int>(pucBuffer[u * 4 + b]) << (8 * b);
        m_auMapOptions[u] = uMap;
    }
    return true;
}

// ---- Starting a vote ----------------------------------------------------------------------

void ZT_FrontEnd_Lobby2_Voting::RequestMapVote()
{
    ZT_FrontEnd_Lobby2_Voting_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Voting_Local::VotingWorld();
    if (rxWorld.IsMapVoteActive())
        return;
    std::vector<unsigned int> const xLevels = rxWorld.GetFilterLevels();
    ZT_MP_Vote_Descriptor_Map xVote;
    Tolva_PrimeSearch xOrder(static_cast<int>(xLevels.size()));
    // With fewer than three levels the remaining candidates stay 0: two levels fill candidates 0
    // and 1 and leave candidate 2 empty. The vote is still called.
    for (unsigned int u = 0; u < ZT_MP_Vote_Descriptor_Map::kuCandidates && u < xLevels.size(); ++u)
    {
        int const iIndex = xOrder.GetNext();
        // An index outside the list ends the selection early, so the list is never read out of
        // bounds.
        if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= xLevels.size())
            break;
        xVote.SetMapOption(xLevels[static_cast<unsigned int>(iIndex)], u);
    }
    rxWorld.CallVote(xVote);
}

void ZT_FrontEnd_Lobby2_Voting::RestartActiveMapVote()
{
    ZT_FrontEnd_Lobby2_Voting_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Voting_Local::VotingWorld();
    if (!rxWorld.IsMapVoteActive())
        return;
    // The cancel must come first, since RequestMapVote returns at once while a vote is active.
    rxWorld.CancelMapVote();
    RequestMapVote();
}

// Adds to RequestMapVote the checks and console messages a player needs, and the lobby's follow-up
// once a vote has started.
void ZT_FrontEnd_Lobby2_Voting::RequestMapVoteFromUser()
{
    ZT_FrontEnd_Lobby2_Voting_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Voting_Local::VotingWorld();
    if (!rxWorld.IsLobbyInPreGame())
    {
        Tolva_CommandConsole::Printf("%s", "You must be the host of a multiplayer lobby to invoke a map vote");
        return;
    }
    if (rxWorld.IsMapVoteActive())
    {
        Tolva_CommandConsole::Printf("%s", "A map vote is already in progress");
        return;
    }
    RequestMapVote();
    // RequestMapVote reports no result, so the active state is asked for again. The lobby is told
    // of a start only if a vote is really running.
    if (rxWorld.IsMapVoteActive())
        rxWorld.OnMapVoteStarted();
}

namespace ZT_FrontEnd_Lobby2_Voting_Local
{
namespace
{
bool RequestMapVoteCmd(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Request a map vote in the multiplayer lobby");
    else
        ZT_FrontEnd_Lobby2_Voting::RequestMapVoteFromUser();
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Voting_Local

void ZT_FrontEnd_Lobby2_Voting::AddConsoleCmdsAndVars()
{
    AddMapVoteCmds();
    // Lives until the end of this function, so it is in place while the request command is added,
    // but not for the commands added by AddMapVoteCmds above.
    Tolva_CommandConsole_Restrictions xRestrictions(1);
    Tolva_CommandConsole::AddCmd(L"Lobby.RequestMapVote", &ZT_FrontEnd_Lobby2_Voting_Local::RequestMapVoteCmd);
}
