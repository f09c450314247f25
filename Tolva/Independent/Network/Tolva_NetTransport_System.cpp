#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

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
unsigned Now() { return Tolva_Timers::GetMilliSecondsSinceStart(); }
float NowSeconds() { return static_cast<float>(Tolva_Timers::GetMilliSecondsSinceStart()) / 1000.0f; }
unsigned HeaderSize() { return static_cast<unsigned>(Tolva_NetTransport_System::s_iPacketHeaderSize); }

// One engine message as a packet from offset 4: message header and payload.
unsigned char g_aucGlobalBuffer[Tolva_MessageHeader::kuBytes + Tolva_NetTransport_System::kuMaxPayloadBytes];
} // namespace
} // namespace Tolva_NetTransport_Local

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_NetTransport_System::Initialise()
{
    if (s_uInitialiseCount++ != 0)
        return;
    s_usServerPort = Tolva_NetworkUtilities::GetNetSocketDefaultPort();
    Platform_Initialise();
    if (!s_pxSocket)
    {
        GetSocket();
        s_bOwnsSocket = true;
    }
    s_iPacketHeaderSize = static_cast<int>(Tolva_NetworkUtilities::GetNetSocketProtocolHeaderSize());
    std::free(s_pucSessionData);
    s_pucSessionData = nullptr;
    s_uSessionDataSize = 0;
    s_fLastSessionRequestBroadcastTime = 0.0f;
    s_fTimeOfLastBandwidthCalculation = Tolva_NetTransport_Local::NowSeconds();
    s_uPeakSendBPS = s_uPeakReceiveBPS = s_uPeakReliableSendMsgsPerSec = 0;
    // The rates of an earlier session are not this one's.
    s_uSendBPS = s_uReceiveBPS = s_uReliableSendMsgsPerSec = 0;
    s_uDirectSendBytes = s_uDirectReceiveBytes = 0;
}

void Tolva_NetTransport_System::Shutdown()
{
    if (s_uInitialiseCount == 0 || --s_uInitialiseCount != 0)
        return;
    DestroyFailedSocket();
    if (s_pxSocket && s_bOwnsSocket)
    {
        Tolva_NetSocket::Destroy(s_pxSocket);
        s_pxSocket = nullptr;
        if (!s_bPortSetExternally)
            s_usPort = 0;
    }
    std::free(s_pucSessionData);
    s_pucSessionData = nullptr;
    s_uSessionDataSize = 0;
    Platform_Shutdown();
}

Tolva_NetSocket* Tolva_NetTransport_System::GetSocket()
{
    if (s_pxSocket)
        return s_pxSocket;
    Tolva_NetSocket* pxSocket = Tolva_NetworkUtilities::CreateNetSocket();
    if (!pxSocket)
        return nullptr;
    unsigned short usPort = s_usPort;
    if (pxSocket->API_Bind(0, usPort) != 0)
    {
        Tolva_CommandConsole::Printf("Network: could not bind a datagram socket to port %u", s_usPort);
        Tolva_NetSocket::Destroy(pxSocket);
        return nullptr;
    }
    pxSocket->SetPort(usPort);
    if (s_usPort == 0)
        s_usPort = usPort;
    s_pxSocket = pxSocket;
    s_bOwnsSocket = false;
    return s_pxSocket;
}

void Tolva_NetTransport_System::CloseSocket()
{
    if (s_pxSocket && !s_bOwnsSocket && !s_pxMachineInfo)
    {
        Tolva_NetSocket::Destroy(s_pxSocket);
        s_pxSocket = nullptr;
    }
}

bool Tolva_NetTransport_System::IsHosting()
{
    return Tolva_Network::IsExternalNetworkActive() && Tolva_Network::s_pfnProject_ServerMessageHandler != nullptr &&
           Tolva_Network::IsServer();
}

void Tolva_NetTransport_System::InitialiseGameNetworking()
{
    Initialise();
    if (s_pxMachineInfo)
        return;
    bool const bExternal = Tolva_Network::IsExternalNetworkActive() && Tolva_Network::s_pfnProject_ServerMessageHandler;
    unsigned const uSlots = bExternal && Tolva_Network::GetMachineLimit() > 0 ? Tolva_Network::GetMachineLimit() : 1;
    s_pxMachineInfo = new (std::nothrow) Tolva_Network_MachineInfo[uSlots];
    if (!s_pxMachineInfo)
        return;
    s_uMaxNumberOfMachines = uSlots;
    if (s_pxSocket)
        s_pxSocket->AllocateConnectionsArray(uSlots);
    s_fTimeOfLastBandwidthCalculation = Tolva_NetTransport_Local::NowSeconds();
    s_uPeakSendBPS = s_uPeakReceiveBPS = s_uPeakReliableSendMsgsPerSec = 0;
    if (uSlots >= 2 && Tolva_Network::s_uMaxNumberOfPlayers)
        s_pxLatencyDataScratch = static_cast<unsigned char*>(std::calloc(Tolva_Network::s_uMaxNumberOfPlayers, 8));
    s_uLastLatencySendTime = Tolva_NetTransport_Local::Now();
    s_uLastLatencySendMachine = 0;

    if (IsHosting() && Tolva_Network::GetNumberOfPlayers() > 0)
    {
        unsigned const uSize = GetSizeOfConnectData();
        unsigned char* pucData = static_cast<unsigned char*>(std::calloc(1, uSize));
        if (pucData)
        {
            FillOutConnectData(pucData);
            Project_ProcessConnection(0, 0, Tolva_Network::GetClientID(), pucData + kuConnectDataBytes);
            std::free(pucData);
        }
    }
}

