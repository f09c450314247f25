/*
 * Accepts streams into a fixed table of connections and drives them from Update. m_abInUse and
 * m_uConnectionsInUse say which slots are live: AcceptPending claims a slot, and a connection's
 * immediate Disconnect gives it back through ReleaseConnection. Connections report violations to
 * AddStrike, and AcceptPending turns away addresses with enough strikes until their entry is
 * removed. Handlers may close connections during a loop over the table, so each loop tests the
 * slot's flag as it reaches it.
 */
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Listener.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_TCPSocket_Listener::Tolva_TCPSocket_Listener(Tolva_ReliableSocket::MessageHandler pfnMessage,
                                                   Tolva_ReliableSocket::ConnectHandler pfnConnect,
                                                   Tolva_ReliableSocket::DisconnectHandler pfnDisconnect, void* pUserData,
                                                   bool bCheckMessages, bool bKeepAlive, int iParam1, int iParam2)
    : Tolva_TCPSocket(iParam1, iParam2)
{
    // Set once for all slots; reuse by a later stream does not change these settings. A keep-alive
    // interval of 0 switches the sending off.
    for (Tolva_TCPSocket_Connection& rxConnection : m_axConnections)
    {
        rxConnection.SetHandlers(pfnMessage, pfnConnect, pfnDisconnect, pUserData);
        rxConnection.SetOwner(this);
        rxConnection.SetChecksMessages(bCheckMessages);
        rxConnection.SetKeepAliveInterval(bKeepAlive ? Tolva_TCPSocket_Connection::kuDefaultKeepAliveMilliseconds : 0);
    }
}

Tolva_TCPSocket_Listener::~Tolva_TCPSocket_Listener()
{
    // Quietly: nobody is told about connections of a listener that is going.
    for (Tolva_TCPSocket_Connection& rxConnection : m_axConnections)
    {
        // The connections are members and outlive this body, so their handlers and back pointer
        // are cleared before the suspect list is emptied.
        rxConnection.SetHandlers(nullptr, nullptr, nullptr, nullptr);
        rxConnection.SetOwner(nullptr);
    }
    while (Tolva_List<SuspiciousConnection>::Node* pxNode = m_xSuspects.GetHead())
    {
        // The listener owns the entries, so each is deleted by hand before its node is taken out.
        delete pxNode->pxData;
        m_xSuspects.RemoveNodeFromList(pxNode);
    }
}

// Listening again starts afresh: existing connections are closed and reported first. The suspect
// list is kept, so bans carry over.
bool Tolva_TCPSocket_Listener::Listen(unsigned int uAddress, unsigned short usPort)
{
    Close();
    if (!CreateSocket())
        return false;
    if (!Platform_Bind(m_iHandle, uAddress, usPort) || !Platform_Listen(m_iHandle))
    {
        Tolva_CommandConsole::Printf("Stream listener: cannot listen on port %u", usPort);
        CloseSocket();
        return false;
    }
    m_iState = STATE_LISTENING;
    m_uLastSweepTime = GetMilliseconds();
    return true;
}

void Tolva_TCPSocket_Listener::Close()
{
    // Each Disconnect calls back into ReleaseConnection, which clears the flag and lowers the
    // count, so neither is touched here.
    for (unsigned int i = kuMaxConnections; i-- > 0;)
        if (m_abInUse[i])
            m_axConnections[i].Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_LISTENER_CLOSED);
    CloseSocket();
    m_iState = STATE_CLOSED;
}

void Tolva_TCPSocket_Listener::Update()
{
    if (m_iState != STATE_LISTENING)
        return;
    // Sweeping first lets an address whose time has run out be accepted in the same update.
    // Streams accepted next are also updated for the first time in this pass.
    UpdateSuspectList();
    AcceptPending();
    for (unsigned int i = 0; i < kuMaxConnections; ++i)
        if (m_abInUse[i])
            m_axConnections[i].Update();
}

