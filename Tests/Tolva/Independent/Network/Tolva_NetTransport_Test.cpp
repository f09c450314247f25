// Two machines in one process over loopback sockets: the engine's transport
// hosts (machine slot 1 for the client) and a second transport is the client
// (its slot 0 is the server). Both run on hand-stepped clocks moved together
// by the test; every wait polls for a state, bounded by a number of passes.
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestRecordingTransport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestSteppedEngineClock.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"
#include "Tolva/Independent/Network/Tolva_Network_SessionInfo.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tolva_nettransport_test
{
// Log of what the two handlers received, one text per message such as "server 300", in order of
// delivery. Each handler pushes to this list and to g_xDeliveredFrom together, so one index
// describes the same message in both; a push to one alone would break the lookup in the
// dropped-packets test.
std::vector<std::string> g_xDelivered;
// The machine slot each delivered message came from, as the receiver numbers them.
std::vector<short> g_xDeliveredFrom;

// Handed to Tolva_Network::Initialise beside ClientHandler. Both machines share one process and
// one message queue, so the word in front of the number is what tells the receiving side apart.
bool ServerHandler(Tolva_Message const* pxMessage)
{
    g_xDelivered.push_back("server " + std::to_string(pxMessage->usMsgID));
    g_xDeliveredFrom.push_back(pxMessage->sFromMachine);
    return true;
}
bool ClientHandler(Tolva_Message const* pxMessage)
{
    g_xDelivered.push_back("client " + std::to_string(pxMessage->usMsgID));
    g_xDeliveredFrom.push_back(pxMessage->sFromMachine);
    return true;
}

constexpr unsigned kuLoopback = Tolva_TestLoopbackSocket::kuLoopback;

// Server and client transports start from this same reading, and Advance adds the same amount to
// both, so elapsed times computed on either side agree.
constexpr unsigned kuClockStartMs = 1000000;
// Frame length given to both transports. The delayed-close test counts on it: 0.5 s runs out after
// exactly two socket updates of 0.25 s, and both values are exact in binary, so no rounding adds a
// third.
constexpr float kfFrameSeconds = 0.25f;

// Asks for the engine's transport on each call instead of keeping a reference, because another
// transport can be put in its place, as the console variable test at the end does.
Tolva_NetTransport& Server() { return Tolva_NetTransport_System::Engine(); }

// A client machine's transport: its own socket and a machine table of one.
void StartClientTransport(Tolva_NetTransport& rxClient, unsigned uClockMs)
{
    // The stepped clock is installed first, so that start-up already runs on the test's time.
    rxClient.UseSteppedClock(uClockMs, kfFrameSeconds);
    rxClient.Initialise();
    // A fatal assertion leaves this helper only, not the function that called it; a caller that
    // relies on the socket has to check for itself.
    ASSERT_NE(rxClient.GetSocketIfOpen(), nullptr);
    ASSERT_TRUE(rxClient.InitialiseMachineTable(1));
}

// Fixture for a host and one client. SetUp brings the host up first and the client second, without
// connecting them; a test then calls Connect, moves time with Advance and lets packets flow with
// PumpUntil. Sockets are found by the order in which they were made, so that start order has to
// stay.
class Tolva_NetTransport_TwoMachines : public testing::Test
{
protected:
    void SetUp() override
    {
        // The logs are globals and outlive a test; leftovers would make Delivered find a message
        // from an earlier one.
        g_xDelivered.clear();
        g_xDeliveredFrom.clear();
        // Link status and level belong to the whole process, so they are saved before being
        // overwritten and put back in TearDown.
        m_uSavedLinkStatus = Tolva_NetLinkManager::GetStatus();
        m_iSavedLinkLevel = Tolva_NetLinkManager::GetLevel();
        Server().UseSteppedClock(kuClockStartMs, kfFrameSeconds);
        // The link is declared up through the test access instead of being brought up, and this
        // happens before hosting starts.
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_NetLinkManager::SetLevel(1);
        // Hosting with one local player, two machines, up to four players.
        Tolva_Network::Initialise(true, true, &ServerHandler, &ClientHandler, 1, 4, 2, "host");
        ASSERT_NE(Server().GetSocketIfOpen(), nullptr);
        ASSERT_EQ(Server().GetMaxNumberOfMachines(), 2u);
        ASSERT_TRUE(Server().GetSocketIfOpen()->IsAcceptingRequests());
        // The utilities list the sockets in the order they were created, so entry 0 is the host's
        // as long as no other socket is opened before it. The at() call throws if hosting made
        // none.
        m_pxServer = m_xUtilities.m_xSockets.at(0);
        // Read back from the transport instead of being fixed, so the client and the raw peers aim
        // at whatever port the host's socket really has.
        m_usServerPort = Server().GetPort();

        StartClientTransport(m_xClient, kuClockStartMs);
        m_pxClient = m_xUtilities.m_xSockets.at(1);
        // Confirms that entry 1 really is the client's socket. The list holds the test's derived
        // type and the transport returns the base, hence the cast before comparing.
        ASSERT_EQ(static_cast<Tolva_NetSocket*>(m_pxClient), m_xClient.GetSocketIfOpen());
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();   // the tests that start the console
        // Things go down in the opposite order to SetUp: the client first, then the network layer,
        // then the engine's transport, and last the saved link values.
        m_xClient.ShutdownGameNetworking();
        Tolva_Network::Test_Reset();
        Tolva_NetTransport_System::Test_Reset();
        Tolva_NetLinkManagerTestAccess::SetStatus(m_uSavedLinkStatus);
        Tolva_NetLinkManager::SetLevel(m_iSavedLinkLevel);
    }

    // Both machines' clocks move together.
    void Advance(unsigned uMilliseconds)
    {
        // If one side's clock moved alone, the two would disagree on the elapsed time that
        // retries, pings and time-outs are measured by.
        Server().AdvanceClock(uMilliseconds);
        m_xClient.AdvanceClock(uMilliseconds);
    }
    // Both machines read their sockets until fnDone holds, waiting for the
    // next datagram whenever a pass leaves it false.
    bool PumpUntil(std::function<bool()> const& fnDone, std::initializer_list<int> xAlsoWaitOn = {})
    {
        // The bound turns a packet that never comes into a failed check instead of a test that
        // hangs.
        for (unsigned u = 0; u < 400; ++u)
        {
            Tolva_NetTransport_System::UpdateSocket();
            m_xClient.UpdateSocket();
            // Tested after both machines have read, so even a condition that holds from the start
            // costs one read on each side. The predicate runs once a pass and may have effects of
            // its own: Delivered dispatches queued messages, and a peer's Receive takes a datagram
            // off its socket.
            if (fnDone())
                return true;
            std::vector<int> xHandles{m_pxServer->GetHandle(), m_pxClient->GetHandle()};
            // A raw peer's socket is not read by either machine. Adding its handle lets a datagram
            // meant for that peer end the wait too.
            xHandles.insert(xHandles.end(), xAlsoWaitOn);
            Tolva_TestWaitForDatagram(xHandles, 50);
        }
        // No machine reads its socket between the last wait and this check, so something new can
        // turn up here just for a predicate that does its own reading or dispatching.
        return fnDone();
    }
    // Reads what has arrived on both machines without waiting.
    void PumpWaiting()
    {
        Tolva_NetTransport_System::UpdateSocket();
        m_xClient.UpdateSocket();
    }
    // Looked up afresh by the host's address and port, because the connection disappears when it
    // is closed or refused. Tests take a null result as the sign of that, so the pointer should
    // not be kept across a pump.
    Tolva_NetConnection* ClientConnection() { return m_pxClient->FindConnection(kuLoopback, m_usServerPort); }
    // The host's end of the link, through machine slot 1, where the first joiner lands. Null if
    // there is no such slot or if the slot has no connection, so it can also be asked before a
    // join and after a close.
    Tolva_NetConnection* ServerConnection()
    {
        Tolva_Network_MachineInfo* pxSlot = Tolva_NetTransport_System::GetMachineInfoFromIndex(1);
        return pxSlot ? pxSlot->pxConnection : nullptr;
    }
    // Runs the full handshake and returns with both ends linked. The client must have no
    // connection to the host beforehand, so a test that connects repeatedly has to close and drain
    // the previous connection first. The assertions end this helper only; the calling test carries
    // on.
    void Connect()
    {
        m_xClient.ConnectToHost(kuLoopback, m_usServerPort);
        ASSERT_NE(ClientConnection(), nullptr);
        ASSERT_TRUE(PumpUntil([this] { return m_xClient.GetClientConnectionState() == Tolva_NetTransport_System::CLIENT_CONNECTED; }));
        ASSERT_NE(ServerConnection(), nullptr);
        ASSERT_EQ(m_xClient.GetMachineInfoFromIndex(0)->pxConnection, ClientConnection());
    }
    // Builds a message that the transport keeps resending until it is acknowledged. The caller
    // owns it and destroys it right after sending.
    static Tolva_Message* Reliable(unsigned short usMsgID, unsigned uTarget)
    {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, 4, 0, nullptr);
        pxMessage->uTargetGuid = uTarget;
        pxMessage->bGuaranteed = true;
        return pxMessage;
    }
    // Picks out the packets that the drop filter may discard. The number at offset 0 must not be
    // zero and the type at offset 4 must lie below 0xF000: a type of 0x0010 passes, while 0xF009
    // does not. The size test comes first so that both 16-bit reads stay within the packet.
    static bool IsSequencedEngineMessage(unsigned char const* pucData, unsigned uSize)
    {
        return uSize >= 6 && Tolva_NetWire::Get16(pucData) != 0 && Tolva_NetWire::Get16(pucData + 4) < 0xF000;
    }
    // More than a query: the update hands queued messages to the handlers before the log is
    // searched. An entry stays in the log until the next SetUp, so a test needs a different
    // message number for each delivery it waits for, hence 300, 301 and 302.
    static bool Delivered(std::string const& xWhat)
    {
        Tolva_Network::Update();
        return std::find(g_xDelivered.begin(), g_xDelivered.end(), xWhat) != g_xDelivered.end();
    }

    // Declared before m_xClient and therefore destroyed after it, so the utilities are still there
    // while the client's transport goes.
    Tolva_TestLoopbackUtilities m_xUtilities;
    Tolva_NetTransport m_xClient;
    // This pointer and the next are borrowed from the utilities' list. They give the tests what
    // the base type lacks here: the drop filter, the send counter and the recording of sent
    // packets.
    Tolva_TestLoopbackSocket* m_pxServer = nullptr;
    Tolva_TestLoopbackSocket* m_pxClient = nullptr;
    unsigned short m_usServerPort = 0;
    unsigned int m_uSavedLinkStatus = 0;
    int m_iSavedLinkLevel = 0;
};

