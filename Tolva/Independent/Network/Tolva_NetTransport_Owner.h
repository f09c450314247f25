#pragma once
// Tolva_NetTransport_Owner: what a datagram socket and its connections ask of
// the transport that owns them: its clock, the byte counters of packets sent
// outside a machine's connection, the hosting side's challenge, password and
// limits and the game's room for machines and players, the delivery of
// received engine messages, and the events of the handshake, of closing and
// of packets that belong to the transport itself. A socket with no owner set answers to the
// engine's transport (Tolva_NetTransport_System).
//
// Threads: main thread only.

class Tolva_NetSocket;
class Tolva_NetConnection;
class Tolva_MessageHeader;

class Tolva_NetTransport_Owner
{
public:
    // ---- clock
    // Milliseconds, wrapping; connections measure intervals with it.
    virtual unsigned Now() const = 0;
    // Seconds of the frame being run (delayed closes count them down).
    virtual float GetFrameSeconds() const = 0;

    // ---- counting
    // Bytes the link adds to every datagram, counted with each one.
    virtual unsigned GetPacketHeaderSize() const = 0;
    // Bytes sent or received outside a machine's connection.
    virtual void CountDirectSent(unsigned uBytes) = 0;
    virtual void CountDirectReceived(unsigned uBytes) = 0;

    // ---- the hosting side
    virtual bool IsReportingToLAN() const = 0;
    virtual unsigned GetCurrentChallenge() const = 0;
    // True for the hash of the current or previous challenge.
    virtual bool IsServerChallengeHash(unsigned uHash) const = 0;
    // True when no password is set or uProof is the password bound to the
    // current or previous challenge.
    virtual bool IsPasswordProofValid(unsigned uProof) const = 0;
    virtual unsigned GetMaxPlayersPerMachine() const = 0;
    // Whether the game has a free machine slot, and room for uJoining more
    // players.
    virtual bool HasRoomForMachine() const = 0;
    virtual bool HasRoomForPlayers(unsigned uJoining) const = 0;
    // Whether a connection idle for uIdleMs has timed out.
    virtual bool HasIdleTimedOut(unsigned uIdleMs) const = 0;
    // The connect data block (GetSizeOfConnectData bytes) bound to uChallenge.
    virtual void FillOutConnectData(unsigned char* pucBuffer, unsigned uChallenge) const = 0;

    // ---- events
    virtual void ProcessMachineConnection(Tolva_NetConnection* pxConnection, unsigned char const* pucConnectData,
                                          unsigned uLatency, unsigned char const* pucExtraData) = 0;
    virtual void Server_ClientDisconnected(Tolva_NetConnection* pxConnection) = 0;
    virtual void Client_ClientConnected(Tolva_NetConnection* pxConnection, unsigned uResult, void const* pData,
                                        unsigned uSize) = 0;
    virtual void Client_ClientDisconnected(Tolva_NetConnection* pxConnection) = 0;
    // An engine message received on rxFrom: its header and the uSize payload
    // bytes; bSequenced for one of the reliable stream.
    virtual void ReceiveEngineMessage(Tolva_NetConnection const& rxFrom, Tolva_MessageHeader const& rxHeader, void const* pData,
                                      unsigned uSize, bool bSequenced) = 0;
    // The socket failed inside its own receive loop.
    virtual void SocketError(Tolva_NetSocket* pxSocket, int iError) = 0;
    // A packet of the transport's own types (not a connection's).
    virtual void HandleMessage(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) = 0;
    virtual void ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) = 0;
    virtual void ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData, unsigned uSize) = 0;

protected:
    ~Tolva_NetTransport_Owner() = default;
};
