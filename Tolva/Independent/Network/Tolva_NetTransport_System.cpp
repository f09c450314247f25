/*
 * Runs the engine's networking over one datagram socket. Tolva_NetTransport holds the state: the
 * socket, a table with one slot per machine, the server challenges, the traffic counters and the
 * list of LAN sessions. Outgoing messages are encoded into one shared buffer and sent on a slot's
 * connection, while the socket reports received packets and connection events back to the
 * transport. Update drives the timed work once a frame. Initialise must come before play and is
 * paired with Shutdown by a count. The static class at the end forwards to whichever transport is
 * currently the engine's.
 */
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

#include "Tolva/Independent/Network/Tolva_NetTransport.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Tolva_NetTransport_Local
{
namespace
{
// One engine message as a packet from offset 4: message header and payload.
unsigned char g_aucGlobalBuffer[Tolva_MessageHeader::kuBytes + Tolva_NetTransport_System::kuMaxPayloadBytes];
} // namespace
} // namespace Tolva_NetTransport_Local

// ---------------------------------------------------------------------------
// Life cycle

Tolva_NetTransport::~Tolva_NetTransport()
{
    // The slot table is still in place while the connections close, so an event that looks a slot
    // up can find it. The socket pointer is tested again further down because SocketError, if
    // raised meanwhile, moves the socket to m_pxFailedSocket and leaves m_pxSocket null.
    if (m_pxSocket)
        m_pxSocket->CloseAllConnections(false, TOLVA_CLOSE_REASON_NONE);
    DestroyFailedSocket();
    if (m_pxSocket)
        Tolva_NetSocket::Destroy(m_pxSocket);
    delete[] m_pxMachineInfo;
    std::free(m_pxLatencyDataScratch);
    std::free(m_pucSessionData);
    StopSessionManager();
}

// Counted: only the call that takes the count from 0 to 1 does the work, and later calls just add
// one. After two calls the first Shutdown changes nothing but the count and the second one tears
// down.
void Tolva_NetTransport::Initialise()
{
    if (m_uInitialiseCount++ != 0)
        return;
    m_usServerPort = Tolva_NetworkUtilities::GetNetSocketDefaultPort();
    System::Platform_Initialise();
    // A socket that GetSocket made or AdoptSocket took before this call is kept with the ownership
    // it already has. Only one made here is marked as owned, which is what lets Shutdown destroy
    // it.
    if (!m_pxSocket)
    {
        GetSocket();
        m_bOwnsSocket = true;
    }
    m_iPacketHeaderSize = static_cast<int>(Tolva_NetworkUtilities::GetNetSocketProtocolHeaderSize());
    std::free(m_pucSessionData);
    m_pucSessionData = nullptr;
    m_uSessionDataSize = 0;
    m_fLastSessionRequestBroadcastTime = 0.0f;
    m_fTimeOfLastBandwidthCalculation = NowSeconds();
    m_uPeakSendBPS = m_uPeakReceiveBPS = m_uPeakReliableSendMsgsPerSec = 0;
    // The rates of an earlier session are not this one's.
    m_uSendBPS = m_uReceiveBPS = m_uReliableSendMsgsPerSec = 0;
    m_uDirectSendBytes = m_uDirectReceiveBytes = 0;
}

// A call at count 0 is ignored, so the unsigned count cannot wrap below zero. A socket that is not
// owned stays open and keeps its port.
void Tolva_NetTransport::Shutdown()
{
    if (m_uInitialiseCount == 0 || --m_uInitialiseCount != 0)
        return;
    DestroyFailedSocket();
    if (m_pxSocket && m_bOwnsSocket)
    {
        Tolva_NetSocket::Destroy(m_pxSocket);
        m_pxSocket = nullptr;
        // Port 0 asks for any free port at the next bind. A port given through SetPortExternally
        // is kept, so the next socket is bound to the same one.
        if (!m_bPortSetExternally)
            m_usPort = 0;
    }
    std::free(m_pucSessionData);
    m_pucSessionData = nullptr;
    m_uSessionDataSize = 0;
    System::Platform_Shutdown();
}

// Returns the socket, making and binding it on first use, or null when creation or binding fails.
// Nothing is stored on failure, so a later call tries again. The new socket counts as not owned
// until Initialise claims it.
Tolva_NetSocket* Tolva_NetTransport::GetSocket()
{
    if (m_pxSocket)
        return m_pxSocket;
    Tolva_NetSocket* pxSocket = Tolva_NetworkUtilities::CreateNetSocket();
    if (!pxSocket)
        return nullptr;
    // The bind gets a local copy because it reports the port really taken through that argument.
    // With m_usPort at 0 the reported port is then remembered, so a socket made later asks for the
    // same number.
    unsigned short usPort = m_usPort;
    if (pxSocket->API_Bind(0, usPort) != 0)
    {
        Tolva_CommandConsole::Printf("Network: could not bind a datagram socket to port %u", m_usPort);
        Tolva_NetSocket::Destroy(pxSocket);
        return nullptr;
    }
    pxSocket->SetPort(usPort);
    // From here on the socket's events come to this transport and not to the engine's default one,
    // which matters when more than one transport exists.
    pxSocket->SetOwner(this);
    if (m_usPort == 0)
        m_usPort = usPort;
    m_pxSocket = pxSocket;
    m_bOwnsSocket = false;
    return m_pxSocket;
}

// Takes effect at the next bind, as a socket that is already open is not bound again. Passing 0
// withdraws the external choice and goes back to any free port.
void Tolva_NetTransport::SetPortExternally(unsigned short usPort)
{
    m_usPort = usPort;
    m_bPortSetExternally = usPort != 0;
}

// Takes over a socket made and bound by the caller. On true the transport owns it and Shutdown
// destroys it. On false, for a null socket or when one is already in use, it is untouched and
// stays with the caller.
bool Tolva_NetTransport::AdoptSocket(Tolva_NetSocket* pxSocket)
{
    if (m_pxSocket || !pxSocket)
        return false;
    m_pxSocket = pxSocket;
    m_bOwnsSocket = true;
    m_usPort = pxSocket->GetPort();
    pxSocket->SetOwner(this);
    return true;
}

// Closes only a socket that GetSocket made outside Initialise, and only while no machine table
// exists, so a running game never loses its socket here. m_usPort is left alone, and the next
// GetSocket binds to that port again.
void Tolva_NetTransport::CloseSocket()
{
    if (m_pxSocket && !m_bOwnsSocket && !m_pxMachineInfo)
    {
        Tolva_NetSocket::Destroy(m_pxSocket);
        m_pxSocket = nullptr;
    }
}

bool Tolva_NetTransport::IsHosting() const
{
    return Tolva_Network::IsExternalNetworkActive() && Tolva_Network::GetProjectServerMessageHandler() != nullptr &&
           Tolva_Network::IsServer();
}

// Brings up the transport and the machine table for a game. A second call with the table already
// present stops before it touches the table, the latency state or the local player.
void Tolva_NetTransport::InitialiseGameNetworking()
{
    Initialise();
    if (m_pxMachineInfo)
        return;
    bool const bExternal = Tolva_Network::IsExternalNetworkActive() && Tolva_Network::GetProjectServerMessageHandler();
    // A machine limit above zero gives that many slots when a server message handler exists on an
    // external network. In the other cases one slot is enough: slot 0, which on a client holds the
    // connection to the server.
    unsigned const uSlots = bExternal && Tolva_Network::GetMachineLimit() > 0 ? Tolva_Network::GetMachineLimit() : 1;
    if (!InitialiseMachineTable(uSlots))
        return;
    m_fTimeOfLastBandwidthCalculation = NowSeconds();
    m_uPeakSendBPS = m_uPeakReceiveBPS = m_uPeakReliableSendMsgsPerSec = 0;
    // Holds one 8-byte entry per possible player, so 16 players take 128 bytes. With a single slot
    // it stays null, and SendLatencies then returns at once.
    if (uSlots >= 2 && Tolva_Network::GetMaxNumberOfPlayers())
        m_pxLatencyDataScratch = static_cast<unsigned char*>(std::calloc(Tolva_Network::GetMaxNumberOfPlayers(), 8));
    m_uLastLatencySendTime = Now();
    m_uLastLatencySendMachine = 0;

    // The host's own player joins without a handshake. The same connect data block a remote
    // machine would send is built locally, and its extra part is handed to the project with
    // address 0 and port 0 standing for this machine.
    if (IsHosting() && Tolva_Network::GetNumberOfPlayers() > 0)
    {
        unsigned const uSize = System::GetSizeOfConnectData();
        unsigned char* pucData = static_cast<unsigned char*>(std::calloc(1, uSize));
        if (pucData)
        {
            FillOutConnectData(pucData, m_auServerChallenge[0]);
            unsigned const uGuid =
                System::Project_ProcessConnection(0, 0, Tolva_Network::GetClientID(), pucData + System::kuConnectDataBytes);
            if (Tolva_Lobby_System::IsInitialised())
                Tolva_Lobby_System::SetLocalPlayerGuid(uGuid);
            std::free(pucData);
        }
    }
}

