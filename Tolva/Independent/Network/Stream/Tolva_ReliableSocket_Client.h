#pragma once
// Tolva_ReliableSocket_Client: a lobby member's stream connection to a host.
// Made through the network utilities (null when there are none).
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket.h"

class Tolva_ReliableSocket_Client : public Tolva_ReliableSocket
{
public:
    // Null without network utilities or when they make no client.
    static Tolva_ReliableSocket_Client* Create(bool bSecure);

    bool IsListener() const final { return false; }

    virtual bool Connect(unsigned int uAddress, unsigned short& rusPort, void const* pInitialData, unsigned int uSize) = 0;
    virtual void Disconnect(bool bImmediate, int iReason) = 0;
    virtual void Update() = 0;
    virtual void SetBindAddress(unsigned int uAddress, unsigned short usPort) = 0;
    virtual bool SendMessage(unsigned short usType, unsigned int uSize, void const* pBody) = 0;
    // 0 disconnected, 1 on the way (connecting or closing), 2 connected.
    virtual int GetState() const = 0;
    virtual bool GetConnectionAddress(unsigned int& ruAddress, unsigned short& rusPort) const = 0;
};
