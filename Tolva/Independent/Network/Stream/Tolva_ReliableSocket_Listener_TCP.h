/*
 * Adapts the stream listener to the generic listener interface, mostly by passing each call
 * straight on. Events travel the other way, from the listener's connections to the handlers,
 * either through the Forward functions or directly to the handlers given at construction. The
 * class keeps no connection state of its own, so ids, counts and states are the listener's.
 */
#pragma once
// Tolva_ReliableSocket_Listener_TCP: a listener endpoint over one stream
// listener whose 32 connections check messages and keep alive.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Listener.h"

class Tolva_ReliableSocket_Listener_TCP : public Tolva_ReliableSocket_Listener
{
public:
    // Without handlers the connections' events go to the handlers set on this
    // object (SetHandlers).
    Tolva_ReliableSocket_Listener_TCP(int iParam1 = 0, int iParam2 = 0);
    // Events go straight to these handlers with pUserData, so message, connect and disconnect
    // handlers set later with SetHandlers are not reached.
    Tolva_ReliableSocket_Listener_TCP(MessageHandler pfnMessage, ConnectHandler pfnConnect, DisconnectHandler pfnDisconnect,
                                      void* pUserData, int iParam1 = 0, int iParam2 = 0);

    // Listening by port alone is the other overload with address 0.
    bool Listen(unsigned short usPort) override { return m_xListener.Listen(0, usPort); }
    bool Listen(unsigned int uAddress, unsigned short usPort) override { return m_xListener.Listen(uAddress, usPort); }
    void Close() override { m_xListener.Close(); }
    void Disconnect(Tolva_ReliableConnectionID id, int iReason) override { m_xListener.Disconnect(id, iReason); }
    // This is the only place where this class steps the listener, so the owner has to keep calling
    // it.
    void Update() override { m_xListener.Update(); }
    bool SendMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned int uSize, void const* pBody) override
    {
        return m_xListener.SendMessage(id, usType, uSize, pBody);
    }
    bool SendMessageToAll(unsigned short usType, unsigned int uSize, void const* pBody) override
    {
        return m_xListener.SendToAll(usType, uSize, pBody);
    }
    bool SendMessageToAllExcept(unsigned short usType, unsigned int uSize, void const* pBody,
                                Tolva_ReliableConnectionID id) override
    {
        return m_xListener.SendToAllExcept(usType, uSize, pBody, id);
    }
    unsigned short GetListenPort() const override { return m_xListener.GetListenPort(); }
    unsigned int GetNumConnections() const override { return m_xListener.GetNumConnections(); }
    int GetState() const override { return m_xListener.GetState(); }
    bool PrintConnectionDetails(Tolva_ReliableConnectionID, char*, unsigned int) const override { return false; }
    Tolva_NetAddress const& GetAddress(Tolva_ReliableConnectionID id) const override;

    Tolva_TCPSocket_Listener& GetListener() { return m_xListener; }

private:
    // Held by value, so it is destroyed before the base class part. The handler fields that the
    // Forward functions read therefore still exist while the listener is being torn down.
    Tolva_TCPSocket_Listener m_xListener;
};
