#pragma once
// Tolva_VideoToTexture_System: video textures. The frame update steps the
// videos and deletes the destroyed ones; the rest is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_VideoToTexture_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    // Deletes the videos still marked for deletion.
    static void Shutdown();
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void Render_Subtitles() {}
    // Deletes the videos marked for deletion and steps the others.
    static void Update();
};
