#pragma once
// Tolva_TCPSocket_Listener: a listening stream socket and its 32 preallocated
// connections. Accepted streams wait for a connect request; addresses that
// misbehave collect strikes, and an address with more than two strikes is
// banned (its streams are closed as they arrive). The suspect list is swept
// every two minutes: an address struck last more than ten minutes ago is
// forgotten, and the list never holds more than kuMaxSuspects addresses.
//
// Threads: main thread only.

#include "Tolva/Independent/Collections/Tolva_List.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Connection.h"

class Tolva_TCPSocket_Listener : public Tolva_TCPSocket
{
public:
    static constexpr unsigned int kuMaxConnections = 32;
    static constexpr unsigned int kuBanStrikes = 3;
    static constexpr unsigned int kuSweepIntervalMilliseconds = 120001;
    static constexpr unsigned int kuForgiveMilliseconds = 600000;
    static constexpr unsigned int kuMaxSuspects = 256;

    enum STATE : int
    {
        STATE_CLOSED = 0,
        STATE_LISTENING = 1,
    };

    struct SuspiciousConnection
    {
        unsigned int uLastStrikeTime = 0;
        unsigned int uAddress = 0;
        unsigned int uStrikes = 0;
    };

    // Every connection gets the handlers and user data, checks messages or
    // not and keeps alive (or not).
    Tolva_TCPSocket_Listener(Tolva_ReliableSocket::MessageHandler pfnMessage, Tolva_ReliableSocket::ConnectHandler pfnConnect,
                             Tolva_ReliableSocket::DisconnectHandler pfnDisconnect, void* pUserData, bool bCheckMessages,
                             bool bKeepAlive, int iParam1 = 0, int iParam2 = 0);
    ~Tolva_TCPSocket_Listener() override;

    // Address 0: any local address. Port 0: one the system picks.
    bool Listen(unsigned int uAddress, unsigned short usPort);
    // Disconnects every connection in use at once (reason 2) and stops listening.
    void Close();
    void Update();
    // Every connection tells it of an accepted connect request.
    void SetAcceptedHandler(Tolva_ReliableSocket::AcceptedHandler pfnAccepted);

    bool SendMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned int uSize, void const* pBody);
    // To every connected connection; true when nothing was sent or every send succeeded.
    bool SendToAll(unsigned short usType, unsigned int uSize, void const* pBody);
    bool SendToAllExcept(unsigned short usType, unsigned int uSize, void const* pBody, Tolva_ReliableConnectionID id);
    void Disconnect(Tolva_ReliableConnectionID id, int iReason);

    Tolva_TCPSocket_Connection* GetConnection(Tolva_ReliableConnectionID id);
    Tolva_TCPSocket_Connection const* GetConnection(Tolva_ReliableConnectionID id) const;
    unsigned short GetListenPort() const;
    unsigned int GetNumConnections() const { return m_uConnectionsInUse; }
    int GetState() const { return m_iState; }

    void AddStrike(unsigned int uAddress);
    bool AddressIsBanned(unsigned int uAddress) const;
    void UpdateSuspectList();
    unsigned int GetNumSuspects() const { return m_xSuspects.GetCount(); }

    // A connection of this listener went to state 0: its slot is free again.
    void ReleaseConnection(Tolva_TCPSocket_Connection* pxConnection);

private:
    void AcceptPending();
    SuspiciousConnection* FindSuspect(unsigned int uAddress) const;
    void ForgetOldestSuspect();

    Tolva_TCPSocket_Connection m_axConnections[kuMaxConnections];
    bool m_abInUse[kuMaxConnections] = {};
    unsigned int m_uConnectionsInUse = 0;
    int m_iState = STATE_CLOSED;
    Tolva_List<SuspiciousConnection> m_xSuspects;
    unsigned int m_uLastSweepTime = 0;
    Tolva_ReliableConnectionID m_uNextID = 1;
};