// Makes the slot table once: false when it already exists, when uSlots is 0 or when memory runs
// out. The socket's connection array gets the same number of entries, so there are as many
// connections as slots to hold them.
bool Tolva_NetTransport::InitialiseMachineTable(unsigned uSlots)
{
    if (m_pxMachineInfo || uSlots == 0)
        return false;
    m_pxMachineInfo = new (std::nothrow) Tolva_Network_MachineInfo[uSlots];
    if (!m_pxMachineInfo)
        return false;
    m_uMaxNumberOfMachines = uSlots;
    if (m_pxSocket)
        m_pxSocket->AllocateConnectionsArray(uSlots);
    return true;
}

// Undoes InitialiseGameNetworking. The connections are closed before the table goes, and the final
// Shutdown gives back the count that Initialise took there.
void Tolva_NetTransport::ShutdownGameNetworking()
{
    m_uServerSessionID = 0;
    m_eClientConnectionState = System::CLIENT_IDLE;
    m_xAddressToConnectTo = 0;
    if (m_pxSocket)
    {
        m_pxSocket->CloseAllConnections(false, TOLVA_CLOSE_REASON_NONE);
        m_pxSocket->DeallocateConnectionsArray();
    }
    // The host's own player has no connection whose closing would report it, so its departure is
    // told to the project here, while the table still shows that a game was running.
    if (m_pxMachineInfo && IsHosting() && Tolva_Network::GetNumberOfPlayers() > 0)
        System::Project_ProcessDisconnection(Tolva_Network::GetClientID());
    delete[] m_pxMachineInfo;
    m_pxMachineInfo = nullptr;
    m_uMaxNumberOfMachines = 0;
    std::free(m_pxLatencyDataScratch);
    m_pxLatencyDataScratch = nullptr;
    Shutdown();
}

// The console is given the addresses of the members themselves, so the transport must live as long
// as the console may touch them. The upper limit of 0x7FFFFFFF milliseconds is a little under 25
// days.
void Tolva_NetTransport::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddVar(L"Network.DoTimeouts", &m_bDoConnectionTimeouts);
    Tolva_CommandConsole::AddVar(L"Network.TimeoutMilliseconds", &m_uNetConnectionTimeOut, 0u, 0x7FFFFFFFu);
}

// Puts settings back to their defaults without closing anything. With a socket open, m_usPort
// stays, since it has to go on naming the port that socket is bound to. The initialise count and
// the machine table are not touched.
void Tolva_NetTransport::Test_Reset()
{
    m_uPasswordHash = 0;
    m_uServerSessionID = 0;
    m_usServerPort = 0;
    m_bPortSetExternally = false;
    if (!m_pxSocket)
        m_usPort = 0;
    m_bServerReportingOn = false;
    m_bDoConnectionTimeouts = true;
    m_uNetConnectionTimeOut = System::kuDefaultTimeOutMs;
    m_fTimeBetweenBandwidthCalculations = 5.0f;
    m_uForeignPacketsDropped = 0;
    UseFrameClock();
}

// ---------------------------------------------------------------------------
// Server and client

unsigned Tolva_NetTransport::DrawUnpredictable() const
{
    unsigned uValue = 0;
    while (uValue == 0)
    {
        if (!Tolva_CryptoRandom::Platform_Generate(&uValue, sizeof uValue))
        {
            // No cryptographic source: better a guessable value than none.
            Tolva_CommandConsole::Printf("Network: no secure random source; the session challenge is predictable");
            uValue = Tolva_Random::s_xSharedGenerator.Step() ^ Now();
        }
    }
    return uValue;
}

// The outgoing challenge moves to the second place and stays valid there for one more lifetime. A
// client that was given it just before the change can therefore still finish its handshake, while
// the one before it stops being accepted.
void Tolva_NetTransport::RotateChallenge(unsigned uNow)
{
    m_auServerChallenge[1] = m_auServerChallenge[0];
    m_auServerChallenge[0] = DrawUnpredictable();
    m_uServerChallengeTime = uNow + System::kuChallengeLifetimeMs;
}

// Installs a known pair in place of drawn ones and restarts the lifetime, so Update does not
// replace them before kuChallengeLifetimeMs has passed.
void Tolva_NetTransport::SetServerChallenges(unsigned uCurrent, unsigned uPrevious)
{
    m_auServerChallenge[0] = uCurrent;
    m_auServerChallenge[1] = uPrevious;
    m_uServerChallengeTime = Now() + System::kuChallengeLifetimeMs;
}

// Opens this machine for joining. False means only that there is no socket: the session id, the
// challenges and Platform_StartServer have been dealt with by then.
bool Tolva_NetTransport::StartServerAndHostSession(bool bInternet)
{
    // An id that is already set is kept, so starting the server again stays the same session.
    // ShutdownGameNetworking sets it to 0, and the next start draws a new one.
    if (m_uServerSessionID == 0)
        m_uServerSessionID = DrawUnpredictable();
    // Both places are drawn afresh, so the previous place does not go on accepting a challenge
    // from before this start.
    m_auServerChallenge[0] = DrawUnpredictable();
    m_auServerChallenge[1] = DrawUnpredictable();
    m_uServerChallengeTime = Now() + System::kuChallengeLifetimeMs;
    System::Platform_StartServer(bInternet);
    if (!m_pxSocket)
        return false;
    m_pxSocket->SetAcceptingRequests(true);
    if (!bInternet)
    {
        m_pxSocket->SetBroadcastEnabled(true);
        // A running lobby answers for its own sessions.
        if (!Tolva_Lobby_System::IsInitialised())
            m_bServerReportingOn = true;
    }
    return true;
}

// Stops new requests and LAN answers. Connections that already exist are not closed here, and the
// session id stays for a later start.
void Tolva_NetTransport::StopServer()
{
    System::Platform_StopServer();
    if (m_pxSocket)
        m_pxSocket->SetAcceptingRequests(false);
    m_bServerReportingOn = false;
}

// Only records the wish to connect: the connection itself is made by the next Update. If szAddress
// is null or cannot be read as an address, the address stored earlier stands.
void Tolva_NetTransport::StartClient(char const* szAddress)
{
    if (!m_pxSocket)
        return;
    unsigned uAddress = 0;
    unsigned short usPort = 0;
    if (szAddress && Tolva_NetworkUtilities::GetAddressFromString(szAddress, &uAddress, &usPort))
        m_xAddressToConnectTo = uAddress;
    m_eClientConnectionState = System::CLIENT_CONNECT_REQUESTED;
}

// Starts an outgoing connection. Without a socket, with a connection to that address and port
// already present, or when creation fails, the game is told at once that it is no longer waiting
// and is not connected. Otherwise the result comes later through Client_ClientConnected.
void Tolva_NetTransport::ConnectToHost(unsigned uAddress, unsigned short usPort)
{
    Tolva_NetConnection* pxConnection =
        m_pxSocket && !m_pxSocket->FindConnection(uAddress, usPort) ? m_pxSocket->CreateConnection(uAddress, usPort, 0, 0, true)
                                                                     : nullptr;
    if (!pxConnection || !pxConnection->IsOutgoing())
    {
        Tolva_Network::SetWaitingForConnection(false);
        Tolva_Network::SetConnectionOkay(false);
    }
}

// Only the hash of the text is kept. Null leaves the present password as it is and does not clear
// it.
void Tolva_NetTransport::SetPassword(char const* szText)
{
    if (szText)
        m_uPasswordHash = Tolva_GetHashID(szText);
}

// Lets a client show which challenge it is answering without sending the challenge back. The value
// is hashed in its wire form, so the layout of an unsigned in memory plays no part.
unsigned Tolva_NetTransport_System::GetChallengeHash(unsigned uChallenge)
{
    unsigned char aucBytes[4];
    Tolva_NetWire::Put32(aucBytes, uChallenge);
    return Tolva_GetHashID_Binary(aucBytes, sizeof aucBytes);
}

// A password hash of 0 means that no password is set, and then every proof passes. Otherwise the
// proof may be bound to the current or the previous challenge, for the same reason that
// RotateChallenge keeps both.
bool Tolva_NetTransport::IsPasswordProofValid(unsigned uProof) const
{
    return m_uPasswordHash == 0 || uProof == System::BindPasswordToChallenge(m_uPasswordHash, m_auServerChallenge[0]) ||
           uProof == System::BindPasswordToChallenge(m_uPasswordHash, m_auServerChallenge[1]);
}

bool Tolva_NetTransport::IsServerChallengeHash(unsigned uHash) const
{
    return uHash == System::GetChallengeHash(m_auServerChallenge[0]) || uHash == System::GetChallengeHash(m_auServerChallenge[1]);
}

// Hashes the 8 bytes of password hash and challenge together, so the same password gives a
// different proof for each challenge. Without a password the proof is 0 whatever the challenge is.
unsigned Tolva_NetTransport_System::BindPasswordToChallenge(unsigned uPasswordHash, unsigned uChallenge)
{
    if (uPasswordHash == 0)
        return 0;
    unsigned char aucBytes[8];
    Tolva_NetWire::Put32(aucBytes, uPasswordHash);
    Tolva_NetWire::Put32(aucBytes + 4, uChallenge);
    return Tolva_GetHashID_Binary(aucBytes, sizeof aucBytes);
}