void Tolva_NetTransport_System::ShutdownGameNetworking()
{
    s_uServerSessionID = 0;
    s_eClientConnectionState = CLIENT_IDLE;
    s_xAddressToConnectTo = 0;
    if (s_pxSocket)
    {
        s_pxSocket->CloseAllConnections(false, TOLVA_CLOSE_REASON_NONE);
        s_pxSocket->DeallocateConnectionsArray();
    }
    if (s_pxMachineInfo && IsHosting() && Tolva_Network::GetNumberOfPlayers() > 0)
        Project_ProcessDisconnection(Tolva_Network::GetClientID());
    delete[] s_pxMachineInfo;
    s_pxMachineInfo = nullptr;
    s_uMaxNumberOfMachines = 0;
    std::free(s_pxLatencyDataScratch);
    s_pxLatencyDataScratch = nullptr;
    Shutdown();
}

void Tolva_NetTransport_System::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddVar(L"Network.DoTimeouts", &s_bDoConnectionTimeouts);
    Tolva_CommandConsole::AddVar(L"Network.TimeoutMilliseconds", &s_uNetConnectionTimeOut, 0u, 0x7FFFFFFFu);
}

// ---------------------------------------------------------------------------
// Server and client

unsigned Tolva_NetTransport_System::DrawUnpredictable()
{
    unsigned uValue = 0;
    while (uValue == 0)
    {
        if (!Tolva_CryptoRandom::Platform_Generate(&uValue, sizeof uValue))
        {
            // No cryptographic source: better a guessable value than none.
            Tolva_CommandConsole::Printf("Network: no secure random source; the session challenge is predictable");
            uValue = Tolva_Random::s_xSharedGenerator.Step() ^ Tolva_NetTransport_Local::Now();
        }
    }
    return uValue;
}

void Tolva_NetTransport_System::RotateChallenge(unsigned uNow)
{
    s_auServerChallenge[1] = s_auServerChallenge[0];
    s_auServerChallenge[0] = DrawUnpredictable();
    s_uServerChallengeTime = uNow + kuChallengeLifetimeMs;
}

bool Tolva_NetTransport_System::StartServerAndHostSession(bool bInternet)
{
    if (s_uServerSessionID == 0)
        s_uServerSessionID = DrawUnpredictable();
    s_auServerChallenge[0] = DrawUnpredictable();
    s_auServerChallenge[1] = DrawUnpredictable();
    s_uServerChallengeTime = Tolva_NetTransport_Local::Now() + kuChallengeLifetimeMs;
    Platform_StartServer(bInternet);
    if (!s_pxSocket)
        return false;
    s_pxSocket->SetAcceptingRequests(true);
    if (!bInternet)
    {
        s_pxSocket->SetBroadcastEnabled(true);
        s_bServerReportingOn = true;   // no lobby system runs here
    }
    return true;
}

void Tolva_NetTransport_System::StopServer()
{
    Platform_StopServer();
    if (s_pxSocket)
        s_pxSocket->SetAcceptingRequests(false);
    s_bServerReportingOn = false;
}

void Tolva_NetTransport_System::StartClient(char const* szAddress)
{
    if (!s_pxSocket)
        return;
    unsigned uAddress = 0;
    unsigned short usPort = 0;
    if (szAddress && Tolva_NetworkUtilities::GetAddressFromString(szAddress, &uAddress, &usPort))
        s_xAddressToConnectTo = uAddress;
    s_eClientConnectionState = CLIENT_CONNECT_REQUESTED;
}

void Tolva_NetTransport_System::ConnectToHost(unsigned uAddress, unsigned short usPort)
{
    Tolva_NetConnection* pxConnection =
        s_pxSocket && !s_pxSocket->FindConnection(uAddress, usPort) ? s_pxSocket->CreateConnection(uAddress, usPort, 0, 0, true)
                                                                     : nullptr;
    if (!pxConnection || !pxConnection->IsOutgoing())
    {
        Tolva_Network::s_bWaitingForConnection = false;
        Tolva_Network::s_bConnectionOkay = false;
    }
}

