/*
 * Carries the traffic with one peer over a socket and adds numbering, acknowledgements, retries
 * and duplicate detection to packets that ask for them. Activate starts it: an outgoing connection
 * sends a challenge request, answers the response with a client request and is accepted by the
 * connected packet, while an incoming one checks that request and accepts, rejects or saves it.
 * Numbered packets are built in Send, received ones enter through HandleMessage, and Update drives
 * timeouts, keep-alives, acknowledgements and retries by the owner's clock.
 */
#include "Tolva/Independent/Network/Tolva_NetConnection.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_NetConnection_Local
{
namespace
{
uint16_t Version() { return static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()); }
// The largest packet the send path builds: header, engine message header, payload.
constexpr unsigned kuMaxPacketBytes = Tolva_NetPacket::kuHeaderBytes - 2 + Tolva_MessageHeader::kuBytes +
                                      Tolva_NetTransport_System::kuMaxPayloadBytes;
} // namespace
} // namespace Tolva_NetConnection_Local

// Goes through ClearClientRequestData rather than a bare free, so the count of saved requests
// shared by the connections drops too.
Tolva_NetConnection::~Tolva_NetConnection()
{
    ClearClientRequestData();
}

// Before Activate has set a socket, the clock and limits come from the engine's own transport.
Tolva_NetTransport_Owner& Tolva_NetConnection::Owner() const
{
    if (m_pxSocket)
        return m_pxSocket->GetOwner();
    return Tolva_NetTransport_System::Engine();
}

unsigned Tolva_NetConnection::Now() const
{
    return Owner().Now();
}

bool Tolva_NetConnection::IsReservedSequenceNumber(unsigned short usNumber)
{
    for (unsigned short const usReserved : kausReservedSN)
        if (usNumber == usReserved)
            return true;
    return false;
}

// Hands out the stored number and prepares the one after it. After 0xFFFF comes 1, not 0, because
// 0 marks a packet without a number; reserved numbers are stepped over.
unsigned short Tolva_NetConnection::GetNextValidSequenceNumber()
{
    unsigned short const usNumber = m_usNextSequence;
    unsigned short usNext = usNumber;
    do
        usNext = usNext == 0xFFFF ? 1 : static_cast<unsigned short>(usNext + 1);
    while (IsReservedSequenceNumber(usNext));
    m_usNextSequence = usNext;
    return usNumber;
}

// Puts the sequence number and checksum, two bytes each, in front of a block that already starts
// with the packet type. The result is only what the socket reported for this first attempt: a
// numbered packet can return false and still go out later as a retry.
bool Tolva_NetConnection::Send(void const* pTypeAndBody, unsigned uSize, bool bSequenced)
{
    using namespace Tolva_NetConnection_Local;
    if (!m_pxSocket || !pTypeAndBody || uSize < 2 || uSize + 4 > kuMaxPacketBytes)
        return false;
    unsigned const uPacketSize = uSize + 4;
    unsigned char* pucPacket = static_cast<unsigned char*>(std::malloc(uPacketSize));
    if (!pucPacket)
        return false;
    std::memcpy(pucPacket + 4, pTypeAndBody, uSize);
    Tolva_NetWire::Put16(pucPacket, bSequenced ? GetNextValidSequenceNumber() : 0);
    // The checksum covers the type and body, not the sequence number in front of them.
    Tolva_NetWire::Put16(pucPacket + 2, Tolva_NetTransport_System::ComputeChecksum(pucPacket + 4, uSize, false));

    // A sequenced packet is kept until acknowledged (sent again meanwhile);
    // a full buffer loses the retries of this packet, so say so.
    bool bKept = false;
    if (bSequenced)
    {
        // When the packet is kept, the retry buffer owns the block from here on, and the free at
        // the end must be skipped.
        bKept = m_xRetryBuffer.AddMessage(Now(), pucPacket, uPacketSize);
        if (!bKept)
            Tolva_CommandConsole::Printf("Network: retry buffer full (%u packets, %u bytes); a packet of %u bytes goes without retries",
                                         m_xRetryBuffer.GetCount(), m_xRetryBuffer.GetTotalBytes(), uPacketSize);
    }
    bool const bSent = m_pxSocket->Send(m_uAddress, m_usPort, pucPacket, uPacketSize, 1);
    Tolva_NetTransport_Owner& rxOwner = Owner();
    // Traffic counts towards the machine once one is attached, and before that towards the owner.
    // The transport's per-packet header is included, and a failed send is counted as well.
    if (m_pxMachineInfo)
    {
        m_pxMachineInfo->CountSent(uPacketSize + rxOwner.GetPacketHeaderSize());
        if (bSequenced)
            ++m_pxMachineInfo->uReliableMessagesSent;
    }
    else
        rxOwner.CountDirectSent(uPacketSize + rxOwner.GetPacketHeaderSize());
    if (!bKept)
        std::free(pucPacket);
    return bSent;
}

