#pragma once
// Kovo_System: the behaviour framework. Life-cycle entry points; the system
// itself is still to be built here. Initialise (late initialisation)
// registers the framework's archive chunk handlers ("KVBB" blackboards).
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Kovo_System
{
public:
    static void Initialise();
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void ThreadedUpdate() {}
    static void Update() {}
    static void Render() {}
};
