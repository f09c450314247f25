/*
 * Runs one connection as a state machine on a non-blocking socket. Going out, SendMessage appends
 * a frame to m_aucOutgoing and FlushOutgoing hands over what the socket takes, leaving the rest
 * for a later Update. Coming in, UpdateIncomingData passes raw bytes to ReceiveBytes,
 * HandleMessages cuts them into frames, and HandleMessage acts on type and state. Handlers run
 * inside these calls and may disconnect, so the loops test m_iState again before going on.
 */
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Connection.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"

#include <cstring>

// Without a connect handler HandleConnectRequest refuses every request; the other two may be null
// and are then just not called.
void Tolva_TCPSocket_Connection::SetHandlers(Tolva_ReliableSocket::MessageHandler pfnMessage,
                                             Tolva_ReliableSocket::ConnectHandler pfnConnect,
                                             Tolva_ReliableSocket::DisconnectHandler pfnDisconnect, void* pUserData)
{
    m_pfnMessage = pfnMessage;
    m_pfnConnect = pfnConnect;
    m_pfnDisconnect = pfnDisconnect;
    m_pUserData = pUserData;
}

// Connect reuses an existing socket, so binding beforehand fixes its local end. A failed bind
// leaves the socket open.
bool Tolva_TCPSocket_Connection::Bind(unsigned int uAddress, unsigned short usPort)
{
    if (!HasSocket() && !CreateSocket())
        return false;
    return Platform_Bind(m_iHandle, uAddress, usPort);
}

void Tolva_TCPSocket_Connection::ClearBuffers()
{
    m_xIncoming.Clear();
    // Must be reset with the buffer, or the first bytes of the next stream would be taken for the
    // body of an old frame.
    m_bBodyPending = false;
    m_aucOutgoing.clear();
}

// Records both time and frame number because UpdateKeepAlive needs both to have moved on before it
// gives up on a peer.
void Tolva_TCPSocket_Connection::NoteReceipt()
{
    m_uLastReceiptTime = GetMilliseconds();
    m_uLastReceiptFrame = Tolva_Timers::GetFrameNumber();
}

bool Tolva_TCPSocket_Connection::Connect(unsigned int uAddress, unsigned short usPort, void const* pInitialData,
                                         unsigned int uSize)
{
    // The version takes 4 body bytes, so initial data may be 1020 bytes at most. Comparing before
    // adding also keeps 4 + uSize from overflowing.
    if (m_iState != STATE_DISCONNECTED || (uSize && !pInitialData) || uSize > kuMaxBodySize - 4)
        return false;
    if (!HasSocket() && !CreateSocket())
        return false;
    int const iConnect = Platform_Connect(m_iHandle, uAddress, usPort);
    if (iConnect < 0)
    {
        CloseSocket();
        return false;
    }
    // 0 means the connect is still under way. FlushOutgoing asks for its progress and clears the
    // flag once the stream is up.
    m_bConnecting = iConnect == 0;
    m_xPeer.uAddress = uAddress;
    m_xPeer.usPort = usPort;
    // Set before SendMessage, because Disconnect does nothing in state 0 and a failed send could
    // then not clean up. The buffers likewise have to be cleared before the request is queued.
    m_iState = STATE_WAITING_FOR_ACCEPT;
    ClearBuffers();
    NoteReceipt();
    // With 10 bytes of initial data the body is 14 bytes and the whole frame 22.
    unsigned char aucBody[kuMaxBodySize];
    Tolva_NetWire::Put32(aucBody, Tolva_NetTransport_System::Project_GetVersionID());
    if (uSize)
        std::memcpy(aucBody + 4, pInitialData, uSize);
    return SendMessage(kusConnectRequest, 4 + uSize, aucBody);
}

bool Tolva_TCPSocket_Connection::Accept(int iListenHandle)
{
    unsigned int uAddress = 0;
    unsigned short usPort = 0;
    int const iHandle = Platform_Accept(iListenHandle, uAddress, usPort);
    if (iHandle < 0)
        return false;
    Attach(iHandle, uAddress, usPort);
    return true;
}