// Adds the type and version to a small body on the stack. An empty body is refused, so packets
// without one need their own path, as in SendKeepAlive.
bool Tolva_NetConnection::SendSimple(unsigned short usType, bool bSequenced, void const* pBody, unsigned uSize)
{
    if (uSize == 0 || uSize > kuMaxSimpleBody || !pBody)
        return false;
    unsigned char aucPacket[4 + kuMaxSimpleBody];
    Tolva_NetWire::Put16(aucPacket, usType);
    Tolva_NetWire::Put16(aucPacket + 2, Tolva_NetConnection_Local::Version());
    std::memcpy(aucPacket + 4, pBody, uSize);
    return Send(aucPacket, uSize + 4, bSequenced);
}

// Sent without a number: a lost keep-alive is simply followed by the next one and needs no retry.
bool Tolva_NetConnection::SendKeepAlive()
{
    unsigned char aucPacket[4];
    Tolva_NetWire::Put16(aucPacket, Tolva_NetPacket::kusKeepAlive);
    Tolva_NetWire::Put16(aucPacket + 2, Tolva_NetConnection_Local::Version());
    return Send(aucPacket, sizeof aucPacket, false);
}

// Sends this side's clock value, which the peer returns unchanged in its pong, so the two clocks
// need not agree. Header and time make the 12 bytes that the ping case in HandleMessage requires.
bool Tolva_NetConnection::Ping()
{
    unsigned char aucTime[4];
    Tolva_NetWire::Put32(aucTime, Now());
    return SendSimple(Tolva_NetPacket::kusPing, false, aucTime, sizeof aucTime);
}

// Sends the collected numbers as one unnumbered packet. Three numbers give a 6-byte body and a
// 14-byte packet, from which the receiver gets (14 - 8) / 2 = 3.
void Tolva_NetConnection::SendAcknowledgements()
{
    if (m_uNumAcks == 0)
        return;
    unsigned char aucBody[kuNumAckSlots * 2];
    for (unsigned u = 0; u < m_uNumAcks; ++u)
        Tolva_NetWire::Put16(aucBody + 2 * u, m_ausAcks[u]);
    SendSimple(Tolva_NetPacket::kusAcknowledgement, false, aucBody, m_uNumAcks * 2);
    // Emptied whether or not the send worked: the peer's retry puts the number on the list again.
    m_uNumAcks = 0;
}

// The body is a zero word, the size of the platform data, then that data. If it does not fit,
// nothing is sent and the handshake does not start.
void Tolva_NetConnection::SendChallengeRequest()
{
    unsigned const uPlatformSize = Platform_GetMessageDataSize(Tolva_NetPacket::kusChallengeRequest);
    unsigned char aucBody[kuMaxSimpleBody] = {};
    if (8 + uPlatformSize > kuMaxSimpleBody)
        return;
    Tolva_NetWire::Put32(aucBody, 0);
    Tolva_NetWire::Put32(aucBody + 4, uPlatformSize);
    if (uPlatformSize)
        Platform_FillMessageData(Tolva_NetPacket::kusChallengeRequest, aucBody + 8);
    SendSimple(Tolva_NetPacket::kusChallengeRequest, true, aucBody, 8 + uPlatformSize);
}

