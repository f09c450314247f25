#pragma once
// Tolva_NetTransport_System: the static layer between the engine network
// (Tolva_Network) and the datagram socket (Tolva_NetSocket). It owns the one
// socket, the machine table with each machine's connection, latency and
// traffic, the server's session identifier, challenges and password, the
// client's connect sequence, the LAN sessions found and the bandwidth figures.
// Without a network-utilities object no socket exists: every send and
// connect finds none and does nothing.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

class Tolva_Message;
class Tolva_NetSocket;
class Tolva_NetConnection;
class Tolva_Network_Session;
struct Tolva_Network_SessionInfo;

class Tolva_NetTransport_System
{
public:
    static constexpr unsigned kuConnectDataBytes = 64;
    static constexpr unsigned kuMaxPayloadBytes = 2027;
    static constexpr unsigned kuMaxChecksummedBytes = 1500;
    static constexpr unsigned kuChallengeLifetimeMs = 5000;
    static constexpr unsigned kuPingIntervalMs = 2000;
    static constexpr unsigned kuLatencyIntervalMs = 2000;
    static constexpr unsigned kuMaxLANSessions = 16;
    static constexpr float kfLANSessionLifetime = 2.0f;
    static constexpr float kfLANBroadcastInterval = 1.5f;
    static constexpr unsigned kuDefaultTimeOutMs = 20000;

    enum ClientState : int
    {
        CLIENT_IDLE = 0,
        CLIENT_CONNECT_REQUESTED = 2,
        CLIENT_CONNECTING = 3,
        CLIENT_CONNECTED = 4,
    };