// Resets what an earlier stream left in this object, since the listener reuses its slots;
// handlers, owner and settings stay. With handle -1, bytes can still be fed in through
// ReceiveBytes, but sending fails and disconnects.
void Tolva_TCPSocket_Connection::Attach(int iHandle, unsigned int uAddress, unsigned short usPort)
{
    AdoptHandle(iHandle);
    m_xPeer.uAddress = uAddress;
    m_xPeer.usPort = usPort;
    m_iState = STATE_WAITING_FOR_CONNECT_REQUEST;
    m_bConnecting = false;
    ClearBuffers();
    m_iClosingReason = 0;
    m_uLastSendTime = GetMilliseconds();
    NoteReceipt();
}

// Bypasses Disconnect, so ReleaseConnection is not called either. The listener uses this before it
// has marked the slot as in use.
void Tolva_TCPSocket_Connection::Abandon()
{
    CloseSocket();
    ClearBuffers();
    m_iState = STATE_DISCONNECTED;
    m_xPeer = Tolva_NetAddress{};
}

// True means the frame is queued, not that it has left. On false the connection has already been
// through Disconnect, so callers have no cleanup of their own to do.
bool Tolva_TCPSocket_Connection::SendMessage(unsigned short usType, unsigned int uSize, void const* pBody)
{
    if (uSize > kuMaxBodySize)
    {
        Tolva_CommandConsole::Printf("Stream connection %u: message of %u bytes is over %u; disconnecting", m_uID, uSize,
                                     kuMaxBodySize);
        Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_MESSAGE_TOO_LARGE);
        return false;
    }
    // A size without a body goes out as an empty frame of that type.
    if (uSize && !pBody)
        uSize = 0;
    unsigned int uCheck = 0;
    if (m_bChecksMessages && (usType >= kusFirstControlType || m_iState == STATE_CONNECTED))
        uCheck = Tolva_GetHashID_Binary(pBody, uSize);
    // Tested for the whole frame, so one that does not fit is not queued in part. With 32000 bytes
    // waiting, a 700-byte body fits (32708 of 32768) but a 1024-byte body does not (33032).
    bool bWritten = HasSocket() && m_aucOutgoing.size() + kuHeaderSize + uSize <= kuMaxOutgoingBytes;
    if (bWritten)
    {
        unsigned char aucHeader[kuHeaderSize];
        Tolva_NetWire::Put16(aucHeader, usType);
        Tolva_NetWire::Put16(aucHeader + 2, uSize);
        Tolva_NetWire::Put32(aucHeader + 4, uCheck);
        m_aucOutgoing.insert(m_aucOutgoing.end(), aucHeader, aucHeader + kuHeaderSize);
        unsigned char const* pucBody = static_cast<unsigned char const*>(pBody);
        if (uSize)
            m_aucOutgoing.insert(m_aucOutgoing.end(), pucBody, pucBody + uSize);
        // Tried at once, so a frame need not wait for the next Update when the socket has room.
        bWritten = FlushOutgoing();
    }
    if (!bWritten)
    {
        Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED);
        return false;
    }
    m_uLastSendTime = GetMilliseconds();
    return true;
}

// False means the stream is broken; a socket that is merely full or still connecting gives true
// and keeps the queue. Both callers answer false with an immediate Disconnect.
bool Tolva_TCPSocket_Connection::FlushOutgoing()
{
    if (!HasSocket())
        return false;
    if (m_bConnecting)
    {
        int const iProgress = Platform_ConnectProgress(m_iHandle);
        if (iProgress < 0)
            return false;
        if (iProgress == 0)
            return true;
        m_bConnecting = false;
    }
    // Counts bytes handed over across partial writes. If 1032 bytes are queued and the socket
    // takes 600, then 0, the first 600 are erased and 432 stay at the front for the next flush, so
    // byte order is kept.
    unsigned int uDone = 0;
    while (uDone < m_aucOutgoing.size())
    {
        int const iSent = Platform_Send(m_iHandle, m_aucOutgoing.data() + uDone,
                                        static_cast<unsigned int>(m_aucOutgoing.size() - uDone));
        if (iSent < 0)
            return false;
        if (iSent == 0)
            break;
        uDone += static_cast<unsigned int>(iSent);
    }
    m_aucOutgoing.erase(m_aucOutgoing.begin(), m_aucOutgoing.begin() + uDone);
    return true;
}

