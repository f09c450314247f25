#pragma once
// Tolva_ReliableSocket_Client_TCP: a client endpoint over one framed stream
// connection, optionally bound to a local address first.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Connection.h"

class Tolva_ReliableSocket_Client_TCP : public Tolva_ReliableSocket_Client
{
public:
    // Without handlers the connection's events go to the handlers set on this
    // object (SetHandlers).
    Tolva_ReliableSocket_Client_TCP(int iParam1 = 0, int iParam2 = 0);
    Tolva_ReliableSocket_Client_TCP(MessageHandler pfnMessage, ConnectHandler pfnConnect, DisconnectHandler pfnDisconnect,
                                    void* pUserData, int iParam1 = 0, int iParam2 = 0);

    bool Connect(unsigned int uAddress, unsigned short& rusPort, void const* pInitialData, unsigned int uSize) override;
    void Disconnect(bool bImmediate, int iReason) override { m_xConnection.Disconnect(bImmediate, iReason); }
    void Update() override { m_xConnection.Update(); }
    void SetBindAddress(unsigned int uAddress, unsigned short usPort) override;
    bool SendMessage(unsigned short usType, unsigned int uSize, void const* pBody) override
    {
        return m_xConnection.SendMessage(usType, uSize, pBody);
    }
    int GetState() const override;
    bool GetConnectionAddress(unsigned int& ruAddress, unsigned short& rusPort) const override;

    Tolva_TCPSocket_Connection& GetConnection() { return m_xConnection; }

private:
    Tolva_TCPSocket_Connection m_xConnection;
    unsigned int m_uAddress = 0;
    unsigned short m_usPort = 0;
    unsigned int m_uBindAddress = 0;
    unsigned short m_usBindPort = 0;
    bool m_bBindFirst = false;
};
