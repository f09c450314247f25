// Datagram connections on their own: sequence numbers, the retry buffer,
// checksums, and packets handed to a socket by hand (answers read by a raw
// loopback peer).
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetConnectionTestAccess.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tolva_netconnection_test
{
// Sorted so that tests compare which numbers are missing, not the order in which the connection
// happens to keep them.
std::vector<unsigned short> Missing(Tolva_NetConnection const& xConnection)
{
    std::vector<unsigned short> xOut;
    for (unsigned u = 0; u < xConnection.GetNumMissing(); ++u)
        xOut.push_back(xConnection.GetMissing(u));
    std::sort(xOut.begin(), xOut.end());
    return xOut;
}

// Both ends are included, so Range(4, 59) has 56 numbers. The counter is wider than a sequence
// number, so a last value of 0xFFFF would still end the loop.
std::vector<unsigned short> Range(unsigned uFirst, unsigned uLast)
{
    std::vector<unsigned short> xOut;
    for (unsigned u = uFirst; u <= uLast; ++u)
        xOut.push_back(static_cast<unsigned short>(u));
    return xOut;
}

// The first call returns the number that was set and the second shows the step. 0xFEFD and 0xFDFC
// are reserved and are passed over; 0 is not used either, so 0xFFFF is followed by 1.
TEST(Tolva_NetConnection, NextSequenceNumberSkipsReservedNumbersAndWrapsToOne)
{
    struct Case
    {
        unsigned short usCurrent, usFollowing;
    };
    for (Case const& xCase : {Case{1, 2}, Case{0xFEFC, 0xFEFE}, Case{0xFDFB, 0xFDFD}, Case{0xFFFF, 1}})
    {
        Tolva_NetConnection xConnection;
        Tolva_NetConnectionTestAccess::SetNextSequence(xConnection, xCase.usCurrent);
        EXPECT_EQ(xConnection.GetNextValidSequenceNumber(), xCase.usCurrent);
        EXPECT_EQ(xConnection.GetNextValidSequenceNumber(), xCase.usFollowing) << xCase.usCurrent;
    }
}

// RegisterSequenceNumber returns true when the packet must be dropped. A number ahead of the
// highest lists those it jumped over as missing; a number behind it is accepted only if it is on
// that list, and is then taken off, so each number is accepted once.
TEST(Tolva_NetConnection, RegisteringSequenceNumbersKeepsTheMissingList)
{
    struct Case
    {
        char const* szName;
        unsigned short usHighest;
        std::vector<unsigned short> xMissingBefore;
        unsigned short usReceived;
        bool bDropped;
        unsigned uState;
        std::vector<unsigned short> xMissingAfter;
    };
    // The closing cases add the jump to the numbers already missing and compare with 64: 70 - 3 =
    // 67 is over by itself, and 66 - 10 = 56 with 9 missing makes 65. The list is then left as it
    // was. In the last case the highest becomes 0x8001, which puts 1 exactly 0x8000 behind and
    // drops it, while 2 is 0x7FFF behind and stays.
    Case const axCases[] = {
        {"next", 3, {}, 4, false, Tolva_NetConnection::STATE_ACCEPTED, {}},
        {"gap of 57 lists 4-59", 3, {}, 60, false, Tolva_NetConnection::STATE_ACCEPTED, Range(4, 59)},
        {"gap of 67 closes", 3, {}, 70, true, Tolva_NetConnection::STATE_CLOSED, {}},
        {"gap plus missing over 64 closes", 10, Range(1, 9), 66, true, Tolva_NetConnection::STATE_CLOSED, Range(1, 9)},
        {"duplicate of the highest", 3, {}, 3, true, Tolva_NetConnection::STATE_ACCEPTED, {}},
        {"missing one arrives", 10, {4, 7}, 4, false, Tolva_NetConnection::STATE_ACCEPTED, {7}},
        {"old one not missing", 10, {7}, 5, true, Tolva_NetConnection::STATE_ACCEPTED, {7}},
        {"wrap from 0xFFFF to 1", 0xFFFF, {}, 1, false, Tolva_NetConnection::STATE_ACCEPTED, {}},
        {"late packet before the wrap", 2, {0xFFFE}, 0xFFFE, false, Tolva_NetConnection::STATE_ACCEPTED, {}},
        {"over the reserved 0xFDFC", 0xFDFB, {}, 0xFDFE, false, Tolva_NetConnection::STATE_ACCEPTED, {0xFDFD}},
        {"missing half the range behind is forgotten", 0x7FFF, {1, 2}, 0x8001, false, Tolva_NetConnection::STATE_ACCEPTED,
         {2, 0x8000}},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_NetConnection xConnection;
        Tolva_NetConnectionTestAccess::SetState(xConnection, Tolva_NetConnection::STATE_ACCEPTED);
        // The highest number and the missing list are set together, since the connection judges a
        // number behind the highest by that list alone.
        Tolva_NetConnectionTestAccess::SetHighestReceived(xConnection, xCase.usHighest);
        for (unsigned short usMissing : xCase.xMissingBefore)
            Tolva_NetConnectionTestAccess::AddMissing(xConnection, usMissing);
        EXPECT_EQ(xConnection.RegisterSequenceNumber(xCase.usReceived), xCase.bDropped) << xCase.szName;
        EXPECT_EQ(xConnection.GetState(), xCase.uState) << xCase.szName;
        EXPECT_EQ(Missing(xConnection), xCase.xMissingAfter) << xCase.szName;
        // Whatever happens, the number is acknowledged.
        ASSERT_EQ(xConnection.GetNumAcks(), 1u) << xCase.szName;
        EXPECT_EQ(xConnection.GetAck(0), xCase.usReceived) << xCase.szName;
    }
}

// After a full round the number 1 is in use again for a new packet. If the entry for the first,
// lost 1 were still listed as missing, a retry of the new 1 would match it and be accepted a
// second time.
TEST(Tolva_NetConnection, ANumberThatNeverCameIsNotTakenTwiceAfterTheWrap)
{
    // Number 1 never arrives (a server's connection starts at the client's
    // second number); the sender then runs once round the range.
    Tolva_NetConnection xConnection;
    Tolva_NetConnectionTestAccess::SetState(xConnection, Tolva_NetConnection::STATE_ACCEPTED);
    unsigned short usNext = 2;
    for (unsigned u = 0; u < 0x10000u; ++u)
    {
        ASSERT_FALSE(xConnection.RegisterSequenceNumber(usNext)) << usNext;
        // Steps as a sender does: from 0xFFFF to 1, and past the reserved numbers.
        do
            usNext = usNext == 0xFFFF ? 1 : static_cast<unsigned short>(usNext + 1);
        while (Tolva_NetConnection::IsReservedSequenceNumber(usNext));
        // 3 comes up as the next number twice: right after the first packet, which the test on u
        // lets pass, and again after 2 has been registered for the second time. The range holds
        // fewer than 0x10000 numbers, so the loop leaves here and not at its limit.
        if (usNext == 3 && u > 0)
            break;
    }
    ASSERT_EQ(xConnection.GetHighestReceived(), 2);
    // A retry of the new number 1 is a duplicate.
    EXPECT_TRUE(xConnection.RegisterSequenceNumber(1));
    EXPECT_EQ(xConnection.GetState(), Tolva_NetConnection::STATE_ACCEPTED);
}

// The buffer identifies a packet by the sequence number in its first two bytes; the rest stays
// zero. The memory comes from calloc because it is released with free. A packet the buffer accepts
// belongs to the buffer, and one it refuses stays with the caller.
unsigned char* Packet(unsigned short usSequence, unsigned uSize)
{
    unsigned char* pucBytes = static_cast<unsigned char*>(std::calloc(1, uSize));
    Tolva_NetWire::Put16(pucBytes, usSequence);
    return pucBytes;
}

// Two limits apply at once, 128 packets and 16,384 bytes, and the small packets of the first half
// reach only the first of them. Null packets and sequence numbers already held are refused too.
TEST(Tolva_Network_Buffer, RefusesBeyondItsLimitsAndKeepsSlotsFindableAfterRemovals)
{
    Tolva_Network_Buffer xBuffer;
    EXPECT_FALSE(xBuffer.AddMessage(0, nullptr, 10));
    for (unsigned short us = 1; us <= Tolva_Network_Buffer::kuMaxMessages; ++us)
        ASSERT_TRUE(xBuffer.AddMessage(0, Packet(us, 8), 8));
    unsigned char* pucExtra = Packet(500, 8);
    EXPECT_FALSE(xBuffer.AddMessage(0, pucExtra, 8)) << "129th packet";
    EXPECT_FLOAT_EQ(xBuffer.GetBufferUsage(), 1.0f);

    // Removing from the middle moves the last slot; both stay findable.
    EXPECT_TRUE(xBuffer.RemoveMessage(5));
    EXPECT_FALSE(xBuffer.RemoveMessage(5));
    // 128 was added last, so it is the packet that moves into the gap left by 5. Lookup has to
    // follow it there.
    EXPECT_TRUE(xBuffer.Contains(128));
    EXPECT_TRUE(xBuffer.RemoveMessage(128));
    EXPECT_TRUE(xBuffer.RemoveMessage(1));
    EXPECT_EQ(xBuffer.GetCount(), 125u);
    unsigned char* pucDuplicate = Packet(7, 8);
    EXPECT_FALSE(xBuffer.AddMessage(0, pucDuplicate, 8)) << "sequence number already kept";
    // The packet refused above is still the test's own, so it can be offered again now that there
    // is room.
    EXPECT_TRUE(xBuffer.AddMessage(0, pucExtra, 8));
    // Only 126 packets are held by now; the peak still remembers the full buffer.
    EXPECT_FLOAT_EQ(xBuffer.GetPeakBufferUsage(true), 1.0f);
    std::free(pucDuplicate);

    xBuffer.Reset();
    EXPECT_EQ(xBuffer.GetCount(), 0u);
    EXPECT_TRUE(xBuffer.AddMessage(0, Packet(1, 16000), 16000));
    // 16,000 + 385 is one byte over the limit, and the 384 tried afterwards fill it exactly.
    unsigned char* pucTooMuch = Packet(2, 385);
    EXPECT_FALSE(xBuffer.AddMessage(0, pucTooMuch, 385)) << "over 16,384 bytes";
    std::free(pucTooMuch);
    EXPECT_TRUE(xBuffer.AddMessage(0, Packet(2, 384), 384));
    EXPECT_EQ(xBuffer.GetTotalBytes(), 16384u);
}

// The 32-bit hash is folded to 16 bits by combining its two halves with exclusive or: a hash of
// 0x12345678 would give 0x1234 ^ 0x5678 = 0x444C. Regions up to 1500 bytes are hashed; a longer
// one gives 0 unless the last argument forces the calculation.
TEST(Tolva_NetTransport_System, ChecksumFoldsTheHashAndSkipsLongRegionsUnlessForced)
{
    std::vector<unsigned char> xBytes(1501, 0x5A);
    unsigned const uHash = Tolva_GetHashID_Binary(xBytes.data(), 1500);
    EXPECT_EQ(Tolva_NetTransport_System::ComputeChecksum(xBytes.data(), 1500, false),
              static_cast<unsigned short>((uHash ^ (uHash >> 16)) & 0xFFFF));
    EXPECT_EQ(Tolva_NetTransport_System::ComputeChecksum(xBytes.data(), 1501, false), 0);
    unsigned const uLongHash = Tolva_GetHashID_Binary(xBytes.data(), 1501);
    EXPECT_EQ(Tolva_NetTransport_System::ComputeChecksum(xBytes.data(), 1501, true),
              static_cast<unsigned short>((uLongHash ^ (uLongHash >> 16)) & 0xFFFF));
}

// A loopback socket with one incoming connection from a raw peer; the
// socket answers to a transport of the test's on a hand-stepped clock.
class Tolva_NetConnection_Socket : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is set before the connection is created, because a connection takes its
        // starting times from the transport that owns its socket.
        m_xTransport.UseSteppedClock(100000, 0.0f);
        m_xSocket.SetOwner(&m_xTransport);
        unsigned short usPort = 0;
        ASSERT_EQ(m_xSocket.API_Bind(0, usPort), 0);
        ASSERT_TRUE(m_xSocket.AllocateConnectionsArray(2));
        ASSERT_TRUE(m_xPeer.IsOpen());
        m_pxConnection = m_xSocket.CreateConnection(Tolva_TestLoopbackSocket::kuLoopback, m_xPeer.GetPort(), 0, 0, false);
        ASSERT_NE(m_pxConnection, nullptr);
        // Engine messages that pass the connection's checks end up in the network's queue, so the
        // network must be running.
        Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
    }
    void TearDown() override
    {
        // Shutdown keeps the role; the next test in the process must not
        // find itself a server.
        Tolva_Network::Test_Reset();
        m_xSocket.DeallocateConnectionsArray();
    }

    // Builds a control packet: sequence number at byte 0, checksum at 2, type at 4, version at 6
    // and the body from byte 8. Sealing comes last because the checksum covers the type, version
    // and body.
    static std::vector<unsigned char> Control(unsigned short usSequence, unsigned short usType, std::vector<unsigned char> xBody)
    {
        std::vector<unsigned char> xPacket(8);
        Tolva_NetWire::Put16(xPacket.data(), usSequence);
        Tolva_NetWire::Put16(xPacket.data() + 4, usType);
        Tolva_NetWire::Put16(xPacket.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
        xPacket.insert(xPacket.end(), xBody.begin(), xBody.end());
        Seal(xPacket);
        return xPacket;
    }
    // The checksum covers everything from byte 4 on, so the sequence number is not part of it. The
    // packet must have at least 4 bytes, or the length would wrap round, and it has to be sealed
    // again after any change behind them.
    static void Seal(std::vector<unsigned char>& rxPacket)
    {
        Tolva_NetWire::Put16(rxPacket.data() + 2, Tolva_NetTransport_System::ComputeChecksum(
                                                      rxPacket.data() + 4, static_cast<unsigned>(rxPacket.size() - 4), false));
    }
    // An engine message packet whose header claims uClaimed payload bytes and that carries uCarried.
    static std::vector<unsigned char> Engine(unsigned short usSequence, unsigned uClaimed, unsigned uCarried)
    {
        // 4 bytes of sequence number and checksum and 20 of message header come before the
        // payload. The message identifier lies at byte 4, where a control packet has its type.
        std::vector<unsigned char> xPacket(24 + uCarried, 0xAB);
        Tolva_MessageHeader xHeader;
        xHeader.usMsgID = 205;
        xHeader.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        xHeader.uSizeAndFlags = uClaimed;
        xHeader.ToBytes(xPacket.data() + 4);
        Tolva_NetWire::Put16(xPacket.data(), usSequence);
        Seal(xPacket);
        return xPacket;
    }
    // Calls the socket's handler directly, as if the datagram had come from the peer, so the
    // outcome does not depend on network timing.
    bool Deliver(std::vector<unsigned char> const& xPacket)
    {
        return m_xSocket.HandleMessage(xPacket.data(), static_cast<unsigned>(xPacket.size()), Tolva_TestLoopbackSocket::kuLoopback,
                                       m_xPeer.GetPort());
    }
    // Every datagram the socket sent the peer so far: a marker follows them
    // and is waited for (datagrams between two loopback sockets keep their order).
    std::vector<std::vector<unsigned char>> Received()
    {
        static unsigned char const s_aucMarker[3] = {0xEE, 0xEE, 0xEE};
        m_xSocket.Send(Tolva_TestLoopbackSocket::kuLoopback, m_xPeer.GetPort(), s_aucMarker, sizeof s_aucMarker, 1);
        std::vector<std::vector<unsigned char>> xAll;
        std::vector<unsigned char> xOne;
        for (unsigned u = 0; u < 1000; ++u)
        {
            if (!m_xPeer.Receive(xOne))
            {
                Tolva_TestWaitForDatagram({m_xPeer.GetHandle()}, 50);
                continue;
            }
            if (xOne == std::vector<unsigned char>(s_aucMarker, s_aucMarker + 3))
                return xAll;
            xAll.push_back(xOne);
        }
        ADD_FAILURE() << "the marker never arrived";
        return xAll;
    }

    // Declared before the socket, and so destroyed after it, because the socket keeps a pointer to
    // it.
    Tolva_NetTransport m_xTransport;
    Tolva_TestLoopbackSocket m_xSocket;
    Tolva_TestLoopbackPeer m_xPeer;
    // Belongs to the socket's connections array and is no longer valid once that array is
    // deallocated.
    Tolva_NetConnection* m_pxConnection = nullptr;
};

