#pragma once
// Tolva_GUIMenu_System: the registry of menu pages. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GUIMenu_System
{
public:
    static void Initialise() {}
    static void ResetRenderTargets() {}
    static void Reset() {}
    static void Shutdown() {}

    // Frame steps; empty until the system is built.
    static void RenderToTarget() {}
    static void Render() {}
    static void Update(bool bForce) {}
    // The frame's menu step: Update(false). Defined with the default frame
    // sequence.
    static void Update();
};