// Resets the state left by an earlier use, so one object can serve several connections in turn.
// The two unnamed integers are not used.
void Tolva_NetConnection::Activate(Tolva_NetSocket* pxSocket, unsigned uAddress, unsigned short usPort, int, int, bool bOutgoing)
{
    // The socket first: the clock is its transport's.
    m_pxSocket = pxSocket;
    unsigned const uNow = Now();
    m_uAddress = uAddress;
    m_usPort = usPort;
    m_uState = STATE_PENDING;
    m_uHandshake = kuHandshakeIncoming;
    m_usCloseReason = TOLVA_CLOSE_REASON_NONE;
    m_pxMachineInfo = nullptr;
    m_xRetryBuffer.Reset();
    m_xRetryBuffer.GetPeakBufferUsage(true);
    m_bOutgoing = bOutgoing;
    m_bActive = true;
    // HandleChallengeResponse removes number 1 from the retry buffer, so the challenge request has
    // to be the first numbered packet after this.
    m_usNextSequence = 1;
    m_uLastReceiveTime = uNow;
    m_uLastKeepAliveTime = uNow;
    m_uLastPongTime = uNow;
    // Lets the first ping be answered at once, although the pong time above was just set to now.
    m_bPongSent = false;
    m_uNumAcks = 0;
    m_uLastAckTime = uNow;
    m_uLastRetryTime = uNow;
    m_uNumMissing = 0;
    // With 0 as the highest, the peer's first number, 1, counts as newer with a gap of 1 and
    // leaves nothing missing.
    m_usHighestReceived = 0;
    m_fCloseDelay = 0.0f;
    m_uServerChallenge = 0;
    ClearClientRequestData();
    if (bOutgoing)
    {
        // Comes last because sending uses the socket, address, retry buffer and sequence number
        // set above.
        SendChallengeRequest();
        m_uHandshake = kuHandshakeOutgoing;
    }
}

void Tolva_NetConnection::Deactivate()
{
    m_xRetryBuffer.Reset();
    m_bActive = false;
    // The machine may already point to another connection; only a pointer to this one is cleared.
    if (m_pxMachineInfo && m_pxMachineInfo->pxConnection == this)
        m_pxMachineInfo->pxConnection = nullptr;
    m_pxMachineInfo = nullptr;
    ClearClientRequestData();
}

// Works from the pending state only, so a late call cannot reopen a connection that is closing or
// closed.
void Tolva_NetConnection::Accept()
{
    if (m_uState == STATE_PENDING)
        m_uState = STATE_ACCEPTED;
}

// A reason leads to an optional closed packet and no platform call. Without a reason the platform
// closes the connection and no packet goes out, whatever bSend says.
void Tolva_NetConnection::Close(bool bSend, unsigned short usReason)
{
    m_usCloseReason = usReason;
    m_uState = STATE_CLOSED;
    if (usReason != TOLVA_CLOSE_REASON_NONE)
    {
        if (bSend && m_pxSocket)
            m_pxSocket->SendClosed(m_uAddress, m_usPort, usReason);
    }
    else
        Platform_CloseConnection();
}

// Starts a delayed close: Update counts the seconds down and then closes the connection.
void Tolva_NetConnection::SetClosed(float fDelaySeconds)
{
    m_uState = STATE_CLOSING;
    m_fCloseDelay = fDelaySeconds;
}

// The shared count changes only when a copy really existed, so repeated calls are harmless and do
// not lower it twice.
void Tolva_NetConnection::ClearClientRequestData()
{
    if (!m_pucSavedClientRequest)
        return;
    std::free(m_pucSavedClientRequest);
    m_pucSavedClientRequest = nullptr;
    m_uSavedClientRequestSize = 0;
    if (s_uNumSavedClientRequests)
        --s_uNumSavedClientRequests;
}

unsigned Tolva_NetConnection::GetIdleTime() const
{
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    return Now() - m_uLastReceiveTime;
}

bool Tolva_NetConnection::HasTimedOut() const
{
    return Owner().HasIdleTimedOut(GetIdleTime());
}