TEST_F(Tolva_NetTransport_TwoMachines, HandshakeJoinsTheClientMachineAndSendsItsPlayerGuid)
{
    Connect();
    // The host counts itself, so the figure is 1 while it is alone and 2 once the client has
    // joined.
    EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 2u);
    EXPECT_EQ(Tolva_Network::GetNumPlayersOnMachine(1), 1u);
    EXPECT_TRUE(Tolva_Network::IsConnectionOkay());
    // The two ends are separate connection objects, one in each transport, and both must have
    // reached the accepted state.
    EXPECT_EQ(ClientConnection()->GetState(), Tolva_NetConnection::STATE_ACCEPTED);
    EXPECT_EQ(ServerConnection()->GetState(), Tolva_NetConnection::STATE_ACCEPTED);

    // The joiner's guid (174) goes out, sequenced, with the next flush and is
    // queued on the client side.
    unsigned short const usHighestBefore = ClientConnection()->GetHighestReceived();
    // Client and host feed the same queue in this process, so arrival at the client shows as a
    // rise in the common count.
    unsigned const uQueuedBefore = Tolva_Network::GetQueuedMessageCount();
    // The request has to come before the end-of-frame update that acts on it; the other way round
    // nothing would be flushed here.
    Tolva_Network::ForceClientUpdateAtEndOfFrame();
    Tolva_Network::EndOfFrameUpdate();
    EXPECT_TRUE(PumpUntil([&] { return Tolva_Network::GetQueuedMessageCount() > uQueuedBefore; }));
    // Compared with the earlier reading because the handshake may have used sequence numbers
    // already. Exactly one more means one sequenced packet came in.
    EXPECT_EQ(ClientConnection()->GetHighestReceived(), usHighestBefore + 1);
}

TEST_F(Tolva_NetTransport_TwoMachines, ReliableMessagesArriveBothWaysAfterDroppedPackets)
{
    Connect();
    // Acknowledgements of the handshake go out after 250 ms.
    Advance(251);
    // Both retry buffers must be empty before anything is dropped. A handshake packet still
    // waiting for its acknowledgement would be resent as well when the clock moves by 501 ms, and
    // the count of exactly one retry would fail.
    ASSERT_TRUE(PumpUntil([this] {
        return ClientConnection()->GetRetryBuffer().GetCount() == 0 && ServerConnection()->GetRetryBuffer().GetCount() == 0;
    }));
    // Captured by reference, so the loop can arm the filter again for the second direction even
    // though m_fnDrop holds its own copy of the lambda.
    unsigned uDropsLeft = 1;
    auto fnDropFirstEngineMessage = [&uDropsLeft](unsigned char const* pucData, unsigned uSize) {
        // Returning false lets the packet through. Just the first matching packet is lost; the
        // retry finds the counter at 0 and passes.
        if (!IsSequencedEngineMessage(pucData, uSize) || uDropsLeft == 0)
            return false;
        --uDropsLeft;
        return true;
    };

    // One row per sending side, so that both directions run through the same steps.
    struct Direction
    {
        char const* szName;
        Tolva_TestLoopbackSocket* pxSender;
        Tolva_NetTransport* pxSenderTransport;
        std::function<void(Tolva_Message*)> fnSend;
        char const* szExpected;
        unsigned uMachine;   // the sender's view of the receiver
        short sFrom;         // the receiver's view of the sender
    };
    // The slot numbers cross over: the client knows the host as 0 while the host knows the client
    // as 1. The first row therefore sends to 0 and expects a message from 1, and the second does
    // the reverse.
    Direction const axDirections[] = {
        {"client to server", m_pxClient, &m_xClient, [this](Tolva_Message* pxMessage) { m_xClient.SendMessageToServer(pxMessage); },
         "server 300", 0, 1},
        {"server to client", m_pxServer, &Server(),
         [](Tolva_Message* pxMessage) { Tolva_NetTransport_System::SendMessageToClient(1, pxMessage); }, "client 301", 1, 0},
    };
    // Goes up by one per row, so the order of the rows has to match the numbers in their expected
    // texts: 300 for the first, 301 for the second.
    unsigned short usMsgID = 300;
    for (Direction const& xDirection : axDirections)
    {
        uDropsLeft = 1;
        xDirection.pxSender->m_fnDrop = fnDropFirstEngineMessage;
        Tolva_Message* pxMessage = Reliable(usMsgID++, xDirection.uMachine == 0 ? TOLVA_MSGTARGET_SERVER : TOLVA_MSGTARGET_CLIENT);
        xDirection.fnSend(pxMessage);
        // The message is given up before the retry is due, so the second sending cannot lean on
        // the test still holding it.
        Tolva_Network::DestroyMessage(pxMessage);
        // A counter at 0 here also shows that the send reached the socket at once, without waiting
        // for a flush or an update.
        ASSERT_EQ(uDropsLeft, 0u) << xDirection.szName;
        PumpWaiting();   // the dropped packet never left, so nothing is in flight
        EXPECT_FALSE(Delivered(xDirection.szExpected)) << xDirection.szName << ": lost on the way";

        // The retry pass after 500 ms sends it again; the acknowledgement empties the buffer.
        Tolva_Network_MachineInfo* pxSlot = xDirection.pxSenderTransport->GetMachineInfoFromIndex(xDirection.uMachine);
        // Retries are counted in the sender's slot for the receiver, and earlier traffic may have
        // added to the figure, so the difference is what gets checked.
        unsigned const uRetriesBefore = pxSlot->uRetries;
        Advance(501);
        // Delivered sits inside the predicate because the packet first has to be read from the
        // socket and then dispatched; each pass does both.
        EXPECT_TRUE(PumpUntil([&] { return Delivered(xDirection.szExpected); })) << xDirection.szName;
        // The position found in the text log is used as the index into the list of senders, which
        // works because the handlers fill the two in step.
        auto const itDelivered = std::find(g_xDelivered.begin(), g_xDelivered.end(), xDirection.szExpected);
        if (itDelivered != g_xDelivered.end())
        {
            EXPECT_EQ(g_xDeliveredFrom[static_cast<size_t>(itDelivered - g_xDelivered.begin())], xDirection.sFrom) << xDirection.szName;
        }
        EXPECT_EQ(pxSlot->uRetries, uRetriesBefore + 1) << xDirection.szName;
        // The receiver holds its acknowledgement back for 250 ms; one millisecond more makes it
        // due, and its arrival removes the packet from the sender's buffer.
        Advance(251);
        EXPECT_TRUE(PumpUntil([&] { return pxSlot->pxConnection->GetRetryBuffer().GetCount() == 0; })) << xDirection.szName;
        // The filter refers to a local of this test, so it is taken off the socket once its
        // direction is done.
        xDirection.pxSender->m_fnDrop = nullptr;
    }
}

TEST_F(Tolva_NetTransport_TwoMachines, PongsGiveTheMeanOfFourLatencySamples)
{
    Connect();
    // Pings go out after 2,000 ms; the answer arrives 40 ms after the ping left.
    Advance(2001);
    // These updates send the pings. They have to run before the 40 ms are added, otherwise no time
    // would lie between a ping and its answer.
    Tolva_NetTransport_System::Update();
    m_xClient.Update();
    Advance(40);
    Tolva_Network_MachineInfo* pxServerSeen = m_xClient.GetMachineInfoFromIndex(0);
    Tolva_Network_MachineInfo* pxClientSeen = Tolva_NetTransport_System::GetMachineInfoFromIndex(1);
    // One sample of 40 ms is averaged over four places of which three are still 0: (40 + 0 + 0 +
    // 0) / 4 = 10. Each side pings for itself, so both slots have to get there.
    EXPECT_TRUE(PumpUntil([&] { return pxServerSeen->uLatency == 10 && pxClientSeen->uLatency == 10; }))
        << pxServerSeen->uLatency << " " << pxClientSeen->uLatency;
    EXPECT_EQ(m_xClient.GetLatency(), 10u);
}

