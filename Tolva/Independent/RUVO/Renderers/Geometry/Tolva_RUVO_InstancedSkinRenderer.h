#pragma once
// Tolva_RUVO_InstancedSkinRenderer: instanced skinned geometry. Frame steps and the animation system's entry points only; the renderer itself is still to be built here.
//
// Threads: main thread only (frame steps).
class Tolva_Animation;

class Tolva_RUVO_InstancedSkinRenderer
{
public:
    // Frame steps; empty until the renderer is built.
    static void KickOffThreadedProcessing() {}
    static void SubmitFillBufferTask() {}
    // An animation of the frame's render list (skybox pass, render flags,
    // first slot, slot count), the end of the list, and an animation that is
    // destroyed; they keep nothing until the renderer is built.
    static void AddAnimation(Tolva_Animation const*, bool, unsigned int, unsigned int, unsigned int) {}
    static void RenderAll() {}
    static void RemoveAnimation(Tolva_Animation const*) {}
};