// Returns true when the packet must be dropped, false when it is new. With 5 as the highest, 8 is
// new and lists 6 and 7 as missing (unless reserved); a later 6 is new and leaves the list; a
// second 6 is neither newer nor missing, so it is a duplicate.
bool Tolva_NetConnection::RegisterSequenceNumber(unsigned short usNumber)
{
    // Acknowledged whatever happens next, so a lost acknowledgement is repaired
    // by the retry that follows it. A full block goes out at once.
    m_ausAcks[m_uNumAcks++] = usNumber;
    // Emptying the block as soon as it is full keeps the index above within the array on the next
    // call.
    if (m_uNumAcks == kuNumAckSlots)
    {
        SendAcknowledgements();
        m_uLastAckTime = Now();
    }

    if (usNumber == m_usHighestReceived)
        return true;
    if (IsNewer(usNumber, m_usHighestReceived))
    {
        unsigned const uGap = static_cast<unsigned short>(usNumber - m_usHighestReceived);
        // Bounds the list before it is filled: a gap of 3 adds at most two entries, so a jump that
        // passes this test cannot write past kuMaxMissing.
        if (uGap + m_uNumMissing > kuMaxMissing)
        {
            Tolva_CommandConsole::Printf("Network: sequence number jumped by %u with %u missing; the connection is closed", uGap,
                                         m_uNumMissing);
            // Closes without a packet to the peer, and true makes HandleMessage drop the packet
            // that caused it.
            m_uState = STATE_CLOSED;
            return true;
        }
        // Reserved numbers are never sent, so they are never missing.
        for (unsigned short us = static_cast<unsigned short>(m_usHighestReceived + 1); us != usNumber; ++us)
            if (!IsReservedSequenceNumber(us))
                m_ausMissing[m_uNumMissing++] = us;
        m_usHighestReceived = usNumber;
        ForgetMissingOutOfWindow();
        return false;
    }
    for (unsigned u = 0; u < m_uNumMissing; ++u)
    {
        if (m_ausMissing[u] == usNumber)
        {
            // The last entry fills the hole; the order of the list carries no meaning.
            m_ausMissing[u] = m_ausMissing[--m_uNumMissing];
            return false;
        }
    }
    return true;
}

void Tolva_NetConnection::ForgetMissingOutOfWindow()
{
    // A number that never came (answered outside this connection, or sent
    // without retries) would otherwise stay listed; once half the range
    // behind the highest it reads as a new number after the wrap, and a
    // retry of that new packet would be taken a second time.
    unsigned u = 0;
    // The index stays put after a removal, because the entry moved into its place has not been
    // looked at yet.
    while (u < m_uNumMissing)
    {
        // With 0x9000 as the highest, a missing 0x1000 lies 0x8000 behind and is dropped, while
        // 0x1001 lies 0x7FFF behind and stays.
        if (static_cast<unsigned short>(m_usHighestReceived - m_ausMissing[u]) >= 0x8000u)
            m_ausMissing[u] = m_ausMissing[--m_uNumMissing];
        else
            ++u;
    }
}

bool Tolva_NetConnection::SendRetries()
{
    return m_xRetryBuffer.SendRetries(Now(), m_pxSocket, m_uAddress, m_usPort, m_pxMachineInfo, Owner().GetPacketHeaderSize());
}

void Tolva_NetConnection::Update()
{
    using namespace Tolva_NetConnection_Local;
    unsigned const uNow = Now();
    // The closed state is excluded so that a timeout is reported once, not on every update.
    if (m_uState != STATE_CLOSED && HasTimedOut())
    {
        Tolva_CommandConsole::Printf("Network: connection idle for %u ms; closed", GetIdleTime());
        // Only an incoming connection is reported to the owner as a lost client, and this happens
        // while its state still shows what it was.
        if (!m_bOutgoing)
            Owner().Server_ClientDisconnected(this);
        m_usCloseReason = TOLVA_CLOSE_REASON_TIMED_OUT;
        m_uState = STATE_CLOSED;
        if (m_pxSocket)
            m_pxSocket->SendClosed(m_uAddress, m_usPort, TOLVA_CLOSE_REASON_TIMED_OUT);
    }
    // Keep-alives go out at this interval whether or not other packets were sent meanwhile.
    if (uNow - m_uLastKeepAliveTime > kuKeepAliveIntervalMs)
    {
        SendKeepAlive();
        m_uLastKeepAliveTime = uNow;
    }
    // Acknowledgements gather for this long so that several share a packet; a full block does not
    // wait for it.
    if (uNow - m_uLastAckTime > kuAckIntervalMs)
    {
        SendAcknowledgements();
        m_uLastAckTime = uNow;
    }
    if (uNow - m_uLastRetryTime > Tolva_Network_Buffer::kuRetryIntervalMs)
    {
        SendRetries();
        m_uLastRetryTime = uNow;
    }
    // The steps above run while closing too, so recent numbered packets still get their retries
    // until the delay is used up.
    if (m_uState == STATE_CLOSING)
    {
        m_fCloseDelay -= Owner().GetFrameSeconds();
        if (m_fCloseDelay <= 0.0f)
        {
            m_usCloseReason = TOLVA_CLOSE_REASON_NONE;
            m_uState = STATE_CLOSED;
            Platform_CloseConnection();
        }
    }
}

