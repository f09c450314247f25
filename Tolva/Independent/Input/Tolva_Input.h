#pragma once
// Tolva_Input: static queries over all input devices. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Input
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}

    // Whether the key of the controller went down this frame; no device
    // reports keys yet.
    static bool IsDebouncedKeyPressed(unsigned int uKey, unsigned int uController) { return false; }
};
