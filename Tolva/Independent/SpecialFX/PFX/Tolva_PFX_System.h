#pragma once
// Tolva_PFX_System: particle effects. Frame steps only; the system itself is still to be built here.
//
// Threads: main thread (life cycle, frame steps); the skin-lookup and
// high-end flags below are also read by the thread that loads archives.

class Tolva_PFX_System
{
public:
    // Frame steps; empty until the system is built.
    // Freezes the dynamic light set for the frame (the photon tree update).
    static void UpdateDependencies();
    static void SubmitUpdateTasks() {}
    static void LateUpdate() {}
    // Draws the particle meshes of the deferred (false) or forward (true) pass.
    static void RenderMesh(bool bForward) {}

    // RenderMesh(false) and RenderMesh(true) as frame steps; defined with the
    // default frame sequence.
    static void RenderMeshDeferred();
    static void RenderMeshForward();

    // The skin-index lookup is rebuilt on next use after a template that
    // draws skins arrives.
    static void InvalidateSkinIndexLookup() { s_bSkinIndexLookupValid = false; }
    static bool s_bSkinIndexLookupValid;
    // High-end systems keep sources marked high-end only.
    static bool s_bHighEndSystem;
};
