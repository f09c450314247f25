#pragma once
// Tolva_NetSocket: an abstract datagram socket with a fixed pool of
// connections (Tolva_NetConnection). It receives packets, checks them and
// routes them to their connection or to its owner (the transport); the platform
// implementation (API_...) binds, sends and receives.
//
// Packet header (every datagram, little-endian):
//   0 u16 sequence number (0 = unsequenced)
//   2 u16 checksum of bytes 4 to the end (Tolva_NetTransport_System::ComputeChecksum)
//   4 u16 type: below 0xF000 an engine message (the 20-byte message header
//         from offset 4, payload from 24); 0xF000-0xF00E connection control;
//         anything else goes to the transport system
//   6 ... body; every control body starts with the 16-bit protocol version
//
// Threads: main thread only.

class Tolva_NetConnection;
class Tolva_NetTransport_Owner;

enum Tolva_Close_Reason : unsigned short
{
    TOLVA_CLOSE_REASON_NONE = 0,   // close locally, no packet
    TOLVA_CLOSE_REASON_TIMED_OUT = 2,
    TOLVA_CLOSE_REASON_SOCKET_FAILURE = 3,
    TOLVA_CLOSE_REASON_VERSION_MISMATCH = 8,
    TOLVA_CLOSE_REASON_CHECKSUM_MISMATCH = 9,
};

enum Tolva_Reject_Reason : unsigned
{
    TOLVA_REJECT_FULL = 8,
    TOLVA_REJECT_PASSWORD = 9,
    TOLVA_REJECT_VERSION = 10,
    TOLVA_REJECT_TOO_MANY_REQUESTS = 11,
    TOLVA_REJECT_CHALLENGE = 14,
    TOLVA_REJECT_NOT_IN_LOBBY = 21,
};

// Packet types of the transport.
namespace Tolva_NetPacket
{
constexpr unsigned kuHeaderBytes = 6;
constexpr unsigned short kusEnumHostsRequest = 0xF000;
constexpr unsigned short kusEnumHostsResponse = 0xF001;
constexpr unsigned short kusClientRequest = 0xF002;
constexpr unsigned short kusConnected = 0xF003;
constexpr unsigned short kusRejected = 0xF004;
constexpr unsigned short kusClosed = 0xF005;
constexpr unsigned short kusKeepAlive = 0xF006;
constexpr unsigned short kusPing = 0xF007;
constexpr unsigned short kusPong = 0xF008;
constexpr unsigned short kusAcknowledgement = 0xF009;
constexpr unsigned short kusChallengeRequest = 0xF00A;
constexpr unsigned short kusChallengeResponse = 0xF00B;
constexpr unsigned short kusSimulationSettings = 0xF00C;
constexpr unsigned short kusDropped = 0xF00E;
constexpr unsigned short kusLatencyList = 0xF011;
} // namespace Tolva_NetPacket

struct Tolva_NetSocket_MessageInfo
{
    unsigned uAddress = 0;
    unsigned short usPort = 0;
    void const* pData = nullptr;
    unsigned uSize = 0;
    unsigned char ucFlag = 1;
};

class Tolva_NetSocket
{
public:
    Tolva_NetSocket(int iParam0, int iParam1);
    virtual ~Tolva_NetSocket();
    Tolva_NetSocket(Tolva_NetSocket const&) = delete;
    Tolva_NetSocket& operator=(Tolva_NetSocket const&) = delete;

    // Makes uCount connection objects (replacing an earlier pool).
    virtual bool AllocateConnectionsArray(unsigned uCount);
    virtual void DeallocateConnectionsArray();
    virtual int API_GetLastError() = 0;
    // 0 on success; a zero port is replaced by the port bound.
    virtual int API_Bind(unsigned uAddress, unsigned short& rusPort) = 0;
    virtual void API_Close() = 0;
    // Reads every waiting datagram into HandleMessage; the number read.
    virtual int API_ReceiveMessages() = 0;
    // True when the datagram went out.
    virtual bool API_SendTo(Tolva_NetSocket_MessageInfo const* pxInfo) = 0;
    virtual void API_SetBroadcastEnabled(bool bEnabled) = 0;

    // True without sending for no data or fewer than 3 bytes.
    bool Send(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize, unsigned char ucFlag);
    void SendClosed(unsigned uAddress, unsigned short usPort, unsigned short usReason);
    void RejectConnection(unsigned uAddress, unsigned short& rusPort, unsigned uReason);
    Tolva_NetConnection* CreateConnection(unsigned uAddress, unsigned short usPort, int iUnused0, int iUnused1, bool bOutgoing);
    Tolva_NetConnection* FindConnection(unsigned uAddress, unsigned short usPort);
    void ResetConnection(unsigned uAddress, unsigned short usPort);
    void CloseAllConnections(bool bSend, unsigned short usReason);
    void UpdateConnections();
    void Update();
    // Whether the packet was consumed.
    bool HandleMessage(void const* pData, unsigned uSize, unsigned uAddress, unsigned short usPort);
    void FatalError(int iError);
    void SetBroadcastEnabled(bool bEnabled) { API_SetBroadcastEnabled(bEnabled); }
    static void Destroy(Tolva_NetSocket* pxSocket);

    // The platform's look at a received packet (may unwrap it); false drops it.
    bool Platform_GetData(void const*&, unsigned&) { return true; }
    void Platform_Update() {}

    unsigned GetNumConnections() const { return m_uNumConnectionsAllocated; }
    unsigned GetNumActiveConnections() const { return m_uNumActiveConnections; }
    Tolva_NetConnection* GetConnection(unsigned uIndex) const;
    unsigned short GetPort() const { return m_usPort; }
    void SetPort(unsigned short usPort) { m_usPort = usPort; }
    bool HasFatalError() const { return m_bFatalError; }
    bool IsAcceptingRequests() const { return m_bAcceptingRequests; }
    // The transport this socket and its connections report to (the
    // engine's when none is set).
    void SetOwner(Tolva_NetTransport_Owner* pxOwner) { m_pxOwner = pxOwner; }
    Tolva_NetTransport_Owner& GetOwner() const;
    void SetAcceptingRequests(bool bAccepting) { m_bAcceptingRequests = bAccepting; }

private:
    void HandleClientRequestWithoutConnection(unsigned char const* pucData, unsigned uSize, unsigned uAddress,
                                              unsigned short usPort);
    void HandleChallengeRequest(unsigned char const* pucData, unsigned uSize, unsigned uAddress, unsigned short usPort);
    // A connection-less control packet (body of at most 8 bytes), counted as direct bytes.
    void SendDirect(unsigned uAddress, unsigned short usPort, unsigned short usType, unsigned char const* pucBody,
                    unsigned uBodySize);
    void CountDirectSent(unsigned uSize);

    unsigned m_uNumConnectionsAllocated = 0;
    Tolva_NetConnection** m_ppxConnections = nullptr;
    unsigned m_uNumActiveConnections = 0;
    unsigned short m_usPort = 0;
    bool m_bFatalError = false;
    bool m_bAcceptingRequests = false;
    Tolva_NetTransport_Owner* m_pxOwner = nullptr;
    int m_iParam0 = 0;
    int m_iParam1 = 0;
};
