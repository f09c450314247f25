// The LAN game finder over the transport's loopback socket: raw datagram
// peers play the other machines. Every wait polls the socket until a
// datagram or a stored session shows up, bounded by a number of rounds; that
// something did not happen is shown by a later datagram arriving first.
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_LanGameFinder.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestSteppedEngineClock.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace tolva_langamefinder_test
{
using Bytes = std::vector<unsigned char>;
// Bounds each wait, so a datagram that does not arrive makes the test fail instead of hang.
constexpr unsigned int kuRounds = 20000;
constexpr unsigned int kuLoopback = 0x7F000001u;

// The checksum sits in bytes 2 and 3 and covers everything from byte 4 on, so it must be renewed
// after a change there. The packet needs at least 4 bytes, or the unsigned length would wrap.
void Reseal(Bytes& rxPacket)
{
    Tolva_NetWire::Put16(rxPacket.data() + 2, Tolva_NetTransport_System::ComputeChecksum(
                                                  rxPacket.data() + 4, static_cast<unsigned int>(rxPacket.size() - 4), false));
}

// Builds a valid 20-byte request: tag 0xF000 at 4, version at 6, application at 16. Bytes left at
// zero include the lobby mark at 8 and the session ID at 12. Sealing comes last because the
// checksum covers all these fields.
Bytes Request()
{
    Bytes axRequest(20, 0);
    Tolva_NetWire::Put16(axRequest.data() + 4, 0xF000);
    Tolva_NetWire::Put16(axRequest.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    Tolva_NetWire::Put32(axRequest.data() + 16, Tolva_NetTransport_System::Project_GetApplicationGuid());
    Reseal(axRequest);
    return axRequest;
}

class Tolva_LanGameFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TestNetwork::StartSteppedEngineClock();
        Tolva_NetTransport_System::Initialise();
        ASSERT_NE(nullptr, Tolva_NetTransport_System::Engine().GetSocketIfOpen());
        // Peers send to this port, which can be read only once Initialise has opened the socket.
        m_usPort = Tolva_NetTransport_System::Engine().GetSocketIfOpen()->GetPort();
    }
    void TearDown() override
    {
        // The session manager and the server stop before the transport they use. The resets at the
        // end keep static state from reaching the next test.
        Tolva_NetTransport_System::StopSessionManager();
        Tolva_NetTransport_System::StopServer();
        Tolva_NetTransport_System::Shutdown();
        Tolva_TestNetwork::StopSteppedEngineClock();
        Tolva_Network::Test_Reset();
        Tolva_LanGameFinder::Test_Reset();
    }

    // Polls first and tests afterwards, returning at the first success. The condition may
    // therefore have side effects, such as taking a datagram from a peer.
    bool PumpUntil(std::function<bool()> const& fnDone)
    {
        for (unsigned int uRound = 0; uRound < kuRounds; ++uRound)
        {
            Tolva_NetTransport_System::UpdateSocket();
            if (fnDone())
                return true;
        }
        return false;
    }

    // The first datagram the peer receives, pumping the transport meanwhile.
    bool ReceiveOne(Tolva_TestLoopbackPeer& rxPeer, Bytes& rxOut)
    {
        return PumpUntil([&] { return rxPeer.Receive(rxOut); });
    }

    // Its m_usDefaultPort decides where the first broadcast datagram goes; tests point it at a
    // peer or at this machine.
    Tolva_TestLoopbackUtilities m_xUtilities;
    unsigned short m_usPort = 0;
};

// There are always eight ports. A default of 3658 is not listed twice, which leaves room for one
// more port at the end: 27021 instead of 27020.
TEST(Tolva_LanGameFinder, BroadcastsToTheDefaultPortThen3658And27015Onwards)
{
    struct Case
    {
        unsigned short usDefault;
        unsigned short ausPorts[8];
    };
    Case const axCases[] = {
        {3658, {3658, 27015, 27016, 27017, 27018, 27019, 27020, 27021}},
        {3074, {3074, 3658, 27015, 27016, 27017, 27018, 27019, 27020}},
    };
    for (Case const& rxCase : axCases)
    {
        unsigned short ausPorts[Tolva_LanGameFinder::kuNumberOfPorts] = {};
        Tolva_LanGameFinder::GetBroadcastPorts(rxCase.usDefault, ausPorts);
        // Comparing the arrays as bytes checks all ports at once, and also fails if
        // kuNumberOfPorts is no longer 8.
        EXPECT_EQ(Bytes(reinterpret_cast<unsigned char const*>(rxCase.ausPorts),
                        reinterpret_cast<unsigned char const*>(rxCase.ausPorts) + sizeof rxCase.ausPorts),
                  Bytes(reinterpret_cast<unsigned char const*>(ausPorts),
                        reinterpret_cast<unsigned char const*>(ausPorts) + sizeof ausPorts))
            << rxCase.usDefault;
    }
}

