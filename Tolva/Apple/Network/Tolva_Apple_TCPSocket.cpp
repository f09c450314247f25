// The platform half of the stream sockets: non-blocking IPv4 BSD stream sockets.
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolva_apple_tcp_local
{
namespace
{
// Reads the present flags first, so that adding O_NONBLOCK keeps the others.
bool SetNonBlocking(int iHandle)
{
    int const iFlags = fcntl(iHandle, F_GETFL, 0);
    return iFlags >= 0 && fcntl(iHandle, F_SETFL, iFlags | O_NONBLOCK) == 0;
}

sockaddr_in MakeAddress(unsigned int uAddress, unsigned short usPort)
{
    sockaddr_in xAddress{};
    xAddress.sin_family = AF_INET;
    xAddress.sin_addr.s_addr = htonl(uAddress);
    xAddress.sin_port = htons(usPort);
    return xAddress;
}

// An interrupted call counts as "try again later" too, so a signal does not end the connection.
bool WouldBlock(int iError)
{
    return iError == EAGAIN || iError == EWOULDBLOCK || iError == EINTR;
}
} // namespace
}  // namespace tolva_apple_tcp_local

int Tolva_TCPSocket::Platform_Open()
{
    int const iHandle = socket(AF_INET, SOCK_STREAM, 0);
    if (iHandle < 0)
        return -1;
    int iOn = 1;
    // Lets a listener bind its port again while old connections on it are still in TIME_WAIT.
    setsockopt(iHandle, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof(iOn));
    // Turns off Nagle's algorithm, so small messages are not held back to be merged.
    setsockopt(iHandle, IPPROTO_TCP, TCP_NODELAY, &iOn, sizeof(iOn));
    if (!tolva_apple_tcp_local::SetNonBlocking(iHandle))
    {
        close(iHandle);
        return -1;
    }
    return iHandle;
}

void Tolva_TCPSocket::Platform_Close(int iHandle)
{
    if (iHandle < 0)
        return;
    // Closing with unread bytes would reset the stream and could lose what we
    // queued last (a disconnect message): stop writing, then drop what is unread.
    shutdown(iHandle, SHUT_WR);
    unsigned char aucDiscard[512];
    // At most 64 reads of 512 bytes, 32768 in all, so a peer that keeps sending cannot hold up the
    // close.
    for (int i = 0; i < 64 && recv(iHandle, aucDiscard, sizeof(aucDiscard), MSG_DONTWAIT) > 0; ++i)
    {
    }
    close(iHandle);
}

bool Tolva_TCPSocket::Platform_Bind(int iHandle, unsigned int uAddress, unsigned short usPort)
{
    sockaddr_in const xAddress = tolva_apple_tcp_local::MakeAddress(uAddress, usPort);
    return bind(iHandle, reinterpret_cast<sockaddr const*>(&xAddress), sizeof(xAddress)) == 0;
}

bool Tolva_TCPSocket::Platform_Listen(int iHandle)
{
    return listen(iHandle, 16) == 0;
}

int Tolva_TCPSocket::Platform_Connect(int iHandle, unsigned int uAddress, unsigned short usPort)
{
    sockaddr_in const xAddress = tolva_apple_tcp_local::MakeAddress(uAddress, usPort);
    if (connect(iHandle, reinterpret_cast<sockaddr const*>(&xAddress), sizeof(xAddress)) == 0)
        return 1;
    // 0 means still under way: an interrupted connect also carries on in the background, and
    // Platform_ConnectProgress then finds out how it ends.
    return errno == EINPROGRESS || errno == EINTR ? 0 : -1;
}

// Answers as Platform_Connect does: 1 connected, 0 pending, -1 failed. The zero timeout makes poll
// return at once.
int Tolva_TCPSocket::Platform_ConnectProgress(int iHandle)
{
    pollfd xPoll{iHandle, POLLOUT, 0};
    int const iReady = poll(&xPoll, 1, 0);
    if (iReady < 0)
        return -1;
    if (iReady == 0)
        return 0;
    // A failed connect makes the socket ready as well, so readiness alone proves nothing; SO_ERROR
    // tells the two apart.
    int iError = 0;
    socklen_t uLength = sizeof(iError);
    if (getsockopt(iHandle, SOL_SOCKET, SO_ERROR, &iError, &uLength) != 0 || iError != 0)
        return -1;
    return 1;
}

int Tolva_TCPSocket::Platform_Accept(int iHandle, unsigned int& ruAddress, unsigned short& rusPort)
{
    sockaddr_in xAddress{};
    socklen_t uLength = sizeof(xAddress);
    int const iAccepted = accept(iHandle, reinterpret_cast<sockaddr*>(&xAddress), &uLength);
    // Also the ordinary answer when nobody is waiting: -1 does not tell that from an error. The
    // address and port are written only on success.
    if (iAccepted < 0)
        return -1;
    // The accepted socket is set up by itself, since non-blocking mode is not inherited from the
    // listener on every system.
    if (!tolva_apple_tcp_local::SetNonBlocking(iAccepted))
    {
        close(iAccepted);
        return -1;
    }
    int iOn = 1;
    setsockopt(iAccepted, IPPROTO_TCP, TCP_NODELAY, &iOn, sizeof(iOn));
    ruAddress = ntohl(xAddress.sin_addr.s_addr);
    rusPort = ntohs(xAddress.sin_port);
    return iAccepted;
}

// May take fewer bytes than offered, so the caller must keep the rest; 0 means the send buffer is
// full for now. MSG_NOSIGNAL turns a write to a closed stream into -1 instead of a SIGPIPE.
int Tolva_TCPSocket::Platform_Send(int iHandle, void const* pData, unsigned int uSize)
{
    ssize_t const iSent = send(iHandle, pData, uSize, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (iSent >= 0)
        return static_cast<int>(iSent);
    return tolva_apple_tcp_local::WouldBlock(errno) ? 0 : -1;
}

int Tolva_TCPSocket::Platform_Receive(int iHandle, void* pData, unsigned int uSize)
{
    ssize_t const iRead = recv(iHandle, pData, uSize, MSG_DONTWAIT);
    if (iRead > 0)
        return static_cast<int>(iRead);
    // recv gives 0 when the peer has closed, which becomes -1 here because 0 means "nothing yet"
    // to the caller. uSize must be above 0, as an empty read would look like a close.
    if (iRead == 0)
        return -1;
    return tolva_apple_tcp_local::WouldBlock(errno) ? 0 : -1;
}

// After a bind to port 0 this gives the port the system picked; 0 means a bad handle or a failed
// look-up.
unsigned short Tolva_TCPSocket::Platform_GetLocalPort(int iHandle)
{
    sockaddr_in xAddress{};
    socklen_t uLength = sizeof(xAddress);
    if (iHandle < 0 || getsockname(iHandle, reinterpret_cast<sockaddr*>(&xAddress), &uLength) != 0)
        return 0;
    return ntohs(xAddress.sin_port);
}
