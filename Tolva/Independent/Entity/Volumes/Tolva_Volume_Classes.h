#pragma once
// Tolva_Volume_Classes: registers the engine's volume entity classes with
// the entity class registry (the proxy volume and the waypoint blocker on
// the server side, the volume trigger's client half).
//
// Threads: main thread (the registry's start-up).
class Tolva_Volume_Classes
{
public:
    static void RegisterEntityClasses();
};
