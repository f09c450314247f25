// The lobby system over real loopback stream connections: a host with the
// test lobby back end, its own client, and a scripted peer connection that
// joins, reads what the host sends and answers. Every wait polls the
// sockets until a state is reached, bounded by a number of rounds; the
// lobby's clock is the frame time each Tick is given.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client_TCP.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Puts a lobby in place as a client would hold it.
struct Tolva_Lobby_SystemTestAccess
{
    // Writes the statics directly, without creating a host or running a state change. The tests
    // hand in a lobby made with new and never delete it, so it belongs to the lobby system from
    // here on and must not live on the stack.
    static void SetClientLobby(Tolva_Lobby* pxLobby)
    {
        Tolva_Lobby_System::s_pxLobby = pxLobby;
        Tolva_Lobby_System::s_eLobbyState = TOLVA_LOBBY_STATE_PREGAME;
    }
    // Sets the value alone. ChangeState also restarts the state time, so use this one where a test
    // wants a state without what entering it brings.
    static void SetState(TOLVA_LOBBY_STATE eState) { Tolva_Lobby_System::s_eLobbyState = eState; }
    // A recorded reason decides where the lobby goes after a game, so a test that wants to return
    // to the lobby has to remove it first.
    static void ClearError() { Tolva_Lobby_System::s_iNetworkDisconnectReason = 0; }
    static void MakeClientSocket() { Tolva_Lobby_System::CreateClientSocket(); }
    static void LoseHost(int iSocketReason) { Tolva_Lobby_System::ClientDisconnected(iSocketReason); }
};

namespace tolva_lobby_system_test
{
using Bytes = std::vector<unsigned char>;
// Bounds a wait by rounds and not by real time. At the default frame of 0.01 s this is 200 s on
// the lobby's clock.
constexpr unsigned int kuRounds = 20000;

// Types and bodies are parallel: the same index in both vectors is the same message, in order of
// arrival. Disconnect reasons are kept apart and have no position among the messages.
struct PeerLog
{
    std::vector<unsigned short> ausTypes;
    std::vector<Bytes> axBodies;
    std::vector<int> aiDisconnects;
};
// Copies the body into the log, which is read long after this call has returned. A message without
// a body gives an empty range and still gets its entry, so the two vectors stay in step.
void OnPeerMessage(Tolva_ReliableConnectionID, unsigned short usType, unsigned short usSize, void const* pBody, void* pUser)
{
    PeerLog& rxLog = *static_cast<PeerLog*>(pUser);
    unsigned char const* pucBody = static_cast<unsigned char const*>(pBody);
    rxLog.ausTypes.push_back(usType);
    rxLog.axBodies.emplace_back(pucBody, pucBody + usSize);
}
void OnPeerDisconnect(Tolva_ReliableConnectionID, int iReason, void* pUser)
{
    static_cast<PeerLog*>(pUser)->aiDisconnects.push_back(iReason);
}

// Host, the host's own client and the scripted peer share one process and one thread, so nothing
// moves unless a test ticks the lobby or updates the peer. The lobby system is static; the fixture
// resets it around each test.
class Tolva_Lobby_System_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        // The link is put at level 1 and marked connected before the lobby system starts, so a
        // test begins with an online link without a real sign-in.
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        Tolva_Lobby_System::SetListenPort(0);   // a free port
    }
    void TearDown() override
    {
        // The peer goes first, while the host it is connected to still exists. Tests that never
        // join leave the pointer null, and deleting that does nothing.
        delete m_pxPeer;
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // Runs lobby frames (and the peer) until the condition holds; whether it did.
    bool RunUntil(std::function<bool()> const& fnDone, float fFrame = 0.01f)
    {
        // The condition is checked before each frame, so one that already holds costs no lobby
        // time. Larger frames make the lobby's own time-outs pass sooner, so fFrame also decides
        // which of them can fire during a wait.
        for (unsigned int u = 0; u < kuRounds; ++u)
        {
            if (fnDone())
                return true;
            Tolva_Lobby_System::Tick(fFrame);
            if (m_pxPeer)
                m_pxPeer->Update();
        }
        // The last round may have brought the state about, so it is checked once more.
        return fnDone();
    }
    // Creating only starts the work: the state is CREATING until ticks have carried it on. A
    // failed ASSERT in here returns from this helper alone and the calling test carries on, so
    // look at the first failure reported.
    void HostToPreGame()
    {
        Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
        ASSERT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_CREATING);
        ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PREGAME; }));
        ASSERT_TRUE(Tolva_Lobby_System::IsHost());
    }
    // The peer asks to join with its connect data.
    void JoinPeer(Tolva_Lobby_ConnectData const& rxData)
    {
        // The pointer is overwritten, so a test that joins twice deletes the first peer itself.
        // The log is passed as the user pointer and comes back in both callbacks.
        m_pxPeer = new Tolva_ReliableSocket_Client_TCP(&OnPeerMessage, nullptr, &OnPeerDisconnect, &m_xLog);
        // The host listens on whatever free port it was given, so the number has to be asked for,
        // and only once the host is up.
        unsigned short usPort = Tolva_Lobby_System::GetBoundTCPPort();
        ASSERT_TRUE(m_pxPeer->Connect(Tolva_TestLoopbackSocket::kuLoopback, usPort, &rxData, sizeof rxData));
    }
    // The identifier's first byte is enough to tell peers apart. Party slots are places wanted in
    // addition to the peer's own.
    static Tolva_Lobby_ConnectData PeerData(unsigned char ucID, unsigned char ucPartySlots = 0)
    {
        Tolva_Lobby_ConnectData xData;
        xData.aucPlayerID[0] = ucID;
        xData.awcName[0] = L'P';
        xData.ucPartySlotsRequested = ucPartySlots;
        // An empty password has to be written by the block's own writer too, because the block
        // does not hold plain text.
        Tolva_Lobby_PasswordBlock::Write(nullptr, xData.aucPassword);
        return xData;
    }

    Tolva_TestLoopbackUtilities m_xUtilities;
    // As a member it is built before SetUp and destroyed after TearDown, so it is there for as
    // long as the lobby system may call it.
    Tolva_TestLobbyBackend m_xBackend;
    Tolva_ReliableSocket_Client_TCP* m_pxPeer = nullptr;
    PeerLog m_xLog;
};

