// The map vote run by the online voting system: the call reaches the host
// and is rebuilt there by class hash with its candidates, answers 1 to 3
// count, the vote ends only after 30 s, the winner is requested, a restart
// cancels and calls again, and the "Network.Vote.Map." names answer.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zt_frontend_voting_system_test
{
using Bytes = std::vector<unsigned char>;

// Runs a map vote through the voting system inside one process. Lambdas in the link record
// outgoing messages in a global vector, and the tests pass the recorded call and hand-made answers
// to the server message handler as if they had arrived over a connection. Nothing is delivered by
// itself, so a request becomes an active vote only after HostTakesLastCall. The clock is set by
// hand, and a vote can end only when Update runs after it has moved. Levels, the random draw and
// requested maps go through the neighbours object that the fixture installs.
struct MapVoteSent
{
    unsigned short usID;
    Bytes xBody;
};
// The link's lambdas capture nothing, so what they record and the lobby they return have to live
// at namespace scope.
std::vector<MapVoteSent> g_axMapVoteSent;
Tolva_Lobby* g_pxMapVoteLobby = nullptr;
std::wstring g_wszMapVoteOutput;
void MapVoteCapture(wchar_t const* wszText) { g_wszMapVoteOutput += wszText; }

void MapVotePut(unsigned short usID, unsigned short usLength, void const* pData)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    // The bytes are copied, so a record stays readable after the sender's buffer is gone. A null
    // pointer gives an empty body whatever the length says.
    g_axMapVoteSent.push_back(MapVoteSent{usID, pucData ? Bytes(pucData, pucData + usLength) : Bytes{}});
}

// The real voting system under the map vote; the level filter, the map
// request and the draw are the test's.
struct MapVoteWorld : ZT_FrontEnd_Lobby2_Voting_Neighbours
{
    // Exactly as many levels as the vote has places, so all three must be picked and a sorted
    // comparison is enough.
    std::vector<unsigned int> xLevels = {0xA1u, 0xB2u, 0xC3u};
    std::vector<unsigned int> xRequested;
    std::vector<unsigned int> GetFilterLevels() const override { return xLevels; }
    void RequestMap(unsigned int uMap) override { xRequested.push_back(uMap); }
    // A constant draw makes the picks repeatable from run to run.
    unsigned int DrawRandom() const override { return 0; }
    // Only 0xB2 has a name. The null for the other levels is expected to come out as empty text in
    // the PopulateName2 check.
    wchar_t const* GetLevelName(unsigned int uLevel) const override { return uLevel == 0xB2u ? L"Harbour" : nullptr; }
};

class FrontEndMapVoteOnVotingSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console has to be up before AddConsoleCmdsAndVars registers names in it further
        // down.
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Timers::Test_Reset();
        Tolva_NetworkUtilities::ClearLocalPlayerIDCache();
        g_axMapVoteSent.clear();
        Tolva_MP_Voting_System::Test_Reset();
        Tolva_MP_Voting_System::Initialise();
        Tolva_MP_Voting_Link xLink;
        // Reads the global at call time, so the link can be set before MakeLobby has built the
        // lobby.
        xLink.pfnGetLobby = [] { return g_pxMapVoteLobby; };
        // The same process plays the caller and the host, which lets one test send the call and
        // then receive it.
        xLink.pfnIsHost = [] { return true; };
        xLink.pfnIsDedicatedHost = [] { return false; };
        xLink.pfnSendToHost = [](unsigned short usID, unsigned short usLength, void const* pData) {
            MapVotePut(usID, usLength, pData);
            return true;
        };
        xLink.pfnSendToAll = [](unsigned short usID, unsigned short usLength, void const* pData) { MapVotePut(usID, usLength, pData); };
        xLink.pfnSendToConnection = [](Tolva_ReliableConnectionID, unsigned short usID, unsigned short usLength, void const* pData) {
            MapVotePut(usID, usLength, pData);
        };
        Tolva_MP_Voting_System::SetLink(&xLink);
        ZT_FrontEnd_Lobby2_Voting_Neighbours::Set(&m_xWorld);
        ZT_FrontEnd_Lobby2_Voting::AddConsoleCmdsAndVars();
        // The vote starts at 100 s, which puts its 30 s limit at 130 s.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(100.0f);
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1000);
        MakeLobby(4);
    }
    void TearDown() override
    {
        // The voting system shuts down while its link and lobby still exist. The global pointer is
        // cleared before the lobby is deleted, so the link cannot hand out a dangling lobby.
        Tolva_MP_Voting_System::Shutdown();
        Tolva_MP_Voting_System::SetLink(nullptr);
        ZT_FrontEnd_Lobby2_Voting_Neighbours::Set(nullptr);
        g_pxMapVoteLobby = nullptr;
        delete m_pxLobby;
        Tolva_CommandConsole::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    // Player 0 is this machine's (connection 1); the others on 2 up.
    void MakeLobby(unsigned int uPlayers)
    {
        m_pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        m_pxLobby->PostCreate();
        for (unsigned int u = 0; u < uPlayers; ++u)
        {
            Tolva_Lobby_PlayerData xData;
            xData.uConnectionID = u + 1;
            // With four players the first ID bytes are 7, 2, 3 and 4, so no two players share an
            // ID.
            if (u == 0)
                xData.aucPlayerID[0] = xData.aucPlayerID[1] = xData.aucPlayerID[2] = 7;
            else
                xData.aucPlayerID[0] = static_cast<unsigned char>(u + 1);
            std::swprintf(xData.awcName, 33, L"P%u", u + 1);
            // A failed assertion leaves only this helper, before the global is set. The lobby is
            // already held by m_pxLobby, so TearDown still deletes it.
            ASSERT_NE(m_pxLobby->AddPlayer(xData), nullptr);
        }
        g_pxMapVoteLobby = m_pxLobby;
    }
    // The local call handed to the host as it arrived on connection 1.
    static void HostTakesLastCall()
    {
        // Searching from the back finds the newest call even when other messages, or an earlier
        // call, were recorded before it.
        auto const itCall = std::find_if(g_axMapVoteSent.rbegin(), g_axMapVoteSent.rend(), [](MapVoteSent const& x) { return x.usID == 17; });
        ASSERT_NE(itCall, g_axMapVoteSent.rend());
        Tolva_MP_Voting_System::ServerMessageHandler(17, static_cast<unsigned short>(itCall->xBody.size()), itCall->xBody.data(), 1);
    }
    static void Answer(unsigned int uConnection, unsigned int uAnswer)
    {
        // The answer must carry the ID of the running vote, so this helper works only while a map
        // vote is active on the host.
        Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(ZT_MP_Vote_Descriptor_Map::kuCategory);
        ASSERT_NE(pxVote, nullptr);
        // Five bytes: the answer number in the first four, in the machine's own byte order, then
        // the vote ID.
        unsigned char aucMsg[5];
        std::memcpy(aucMsg, &uAnswer, 4);
        aucMsg[4] = pxVote->GetVoteID();
        Tolva_MP_Voting_System::ServerMessageHandler(20, 5, aucMsg, uConnection);
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_wszMapVoteOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, nullptr, &MapVoteCapture)) << wszLine;
        return g_wszMapVoteOutput;
    }
    Tolva_TestLoopbackUtilities m_xUtilities;
    Tolva_TestLobby* m_pxLobby = nullptr;
    MapVoteWorld m_xWorld;
};

