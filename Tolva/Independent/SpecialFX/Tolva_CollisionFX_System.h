#pragma once
// Tolva_CollisionFX_System: collision effects. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

class Tolva_Message;

class Tolva_CollisionFX_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleClientUpdateMessage(Tolva_Message const*) {}
    static void HandleClientCreateDecalMessage(Tolva_Message const*) {}
    // Takes messages 219 and 220 from the network.
    static void Initialise()
    {
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 219, &Tolva_Network_MessageTable::Serve<&HandleClientUpdateMessage>);
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 220, &Tolva_Network_MessageTable::Serve<&HandleClientCreateDecalMessage>);
    }
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    // Sends the frame's collision effects to remote clients; empty until the system is built.
    static void SendClientUpdateMessage() {}
};
