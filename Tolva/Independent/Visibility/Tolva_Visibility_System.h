#pragma once
class Tolva_Bounding_Box;

// Tolva_Visibility_System: visibility and software occlusion. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Visibility_System
{
public:
    // Clears the freeze switch and registers "Visibility.FreezeCamera".
    static void Initialise();
    static void Reset() {}
    static void Shutdown();
    // Frame steps; empty until the system is built.
    static void FinishUpdate() {}
    static void Update() {}
    static void DebugRender() {}

    // "Visibility.FreezeCamera": while set the cameras keep culling with the
    // planes they had when it was set, however they move.
    static inline bool s_bFreezeCamera = false;

    // Whether the box is visible to the software occlusion data this frame
    // (bIsLeaf: a single-slot test). Until occlusion data is built every box
    // is visible; the render front end (and tests) install the test here.
    static inline bool (*s_pfnOcclusionTest)(const Tolva_Bounding_Box&, bool, bool) = nullptr;
    static bool IsAABBVisible(const Tolva_Bounding_Box& xBox, bool bFlag, bool bIsLeaf)
    {
        return !s_pfnOcclusionTest || s_pfnOcclusionTest(xBox, bFlag, bIsLeaf);
    }
};
