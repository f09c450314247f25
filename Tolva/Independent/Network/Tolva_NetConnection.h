#pragma once
// Tolva_NetConnection: one peer (address and port) of a datagram socket:
// handshake state, sequence window, pending acknowledgements, the retry
// buffer of sequenced packets, latency pings, idle time-out and delayed close.
//
// Sequence numbers are 16-bit, never 0, 0xFEFD or 0xFDFC, and compare as
// serial numbers (a number is newer when it is less than half the range
// ahead), so a long session survives the wrap from 0xFFFF to 1.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_Network_Buffer.h"

struct Tolva_Network_MachineInfo;
class Tolva_NetTransport_Owner;

class Tolva_NetConnection
{
public:
    enum State : unsigned
    {
        STATE_PENDING = 0,
        STATE_ACCEPTED = 1,
        STATE_CLOSING = 2,
        STATE_CLOSED = 3,
    };
    static constexpr unsigned kuHandshakeIncoming = 0;
    static constexpr unsigned kuHandshakeOutgoing = 3;
    static constexpr unsigned kuNumAckSlots = 32;
    static constexpr unsigned kuMaxMissing = 64;
    static constexpr unsigned kuMaxSavedClientRequests = 16;
    static constexpr unsigned kuMaxSimpleBody = 252;
    static constexpr unsigned kuKeepAliveIntervalMs = 1000;
    static constexpr unsigned kuAckIntervalMs = 250;
    static constexpr unsigned kuPongIntervalMs = 500;
    static constexpr unsigned kuStaleRequestMs = 10000;
    static constexpr unsigned short kausReservedSN[3] = {0x0000, 0xFEFD, 0xFDFC};

    Tolva_NetConnection() = default;
    ~Tolva_NetConnection();
    Tolva_NetConnection(Tolva_NetConnection const&) = delete;
    Tolva_NetConnection& operator=(Tolva_NetConnection const&) = delete;

    // Builds a packet: header, then type and body (pTypeAndBody holds the
    // bytes from offset 4); a sequenced one takes the next number and is kept
    // for retries. Counted on the machine. False when it did not go out.
    bool Send(void const* pTypeAndBody, unsigned uSize, bool bSequenced);
    // A control packet: type, version, body (1 to 252 bytes).
    bool SendSimple(unsigned short usType, bool bSequenced, void const* pBody, unsigned uSize);
    bool SendKeepAlive();
    bool Ping();
    // Pending acknowledgements go out and the count is cleared.
    void SendAcknowledgements();

    void Activate(Tolva_NetSocket* pxSocket, unsigned uAddress, unsigned short usPort, int iUnused0, int iUnused1, bool bOutgoing);
    void Deactivate();
    void Accept();
    void Close(bool bSend, unsigned short usReason);
    void SetClosed(float fDelaySeconds);
    void HandleMessage(void const* pData, unsigned uSize);
    void Update();
    unsigned GetIdleTime() const;
    bool HasTimedOut() const;
    // True when the packet must be dropped.
    bool RegisterSequenceNumber(unsigned short usNumber);
    unsigned short GetNextValidSequenceNumber();
    bool SendRetries();
    void ClearClientRequestData();

    unsigned Platform_GetMessageDataSize(unsigned short) const { return 0; }
    void Platform_FillMessageData(unsigned short, unsigned char*) {}
    void Platform_ProcessMessageData(unsigned short, unsigned char const*, unsigned) {}
    void Platform_CloseConnection() {}
    bool Platform_HandlesClientRequests() const { return false; }

    static bool IsReservedSequenceNumber(unsigned short usNumber);
    // Serial-number order: usA is newer than usB.
    static bool IsNewer(unsigned short usA, unsigned short usB) { return static_cast<short>(usA - usB) > 0; }

    // ---- state
    unsigned GetAddress() const { return m_uAddress; }
    unsigned short GetPort() const { return m_usPort; }
    Tolva_NetSocket* GetSocket() const { return m_pxSocket; }
    unsigned GetState() const { return m_uState; }
    unsigned short GetCloseReason() const { return m_usCloseReason; }
    Tolva_Network_MachineInfo* GetMachineInfo() const { return m_pxMachineInfo; }
    // Set by the machine slot that takes (or lets go of) this connection.
    void SetMachineInfo(Tolva_Network_MachineInfo* pxInfo) { m_pxMachineInfo = pxInfo; }
    Tolva_Network_Buffer& GetRetryBuffer() { return m_xRetryBuffer; }
    Tolva_Network_Buffer const& GetRetryBuffer() const { return m_xRetryBuffer; }
    bool IsOutgoing() const { return m_bOutgoing; }
    bool IsActive() const { return m_bActive; }
    unsigned short GetHighestReceived() const { return m_usHighestReceived; }
    unsigned GetNumAcks() const { return m_uNumAcks; }
    unsigned short GetAck(unsigned uIndex) const { return uIndex < m_uNumAcks ? m_ausAcks[uIndex] : 0; }
    unsigned GetNumMissing() const { return m_uNumMissing; }
    unsigned short GetMissing(unsigned uIndex) const { return uIndex < m_uNumMissing ? m_ausMissing[uIndex] : 0; }
    // The challenge the server answered with (outgoing connections).
    unsigned GetServerChallenge() const { return m_uServerChallenge; }

private:
    friend struct Tolva_NetConnectionTestAccess;

    // The transport of this connection's socket (the engine's without one).
    Tolva_NetTransport_Owner& Owner() const;
    unsigned Now() const;
    void HandleClientRequest(unsigned char const* pucData, unsigned uSize);
    void HandleChallengeResponse(unsigned char const* pucData, unsigned uSize);
    void HandleAcknowledgement(unsigned char const* pucData, unsigned uSize);
    void HandlePong(unsigned char const* pucData, unsigned uSize);
    void SendChallengeRequest();
    void Reject(unsigned uReason);
    void CloseFromPeer(unsigned short usReason);
    // Drops missing numbers half the range or more behind the highest.
    void ForgetMissingOutOfWindow();

    unsigned m_uAddress = 0;
    unsigned short m_usPort = 0;
    Tolva_NetSocket* m_pxSocket = nullptr;
    unsigned m_uState = STATE_CLOSED;
    unsigned m_uHandshake = kuHandshakeIncoming;
    unsigned short m_usCloseReason = TOLVA_CLOSE_REASON_NONE;
    Tolva_Network_MachineInfo* m_pxMachineInfo = nullptr;
    Tolva_Network_Buffer m_xRetryBuffer;
    bool m_bOutgoing = false;
    bool m_bActive = false;
    unsigned short m_usNextSequence = 1;
    unsigned m_uLastReceiveTime = 0;
    unsigned m_uLastKeepAliveTime = 0;
    unsigned m_uLastPongTime = 0;
    bool m_bPongSent = false;
    unsigned short m_ausAcks[kuNumAckSlots] = {};
    unsigned m_uNumAcks = 0;
    unsigned m_uLastAckTime = 0;
    unsigned m_uLastRetryTime = 0;
    unsigned short m_ausMissing[kuMaxMissing] = {};
    unsigned m_uNumMissing = 0;
    unsigned short m_usHighestReceived = 0;
    float m_fCloseDelay = 0.0f;
    unsigned char* m_pucSavedClientRequest = nullptr;
    unsigned m_uSavedClientRequestSize = 0;
    // The challenge the server answered with (outgoing connections).
    unsigned m_uServerChallenge = 0;

    static inline unsigned s_uNumSavedClientRequests = 0;
};
