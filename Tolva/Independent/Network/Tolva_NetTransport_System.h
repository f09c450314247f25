#pragma once
// Tolva_NetTransport_System: the static front over the engine's transport
// (Tolva_NetTransport), the layer between the engine network (Tolva_Network)
// and the datagram socket (Tolva_NetSocket). Every call goes to the engine's
// one transport object, which owns the socket, the machine table, the
// challenges, the LAN sessions, the bandwidth figures and the clock. Also
// here: the packet constants, the checksum and connect-data helpers that
// depend on no transport, and the game's and platform's hooks.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

class Tolva_Message;
class Tolva_NetTransport;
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

    // The engine's transport; a test may put its own in its place (nullptr
    // gives the engine's own back). Gives the one put in place before
    // (nullptr for the engine's own).
    static Tolva_NetTransport& Engine();
    static Tolva_NetTransport* SetEngineTransport(Tolva_NetTransport* pxTransport);

    // ---- life cycle
    static void Initialise();
    static void Shutdown();
    static void InitialiseGameNetworking();
    static void ShutdownGameNetworking();
    static Tolva_NetSocket* GetSocket();
    // The bound port (or the one the next socket binds), and the port set by
    // another part, which is kept when the socket goes (see Tolva_NetTransport).
    static unsigned short GetPort();
    static void SetPortExternally(unsigned short usPort);
    static bool IsPortSetExternally();
    static void CloseSocket();
    static void Update();
    static void UpdateSocket();
    static void EndOfFrame();
    static void StartGame() {}
    static void AddConsoleCmdsAndVars();
    // For tests: the engine's transport settings back to their start values.
    static void Test_Reset();

    // ---- server and client
    static bool StartServerAndHostSession(bool bInternet);
    static void StopServer();
    static void SetServerLANReporting(bool bOn);
    static void StartClient(char const* szAddress);
    static void StopClient() {}
    static void ConnectToHost(unsigned uAddress, unsigned short usPort);
    static void SetPassword(char const* szText);
    static void SetServerName(wchar_t const*) {}
    // The connect data block with the challenge hash and the password bound
    // to uChallenge (the server's current challenge when hosting).
    static void FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge);
    static void FillOutConnectData(unsigned char* pucBuffer);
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
    // Whether a machine's outgoing buffer can take more this frame: its
    // retry buffer under half full and the machine within its pace
    // (Tolva_Network_MachineInfo::HasRoomInPace). Asked for what can wait.
    static bool HasRoomInOutgoingBuffer(int iMachine);
    // The same for the machine of a player (guid); true for unknown players.
    static bool GetOutgoingBufferState(unsigned uPlayerGuid);
    static void GetNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive);
    static void GetPeakNetworkBandwidthUsage(unsigned& ruSend, unsigned& ruReceive);
    // Reliable messages sent per second, as last measured or at the peak.
    static unsigned GetReliableSendMsgsPerSec(bool bPeak);
    static void ResetNetworkBandwidthStats();
    static void SetTimeBetweenBandwidthCalculations(float fSeconds);
    static bool ShouldAddMessageToQueue(unsigned short usMessageID);
    static void SetConnectionsTimeOutEnabled(bool bEnabled);
    static void SetConnectionsTimeOutLimit(unsigned uMilliseconds);
    static bool IsConnectionsTimeOutEnabled();
    static bool CanConnectionsTimeOut();
    static unsigned GetConnectionsTimeOutLimit();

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
};