// Uses no fixture, so no transport is started; the first assertion confirms that no earlier test
// left a socket open.
TEST(Tolva_LanGameFinder, WithoutASocketTheBroadcastSendsNothing)
{
    ASSERT_EQ(nullptr, Tolva_NetTransport_System::Engine().GetSocketIfOpen());
    EXPECT_FALSE(Tolva_LanGameFinder::SendEnumHosts());
}

TEST_F(Tolva_LanGameFinderTest, TheBroadcastReachesAPeerOnTheDefaultPort)
{
    Tolva_TestLoopbackPeer xPeer;
    ASSERT_TRUE(xPeer.IsOpen());
    // The first of the eight broadcast ports is now the peer's, so one copy reaches it.
    m_xUtilities.m_usDefaultPort = xPeer.GetPort();
    // The ID is static and goes into bytes 12 to 15 of the request. It is cleared right after the
    // broadcast so that it does not leak into other tests.
    Tolva_LanGameFinder::s_uServerSessionID = 0x01020304u;
    // Eighths of a second are exact in binary floating point, so the clock gathers no rounding
    // error.
    Tolva_TestNetwork::AdvanceLocalTimeInEighths(100);   // 12.5 s
    unsigned int const uBytesBefore = Tolva_NetTransport_System::Engine().GetDirectSendBytes();
    EXPECT_TRUE(Tolva_LanGameFinder::SendEnumHosts());
    Tolva_LanGameFinder::s_uServerSessionID = 0;
    Bytes axRequest;
    ASSERT_TRUE(ReceiveOne(xPeer, axRequest));
    Bytes axExpected = Request();
    Tolva_NetWire::Put32(axExpected.data() + 12, 0x01020304u);
    Reseal(axExpected);
    EXPECT_EQ(axExpected, axRequest);
    EXPECT_FLOAT_EQ(12.5f, Tolva_NetTransport_System::Engine().GetLastSessionRequestBroadcastTime());
    // Each of the eight datagrams counts 20 bytes of payload and 28 of IPv4 and UDP headers, 384
    // in all.
    EXPECT_EQ(uBytesBefore + 8 * (20 + 28), Tolva_NetTransport_System::Engine().GetDirectSendBytes());
}