void Tolva_NetConnection::HandleMessage(void const* pData, unsigned uSize)
{
    using namespace Tolva_NetConnection_Local;
    if (!pData || uSize < Tolva_NetPacket::kuHeaderBytes)
        return;
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    unsigned short const usSequence = Tolva_NetWire::Get16(pucData);
    unsigned short const usType = Tolva_NetWire::Get16(pucData + 4);
    // Registering also queues the acknowledgement, so a duplicate is acknowledged again before it
    // is dropped.
    if (usSequence != 0 && RegisterSequenceNumber(usSequence))
    {
        // A peer that starts over begins at number 1 again, so its challenge request looks like a
        // duplicate here. After a long enough silence it closes the old connection. The idle time
        // is still the old one because duplicates never refresh it.
        if (usType == Tolva_NetPacket::kusChallengeRequest && GetIdleTime() > kuStaleRequestMs)
            Close(false, TOLVA_CLOSE_REASON_NONE);
        return;
    }
    m_uLastReceiveTime = Now();

    // Types below 0xF000 are engine messages. Their message header begins at the type word itself,
    // hence the offset of 4.
    if (usType < 0xF000)
    {
        if (uSize < 4 + Tolva_MessageHeader::kuBytes)
            return;
        Tolva_MessageHeader const xHeader = Tolva_MessageHeader::FromBytes(pucData + 4);
        unsigned const uPayload = xHeader.GetDataSize();
        // The payload size is limited first, so the sum that follows cannot wrap. The packet must
        // then match exactly, with neither missing nor extra bytes.
        if (uPayload > Tolva_NetTransport_System::kuMaxPayloadBytes || uSize != uPayload + 4 + Tolva_MessageHeader::kuBytes)
        {
            Tolva_CommandConsole::Printf("Network: message %u of %u bytes does not match its payload size %u; dropped",
                                         xHeader.usMsgID, uSize, uPayload);
            return;
        }
        Owner().ReceiveEngineMessage(*this, xHeader, pucData + 4 + Tolva_MessageHeader::kuBytes, uPayload, usSequence != 0);
        return;
    }

    switch (usType)
    {
    case Tolva_NetPacket::kusClientRequest:
        HandleClientRequest(pucData, uSize);
        break;
    case Tolva_NetPacket::kusConnected:
        // The pending test makes sure that a repeated connected packet does not report the
        // connection a second time.
        if (m_bOutgoing && m_uState == STATE_PENDING)
        {
            m_uState = STATE_ACCEPTED;
            Owner().Client_ClientConnected(this, 0, nullptr, 0);
        }
        break;
    case Tolva_NetPacket::kusRejected:
        if (m_uState == STATE_PENDING)
        {
            // The reason takes four bytes after the 8-byte header. A shorter packet still closes
            // the connection, but the owner gets no report.
            if (m_bOutgoing && uSize >= 12)
                Owner().Client_ClientConnected(this, 1, pucData + 8, 4);
            m_uState = STATE_CLOSED;
            Platform_CloseConnection();
        }
        break;
    case Tolva_NetPacket::kusClosed:
        CloseFromPeer(uSize >= 10 ? Tolva_NetWire::Get16(pucData + 8) : static_cast<unsigned short>(TOLVA_CLOSE_REASON_NONE));
        break;
    case Tolva_NetPacket::kusPing:
        // Only a ping with exactly a four-byte time is answered, and at most once per pong
        // interval, so a burst of pings does not produce an equal burst of pongs.
        if (uSize == 12)
        {
            unsigned const uNow = Now();
            if (!m_bPongSent || uNow - m_uLastPongTime >= kuPongIntervalMs)
            {
                m_bPongSent = true;
                m_uLastPongTime = uNow;
                SendSimple(Tolva_NetPacket::kusPong, false, pucData + 8, 4);
            }
        }
        break;
    case Tolva_NetPacket::kusPong:
        HandlePong(pucData, uSize);
        break;
    case Tolva_NetPacket::kusAcknowledgement:
        HandleAcknowledgement(pucData, uSize);
        break;
    case Tolva_NetPacket::kusChallengeResponse:
        HandleChallengeResponse(pucData, uSize);
        break;
    // Nothing more to do for these: their arrival has already refreshed the receive time and, if
    // numbered, queued an acknowledgement.
    case Tolva_NetPacket::kusEnumHostsRequest:
    case Tolva_NetPacket::kusEnumHostsResponse:
    case Tolva_NetPacket::kusKeepAlive:
    case Tolva_NetPacket::kusChallengeRequest:
    case Tolva_NetPacket::kusSimulationSettings:
        break;
    default:
        // Unlisted types up to this constant are ignored; higher ones go to the owner as the whole
        // packet, header included.
        if (usType > Tolva_NetPacket::kusSimulationSettings)
            Owner().HandleMessage(m_uAddress, m_usPort, pucData, uSize);
        break;
    }
}

