#pragma once
// Tolva_NetTransport: one transport between the engine network (Tolva_Network)
// and a datagram socket (Tolva_NetSocket). It owns its socket, the machine
// table with each machine's connection, latency and traffic, the server's
// session identifier, challenges and password, the client's connect
// sequence, the LAN sessions found, the bandwidth figures and its clock.
// The socket and its connections reach it through Tolva_NetTransport_Owner.
//
// The engine runs one (Tolva_NetTransport_System is the static front over
// it); tests make more, e.g. a client and a server over loopback.
// Without a network-utilities object no socket exists: every send and
// connect finds none and does nothing.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_NetTransport_Owner.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

class Tolva_NetTransport : public Tolva_NetTransport_Owner
{
public:
    using System = Tolva_NetTransport_System;

    Tolva_NetTransport() = default;
    virtual ~Tolva_NetTransport();
    Tolva_NetTransport(Tolva_NetTransport const&) = delete;
    Tolva_NetTransport& operator=(Tolva_NetTransport const&) = delete;

    // ---- life cycle
    void Initialise();
    void Shutdown();
    void InitialiseGameNetworking();
    void ShutdownGameNetworking();
    // The machine table of uSlots machines (slot 0 is the server as a
    // client sees it) and a connection pool of the same size. False when
    // there is already one or it cannot be made.
    bool InitialiseMachineTable(unsigned uSlots);
    Tolva_NetSocket* GetSocket();
    // Takes a socket made elsewhere (already bound); the last shutdown
    // destroys it. Nothing is taken while the transport has one.
    bool AdoptSocket(Tolva_NetSocket* pxSocket);
    Tolva_NetSocket* GetSocketIfOpen() const { return m_pxSocket; }
    void CloseSocket();
    void Update();
    void UpdateSocket();
    void AddConsoleCmdsAndVars();
    // For tests: the settings back to their start values (password, server
    // session and port, a port set from outside, LAN reporting, time-outs,
    // bandwidth interval, the frame clock). A running session (socket,
    // machine table) is left alone.
    void Test_Reset();

    // ---- clock: the frame clock (Tolva_Timers) unless a hand-stepped one is set
    void UseSteppedClock(unsigned uStartMs, float fFrameSeconds);
    void AdvanceClock(unsigned uMilliseconds) { m_uSteppedNow += uMilliseconds; }
    void UseFrameClock() { m_bSteppedClock = false; }

    // ---- server and client
    bool StartServerAndHostSession(bool bInternet);
    void StopServer();
    void SetServerLANReporting(bool bOn) { m_bServerReportingOn = bOn; }
    void StartClient(char const* szAddress);
    void ConnectToHost(unsigned uAddress, unsigned short usPort);
    void SetPassword(char const* szText);
    void SetPasswordHash(unsigned uHash) { m_uPasswordHash = uHash; }
    unsigned GetPasswordHash() const { return m_uPasswordHash; }
    void CloseConnection(int iMachine, float fDelay);
    unsigned GetServerSessionID() const { return m_uServerSessionID; }
    void SetServerSessionID(unsigned uID) { m_uServerSessionID = uID; }
    // Both challenges at once (a replayed session), the lifetime restarted.
    void SetServerChallenges(unsigned uCurrent, unsigned uPrevious);
    // The current (0) and previous (1) challenge.
    unsigned GetServerChallenge(unsigned uWhich) const { return m_auServerChallenge[uWhich & 1u]; }
    int GetClientConnectionState() const { return m_eClientConnectionState; }
    unsigned short GetPort() const { return m_usPort; }
    // The port the next socket binds, set by another part (the lobby's game
    // port): kept when the socket goes, where a port the socket chose is
    // forgotten. 0 lets the next socket choose again.
    void SetPortExternally(unsigned short usPort);
    bool IsPortSetExternally() const { return m_bPortSetExternally; }
    unsigned short GetServerPort() const { return m_usServerPort; }
    void SetServerPort(unsigned short usPort) { m_usServerPort = usPort; }
    // The game's session block for LAN answers (taken over; freed by the transport).
    void SetSessionData(unsigned char* pucData, unsigned uSize);
    unsigned char const* GetSessionData() const { return m_pucSessionData; }
    unsigned GetSessionDataSize() const { return m_pucSessionData ? m_uSessionDataSize : 0; }

