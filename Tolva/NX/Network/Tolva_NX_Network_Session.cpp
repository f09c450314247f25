// The network session system's platform hooks: they hand the work to the
// datagram transport.
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

// The transport is initialised first and its session manager started second, so the manager never
// starts ahead of the transport.
void Tolva_Network_Session_System::Platform_Initialise()
{
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::Initialise());
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::StartSessionManager(false));
}

void Tolva_Network_Session_System::Platform_Shutdown()
{
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::StopSessionManager());
}

// Each update runs the transport before the LAN sessions, so the session step sees whatever the
// transport step has just brought in.
void Tolva_Network_Session_System::Platform_Update()
{
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::Update());
    TOLVA_TRACED_CALL(Tolva_NetTransport_System::UpdateLANSessions());
}
