// The transport's enumerate-hosts hooks: the LAN game finder answers them.
#include "Tolva/Independent/Network/Tolva_LanGameFinder.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

// Hands the transport's three enumerate-hosts hooks, the outgoing broadcast and the handling of a
// received request or response, straight to Tolva_LanGameFinder with their arguments unchanged. It
// keeps no state of its own, and nothing is checked or filtered on the way through.
void Tolva_NetTransport_System::Platform_SendEnumHostsBroadcast()
{
    Tolva_LanGameFinder::SendEnumHostsBroadcast();
}

void Tolva_NetTransport_System::Platform_ProcessEnumHostsRequest(unsigned uAddress, unsigned short usPort, void const* pData,
                                                                 unsigned uSize)
{
    Tolva_LanGameFinder::ProcessEnumHostsRequest(uAddress, usPort, pData, uSize);
}

void Tolva_NetTransport_System::Platform_ProcessEnumHostsResponse(unsigned uAddress, unsigned short usPort, void const* pData,
                                                                  unsigned uSize)
{
    Tolva_LanGameFinder::ProcessEnumHostsResponse(uAddress, usPort, pData, uSize);
}