TEST_F(Tolva_LanGameFinderTest, AHostAnswersOnlyRequestsMeantForIt)
{
    ASSERT_TRUE(Tolva_NetTransport_System::StartServerAndHostSession(false));
    Tolva_NetworkTestAccess::SetNumberOfPlayers(3);
    Tolva_NetworkTestAccess::SetMaxNumberOfPlayers(8);
    // Allocated with malloc and not freed in this test once SetSessionData has it. The five bytes
    // return at the end of the answer.
    unsigned char* const pucData = static_cast<unsigned char*>(std::malloc(5));
    for (unsigned int i = 0; i < 5; ++i)
        pucData[i] = static_cast<unsigned char>(0xA0 + i);
    Tolva_NetTransport_System::Engine().SetSessionData(pucData, 5);

    struct Case
    {
        char const* szName;
        std::function<void(Bytes&)> fnChange;
    };
    // The changed packets are sealed again so that only the named property is wrong; otherwise the
    // checksum alone could explain the silence. The last case spoils just the checksum.
    Case const axCases[] = {
        {"21 bytes", [](Bytes& rx) { rx.push_back(0); Reseal(rx); }},
        {"19 bytes", [](Bytes& rx) { rx.pop_back(); Reseal(rx); }},
        {"another application", [](Bytes& rx) { rx[16] ^= 1; Reseal(rx); }},
        {"another version", [](Bytes& rx) { rx[6] ^= 1; Reseal(rx); }},
        {"a searcher with a lobby", [](Bytes& rx) { rx[8] = 1; Reseal(rx); }},
        {"wrong checksum", [](Bytes& rx) { rx[2] ^= 1; }},
    };
    // Two peers keep the answers apart: one sends the bad requests, the other the good ones.
    Tolva_TestLoopbackPeer xPeer;
    Tolva_TestLoopbackPeer xOther;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Bytes axBad = Request();
        rxCase.fnChange(axBad);
        ASSERT_TRUE(xPeer.SendTo(m_usPort, axBad.data(), axBad.size()));
        Bytes const axGood = Request();
        ASSERT_TRUE(xOther.SendTo(m_usPort, axGood.data(), axGood.size()));
        // Once the later good request is answered, an answer to the bad one would be there already.
        Bytes axAnswer;
        ASSERT_TRUE(ReceiveOne(xOther, axAnswer));
        // A fixed part of 360 bytes plus the 5 bytes of session data.
        EXPECT_EQ(365u, axAnswer.size());
        EXPECT_FALSE(xPeer.Receive(axAnswer));
    }

    // The temporary packet lives until the end of the full expression, so its data pointer is
    // valid throughout the send.
    ASSERT_TRUE(xPeer.SendTo(m_usPort, Request().data(), 20));
    Bytes axAnswer;
    ASSERT_TRUE(ReceiveOne(xPeer, axAnswer));
    ASSERT_EQ(365u, axAnswer.size());
    EXPECT_EQ(0xF001u, Tolva_NetWire::Get16(axAnswer.data() + 4));
    // The 361 bytes are the 365 of the answer less the 4 in front of the checksummed part.
    EXPECT_EQ(Tolva_NetTransport_System::ComputeChecksum(axAnswer.data() + 4, 361, false), Tolva_NetWire::Get16(axAnswer.data() + 2));
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetServerSessionID(), Tolva_NetWire::Get32(axAnswer.data() + 12));
    EXPECT_EQ(5u, Tolva_NetWire::Get16(axAnswer.data() + 16));
    // Names take four bytes per character from byte 20, so the four letters of "host" fill bytes
    // 20 to 35 and the terminator is at 36.
    EXPECT_EQ(static_cast<uint32_t>(L'h'), Tolva_NetWire::Get32(axAnswer.data() + 20));
    EXPECT_EQ(0u, Tolva_NetWire::Get32(axAnswer.data() + 36));  // "host" ends
    // The first two bytes are the 3 players and the maximum of 8 set above.
    EXPECT_EQ((Bytes{3, 8, 8, 5}), Bytes(axAnswer.begin() + 276, axAnswer.begin() + 280));
    // The host writes the asker's address at 349 and port at 356, which lets a searcher recognise
    // an answer to a host's own request.
    EXPECT_EQ(kuLoopback, Tolva_NetWire::Get32(axAnswer.data() + 349));
    EXPECT_EQ(xPeer.GetPort(), Tolva_NetWire::Get16(axAnswer.data() + 356));
    EXPECT_EQ((Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4}), Bytes(axAnswer.begin() + 360, axAnswer.end()));
}