TEST_F(Tolva_Lobby_System_Test, HostEntersPreGameAndANewPeerGetsTimePlayersThenLobbyData)
{
    HostToPreGame();
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    ASSERT_EQ(pxLobby->GetNumPlayers(), 1u);
    EXPECT_TRUE(pxLobby->GetLocalPlayer()->IsHost());

    JoinPeer(PeerData(9));
    // Lobby data, type 0, is the last of the join messages, so once it is in the log the earlier
    // ones are there as well and their order can be checked.
    ASSERT_TRUE(RunUntil([&] {
        return std::find(m_xLog.ausTypes.begin(), m_xLog.ausTypes.end(), 0) != m_xLog.ausTypes.end();
    }));
    ASSERT_GE(m_xLog.ausTypes.size(), 4u);
    // The time update first, then the other player's and its own data, then the lobby data.
    EXPECT_EQ(m_xLog.ausTypes[0], 7);
    EXPECT_EQ(m_xLog.ausTypes[1], 3);
    EXPECT_EQ(m_xLog.ausTypes[2], 3);
    EXPECT_EQ(m_xLog.ausTypes[3], 0);
    Tolva_Lobby_TimeUpdateMsg xTime;
    // The size is checked before the copy, as memcpy would otherwise read past a short body.
    ASSERT_EQ(m_xLog.axBodies[0].size(), sizeof xTime);
    std::memcpy(&xTime, m_xLog.axBodies[0].data(), sizeof xTime);
    EXPECT_EQ(xTime.asLatencies[0], -1);   // the host's own player
    EXPECT_EQ(pxLobby->GetNumPlayers(), 2u);

    // An echo from the future would give a negative latency: it is clamped.
    // (From the server clock as it stands: a test before this one in the
    // process may have moved it on.)
    float const fEcho = static_cast<float>(Tolva_Timers::GetServerAbsoluteTime()) + 500.0f;
    // Type 8 returns a server time, and the latency is the time passed since then. An echo 500 s
    // ahead gives -500 s, which is stored as 0 and not as a negative number, since -1 is what a
    // player without a measurement shows.
    m_pxPeer->SendMessage(8, 4, &fEcho);
    Tolva_Lobby_Player* const pxPeerPlayer = pxLobby->FindPlayerByIndex(1);
    ASSERT_TRUE(RunUntil([&] { return pxPeerPlayer->GetLatencyRaw() >= 0; }));
    EXPECT_EQ(pxPeerPlayer->GetLatencyRaw(), 0);
    // A message of the wrong length changes nothing.
    m_pxPeer->SendMessage(8, 3, &fEcho);
    // 77 is a marker that no echo in this test produces, as they end at 0 or 32767. Still finding
    // 77 means that nothing was stored.
    pxPeerPlayer->SetLatency(77);
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(pxPeerPlayer->GetLatencyRaw(), 77);
    // A NaN echo and one from long ago stop at the 16-bit top.
    for (float const fDamaged : {std::numeric_limits<float>::quiet_NaN(), -1.0e9f})
    {
        // Without the marker the second round would start at the 32767 left by the first, and the
        // wait would end before its echo had been read. The old echo gives about a thousand
        // million seconds, far above what 16 bits hold.
        pxPeerPlayer->SetLatency(77);
        m_pxPeer->SendMessage(8, 4, &fDamaged);
        ASSERT_TRUE(RunUntil([&] { return pxPeerPlayer->GetLatencyRaw() != 77; })) << fDamaged;
        EXPECT_EQ(pxPeerPlayer->GetLatencyRaw(), 32767) << fDamaged;
    }
}

TEST_F(Tolva_Lobby_System_Test, AJoiningPeerGetsTheMessageOfTheDayAsAChatRecordAfterTheLobbyData)
{
    // The message is set before there is a lobby and is kept until someone joins; the 2 is the
    // channel, which comes back in the record.
    ASSERT_TRUE(Tolva_Lobby_System::SetMOTD(L"Welcome to the range", 2));
    HostToPreGame();
    JoinPeer(PeerData(9));
    auto const fnFind = [&](unsigned short usType) { return std::find(m_xLog.ausTypes.begin(), m_xLog.ausTypes.end(), usType); };
    ASSERT_TRUE(RunUntil([&] { return fnFind(16) != m_xLog.ausTypes.end(); }));
    EXPECT_LT(fnFind(0), fnFind(16));
    // Only the header and the 20 used characters travel, and the receiver's reader takes them.
    Bytes const& rxBody = m_xLog.axBodies[static_cast<std::size_t>(fnFind(16) - m_xLog.ausTypes.begin())];
    // Characters travel as 4 bytes each, so the 20 of this text make 80 bytes after the header,
    // and no terminating null is among them.
    ASSERT_EQ(rxBody.size(), Tolva_Chat_Text_Data::kuHeaderBytes + 4u * 20u);
    Tolva_Chat_Text_Data xRecord;
    ASSERT_TRUE(Tolva_Chat_Text_Data::ReadFromBytes(rxBody.data(), rxBody.size(), xRecord));
    EXPECT_TRUE(xRecord.IsValid(static_cast<int>(rxBody.size())));
    // Building the string needs a null after the twentieth character. It was not sent, so it has
    // to come from the record or its reader.
    EXPECT_EQ(std::wstring(xRecord.awcText), L"Welcome to the range");
    EXPECT_EQ(xRecord.ucChannel, 2u);
}