// A message is queued only if the payload it carries is exactly as long as its header claims. The
// other complete packets are dropped but still reset the idle time, as they show that the peer is
// alive; the 5-byte one does not. None of them closes the connection.
TEST_F(Tolva_NetConnection_Socket, ShortAndMismatchedEngineMessagesAreDropped)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> xPacket;
        unsigned uQueued;
        bool bRefreshesIdleTime;
    };
    std::vector<unsigned char> xFive = Engine(0, 0, 0);
    xFive.resize(5);
    Case const axCases[] = {
        {"5 bytes", xFive, 0, false},
        {"payload one short", Engine(1, 8, 7), 0, true},
        {"payload one long", Engine(2, 8, 9), 0, true},
        {"claimed size over the limit", Engine(3, 0x7FFFFFFF, 4), 0, true},
        {"exact", Engine(4, 8, 8), 1, true},
    };
    for (Case const& xCase : axCases)
    {
        // Makes the idle time non-zero before each packet, so a 0 afterwards can only come from
        // that packet.
        m_xTransport.AdvanceClock(100);
        unsigned const uQueuedBefore = Tolva_Network::GetQueuedMessageCount();
        Deliver(xCase.xPacket);
        EXPECT_EQ(Tolva_Network::GetQueuedMessageCount() - uQueuedBefore, xCase.uQueued) << xCase.szName;
        EXPECT_EQ(m_pxConnection->GetIdleTime() == 0, xCase.bRefreshesIdleTime) << xCase.szName;
        EXPECT_NE(m_pxConnection->GetState(), Tolva_NetConnection::STATE_CLOSED) << xCase.szName;
    }
}

