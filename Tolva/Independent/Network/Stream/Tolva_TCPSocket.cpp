/*
 * Keeps at most one open handle per object, with -1 for none, and closes the old handle before
 * another takes its place.
 */
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"

Tolva_TCPSocket::~Tolva_TCPSocket()
{
    CloseSocket();
}

bool Tolva_TCPSocket::CreateSocket()
{
    CloseSocket();
    m_iHandle = Platform_Open();
    return m_iHandle >= 0;
}

bool Tolva_TCPSocket::CloseSocket()
{
    if (m_iHandle < 0)
        return false;
    Platform_Close(m_iHandle);
    m_iHandle = -1;
    return true;
}

void Tolva_TCPSocket::AdoptHandle(int iHandle)
{
    // Adopting the handle already held must not close it.
    if (iHandle != m_iHandle)
        CloseSocket();
    m_iHandle = iHandle;
}

unsigned int Tolva_TCPSocket::DefaultMilliseconds()
{
    return Tolva_Timers::GetMSecsSinceStart_Continuous();
}