// The fixed block plus the project's own extra bytes. Buffers passed to FillOutConnectData must
// have at least this size.
unsigned Tolva_NetTransport_System::GetSizeOfConnectData()
{
    return kuConnectDataBytes + Project_GetExtraConnectDataSize();
}

// Layout by offset: 0 version (16 bits), 2 number of joining players (16 bits), 4 password proof,
// 8 session id, 12 challenge hash, 16 player id, 56 size of the extra data, and the extra data
// itself from kuConnectDataBytes. ProcessMachineConnection reads offsets 2 and 16, so the two must
// change together.
void Tolva_NetTransport::FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge) const
{
    // Clears the fixed part only. The player id stays zero when there is no local one, and gaps
    // between the fields never carry old memory onto the network.
    std::memset(pucBuffer, 0, System::kuConnectDataBytes);
    Tolva_NetWire::Put16(pucBuffer, static_cast<uint16_t>(System::Project_GetVersionID()));
    Tolva_NetWire::Put16(pucBuffer + 2, 1);
    Tolva_NetWire::Put32(pucBuffer + 4, System::BindPasswordToChallenge(m_uPasswordHash, uChallenge));
    Tolva_NetWire::Put32(pucBuffer + 8, m_uServerSessionID);
    Tolva_NetWire::Put32(pucBuffer + 12, System::GetChallengeHash(uChallenge));
    if (Tolva_NetPlayerID const* pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
        std::memcpy(pucBuffer + 16, pxLocal->aucBytes, sizeof pxLocal->aucBytes);
    unsigned const uExtra = System::Project_GetExtraConnectDataSize();
    Tolva_NetWire::Put32(pucBuffer + 56, uExtra);
    if (uExtra)
        System::Project_FillOutExtraConnectData(pucBuffer + System::kuConnectDataBytes);
}

// With a positive delay the connection is marked to close later, otherwise it closes at once. A
// negative index, an unknown slot or a slot without a connection is ignored.
void Tolva_NetTransport::CloseConnection(int iMachine, float fDelay)
{
    Tolva_Network_MachineInfo* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    if (!pxSlot || !pxSlot->pxConnection)
        return;
    if (fDelay > 0.0f)
        pxSlot->pxConnection->SetClosed(fDelay);
    else
        pxSlot->pxConnection->Close(true, 1);
}

// ---------------------------------------------------------------------------
// Sending

unsigned short Tolva_NetTransport_System::ComputeChecksum(void const* pData, unsigned uSize, bool bForce)
{
    if (uSize > kuMaxChecksummedBytes && !bForce)
        return 0;
    unsigned const uHash = Tolva_GetHashID_Binary(pData, uSize);
    // Folds the upper half of the hash into the lower so that all 32 bits count. For example
    // 0x12345678 gives 0x5678 ^ 0x1234 = 0x444C.
    return static_cast<unsigned short>((uHash ^ (uHash >> 16)) & 0xFFFFu);
}

// Encodes a message into the shared buffer and returns the bytes used, or 0 when it cannot be
// sent. The buffer holds one message at a time, so it must be sent before the next call overwrites
// it.
unsigned Tolva_NetTransport_System::SetTempGlobalBufferFromTolvaMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_NetTransport_Local;
    if (!pxMessage || pxMessage->uDataSize > kuMaxPayloadBytes || (pxMessage->uDataSize && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_CommandConsole::Printf("Network: message %u with %u payload bytes is too large to send", pxMessage->usMsgID,
                                         pxMessage->uDataSize);
        return 0;
    }
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = pxMessage->usMsgID;
    xHeader.usEntityClassification = pxMessage->usEntityClassification;
    xHeader.uTargetGuid = pxMessage->uTargetGuid;
    xHeader.uEntityGuid = pxMessage->uEntityGuid;
    xHeader.fTime = pxMessage->fTime;
    // The payload size and the guaranteed bit share one field. The mask keeps the size from
    // spilling into the flag.
    xHeader.uSizeAndFlags = (pxMessage->uDataSize & Tolva_MessageHeader::kuSizeMask) |
                            (pxMessage->bGuaranteed ? Tolva_MessageHeader::kuGuaranteedBit : 0u);
    xHeader.ToBytes(g_aucGlobalBuffer);
    if (pxMessage->uDataSize)
        std::memcpy(g_aucGlobalBuffer + Tolva_MessageHeader::kuBytes, pxMessage->pData, pxMessage->uDataSize);
    return Tolva_MessageHeader::kuBytes + pxMessage->uDataSize;
}

// Sends the first uSize bytes of the shared buffer, so it must directly follow the encoding call
// that returned uSize. A size of 0, the mark of a refused message, sends nothing, which is why the
// callers need not check for it.
void Tolva_NetTransport::SendOnMachine(unsigned uMachine, bool bSequenced, unsigned uSize)
{
    Tolva_Network_MachineInfo* pxSlot = GetMachineInfoFromIndex(uMachine);
    if (pxSlot && pxSlot->pxConnection && uSize)
        pxSlot->pxConnection->Send(Tolva_NetTransport_Local::g_aucGlobalBuffer, uSize, bSequenced);
}

void Tolva_NetTransport::SendMessageToServer(Tolva_Message const* pxMessage)
{
    if (!m_pxMachineInfo)
        return;
    SendOnMachine(0, pxMessage && pxMessage->bGuaranteed, System::SetTempGlobalBufferFromTolvaMessage(pxMessage));
}

// iMachine is the slot index. A null message is tolerated: the guaranteed test yields false and
// the encoder returns 0.
void Tolva_NetTransport::SendMessageToClient(int iMachine, Tolva_Message const* pxMessage)
{
    if (!m_pxMachineInfo || iMachine < 0)
        return;
    SendOnMachine(static_cast<unsigned>(iMachine), pxMessage && pxMessage->bGuaranteed,
                  System::SetTempGlobalBufferFromTolvaMessage(pxMessage));
}

void Tolva_NetTransport::SendMessageToAllClients(Tolva_Message const* pxMessage)
{
    if (!m_pxMachineInfo)
        return;
    // Encoded once and sent from the same bytes to each slot in turn, and slots without a
    // connection are passed over. Nothing in this loop may encode another message, as that would
    // replace the one being sent.
    unsigned const uSize = System::SetTempGlobalBufferFromTolvaMessage(pxMessage);
    for (unsigned u = 0; u < m_uMaxNumberOfMachines; ++u)
        SendOnMachine(u, pxMessage && pxMessage->bGuaranteed, uSize);
}

// Uses this transport's own port as the destination port, so it reaches a machine that is bound to
// the same number.
bool Tolva_NetTransport_System::SendMessageToAddress(void const* pData, unsigned uSize, unsigned uAddress, unsigned char ucFlag)
{
    return Engine().SendMessageToAddressAndPort(pData, uSize, uAddress, Engine().GetPort(), ucFlag);
}

// Sends data outside any connection, with a 4-byte header in front: 16 bits of 0, which mark it as
// the transport's own, and the 16-bit checksum of the data. HandleMessage checks both at the other
// end. For 20 bytes of data the packet is 24 bytes long.
bool Tolva_NetTransport::SendMessageToAddressAndPort(void const* pData, unsigned uSize, unsigned uAddress,
                                                            unsigned short usPort, unsigned char ucFlag)
{
    if (!m_pxSocket || !pData || uSize > System::kuMaxPayloadBytes + Tolva_MessageHeader::kuBytes)
        return false;
    unsigned char* pucPacket = static_cast<unsigned char*>(std::malloc(uSize + 4));
    if (!pucPacket)
        return false;
    Tolva_NetWire::Put16(pucPacket, 0);
    Tolva_NetWire::Put16(pucPacket + 2, System::ComputeChecksum(pData, uSize, false));
    std::memcpy(pucPacket + 4, pData, uSize);
    bool const bSent = m_pxSocket->Send(uAddress, usPort, pucPacket, uSize + 4, ucFlag);
    std::free(pucPacket);
    // Bytes sent this way belong to no machine's connection, so they are counted apart, headers
    // included. UpdateBandwidthStats adds them to the machines' own counts.
    m_uDirectSendBytes += uSize + 4 + GetPacketHeaderSize();
    return bSent;
}

// ---------------------------------------------------------------------------
// Events from the socket layer

void Tolva_NetTransport::ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData,
                                                         unsigned uLatency, unsigned char const* pucExtraData)
{
    if (!pxConnection || !pucConnectData)
        return;
    unsigned const uJoining = Tolva_NetWire::Get16(pucConnectData + 2);
    int const iMachine = Tolva_Network::AddMachineToGame(uJoining);
    Tolva_Network_MachineInfo* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    if (!pxSlot)
    {
        Tolva_CommandConsole::Printf("Network: no machine slot for a joining machine; its connection is closed");
        // The game accepted the machine but the table has no slot for that index, so the game's
        // entry is taken back before the connection closes. Otherwise the machine would go on
        // counting against the limit.
        if (iMachine >= 0)
            Tolva_Network::RemoveMachineFromGame(iMachine);
        pxConnection->Close(true, 1);
        return;
    }
    // The slot may still hold the figures of the machine that used it before. Clearing comes
    // first, since it would also wipe the handle and the latency set next. The handshake's latency
    // serves as a first value until pings bring real samples.
    pxSlot->ClearConnection();
    pxSlot->SetConnectionHandle(pxConnection);
    pxSlot->SetAllLatencies(uLatency);
    Tolva_NetPlayerID xPlayer;
    std::memcpy(xPlayer.aucBytes, pucConnectData + 16, sizeof xPlayer.aucBytes);
    bool const bLobby = Tolva_Lobby_System::IsInitialised();
    for (unsigned u = 0; u < uJoining; ++u)
    {
        // A lobby whose host left goes on with the guids its players had. The
        // connect data names one player: only the first of a machine's
        // players can take its guid back, and never one a player holds.
        unsigned uGuid = u == 0 && Tolva_Lobby_System::IsMigratingGame() ? Tolva_Lobby_System::GetPlayerGuid(xPlayer) : 999u;
        // 999 stands for no guid to take back. It also comes here when the old guid is already
        // held by a connected player, and a new one is made in both cases.
        if (uGuid == 999u || Tolva_Network::IsPlayerConnected(uGuid, true))
            uGuid = Tolva_Network::GetNewClientGuid(static_cast<unsigned>(iMachine));
        // The player is added before the guid message is sent, because that message is addressed
        // to the player by this very guid.
        Tolva_Network::AddPlayerToMachine(uGuid, static_cast<unsigned>(iMachine));
        unsigned char aucGuid[4];
        Tolva_NetWire::Put32(aucGuid, uGuid);
        if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Network::kusMsgClientGuids, 4, 0, nullptr))
        {
            std::memcpy(pxMessage->pData, aucGuid, 4);
            pxMessage->uTargetGuid = TOLVA_MSGTARGET_PLAYER_CLIENT;
            pxMessage->uEntityGuid = uGuid;
            pxMessage->bGuaranteed = true;
            Tolva_Network::Send(pxMessage, true, true);
        }
        System::Project_ProcessConnection(pxConnection->GetAddress(), pxConnection->GetPort(), uGuid, pucExtraData);
        if (bLobby && u == 0)
            Tolva_Lobby_System::SetPlayerGuid(xPlayer, uGuid);
    }
}

