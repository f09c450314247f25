#pragma once
// Tolva_ReliableSocket_Listener: a lobby host's listening stream endpoint and
// the members connected to it. Made through the network utilities (null when
// there are none).
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"

struct Tolva_NetAddress;

class Tolva_ReliableSocket_Listener : public Tolva_ReliableSocket
{
public:
    // Null without network utilities or when they make no listener.
    static Tolva_ReliableSocket_Listener* Create(bool bSecure);

    bool IsListener() const final { return true; }

    virtual bool Listen(unsigned short usPort) = 0;
    virtual bool Listen(unsigned int uAddress, unsigned short usPort) = 0;
    virtual void Close() = 0;
    virtual void Disconnect(Tolva_ReliableConnectionID id, int iReason) = 0;
    virtual void Update() = 0;
    virtual bool SendMessage(Tolva_ReliableConnectionID id, unsigned short usType, unsigned int uSize, void const* pBody) = 0;
    virtual bool SendMessageToAll(unsigned short usType, unsigned int uSize, void const* pBody) = 0;
    virtual bool SendMessageToAllExcept(unsigned short usType, unsigned int uSize, void const* pBody,
                                        Tolva_ReliableConnectionID id) = 0;
    virtual unsigned short GetListenPort() const = 0;
    virtual unsigned int GetNumConnections() const = 0;
    virtual int GetState() const = 0;
    virtual bool PrintConnectionDetails(Tolva_ReliableConnectionID id, char* szText, unsigned int uSize) const = 0;
    // The connection's peer address, or the network utilities' initial address for an unknown id.
    virtual Tolva_NetAddress const& GetAddress(Tolva_ReliableConnectionID id) const = 0;
};
