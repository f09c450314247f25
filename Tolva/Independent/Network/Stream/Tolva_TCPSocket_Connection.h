#pragma once
// Tolva_TCPSocket_Connection: one framed stream connection. Frames are an
// 8-byte little-endian header (type, body size up to 1024, check value) and
// the body. Types below 0xF000 are user messages; 0xF000 connect request
// (version, then initial data), 0xF001 accepted, 0xF002 disconnect (optional
// 32-bit reason), 0xF003 keep-alive. The check value is the body's binary
// hash on connections that check messages, else 0.
//
// A client connects (state 2) and is connected once accepted (4); a stream a
// listener accepted waits for the connect request (3). Every failure ends in
// an immediate disconnection (state 0) reported to the disconnect handler;
// protocol violations also strike the peer's address on the owning listener.
// Writes are queued and flushed without blocking; a write that cannot be
// queued or fails is a send failure.
//
// Threads: main thread only.

#include "Tolva/Independent/Collections/Tolva_RingBuffer.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <vector>

class Tolva_TCPSocket_Listener;

class Tolva_TCPSocket_Connection : public Tolva_TCPSocket
{
public:
    enum STATE : int
    {
        STATE_DISCONNECTED = 0,
        STATE_WAITING_FOR_ACCEPT = 2,
        STATE_WAITING_FOR_CONNECT_REQUEST = 3,
        STATE_CONNECTED = 4,
        STATE_CLOSING = 5,
    };

    static constexpr unsigned int kuHeaderSize = 8;
    static constexpr unsigned int kuMaxBodySize = 1024;
    static constexpr unsigned int kuIncomingBufferSize = 2048;
    // Frames waiting for the stream; beyond this a write is a send failure.
    static constexpr unsigned int kuMaxOutgoingBytes = 32 * 1024;
    static constexpr unsigned int kuDefaultKeepAliveMilliseconds = 5000;
    // Frames that must pass, besides the transport's time-out, before a silent peer times out.
    static constexpr unsigned int kuTimeOutFrames = 100;

    static constexpr unsigned short kusFirstControlType = 0xF000;
    static constexpr unsigned short kusConnectRequest = 0xF000;
    static constexpr unsigned short kusAccepted = 0xF001;
    static constexpr unsigned short kusDisconnect = 0xF002;
    static constexpr unsigned short kusKeepAlive = 0xF003;

    Tolva_TCPSocket_Connection(int iParam1 = 0, int iParam2 = 0) : Tolva_TCPSocket(iParam1, iParam2) {}

    void SetHandlers(Tolva_ReliableSocket::MessageHandler pfnMessage, Tolva_ReliableSocket::ConnectHandler pfnConnect,
                     Tolva_ReliableSocket::DisconnectHandler pfnDisconnect, void* pUserData);
    // Told after an accepted connect request's acceptance went out (null: nobody).
    void SetAcceptedHandler(Tolva_ReliableSocket::AcceptedHandler pfnAccepted) { m_pfnAccepted = pfnAccepted; }
    void SetOwner(Tolva_TCPSocket_Listener* pxOwner) { m_pxOwner = pxOwner; }
    void SetChecksMessages(bool bChecks) { m_bChecksMessages = bChecks; }
    // 0: no keep-alives.
    void SetKeepAliveInterval(unsigned int uMilliseconds) { m_uKeepAliveMilliseconds = uMilliseconds; }
    void SetID(Tolva_ReliableConnectionID id) { m_uID = id; }

    // Binds the socket (made first when there is none) to a local address and port.
    bool Bind(unsigned int uAddress, unsigned short usPort);
    // Starts connecting (a socket is made when there is none) and queues the
    // connect request with the initial data; state 2. False on any failure.
    bool Connect(unsigned int uAddress, unsigned short usPort, void const* pInitialData, unsigned int uSize);
    // Takes the next pending stream of a listening socket; state 3. False
    // when none is pending.
    bool Accept(int iListenHandle);
    // Takes an open stream handle (-1 for none) as accepted from a peer; state 3.
    void Attach(int iHandle, unsigned int uAddress, unsigned short usPort);

    // Closes an accepted stream nobody was told about (state 0, no handler called).
    void Abandon();

    // False when the frame could not be written (the connection is then disconnected).
    bool SendMessage(unsigned short usType, unsigned int uSize, void const* pBody);
    void Disconnect(bool bImmediate, int iReason);

    // Writes what is queued, reads and handles what arrived, keeps alive.
    void Update();
    void UpdateIncomingData();
    // Buffers received stream bytes and handles the whole frames among them.
    void ReceiveBytes(void const* pData, unsigned int uSize);
    void UpdateKeepAlive();

    int GetState() const { return m_iState; }
    Tolva_ReliableConnectionID GetID() const { return m_uID; }
    Tolva_NetAddress const& GetPeer() const { return m_xPeer; }
    bool IsDisconnected() const { return m_iState == STATE_DISCONNECTED; }

private:
    bool GetIncomingData(void* pDestination, unsigned int uSize);
    void HandleMessages();
    void HandleMessage(unsigned short usType, unsigned short usSize, unsigned char const* pucBody);
    void HandleConnectRequest(unsigned short usSize, unsigned char const* pucBody);
    void Violation(int iReason);
    bool FlushOutgoing();
    // The disconnect message with its reason; false as SendMessage.
    bool SendDisconnectMessage(int iReason);
    void NoteReceipt();
    // Forgets received and queued bytes, and any frame half read.
    void ClearBuffers();

    Tolva_ReliableSocket::MessageHandler m_pfnMessage = nullptr;
    Tolva_ReliableSocket::ConnectHandler m_pfnConnect = nullptr;
    Tolva_ReliableSocket::DisconnectHandler m_pfnDisconnect = nullptr;
    Tolva_ReliableSocket::AcceptedHandler m_pfnAccepted = nullptr;
    Tolva_NetAddress m_xPeer;
    Tolva_ReliableConnectionID m_uID = 0;
    int m_iState = STATE_DISCONNECTED;
    unsigned int m_uLastSendTime = 0;
    unsigned int m_uLastReceiptTime = 0;
    unsigned int m_uLastReceiptFrame = 0;
    Tolva_RingBuffer<unsigned char, kuIncomingBufferSize> m_xIncoming;
    bool m_bBodyPending = false;
    unsigned short m_usPendingType = 0;
    unsigned short m_usPendingSize = 0;
    unsigned int m_uPendingCheck = 0;
    std::vector<unsigned char> m_aucOutgoing;
    void* m_pUserData = nullptr;
    Tolva_TCPSocket_Listener* m_pxOwner = nullptr;
    bool m_bChecksMessages = true;
    unsigned int m_uKeepAliveMilliseconds = kuDefaultKeepAliveMilliseconds;
    bool m_bConnecting = false;  // the stream's own connect is still under way
    int m_iClosingReason = 0;    // reported when the peer closes after our disconnect message
};
