#pragma once
// Tolva_Http_Connection: the protocol, host and port one request talks to.
// Each request has its own; the platform makes them (Tolva_Platform_Http).
//
// Threads: as its request.

#include "Tolva/Independent/Network/Http/Tolva_Http_Url.h"

#include <cstring>

class Tolva_Http_Connection
{
public:
    Tolva_Http_Connection() = default;
    virtual ~Tolva_Http_Connection() = default;
    Tolva_Http_Connection(Tolva_Http_Connection const&) = delete;
    Tolva_Http_Connection& operator=(Tolva_Http_Connection const&) = delete;

    void Set(int protocol, char const* host, unsigned short port)
    {
        m_iProtocol = protocol;
        m_usPort = port;
        std::strncpy(m_acHost, host ? host : "", sizeof m_acHost - 1);
        m_acHost[sizeof m_acHost - 1] = 0;
    }

    int GetProtocol() const { return m_iProtocol; }
    char const* GetHost() const { return m_acHost; }
    unsigned short GetPort() const { return m_usPort; }

private:
    int m_iProtocol = Tolva_Http_Url::PROTOCOL_UNKNOWN;
    char m_acHost[Tolva_Http_Url::uMAX_HOST_LENGTH] = {};
    unsigned short m_usPort = 0;
};
