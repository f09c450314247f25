/*
 * Implements the engine's datagram socket with non-blocking IPv4 system calls. API_Bind opens the
 * one handle that receiving, sending and the broadcast switch share, and while it is -1 they do
 * nothing. A receive call reads waiting datagrams one by one into a single member buffer and
 * passes each to HandleMessage before the next overwrites it. Failed system calls leave their
 * errno in m_iLastError. The two text conversions are static and need no open socket.
 */
#include "Tolva/NX/Network/Tolva_NetSocket_BSD.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Tolva_NetSocket_BSD::Tolva_NetSocket_BSD(int iParam0, int iParam1) : Tolva_NetSocket(iParam0, iParam1) {}

Tolva_NetSocket_BSD::~Tolva_NetSocket_BSD()
{
    // Named with its class because a virtual call in a destructor reaches no further derived
    // override anyway; without it the descriptor would leak.
    Tolva_NetSocket_BSD::API_Close();
}

// Returns 0 or an errno value. The old socket is closed first, so a failed bind leaves this one
// closed, not on its former port.
int Tolva_NetSocket_BSD::API_Bind(unsigned uAddress, unsigned short& rusPort)
{
    API_Close();
    m_iLastError = 0;
    if (rusPort == 0 && !m_bAnyFreePortForZero)
        rusPort = Tolva_NetworkUtilities::GetNetSocketDefaultPort();
    int const iHandle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (iHandle < 0)
        return m_iLastError = errno;
    int const iFlags = ::fcntl(iHandle, F_GETFL, 0);
    sockaddr_in xAddress{};
    xAddress.sin_family = AF_INET;
    xAddress.sin_port = htons(rusPort);
    xAddress.sin_addr.s_addr = htonl(uAddress ? uAddress : m_uBindAddress);
    socklen_t uLength = sizeof xAddress;
    // Reading the name back yields the port the system picked when port 0 was bound; rusPort and
    // SetPort then get that real number.
    if (iFlags < 0 || ::fcntl(iHandle, F_SETFL, iFlags | O_NONBLOCK) < 0 ||
        ::bind(iHandle, reinterpret_cast<sockaddr*>(&xAddress), sizeof xAddress) < 0 ||
        ::getsockname(iHandle, reinterpret_cast<sockaddr*>(&xAddress), &uLength) < 0)
    {
        // Saved before close, which may itself change errno.
        m_iLastError = errno;
        ::close(iHandle);
        return m_iLastError;
    }
    m_iHandle = iHandle;
    rusPort = ntohs(xAddress.sin_port);
    SetPort(rusPort);
    return 0;
}

void Tolva_NetSocket_BSD::API_Close()
{
    if (m_iHandle >= 0)
        ::close(m_iHandle);
    m_iHandle = -1;
}

int Tolva_NetSocket_BSD::API_ReceiveMessages()
{
    int iCount = 0;
    // The handle is tested on each pass because a message handler may close the socket. Dropped
    // datagrams and skipped errors use up passes too.
    for (unsigned u = 0; u < kuMaxReceivesPerUpdate && m_iHandle >= 0; ++u)
    {
        sockaddr_in xFrom{};
        socklen_t uFromLength = sizeof xFrom;
        // Where MSG_TRUNC reports the full length, a 5000-byte datagram reads as 5000. Where it
        // does not, the buffer's spare byte still makes it read as 4097, above the 4096 limit, so
        // a cut-off datagram is not taken for a whole one.
        ssize_t const iRead = ::recvfrom(m_iHandle, m_aucReceiveBuffer, sizeof m_aucReceiveBuffer, MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&xFrom), &uFromLength);
        if (iRead < 0)
        {
            int const iError = errno;
            if (iError == EAGAIN || iError == EWOULDBLOCK || iError == EINTR)
                break;
            // A peer's port closed (reported for an earlier send): not this socket's fault.
            if (iError == ECONNREFUSED || iError == EHOSTUNREACH || iError == ENETUNREACH)
                continue;
            m_iLastError = iError;
            FatalError(iError);
            break;
        }
        if (static_cast<size_t>(iRead) > kuReceiveBufferBytes || xFrom.sin_family != AF_INET)
        {
            Tolva_CommandConsole::Printf("Network: datagram of %zd bytes is too large; dropped", iRead);
            continue;
        }
        // An empty datagram reads as 0 bytes, which is no error here: it is counted and handed on
        // with size 0.
        ++iCount;
        HandleMessage(m_aucReceiveBuffer, static_cast<unsigned>(iRead), ntohl(xFrom.sin_addr.s_addr), ntohs(xFrom.sin_port));
    }
    return iCount;
}

