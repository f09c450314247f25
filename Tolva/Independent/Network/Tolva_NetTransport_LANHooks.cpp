// The transport's enumerate-hosts hooks: where a LAN game finder is built in,
// it answers them; without one no request goes out and answers are ignored.
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

void Tolva_NetTransport_System::Platform_SendEnumHostsBroadcast() {}
void Tolva_NetTransport_System::Platform_ProcessEnumHostsRequest(unsigned, unsigned short, void const*, unsigned) {}
void Tolva_NetTransport_System::Platform_ProcessEnumHostsResponse(unsigned, unsigned short, void const*, unsigned) {}
