/*
 * Runs a datagram socket's fixed pool of connections and decides where each received packet goes.
 * Update is the frame step: it reads the waiting packets, which the platform half hands to
 * HandleMessage, then updates the connections and retires the closed ones. A packet goes to the
 * connection with its sender's address and port; without one, it is handled here or passed to the
 * owner. Active connections occupy the front of the pool array, and lookup, creation and removal
 * all depend on that packing. Packets sent outside a connection are built here and counted as the
 * owner's direct bytes.
 */
#include "Tolva/Independent/Network/Tolva_NetSocket.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

#include <cstring>
#include <new>
#include <vector>

Tolva_NetSocket::Tolva_NetSocket(int iParam0, int iParam1) : m_iParam0(iParam0), m_iParam1(iParam1) {}

Tolva_NetSocket::~Tolva_NetSocket()
{
    // Virtual calls no longer reach a derived class here, so API_Close has to run before deletion;
    // Destroy does that.
    Tolva_NetSocket::DeallocateConnectionsArray();
}

bool Tolva_NetSocket::AllocateConnectionsArray(unsigned uCount)
{
    DeallocateConnectionsArray();
    if (uCount == 0)
        return true;
    m_ppxConnections = new (std::nothrow) Tolva_NetConnection*[uCount];
    if (!m_ppxConnections)
        return false;
    // Every slot is cleared before the first object is made, so a failure part-way can be undone.
    // If the third of four allocations fails, slots 0 and 1 are deleted and the null slots 2 and 3
    // are skipped.
    for (unsigned u = 0; u < uCount; ++u)
        m_ppxConnections[u] = nullptr;
    // Set before the objects are made, because DeallocateConnectionsArray walks this count when it
    // cleans up after a failure.
    m_uNumConnectionsAllocated = uCount;
    for (unsigned u = 0; u < uCount; ++u)
    {
        m_ppxConnections[u] = new (std::nothrow) Tolva_NetConnection();
        if (!m_ppxConnections[u])
        {
            DeallocateConnectionsArray();
            return false;
        }
    }
    return true;
}

void Tolva_NetSocket::DeallocateConnectionsArray()
{
    for (unsigned u = 0; u < m_uNumConnectionsAllocated; ++u)
    {
        if (!m_ppxConnections[u])
            continue;
        // The walk covers the whole pool, so a connection still in use is deactivated before its
        // memory goes.
        if (m_ppxConnections[u]->IsActive())
            m_ppxConnections[u]->Deactivate();
        delete m_ppxConnections[u];
    }
    delete[] m_ppxConnections;
    m_ppxConnections = nullptr;
    m_uNumConnectionsAllocated = 0;
    m_uNumActiveConnections = 0;
}

Tolva_NetTransport_Owner& Tolva_NetSocket::GetOwner() const
{
    if (m_pxOwner)
        return *m_pxOwner;
    return Tolva_NetTransport_System::Engine();
}

// The index runs over the whole pool, so one at or above the active count gives an idle
// connection; null comes back only past the allocated count.
Tolva_NetConnection* Tolva_NetSocket::GetConnection(unsigned uIndex) const
{
    return uIndex < m_uNumConnectionsAllocated ? m_ppxConnections[uIndex] : nullptr;
}

bool Tolva_NetSocket::Send(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize, unsigned char ucFlag)
{
    if (!pData || uSize < 3)
        return true;
    Tolva_NetSocket_MessageInfo const xInfo{uAddress, usPort, pData, uSize, ucFlag};
    return API_SendTo(&xInfo);
}

void Tolva_NetSocket::CountDirectSent(unsigned uSize)
{
    Tolva_NetTransport_Owner& rxOwner = GetOwner();
    // Traffic figures include the per-packet overhead: a 10-byte packet with an owner header size
    // of 28 counts as 38.
    rxOwner.CountDirectSent(uSize + rxOwner.GetPacketHeaderSize());
}