TEST_F(Tolva_NetTransport_TwoMachines, IdleConnectionsTimeOutUnlessTheLimitIsZero)
{
    struct Case
    {
        char const* szName;
        // Null leaves the default settings in force; otherwise a console command run before
        // connecting.
        wchar_t const* wszLimitCommand;
        unsigned uIdle;
        bool bClosed;
    };
    // The first two rows lie on either side of the limit: an idle time equal to it keeps the
    // connection, one millisecond more closes it. The other two rows idle for 1,000,000 ms, fifty
    // times the default, with one of the two settings turning the check off.
    Case const axCases[] = {
        {"20,000 ms is not yet too long", nullptr, 20000, false},
        {"20,001 ms is", nullptr, 20001, true},
        {"limit 0 never times out", L"Network.TimeoutMilliseconds 0", 1000000, false},
        {"time-outs switched off", L"Network.DoTimeouts 0", 1000000, false},
    };
    // The console has to exist before the variables are registered, and both must be done before a
    // row's command can run.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_NetTransport_System::AddConsoleCmdsAndVars();
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        // A command from the previous row stays in force in the transport, so both settings go
        // back to their defaults before each row.
        Tolva_NetTransport_System::SetConnectionsTimeOutLimit(Tolva_NetTransport_System::kuDefaultTimeOutMs);
        Tolva_NetTransport_System::SetConnectionsTimeOutEnabled(true);
        if (xCase.wszLimitCommand)
        {
            // The variables act on the engine's transport, the host in this test; the client has
            // its own settings and is given copies just below.
            ASSERT_TRUE(Tolva_CommandConsole::Execute(xCase.wszLimitCommand));
        }
        // The client machine runs with the same settings.
        m_xClient.SetConnectionsTimeOutEnabled(Tolva_NetTransport_System::IsConnectionsTimeOutEnabled());
        m_xClient.SetConnectionsTimeOutLimit(Tolva_NetTransport_System::GetConnectionsTimeOutLimit());
        // The first reason recorded is kept and later ones are ignored, so one left over from an
        // earlier row would hide the one expected here.
        Tolva_Network::SetReasonForDisconnection(0);
        Connect();
        // Only the client reads: nothing arrives from the server meanwhile.
        Advance(xCase.uIdle);
        m_xClient.UpdateSocket();
        // Compares two truth values, so it fails both when an expected time-out does not happen
        // and when an unexpected one does.
        EXPECT_EQ(ClientConnection() == nullptr, xCase.bClosed);
        if (xCase.bClosed)
        {
            EXPECT_EQ(Tolva_Network::GetReasonForDisconnection(), 11u) << "timed out";
            EXPECT_EQ(m_xClient.GetClientConnectionState(), Tolva_NetTransport_System::CLIENT_IDLE);
            // The server hears the closed packet and lets the machine go.
            EXPECT_TRUE(PumpUntil([] { return Tolva_Network::GetNumberOfMachines() == 1; }));
        }
        else
        {
            // A delay of zero closes at once. The wait that follows covers both sides, since the
            // next row can connect again only when the client's connection and the host's slot are
            // gone.
            Tolva_NetTransport_System::CloseConnection(1, 0.0f);
            ASSERT_TRUE(PumpUntil([this] { return ClientConnection() == nullptr && Tolva_Network::GetNumberOfMachines() == 1; }));
        }
    }
}

TEST_F(Tolva_NetTransport_TwoMachines, DelayedCloseWaitsForItsFrames)
{
    Connect();
    // The delay is counted down by socket updates in frame lengths, not by the stepped
    // milliseconds: 0.5 s at 0.25 s a frame takes two updates. Until then the connection is marked
    // as closing, but the machine still counts as joined.
    Tolva_NetTransport_System::CloseConnection(1, 0.5f);
    EXPECT_EQ(ServerConnection()->GetState(), Tolva_NetConnection::STATE_CLOSING);
    Tolva_NetTransport_System::UpdateSocket();   // 0.25 s left
    ASSERT_NE(ServerConnection(), nullptr);
    EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 2u);
    Tolva_NetTransport_System::UpdateSocket();   // none left: closed and the machine removed
    EXPECT_EQ(ServerConnection(), nullptr);
    EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 1u);
}

TEST_F(Tolva_NetTransport_TwoMachines, BandwidthIsMeasuredOverTheConfiguredInterval)
{
    Connect();
    // Each machine measures its own traffic; the figures below are both machines' together.
    Tolva_NetTransport* const apxMachines[] = {&Server(), &m_xClient};
    for (Tolva_NetTransport* pxMachine : apxMachines)
    {
        // The new interval length is set before the restart, so the 2 s run from the present clock
        // reading and the two steps of 1,000 ms below fill them exactly.
        pxMachine->SetTimeBetweenBandwidthCalculations(2.0f);
        pxMachine->RestartBandwidthInterval();
    }
    auto fnUpdateBoth = [&] {
        for (Tolva_NetTransport* pxMachine : apxMachines)
            pxMachine->Update();
    };
    // Takes the getter as a pointer to member, so the current usage and the peak can be added up
    // over both machines by the same code.
    auto fnSum = [&](void (Tolva_NetTransport::*pfnGet)(unsigned&, unsigned&) const, unsigned& ruSend, unsigned& ruReceive) {
        ruSend = ruReceive = 0;
        for (Tolva_NetTransport* pxMachine : apxMachines)
        {
            unsigned uSend = 0, uReceive = 0;
            (pxMachine->*pfnGet)(uSend, uReceive);
            ruSend += uSend;
            ruReceive += uReceive;
        }
    };
    Tolva_Network_MachineInfo* pxClientSeen = Tolva_NetTransport_System::GetMachineInfoFromIndex(1);
    Tolva_Network_MachineInfo* pxServerSeen = m_xClient.GetMachineInfoFromIndex(0);
    // The counters are overwritten with known figures. Sent: 3,000 + 1,000 = 4,000 bytes over 2 s,
    // or 2,000 a second; received: 400 bytes, or 200 a second.
    pxClientSeen->uBytesSent = 3000;
    pxServerSeen->uBytesSent = 1000;
    pxClientSeen->uBytesReceived = 400;
    pxServerSeen->uBytesReceived = 0;
    Advance(1000);   // not yet: the counters keep running
    fnUpdateBoth();
    // Had the interval ended already, the counter would have started again below 3,000. It may be
    // higher, since the update can send packets of its own.
    EXPECT_GE(pxClientSeen->uBytesSent, 3000u);
    unsigned uSend = 0, uReceive = 0;

    Advance(1000);
    // Taken just before the update that completes the interval, so it includes what the first
    // update added to the 4,000 bytes.
    unsigned const uBytesBefore = pxClientSeen->uBytesSent + pxServerSeen->uBytesSent;
    fnUpdateBoth();
    fnSum(&Tolva_NetTransport::GetNetworkBandwidthUsage, uSend, uReceive);
    // The pings of this update are counted too; at least what was there before.
    EXPECT_GE(uSend, uBytesBefore / 2);
    // The margin of 100 covers the packets of this very update. It is also narrow enough to show
    // the division by the interval: undivided, the figure would be about 4,000 instead of 2,000.
    EXPECT_LT(uSend, uBytesBefore / 2 + 100);
    EXPECT_GE(uReceive, 200u);
    unsigned uPeakSend = 0, uPeakReceive = 0;
    fnSum(&Tolva_NetTransport::GetPeakNetworkBandwidthUsage, uPeakSend, uPeakReceive);
    // This is the first interval to be completed, so its figure is the peak as well.
    EXPECT_EQ(uPeakSend, uSend);
    for (Tolva_NetTransport* pxMachine : apxMachines)
        pxMachine->ResetNetworkBandwidthStats();
    fnSum(&Tolva_NetTransport::GetPeakNetworkBandwidthUsage, uPeakSend, uPeakReceive);
    EXPECT_EQ(uPeakSend + uPeakReceive, 0u);
    // Puts back 5 s, the interval that the test without a socket finds in force. The engine's
    // transport outlives this test.
    for (Tolva_NetTransport* pxMachine : apxMachines)
        pxMachine->SetTimeBetweenBandwidthCalculations(5.0f);
}

TEST_F(Tolva_NetTransport_TwoMachines, RefusedClientLearnsTheReason)
{
    Tolva_NetworkTestAccess::SetMaxNumberOfPlayers(1);   // the host's own player fills the game
    m_xClient.ConnectToHost(kuLoopback, m_usServerPort);
    // The connection object exists as soon as the request is made; the host's refusal is what
    // removes it again, and the next check waits for that.
    ASSERT_NE(ClientConnection(), nullptr);
    EXPECT_TRUE(PumpUntil([this] { return ClientConnection() == nullptr; }));
    // The rejection's own number, recorded as it came. It is not to be mixed up with close reason
    // 8, which the mapping test below turns into 10.
    EXPECT_EQ(Tolva_Network::GetReasonForDisconnection(), 8u);
    EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 1u);
}

