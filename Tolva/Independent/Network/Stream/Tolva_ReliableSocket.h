#pragma once
// Tolva_ReliableSocket: what the lobby keeps of a reliable stream endpoint
// (a client or a listener): the handlers its events go to and the user data
// they get. The endpoints themselves are Tolva_ReliableSocket_Client and
// Tolva_ReliableSocket_Listener, made through the network utilities.
//
// Threads: main thread only.

using Tolva_ReliableConnectionID = unsigned int;

enum TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON : int
{
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_NONE = 0,
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_REMOTE = 1,              // the peer left without a reason
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_LISTENER_CLOSED = 2,
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_PROTOCOL_VIOLATION = 3,
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_TIMED_OUT = 4,
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED = 5,         // also a frame too large, no connect handler
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_BAD_CONNECT_REQUEST = 7, // too short or another version
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_MESSAGE_TOO_LARGE = 15,
    TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_CHECK_MISMATCH = 16,
};

class Tolva_ReliableSocket
{
public:
    // A message of a connected peer (type below 0xF000).
    using MessageHandler = void (*)(Tolva_ReliableConnectionID id, unsigned short usType, unsigned short usSize,
                                    void const* pBody, void* pUserData);
    // A peer asks to connect with its initial data: 0 accepts, else the refusal reason.
    using ConnectHandler = int (*)(Tolva_ReliableConnectionID id, unsigned int uSize, void const* pInitialData,
                                   void* pUserData);
    using DisconnectHandler = void (*)(Tolva_ReliableConnectionID id, int iReason, void* pUserData);
    // A peer's connect request was accepted (after the acceptance went out).
    using AcceptedHandler = void (*)(Tolva_ReliableConnectionID id, void* pUserData);

    virtual ~Tolva_ReliableSocket() = default;
    virtual bool IsListener() const = 0;

    void SetHandlers(MessageHandler pfnMessage, ConnectHandler pfnConnect, DisconnectHandler pfnDisconnect,
                     void* pUserData)
    {
        m_pfnMessage = pfnMessage;
        m_pfnConnect = pfnConnect;
        m_pfnDisconnect = pfnDisconnect;
        m_pUserData = pUserData;
    }

    // Optional; null: nobody is told.
    void SetAcceptedHandler(AcceptedHandler pfnAccepted) { m_pfnAccepted = pfnAccepted; }

    // Forwarding handlers for connections whose user data is a Tolva_ReliableSocket.
    static void ForwardMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned short usSize,
                               void const* pBody, void* pSocket);
    static int ForwardConnect(Tolva_ReliableConnectionID id, unsigned int uSize, void const* pInitialData, void* pSocket);
    static void ForwardDisconnect(Tolva_ReliableConnectionID id, int iReason, void* pSocket);
    static void ForwardAccepted(Tolva_ReliableConnectionID id, void* pSocket);

private:
    MessageHandler m_pfnMessage = nullptr;
    ConnectHandler m_pfnConnect = nullptr;
    DisconnectHandler m_pfnDisconnect = nullptr;
    AcceptedHandler m_pfnAccepted = nullptr;
    void* m_pUserData = nullptr;
};