// Sends nothing back, so two ends do not keep answering each other's closed packets.
void Tolva_NetConnection::CloseFromPeer(unsigned short usReason)
{
    m_usCloseReason = usReason;
    m_uState = STATE_CLOSED;
}

void Tolva_NetConnection::HandlePong(unsigned char const* pucData, unsigned uSize)
{
    if (uSize < 12 || !m_pxMachineInfo)
        return;
    // The pong carries this side's own earlier clock value: sent at 1000 and back at 1045 gives a
    // sample of 45 ms.
    m_pxMachineInfo->AddLatencySample(Now() - Tolva_NetWire::Get32(pucData + 8));
}

void Tolva_NetConnection::HandleAcknowledgement(unsigned char const* pucData, unsigned uSize)
{
    if (uSize < 8)
        return;
    // An odd trailing byte is dropped by the division. The statistics below count the numbers
    // listed, whether or not a packet was still waiting for them.
    unsigned const uCount = (uSize - 8) / 2;
    for (unsigned u = 0; u < uCount; ++u)
        m_xRetryBuffer.RemoveMessage(Tolva_NetWire::Get16(pucData + 8 + 2 * u));
    if (m_pxMachineInfo)
        m_pxMachineInfo->uAcknowledgements += uCount;
}

void Tolva_NetConnection::HandleChallengeResponse(unsigned char const* pucData, unsigned uSize)
{
    // The minimum of 16 bytes also keeps the subtraction below from wrapping.
    if (!m_bOutgoing || m_uState != STATE_PENDING || uSize < 16)
        return;
    unsigned const uPlatformSize = Tolva_NetWire::Get32(pucData + 12);
    if (uPlatformSize > uSize - 16)
    {
        Tolva_CommandConsole::Printf("Network: challenge response claims %u platform bytes of %u; ignored", uPlatformSize,
                                     uSize - 16);
        return;
    }
    // The challenge request (always this connection's first sequence
    // number) is answered: it needs no more retries.
    m_xRetryBuffer.RemoveMessage(1);
    m_uServerChallenge = Tolva_NetWire::Get32(pucData + 8);
    Platform_ProcessMessageData(Tolva_NetPacket::kusChallengeResponse, pucData + 16, uPlatformSize);

    unsigned const uBlock = Tolva_NetTransport_System::GetSizeOfConnectData();
    unsigned const uPlatform = Platform_GetMessageDataSize(Tolva_NetPacket::kusClientRequest);
    unsigned const uTypeAndBody = 4 + uBlock + uPlatform;
    // Zeroed memory gives defined contents to any byte of the request that is not filled in below.
    unsigned char* pucRequest = static_cast<unsigned char*>(std::calloc(1, uTypeAndBody));
    if (!pucRequest)
        return;
    Tolva_NetWire::Put16(pucRequest, Tolva_NetPacket::kusClientRequest);
    Tolva_NetWire::Put16(pucRequest + 2, Tolva_NetConnection_Local::Version());
    Owner().FillOutConnectData(pucRequest + 4, m_uServerChallenge);
    // Written after FillOutConnectData so that the block cannot overwrite it. HandleClientRequest
    // reads the size from the same offset, 60.
    Tolva_NetWire::Put32(pucRequest + 4 + 60, uPlatform);
    if (uPlatform)
        Platform_FillMessageData(Tolva_NetPacket::kusClientRequest, pucRequest + 4 + uBlock);
    // Send works on its own copy, so the request can be freed at once even if the packet is
    // retried later.
    Send(pucRequest, uTypeAndBody, true);
    std::free(pucRequest);
}

