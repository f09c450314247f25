// The voting system over a recording lobby link: a lobby of test players,
// a host or client flag, and every message the system sends. The clocks are
// set by the tests.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_mp_voting_test
{
using Bytes = std::vector<unsigned char>;

// One message as the system handed it to the link. The body is a copy, so a test may read it, or
// feed it back to a handler, after the sender's buffer is gone.
struct Sent
{
    int iTo;   // -1 the host, -2 everybody, else the connection
    unsigned short usID;
    Bytes xBody;
};

// A fake lobby link. Its functions are lambdas without captures, so the lobby, the host flags and
// the records they use have to be static, and they outlive a single test unless the fixture clears
// them.
struct Recorder
{
    static inline Tolva_Lobby* s_pxLobby = nullptr;
    static inline bool s_bHost = true;
    static inline bool s_bDedicated = false;
    static inline std::vector<Sent> s_axSent;
    static inline std::vector<unsigned int> s_auRemoved;
    // Holds two kinds of entry. A removed player adds the plain reason and leaving the lobby adds
    // 100 plus the reason, so 104 means that this machine left with reason 4.
    static inline std::vector<int> s_aiLeft;
    static inline unsigned int s_uRejected = 0;

    // A null body is recorded as empty whatever length came with it, so messages without data can
    // be recorded too.
    static void Put(int iTo, unsigned short usID, unsigned short usLength, void const* pData)
    {
        unsigned char const* pucData = static_cast<unsigned char const*>(pData);
        s_axSent.push_back(Sent{iTo, usID, pucData ? Bytes(pucData, pucData + usLength) : Bytes{}});
    }
    static Tolva_MP_Voting_Link Make()
    {
        Tolva_MP_Voting_Link xLink;
        xLink.pfnGetLobby = [] { return s_pxLobby; };
        xLink.pfnIsHost = [] { return s_bHost; };
        xLink.pfnIsDedicatedHost = [] { return s_bDedicated; };
        // Reports success each time, so the system sees the call or answer as sent.
        xLink.pfnSendToHost = [](unsigned short usID, unsigned short usLength, void const* pData) {
            Put(-1, usID, usLength, pData);
            return true;
        };
        xLink.pfnSendToAll = [](unsigned short usID, unsigned short usLength, void const* pData) {
            Put(-2, usID, usLength, pData);
        };
        xLink.pfnSendToConnection = [](Tolva_ReliableConnectionID uTo, unsigned short usID, unsigned short usLength,
                                       void const* pData) { Put(static_cast<int>(uTo), usID, usLength, pData); };
        xLink.pfnRemovePlayer = [](Tolva_Lobby_Player* pxPlayer, int iReason) {
            s_auRemoved.push_back(pxPlayer->GetConnectionID());
            s_aiLeft.push_back(iReason);
        };
        xLink.pfnLeaveLobby = [](int iReason) { s_aiLeft.push_back(100 + iReason); };
        return xLink;
    }
    // Returns copies in the order of sending, which stay valid when the test clears the record or
    // more messages arrive.
    static std::vector<Sent> Of(unsigned short usID)
    {
        std::vector<Sent> axOut;
        for (Sent const& rxSent : s_axSent)
            if (rxSent.usID == usID)
                axOut.push_back(rxSent);
        return axOut;
    }
};

// A vote kind with the default rules; its duration and revote time are set by tests.
class Tolva_TestVote : public Tolva_MP_VoteDescriptor
{
public:
    static constexpr unsigned int kuHash = Tolva_GetHashID("Tolva_TestVote");
    unsigned int GetClassHash() const override { return kuHash; }
    // Has to be the hash of the same word that SetUp gives to AddConsoleCmdsAndVarsForCategory, or
    // the Network.Vote.Test commands would look at another category than these votes.
    unsigned int GetCategory() const override { return Tolva_GetHashID("Test"); }
    wchar_t const* GetVoteTypeString() const override { return L"Plain"; }
    // Appends instead of overwriting, so a test can tell one finish from two.
    void OnVoteFinished(unsigned int uResult) override { s_auResults.push_back(uResult); }
    float GetVoteDuration() const override { return s_fDuration; }
    float GetMinRevoteTime() const override { return s_fRevote; }
    // Static, as are the two times below, because the host side gets only bytes with a class hash
    // and finishes a descriptor of its own making, not the object in the test.
    static inline std::vector<unsigned int> s_auResults;
    static inline float s_fDuration = 22.0f;
    static inline float s_fRevote = 0.0f;
};
// Registers the kind under its hash while statics are initialised, before a test runs. Without it
// the host would refuse calls for this kind as an unregistered class.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_TestVote, Tolva_MP_VoteDescriptor>
    g_xTestVoteFunctor(Tolva_MP_VoteDescriptor::GetClassFactory(), Tolva_TestVote::kuHash);

unsigned int const kuTest = Tolva_GetHashID("Test");
std::wstring g_wszOutput;
// Appends, so output that a command prints in several pieces ends up as one string.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class Tolva_MP_Voting_Test : public ::testing::Test
{
protected:
    // Statics survive from one test to the next, so the records, flags and vote settings are put
    // back first. The system is then reset and initialised before it gets its commands, link and
    // callback.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Timers::Test_Reset();
        Tolva_NetworkUtilities::ClearLocalPlayerIDCache();
        Recorder::s_axSent.clear();
        Recorder::s_auRemoved.clear();
        Recorder::s_aiLeft.clear();
        Recorder::s_uRejected = 0;
        Recorder::s_bHost = true;
        Recorder::s_bDedicated = false;
        Tolva_TestVote::s_auResults.clear();
        Tolva_TestVote::s_fDuration = 22.0f;
        Tolva_TestVote::s_fRevote = 0.0f;
        Tolva_MP_Voting_System::Test_Reset();
        Tolva_MP_Voting_System::Initialise();
        Tolva_MP_Voting_System::AddConsoleCmdsAndVars();
        Tolva_MP_Voting_System::AddConsoleCmdsAndVarsForCategory(L"Test");
        Tolva_MP_Voting_Link const xLink = Recorder::Make();
        Tolva_MP_Voting_System::SetLink(&xLink);
        Tolva_MP_Voting_System::SetVoteRejectedCallback([] { ++Recorder::s_uRejected; });
        // Two clocks are in play: vote durations run on the unscaled time in seconds, from 100.0,
        // and the revote stamps on the milliseconds since start, from 1000. A test can move one
        // without the other.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(100.0f);
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1000);
    }
    // The system shuts down while the link and the lobby still exist. The recorder's lobby pointer
    // is cleared before the delete, so the link can't hand out a freed lobby. A null lobby is fine
    // to delete.
    void TearDown() override
    {
        Tolva_MP_Voting_System::Shutdown();
        Tolva_MP_Voting_System::SetVoteRejectedCallback(nullptr);
        Tolva_MP_Voting_System::SetLink(nullptr);
        Recorder::s_pxLobby = nullptr;
        delete m_pxLobby;
        Tolva_Timers::Test_Reset();
    }

    // Player 0 is this machine's ("Host", connection 1); the others are
    // "P2"... on connections 2 up, with identifiers equal to their connection.
    void MakeLobby(unsigned int uPlayers)
    {
        m_pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        m_pxLobby->PostCreate();
        // With u = 1 the player gets connection 2, first identifier byte 2 and the name "P2".
        // Player 0 breaks the pattern with connection 1 and identifier 7, 7, 7, so identifier and
        // connection can't be confused for the local player.
        for (unsigned int u = 0; u < uPlayers; ++u)
        {
            Tolva_Lobby_PlayerData xData;
            xData.uConnectionID = u + 1;
            if (u == 0)
            {
                xData.aucPlayerID[0] = xData.aucPlayerID[1] = xData.aucPlayerID[2] = 7;
                std::wcscpy(xData.awcName, L"Host");
            }
            else
            {
                xData.aucPlayerID[0] = static_cast<unsigned char>(u + 1);
                std::swprintf(xData.awcName, 33, L"P%u", u + 1);
            }
            ASSERT_NE(m_pxLobby->AddPlayer(xData), nullptr);
        }
        // An ASSERT in a helper ends the helper only, not the test that called it. The link gets
        // the lobby after this check, once its players are in.
        ASSERT_NE(m_pxLobby->GetLocalPlayer(), nullptr);
        Recorder::s_pxLobby = m_pxLobby;
    }
    static Bytes CallFrom(unsigned int uPlayerConnection, Tolva_MP_VoteDescriptor const& rxDescriptor)
    {
        // The 37 bytes as the tests rely on them: payload at 0 to 15, class hash from 16, caller
        // identifier from 20 and vote identifier at 36.
        Tolva_CallVote_Msg xMsg;
        xMsg.uClassHash = rxDescriptor.GetClassHash();
        // Must match the identifiers given out in MakeLobby, since the host compares the caller
        // named in the message with the player on the connection.
        if (uPlayerConnection == 1)
            xMsg.aucCallerID[0] = xMsg.aucCallerID[1] = xMsg.aucCallerID[2] = 7;
        else
            xMsg.aucCallerID[0] = static_cast<unsigned char>(uPlayerConnection);
        rxDescriptor.WritePayload(xMsg.aucPayload, 16);
        Bytes xBytes(37);
        unsigned char aucBytes[37];
        xMsg.Write(aucBytes);
        std::memcpy(xBytes.data(), aucBytes, 37);
        return xBytes;
    }
    // The host opens a vote called on the connection; its identifier.
    unsigned char HostOpens(Tolva_MP_VoteDescriptor const& rxDescriptor, unsigned int uConnection = 2)
    {
        // The caller's identifier and the connection agree here, so the call isn't refused as made
        // in another's name.
        Bytes const xCall = CallFrom(uConnection, rxDescriptor);
        Tolva_MP_Voting_System::ServerMessageHandler(17, 37, xCall.data(), uConnection);
        std::vector<Sent> const axOpen = Recorder::Of(19);
        // Counts the whole record, so a test that opens a second vote has to clear s_axSent first.
        // It is an EXPECT because an ASSERT can't be used in a function that returns a value; 0
        // stands for no vote, as real identifiers start at 1.
        EXPECT_EQ(axOpen.size(), 1u);
        return axOpen.empty() ? 0 : axOpen.back().xBody[36];
    }
    static void Answer(unsigned int uConnection, unsigned int uAnswer, unsigned char ucVoteID)
    {
        // Four bytes of answer, then the vote identifier. The voter isn't in the message: the host
        // takes it from the connection that the message came in on.
        unsigned char aucMsg[5];
        std::memcpy(aucMsg, &uAnswer, 4);
        aucMsg[4] = ucVoteID;
        Tolva_MP_Voting_System::ServerMessageHandler(20, 5, aucMsg, uConnection);
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        // Cleared before the command, so the result holds this command's output alone.
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }

    Tolva_TestLoopbackUtilities m_xUtilities;
    // Owned by the fixture: TearDown deletes it, and a test that needs a second lobby deletes the
    // first one itself.
    Tolva_TestLobby* m_pxLobby = nullptr;
};