TEST_F(FrontEndMapVoteOnVotingSystem, CallReachesTheHostCountsAfterThirtySecondsAndRequestsTheWinner)
{
    EXPECT_EQ(Run(L"Network.Vote.Map.PopulateName1"), L"") << "no vote";
    ZT_FrontEnd_Lobby2_Voting::RequestMapVote();
    HostTakesLastCall();
    ZT_MP_Vote_Descriptor_Map const* const pxVote = m_xWorld.GetActiveMapVote();
    ASSERT_NE(pxVote, nullptr) << "rebuilt on the host by its class hash";
    // The order of the candidates is kept here because answers refer to places, while the
    // comparison with the filter below uses a sorted copy.
    std::vector<unsigned int> xCandidates = {pxVote->GetMapOption(0), pxVote->GetMapOption(1), pxVote->GetMapOption(2)};
    std::vector<unsigned int> xSorted = xCandidates;
    std::sort(xSorted.begin(), xSorted.end());
    EXPECT_EQ(xSorted, m_xWorld.xLevels);

    // The vote is active by now, so this request must send nothing and the count of call messages
    // stays at 1.
    ZT_FrontEnd_Lobby2_Voting::RequestMapVote();
    EXPECT_EQ(std::count_if(g_axMapVoteSent.begin(), g_axMapVoteSent.end(), [](MapVoteSent const& x) { return x.usID == 17; }), 1)
        << "one map vote at a time";

    // Votes 2, 3, 3, 2: candidate 2. Every player answered, yet the vote runs on.
    for (unsigned int u = 0; u < 4; ++u)
        Answer(u + 1, u == 0 || u == 3 ? 2u : 3u);
    // 100 + 30 = 130 exactly. The limit has to be passed, not just reached, before Update closes
    // the vote.
    Tolva_TimersTestAccess::SetLocalUnscaledTime(130.0f);
    Tolva_MP_Voting_System::Update();
    EXPECT_TRUE(m_xWorld.xRequested.empty()) << "30 s exactly: still open";
    EXPECT_EQ(Run(L"Network.Vote.Map.IsResultIndex 2"), L"0");
    Tolva_TimersTestAccess::SetLocalUnscaledTime(130.5f);
    Tolva_MP_Voting_System::Update();
    // Two votes each for 2 and 3 is a tie that goes to the lower number. Answers count from 1, so
    // candidate 2 is xCandidates[1].
    EXPECT_EQ(m_xWorld.xRequested, (std::vector<unsigned int>{xCandidates[1]}));

    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszPrinted;
    };
    // Which level landed in second place depends on the pick, so the expected name is worked out
    // from the candidate itself.
    std::wstring const xNameOfTwo = xCandidates[1] == 0xB2u ? L"Harbour" : L"";
    // The result index counts from 1. Zero, a number past the third candidate and a word that is
    // no number all print 0 instead of failing the command.
    Case const axCases[] = {
        {L"Network.Vote.Map.IsResultIndex 2", L"1"}, {L"Network.Vote.Map.IsResultIndex 1", L"0"},
        {L"Network.Vote.Map.IsResultIndex 0", L"0"}, {L"Network.Vote.Map.IsResultIndex 4", L"0"},
        {L"Network.Vote.Map.IsResultIndex x", L"0"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(rxCase.wszLine), rxCase.wszPrinted) << rxCase.wszLine;
    EXPECT_EQ(Run(L"Network.Vote.Map.PopulateName2"), xNameOfTwo);
}

TEST_F(FrontEndMapVoteOnVotingSystem, RestartCancelsTheActiveVoteAndCallsAgain)
{
    ZT_FrontEnd_Lobby2_Voting::RestartActiveMapVote();
    EXPECT_TRUE(g_axMapVoteSent.empty()) << "no active vote: nothing";
    ZT_FrontEnd_Lobby2_Voting::RequestMapVote();
    HostTakesLastCall();
    ASSERT_TRUE(m_xWorld.IsMapVoteActive());
    // Drops the first call, so the positions checked below belong to the restart's own messages.
    g_axMapVoteSent.clear();
    ZT_FrontEnd_Lobby2_Voting::RestartActiveMapVote();
    // At least two, because the cancel must come first and the call last, while other messages may
    // lie between them.
    ASSERT_GE(g_axMapVoteSent.size(), 2u);
    EXPECT_EQ(g_axMapVoteSent[0].usID, 23) << "cancelled for everybody";
    EXPECT_EQ(g_axMapVoteSent.back().usID, 17) << "and called again";
    // The new call has only been sent. No vote is active until the host takes it on the next line.
    EXPECT_FALSE(m_xWorld.IsMapVoteActive());
    HostTakesLastCall();
    EXPECT_TRUE(m_xWorld.IsMapVoteActive());
}
} // namespace zt_frontend_voting_system_test
