// The lobby reports: a lobby's creation and end, written by the lobby
// object itself, read back through the independent batch decoder.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Tolva_TestReconBatch;

// Puts the lobby's facts in place as the lobby system would hold them.
struct Tolva_ReconLobbyTestAccess
{
    // Stores the bare pointer and takes no ownership: the tests' lobbies are locals, so the
    // pointer must be cleared before the lobby it names is used again after its scope has ended.
    static void Hold(Tolva_Lobby* pxLobby) { Tolva_Lobby_System::s_pxLobby = pxLobby; }
    static void SetFacts(int iInviteAccepted, int iDisconnectReason, TOLVA_LOBBY_STATE ePrevious)
    {
        Tolva_Lobby_System::s_eInviteAccepted = iInviteAccepted;
        Tolva_Lobby_System::s_iNetworkDisconnectReason = iDisconnectReason;
        Tolva_Lobby_System::s_ePreviousState = ePrevious;
    }
};

namespace tolva_recon_lobby_test
{
// Milliseconds, moved by hand, so that durations in the reports are exact numbers instead of
// depending on how fast the test runs.
unsigned int s_uReconLobbyNow = 1000;
unsigned int ReconLobbyClock() { return s_uReconLobbyNow; }

// A completion history without storage: fetching and storing do nothing, and it always says it is
// fetched and ready, so counters written by a test count at once.
class ReconLobbyHistory : public Tolva_GameCompletionHistory
{
public:
    void StartFetch() override {}
    bool IsFetchFinished() const override { return true; }
    void Store() override {}
    bool IsReady() const override { return true; }
    unsigned int GetClassHash() const override { return 0x7E57C0DEu; }
};

// The analytics, lobby and link systems keep their state in statics, so the fixture resets them
// both before and after a test; neither an earlier suite nor a later one sees what these tests
// leave behind.
class Tolva_Recon_Lobby : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_uReconLobbyNow = 1000;
        Tolva_Recon_Utilities::Test_SetClock(&ReconLobbyClock);
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        // The process id keeps test processes running at the same time from sharing one settings
        // file.
        m_szPath = "/tmp/tolva_recon_lobby_" + std::to_string(::getpid()) + ".dat";
        // A file left by an earlier process with the same id would otherwise be there when the
        // settings are given this path.
        std::remove(m_szPath.c_str());
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        // A fixed seed makes whatever is drawn from the shared generator the same in each run.
        Tolva_Random::s_xSharedGenerator.Seed(7, 11);
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, and its locals are gone by now. The held
        // lobby and the history instance may then point at destroyed objects, so both are cleared
        // before the systems are reset.
        Tolva_ReconLobbyTestAccess::Hold(nullptr);
        Tolva_ReconLobbyTestAccess::SetFacts(0, 0, TOLVA_LOBBY_STATE_NONE);
        Tolva_GameCompletionHistory::SetInstance(nullptr);
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_Utilities::Test_SetClock(nullptr);
        std::remove(m_szPath.c_str());
    }


    std::string m_szPath;
};

// The creation report says whether the lobby came from an accepted
// invitation (kind 1 only) and from matchmaking.
TEST_F(Tolva_Recon_Lobby, ALobbysCreationIsReportedWithItsOrigin)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    struct Case
    {
        int iInviteAccepted;
        char const* szInvited;
    };
    // Kind 2 is here because a plain "not zero" test would pass kinds 0 and 1 and still be wrong
    // for it.
    Case const aCases[] = {{0, "false"}, {1, "true"}, {2, "false"}};
    for (Case const& xCase : aCases)
    {
        SCOPED_TRACE(xCase.iInviteAccepted);
        // A new session for each case, so the batch flushed below holds this case's creation and
        // not the one before. The reset is followed by setting the path again and activating, in
        // the same order as in the fixture.
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Activate();
        // Set before the lobby exists, since the creation report reads the invitation at the
        // moment it is written.
        Tolva_ReconLobbyTestAccess::SetFacts(xCase.iInviteAccepted, 0, TOLVA_LOBBY_STATE_NONE);
        Tolva_TestLobby xLobby(4, 0, nullptr, nullptr, false);
        xLobby.PostCreate();
        std::string const szBatch = FlushedBatch();
        std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLOBBY_CREATE);
        SCOPED_TRACE(szBatch);
        // Stops when the batch has no creation event; the field search below would otherwise fail
        // with a less telling message.
        ASSERT_FALSE(szEvent.empty());
        // Both pairs are searched as one text, which also requires them to be neighbours in this
        // order.
        EXPECT_NE(szEvent.find(Pair(Tolva_Recon_Param::xLOBBY_INVITED, xCase.szInvited) + ", " +
                               Pair(Tolva_Recon_Param::xLOBBY_MATCHMAKING, "false")),
                  std::string::npos);
    }
}