void Tolva_NetSocket::SendDirect(unsigned uAddress, unsigned short usPort, unsigned short usType, unsigned char const* pucBody,
                                 unsigned uBodySize)
{
    // Room for 8 header bytes and a body of up to 8. The callers pass 2 and 4 bytes, making
    // packets of 10 and 12.
    unsigned char aucPacket[16];
    unsigned const uSize = 8 + uBodySize;
    Tolva_NetWire::Put16(aucPacket, 0);
    Tolva_NetWire::Put16(aucPacket + 4, usType);
    Tolva_NetWire::Put16(aucPacket + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    std::memcpy(aucPacket + 8, pucBody, uBodySize);
    // Written last, since the checksum covers the type, version and body filled in above.
    Tolva_NetWire::Put16(aucPacket + 2, Tolva_NetTransport_System::ComputePacketChecksum(aucPacket, uSize));
    Send(uAddress, usPort, aucPacket, uSize, 1);
    CountDirectSent(uSize);
}

void Tolva_NetSocket::SendClosed(unsigned uAddress, unsigned short usPort, unsigned short usReason)
{
    unsigned char aucBody[2];
    Tolva_NetWire::Put16(aucBody, usReason);
    SendDirect(uAddress, usPort, Tolva_NetPacket::kusClosed, aucBody, sizeof aucBody);
}

void Tolva_NetSocket::RejectConnection(unsigned uAddress, unsigned short& rusPort, unsigned uReason)
{
    unsigned char aucBody[4];
    Tolva_NetWire::Put32(aucBody, uReason);
    SendDirect(uAddress, rusPort, Tolva_NetPacket::kusRejected, aucBody, sizeof aucBody);
}

Tolva_NetConnection* Tolva_NetSocket::FindConnection(unsigned uAddress, unsigned short usPort)
{
    // Address and port must both match, so two peers sharing an address stay separate connections.
    for (unsigned u = 0; u < m_uNumActiveConnections; ++u)
    {
        Tolva_NetConnection* pxConnection = m_ppxConnections[u];
        if (pxConnection->GetAddress() == uAddress && pxConnection->GetPort() == usPort)
            return pxConnection;
    }
    return nullptr;
}

Tolva_NetConnection* Tolva_NetSocket::CreateConnection(unsigned uAddress, unsigned short usPort, int iUnused0, int iUnused1,
                                                       bool bOutgoing)
{
    // An existing connection is returned unchanged, whatever bOutgoing asks for, so a caller that
    // cares about direction must test IsOutgoing itself.
    if (Tolva_NetConnection* pxExisting = FindConnection(uAddress, usPort))
        return pxExisting;
    if (m_uNumActiveConnections >= m_uNumConnectionsAllocated)
        return nullptr;
    // The first idle object sits just past the active range; raising the count makes it active.
    Tolva_NetConnection* pxConnection = m_ppxConnections[m_uNumActiveConnections++];
    pxConnection->Activate(this, uAddress, usPort, iUnused0, iUnused1, bOutgoing);
    return pxConnection;
}

void Tolva_NetSocket::ResetConnection(unsigned uAddress, unsigned short usPort)
{
    (void)FindConnection(uAddress, usPort);
}

void Tolva_NetSocket::CloseAllConnections(bool bSend, unsigned short usReason)
{
    // No entry leaves the active range in this loop; UpdateConnections removes those it finds in
    // STATE_CLOSED.
    for (unsigned u = 0; u < m_uNumActiveConnections; ++u)
        m_ppxConnections[u]->Close(bSend, usReason);
}

void Tolva_NetSocket::UpdateConnections()
{
    unsigned u = 0;
    while (u < m_uNumActiveConnections)
    {
        Tolva_NetConnection* pxConnection = m_ppxConnections[u];
        pxConnection->Update();
        if (pxConnection->GetState() != Tolva_NetConnection::STATE_CLOSED)
        {
            ++u;
            continue;
        }
        // The owner is told before Deactivate, while the connection is still set up, and the
        // direction selects the client or server callback.
        if (pxConnection->IsOutgoing())
            GetOwner().Client_ClientDisconnected(pxConnection);
        else
            GetOwner().Server_ClientDisconnected(pxConnection);
        pxConnection->Deactivate();
        // The last active entry takes this place and is looked at next.
        unsigned const uLast = --m_uNumActiveConnections;
        // With A, B, C active and B closed at u = 1, the count drops to 2, C moves to slot 1 and B
        // to slot 2, just outside the active range. The swap keeps every object in the pool for
        // reuse, and u stays at 1 so C is not missed.
        m_ppxConnections[u] = m_ppxConnections[uLast];
        m_ppxConnections[uLast] = pxConnection;
    }
}

void Tolva_NetSocket::Update()
{
    // Receiving comes first, so a connection that a packet puts in STATE_CLOSED is retired in the
    // same call.
    API_ReceiveMessages();
    UpdateConnections();
    Platform_Update();
}

void Tolva_NetSocket::FatalError(int iError)
{
    if (m_bFatalError)
        return;
    // Set before anything is sent or reported, so an error raised again during the steps below
    // returns at once.
    m_bFatalError = true;
    Tolva_CommandConsole::Printf("Network: socket error %d; every connection is closed", iError);
    // The connections close while the socket is still open, because this close may send packets.
    CloseAllConnections(true, TOLVA_CLOSE_REASON_SOCKET_FAILURE);
    // The owner must not delete the socket inside this call: API_Close still runs on it
    // afterwards.
    GetOwner().SocketError(this, iError);
    API_Close();
}

void Tolva_NetSocket::Destroy(Tolva_NetSocket* pxSocket)
{
    if (!pxSocket)
        return;
    pxSocket->CloseAllConnections(false, TOLVA_CLOSE_REASON_NONE);
    pxSocket->API_Close();
    delete pxSocket;
}

bool Tolva_NetSocket::HandleMessage(void const* pData, unsigned uSize, unsigned uAddress, unsigned short usPort)
{
    // Platform_GetData takes both arguments by reference and may change them, so the byte pointer
    // is taken only afterwards.
    if (!pData || !Platform_GetData(pData, uSize))
        return false;
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);

    Tolva_NetTransport_Owner& rxOwner = GetOwner();
    Tolva_NetConnection* pxConnection = FindConnection(uAddress, usPort);
    // Bytes are counted before any check, so damaged and dropped packets also appear in the
    // figures, under the machine when it is known and as direct bytes otherwise.
    unsigned const uCounted = uSize + rxOwner.GetPacketHeaderSize();
    if (pxConnection && pxConnection->GetMachineInfo())
        pxConnection->GetMachineInfo()->uBytesReceived += uCounted;
    else
        rxOwner.CountDirectReceived(uCounted);

    if (uSize < Tolva_NetPacket::kuHeaderBytes)
    {
        // Too short for a header: a connection ignores it; nothing else reads it.
        if (pxConnection)
            pxConnection->HandleMessage(pucData, uSize);
        return pxConnection != nullptr;
    }
    unsigned short const usType = Tolva_NetWire::Get16(pucData + 4);
    if (usType == Tolva_NetPacket::kusDropped)
        return true;

    if (pxConnection)
    {
        if (Tolva_NetWire::Get16(pucData + 2) != Tolva_NetTransport_System::ComputePacketChecksum(pucData, uSize))
        {
            Tolva_CommandConsole::Printf("Network: packet of %u bytes with a wrong checksum; its connection is closed", uSize);
            pxConnection->Close(true, TOLVA_CLOSE_REASON_CHECKSUM_MISMATCH);
            return true;
        }
        // A closed connection can still be found until UpdateConnections retires it. Its peer is
        // told so, except in reply to a closed packet, which could keep two closed ends answering
        // each other.
        if (pxConnection->GetState() == Tolva_NetConnection::STATE_CLOSED)
        {
            if (usType != Tolva_NetPacket::kusClosed)
                SendClosed(uAddress, usPort, TOLVA_CLOSE_REASON_TIMED_OUT);
            return true;
        }
        pxConnection->HandleMessage(pucData, uSize);
        return true;
    }

    // Only senders without a connection get here. The result is false only for a host request
    // while LAN reporting is off.
    switch (usType)
    {
    case Tolva_NetPacket::kusEnumHostsRequest:
        if (!rxOwner.IsReportingToLAN())
            return false;
        rxOwner.ProcessEnumHostsRequest(uAddress, usPort, pucData, uSize);
        return true;
    case Tolva_NetPacket::kusEnumHostsResponse:
        rxOwner.ProcessEnumHostsResponse(uAddress, usPort, pucData, uSize);
        return true;
    case Tolva_NetPacket::kusClientRequest:
        HandleClientRequestWithoutConnection(pucData, uSize, uAddress, usPort);
        return true;
    case Tolva_NetPacket::kusClosed:
    case Tolva_NetPacket::kusKeepAlive:
        return true;
    case Tolva_NetPacket::kusChallengeRequest:
        HandleChallengeRequest(pucData, uSize, uAddress, usPort);
        return true;
    // Engine messages and control types not listed above, such as a ping, also end up with the
    // owner.
    default:
        rxOwner.HandleMessage(uAddress, usPort, pucData, uSize);
        return true;
    }
}

