#pragma once
// Tolva_TCPSocket: one operating-system stream socket handle (non-blocking,
// IPv4) and the clock the stream layer reads (milliseconds; tests replace it).
//
// Threads: main thread only.

class Tolva_TCPSocket
{
public:
    Tolva_TCPSocket(int iParam1, int iParam2) : m_iParam1(iParam1), m_iParam2(iParam2) {}
    virtual ~Tolva_TCPSocket();
    Tolva_TCPSocket(Tolva_TCPSocket const&) = delete;
    Tolva_TCPSocket& operator=(Tolva_TCPSocket const&) = delete;

    // A new non-blocking stream socket (an open one is closed first).
    bool CreateSocket();
    // False when there was none.
    bool CloseSocket();
    int GetHandle() const { return m_iHandle; }
    bool HasSocket() const { return m_iHandle >= 0; }

    // Milliseconds on the stream layer's clock (continuous engine time unless replaced).
    static unsigned int GetMilliseconds() { return s_pfnMilliseconds ? s_pfnMilliseconds() : DefaultMilliseconds(); }
    static inline unsigned int (*s_pfnMilliseconds)() = nullptr;

    // The operating system's stream calls (platform half). Handles are
    // non-blocking; addresses and ports in host order.
    static int Platform_Open();                    // -1 on failure
    static void Platform_Close(int iHandle);       // also drains what is unread, so queued frames still leave
    static bool Platform_Bind(int iHandle, unsigned int uAddress, unsigned short usPort);
    static bool Platform_Listen(int iHandle);
    // 1 connected, 0 under way, -1 failed.
    static int Platform_Connect(int iHandle, unsigned int uAddress, unsigned short usPort);
    // 1 connected, 0 still under way, -1 failed.
    static int Platform_ConnectProgress(int iHandle);
    // An accepted non-blocking handle, or -1 when none is pending.
    static int Platform_Accept(int iHandle, unsigned int& ruAddress, unsigned short& rusPort);
    // Bytes written or read; 0 when it would block; -1 on an error or (reading) the peer's close.
    static int Platform_Send(int iHandle, void const* pData, unsigned int uSize);
    static int Platform_Receive(int iHandle, void* pData, unsigned int uSize);
    static unsigned short Platform_GetLocalPort(int iHandle);

protected:
    // Takes over an open handle (an accepted stream); the old one is closed.
    void AdoptHandle(int iHandle);

    int m_iHandle = -1;
    int m_iParam1 = 0;
    int m_iParam2 = 0;

private:
    static unsigned int DefaultMilliseconds();
};