TEST_F(Tolva_NetTransport_TwoMachines, APlayersMachineHasRoomUntilHalfItsRetryBufferIsUsed)
{
    Connect();
    unsigned const uJoiner = Tolva_Network::GetPlayerOnMachine(1, 0);
    unsigned char aucMessage[6] = {0x10, 0x00, 1, 2, 3, 4};
    struct Step
    {
        // A total to reach, not a number to send: packets of the handshake may still be waiting in
        // the buffer and count towards it.
        unsigned uKept;   // unacknowledged packets after this step
        bool bRoom;
    };
    // The second row adds a single packet to the 63 already kept, and that one tips the answer:
    // with 64 packets half the buffer is in use.
    for (Step const& xStep : {Step{63, true}, Step{64, false}})
    {
        // Nothing is pumped in this loop, so no acknowledgement can come in and the count can only
        // rise. The last argument asks for a reliable send; without it the packets would not be
        // kept.
        while (ServerConnection()->GetRetryBuffer().GetCount() < xStep.uKept)
            ASSERT_TRUE(ServerConnection()->Send(aucMessage, sizeof aucMessage, true));
        EXPECT_EQ(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner), xStep.bRoom) << xStep.uKept;
    }
    // The host's own player has no link to fill, and a guid that belongs to nobody is answered
    // with room too, so a caller is not held up by either.
    EXPECT_TRUE(Tolva_NetTransport_System::GetOutgoingBufferState(Tolva_Network::GetPlayerOnMachine(0, 0))) << "the host's own";
    EXPECT_TRUE(Tolva_NetTransport_System::GetOutgoingBufferState(0xDEAD)) << "no such player";
}

// What can wait (a joining machine's create messages) goes at the paced
// rate: within a second of the pace the bytes sent so far must be earned by
// the time gone by; a new second starts with room again.
TEST_F(Tolva_NetTransport_TwoMachines, WhatCanWaitIsPacedToTheLinksRate)
{
    Connect();
    unsigned const uJoiner = Tolva_Network::GetPlayerOnMachine(1, 0);
    Tolva_Network_MachineInfo const* const pxSlot = Tolva_NetTransport_System::GetMachineInfoFromIndex(1);
    ASSERT_NE(pxSlot, nullptr);
    EXPECT_TRUE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner)) << "the pace's second starts with room";
    // A running total that the handshake has already added to, so the test works with the
    // difference.
    unsigned long long const ullBefore = pxSlot->ullBytesSentInAll;
    unsigned char aucPacket[200] = {};
    // Sent unreliably, so the retry buffer stays out of it and the pace alone decides about room.
    for (unsigned u = 0; u < 10; ++u)
        ASSERT_TRUE(ServerConnection()->Send(aucPacket, sizeof aucPacket, false));
    unsigned long long const ullSent = pxSlot->ullBytesSentInAll - ullBefore;
    // Ten packets of 200 bytes; the total may be higher because of what is added to each packet on
    // the way out.
    ASSERT_GE(ullSent, 2000u);
    // The first millisecond at which the paced rate has earned those bytes.
    unsigned const uEarned = static_cast<unsigned>((ullSent * 1000u + Tolva_Network_MachineInfo::kuPacedBytesPerSecond - 1) /
                                                   Tolva_Network_MachineInfo::kuPacedBytesPerSecond);
    // The division above rounds up, because a part of a millisecond has not earned the bytes yet.
    // With 2,080 bytes at a rate of, say, 64,000 a second, 32.5 ms becomes 33. The result must
    // stay under 1,000, or the waiting would run into the next second, where room returns
    // regardless of the bytes sent.
    ASSERT_LT(uEarned, 1000u);
    EXPECT_FALSE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner));
    // One millisecond short of the time needed, then that last one: the pair pins the change to
    // the exact millisecond.
    Advance(uEarned - 1);
    EXPECT_FALSE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner)) << uEarned - 1 << " ms";
    Advance(1);
    EXPECT_TRUE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner)) << uEarned << " ms";
    // Over the rate again, then a new second.
    for (unsigned u = 0; u < 60; ++u)
        ASSERT_TRUE(ServerConnection()->Send(aucPacket, sizeof aucPacket, false));
    EXPECT_FALSE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner));
    // uEarned milliseconds have passed since the start, so this completes 1,000. The 12,000 bytes
    // and more sent meanwhile do not carry over into the new second.
    Advance(1000 - uEarned);
    EXPECT_TRUE(Tolva_NetTransport_System::GetOutgoingBufferState(uJoiner)) << "a new second";
}