TEST_F(Tolva_LanGameFinderTest, ASearcherKeepsAnswersOfOtherHostsOnePerHost)
{
    // A real answer, made by this machine as a host for the first peer.
    ASSERT_TRUE(Tolva_NetTransport_System::StartServerAndHostSession(false));
    Tolva_NetworkTestAccess::SetNumberOfPlayers(2);
    Tolva_NetworkTestAccess::SetMaxNumberOfPlayers(6);
    Tolva_TestLoopbackPeer xHost;
    ASSERT_TRUE(xHost.SendTo(m_usPort, Request().data(), 20));
    Bytes axOwnAnswer;
    ASSERT_TRUE(ReceiveOne(xHost, axOwnAnswer));
    // No session data was set, so the answer is just the fixed part.
    ASSERT_EQ(360u, axOwnAnswer.size());
    Tolva_NetTransport_System::StopServer();


    Bytes axForeign = axOwnAnswer;  // as if asked by someone else
    // The recorded asker becomes 10.0.0.9. Left at the loopback address and port of xHost, the
    // answer would be dropped when xHost sends it, as the first case below shows.
    Tolva_NetWire::Put32(axForeign.data() + 349, 0x0A000009u);
    Reseal(axForeign);
    struct Case
    {
        char const* szName;
        std::function<void(Bytes&)> fnChange;
    };
    // The lambdas start from a valid foreign answer. In an answer the application is at byte 8,
    // not 16 as in a request, and the lobby mark is at 281. The last case changes a covered byte
    // without sealing, so the stored checksum no longer fits.
    Case const axCases[] = {
        {"the host's answer to its own request", [&](Bytes& rx) { rx = axOwnAnswer; }},
        {"one byte short", [](Bytes& rx) { rx.pop_back(); Reseal(rx); }},
        {"one byte over", [](Bytes& rx) { rx.push_back(0); Reseal(rx); }},
        {"under 360 bytes", [](Bytes& rx) { rx.resize(300); }},
        {"another application", [](Bytes& rx) { rx[8] ^= 1; Reseal(rx); }},
        {"another version", [](Bytes& rx) { rx[6] ^= 1; Reseal(rx); }},
        {"a host with a lobby", [](Bytes& rx) { rx[281] = 1; Reseal(rx); }},
        {"wrong checksum", [](Bytes& rx) { rx[300] ^= 1; }},
    };
    Tolva_TestLoopbackPeer xOther;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Started and stopped in each round so that no session from the previous case is counted.
        ASSERT_TRUE(Tolva_NetTransport_System::StartSessionManager(false));
        Bytes axBad = axForeign;
        rxCase.fnChange(axBad);
        ASSERT_TRUE(xHost.SendTo(m_usPort, axBad.data(), axBad.size()));
        // Sent after the bad answer and from another port. A single stored session with this port
        // therefore proves that the bad one was dropped.
        ASSERT_TRUE(xOther.SendTo(m_usPort, axForeign.data(), axForeign.size()));
        ASSERT_TRUE(PumpUntil([] { return Tolva_NetTransport_System::Engine().GetNumberOfLANSessions() > 0; }));
        ASSERT_EQ(1u, Tolva_NetTransport_System::Engine().GetNumberOfLANSessions());
        EXPECT_EQ(xOther.GetPort(), Tolva_NetTransport_System::Engine().GetLANSession(0)->m_uPort);
        Tolva_NetTransport_System::StopSessionManager();
    }
    Tolva_TestNetwork::AdvanceLocalTimeInEighths(320);   // 40 s
    ASSERT_TRUE(Tolva_NetTransport_System::StartSessionManager(false));
    // The ping is the time since the broadcast made by StartSessionManager, so the clock must move
    // after that call: two eighths are 250 ms.
    Tolva_TestNetwork::AdvanceLocalTimeInEighths(2);   // 250 ms after the broadcast

    // A second answer of the same host replaces its entry.
    ASSERT_TRUE(xHost.SendTo(m_usPort, axForeign.data(), axForeign.size()));
    Bytes axAgain = axForeign;
    axAgain[276] = 4;
    Reseal(axAgain);
    ASSERT_TRUE(xHost.SendTo(m_usPort, axAgain.data(), axAgain.size()));
    // The count alone is not enough, since the first answer already makes it 1. The value 4 shows
    // that the second has been handled, and the count that it added no entry.
    ASSERT_TRUE(PumpUntil([] {
        return Tolva_NetTransport_System::Engine().GetNumberOfLANSessions() == 1 &&
               Tolva_NetTransport_System::Engine().GetLANSession(0)->m_auCounts[0] == 4;
    }));
    Tolva_Network_Session const& rxSession = *Tolva_NetTransport_System::Engine().GetLANSession(0);
    EXPECT_EQ(kuLoopback, rxSession.m_uAddress);
    EXPECT_EQ(xHost.GetPort(), rxSession.m_uPort);
    EXPECT_EQ(250u, rxSession.m_auValues[0]);  // ping
    EXPECT_EQ(Tolva_NetTransport_System::Engine().GetServerSessionID(), rxSession.m_auValues[1]);
    EXPECT_STREQ(L"host", rxSession.m_awcNames[0]);
    EXPECT_EQ(6u, rxSession.m_auCounts[1]);
    EXPECT_EQ(nullptr, rxSession.m_apData[2]);  // no lobby attributes without a lobby
}

