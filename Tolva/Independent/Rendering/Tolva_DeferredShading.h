#pragma once
// Tolva_DeferredShading: the deferred shading front end. Each frame it turns
// the visible dynamic lights into render records (Tolva_RenderPhotonData, at
// most 512 shared by omni lights and projectors) with their distance fade
// and shadow strength, gathers each record's shadow casters on worker
// tasks, and at lighting time hands the lists, sorted near to far, to the
// platform lighting renderer. It also builds the light-volume meshes.
// The geometry-buffer pass is this platform's (Tolva_RUVO_DeferredShading):
// BeginGBufferPass opens the frame's one render pass into the geometry buffer
// and makes its children, EndGBufferPass ends them and submits the pass.
//
//   Tolva_DeferredShading::Update();   // after the particle late update: starts the update task
//   ...
//   Tolva_DeferredShading::Render();   // waits for the tasks, then lights
//
// Threads: the frame steps on the main thread; the update task (records
// and lists, one worker) and the caster tasks (each record taken by one
// worker through an atomic cursor) run between Update and Render.

#include <cstdint>

class Tolva_Photon;
class Tolva_RenderPhotonData;
class Tolva_Vector_2;
class Tolva_Vector_3;

class Tolva_DeferredShading
{
public:
    static constexpr unsigned int kuMaxRenderDatas = 512;
    static constexpr unsigned int kuProjectorsSwitch = 11;
    static constexpr unsigned int kuSSAOSwitch = 25;  // "Render.Enable.SSAO"

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void AddConsoleCommands() {}
    // Frame steps: the geometry-buffer pass opens before any pass records and
    // ends after the lighting step.
    static void BeginGBufferPass();
    static void Update();
    static void Render();
    static void EndGBufferPass();
    static void RenderDebugOutput();

    static void AddPhoton(Tolva_Photon& rxPhoton);
    static void AddProjector(Tolva_Photon& rxPhoton);
    static void UpdateTask();
    static void RenderSunlight();
    static void RenderPhotons();
    static void RenderProjectors();
    static unsigned int GetNumVisiblePhotons();
    static unsigned int GetNumVisibleProjectors();
    static unsigned int GetNumVisiblePhotonsWithShadows();
    static unsigned int GetNumVisibleProjectorsWithShadows();
    static unsigned int GetNumRenderDatas();
    // This frame's records, in list order (sorted once Render has run).
    static Tolva_RenderPhotonData* const* GetRenderPhotonList();
    static Tolva_RenderPhotonData* const* GetRenderProjectorList();
    static void SetLightDebugInfo(const Tolva_RenderPhotonData*) {}
    static void DebugShowLightShadowCount(const Tolva_RenderPhotonData*) {}

    // The level-of-detail metric below which a light's shadow is gone.
    static float GetShadowFadeEnd();
    static void SetShadowFadeEnd(float fValue);
    static inline bool s_bUseStencilBuffer = true;

    // Light-volume meshes. Each Create answers false, writing nothing, when
    // the output arrays are smaller than the Calculate counts or the mesh
    // would index past 65,535 vertices.
    static Tolva_Vector_3 GetPointOnSphere(float u, float v);
    static unsigned int CalculateSphereData(unsigned int uSlices, unsigned int uStacks);
    static bool CreateSphere(Tolva_Vector_3* pxOut, unsigned int uCapacity, unsigned int uSlices,
                             unsigned int uStacks, float fRadius);
    static void CalculateIndexedSphereData(unsigned int uSlices, unsigned int uRings, unsigned int& ruVertices,
                                           unsigned int& ruIndices);
    static bool CreateIndexedSphere(Tolva_Vector_2* pxVertices, unsigned int uVertexCapacity, uint16_t* pusIndices,
                                    unsigned int uIndexCapacity, unsigned int uSlices, unsigned int uRings);
    static void CalculateIndexedSphereSegmentData(unsigned int uSlices, unsigned int uRings, unsigned int& ruVertices,
                                                  unsigned int& ruIndices);
    static bool CreateIndexedSphereSegment(Tolva_Vector_3* pxVertices, unsigned int uVertexCapacity,
                                           uint16_t* pusIndices, unsigned int uIndexCapacity, unsigned int uSlices,
                                           unsigned int uRings);
    static const Tolva_Vector_3* GetCubeVertices();
    static const uint16_t* GetCubeIndices();

    // Platform lighting renderer hooks.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_RenderDebugOutput();
    static void Platform_BeginRender();
    static void Platform_EndRender();
    static void Platform_RenderSunlight(const Tolva_Photon& rxPhoton);
    static void Platform_BeginPhotonAndProjectorRender();
    static void Platform_EndPhotonAndProjectorRender();
    static void Platform_BeginRenderPhotons();
    static void Platform_RenderPhoton(const Tolva_RenderPhotonData& rxData);
    static void Platform_EndRenderPhotons();
    static void Platform_BeginRenderProjectors();
    static void Platform_RenderProjector(const Tolva_RenderPhotonData& rxData);
    static void Platform_EndRenderProjectors();
};
