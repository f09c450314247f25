// Framed stream connections over real loopback sockets: a listener and a
// client of ours, or a raw peer writing frames byte by byte. Time comes from
// a hand-set clock and frame counter; every wait polls the sockets until a
// state is reached, bounded by a number of rounds.
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tolva/Independent/Collections/Tolva_RingBuffer.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client_TCP.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener_TCP.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_tcpsocket_test
{
using Bytes = std::vector<unsigned char>;
constexpr unsigned int kuLoopback = 0x7F000001u;
constexpr unsigned int kuRounds = 20000;

// Milliseconds. It keeps its value from one test to the next, so SetUp puts it back to 1,000, and
// nothing but a test moves it.
unsigned int g_uNow = 1000;
unsigned int Now() { return g_uNow; }

// What one side's handlers saw, reached through their user pointer. Messages, types and disconnect
// reasons pile up, while axInitialData holds just the latest connect request's data.
struct Events
{
    std::vector<int> aiDisconnects;
    std::vector<Bytes> axMessages;
    std::vector<unsigned short> ausTypes;
    Bytes axInitialData;
    // What OnConnect returns to the listener: 0 accepts, another value refuses and becomes the
    // reason the peer is told, such as 9.
    int iConnectAnswer = 0;
    unsigned int uConnectRequests = 0;
};

void OnMessage(Tolva_ReliableConnectionID, unsigned short usType, unsigned short usSize, void const* pBody, void* pUser)
{
    Events& rxEvents = *static_cast<Events*>(pUser);
    unsigned char const* pucBody = static_cast<unsigned char const*>(pBody);
    // Types and bodies are pushed in pairs, so entry i of ausTypes belongs to entry i of
    // axMessages. The body is copied for checks made after the call; an empty one still adds an
    // entry.
    rxEvents.ausTypes.push_back(usType);
    rxEvents.axMessages.emplace_back(pucBody, pucBody + usSize);
}

int OnConnect(Tolva_ReliableConnectionID, unsigned int uSize, void const* pData, void* pUser)
{
    Events& rxEvents = *static_cast<Events*>(pUser);
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    rxEvents.axInitialData.assign(pucData, pucData + uSize);
    ++rxEvents.uConnectRequests;
    return rxEvents.iConnectAnswer;
}

void OnDisconnect(Tolva_ReliableConnectionID, int iReason, void* pUser)
{
    static_cast<Events*>(pUser)->aiDisconnects.push_back(iReason);
}

// Eight bytes: type at offset 0, body size at 2, check value at 4. Size and check are taken as
// given, so a case can announce a body it never sends or a check that does not match.
Bytes Header(unsigned int uType, unsigned int uSize, unsigned int uCheck)
{
    Bytes axOut(8);
    Tolva_NetWire::Put16(axOut.data(), static_cast<uint16_t>(uType));
    Tolva_NetWire::Put16(axOut.data() + 2, static_cast<uint16_t>(uSize));
    Tolva_NetWire::Put32(axOut.data() + 4, uCheck);
    return axOut;
}

// A frame with the body's check value.
Bytes Frame(unsigned int uType, Bytes const& axBody)
{
    // The check covers the body alone, not the type or size. A frame without a body carries the
    // hash of zero bytes.
    Bytes axOut = Header(uType, static_cast<unsigned int>(axBody.size()),
                         Tolva_GetHashID_Binary(axBody.data(), static_cast<unsigned int>(axBody.size())));
    axOut.insert(axOut.end(), axBody.begin(), axBody.end());
    return axOut;
}

Bytes Word(unsigned int uValue)
{
    Bytes axOut(4);
    Tolva_NetWire::Put32(axOut.data(), uValue);
    return axOut;
}

// The version comes first as four bytes and the initial data fills the rest, so {1, 2} as initial
// data makes a six-byte body.
Bytes ConnectRequest(unsigned int uVersion, Bytes const& axInitialData = {})
{
    Bytes axBody = Word(uVersion);
    axBody.insert(axBody.end(), axInitialData.begin(), axInitialData.end());
    return Frame(0xF000, axBody);
}

Bytes Cat(Bytes axFirst, Bytes const& axSecond)
{
    axFirst.insert(axFirst.end(), axSecond.begin(), axSecond.end());
    return axFirst;
}

// A peer that writes and reads raw stream bytes.
class RawPeer
{
public:
    ~RawPeer() { Tolva_TCPSocket::Platform_Close(m_iHandle); }
    bool Connect(unsigned short usPort)
    {
        m_iHandle = Tolva_TCPSocket::Platform_Open();
        return m_iHandle >= 0 && Tolva_TCPSocket::Platform_Connect(m_iHandle, kuLoopback, usPort) >= 0;
    }
    bool Write(Bytes const& axBytes)
    {
        // uDone counts the bytes already taken by the socket. A partial send moves it on and a
        // send of 0 just costs a round. The length is tested before sending, so an empty vector
        // succeeds at once.
        for (unsigned int uRound = 0, uDone = 0; uRound < kuRounds; ++uRound)
        {
            if (uDone == axBytes.size())
                return true;
            int const iSent = Tolva_TCPSocket::Platform_Send(m_iHandle, axBytes.data() + uDone,
                                                             static_cast<unsigned int>(axBytes.size() - uDone));
            if (iSent < 0)
                return false;
            uDone += static_cast<unsigned int>(iSent);
        }
        return false;
    }
    // Reads what has arrived; false once the stream was closed.
    bool Read()
    {
        unsigned char aucChunk[4096];
        // Drains the socket until a receive gives 0, nothing waiting, or a negative value. Bytes
        // that came before the close are already stored by then, so a caller can still compare the
        // last frame after a false.
        for (;;)
        {
            int const iRead = Tolva_TCPSocket::Platform_Receive(m_iHandle, aucChunk, sizeof(aucChunk));
            if (iRead < 0)
                return false;
            if (iRead == 0)
                return true;
            m_axReceived.insert(m_axReceived.end(), aucChunk, aucChunk + iRead);
        }
    }
    // Grows until a test clears it; a test that counts bytes has to start from an empty buffer.
    Bytes m_axReceived;

private:
    int m_iHandle = -1;
};

// One listener, one client and one raw peer, of which a test connects those it needs. Tests that
// need several clients or other handlers make their own endpoints and step them themselves.
class Tolva_TCPSocket_Stream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before Listen, because the listener times its first sweep from the moment it
        // starts listening; the ban test counts on that being 1,000.
        Tolva_TCPSocket::s_pfnMilliseconds = &Now;
        g_uNow = 1000;
        // The engine's frames (counted against time-outs) are stepped by hand.
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Initialise();
        // These two settings are static and outlive the fixture, so TearDown puts back what is
        // saved here.
        m_bSavedTimeOuts = Tolva_NetTransport_System::IsConnectionsTimeOutEnabled();
        m_uSavedTimeOutLimit = Tolva_NetTransport_System::GetConnectionsTimeOutLimit();
        Tolva_NetTransport_System::SetConnectionsTimeOutEnabled(true);
        Tolva_NetTransport_System::SetConnectionsTimeOutLimit(20000);
        // Port 0 lets the system pick a free port, so test runs do not collide on a fixed one. The
        // real number is known only after Listen.
        ASSERT_TRUE(m_xListener.Listen(kuLoopback, 0));
        m_usPort = m_xListener.GetListenPort();
        ASSERT_NE(0, m_usPort);
        m_xClient.SetHandlers(&OnMessage, nullptr, &OnDisconnect, &m_xClientEvents);
        m_uVersion = Tolva_NetTransport_System::Project_GetVersionID();
    }
    void TearDown() override
    {
        Tolva_TCPSocket::s_pfnMilliseconds = nullptr;
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        Tolva_NetTransport_System::SetConnectionsTimeOutEnabled(m_bSavedTimeOuts);
        Tolva_NetTransport_System::SetConnectionsTimeOutLimit(m_uSavedTimeOutLimit);
    }

    // Steps the fixture's three endpoints, then asks fnDone, so the condition is first tested
    // after one full round. Endpoints made inside a test are not stepped here; their tests call
    // Update within the condition.
    template <class Condition>
    bool PumpUntil(Condition fnDone)
    {
        // The limit is a number of rounds because the hand-set clock stands still during the wait.
        // For the same reason waiting cannot itself bring on a keep-alive or a time-out.
        for (unsigned int uRound = 0; uRound < kuRounds; ++uRound)
        {
            m_xListener.Update();
            m_xClient.Update();
            // The result is dropped on purpose: many tests leave the raw peer unconnected, and a
            // closed stream must not end the wait.
            m_xRaw.Read();
            if (fnDone())
                return true;
        }
        return false;
    }

    // The raw peer, connected and accepted.
    void ConnectRaw()
    {
        ASSERT_TRUE(m_xRaw.Connect(m_usPort));
        ASSERT_TRUE(m_xRaw.Write(ConnectRequest(m_uVersion)));
        // An accept is a bare header, so eight bytes are the whole answer.
        ASSERT_TRUE(PumpUntil([&] { return m_xRaw.m_axReceived.size() >= 8; }));
        ASSERT_EQ(Header(0xF001, 0, Tolva_GetHashID_Binary(nullptr, 0)), m_xRaw.m_axReceived);
        // Cleared so that later byte counts hold only what came after the accept.
        m_xRaw.m_axReceived.clear();
    }

    // Finds the connection by trying the ids 1 to 99 and returns the first hit, or null. It names
    // a particular connection only while the listener has just one.
    Tolva_TCPSocket_Connection* OnlyConnection()
    {
        for (Tolva_ReliableConnectionID id = 1; id < 100; ++id)
            if (Tolva_TCPSocket_Connection* pxConnection = m_xListener.GetConnection(id))
                return pxConnection;
        return nullptr;
    }

    // Declared before the endpoints that hold its address, so it is destroyed after them and a
    // handler called during their destruction still has it.
    Events m_xHostEvents;
    Events m_xClientEvents;
    Tolva_TCPSocket_Listener m_xListener{&OnMessage, &OnConnect, &OnDisconnect, &m_xHostEvents, true, true};
    Tolva_TCPSocket_Connection m_xClient;
    RawPeer m_xRaw;
    unsigned short m_usPort = 0;
    unsigned int m_uVersion = 0;
    bool m_bSavedTimeOuts = true;
    unsigned int m_uSavedTimeOutLimit = 0;
};