void Tolva_NetTransport_System::SetPassword(char const* szText)
{
    if (szText)
        s_uPasswordHash = Tolva_GetHashID(szText);
}

unsigned Tolva_NetTransport_System::GetChallengeHash(unsigned uChallenge)
{
    unsigned char aucBytes[4];
    Tolva_NetWire::Put32(aucBytes, uChallenge);
    return Tolva_GetHashID_Binary(aucBytes, sizeof aucBytes);
}

bool Tolva_NetTransport_System::IsServerChallengeHash(unsigned uHash)
{
    return uHash == GetChallengeHash(s_auServerChallenge[0]) || uHash == GetChallengeHash(s_auServerChallenge[1]);
}

unsigned Tolva_NetTransport_System::BindPasswordToChallenge(unsigned uPasswordHash, unsigned uChallenge)
{
    if (uPasswordHash == 0)
        return 0;
    unsigned char aucBytes[8];
    Tolva_NetWire::Put32(aucBytes, uPasswordHash);
    Tolva_NetWire::Put32(aucBytes + 4, uChallenge);
    return Tolva_GetHashID_Binary(aucBytes, sizeof aucBytes);
}

unsigned Tolva_NetTransport_System::GetSizeOfConnectData()
{
    return kuConnectDataBytes + Project_GetExtraConnectDataSize();
}

void Tolva_NetTransport_System::FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge)
{
    std::memset(pucBuffer, 0, kuConnectDataBytes);
    Tolva_NetWire::Put16(pucBuffer, static_cast<uint16_t>(Project_GetVersionID()));
    Tolva_NetWire::Put16(pucBuffer + 2, 1);
    Tolva_NetWire::Put32(pucBuffer + 4, BindPasswordToChallenge(s_uPasswordHash, uChallenge));
    Tolva_NetWire::Put32(pucBuffer + 8, s_uServerSessionID);
    Tolva_NetWire::Put32(pucBuffer + 12, GetChallengeHash(uChallenge));
    if (Tolva_NetPlayerID const* pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
        std::memcpy(pucBuffer + 16, pxLocal->aucBytes, sizeof pxLocal->aucBytes);
    unsigned const uExtra = Project_GetExtraConnectDataSize();
    Tolva_NetWire::Put32(pucBuffer + 56, uExtra);
    if (uExtra)
        Project_FillOutExtraConnectData(pucBuffer + kuConnectDataBytes);
}

void Tolva_NetTransport_System::CloseConnection(int iMachine, float fDelay)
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
    return static_cast<unsigned short>((uHash ^ (uHash >> 16)) & 0xFFFFu);
}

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
    xHeader.uSizeAndFlags = (pxMessage->uDataSize & Tolva_MessageHeader::kuSizeMask) |
                            (pxMessage->bGuaranteed ? Tolva_MessageHeader::kuGuaranteedBit : 0u);
    xHeader.ToBytes(g_aucGlobalBuffer);
    if (pxMessage->uDataSize)
        std::memcpy(g_aucGlobalBuffer + Tolva_MessageHeader::kuBytes, pxMessage->pData, pxMessage->uDataSize);
    return Tolva_MessageHeader::kuBytes + pxMessage->uDataSize;
}

void Tolva_NetTransport_System::SendOnMachine(unsigned uMachine, bool bSequenced, unsigned uSize)
{
    Tolva_Network_MachineInfo* pxSlot = GetMachineInfoFromIndex(uMachine);
    if (pxSlot && pxSlot->pxConnection && uSize)
        pxSlot->pxConnection->Send(Tolva_NetTransport_Local::g_aucGlobalBuffer, uSize, bSequenced);
}

void Tolva_NetTransport_System::SendMessageToServer(Tolva_Message const* pxMessage)
{
    if (s_pxPlaceholder)
        return s_pxPlaceholder->SendMessageToServer(pxMessage);
    if (!s_pxMachineInfo)
        return;
    SendOnMachine(0, pxMessage && pxMessage->bGuaranteed, SetTempGlobalBufferFromTolvaMessage(pxMessage));
}

void Tolva_NetTransport_System::SendMessageToClient(int iMachine, Tolva_Message const* pxMessage)
{
    if (s_pxPlaceholder)
        return s_pxPlaceholder->SendMessageToClient(iMachine, pxMessage);
    if (!s_pxMachineInfo || iMachine < 0)
        return;
    SendOnMachine(static_cast<unsigned>(iMachine), pxMessage && pxMessage->bGuaranteed,
                  SetTempGlobalBufferFromTolvaMessage(pxMessage));
}