// The interval runs from the last ping that was answered. The second ping, 499 ms later, gets
// nothing and does not restart the wait, so 1 ms more is enough for the third. The packets carry
// sequence number 0, so repeating one does not make it a duplicate.
TEST_F(Tolva_NetConnection_Socket, PingsAreAnsweredAtMostEvery500Milliseconds)
{
    std::vector<unsigned char> const xPing = Control(0, Tolva_NetPacket::kusPing, {1, 2, 3, 4});
    struct Case
    {
        unsigned uAdvance;
        bool bPong;
    };
    for (Case const& xCase : {Case{0, true}, Case{499, false}, Case{1, true}, Case{0, false}})
    {
        m_xTransport.AdvanceClock(xCase.uAdvance);
        Deliver(xPing);
        std::vector<std::vector<unsigned char>> const xAnswers = Received();
        ASSERT_EQ(xAnswers.size(), xCase.bPong ? 1u : 0u) << "after " << xCase.uAdvance << " ms";
        if (xCase.bPong)
        {
            ASSERT_EQ(xAnswers[0].size(), 12u);
            EXPECT_EQ(Tolva_NetWire::Get16(xAnswers[0].data() + 4), Tolva_NetPacket::kusPong);
            EXPECT_EQ(Tolva_NetWire::Get32(xAnswers[0].data() + 8), 0x04030201u) << "the ping's time comes back";
        }
    }
    // A ping of the wrong size is not answered.
    m_xTransport.AdvanceClock(1000);
    Deliver(Control(0, Tolva_NetPacket::kusPing, {1, 2, 3}));
    EXPECT_TRUE(Received().empty());
}