TEST(Tolva_RingBuffer, ReadsAndWritesAcrossTheEndOfItsStorage)
{
    Tolva_RingBuffer<unsigned char, 8> xRing;
    unsigned char aucOut[8] = {};
    EXPECT_EQ(6u, xRing.Write("abcdef", 6));
    EXPECT_EQ(4u, xRing.Read(aucOut, 4));
    EXPECT_EQ(6u, xRing.Write("ghijklmn", 8));  // two were left: room for six, wrapping
    // Asking for 100 gives the 8 stored. The earlier write took "ghijkl" behind the remaining "ef"
    // and left out "mn", which its return value of 6 told the caller.
    EXPECT_EQ(8u, xRing.Read(aucOut, 100));
    EXPECT_EQ("efghijkl", std::string(reinterpret_cast<char*>(aucOut), 8));
    EXPECT_EQ(0u, xRing.Read(aucOut, 1));
}

TEST_F(Tolva_TCPSocket_Stream, ConnectsExchangesMessagesAndClosesWithAReason)
{
    Bytes const axHello = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_TRUE(m_xClient.Connect(kuLoopback, m_usPort, axHello.data(), 5));
    // The listener has not been updated since, so it cannot have answered yet.
    EXPECT_EQ(Tolva_TCPSocket_Connection::STATE_WAITING_FOR_ACCEPT, m_xClient.GetState());
    ASSERT_TRUE(PumpUntil([&] { return m_xClient.GetState() == Tolva_TCPSocket_Connection::STATE_CONNECTED; }));
    EXPECT_EQ(axHello, m_xHostEvents.axInitialData);
    EXPECT_EQ(1u, m_xListener.GetNumConnections());
    Tolva_TCPSocket_Connection* const pxHostSide = OnlyConnection();
    ASSERT_NE(nullptr, pxHostSide);
    EXPECT_EQ(kuLoopback, pxHostSide->GetPeer().uAddress);

    Bytes const axBig(1024, 0x5A);
    ASSERT_TRUE(m_xClient.SendMessage(7, 1024, axBig.data()));
    ASSERT_TRUE(m_xListener.SendToAll(9, 5, axHello.data()));
    ASSERT_TRUE(m_xListener.SendToAllExcept(10, 5, axHello.data(), pxHostSide->GetID()));  // skipped
    ASSERT_TRUE(PumpUntil([&] { return !m_xHostEvents.axMessages.empty() && !m_xClientEvents.axMessages.empty(); }));
    EXPECT_EQ(axBig, m_xHostEvents.axMessages[0]);
    // Type 10 is absent because the only connection was the one excepted.
    EXPECT_EQ(std::vector<unsigned short>{9}, m_xClientEvents.ausTypes);

    // The client stays in the closing state until later updates finish the job. Both sides then
    // report 42, each exactly once.
    m_xClient.Disconnect(false, 42);
    EXPECT_EQ(Tolva_TCPSocket_Connection::STATE_CLOSING, m_xClient.GetState());
    ASSERT_TRUE(PumpUntil([&] { return m_xClient.IsDisconnected() && m_xListener.GetNumConnections() == 0; }));
    EXPECT_EQ(std::vector<int>{42}, m_xHostEvents.aiDisconnects);
    EXPECT_EQ(std::vector<int>{42}, m_xClientEvents.aiDisconnects);
}