void Tolva_NetTransport_System::SendMessageToAllClients(Tolva_Message const* pxMessage)
{
    if (s_pxPlaceholder)
        return s_pxPlaceholder->SendMessageToClient(-1, pxMessage);
    if (!s_pxMachineInfo)
        return;
    unsigned const uSize = SetTempGlobalBufferFromTolvaMessage(pxMessage);
    for (unsigned u = 0; u < s_uMaxNumberOfMachines; ++u)
        SendOnMachine(u, pxMessage && pxMessage->bGuaranteed, uSize);
}

bool Tolva_NetTransport_System::SendMessageToAddress(void const* pData, unsigned uSize, unsigned uAddress, unsigned char ucFlag)
{
    return SendMessageToAddressAndPort(pData, uSize, uAddress, s_usPort, ucFlag);
}

bool Tolva_NetTransport_System::SendMessageToAddressAndPort(void const* pData, unsigned uSize, unsigned uAddress,
                                                            unsigned short usPort, unsigned char ucFlag)
{
    if (!s_pxSocket || !pData || uSize > kuMaxPayloadBytes + Tolva_MessageHeader::kuBytes)
        return false;
    unsigned char* pucPacket = static_cast<unsigned char*>(std::malloc(uSize + 4));
    if (!pucPacket)
        return false;
    Tolva_NetWire::Put16(pucPacket, 0);
    Tolva_NetWire::Put16(pucPacket + 2, ComputeChecksum(pData, uSize, false));
    std::memcpy(pucPacket + 4, pData, uSize);
    bool const bSent = s_pxSocket->Send(uAddress, usPort, pucPacket, uSize + 4, ucFlag);
    std::free(pucPacket);
    s_uDirectSendBytes += uSize + 4 + Tolva_NetTransport_Local::HeaderSize();
    return bSent;
}

// ---------------------------------------------------------------------------
// Events from the socket layer

void Tolva_NetTransport_System::ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData,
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
        if (iMachine >= 0)
            Tolva_Network::RemoveMachineFromGame(iMachine);
        pxConnection->Close(true, 1);
        return;
    }
    ClearMachineSlot(*pxSlot);
    pxSlot->SetConnectionHandle(pxConnection);
    pxSlot->SetAllLatencies(uLatency);
    for (unsigned u = 0; u < uJoining; ++u)
    {
        unsigned const uGuid = Tolva_Network::GetNewClientGuid(static_cast<unsigned>(iMachine));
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
        Project_ProcessConnection(pxConnection->GetAddress(), pxConnection->GetPort(), uGuid, pucExtraData);
    }
}

void Tolva_NetTransport_System::ClearMachineSlot(Tolva_Network_MachineInfo& rxSlot)
{
    rxSlot.ClearConnection();
}

void Tolva_NetTransport_System::Server_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    Tolva_Network_MachineInfo* pxSlot = GetMachineInfo(pxConnection);
    int const iMachine = GetMachineIndexFromInfo(pxSlot);
    if (!pxSlot || iMachine < 0)
        return;
    for (unsigned u = 0; u < Tolva_Network::GetNumPlayersOnMachine(iMachine); ++u)
        Project_ProcessDisconnection(Tolva_Network::GetPlayerOnMachine(iMachine, u));
    Tolva_Network::RemoveMachineFromGame(iMachine);
    ClearMachineSlot(*pxSlot);
}

void Tolva_NetTransport_System::Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData,
                                                       unsigned uSize)
{
    Tolva_Network::s_bWaitingForConnection = false;
    if (uResult == 0)
    {
        Tolva_Network::s_bConnectionOkay = true;
        if (s_pxMachineInfo)
        {
            ClearMachineSlot(s_pxMachineInfo[0]);
            s_pxMachineInfo[0].SetConnectionHandle(pxConnection);
            s_pxMachineInfo[0].SetAllLatencies(0);
        }
        s_eClientConnectionState = CLIENT_CONNECTED;
    }
    else
    {
        Tolva_Network::s_eReasonForDisconnection =
            pData && uSize == 4 ? Tolva_NetWire::Get32(static_cast<unsigned char const*>(pData)) : 10u;
        s_eClientConnectionState = CLIENT_IDLE;
    }
    Platform_Client_ClientConnected();
}

void Tolva_NetTransport_System::Client_ClientDisconnected(Tolva_NetConnection* pxConnection)
{
    if (s_pxMachineInfo && (s_pxMachineInfo[0].pxConnection == pxConnection || !s_pxMachineInfo[0].pxConnection))
        ClearMachineSlot(s_pxMachineInfo[0]);
    if (Tolva_Network::s_eReasonForDisconnection == 0 && pxConnection)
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
        Tolva_Network::s_eReasonForDisconnection = uReason;
    }
    s_eClientConnectionState = CLIENT_IDLE;
    Tolva_Network::s_bConnectionOkay = false;
    Tolva_Network::s_bWaitingForConnection = false;
    Platform_Client_ClientDisconnected();
}

