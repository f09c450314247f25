// The lobby reports: a lobby's creation and end, written by the lobby
// object itself, read back through the independent batch decoder.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconBatch.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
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
unsigned int s_uReconLobbyNow = 1000;
unsigned int ReconLobbyClock() { return s_uReconLobbyNow; }

class ReconLobbyHistory : public Tolva_GameCompletionHistory
{
public:
    void StartFetch() override {}
    bool IsFetchFinished() const override { return true; }
    void Store() override {}
    bool IsReady() const override { return true; }
    unsigned int GetClassHash() const override { return 0x7E57C0DEu; }
};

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
        m_szPath = "/tmp/tolva_recon_lobby_" + std::to_string(::getpid()) + ".dat";
        std::remove(m_szPath.c_str());
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Tolva_Recon_Transport_HTTP::SetServiceUrl("");
        Tolva_Random::s_xSharedGenerator.Seed(7, 11);
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
    }
    void TearDown() override
    {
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
    Case const aCases[] = {{0, "false"}, {1, "true"}, {2, "false"}};
    for (Case const& xCase : aCases)
    {
        SCOPED_TRACE(xCase.iInviteAccepted);
        Tolva_Recon::Test_Reset();
        Tolva_Recon_Base::Test_Reset();
        Tolva_Recon_UserSettings::Test_Reset();
        Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
        Activate();
        Tolva_ReconLobbyTestAccess::SetFacts(xCase.iInviteAccepted, 0, TOLVA_LOBBY_STATE_NONE);
        Tolva_TestLobby xLobby(4, 0, nullptr, nullptr, false);
        xLobby.PostCreate();
        std::string const szBatch = FlushedBatch();
        std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLOBBY_CREATE);
        SCOPED_TRACE(szBatch);
        ASSERT_FALSE(szEvent.empty());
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
    Tolva_NetLinkManager::SetApproxUploadBandwidth(3u << 13 | 8191u);
    Tolva_NetLinkManager::SetApproxDownloadBandwidth(40000u);
    ReconLobbyHistory xHistory;
    xHistory.GetCounters(false).uStarted = 2;
    xHistory.GetCounters(false).uCompleted = 1;   // (1 + 0.5) / (2 + 1): 50
    Tolva_GameCompletionHistory::SetInstance(&xHistory);
    auto pxLobby = std::make_unique<Tolva_TestLobby>(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_PlayerData xLocal;
    xLocal.aucPlayerID[0] = xLocal.aucPlayerID[1] = xLocal.aucPlayerID[2] = 7;
    ASSERT_NE(pxLobby->AddPlayer(xLocal), nullptr);
    ASSERT_NE(pxLobby->GetLocalPlayer(), nullptr);
    static_cast<Tolva_TestLobbyPlayer*>(pxLobby->GetLocalPlayer())->m_eNAT = TOLVA_LOBBY_NATTYPE_STRICT;
    Tolva_ReconLobbyTestAccess::Hold(pxLobby.get());
    Tolva_ReconLobbyTestAccess::SetFacts(1, 16, TOLVA_LOBBY_STATE_PREGAME);
    s_uReconLobbyNow = 1000 + 7500;
    pxLobby->PreDestruction();
    std::string const szBatch = FlushedBatch();
    std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xLOBBY_DESTROY);
    SCOPED_TRACE(szBatch);
    ASSERT_FALSE(szEvent.empty());
    std::string const szExpected =
        Pair(Tolva_Recon_Param::xBANDWIDTH_UP, "3") + ", " + Pair(Tolva_Recon_Param::xBANDWIDTH_DOWN, "4") + ", " +
        Pair(Tolva_Recon_Param::xCOMPLETION, "50") + ", " + Pair(Tolva_Recon_Param::xNAT_TYPE, "3") + ", " +
        Pair(Tolva_Recon_Param::XMULTIPLAYER_ROUNDS, "0") + ", " + Pair(Tolva_Recon_Param::xLOBBY_NDR, "16") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_INVITED, "true") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_STATE, std::to_string(static_cast<int>(TOLVA_LOBBY_STATE_PREGAME))) + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_MATCHMAKING, "false");
    EXPECT_NE(szEvent.find(szExpected), std::string::npos);
    EXPECT_NE(szEvent.find(Pair(Tolva_Recon_Param::xLOBBY_DURATION, "7")), std::string::npos);

    // No record, no lobby held: neither completion nor NAT type (a fresh
    // session: the batch above still holds the send half).
    Tolva_Recon::Test_Reset();
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_UserSettings::Test_Reset();
    Tolva_Recon_UserSettings::SetPath(m_szPath.c_str());
    Activate();
    Tolva_GameCompletionHistory::SetInstance(nullptr);
    Tolva_ReconLobbyTestAccess::Hold(nullptr);
    Tolva_TestLobby xBare(4, 0, nullptr, nullptr, false);
    xBare.PostCreate();
    xBare.PreDestruction();
    std::string const szSecond = EventObject(FlushedBatch(), Tolva_Recon_Event::xLOBBY_DESTROY);
    ASSERT_FALSE(szSecond.empty());
    EXPECT_EQ(szSecond.find(Key(Tolva_Recon_Param::xCOMPLETION)), std::string::npos);
    EXPECT_EQ(szSecond.find(Key(Tolva_Recon_Param::xNAT_TYPE)), std::string::npos);
    EXPECT_NE(szSecond.find(Pair(Tolva_Recon_Param::xBANDWIDTH_DOWN, "4")), std::string::npos);
}