TEST_F(Tolva_TCPSocket_Stream, RefusedConnectRequestsTellThePeerWhy)
{
    struct Case
    {
        char const* szName;
        bool bHandler;
        int iAnswer;
        // Serves as the data sent and as the data expected in the handler. Where the handler is
        // not reached it has to stay empty, since axInitialData is then never filled.
        Bytes axBodyAfterVersion;
        bool bShortBody;
        bool bOtherVersion;
        int iReason;
    };
    // A short body and a wrong version share reason 7, while a missing handler gives 5. The
    // handler's own answer, 9, is passed on unchanged.
    Case const axCases[] = {
        {"handler refuses", true, 9, {1, 2}, false, false, 9},
        {"body shorter than a version", true, 0, {}, true, false, 7},
        {"another version", true, 0, {}, false, true, 7},
        {"no connect handler", false, 0, {}, false, false, 5},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Events xEvents;
        xEvents.iConnectAnswer = rxCase.iAnswer;
        // A new listener for each case, so strikes and connections from one case do not carry into
        // the next.
        Tolva_TCPSocket_Listener xListener(&OnMessage, rxCase.bHandler ? &OnConnect : nullptr, &OnDisconnect, &xEvents,
                                           true, true);
        ASSERT_TRUE(xListener.Listen(kuLoopback, 0));
        RawPeer xPeer;
        ASSERT_TRUE(xPeer.Connect(xListener.GetListenPort()));
        // Two bytes cannot hold the four-byte version.
        Bytes const axRequest = rxCase.bShortBody ? Frame(0xF000, {1, 2})
                                                  : ConnectRequest(m_uVersion + (rxCase.bOtherVersion ? 1 : 0),
                                                                   rxCase.axBodyAfterVersion);
        ASSERT_TRUE(xPeer.Write(axRequest));
        bool bClosed = false;
        for (unsigned int uRound = 0; uRound < kuRounds && !bClosed; ++uRound)
        {
            xListener.Update();
            // Waiting for the close, not for a byte count, shows that the refusal frame is the
            // whole of what the peer gets.
            bClosed = !xPeer.Read();
        }
        ASSERT_TRUE(bClosed);
        EXPECT_EQ(Frame(0xF002, Word(static_cast<unsigned int>(rxCase.iReason))), xPeer.m_axReceived);
        // The disconnect handler hears of the refusal too, although the connection was never
        // accepted.
        EXPECT_EQ(std::vector<int>{rxCase.iReason}, xEvents.aiDisconnects);
        EXPECT_EQ(0u, xListener.GetNumConnections());
        EXPECT_EQ(rxCase.axBodyAfterVersion, xEvents.axInitialData);
    }
}