bool Tolva_TCPSocket_Connection::SendDisconnectMessage(int iReason)
{
    unsigned char aucReason[4];
    Tolva_NetWire::Put32(aucReason, static_cast<unsigned int>(iReason));
    return SendMessage(kusDisconnect, 4, aucReason);
}

// The immediate form closes now and reports to the handler. The other form sends the reason and
// waits in STATE_CLOSING until the peer closes, sends its own disconnect, or times out; a second
// such call is ignored.
void Tolva_TCPSocket_Connection::Disconnect(bool bImmediate, int iReason)
{
    if (m_iState == STATE_DISCONNECTED)
        return;
    if (!bImmediate)
    {
        if (m_iState == STATE_CLOSING)
            return;
        // When this fails, SendMessage has already disconnected with the send-failed reason, so
        // the state must not be moved to STATE_CLOSING.
        if (SendDisconnectMessage(iReason))
        {
            // The peer closes the stream when it has the message.
            m_iState = STATE_CLOSING;
            m_iClosingReason = iReason;
        }
        return;
    }
    // Bytes still queued are dropped here.
    ClearBuffers();
    m_bConnecting = false;
    // Set before anything outside is called, so that a nested Disconnect from the handler returns
    // at once.
    m_iState = STATE_DISCONNECTED;
    m_xPeer = Tolva_NetAddress{};
    CloseSocket();
    // Copied before the slot is released. The handler comes last and finds the connection closed
    // and its slot free.
    Tolva_ReliableConnectionID const id = m_uID;
    if (m_pxOwner)
        m_pxOwner->ReleaseConnection(this);
    if (m_pfnDisconnect)
        m_pfnDisconnect(id, iReason, m_pUserData);
}

void Tolva_TCPSocket_Connection::Violation(int iReason)
{
    // The strike comes first because Disconnect clears m_xPeer, and the address would be lost.
    if (m_pxOwner)
        m_pxOwner->AddStrike(m_xPeer.uAddress);
    Disconnect(true, iReason);
}

void Tolva_TCPSocket_Connection::Update()
{
    if (m_iState == STATE_DISCONNECTED)
        return;
    // Also flushes while connecting, since FlushOutgoing is what notices that the connect has
    // finished or failed.
    if (!m_aucOutgoing.empty() || m_bConnecting)
    {
        if (!FlushOutgoing())
        {
            Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED);
            return;
        }
    }
    UpdateIncomingData();
    UpdateKeepAlive();
}

void Tolva_TCPSocket_Connection::UpdateIncomingData()
{
    // A connect still under way has nothing to read yet.
    if (m_bConnecting && Platform_ConnectProgress(m_iHandle) == 0)
        return;
    unsigned char aucChunk[kuIncomingBufferSize];
    while (m_iState != STATE_DISCONNECTED && HasSocket())
    {
        unsigned int const uRoom = m_xIncoming.GetFreeSpace();
        if (!uRoom)
            break;  // only while a frame is being taken apart; never the case between updates
        // Reads no more than the ring buffer has room for, so the bytes can be stored without a
        // remainder.
        int const iRead = Platform_Receive(m_iHandle, aucChunk, uRoom);
        if (iRead == 0)
            break;
        if (iRead < 0)
        {
            // The peer closed the stream: after our own disconnect message
            // that is the answer we waited for.
            int const iReason = m_iState == STATE_CLOSING ? m_iClosingReason : TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_REMOTE;
            Disconnect(true, iReason);
            break;
        }
        ReceiveBytes(aucChunk, static_cast<unsigned int>(iRead));
    }
}

