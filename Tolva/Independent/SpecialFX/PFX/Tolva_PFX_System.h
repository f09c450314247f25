#pragma once
// Tolva_PFX_System: particle effects. Frame steps only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_PFX_System
{
public:
    // Frame steps; empty until the system is built.
    static void UpdateDependencies() {}
    static void SubmitUpdateTasks() {}
    static void LateUpdate() {}
    // Draws the particle meshes of the deferred (false) or forward (true) pass.
    static void RenderMesh(bool bForward) {}

    // RenderMesh(false) and RenderMesh(true) as frame steps; defined with the
    // default frame sequence.
    static void RenderMeshDeferred();
    static void RenderMeshForward();
};