TEST_F(Tolva_TCPSocket_Stream, FramesFromAPeerAreHandledStruckOrRefused)
{
    Bytes const axFull(1024, 0x11);
    // Size and body agree here; just the check value is wrong, so the refusal can come from
    // nothing else.
    Bytes axWrongCheck = Header(5, 3, 0x12345678);
    axWrongCheck.insert(axWrongCheck.end(), {1, 2, 3});
    struct Case
    {
        char const* szName;
        bool bConnectFirst;
        Bytes axFrames;
        int iReason;  // 0: still connected
        unsigned int uStrikes;
        std::vector<unsigned short> ausDelivered;
    };
    // The 1,025-byte case sends no body, so the header alone must bring the refusal. A disconnect
    // whose body is too short for a four-byte reason counts as reason 1 without a strike. In the
    // last case the delivery of type 8 shows that the ignored frames were skipped at their right
    // lengths.
    Case const axCases[] = {
        {"1,024-byte body", true, Frame(6, axFull), 0, 0, {6}},
        {"1,025 bytes announced", true, Header(6, 1025, 0), 5, 1, {}},
        {"wrong check value", true, axWrongCheck, 16, 1, {}},
        {"disconnect with a 2-byte body", true, Frame(0xF002, {1, 2}), 1, 0, {}},
        {"disconnect with a reason", true, Frame(0xF002, Word(77)), 77, 0, {}},
        {"accept sent to the listener", true, Frame(0xF001, {}), 3, 1, {}},
        {"second connect request", true, ConnectRequest(m_uVersion), 3, 1, {}},
        {"user message before the connect request", false, Frame(6, {1}), 3, 1, {}},
        {"keep-alive and unknown control types ignored", true,
         Cat(Cat(Frame(0xF003, {}), Frame(0xF00A, {9})), Frame(8, {})), 0, 0, {8}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Events xEvents;
        Tolva_TCPSocket_Listener xListener(&OnMessage, &OnConnect, &OnDisconnect, &xEvents, true, true);
        ASSERT_TRUE(xListener.Listen(kuLoopback, 0));
        RawPeer xPeer;
        ASSERT_TRUE(xPeer.Connect(xListener.GetListenPort()));
        // The connect request takes 12 bytes, 8 of header and 4 of version, so the longest case
        // sends 12 + 1,032 = 1,044 bytes, with one listener update after each.
        Bytes const axSent = rxCase.bConnectFirst ? Cat(ConnectRequest(m_uVersion), rxCase.axFrames) : rxCase.axFrames;
        // A byte at a time: frames are put together from any split of the stream.
        for (unsigned char ucByte : axSent)
        {
            ASSERT_TRUE(xPeer.Write({ucByte}));
            xListener.Update();
        }
        // A case with a reason is settled by the first disconnect, the others by the number of
        // messages delivered.
        auto const fnSettled = [&] {
            return rxCase.iReason ? !xEvents.aiDisconnects.empty() : xEvents.ausTypes.size() == rxCase.ausDelivered.size();
        };
        for (unsigned int uRound = 0; uRound < kuRounds && !fnSettled(); ++uRound)
            xListener.Update();
        EXPECT_EQ(rxCase.ausDelivered, xEvents.ausTypes);
        EXPECT_EQ(rxCase.iReason ? std::vector<int>{rxCase.iReason} : std::vector<int>{}, xEvents.aiDisconnects);
        EXPECT_EQ(rxCase.iReason ? 0u : 1u, xListener.GetNumConnections());
        // This counts listed addresses, not strikes. With a single peer address and one strike at
        // most, the two numbers agree.
        EXPECT_EQ(rxCase.uStrikes, xListener.GetNumSuspects());
        if (!rxCase.ausDelivered.empty() && rxCase.ausDelivered[0] == 6)
        {
            EXPECT_EQ(axFull, xEvents.axMessages[0]);
        }
    }
}

TEST_F(Tolva_TCPSocket_Stream, SendingMoreThanAFrameHoldsDisconnects)
{
    ASSERT_TRUE(m_xClient.Connect(kuLoopback, m_usPort, nullptr, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_xClient.GetState() == Tolva_TCPSocket_Connection::STATE_CONNECTED; }));
    Bytes const axTooBig(1025, 0);
    // The client drops the connection within the call, so reason 15 is in its log before any
    // update.
    EXPECT_FALSE(m_xClient.SendMessage(7, 1025, axTooBig.data()));
    EXPECT_EQ(std::vector<int>{15}, m_xClientEvents.aiDisconnects);
    ASSERT_TRUE(PumpUntil([&] { return m_xListener.GetNumConnections() == 0; }));
    EXPECT_EQ(std::vector<int>{1}, m_xHostEvents.aiDisconnects);  // the stream just ended
}