// The repeats carry the same sequence number as the first request, so they are dropped as
// duplicates and do not refresh the idle time. At 10,000 ms the connection is still pending; at
// 10,001 ms the next repeat closes it.
TEST_F(Tolva_NetConnection_Socket, AStaleRepeatedChallengeRequestClosesSilently)
{
    std::vector<unsigned char> const xRequest = Control(1, Tolva_NetPacket::kusChallengeRequest, std::vector<unsigned char>(8, 0));
    Deliver(xRequest);
    struct Case
    {
        unsigned uAdvance;
        unsigned uState;
    };
    // Idle time counts from the last packet kept; the repeats are dropped.
    for (Case const& xCase : {Case{10000, Tolva_NetConnection::STATE_PENDING}, Case{1, Tolva_NetConnection::STATE_CLOSED}})
    {
        m_xTransport.AdvanceClock(xCase.uAdvance);
        Deliver(xRequest);
        EXPECT_EQ(m_pxConnection->GetState(), xCase.uState) << "after " << xCase.uAdvance << " ms more";
    }
    EXPECT_EQ(m_pxConnection->GetCloseReason(), TOLVA_CLOSE_REASON_NONE);
    EXPECT_TRUE(Received().empty()) << "nothing is sent";
}

TEST_F(Tolva_NetConnection_Socket, WrongChecksumClosesTheConnectionWithReason9)
{
    std::vector<unsigned char> xPacket = Control(0, Tolva_NetPacket::kusKeepAlive, {});
    // Byte 2 is the low byte of the stored checksum; the part it covers stays intact.
    xPacket[2] ^= 0x01;
    EXPECT_TRUE(Deliver(xPacket));
    EXPECT_EQ(m_pxConnection->GetState(), Tolva_NetConnection::STATE_CLOSED);
    EXPECT_EQ(m_pxConnection->GetCloseReason(), TOLVA_CLOSE_REASON_CHECKSUM_MISMATCH);
    std::vector<std::vector<unsigned char>> const xAnswers = Received();
    ASSERT_EQ(xAnswers.size(), 1u);
    // 8 header bytes and a 2-byte reason, which is why the reason is read at byte 8.
    ASSERT_EQ(xAnswers[0].size(), 10u);
    EXPECT_EQ(Tolva_NetWire::Get16(xAnswers[0].data() + 4), Tolva_NetPacket::kusClosed);
    EXPECT_EQ(Tolva_NetWire::Get16(xAnswers[0].data() + 8), TOLVA_CLOSE_REASON_CHECKSUM_MISMATCH);

    // Now closed: anything but a closed packet is answered with reason 2.
    Deliver(Control(0, Tolva_NetPacket::kusKeepAlive, {}));
    // A closed packet gets no reply, since two closed ends would otherwise go on answering each
    // other.
    Deliver(Control(0, Tolva_NetPacket::kusClosed, {1, 0}));
    std::vector<std::vector<unsigned char>> const xLater = Received();
    ASSERT_EQ(xLater.size(), 1u);
    EXPECT_EQ(Tolva_NetWire::Get16(xLater[0].data() + 8), TOLVA_CLOSE_REASON_TIMED_OUT);
}