// Ignores a connection that never got a slot, such as one refused in ProcessMachineConnection.
void Tolva_NetTransport::Server_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    Tolva_Network_MachineInfo* pxSlot = GetMachineInfo(pxConnection);
    int const iMachine = GetMachineIndexFromInfo(pxSlot);
    if (!pxSlot || iMachine < 0)
        return;
    // The players are looked up through the machine, so they must be reported before
    // RemoveMachineFromGame takes the machine away. The slot is cleared last.
    for (unsigned u = 0; u < Tolva_Network::GetNumPlayersOnMachine(iMachine); ++u)
        System::Project_ProcessDisconnection(Tolva_Network::GetPlayerOnMachine(iMachine, u));
    Tolva_Network::RemoveMachineFromGame(iMachine);
    pxSlot->ClearConnection();
}

// Ends the client's connection attempt, where a uResult of 0 means success. The server becomes
// slot 0, which is where SendMessageToServer, GetLatency and the check on latency lists look for
// it.
void Tolva_NetTransport::Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData,
                                                       unsigned uSize)
{
    Tolva_Network::SetWaitingForConnection(false);
    if (uResult == 0)
    {
        Tolva_Network::SetConnectionOkay(true);
        if (m_pxMachineInfo)
        {
            m_pxMachineInfo[0].ClearConnection();
            m_pxMachineInfo[0].SetConnectionHandle(pxConnection);
            m_pxMachineInfo[0].SetAllLatencies(0);
        }
        m_eClientConnectionState = System::CLIENT_CONNECTED;
    }
    else
    {
        // A refusal may carry its reason as exactly 4 bytes in wire form. With no data or any
        // other size the reason is 10.
        Tolva_Network::SetReasonForDisconnection(
            pData && uSize == 4 ? Tolva_NetWire::Get32(static_cast<unsigned char const*>(pData)) : 10u);
        m_eClientConnectionState = System::CLIENT_IDLE;
    }
    System::Platform_Client_ClientConnected();
}

void Tolva_NetTransport::Client_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    // Slot 0 is left alone when it holds some other connection, so the late end of an old attempt
    // does not wipe the current one.
    if (m_pxMachineInfo && (m_pxMachineInfo[0].pxConnection == pxConnection || !m_pxMachineInfo[0].pxConnection))
        m_pxMachineInfo[0].ClearConnection();
    // The first reason wins: one recorded earlier is not replaced by what the closing connection
    // says. The close reason is translated into the game's own numbers, so 6 becomes 2 and 12
    // becomes 1, while a close reason of 0 stays 0.
    if (Tolva_Network::GetReasonForDisconnection() == 0 && pxConnection)
    {
        unsigned const uClose = pxConnection->GetCloseReason();
        unsigned uReason = 0;
        if (uClose == 1 || uClose == 6)
            uReason = 2;
        else if (uClose == 2)
            uReason = 11;
        else if (uClose == 3 || uClose == 4 || uClose == 5 || uClose == 7)
            uReason = 12;
        else if (uClose == 8)
            uReason = 10;
        else if (uClose == 9)
            uReason = 5;
        else if (uClose > 9)
            uReason = 1;
        Tolva_Network::SetReasonForDisconnection(uReason);
    }
    m_eClientConnectionState = System::CLIENT_IDLE;
    Tolva_Network::SetConnectionOkay(false);
    Tolva_Network::SetWaitingForConnection(false);
    System::Platform_Client_ClientDisconnected();
}

bool Tolva_NetTransport::HasRoomForMachine() const
{
    return Tolva_Network::GetNumberOfMachines() < Tolva_Network::GetMachineLimit();
}

// Counts the joining players as well: with 6 of 8 places taken, 2 more fit (8 <= 8) but 3 do not.
bool Tolva_NetTransport::HasRoomForPlayers(unsigned uJoining) const
{
    return Tolva_Network::GetNumberOfPlayers() + uJoining <= Tolva_Network::GetMaxNumberOfPlayers();
}

void Tolva_NetTransport::ReceiveEngineMessage(Tolva_NetConnection const& rxFrom, Tolva_MessageHeader const& rxHeader, void const* pData,
                                              unsigned uSize, bool bSequenced)
{
    // Until the game is ready only the reliable stream and the client guids get through.
    if (!Tolva_Network::IsReadyForMessages() && !bSequenced && rxHeader.usMsgID != Tolva_Network::kusMsgClientGuids)
        return;
    // A connection without a slot yields a null info and so the index -1. Its message is still
    // queued, marked as from an unknown machine.
    int const iMachine = GetMachineIndexFromInfo(GetMachineInfo(&rxFrom));
    Tolva_Network::AddMessageToQueue(&rxHeader, pData, uSize, bSequenced,
                                     iMachine >= 0 ? static_cast<short>(iMachine) : Tolva_Message::kiUnknownMachine);
}

// Only this transport's own socket is put aside. An error on any other socket changes nothing but
// the game's connection flags.
void Tolva_NetTransport::SocketError(Tolva_NetSocket* pxSocket, int)
{
    if (pxSocket == m_pxSocket)
    {
        // Called from the socket's own receive loop: it is destroyed after that loop returns.
        DestroyFailedSocket();
        m_pxFailedSocket = pxSocket;
        m_pxSocket = nullptr;
    }
    if (Tolva_Network::IsExternalNetworkActive())
    {
        Tolva_Network::SetConnectionOkay(false);
        Tolva_Network::SetWaitingForConnection(false);
    }
}

// The pointer is cleared before the socket is destroyed, so a nested call finds nothing left to
// destroy a second time.
void Tolva_NetTransport::DestroyFailedSocket()
{
    Tolva_NetSocket* const pxSocket = m_pxFailedSocket;
    m_pxFailedSocket = nullptr;
    Tolva_NetSocket::Destroy(pxSocket);
}

// Takes packets that belong to no connection. The checks run in order: minimum size, checksum,
// latency list, then the platform hook. Whatever the hook does not recognise, shown by its
// returning 0, is counted as foreign.
void Tolva_NetTransport::HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    if (!pData || uSize < Tolva_NetPacket::kuHeaderBytes)
        return;
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    // Only packets whose first 16 bits are 0 carry a checksum at offset 2, as written by
    // SendMessageToAddressAndPort. Others go on to the type test without one.
    if (Tolva_NetWire::Get16(pucData) == 0 &&
        Tolva_NetWire::Get16(pucData + 2) != System::ComputePacketChecksum(pucData, uSize))
    {
        DropForeignPacket(uAddress, usPort, uSize, true);
        return;
    }
    if (Tolva_NetWire::Get16(pucData + 4) == Tolva_NetPacket::kusLatencyList)
    {
        if (uSize < 8)
        {
            Tolva_CommandConsole::Printf("Network: latency list of %u bytes is too short; dropped", uSize);
            return;
        }
        // Only the server this machine is connected to sends latency lists.
        Tolva_NetConnection const* pxServer = m_pxMachineInfo ? m_pxMachineInfo[0].pxConnection : nullptr;
        if (!pxServer || pxServer->GetAddress() != uAddress || pxServer->GetPort() != usPort)
        {
            Tolva_CommandConsole::Printf("Network: latency list from %u.%u.%u.%u:%u, not from the server; dropped", uAddress >> 24,
                                         (uAddress >> 16) & 0xFFu, (uAddress >> 8) & 0xFFu, uAddress & 0xFFu,
                                         static_cast<unsigned>(usPort));
            return;
        }
        // The entries start at offset 8, behind the packet header and the type field. The size
        // test above keeps this subtraction from wrapping.
        System::HandleClientLatencies(pucData + 8, uSize - 8);
        return;
    }
    if (System::Platform_HandleMessage(uAddress, usPort, pData, uSize) == 0)
        DropForeignPacket(uAddress, usPort, uSize, false);
}