TEST_F(Tolva_TCPSocket_Stream, ThreeStrikesBanAnAddressUntilASweepTenMinutesLater)
{
    m_xListener.AddStrike(kuLoopback);
    m_xListener.AddStrike(kuLoopback);
    EXPECT_FALSE(m_xListener.AddressIsBanned(kuLoopback));
    m_xListener.AddStrike(kuLoopback);
    EXPECT_TRUE(m_xListener.AddressIsBanned(kuLoopback));
    // Brings the list to two addresses, which is why the steps below expect 2 until the sweep that
    // empties it.
    m_xListener.AddStrike(0x0A000001u);  // one strike elsewhere

    // A banned address's streams are closed before anyone hears of them.
    ASSERT_TRUE(m_xRaw.Connect(m_usPort));
    // The system completes the TCP handshake before the listener accepts, so even a banned peer
    // can connect and write.
    ASSERT_TRUE(m_xRaw.Write(ConnectRequest(m_uVersion)));
    bool bClosed = false;
    for (unsigned int uRound = 0; uRound < kuRounds && !bClosed; ++uRound)
    {
        m_xListener.Update();
        bClosed = !m_xRaw.Read();
    }
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(0u, m_xHostEvents.uConnectRequests);
    EXPECT_EQ(0u, m_xListener.GetNumConnections());

    struct Step
    {
        unsigned int uNow;
        bool bBanned;
        unsigned int uSuspects;
    };
    // Listening began at 1,000, the strikes at 1,000: sweeps at most every
    // 120,001 ms forget addresses struck more than 600,000 ms before.
    Step const axSteps[] = {
        {121000, true, 2},   // too soon for a sweep
        {121001, true, 2},   // swept; nothing old enough
        {601000, true, 2},   // swept; exactly ten minutes is not more
        {601001, true, 2},   // old enough, but too soon after the last sweep
        {721001, false, 0},  // swept: banned and one-strike addresses alike
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.uNow);
        // The steps give absolute times. The sweep at 601,000 finds the strikes 600,000 old and
        // keeps them; the next can come at 601,000 + 120,001 = 721,001, when they are 720,001 old.
        g_uNow = rxStep.uNow;
        m_xListener.Update();
        EXPECT_EQ(rxStep.bBanned, m_xListener.AddressIsBanned(kuLoopback));
        EXPECT_EQ(rxStep.uSuspects, m_xListener.GetNumSuspects());
    }
}