void Tolva_NetTransport_System::SocketError(Tolva_NetSocket* pxSocket, int)
{
    if (pxSocket == s_pxSocket)
    {
        // Called from the socket's own receive loop: it is destroyed after that loop returns.
        DestroyFailedSocket();
        s_pxFailedSocket = pxSocket;
        s_pxSocket = nullptr;
    }
    if (Tolva_Network::IsExternalNetworkActive())
    {
        Tolva_Network::s_bConnectionOkay = false;
        Tolva_Network::s_bWaitingForConnection = false;
    }
}

void Tolva_NetTransport_System::DestroyFailedSocket()
{
    Tolva_NetSocket* const pxSocket = s_pxFailedSocket;
    s_pxFailedSocket = nullptr;
    Tolva_NetSocket::Destroy(pxSocket);
}

void Tolva_NetTransport_System::HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    if (!pData || uSize < Tolva_NetPacket::kuHeaderBytes)
        return;
    unsigned char const* pucData = static_cast<unsigned char const*>(pData);
    if (Tolva_NetWire::Get16(pucData) == 0 &&
        Tolva_NetWire::Get16(pucData + 2) != ComputePacketChecksum(pucData, uSize))
        return;
    if (Tolva_NetWire::Get16(pucData + 4) == Tolva_NetPacket::kusLatencyList)
    {
        if (uSize < 8)
        {
            Tolva_CommandConsole::Printf("Network: latency list of %u bytes is too short; dropped", uSize);
            return;
        }
        // Only the server this machine is connected to sends latency lists.
        Tolva_NetConnection const* pxServer = s_pxMachineInfo ? s_pxMachineInfo[0].pxConnection : nullptr;
        if (!pxServer || pxServer->GetAddress() != uAddress || pxServer->GetPort() != usPort)
        {
            Tolva_CommandConsole::Printf("Network: latency list from %u.%u.%u.%u:%u, not from the server; dropped", uAddress >> 24,
                                         (uAddress >> 16) & 0xFFu, (uAddress >> 8) & 0xFFu, uAddress & 0xFFu,
                                         static_cast<unsigned>(usPort));
            return;
        }
        HandleClientLatencies(pucData + 8, uSize - 8);
        return;
    }
    Platform_HandleMessage(uAddress, usPort, pData, uSize);
}

void Tolva_NetTransport_System::HandleClientLatencies(unsigned char const* pucData, unsigned uSize)
{
    for (unsigned uOffset = 0; uOffset + 8 <= uSize; uOffset += 8)
        Tolva_Lobby_System::SetPlayerLatencyByGuid(Tolva_NetWire::Get32(pucData + uOffset),
                                                   Tolva_NetWire::Get16(pucData + uOffset + 4));
}

void Tolva_NetTransport_System::PingCallback(Tolva_NetConnection* pxConnection, unsigned uLatency)
{
    if (Tolva_Network_MachineInfo* pxSlot = GetMachineInfo(pxConnection))
        pxSlot->AddLatencySample(uLatency);
}

void Tolva_NetTransport_System::ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    Platform_ProcessEnumHostsRequest(uAddress, usPort, pData, uSize);
}

void Tolva_NetTransport_System::ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize)
{
    Platform_ProcessEnumHostsResponse(uAddress, usPort, pData, uSize);
}

void Tolva_NetTransport_System::SendEnumHostsBroadcast()
{
    Platform_SendEnumHostsBroadcast();
}

// ---------------------------------------------------------------------------
// Frame steps

void Tolva_NetTransport_System::Update()
{
    unsigned const uNow = Tolva_NetTransport_Local::Now();
    if (IsHosting())
    {
        if (static_cast<int>(uNow - s_uServerChallengeTime) >= 0)
            RotateChallenge(uNow);
        SendLatencies(uNow);
    }
    for (unsigned u = 0; s_pxMachineInfo && u < s_uMaxNumberOfMachines; ++u)
    {
        Tolva_Network_MachineInfo& rxSlot = s_pxMachineInfo[u];
        if (rxSlot.pxConnection && uNow - rxSlot.uLastPingTime > kuPingIntervalMs)
        {
            rxSlot.pxConnection->Ping();
            rxSlot.uLastPingTime = uNow;
        }
    }
    if (s_eClientConnectionState == CLIENT_CONNECT_REQUESTED)
    {
        ConnectToHost(s_xAddressToConnectTo, s_usServerPort);
        s_eClientConnectionState = CLIENT_CONNECTING;
    }
    if (s_pxSocket)
        s_pxSocket->Update();
    DestroyFailedSocket();
    Platform_Update();
    PlatformProject_UpdateInternetSession();
    if (s_pxMachineInfo)
        UpdateBandwidthStats();
}

