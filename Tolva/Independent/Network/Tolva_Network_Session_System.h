#pragma once
// Tolva_Network_Session_System: network sessions. Only the platform hooks
// exist so far (defined by the platform layer); the system itself is still
// to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Network_Session_System
{
public:
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Update();
};