TEST_F(Tolva_TCPSocket_Stream, SuspectListIsBoundedAndKeepsBannedAddresses)
{
    // Address 1 is struck first and banned, so it has the oldest strikes on the list; only its ban
    // can keep it there.
    for (unsigned int i = 0; i < 3; ++i)
        m_xListener.AddStrike(1);
    for (unsigned int uAddress = 2; uAddress < 2 + 2 * Tolva_TCPSocket_Listener::kuMaxSuspects; ++uAddress)
    {
        // One millisecond between strikes gives every address its own time, so it is clear which
        // one is oldest when room is needed.
        ++g_uNow;
        m_xListener.AddStrike(uAddress);
    }
    EXPECT_EQ(Tolva_TCPSocket_Listener::kuMaxSuspects, m_xListener.GetNumSuspects());
    EXPECT_TRUE(m_xListener.AddressIsBanned(1));
    // This address, the last one added in the loop, already has one strike. Two more reach three
    // only if that first one was kept; had the entry been dropped, the count would stand at two
    // and no ban would follow.
    m_xListener.AddStrike(2 + 2 * Tolva_TCPSocket_Listener::kuMaxSuspects - 1);  // the newest is still listed
    m_xListener.AddStrike(2 + 2 * Tolva_TCPSocket_Listener::kuMaxSuspects - 1);
    EXPECT_TRUE(m_xListener.AddressIsBanned(2 + 2 * Tolva_TCPSocket_Listener::kuMaxSuspects - 1));
}