void Tolva_NetTransport_System::UpdateSocket()
{
    if (s_pxSocket)
        s_pxSocket->Update();
    DestroyFailedSocket();
}

void Tolva_NetTransport_System::EndOfFrame()
{
    UpdateSocket();
}

void Tolva_NetTransport_System::SendLatencies(unsigned uNow)
{
    if (!s_pxMachineInfo || !s_pxLatencyDataScratch)
        return;
    unsigned const uMachines = Tolva_Network::GetNumberOfMachines();
    unsigned const uInterval = kuLatencyIntervalMs / (uMachines > 2 ? uMachines - 1 : 1);
    unsigned const uPlayers = Tolva_Network::GetNumberOfPlayers();
    if (uNow - s_uLastLatencySendTime < uInterval || uPlayers == 0 || uPlayers > Tolva_Network::s_uMaxNumberOfPlayers)
        return;
    for (unsigned u = 0; u < uPlayers; ++u)
    {
        unsigned const uGuid = Tolva_Network::GetPlayerGuid(u);
        int const iMachine = Tolva_Network::GetMachineForPlayer(uGuid, false);
        Tolva_Network_MachineInfo const* pxSlot = iMachine > 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
        unsigned char* pucEntry = s_pxLatencyDataScratch + 8 * u;
        Tolva_NetWire::Put32(pucEntry, uGuid);
        Tolva_NetWire::Put16(pucEntry + 4, static_cast<uint16_t>(pxSlot ? pxSlot->uLatency : 0));
        Tolva_NetWire::Put16(pucEntry + 6, 0);
    }
    HandleClientLatencies(s_pxLatencyDataScratch, uPlayers * 8);
    if (uMachines > 1)
    {
        // One client machine per turn, after the one served last.
        for (unsigned uStep = 1; uStep <= s_uMaxNumberOfMachines; ++uStep)
        {
            unsigned const uMachine = (s_uLastLatencySendMachine + uStep) % s_uMaxNumberOfMachines;
            if (uMachine == 0 || !s_pxMachineInfo[uMachine].pxConnection)
                continue;
            unsigned const uBytes = uPlayers * 8 > Tolva_NetConnection::kuMaxSimpleBody ? Tolva_NetConnection::kuMaxSimpleBody / 8 * 8
                                                                                       : uPlayers * 8;
            s_pxMachineInfo[uMachine].pxConnection->SendSimple(Tolva_NetPacket::kusLatencyList, false, s_pxLatencyDataScratch,
                                                               uBytes);
            s_uLastLatencySendMachine = uMachine;
            break;
        }
    }
    s_uLastLatencySendTime = uNow;
}

void Tolva_NetTransport_System::UpdateBandwidthStats()
{
    float const fNow = Tolva_NetTransport_Local::NowSeconds();
    float fElapsed = fNow - s_fTimeOfLastBandwidthCalculation;
    if (fElapsed < 0.0f)
        fElapsed = s_fTimeBetweenBandwidthCalculations;
    if (fElapsed < s_fTimeBetweenBandwidthCalculations || fElapsed <= 0.0f)
        return;
    unsigned long long ullSent = s_uDirectSendBytes, ullReceived = s_uDirectReceiveBytes, ullReliable = 0;
    for (unsigned u = 0; u < s_uMaxNumberOfMachines; ++u)
    {
        if (!s_pxMachineInfo[u].pxConnection)
            continue;
        unsigned uSent = 0, uReceived = 0, uReliable = 0;
        s_pxMachineInfo[u].GetAndClearBytes(fNow, uSent, uReceived, uReliable);
        ullSent += uSent;
        ullReceived += uReceived;
        ullReliable += uReliable;
    }
    s_uDirectSendBytes = s_uDirectReceiveBytes = 0;
    s_uSendBPS = static_cast<unsigned>(static_cast<float>(ullSent) / fElapsed);
    s_uReceiveBPS = static_cast<unsigned>(static_cast<float>(ullReceived) / fElapsed);
    s_uReliableSendMsgsPerSec = static_cast<unsigned>(static_cast<float>(ullReliable) / fElapsed);
    s_uPeakSendBPS = s_uSendBPS > s_uPeakSendBPS ? s_uSendBPS : s_uPeakSendBPS;
    s_uPeakReceiveBPS = s_uReceiveBPS > s_uPeakReceiveBPS ? s_uReceiveBPS : s_uPeakReceiveBPS;
    s_uPeakReliableSendMsgsPerSec =
        s_uReliableSendMsgsPerSec > s_uPeakReliableSendMsgsPerSec ? s_uReliableSendMsgsPerSec : s_uPeakReliableSendMsgsPerSec;
    s_fTimeOfLastBandwidthCalculation = fNow;
}