bool Tolva_NetSocket_BSD::API_SendTo(Tolva_NetSocket_MessageInfo const* pxInfo)
{
    if (m_iHandle < 0 || !pxInfo || !pxInfo->pData)
        return false;
    sockaddr_in xTo{};
    xTo.sin_family = AF_INET;
    xTo.sin_port = htons(pxInfo->usPort);
    xTo.sin_addr.s_addr = htonl(pxInfo->uAddress == kuBroadcastAddress ? m_uBroadcastTarget : pxInfo->uAddress);
    ssize_t const iSent =
        ::sendto(m_iHandle, pxInfo->pData, pxInfo->uSize, 0, reinterpret_cast<sockaddr const*>(&xTo), sizeof xTo);
    // A full send buffer also ends here, as the socket does not block; the datagram is not kept
    // for another try.
    if (iSent < 0)
    {
        m_iLastError = errno;
        return false;
    }
    return static_cast<unsigned>(iSent) == pxInfo->uSize;
}

void Tolva_NetSocket_BSD::API_SetBroadcastEnabled(bool bEnabled)
{
    if (m_iHandle < 0)
        return;
    int const iOn = bEnabled ? 1 : 0;
    if (::setsockopt(m_iHandle, SOL_SOCKET, SO_BROADCAST, &iOn, sizeof iOn) < 0)
        m_iLastError = errno;
}

// Both outputs are written only once the whole text has parsed, so a false return leaves them
// untouched.
bool Tolva_NetSocket_BSD::GetAddressFromString(char const* szText, unsigned* puAddress, unsigned short* pusPort)
{
    if (!szText || !puAddress || !pusPort)
        return false;
    char acHost[16] = {};
    size_t uHostLength = std::strcspn(szText, ":");
    if (uHostLength == 0 || uHostLength >= sizeof acHost)
        return false;
    std::memcpy(acHost, szText, uHostLength);
    in_addr xAddress{};
    if (::inet_pton(AF_INET, acHost, &xAddress) != 1)
        return false;
    unsigned short usPort = *pusPort;
    if (szText[uHostLength] == ':')
    {
        char const* szPort = szText + uHostLength + 1;
        char* szEnd = nullptr;
        unsigned long const ulPort = std::strtoul(szPort, &szEnd, 10);
        // strtoul accepts a sign, so "+80" needs its own test. A colon with nothing after it,
        // "80x" and 70000 are refused as well.
        if (szEnd == szPort || *szEnd != '\0' || ulPort > 0xFFFFu || *szPort == '-' || *szPort == '+')
            return false;
        usPort = static_cast<unsigned short>(ulPort);
    }
    *puAddress = ntohl(xAddress.s_addr);
    *pusPort = usPort;
    return true;
}

char const* Tolva_NetSocket_BSD::GetStringFromAddress(unsigned uAddress, unsigned short usPort)
{
    static char s_acText[32];
    if (uAddress == 0)
        return nullptr;
    std::snprintf(s_acText, sizeof s_acText, "%u.%u.%u.%u:%u", uAddress >> 24, (uAddress >> 16) & 0xFFu, (uAddress >> 8) & 0xFFu,
                  uAddress & 0xFFu, static_cast<unsigned>(usPort));
    return s_acText;
}