TEST_F(Tolva_MP_Voting_Test, ACallGoesToTheHostWhichOpensItForEverybody)
{
    MakeLobby(4);
    Tolva_TestVote* const pxVote = new Tolva_TestVote;
    // The test's own reference keeps the descriptor alive through CallVote; after the release
    // below the test no longer touches it.
    pxVote->AddReference();
    Tolva_MP_Voting_System::CallVote(pxVote);
    pxVote->RemoveReference();
    std::vector<Sent> const axCalls = Recorder::Of(17);
    ASSERT_EQ(axCalls.size(), 1u);
    ASSERT_EQ(axCalls[0].iTo, -1);
    ASSERT_EQ(axCalls[0].xBody.size(), 37u);
    EXPECT_EQ(axCalls[0].xBody[20], 7);   // the local lobby player's identifier
    EXPECT_EQ(axCalls[0].xBody[36], 0);

    // The client's own bytes go back in as if they had reached the host on connection 1, which
    // ties the sending format to the reading one.
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, axCalls[0].xBody.data(), 1);
    Tolva_MP_ActiveVote const* const pxActive = Tolva_MP_Voting_System::GetActiveVote(kuTest);
    ASSERT_NE(pxActive, nullptr);
    EXPECT_EQ(pxActive->GetStatus(), TOLVA_MP_VOTE_STATUS_IN_PROGRESS);
    EXPECT_EQ(pxActive->GetPlayersAtStart(), 4u);
    EXPECT_STREQ(pxActive->GetCurrentVote_CallerName(), L"Host");
    EXPECT_TRUE(pxActive->CallerIsLocalPlayer());
    std::vector<Sent> const axOpen = Recorder::Of(19);
    ASSERT_EQ(axOpen.size(), 1u);
    EXPECT_EQ(axOpen[0].iTo, -2);
    EXPECT_GE(axOpen[0].xBody[36], 1);
    EXPECT_EQ(axOpen[0].xBody[36], pxActive->GetVoteID());
}