// ---------------------------------------------------------------------------
// Queries

Tolva_Network_MachineInfo* Tolva_NetTransport_System::GetMachineInfo(Tolva_NetConnection const* pxConnection)
{
    if (!pxConnection || !s_pxMachineInfo)
        return nullptr;
    for (unsigned u = 0; u < s_uMaxNumberOfMachines; ++u)
        if (s_pxMachineInfo[u].pxConnection == pxConnection)
            return &s_pxMachineInfo[u];
    return nullptr;
}

Tolva_Network_MachineInfo* Tolva_NetTransport_System::GetMachineInfoFromIndex(unsigned uIndex)
{
    return s_pxMachineInfo && uIndex < s_uMaxNumberOfMachines ? &s_pxMachineInfo[uIndex] : nullptr;
}

int Tolva_NetTransport_System::GetMachineIndexFromInfo(Tolva_Network_MachineInfo const* pxInfo)
{
    if (!pxInfo || !s_pxMachineInfo || pxInfo < s_pxMachineInfo || pxInfo >= s_pxMachineInfo + s_uMaxNumberOfMachines)
        return -1;
    return static_cast<int>(pxInfo - s_pxMachineInfo);
}

unsigned Tolva_NetTransport_System::GetLatency()
{
    if (!s_pxMachineInfo || !s_pxMachineInfo[0].pxConnection)
        return Tolva_Network_MachineInfo::kuUnknownLatency;
    return s_pxMachineInfo[0].uLatency;
}

float Tolva_NetTransport_System::GetLatencyForMachine(int iMachine)
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return static_cast<float>(pxSlot ? pxSlot->uLatency : Tolva_Network_MachineInfo::kuUnknownLatency);
}

float Tolva_NetTransport_System::GetPacketLossPercent()
{
    if (!s_pxMachineInfo || !s_pxMachineInfo[0].pxConnection)
        return 0.0f;
    return s_pxMachineInfo[0].GetPacketLossPercent();
}

float Tolva_NetTransport_System::GetPacketLossPercentForMachine(int iMachine)
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return pxSlot ? pxSlot->GetPacketLossPercent() : 0.0f;
}

unsigned Tolva_NetTransport_System::GetIdleTime()
{
    if (!s_pxMachineInfo)
        return 0;
    if (s_uMaxNumberOfMachines == 1)
        return s_pxMachineInfo[0].GetIdleTime();
    bool bAny = false;
    unsigned uSmallest = 0;
    for (unsigned u = 1; u < s_uMaxNumberOfMachines; ++u)
    {
        if (!s_pxMachineInfo[u].pxConnection)
            continue;
        unsigned const uIdle = s_pxMachineInfo[u].GetIdleTime();
        if (!bAny || uIdle < uSmallest)
            uSmallest = uIdle;
        bAny = true;
    }
    return uSmallest;
}

unsigned Tolva_NetTransport_System::GetIdleTimeForMachine(int iMachine)
{
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return pxSlot ? pxSlot->GetIdleTime() : 0;
}

bool Tolva_NetTransport_System::HasRoomInOutgoingBuffer(int iMachine)
{
    if (s_pxPlaceholder)
        return s_pxPlaceholder->HasRoomInOutgoingBuffer(iMachine);
    Tolva_Network_MachineInfo const* pxSlot = iMachine >= 0 ? GetMachineInfoFromIndex(static_cast<unsigned>(iMachine)) : nullptr;
    return !pxSlot || !pxSlot->pxConnection || pxSlot->pxConnection->GetRetryBuffer().GetBufferUsage() < 0.5f;
}

bool Tolva_NetTransport_System::GetOutgoingBufferState(unsigned uPlayerGuid)
{
    return HasRoomInOutgoingBuffer(Tolva_Network::GetMachineForPlayer(uPlayerGuid, false));
}

void Tolva_NetTransport_System::GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive)
{
    ruSend = s_uSendBPS;
    ruReceive = s_uReceiveBPS;
}

void Tolva_NetTransport_System::GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive)
{
    ruSend = s_uPeakSendBPS;
    ruReceive = s_uPeakReceiveBPS;
}

void Tolva_NetTransport_System::ResetNetworkBandwidthStats()
{
    s_uPeakSendBPS = s_uPeakReceiveBPS = s_uPeakReliableSendMsgsPerSec = 0;
    if (s_pxMachineInfo)
        s_pxMachineInfo[0].ResetPacketLossStats();
}

