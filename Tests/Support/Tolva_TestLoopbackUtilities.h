#pragma once
// Test network utilities on loopback: datagram sockets bound to 127.0.0.1
// (broadcasts go to 127.0.0.1 as well), a fixed local player identifier, and
// a raw datagram peer for sending hand-made packets and reading answers.
// Stream endpoints made here are the real ones over loopback-capable sockets.
// Sockets made here can drop chosen outgoing datagrams.
//
//   Tolva_TestLoopbackUtilities xUtilities;            // installs itself
//   Tolva_NetSocket* pxSocket = Tolva_NetworkUtilities::CreateNetSocket();
//   Tolva_TestLoopbackPeer xPeer;                        // raw 127.0.0.1 endpoint
//   xPeer.SendTo(pxSocket->GetPort(), aucPacket, sizeof aucPacket);
//
// Threads: test main thread only.
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client_TCP.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener_TCP.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/NX/Network/Tolva_NetSocket_BSD.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

// A loopback datagram socket; m_fnDrop (when set) decides per outgoing
// datagram whether it is lost on the way (the send still reports success),
// and m_bRecord keeps a copy of each.
class Tolva_TestLoopbackSocket : public Tolva_NetSocket_BSD
{
public:
    Tolva_TestLoopbackSocket()
    {
        SetBindAddress(kuLoopback);
        SetBroadcastTarget(kuLoopback);
    }
    bool API_SendTo(Tolva_NetSocket_MessageInfo const* pxInfo) override
    {
        ++m_uSends;
        if (m_bRecord && pxInfo && pxInfo->pData)
        {
            unsigned char const* pucData = static_cast<unsigned char const*>(pxInfo->pData);
            m_xSent.push_back({pxInfo->usPort, std::vector<unsigned char>(pucData, pucData + pxInfo->uSize)});
        }
        if (m_fnDrop && pxInfo && m_fnDrop(static_cast<unsigned char const*>(pxInfo->pData), pxInfo->uSize))
        {
            ++m_uDropped;
            return true;
        }
        return Tolva_NetSocket_BSD::API_SendTo(pxInfo);
    }

    ~Tolva_TestLoopbackSocket() override { ++s_uDestroyed; }
    // With m_iFailReceivesWith set, the next receive fails with that error as a broken socket would.
    int API_ReceiveMessages() override
    {
        if (m_iFailReceivesWith == 0)
            return Tolva_NetSocket_BSD::API_ReceiveMessages();
        FatalError(m_iFailReceivesWith);
        return 0;
    }

    static constexpr unsigned kuLoopback = 0x7F000001u;
    static inline unsigned s_uDestroyed = 0;
    int m_iFailReceivesWith = 0;
    std::function<bool(unsigned char const*, unsigned)> m_fnDrop;
    unsigned m_uSends = 0;
    unsigned m_uDropped = 0;
    // With m_bRecord, every datagram handed to the socket: destination port and bytes.
    bool m_bRecord = false;
    std::vector<std::pair<unsigned short, std::vector<unsigned char>>> m_xSent;
};

class Tolva_TestLoopbackUtilities : public Tolva_NetworkUtilities
{
public:
    unsigned GetClassHash() const override { return 0x7E571008u; }
    bool ReadLocalPlayerID(Tolva_NetPlayerID& xOut) const override
    {
        xOut = m_xLocalID;
        return true;
    }
    bool CompareWithLocalPlayerID(Tolva_NetPlayerID const& xID, Tolva_NetPlayerID const& xLocal) const override
    {
        return std::memcmp(xID.aucBytes, xLocal.aucBytes, sizeof xID.aucBytes) == 0;
    }
    // Stream endpoints over real sockets; the caller owns them.
    Tolva_ReliableSocket* NewReliableListenerSocket(bool) override { return new Tolva_ReliableSocket_Listener_TCP(); }
    Tolva_ReliableSocket* NewReliableClientSocket(bool) override { return new Tolva_ReliableSocket_Client_TCP(); }
    Tolva_NetSocket* NewNetSocket() override
    {
        Tolva_TestLoopbackSocket* pxSocket = new Tolva_TestLoopbackSocket();
        m_xSockets.push_back(pxSocket);
        return pxSocket;
    }
    // 0: each socket gets a free port from the system.
    unsigned short NetSocketDefaultPort() const override { return m_usDefaultPort; }
    unsigned NetSocketProtocolHeaderSize() const override { return 28; }
    char const* AddressToString(unsigned uAddress, unsigned short usPort) override
    {
        return Tolva_NetSocket_BSD::GetStringFromAddress(uAddress, usPort);
    }
    bool StringToAddress(char const* szText, unsigned* puAddress, unsigned short* pusPort) override
    {
        return Tolva_NetSocket_BSD::GetAddressFromString(szText, puAddress, pusPort);
    }