TEST_F(Tolva_LanGameFinderTest, AMachineDropsItsAnswerToItsOwnBroadcast)
{
    ASSERT_TRUE(Tolva_NetTransport_System::StartServerAndHostSession(false));
    m_xUtilities.m_usDefaultPort = m_usPort;  // the first broadcast port is this machine's own
    unsigned int const uBytesBefore = Tolva_NetTransport_System::Engine().GetDirectSendBytes();
    ASSERT_TRUE(Tolva_NetTransport_System::StartSessionManager(false));
    // Eight requests went out; the answer to the one that came back follows them.
    unsigned int const uAnswered = uBytesBefore + 8 * (20 + 28) + 360 + 28;
    // The total grows by 8 * 48 = 384 for the requests and 388 for the answer, 772 in all.
    // Reaching it proves that this machine did answer itself, so the later check is not passed
    // merely because no answer was made.
    ASSERT_TRUE(PumpUntil([&] { return Tolva_NetTransport_System::Engine().GetDirectSendBytes() == uAnswered; }));

    // Another host's answer arriving later is kept; the own one was not.
    Tolva_TestLoopbackPeer xHost;
    ASSERT_TRUE(xHost.SendTo(m_usPort, Request().data(), 20));
    Bytes axAnswer;
    ASSERT_TRUE(ReceiveOne(xHost, axAnswer));
    // Without this change the packet would name xHost as its own asker and be dropped like the
    // machine's own answer.
    Tolva_NetWire::Put32(axAnswer.data() + 349, 0x0A000009u);
    Reseal(axAnswer);
    ASSERT_TRUE(xHost.SendTo(m_usPort, axAnswer.data(), axAnswer.size()));
    ASSERT_TRUE(PumpUntil([] { return Tolva_NetTransport_System::Engine().GetNumberOfLANSessions() > 0; }));
    EXPECT_EQ(1u, Tolva_NetTransport_System::Engine().GetNumberOfLANSessions());
    EXPECT_EQ(xHost.GetPort(), Tolva_NetTransport_System::Engine().GetLANSession(0)->m_uPort);
}

namespace
{
// A game without a lobby that tells its searchers how it is played.
bool s_bFillAttributes = true;
// Serves as the host's attribute source and also supplies the expected values. With the flag off
// it returns false and leaves rxOut untouched.
bool FillTestAttributes(Tolva_Lobby_Attributes& rxOut)
{
    if (!s_bFillAttributes)
        return false;
    unsigned int const auValues[5] = {0x11u, 5u, 0xABCD1234u, 1u, 0x4070C36Du};
    for (unsigned int i = 0; i < 5; ++i)
        rxOut.auValues[i] = auValues[i];
    for (unsigned int i = 0; i < 32; ++i)
        rxOut.aucBinaryData[i] = static_cast<unsigned char>(0xA0 + i);
    return true;
}
}  // namespace

