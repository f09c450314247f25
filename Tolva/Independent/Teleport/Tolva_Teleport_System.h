#pragma once
// Tolva_Teleport_System: teleporters. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

class Tolva_Message;

class Tolva_Teleport_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleClientMessages(Tolva_Message const*) {}
    // Takes message 198 from the network.
    static void Initialise() { Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 198, &Tolva_Network_MessageTable::Serve<&HandleClientMessages>); }
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void Update() {}
};