TEST_F(Tolva_MP_Voting_Test, MajorityOfRealConnectionsDecidesOnceEveryoneAnswered)
{
    unsigned int const Y = kuTolva_MP_Vote_Yes, N = kuTolva_MP_Vote_No;
    struct Case
    {
        unsigned int auConnections[4];
        unsigned int auAnswers[4];
        unsigned int uResult;
    };
    // Three yes of four pass, and two of four are a tie, which fails. In the third case the yes
    // under connection 0 is left out of the decision, so two of four remain and the vote fails as
    // well.
    Case const kaxCases[] = {
        {{1, 2, 3, 4}, {Y, Y, Y, N}, Y},
        {{1, 2, 3, 4}, {Y, Y, N, N}, N},
        {{0, 2, 3, 4}, {Y, Y, Y, N}, N},   // an answer under connection 0 does not count
    };
    MakeLobby(4);
    for (Case const& rxCase : kaxCases)
    {
        Recorder::s_axSent.clear();
        Tolva_TestVote::s_auResults.clear();
        Tolva_TestVote xVote;
        unsigned char const ucID = HostOpens(xVote);
        for (unsigned int u = 0; u < 4; ++u)
            Answer(rxCase.auConnections[u], rxCase.auAnswers[u], ucID);
        // Each accepted answer goes out again as message 21, the one under connection 0 included.
        EXPECT_EQ(Recorder::Of(21).size(), 4u);
        Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(kuTest);
        ASSERT_NE(pxVote, nullptr);
        // The tally counts records and not valid voters: it shows 3 yes in the third case although
        // the result is no.
        EXPECT_EQ(pxVote->GetCurrentVoteTally(Y),
                  static_cast<unsigned int>(std::count(rxCase.auAnswers, rxCase.auAnswers + 4, Y)));
        Tolva_TimersTestAccess::SetLocalUnscaledTime(101.0f);   // well before the 22 s
        // Only one second has gone by, so it is the four records for four players that end the
        // vote here, not the clock.
        Tolva_MP_Voting_System::Update();
        ASSERT_EQ(Tolva_TestVote::s_auResults.size(), 1u);
        EXPECT_EQ(Tolva_TestVote::s_auResults[0], rxCase.uResult);
        std::vector<Sent> const axResult = Recorder::Of(22);
        ASSERT_EQ(axResult.size(), 1u);
        unsigned int uSent = 0;
        std::memcpy(&uSent, axResult[0].xBody.data(), 4);
        EXPECT_EQ(uSent, rxCase.uResult);
        // Eight seconds after finishing the vote goes.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(109.5f);
        // The vote finished at 101.0, so 8.5 seconds have passed. It has to be gone before the
        // next case, which would otherwise find the category busy.
        Tolva_MP_Voting_System::Update();
        EXPECT_FALSE(Tolva_MP_Voting_System::HasActiveVote(kuTest));
        // Set back so that the next vote also opens at 100.0 and the times above mean the same
        // again.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(100.0f);
    }
}