TEST_F(Tolva_TCPSocket_Stream, KeepAlivesAndTimeOutsFollowTheClockAndTheFrames)
{
    ConnectRaw();
    unsigned int const uStart = g_uNow;
    Bytes const axKeepAlive = Header(0xF003, 0, Tolva_GetHashID_Binary(nullptr, 0));
    struct Step
    {
        unsigned int uElapsed;
        // A running total of engine frames, not frames per step; the loop below steps the timers
        // until it is reached.
        unsigned int uFrames;
        bool bDoTimeOuts;
        unsigned int uKeepAlives;  // received by the peer so far
        bool bConnected;
    };
    // A keep-alive needs more than 5,000 ms since the last send, so 5,000 gives none and 5,001 the
    // first. The peer stays silent from the start: at 20,001 the limit of 20,000 has passed but
    // too few frames have run, and at 30,000 with 500 frames just the switch decides.
    Step const axSteps[] = {
        {5000, 0, true, 0, true},
        {5001, 0, true, 1, true},
        {10001, 0, true, 1, true},      // 5,000 after the last send
        {10002, 0, true, 2, true},
        {20001, 100, true, 3, true},    // silent long enough, but only 100 frames
        {30000, 500, false, 4, true},   // time-outs off
        {30000, 500, true, 4, false},   // on again: timed out
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.uElapsed);
        g_uNow = uStart + rxStep.uElapsed;
        while (Tolva_Timers::GetFrameNumber() < rxStep.uFrames)
        {
            Tolva_TestTickSource::AdvanceTicks(1000);
            Tolva_Timers::HandlePrimaryTimer();
        }
        Tolva_NetTransport_System::SetConnectionsTimeOutEnabled(rxStep.bDoTimeOuts);
        // The clock is fixed within a step, so this update sends whatever is due and the rounds
        // that follow only collect it.
        m_xListener.Update();
        unsigned int const uExpected = static_cast<unsigned int>(rxStep.uKeepAlives * axKeepAlive.size());
        EXPECT_TRUE(PumpUntil([&] { return m_xRaw.m_axReceived.size() >= uExpected; }));
        // The wait ends at uExpected or more; this second check catches a keep-alive too many.
        EXPECT_EQ(uExpected, m_xRaw.m_axReceived.size());
        EXPECT_EQ(rxStep.bConnected ? 1u : 0u, m_xListener.GetNumConnections());
    }
    EXPECT_EQ(std::vector<int>{4}, m_xHostEvents.aiDisconnects);
}

TEST_F(Tolva_TCPSocket_Stream, ClosingTheListenerDropsEveryConnection)
{
    // Both clients log to the same Events, so the reasons of the two end up in one list.
    Tolva_ReliableSocket_Client_TCP xFirst(&OnMessage, nullptr, &OnDisconnect, &m_xClientEvents);
    Tolva_ReliableSocket_Client_TCP xSecond(&OnMessage, nullptr, &OnDisconnect, &m_xClientEvents);
    unsigned short usPort = m_usPort;
    ASSERT_TRUE(xFirst.Connect(kuLoopback, usPort, nullptr, 0));
    ASSERT_TRUE(xSecond.Connect(kuLoopback, usPort, nullptr, 0));
    EXPECT_EQ(1, xFirst.GetState());
    // The fixture steps only its own endpoints, so the condition has to update these two clients.
    // States appear as numbers: 1 while waiting, 2 connected, 0 disconnected.
    ASSERT_TRUE(PumpUntil([&] {
        xFirst.Update();
        xSecond.Update();
        return xFirst.GetState() == 2 && xSecond.GetState() == 2;
    }));
    EXPECT_EQ(2u, m_xListener.GetNumConnections());
    m_xListener.Close();
    EXPECT_EQ(Tolva_TCPSocket_Listener::STATE_CLOSED, m_xListener.GetState());
    // Close reports each connection to the host's handler before it returns, with reason 2. The
    // clients later log 1, as when a stream simply ends.
    EXPECT_EQ((std::vector<int>{2, 2}), m_xHostEvents.aiDisconnects);
    EXPECT_EQ(0u, m_xListener.GetNumConnections());
    ASSERT_TRUE(PumpUntil([&] {
        xFirst.Update();
        xSecond.Update();
        return xFirst.GetState() == 0 && xSecond.GetState() == 0;
    }));
    EXPECT_EQ((std::vector<int>{1, 1}), m_xClientEvents.aiDisconnects);
}