TEST_F(Tolva_Lobby_System_Test, RemoteConsoleRequestsReachTheHostsConsoleAndItsAnswerTheClient)
{
    HostToPreGame();
    JoinPeer(PeerData(9));
    ASSERT_TRUE(RunUntil([&] {
        return std::find(m_xLog.ausTypes.begin(), m_xLog.ausTypes.end(), 0) != m_xLog.ausTypes.end();
    }));
    // The join has already filled the log, so only messages from this position on can be an answer
    // to the request.
    size_t const uBefore = m_xLog.ausTypes.size();
    ASSERT_TRUE(m_pxPeer->SendMessage(12, 0, nullptr));   // a nonce request
    ASSERT_TRUE(RunUntil([&] {
        // Either of the two types counts as the answer; the test asks only that the host replies.
        for (size_t u = uBefore; u < m_xLog.ausTypes.size(); ++u)
            if (m_xLog.ausTypes[u] == 13 || m_xLog.ausTypes[u] == 15)
                return true;
        return false;
    }));
    // A latency reply from a connection that is no player changes nothing.
    float const fEcho = 0.0f;
    // The handler is called directly, with the right type and length, so the unknown connection is
    // the only thing wrong with the message.
    Tolva_Lobby_System::ServerMessageHandler(999, 8, 4, &fEcho);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby()->GetNumPlayers(), 2u);
}

TEST_F(Tolva_Lobby_System_Test, PasswordIsCheckedAndTheHostSendsAnEmptyBlock)
{
    std::wstring const wszPassword(31, L'x');
    ASSERT_TRUE(Tolva_Lobby_System::SetPassword(wszPassword.c_str()));
    HostToPreGame();
    EXPECT_FALSE(Tolva_Lobby_System::SetPassword(L"late"));   // only without a lobby

    Tolva_Lobby_ConnectData xWrong = PeerData(9);
    // Just the password differs from a good request, so a refusal can have no other cause.
    Tolva_Lobby_PasswordBlock::Write(L"guess", xWrong.aucPassword);
    JoinPeer(xWrong);
    ASSERT_TRUE(RunUntil([&] { return !m_xLog.aiDisconnects.empty(); }));
    EXPECT_EQ(m_xLog.aiDisconnects[0], 11);
    // The old peer has to be gone before JoinPeer overwrites the pointer, and the log is emptied
    // because its old disconnect and messages would otherwise be mixed with those of the second
    // attempt.
    delete m_pxPeer;
    m_pxPeer = nullptr;
    m_xLog = PeerLog{};

    Tolva_Lobby_ConnectData xRight = PeerData(9);
    Tolva_Lobby_PasswordBlock::Write(wszPassword.c_str(), xRight.aucPassword);
    JoinPeer(xRight);
    ASSERT_TRUE(RunUntil([&] {
        return std::find(m_xLog.ausTypes.begin(), m_xLog.ausTypes.end(), 9) != m_xLog.ausTypes.end();
    }));
    auto const itBlock = std::find(m_xLog.ausTypes.begin(), m_xLog.ausTypes.end(), 9);
    // The same position in the body list holds the block's 128 bytes, the length that the message
    // table gives for type 9.
    Bytes const& rxBlock = m_xLog.axBodies[static_cast<size_t>(itBlock - m_xLog.ausTypes.begin())];
    ASSERT_EQ(rxBlock.size(), 128u);
    unsigned char aucBlock[128];
    std::memcpy(aucBlock, rxBlock.data(), sizeof aucBlock);
    wchar_t awcRead[32];
    Tolva_Lobby_PasswordBlock::Read(aucBlock, awcRead);
    // The first character read is the terminating null: even a peer that knew the password is not
    // sent it back.
    EXPECT_EQ(awcRead[0], 0);
}

TEST_F(Tolva_Lobby_System_Test, JoinRefusals)
{
    HostToPreGame();
    // The host takes one of the two places, leaving one free.
    Tolva_Lobby_System::GetLobby()->ChangeMaxPlayers(2);
    struct Row
    {
        unsigned int uLength;
        unsigned char ucPartySlots;
        int iAnswer;
    };
    // One place left: a party of n needs n + 1 places; a reconnect record
    // outside a migration is refused with 3, other lengths with 7.
    for (Row xRow : {Row{336, 1, 6}, Row{100, 0, 7}, Row{48, 0, 3}})
    {
        Tolva_Lobby_ConnectData const xData = PeerData(9, xRow.ucPartySlots);
        EXPECT_EQ(Tolva_Lobby_System::PlayerJoined(50, xRow.uLength, &xData), xRow.iAnswer) << xRow.uLength;
    }
    Tolva_Lobby_ConnectData const xFits = PeerData(9, 0);
    // Refused attempts hold no place and no connection: 50 was turned away three times above and
    // now gets in. That fills the lobby, so the next player is refused with 6.
    EXPECT_EQ(Tolva_Lobby_System::PlayerJoined(50, sizeof xFits, &xFits), 0);
    Tolva_Lobby_ConnectData const xThird = PeerData(10, 0);
    EXPECT_EQ(Tolva_Lobby_System::PlayerJoined(51, sizeof xThird, &xThird), 6);
}

TEST_F(Tolva_Lobby_System_Test, CreateOutsideStateZeroAndListenFailure)
{
    // A port already taken cannot be listened on.
    Tolva_TCPSocket_Listener xBlocker(nullptr, nullptr, nullptr, nullptr, true, false);
    // The blocker lets the system choose a port, and the host is then told to use that same one.
    ASSERT_TRUE(xBlocker.Listen(0, 0));
    Tolva_Lobby_System::SetListenPort(xBlocker.GetListenPort());
    Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
    // A failed listen is dealt with inside CreateLobby: without a tick the state is back at NONE,
    // the half-made lobby is gone and the reason is kept.
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_NONE);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 20);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);

    Tolva_Lobby_System::SetListenPort(0);
    Tolva_Lobby_System::ClearErrorCode();
    HostToPreGame();
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    // With a lobby in place the call has no effect; the pointer stays the same, so those holding
    // it are not left with a deleted lobby.
    Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), pxLobby);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PREGAME);
}

