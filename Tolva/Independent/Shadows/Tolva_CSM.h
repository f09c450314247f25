#pragma once
// Tolva_CSM: cascaded shadow maps. Frame steps only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Animation;
class Tolva_Photon;

class Tolva_CSM
{
public:
    // The sun the cascades follow this frame, or null.
    static inline Tolva_Photon* s_pxActiveSunPhoton = nullptr;

    // Frame step; empty until the system is built.
    static void Update() {}
    // A destroyed animation leaves the cascades' casters (none are kept yet).
    static void RemoveAnimation(Tolva_Animation const*) {}

    // Platform half: opens and closes the recording of shadow-casting
    // instances around the frame's update.
    static void Platform_StartRenderCSMInstances();
    static void Platform_EndRenderCSMInstances();
    // Makes sure the frame's shadow work has been submitted before the frame
    // is presented.
    static void Platform_EnsureSubmitted();
    // Recreates the cascaded shadow maps at the given size (the size they
    // will be made at until the maps themselves are built here).
    static void Platform_ChangeTextureSize(unsigned int uSize);
    static inline unsigned int s_uTextureSize = 0;
};