// Does its own checksum test, as the one in HandleMessage covers only connected senders. Requests
// failing the first test get no answer; a wrong challenge or a full pool is answered with a
// rejection.
void Tolva_NetSocket::HandleClientRequestWithoutConnection(unsigned char const* pucData, unsigned uSize, unsigned uAddress,
                                                           unsigned short usPort)
{
    // The challenge hash lies at offset 20; anything shorter is no request.
    if (!m_bAcceptingRequests || uSize < 24 ||
        Tolva_NetWire::Get16(pucData + 2) != Tolva_NetTransport_System::ComputePacketChecksum(pucData, uSize))
        return;
    unsigned const uHash = Tolva_NetWire::Get32(pucData + 20);
    // Tested before CreateConnection, so a request with an unknown hash takes no place in the
    // pool.
    if (!GetOwner().IsServerChallengeHash(uHash))
    {
        RejectConnection(uAddress, usPort, TOLVA_REJECT_CHALLENGE);
        return;
    }
    Tolva_NetConnection* pxConnection = CreateConnection(uAddress, usPort, 0, 0, false);
    if (!pxConnection)
    {
        RejectConnection(uAddress, usPort, TOLVA_REJECT_FULL);
        return;
    }
    if (pxConnection->IsOutgoing())
    {
        SendClosed(uAddress, usPort, TOLVA_CLOSE_REASON_SOCKET_FAILURE);
        return;
    }
    // The new connection receives the same packet, so the client need not repeat its request.
    pxConnection->HandleMessage(pucData, uSize);
}