// A lobby-category report carries the lobby's facts after its category; no
// lobby, none of them.
TEST_F(Tolva_Recon_Lobby, TheLobbyCategoryCarriesTheLobbysFacts)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Tolva_TestLoopbackUtilities xUtilities;
    Activate();
    auto pxLobby = std::make_unique<Tolva_TestLobby>(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    for (unsigned char ucID : {7, 9})
    {
        Tolva_Lobby_PlayerData xPlayer;
        xPlayer.uConnectionID = ucID;
        xPlayer.aucPlayerID[0] = xPlayer.aucPlayerID[1] = xPlayer.aucPlayerID[2] = ucID;
        ASSERT_NE(pxLobby->AddPlayer(xPlayer), nullptr);
    }
    Tolva_ReconLobbyTestAccess::Hold(pxLobby.get());
    Tolva_Recon_Base::DestroyLobby();
    Tolva_ReconLobbyTestAccess::Hold(nullptr);
    Tolva_Recon_Base::DestroyLobby();
    std::string const szBatch = FlushedBatch();
    SCOPED_TRACE(szBatch);
    std::vector<std::string> const axEvents = Events(szBatch, Tolva_Recon_Event::xLOBBY_DESTROY);
    ASSERT_EQ(axEvents.size(), 2u);
    std::string const& szHeld = axEvents[0];
    std::string const szExpected =
        Pair(Tolva_Recon_Param::xHOST, "false") + ", " + Pair(Tolva_Recon_Param::xPLAYERS, "2") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_ID, "0") + ", " +
        Pair(Tolva_Recon_Param::xLOBBY_VISIBILITY, std::to_string(Tolva_Recon_Value::xLOBBY_VISIBILITY_PUBLIC.uValue));
    EXPECT_NE(szHeld.find(szExpected), std::string::npos);
    EXPECT_FALSE(Has(szHeld, Tolva_Recon_Param::xMATCHMAKING_STATE));   // no matchmaking running
    std::string const& szNone = axEvents[1];
    EXPECT_FALSE(Has(szNone, Tolva_Recon_Param::xHOST));
    EXPECT_FALSE(Has(szNone, Tolva_Recon_Param::xLOBBY_ID));
}