void Tolva_TCPSocket_Connection::ReceiveBytes(void const* pData, unsigned int uSize)
{
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    while (uSize && m_iState != STATE_DISCONNECTED)
    {
        // Input larger than the free space is taken in pieces; handling frames after each piece
        // makes room for the next.
        unsigned int const uTaken = m_xIncoming.Write(pucData, uSize);
        if (!uTaken)
            break;
        pucData += uTaken;
        uSize -= uTaken;
        // Any bytes count as a sign of life, even part of a frame.
        NoteReceipt();
        HandleMessages();
    }
}

// All or nothing: a short buffer is left untouched, so the caller can try again when more has
// arrived.
bool Tolva_TCPSocket_Connection::GetIncomingData(void* pDestination, unsigned int uSize)
{
    if (m_xIncoming.GetFillCount() < uSize)
        return false;
    return m_xIncoming.Read(pDestination, uSize) == uSize;
}

// Takes whole frames from the buffer and keeps its place between calls. If 13 bytes of a frame
// with a 10-byte body arrive, the 8-byte header is read into the pending fields and 5 bytes stay
// buffered; the body is read once 5 more are there. At most 1023 bytes remain afterwards on an
// open connection.
void Tolva_TCPSocket_Connection::HandleMessages()
{
    // Handlers get a pointer into this local array, so the body is valid only during the call.
    unsigned char aucBody[kuMaxBodySize];
    while (m_iState != STATE_DISCONNECTED && m_xIncoming.GetFillCount())
    {
        if (!m_bBodyPending)
        {
            unsigned char aucHeader[kuHeaderSize];
            if (!GetIncomingData(aucHeader, kuHeaderSize))
                return;
            m_usPendingType = static_cast<unsigned short>(Tolva_NetWire::Get16(aucHeader));
            m_usPendingSize = static_cast<unsigned short>(Tolva_NetWire::Get16(aucHeader + 2));
            m_uPendingCheck = Tolva_NetWire::Get32(aucHeader + 4);
            if (m_usPendingSize == 0)
            {
                HandleMessage(m_usPendingType, 0, nullptr);
                continue;
            }
            // Must come before the body is read, as aucBody holds 1024 bytes and the header can
            // announce up to 65535.
            if (m_usPendingSize > kuMaxBodySize)
            {
                Tolva_CommandConsole::Printf("Stream connection %u: frame announces %u bytes, over %u; disconnecting",
                                             m_uID, m_usPendingSize, kuMaxBodySize);
                Violation(TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED);
                return;
            }
            m_bBodyPending = true;
        }
        if (!GetIncomingData(aucBody, m_usPendingSize))
            return;
        m_bBodyPending = false;
        // Both ends need the same setting: without checks the expected value is 0, and a frame
        // carrying a real hash would fail.
        unsigned int const uCheck = m_bChecksMessages ? Tolva_GetHashID_Binary(aucBody, m_usPendingSize) : 0;
        if (uCheck != m_uPendingCheck)
        {
            Tolva_CommandConsole::Printf("Stream connection %u: frame of type 0x%04X fails its check; disconnecting", m_uID,
                                         m_usPendingType);
            Violation(TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_CHECK_MISMATCH);
            return;
        }
        HandleMessage(m_usPendingType, m_usPendingSize, aucBody);
    }
}