    // ---- sending (a test transport may record instead)
    virtual void SendMessageToServer(Tolva_Message const* pxMessage);
    virtual void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage);
    virtual void SendMessageToAllClients(Tolva_Message const* pxMessage);
    virtual bool HasRoomInOutgoingBuffer(int iMachine);
    bool SendMessageToAddressAndPort(void const* pData, unsigned uSize, unsigned uAddress, unsigned short usPort,
                                     unsigned char ucFlag);

    // ---- queries
    Tolva_Network_MachineInfo* GetMachineInfo(Tolva_NetConnection const* pxConnection) const;
    Tolva_Network_MachineInfo* GetMachineInfoFromIndex(unsigned uIndex) const;
    int GetMachineIndexFromInfo(Tolva_Network_MachineInfo const* pxInfo) const;
    unsigned GetMaxNumberOfMachines() const { return m_uMaxNumberOfMachines; }
    unsigned GetLatency() const;
    float GetLatencyForMachine(int iMachine) const;
    float GetPacketLossPercent() const;
    float GetPacketLossPercentForMachine(int iMachine) const;
    unsigned GetIdleTime() const;
    unsigned GetIdleTimeForMachine(int iMachine) const;
    void PingCallback(Tolva_NetConnection* pxConnection, unsigned uLatency);
    void GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive) const;
    void GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive) const;
    unsigned GetReliableSendMsgsPerSec(bool bPeak) const { return bPeak ? m_uPeakReliableSendMsgsPerSec : m_uReliableSendMsgsPerSec; }
    void ResetNetworkBandwidthStats();
    void SetTimeBetweenBandwidthCalculations(float fSeconds);
    float GetTimeBetweenBandwidthCalculations() const { return m_fTimeBetweenBandwidthCalculations; }
    // The bandwidth interval starts now, with no direct bytes counted.
    void RestartBandwidthInterval();
    unsigned GetDirectSendBytes() const { return m_uDirectSendBytes; }
    unsigned GetDirectReceiveBytes() const { return m_uDirectReceiveBytes; }
    // Datagrams of no connection that nothing here reads (damaged or foreign),
    // since start-up or the last Test_Reset.
    unsigned GetForeignPacketsDropped() const { return m_uForeignPacketsDropped; }
    void SetConnectionsTimeOutEnabled(bool bEnabled) { m_bDoConnectionTimeouts = bEnabled; }
    void SetConnectionsTimeOutLimit(unsigned uMilliseconds) { m_uNetConnectionTimeOut = uMilliseconds; }
    bool IsConnectionsTimeOutEnabled() const { return m_bDoConnectionTimeouts; }
    bool CanConnectionsTimeOut() const { return m_bDoConnectionTimeouts && m_uNetConnectionTimeOut != 0; }
    unsigned GetConnectionsTimeOutLimit() const { return m_uNetConnectionTimeOut; }
    unsigned GetInitialiseCount() const { return m_uInitialiseCount; }
    Tolva_NetSocket* GetFailedSocket() const { return m_pxFailedSocket; }
    // The latency lists go out from now on.
    void RestartLatencyInterval() { m_uLastLatencySendTime = Now(); }

    // ---- LAN sessions
    bool StartSessionManager(bool bInternet);
    void StopSessionManager();
    void UpdateLANSessions();
    bool StoreLANSession(Tolva_Network_SessionInfo const& xInfo, float fTimeReceived);
    unsigned GetNumberOfLANSessions() const { return m_uNumberOfActiveSessions; }
    Tolva_Network_Session const* GetLANSession(unsigned uIndex) const;
    void SetLastSessionRequestBroadcastTime(float fSeconds) { m_fLastSessionRequestBroadcastTime = fSeconds; }
    float GetLastSessionRequestBroadcastTime() const { return m_fLastSessionRequestBroadcastTime; }

    // ---- Tolva_NetTransport_Owner
    unsigned Now() const override;
    float GetFrameSeconds() const override;
    unsigned GetPacketHeaderSize() const override { return static_cast<unsigned>(m_iPacketHeaderSize); }
    void CountDirectSent(unsigned uBytes) override { m_uDirectSendBytes += uBytes; }
    void CountDirectReceived(unsigned uBytes) override { m_uDirectReceiveBytes += uBytes; }
    bool IsReportingToLAN() const override { return m_bServerReportingOn; }
    unsigned GetCurrentChallenge() const override { return m_auServerChallenge[0]; }
    bool IsServerChallengeHash(unsigned uHash) const override;
    bool IsPasswordProofValid(unsigned uProof) const override;
    unsigned GetMaxPlayersPerMachine() const override { return m_uMaxPlayersPerMachine; }
    bool HasRoomForMachine() const override;
    bool HasRoomForPlayers(unsigned uJoining) const override;
    bool HasIdleTimedOut(unsigned uIdleMs) const override { return CanConnectionsTimeOut() && uIdleMs > m_uNetConnectionTimeOut; }
    void FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge) const override;
    void ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData, unsigned uLatency,
                                  unsigned char const* pucExtraData) override;
    void Server_ClientDisconnected(Tolva_NetConnection* pxConnection) override;
    void Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData, unsigned uSize) override;
    void Client_ClientDisconnected(Tolva_NetConnection* pxConnection) override;
    void ReceiveEngineMessage(Tolva_NetConnection const& rxFrom, Tolva_MessageHeader const& rxHeader, void const* pData, unsigned uSize,
                              bool bSequenced) override;
    void SocketError(Tolva_NetSocket* pxSocket, int iError) override;
    void HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) override;
    void ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) override;
    void ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) override;