TEST_F(Tolva_MP_Voting_Test, AVoteRunsItsDurationAndALeaverLowersTheCount)
{
    MakeLobby(4);
    Tolva_TestVote xVote;
    unsigned char const ucID = HostOpens(xVote);
    Answer(2, kuTolva_MP_Vote_Yes, ucID);
    Answer(4, kuTolva_MP_Vote_Yes, ucID);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(122.0f);   // exactly the duration: still open
    Tolva_MP_Voting_System::Update();
    EXPECT_TRUE(Tolva_TestVote::s_auResults.empty());

    // Player 4 leaves: its answer goes and three answers are needed.
    Tolva_MP_Voting_System::Callback_LobbyEvent(TOLVA_LOBBY_EVENT_PLAYER_REMOVING, m_pxLobby->FindPlayerByID(4), nullptr);
    // The event is sent by hand and the lobby object still holds four players, so the drop from 4
    // to 3 comes from the event alone. Of the two answers, player 4's is removed.
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(kuTest);
    EXPECT_EQ(pxVote->GetPlayersAtStart(), 3u);
    EXPECT_EQ(pxVote->GetRecords().Size(), 1u);
    Answer(3, kuTolva_MP_Vote_Yes, ucID);
    // Two answers of three are in and the time is still exactly 122.0, so neither way of ending a
    // vote applies yet.
    Tolva_MP_Voting_System::Update();
    EXPECT_TRUE(Tolva_TestVote::s_auResults.empty());
    Tolva_TimersTestAccess::SetLocalUnscaledTime(122.1f);
    Tolva_MP_Voting_System::Update();
    ASSERT_EQ(Tolva_TestVote::s_auResults.size(), 1u);
    // The leaver decides this: two yes of the original four would have been a tie and a no.
    EXPECT_EQ(Tolva_TestVote::s_auResults[0], kuTolva_MP_Vote_Yes);   // 2 of 3
}

TEST_F(Tolva_MP_Voting_Test, ABusyCategoryRefusesASecondCallWithoutTouchingItsStamp)
{
    MakeLobby(4);
    Tolva_TestVote::s_fRevote = 30.0f;
    Tolva_TestVote xVote;
    // Holds a reference for the life of this stack object, so that no release by the system can
    // bring its count to zero.
    xVote.AddReference();
    Tolva_MP_Voting_System::CallVote(&xVote);
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, Recorder::Of(17)[0].xBody.data(), 1);
    ASSERT_TRUE(Tolva_MP_Voting_System::HasActiveVote(kuTest));
    auto const* const pxStamp = Tolva_MP_Voting_System::FindStamp(kuTest, xVote.GetVoteTypeHash());
    ASSERT_NE(pxStamp, nullptr);
    // The call was made at 1000 ms and the revote time is 30 s: 1000 + 30000 = 31000.
    EXPECT_EQ(pxStamp->uNextAllowedMs, 31000u);

    Tolva_TimersTestAccess::SetMilliSecondsSinceStart(40000);   // past the revote time
    // At 40000 ms the stamp no longer blocks the call, which leaves the busy category as the
    // reason for refusing it.
    Tolva_MP_Voting_System::CallVote(&xVote);
    EXPECT_EQ(Recorder::s_uRejected, 1u);
    EXPECT_EQ(Recorder::Of(17).size(), 1u);
    // A refused call must not start the revote time again, or a player could be locked out by
    // calls that never opened a vote.
    EXPECT_EQ(pxStamp->uCallTimeMs, 1000u);
    // The host refuses a busy category too: message 18 to the caller.
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, CallFrom(3, xVote).data(), 3);
    ASSERT_EQ(Recorder::Of(18).size(), 1u);
    EXPECT_EQ(Recorder::Of(18)[0].iTo, 3);
    // Message 18 on the caller runs the rejected callback.
    Tolva_MP_Voting_System::ClientMessageHandler(18, 0, nullptr, 0);
    // One from the local refusal above and one from message 18, which carries no body.
    EXPECT_EQ(Recorder::s_uRejected, 2u);
}

