#pragma once
// Tolva_Container_System: the live containers. It owns what it is given and
// destroys them at Reset and Shutdown.
//
// Threads: main thread only (the engine's life cycle and frame steps).
class Tolva_Container;

class Tolva_Container_System
{
public:
    // Most containers kept at once.
    static constexpr unsigned int kuMaxContainers = 4096;

    // Registers the container chunk handler ("CONA").
    static void Initialise();
    static void Reset();
    static void Shutdown() { Reset(); }
    // Frame step; containers have no per-frame work yet.
    static void Update() {}

    // Takes the container; false (the caller destroys it) for null or when full.
    static bool AddContainer(Tolva_Container* pxContainer);
    static unsigned int GetNumContainers();
    static Tolva_Container* GetContainer(unsigned int uIndex);   // null past the end
};
