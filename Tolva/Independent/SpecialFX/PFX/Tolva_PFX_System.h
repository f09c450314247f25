#pragma once
// Tolva_PFX_System: particle effects. Frame steps and the device side (the
// frame's particle geometry is Tolva_PFX_RenderData); the effects themselves
// are still to be built here.
//
// Threads: main thread (life cycle, frame steps); the skin-lookup and
// high-end flags below are also read by the thread that loads archives.

#include <cstdint>

struct Tolva_PFX_ParticleDraw;
struct Tolva_PFX_TrailDraw;

class Tolva_PFX_System
{
public:
    // Whether a reset also forgets the loaded effect templates (a game that
    // keeps them across levels clears it at start-up).
    static inline bool s_bClearTemplatesOnReset = true;

    // Device side (this platform's layer): the frame's particle vertex
    // buffer, the quad index buffer, pipelines, flag and lighting blocks and
    // the passes. BeginUpdate maps the vertex buffer for the update's
    // writers; the first BeginRender of the frame ends writing. Each
    // BeginRender .. EndRender records one command buffer for a render type
    // (Tolva_PFX_RenderData::RenderType) or the heat-haze sources.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_BeginUpdate();
    static void Platform_EndUpdate() {}
    static void Platform_MultithreadedUpdateTaskFinish() {}
    static bool Platform_SupportsHeatHaze() { return true; }
    static void Platform_BeginRender(uint32_t uRenderType, bool bHeatHaze);
    static void Platform_EndRender();
    static void Platform_RenderParticles(Tolva_PFX_ParticleDraw const& rxDraw);
    static void Platform_RenderTrail(Tolva_PFX_TrailDraw const& rxDraw);
    // The environment passes' call before water: the update's writing ends
    // and the queued world particles are drawn (none until the effects'
    // queues are built).
    static void FinishEffectsAndRenderParticles();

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