// Without a lobby an answer's attribute block is what the game's source
// gives (zero without one, or when it gives none); the searcher keeps a
// block that is not zero and reads it back whole.
TEST_F(Tolva_LanGameFinderTest, AHostWithoutALobbyCarriesTheAttributesItsGameGives)
{
    ASSERT_TRUE(Tolva_NetTransport_System::StartServerAndHostSession(false));
    Tolva_TestLoopbackPeer xSearcher;
    // Sends one request and takes its answer before returning, so each answer reflects the source
    // as it was set at that moment.
    auto Answer = [&](Bytes& rxOut) { return xSearcher.SendTo(m_usPort, Request().data(), 20) && ReceiveOne(xSearcher, rxOut); };
    Bytes axNone, axGiven, axRefused;
    ASSERT_TRUE(Answer(axNone));
    Tolva_LanGameFinder::SetAttributesSource(&FillTestAttributes);
    s_bFillAttributes = true;
    ASSERT_TRUE(Answer(axGiven));
    // The source stays installed but now declines, which must give the same zero block as having
    // none.
    s_bFillAttributes = false;
    ASSERT_TRUE(Answer(axRefused));
    ASSERT_EQ(360u, axGiven.size());
    EXPECT_EQ(Bytes(56, 0), Bytes(axNone.begin() + 288, axNone.begin() + 344));
    EXPECT_EQ(Bytes(56, 0), Bytes(axRefused.begin() + 288, axRefused.begin() + 344));
    // The block starts at 288. Value 2 lies 8 bytes in, and the binary data follows the five
    // 4-byte values, 20 bytes in.
    EXPECT_EQ(0xABCD1234u, Tolva_NetWire::Get32(axGiven.data() + 288 + 8));
    EXPECT_EQ(0xA0u, axGiven[288 + 20]);
    EXPECT_EQ(0u, axGiven[281]);  // still an answer without a lobby

    Tolva_Network_SessionInfo xInfo;
    ASSERT_TRUE(Tolva_LanGameFinder::ReadResponse(0x0A000001u, 3658, axNone.data(), 360, xInfo));
    EXPECT_EQ(nullptr, xInfo.apData[2]);
    ASSERT_TRUE(Tolva_LanGameFinder::ReadResponse(0x0A000001u, 3658, axGiven.data(), 360, xInfo));
    // The pointer leads into the packet itself, so axGiven must outlive the use of xInfo.
    ASSERT_EQ(axGiven.data() + 288, xInfo.apData[2]);
    Tolva_Lobby_Attributes xRead, xExpected;
    ASSERT_TRUE(Tolva_LanGameFinder::ReadAttributes(xInfo.apData[2], xInfo.auDataSizes[2], xRead));
    // The flag is still off from the refused answer; without this the expected attributes would
    // stay at their defaults.
    s_bFillAttributes = true;
    FillTestAttributes(xExpected);
    EXPECT_TRUE(xRead == xExpected);
    // Only a whole block is read.
    Tolva_Lobby_Attributes xUntouched;
    // One byte less or more than 56 is refused, and so is an empty block. The final comparison
    // shows that a refused read leaves the output alone.
    for (unsigned int const uSize : {0u, 55u, 57u})
        EXPECT_FALSE(Tolva_LanGameFinder::ReadAttributes(axGiven.data() + 288, uSize, xUntouched)) << uSize;
    EXPECT_FALSE(Tolva_LanGameFinder::ReadAttributes(nullptr, 56, xUntouched));
    EXPECT_TRUE(xUntouched == Tolva_Lobby_Attributes{});
}

TEST(Tolva_LanGameFinder, NamesAreCutTerminatedAndCleaned)
{
    // Builds an answer by hand, which allows names that a host might not send.
    Bytes axAnswer(360, 0);
    Tolva_NetWire::Put16(axAnswer.data() + 4, 0xF001);
    Tolva_NetWire::Put16(axAnswer.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    Tolva_NetWire::Put32(axAnswer.data() + 8, Tolva_NetTransport_System::Project_GetApplicationGuid());
    // Fills all 32 places of the first name and leaves no terminator. Reading must give up the
    // last character to end the string, hence 31 below.
    for (unsigned int i = 0; i < 32; ++i)
        Tolva_NetWire::Put32(axAnswer.data() + 20 + 4 * i, 'a' + i % 26);
    // The second name starts at 20 + 32 * 4 = 148. 0xD800 is a lone surrogate and 0x110000 lies
    // just past the last Unicode code point, so each turns into a question mark while the z is
    // kept.
    Tolva_NetWire::Put32(axAnswer.data() + 148, 0xD800);
    Tolva_NetWire::Put32(axAnswer.data() + 152, 0x110000);
    Tolva_NetWire::Put32(axAnswer.data() + 156, L'z');
    Reseal(axAnswer);
    Tolva_Network_SessionInfo xInfo;
    ASSERT_TRUE(Tolva_LanGameFinder::ReadResponse(0x0A000001u, 3658, axAnswer.data(), 360, xInfo));
    EXPECT_EQ(31u, std::wcslen(xInfo.awcNames[0]));
    EXPECT_STREQ(L"??z", xInfo.awcNames[1]);
}
}  // namespace tolva_langamefinder_test