void Tolva_NetTransport::DropForeignPacket(unsigned uAddress, unsigned short usPort, unsigned uSize, bool bDamaged)
{
    ++m_uForeignPacketsDropped;
    // A line for the first and then one at each tenfold count: strays on the
    // local network, or a flood of them, cannot fill the console.
    unsigned uMark = 1;
    // Finds the first power of ten that is not below the count: a count of 250 runs 1, 10, 100,
    // 1000 and prints nothing, while 100 stops at 100 and prints. The second condition stops at
    // 1000000000, because another multiplication would overflow 32 bits.
    while (uMark < m_uForeignPacketsDropped && uMark <= 0xFFFFFFFFu / 10u)
        uMark *= 10u;
    if (uMark != m_uForeignPacketsDropped)
        return;
    Tolva_CommandConsole::Printf("Network: %s packet of %u bytes from %u.%u.%u.%u:%u dropped (%u so far)",
                                 bDamaged ? "damaged" : "foreign", uSize, uAddress >> 24, (uAddress >> 16) & 0xFFu,
                                 (uAddress >> 8) & 0xFFu, uAddress & 0xFFu, static_cast<unsigned>(usPort),
                                 m_uForeignPacketsDropped);
}

// Reads entries of 8 bytes: the player guid in 4, the latency in 2, and 2 unused. An incomplete
// entry at the end is ignored, so 20 bytes give two entries. The server passes its own freshly
// built list through here as well.
void Tolva_NetTransport_System::HandleClientLatencies(unsigned char const* pucData, unsigned uSize)
{
    for (unsigned uOffset = 0; uOffset + 8 <= uSize; uOffset += 8)
        Tolva_Lobby_System::SetPlayerLatencyByGuid(Tolva_NetWire::Get32(pucData + uOffset),
                                                   Tolva_NetWire::Get16(pucData + uOffset + 4));
}

// A connection without a slot, for example one still in its handshake, has nowhere to keep the
// sample, and it is dropped.
void Tolva_NetTransport::PingCallback(Tolva_NetConnection* pxConnection, unsigned uLatency)
{
    if (Tolva_Network_MachineInfo* pxSlot = GetMachineInfo(pxConnection))
        pxSlot->AddLatencySample(uLatency);
}

void Tolva_NetTransport::ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    System::Platform_ProcessEnumHostsRequest(uAddress, usPort, pData, uSize);
}

void Tolva_NetTransport::ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    System::Platform_ProcessEnumHostsResponse(uAddress, usPort, pData, uSize);
}

// ---------------------------------------------------------------------------
// Frame steps

void Tolva_NetTransport::Update()
{
    unsigned const uNow = Now();
    if (IsHosting())
    {
        // The signed difference survives the wrap of the clock. With the deadline at 0x10 and the
        // time at 0xFFFFFFF0 it is -32, so the challenge still has 32 ms to live, where a plain
        // comparison would call it expired.
        if (static_cast<int>(uNow - m_uServerChallengeTime) >= 0)
            RotateChallenge(uNow);
        SendLatencies(uNow);
    }
    for (unsigned u = 0; m_pxMachineInfo && u < m_uMaxNumberOfMachines; ++u)
    {
        Tolva_Network_MachineInfo& rxSlot = m_pxMachineInfo[u];
        // Unsigned subtraction gives the right interval across a wrap: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (rxSlot.pxConnection && uNow - rxSlot.uLastPingTime > System::kuPingIntervalMs)
        {
            rxSlot.pxConnection->Ping();
            rxSlot.uLastPingTime = uNow;
        }
    }
    if (m_eClientConnectionState == System::CLIENT_CONNECT_REQUESTED)
    {
        ConnectToHost(m_xAddressToConnectTo, m_usServerPort);
        // Leaves the requested state, so the next frame does not start the connection again.
        m_eClientConnectionState = System::CLIENT_CONNECTING;
    }
    UpdateSocket();
    System::Platform_Update();
    System::PlatformProject_UpdateInternetSession();
    if (m_pxMachineInfo)
        UpdateBandwidthStats();
}

// Runs the socket and then frees one that failed while running. The order matters: SocketError is
// raised inside the socket's own loop, and only after that loop has returned may the object be
// destroyed.
void Tolva_NetTransport::UpdateSocket()
{
    if (m_pxSocket)
        m_pxSocket->Update();
    DestroyFailedSocket();
}

// Builds the list of all players' latencies, applies it to the local lobby and sends it to one
// client. Clients read it in HandleMessage.
void Tolva_NetTransport::SendLatencies(unsigned uNow)
{
    if (!m_pxMachineInfo || !m_pxLatencyDataScratch)
        return;
    unsigned const uMachines = Tolva_Network::GetNumberOfMachines();
    // Machine 0 is the host, so n machines mean n - 1 clients. Dividing the interval by them and
    // serving one per turn gives each client a list about once per kuLatencyIntervalMs. With 5
    // machines a turn comes after a quarter of the interval.
    unsigned const uInterval = System::kuLatencyIntervalMs / (uMachines > 2 ? uMachines - 1 : 1);
    unsigned const uPlayers = Tolva_Network::GetNumberOfPlayers();
    // The scratch buffer was sized for the maximum number of players, so a larger count must not
    // reach the loop below.
    if (uNow - m_uLastLatencySendTime < uInterval || uPlayers == 0 || uPlayers > Tolva_Network::GetMaxNumberOfPlayers())
        return;
    for (unsigned u = 0; u < uPlayers; ++u)
    {
        unsigned const uGuid = Tolva_Network::GetPlayerGuid(u);
        int const iMachine = Tolva_Network::GetMachineForPlayer(uGuid, false);
        // Players on the host, machine 0, and players without a machine get a latency of 0.
        Tolva_Network_MachineInfo const* pxSlot = iMachine > 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
        unsigned char* pucEntry = m_pxLatencyDataScratch + 8 * u;
        Tolva_NetWire::Put32(pucEntry, uGuid);
        Tolva_NetWire::Put16(pucEntry + 4, static_cast<uint16_t>(pxSlot ? pxSlot->uLatency : 0));
        Tolva_NetWire::Put16(pucEntry + 6, 0);
    }
    System::HandleClientLatencies(m_pxLatencyDataScratch, uPlayers * 8);
    if (uMachines > 1)
    {
        // One client machine per turn, after the one served last.
        for (unsigned uStep = 1; uStep <= m_uMaxNumberOfMachines; ++uStep)
        {
            // Starts behind the slot served last and wraps round. With 4 slots and slot 2 served
            // last the order is 3, 0, 1, 2. The last step comes back to that same slot, so a lone
            // client is served on every turn.
            unsigned const uMachine = (m_uLastLatencySendMachine + uStep) % m_uMaxNumberOfMachines;
            if (uMachine == 0 || !m_pxMachineInfo[uMachine].pxConnection)
                continue;
            // Cuts the list to whole entries: a limit of 100 bytes would give 96, which is 12
            // players. Players beyond that are left out of the packet.
            unsigned const uBytes = uPlayers * 8 > Tolva_NetConnection::kuMaxSimpleBody ? Tolva_NetConnection::kuMaxSimpleBody / 8 * 8
                                                                                       : uPlayers * 8;
            m_pxMachineInfo[uMachine].pxConnection->SendSimple(Tolva_NetPacket::kusLatencyList, false, m_pxLatencyDataScratch,
                                                               uBytes);
            m_uLastLatencySendMachine = uMachine;
            break;
        }
    }
    // Set even when no client had a connection, so the next list still waits for a full interval.
    m_uLastLatencySendTime = uNow;
}