    // Every socket made, in order (owned by whoever destroys them).
    std::vector<Tolva_TestLoopbackSocket*> m_xSockets;
    unsigned short m_usDefaultPort = 0;
    Tolva_NetPlayerID m_xLocalID{{7, 7, 7}};
};

// A plain non-blocking datagram endpoint on 127.0.0.1.
class Tolva_TestLoopbackPeer
{
public:
    Tolva_TestLoopbackPeer()
    {
        m_iHandle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in xAddress{};
        xAddress.sin_family = AF_INET;
        xAddress.sin_addr.s_addr = htonl(Tolva_TestLoopbackSocket::kuLoopback);
        socklen_t uLength = sizeof xAddress;
        if (m_iHandle >= 0 && ::fcntl(m_iHandle, F_SETFL, O_NONBLOCK) == 0 &&
            ::bind(m_iHandle, reinterpret_cast<sockaddr*>(&xAddress), sizeof xAddress) == 0 &&
            ::getsockname(m_iHandle, reinterpret_cast<sockaddr*>(&xAddress), &uLength) == 0)
            m_usPort = ntohs(xAddress.sin_port);
    }
    ~Tolva_TestLoopbackPeer()
    {
        if (m_iHandle >= 0)
            ::close(m_iHandle);
    }
    Tolva_TestLoopbackPeer(Tolva_TestLoopbackPeer const&) = delete;
    Tolva_TestLoopbackPeer& operator=(Tolva_TestLoopbackPeer const&) = delete;

    bool IsOpen() const { return m_usPort != 0; }
    int GetHandle() const { return m_iHandle; }
    unsigned short GetPort() const { return m_usPort; }
    bool SendTo(unsigned short usPort, void const* pData, size_t uSize) const
    {
        sockaddr_in xTo{};
        xTo.sin_family = AF_INET;
        xTo.sin_port = htons(usPort);
        xTo.sin_addr.s_addr = htonl(Tolva_TestLoopbackSocket::kuLoopback);
        return ::sendto(m_iHandle, pData, uSize, 0, reinterpret_cast<sockaddr*>(&xTo), sizeof xTo) == static_cast<ssize_t>(uSize);
    }
    // The next waiting datagram, or false when none has arrived.
    bool Receive(std::vector<unsigned char>& rxOut) const
    {
        unsigned char aucBuffer[8192];
        ssize_t const iRead = ::recv(m_iHandle, aucBuffer, sizeof aucBuffer, 0);
        if (iRead < 0)
            return false;
        rxOut.assign(aucBuffer, aucBuffer + iRead);
        return true;
    }

private:
    int m_iHandle = -1;
    unsigned short m_usPort = 0;
};

// A datagram port on 127.0.0.1 that nothing held a moment ago.
inline unsigned short Tolva_TestFreeLoopbackPort() { return Tolva_TestLoopbackPeer().GetPort(); }

// Blocks until one of the handles has a datagram waiting or iTimeoutMs
// passes; whether one is readable. A bound for a failing test, not a clock
// the test decides on.
inline bool Tolva_TestWaitForDatagram(std::vector<int> const& xHandles, int iTimeoutMs)
{
    pollfd axPoll[8] = {};
    nfds_t uCount = 0;
    for (int iHandle : xHandles)
        if (iHandle >= 0 && uCount < 8)
            axPoll[uCount++] = pollfd{iHandle, POLLIN, 0};
    return ::poll(axPoll, uCount, iTimeoutMs) > 0;
}