// The end report: its fields in order, with the link's rates shifted down
// by 13 bits, the completion ratio truncated to a percentage and the local
// player's NAT type; without a completion record or a local player those
// two are left out.
TEST_F(Tolva_Recon_Lobby, ALobbysEndCarriesTheLinkTheRecordAndHowItEnded)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_TestLoopbackUtilities xUtilities;   // the local player's identifier: 7, 7, 7
    Activate();
    // The low 13 bits are all set: 3 * 8192 + 8191 = 32767. Shifting down gives 3, where rounding
    // would give 4.
    Tolva_NetLinkManager::SetApproxUploadBandwidth(3u << 13 | 8191u);
    // 40000 / 8192 is about 4.88, reported as 4.
    Tolva_NetLinkManager::SetApproxDownloadBandwidth(40000u);
    ReconLobbyHistory xHistory;
    xHistory.GetCounters(false).uStarted = 2;
    xHistory.GetCounters(false).uCompleted = 1;   // (1 + 0.5) / (2 + 1): 50
    Tolva_GameCompletionHistory::SetInstance(&xHistory);
    auto pxLobby = std::make_unique<Tolva_TestLobby>(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_PlayerData xLocal;
    // The same identifier as the loopback's local player, which is how GetLocalPlayer finds this
    // entry below.
    xLocal.aucPlayerID[0] = xLocal.aucPlayerID[1] = xLocal.aucPlayerID[2] = 7;
    ASSERT_NE(pxLobby->AddPlayer(xLocal), nullptr);
    ASSERT_NE(pxLobby->GetLocalPlayer(), nullptr);
    // The cast relies on the test lobby creating its players as Tolva_TestLobbyPlayer. The strict
    // type is the "3" expected for the NAT field.
    static_cast<Tolva_TestLobbyPlayer*>(pxLobby->GetLocalPlayer())->m_eNAT = TOLVA_LOBBY_NATTYPE_STRICT;
    Tolva_ReconLobbyTestAccess::Hold(pxLobby.get());
    // Three different facts, each with its own field below: 1 becomes invited "true", 16 the
    // disconnect reason, and the pregame state the lobby state.
    Tolva_ReconLobbyTestAccess::SetFacts(1, 16, TOLVA_LOBBY_STATE_PREGAME);
    // The lobby was created at 1000, so it has lasted 7500 ms when it ends, reported as 7 whole
    // seconds. The clock has to move before PreDestruction, which writes the report.
    s_uReconLobbyNow = 1000 + 7500;
    pxLobby->PreDestruction();
    std::string const szBatch = FlushedBatch();
    std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLOBBY_DESTROY);
    SCOPED_TRACE(szBatch);
    ASSERT_FALSE(szEvent.empty());
    // One joined text, so the fields must follow each other without a gap; a new field written
    // between two of them has to be added here as well.
    std::string const szExpected =
        Pair(Tolva_Recon_Param::xBANDWIDTH_UP, "3") + ", " + Pair(Tolva_Recon_Param::xBANDWIDTH_DOWN, "4") + ", " +
        Pair(Tolva_Recon_Param::xCOMPLETION, "50") + ", " + Pair(Tolva_Recon_Param::xNAT_TYPE, "3") + ", " +
        Pair(Tolva_Recon_Param::XMULTIPLAYER_ROUNDS, "0") + ", " + Pair(Tolva_Recon_Param::xLOBBY_NDR, "16") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_INVITED, "true") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_STATE, std::to_string(static_cast<int>(TOLVA_LOBBY_STATE_PREGAME))) + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_MATCHMAKING, "false");
    EXPECT_NE(szEvent.find(szExpected), std::string::npos);
    // Searched on its own because the duration is not part of the run of fields above.
    EXPECT_NE(szEvent.find(Pair(Tolva_Recon_Param::xLOBBY_DURATION, "7")), std::string::npos);

    // No record, no lobby held: neither completion nor NAT type (a fresh
    // session: the batch above still holds the send half).
    Tolva_Recon::Test_Reset();
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_UserSettings::Test_Reset();
    Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
    Activate();
    // Detached before the second lobby is created, though the history and the first lobby both
    // still exist; their data must not reach its report.
    Tolva_GameCompletionHistory::SetInstance(nullptr);
    Tolva_ReconLobbyTestAccess::Hold(nullptr);
    Tolva_TestLobby xBare(4, 0, nullptr, nullptr, false);
    xBare.PostCreate();
    xBare.PreDestruction();
    std::string const szSecond = EventObject(FlushedBatch(), Tolva_Recon_Event::xLOBBY_DESTROY);
    ASSERT_FALSE(szSecond.empty());
    // Looks for the key alone, so the field must be absent whatever value it might have.
    EXPECT_EQ(szSecond.find(Key(Tolva_Recon_Param::xCOMPLETION)), std::string::npos);
    EXPECT_EQ(szSecond.find(Key(Tolva_Recon_Param::xNAT_TYPE)), std::string::npos);
    // The link manager was not reset between the halves, so its rate is still 4. This shows that
    // the second report was written with its other fields and lacks just the two above.
    EXPECT_NE(szSecond.find(Pair(Tolva_Recon_Param::xBANDWIDTH_DOWN, "4")), std::string::npos);
}
// The session state is matchmaking while it runs, else the game, the lobby
// or the front end; the matchmaking end report carries its result and
// counts.
TEST_F(Tolva_Recon_Lobby, TheSessionStateAndTheMatchmakingReportReadMatchmakingAndTheLobby)
{
    struct Case
    {
        TOLVA_MATCHMAKING_STATE eState;
        bool bLobby;
        Tolva_Recon_Identifier const* pxSession;
        Tolva_Recon_Identifier const* pxResult;
    };
    // The rows cover the less obvious states. An error still counts as matchmaking for the
    // session, even with no lobby, while a finished search gives way to the lobby. Choosing has no
    // result yet, so its result is the unknown value.
    Case const axCases[] = {
        {TOLVA_MATCHMAKING_STATE_NONE, false, &Tolva_Recon_Value::xSESSION_STATE_FRONT_END, &Tolva_Recon_Value::xMATCHMAKING_STATE_NONE},
        {TOLVA_MATCHMAKING_STATE_NONE, true, &Tolva_Recon_Value::xSESSION_STATE_LOBBY, &Tolva_Recon_Value::xMATCHMAKING_STATE_NONE},
        {TOLVA_MATCHMAKING_STATE_CHOOSING, true, &Tolva_Recon_Value::xSESSION_STATE_MATCHMAKING, &Tolva_Recon_Value::xUNKNOWN},
        {TOLVA_MATCHMAKING_STATE_ERROR, false, &Tolva_Recon_Value::xSESSION_STATE_MATCHMAKING, &Tolva_Recon_Value::xMATCHMAKING_STATE_ERROR},
        {TOLVA_MATCHMAKING_STATE_FINISHED, true, &Tolva_Recon_Value::xSESSION_STATE_LOBBY, &Tolva_Recon_Value::xMATCHMAKING_STATE_FINISHED},
    };
    // Never passed through PostCreate: here the lobby serves as something to hold, and its own
    // reports play no part.
    Tolva_TestLobby xLobby(4, 0, nullptr, nullptr, false);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.eState));
        // Each row starts from a new matchmaking system, so its state is reached from the initial
        // one and not from the previous row's.
        Tolva_Matchmaking_System::Test_Reset();
        Tolva_Matchmaking_System::Initialise(nullptr);
        Tolva_Matchmaking_System::ChangeState(rxCase.eState);
        Tolva_ReconLobbyTestAccess::Hold(rxCase.bLobby ? &xLobby : nullptr);
        // Compares addresses: the functions return references to the shared identifier constants,
        // so a different identifier with an equal value would not pass.
        EXPECT_EQ(&Tolva_Recon_Base::GetSessionState(), rxCase.pxSession);
        EXPECT_EQ(&Tolva_Recon_Base::GetMMResult(), rxCase.pxResult);
    }
    // Ended while choosing, in a lobby: the report's Lobby-category fields
    // carry the lobby and the running state, its own fields the counts.
    Tolva_Matchmaking_System::ChangeState(TOLVA_MATCHMAKING_STATE_CHOOSING);
    // Held again so that this part does not depend on which row of the table came last.
    Tolva_ReconLobbyTestAccess::Hold(&xLobby);
    // A condition instead of a skip, because the state checks above need no decoder and should
    // count even where python3 is absent.
    if (Tolva_TestPython::IsPresent())
    {
        Activate();
        Tolva_Recon_Base::StartMatchmaking();
        Tolva_Recon_Base::EndMatchmaking();
        std::string const szEvent = EventObject(FlushedBatch(), Tolva_Recon_Event::xMATCHMAKING_END);
        ASSERT_FALSE(szEvent.empty());
        // Each pair is searched separately, so this checks presence and value but not the order of
        // the fields.
        for (std::string const& szPair :
             {Pair(Tolva_Recon_Param::xMATCHMAKING_RESULT, Value(Tolva_Recon_Value::xUNKNOWN)),
              Pair(Tolva_Recon_Param::xMATCHMAKING_NUM_SEARCHES, "0"), Pair(Tolva_Recon_Param::xMATCHMAKING_ONLINE_CONFIG, "false"),
              Pair(Tolva_Recon_Param::xHOST, "false"), Pair(Tolva_Recon_Param::xPLAYERS, "0"),
              Pair(Tolva_Recon_Param::xLOBBY_VISIBILITY, Value(Tolva_Recon_Value::xLOBBY_VISIBILITY_PUBLIC)),
              Pair(Tolva_Recon_Param::xMATCHMAKING_STATE, std::to_string(static_cast<int>(TOLVA_MATCHMAKING_STATE_CHOOSING)))})
            EXPECT_NE(szEvent.find(szPair), std::string::npos) << szPair << " in " << szEvent;
    }
    // Released while the lobby still exists; it is destroyed when the test body returns.
    Tolva_ReconLobbyTestAccess::Hold(nullptr);
    // The fixture does not reset matchmaking, so the test that changed it does so itself.
    Tolva_Matchmaking_System::Test_Reset();
}
// In a match the level reports carry the local lobby player's team, -1 in
// a lobby of fewer than two teams.
TEST_F(Tolva_Recon_Lobby, AMatchsLevelReportsCarryTheLocalLobbyPlayersTeam)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_TestLoopbackUtilities xUtilities;   // the local player's identifier: 7, 7, 7
    // The player's team is 1 in both runs and only the number of teams differs: with two teams the
    // report says "1", with one it says "-1".
    for (auto const& [uTeams, szTeam] : {std::pair<unsigned int, char const*>{2, "1"}, std::pair<unsigned int, char const*>{1, "-1"}})
    {
        SCOPED_TRACE(uTeams);
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Activate();
        Tolva_TestLobby xLobby(4, 0, nullptr, nullptr, false);
        xLobby.PostCreate();
        xLobby.SetNumTeams(uTeams);
        Tolva_Lobby_PlayerData xLocal;
        xLocal.aucPlayerID[0] = xLocal.aucPlayerID[1] = xLocal.aucPlayerID[2] = 7;
        xLocal.ucTeam = 1;
        ASSERT_NE(xLobby.AddPlayer(xLocal), nullptr);
        Tolva_ReconLobbyTestAccess::Hold(&xLobby);
        // The level start report reads the team as it is written, so the network state, the held
        // lobby and its player all have to be in place before StartLevel.
        Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
        Tolva_NetworkTestAccess::SetServer(true);
        Tolva_Recon_Base::StartLevel(nullptr);
        // Flushed before the level ends, so the start event is read from a batch that has no end
        // event in it.
        std::string const szEvent = EventObject(FlushedBatch(), Tolva_Recon_Event::xLEVEL_START);
        EXPECT_NE(szEvent.find(Pair(Tolva_Recon_Param::xTEAM, szTeam)), std::string::npos) << szEvent;
        Tolva_Recon_Base::EndLevel(nullptr);
        // The lobby is local to this pass of the loop, so the pointer is cleared before the lobby
        // goes out of scope.
        Tolva_ReconLobbyTestAccess::Hold(nullptr);
        // The network flags set above are not among the things the fixture resets, so they are
        // cleared here, before the next pass and the next test.
        Tolva_Network::Test_Reset();
    }
}
} // namespace tolva_recon_lobby_test