TEST_F(Tolva_TCPSocket_Stream, EndpointsForwardEventsToTheHandlersSetOnThem)
{
    Tolva_ReliableSocket_Listener_TCP xHost;
    xHost.SetHandlers(&OnMessage, &OnConnect, &OnDisconnect, &m_xHostEvents);
    ASSERT_TRUE(xHost.Listen(kuLoopback, 0));
    Tolva_ReliableSocket_Client_TCP xClient;
    xClient.SetHandlers(&OnMessage, nullptr, &OnDisconnect, &m_xClientEvents);
    unsigned short usPort = xHost.GetListenPort();
    ASSERT_TRUE(xClient.Connect(kuLoopback, usPort, "id", 2));
    // The refused second call must leave the first attempt running, which the wait below confirms.
    EXPECT_FALSE(xClient.Connect(kuLoopback, usPort, "id", 2));  // one connection at a time
    ASSERT_TRUE(PumpUntil([&] {
        xHost.Update();
        xClient.Update();
        return xClient.GetState() == 2 && xHost.GetNumConnections() == 1;
    }));
    EXPECT_EQ((Bytes{'i', 'd'}), m_xHostEvents.axInitialData);
    ASSERT_TRUE(xClient.SendMessage(3, 1, "x"));
    // Only the host is updated here, never xClient, so the message has to leave within SendMessage
    // itself.
    ASSERT_TRUE(PumpUntil([&] {
        xHost.Update();
        return !m_xHostEvents.axMessages.empty();
    }));
    // The first connection has id 1. An id that is not in use answers with address 0.
    EXPECT_EQ(kuLoopback, xHost.GetAddress(1).uAddress);
    EXPECT_EQ(0u, xHost.GetAddress(99).uAddress);
    xHost.Disconnect(1, 12);
    ASSERT_TRUE(PumpUntil([&] {
        xHost.Update();
        xClient.Update();
        return xClient.GetState() == 0 && xHost.GetNumConnections() == 0;
    }));
    EXPECT_EQ(std::vector<int>{12}, m_xClientEvents.aiDisconnects);
    EXPECT_EQ(std::vector<int>{12}, m_xHostEvents.aiDisconnects);
}
TEST(Tolva_TCPSocket_Create, EndpointsComeFromTheNetworkUtilities)
{
    // Without utilities in place Create returns null; constructing xUtilities below is what makes
    // the same calls succeed.
    EXPECT_EQ(nullptr, Tolva_ReliableSocket_Client::Create(false));
    EXPECT_EQ(nullptr, Tolva_ReliableSocket_Listener::Create(false));
    Tolva_TestLoopbackUtilities xUtilities;
    Tolva_ReliableSocket_Listener* const pxHost = Tolva_ReliableSocket_Listener::Create(false);
    Tolva_ReliableSocket_Client* const pxClient = Tolva_ReliableSocket_Client::Create(false);
    ASSERT_NE(nullptr, pxHost);
    ASSERT_NE(nullptr, pxClient);
    Events xHostEvents;
    pxHost->SetHandlers(&OnMessage, &OnConnect, &OnDisconnect, &xHostEvents);
    ASSERT_TRUE(pxHost->Listen(kuLoopback, 0));
    unsigned short usPort = pxHost->GetListenPort();
    ASSERT_TRUE(pxClient->Connect(kuLoopback, usPort, nullptr, 0));
    bool bConnected = false;
    // No fixture here, so the test steps both endpoints itself.
    for (unsigned int uRound = 0; uRound < kuRounds && !bConnected; ++uRound)
    {
        pxHost->Update();
        pxClient->Update();
        bConnected = pxClient->GetState() == 2;
    }
    EXPECT_TRUE(bConnected);
    // The caller owns what Create returns. The client goes first, and xHostEvents, being local,
    // outlives the host whose handlers point to it.
    delete pxClient;
    delete pxHost;
}
}  // namespace tolva_tcpsocket_test