TEST_F(Tolva_NetTransport_TwoMachines, LatencyListsAreTakenOnlyFromTheServer)
{
    // The refusal shows as a console line, so the console must be running before the packets
    // arrive.
    Tolva_CommandConsole::EarlyInitialise();
    Connect();
    unsigned char aucEntry[8] = {7, 0, 0, 0, 40, 0, 0, 0};
    // A hand-built packet without a sequence number. Of the 8 header bytes, 0 to 1 stay zero, 2 to
    // 3 take the checksum, 4 to 5 the type and 6 to 7 the version; the 8-byte entry follows.
    std::vector<unsigned char> xList(8);
    Tolva_NetWire::Put16(xList.data() + 4, Tolva_NetPacket::kusLatencyList);
    Tolva_NetWire::Put16(xList.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    xList.insert(xList.end(), aucEntry, aucEntry + sizeof aucEntry);
    // Computed last, since it covers everything from offset 4 on: 4 header bytes and 8 bytes of
    // entry make 12. A change made after this would no longer match.
    Tolva_NetWire::Put16(xList.data() + 2, Tolva_NetTransport_System::ComputeChecksum(xList.data() + 4, 12, false));
    Tolva_TestLoopbackPeer xStranger;
    unsigned short const usClientPort = m_pxClient->GetPort();

    struct Case
    {
        char const* szName;
        bool bFromServer;
    };
    for (Case const& xCase : {Case{"from the server", true}, Case{"from a stranger", false}})
    {
        SCOPED_TRACE(xCase.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Network_MachineInfo const* pxServerSeen = m_xClient.GetMachineInfoFromIndex(0);
        // Bytes that arrive on a connection are counted in its machine slot, those from an unknown
        // sender in the transport's direct count, so each case watches its own counter.
        unsigned const uFromServerBefore = pxServerSeen->uBytesReceived;
        unsigned const uDirectBefore = m_xClient.GetDirectReceiveBytes();
        if (xCase.bFromServer)
            ASSERT_TRUE(ServerConnection()->SendSimple(Tolva_NetPacket::kusLatencyList, false, aucEntry, sizeof aucEntry));
        else
            ASSERT_TRUE(xStranger.SendTo(usClientPort, xList.data(), xList.size()));
        // Waits for the proof that the packet was read. Waiting for the console line would not do,
        // as the packet from the server must produce none, and its absence means something only
        // after the packet has been handled.
        ASSERT_TRUE(PumpUntil([&] {
            return xCase.bFromServer ? pxServerSeen->uBytesReceived != uFromServerBefore
                                     : m_xClient.GetDirectReceiveBytes() != uDirectBefore;
        }, {xStranger.GetHandle()}));
        bool bDropped = false;
        for (std::wstring const& xLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bDropped = bDropped || xLine.find(L"latency list") != std::wstring::npos;
        EXPECT_EQ(bDropped, !xCase.bFromServer);
    }
}

// A stranger's datagrams that no connection owns, damaged (a wrong checksum)
// or foreign (a type nothing here reads), are dropped and said: a line for
// the first and at each tenfold count, never one a packet. The connection to
// the server goes on carrying messages.
TEST_F(Tolva_NetTransport_TwoMachines, AStrangersDamagedAndForeignPacketsAreDroppedAndSaid)
{
    Tolva_CommandConsole::EarlyInitialise();
    Connect();
    Tolva_CommandConsole_TestSupport::ClearStore();
    std::vector<unsigned char> xForeign(12, 0x5A);
    // Zero marks the packet as carrying no sequence number. Number and type are written before the
    // checksum, which has to match the finished packet so that the type is the sole ground for
    // dropping it.
    Tolva_NetWire::Put16(xForeign.data(), 0);
    Tolva_NetWire::Put16(xForeign.data() + 4, 0xF009);
    Tolva_NetWire::Put16(xForeign.data() + 2, Tolva_NetTransport_System::ComputePacketChecksum(xForeign.data(), 12));
    std::vector<unsigned char> xDamaged = xForeign;
    // Flipping the bits of one checksum byte guarantees a mismatch, while the contents stay the
    // same as in the foreign packet.
    xDamaged[2] ^= 0xFF;
    Tolva_TestLoopbackPeer xStranger;
    unsigned short const usClientPort = m_pxClient->GetPort();
    // One damaged packet and eleven foreign ones. Both kinds run up the same count, so lines are
    // due at 1 and at 10 and the next would come at 100.
    for (unsigned u = 0; u < 12; ++u)
    {
        std::vector<unsigned char> const& rxPacket = u == 0 ? xDamaged : xForeign;
        ASSERT_TRUE(xStranger.SendTo(usClientPort, rxPacket.data(), rxPacket.size()));
        // Each packet is seen to be counted before the next is sent; this fixes which packet is
        // the first and which the tenth.
        ASSERT_TRUE(PumpUntil([&] { return m_xClient.GetForeignPacketsDropped() == u + 1; }, {xStranger.GetHandle()})) << u;
    }
    std::vector<std::wstring> xSaid;
    for (std::wstring const& xLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (xLine.find(L"Network: ") != std::wstring::npos)
            xSaid.push_back(xLine);
    // Twelve dropped packets but two lines. The first names the damaged packet, the second the
    // foreign one that happened to be the tenth.
    ASSERT_EQ(xSaid.size(), 2u);
    EXPECT_NE(xSaid[0].find(L"damaged packet of 12 bytes from 127.0.0.1:"), std::wstring::npos) << xSaid[0];
    EXPECT_NE(xSaid[0].find(L"(1 so far)"), std::wstring::npos) << xSaid[0];
    EXPECT_NE(xSaid[1].find(L"foreign packet of 12 bytes"), std::wstring::npos) << xSaid[1];
    EXPECT_NE(xSaid[1].find(L"(10 so far)"), std::wstring::npos) << xSaid[1];
    // The count is kept per transport, and the stranger wrote to the client alone.
    EXPECT_EQ(Server().GetForeignPacketsDropped(), 0u);

    Tolva_Message* pxMessage = Reliable(302, TOLVA_MSGTARGET_SERVER);
    m_xClient.SendMessageToServer(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    EXPECT_TRUE(PumpUntil([] { return Delivered("server 302"); }));
}

// Does without the fixture because it needs two clients, so it saves, sets and restores the link
// values itself. The inner block makes the transports and socket utilities go before those values
// are put back.
TEST(Tolva_NetTransport_ThreeMachines, LatencyListsGoToOneClientPerTurnEvery1000Milliseconds)
{
    constexpr unsigned kuStartMs = 2000000;
    unsigned const uSavedStatus = Tolva_NetLinkManager::GetStatus();
    int const iSavedLevel = Tolva_NetLinkManager::GetLevel();
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_NetLinkManager::SetLevel(1);
    {
        // Comes before the clients so that it is destroyed after them, and before hosting starts
        // so that the host's socket is entry 0.
        Tolva_TestLoopbackUtilities xUtilities;
        Tolva_NetTransport axClients[2];
        Server().UseSteppedClock(kuStartMs, kfFrameSeconds);
        Tolva_Network::Initialise(true, true, &ServerHandler, &ClientHandler, 1, 4, 3, "host");
        Tolva_TestLoopbackSocket* pxServer = xUtilities.m_xSockets.at(0);
        unsigned short const usServerPort = Server().GetPort();
        std::vector<int> xHandles{pxServer->GetHandle()};
        for (Tolva_NetTransport& rxClient : axClients)
        {
            StartClientTransport(rxClient, kuStartMs);
            rxClient.ConnectToHost(kuLoopback, usServerPort);
            // The socket just made is the last in the list, so this picks the handle of the client
            // started in this round.
            xHandles.push_back(xUtilities.m_xSockets.back()->GetHandle());
        }
        // The fixture's pump knows one client, so this loop does the same for two: the host reads,
        // both clients read, then it waits for more.
        for (unsigned u = 0; u < 400 && Tolva_Network::GetNumberOfMachines() < 3; ++u)
        {
            Tolva_NetTransport_System::UpdateSocket();
            for (Tolva_NetTransport& rxClient : axClients)
                rxClient.UpdateSocket();
            Tolva_TestWaitForDatagram(xHandles, 50);
        }
        ASSERT_EQ(Tolva_Network::GetNumberOfMachines(), 3u);
        // Ports are looked up by machine slot, because the client started first need not be the
        // first to join. Entry 0 is a filler for the host, which sends itself nothing.
        unsigned short const ausClientPort[3] = {0, Tolva_NetTransport_System::GetMachineInfoFromIndex(1)->pxConnection->GetPort(),
                                                 Tolva_NetTransport_System::GetMachineInfoFromIndex(2)->pxConnection->GetPort()};

        // The host's list (one 8-byte entry per player) goes to machines 1, 2, 1 in turn.
        struct Step
        {
            unsigned uAdvance;
            int iMachine;   // 0: none
        };
        // Starts the interval at the present time. The handshake ran before this, and without the
        // restart the first 999 ms would not be sure to fall short.
        Server().RestartLatencyInterval();
        pxServer->m_bRecord = true;
        // 999 ms bring nothing and the 1,000th brings the list for machine 1; the same again
        // serves machine 2; a single step of 1,000 returns to machine 1. The interval therefore
        // starts anew with each list, and the turn wraps round.
        for (Step const& xStep : {Step{999, 0}, Step{1, 1}, Step{999, 0}, Step{1, 2}, Step{1000, 1}})
        {
            // Emptied so that a step is judged by its own packets alone.
            pxServer->m_xSent.clear();
            Server().AdvanceClock(xStep.uAdvance);
            for (Tolva_NetTransport& rxClient : axClients)
                rxClient.AdvanceClock(xStep.uAdvance);
            Tolva_NetTransport_System::Update();
            std::vector<unsigned short> xListsTo;
            // Each record pairs the destination port with the packet's bytes. The update may send
            // other packets as well, such as pings, so the type is checked before anything is
            // counted.
            for (auto const& xSent : pxServer->m_xSent)
                if (Tolva_NetWire::Get16(xSent.second.data() + 4) == Tolva_NetPacket::kusLatencyList)
                {
                    xListsTo.push_back(xSent.first);
                    // 8 header bytes and one entry for each of the three players: 8 + 3 * 8 = 32.
                    EXPECT_EQ(xSent.second.size(), 8u + 3 * 8u);
                }
            std::vector<unsigned short> const xExpected =
                xStep.iMachine ? std::vector<unsigned short>{ausClientPort[xStep.iMachine]} : std::vector<unsigned short>{};
            // Comparing whole lists also catches a second copy or a copy to the other client, not
            // just a missing one.
            EXPECT_EQ(xListsTo, xExpected) << "after " << xStep.uAdvance << " ms";
        }
        for (Tolva_NetTransport& rxClient : axClients)
            rxClient.ShutdownGameNetworking();
        Tolva_Network::Test_Reset();
        Tolva_NetTransport_System::Test_Reset();
    }
    Tolva_NetLinkManagerTestAccess::SetStatus(uSavedStatus);
    Tolva_NetLinkManager::SetLevel(iSavedLevel);
}

// The same machines with the lobby system running on the host from the start.
class Tolva_NetTransport_LobbyHost : public Tolva_NetTransport_TwoMachines
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, because hosting starts in there and the lobby has to be
        // running by then to learn the host's guid.
        Tolva_Lobby_System::s_bInitialised = true;
        Tolva_NetTransport_TwoMachines::SetUp();
    }
    void TearDown() override
    {
        // The networking goes down first, while the lobby is still running; the lobby is reset
        // afterwards.
        Tolva_NetTransport_TwoMachines::TearDown();
        Tolva_Lobby_System::Test_Reset();
    }
    // Host and joiner run in one process, so the joiner introduces itself with the local player's
    // ID. The pointer is used without a check here, which is why the tests below first assert that
    // it is not null.
    static Tolva_NetPlayerID const& Joiner() { return *Tolva_NetworkUtilities::GetLocalPlayerID(); }
};

// The lobby learns the host's and each joiner's game guid, and answers LAN
// searches itself.
TEST_F(Tolva_NetTransport_LobbyHost, TheLobbyKeepsTheGameGuidsAndItsOwnLANReporting)
{
    ASSERT_NE(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
    EXPECT_EQ(Tolva_Lobby_System::GetLocalPlayerGuid(), Tolva_Network::GetClientID());
    EXPECT_FALSE(Server().IsReportingToLAN());
    // Asked before the client joins: 999 is the lobby's answer for a player whose guid it has not
    // been given. After the join the same question returns the real guid.
    EXPECT_EQ(Tolva_Lobby_System::GetPlayerGuid(Joiner()), 999u);
    Connect();
    ASSERT_EQ(Tolva_Network::GetNumPlayersOnMachine(1), 1u);
    EXPECT_EQ(Tolva_Lobby_System::GetPlayerGuid(Joiner()), Tolva_Network::GetPlayerOnMachine(1, 0));
}

// A host taking over a lobby whose host left gives a joining player the guid
// it had, unless a player holds that guid already.
TEST_F(Tolva_NetTransport_LobbyHost, ATakenOverLobbyGivesAJoinerItsGuidBack)
{
    ASSERT_NE(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
    // The flag and the remembered guid must both be in place before Connect, since the guid is
    // handed out during the join.
    Tolva_Lobby_System::s_bMigratingGame = true;
    Tolva_Lobby_System::SetPlayerGuid(Joiner(), 1007);
    Connect();
    ASSERT_EQ(Tolva_Network::GetNumPlayersOnMachine(1), 1u);
    EXPECT_EQ(Tolva_Network::GetPlayerOnMachine(1, 0), 1007u);
}

TEST_F(Tolva_NetTransport_LobbyHost, ATakenOverLobbyNeverHandsOutAGuidHeldAlready)
{
    ASSERT_NE(Tolva_NetworkUtilities::GetLocalPlayerID(), nullptr);
    Tolva_Lobby_System::s_bMigratingGame = true;
    // The remembered guid is deliberately the host's own. Giving it back would leave two players
    // with one guid, so the join has to choose another.
    Tolva_Lobby_System::SetPlayerGuid(Joiner(), Tolva_Network::GetClientID());
    Connect();
    ASSERT_EQ(Tolva_Network::GetNumPlayersOnMachine(1), 1u);
    unsigned const uJoiner = Tolva_Network::GetPlayerOnMachine(1, 0);
    EXPECT_NE(uJoiner, Tolva_Network::GetClientID()) << "the host's own guid";
    // The lobby's old entry is replaced by the newly chosen guid; otherwise it would still lead
    // from the joiner to the host's player.
    EXPECT_EQ(Tolva_Lobby_System::GetPlayerGuid(Joiner()), uJoiner);
}

// Hand-made requests from a raw peer and the server's first answer.
class Tolva_NetTransport_Handshake : public Tolva_NetTransport_TwoMachines
{
protected:
    // Builds a correct request and lets the caller spoil one thing. fnChange gets the connect
    // block, not the whole packet: in it the version is at offset 0, the number of joining players
    // at 2, the password at 4 and the challenge hash at 12. usVersionDelta changes the version in
    // the packet header instead.
    std::vector<unsigned char> Request(std::function<void(unsigned char*)> const& fnChange, unsigned short usVersionDelta = 0)
    {
        std::vector<unsigned char> xPacket(8 + Tolva_NetTransport_System::GetSizeOfConnectData());
        unsigned char* pucPacket = xPacket.data();
        Tolva_NetWire::Put16(pucPacket, 1);
        Tolva_NetWire::Put16(pucPacket + 4, Tolva_NetPacket::kusClientRequest);
        Tolva_NetWire::Put16(pucPacket + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID() + usVersionDelta));
        Tolva_NetTransport_System::FillOutConnectData(pucPacket + 8, Server().GetServerChallenge(0));
        fnChange(pucPacket + 8);
        // After fnChange, so an altered request still carries a matching checksum and is judged by
        // its contents instead of being dropped as damaged.
        Seal(xPacket);
        return xPacket;
    }
    // The checksum covers the packet from offset 4 to its end and is stored at offset 2, outside
    // the range it covers. Sealing a second time is therefore harmless.
    static void Seal(std::vector<unsigned char>& rxPacket)
    {
        Tolva_NetWire::Put16(rxPacket.data() + 2, Tolva_NetTransport_System::ComputeChecksum(
                                                      rxPacket.data() + 4, static_cast<unsigned>(rxPacket.size() - 4), false));
    }
    std::vector<unsigned char> Answer(std::vector<unsigned char> const& xPacket)
    {
        EXPECT_TRUE(m_xPeer.SendTo(m_usServerPort, xPacket.data(), xPacket.size()));
        std::vector<unsigned char> xAnswer;
        // Ends with the first datagram the peer gets. If none comes the result stays empty, so
        // callers check the size before reading from it.
        PumpUntil([&] { return m_xPeer.Receive(xAnswer); }, {m_xPeer.GetHandle()});
        return xAnswer;
    }
    // Whether the server answered a packet once it has read it.
    bool Answers(std::vector<unsigned char> const& xPacket)
    {
        // For requests that should get no reply: waiting for one would use up the whole pump. This
        // waits until the host has read the packet and then looks whether its socket sent
        // anything, so no other traffic may be under way.
        unsigned const uSendsBefore = m_pxServer->m_uSends;
        unsigned const uReceivedBefore = Server().GetDirectReceiveBytes();
        EXPECT_TRUE(m_xPeer.SendTo(m_usServerPort, xPacket.data(), xPacket.size()));
        EXPECT_TRUE(PumpUntil([&] { return Server().GetDirectReceiveBytes() != uReceivedBefore; }));
        return m_pxServer->m_uSends != uSendsBefore;
    }

    Tolva_TestLoopbackPeer m_xPeer;
};

TEST_F(Tolva_NetTransport_Handshake, ServerChecksRequestsInOrder)
{
    unsigned const uSecret = Tolva_GetHashID("secret");
    struct Case
    {
        char const* szName;
        // Set on the host before the request; the rows with 0 run a game without a password.
        unsigned uPasswordHash;   // the server's
        std::function<void(unsigned char*)> fnChange;
        unsigned short usAnswer;
        unsigned uReason;   // of a rejection
    };
    auto const fnKeep = [](unsigned char*) {};
    // Each row differs from a valid request in one respect, so the answer can be put down to that
    // one check.
    Case const axCases[] = {
        {"valid", 0, fnKeep, Tolva_NetPacket::kusConnected, 0},
        {"previous challenge", 0,
         [](unsigned char* pucBlock) {
             // Index 0 is the current challenge and 1 the one before it. The older one still
             // counts, so a client that asked just before a change is not turned away.
             unsigned const uPrevious = Server().GetServerChallenge(1);
             Tolva_NetWire::Put32(pucBlock + 12, Tolva_NetTransport_System::GetChallengeHash(uPrevious));
         },
         Tolva_NetPacket::kusConnected, 0},
        {"wrong challenge", 0,
         [](unsigned char* pucBlock) {
             unsigned const uWrong = Server().GetServerChallenge(0) + 1;
             Tolva_NetWire::Put32(pucBlock + 12, Tolva_NetTransport_System::GetChallengeHash(uWrong));
         },
         Tolva_NetPacket::kusRejected, TOLVA_REJECT_CHALLENGE},
        {"right password", uSecret,
         [=](unsigned char* pucBlock) {
             // What the host expects is the password hash combined with its current challenge. The
             // next row sends the plain hash and is refused, so the right password is not enough
             // without the binding.
             Tolva_NetWire::Put32(pucBlock + 4, Tolva_NetTransport_System::BindPasswordToChallenge(
                                                    uSecret, Server().GetServerChallenge(0)));
         },
         Tolva_NetPacket::kusConnected, 0},
        {"password hash sent bare", uSecret, [=](unsigned char* pucBlock) { Tolva_NetWire::Put32(pucBlock + 4, uSecret); },
         Tolva_NetPacket::kusRejected, TOLVA_REJECT_PASSWORD},
        {"no password", uSecret, [](unsigned char* pucBlock) { Tolva_NetWire::Put32(pucBlock + 4, 0); },
         Tolva_NetPacket::kusRejected, TOLVA_REJECT_PASSWORD},
        {"version inside the block", 0,
         [](unsigned char* pucBlock) { Tolva_NetWire::Put16(pucBlock, static_cast<uint16_t>(Tolva_NetWire::Get16(pucBlock) + 1)); },
         Tolva_NetPacket::kusRejected, TOLVA_REJECT_VERSION},
        {"two joining players", 0, [](unsigned char* pucBlock) { Tolva_NetWire::Put16(pucBlock + 2, 2); },
         Tolva_NetPacket::kusRejected, TOLVA_REJECT_VERSION},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        Server().SetPasswordHash(xCase.uPasswordHash);
        std::vector<unsigned char> const xAnswer = Answer(Request(xCase.fnChange));
        ASSERT_GE(xAnswer.size(), 8u);
        EXPECT_EQ(Tolva_NetWire::Get16(xAnswer.data() + 4), xCase.usAnswer);
        if (xCase.usAnswer == Tolva_NetPacket::kusRejected)
        {
            // 8 header bytes and a 32-bit reason.
            ASSERT_EQ(xAnswer.size(), 12u);
            EXPECT_EQ(Tolva_NetWire::Get32(xAnswer.data() + 8), xCase.uReason);
            // A refused request must not leave a machine behind; the host stays alone.
            EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 1u);
        }
        else
            EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 2u);
        // Let the server forget the peer before the next case; an accepted
        // peer is told with a closed packet, the last thing sent to it.
        if (xCase.usAnswer == Tolva_NetPacket::kusConnected)
        {
            Tolva_NetTransport_System::CloseConnection(1, 0.0f);
            std::vector<unsigned char> xRest;
            // Other packets for the accepted peer may come before the closing one, so datagrams
            // are taken off its socket until the closed type appears. Leaving some unread would
            // give the next row a stale answer.
            ASSERT_TRUE(PumpUntil([&] { return m_xPeer.Receive(xRest) && Tolva_NetWire::Get16(xRest.data() + 4) == Tolva_NetPacket::kusClosed; },
                                  {m_xPeer.GetHandle()}));
        }
        // A refused peer keeps its connection until the host's next update; this pass releases it,
        // so the next row starts with an empty pool.
        PumpWaiting();
        ASSERT_EQ(Server().GetSocketIfOpen()->GetNumActiveConnections(), 0u);
    }
}

TEST_F(Tolva_NetTransport_Handshake, PlayerLimitAndForeignVersionsAreRefused)
{
    // A challenge request of another protocol version is closed with reason 8.
    std::vector<unsigned char> xChallenge(16);
    Tolva_NetWire::Put16(xChallenge.data() + 4, Tolva_NetPacket::kusChallengeRequest);
    Tolva_NetWire::Put16(xChallenge.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID() + 1));
    std::vector<unsigned char> const xClosed = Answer(xChallenge);
    // 8 header bytes and a 16-bit close reason, two bytes shorter than a rejection, whose reason
    // takes 32 bits.
    ASSERT_EQ(xClosed.size(), 10u);
    EXPECT_EQ(Tolva_NetWire::Get16(xClosed.data() + 4), Tolva_NetPacket::kusClosed);
    EXPECT_EQ(Tolva_NetWire::Get16(xClosed.data() + 8), TOLVA_CLOSE_REASON_VERSION_MISMATCH);

    // The same request with the right version is answered with the current challenge.
    Tolva_NetWire::Put16(xChallenge.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    std::vector<unsigned char> const xResponse = Answer(xChallenge);
    // 8 header bytes and 8 more, the first four of which hold the challenge.
    ASSERT_EQ(xResponse.size(), 16u);
    EXPECT_EQ(Tolva_NetWire::Get16(xResponse.data() + 4), Tolva_NetPacket::kusChallengeResponse);
    EXPECT_EQ(Tolva_NetWire::Get32(xResponse.data() + 8), Server().GetServerChallenge(0));

    // A full game rejects with reason 8.
    Tolva_NetworkTestAccess::SetMaxNumberOfPlayers(1);
    std::vector<unsigned char> const xFull = Answer(Request([](unsigned char*) {}));
    ASSERT_EQ(xFull.size(), 12u);
    EXPECT_EQ(Tolva_NetWire::Get32(xFull.data() + 8), TOLVA_REJECT_FULL);

    // A request of another protocol version is closed silently.
    Tolva_NetworkTestAccess::SetMaxNumberOfPlayers(4);
    // Lets go of the connection held by the peer just refused, so the next request from the same
    // port is treated as a new one.
    Tolva_NetTransport_System::UpdateSocket();
    // The version in the packet header is off by one here. The version inside the connect block,
    // tested above, gets a rejection with a reason, whereas this one gets no answer at all.
    EXPECT_FALSE(Answers(Request([](unsigned char*) {}, 1)));
}

TEST_F(Tolva_NetTransport_Handshake, AFullConnectionPoolRejectsWith8)
{
    // Two connections in the pool: the first peer joins, the second is
    // refused (no machine free) but holds its connection until the next
    // update, so the third finds none.
    std::vector<unsigned char> const xRequest = Request([](unsigned char*) {});
    Tolva_TestLoopbackPeer axPeers[3];
    // The request is given straight to the host's socket, with each peer's port as its sender.
    // Going through the pump would run updates in between, and the first of them would free the
    // refused peer's connection for the third.
    for (Tolva_TestLoopbackPeer const& rxPeer : axPeers)
        m_pxServer->HandleMessage(xRequest.data(), static_cast<unsigned>(xRequest.size()), kuLoopback, rxPeer.GetPort());
    // One connection belongs to the peer that joined and one to the peer refused but not yet
    // released, which is why there is a single new machine.
    EXPECT_EQ(m_pxServer->GetNumActiveConnections(), 2u);
    EXPECT_EQ(Tolva_Network::GetNumberOfMachines(), 2u);
    std::vector<unsigned char> xAnswer;
    ASSERT_TRUE(PumpUntil([&] { return axPeers[2].Receive(xAnswer); }, {axPeers[2].GetHandle()}));
    ASSERT_EQ(xAnswer.size(), 12u);
    EXPECT_EQ(Tolva_NetWire::Get16(xAnswer.data() + 4), Tolva_NetPacket::kusRejected);
    EXPECT_EQ(Tolva_NetWire::Get32(xAnswer.data() + 8), TOLVA_REJECT_FULL);
}

TEST_F(Tolva_NetTransport_Handshake, ChallengesRotateAndTheirSourceIsNotTheSharedGenerator)
{
    unsigned const uFirst = Server().GetServerChallenge(0);
    // Exactly the lifetime is enough: the next update moves the current challenge to index 1 and
    // makes a new one.
    Advance(Tolva_NetTransport_System::kuChallengeLifetimeMs);
    Tolva_NetTransport_System::Update();
    EXPECT_EQ(Server().GetServerChallenge(1), uFirst);
    EXPECT_NE(Server().GetServerChallenge(0), uFirst);

    // A request made with the challenge of before the rotation still joins.
    std::vector<unsigned char> const xAnswer = Answer(Request([uFirst](unsigned char* pucBlock) {
        // Request filled in the hash of the new challenge; this overwrites it with that of the old
        // one.
        Tolva_NetWire::Put32(pucBlock + 12, Tolva_NetTransport_System::GetChallengeHash(uFirst));
    }));
    ASSERT_GE(xAnswer.size(), 8u);
    EXPECT_EQ(Tolva_NetWire::Get16(xAnswer.data() + 4), Tolva_NetPacket::kusConnected);

    // Reseeding the shared generator the same way does not repeat the challenges.
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    // Both session starts follow the same seed. If challenges were drawn from the shared
    // generator, the second start would repeat the first one's value and anyone knowing the seed
    // could work it out.
    Tolva_Random::s_xSharedGenerator.Seed(1, 2);
    Tolva_NetTransport_System::StartServerAndHostSession(true);
    unsigned const uAfterFirstSeed = Server().GetServerChallenge(0);
    Tolva_Random::s_xSharedGenerator.Seed(1, 2);
    Tolva_NetTransport_System::StartServerAndHostSession(true);
    EXPECT_NE(Server().GetServerChallenge(0), uAfterFirstSeed);
    // The generator is shared by the whole process, so its saved state is put back for whatever
    // runs next.
    Tolva_Random::s_xSharedGenerator = xSaved;
}
} // namespace tolva_nettransport_test

namespace tolva_nettransport_sessions_test
{
TEST(Tolva_NetTransport_System, CloseReasonsMapToReasonsForDisconnection)
{
    struct Case
    {
        unsigned short usClose;
        unsigned uReason;
    };
    // Pairs of close reason and recorded reason. Several close reasons fall together: 1 and 6 give
    // 2, while 3, 4, 5 and 7 give 12. A number without a meaning of its own, such as 500, ends up
    // as 1.
    Case const axCases[] = {{0, 0}, {1, 2}, {6, 2}, {2, 11}, {3, 12}, {4, 12}, {5, 12}, {7, 12}, {8, 10}, {9, 5}, {10, 1}, {500, 1}};
    for (Case const& xCase : axCases)
    {
        Tolva_NetConnection xConnection;
        xConnection.Close(false, xCase.usClose);
        // A recorded reason is not overwritten, so without this the second row's result would
        // stand for the rest of the table.
        Tolva_Network::SetReasonForDisconnection(0);
        Tolva_NetTransport_System::Client_ClientDisconnected(&xConnection);
        EXPECT_EQ(Tolva_Network::GetReasonForDisconnection(), xCase.uReason) << "close reason " << xCase.usClose;
    }
    // A reason already recorded stays.
    Tolva_NetConnection xConnection;
    // Close reason 9 would give 5 on a clean slate, as in the table; with 14 already recorded it
    // changes nothing.
    xConnection.Close(false, 9);
    Tolva_Network::SetReasonForDisconnection(14);
    Tolva_NetTransport_System::Client_ClientDisconnected(&xConnection);
    EXPECT_EQ(Tolva_Network::GetReasonForDisconnection(), 14u);
    Tolva_Network::SetReasonForDisconnection(0);
}

TEST(Tolva_NetTransport_System, LANSessionsAreKeptTwoSecondsAndAtMostSixteen)
{
    Tolva_TestLoopbackUtilities xUtilities;
    Tolva_TestNetwork::StartSteppedEngineClock();
    Tolva_NetTransport_System::Initialise();
    ASSERT_TRUE(Tolva_NetTransport_System::StartSessionManager(false));
    ASSERT_TRUE(Tolva_Network_Session_System::Initialise(true));
    Tolva_TestNetwork::AdvanceLocalTimeInEighths(800);   // 100 s

    Tolva_Network_SessionInfo xInfo;
    unsigned char aucData[3] = {1, 2, 3};
    // The record points at the local array and does not own it, so the array has to outlive the
    // calls that use xInfo.
    xInfo.apData[1] = aucData;
    xInfo.auDataSizes[1] = sizeof aucData;
    // Seventeen different addresses for sixteen places, so the last call has to fail. Even numbers
    // are stamped 99.0 s and odd ones 99.1 s, which gives eight of each among those stored.
    for (unsigned u = 0; u < 17; ++u)
    {
        xInfo.uAddress = 0x0A000001u + u;
        xInfo.uPort = 3658;
        EXPECT_EQ(Tolva_NetTransport_System::StoreLANSession(xInfo, 99.0f + 0.1f * static_cast<float>(u % 2)), u < 16) << u;
    }
    // The same host again replaces its entry.
    xInfo.uAddress = 0x0A000001u;
    xInfo.aucCounts[0] = 3;
    // The list is full, yet this succeeds: the address is known, so its entry is renewed with the
    // new time and the new count, and no place is needed.
    EXPECT_TRUE(Tolva_NetTransport_System::StoreLANSession(xInfo, 99.5f));
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetNumberOfLANSessions(), 16u);

    Tolva_NetTransport_System::UpdateLANSessions();
    EXPECT_EQ(Tolva_Network_Session_System::GetNumberOfSessions(), 16u);
    Tolva_Network_Session const* pxFirst = Tolva_Network_Session_System::GetSession(0);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_TRUE(pxFirst->m_bInUse);
    EXPECT_EQ(pxFirst->m_auCounts[0], 3u);
    EXPECT_EQ(pxFirst->m_auDataSizes[1], 3u);

    // At 101.05 s the seven still from 99.0 s are older than 2 s; the
    // renewed first one and the eight from 99.1 s stay.
    Tolva_TestNetwork::AdvanceLocalTimeInEighths(8);
    // Eight eighths bring the clock from 100 s to 101 s, and these 50,000 microseconds make it
    // 101.05 s.
    Tolva_TestNetwork::StepEngineFrame(50000);
    ASSERT_NEAR(Tolva_Timers::GetLocalUnscaledTime(), 101.05f, 0.001f);
    Tolva_NetTransport_System::UpdateLANSessions();
    // Ages at this time: 2.05 s for the stamp 99.0, 1.95 s for 99.1 and 1.55 s for the renewed
    // entry. Of the eight even ones, seven go and the renewed one stays: 16 - 7 = 9.
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetNumberOfLANSessions(), 9u);
    EXPECT_EQ(Tolva_Network_Session_System::GetNumberOfSessions(), 9u);
    EXPECT_TRUE(Tolva_Network_Session_System::GetSession(8)->m_bInUse);
    // The sessions left are packed into places 0 to 8. The place after them can still be asked for
    // and is marked as not in use.
    EXPECT_FALSE(Tolva_Network_Session_System::GetSession(9)->m_bInUse);

    // Taken down in the opposite order to the start: sessions, session manager, transport, and
    // last the clock that they run on.
    Tolva_Network_Session_System::Shutdown();
    Tolva_NetTransport_System::StopSessionManager();
    Tolva_NetTransport_System::Shutdown();
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
    Tolva_TestNetwork::StopSteppedEngineClock();
}