TEST_F(Tolva_NetConnection_Socket, AcknowledgementsEmptyTheRetryBufferAndTruncatedBodiesAreSafe)
{
    unsigned char aucMessage[6] = {0x10, 0x00, 1, 2, 3, 4};
    // The last argument asks for guaranteed delivery, so both packets are kept for a retry, under
    // the numbers 1 and 2.
    ASSERT_TRUE(m_pxConnection->Send(aucMessage, sizeof aucMessage, true));
    ASSERT_TRUE(m_pxConnection->Send(aucMessage, sizeof aucMessage, true));
    EXPECT_EQ(m_pxConnection->GetRetryBuffer().GetCount(), 2u);
    std::vector<std::vector<unsigned char>> const xSent = Received();
    ASSERT_EQ(xSent.size(), 2u);
    EXPECT_EQ(Tolva_NetWire::Get16(xSent[1].data()), 2);

    // A closed packet without its reason and an acknowledgement cut mid-number
    // read nothing past the datagram.
    Deliver(Control(0, Tolva_NetPacket::kusAcknowledgement, {2, 0, 1}));
    EXPECT_EQ(m_pxConnection->GetRetryBuffer().GetCount(), 1u);
    EXPECT_TRUE(m_pxConnection->GetRetryBuffer().Contains(1));

    // Unacknowledged packets go out again after 500 ms, unchanged.
    m_xTransport.AdvanceClock(501);
    m_pxConnection->Update();
    std::vector<std::vector<unsigned char>> xRetried;
    // Update may send control packets of its own with sequence number 0, so only numbered packets
    // are counted as retries.
    for (std::vector<unsigned char> const& xOne : Received())
        if (Tolva_NetWire::Get16(xOne.data()) != 0)
            xRetried.push_back(xOne);
    ASSERT_EQ(xRetried.size(), 1u);
    // The retry has to keep its sequence number, or the receiver could not recognise it as a
    // duplicate of a packet that did arrive.
    EXPECT_EQ(xRetried[0], xSent[0]);

    Deliver(Control(0, Tolva_NetPacket::kusAcknowledgement, {1, 0}));
    EXPECT_EQ(m_pxConnection->GetRetryBuffer().GetCount(), 0u);
    // Without a reason in the body the connection still closes, and the reason stays at none.
    Deliver(Control(0, Tolva_NetPacket::kusClosed, {}));
    EXPECT_EQ(m_pxConnection->GetState(), Tolva_NetConnection::STATE_CLOSED);
    EXPECT_EQ(m_pxConnection->GetCloseReason(), TOLVA_CLOSE_REASON_NONE);
}