TEST_F(Tolva_MP_Voting_Test, TheHostRefusesCallsInAnotherPlayersNameAndDamagedMessages)
{
    MakeLobby(4);
    Tolva_TestVote xVote;
    Bytes xCall = CallFrom(3, xVote);
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, xCall.data(), 2);   // player 3's name on player 2's line
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, xCall.data(), 9);   // no lobby player
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, xCall.data(), 0);   // not a dedicated host
    Tolva_MP_Voting_System::ServerMessageHandler(17, 36, xCall.data(), 3);   // short
    EXPECT_FALSE(Tolva_MP_Voting_System::HasActiveVote(kuTest));
    // Four bad calls bring two refusals over the link and one run of the local callback, so at
    // least one of them passes without any reply.
    EXPECT_EQ(Recorder::Of(18).size(), 2u);
    EXPECT_EQ(Recorder::s_uRejected, 1u);
    // An unregistered class hash is refused.
    xCall[16] ^= 0x5A;
    // Byte 16 belongs to the class hash. Length, caller and connection are right this time, so the
    // hash alone causes the refusal.
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, xCall.data(), 3);
    EXPECT_EQ(Recorder::Of(18).size(), 3u);

    // The refused calls sent no message 19, so the single one that HostOpens expects is this
    // vote's.
    unsigned char const ucID = HostOpens(xVote, 3);
    Recorder::s_axSent.clear();
    unsigned int const uYes = kuTolva_MP_Vote_Yes;
    // Nine bytes, so that the too long message below can be read in full; a proper answer has
    // five.
    unsigned char aucAnswer[9] = {};
    std::memcpy(aucAnswer, &uYes, 4);
    aucAnswer[4] = static_cast<unsigned char>(ucID + 1);   // no such vote
    Tolva_MP_Voting_System::ServerMessageHandler(20, 5, aucAnswer, 2);
    // From here the vote identifier is right, and only the lengths 4 and 9 are wrong.
    aucAnswer[4] = ucID;
    Tolva_MP_Voting_System::ServerMessageHandler(20, 4, aucAnswer, 2);
    Tolva_MP_Voting_System::ServerMessageHandler(20, 9, aucAnswer, 2);
    EXPECT_EQ(Tolva_MP_Voting_System::GetActiveVote(kuTest)->GetRecords().Size(), 0u);
    // Bad answers are dropped in silence: nothing is passed on to the others and nothing goes back
    // to the sender.
    EXPECT_TRUE(Recorder::s_axSent.empty());
}