// The time in a state counts the ticks since its last change.
TEST_F(Tolva_Lobby_System_Test, TheStateTimeCountsFromTheLastChange)
{
    HostToPreGame();
    // How many ticks the host needed to get here varies, and some may have passed in this state,
    // so only the difference is compared: 0.5 + 0.75 = 1.25 s.
    float const fBefore = Tolva_Lobby_System::GetStateTime();
    Tolva_Lobby_System::Tick(0.5f);
    Tolva_Lobby_System::Tick(0.75f);
    ASSERT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PREGAME);
    EXPECT_FLOAT_EQ(Tolva_Lobby_System::GetStateTime(), fBefore + 1.25f);
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
    EXPECT_FLOAT_EQ(Tolva_Lobby_System::GetStateTime(), 0.0f);
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_PREGAME);
}

TEST_F(Tolva_Lobby_System_Test, LeavingDuringMigrationIsRefusedAndStuckTerminatingEndsAfterTenSeconds)
{
    HostToPreGame();
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
    // Leaving is refused outright and not put off: the state is unchanged, and the caller has to
    // ask again once the migration is over.
    EXPECT_FALSE(Tolva_Lobby_System::LeaveLobby(27));
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_PREGAME);

    // With the back end never reporting that it is done, the time limit is the only way out of
    // TERMINATING.
    m_xBackend.m_bTerminateDone = false;   // the back end never finishes
    EXPECT_TRUE(Tolva_Lobby_System::LeaveLobby(27));
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_TERMINATING);
    // 9.9 s is still under the limit and the next 0.2 s brings it to 10.1 s.
    Tolva_Lobby_System::Tick(9.9f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_TERMINATING);
    Tolva_Lobby_System::Tick(0.2f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_NONE);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);   // leaving by choice leaves no error
}

TEST_F(Tolva_Lobby_System_Test, AClientNeverForwardsTheLobbyDataItApplied)
{
    // A client lobby: the machine does not host.
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_SystemTestAccess::SetClientLobby(pxLobby);
    Tolva_Lobby_LobbyData xData;
    xData.ucMaxPlayers = 4;
    xData.ucNumTeams = 2;
    xData.ucRound = 3;
    Tolva_Lobby_System::ClientMessageHandler(0, sizeof xData, &xData);
    EXPECT_EQ(pxLobby->GetNumTeams(), 2u);
    // The data was applied, but the lobby is not marked as changed. That mark is what would have
    // it sent on, and a client must not send back what its host has just told it.
    EXPECT_FALSE(pxLobby->IsDataChanged());
    // More than 8 players: dropped.
    xData.ucMaxPlayers = 9;
    // The team count differs from the accepted message, so if any part of the refused one were
    // applied it would show here.
    xData.ucNumTeams = 1;
    Tolva_Lobby_System::ClientMessageHandler(0, sizeof xData, &xData);
    EXPECT_EQ(pxLobby->GetNumTeams(), 2u);
    // Chat and project messages go to the back end first.
    Tolva_Lobby_System::ClientMessageHandler(16, 3, "abc");
    Tolva_Lobby_System::ClientMessageHandler(24, 0, nullptr);
    // The back end saw both messages, in the order they came, including the one without a body.
    EXPECT_EQ(m_xBackend.m_ausClientPassedOn, (std::vector<unsigned short>{16, 24}));
}

TEST_F(Tolva_Lobby_System_Test, AGameRoundDropsAPlayerWithoutAGuidAfterThirtySecondsAndReturnsToTheLobby)
{
    HostToPreGame();
    JoinPeer(PeerData(9));
    // The player count alone is not enough: the peer must also have heard from the host, so that
    // the connection is known to work before the round starts.
    ASSERT_TRUE(RunUntil([&] { return Tolva_Lobby_System::GetLobby()->GetNumPlayers() == 2 && !m_xLog.ausTypes.empty(); }));
    // The way back from POSTGAME to PREGAME at the end of this test depends on this being allowed.
    Tolva_Lobby_System::SetAllowReturnToLobbyAfterGame(true);
    ASSERT_TRUE(Tolva_Lobby_System::CanStartGame());
    Tolva_Lobby_System::StartGame();
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_WAITINGFORPLAYERS);
    // Nobody has reserved places for a party, so one short tick ends the wait for players. With a
    // reservation it lasts ten seconds, as a later test shows.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
    EXPECT_EQ(Tolva_Lobby_System::GetGameState(), TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION);
    // The identifier is what marks a player's game connection as made. Giving one to the host
    // leaves the peer as the only player the time limit can drop.
    Tolva_Lobby_System::SetLocalPlayerGuid(1000);   // the host's game connection arrived; the peer's never does
    // 29 s and then 1.1 s put the total just over 30 s. The peer is removed, and the round goes on
    // with the host alone instead of being called off.
    Tolva_Lobby_System::Tick(29.0f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);   // still waiting
    Tolva_Lobby_System::Tick(1.1f);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby()->GetNumPlayers(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !m_xLog.aiDisconnects.empty(); }));
    EXPECT_EQ(m_xLog.aiDisconnects[0], 4);   // timed out
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PLAYINGGAME; }));

    // A terminate request while playing with the link up is only recorded.
    Tolva_Lobby_System::Terminate(19);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PLAYINGGAME);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 19);
    // With the reason left in place the round would end in a teardown, as the next test shows, and
    // not back in the lobby.
    Tolva_Lobby_SystemTestAccess::ClearError();

    // Ending raises the round and sets the game state at once, but the lobby state follows only on
    // the next tick. LeavePostGameState has to wait for that tick, since it leaves POSTGAME.
    Tolva_Lobby_System::EndGame();
    EXPECT_EQ(Tolva_Lobby_System::GetLobby()->GetRound(), 2u);
    EXPECT_EQ(Tolva_Lobby_System::GetGameState(), TOLVA_LOBBY_GAMESTATE_ENDED);
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_POSTGAME);
    Tolva_Lobby_System::LeavePostGameState(false);
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PREGAME; }, 0.5f));
    EXPECT_EQ(Tolva_Lobby_System::GetGameState(), TOLVA_LOBBY_GAMESTATE_INLOBBY);
    // Back in the lobby for good: the return's time-out does not end it.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PREGAME);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);
}