TEST_F(Tolva_NetConnection_Socket, ANewConnectionTakesItsTimesFromItsSocketsTransport)
{
    // The transport's clock runs well ahead of the engine's: a connection
    // made on it starts idle and times out by that clock alone.
    unsigned const uStart = Tolva_NetTransport_System::Engine().Now() + 50000u;
    for (bool const bOutgoing : {false, true})
    {
        // Drops the connection from SetUp, or the one from the round before, so that each round
        // creates its own.
        m_xSocket.DeallocateConnectionsArray();
        ASSERT_TRUE(m_xSocket.AllocateConnectionsArray(2));
        // Set again before each connection is made, because the first round has moved the clock on
        // by more than the whole timeout.
        m_xTransport.UseSteppedClock(uStart, 0.0f);
        Tolva_NetConnection* const pxConnection =
            m_xSocket.CreateConnection(Tolva_TestLoopbackSocket::kuLoopback, m_xPeer.GetPort(), 0, 0, bOutgoing);
        ASSERT_NE(pxConnection, nullptr);
        EXPECT_EQ(pxConnection->GetIdleTime(), 0u) << "outgoing " << bOutgoing;
        m_xTransport.AdvanceClock(Tolva_NetTransport_System::kuDefaultTimeOutMs);
        // The limit itself is still within time: a connection times out only once its idle time is
        // greater than the limit.
        EXPECT_FALSE(pxConnection->HasTimedOut()) << "outgoing " << bOutgoing;
        m_xTransport.AdvanceClock(1);
        EXPECT_TRUE(pxConnection->HasTimedOut()) << "outgoing " << bOutgoing;
    }
    // The connection made in SetUp went with the first deallocation, so the pointer must not be
    // used again.
    m_pxConnection = nullptr;
}

// Sizes 6 and 7 end inside the version field, 8 has no body, 15 is one byte short and 16 is the
// full packet. The handler is expected to return true for each of them.
TEST_F(Tolva_NetConnection_Socket, LatencyListsShorterThanTheirHeaderAreDropped)
{
    // Outside a connection: the transport's own handler takes 0xF011.
    for (unsigned uSize : {6u, 7u, 8u, 15u, 16u})
    {
        std::vector<unsigned char> xPacket = Control(0, Tolva_NetPacket::kusLatencyList, std::vector<unsigned char>(8, 1));
        xPacket.resize(uSize);
        // Sealed again after the cut, so the packet is judged by its length and not rejected for
        // its checksum.
        Seal(xPacket);
        // The sender given here matches no connection, which is what brings the packet to the
        // transport's handler.
        EXPECT_TRUE(m_xSocket.HandleMessage(xPacket.data(), uSize, 0x0A000001u, 9)) << uSize;
    }
}
} // namespace tolva_netconnection_test