void Tolva_NetTransport_System::SetTimeBetweenBandwidthCalculations(float fSeconds)
{
    if (fSeconds > 0.0f)
        s_fTimeBetweenBandwidthCalculations = fSeconds;
}

bool Tolva_NetTransport_System::ShouldAddMessageToQueue(unsigned short usMessageID)
{
    if (Tolva_Network::s_bReadyForMessages)
        return Project_ShouldAddMessageToQueue(usMessageID);
    return usMessageID == Tolva_Network::kusMsgClientGuids;
}

// ---------------------------------------------------------------------------
// LAN sessions

namespace Tolva_NetTransport_Local
{
namespace
{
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

void Tolva_NetTransport_System::DeleteLANSessions()
{
    if (!s_ppxSessionsStorage)
        return;
    for (unsigned u = 0; u < s_uNumberOfActiveSessions; ++u)
    {
        delete s_ppxSessionsStorage[u];
        s_ppxSessionsStorage[u] = nullptr;
    }
    s_uNumberOfActiveSessions = 0;
}

bool Tolva_NetTransport_System::StartSessionManager(bool bInternet)
{
    if (!bInternet)
    {
        if (!s_pxSocket)
            return false;
        s_pxSocket->SetBroadcastEnabled(true);
    }
    StopSessionManager();
    s_ppxSessionsStorage = new (std::nothrow) Tolva_Network_Session*[kuMaxLANSessions]();
    if (!s_ppxSessionsStorage)
        return false;
    Platform_SendEnumHostsBroadcast();
    return true;
}

void Tolva_NetTransport_System::StopSessionManager()
{
    DeleteLANSessions();
    delete[] s_ppxSessionsStorage;
    s_ppxSessionsStorage = nullptr;
}

bool Tolva_NetTransport_System::StoreLANSession(Tolva_Network_SessionInfo const& xInfo, float fTimeReceived)
{
    if (!s_ppxSessionsStorage)
        return false;
    unsigned uSlot = 0;
    while (uSlot < s_uNumberOfActiveSessions &&
           !(s_ppxSessionsStorage[uSlot]->m_uAddress == xInfo.uAddress && s_ppxSessionsStorage[uSlot]->m_uPort == xInfo.uPort))
        ++uSlot;
    if (uSlot == s_uNumberOfActiveSessions)
    {
        if (s_uNumberOfActiveSessions >= kuMaxLANSessions)
            return false;
        s_ppxSessionsStorage[uSlot] = new (std::nothrow) Tolva_Network_Session();
        if (!s_ppxSessionsStorage[uSlot])
            return false;
        ++s_uNumberOfActiveSessions;
    }
    if (!s_ppxSessionsStorage[uSlot]->Set(xInfo))
    {
        // Not kept: the last session takes the slot.
        delete s_ppxSessionsStorage[uSlot];
        s_ppxSessionsStorage[uSlot] = s_ppxSessionsStorage[--s_uNumberOfActiveSessions];
        s_afSessionTimes[uSlot] = s_afSessionTimes[s_uNumberOfActiveSessions];
        s_ppxSessionsStorage[s_uNumberOfActiveSessions] = nullptr;
        return false;
    }
    s_afSessionTimes[uSlot] = fTimeReceived;
    return true;
}

void Tolva_NetTransport_System::UpdateLANSessions()
{
    if (s_uInitialiseCount == 0 || !Tolva_Network_Session_System::GetSession(0))
        return;
    float const fNow = Tolva_Timers::GetLocalUnscaledTime();
    if (fNow - s_fLastSessionRequestBroadcastTime > kfLANBroadcastInterval)
        Platform_SendEnumHostsBroadcast();
    if (!s_ppxSessionsStorage)
        return;
    unsigned u = 0;
    while (u < s_uNumberOfActiveSessions)
    {
        if (fNow - s_afSessionTimes[u] > kfLANSessionLifetime)
        {
            delete s_ppxSessionsStorage[u];
            unsigned const uLast = --s_uNumberOfActiveSessions;
            s_ppxSessionsStorage[u] = s_ppxSessionsStorage[uLast];
            s_afSessionTimes[u] = s_afSessionTimes[uLast];
            s_ppxSessionsStorage[uLast] = nullptr;
            continue;   // the moved entry is looked at on this pass as well
        }
        Tolva_Network_SessionInfo xInfo;
        Tolva_NetTransport_Local::Describe(*s_ppxSessionsStorage[u], xInfo);
        Tolva_Network_Session_System::SetSession(u, xInfo);
        ++u;
    }
    for (unsigned uClear = s_uNumberOfActiveSessions; uClear < kuMaxLANSessions; ++uClear)
        Tolva_Network_Session_System::ClearSession(uClear);
    Tolva_Network_Session_System::SetNumberOfSessions(s_uNumberOfActiveSessions);
}
