// The map vote: candidates from the mode's level filter, counting, the
// payload a peer sends and the map the result requests.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zt_frontend_voting_test
{
using Vote = ZT_MP_Vote_Descriptor_Map;

// Checks the map vote's own rules with no lobby, network or voting system behind it. The
// neighbours object is a recorder: tests set its levels, draw and flags, then read back the votes
// called and the maps requested. The fixture installs it before a test and removes it afterwards,
// since the code under test reaches it through one shared pointer. A recorded vote does not become
// active by itself; a test sets bActive when it wants one running.
struct VotingWorld : ZT_FrontEnd_Lobby2_Voting_Neighbours
{
    std::vector<unsigned int> xLevels;
    bool bActive = false;
    std::vector<Vote> xCalled;
    std::vector<unsigned int> xRequested;
    mutable unsigned int uDraw = 0;

    std::vector<unsigned int> GetFilterLevels() const override { return xLevels; }
    bool IsMapVoteActive() const override { return bActive; }
    void CallVote(Vote const& rxVote) override { xCalled.push_back(rxVote); }
    void RequestMap(unsigned int uMap) override { xRequested.push_back(uMap); }
    unsigned int DrawRandom() const override { return uDraw; }
    bool bPreGame = false;
    int iStarted = 0;
    bool IsLobbyInPreGame() const override { return bPreGame; }
    void OnMapVoteStarted() override { ++iStarted; }
};

class FrontEndVoting : public ::testing::Test
{
protected:
    void SetUp() override { ZT_FrontEnd_Lobby2_Voting_Neighbours::Set(&m_xWorld); }
    void TearDown() override { ZT_FrontEnd_Lobby2_Voting_Neighbours::Set(nullptr); }
    VotingWorld m_xWorld;
};

std::vector<ZT_MP_Vote_Record> Records(std::vector<unsigned int> const& rxVotes)
{
    std::vector<ZT_MP_Vote_Record> xRecords;
    for (unsigned int u : rxVotes)
        xRecords.push_back(ZT_MP_Vote_Record{u});
    return xRecords;
}

TEST_F(FrontEndVoting, CountsWithTiesToTheLowerCandidate)
{
    // In {2, 3, 3, 2} both have two votes and the lower number wins. Values outside 1 to 3 are
    // ignored: in the last case three zeros do not outvote the two votes for 3.
    struct Case
    {
        std::vector<unsigned int> xVotes;
        unsigned int uWinner;
    } const axCases[] = {{{2, 3, 3, 2}, 2}, {{3}, 3}, {{0, 7, 9}, 1}, {{1, 2, 3}, 1}, {{3, 3, 2, 0, 0, 0}, 3}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Vote::CountWinner(Records(rxCase.xVotes)), rxCase.uWinner);
    // Nobody voted: the draw, halved, picks the candidate.
    unsigned int const auDraws[][2] = {{0, 1}, {2, 2}, {4, 3}, {6, 1}};
    // Halving the draws gives 0, 1, 2 and 3. The first three select candidates 1, 2 and 3, and the
    // last wraps round to 1.
    for (auto const& rauDraw : auDraws)
    {
        m_xWorld.uDraw = rauDraw[0];
        EXPECT_EQ(Vote::CountWinner({}), rauDraw[1]) << rauDraw[0];
    }
}

TEST_F(FrontEndVoting, CandidatesComeFromTheFilterWithoutRepeats)
{
    // Two levels for three places: both must appear once, and the third place stays 0 rather than
    // repeating a level.
    m_xWorld.xLevels = {0xA1u, 0xB2u};
    ZT_FrontEnd_Lobby2_Voting::RequestMapVote();
    ASSERT_EQ(m_xWorld.xCalled.size(), 1u);
    Vote const& rxVote = m_xWorld.xCalled[0];
    // The order of the picks is left open, so they are sorted before the comparison.
    std::vector<unsigned int> xPicked = {rxVote.GetMapOption(0), rxVote.GetMapOption(1)};
    std::sort(xPicked.begin(), xPicked.end());
    EXPECT_EQ(xPicked, m_xWorld.xLevels);
    EXPECT_EQ(rxVote.GetMapOption(2), 0u); // two maps: no third candidate
    m_xWorld.uDraw = 4;                    // nobody voted: candidate 3, no map
    // 4 halved is 2, which selects candidate 3. Its map is 0, so the result is 0 and not one of
    // the two real maps.
    EXPECT_EQ(rxVote.CountVotes({}), 0u);
    // With a vote marked active the next request must be dropped, leaving the single recorded
    // call.
    m_xWorld.bActive = true;
    ZT_FrontEnd_Lobby2_Voting::RequestMapVote();
    EXPECT_EQ(m_xWorld.xCalled.size(), 1u);
}

TEST_F(FrontEndVoting, PeerPayloadIsCheckedBeforeUse)
{
    Vote xVote;
    xVote.SetMapOption(0xA1u, 0);
    xVote.SetMapOption(0xB2u, 1);
    xVote.SetMapOption(0xC3u, 2);
    // Three map hashes of four bytes, low byte first, so the third begins at byte 8. Eleven bytes
    // are one short, and both writing and reading refuse them.
    unsigned char aucBytes[12] = {};
    ASSERT_TRUE(xVote.WritePayload(aucBytes, sizeof(aucBytes)));
    EXPECT_EQ(aucBytes[0], 0xA1u);
    EXPECT_EQ(aucBytes[8], 0xC3u);
    EXPECT_FALSE(xVote.WritePayload(aucBytes, std::size_t{11}));
    Vote xRead;
    EXPECT_FALSE(xRead.ReadPayload(aucBytes, std::size_t{11}));
    // A refused payload leaves the vote's options as they were, here still 0.
    EXPECT_EQ(xRead.GetMapOption(0), 0u);
    ASSERT_TRUE(xRead.ReadPayload(aucBytes, sizeof(aucBytes)));
    EXPECT_EQ(xRead.GetMapOption(1), 0xB2u);

    // Only levels of the mode's filter (or no map) are requested.
    m_xWorld.xLevels = {0xA1u, 0xB2u};
    // 0xC3 was an option in the payload but is not in the filter, so its request is dropped. 0xB2
    // passes the filter, and 0 passes as no map.
    xRead.OnVoteFinished(0xC3u);
    xRead.OnVoteFinished(0xB2u);
    xRead.OnVoteFinished(0);
    EXPECT_EQ(m_xWorld.xRequested, (std::vector<unsigned int>{0xB2u, 0}));
}
TEST_F(FrontEndVoting, UserRequestsNeedAPreGameLobby)
{
    m_xWorld.xLevels = {0xA1u};
    ZT_FrontEnd_Lobby2_Voting::RequestMapVoteFromUser();
    EXPECT_TRUE(m_xWorld.xCalled.empty());
    // Being in pre-game is not enough while a vote runs. The call goes out only once bActive is
    // false again.
    m_xWorld.bPreGame = true;
    m_xWorld.bActive = true;
    ZT_FrontEnd_Lobby2_Voting::RequestMapVoteFromUser(); // one already runs
    EXPECT_TRUE(m_xWorld.xCalled.empty());
    m_xWorld.bActive = false;
    ZT_FrontEnd_Lobby2_Voting::RequestMapVoteFromUser();
    ASSERT_EQ(m_xWorld.xCalled.size(), 1u);
    EXPECT_EQ(m_xWorld.xCalled[0].GetMapOption(0), 0xA1u);
    EXPECT_EQ(m_xWorld.iStarted, 0); // the dropped vote is not active
}
} // namespace zt_frontend_voting_test
