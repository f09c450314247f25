/*
 * Wraps one stream connection as a client endpoint. Connect records the target, creates the
 * socket, binds it if a local address was set, and then starts the connection with the initial
 * data. The connection's own states are reduced to the three values the client interface promises.
 */
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client_TCP.h"

Tolva_ReliableSocket_Client_TCP::Tolva_ReliableSocket_Client_TCP(int iParam1, int iParam2)
    : Tolva_ReliableSocket_Client_TCP(&ForwardMessage, &ForwardConnect, &ForwardDisconnect, this, iParam1, iParam2)
{
}

Tolva_ReliableSocket_Client_TCP::Tolva_ReliableSocket_Client_TCP(MessageHandler pfnMessage, ConnectHandler pfnConnect,
                                                                 DisconnectHandler pfnDisconnect, void* pUserData,
                                                                 int iParam1, int iParam2)
    : m_xConnection(iParam1, iParam2)
{
    m_xConnection.SetHandlers(pfnMessage, pfnConnect, pfnDisconnect, pUserData);
}

bool Tolva_ReliableSocket_Client_TCP::Connect(unsigned int uAddress, unsigned short& rusPort, void const* pInitialData,
                                              unsigned int uSize)
{
    // A connection under way keeps its stream.
    if (!m_xConnection.IsDisconnected())
        return false;
    // Stored before anything can fail, so GetConnectionAddress gives the target of the last
    // attempt, not proof of a connection.
    m_uAddress = uAddress;
    m_usPort = rusPort;
    if (!m_xConnection.CreateSocket())
        return false;
    // Binding has to come after the socket exists and before it connects. If it fails the new
    // socket is closed again.
    if (m_bBindFirst && !m_xConnection.Bind(m_uBindAddress, m_usBindPort))
    {
        m_xConnection.CloseSocket();
        return false;
    }
    return m_xConnection.Connect(uAddress, rusPort, pInitialData, uSize);
}

void Tolva_ReliableSocket_Client_TCP::SetBindAddress(unsigned int uAddress, unsigned short usPort)
{
    m_uBindAddress = uAddress;
    m_usBindPort = usPort;
    // Nothing clears this flag, so later Connect calls bind to the same address too.
    m_bBindFirst = true;
}

int Tolva_ReliableSocket_Client_TCP::GetState() const
{
    int const iState = m_xConnection.GetState();
    if (iState == Tolva_TCPSocket_Connection::STATE_CONNECTED)
        return 2;
    // Any state other than connected or disconnected counts as 1, on the way.
    return iState == Tolva_TCPSocket_Connection::STATE_DISCONNECTED ? 0 : 1;
}

bool Tolva_ReliableSocket_Client_TCP::GetConnectionAddress(unsigned int& ruAddress, unsigned short& rusPort) const
{
    ruAddress = m_uAddress;
    rusPort = m_usPort;
    return true;
}