// The game categories' team: the lobby's local player's, -1 with fewer than
// two teams, nothing without a local player.
TEST_F(Tolva_Recon_Lobby, TheTeamIsTheLobbysLocalPlayersOrMinusOneWithoutTeams)
{
    Tolva_TestLoopbackUtilities xUtilities;   // the local player's identifier: 7, 7, 7
    auto const Written = [](auto&& fnWrite)
    {
        char acBytes[64];
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        fnWrite(xReport);
        return std::string(acBytes, xBuffer.GetNumBytesWritten());
    };
    auto const Team = [&] { return Written([](Tolva_Recon_Report& rxReport) { Tolva_Recon_Base::AddLobbyTeamField(rxReport); }); };
    auto const Char = [&](int iValue) { return Written([iValue](Tolva_Recon_Report& rxReport) { rxReport.AddChar(Tolva_Recon_Param::xTEAM, iValue); }); };
    EXPECT_EQ(std::string(), Team()); // no lobby
    auto pxLobby = std::make_unique<Tolva_TestLobby>(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_ReconLobbyTestAccess::Hold(pxLobby.get());
    Tolva_Lobby_PlayerData xOther;
    xOther.uConnectionID = 9;
    xOther.aucPlayerID[0] = xOther.aucPlayerID[1] = xOther.aucPlayerID[2] = 9;
    ASSERT_NE(pxLobby->AddPlayer(xOther), nullptr);
    EXPECT_EQ(std::string(), Team()); // no local player
    Tolva_Lobby_PlayerData xLocal;
    xLocal.uConnectionID = 7;
    xLocal.aucPlayerID[0] = xLocal.aucPlayerID[1] = xLocal.aucPlayerID[2] = 7;
    xLocal.ucTeam = 1;
    ASSERT_NE(pxLobby->AddPlayer(xLocal), nullptr);
    ASSERT_NE(pxLobby->GetLocalPlayer(), nullptr);
    pxLobby->SetNumTeams(2);
    EXPECT_EQ(Char(1), Team());
    pxLobby->SetNumTeams(1);
    EXPECT_EQ(Char(-1), Team());
}

// The session state puts a running matchmaking first, then the game, then a
// lobby; the matchmaking's result names only its idle, finished and error
// states.
TEST_F(Tolva_Recon_Lobby, TheSessionStateAndMatchmakingResultFollowMatchmakingAndTheLobby)
{
    Tolva_TestLobby xLobby(4, 0, nullptr, nullptr, false);
    struct Case
    {
        TOLVA_MATCHMAKING_STATE eState;
        bool bLobby;
        Tolva_Recon_Identifier const* pxSession;
        Tolva_Recon_Identifier const* pxResult;
    };
    Case const axCases[] = {
        {TOLVA_MATCHMAKING_STATE_NONE, false, &Tolva_Recon_Value::xSESSION_STATE_FRONT_END, &Tolva_Recon_Value::xMATCHMAKING_STATE_NONE},
        {TOLVA_MATCHMAKING_STATE_NONE, true, &Tolva_Recon_Value::xSESSION_STATE_LOBBY, &Tolva_Recon_Value::xMATCHMAKING_STATE_NONE},
        {TOLVA_MATCHMAKING_STATE_WAITING, true, &Tolva_Recon_Value::xSESSION_STATE_MATCHMAKING, &Tolva_Recon_Value::xUNKNOWN},
        {TOLVA_MATCHMAKING_STATE_FINISHED, true, &Tolva_Recon_Value::xSESSION_STATE_LOBBY, &Tolva_Recon_Value::xMATCHMAKING_STATE_FINISHED},
        {TOLVA_MATCHMAKING_STATE_ERROR, false, &Tolva_Recon_Value::xSESSION_STATE_MATCHMAKING, &Tolva_Recon_Value::xMATCHMAKING_STATE_ERROR},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Matchmaking_System::ChangeState(rxCase.eState);
        Tolva_ReconLobbyTestAccess::Hold(rxCase.bLobby ? &xLobby : nullptr);
        EXPECT_EQ(rxCase.pxSession->uValue, Tolva_Recon_Base::GetSessionState().uValue) << rxCase.eState << rxCase.bLobby;
        EXPECT_EQ(rxCase.pxResult->uValue, Tolva_Recon_Base::GetMMResult().uValue) << rxCase.eState;
    }
    Tolva_ReconLobbyTestAccess::Hold(nullptr);
    Tolva_Matchmaking_System::Test_Reset();
}

// The matchmaking's end carries its result and counters in order.
TEST_F(Tolva_Recon_Lobby, TheMatchmakingsEndCarriesItsResultAndCounters)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    Activate();
    Tolva_Matchmaking_System::ChangeState(TOLVA_MATCHMAKING_STATE_ERROR);
    Tolva_Recon_Base::StartMatchmaking();
    Tolva_Recon_Base::EndMatchmaking();
    Tolva_Matchmaking_System::Test_Reset();
    std::string const szBatch = FlushedBatch();
    SCOPED_TRACE(szBatch);
    std::string const szEvent = EventObject(szBatch, Tolva_Recon_Event::xMATCHMAKING_END);
    std::string const szExpected =
        Pair(Tolva_Recon_Param::xMATCHMAKING_RESULT, std::to_string(Tolva_Recon_Value::xMATCHMAKING_STATE_ERROR.uValue)) + ", " +
        Pair(Tolva_Recon_Param::xMATCHMAKING_NOHOST_SCORE, "0") + ", " + Pair(Tolva_Recon_Param::xMATCHMAKING_NOHOST_SPEED, "0") + ", " +
        Pair(Tolva_Recon_Param::xMATCHMAKING_NUM_SEARCHES, "0") + ", " + Pair(Tolva_Recon_Param::xMATCHMAKING_HOST_SCORE, "0") + ", " +
        Pair(Tolva_Recon_Param::xMATCHMAKING_ONLINE_CONFIG, "false");
    EXPECT_NE(szEvent.find(szExpected), std::string::npos);
}
} // namespace tolva_recon_lobby_test
