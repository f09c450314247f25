#pragma once
// Tolva_NetMsg_System: replicated network message types and delta updates.
// Entry points only; the system itself is still to be built here: it takes
// no message as a delta update, so every client update goes out whole.
//
// Threads: main thread only (the engine's life cycle and frame steps).
class Tolva_Message;

class Tolva_NetMsg_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    static void BeginUpdate() {}
    static void SendUpdate() {}
    // True when it took the message as a replicated delta update.
    static bool AddTolvaMessage(Tolva_Message const*) { return false; }
    // Keeps the message as its entity's replication baseline.
    static void StoreReferenceUpdateMessage(Tolva_Message const*) {}
};
