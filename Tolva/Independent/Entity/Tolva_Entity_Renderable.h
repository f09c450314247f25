#pragma once
// Tolva_Entity_Renderable: the renderable client entity. Only the frame steps over the renderable hierarchy exist so far.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Entity_Renderable
{
public:
    // Frame steps; empty until the entity model is built.
    static void UpdateRenderableBVH() {}
    static void FinishedWithRenderableBVH() {}
};