private:
    bool IsHosting() const;
    unsigned DrawUnpredictable() const;
    void RotateChallenge(unsigned uNow);
    void SendLatencies(unsigned uNow);
    void UpdateBandwidthStats();
    void SendOnMachine(unsigned uMachine, bool bSequenced, unsigned uSize);
    void DestroyFailedSocket();
    void DropForeignPacket(unsigned uAddress, unsigned short usPort, unsigned uSize, bool bDamaged);
    void DeleteLANSessions();
    float NowSeconds() const { return static_cast<float>(Now()) / 1000.0f; }

    unsigned m_uInitialiseCount = 0;
    Tolva_NetSocket* m_pxSocket = nullptr;
    // A socket that failed inside its own receive loop: destroyed once that loop has returned.
    Tolva_NetSocket* m_pxFailedSocket = nullptr;
    bool m_bOwnsSocket = true;
    unsigned short m_usPort = 0;
    bool m_bPortSetExternally = false;
    // The port clients connect to; an address given with a port replaces it.
    unsigned short m_usServerPort = 0;
    unsigned m_uPasswordHash = 0;
    unsigned m_uServerSessionID = 0;
    unsigned m_auServerChallenge[2] = {};
    unsigned m_uServerChallengeTime = 0;
    unsigned char* m_pucSessionData = nullptr;
    unsigned m_uSessionDataSize = 0;
    Tolva_Network_MachineInfo* m_pxMachineInfo = nullptr;
    unsigned m_uMaxNumberOfMachines = 0;
    bool m_bServerReportingOn = false;
    int m_eClientConnectionState = System::CLIENT_IDLE;
    unsigned m_xAddressToConnectTo = 0;
    unsigned m_uLastLatencySendTime = 0;
    unsigned m_uLastLatencySendMachine = 0;
    unsigned char* m_pxLatencyDataScratch = nullptr;
    unsigned m_uNumberOfActiveSessions = 0;
    Tolva_Network_Session** m_ppxSessionsStorage = nullptr;   // kuMaxLANSessions
    float m_afSessionTimes[System::kuMaxLANSessions] = {};   // local unscaled time received
    float m_fLastSessionRequestBroadcastTime = 0.0f;
    int m_iPacketHeaderSize = 0;
    unsigned m_uDirectSendBytes = 0;
    unsigned m_uDirectReceiveBytes = 0;
    unsigned m_uForeignPacketsDropped = 0;
    unsigned m_uSendBPS = 0;
    unsigned m_uReceiveBPS = 0;
    unsigned m_uReliableSendMsgsPerSec = 0;
    unsigned m_uPeakSendBPS = 0;
    unsigned m_uPeakReceiveBPS = 0;
    unsigned m_uPeakReliableSendMsgsPerSec = 0;
    float m_fTimeOfLastBandwidthCalculation = 0.0f;
    float m_fTimeBetweenBandwidthCalculations = 5.0f;
    unsigned m_uNetConnectionTimeOut = System::kuDefaultTimeOutMs;
    bool m_bDoConnectionTimeouts = true;
    unsigned m_uMaxPlayersPerMachine = 1;
    bool m_bSteppedClock = false;
    unsigned m_uSteppedNow = 0;
    float m_fSteppedFrameSeconds = 0.0f;
};