void Tolva_TCPSocket_Listener::AcceptPending()
{
    // Bounded: a flood of streams is taken a table's worth per update.
    for (unsigned int uTries = 0; uTries < kuMaxConnections; ++uTries)
    {
        unsigned int uSlot = 0;
        // Finds the lowest free slot. The search restarts for each stream because the one before
        // may have filled a slot or, if banned, left it free.
        while (uSlot < kuMaxConnections && m_abInUse[uSlot])
            ++uSlot;
        if (uSlot == kuMaxConnections)
        {
            // Full: a pending stream is closed at once.
            unsigned int uAddress = 0;
            unsigned short usPort = 0;
            // Taking the stream off the queue and closing it tells the peer at once, instead of
            // leaving it to wait for a free slot.
            int const iHandle = Platform_Accept(m_iHandle, uAddress, usPort);
            if (iHandle < 0)
                return;
            Platform_Close(iHandle);
            continue;
        }
        Tolva_TCPSocket_Connection& rxConnection = m_axConnections[uSlot];
        if (!rxConnection.Accept(m_iHandle))
            return;
        // The peer's address is known only after accepting. The slot is not yet marked, so Abandon
        // leaves the count right and the next try can use the same slot.
        if (AddressIsBanned(rxConnection.GetPeer().uAddress))
        {
            rxConnection.Abandon();
            continue;
        }
        m_abInUse[uSlot] = true;
        ++m_uConnectionsInUse;
        rxConnection.SetID(m_uNextID++);
        // 0 is skipped when the counter wraps, because SendToAllExcept reads it as no exception.
        if (!m_uNextID)
            m_uNextID = 1;
    }
}

void Tolva_TCPSocket_Listener::ReleaseConnection(Tolva_TCPSocket_Connection* pxConnection)
{
    unsigned int const uSlot = static_cast<unsigned int>(pxConnection - m_axConnections);
    // The flag test keeps a repeated release from lowering the count twice.
    if (uSlot < kuMaxConnections && m_abInUse[uSlot])
    {
        m_abInUse[uSlot] = false;
        --m_uConnectionsInUse;
    }
}

Tolva_TCPSocket_Connection* Tolva_TCPSocket_Listener::GetConnection(Tolva_ReliableConnectionID id)
{
    // Free slots keep their last ID, so the flag must be tested along with it.
    for (unsigned int i = 0; i < kuMaxConnections; ++i)
        if (m_abInUse[i] && m_axConnections[i].GetID() == id)
            return &m_axConnections[i];
    return nullptr;
}

Tolva_TCPSocket_Connection const* Tolva_TCPSocket_Listener::GetConnection(Tolva_ReliableConnectionID id) const
{
    return const_cast<Tolva_TCPSocket_Listener*>(this)->GetConnection(id);
}

unsigned short Tolva_TCPSocket_Listener::GetListenPort() const
{
    // Asked of the socket rather than remembered from Listen; 0 when not listening.
    return m_iState == STATE_LISTENING ? Platform_GetLocalPort(m_iHandle) : 0;
}

bool Tolva_TCPSocket_Listener::SendMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned int uSize,
                                           void const* pBody)
{
    Tolva_TCPSocket_Connection* const pxConnection = GetConnection(id);
    return pxConnection && pxConnection->SendMessage(usType, uSize, pBody);
}

bool Tolva_TCPSocket_Listener::SendToAll(unsigned short usType, unsigned int uSize, void const* pBody)
{
    return SendToAllExcept(usType, uSize, pBody, 0);
}

// Connections still in their handshake or closing are passed over and do not count as failures. A
// failed send disconnects that connection and frees its slot, but the loop goes on to the others.
bool Tolva_TCPSocket_Listener::SendToAllExcept(unsigned short usType, unsigned int uSize, void const* pBody,
                                               Tolva_ReliableConnectionID id)
{
    bool bAllSent = true;
    for (unsigned int i = 0; i < kuMaxConnections; ++i)
    {
        Tolva_TCPSocket_Connection& rxConnection = m_axConnections[i];
        // The send stands before bAllSent; the other way round, one failure would short-circuit
        // the sends to all later connections.
        if (m_abInUse[i] && rxConnection.GetState() == Tolva_TCPSocket_Connection::STATE_CONNECTED &&
            (id == 0 || rxConnection.GetID() != id))
            bAllSent = rxConnection.SendMessage(usType, uSize, pBody) && bAllSent;
    }
    return bAllSent;
}

void Tolva_TCPSocket_Listener::Disconnect(Tolva_ReliableConnectionID id, int iReason)
{
    // Asks for the slow form, so the slot stays in use until the peer closes or times out. An
    // unknown ID is ignored.
    if (Tolva_TCPSocket_Connection* const pxConnection = GetConnection(id))
        pxConnection->Disconnect(false, iReason);
}