void Tolva_NetTransport::UpdateBandwidthStats()
{
    float const fNow = NowSeconds();
    float fElapsed = fNow - m_fTimeOfLastBandwidthCalculation;
    // The clock has gone backwards, as when it is switched or restarted. The interval is taken as
    // just over, which sets a new starting time instead of waiting for the clock to catch up.
    if (fElapsed < 0.0f)
        fElapsed = m_fTimeBetweenBandwidthCalculations;
    if (fElapsed < m_fTimeBetweenBandwidthCalculations || fElapsed <= 0.0f)
        return;
    // Summed in 64 bits, because the 32-bit counts of many machines could overflow together.
    unsigned long long ullSent = m_uDirectSendBytes, ullReceived = m_uDirectReceiveBytes, ullReliable = 0;
    for (unsigned u = 0; u < m_uMaxNumberOfMachines; ++u)
    {
        if (!m_pxMachineInfo[u].pxConnection)
            continue;
        unsigned uSent = 0, uReceived = 0, uReliable = 0;
        // Reading also resets the slot's counters, so this must run once per interval and nothing
        // else may take the figures in between. The direct counters are zeroed below for the same
        // reason.
        m_pxMachineInfo[u].GetAndClearBytes(fNow, uSent, uReceived, uReliable);
        ullSent += uSent;
        ullReceived += uReceived;
        ullReliable += uReliable;
    }
    m_uDirectSendBytes = m_uDirectReceiveBytes = 0;
    // The average over the time really passed, not over the nominal interval: 12000 bytes in 6
    // seconds give 2000 per second, even with the interval set to 5.
    m_uSendBPS = static_cast<unsigned>(static_cast<float>(ullSent) / fElapsed);
    m_uReceiveBPS = static_cast<unsigned>(static_cast<float>(ullReceived) / fElapsed);
    m_uReliableSendMsgsPerSec = static_cast<unsigned>(static_cast<float>(ullReliable) / fElapsed);
    m_uPeakSendBPS = m_uSendBPS > m_uPeakSendBPS ? m_uSendBPS : m_uPeakSendBPS;
    m_uPeakReceiveBPS = m_uReceiveBPS > m_uPeakReceiveBPS ? m_uReceiveBPS : m_uPeakReceiveBPS;
    m_uPeakReliableSendMsgsPerSec =
        m_uReliableSendMsgsPerSec > m_uPeakReliableSendMsgsPerSec ? m_uReliableSendMsgsPerSec : m_uPeakReliableSendMsgsPerSec;
    m_fTimeOfLastBandwidthCalculation = fNow;
}

// ---------------------------------------------------------------------------
// Queries

Tolva_Network_MachineInfo* Tolva_NetTransport::GetMachineInfo(Tolva_NetConnection const* pxConnection) const
{
    if (!pxConnection || !m_pxMachineInfo)
        return nullptr;
    for (unsigned u = 0; u < m_uMaxNumberOfMachines; ++u)
        if (m_pxMachineInfo[u].pxConnection == pxConnection)
            return &m_pxMachineInfo[u];
    return nullptr;
}

Tolva_Network_MachineInfo* Tolva_NetTransport::GetMachineInfoFromIndex(unsigned uIndex) const
{
    return m_pxMachineInfo && uIndex < m_uMaxNumberOfMachines ? &m_pxMachineInfo[uIndex] : nullptr;
}

// The inverse of GetMachineInfoFromIndex. Returns -1 for null or for a pointer outside the current
// table, so callers can pass on the result of GetMachineInfo unchecked.
int Tolva_NetTransport::GetMachineIndexFromInfo(Tolva_Network_MachineInfo const* pxInfo) const
{
    if (!pxInfo || !m_pxMachineInfo || pxInfo < m_pxMachineInfo || pxInfo >= m_pxMachineInfo + m_uMaxNumberOfMachines)
        return -1;
    return static_cast<int>(pxInfo - m_pxMachineInfo);
}

// Latency to the server, held in slot 0. The unknown value is returned while there is no
// connection, so the result must not be taken for a measured time unchecked.
unsigned Tolva_NetTransport::GetLatency() const
{
    if (!m_pxMachineInfo || !m_pxMachineInfo[0].pxConnection)
        return Tolva_Network_MachineInfo::kuUnknownLatency;
    return m_pxMachineInfo[0].uLatency;
}

float Tolva_NetTransport::GetLatencyForMachine(int iMachine) const
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return static_cast<float>(pxSlot ? pxSlot->uLatency : Tolva_Network_MachineInfo::kuUnknownLatency);
}

float Tolva_NetTransport::GetPacketLossPercent() const
{
    if (!m_pxMachineInfo || !m_pxMachineInfo[0].pxConnection)
        return 0.0f;
    return m_pxMachineInfo[0].GetPacketLossPercent();
}

float Tolva_NetTransport::GetPacketLossPercentForMachine(int iMachine) const
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return pxSlot ? pxSlot->GetPacketLossPercent() : 0.0f;
}

// With one slot this is the idle time of slot 0. With more it is the smallest among the connected
// clients, so it tells how long nothing at all has been heard: 300, 50 and 900 give 50. The result
// is 0 without a table or a connected client.
unsigned Tolva_NetTransport::GetIdleTime() const
{
    if (!m_pxMachineInfo)
        return 0;
    if (m_uMaxNumberOfMachines == 1)
        return m_pxMachineInfo[0].GetIdleTime();
    bool bAny = false;
    unsigned uSmallest = 0;
    for (unsigned u = 1; u < m_uMaxNumberOfMachines; ++u)
    {
        if (!m_pxMachineInfo[u].pxConnection)
            continue;
        unsigned const uIdle = m_pxMachineInfo[u].GetIdleTime();
        // The flag is needed because uSmallest starts at 0, and no idle time would ever be
        // smaller.
        if (!bAny || uIdle < uSmallest)
            uSmallest = uIdle;
        bAny = true;
    }
    return uSmallest;
}

unsigned Tolva_NetTransport::GetIdleTimeForMachine(int iMachine) const
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return pxSlot ? pxSlot->GetIdleTime() : 0;
}

// Says whether more may be sent to a machine now. A machine without a connection counts as having
// room, so that nobody waits for a buffer that will never drain.
bool Tolva_NetTransport::HasRoomInOutgoingBuffer(int iMachine)
{
    Tolva_Network_MachineInfo* const pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    if (!pxSlot || !pxSlot->pxConnection)
        return true;
    // Half full is the limit, which leaves the other half of the retry buffer for messages that
    // are sent without asking.
    if (pxSlot->pxConnection->GetRetryBuffer().GetBufferUsage() >= 0.5f)
        return false;
    // Only what can wait asks (a joining machine's create messages): on a
    // link whose acknowledgements come back at once the retry buffer alone
    // would let all of it go within a second or two, over the link's rate.
    return pxSlot->HasRoomInPace(Now());
}

bool Tolva_NetTransport_System::GetOutgoingBufferState(unsigned uPlayerGuid)
{
    return Engine().HasRoomInOutgoingBuffer(Tolva_Network::GetMachineForPlayer(uPlayerGuid, false));
}

// Gives the averages of the last finished interval. They stand still between two calculations and
// are 0 until the first one after Initialise.
void Tolva_NetTransport::GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive) const
{
    ruSend = m_uSendBPS;
    ruReceive = m_uReceiveBPS;
}

void Tolva_NetTransport::GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive) const
{
    ruSend = m_uPeakSendBPS;
    ruReceive = m_uPeakReceiveBPS;
}

// Starts the peaks again from zero and also clears the packet loss of slot 0, the one
// GetPacketLossPercent reports. The current rates stay.
void Tolva_NetTransport::ResetNetworkBandwidthStats()
{
    m_uPeakSendBPS = m_uPeakReceiveBPS = m_uPeakReliableSendMsgsPerSec = 0;
    if (m_pxMachineInfo)
        m_pxMachineInfo[0].ResetPacketLossStats();
}

void Tolva_NetTransport::SetTimeBetweenBandwidthCalculations(float fSeconds)
{
    // Zero and negative values are ignored and the earlier interval stays in force.
    if (fSeconds > 0.0f)
        m_fTimeBetweenBandwidthCalculations = fSeconds;
}

// Until the game is ready only the client guids message is let in, and the project is not asked. A
// client needs that message to learn who it is.
bool Tolva_NetTransport_System::ShouldAddMessageToQueue(unsigned short usMessageID)
{
    if (Tolva_Network::IsReadyForMessages())
        return Project_ShouldAddMessageToQueue(usMessageID);
    return usMessageID == Tolva_Network::kusMsgClientGuids;
}

// ---------------------------------------------------------------------------
// LAN sessions

namespace Tolva_NetTransport_Local
{
namespace
{
// Copies a stored session into the form the session system takes. The data blocks are passed as
// pointers and not duplicated, so xOut is good only while xSession exists unchanged.
void Describe(Tolva_Network_Session const& xSession, Tolva_Network_SessionInfo& xOut)
{
    xOut.uAddress = xSession.m_uAddress;
    xOut.uPort = xSession.m_uPort;
    for (unsigned u = 0; u < 4; ++u)
        xOut.aucCounts[u] = static_cast<unsigned char>(xSession.m_auCounts[u]);
    std::memcpy(xOut.awcNames, xSession.m_awcNames, sizeof xOut.awcNames);
    for (unsigned u = 0; u < 3; ++u)
        xOut.auValues[u] = xSession.m_auValues[u];
    for (unsigned u = 0; u < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++u)
    {
        xOut.apData[u] = xSession.m_apData[u];
        xOut.auDataSizes[u] = xSession.m_auDataSizes[u];
    }
    xOut.bFlag = xSession.m_bFlag;
    xOut.uLobbyGameState = xSession.m_uLobbyGameState;
}
} // namespace
} // namespace Tolva_NetTransport_Local