TEST_F(Tolva_Lobby_System_Test, TerminateWhilePlayingTearsDownAfterTheGame)
{
    HostToPreGame();
    // Going straight to the playing state skips the start sequence, which this test does not need.
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_PLAYINGGAME);
    // The request is kept while the game runs and acted on after it, so the wait below ends at
    // NONE where the previous test reached PREGAME.
    Tolva_Lobby_System::Terminate(19);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PLAYINGGAME);
    Tolva_Lobby_System::EndGame();
    Tolva_Lobby_System::Tick(0.01f);
    Tolva_Lobby_System::LeavePostGameState(false);
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_NONE; }, 0.5f));
    // The reason outlasts the teardown, so it can still be shown afterwards; leaving by choice
    // clears its own.
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 19);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);
}

TEST_F(Tolva_Lobby_System_Test, ABestHostKeepsHostingThroughTheGameStartMigration)
{
    HostToPreGame();
    Tolva_Lobby_ConnectData const xOther = PeerData(9);
    // The second player exists only as a joined record on connection 60, with no socket behind it.
    // This is enough for a migration that has somebody to choose between.
    ASSERT_EQ(Tolva_Lobby_System::PlayerJoined(60, sizeof xOther, &xOther), 0);
    Tolva_Lobby_System::SetupHostMigration(true, true, true, false);
    Tolva_Lobby_System::StartGame();
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_MIGRATING_GAMESTART);
    // Both migration states at 0 mean that this machine keeps the lobby and has no new host to
    // connect to, which is why one more tick is enough to go on.
    EXPECT_EQ(Tolva_Lobby_System::GetHostMigrationState(), 0);
    EXPECT_EQ(Tolva_Lobby_System::GetClientMigrationState(), 0);
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
    EXPECT_TRUE(Tolva_Lobby_System::IsHost());
}

TEST_F(Tolva_Lobby_System_Test, PartyReservationsKeepTheStartWaitingTheFullTenSeconds)
{
    HostToPreGame();
    // The one party slot is held for a friend who never comes, so only the time limit can end the
    // wait.
    Tolva_Lobby_ConnectData const xParty = PeerData(9, 1);
    ASSERT_EQ(Tolva_Lobby_System::PlayerJoined(60, sizeof xParty, &xParty), 0);
    Tolva_Lobby_System::StartGame();
    // 9.9 s is still waiting and 10.1 s is not. The start then goes ahead without the missing
    // party member.
    Tolva_Lobby_System::Tick(9.9f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_WAITINGFORPLAYERS);
    Tolva_Lobby_System::Tick(0.2f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
}

TEST_F(Tolva_Lobby_System_Test, MigrationStatesIgnoreStatusAndRemovalButReinitialiseKnownPlayers)
{
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_SystemTestAccess::SetClientLobby(pxLobby);
    Tolva_Lobby_PlayerData xPlayer;
    xPlayer.aucPlayerID[0] = 4;
    xPlayer.uConnectionID = 40;
    Tolva_Lobby_System::ClientMessageHandler(3, sizeof xPlayer, &xPlayer);
    ASSERT_EQ(pxLobby->GetNumPlayers(), 1u);
    // The state is set directly, so no migration work runs and only the handling of messages is
    // under test.
    Tolva_Lobby_SystemTestAccess::SetState(TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
    unsigned int const uID = 40;
    // Types 5 and 4 are well formed and name the player's real connection, so it is the migration
    // state alone that keeps them from removing the player or marking it ready.
    Tolva_Lobby_System::ClientMessageHandler(5, 4, &uID);
    Tolva_Lobby_PlayerStatusMsg xStatus;
    xStatus.uConnectionID = 40;
    xStatus.ucReady = 1;
    Tolva_Lobby_System::ClientMessageHandler(4, sizeof xStatus, &xStatus);
    EXPECT_EQ(pxLobby->GetNumPlayers(), 1u);
    EXPECT_EQ(pxLobby->FindPlayerByIndex(0)->GetData().ucReady, 0);
    xPlayer.uConnectionID = 41;   // the same player on its new connection
    // The player is recognised by its identifier and not by its connection. It is therefore
    // updated to connection 41; matching by connection would have added it a second time.
    Tolva_Lobby_System::ClientMessageHandler(3, sizeof xPlayer, &xPlayer);
    EXPECT_EQ(pxLobby->GetNumPlayers(), 1u);
    EXPECT_EQ(pxLobby->FindPlayerByIndex(0)->GetConnectionID(), 41u);
}

TEST_F(Tolva_Lobby_System_Test, SearchKeepsMarksAndHidesByTheBlacklistAndSortsByTheComparator)
{
    // The results live in the lobby system, and the test writes them in place as a back end would.
    // Nothing is filtered until the count has been set and a tick has run.
    Tolva_Lobby_ListEntry* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
    ASSERT_NE(pxResults, nullptr);
    Tolva_Lobby_System::SearchForLobby(nullptr, 0, 1);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_SEARCHING);
    for (unsigned int u = 0; u < 4; ++u)
    {
        pxResults[u].uOccupied = pxResults[u].uRoom = pxResults[u].uPublic = 1;
        pxResults[u].aucBackendData[0] = static_cast<unsigned char>(10 + u);   // the test back end's lobby identifier
        // The values run 4, 3, 2, 1, against the order of storage, so an unsorted list would be
        // noticed.
        pxResults[u].xAttributes.auValues[0] = 4 - u;
    }
    pxResults[1].ucPasswordRequired = 1;   // dropped with the default options
    Tolva_Lobby_System::SetNumSearchResults(4);
    // A hard entry removes lobby 12 from the results, while a soft one keeps lobby 13 and only
    // marks it. With the passworded lobby 11 dropped as well, two of the four remain.
    Tolva_Lobby_System::GetServerBlacklist()->AddEntry(12, Tolva_Lobby_ServerBlacklist::BLACKLIST_HARD);
    Tolva_Lobby_System::GetServerBlacklist()->AddEntry(13, Tolva_Lobby_ServerBlacklist::BLACKLIST_SOFT);
    // The comparator answers as strcmp does: negative when the first entry belongs before the
    // second, positive for the reverse, and 0 for a tie.
    Tolva_Lobby_System::SetLocalSearchResultComparator(
        [](Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB) {
            return rxA.xAttributes.auValues[0] < rxB.xAttributes.auValues[0] ? -1 : rxA.xAttributes.auValues[0] > rxB.xAttributes.auValues[0] ? 1 : 0;
        });
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS);
    ASSERT_EQ(Tolva_Lobby_System::GetNumSearchResults(), 2u);
    // Sorted by the first value: lobby 13 (value 1, marked), then lobby 10 (value 4).
    EXPECT_EQ(Tolva_Lobby_System::GetSearchResultByIndex(0)->aucBackendData[0], 13);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchResultByIndex(0)->ucMarked, 1);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchResultByIndex(1)->aucBackendData[0], 10);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchResultByIndex(1)->ucMarked, 0);
    // No pings are outstanding here, so the ping step ends on the next tick.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetSearchState(), TOLVA_LOBBY_SEARCHSTATE_COMPLETE);
}