// The socket delivers the reason; the close without a reason then sends no second packet.
void Tolva_NetConnection::Reject(unsigned uReason)
{
    if (m_pxSocket)
        m_pxSocket->RejectConnection(m_uAddress, m_usPort, uReason);
    Close(false, TOLVA_CLOSE_REASON_NONE);
}

void Tolva_NetConnection::HandleClientRequest(unsigned char const* pucData, unsigned uSize)
{
    using namespace Tolva_NetConnection_Local;
    if (m_bOutgoing || m_uState != STATE_PENDING)
        return;
    unsigned const uBlockSize = Tolva_NetTransport_System::GetSizeOfConnectData();
    unsigned const uBody = uSize - 6;
    // uBody counts the two version bytes, so at least 66 leaves 64 after them, enough for the size
    // word at offsets 60 to 63 of the block. A failure here closes without telling the client why,
    // unlike the rejections below.
    if (uSize < 8 || Tolva_NetWire::Get16(pucData + 6) != Version() ||
        !Owner().HasRoomForMachine() || uBody <= 65 || uBody - 2 < uBlockSize)
    {
        Tolva_CommandConsole::Printf("Network: client request of %u bytes refused (version, size or no machine free)", uSize);
        Close(false, TOLVA_CLOSE_REASON_NONE);
        return;
    }
    unsigned char const* pucBlock = pucData + 8;
    Tolva_NetTransport_Owner& rxOwner = Owner();
    unsigned const uJoining = Tolva_NetWire::Get16(pucBlock + 2);
    if (Tolva_NetWire::Get16(pucBlock) != Version() || uJoining > rxOwner.GetMaxPlayersPerMachine())
        return Reject(TOLVA_REJECT_VERSION);
    // The checks run in a fixed order and the first failure decides the reason: a client with a
    // wrong password on a full server is told that it is full.
    if (!rxOwner.HasRoomForPlayers(uJoining))
        return Reject(TOLVA_REJECT_FULL);
    if (!rxOwner.IsPasswordProofValid(Tolva_NetWire::Get32(pucBlock + 4)))
        return Reject(TOLVA_REJECT_PASSWORD);
    if (!rxOwner.IsServerChallengeHash(Tolva_NetWire::Get32(pucBlock + 12)))
        return Reject(TOLVA_REJECT_CHALLENGE);
    unsigned uExtraReason = 0;
    if (!Tolva_NetTransport_System::Project_CheckExtraConnectData(pucBlock + Tolva_NetTransport_System::kuConnectDataBytes,
                                                                  uExtraReason))
        return Reject(uExtraReason);

    // Platform data after the block, when it lies within the packet.
    unsigned const uPlatformSize = Tolva_NetWire::Get32(pucBlock + 60);
    unsigned const uAfterBlock = uBody - 2 - uBlockSize;
    // A size that reaches past the packet only skips the platform data; the request itself goes
    // on.
    if (uPlatformSize <= uAfterBlock)
        Platform_ProcessMessageData(Tolva_NetPacket::kusClientRequest, pucBlock + uBlockSize, uPlatformSize);

    // The platform decides later: the connection stays pending, and no connected packet is sent
    // from here.
    if (Platform_HandlesClientRequests())
    {
        // The limit is shared by the connections, but one that already holds a copy may replace
        // it, since that does not raise the count.
        if (!m_pucSavedClientRequest && s_uNumSavedClientRequests >= kuMaxSavedClientRequests)
            return Reject(TOLVA_REJECT_TOO_MANY_REQUESTS);
        // Allocated before the old copy is released, so a failed allocation leaves the earlier
        // request in place.
        unsigned char* pucCopy = static_cast<unsigned char*>(std::malloc(uSize));
        if (!pucCopy)
            return;
        std::memcpy(pucCopy, pucData, uSize);
        ClearClientRequestData();
        m_pucSavedClientRequest = pucCopy;
        m_uSavedClientRequestSize = uSize;
        ++s_uNumSavedClientRequests;
        return;
    }
    Accept();
    // The machine joins the game, then the client learns it is connected.
    rxOwner.ProcessMachineConnection(this, pucBlock, 0, pucBlock + Tolva_NetTransport_System::kuConnectDataBytes);
    // A four-byte zero result, since SendSimple refuses an empty body. The packet is numbered, so
    // it is normally retried until the client acknowledges it.
    unsigned char aucResult[4] = {};
    SendSimple(Tolva_NetPacket::kusConnected, true, aucResult, sizeof aucResult);
}