TEST_F(Tolva_MP_Voting_Test, AClientSendsAtMostOneAnswerASecondAndFollowsTheHost)
{
    MakeLobby(4);
    Recorder::s_bHost = false;
    Tolva_TestVote xVote;
    Bytes xOpen = CallFrom(2, xVote);
    // Plays the host's part: the opening message is the call with the vote identifier filled in,
    // and the client has to take over that number.
    xOpen[36] = 42;
    Tolva_MP_Voting_System::ClientMessageHandler(19, 37, xOpen.data(), 0);
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(kuTest);
    ASSERT_NE(pxVote, nullptr);
    EXPECT_EQ(pxVote->GetVoteID(), 42);
    EXPECT_STREQ(pxVote->GetCurrentVote_CallerName(), L"P2");

    // The answer at 100.0 may go at once. Those at 100.3 and 100.6 fall in the same second and
    // wait, and at 101.0 only the newest of them, the no, is sent.
    Tolva_MP_Voting_System::CastVote(kuTest, kuTolva_MP_Vote_No);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(100.3f);
    Tolva_MP_Voting_System::CastVote(kuTest, kuTolva_MP_Vote_Yes);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(100.6f);
    Tolva_MP_Voting_System::CastVoteString(kuTest, L"no");
    Tolva_MP_Voting_System::Update();
    EXPECT_EQ(Recorder::Of(20).size(), 1u);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(101.0f);
    Tolva_MP_Voting_System::Update();
    std::vector<Sent> const axAnswers = Recorder::Of(20);
    ASSERT_EQ(axAnswers.size(), 2u);
    unsigned int uLast = 0;
    std::memcpy(&uLast, axAnswers[1].xBody.data(), 4);
    // Also shows that the word "no" given to CastVoteString becomes the same value as the
    // constant.
    EXPECT_EQ(uLast, kuTolva_MP_Vote_No);
    EXPECT_EQ(axAnswers[1].xBody[4], 42);
    EXPECT_EQ(Run(L"Network.Vote.Test.IsClientVoteHash no"), L"1");

    // The host's record of another player, then its result.
    unsigned char aucRecord[9] = {};
    // Message 21 is an answer with the voter's connection added: four bytes of answer, the vote
    // identifier, four bytes of connection.
    unsigned int const uYes = kuTolva_MP_Vote_Yes, uVoter = 3;
    std::memcpy(aucRecord, &uYes, 4);
    aucRecord[4] = 42;
    std::memcpy(aucRecord + 5, &uVoter, 4);
    Tolva_MP_Voting_System::ClientMessageHandler(21, 9, aucRecord, 0);
    EXPECT_EQ(pxVote->GetCurrentVoteTally(kuTolva_MP_Vote_Yes), 1u);
    EXPECT_EQ(pxVote->GetRecords()[0].uConnectionID, 3u);
    aucRecord[4] = 41;
    // Only the first five bytes of the record are passed, which have the layout of a result: the
    // value, then the vote identifier.
    Tolva_MP_Voting_System::ClientMessageHandler(22, 5, aucRecord, 0);   // another vote's result
    EXPECT_EQ(pxVote->GetStatus(), TOLVA_MP_VOTE_STATUS_IN_PROGRESS);
    aucRecord[4] = 42;
    Tolva_MP_Voting_System::ClientMessageHandler(22, 5, aucRecord, 0);
    EXPECT_EQ(pxVote->GetStatus(), TOLVA_MP_VOTE_STATUS_FINISHED);
    // The client knows of a single yes among four players, too few to pass, and still shows yes:
    // it takes the host's result and doesn't count for itself.
    EXPECT_EQ(Run(L"Network.Vote.Test.IsVoteResultHash yes"), L"1");

    unsigned int uCategory = kuTest;
    // Message 23 names the category and not the vote. It drops the vote at once, without the eight
    // seconds that a finished one stays.
    Tolva_MP_Voting_System::ClientMessageHandler(23, 4, &uCategory, 0);
    EXPECT_FALSE(Tolva_MP_Voting_System::HasActiveVote(kuTest));
}

TEST_F(Tolva_MP_Voting_Test, CategoryCommandsPrintTimesAndTallies)
{
    MakeLobby(4);
    Tolva_MP_Voting_System::AddConsoleCmdsAndVarsForCategory(L"Test");   // registered once
    EXPECT_EQ(Run(L"Network.Vote.Test.PrintTimeRemaining"), L"00:00");
    EXPECT_EQ(Run(L"Network.Vote.Test.GetVoteTally 1"), L"0");
    // One decimal is the answer when this kind has no stamp yet; with a stamp there are two, as in
    // the "0.00" below.
    EXPECT_EQ(Run(L"Network.Vote.Test.GetTimeUntilNextVoteParametric Plain"), L"0.0");
    // A kind without revote time: its stamp spans nothing and is over at once.
    Tolva_TestVote xFree;
    xFree.AddReference();
    // The call is recorded but never handed to the host, so it leaves a stamp and no active vote,
    // and HostOpens below finds the category free.
    Tolva_MP_Voting_System::CallVote(&xFree);
    EXPECT_EQ(Run(L"Network.Vote.Test.GetTimeUntilNextVoteParametric Plain"), L"0.00");
    Recorder::s_axSent.clear();
    Tolva_TestVote::s_fDuration = 100.0f;
    Tolva_TestVote xVote;
    unsigned char const ucID = HostOpens(xVote);
    Tolva_TimersTestAccess::SetLocalUnscaledTime(134.5f);   // 65.5 s left
    // 65.5 s are 1 minute and 5.5 seconds, and the half second is cut off, not rounded up.
    EXPECT_EQ(Run(L"Network.Vote.Test.PrintTimeRemaining"), L"01:05");
    Tolva_TimersTestAccess::SetLocalUnscaledTime(150.0f);
    EXPECT_EQ(Run(L"Network.Vote.Test.PrintTimeRemainingNormalised"), L"0.50");
    // An answer may be any number: 7 is neither yes nor no and still gets a tally of its own.
    Answer(2, 7, ucID);
    Answer(3, 7, ucID);
    EXPECT_EQ(Run(L"Network.Vote.Test.GetVoteTally 7"), L"2");
    EXPECT_EQ(Run(L"Network.Vote.Test.GetVoteTally seven"), L"0");
    EXPECT_EQ(Run(L"Network.Vote.Test.IsVoteCategoryActive"), L"1");
    EXPECT_EQ(Run(L"Network.Vote.Test.IsVoteTypeActive Plain"), L"1");
    EXPECT_EQ(Run(L"Network.Vote.Test.IsVoteFinished"), L"0");
    // Connections 2 and 3 have answered, but the local player is on connection 1.
    EXPECT_EQ(Run(L"Network.Vote.Test.HasLocalPlayerVoted"), L"0");
    Run(L"Network.Vote.Test.Cast 7");
    EXPECT_EQ(Run(L"Network.Vote.Test.IsClientVote 7"), L"1");
    Recorder::s_bHost = false;
    EXPECT_EQ(Run(L"Network.Vote.Test.Cancel"), L"Only the host may cancel votes");
    Recorder::s_bHost = true;
    Run(L"Network.Vote.Test.Cancel");
    EXPECT_FALSE(Tolva_MP_Voting_System::HasActiveVote(kuTest));
    // One message for two Cancel commands, as the one tried without the host flag sent nothing.
    ASSERT_EQ(Recorder::Of(23).size(), 1u);
}

