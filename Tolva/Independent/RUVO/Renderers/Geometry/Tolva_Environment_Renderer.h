#pragma once
// Tolva_Environment_Renderer: the environment geometry renderer. Frame steps only; the renderer itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Environment_Renderer
{
public:
    // Frame steps; empty until the renderer is built.
    static void RenderOpaque() {}
    static void Start_Render() {}
    static void End_Render() {}
};
