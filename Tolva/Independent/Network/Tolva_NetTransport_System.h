#pragma once
// Tolva_NetTransport_System: the datagram transport and its session manager.
// Entry points only; the transport itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_NetTransport_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void StartSessionManager(bool bHost) {}
    static void StopSessionManager() {}
    static void Update() {}
    static void UpdateLANSessions() {}

    // The game's network version identifier (shown in the long version text).
    static unsigned Project_GetVersionID();
};
