#pragma once
// Tolva_NetSocket_BSD: the datagram socket over the platform's non-blocking
// BSD sockets (IPv4). Addresses are in host byte order. Sends to the
// broadcast address 255.255.255.255 go to the broadcast target, which a
// platform (or a test on loopback) may redirect.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_NetSocket.h"

class Tolva_NetSocket_BSD : public Tolva_NetSocket
{
public:
    static constexpr unsigned kuBroadcastAddress = 0xFFFFFFFFu;
    // Larger datagrams are no packet of this protocol and are dropped.
    static constexpr unsigned kuReceiveBufferBytes = 4096;
    // Datagrams read per update at most, so a flood cannot hold up a frame.
    static constexpr unsigned kuMaxReceivesPerUpdate = 512;

    explicit Tolva_NetSocket_BSD(int iParam0 = 0, int iParam1 = 0);
    ~Tolva_NetSocket_BSD() override;

    int API_GetLastError() override { return m_iLastError; }
    int API_Bind(unsigned uAddress, unsigned short& rusPort) override;
    void API_Close() override;
    int API_ReceiveMessages() override;
    bool API_SendTo(Tolva_NetSocket_MessageInfo const* pxInfo) override;
    void API_SetBroadcastEnabled(bool bEnabled) override;

    // The address bound when API_Bind is given 0 (any address by default).
    void SetBindAddress(unsigned uAddress) { m_uBindAddress = uAddress; }
    void SetBroadcastTarget(unsigned uAddress) { m_uBroadcastTarget = uAddress; }
    // Port 0 asked: any free port instead of the default one (machines
    // sharing one host's network, where only the host holds that port).
    void SetAnyFreePortForZero(bool bOn) { m_bAnyFreePortForZero = bOn; }
    bool IsOpen() const { return m_iHandle >= 0; }
    // The platform handle (-1 when closed), for waiting on it.
    int GetHandle() const { return m_iHandle; }

    // "a.b.c.d" or "a.b.c.d:port" (the port stays as it is without one).
    static bool GetAddressFromString(char const* szText, unsigned* puAddress, unsigned short* pusPort);
    // "a.b.c.d:port" in a buffer shared by all sockets; null for no address.
    static char const* GetStringFromAddress(unsigned uAddress, unsigned short usPort);

private:
    int m_iHandle = -1;
    int m_iLastError = 0;
    bool m_bAnyFreePortForZero = false;
    unsigned m_uBindAddress = 0;
    unsigned m_uBroadcastTarget = kuBroadcastAddress;
    unsigned char m_aucReceiveBuffer[kuReceiveBufferBytes + 1] = {};
};