TEST_F(Tolva_Lobby_System_Test, AnInvitationEndsTheLobbyFirstAndIsTakenUpFromStateZero)
{
    HostToPreGame();
    Tolva_Lobby_ListEntry xInvite;
    xInvite.uMaxPlayers = 4;
    Tolva_Lobby_System::SetInvitation(xInvite);
    ASSERT_TRUE(Tolva_Lobby_System::ShouldConsumeInvite());
    // The invitation is not taken up while a lobby stands. This tick only leaves the old one; its
    // teardown then has to reach NONE before a further tick starts the join.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_NONE; }));
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);   // 27 is cleared on leaving Terminating
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetInviteAccepted(), 1);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT);
    // A join has its own lobby object from the start, before any host has answered, so a lobby
    // that exists does not mean one that is connected.
    EXPECT_NE(Tolva_Lobby_System::GetLobby(), nullptr);
    // The back end never prepares the join: after 40 s the early step's reason ends it.
    Tolva_Lobby_System::Tick(40.0f);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 11);
}

// Chat lives with the lobby system: started and stopped with it, updated
// each frame, handed each lobby and its players, and never left holding a
// lobby that is gone.
TEST_F(Tolva_Lobby_System_Test, ChatStartsStopsAndFollowsTheLobbyAndItsPlayers)
{
    Tolva_TestOnlineBackend::Chat xChat;
    // SetUp has already started the lobby system, before xChat existed. Stopping and starting it
    // again lets chat begin with this back end in place.
    Tolva_Lobby_System::Shutdown();
    ASSERT_FALSE(Tolva_Chat_System::IsInitialised());
    Tolva_Lobby_System::Initialise();
    EXPECT_TRUE(Tolva_Chat_System::IsInitialised());
    HostToPreGame();
    EXPECT_EQ(Tolva_Chat_System::GetLobby(), Tolva_Lobby_System::GetLobby());
    EXPECT_EQ(xChat.uAdded, 1u) << "the host's own player";
    // The switch is set on the back end alone and reaches the local player's data only through a
    // lobby tick, which shows that chat needs no update of its own.
    xChat.bMicrophone = true;
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Chat_System::GetLocalPlayerData().ucMicrophone, 1u) << "chat's frame ran";
    ASSERT_TRUE(Tolva_Lobby_System::LeaveLobby(27));
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);
    // Chat lets go of its lobby in the same call that removes it; a pointer kept until the next
    // frame would lead to a deleted lobby.
    EXPECT_EQ(Tolva_Chat_System::GetLobby(), nullptr);
    Tolva_Lobby_System::Shutdown();
    EXPECT_FALSE(Tolva_Chat_System::IsInitialised());
    // xChat is a local and ends with this test, before TearDown runs, so chat is reset while it
    // still exists.
    Tolva_Chat_System::Test_Reset();
}