TEST(Tolva_NetTransport_System, StartUpIsCountedAndTheLastShutdownDestroysTheSocket)
{
    Tolva_TestLoopbackUtilities xUtilities;
    Tolva_NetTransport_System::Initialise();
    // Kept for comparison only; after the last shutdown it points at nothing that may be used.
    Tolva_NetSocket* const pxSocket = Tolva_NetTransport_System::Engine().GetSocketIfOpen();
    ASSERT_NE(pxSocket, nullptr);
    Tolva_NetTransport_System::Initialise();
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), pxSocket) << "the second start-up makes no socket";
    Tolva_NetTransport_System::Shutdown();
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), pxSocket) << "one user left";
    Tolva_NetTransport_System::Shutdown();
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
    Tolva_NetTransport_System::Shutdown();   // one too many changes nothing
    // The extra shutdown must not take the unsigned count below 0, where it would wrap to a huge
    // number and no later shutdown would be the last.
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetInitialiseCount(), 0u);
}

// A port another part set is bound by every socket and kept when the socket
// goes; a port the socket chose is forgotten with it.
TEST(Tolva_NetTransport_System, APortSetFromOutsideOutlivesTheSocket)
{
    Tolva_TestLoopbackUtilities xUtilities;
    Tolva_NetTransport_System::Initialise();
    unsigned short const usChosen = Tolva_NetTransport_System::GetPort();
    ASSERT_NE(usChosen, 0);
    EXPECT_FALSE(Tolva_NetTransport_System::IsPortSetExternally());
    Tolva_NetTransport_System::Shutdown();
    EXPECT_EQ(Tolva_NetTransport_System::GetPort(), 0) << "chosen by the socket: gone with it";

    // Uses the number of the port that has just been let go, since the system is likely to have it
    // free.
    Tolva_NetTransport_System::SetPortExternally(usChosen);
    EXPECT_TRUE(Tolva_NetTransport_System::IsPortSetExternally());
    // Two rounds, because the first cannot tell a port that is kept from one that is merely used
    // once.
    for (int i = 0; i < 2; ++i)
    {
        Tolva_NetTransport_System::Initialise();
        ASSERT_NE(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
        EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen()->GetPort(), usChosen) << i;
        Tolva_NetTransport_System::Shutdown();
        EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
        EXPECT_EQ(Tolva_NetTransport_System::GetPort(), usChosen) << "kept for the next socket";
    }
    // Zero takes the outside setting back, and later sockets choose for themselves again.
    Tolva_NetTransport_System::SetPortExternally(0);
    EXPECT_FALSE(Tolva_NetTransport_System::IsPortSetExternally());
    Tolva_NetTransport_System::Test_Reset();
}