void Tolva_NetSocket::HandleChallengeRequest(unsigned char const* pucData, unsigned uSize, unsigned uAddress,
                                             unsigned short usPort)
{
    if (uSize < 16)
        return;
    unsigned const uVersion = Tolva_NetTransport_System::Project_GetVersionID();
    // Only the low 16 bits of the version travel: 0x12345 is compared as 0x2345.
    if (Tolva_NetWire::Get16(pucData + 6) != static_cast<uint16_t>(uVersion))
    {
        SendClosed(uAddress, usPort, TOLVA_CLOSE_REASON_VERSION_MISMATCH);
        return;
    }
    Tolva_NetConnection xPlatform;   // the platform data of a response does not depend on a connection
    unsigned const uPlatformSize = xPlatform.Platform_GetMessageDataSize(Tolva_NetPacket::kusChallengeResponse);
    // Eight header bytes, the challenge and the platform size make 16; 12 bytes of platform data
    // would give a packet of 28. SendDirect's fixed buffer cannot hold that, so the packet is
    // built, sent and counted here.
    std::vector<unsigned char> xPacket(16 + uPlatformSize);
    unsigned char* pucPacket = xPacket.data();
    Tolva_NetWire::Put16(pucPacket, 0);
    Tolva_NetWire::Put16(pucPacket + 4, Tolva_NetPacket::kusChallengeResponse);
    Tolva_NetWire::Put16(pucPacket + 6, static_cast<uint16_t>(uVersion));
    Tolva_NetWire::Put32(pucPacket + 8, GetOwner().GetCurrentChallenge());
    Tolva_NetWire::Put32(pucPacket + 12, uPlatformSize);
    if (uPlatformSize)
        xPlatform.Platform_FillMessageData(Tolva_NetPacket::kusChallengeResponse, pucPacket + 16);
    unsigned const uPacketSize = static_cast<unsigned>(xPacket.size());
    Tolva_NetWire::Put16(pucPacket + 2, Tolva_NetTransport_System::ComputePacketChecksum(pucPacket, uPacketSize));
    Send(uAddress, usPort, pucPacket, uPacketSize, 1);
    CountDirectSent(uPacketSize);
}