TEST_F(Tolva_Lobby_System_Test, TheBestClientTakesOverALostHostAndDropsWhoDoesNotReconnectIn20Seconds)
{
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_SystemTestAccess::SetClientLobby(pxLobby);
    struct Row
    {
        unsigned char ucID;
        unsigned int uConnection;
        unsigned char ucScore;
    };
    // The host, this machine (the best of the rest) and another client.
    for (Row xRow : {Row{1, 5, 3}, Row{7, 9, 8}, Row{2, 11, 2}})
    {
        Tolva_Lobby_PlayerData xData;
        xData.aucPlayerID[0] = xRow.ucID;
        // Three bytes have to agree for the player to count as this machine, and the ASSERT on
        // IsLocal below confirms that they do.
        if (xRow.ucID == 7)
            xData.aucPlayerID[1] = xData.aucPlayerID[2] = 7;   // the test utilities' local identity
        xData.uConnectionID = xRow.uConnection;
        xData.ucHostScore = xRow.ucScore;
        ASSERT_NE(pxLobby->AddPlayer(xData), nullptr);
    }
    // Connection 5 belongs to the first player, the one about to be lost. Without it the best
    // score is 8, this machine's, against 2.
    pxLobby->SetHostID(5);
    ASSERT_TRUE(pxLobby->FindPlayerByIndex(1)->IsLocal());
    Tolva_Lobby_SystemTestAccess::MakeClientSocket();
    // Socket reason 2 is one that the conversion table flags for migration. Another kind of reason
    // would not lead to taking over the lobby.
    Tolva_Lobby_SystemTestAccess::LoseHost(2);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
    EXPECT_EQ(Tolva_Lobby_System::GetHostMigrationState(), 1);
    EXPECT_TRUE(Tolva_Lobby_System::IsHost());
    EXPECT_EQ(pxLobby->GetNumPlayers(), 2u);   // the lost host is gone

    // This machine reconnects to itself at once; the other client never does.
    ASSERT_TRUE(RunUntil([&] { return pxLobby->FindPlayerByIndex(0)->GetConnectionID() != 0; }));
    // The wait above ran in frames of 0.01 s, so 19 s more stays inside the 20 s as long as it
    // took fewer than a hundred of them. The other client is still counted.
    Tolva_Lobby_System::Tick(19.0f);
    EXPECT_EQ(pxLobby->GetNumPlayers(), 2u);
    ASSERT_TRUE(RunUntil([] { return Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PREGAME; }, 0.1f));
    EXPECT_EQ(pxLobby->GetNumPlayers(), 1u);
    EXPECT_TRUE(pxLobby->GetLocalPlayer()->IsHost());
    EXPECT_EQ(Tolva_Lobby_System::GetLastMessageBox().uTextHash, 0x16CB9D3Fu);
    EXPECT_EQ(Tolva_Lobby_System::GetLastMessageBox().uDisplayMs, 3000u);
}

TEST_F(Tolva_Lobby_System_Test, StateGroups)
{
    struct Row
    {
        TOLVA_LOBBY_STATE eState;
        bool bConnected, bStable, bStarting, bEnding, bLoad;
    };
    // Some groups are wider than their names: PLAYINGGAME also counts as starting and as ready to
    // load, and NONE is stable though not connected. MIGRATING_GAMESTART is connected but not
    // stable.
    for (Row xRow : {Row{TOLVA_LOBBY_STATE_NONE, false, true, false, false, false},
                     Row{TOLVA_LOBBY_STATE_PREGAME, true, true, false, false, false},
                     Row{TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION, false, false, false, false, false},
                     Row{TOLVA_LOBBY_STATE_MIGRATING_GAMESTART, true, false, true, false, false},
                     Row{TOLVA_LOBBY_STATE_STARTINGGAME, true, false, true, false, true},
                     Row{TOLVA_LOBBY_STATE_PLAYINGGAME, true, true, true, false, true},
                     Row{TOLVA_LOBBY_STATE_POSTGAME, true, false, false, true, false},
                     Row{TOLVA_LOBBY_STATE_TERMINATING, false, false, false, false, false}})
    {
        // There is no lobby during these checks, so the answers rest on the state alone, and
        // setting it directly avoids the work of entering it.
        Tolva_Lobby_SystemTestAccess::SetState(xRow.eState);
        EXPECT_EQ(Tolva_Lobby_System::IsConnected(), xRow.bConnected) << xRow.eState;
        EXPECT_EQ(Tolva_Lobby_System::IsStableState(nullptr), xRow.bStable) << xRow.eState;
        EXPECT_EQ(Tolva_Lobby_System::IsStartingGame(), xRow.bStarting) << xRow.eState;
        EXPECT_EQ(Tolva_Lobby_System::IsEndingGame(), xRow.bEnding) << xRow.eState;
        EXPECT_EQ(Tolva_Lobby_System::IsReadyToLoadGame(), xRow.bLoad) << xRow.eState;
    }
    // The last row leaves a terminating state with nothing to terminate, so it is put back before
    // the test ends.
    Tolva_Lobby_SystemTestAccess::SetState(TOLVA_LOBBY_STATE_NONE);
    EXPECT_STREQ(Tolva_Lobby_System::GetMessageDebugText(40), "[misc (40)]");
}

TEST_F(Tolva_Lobby_System_Test, NewPlayersGoToTheSmallerTeamAndRankedRebalancingKeepsParties)
{
    Tolva_Lobby_System::SetUseRankedLobbies(true);
    HostToPreGame();
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    // The host, the second player and two parties of two need six places, more than the four the
    // lobby was made with.
    pxLobby->ChangeMaxPlayers(8);
    unsigned char const ucHostTeam = pxLobby->FindPlayerByIndex(0)->GetData().ucTeam;
    // With the team known to be 0 or 1, 1 - ucHostTeam is the other one.
    ASSERT_LT(ucHostTeam, 2);
    Tolva_Lobby_ConnectData const xSecond = PeerData(20);
    ASSERT_EQ(Tolva_Lobby_System::PlayerJoined(60, sizeof xSecond, &xSecond), 0);
    EXPECT_EQ(pxLobby->FindPlayerByIndex(1)->GetData().ucTeam, 1 - ucHostTeam);   // always the smaller one
    // Two parties of two join the host's team by hand: 3 against 1.
    for (unsigned char uc = 0; uc < 2; ++uc)
    {
        Tolva_Lobby_ConnectData const xParty = PeerData(static_cast<unsigned char>(30 + uc), 1);
        ASSERT_EQ(Tolva_Lobby_System::PlayerJoined(70u + uc, sizeof xParty, &xParty), 0);
        // Joining would have spread them over both teams, so they are put on the host's team by
        // hand to make the imbalance.
        pxLobby->FindPlayerByIndex(2u + uc)->SetTeam(ucHostTeam);
    }
    // Now all three on the larger team belong to a party, so rebalancing finds nobody to move and
    // 3 against 1 stands, although the teams count as unbalanced.
    pxLobby->FindPlayerByIndex(0)->GetData().ucPartySize = 2;   // the host plays in a party too
    ASSERT_TRUE(Tolva_Lobby_System::TeamsAreUnbalanced());
    Tolva_Lobby_System::RebalanceTeams(true);
    EXPECT_EQ(pxLobby->GetNumPlayersForTeam(ucHostTeam), 3u);   // nobody in a party is moved
    // Taken out of its party, player 3 is the only one who may be moved, and the teams become 2
    // against 2.
    pxLobby->FindPlayerByIndex(3)->GetData().ucPartySize = 1;
    Tolva_Lobby_System::RebalanceTeams(true);
    EXPECT_EQ(pxLobby->GetNumPlayersForTeam(ucHostTeam), 2u);
    EXPECT_EQ(pxLobby->FindPlayerByIndex(3)->GetData().ucTeam, 1 - ucHostTeam);
    EXPECT_FALSE(Tolva_Lobby_System::TeamsAreUnbalanced());
}

