/*
 * Joins the generic socket to its concrete endpoints in two ways. The Forward functions are plain
 * callbacks that turn their user data back into a socket and pass the event to the handler set on
 * it, with that socket's own user data. The two Create functions get an endpoint from the network
 * utilities and check its kind before casting it down.
 */
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

void Tolva_ReliableSocket::ForwardMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned short usSize,
                                          void const* pBody, void* pSocket)
{
    // The cast from void* checks nothing, so whoever registers a Forward function must pass a
    // socket as its user data, and that socket must outlive the events.
    Tolva_ReliableSocket* const pxSocket = static_cast<Tolva_ReliableSocket*>(pSocket);
    if (pxSocket && pxSocket->m_pfnMessage)
        pxSocket->m_pfnMessage(id, usType, usSize, pBody, pxSocket->m_pUserData);
}

int Tolva_ReliableSocket::ForwardConnect(Tolva_ReliableConnectionID id, unsigned int uSize, void const* pInitialData,
                                         void* pSocket)
{
    Tolva_ReliableSocket* const pxSocket = static_cast<Tolva_ReliableSocket*>(pSocket);
    // Returning 0 would accept the peer, so a socket with no connect handler has to refuse with a
    // reason that is not 0.
    if (!pxSocket || !pxSocket->m_pfnConnect)
        return TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_SEND_FAILED;
    return pxSocket->m_pfnConnect(id, uSize, pInitialData, pxSocket->m_pUserData);
}

void Tolva_ReliableSocket::ForwardDisconnect(Tolva_ReliableConnectionID id, int iReason, void* pSocket)
{
    Tolva_ReliableSocket* const pxSocket = static_cast<Tolva_ReliableSocket*>(pSocket);
    if (pxSocket && pxSocket->m_pfnDisconnect)
        pxSocket->m_pfnDisconnect(id, iReason, pxSocket->m_pUserData);
}

void Tolva_ReliableSocket::ForwardAccepted(Tolva_ReliableConnectionID id, void* pSocket)
{
    Tolva_ReliableSocket* const pxSocket = static_cast<Tolva_ReliableSocket*>(pSocket);
    if (pxSocket && pxSocket->m_pfnAccepted)
        pxSocket->m_pfnAccepted(id, pxSocket->m_pUserData);
}

Tolva_ReliableSocket_Client* Tolva_ReliableSocket_Client::Create(bool bSecure)
{
    Tolva_ReliableSocket* const pxSocket = Tolva_NetworkUtilities::CreateReliableClientSocket(bSecure);
    // The kind is asked before the static_cast, which would not notice a listener. A null socket
    // skips the check and is returned as null.
    if (pxSocket && pxSocket->IsListener())
    {
        Tolva_CommandConsole::Printf("Network utilities made a listener where a stream client was asked for");
        delete pxSocket;
        return nullptr;
    }
    return static_cast<Tolva_ReliableSocket_Client*>(pxSocket);
}

Tolva_ReliableSocket_Listener* Tolva_ReliableSocket_Listener::Create(bool bSecure)
{
    Tolva_ReliableSocket* const pxSocket = Tolva_NetworkUtilities::CreateReliableListenerSocket(bSecure);
    // The same check the other way round; the rejected socket is owned here, so it is deleted
    // before null is returned.
    if (pxSocket && !pxSocket->IsListener())
    {
        Tolva_CommandConsole::Printf("Network utilities made a stream client where a listener was asked for");
        delete pxSocket;
        return nullptr;
    }
    return static_cast<Tolva_ReliableSocket_Listener*>(pxSocket);
}