void Tolva_TCPSocket_Connection::HandleMessage(unsigned short usType, unsigned short usSize, unsigned char const* pucBody)
{
    // User messages are dropped while closing, delivered when connected, and a violation before
    // the handshake is complete.
    if (usType < kusFirstControlType)
    {
        if (m_iState == STATE_CLOSING)
            return;
        if (m_iState == STATE_CONNECTED)
        {
            if (m_pfnMessage)
                m_pfnMessage(m_uID, usType, usSize, pucBody, m_pUserData);
            return;
        }
        Violation(TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_PROTOCOL_VIOLATION);
        return;
    }
    switch (usType)
    {
    case kusDisconnect:
        // Obeyed in every open state. A body that is not exactly 4 bytes carries no usable reason,
        // so the general remote one is reported.
        Disconnect(true, usSize == 4 ? static_cast<int>(Tolva_NetWire::Get32(pucBody)) : TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_REMOTE);
        return;
    case kusAccepted:
        if (m_iState == STATE_WAITING_FOR_ACCEPT)
            m_iState = STATE_CONNECTED;
        else
            Violation(TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_PROTOCOL_VIOLATION);
        return;
    case kusConnectRequest:
        if (m_iState == STATE_WAITING_FOR_CONNECT_REQUEST)
            HandleConnectRequest(usSize, pucBody);
        else
            Violation(TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_PROTOCOL_VIOLATION);
        return;
    default:
        return;  // keep-alives and types of later versions
    }
}

void Tolva_TCPSocket_Connection::HandleConnectRequest(unsigned short usSize, unsigned char const* pucBody)
{
    int iReason = 0;
    // The size test has to come first: an empty request arrives with a null body.
    if (usSize < 4 || Tolva_NetWire::Get32(pucBody) != Tolva_NetTransport_System::Project_GetVersionID())
        iReason = TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_BAD_CONNECT_REQUEST;
    else if (!m_pfnConnect)
        iReason = TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED;
    else
        iReason = m_pfnConnect(m_uID, usSize - 4u, usSize > 4 ? pucBody + 4 : nullptr, m_pUserData);
    if (m_iState != STATE_WAITING_FOR_CONNECT_REQUEST)
        return;  // the handler closed it
    if (iReason == 0)
    {
        // The acceptance is queued before the state changes, so it precedes user messages sent
        // from the accepted handler. During the connect handler the state is still 3, and
        // SendToAll skips this connection.
        if (SendMessage(kusAccepted, 0, nullptr))
        {
            m_iState = STATE_CONNECTED;
            if (m_pfnAccepted)
                m_pfnAccepted(m_uID, m_pUserData);
        }
        return;
    }
    // A refusal tells the peer why, then closes without waiting. If the message fails, SendMessage
    // has already disconnected.
    if (SendDisconnectMessage(iReason))
        Disconnect(true, iReason);
}

void Tolva_TCPSocket_Connection::UpdateKeepAlive()
{
    if (m_iState != STATE_CONNECTED && m_iState != STATE_CLOSING)
        return;
    // With the last send at 4294967000 and the clock wrapped to 5000, the unsigned difference is
    // 5296, so a 5000 ms keep-alive is due.
    unsigned int const uNow = GetMilliseconds();
    // Differences, so the clock's wrap-around changes nothing.
    if (m_iState == STATE_CONNECTED && m_uKeepAliveMilliseconds && uNow - m_uLastSendTime > m_uKeepAliveMilliseconds)
    {
        if (!SendMessage(kusKeepAlive, 0, nullptr))
            return;
    }
    // Both limits must be passed. After a long stall within one frame the time is over the limit
    // but the frame count has hardly moved, so the peer gets further frames to be heard. This also
    // ends a STATE_CLOSING wait when the peer stays silent.
    if (Tolva_NetTransport_System::CanConnectionsTimeOut() &&
        uNow - m_uLastReceiptTime > Tolva_NetTransport_System::GetConnectionsTimeOutLimit() &&
        Tolva_Timers::GetFrameNumber() - m_uLastReceiptFrame > kuTimeOutFrames)
    {
        Tolva_CommandConsole::Printf("Stream connection %u: nothing heard for %u ms; disconnecting", m_uID,
                                     uNow - m_uLastReceiptTime);
        Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_TIMED_OUT);
    }
}
