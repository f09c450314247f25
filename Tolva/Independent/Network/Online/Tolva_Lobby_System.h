#pragma once
// Tolva_Lobby_System: the online lobby. Life-cycle entry points only (the
// online link manager calls them); the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Lobby_System
{
public:
    static void AddConsoleCmdsAndVars() {}
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
    // Clears the lobby's pending invitation.
    static void ClearInvitePending() {}
    // Clears the lobby's disconnect reason when no lobby is active.
    static void ClearErrorCode() {}
    // A player's latency as the host measured it (no lobby keeps it yet).
    static void SetPlayerLatencyByGuid(unsigned, unsigned) {}
};