// ---- the kick vote ---------------------------------------------------------------------

TEST_F(Tolva_MP_Voting_Test, KickNeedsThreePlayersAndAMajorityOfTheOthers)
{
    struct Case
    {
        unsigned int uPlayers;
        unsigned int uYes;   // answers from connections 1 up (not the target, 2)
        bool bOpened;
        bool bKicked;
    };
    // The target isn't counted, which leaves three voters among four players. Two yes of three
    // pass; over all four players the same two would be a tie and the kick would fail.
    Case const kaxCases[] = {
        {2, 0, false, false},
        {4, 2, true, true},
        {4, 1, true, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uPlayers * 10 + rxCase.uYes);
        Recorder::s_axSent.clear();
        Recorder::s_auRemoved.clear();
        delete m_pxLobby;
        m_pxLobby = nullptr;
        MakeLobby(rxCase.uPlayers);
        Tolva_MP_VoteDescriptor_Kick xKick(Tolva_MP_VoteDescriptor_Kick::HashPlayerName(L"P2", 256));
        Tolva_MP_Voting_System::ServerMessageHandler(17, 37, CallFrom(1, xKick).data(), 1);
        Tolva_MP_ActiveVote const* const pxVote =
            Tolva_MP_Voting_System::GetActiveVote(Tolva_MP_VoteDescriptor_Kick::kuCategory);
        EXPECT_EQ(pxVote != nullptr, rxCase.bOpened);
        if (!pxVote)
        {
            EXPECT_EQ(Recorder::Of(18).size(), 1u);
            continue;
        }
        // Skips connection 2, the target. With uYes = 2, connections 1 and 3 say yes and 4 says
        // no.
        unsigned int const auVoters[3] = {1, 3, 4};
        for (unsigned int u = 0; u < 3; ++u)
            Answer(auVoters[u], u < rxCase.uYes ? kuTolva_MP_Vote_Yes : kuTolva_MP_Vote_No, pxVote->GetVoteID());
        Tolva_MP_Voting_System::Update();   // everyone but the target answered
        EXPECT_EQ(pxVote->GetStatus(), TOLVA_MP_VOTE_STATUS_FINISHED);
        EXPECT_EQ(Recorder::s_auRemoved, rxCase.bKicked ? std::vector<unsigned int>{2} : std::vector<unsigned int>{});
        // A finished vote would stay for eight seconds and keep the category busy, and the next
        // pass deletes the lobby it was held in.
        Tolva_MP_Voting_System::Reset();
    }
}

TEST_F(Tolva_MP_Voting_Test, KickOfNobodyIsRefusedAndALeavingTargetEndsTheVote)
{
    MakeLobby(4);
    Tolva_MP_VoteDescriptor_Kick xNobody(Tolva_MP_VoteDescriptor_Kick::HashPlayerName(L"Ghost", 256));
    // The message carries a hash of the name, so the host has to find a lobby player with that
    // hash; "Ghost" matches none and the call is refused.
    Tolva_MP_Voting_System::ServerMessageHandler(17, 37, CallFrom(3, xNobody).data(), 3);
    EXPECT_EQ(Recorder::Of(18).size(), 1u);

    Tolva_MP_VoteDescriptor_Kick xKick(Tolva_MP_VoteDescriptor_Kick::HashPlayerName(L"P4", 256));
    unsigned char const ucID = HostOpens(xKick, 3);
    Answer(3, kuTolva_MP_Vote_Yes, ucID);
    Tolva_MP_Voting_System::Update();
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(Tolva_MP_VoteDescriptor_Kick::kuCategory);
    EXPECT_EQ(pxVote->GetStatus(), TOLVA_MP_VOTE_STATUS_IN_PROGRESS);
    EXPECT_EQ(Run(L"Network.Vote.Lobby.Kick.PrintTarget"), L"P4");
    // The target goes while one yes of three voters is in, so neither the answers nor the clock
    // can be what ends the vote below.
    m_pxLobby->RemovePlayer(4, 0);
    std::wstring const wszGone = Run(L"Network.Vote.Lobby.Kick.PrintTarget");   // one space, which output may trim
    EXPECT_TRUE(wszGone == L" " || wszGone.empty());
    Tolva_MP_Voting_System::Update();
    // The pointer may still be read, because a finished vote is kept for a while before it is
    // dropped.
    EXPECT_EQ(pxVote->GetStatus(), TOLVA_MP_VOTE_STATUS_FINISHED);
    EXPECT_TRUE(Recorder::s_auRemoved.empty());
}