TEST(Tolva_NetTransport_System, ASocketThatFailsIsForgottenAndDestroyedAfterItsReceiveLoop)
{
    Tolva_TestLoopbackUtilities xUtilities;
    Tolva_NetTransport_System::Initialise();
    ASSERT_EQ(xUtilities.m_xSockets.size(), 1u);
    Tolva_TestLoopbackSocket* const pxSocket = xUtilities.m_xSockets[0];
    ASSERT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), pxSocket);
    // The counter is static and runs on across tests, so the checks use the difference.
    unsigned const uDestroyedBefore = Tolva_TestLoopbackSocket::s_uDestroyed;

    pxSocket->m_iFailReceivesWith = 5;   // EIO
    // One update does it all: the read fails, the transport forgets the socket and, once the
    // receive loop has returned, destroys it. Destroying it earlier would pull the object away
    // from under its own loop. From here on pxSocket must not be used.
    Tolva_NetTransport_System::UpdateSocket();
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetFailedSocket(), nullptr);
    EXPECT_EQ(Tolva_TestLoopbackSocket::s_uDestroyed, uDestroyedBefore + 1);

    Tolva_NetTransport_System::UpdateSocket();   // nothing left to update or destroy
    Tolva_NetTransport_System::Shutdown();
    EXPECT_EQ(Tolva_TestLoopbackSocket::s_uDestroyed, uDestroyedBefore + 1);
    // The shutdown still takes back the start-up count although the socket went long before it.
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetInitialiseCount(), 0u);
}