    // Until a transport runs, tests may install a recording sink: engine
    // messages sent to machines then go to it instead of the socket.
    class Placeholder
    {
    public:
        virtual ~Placeholder() = default;
        virtual void SendMessageToServer(Tolva_Message const* pxMessage) = 0;
        virtual void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage) = 0;
        virtual bool HasRoomInOutgoingBuffer(int) { return true; }
    };
    static inline Placeholder* s_pxPlaceholder = nullptr;

    // ---- life cycle
    static void Initialise();
    static void Shutdown();
    static void InitialiseGameNetworking();
    static void ShutdownGameNetworking();
    static Tolva_NetSocket* GetSocket();
    static void CloseSocket();
    static void Update();
    static void UpdateSocket();
    static void EndOfFrame();
    static void StartGame() {}
    static void AddConsoleCmdsAndVars();

    // ---- server and client
    static bool StartServerAndHostSession(bool bInternet);
    static void StopServer();
    static void SetServerLANReporting(bool bOn) { s_bServerReportingOn = bOn; }
    static void StartClient(char const* szAddress);
    static void StopClient() {}
    static void ConnectToHost(unsigned uAddress, unsigned short usPort);
    static void SetPassword(char const* szText);
    static void SetServerName(wchar_t const*) {}
    // The connect data block with the challenge hash and the password bound
    // to uChallenge (the server's current challenge when hosting).
    static void FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge);
    static void FillOutConnectData(unsigned char* pucBuffer) { FillOutConnectData(pucBuffer, s_auServerChallenge[0]); }
    static unsigned GetSizeOfConnectData();
    // The password proof a client sends: the password's hash bound to the
    // challenge (0 without a password).
    static unsigned BindPasswordToChallenge(unsigned uPasswordHash, unsigned uChallenge);
    static unsigned GetChallengeHash(unsigned uChallenge);
    // True for the hash of the server's current or previous challenge.
    static bool IsServerChallengeHash(unsigned uHash);
    // Closes a machine's connection after fDelay seconds (at once for 0).
    static void CloseConnection(int iMachine, float fDelay);

    // ---- sending
    static void SendMessageToServer(Tolva_Message const* pxMessage);
    static void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage);
    static void SendMessageToAllClients(Tolva_Message const* pxMessage);
    static bool SendMessageToAddress(void const* pData, unsigned uSize, unsigned uAddress, unsigned char ucFlag);
    static bool SendMessageToAddressAndPort(void const* pData, unsigned uSize, unsigned uAddress, unsigned short usPort,
                                            unsigned char ucFlag);
    static unsigned short ComputeChecksum(void const* pData, unsigned uSize, bool bForce);
    // The checksum a whole packet carries: of its bytes after the sequence
    // word and the checksum itself (uSize of at least 4).
    static unsigned short ComputePacketChecksum(unsigned char const* pucPacket, unsigned uSize)
    {
        return ComputeChecksum(pucPacket + 4, uSize - 4, false);
    }
    // The engine message as one packet body (header and payload) in the
    // global buffer; its size, 0 for payloads over kuMaxPayloadBytes.
    static unsigned SetTempGlobalBufferFromTolvaMessage(Tolva_Message const* pxMessage);

    // ---- events from the socket layer
    static void ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData,
                                         unsigned uLatency, unsigned char const* pucExtraData);
    static void Server_ClientDisconnected(Tolva_NetConnection* pxConnection);
    static void Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData, unsigned uSize);
    static void Client_ClientDisconnected(Tolva_NetConnection* pxConnection);
    static void SocketError(Tolva_NetSocket* pxSocket, int iError);
    static void DestroyFailedSocket();
    static void HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize);
    static void HandleClientLatencies(unsigned char const* pucData, unsigned uSize);
    static void PingCallback(Tolva_NetConnection* pxConnection, unsigned uLatency);
    static void ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize);
    static void ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize);
    static void SendEnumHostsBroadcast();

    // ---- queries
    static Tolva_Network_MachineInfo* GetMachineInfo(Tolva_NetConnection const* pxConnection);
    static Tolva_Network_MachineInfo* GetMachineInfoFromIndex(unsigned uIndex);
    static int GetMachineIndexFromInfo(Tolva_Network_MachineInfo const* pxInfo);
    static unsigned GetLatency();
    static float GetLatencyMilliseconds() { return static_cast<float>(GetLatency()); }
    static float GetLatencyForMachine(int iMachine);
    static float GetPacketLossPercent();
    static float GetPacketLossPercentForMachine(int iMachine);
    static unsigned GetIdleTime();
    static unsigned GetIdleTimeForMachine(int iMachine);
    // Whether a machine's outgoing buffer can take more this frame.
    static bool HasRoomInOutgoingBuffer(int iMachine);
    // The same for the machine of a player (guid); true for unknown players.
    static bool GetOutgoingBufferState(unsigned uPlayerGuid);
    static void GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive);
    static void GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive);
    static void ResetNetworkBandwidthStats();
    static void SetTimeBetweenBandwidthCalculations(float fSeconds);
    static bool ShouldAddMessageToQueue(unsigned short usMessageID);
    static void SetConnectionsTimeOutEnabled(bool bEnabled) { s_bDoConnectionTimeouts = bEnabled; }
    static void SetConnectionsTimeOutLimit(unsigned uMilliseconds) { s_uNetConnectionTimeOut = uMilliseconds; }
    static bool IsConnectionsTimeOutEnabled() { return s_bDoConnectionTimeouts; }
    static bool CanConnectionsTimeOut() { return s_bDoConnectionTimeouts && s_uNetConnectionTimeOut != 0; }
    static unsigned GetConnectionsTimeOutLimit() { return s_uNetConnectionTimeOut; }

    // ---- LAN sessions
    static bool StartSessionManager(bool bInternet);
    static void StopSessionManager();
    static void UpdateLANSessions();
    // A session from a LAN answer: replaces the stored one of the same host,
    // else is appended while fewer than 16 are stored. False when not kept.
    static bool StoreLANSession(Tolva_Network_SessionInfo const& xInfo, float fTimeReceived);

    // ---- game hooks
    static unsigned Project_GetVersionID();
    static unsigned Project_GetApplicationGuid();
    static void Project_RefreshSessionData();
    static unsigned Project_GetExtraConnectDataSize();
    static void Project_FillOutExtraConnectData(unsigned char* pucBuffer);
    static bool Project_CheckExtraConnectData(unsigned char const* pucData, unsigned& ruReason);
    static unsigned Project_ProcessConnection(unsigned uAddress, unsigned short usPort, unsigned uGuid,
                                              unsigned char const* pucExtraData);
    static void Project_ProcessDisconnection(unsigned uGuid);
    static bool Project_ShouldAddMessageToQueue(unsigned short usMessageID);
    static void PlatformProject_UpdateInternetSession();

    // ---- platform hooks (empty here; the enumerate-hosts ones belong to the LAN finder)
    static void Platform_Initialise() {}
    static void Platform_Update() {}
    static void Platform_Shutdown() {}
    static void Platform_StartServer(bool) {}
    static void Platform_StopServer() {}
    static void Platform_StartGame() {}
    static void Platform_Client_ClientConnected() {}
    static void Platform_Client_ClientDisconnected() {}
    static unsigned Platform_HandleMessage(unsigned, unsigned short, void const*, unsigned) { return 0; }
    static void Platform_SendEnumHostsBroadcast();
    static void Platform_ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize);
    static void Platform_ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize);

    // ---- state
    static inline unsigned s_uInitialiseCount = 0;
    static inline Tolva_NetSocket* s_pxSocket = nullptr;
    // A socket that failed inside its own receive loop: destroyed once that loop has returned.
    static inline Tolva_NetSocket* s_pxFailedSocket = nullptr;
    static inline bool s_bOwnsSocket = true;
    static inline unsigned short s_usPort = 0;
    // The port clients connect to; an address given with a port replaces it.
    static inline unsigned short s_usServerPort = 0;
    static inline bool s_bPortSetExternally = false;
    static inline unsigned s_uPasswordHash = 0;
    static inline unsigned s_uServerSessionID = 0;
    static inline unsigned s_auServerChallenge[2] = {};
    static inline unsigned s_uServerChallengeTime = 0;
    static inline unsigned char* s_pucSessionData = nullptr;
    static inline unsigned s_uSessionDataSize = 0;
    static inline Tolva_Network_MachineInfo* s_pxMachineInfo = nullptr;
    static inline unsigned s_uMaxNumberOfMachines = 0;
    static inline bool s_bServerReportingOn = false;
    static inline int s_eClientConnectionState = CLIENT_IDLE;
    static inline unsigned s_xAddressToConnectTo = 0;
    static inline unsigned s_uLastLatencySendTime = 0;
    static inline unsigned s_uLastLatencySendMachine = 0;
    static inline unsigned char* s_pxLatencyDataScratch = nullptr;
    static inline unsigned s_uNumberOfActiveSessions = 0;
    static inline Tolva_Network_Session** s_ppxSessionsStorage = nullptr;   // kuMaxLANSessions
    static inline float s_afSessionTimes[kuMaxLANSessions] = {};             // local unscaled time received
    static inline float s_fLastSessionRequestBroadcastTime = 0.0f;
    static inline int s_iPacketHeaderSize = 0;
    static inline unsigned s_uDirectSendBytes = 0;
    static inline unsigned s_uDirectReceiveBytes = 0;
    static inline unsigned s_uSendBPS = 0;
    static inline unsigned s_uReceiveBPS = 0;
    static inline unsigned s_uReliableSendMsgsPerSec = 0;
    static inline unsigned s_uPeakSendBPS = 0;
    static inline unsigned s_uPeakReceiveBPS = 0;
    static inline unsigned s_uPeakReliableSendMsgsPerSec = 0;
    static inline float s_fTimeOfLastBandwidthCalculation = 0.0f;
    static inline float s_fTimeBetweenBandwidthCalculations = 5.0f;
    static inline unsigned s_uNetConnectionTimeOut = kuDefaultTimeOutMs;
    static inline bool s_bDoConnectionTimeouts = true;
    static inline unsigned s_uMaxPlayersPerMachine = 1;

private:
    static bool IsHosting();
    static unsigned DrawUnpredictable();
    static void RotateChallenge(unsigned uNow);
    static void SendLatencies(unsigned uNow);
    static void UpdateBandwidthStats();
    static void SendOnMachine(unsigned uMachine, bool bSequenced, unsigned uSize);
    static void ClearMachineSlot(Tolva_Network_MachineInfo& rxSlot);
    static void DeleteLANSessions();
};