TEST_F(Tolva_MP_Voting_Test, TheTargetsMachineHidesTheKickAndOneMachineCallsOnceIn120Seconds)
{
    MakeLobby(4);
    Recorder::s_bHost = false;
    // Together with SetUp the commands are added three times; adding them again must do no harm.
    Tolva_MP_Voting_System::AddConsoleCmdsAndVars();
    Tolva_MP_Voting_System::AddConsoleCmdsAndVars();
    // The number is the player's place in the lobby counted from 0, not a connection, as no player
    // here has connection 0.
    Run(L"Network.Vote.Lobby.Kick 0");   // this machine's own player
    ASSERT_EQ(Recorder::Of(17).size(), 1u);
    EXPECT_EQ(Run(L"Network.Vote.Lobby.GetTimeUntilNextVoteParametric Kick"), L"1.00");
    Tolva_TimersTestAccess::SetMilliSecondsSinceStart(61000);
    // 60 of the 120 seconds have passed since the call at 1000 ms, so half of the wait is left.
    EXPECT_EQ(Run(L"Network.Vote.Lobby.GetTimeUntilNextVoteParametric Kick"), L"0.50");
    Run(L"Network.Vote.Lobby.Kick 2");
    // Another target doesn't help: the wait belongs to the kind of vote. The call is refused on
    // this machine and no message goes out.
    EXPECT_EQ(Recorder::Of(17).size(), 1u);
    EXPECT_EQ(Recorder::s_uRejected, 1u);
    Run(L"Network.Vote.Lobby.Kick 9");   // no such player: nothing
    EXPECT_EQ(Recorder::s_uRejected, 1u);

    // The host opened it: shown nowhere here, but the result still arrives.
    Bytes xOpen = Recorder::Of(17)[0].xBody;
    xOpen[36] = 5;
    Tolva_MP_Voting_System::ClientMessageHandler(19, 37, xOpen.data(), 0);
    // The category reads as inactive on the target's machine while the next command still finds a
    // kick, so the vote is held and only hidden.
    EXPECT_EQ(Run(L"Network.Vote.Lobby.IsVoteCategoryActive"), L"0");
    EXPECT_EQ(Run(L"Network.Vote.Lobby.IsType Kick"), L"1");
    unsigned char aucResult[5] = {};
    unsigned int const uYes = kuTolva_MP_Vote_Yes;
    std::memcpy(aucResult, &uYes, 4);
    aucResult[4] = 5;
    Tolva_MP_Voting_System::ClientMessageHandler(22, 5, aucResult, 0);
    EXPECT_EQ(Run(L"Network.Vote.Lobby.IsVoteFinished"), L"1");
}

TEST_F(Tolva_MP_Voting_Test, AKickOfTheHostsOwnPlayerLeavesTheLobby)
{
    MakeLobby(4);
    Tolva_MP_VoteDescriptor_Kick xKick(Tolva_MP_VoteDescriptor_Kick::HashPlayerName(L"Host", 33));
    EXPECT_TRUE(xKick.TargetIsLocalPlayer());
    // The descriptor is called directly, without a vote, so the result passed in is all that
    // decides.
    xKick.OnVoteFinished(kuTolva_MP_Vote_No);
    EXPECT_TRUE(Recorder::s_aiLeft.empty());
    xKick.OnVoteFinished(kuTolva_MP_Vote_Yes);
    // 104 is 100 + 4: this machine left the lobby with reason 4, and no single player was removed,
    // which would have added the plain reason.
    EXPECT_EQ(Recorder::s_aiLeft, std::vector<int>{104});
    // Fewer than one player: the count's own rule.
    Tolva_MP_VoteRecords xNone;
    EXPECT_EQ(xKick.CountVotes(0, xNone), kuTolva_MP_Vote_No);
}
} // namespace tolva_mp_voting_test