// Relies on the list being packed: the active sessions fill the first m_uNumberOfActiveSessions
// entries and the rest are null. The array itself stays and can be filled again.
void Tolva_NetTransport::DeleteLANSessions()
{
    if (!m_ppxSessionsStorage)
        return;
    for (unsigned u = 0; u < m_uNumberOfActiveSessions; ++u)
    {
        delete m_ppxSessionsStorage[u];
        m_ppxSessionsStorage[u] = nullptr;
    }
    m_uNumberOfActiveSessions = 0;
}

// Begins a search for sessions with an empty list. A LAN search needs the socket with broadcasting
// enabled and fails without one, before the old list is touched. An internet search goes on
// without a socket.
bool Tolva_NetTransport::StartSessionManager(bool bInternet)
{
    if (!bInternet)
    {
        if (!m_pxSocket)
            return false;
        m_pxSocket->SetBroadcastEnabled(true);
    }
    StopSessionManager();
    // The trailing parentheses set all entries to null. The array must exist before the broadcast
    // goes out, since StoreLANSession refuses answers without it.
    m_ppxSessionsStorage = new (std::nothrow) Tolva_Network_Session*[System::kuMaxLANSessions]();
    if (!m_ppxSessionsStorage)
        return false;
    System::Platform_SendEnumHostsBroadcast();
    return true;
}

// The sessions go before the array that holds the only pointers to them. Calling this with no
// search running does nothing harmful, and the destructor and StartSessionManager both rely on
// that.
void Tolva_NetTransport::StopSessionManager()
{
    DeleteLANSessions();
    delete[] m_ppxSessionsStorage;
    m_ppxSessionsStorage = nullptr;
}

// Adds a session or refreshes a known one, where address and port together identify it. The time
// must come from Tolva_Timers::GetLocalUnscaledTime, the clock UpdateLANSessions compares it with.
bool Tolva_NetTransport::StoreLANSession(Tolva_Network_SessionInfo const& xInfo, float fTimeReceived)
{
    if (!m_ppxSessionsStorage)
        return false;
    unsigned uSlot = 0;
    while (uSlot < m_uNumberOfActiveSessions &&
           !(m_ppxSessionsStorage[uSlot]->m_uAddress == xInfo.uAddress && m_ppxSessionsStorage[uSlot]->m_uPort == xInfo.uPort))
        ++uSlot;
    if (uSlot == m_uNumberOfActiveSessions)
    {
        // A full list refuses only new sessions. One already listed was found above and is still
        // refreshed.
        if (m_uNumberOfActiveSessions >= System::kuMaxLANSessions)
            return false;
        m_ppxSessionsStorage[uSlot] = new (std::nothrow) Tolva_Network_Session();
        if (!m_ppxSessionsStorage[uSlot])
            return false;
        ++m_uNumberOfActiveSessions;
    }
    if (!m_ppxSessionsStorage[uSlot]->Set(xInfo))
    {
        // Not kept: the last session takes the slot.
        delete m_ppxSessionsStorage[uSlot];
        // With sessions A, B, C and a failure on A, C moves to entry 0 together with its time and
        // the count falls to 2. If the failed one is itself the last, it is copied onto itself and
        // then set to null. A known session whose refresh fails is dropped the same way.
        m_ppxSessionsStorage[uSlot] = m_ppxSessionsStorage[--m_uNumberOfActiveSessions];
        m_afSessionTimes[uSlot] = m_afSessionTimes[m_uNumberOfActiveSessions];
        m_ppxSessionsStorage[m_uNumberOfActiveSessions] = nullptr;
        return false;
    }
    m_afSessionTimes[uSlot] = fTimeReceived;
    return true;
}

// Asks for hosts again when the interval is over, drops sessions not heard from within their
// lifetime and publishes the rest to the session system under the same indices.
void Tolva_NetTransport::UpdateLANSessions()
{
    if (m_uInitialiseCount == 0 || !Tolva_Network_Session_System::GetSession(0))
        return;
    float const fNow = Tolva_Timers::GetLocalUnscaledTime();
    if (fNow - m_fLastSessionRequestBroadcastTime > System::kfLANBroadcastInterval)
        System::Platform_SendEnumHostsBroadcast();
    if (!m_ppxSessionsStorage)
        return;
    unsigned u = 0;
    while (u < m_uNumberOfActiveSessions)
    {
        if (fNow - m_afSessionTimes[u] > System::kfLANSessionLifetime)
        {
            delete m_ppxSessionsStorage[u];
            unsigned const uLast = --m_uNumberOfActiveSessions;
            m_ppxSessionsStorage[u] = m_ppxSessionsStorage[uLast];
            m_afSessionTimes[u] = m_afSessionTimes[uLast];
            m_ppxSessionsStorage[uLast] = nullptr;
            continue;   // the moved entry is looked at on this pass as well
        }
        Tolva_Network_SessionInfo xInfo;
        Tolva_NetTransport_Local::Describe(*m_ppxSessionsStorage[u], xInfo);
        Tolva_Network_Session_System::SetSession(u, xInfo);
        ++u;
    }
    // Entries left from a longer list are cleared, so after a drop from 5 sessions to 3 the old 3
    // and 4 do not stay visible. The count is published last, when the entries agree with it.
    for (unsigned uClear = m_uNumberOfActiveSessions; uClear < System::kuMaxLANSessions; ++uClear)
        Tolva_Network_Session_System::ClearSession(uClear);
    Tolva_Network_Session_System::SetNumberOfSessions(m_uNumberOfActiveSessions);
}

// The session still belongs to the transport. The pointer must not be kept across
// UpdateLANSessions, StoreLANSession or StopSessionManager, each of which may delete it.
Tolva_Network_Session const* Tolva_NetTransport::GetLANSession(unsigned uIndex) const
{
    return m_ppxSessionsStorage && uIndex < m_uNumberOfActiveSessions ? m_ppxSessionsStorage[uIndex] : nullptr;
}

// ---------------------------------------------------------------------------
// Clock, session data, bandwidth interval

unsigned Tolva_NetTransport::Now() const
{
    return m_bSteppedClock ? m_uSteppedNow : Tolva_Timers::GetMilliSecondsSinceStart();
}

float Tolva_NetTransport::GetFrameSeconds() const
{
    return m_bSteppedClock ? m_fSteppedFrameSeconds : Tolva_Timers::GetFrameTime();
}

// Replaces both the millisecond clock and the frame time, so that timeouts, pings and delayed
// closes no longer depend on real time. Test_Reset goes back to the frame clock.
void Tolva_NetTransport::UseSteppedClock(unsigned uStartMs, float fFrameSeconds)
{
    m_bSteppedClock = true;
    m_uSteppedNow = uStartMs;
    m_fSteppedFrameSeconds = fFrameSeconds;
}

// Takes ownership of the block, which must come from malloc or calloc because it is released with
// free. Passing the block already held changes only its size. Null drops the data and sets the
// size to 0 whatever uSize says.
void Tolva_NetTransport::SetSessionData(unsigned char* pucData, unsigned uSize)
{
    if (pucData != m_pucSessionData)
        std::free(m_pucSessionData);
    m_pucSessionData = pucData;
    m_uSessionDataSize = pucData ? uSize : 0;
}

// Discards the direct bytes counted so far and starts timing now, so earlier traffic does not
// enter the next average. The machines' own counters are not reset here.
void Tolva_NetTransport::RestartBandwidthInterval()
{
    m_uDirectSendBytes = m_uDirectReceiveBytes = 0;
    m_fTimeOfLastBandwidthCalculation = NowSeconds();
}

// ---------------------------------------------------------------------------
// The static front: the engine's transport

namespace Tolva_NetTransport_Local
{
namespace
{
// The transport put in place of the engine's own one. Null selects the own one.
Tolva_NetTransport* g_pxEngineTransport = nullptr;

// Made on first use and never destroyed, so nothing of it runs at exit.
Tolva_NetTransport& OwnTransport()
{
    static Tolva_NetTransport* const s_pxOwn = new Tolva_NetTransport();
    return *s_pxOwn;
}
} // namespace
} // namespace Tolva_NetTransport_Local

// Looked up anew by each forwarding call, so a change through SetEngineTransport counts from the
// next call on. A reference kept from before goes on naming the old transport.
Tolva_NetTransport& Tolva_NetTransport_System::Engine()
{
    using namespace Tolva_NetTransport_Local;
    return g_pxEngineTransport ? *g_pxEngineTransport : OwnTransport();
}

// Does not take ownership: the caller must put the earlier transport back before destroying this
// one. The returned pointer may be null, meaning the engine's own, and passing it in again
// restores exactly that state.
Tolva_NetTransport* Tolva_NetTransport_System::SetEngineTransport(Tolva_NetTransport* pxTransport)
{
    Tolva_NetTransport* const pxBefore = Tolva_NetTransport_Local::g_pxEngineTransport;
    Tolva_NetTransport_Local::g_pxEngineTransport = pxTransport;
    return pxBefore;
}