Tolva_TCPSocket_Listener::SuspiciousConnection* Tolva_TCPSocket_Listener::FindSuspect(unsigned int uAddress) const
{
    for (Tolva_List<SuspiciousConnection>::Node* pxNode = m_xSuspects.GetHead(); pxNode; pxNode = pxNode->pxNext)
        if (pxNode->pxData->uAddress == uAddress)
            return pxNode->pxData;
    return nullptr;
}

// Called from a connection's Violation while the peer address is still set. A repeat offender gets
// its count raised and its time renewed, which also puts off being forgotten.
void Tolva_TCPSocket_Listener::AddStrike(unsigned int uAddress)
{
    unsigned int const uNow = GetMilliseconds();
    if (SuspiciousConnection* const pxSuspect = FindSuspect(uAddress))
    {
        ++pxSuspect->uStrikes;
        pxSuspect->uLastStrikeTime = uNow;
        return;
    }
    // Room is made only for a new address, so the list stays within kuMaxSuspects.
    if (m_xSuspects.GetCount() >= kuMaxSuspects)
        ForgetOldestSuspect();
    SuspiciousConnection* const pxSuspect = new SuspiciousConnection{uNow, uAddress, 1};
    // An entry the list did not take has no other owner.
    if (!m_xSuspects.AddToList(pxSuspect, false))
        delete pxSuspect;
}

void Tolva_TCPSocket_Listener::ForgetOldestSuspect()
{
    // The address struck longest ago, preferring one that is not banned.
    Tolva_List<SuspiciousConnection>::Node* pxOldest = nullptr;
    unsigned int const uNow = GetMilliseconds();
    for (Tolva_List<SuspiciousConnection>::Node* pxNode = m_xSuspects.GetHead(); pxNode; pxNode = pxNode->pxNext)
    {
        if (!pxOldest)
        {
            pxOldest = pxNode;
            continue;
        }
        SuspiciousConnection const& rxNode = *pxNode->pxData;
        SuspiciousConnection const& rxOldest = *pxOldest->pxData;
        bool const bNodeBanned = rxNode.uStrikes >= kuBanStrikes;
        bool const bOldestBanned = rxOldest.uStrikes >= kuBanStrikes;
        // When just one of the two is banned, the other is chosen whatever its age: an unbanned
        // address struck 1 second ago goes before a banned one struck 5 minutes ago. Otherwise the
        // longer time since the last strike decides. Ages are unsigned differences from uNow, so a
        // strike just before the clock wraps still counts as recent.
        if (bNodeBanned != bOldestBanned ? !bNodeBanned
                                         : uNow - rxNode.uLastStrikeTime > uNow - rxOldest.uLastStrikeTime)
            pxOldest = pxNode;
    }
    if (pxOldest)
    {
        delete pxOldest->pxData;
        m_xSuspects.RemoveNodeFromList(pxOldest);
    }
}

// Looks at the strike count alone, so a ban lasts until the entry is swept out or displaced by
// ForgetOldestSuspect.
bool Tolva_TCPSocket_Listener::AddressIsBanned(unsigned int uAddress) const
{
    SuspiciousConnection const* const pxSuspect = FindSuspect(uAddress);
    return pxSuspect && pxSuspect->uStrikes >= kuBanStrikes;
}

void Tolva_TCPSocket_Listener::UpdateSuspectList()
{
    unsigned int const uNow = GetMilliseconds();
    // Sweeps are spaced out, so an entry can outlive its term by about one interval.
    if (uNow - m_uLastSweepTime < kuSweepIntervalMilliseconds)
        return;
    m_uLastSweepTime = uNow;
    // Every address, banned or not, is forgotten ten minutes after its last strike.
    Tolva_List<SuspiciousConnection>::Node* pxNode = m_xSuspects.GetHead();
    while (pxNode)
    {
        // Read before the node may be removed, as the walk cannot go on from a removed node.
        Tolva_List<SuspiciousConnection>::Node* const pxNext = pxNode->pxNext;
        if (uNow - pxNode->pxData->uLastStrikeTime > kuForgiveMilliseconds)
        {
            delete pxNode->pxData;
            m_xSuspects.RemoveNodeFromList(pxNode);
        }
        pxNode = pxNext;
    }
}

void Tolva_TCPSocket_Listener::SetAcceptedHandler(Tolva_ReliableSocket::AcceptedHandler pfnAccepted)
{
    // Given to free slots too, so streams accepted later have it. It is called with the user data
    // from the constructor.
    for (Tolva_TCPSocket_Connection& rxConnection : m_axConnections)
        rxConnection.SetAcceptedHandler(pfnAccepted);
}