TEST(Tolva_NetTransport_System, PacketLossIsRetriesOverRetriesAndAcknowledgements)
{
    struct Case
    {
        unsigned uRetries, uAcknowledgements;
        float fPercent;
    };
    // Loss is retries / (retries + acknowledgements) in percent: 1 / (1 + 3) = 25 and 3 / (3 + 1)
    // = 75. With both at 0 the answer is 0 and not a division by zero.
    for (Case const& xCase : {Case{0, 0, 0.0f}, Case{0, 9, 0.0f}, Case{3, 0, 100.0f}, Case{1, 3, 25.0f}, Case{3, 1, 75.0f}})
    {
        Tolva_Network_MachineInfo xSlot;
        xSlot.uRetries = xCase.uRetries;
        xSlot.uAcknowledgements = xCase.uAcknowledgements;
        EXPECT_FLOAT_EQ(xSlot.GetPacketLossPercent(), xCase.fPercent) << xCase.uRetries << " / " << xCase.uAcknowledgements;
    }
    EXPECT_FLOAT_EQ(Tolva_NetTransport_System::GetPacketLossPercent(), 0.0f) << "no connection";
}

TEST(Tolva_NetTransport_System, ConsoleVariablesOutliveATransportPutInTheEnginesPlace)
{
    // Registered while a test's transport stands in for the engine's, the
    // variables still set the engine's own transport once it has gone.
    Tolva_CommandConsole::EarlyInitialise();
    {
        // Takes the engine's place merely by existing, as the next check confirms, and gives it
        // back at the end of the block.
        Tolva_TestRecordingTransport xStandIn;
        ASSERT_EQ(&Tolva_NetTransport_System::Engine(), &xStandIn);
        Tolva_NetTransport_System::AddConsoleCmdsAndVars();
    }
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Network.TimeoutMilliseconds 7"));
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Network.DoTimeouts 0"));
    EXPECT_EQ(Tolva_NetTransport_System::GetConnectionsTimeOutLimit(), 7u);
    EXPECT_FALSE(Tolva_NetTransport_System::IsConnectionsTimeOutEnabled());
    Tolva_CommandConsole::Shutdown();
    Tolva_NetTransport_System::Test_Reset();
}

TEST(Tolva_NetTransport_System, WithoutASocketNothingIsSentOrStarted)
{
    // A precondition, not a result: an earlier test that left the engine's transport running would
    // make the refusals below meaningless.
    ASSERT_EQ(Tolva_NetTransport_System::Engine().GetSocketIfOpen(), nullptr);
    unsigned char aucData[8] = {};
    EXPECT_FALSE(Tolva_NetTransport_System::SendMessageToAddressAndPort(aucData, sizeof aucData, 0x7F000001u, 9, 1));
    EXPECT_FALSE(Tolva_NetTransport_System::StartServerAndHostSession(false));
    EXPECT_FALSE(Tolva_NetTransport_System::StartSessionManager(false));
    Tolva_NetTransport_System::StartClient("127.0.0.1");
    // Without a socket there is nothing to send a request with, so the client does not get as far
    // as a connecting state.
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetClientConnectionState(), Tolva_NetTransport_System::CLIENT_IDLE);
    Tolva_NetTransport_System::SetTimeBetweenBandwidthCalculations(0.0f);
    // An interval of 0 is not taken over, since bytes are divided by it; the 5 s stay in force.
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetTimeBetweenBandwidthCalculations(), 5.0f);
    Tolva_NetTransport_System::Test_Reset();
}

TEST(Tolva_NetSocket_BSD, AddressTextRoundTripsAndRejectsMalformedText)
{
    struct Case
    {
        char const* szText;
        bool bParsed;
        unsigned uAddress;
        unsigned short usPort;
    };
    Case const axCases[] = {
        {"127.0.0.1", true, 0x7F000001u, 77},       {"10.1.2.3:3658", true, 0x0A010203u, 3658},
        {"10.1.2.3:65536", false, 0, 77},           {"10.1.2.3:", false, 0, 77},
        {"10.1.2.3:-1", false, 0, 77},              {"300.1.2.3", false, 0, 77},
        {"host.example:80", false, 0, 77},          {"", false, 0, 77},
        {"1.2.3.4:80x", false, 0, 77},              {"123456789012345678901234567890", false, 0, 77},
    };
    for (Case const& xCase : axCases)
    {
        unsigned uAddress = 0;
        // A marker that shows whether the port was written. It survives when the text names no
        // port and also when parsing fails, so a caller can put its default here beforehand.
        unsigned short usPort = 77;
        EXPECT_EQ(Tolva_NetSocket_BSD::GetAddressFromString(xCase.szText, &uAddress, &usPort), xCase.bParsed) << xCase.szText;
        EXPECT_EQ(uAddress, xCase.uAddress) << xCase.szText;
        EXPECT_EQ(usPort, xCase.usPort) << xCase.szText;
    }
    EXPECT_STREQ(Tolva_NetSocket_BSD::GetStringFromAddress(0x0A010203u, 3658), "10.1.2.3:3658");
    // Address 0 has no text form and gives null, which callers must check before using the result
    // as a string.
    EXPECT_EQ(Tolva_NetSocket_BSD::GetStringFromAddress(0, 1), nullptr);
}
} // namespace tolva_nettransport_sessions_test