void Tolva_NetTransport_System::Initialise() { Engine().Initialise(); }
void Tolva_NetTransport_System::Shutdown() { Engine().Shutdown(); }
void Tolva_NetTransport_System::InitialiseGameNetworking() { Engine().InitialiseGameNetworking(); }
void Tolva_NetTransport_System::ShutdownGameNetworking() { Engine().ShutdownGameNetworking(); }
Tolva_NetSocket* Tolva_NetTransport_System::GetSocket() { return Engine().GetSocket(); }
unsigned short Tolva_NetTransport_System::GetPort() { return Engine().GetPort(); }
void Tolva_NetTransport_System::SetPortExternally(unsigned short usPort) { Engine().SetPortExternally(usPort); }
bool Tolva_NetTransport_System::IsPortSetExternally() { return Engine().IsPortSetExternally(); }
void Tolva_NetTransport_System::CloseSocket() { Engine().CloseSocket(); }
void Tolva_NetTransport_System::Update() { Engine().Update(); }
void Tolva_NetTransport_System::UpdateSocket() { Engine().UpdateSocket(); }
// Serves only the socket: no pings, challenge renewal or latency lists. Calling it beside Update
// therefore does not speed up any of the timed work.
void Tolva_NetTransport_System::EndOfFrame() { Engine().UpdateSocket(); }
// The console's variables live as long as the program: they are bound to the
// engine's own transport, never to one a test has put in its place.
void Tolva_NetTransport_System::AddConsoleCmdsAndVars() { Tolva_NetTransport_Local::OwnTransport().AddConsoleCmdsAndVars(); }
void Tolva_NetTransport_System::Test_Reset() { Engine().Test_Reset(); }

bool Tolva_NetTransport_System::StartServerAndHostSession(bool bInternet) { return Engine().StartServerAndHostSession(bInternet); }
void Tolva_NetTransport_System::StopServer() { Engine().StopServer(); }
void Tolva_NetTransport_System::SetServerLANReporting(bool bOn) { Engine().SetServerLANReporting(bOn); }
void Tolva_NetTransport_System::StartClient(char const* szAddress) { Engine().StartClient(szAddress); }
void Tolva_NetTransport_System::ConnectToHost(unsigned uAddress, unsigned short usPort) { Engine().ConnectToHost(uAddress, usPort); }
void Tolva_NetTransport_System::SetPassword(char const* szText) { Engine().SetPassword(szText); }
void Tolva_NetTransport_System::FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge)
{
    Engine().FillOutConnectData(pucBuffer, uChallenge);
}
// For a block bound to this transport's own current challenge. A client answering a server must
// use the other form with the challenge that the server sent.
void Tolva_NetTransport_System::FillOutConnectData(unsigned char* pucBuffer)
{
    Engine().FillOutConnectData(pucBuffer, Engine().GetCurrentChallenge());
}
bool Tolva_NetTransport_System::IsServerChallengeHash(unsigned uHash) { return Engine().IsServerChallengeHash(uHash); }
void Tolva_NetTransport_System::CloseConnection(int iMachine, float fDelay) { Engine().CloseConnection(iMachine, fDelay); }

void Tolva_NetTransport_System::SendMessageToServer(Tolva_Message const* pxMessage) { Engine().SendMessageToServer(pxMessage); }
void Tolva_NetTransport_System::SendMessageToClient(int iMachine, Tolva_Message const* pxMessage)
{
    Engine().SendMessageToClient(iMachine, pxMessage);
}
void Tolva_NetTransport_System::SendMessageToAllClients(Tolva_Message const* pxMessage) { Engine().SendMessageToAllClients(pxMessage); }
bool Tolva_NetTransport_System::SendMessageToAddressAndPort(void const* pData, unsigned uSize, unsigned uAddress,
                                                            unsigned short usPort, unsigned char ucFlag)
{
    return Engine().SendMessageToAddressAndPort(pData, uSize, uAddress, usPort, ucFlag);
}

void Tolva_NetTransport_System::ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData,
                                                         unsigned uLatency, unsigned char const* pucExtraData)
{
    Engine().ProcessMachineConnection(pxConnection, pucConnectData, uLatency, pucExtraData);
}
void Tolva_NetTransport_System::Server_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    Engine().Server_ClientDisconnected(pxConnection);
}
void Tolva_NetTransport_System::Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData,
                                                       unsigned uSize)
{
    Engine().Client_ClientConnected(pxConnection, uResult, pData, uSize);
}
void Tolva_NetTransport_System::Client_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    Engine().Client_ClientDisconnected(pxConnection);
}
void Tolva_NetTransport_System::SocketError(Tolva_NetSocket* pxSocket, int iError) { Engine().SocketError(pxSocket, iError); }
void Tolva_NetTransport_System::HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    Engine().HandleMessage(uAddress, usPort, pData, uSize);
}
void Tolva_NetTransport_System::PingCallback(Tolva_NetConnection* pxConnection, unsigned uLatency)
{
    Engine().PingCallback(pxConnection, uLatency);
}
void Tolva_NetTransport_System::ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    Engine().ProcessEnumHostsRequest(uAddress, usPort, pData, uSize);
}
void Tolva_NetTransport_System::ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    Engine().ProcessEnumHostsResponse(uAddress, usPort, pData, uSize);
}
// Goes straight to the platform hook without passing through Engine(), as no state of a transport
// object is used at this level.
void Tolva_NetTransport_System::SendEnumHostsBroadcast() { Platform_SendEnumHostsBroadcast(); }

// The slot belongs to the transport that is the engine's at the time of the call, and the pointer
// dies with its machine table in ShutdownGameNetworking.
Tolva_Network_MachineInfo* Tolva_NetTransport_System::GetMachineInfo(Tolva_NetConnection const* pxConnection)
{
    return Engine().GetMachineInfo(pxConnection);
}
Tolva_Network_MachineInfo* Tolva_NetTransport_System::GetMachineInfoFromIndex(unsigned uIndex)
{
    return Engine().GetMachineInfoFromIndex(uIndex);
}
int Tolva_NetTransport_System::GetMachineIndexFromInfo(Tolva_Network_MachineInfo const* pxInfo)
{
    return Engine().GetMachineIndexFromInfo(pxInfo);
}
unsigned Tolva_NetTransport_System::GetLatency() { return Engine().GetLatency(); }
float Tolva_NetTransport_System::GetLatencyForMachine(int iMachine) { return Engine().GetLatencyForMachine(iMachine); }
float Tolva_NetTransport_System::GetPacketLossPercent() { return Engine().GetPacketLossPercent(); }
float Tolva_NetTransport_System::GetPacketLossPercentForMachine(int iMachine) { return Engine().GetPacketLossPercentForMachine(iMachine); }
unsigned Tolva_NetTransport_System::GetIdleTime() { return Engine().GetIdleTime(); }
unsigned Tolva_NetTransport_System::GetIdleTimeForMachine(int iMachine) { return Engine().GetIdleTimeForMachine(iMachine); }
bool Tolva_NetTransport_System::HasRoomInOutgoingBuffer(int iMachine) { return Engine().HasRoomInOutgoingBuffer(iMachine); }
void Tolva_NetTransport_System::GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive)
{
    Engine().GetNetworkBandwidthUsage(ruSend, ruReceive);
}
void Tolva_NetTransport_System::GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive)
{
    Engine().GetPeakNetworkBandwidthUsage(ruSend, ruReceive);
}
void Tolva_NetTransport_System::ResetNetworkBandwidthStats() { Engine().ResetNetworkBandwidthStats(); }
unsigned Tolva_NetTransport_System::GetReliableSendMsgsPerSec(bool bPeak) { return Engine().GetReliableSendMsgsPerSec(bPeak); }
void Tolva_NetTransport_System::SetTimeBetweenBandwidthCalculations(float fSeconds)
{
    Engine().SetTimeBetweenBandwidthCalculations(fSeconds);
}
void Tolva_NetTransport_System::SetConnectionsTimeOutEnabled(bool bEnabled) { Engine().SetConnectionsTimeOutEnabled(bEnabled); }
void Tolva_NetTransport_System::SetConnectionsTimeOutLimit(unsigned uMilliseconds) { Engine().SetConnectionsTimeOutLimit(uMilliseconds); }
bool Tolva_NetTransport_System::IsConnectionsTimeOutEnabled() { return Engine().IsConnectionsTimeOutEnabled(); }
bool Tolva_NetTransport_System::CanConnectionsTimeOut() { return Engine().CanConnectionsTimeOut(); }
unsigned Tolva_NetTransport_System::GetConnectionsTimeOutLimit() { return Engine().GetConnectionsTimeOutLimit(); }

bool Tolva_NetTransport_System::StartSessionManager(bool bInternet) { return Engine().StartSessionManager(bInternet); }
void Tolva_NetTransport_System::StopSessionManager() { Engine().StopSessionManager(); }
void Tolva_NetTransport_System::UpdateLANSessions() { Engine().UpdateLANSessions(); }
bool Tolva_NetTransport_System::StoreLANSession(Tolva_Network_SessionInfo const& xInfo, float fTimeReceived)
{
    return Engine().StoreLANSession(xInfo, fTimeReceived);
}