TEST_F(Tolva_Lobby_System_Test, AClientThatJoinsARunningRoundWaitsInPreGame)
{
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(4, 0, nullptr, nullptr, false);
    pxLobby->PostCreate();
    Tolva_Lobby_SystemTestAccess::SetClientLobby(pxLobby);
    // The client has to be still joining when the lobby data arrives, because a game already
    // running at that moment is what marks it as joining in progress.
    Tolva_Lobby_SystemTestAccess::SetState(TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT);
    Tolva_Lobby_LobbyData xData;
    xData.ucMaxPlayers = 4;
    xData.ucNumTeams = 2;
    xData.ucGameState = TOLVA_LOBBY_GAMESTATE_PLAYING;
    xData.ucRound = 3;
    Tolva_Lobby_System::ClientMessageHandler(0, sizeof xData, &xData);
    Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE_PREGAME);
    EXPECT_TRUE(Tolva_Lobby_System::IsJoiningGameInProgress());
    // A client would normally follow its host into the game from PREGAME; the mark keeps it there
    // until the round is over.
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_EQ(Tolva_Lobby_System::GetState(), TOLVA_LOBBY_STATE_PREGAME);   // not into the running game
    // When the host reports that it is back in the lobby, the mark is cleared, and this client can
    // take part in the next start.
    xData.ucGameState = TOLVA_LOBBY_GAMESTATE_INLOBBY;
    Tolva_Lobby_System::ClientMessageHandler(0, sizeof xData, &xData);
    Tolva_Lobby_System::Tick(0.01f);
    EXPECT_FALSE(Tolva_Lobby_System::IsJoiningGameInProgress());
}

TEST(Tolva_Lobby_Players, RemovingIndexTwoOfFiveKeepsOrderAndLowersTeamIndices)
{
    Tolva_TestLobby xLobby(8, 0, nullptr, nullptr, false);
    xLobby.PostCreate();
    xLobby.SetNumTeams(2);
    for (unsigned int u = 0; u < 5; ++u)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = 100 + u;
        xData.ucTeam = static_cast<unsigned char>(u % 2);
        ASSERT_NE(xLobby.AddPlayer(xData), nullptr);
    }
    // Connection 101 is already taken, so the second player with it is refused with null and the
    // count stays at five.
    EXPECT_EQ(xLobby.AddPlayer([] { Tolva_Lobby_PlayerData x; x.uConnectionID = 101; return x; }()), nullptr);
    // The number is a connection and not an index: 102 is the player at index 2. The reason is
    // handed on to the lobby, which recorded it exactly once.
    EXPECT_TRUE(xLobby.RemovePlayer(102u, 2));
    ASSERT_EQ(xLobby.GetNumPlayers(), 4u);
    unsigned int const auExpected[] = {100, 101, 103, 104};
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(xLobby.FindPlayerByIndex(u)->GetConnectionID(), auExpected[u]);
    // Team 0 held 0, 2, 4 and now 0, 3; team 1 held 1, 3 and now 1, 2.
    EXPECT_EQ(xLobby.GetNumPlayersForTeam(0), 2u);
    EXPECT_EQ(xLobby.GetTeamPlayerIndex(0, 1), 3u);
    EXPECT_EQ(xLobby.GetTeamPlayerIndex(1, 1), 2u);
    EXPECT_EQ(xLobby.m_aiRemovedReasons, (std::vector<int>{2}));
}

TEST(Tolva_Lobby_Players, MaxPlayersZeroGivesEightAndTeamNamesAreCopied)
{
    // A maximum of 0 asks for the default of 8, and the 3 sets private slots. The maximum may not
    // drop below these, so a change to 2 is refused.
    Tolva_TestLobby xLobby(0, 3, nullptr, nullptr, false);
    EXPECT_EQ(xLobby.GetData().ucMaxPlayers, 8);
    EXPECT_EQ(xLobby.GetNumSlots(TOLVA_LOBBY_SLOT_TYPE_PRIVATE), 3u);
    EXPECT_FALSE(xLobby.ChangeMaxPlayers(2));   // below the private slots
    xLobby.SetNumTeams(2);
    wchar_t awcName[] = L"Reds";
    xLobby.SetTeamName(0, awcName);
    // The caller's buffer is changed after the call; the stored name stays the same, so the buffer
    // need not outlive it.
    awcName[0] = L'B';
    EXPECT_STREQ(xLobby.GetTeamName(0), L"Reds");
    // Team 1 no longer exists once the count is 1, so asking for its name gives null, which
    // callers have to check for.
    xLobby.SetNumTeams(1);
    EXPECT_EQ(xLobby.GetTeamName(1), nullptr);
}
} // namespace tolva_lobby_system_test
