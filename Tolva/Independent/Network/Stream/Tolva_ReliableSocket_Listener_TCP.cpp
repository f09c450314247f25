/*
 * Connects the stream listener's events to this endpoint's handlers and looks up peer addresses by
 * connection id.
 */
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener_TCP.h"

Tolva_ReliableSocket_Listener_TCP::Tolva_ReliableSocket_Listener_TCP(int iParam1, int iParam2)
    : Tolva_ReliableSocket_Listener_TCP(&ForwardMessage, &ForwardConnect, &ForwardDisconnect, this, iParam1, iParam2)
{
    // Set only in this constructor, because ForwardAccepted casts its user data to a socket. Here
    // that is this object, while the other constructor takes a caller's pointer of unknown type.
    m_xListener.SetAcceptedHandler(&ForwardAccepted);
}

Tolva_ReliableSocket_Listener_TCP::Tolva_ReliableSocket_Listener_TCP(MessageHandler pfnMessage, ConnectHandler pfnConnect,
                                                                     DisconnectHandler pfnDisconnect, void* pUserData,
                                                                     int iParam1, int iParam2)
    : m_xListener(pfnMessage, pfnConnect, pfnDisconnect, pUserData, true, true, iParam1, iParam2)
{
}

Tolva_NetAddress const& Tolva_ReliableSocket_Listener_TCP::GetAddress(Tolva_ReliableConnectionID id) const
{
    Tolva_TCPSocket_Connection const* const pxConnection = m_xListener.GetConnection(id);
    // An id with no connection gets the initial address, so callers always have a valid reference.
    return pxConnection ? pxConnection->GetPeer() : Tolva_NetworkUtilities::GetInitAddress();
}
