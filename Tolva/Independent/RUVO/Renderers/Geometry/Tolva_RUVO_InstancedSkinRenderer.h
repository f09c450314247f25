#pragma once
// Tolva_RUVO_InstancedSkinRenderer: instanced skinned geometry. Frame steps only; the renderer itself is still to be built here.
//
// Threads: main thread only (frame steps).

class Tolva_RUVO_InstancedSkinRenderer
{
public:
    // Frame steps; empty until the renderer is built.
    static void KickOffThreadedProcessing() {}
    static void SubmitFillBufferTask() {}
};
